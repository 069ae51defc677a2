// Files dragged from the file manager onto a compose window and images pasted into its body, through
// Qt's own drag and clipboard events as a user's drag or Ctrl+V makes them.

#include "Views/Composer/ComposeFileDrops.h"

#include "IMAP/IMAPSyncService.h"
#include "Views/Composer/ComposeModel.h"
#include "Views/Composer/ComposeView.h"
#include "Views/Composer/RichComposeController.h"
#include "Views/Composer/RichComposeTextView.h"
#include "support/CacheFixtures.h"
#include "support/ForwardedMail.h"
#include "support/MailStoreHarness.h"
#include "support/ServerAccounts.h"
#include "support/TestServers.h"
#include "support/gui/Screenshots.h"
#include "support/gui/WindowActivation.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

QImage testPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(0x2f, 0x6f, 0xb0));
    QPainter painter(&picture);
    painter.fillRect(width / 4, height / 4, width / 2, height / 2, QColor(0xf2, 0xc1, 0x4e));
    return picture;
}

class ComposeFileDropsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        IMAPAccount account = fixtures::account(QUuid::createUuid());
        account.emailAddress = QStringLiteral("ann@example.com");
        harness.store().setAccounts({ account });
        view = std::make_unique<ComposeView>(
            harness.store(), MailStore::ComposerContext::newMessage(QUuid::createUuid()));
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        ASSERT_TRUE(test::activateWindow(*view));
    }

    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QString writePicture(const QString& name, int width, int height)
    {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(testPicture(width, height).save(path, "PNG"));
        return path;
    }

    // Drags the files over `target` (a part of the window, at its centre) and drops them there, as the
    // window system hands a drag from the file manager to the widget under the pointer: enter, move,
    // drop, each passed up to the first part that takes drops.
    static bool dropFiles(QWidget& target, const QStringList& paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        data.setUrls(urls);
        const QPoint at = target.rect().center();
        QDragEnterEvent enter(
            at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &enter);
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(at, enter.dropAction(), &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &move);
        QDropEvent drop(at, move.dropAction(), &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &drop);
        QApplication::processEvents();
        return drop.isAccepted();
    }

    [[nodiscard]] QStringList attachedNames() const
    {
        QStringList names;
        for (const OutgoingAttachment& attachment : view->model().attachments())
            names.append(attachment.filename);
        return names;
    }

    [[nodiscard]] QLineEdit* field(const QString& name) const
    {
        for (QLineEdit* edit : view->findChildren<QLineEdit*>())
            if (edit->accessibleName() == name)
                return edit;
        return nullptr;
    }

    test::MailStoreHarness harness;
    std::unique_ptr<ComposeView> view;
    QTemporaryDir folder;
};

