// Triage from the list against a real store on a temporary cache: the row menu's entries by where the
// message stands, what they do, and the bulk action bar.

#include "Views/Desk/BulkActionBar.h"
#include "Views/Desk/MessageListModel.h"
#include "Views/Desk/MessageListView.h"
#include "Views/Look/SmartDateFormatter.h"

#include "Storage/MailDatabase.h"
#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"
#include "support/StoreTasks.h"
#include "support/gui/Screenshots.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace kaplo {
namespace {

using Environment = CorrespondenceEnvironment;

// The account and its messages are built with this one id, so the stored messages belong to the
// stored account.
const QUuid accountID = QUuid::fromString(QStringLiteral("{0B1A7A52-3C2D-4E5F-8A9B-0C1D2E3F4A5B}"));

// The entries of a menu, a submenu as its title followed by ">", a separator as "—".
QStringList entries(const QMenu& menu)
{
    QStringList result;
    for (const QAction* action : menu.actions())
        result.append(action->isSeparator()
                ? QStringLiteral("—")
                : action->text() + (action->menu() ? QStringLiteral(">") : QString()));
    return result;
}

// Follows a path of exact texts such as "Set Status/Waiting On" through the submenus and gives the
// last step's action. Null means that a step has no match, or that a step before the last has no
// submenu. The action belongs to its menu, so the result must not outlive it. An entry with a
// slash in its own text cannot be reached this way.
QAction* entry(const QMenu& menu, const QString& path)
{
    const QStringList steps = path.split(QLatin1Char('/'));
    const QMenu* current = &menu;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const QList<QAction*> actions = current->actions();
        const auto found = std::find_if(actions.cbegin(), actions.cend(),
            [&](const QAction* action) { return action->text() == steps[i]; });
        if (found == actions.cend())
            return nullptr;
        // The last step may itself carry a submenu: "Move to Tray" gives the action whose menu()
        // the tests then read.
        if (i + 1 == steps.size())
            return *found;
        current = (*found)->menu();
        if (!current)
            return nullptr;
    }
    // Splitting gives at least one step, even for an empty path, so the loop has returned by now;
    // this line just completes the function.
    return nullptr;
}

