#include "Views/Reader/AttachmentChip.h"
#include "Views/Reader/AttachmentFiles.h"

#include "Views/Reader/MailViewTestSupport.h"
#include "support/QtPrinting.h"
#include "support/gui/Screenshots.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

namespace kaplo {
namespace {

EmailAttachment attachment(const QString& filename, const QString& mimeType, const QByteArray& data)
{
    return EmailAttachment { QStringLiteral("1"), filename, mimeType, data.size(), std::nullopt, false,
        data };
}

int modeOf(const QString& path)
{
    struct stat info { };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? static_cast<int>(info.st_mode & 07777)
                                                                   : -1;
}

// Answers the save dialog with the test's place, and lets the desktop's own warning box show: the box
// is pictured, its text kept, and closed with Return as a user would.
class WarningBoxes final : public DialogService {
public:
    bool confirmPrint(QPrinter&, QWidget*) override { return false; }
    std::optional<QString> chooseSaveFile(QWidget*, const QString&, const QString&) override
    {
        return saveTo;
    }
    void showMessage(QWidget* parent, const QString& title, const QString& text) override
    {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [this, poll] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            shown.append(box->windowTitle() + QStringLiteral(": ") + box->text());
            test::saveScreenshot(*box, screenshot);
            QTest::keyClick(box, Qt::Key_Return);
        });
        poll->start(50);
        DialogService::showMessage(parent, title, text);
    }

    std::optional<QString> saveTo;
    QString screenshot;
    QStringList shown;
};

TEST(AttachmentChipTest, IconsAndSizes)
{
    struct Row {
        const char* mimeType;
        const char* icon;
    };
    const Row rows[] = {
        { "IMAGE/PNG", "photo" },
        { "application/pdf", "doc.richtext" },
        { "application/zip", "doc.zipper" },
        { "application/x-7z-compressed", "doc.zipper" },
        { "application/x-archive", "doc.zipper" },
        { "audio/ogg", "waveform" },
        { "video/mp4", "film" },
        { "text/calendar", "doc" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mimeType);
        EXPECT_EQ(AttachmentChip::iconName(QString::fromLatin1(row.mimeType)), QString::fromLatin1(row.icon));
    }
    const QLocale english(QLocale::English);
    QLocale::setDefault(english);
    EXPECT_EQ(AttachmentChip::sizeText(999), QStringLiteral("999 bytes"));
    EXPECT_EQ(AttachmentChip::sizeText(1'500), QStringLiteral("1.5 kB"));
    EXPECT_EQ(AttachmentChip::sizeText(2'400'000), QStringLiteral("2.4 MB"));
}

TEST(AttachmentChipTest, NamesNeverLeaveTheirFolder)
{
    struct Row {
        QString given;
        QString sanitized;
    };
    const Row rows[] = {
        { QStringLiteral("../x"), QStringLiteral("_x") },
        { QString(), QStringLiteral("attachment") },
        { QStringLiteral("."), QStringLiteral("attachment") },
        { QStringLiteral(".."), QStringLiteral("attachment") },
        { QStringLiteral("a/b"), QStringLiteral("a_b") },
        { QStringLiteral("a\\b.txt"), QStringLiteral("a_b.txt") },
        { QStringLiteral(".bashrc"), QStringLiteral("bashrc") },
        { QStringLiteral("in\nvoice\u202Efdp.exe"), QStringLiteral("invoicefdp.exe") },
        { QStringLiteral("Report Q1.pdf"), QStringLiteral("Report Q1.pdf") },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.given.toStdString());
        EXPECT_EQ(sanitizedAttachmentName(row.given), row.sanitized);
    }
}

TEST(AttachmentChipTest, CopiesArePrivateSeparateAndGoWithTheRun)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // A folder left by a crashed run a day ago is swept; a fresh one (another running instance) stays.
    const QString stale = root.filePath(AttachmentFiles::folderPrefix + QStringLiteral("stale"));
    const QString fresh = root.filePath(AttachmentFiles::folderPrefix + QStringLiteral("fresh"));
    ASSERT_TRUE(QDir().mkpath(stale) && QDir().mkpath(fresh));
    const struct timeval twoDaysAgo[2]
        = { { ::time(nullptr) - 2 * 86'400, 0 }, { ::time(nullptr) - 2 * 86'400, 0 } };
    ASSERT_EQ(::utimes(QFile::encodeName(stale).constData(), twoDaysAgo), 0);

    QString runFolder;
    QStringList copies;
    {
        AttachmentFiles files(root.path());
        ASSERT_TRUE(files.isValid());
        runFolder = files.path();
        EXPECT_FALSE(QFileInfo::exists(stale));
        EXPECT_TRUE(QFileInfo::exists(fresh));
        EXPECT_EQ(modeOf(runFolder), 0700);
        for (const QString& name :
            { QStringLiteral("same.pdf"), QStringLiteral("same.pdf"), QStringLiteral("../x") }) {
            const std::optional<QString> copy
                = files.writeCopy(attachment(name, QStringLiteral("application/pdf"), "%PDF-1"));
            ASSERT_TRUE(copy);
            copies.append(*copy);
            EXPECT_EQ(modeOf(*copy), 0600);
            EXPECT_EQ(modeOf(QFileInfo(*copy).absolutePath()), 0700);
            EXPECT_TRUE(QFileInfo(*copy).absolutePath().startsWith(runFolder + QLatin1Char('/')));
        }
        EXPECT_NE(copies.at(0), copies.at(1));
        EXPECT_EQ(QFileInfo(copies.at(1)).fileName(), QStringLiteral("same.pdf"));
        EXPECT_EQ(QFileInfo(copies.at(2)).fileName(), QStringLiteral("_x"));
        EXPECT_FALSE(files.writeCopy(EmailAttachment { QStringLiteral("2"), QStringLiteral("none"),
            QStringLiteral("text/plain"), 0, std::nullopt, false, std::nullopt }));
    }
    EXPECT_FALSE(QFileInfo::exists(runFolder));
}