// Several files dropped at once on a field, on the window's footer or on its body attach in order; a
// folder among them is named as refused and the others still attach; no path lands in a field as text.
TEST_F(ComposeFileDropsTest, FilesDroppedAnywhereAttachAndAFolderIsRefused)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Holiday Photos")));
    QLineEdit* to = field(QStringLiteral("To"));
    ASSERT_TRUE(to);
    ASSERT_TRUE(dropFiles(*to,
        { write("report.pdf", "%PDF-1.4"), folder.filePath("Holiday Photos/"),
            write("notes.txt", "notes") }));
    EXPECT_EQ(attachedNames(), (QStringList { "report.pdf", "notes.txt" }));
    EXPECT_TRUE(to->text().isEmpty()) << to->text().toStdString();
    QLabel* error = view->findChild<QLabel*>("composeError");
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->text().toStdString(),
        "Folders cannot be attached: Holiday Photos. Attach the files in them, or a compressed copy of the "
        "folder.");
    test::saveScreenshot(*view, QStringLiteral("compose-drop-folder-refused"));

    // The footer takes no drops of its own: the window does. An image there is a file like any other.
    QLabel* smtp = nullptr;
    for (QLabel* label : view->findChildren<QLabel*>())
        if (label->text().startsWith(QStringLiteral("SMTP:")))
            smtp = label;
    ASSERT_TRUE(smtp);
    ASSERT_TRUE(dropFiles(*smtp, { writePicture("chart.png", 40, 30) }));
    EXPECT_EQ(attachedNames(), (QStringList { "report.pdf", "notes.txt", "chart.png" }));
    EXPECT_TRUE(view->model().inlineImages().isEmpty());
    EXPECT_FALSE(error->isVisible()) << "the next drop clears the error";

    // A drag of text is not a drag of files: the field takes it as typing.
    QMimeData text;
    text.setText(QStringLiteral("bea@example.com"));
    QDragEnterEvent enter(to->rect().center(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(to, &enter);
    QDropEvent drop(to->rect().center(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(to, &drop);
    EXPECT_EQ(to->text(), QStringLiteral("bea@example.com"));
    EXPECT_EQ(attachedNames().size(), 3);
}

// An image file dropped on the body shows there and goes as an inline part named by the HTML's
// "cid:"; the other files of the same drop attach; the body's text carries no trace of the image.
TEST_F(ComposeFileDropsTest, AnImageDroppedOnTheBodyIsInlinedAndTheOtherFilesAttach)
{
    RichComposeTextView& editor = view->editor();
    QTest::keyClicks(&editor, "See the plan:");
    ASSERT_TRUE(dropFiles(*editor.viewport(),
        { writePicture("plan.png", 1200, 600), write("minutes.txt", "minutes"), write("fake.png", "not") }));

    ASSERT_EQ(view->model().inlineImages().size(), 1);
    const OutgoingAttachment& image = view->model().inlineImages().first();
    EXPECT_EQ(image.filename, QStringLiteral("plan.png"));
    EXPECT_EQ(image.mimeType, QStringLiteral("image/png"));
    ASSERT_TRUE(image.contentID);
    EXPECT_EQ(QImage::fromData(image.data).size(), QSize(1200, 600));
    EXPECT_EQ(attachedNames(), (QStringList { "minutes.txt", "fake.png" })) << "not an image: attached";
    const QString html = view->controller().htmlFragmentIfFormatted().value_or(QString());
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"cid:") + *image.contentID + u'"')) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("width=\"560\" height=\"280\""))) << "scaled to the column";
    EXPECT_EQ(view->model().bodyText(), QStringLiteral("See the plan:\n")) << "on a line of its own";
    test::saveScreenshot(*view, QStringLiteral("compose-drop-image-inlined"));
}

// Ctrl+V of a picture (a screenshot, an image copied in a browser) and of a copied image file inlines
// it at the caret as the drop does; a picture comes as a PNG.
TEST_F(ComposeFileDropsTest, APastedPictureOrImageFileIsInlined)
{
    RichComposeTextView& editor = view->editor();
    editor.setFocus();
    QTest::keyClicks(&editor, "Before ");
    auto* picture = new QMimeData;
    picture->setImageData(testPicture(64, 48));
    picture->setHtml(QStringLiteral("<img src=\"https://tracker.example/pixel.png\">"));
    QApplication::clipboard()->setMimeData(picture);
    QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(&editor, " after");

    auto* file = new QMimeData;
    file->setUrls({ QUrl::fromLocalFile(writePicture("logo.png", 32, 32)) });
    QApplication::clipboard()->setMimeData(file);
    QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);

    const QList<OutgoingAttachment>& images = view->model().inlineImages();
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(images[0].filename, QStringLiteral("image.png"));
    EXPECT_EQ(images[0].mimeType, QStringLiteral("image/png"));
    EXPECT_EQ(QImage::fromData(images[0].data, "PNG").size(), QSize(64, 48));
    EXPECT_EQ(images[1].filename, QStringLiteral("logo.png"));
    EXPECT_NE(images[0].contentID, images[1].contentID);
    const QString html = view->controller().htmlFragmentIfFormatted().value_or(QString());
    for (const OutgoingAttachment& image : images)
        EXPECT_TRUE(html.contains(QStringLiteral("cid:") + image.contentID.value_or(QString())));
    EXPECT_FALSE(html.contains(QStringLiteral("tracker")));
    EXPECT_EQ(view->model().bodyText(), QStringLiteral("Before  after"));
    EXPECT_TRUE(view->model().attachments().isEmpty());
    test::saveScreenshot(*view, QStringLiteral("compose-paste-images"));
}