// Shows the list on a store that reads a temporary cache, seeded with three messages in Reception,
// one on the desk and one in the cabinet. A test goes to a list with navigate(), acts through
// clicks or menu entries, and then compares the store's state with what stored() finds in the
// cache.
class TriageFromTheListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: uids follow it, and the tests count on "Team offsite" and "Lunch on
        // Friday?" being neighbours in the list. No message starts with a reminder, a workspace or
        // an assignee, which later checks build on.
        const struct {
            const char* subject;
            Environment environment;
            std::optional<QString> trayID;
            WorkflowStatus status;
        } placements[] = {
            { "Filed minutes", Environment::cabinet, QStringLiteral("in_tray"),
                WorkflowStatus::actionRequired },
            { "Deferred contract", Environment::desk, QStringLiteral("in_tray"), WorkflowStatus::deferred },
            { "Quarterly invoice reminder", Environment::reception, std::nullopt,
                WorkflowStatus::actionRequired },
            { "Lunch on Friday?", Environment::reception, std::nullopt, WorkflowStatus::actionRequired },
            { "Team offsite", Environment::reception, std::nullopt, WorkflowStatus::actionRequired },
        };
        QList<EmailMessage> messages;
        quint32 uid = 1;
        for (const auto& placement : placements) {
            // The uid sets the messages apart: it gives each its own sender, and the last argument
            // rises by 600 from one to the next, from 1776000600 for uid 1 to 1776003000 for uid
            // 5.
            EmailMessage message = fixtures::message(accountID, QStringLiteral("INBOX"), uid,
                QString::fromUtf8(placement.subject), QStringLiteral("sender%1@example.com").arg(uid),
                1'776'000'000 + uid * 600);
            message.workflow.deskID = QStringLiteral("default");
            message.workflow.environment = placement.environment;
            message.workflow.trayID = placement.trayID;
            message.workflow.status = placement.status;
            messages.append(message);
            ++uid;
        }
        harness.database().saveAccount(fixtures::account(accountID));
        // Reception is passed for the whole batch, although two messages are placed elsewhere. The
        // tests need each message's own placement to hold: "Deferred contract" must later be found
        // in the desk's deferred list.
        harness.database().upsertMessages(messages, Environment::reception);
        // The store gets its desks, trays and workspaces by hand from the cache. The row menu's
        // tray and workspace entries are checked against these lists, so they must be set before a
        // menu is built.
        store.setDesks(harness.database().loadDesks());
        store.setTrays(harness.database().loadTrays(QStringLiteral("default")));
        store.setWorkspaces(harness.database().loadWorkspaces());
        view.resize(400, 640);
        view.show();
        // Clicks are aimed at row rectangles, which need a window that is laid out and shown. A
        // fatal failure here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // Goes to a destination and waits until its list is loaded. The events before the reload let
    // work queued by navigate() run, and those after it let the view take in the new rows before a
    // test asks for them. A failed assertion in here leaves this helper but not the calling test.
    void navigate(const SidebarDestination& destination)
    {
        store.navigate(destination);
        QApplication::processEvents();
        ASSERT_TRUE(test::runToEnd(store.reloadActiveView()));
        QApplication::processEvents();
    }

    // The listed message with this subject, as its row has it.
    EmailMessage listed(const QString& subject) const
    {
        for (const EmailMessage& message : store.messages())
            if (message.subject == subject)
                return message;
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and the test goes on with an empty message.
        ADD_FAILURE() << "not listed: " << subject.toStdString();
        return {};
    }

    // Goes from subject to id to row. The model's answer is dereferenced unchecked, so the subject
    // must be in the list now on show. Rows shift when messages leave, so ask again after each
    // change.
    int row(const QString& subject) const { return *view.model().row(listed(subject).id()); }

    // The rectangle is in the viewport's coordinates, which is why mouse events go to the viewport
    // and not to the list itself.
    QPoint rowCentre(int row) const { return view.list().visualRect(view.model().index(row)).center(); }

    void click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(view.list().viewport(), Qt::LeftButton, modifiers, rowCentre(row));
        QApplication::processEvents();
    }

    // Reads the message from the cache, not from the store's memory, so a check on it proves that
    // a change was saved.
    std::optional<EmailMessage> stored(const QString& id) { return harness.database().loadMessageDetail(id); }

    // The order of these three counts: the store is taken from the harness and the view is built
    // on the store. Destruction runs the other way, so the view goes while its store still exists.
    test::MailStoreHarness harness;
    MailStore& store = harness.store();
    MessageListView view { store };
};

