/*
 * Checks the menu bar's commands against a real store and cache: which entries the menus show,
 * when they are enabled, and what triggering them or pressing their keys does. The tests put
 * desks, accounts, an open message or an undo history into the store and read the menus back as
 * lines of text, or fire an action and wait for the store or the cache to change. Settings, quit
 * and the update check are callbacks that count their calls. The clock is handed in as well, so a
 * test can set the time. Message entries are often addressed by position, with separators counted.
 */
#include "Views/Shell/KaploMenuCommands.h"

#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"
#include "support/StoreTasks.h"
#include "support/gui/WindowActivation.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using test::MailStoreHarness;

// Shared by closedAccount() and the messages, so that a message belongs to the account set in the
// store.
const QUuid accountID = QUuid::fromString(QStringLiteral("11111111-2222-3333-4444-555555555555"));

// Each entry as "title [keys] (off)", separators as "—".
QStringList entries(const QMenu& menu)
{
    // Turns a menu into text that can be compared whole, so a wrong order, key or state shows up
    // in one check. An entry with two keys that is disabled reads "Undo Last Move [Ctrl+Alt+Z]
    // [Ctrl+Z] (off)". Portable text keeps the key names the same whatever the platform or
    // language.
    QStringList lines;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            lines.append(QStringLiteral("—"));
            continue;
        }
        QString line = action->text();
        for (const QKeySequence& keys : action->shortcuts())
            line += QStringLiteral(" [%1]").arg(keys.toString(QKeySequence::PortableText));
        if (!action->isEnabled())
            line += QStringLiteral(" (off)");
        lines.append(line);
    }
    return lines;
}

QList<Desk> desks(int count)
{
    // Ids count from 0 and names from 1: desks(2) gives "default" named "Desk 1" and "desk_1"
    // named "Desk 2". A check by id is therefore one lower than the number in the menu.
    QList<Desk> list;
    for (int index = 0; index < count; ++index) {
        Desk desk;
        desk.id = index == 0 ? QStringLiteral("default") : QStringLiteral("desk_%1").arg(index);
        desk.name = QStringLiteral("Desk %1").arg(index + 1);
        list.append(desk);
    }
    return list;
}

// An account whose servers refuse at once: operations that reach the server fail on this machine.
IMAPAccount closedAccount()
{
    // Incoming and outgoing server are both set, so that neither reading nor sending gets past the
    // connection.
    IMAPAccount account = fixtures::account(accountID);
    account.host = QStringLiteral("127.0.0.1");
    account.port = 1;
    account.smtpHost = QStringLiteral("127.0.0.1");
    account.smtpPort = 1;
    return account;
}

// Holds a plain window with the menu bar under test and one text field, instead of the whole main
// window. This way a key press can be handled by the menus or by the field and nothing else.
class KaploMenuCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window takes ownership of its central widget, so the field is not deleted here.
        window.setCentralWidget(field);
        ApplicationCommands application;
        application.openSettings = [this] { ++settingsOpened; };
        application.quit = [this] { ++quitRequested; };
        application.showAbout = [] {};
        application.checkForUpdates = [this] { ++updateChecks; };
        // The clock reads the member now at each call and does not copy it, so a test may set now
        // after SetUp and the commands use the new time.
        commands = new KaploMenuCommands(store, *window.menuBar(), application, [this] { return now; });
    }

    // Shows the window and gives it the keyboard.
    void showWindow()
    {
        window.show();
        // Shortcuts work in the active window, so key tests need the window exposed and active
        // before the first press. Tests that trigger actions directly can leave it hidden.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.raise();
        ASSERT_TRUE(test::activateWindow(window));
    }

    // A message stored in the cache and open in the reader.
    EmailMessage openMessage(
        CorrespondenceEnvironment environment, std::optional<QString> trayID, quint32 uid = 1)
    {
        // The message is put in two places: the database, which storedWorkflow() reads, and the
        // store, from which the menus take their state. Both need the same workflow, or a command
        // would start from another place than the cache shows.
        EmailMessage message = fixtures::message(accountID, QStringLiteral("INBOX"), uid,
            QStringLiteral("Invoice 42 due"), QStringLiteral("billing@example.com"), 1'700'000'000);
        message.workflow.environment = environment;
        message.workflow.trayID = trayID;
        message.workflow.deskID = QStringLiteral("default");
        harness.database().saveAccount(closedAccount());
        harness.database().upsertMessages({ message }, environment);
        // Writes environment, tray and desk for the message just stored, so it has to come after
        // the upsert.
        harness.database().updateWorkflow(message.id(), message.workflow);
        store.setAccounts({ closedAccount() });
        store.setMessages({ message });
        store.setSelectedMessageDetail(message);
        return message;
    }

    // Reads the cache afresh on each call and not the store's copy, so a change seen here has
    // really been written. It gives nullopt for a message that is not in the cache; the tests
    // dereference the result, so they call openMessage() first.
    [[nodiscard]] std::optional<CorrespondenceWorkflow> storedWorkflow(const EmailMessage& message)
    {
        for (const EmailMessage& stored : harness.database().loadCorrespondence({}))
            if (stored.id() == message.id())
                return stored.workflow;
        return std::nullopt;
    }

    // Later members use earlier ones: store refers into harness, and field is created as a child
    // of window. Keep this order.
    MailStoreHarness harness;
    MailStore& store = harness.store();
    // A window of the menus alone, with a text field to type in.
    QMainWindow window;
    QLineEdit* field = new QLineEdit(&window);
    KaploMenuCommands* commands = nullptr;
    QDateTime now = QDateTime::currentDateTime();
    int settingsOpened = 0;
    int quitRequested = 0;
    int updateChecks = 0;
};

