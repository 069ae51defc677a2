// The compose window over a real store on a temporary cache, driven by keys and clicks: the title and
// address rows, Send and its shortcut, the formatting bar and the editor's commands, rich pastes,
// attachments, the signature menu and card, and the footer.

#include "Views/Composer/ComposeView.h"

#include "IMAP/IMAPSyncService.h"
#include "Views/Composer/ComposeModel.h"
#include "Views/Composer/RichComposeController.h"
#include "Views/Composer/RichComposeTextView.h"
#include "Views/Reader/MailViewServices.h"
#include "support/CacheFixtures.h"
#include "support/ForwardedMail.h"
#include "support/MailStoreHarness.h"
#include "support/Maildir.h"
#include "support/ServerAccounts.h"
#include "support/TestServers.h"
#include "support/gui/Screenshots.h"
#include "support/gui/WindowActivation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using Context = MailStore::ComposerContext;

const QUuid accountA = QUuid::fromString(QStringLiteral("{A0000000-0000-4000-8000-00000000000A}"));
const QUuid accountB = QUuid::fromString(QStringLiteral("{B0000000-0000-4000-8000-00000000000B}"));

// Answers the open dialog with the files a test chose.
class ChosenFiles final : public DialogService {
public:
    bool confirmPrint(QPrinter&, QWidget*) override { return false; }
    std::optional<QString> chooseSaveFile(QWidget*, const QString&, const QString&) override { return {}; }
    QStringList chooseFilesToAttach(QWidget*) override { return files; }

    QStringList files;
};

IMAPAccount account(const QUuid& id, const QString& name, const QString& address)
{
    IMAPAccount result = fixtures::account(id);
    result.displayName = name;
    result.emailAddress = address;
    result.smtpHost = QStringLiteral("smtp.example.com");
    result.smtpPort = 587;
    return result;
}

