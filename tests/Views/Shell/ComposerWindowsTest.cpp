// The compose windows beside the main window, driven as a user drives them: a reply written while other
// mail is read and copied from, a second message started meanwhile, and saved drafts opened from the
// sidebar's "Drafts".

#include "Views/Composer/ComposerWindows.h"

#include "Views/Composer/ComposeModel.h"
#include "Views/Composer/ComposeView.h"
#include "Views/Composer/RichComposeTextView.h"
#include "Views/Desk/MessageListModel.h"
#include "Views/Desk/MessageListView.h"
#include "Views/Desk/SidebarView.h"
#include "Views/Shell/MainMailWindow.h"
#include "Views/Shell/MainWindowToolbar.h"
#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"
#include "support/StoreTasks.h"
#include "support/gui/MainWindowStartup.h"
#include "support/gui/Screenshots.h"
#include "support/gui/WindowActivation.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using Kind = MailStore::ComposerContext::Kind;

// The one account behind the mail and the drafts. SetUp saves it, mail() stamps it on the
// messages, and the draft test builds a draft key from it, so these have to agree.
const QUuid accountID = QUuid::fromString(QStringLiteral("{C0000000-0000-4000-8000-00000000000C}"));
// Two lines on purpose: the reply test expects a "> " in front of both. read() compares the
// reader's plain text with this string exactly, so a change here has to be carried into the quoted
// text expected there.
const QString figures = QStringLiteral("The figures are in.\nRevenue rose by 4 %.");
const QString booking = QStringLiteral("Room 3 is ours on Friday from ten.");