// The rows run one after another on the same menus, so they also test the change from one state to
// the next. The last row repeats the first after twelve desks and shows that the desk entries go
// away again.
TEST_F(KaploMenuCommandsTest, MenuTreesFollowTheDesksAndAccounts)
{
    const struct {
        const char* name;
        int deskCount;
        bool hasAccount;
        QStringList navigate;
    } rows[] = {
        { "one desk, no account", 1, false,
            { "Reception [Ctrl+1]", "My Desk Overview [Ctrl+2]", "Filing Cabinet [Ctrl+3]", "—",
                "End Day Review… [Ctrl+Shift+D]" } },
        { "two desks, an account", 2, true,
            { "Reception [Ctrl+1]", "My Desk Overview [Ctrl+2]", "Filing Cabinet [Ctrl+3]", "—",
                "Switch to Desk 1 [Alt+1]", "Switch to Desk 2 [Alt+2]", "—",
                "End Day Review… [Ctrl+Shift+D]" } },
        { "twelve desks: nine entries", 12, true,
            { "Reception [Ctrl+1]", "My Desk Overview [Ctrl+2]", "Filing Cabinet [Ctrl+3]", "—",
                "Switch to Desk 1 [Alt+1]", "Switch to Desk 2 [Alt+2]", "Switch to Desk 3 [Alt+3]",
                "Switch to Desk 4 [Alt+4]", "Switch to Desk 5 [Alt+5]", "Switch to Desk 6 [Alt+6]",
                "Switch to Desk 7 [Alt+7]", "Switch to Desk 8 [Alt+8]", "Switch to Desk 9 [Alt+9]", "—",
                "End Day Review… [Ctrl+Shift+D]" } },
        { "back to one desk", 1, false,
            { "Reception [Ctrl+1]", "My Desk Overview [Ctrl+2]", "Filing Cabinet [Ctrl+3]", "—",
                "End Day Review… [Ctrl+Shift+D]" } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        store.setDesks(desks(row.deskCount));
        store.setAccounts(row.hasAccount ? QList<IMAPAccount> { closedAccount() } : QList<IMAPAccount> {});
        EXPECT_EQ(entries(commands->navigateMenu()), row.navigate);
        // Without an account the suffix is expected on New Message and Sync All Accounts alone;
        // the other File entries stay enabled, among them the one that adds an account.
        const QString off = row.hasAccount ? QString() : QStringLiteral(" (off)");
        EXPECT_EQ(entries(commands->fileMenu()),
            QStringList({ "New Message… [Ctrl+N]" + off, "—", "Welcome && Team Setup…",
                "Add Mail Account… [Ctrl+Shift+A]", "New Desk…", "Add Custom Tray…", "—",
                "Sync All Accounts [F5]" + off, "—", "Settings… [Ctrl+,]", "—", "Quit [Ctrl+Q]" }));
    }
    EXPECT_EQ(entries(commands->helpMenu()), QStringList({ "Check for Updates…", "About Fennowick" }));
    QStringList titles;
    // Top-level titles carry a single "&", which marks the letter for Alt, while "&&" in an
    // entry's title stands for a written ampersand.
    for (const QAction* menu : window.menuBar()->actions())
        titles.append(menu->text());
    EXPECT_EQ(titles, QStringList({ "&File", "&Navigate", "&Message", "&Help" }));
}

TEST_F(KaploMenuCommandsTest, ADeskNameWithAnAmpersandIsShownAsWritten)
{
    QList<Desk> list = desks(2);
    // The changed desk is the second, hence Alt+2. In a menu text a single "&" marks a shortcut
    // letter and would not be shown, so it has to be doubled.
    list[1].name = QStringLiteral("Tom & Jerry");
    store.setDesks(list);
    EXPECT_TRUE(entries(commands->navigateMenu()).contains(QStringLiteral("Switch to Tom && Jerry [Alt+2]")));
}

TEST_F(KaploMenuCommandsTest, MessageEntriesFollowTheOpenMessageAndTheUndoHistory)
{
    // With no message open and no undo history every entry is off. The positions in this list,
    // separators included, are the indexes used further down: 6 is Defer, 8 File, 9 Return, 10
    // Undo and 17 Print.
    const QStringList allOff { "Reply [Ctrl+R] (off)", "Reply All [Ctrl+Shift+R] (off)",
        "Forward [Ctrl+Shift+F] (off)", "—", "Action Required (off)", "Waiting On (off)",
        "Defer until Tomorrow (off)", "—", "File to Cabinet [Ctrl+Alt+E] (off)", "Return to Reception (off)",
        "Undo Last Move [Ctrl+Alt+Z] [Ctrl+Z] (off)", "Mark as Read [Ctrl+Shift+U] (off)",
        "Star Message [Ctrl+Shift+L] (off)", "Move to Trash [Del] [Ctrl+Backspace] (off)", "—",
        "View Message Headers [Ctrl+Alt+U] (off)", "—", "Print Message… [Ctrl+P] (off)",
        "Save as PDF… [Ctrl+Shift+P] (off)", "Save As… (off)" };
    EXPECT_EQ(entries(commands->messageMenu()), allOff);

    // One history entry is enough to enable Undo, though no message is open and none with the id
    // "x" exists. The other lines have to stay as they were.
    store.setUndoStack(
        { MailStore::WorkflowUndoEntry { { { QStringLiteral("x"), {} } }, QStringLiteral("Moved") } });
    QStringList onlyUndo = allOff;
    onlyUndo[10] = QStringLiteral("Undo Last Move [Ctrl+Alt+Z] [Ctrl+Z]");
    EXPECT_EQ(entries(commands->messageMenu()), onlyUndo);
    store.setUndoStack({});

    // Filing is off for mail already in the cabinet, and returning is off for mail already in
    // Reception; desk mail can go either way. The two titles name the change to come, so a read
    // message offers "Mark as Unread".
    const struct {
        const char* name;
        CorrespondenceEnvironment environment;
        bool read;
        bool flagged;
        bool fileEnabled;
        bool returnEnabled;
        QString readTitle;
        QString starTitle;
    } rows[] = {
        { "Reception, unread", CorrespondenceEnvironment::reception, false, false, true, false,
            QStringLiteral("Mark as Read"), QStringLiteral("Star Message") },
        { "desk, read and starred", CorrespondenceEnvironment::desk, true, true, true, true,
            QStringLiteral("Mark as Unread"), QStringLiteral("Remove Star") },
        { "cabinet", CorrespondenceEnvironment::cabinet, false, true, false, true,
            QStringLiteral("Mark as Read"), QStringLiteral("Remove Star") },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EmailMessage message = fixtures::message(accountID, QStringLiteral("INBOX"), 1,
            QStringLiteral("Hello"), QStringLiteral("a@example.com"), 1'700'000'000);
        message.workflow.environment = row.environment;
        message.isRead = row.read;
        message.isFlagged = row.flagged;
        store.setSelectedMessageDetail(message);
        const QList<QAction*> actions = commands->messageMenu().actions();
        EXPECT_TRUE(actions[0]->isEnabled());
        EXPECT_EQ(actions[8]->isEnabled(), row.fileEnabled);
        EXPECT_EQ(actions[9]->isEnabled(), row.returnEnabled);
        // The history was emptied above, so Undo stays off although a message is open.
        EXPECT_FALSE(actions[10]->isEnabled());
        EXPECT_EQ(actions[11]->text(), row.readTitle);
        EXPECT_EQ(actions[12]->text(), row.starTitle);
    }
}

// The status entries against the cache: Reception mail comes onto the desk (with the analyzer's tray
// when it has none), desk and cabinet mail keep their place and tray.
TEST_F(KaploMenuCommandsTest, StatusEntriesMoveTheOpenMessageAsTheCacheShows)
{
    // Looks the entry up by its title at each call. The cast in the last line gives both returns
    // the same type, which a lambda without a declared return type needs.
    const auto entry = [&](const QString& title) {
        for (QAction* action : commands->messageMenu().actions())
            if (action->text() == title)
                return action;
        return static_cast<QAction*>(nullptr);
    };
    const struct {
        const char* name;
        CorrespondenceEnvironment environment;
        std::optional<QString> tray;
        const char* entryTitle;
        CorrespondenceEnvironment expectedEnvironment;
        std::optional<QString> expectedTray;
        WorkflowStatus expectedStatus;
    } rows[] = {
        { "Reception without a tray: the analyzer's tray", CorrespondenceEnvironment::reception, std::nullopt,
            "Waiting On", CorrespondenceEnvironment::desk, QStringLiteral("invoice"),
            WorkflowStatus::waitingOn },
        { "Reception with a tray keeps it", CorrespondenceEnvironment::reception, QStringLiteral("ticket"),
            "Action Required", CorrespondenceEnvironment::desk, QStringLiteral("ticket"),
            WorkflowStatus::actionRequired },
        { "desk without a tray keeps none", CorrespondenceEnvironment::desk, std::nullopt, "Action Required",
            CorrespondenceEnvironment::desk, std::nullopt, WorkflowStatus::actionRequired },
        { "cabinet stays in the cabinet", CorrespondenceEnvironment::cabinet, QStringLiteral("order"),
            "Waiting On", CorrespondenceEnvironment::cabinet, QStringLiteral("order"),
            WorkflowStatus::waitingOn },
    };
    ASSERT_TRUE(test::runToEnd(store.reloadActiveView()));
    // The default desk's trays are put into the store so that a tray can be found for the first
    // row, whose mail has none. Its subject "Invoice 42 due" is expected to lead to the tray
    // "invoice".
    store.setTrays(harness.database().loadTrays(QStringLiteral("default")));
    quint32 uid = 1;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a uid of its own, so it works on a new message and not on the record
        // changed by the row before.
        const EmailMessage message = openMessage(row.environment, row.tray, uid++);
        // In the desk and cabinet rows neither place nor tray changes, so these cannot tell when
        // the command has finished. The time of the last update can, whatever the row expects.
        const QDateTime before = storedWorkflow(message)->updatedAt;
        QAction* action = entry(QString::fromUtf8(row.entryTitle));
        ASSERT_NE(action, nullptr);
        action->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return storedWorkflow(message)->updatedAt != before; }, 5000));
        const CorrespondenceWorkflow stored = *storedWorkflow(message);
        EXPECT_EQ(stored.environment, row.expectedEnvironment);
        EXPECT_EQ(stored.trayID, row.expectedTray);
        EXPECT_EQ(stored.reminderDate, std::nullopt);
    }
    // None of the four status changes may leave an entry in the undo history, not even those that
    // took mail from Reception to the desk.
    EXPECT_TRUE(store.undoStack().isEmpty());
}