EmailMessage original()
{
    EmailMessage message = fixtures::message(accountA, QStringLiteral("INBOX"), 7, QStringLiteral("Lunch"),
        QStringLiteral("bob@example.com"), 1'700'000'000);
    message.from = { EmailAddress::make(QStringLiteral("Bob Stone"), QStringLiteral("bob@example.com")) };
    message.to = { EmailAddress::make(std::nullopt, QStringLiteral("ann@example.com")),
        EmailAddress::make(QStringLiteral("Cara"), QStringLiteral("cara@example.com")) };
    message.textBody = QStringLiteral("Noon?");
    return message;
}

class ComposeViewTest : public ::testing::Test {
protected:
    void SetUp() override { store().setAccounts({ account(accountA, "Ann", "ann@example.com") }); }

    MailStore& store() { return harness.store(); }

    std::unique_ptr<ComposeView> open(const Context& context)
    {
        auto view = std::make_unique<ComposeView>(store(), context, nullptr, dialogs);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        EXPECT_TRUE(test::activateWindow(*view));
        return view;
    }

    template <typename Widget> static Widget* find(ComposeView& view, const QString& accessibleName)
    {
        for (Widget* widget : view.findChildren<Widget*>())
            if (widget->accessibleName() == accessibleName || widget->text() == accessibleName)
                return widget;
        ADD_FAILURE() << "no widget named " << accessibleName.toStdString();
        return nullptr;
    }

    static QToolButton* tool(ComposeView& view, const QString& help) { return find<QToolButton>(view, help); }
    static QPushButton* button(ComposeView& view, const QString& text)
    {
        return find<QPushButton>(view, text);
    }
    static QLineEdit* field(ComposeView& view, const QString& name) { return find<QLineEdit>(view, name); }
    static QLabel* label(ComposeView& view, const char* objectName)
    {
        return view.findChild<QLabel*>(QString::fromLatin1(objectName));
    }

    test::MailStoreHarness harness;
    std::shared_ptr<ChosenFiles> dialogs = std::make_shared<ChosenFiles>();
};

TEST_F(ComposeViewTest, TitleFromRowAndCcBccFollowTheContextAndAccounts)
{
    const struct {
        Context context;
        QString title;
    } titles[] = {
        { Context::newMessage(std::nullopt), "New Message" },
        { Context::reply(original()), "Reply" },
        { Context::replyAll(original()), "Reply All" },
        { Context::forward(original()), "Forward" },
        { Context::resumeDraft(ComposeDraft { "d1", std::nullopt, {}, {}, {}, {}, {}, {}, {} }),
            "Resume Draft" },
    };
    for (const auto& row : titles)
        EXPECT_EQ(ComposeView::titleFor(row.context), row.title);

    for (const int accounts : { 0, 1, 2 }) {
        SCOPED_TRACE(accounts);
        QList<IMAPAccount> list { account(accountA, "Ann", "ann@example.com"),
            account(accountB, "  ", "b@example.com") };
        store().setAccounts(list.mid(0, accounts));
        const auto view = open(Context::newMessage(std::nullopt));
        QComboBox* from = view->findChild<QComboBox*>();
        EXPECT_EQ(from->isVisible(), accounts == 2);
        if (accounts == 2) {
            EXPECT_EQ(from->itemText(1), "b@example.com <b@example.com>") << "a blank name shows the address";
            from->setFocus();
            QTest::keyClick(from, Qt::Key_Down);
            EXPECT_EQ(view->model().selectedAccountID(), accountB);
        }
        QTest::keyClicks(field(*view, "To"), "bea@example.com");
        EXPECT_EQ(button(*view, "Send")->isEnabled(), accounts > 0);
    }

    store().setAccounts(
        { account(accountA, "Ann", "ann@example.com"), account(accountB, "Bo", "b@example.com") });
    const auto view = open(Context::newMessage(std::nullopt));
    test::saveScreenshot(*view, QStringLiteral("compose-new"));
    EXPECT_FALSE(field(*view, "Cc")->isVisible());
    QTest::mouseClick(button(*view, "Cc / Bcc"), Qt::LeftButton);
    EXPECT_TRUE(field(*view, "Cc")->isVisible());
    EXPECT_TRUE(field(*view, "Bcc")->isVisible());
    EXPECT_FALSE(button(*view, "Cc / Bcc")->isVisible());

    const auto replyAll = open(Context::replyAll(original()));
    EXPECT_TRUE(field(*replyAll, "Cc")->isVisible());
    EXPECT_EQ(field(*replyAll, "Cc")->text(), "Cara <cara@example.com>");
    // Filled in for the user, the list shows from its start, not its tail.
    EXPECT_EQ(field(*replyAll, "Cc")->cursorPosition(), 0);
    EXPECT_TRUE(replyAll->findChild<QCheckBox*>()->isVisible());
    test::saveScreenshot(*replyAll, QStringLiteral("compose-reply-all"));
}

// Tab runs from From through the address fields to the editor, never onto "Cc / Bcc", which Shift+Tab
// and Ctrl+Shift+C reach; every field has a name. A subject typed after Tab from To stays whole.
TEST_F(ComposeViewTest, TabRunsFromFromToTheEditorPastCcBcc)
{
    store().setAccounts(
        { account(accountA, "Ann", "ann@example.com"), account(accountB, "Bo", "b@example.com") });
    const auto view = open(Context::newMessage(std::nullopt));
    QWidget* from = view->findChild<QComboBox*>();
    from->setFocus();
    const auto walk = [&](Qt::KeyboardModifiers modifiers, int steps) {
        QStringList visited;
        for (int step = 0; step < steps; ++step) {
            QTest::keyClick(view->focusWidget(), Qt::Key_Tab, modifiers);
            visited.append(view->focusWidget()->accessibleName());
        }
        return visited;
    };
    EXPECT_EQ(walk({}, 3), (QStringList { "To", "Subject", "Message body" }));
    field(*view, "To")->setFocus();
    EXPECT_EQ(walk(Qt::ShiftModifier, 2), (QStringList { "From", "Cc / Bcc" }));

    field(*view, "To")->setFocus();
    QTest::keyClicks(field(*view, "To"), "bea@example.com");
    QTest::keyClick(view->focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(view->focusWidget(), "Figures for Monday");
    EXPECT_EQ(view->model().subject(), QStringLiteral("Figures for Monday"));
    EXPECT_FALSE(view->model().showCcBcc());
    EXPECT_TRUE(view->model().ccText().isEmpty());

    QTest::keyClick(view->focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(view->model().showCcBcc());
    EXPECT_EQ(view->focusWidget()->accessibleName(), QStringLiteral("Cc"));
    test::saveScreenshot(*view, QStringLiteral("composer-cc-bcc-by-keys"));
}

// Return in a one-line field presses nothing: the Cc and Bcc rows stay hidden and the focus stays.
TEST_F(ComposeViewTest, ReturnInToOrSubjectPressesNoButton)
{
    const auto view = open(Context::newMessage(std::nullopt));
    for (const char* name : { "To", "Subject" }) {
        SCOPED_TRACE(name);
        QLineEdit* edit = field(*view, QString::fromLatin1(name));
        edit->setFocus();
        QTest::keyClicks(edit, "x");
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_FALSE(view->model().showCcBcc());
        EXPECT_EQ(view->focusWidget(), edit);
        EXPECT_TRUE(view->isVisible());
    }
}

TEST_F(ComposeViewTest, EscapeCancelsAndCtrlReturnSendsOnlyWhenEnabled)
{
    {
        const auto view = open(Context::newMessage(std::nullopt));
        QSignalSpy rejected(view.get(), &QDialog::rejected);
        QTest::keyClick(field(*view, "Subject"), Qt::Key_Return, Qt::ControlModifier);
        EXPECT_FALSE(view->model().isSending()) << "no address in To";
        QTest::keyClick(field(*view, "Subject"), Qt::Key_Escape);
        EXPECT_EQ(rejected.count(), 1);
    }
    // A closed SMTP port: the message is queued and the window closes.
    IMAPAccount unreachable = account(accountA, "Ann", "ann@example.com");
    unreachable.smtpHost = QStringLiteral("127.0.0.1");
    unreachable.smtpPort = 1;
    unreachable.smtpSecurity = IMAPSecurityMode::plaintext;
    store().setAccounts({ unreachable });
    const auto view = open(Context::newMessage(std::nullopt));
    QSignalSpy accepted(view.get(), &QDialog::accepted);
    QTest::keyClicks(field(*view, "To"), "bea@example.com");
    QTest::keyClick(field(*view, "To"), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(button(*view, "Send")->isEnabled()) << "disabled while sending";
    ASSERT_TRUE(QTest::qWaitFor([&] { return accepted.count() == 1; }, 30'000));
    EXPECT_EQ(store().outboxItems().size(), 1);
}

// A double click on Send delivers one message (the real SMTP server counts).
TEST_F(ComposeViewTest, ADoubleClickOnSendSendsOnce)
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
    ComposeView view(served.store(), Context::newMessage(std::nullopt));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QString subject
        = QStringLiteral("Twice ") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    QTest::keyClicks(field(view, "To"), "bea@example.com");
    QTest::keyClicks(field(view, "Subject"), subject);
    QSignalSpy accepted(&view, &QDialog::accepted);

    QTest::mouseDClick(button(view, "Send"), Qt::LeftButton);
    QTest::mouseClick(button(view, "Send"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return accepted.count() == 1; }, 30'000));
    QTest::qWait(300);

    EXPECT_EQ(test::deliveredCount(smtp, subject), 1);
}

// "Discard" beside "Draft saved" asks before the draft, its text and its files go: Cancel (and Enter)
// keeps everything; only the question's own "Discard" deletes the draft and closes the window.
TEST_F(ComposeViewTest, DiscardAsksBeforeTheDraftGoes)
{
    std::unique_ptr<ComposeView> view = open(Context::newMessage(std::nullopt));
    const QString draftID = view->model().context().id();
    QTest::keyClicks(field(*view, "To"), "bea@example.com");
    QTest::keyClicks(field(*view, "Subject"), "Figures for Monday");
    ASSERT_TRUE(QTest::qWaitFor([&] { return store().draft(draftID).has_value(); }, 10'000));
    auto* discard = view->findChild<QPushButton*>(QStringLiteral("discardDraft"));
    ASSERT_NE(discard, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return discard->isVisible(); }, 5000));
    QSignalSpy accepted(view.get(), &QDialog::accepted);

    // The question on screen, answered with `key` or a click on the button titled `choice`.
    const auto answer = [&](std::optional<Qt::Key> key, const QString& choice) {
        QTest::mouseClick(discard, Qt::LeftButton);
        QMessageBox* question = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return (question = view->findChild<QMessageBox*>(QStringLiteral("discardQuestion")))
                    != nullptr;
            },
            5000));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(question));
        EXPECT_EQ(question->windowTitle(), QStringLiteral("Discard Draft?"));
        test::saveScreenshot(*view, QStringLiteral("composer-discard-question"));
        if (key) {
            QTest::keyClick(question, *key);
        } else {
            for (QAbstractButton* button : question->buttons())
                if (button->text() == choice)
                    QTest::mouseClick(button, Qt::LeftButton);
        }
        const QPointer<QMessageBox> asked(question);
        ASSERT_TRUE(QTest::qWaitFor([&] { return asked.isNull(); }, 5000));
    };
    ASSERT_NO_FATAL_FAILURE(answer(Qt::Key_Return, QString()));
    ASSERT_NO_FATAL_FAILURE(answer(std::nullopt, QStringLiteral("Cancel")));
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->model().subject(), QStringLiteral("Figures for Monday"));
    ASSERT_TRUE(store().draft(draftID).has_value());

    ASSERT_NO_FATAL_FAILURE(answer(std::nullopt, QStringLiteral("Discard")));
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !store().draft(draftID).has_value(); }, 5000));
}