TEST_F(TriageFromTheListTest, MenuEntriesByWhereTheMessageStands)
{
    navigate(SidebarDestination::reception());
    // The menu is built from the message handed in, so the cases below change this copy's
    // environment and flags without saving anything.
    EmailMessage message = listed(QStringLiteral("Team offsite"));
    const QStringList common = { QStringLiteral("Reply"), QStringLiteral("Forward"), QStringLiteral("—") };
    struct Case {
        const char* name;
        Environment environment;
        bool isRead;
        bool isFlagged;
        bool workspaces;
        QStringList expected;
    };
    // Reception lacks "Return to Reception", the cabinet offers "Restore to Desk" in place of
    // "File to Cabinet", and the desk has both ways out. The last case loses two submenus for two
    // reasons: "Set Status" because of the cabinet, "Workspace" because the store has no
    // workspaces.
    const Case cases[] = {
        { "unread in Reception", Environment::reception, false, false, true,
            { "Move to Tray>", "Set Status>", "Workspace>", "—", "Reply", "Forward", "—", "Mark as Read",
                "Add Star", "—", "File to Cabinet", "Move to Folder>", "Move to Trash" } },
        { "read and starred on the desk", Environment::desk, true, true, true,
            { "Move to Tray>", "Set Status>", "Workspace>", "—", "Reply", "Forward", "—", "Mark as Unread",
                "Remove Star", "—", "Return to Reception", "File to Cabinet", "Move to Folder>",
                "Move to Trash" } },
        { "in the cabinet without workspaces", Environment::cabinet, false, false, false,
            { "Move to Tray>", "—", "Reply", "Forward", "—", "Mark as Read", "Add Star", "—",
                "Restore to Desk", "Return to Reception", "Move to Folder>", "Move to Trash" } },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Set in every round, so that no case inherits the workspaces of the one before.
        store.setWorkspaces(
            row.workspaces ? harness.database().loadWorkspaces() : QList<BusinessWorkspace> {});
        message.workflow.environment = row.environment;
        message.isRead = row.isRead;
        message.isFlagged = row.isFlagged;
        const std::unique_ptr<QMenu> menu = view.correspondenceContextMenu(message);
        EXPECT_EQ(entries(*menu), row.expected);
        EXPECT_EQ(entries(*entry(*menu, QStringLiteral("Move to Tray"))->menu()),
            QStringList({ "In Tray", "Invoice Tray", "Ticket Tray", "Holiday Tray", "Order Tray" }));
        // In the cabinet entry() would find no "Set Status" and return null, so the submenu is
        // read just for the other places.
        if (row.environment != Environment::cabinet) {
            EXPECT_EQ(entries(*entry(*menu, QStringLiteral("Set Status"))->menu()),
                QStringList({ "Action required", "Waiting On", "Defer until Tomorrow" }));
        }
        if (row.workspaces) {
            EXPECT_EQ(entries(*entry(*menu, QStringLiteral("Workspace"))->menu()),
                QStringList({ "None", "Personal", "Work" }));
        }
    }
}