// Chosen at 18:30 on the evening before the clocks go forward, the reminder is 18:30 the next day:
// 23 hours later, not 24.
TEST_F(KaploMenuCommandsTest, DeferUntilTomorrowKeepsTheWallClockTimeAcrossADaylightSavingChange)
{
    const QTimeZone berlin(QByteArrayLiteral("Europe/Berlin"));
    // Berlin is at UTC+1 that evening and at UTC+2 the next: 18:30 is 17:30 UTC on the 28th and
    // 16:30 UTC on the 29th, which makes 23 hours. Adding 24 hours would give 19:30 on the wall
    // clock.
    now = QDateTime(QDate(2026, 3, 28), QTime(18, 30), berlin);
    const QDateTime expected(QDate(2026, 3, 29), QTime(18, 30), berlin);
    // The function is checked by itself first, then through the menu, where the commands get the
    // same time from the fixture's clock.
    EXPECT_EQ(tomorrowAtTheSameTime(now), expected.toUTC());
    EXPECT_EQ(now.secsTo(expected), 23 * 3600);

    const EmailMessage message = openMessage(CorrespondenceEnvironment::desk, QStringLiteral("invoice"));
    // Position 6 is "Defer until Tomorrow", with the separator after Forward counted.
    commands->messageMenu().actions()[6]->trigger();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return storedWorkflow(message)->status == WorkflowStatus::deferred; }, 5000));
    EXPECT_EQ(storedWorkflow(message)->reminderDate, expected.toUTC());
}