class EditorTest : public ComposeViewTest {
protected:
    void SetUp() override
    {
        ComposeViewTest::SetUp();
        view = open(Context::newMessage(std::nullopt));
        editor = &view->editor();
        editor->setFocus();
    }

    void press(const QString& help) { QTest::mouseClick(tool(*view, help), Qt::LeftButton); }
    QTextCharFormat formatAt(int position) const
    {
        QTextCursor cursor(editor->document());
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }
    bool boldAt(int position) const { return formatAt(position).fontWeight() >= QFont::Bold; }
    void selectAll() { QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier); }

    std::unique_ptr<ComposeView> view;
    RichComposeTextView* editor = nullptr;
};

// The first selected character decides for the whole selection.
TEST_F(EditorTest, BoldFollowsTheFirstSelectedCharacter)
{
    QTest::keyClicks(editor, "ab");
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Right, Qt::ShiftModifier);
    press("Bold");
    EXPECT_TRUE(boldAt(0));
    EXPECT_FALSE(boldAt(1));
    selectAll();
    press("Bold");
    EXPECT_FALSE(boldAt(0)) << "a selection starting bold loses bold";
    EXPECT_FALSE(boldAt(1));

    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Left, Qt::ShiftModifier);
    press("Bold");
    selectAll();
    press("Bold");
    EXPECT_TRUE(boldAt(0)) << "a selection starting plain becomes wholly bold";
    EXPECT_TRUE(boldAt(1));
}