// The menu acts on the row it was asked for; a move out of Reception opens the next row.
TEST_F(TriageFromTheListTest, MenuActionsOnTheStoreAndTheSelection)
{
    navigate(SidebarDestination::reception());
    const EmailMessage offsite = listed(QStringLiteral("Team offsite"));
    // A plain click makes this the open message and the anchor from which the Shift click below
    // extends the selection.
    click(row(QStringLiteral("Team offsite")));
    ASSERT_EQ(store.selectedMessageID(), offsite.id());

    // A right press on another row of a wider selection: the menu acts on that row only.
    click(row(QStringLiteral("Lunch on Friday?")), Qt::ShiftModifier);
    const QSet<QString> selection = store.selectedMessageIDs();
    ASSERT_EQ(selection.size(), 2);
    const QString invoiceID = listed(QStringLiteral("Quarterly invoice reminder")).id();
    const int invoiceRow = row(QStringLiteral("Quarterly invoice reminder"));
    QWidget* viewport = view.list().viewport();
    // The press comes first, as it would from a real mouse, so the selection check below also
    // covers what the press does. The test then sends the context menu event itself and does not
    // count on the press to raise it.
    QTest::mousePress(viewport, Qt::RightButton, {}, rowCentre(invoiceRow));
    QContextMenuEvent press(
        QContextMenuEvent::Mouse, rowCentre(invoiceRow), viewport->mapToGlobal(rowCentre(invoiceRow)));
    QApplication::sendEvent(viewport, &press);
    QTest::mouseRelease(viewport, Qt::RightButton, {}, rowCentre(invoiceRow));
    // The popup is looked up right after sendEvent() has returned, so the menu must open without
    // blocking; one run by exec() would hold the test here.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    test::saveScreenshot(menu->grab().toImage(), QStringLiteral("row-menu"));
    entry(*menu, QStringLiteral("Set Status/Waiting On"))->trigger();
    // Triggering the action from code does not close the popup, and an open popup would catch the
    // mouse events that follow.
    menu->close();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return stored(invoiceID)->workflow.status == WorkflowStatus::waitingOn; }, 5000));
    // A status set on a message in Reception also brings it to the desk. That leaves two of the
    // three messages in Reception for the last part of this test.
    EXPECT_EQ(stored(invoiceID)->workflow.environment, Environment::desk);
    EXPECT_EQ(stored(invoiceID)->workflow.trayID, QStringLiteral("invoice")) << "the analyzer's tray";
    EXPECT_EQ(stored(invoiceID)->workflow.reminderDate, std::nullopt);
    EXPECT_EQ(store.selectedMessageIDs(), selection);
    EXPECT_EQ(store.undoToastMessage(), std::nullopt);

    // "Defer until Tomorrow" takes its date when chosen.
    navigate(SidebarDestination::deskGlobalStatus(WorkflowStatus::deferred));
    const EmailMessage deferred = listed(QStringLiteral("Deferred contract"));
    // Taken just before the choice, so the saved reminder can be held to a narrow range. Run at
    // 14:20:00, it must fall between 14:19:59 and 14:20:05 tomorrow; a reminder at nine o'clock
    // would fail at almost any time of day.
    const QDateTime before = sameTimeNextDay(QDateTime::currentDateTimeUtc(), QTimeZone::systemTimeZone());
    // The menu is a temporary that lives to the end of this statement. Triggering within the same
    // expression is fine, but the action must not be kept.
    entry(*view.correspondenceContextMenu(deferred), QStringLiteral("Set Status/Defer until Tomorrow"))
        ->trigger();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return stored(deferred.id())->workflow.reminderDate.has_value(); }, 5000));
    const QDateTime reminder = *stored(deferred.id())->workflow.reminderDate;
    EXPECT_GE(reminder, before.addSecs(-1));
    EXPECT_LE(reminder, before.addSecs(5));

    // Workspace "None" on a message without one still saves.
    const QDateTime stamped = stored(deferred.id())->workflow.updatedAt;
    // The wait below asks for a strictly later time, and QDateTime counts in milliseconds. Without
    // the pause two quick saves could carry equal times and the wait would run out.
    QTest::qWait(5);
    entry(*view.correspondenceContextMenu(listed(QStringLiteral("Deferred contract"))),
        QStringLiteral("Workspace/None"))
        ->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored(deferred.id())->workflow.updatedAt > stamped; }, 5000));
    // The workspace was empty before and stays empty, so the newer time above is the one sign that
    // the choice was saved.
    EXPECT_EQ(stored(deferred.id())->workflow.workspaceID, std::nullopt);
    // The save ends with a reload of this list; leaving before it lands would let it replace the next list.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::ranges::any_of(store.messages(), [&](const EmailMessage& message) {
                return message.id() == deferred.id() && message.workflow.updatedAt > stamped;
            });
        },
        5000));

    // A tray move from Reception opens the next row.
    navigate(SidebarDestination::reception());
    click(row(QStringLiteral("Team offsite")));
    entry(*view.correspondenceContextMenu(listed(QStringLiteral("Team offsite"))),
        QStringLiteral("Move to Tray/Ticket Tray"))
        ->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return stored(offsite.id())->workflow.environment == Environment::desk; }, 5000));
    EXPECT_EQ(stored(offsite.id())->workflow.trayID, QStringLiteral("ticket"));
    // The cache holds the move before the store has opened the next row and shown its toast.
    const auto lunch = listed(QStringLiteral("Lunch on Friday?")).id();
    (void)QTest::qWaitFor(
        [&] { return store.selectedMessageID() == lunch && store.undoToastMessage().has_value(); }, 5000);
    // The result of the wait is dropped on purpose: after a timeout these two checks still run and
    // report which part is missing and what stands in its place.
    EXPECT_EQ(store.selectedMessageID(), lunch);
    EXPECT_EQ(store.undoToastMessage(), QStringLiteral("Moved to Ticket Tray"));
}