// Runs a real main window over a store whose cache holds two messages, and drives it through mouse
// and key events on the widgets. The helpers find widgets by type, object name, title or
// accessible name, so renaming one of these in the views breaks the lookups here.
class ComposerWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Account and mail go straight into the database before the window starts, so the start-up
        // already finds them in the cache and needs no server.
        IMAPAccount account = fixtures::account(accountID);
        // Nothing listens there: the start-up's sync fails at once and changes no mail.
        account.host = QStringLiteral("127.0.0.1");
        account.port = 1;
        account.security = IMAPSecurityMode::plaintext;
        harness.database().saveAccount(account);
        harness.database().upsertMessages(
            { mail(1, "Quarterly figures", figures), mail(2, "Room booking", booking) },
            CorrespondenceEnvironment::reception);
        // A fatal assertion inside a helper returns from that helper alone. The macro passes the
        // stop on, so SetUp does not go on with a window that never came up.
        ASSERT_NO_FATAL_FAILURE(test::showAfterStartUp(window, store));
        // The reload is run to its end so that the list has its rows before a test calls read(),
        // which looks through the rows once and does not wait for them.
        store.navigate(SidebarDestination::reception());
        ASSERT_TRUE(test::runToEnd(store.reloadActiveView()));
        QApplication::processEvents();
        ASSERT_TRUE(test::activateWindow(window));
    }

    // The fixture's members are destroyed after TearDown, so the compose windows are closed while
    // the main window and the store still exist.
    void TearDown() override { window.composers().closeAll(); }

    static EmailMessage mail(quint32 uid, const char* subject, const QString& text)
    {
        EmailMessage message = fixtures::message(accountID, QStringLiteral("INBOX"), uid,
            QString::fromUtf8(subject), QStringLiteral("sender%1@example.com").arg(uid), 1'760'000'000 + uid);
        message.bodyLoaded = true;
        message.textBody = text;
        return message;
    }

    // The tests take first() as the window opened first and at(1) as the one opened after it, so
    // they rely on this list being in opening order.
    [[nodiscard]] QList<ComposeView*> composers() const { return window.composers().windows(); }

    // A click on the list's row with this subject, then the reader showing it with its text.
    void read(const QString& subject, const QString& text)
    {
        // Looks for the first row that contains the subject in its display or accessible text, so
        // a subject must not be part of another row's text.
        auto* list = window.findChild<MessageListView*>();
        ASSERT_NE(list, nullptr);
        for (int row = 0; row < list->model().messageCount(); ++row) {
            const QModelIndex index = list->model().index(row);
            if (!index.data(Qt::DisplayRole).toString().contains(subject)
                && !index.data(Qt::AccessibleTextRole).toString().contains(subject))
                continue;
            // An item view takes its mouse events on the viewport, and visualRect() is in viewport
            // coordinates. Nothing is scrolled first, so the row has to be in view already.
            QTest::mouseClick(
                list->list().viewport(), Qt::LeftButton, {}, list->list().visualRect(index).center());
            // The reader may still show the previous message after the click, so subject and body
            // must both match before the test goes on. The widgets are looked up again on every
            // poll, as the reader may swap them meanwhile.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    const QLabel* shown = visible<QLabel>(QStringLiteral("subject"));
                    const QTextEdit* body = visible<QTextEdit>(QStringLiteral("textBody"));
                    return shown && shown->text() == subject && body && body->toPlainText() == text;
                },
                5000));
            return;
        }
        FAIL() << "no row for " << subject.toStdString();
    }

    // The main window's shown widget of this type and name.
    template <typename Widget> [[nodiscard]] Widget* visible(const QString& name) const
    {
        // Several widgets may carry the same name while one is shown, so hidden ones are passed
        // over. With none visible the result is null, which the polling in read() takes as "not
        // yet".
        for (Widget* widget : window.findChildren<Widget*>(name))
            if (widget->isVisible())
                return widget;
        return nullptr;
    }

    void clickCompose()
    {
        ASSERT_TRUE(test::activateWindow(window));
        // The toolbar makes the button for the action itself, so it is asked for here; null means
        // that the action is not on the toolbar.
        QWidget* compose = window.toolbar().widgetForAction(&window.mainToolbar().compose());
        ASSERT_NE(compose, nullptr);
        QTest::mouseClick(compose, Qt::LeftButton);
    }

    // The sidebar's "Drafts" line clicked, and the list it shows.
    QMenu* openDraftsList()
    {
        auto* sidebar = window.findChild<SidebarView*>();
        // The position in entries() is used as the model row as well, so the two have to stay in
        // step.
        const QList<SidebarEntry>& entries = sidebar->model().entries();
        for (int row = 0; row < entries.size(); ++row) {
            if (entries[row].title != QStringLiteral("Drafts"))
                continue;
            QListView& list = sidebar->list();
            QTest::mouseClick(
                list.viewport(), Qt::LeftButton, {}, list.visualRect(sidebar->model().index(row)).center());
            // The menu is looked for after the click has returned, so the list has to open without
            // blocking the click in an event loop of its own. A popup of another type casts to
            // null and the wait goes on; after five seconds the caller gets null.
            QMenu* menu = nullptr;
            const bool shown = QTest::qWaitFor(
                [&] {
                    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                    return menu != nullptr;
                },
                5000);
            return shown ? menu : nullptr;
        }
        ADD_FAILURE() << "no Drafts line";
        return nullptr;
    }

    // The number on the sidebar's "Drafts" line. A missing line gives -1, so it cannot pass for a
    // badge of 0.
    [[nodiscard]] qint64 draftsBadge() const
    {
        for (const SidebarEntry& entry : window.findChild<SidebarView*>()->model().entries())
            if (entry.title == QStringLiteral("Drafts"))
                return entry.badge;
        return -1;
    }

    // Clicks the middle of the first entry whose text equals the title, in the menu's own
    // coordinates, instead of triggering the action, so the menu goes through its normal mouse
    // handling.
    static void choose(QMenu& menu, const QString& title)
    {
        for (QAction* action : menu.actions()) {
            if (action->text() == title) {
                QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
                return;
            }
        }
        ADD_FAILURE() << "no entry " << title.toStdString();
    }

    // Finds a line edit by its accessible name, or gives null when the view has none with that
    // name.
    [[nodiscard]] static QLineEdit* field(ComposeView& view, const QString& name)
    {
        for (QLineEdit* edit : view.findChildren<QLineEdit*>())
            if (edit->accessibleName() == name)
                return edit;
        return nullptr;
    }

    // The order matters: store refers into harness and window is built on store. Destruction runs
    // backwards, so the window goes first and the harness last.
    test::MailStoreHarness harness;
    MailStore& store = harness.store();
    MainMailWindow window { store };
};

