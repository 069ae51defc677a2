/*
 * Drives the main window's toolbar through its window and store. Each test puts accounts, drafts
 * or an open message into the store, then reads the toolbar back, triggers its actions, or does
 * both, and checks the state the store ends up in. The fixture's window is built on the harness's
 * store, so the tests change only the store and rely on the toolbar to follow it.
 */
#include "Views/Shell/MainWindowToolbar.h"

#include "Views/Shell/MainMailWindow.h"
#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"
#include "support/gui/Screenshots.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using test::MailStoreHarness;

const QUuid accountID = QUuid::fromString(QStringLiteral("11111111-2222-3333-4444-555555555555"));

ComposeDraft draft(const QString& id, const QString& subject)
{
    ComposeDraft value;
    value.id = id;
    value.subject = subject;
    return value;
}

// The arguments are what the per-message buttons vary with in these tests: the environment decides
// between File to Cabinet and Restore to Desk, and the two flags decide the wording of the read
// and star buttons.
EmailMessage messageIn(CorrespondenceEnvironment environment, bool read, bool flagged)
{
    EmailMessage message = fixtures::message(accountID, QStringLiteral("INBOX"), 7, QStringLiteral("Hello"),
        QStringLiteral("a@example.com"), 1'700'000'000);
    message.workflow.environment = environment;
    message.isRead = read;
    message.isFlagged = flagged;
    return message;
}

class MainWindowToolbarTest : public ::testing::Test {
protected:
    // What the toolbar shows, left to right: each visible button as "title" or "title (off)".
    QStringList shown()
    {
        QStringList buttons;
        for (QAction* action : window.toolbar().actions()) {
            if (!action->isVisible())
                continue;
            // The drafts button is a widget with a menu, so it is recognised by that menu and
            // listed by its own text, as in "drafts 3". A visible action with neither menu nor
            // text, such as a separator, is left out.
            if (auto* button = qobject_cast<QToolButton*>(window.toolbar().widgetForAction(action));
                button && button->menu())
                buttons.append(QStringLiteral("drafts %1").arg(button->text()));
            else if (!action->text().isEmpty())
                buttons.append(action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)")));
        }
        return buttons;
    }

    // The order matters: store refers into the harness and toolbar into the window, so each comes
    // after what it refers to, and the window is destroyed before the harness whose store it uses.
    MailStoreHarness harness;
    MailStore& store = harness.store();
    MainMailWindow window { store };
    MainWindowToolbar& toolbar = window.mainToolbar();
};

TEST_F(MainWindowToolbarTest, ButtonsFollowTheAccountsDraftsAndTheOpenMessage)
{
    const struct {
        const char* name;
        bool hasAccount;
        int draftCount;
        std::optional<EmailMessage> message;
        QStringList expected;
    } rows[] = {
        { "no account, no draft, no message", false, 0, std::nullopt,
            { "Sync (off)", "Compose (off)", "End Day", "Add Account" } },
        { "an account and three drafts", true, 3, std::nullopt,
            { "Sync", "Compose", "drafts 3", "End Day", "Add Account" } },
        { "an unread Reception message", true, 0,
            messageIn(CorrespondenceEnvironment::reception, false, false),
            { "Sync", "Compose", "Reply", "File to Cabinet", "Mark as Read", "Star", "Trash", "End Day",
                "Add Account" } },
        { "a read, starred cabinet message", true, 0,
            messageIn(CorrespondenceEnvironment::cabinet, true, true),
            { "Sync", "Compose", "Reply", "Restore to Desk", "Mark as Unread", "Remove Star", "Trash",
                "End Day", "Add Account" } },
    };
    // The rows share one window, so each also checks that the previous row's state is gone: after
    // three drafts, the next row sets an empty list and the drafts button must vanish.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        store.setAccounts(
            row.hasAccount ? QList<IMAPAccount> { fixtures::account(accountID) } : QList<IMAPAccount> {});
        QList<ComposeDraft> drafts;
        for (int index = 0; index < row.draftCount; ++index)
            drafts.append(draft(QStringLiteral("d%1").arg(index), QStringLiteral("Draft %1").arg(index)));
        store.setComposeDrafts(drafts);
        store.setSelectedMessageDetail(row.message);
        EXPECT_EQ(shown(), row.expected);
    }
    // The window still holds the last row's message, read and in the cabinet, which is why these
    // tooltips offer the reverse actions.
    EXPECT_EQ(toolbar.fileOrRestore().toolTip(), QStringLiteral("Restore to Desk"));
    EXPECT_EQ(toolbar.readMark().toolTip(), QStringLiteral("Mark as Unread (Ctrl+Shift+U)"));
    EXPECT_EQ(toolbar.sync().toolTip(), QStringLiteral("Check for New Mail (F5)"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    test::saveScreenshot(window.toolbar().grab().toImage(), QStringLiteral("toolbar"));
}

TEST_F(MainWindowToolbarTest, DraftsAreListedTrimmedAndResumeTheComposer)
{
    store.setComposeDrafts({ draft(QStringLiteral("a"), QStringLiteral("  Quarterly report  ")),
        draft(QStringLiteral("b"), QStringLiteral(" \n ")),
        draft(QStringLiteral("c"), QStringLiteral("R&D")) });
    QStringList titles;
    for (const QAction* entry : toolbar.drafts().menu()->actions())
        titles.append(entry->text());
    // A subject of nothing but whitespace gets the placeholder title, and the ampersand is doubled
    // because a single one in a menu text marks a mnemonic.
    EXPECT_EQ(titles, QStringList({ "Quarterly report", "Untitled Draft", "R&&D" }));
    // Entry 1 is the draft with the blank subject, so the composer must find it by its id "b", not
    // by the title shown.
    toolbar.drafts().menu()->actions().at(1)->trigger();
    ASSERT_TRUE(store.composerContext().has_value());
    EXPECT_EQ(store.composerContext()->kind(), MailStore::ComposerContext::Kind::resumeDraft);
    EXPECT_EQ(store.composerContext()->id(), QStringLiteral("b"));
}

// The actions act on the message the toolbar showed when pressed.
TEST_F(MainWindowToolbarTest, ActionsActOnTheMessageShown)
{
    const EmailMessage message = messageIn(CorrespondenceEnvironment::desk, false, false);
    store.setSelectedMessageDetail(message);
    toolbar.reply().trigger();
    ASSERT_TRUE(store.composerContext().has_value());
    // The context's id embeds the message's own id, which ties the reply to the message selected
    // above.
    EXPECT_EQ(store.composerContext()->id(), QStringLiteral("reply::") + message.id());
    toolbar.endDay().trigger();
    EXPECT_TRUE(store.showEndDaySheet());
    toolbar.addAccount().trigger();
    EXPECT_TRUE(store.showAddAccountSheet());
}

}  // namespace
}  // namespace kaplo
