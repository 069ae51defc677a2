#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class QPrinter;
class QWidget;

namespace kaplo {

// Where the mail view sends a link the user clicked, or a file to open: out of the app, to the
// desktop's handler. False when no program took it.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool openUrl(const QUrl& url) = 0;
};

// Opens links and files through the desktop's default handlers (the browser, the mail program, the
// program for the file's type).
class DesktopUrlOpener final : public UrlOpener {
public:
    bool openUrl(const QUrl& url) override;
};

// The modal questions of printing and saving, so that tests can answer them.
class DialogService {
public:
    virtual ~DialogService() = default;
    // Shows the print dialog for the printer; true when the user chose to print.
    virtual bool confirmPrint(QPrinter& printer, QWidget* parent) = 0;
    // Asks where to save a file, offering `suggestedName` (in the documents folder unless it is a
    // whole path); the dialog asks before an existing file is replaced. None when the user cancelled.
    [[nodiscard]] virtual std::optional<QString> chooseSaveFile(
        QWidget* parent, const QString& suggestedName, const QString& nameFilter)
        = 0;
    // Asks for files to attach; empty when the user cancelled. The desktop's open dialog unless a
    // service answers otherwise.
    [[nodiscard]] virtual QStringList chooseFilesToAttach(QWidget* parent);
    // Tells the user why something did not happen. The desktop's warning box unless a service
    // answers otherwise.
    virtual void showMessage(QWidget* parent, const QString& title, const QString& text);
};

// Writes a file the user asked for (saved, exported) whole or not at all, making its folder first when
// it is missing (the desktop may name a Downloads folder it never made). None when written; otherwise
// the text to show, naming the file, its folder and the reason.
[[nodiscard]] std::optional<QString> writeUserFile(const QString& path, const QByteArray& data);

// The desktop's print and file dialogs.
class SystemDialogService final : public DialogService {
public:
    bool confirmPrint(QPrinter& printer, QWidget* parent) override;
    [[nodiscard]] std::optional<QString> chooseSaveFile(
        QWidget* parent, const QString& suggestedName, const QString& nameFilter) override;
};

}  // namespace kaplo