TEST_F(EditorTest, ACaretSetsTheFormatOfWhatIsTypedNext)
{
    EXPECT_EQ(label(*view, "formatIndicator")->text(), "Plain / Clean HTML");
    press("Italic");
    QTest::keyClicks(editor, "i");
    press("Italic");
    press("Underline");
    press("Underline");
    QTest::keyClicks(editor, "p");
    EXPECT_TRUE(formatAt(0).fontItalic());
    EXPECT_FALSE(formatAt(1).fontItalic());
    EXPECT_FALSE(formatAt(1).fontUnderline()) << "underline twice is off again";
    EXPECT_TRUE(view->controller().hasFormatting());
    EXPECT_EQ(label(*view, "formatIndicator")->text(), "Rich HTML");
    EXPECT_EQ(view->model().bodyText(), "ip");

    // Deleting everything leaves the indicator, and gives no fragment.
    selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(view->controller().htmlFragmentIfFormatted(), std::nullopt);
    EXPECT_EQ(label(*view, "formatIndicator")->text(), "Rich HTML");
}

// The button makes the paragraph a real list: Return continues it, Return on an empty item or
// Backspace at an item's start ends it, and the plain body carries the bullets.
TEST_F(EditorTest, TheBulletButtonMakesAListThatReturnContinuesAndBackspaceEnds)
{
    QTest::keyClicks(editor, "Agenda");
    QTest::keyClick(editor, Qt::Key_Return);
    press("Bullet List");
    QTest::keyClicks(editor, "one");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "two");
    const QTextBlock second = editor->document()->lastBlock();
    ASSERT_NE(second.textList(), nullptr);
    EXPECT_EQ(second.textList(), second.previous().textList()) << "Return continues the list";
    EXPECT_EQ(second.previous().previous().textList(), nullptr);
    EXPECT_EQ(view->model().bodyText(), "Agenda\n\u2022 one\n\u2022 two");

    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "Thanks");
    EXPECT_EQ(editor->document()->lastBlock().textList(), nullptr) << "Return on an empty item ends it";
    EXPECT_EQ(view->model().bodyText(), "Agenda\n\u2022 one\n\u2022 two\nThanks");

    QTest::keyClick(editor, Qt::Key_Up);
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(view->model().bodyText(), "Agenda\n\u2022 one\ntwo\nThanks") << "Backspace ends the item";
    EXPECT_EQ(label(*view, "formatIndicator")->text(), "Rich HTML");
    test::saveScreenshot(*view, QStringLiteral("compose-bullet-list"));

    const std::optional<QString> fragment = view->controller().htmlFragmentIfFormatted();
    ASSERT_TRUE(fragment);
    EXPECT_TRUE(fragment->contains(QStringLiteral("<ul"))) << fragment->toStdString();
    EXPECT_TRUE(fragment->contains(QStringLiteral("<li"))) << fragment->toStdString();
    EXPECT_FALSE(fragment->contains(QStringLiteral("-qt-"))) << fragment->toStdString();
}

