#include "Views/Reader/MailViewServices.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QSaveFile>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

namespace kaplo {

bool DesktopUrlOpener::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

QStringList DialogService::chooseFilesToAttach(QWidget* parent)
{
    // From the home folder: the process's working folder means nothing to the user.
    return QFileDialog::getOpenFileNames(
        parent, QCoreApplication::translate("kaplo::MailViewServices", "Attach Files"), QDir::homePath());
}

bool SystemDialogService::confirmPrint(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QString> SystemDialogService::chooseSaveFile(
    QWidget* parent, const QString& suggestedName, const QString& nameFilter)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(nameFilter);
    // A whole path opens in its own folder with its bare name; the dialog would read it as a name
    // inside the documents folder, and saving would make every folder of the path there.
    const QFileInfo suggested(suggestedName);
    dialog.setDirectory(suggested.isAbsolute()
            ? suggested.absolutePath()
            : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog.selectFile(suggested.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> writeUserFile(const QString& path, const QByteArray& data)
{
    const QFileInfo file(path);
    const auto failure = [&](const QString& reason) {
        return QCoreApplication::translate("kaplo::MailViewServices", "Could not save “%1” in %2: %3.")
            .arg(file.fileName(), file.absolutePath(), reason);
    };
    std::error_code folderError;
    std::filesystem::create_directories(QFile::encodeName(file.absolutePath()).toStdString(), folderError);
    if (folderError)
        return failure(QString::fromStdString(folderError.message()));
    QSaveFile save(path);
    if (!save.open(QIODevice::WriteOnly) || save.write(data) != data.size() || !save.commit())
        return failure(save.errorString());
    return std::nullopt;
}

void DialogService::showMessage(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::warning(parent, title, text);
}

}  // namespace kaplo