// What the recipient gets, through the real SMTP server: the pasted picture beside the HTML, shown by
// its Content-ID; a picture pasted and then deleted from the body does not go at all.
TEST(ComposeInlineImageSendingTest, APastedPictureArrivesInlineAndADeletedOneStaysBehind)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    KAPLO_REQUIRE_SMTP(smtp);
    const test::TestUser user = test::addUser(dovecot.configPath, dovecot.mailRoot, dovecot.imapPort);
    const IMAPAccount sender = test::serverAccount(dovecot, smtp, user);
    IMAPSyncService::Settings settings;
    settings.transportFactory = socketTransportFactory({ test::testCertificates().authority() });
    test::MailStoreHarness served(MailStoreTimings {}, std::move(settings));
    served.service().addOrUpdateAccount(sender, user.password);
    served.store().setAccounts({ sender });
    ComposeView view(served.store(), MailStore::ComposerContext::newMessage(QUuid::createUuid()));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(test::activateWindow(view));

    RichComposeTextView& editor = view.editor();
    editor.setFocus();
    QTest::keyClicks(&editor, "The chart: ");
    auto* kept = new QMimeData;
    kept->setImageData(testPicture(60, 40));
    QApplication::clipboard()->setMimeData(kept);
    QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(&editor, " and not this one: ");
    auto* regretted = new QMimeData;
    regretted->setImageData(testPicture(30, 30));
    QApplication::clipboard()->setMimeData(regretted);
    QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(view.model().inlineImages().size(), 2);
    QTest::keyClick(&editor, Qt::Key_Backspace);
    const QString subject
        = QStringLiteral("Chart ") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    QLineEdit* to = nullptr;
    QLineEdit* subjectField = nullptr;
    for (QLineEdit* edit : view.findChildren<QLineEdit*>()) {
        if (edit->accessibleName() == QStringLiteral("To"))
            to = edit;
        if (edit->accessibleName() == QStringLiteral("Subject"))
            subjectField = edit;
    }
    ASSERT_TRUE(to && subjectField);
    QTest::keyClicks(to, "bea@example.com");
    QTest::keyClicks(subjectField, subject);
    QPushButton* send = view.findChild<QPushButton*>(QStringLiteral("sendButton"));
    ASSERT_TRUE(send);
    QSignalSpy accepted(&view, &QDialog::accepted);
    QTest::mouseClick(send, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return accepted.count() == 1; }, 30'000));

    const std::optional<QByteArray> raw = test::receivedMessage(smtp, subject);
    ASSERT_TRUE(raw);
    const test::ReadMessage received = test::readWithPython(*raw);
    ASSERT_EQ(received.parts.size(), 1);
    const test::ReadPart& part = received.parts.first();
    EXPECT_EQ(part.disposition, QStringLiteral("inline"));
    EXPECT_EQ(part.contentType, QStringLiteral("image/png"));
    EXPECT_EQ(QImage::fromData(part.data, "PNG").size(), QSize(60, 40));
    EXPECT_TRUE(received.html.contains(QStringLiteral("cid:") + part.contentID.mid(1).chopped(1)))
        << received.html.toStdString();
    EXPECT_EQ(received.text.trimmed(), QStringLiteral("The chart:  and not this one:"));
}

}  // namespace
}  // namespace kaplo