// While a reply is written the main window stays usable: another message is selected and read, its
// text copied into the reply, and a second message started beside the first; each keeps its own draft.
TEST_F(ComposerWindowsTest, AReplyIsWrittenWhileOtherMailIsReadAndASecondMessageStarts)
{
    ASSERT_NO_FATAL_FAILURE(read(QStringLiteral("Quarterly figures"), figures));
    QToolButton* replyButton = visible<QToolButton>(QStringLiteral("replyButton"));
    ASSERT_NE(replyButton, nullptr);
    QTest::mouseClick(replyButton, Qt::LeftButton);
    ASSERT_EQ(composers().size(), 1);
    ComposeView* reply = composers().first();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(reply));
    EXPECT_EQ(reply->model().context().kind(), Kind::reply);
    // Both lines of the mail are quoted. The check is on the end of the body, so it leaves open
    // what stands above the quotation.
    EXPECT_TRUE(
        reply->model().bodyText().endsWith(QStringLiteral("> The figures are in.\n> Revenue rose by 4 %.")));
    EXPECT_TRUE(reply->isWindow());
    // A modal window would block input to the main window, and the rest of this test works there
    // while the reply is open.
    EXPECT_EQ(reply->windowModality(), Qt::NonModal);
    ASSERT_TRUE(test::activateWindow(*reply));
    QTest::keyClicks(&reply->editor(), QStringLiteral("Thanks. As to the room: "));

    // Back in the main window: the next message is read, and its text copied.
    ASSERT_TRUE(test::activateWindow(window));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_NO_FATAL_FAILURE(read(QStringLiteral("Room booking"), booking));
    QTextEdit* text = visible<QTextEdit>(QStringLiteral("textBody"));
    // The click gives the text the keyboard focus, so that Ctrl+A and Ctrl+C act on the message
    // and not on another widget.
    QTest::mouseClick(text->viewport(), Qt::LeftButton);
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), booking);
    test::saveScreenshot(window, QStringLiteral("composer-beside-main-window-reading"));

    ASSERT_TRUE(test::activateWindow(*reply));
    // The editor's cursor has stayed behind the typed words while the other window was in use, so
    // the pasted text follows them directly, above the quotation.
    QTest::keyClick(&reply->editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(reply->model().bodyText().startsWith(
        QStringLiteral("Thanks. As to the room: Room 3 is ours on Friday from ten.")))
        << reply->model().bodyText().toStdString();

    // A second message beside the reply, blank.
    ASSERT_NO_FATAL_FAILURE(clickCompose());
    ASSERT_EQ(composers().size(), 2);
    ComposeView* second = composers().at(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second));
    EXPECT_EQ(second->model().context().kind(), Kind::newMessage);
    EXPECT_NE(second->model().context().id(), reply->model().context().id());
    EXPECT_EQ(second->model().toText(), QString());
    ASSERT_TRUE(test::activateWindow(*second));
    QTest::keyClicks(field(*second, QStringLiteral("To")), QStringLiteral("bea@example.com"));
    QTest::keyClicks(field(*second, QStringLiteral("Subject")), QStringLiteral("Lunch on Friday"));
    test::saveScreenshot(*second, QStringLiteral("composer-second-message"));
    test::saveScreenshot(*reply, QStringLiteral("composer-reply-with-copied-text"));

    // Each keeps its own draft.
    const QString replyID = reply->model().context().id();
    const QString secondID = second->model().context().id();
    // Nothing here asks for a save: the drafts have to turn up in the store by themselves after
    // the typing, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.draft(replyID) && store.draft(secondID); }, 5000));
    EXPECT_TRUE(store.draft(replyID)->bodyText.contains(QStringLiteral("Room 3 is ours")));
    EXPECT_EQ(store.draft(secondID)->subject, QStringLiteral("Lunch on Friday"));
    EXPECT_EQ(store.draft(secondID)->toText, QStringLiteral("bea@example.com"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return draftsBadge() == 2; }, 5000));

    // Reply again to the message whose reply is open: its window comes up, no second one.
    ASSERT_TRUE(test::activateWindow(window));
    ASSERT_NO_FATAL_FAILURE(read(QStringLiteral("Quarterly figures"), figures));
    QTest::mouseClick(visible<QToolButton>(QStringLiteral("replyButton")), Qt::LeftButton);
    EXPECT_EQ(composers().size(), 2);
    // The count alone would also pass if the click did nothing, so the existing window must become
    // the active one too.
    EXPECT_TRUE(QTest::qWaitFor([&] { return reply->isActiveWindow(); }, 5000));
}

