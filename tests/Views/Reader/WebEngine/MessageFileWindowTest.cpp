// A message opened from an .eml file, in its own window: shown as mail from the cache is, with remote
// content blocked until the user loads it, and refused with its reason when the file is no message.

#include "Views/Reader/MessageFileWindow.h"

#include "IMAP/MessageFile.h"
#include "Views/Reader/AttachmentFiles.h"
#include "Views/Reader/MailViewTestSupport.h"
#include "support/LocalHttpServer.h"
#include "support/gui/Screenshots.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>

namespace kaplo {
namespace {

using test::LocalHttpServer;

// The address exists only in the private network namespace tests/CMakeLists.txt runs the
// *RemoteAddress* tests in: a host that is not this machine's loopback, which the mail view would refuse
// whatever the message's permission.
const QHostAddress standInRemoteHost(QStringLiteral("198.18.0.1"));

QByteArray newsletter(const QString& imageURL)
{
    return QStringLiteral("From: Shop News <news@shop.example>\r\n"
                          "To: ann@example.com\r\n"
                          "Subject: Winter sale\r\n"
                          "Date: Tue, 14 Nov 2023 22:13:20 +0000\r\n"
                          "Message-ID: <sale.1@shop.example>\r\n"
                          "MIME-Version: 1.0\r\n"
                          "Content-Type: text/html; charset=utf-8\r\n"
                          "\r\n"
                          "<html><body><h1>Winter sale</h1><img src=\"%1/open.png\">"
                          "<p><a href=\"https://shop.example/sale\">Shop now</a></p></body></html>\r\n")
        .arg(imageURL)
        .toUtf8();
}

class MessageFileWindowTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    AttachmentServices services() { return { opener, dialogs, &files }; }

    QTemporaryDir folder;
    AttachmentFiles files { folder.path() };
    std::shared_ptr<test::RecordingUrlOpener> opener = std::make_shared<test::RecordingUrlOpener>();
    std::shared_ptr<test::RecordingDialogs> dialogs = std::make_shared<test::RecordingDialogs>();
};

// The newsletter's tracking image on a host that is truly elsewhere: nothing is asked of it while the
// window shows the banner; "Load Images" fetches it for this window.
TEST_F(MessageFileWindowTest, AFileFromARemoteAddressLoadsNothingUntilTheUserSaysSo)
{
    LocalHttpServer remote(standInRemoteHost);
    if (!remote.isListening())
        GTEST_SKIP() << "198.18.0.1 is not an address of this machine: run in the network namespace";
    remote.setDefaultResponse(
        { 200, test::solidPNG(Qt::blue, 8), { { "Content-Type", "image/png" } }, false });
    QPointer<MessageFileWindow> window
        = MessageFileWindow::open(write(QStringLiteral("sale.eml"), newsletter(remote.url())), services());
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(window->htmlView());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return test::plainTextOf(*window->htmlView()->page()).contains("Shop now"); }, 20000));
    EXPECT_TRUE(window->showsRemoteImagesBanner());
    QTest::qWait(1500);
    EXPECT_TRUE(remote.requests().isEmpty());
    test::saveScreenshot(*window, QStringLiteral("message-file-blocked"));

    QPushButton* load = nullptr;
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Load Images"))
            load = button;
    ASSERT_TRUE(load);
    QTest::mouseClick(load, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !remote.requests().isEmpty(); }, 20000));
    EXPECT_FALSE(window->showsRemoteImagesBanner());
    window->close();
}

// Opened from a file, a message shows its header, body and files like one from the cache; a file that
// is no message, too large or unreadable opens no window and says why.
TEST_F(MessageFileWindowTest, AMessageOpensAndABrokenFileSaysWhy)
{
    const QByteArray withFile = "From: Bob Stone <bob@example.com>\r\n"
                                "To: Ann <ann@example.com>\r\n"
                                "Subject: Figures\r\n"
                                "Date: Tue, 14 Nov 2023 22:13:20 +0000\r\n"
                                "MIME-Version: 1.0\r\n"
                                "Content-Type: multipart/mixed; boundary=\"b\"\r\n"
                                "\r\n"
                                "--b\r\n"
                                "Content-Type: text/plain; charset=utf-8\r\n"
                                "\r\n"
                                "The figures are attached.\r\n"
                                "--b\r\n"
                                "Content-Type: application/pdf; name=\"figures.pdf\"\r\n"
                                "Content-Disposition: attachment; filename=\"figures.pdf\"\r\n"
                                "Content-Transfer-Encoding: base64\r\n"
                                "\r\n"
                                "JVBERi0xLjQK\r\n"
                                "--b--\r\n";
    QPointer<MessageFileWindow> window = MessageFileWindow::open(write("figures.eml", withFile), services());
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Figures"));
    EXPECT_FALSE(window->htmlView());
    auto* text = window->findChild<QPlainTextEdit*>(QStringLiteral("textBody"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->toPlainText().trimmed(), QStringLiteral("The figures are attached."));
    auto* chip = window->findChild<AttachmentChip*>();
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->attachment().filename, QStringLiteral("figures.pdf"));
    EXPECT_EQ(chip->attachment().data, QByteArray("%PDF-1.4\n"));
    EXPECT_FALSE(window->showsRemoteImagesBanner());
    test::saveScreenshot(*window, QStringLiteral("message-file-with-attachment"));
    window->close();

    const QString huge = write("huge.eml", withFile);
    ASSERT_TRUE(QFile::resize(huge, maximumMessageFileBytes + 1));  // sparse: nothing is written
    const QString unreadable = write("locked.eml", withFile);
    QFile::setPermissions(unreadable, QFileDevice::Permissions());
    const struct {
        const char* name;
        QString path;
        QString message;
    } refused[] = {
        { "a picture", write("photo.eml", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"),
            "The file %1 is not a mail message: it does not start with the headers of one (From, To, "
            "Subject, Date)." },
        { "a text without headers", write("notes.eml", "Remember: milk\r\n\r\nand bread\r\n"),
            "The file %1 is not a mail message: it does not start with the headers of one (From, To, "
            "Subject, Date)." },
        { "an empty file", write("empty.eml", QByteArray()),
            "The file %1 is not a mail message: it does not start with the headers of one (From, To, "
            "Subject, Date)." },
        { "too large", huge, "The message file %1 is 100.0 MB, larger than the 100 MB Fennowick opens." },
        { "missing", folder.filePath("gone.eml"),
            "The message file %1 could not be read: No such file or directory." },
        { "a folder", folder.path(), "The message file %1 could not be read: it is a folder." },
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        dialogs->messages.clear();
        EXPECT_FALSE(MessageFileWindow::open(row.path, services()));
        EXPECT_EQ(dialogs->messages,
            QStringList { QStringLiteral("Message Not Opened: ") + QString(row.message).arg(row.path) });
    }
    // As root every file is readable: the system's refusal is only met by other users.
    if (::geteuid() != 0) {
        dialogs->messages.clear();
        EXPECT_FALSE(MessageFileWindow::open(unreadable, services()));
        EXPECT_EQ(dialogs->messages,
            QStringList { QStringLiteral("Message Not Opened: The message file %1 could not be read: "
                                         "Permission denied.")
                              .arg(unreadable) });
    }
}

}  // namespace
}  // namespace kaplo