TEST_F(EditorTest, LinksFromThePopover)
{
    struct Row {
        const char* name;
        QString address;
        QString label;
        QString text;  // the editor's text afterwards; empty: nothing inserted
        QString href;
    };
    const Row rows[] = {
        { "blanks and no scheme", "  example.com ", "", "https://example.com", "https://example.com" },
        { "a scheme in capitals", "HTTP://X.org", "", "HTTP://X.org", "http://x.org" },
        { "a blank label", "https://a.example", "   ", "https://a.example", "https://a.example" },
        { "a label with blanks", "a.example", " word ", " word ", "https://a.example" },
        { "unparsable", "https://[bad", "x", "", "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        view = open(Context::newMessage(QUuid::createUuid()));  // a draft slot of its own
        editor = &view->editor();
        editor->setFocus();
        QTest::mouseClick(tool(*view, "Insert Link"), Qt::LeftButton);
        ComposeLinkPopover& popover = view->linkPopover();
        ASSERT_TRUE(popover.isVisible());
        EXPECT_FALSE(popover.insertButton().isEnabled());
        QTest::keyClicks(&popover.addressField(), row.address);
        QTest::keyClicks(&popover.labelField(), row.label);
        QTest::mouseClick(&popover.insertButton(), Qt::LeftButton);
        EXPECT_FALSE(popover.isVisible());
        EXPECT_EQ(editor->toPlainText().toStdString(), row.text.toStdString());
        EXPECT_EQ(view->controller().hasFormatting(), !row.text.isEmpty());
        if (!row.text.isEmpty()) {
            EXPECT_EQ(formatAt(0).anchorHref(), row.href);
        }
    }

    // A selection becomes the link; reopening shows empty fields.
    QTest::keyClicks(editor, "site");
    selectAll();
    QTest::mouseClick(tool(*view, "Insert Link"), Qt::LeftButton);
    ComposeLinkPopover& popover = view->linkPopover();
    QTest::keyClicks(&popover.addressField(), "  ");
    EXPECT_FALSE(popover.insertButton().isEnabled()) << "blanks only";
    QTest::keyClicks(&popover.addressField(), "example.org");
    test::saveScreenshot(*view, QStringLiteral("compose-link-popover-window"));
    test::saveScreenshot(popover, QStringLiteral("compose-link-popover"));
    QTest::keyClick(&popover.addressField(), Qt::Key_Return);
    EXPECT_EQ(editor->toPlainText().toStdString(), "site");
    EXPECT_EQ(formatAt(3).anchorHref(), "https://example.org");
    QTest::mouseClick(tool(*view, "Insert Link"), Qt::LeftButton);
    EXPECT_TRUE(view->linkPopover().addressField().text().isEmpty());
    EXPECT_TRUE(view->linkPopover().labelField().text().isEmpty());
    view->linkPopover().hide();
}

// The HTML fragment as Qt 6.4 writes it, cut between the body tags, without Qt's own properties.
TEST_F(EditorTest, TheFragmentIsTheBodyOfQtsHtml)
{
    QTest::keyClicks(editor, "Hi ");
    press("Bold");
    QTest::keyClicks(editor, "there");
    const std::optional<QString> fragment = view->controller().htmlFragmentIfFormatted();
    ASSERT_TRUE(fragment);
    const QString expected = QStringLiteral(
        "\n<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; "
        "margin-right:0px; text-indent:0px;\">Hi <span style=\" font-weight:700;\">there</span></p>");
    EXPECT_EQ(fragment->toStdString(), expected.toStdString());
    EXPECT_FALSE(fragment->contains("<body", Qt::CaseInsensitive));
}

// A rich paste keeps text and the five formats: no image, local or remote, reaches the fragment.
TEST_F(EditorTest, ARichPasteKeepsNoImagesOrFileReferences)
{
    auto* pasted = new QMimeData;
    pasted->setHtml(QStringLiteral(
        "<p><b>Bold</b> <img src=\"file:///etc/passwd\"> <a href=\"file:///home/ann/secret.pdf\">local</a> "
        "<img src=\"https://tracker.example/pixel.png\"> <a href=\"https://ok.example\">web</a></p>"
        "<ul><li>item</li></ul>"));
    QApplication::clipboard()->setMimeData(pasted);
    press("Italic");  // formatted, so that a fragment is made
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    const QString fragment = view->controller().htmlFragmentIfFormatted().value_or(QString());
    EXPECT_FALSE(fragment.contains("<img", Qt::CaseInsensitive)) << fragment.toStdString();
    EXPECT_FALSE(fragment.contains("file:", Qt::CaseInsensitive)) << fragment.toStdString();
    EXPECT_FALSE(fragment.contains("tracker", Qt::CaseInsensitive));
    EXPECT_TRUE(fragment.contains("https://ok.example"));
    EXPECT_TRUE(fragment.contains("font-weight:700"));
    EXPECT_EQ(editor->toPlainText(), "Bold  local  web\n\u2022 item");
}

TEST_F(ComposeViewTest, AttachmentsByTypeSkipWhatCannotBeReadOrIsTooLarge)
{
    QTemporaryDir folder;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString tooLarge = write(QStringLiteral("huge.bin"), QByteArray());
    QFile::resize(tooLarge, ComposeModel::maximumAttachmentBytes + 1);  // sparse: nothing is written
    dialogs->files = { write("report.pdf", "%PDF-1.4"), folder.filePath("missing.txt"),
        write("photo.png", "png"), write("README", "plain"), write("data.zzqx", "?"), tooLarge };
    const auto view = open(Context::newMessage(std::nullopt));
    EXPECT_FALSE(view->findChild<QLabel*>("composeError")->isVisible());

    QTest::mouseClick(button(*view, "Attach\u2026"), Qt::LeftButton);

    QStringList types;
    QStringList names;
    for (const OutgoingAttachment& attachment : view->model().attachments()) {
        types.append(attachment.mimeType);
        names.append(attachment.filename);
    }
    EXPECT_EQ(names, (QStringList { "report.pdf", "photo.png", "README", "data.zzqx" }));
    EXPECT_EQ(types,
        (QStringList {
            "application/pdf", "image/png", "application/octet-stream", "application/octet-stream" }));
    QLabel* error = view->findChild<QLabel*>("composeError");
    EXPECT_TRUE(error->isVisible());
    EXPECT_TRUE(error->text().contains("missing.txt") && error->text().contains("huge.bin"))
        << error->text().toStdString();
    test::saveScreenshot(*view, QStringLiteral("compose-attachments"));

    QTest::mouseClick(find<QToolButton>(*view, "Remove photo.png"), Qt::LeftButton);
    QApplication::processEvents();
    names.clear();
    for (const OutgoingAttachment& attachment : view->model().attachments())
        names.append(attachment.filename);
    EXPECT_EQ(names, (QStringList { "report.pdf", "README", "data.zzqx" }));
}

// A forward shows the original's files as chips, and not the image its HTML shows inline; the chip
// the user removes is not sent, the rest arrive.
TEST_F(ComposeViewTest, AForwardShowsTheFilesAsChipsAndSendsOnlyThoseLeft)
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
    const test::MailWithFiles mail;
    test::Maildir(dovecot.mailRoot, user.name).addSeen(mail.raw());
    (void)served.service().syncFolder(sender, QStringLiteral("INBOX"), 50);
    const QList<EmailMessage> listed
        = served.database().loadMessages(sender.id, QStringLiteral("INBOX"), MessageFilter::all, {}, 10);
    ASSERT_EQ(listed.size(), 1);
    served.store().openForward(listed.first());
    ASSERT_TRUE(QTest::qWaitFor([&] { return served.store().composerContext().has_value(); }, 30'000));

    ComposeView view(served.store(), *served.store().composerContext());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(find<QToolButton>(view, "Remove figures.pdf"));
    ASSERT_TRUE(find<QToolButton>(view, "Remove photo.png"));
    for (QToolButton* remove : view.findChildren<QToolButton*>())
        EXPECT_NE(remove->accessibleName(), QStringLiteral("Remove chart.png")) << "inline, not a chip";
    test::saveScreenshot(view, QStringLiteral("compose-forward-chips"));

    QTest::mouseClick(find<QToolButton>(view, "Remove photo.png"), Qt::LeftButton);
    QApplication::processEvents();
    test::saveScreenshot(view, QStringLiteral("compose-forward-chip-removed"));
    QTest::keyClicks(field(view, "To"), "bea@example.com");
    QSignalSpy accepted(&view, &QDialog::accepted);
    QTest::mouseClick(button(view, "Send"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return accepted.count() == 1; }, 30'000));

    const std::optional<QByteArray> raw = test::receivedMessage(smtp, QStringLiteral("Fwd: ") + mail.subject);
    ASSERT_TRUE(raw);
    QStringList received;
    for (const test::ReadPart& part : test::readWithPython(*raw).parts)
        received.append(part.filename + u' ' + part.disposition);
    EXPECT_EQ(received, (QStringList { "chart.png inline", "figures.pdf attachment" }));
}

TEST_F(ComposeViewTest, SignatureMenuCardAndFooter)
{
    EmailSignature mine;
    mine.id = QStringLiteral("mine");
    mine.title = QStringLiteral("Ann at Work");
    mine.deskID = QStringLiteral("default");
    mine.accentColorHex = QStringLiteral("#16A34A");
    mine.fullName = QStringLiteral("Ann Smith");
    mine.email = QStringLiteral("ann@example.com");
    mine.updatedAt = fixtures::at(10);
    EmailSignature other = mine;
    other.id = QStringLiteral("other");
    other.title = QStringLiteral("Short");
    other.fullName.clear();
    other.email.clear();
    store().setSignatures({ mine, other });
    const auto view = open(Context::newMessage(std::nullopt));

    auto* menuButton = view->findChild<QToolButton*>("signatureMenu");
    EXPECT_EQ(menuButton->text(), "Ann at Work");
    EXPECT_EQ(find<QLabel>(*view, "Signature: Ann at Work")->isVisible(), true);
    EXPECT_EQ(find<QLabel>(*view, "Ann Smith \u00B7 ann@example.com")->isVisible(), true);
    EXPECT_EQ(find<QLabel>(*view, "Private")->isVisible(), true);
    EXPECT_EQ(label(*view, "smtpStatus")->text(), "SMTP: smtp.example.com:587");
    test::saveScreenshot(*view, QStringLiteral("compose-signature"));

    // The menu lists every signature with a check by the chosen one; "No Signature" hides the card.
    QMenu* menu = menuButton->menu();
    emit menu->aboutToShow();
    QStringList entries;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            entries.append(action->text() + (action->isChecked() ? "*" : ""));
    EXPECT_EQ(entries, (QStringList { "No Signature", "Ann at Work*", "Short" }));
    menu->actions().first()->trigger();
    EXPECT_EQ(menuButton->text(), "No Signature");
    EXPECT_FALSE(view->findChild<QLabel*>("draftNotice")->isVisible());

    // The first save swaps the SMTP line for the draft notice.
    QTest::keyClicks(field(*view, "Subject"), "Hello");
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->findChild<QLabel*>("draftNotice")->isVisible(); }, 5000));
    EXPECT_EQ(view->findChild<QLabel*>("draftNotice")->text(), "Draft saved");
    EXPECT_FALSE(label(*view, "smtpStatus")->isVisible());
    EXPECT_FALSE(view->findChild<QCheckBox*>()->isVisible()) << "no Waiting On without an original";
}