TEST_F(KaploMenuCommandsTest, PrintTwiceAsksTheReaderTwice)
{
    openMessage(CorrespondenceEnvironment::desk, std::nullopt);
    // Found by position, so the title is asserted next; an entry added above it then fails with a
    // clear message.
    QAction* print = commands->messageMenu().actions()[17];
    ASSERT_EQ(print->text(), QStringLiteral("Print Message…"));
    print->trigger();
    print->trigger();
    // The request is a counter and not a flag, so a second print of the same message is still a
    // change that can be noticed.
    EXPECT_EQ(store.printRequestID(), 2);
}

// Every key reaches its command, Linux style; a disabled entry's key does nothing.
TEST_F(KaploMenuCommandsTest, EveryShortcutFiresAndADisabledOneDoesNot)
{
    // With one desk there would be no entry for a second desk, and its key in the table below
    // would have nothing to fire.
    store.setDesks(desks(2));
    showWindow();
    const auto press = [&](const QKeySequence& keys) {
        // Takes the first key combination of the sequence, which is enough for keys pressed in one
        // stroke. The key goes to the window, and the events are processed so that what it set off
        // can run.
        const QKeyCombination combination = keys[0];
        QTest::keyClick(&window, combination.key(), combination.keyboardModifiers());
        QApplication::processEvents();
    };

    // No account: New Message and Sync All are off, and their keys do nothing.
    press(commandKeys::newMessage);
    EXPECT_FALSE(store.composerContext().has_value());
    press(commandKeys::syncAllAccounts);
    EXPECT_TRUE(store.syncStates().isEmpty());
    // No message: the message keys do nothing.
    press(commandKeys::print);
    EXPECT_EQ(store.printRequestID(), 0);

    // The three destinations differ from row to row, so a row cannot pass on what the one before
    // it left behind. The key for desk 2 leads to the id "desk_1", because desks() counts ids from
    // 0.
    const struct {
        const char* name;
        QKeySequence keys;
        std::function<bool()> happened;
    } rows[] = {
        { "Reception", commandKeys::reception,
            [&] { return store.destination() == SidebarDestination::reception(); } },
        { "Filing Cabinet", commandKeys::filingCabinet,
            [&] { return store.destination() == SidebarDestination::filingCabinet(); } },
        { "My Desk Overview", commandKeys::myDeskOverview,
            [&] { return store.destination() == SidebarDestination::myDeskOverview(); } },
        { "second desk", commandKeys::switchToDesk(2),
            [&] { return store.activeDeskID() == QStringLiteral("desk_1"); } },
        { "End Day", commandKeys::endDayReview, [&] { return store.showEndDaySheet(); } },
        { "Add Account", commandKeys::addMailAccount, [&] { return store.showAddAccountSheet(); } },
        { "Settings", commandKeys::settings, [&] { return settingsOpened == 1; } },
        { "Quit", commandKeys::quit, [&] { return quitRequested == 1; } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The sheets opened by earlier rows are closed first, so that a sheet seen after the press
        // was opened by it.
        store.setShowEndDaySheet(false);
        store.setShowAddAccountSheet(false);
        QApplication::processEvents();
        press(row.keys);
        EXPECT_TRUE(QTest::qWaitFor(row.happened, 2000));
    }

    store.setShowEndDaySheet(false);
    store.setShowAddAccountSheet(false);
    QApplication::processEvents();
    const EmailMessage message = openMessage(CorrespondenceEnvironment::desk, QStringLiteral("invoice"));
    // Builds the check for one kind of composer. The kind is captured by value, because the
    // parameter is gone by the time the returned lambda runs.
    const auto composer = [&](MailStore::ComposerContext::Kind kind) {
        return [&, kind] { return store.composerContext() && store.composerContext()->kind() == kind; };
    };
    // The order counts: filing takes the message from desk to cabinet, undo brings it back, and
    // the second pair does the same with the other undo key, so each of the four needs the state
    // left by the one before. Print expects 1 and not 2, which also shows that the press made
    // without a message was not counted.
    const struct {
        const char* name;
        QKeySequence keys;
        std::function<bool()> happened;
    } messageRows[] = {
        { "New Message", commandKeys::newMessage, composer(MailStore::ComposerContext::Kind::newMessage) },
        { "Reply", commandKeys::reply, composer(MailStore::ComposerContext::Kind::reply) },
        { "Reply All", commandKeys::replyAll, composer(MailStore::ComposerContext::Kind::replyAll) },
        { "Forward", commandKeys::forward, composer(MailStore::ComposerContext::Kind::forward) },
        { "headers", commandKeys::viewHeaders, [&] { return store.showRawSourceSheet(); } },
        { "print", commandKeys::print, [&] { return store.printRequestID() == 1; } },
        { "PDF", commandKeys::saveAsPDF, [&] { return store.pdfExportRequestID() == 1; } },
        { "read", commandKeys::toggleRead, [&] { return store.selectedMessageDetail()->isRead; } },
        { "star", commandKeys::toggleStar, [&] { return store.selectedMessageDetail()->isFlagged; } },
        { "file", commandKeys::fileToCabinet,
            [&] { return storedWorkflow(message)->environment == CorrespondenceEnvironment::cabinet; } },
        { "undo", commandKeys::undoLastMove,
            [&] { return storedWorkflow(message)->environment == CorrespondenceEnvironment::desk; } },
        { "file again", commandKeys::fileToCabinet,
            [&] { return storedWorkflow(message)->environment == CorrespondenceEnvironment::cabinet; } },
        { "undo, Linux style", commandKeys::undoLastMoveAlternative,
            [&] { return storedWorkflow(message)->environment == CorrespondenceEnvironment::desk; } },
        { "sync", commandKeys::syncAllAccounts, [&] { return !store.syncStates().isEmpty(); } },
    };
    for (const auto& row : messageRows) {
        SCOPED_TRACE(row.name);
        // An earlier composer is removed, so that the context seen after the press comes from this
        // row.
        store.setComposerContext(std::nullopt);
        // Puts the first message back if a command has closed the reader. Otherwise the open one
        // is set again with its present state, so a read mark or star is kept.
        store.setSelectedMessageDetail(store.selectedMessageDetail().value_or(message));
        QApplication::processEvents();
        press(row.keys);
        EXPECT_TRUE(QTest::qWaitFor(row.happened, 5000));
    }
}

// Delete and Ctrl+Backspace edit a focused text field; elsewhere they move the open message to the
// trash. Ctrl+Z stays with the field as well.
TEST_F(KaploMenuCommandsTest, AFocusedTextFieldKeepsTheTrashKeys)
{
    // The field has to hold the keyboard focus, which needs an active window.
    showWindow();
    const EmailMessage message = openMessage(CorrespondenceEnvironment::desk, std::nullopt);
    QLineEdit& search = *field;
    search.setFocus();
    QTest::keyClicks(&search, QStringLiteral("one two"));
    // Delete at the start takes the "o" of "one two" and leaves "ne two"; Ctrl+Backspace at the
    // end takes the word "two" and leaves "ne " with its space.
    search.setCursorPosition(0);
    QTest::keyClick(&search, Qt::Key_Delete);
    search.end(false);
    QTest::keyClick(&search, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(search.text(), QStringLiteral("ne "));
    // Gives a wrongly fired trash command the chance to run before the message is counted.
    QApplication::processEvents();
    EXPECT_EQ(store.messages().size(), 1);
    // Ctrl+Z undoes the typing there, not the last move.
    store.setUndoStack({ MailStore::WorkflowUndoEntry { { { message.id(), message.workflow } }, "Moved" } });
    QTest::keyClick(&search, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(store.undoStack().size(), 1);
    store.setUndoStack({});

    // Without the focus the field no longer claims the key, so the same Delete now reaches the
    // menu's shortcut and the message leaves the list.
    search.clearFocus();
    QTest::keyClick(&window, Qt::Key_Delete);
    EXPECT_TRUE(QTest::qWaitFor([&] { return store.messages().isEmpty(); }, 2000));
}

}  // namespace
}  // namespace kaplo