TEST(AttachmentChipTest, ProgramsAreNeverOpenedAndSaveAsOffersTheSafeName)
{
    QTemporaryDir root;
    AttachmentFiles files(root.path());
    auto opener = std::make_shared<test::RecordingUrlOpener>();
    auto dialogs = std::make_shared<test::RecordingDialogs>();
    const AttachmentServices services { opener, dialogs, &files };
    struct Row {
        const char* name;
        EmailAttachment attachment;
    };
    const Row refused[] = {
        { "launcher",
            attachment(QStringLiteral("photo.desktop"), QStringLiteral("application/octet-stream"),
                "[Desktop Entry]\nExec=sh -c evil\n") },
        { "launcher named as text",
            attachment(QStringLiteral("notes.txt"), QStringLiteral("text/plain"),
                "[Desktop Entry]\nType=Application\nExec=evil\n") },
        { "script",
            attachment(QStringLiteral("run.sh"), QStringLiteral("text/plain"), "#!/bin/sh\necho hi\n") },
        { "script without suffix",
            attachment(QStringLiteral("README"), QStringLiteral("text/plain"), "#!/bin/sh\n") },
        { "ELF",
            attachment(QStringLiteral("invoice.pdf"), QStringLiteral("application/pdf"),
                "\x7F"
                "ELF\x02\x01\x01") },
    };
    for (const Row& row : refused) {
        SCOPED_TRACE(row.name);
        AttachmentChip chip(row.attachment, services);
        chip.openInDefaultApp();
        EXPECT_TRUE(opener->opened.isEmpty());
    }
    EXPECT_EQ(dialogs->messages.size(), std::size(refused));

    AttachmentChip pdf(
        attachment(QStringLiteral("../Q1/report.pdf"), QStringLiteral("application/pdf"), "%PDF-1.4"),
        services);
    pdf.openInDefaultApp();
    ASSERT_EQ(opener->opened.size(), 1);
    EXPECT_TRUE(opener->opened.constFirst().toLocalFile().endsWith(QStringLiteral("/_Q1_report.pdf")));
    const qsizetype warnings = dialogs->messages.size();

    // No program for the type: the user is told so.
    opener->hasProgram = false;
    pdf.openInDefaultApp();
    ASSERT_EQ(dialogs->messages.size(), warnings + 1);
    EXPECT_TRUE(dialogs->messages.constLast().startsWith(
        QStringLiteral("Attachment Not Opened: No program on this computer opens “_Q1_report.pdf”")));
    opener->hasProgram = true;

    const QString target = root.filePath(QStringLiteral("saved.pdf"));
    dialogs->saveTo = target;
    pdf.saveAs();
    EXPECT_EQ(dialogs->offeredNames.constLast(),
        QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation))
            .filePath(QStringLiteral("_Q1_report.pdf")))
        << "Save As starts in the download folder";
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("%PDF-1.4"));

    QWidget bar;
    auto* row = new QHBoxLayout(&bar);
    row->addWidget(new AttachmentChip(
        attachment(QStringLiteral("holiday.png"), QStringLiteral("image/png"), test::solidPNG(Qt::blue, 4)),
        services, &bar));
    row->addWidget(new AttachmentChip(
        attachment(QStringLiteral("invoice.pdf"), QStringLiteral("application/pdf"), QByteArray(48'213, 'x')),
        services, &bar));
    test::saveScreenshot(bar, QStringLiteral("attachment-chips"));
}

// Save As into a folder that does not exist yet (a Downloads folder the desktop names but never made)
// makes it and writes the file. Where nothing can be written, or a folder stands where the file would,
// the warning names the file, its folder and the reason, and no file is claimed.
TEST(AttachmentChipTest, SaveAsMakesAMissingFolderAndSaysWhyAWriteFailed)
{
    QTemporaryDir root;
    AttachmentFiles files(root.path());
    auto dialogs = std::make_shared<WarningBoxes>();
    const AttachmentServices services { std::make_shared<test::RecordingUrlOpener>(), dialogs, &files };
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* chip = new AttachmentChip(attachment(QStringLiteral("report.pdf"),
                                        QStringLiteral("application/pdf"), QByteArray("%PDF-1.4\0\r\n", 11)),
        services, &window);
    row->addWidget(chip);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("taken.pdf")));

    struct Row {
        const char* name;
        QString target;
        QString shown;  // the start of the warning; empty: none, the file is written
    };
    const Row rows[] = {
        { "a missing folder", root.filePath(QStringLiteral("Downloads/Q1/report.pdf")), {} },
        // The tests may run as root, whom permissions do not stop: nothing is made below /proc.
        { "a place nothing can be written", QStringLiteral("/proc/fennowick-downloads/report.pdf"),
            QStringLiteral(
                "Attachment Not Saved: Could not save “report.pdf” in /proc/fennowick-downloads: ") },
        { "a folder where the file goes", root.filePath(QStringLiteral("taken.pdf")),
            QStringLiteral("Attachment Not Saved: Could not save “taken.pdf” in ") + root.path() + u':' },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        dialogs->saveTo = row.target;
        dialogs->screenshot
            = QStringLiteral("attachment-save-failed-") + QString::fromLatin1(row.name).replace(u' ', u'-');
        dialogs->shown.clear();
        chip->saveAs();
        if (row.shown.isEmpty()) {
            EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->shown.join('|').toStdString();
            QFile saved(row.target);
            ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
            EXPECT_EQ(saved.readAll(), QByteArray("%PDF-1.4\0\r\n", 11));
            continue;
        }
        ASSERT_EQ(dialogs->shown.size(), 1);
        EXPECT_TRUE(dialogs->shown.first().startsWith(row.shown)) << dialogs->shown.first().toStdString();
        EXPECT_FALSE(QFileInfo(row.target).isFile());
    }
}