// A mail link given at a cold start opens its composer before the accounts and signatures are read:
// the message takes the account and its signature as they arrive, as it does with the program running.
TEST_F(ComposeViewTest, AMailLinkOpenedBeforeTheAccountsAreReadTakesTheSignature)
{
    store().setAccounts({});
    ComposeDraft link;
    link.id = QStringLiteral("mailto::cold");
    link.toText = QStringLiteral("bea@example.com");
    link.subject = QStringLiteral("Lunch?");
    const auto view = open(Context::mailtoLink(link));
    EXPECT_EQ(view->model().selectedSignature(), std::nullopt);

    EmailSignature work;
    work.id = QStringLiteral("work");
    work.title = QStringLiteral("Ann at Work");
    work.deskID = QStringLiteral("default");
    work.accountID = accountA;
    work.fullName = QStringLiteral("Ann Smith");
    work.updatedAt = fixtures::at(10);
    store().setSignatures({ work });
    store().setAccounts({ account(accountA, "Ann", "ann@example.com") });
    EXPECT_EQ(view->model().selectedAccountID(), accountA);
    ASSERT_TRUE(view->model().selectedSignature().has_value());
    EXPECT_EQ(view->model().selectedSignature()->id, QStringLiteral("work"));
    EXPECT_EQ(view->findChild<QToolButton*>("signatureMenu")->text(), "Ann at Work");
    EXPECT_EQ(view->model().subject(), QStringLiteral("Lunch?"));
    test::saveScreenshot(*view, QStringLiteral("compose-cold-mailto-signature"));
}

}  // namespace
}  // namespace kaplo