TEST_F(TriageFromTheListTest, TheBulkBarShowsFromTwoSelectedAndActsOnThem)
{
    navigate(SidebarDestination::reception());
    click(0);
    EXPECT_FALSE(view.showsBulkActionBar());
    click(1, Qt::ShiftModifier);
    EXPECT_TRUE(view.showsBulkActionBar());
    EXPECT_EQ(view.bulkActionBar().countText(), QStringLiteral("2 selected"));
    // The fixture sets no desk members, so there is nobody to assign to; the next test adds two
    // and expects the opposite.
    EXPECT_FALSE(view.bulkActionBar().offersAssign());
    QTest::qWait(400);
    test::saveScreenshot(view, QStringLiteral("bulk-action-bar"));

    // Clearing empties only the multiple selection: the reader keeps its message.
    const std::optional<QString> focused = store.selectedMessageID();
    // The bar's buttons are found by object name, so a new name in the bar needs the same change
    // here.
    QTest::mouseClick(
        view.bulkActionBar().findChild<QToolButton*>(QStringLiteral("bulkClear")), Qt::LeftButton);
    EXPECT_TRUE(store.selectedMessageIDs().isEmpty());
    EXPECT_EQ(store.selectedMessageID(), focused);
    EXPECT_TRUE(store.selectedMessageDetail().has_value());
    EXPECT_FALSE(view.showsBulkActionBar());

    // Filing three: one notice, no undo, the selection and the reader cleared.
    click(0);
    // Rows 0 to 2 are all three messages in Reception, so filing them leaves no row to open next.
    click(2, Qt::ShiftModifier);
    EXPECT_EQ(view.bulkActionBar().countText(), QStringLiteral("3 selected"));
    QTest::mouseClick(
        view.bulkActionBar().findChild<QPushButton*>(QStringLiteral("bulkFile")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.undoToastMessage().has_value(); }, 5000));
    EXPECT_EQ(store.undoToastMessage(), QStringLiteral("Filed 3 items to Cabinet"));
    EXPECT_TRUE(store.selectedMessageIDs().isEmpty());
    EXPECT_EQ(store.selectedMessageDetail(), std::nullopt);
}