// A folder of the file manager, or the desktop: what is dropped on it is copied in under the name
// the dragged file has.
class FolderStandIn final : public QWidget {
public:
    explicit FolderStandIn(QString path)
        : path_(std::move(path))
    {
        setAcceptDrops(true);
        resize(200, 120);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (event->mimeData()->hasUrls())
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override
    {
        for (const QUrl& url : event->mimeData()->urls())
            QFile::copy(url.toLocalFile(), QDir(path_).filePath(QFileInfo(url.toLocalFile()).fileName()));
        event->acceptProposedAction();
    }

private:
    QString path_;
};

// A chip dragged out of the reader with the mouse lands in the folder it is dropped on as a file under
// the attachment's own (safe) name, with its bytes; a click without a drag still previews it.
TEST(AttachmentChipTest, DraggedOutItLandsInTheFolderAsAFileUnderItsOwnName)
{
    QTemporaryDir temporary;
    QTemporaryDir desktop;
    AttachmentFiles files(temporary.path());
    const QByteArray bytes("%PDF-1.7\n\x00\x01\x02 figures\n", 24);
    auto dialogs = std::make_shared<test::RecordingDialogs>();
    auto opener = std::make_shared<test::RecordingUrlOpener>();
    AttachmentChip chip(attachment(QStringLiteral("Q3/Figures \u2013 final.pdf"), "application/pdf", bytes),
        AttachmentServices { opener, dialogs, &files });
    chip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chip));
    FolderStandIn folder(desktop.path());
    folder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&folder));

    // While the drag runs, the pointer reaches the folder and lets go: Qt's drag events as the window
    // system delivers them to the widget under the pointer.
    bool dropped = false;
    QTimer::singleShot(100, &chip, [&] {
        auto* drag = chip.findChild<QDrag*>();
        ASSERT_TRUE(drag);
        const QPoint at = folder.rect().center();
        QDragEnterEvent enter(at, drag->supportedActions(), drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&folder, &enter);
        QDropEvent drop(at, enter.dropAction(), drag->mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&folder, &drop);
        dropped = drop.isAccepted();
        QDrag::cancel();
    });
    const QPoint start = chip.rect().center();
    QTest::mousePress(&chip, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(&chip, start + QPoint(QApplication::startDragDistance() + 4, 0));
    QTest::mouseMove(&chip, start + QPoint(QApplication::startDragDistance() + 12, 2));
    QTest::mouseRelease(&chip, Qt::LeftButton, Qt::NoModifier, start + QPoint(40, 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dropped; }, 5000));

    QFile landed(QDir(desktop.path()).filePath(QStringLiteral("Q3_Figures \u2013 final.pdf")));
    ASSERT_TRUE(landed.open(QIODevice::ReadOnly))
        << QDir(desktop.path()).entryList().join(u' ').toStdString();
    EXPECT_EQ(landed.readAll(), bytes);
    EXPECT_EQ(QDir(desktop.path()).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(opener->opened.isEmpty()) << "a drag is no click: nothing previewed";
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

}  // namespace
}  // namespace kaplo