// "New Message" with a draft pending opens a blank message; the draft opens from "Drafts" in the
// sidebar, once: asking for it again brings up its window.
TEST_F(ComposerWindowsTest, NewMessageIsBlankBesideAPendingDraftThatOpensFromDrafts)
{
    // A draft saved before new messages had drafts of their own, under its account's key.
    ComposeDraft pending;
    // The key is "new::" and the account's UUID in capitals without braces, here
    // "new::C0000000-0000-4000-8000-00000000000C". toString() gives lower case, so toUpper() is
    // needed.
    pending.id = QStringLiteral("new::") + accountID.toString(QUuid::WithoutBraces).toUpper();
    pending.accountID = accountID;
    pending.toText = QStringLiteral("old@example.com");
    pending.subject = QStringLiteral("Pending plan");
    pending.bodyText = QStringLiteral("Half a thought");
    pending.updatedAt = QDateTime::currentDateTimeUtc();
    // The save is run to its end, so the badge can be checked right after it without polling.
    ASSERT_TRUE(test::runToEnd(store.saveComposeDraft(pending)));
    EXPECT_EQ(draftsBadge(), 1);
    test::saveScreenshot(*window.findChild<SidebarView*>(), QStringLiteral("sidebar-drafts-line"));

    ASSERT_NO_FATAL_FAILURE(clickCompose());
    ASSERT_EQ(composers().size(), 1);
    ComposeView* blank = composers().first();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(blank));
    EXPECT_EQ(blank->model().toText(), QString());
    EXPECT_EQ(blank->model().subject(), QString());
    EXPECT_EQ(blank->model().bodyText(), QString());
    // The empty fields show that the pending draft's text was not used; this shows that the model
    // does not count itself as restored either.
    EXPECT_FALSE(blank->model().didRestoreDraft());
    test::saveScreenshot(*blank, QStringLiteral("composer-new-beside-pending-draft"));

    ASSERT_TRUE(test::activateWindow(window));
    QMenu* drafts = openDraftsList();
    ASSERT_NE(drafts, nullptr);
    test::saveScreenshot(*drafts, QStringLiteral("sidebar-drafts-list"));
    // The entry is found by the draft's subject, which serves as its title in the list.
    choose(*drafts, QStringLiteral("Pending plan"));
    ASSERT_EQ(composers().size(), 2);
    ComposeView* resumed = composers().at(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(resumed));
    EXPECT_EQ(resumed->windowTitle(), QStringLiteral("Resume Draft"));
    EXPECT_EQ(resumed->model().toText(), QStringLiteral("old@example.com"));
    EXPECT_EQ(resumed->model().bodyText(), QStringLiteral("Half a thought"));
    EXPECT_EQ(blank->model().toText(), QString()) << "the blank message stays blank";

    // Asked for again, the draft's window comes up.
    ASSERT_TRUE(test::activateWindow(window));
    // The menu is opened anew, because the first one was closed by the choice made in it.
    drafts = openDraftsList();
    ASSERT_NE(drafts, nullptr);
    choose(*drafts, QStringLiteral("Pending plan"));
    EXPECT_EQ(composers().size(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return resumed->isActiveWindow(); }, 5000));

    // Closed, it is no longer open; its draft stays listed.
    QTest::keyClick(resumed, Qt::Key_Escape);
    // The blank window is left alone in the list, so Escape closed the draft's window and no
    // other. The badge of 1 below shows that closing did not discard the draft.
    EXPECT_EQ(composers(), QList<ComposeView*> { blank });
    EXPECT_EQ(draftsBadge(), 1);
}

}  // namespace
}  // namespace kaplo