TEST_F(TriageFromTheListTest, BulkMenusAndTheirNotices)
{
    // Members must be in place before the bar is asked whether it offers "Assign".
    store.setDeskMembers({ DeskMember { "me", "default", "Me", "me@example.com", true },
        DeskMember { "cleo", "default", "Cleo", "cleo@example.com", false } });
    navigate(SidebarDestination::reception());
    EXPECT_TRUE(view.bulkActionBar().offersAssign());
    // The bar acts on the store's selection, however it was made.
    const auto selectTwo = [&] {
        // An assertion in a lambda ends just the lambda, so after a failure here the test still
        // goes on to choose().
        ASSERT_GE(view.model().messageCount(), 2);
        store.setSelectedMessageIDs({ view.model().content(0).messageID, view.model().content(1).messageID });
        QApplication::processEvents();
        ASSERT_TRUE(view.showsBulkActionBar());
    };
    // Opens no popup: it finds the tool button by its visible text, follows the choice in that
    // button's menu and triggers it.
    const auto choose = [&](const QString& menu, const QString& choice) {
        QToolButton* button = nullptr;
        for (QToolButton* candidate : view.bulkActionBar().findChildren<QToolButton*>())
            if (candidate->text() == menu)
                button = candidate;
        ASSERT_NE(button, nullptr);
        ASSERT_NE(entry(*button->menu(), choice), nullptr);
        // Each choice ends in a notice. The old one is removed first, or the wait would be met at
        // once by the notice of the step before.
        store.setUndoToastMessage(std::nullopt);
        entry(*button->menu(), choice)->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return store.undoToastMessage().has_value(); }, 5000));
    };
    QToolButton* status = nullptr;
    for (QToolButton* candidate : view.bulkActionBar().findChildren<QToolButton*>())
        if (candidate->text() == QStringLiteral("Status"))
            status = candidate;
    ASSERT_NE(status, nullptr);
    // Unlike a single row's menu, the bar offers no "Defer until Tomorrow".
    EXPECT_EQ(entries(*status->menu()), QStringList({ "Action required", "Waiting On" }));

    selectTwo();
    // Nobody was assigned to either message, so the notice counts the selected messages, not the
    // changed ones.
    choose(QStringLiteral("Assign"), QStringLiteral("Unassigned"));
    EXPECT_EQ(store.undoToastMessage(), QStringLiteral("Cleared assignee on 2 items"));
    selectTwo();
    choose(QStringLiteral("Status"), QStringLiteral("Waiting On"));
    EXPECT_EQ(store.undoToastMessage(), QStringLiteral("Marked 2 as Waiting On"));
    // No seeded message starts as waiting on, so the two needed here are the ones just marked.
    navigate(SidebarDestination::deskGlobalStatus(WorkflowStatus::waitingOn));
    selectTwo();
    choose(QStringLiteral("Tray"), QStringLiteral("Invoice Tray"));
    EXPECT_EQ(store.undoToastMessage(), QStringLiteral("Moved 2 items to Invoice Tray"));

    // The trash clears the selection first and shows no notice.
    navigate(SidebarDestination::deskGlobalStatus(WorkflowStatus::actionRequired));
    selectTwo();
    store.setUndoToastMessage(std::nullopt);
    QTest::mouseClick(
        view.bulkActionBar().findChild<QToolButton*>(QStringLiteral("bulkTrash")), Qt::LeftButton);
    // Checked without a wait, so the selection must be cleared within the click itself and not
    // when the move to the trash ends.
    EXPECT_TRUE(store.selectedMessageIDs().isEmpty());
    // A notice that should not come cannot be waited for, so a late one gets 200 ms to show
    // itself.
    QTest::qWait(200);
    EXPECT_EQ(store.undoToastMessage(), std::nullopt);
}

TEST(TomorrowTest, SameTimeAndNineOClockOnTheNextCalendarDay)
{
    const QTimeZone berlin("Europe/Berlin");
    // Builds a wall-clock time in Berlin in 2026, so the results do not hang on the time zone or
    // date of the machine.
    const auto at = [&](int month, int day, int hour, int minute) {
        return QDateTime(QDate(2026, month, day), QTime(hour, minute), berlin);
    };
    // Monday 23:30, Tuesday 00:30 and 08:00 all mean the next calendar day's 09:00.
    EXPECT_EQ(nineOClockNextDay(at(3, 23, 23, 30), berlin), at(3, 24, 9, 0));
    // Half past midnight already belongs to the 24th, so the answer is the 25th, not nine o'clock
    // eight and a half hours later.
    EXPECT_EQ(nineOClockNextDay(at(3, 24, 0, 30), berlin), at(3, 25, 9, 0));
    EXPECT_EQ(nineOClockNextDay(at(3, 24, 8, 0), berlin), at(3, 25, 9, 0));
    // Across the change to summer time: the same wall-clock time, 23 hours later.
    EXPECT_EQ(sameTimeNextDay(at(3, 28, 18, 30), berlin), at(3, 29, 18, 30));
    // 18:30 on the 28th is 17:30 UTC, and 18:30 on the 29th is 16:30 UTC, which makes 82800
    // seconds. Adding a flat 24 hours would land on 19:30.
    EXPECT_EQ(at(3, 28, 18, 30).secsTo(sameTimeNextDay(at(3, 28, 18, 30), berlin)), 23 * 3600);
}

}  // namespace
}  // namespace kaplo
