#include "Views/Shell/MainMailWindow.h"

#include "IMAP/IMAPSyncService.h"

#include "Views/Desk/MessageListModel.h"
#include "Views/Desk/MessageListView.h"
#include "Views/Desk/MyDeskDashboardView.h"
#include "Views/Desk/SidebarView.h"
#include "Views/Look/LineLimitedLabel.h"
#include "Views/Look/Spring.h"
#include "Views/Reader/MessageDetailView.h"
#include "Views/Setup/AddTrayAndWorkspaceSheets.h"
#include "Views/Shell/CelebrationAndUndoBanners.h"
#include "Views/Shell/KaploMenuCommands.h"
#include "Views/Shell/MainWindowSheets.h"
#include "Views/Shell/MainWindowToolbar.h"
#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"
#include "support/Maildir.h"
#include "support/ScriptedTransport.h"
#include "support/StoreTasks.h"
#include "support/TestServers.h"
#include "support/gui/MainWindowStartup.h"
#include "support/gui/Screenshots.h"
#include "support/gui/WindowActivation.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using test::MailStoreHarness;

class MainMailWindowTest : public ::testing::Test {
protected:
    // Shows the window and waits for the start-up it runs, then closes the first-run welcome sheet.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(test::showAfterStartUp(window, store));
        ASSERT_TRUE(noSheet());
    }

    // The sheet on screen once the host shows one other than `previous`; null when none comes.
    QDialog* nextSheet(const QPointer<QDialog>& previous = nullptr)
    {
        const auto shown = [&] {
            QDialog* sheet = window.sheets().currentSheet();
            return sheet != nullptr && (previous.isNull() || sheet != previous.data());
        };
        return QTest::qWaitFor(shown, 5000) ? window.sheets().currentSheet() : nullptr;
    }
    // Whether the host ends up showing no sheet.
    bool noSheet()
    {
        return QTest::qWaitFor([&] { return window.sheets().currentSheet() == nullptr; }, 5000);
    }

    MailStoreHarness harness;
    MailStore& store = harness.store();
    MainMailWindow window { store };
};

TEST_F(MainMailWindowTest, OpensAtItsDefaultSizeWithTheDeskOverview)
{
    EXPECT_EQ(window.size(), QSize(1260, 800));
    EXPECT_TRUE(window.showsDashboard());
    EXPECT_FALSE(window.errorStrip().isVisible());
    EXPECT_EQ(window.searchField().placeholderText(), QStringLiteral("Search correspondence"));
    // Cards and pills made at start-up show once their layouts have run.
    QApplication::processEvents();
    test::saveScreenshot(window, QStringLiteral("main-window"));
}

// Only a search that is not blank replaces the overview with the list.
TEST_F(MainMailWindowTest, ASearchOfSpacesKeepsTheOverviewAndALetterShowsTheList)
{
    QLineEdit& search = window.searchField();
    QTest::keyClicks(&search, QStringLiteral("   "));
    EXPECT_EQ(store.searchText(), QStringLiteral("   "));
    EXPECT_TRUE(window.showsDashboard());

    QTest::keyClicks(&search, QStringLiteral("a"));
    EXPECT_EQ(store.searchText(), QStringLiteral("   a"));
    EXPECT_FALSE(window.showsDashboard());

    search.selectAll();
    QTest::keyClick(&search, Qt::Key_Backspace);
    EXPECT_EQ(store.searchText(), QString());
    EXPECT_TRUE(window.showsDashboard());

    store.navigate(SidebarDestination::reception());
    EXPECT_FALSE(window.showsDashboard());
}

// The text of a notice's row and its "Dismiss" button.
LineLimitedLabel& noticeText(QWidget& row)
{
    return *row.findChild<LineLimitedLabel*>(QStringLiteral("noticeText"));
}

QPushButton& dismissButton(QWidget& row)
{
    return *row.findChild<QPushButton*>(QStringLiteral("dismissNotice"));
}

TEST_F(MainMailWindowTest, TheErrorStripShowsTwoLinesOfALongErrorUntilDismissed)
{
    store.setBannerError(
        QStringLiteral("The server closed the connection.\nIt said: try later.\n<b>Third</b> line"));
    QApplication::processEvents();
    ASSERT_TRUE(window.errorStrip().isVisible());
    ASSERT_EQ(window.noticeRows().size(), 1);
    const QStringList lines = noticeText(*window.noticeRows().first()).visibleLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("The server closed the connection."));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("It said: try later.")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("…")));
    test::saveScreenshot(window, QStringLiteral("main-window-error-strip"));

    QTest::mouseClick(&dismissButton(*window.noticeRows().first()), Qt::LeftButton);
    EXPECT_EQ(store.bannerError(), std::nullopt);
    EXPECT_FALSE(window.errorStrip().isVisible());
}

// A later notice no longer takes the place of an earlier one: each stays, newest on top, until its own
// "Dismiss" is clicked; the same text again shows once, on top.
TEST_F(MainMailWindowTest, NoticesStackNewestFirstUntilEachIsDismissed)
{
    const QString rebuilt
        = QStringLiteral("The mail cache was damaged. Fennowick kept it as "
                         "\u201cfennowick.sqlite.damaged-2026-12-17\u201d and started a new one; "
                         "your mail syncs again from the servers.");
    const QString refused = QStringLiteral("Database write error: database or disk is full");
    const QString moved = QStringLiteral("Move failed: the server refused it");
    store.setBannerError(rebuilt);
    store.setBannerError(refused);
    store.setBannerError(moved);
    store.setBannerError(refused);
    QApplication::processEvents();
    const auto shownTexts = [&] {
        QStringList texts;
        for (QWidget* row : window.noticeRows()) {
            EXPECT_TRUE(row->isVisible());
            texts.append(noticeText(*row).text());
        }
        return texts;
    };
    EXPECT_EQ(shownTexts(), QStringList({ refused, moved, rebuilt }));
    test::saveScreenshot(window, QStringLiteral("main-window-notices-stacked"));

    QTest::mouseClick(&dismissButton(*window.noticeRows().first()), Qt::LeftButton);
    EXPECT_EQ(shownTexts(), QStringList({ moved, rebuilt }));
    EXPECT_EQ(store.bannerError(), moved);
    // Keys reach the buttons too.
    dismissButton(*window.noticeRows().first()).setFocus(Qt::TabFocusReason);
    QTest::keyClick(&dismissButton(*window.noticeRows().first()), Qt::Key_Space);
    EXPECT_EQ(shownTexts(), QStringList({ rebuilt }));
    test::saveScreenshot(window, QStringLiteral("main-window-notices-one-left"));

    QTest::mouseClick(&dismissButton(*window.noticeRows().first()), Qt::LeftButton);
    EXPECT_TRUE(window.noticeRows().isEmpty());
    EXPECT_FALSE(window.errorStrip().isVisible());
}

// Two sheets asked for at once open one after the other in the window's order, and closing each
// resets what asked for it.
TEST_F(MainMailWindowTest, SheetsOpenOneAtATimeAndClosingResetsTheirFlag)
{
    store.setShowEndDaySheet(true);
    store.setShowAddDeskSheet(true);
    QPointer<QDialog> first = nextSheet();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("New Desk"));
    EXPECT_EQ(first->windowModality(), Qt::WindowModal);
    EXPECT_EQ(first->parentWidget(), &window);

    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_FALSE(store.showAddDeskSheet());
    EXPECT_TRUE(store.showEndDaySheet());
    QDialog* second = nextSheet(first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->windowTitle(), QStringLiteral("End Day Review"));

    QTest::keyClick(second, Qt::Key_Escape);
    EXPECT_FALSE(store.showEndDaySheet());
    EXPECT_TRUE(noSheet());
}

TEST_F(MainMailWindowTest, AnItemSheetFollowsItsItem)
{
    Desk desk;
    desk.id = QStringLiteral("desk_1");
    desk.name = QStringLiteral("Finance");
    store.setEditingDesk(desk);
    QPointer<QDialog> sheet = nextSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Edit Desk"));

    // Another desk replaces the sheet; clearing the item from elsewhere closes it.
    Desk other = desk;
    other.id = QStringLiteral("desk_2");
    store.setEditingDesk(other);
    ASSERT_NE(nextSheet(sheet), nullptr);
    EXPECT_EQ(store.editingDesk(), other);

    store.setEditingDesk(std::nullopt);
    EXPECT_TRUE(noSheet());
    EXPECT_EQ(store.editingDesk(), std::nullopt);
}

// Each flag and item of the desk, tray and workspace sheets opens its sheet, the item's sheet filled
// from the item; Escape closes it and resets what opened it.
TEST_F(MainMailWindowTest, EachDeskTrayAndWorkspaceFlagOpensItsSheet)
{
    const Desk desk { QStringLiteral("desk_1"), QStringLiteral("Finance"), QStringLiteral("house"),
        QStringLiteral("#0D9488"), false, 1 };
    const DeskTray tray { QStringLiteral("default::tray_1"), QStringLiteral("default"),
        QStringLiteral("Legal"), QStringLiteral("folder"), QStringLiteral("#DB2777"), TrayKind::custom, 6,
        false };
    const BusinessWorkspace workspace { QStringLiteral("ws_1"), QStringLiteral("Club"),
        QStringLiteral("#059669"), QStringLiteral("tag"), 4 };
    struct Row {
        QString title;
        QString name;
        std::function<void()> open;
        std::function<bool()> isOpen;
    };
    const Row rows[] = {
        { "New Desk", "", [&] { store.setShowAddDeskSheet(true); },
            [&] { return store.showAddDeskSheet(); } },
        { "Add Custom Tray", "", [&] { store.setShowAddTraySheet(true); },
            [&] { return store.showAddTraySheet(); } },
        { "Add Workspace", "", [&] { store.setShowAddWorkspaceSheet(true); },
            [&] { return store.showAddWorkspaceSheet(); } },
        { "Edit Desk", "Finance", [&] { store.setEditingDesk(desk); },
            [&] { return store.editingDesk().has_value(); } },
        { "Edit Tray", "Legal", [&] { store.setEditingTray(tray); },
            [&] { return store.editingTray().has_value(); } },
        { "Edit Workspace", "Club", [&] { store.setEditingWorkspace(workspace); },
            [&] { return store.editingWorkspace().has_value(); } },
    };
    QPointer<QDialog> previous;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title.toStdString());
        row.open();
        QDialog* shown = nextSheet(previous);
        auto* sheet = qobject_cast<NamedItemSheet*>(shown);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->windowTitle(), row.title);
        EXPECT_EQ(sheet->nameField().text(), row.name);
        previous = sheet;
        QTest::keyClick(sheet, Qt::Key_Escape);
        EXPECT_FALSE(row.isOpen());
        EXPECT_TRUE(noSheet());
    }
}

// The toast sits at the bottom centre and the celebration in the bottom-trailing corner above it, clear
// of the reader's header; both show together without covering each other.
TEST_F(MainMailWindowTest, TheToastAndTheCelebrationDoNotOverlap)
{
    store.setUndoToastMessage(QStringLiteral("Moved to Invoice Tray"));
    store.setActiveCelebration(
        MailStore::CelebrationBanner { QUuid::createUuid(), MailStore::CelebrationKind::deskClear,
            QStringLiteral("Desk clear!"), QStringLiteral("Nothing needs action on Finance right now.") });
    QApplication::processEvents();

    UndoToastBanner& toast = window.undoToast();
    CelebrationOverlayBanner& celebration = window.celebration();
    ASSERT_TRUE(toast.isVisible());
    ASSERT_TRUE(celebration.isVisible());
    QWidget* area = toast.parentWidget();
    // Both come in from their edges and come to rest.
    const auto toastCard = [&] { return toast.cardRect().translated(toast.pos()); };
    const auto celebrationCard = [&] { return celebration.cardRect().translated(celebration.pos()); };
    const auto atRest = [&] {
        return toastCard().bottom() + 1 == area->height() - 18
            && celebrationCard().bottom() + 1 == toastCard().top() - 10
            && celebrationCard().right() + 1 == area->width() - 18;
    };
    QTest::qWait(SpringCurve { 0.34, 0.78 }.settleMilliseconds());
    EXPECT_TRUE(QTest::qWaitFor(atRest, 5000));
    EXPECT_FALSE(toastCard().intersects(celebrationCard()));
    EXPECT_EQ(toastCard().bottom() + 1, area->height() - 18);
    EXPECT_LE(std::abs(toastCard().center().x() - area->width() / 2), 1);
    EXPECT_EQ(celebrationCard().bottom() + 1, toastCard().top() - 10);
    EXPECT_EQ(celebrationCard().right() + 1, area->width() - 18);
    test::saveScreenshot(window, QStringLiteral("main-window-toast-and-celebration"));

    toast.findChild<QToolButton*>()->click();
    EXPECT_EQ(store.undoToastMessage(), std::nullopt);
    celebration.findChild<QToolButton*>()->click();
    EXPECT_EQ(store.activeCelebration(), std::nullopt);
    // They leave the way they came before they hide.
    EXPECT_TRUE(toast.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !toast.isVisible() && !celebration.isVisible(); }, 2000));
}

// Dismiss stops the toast's timer before it clears the toast: a text shown after it is not cut short
// by the earlier toast's time.
TEST(MainMailWindowToastTest, DismissStopsTheToastTimerBeforeClearing)
{
    MailStoreTimings timings;
    timings.undoToast = std::chrono::milliseconds(300);
    MailStoreHarness harness(timings);
    MailStore& store = harness.store();
    MainMailWindow window(store);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    store.showUndoToast(QStringLiteral("Moved to Invoice Tray"));
    QTest::qWait(100);
    window.undoToast().findChild<QToolButton*>()->click();
    EXPECT_EQ(store.undoToastMessage(), std::nullopt);
    store.setUndoToastMessage(QStringLiteral("Sending…"));
    QTest::qWait(400);
    EXPECT_EQ(store.undoToastMessage(), QStringLiteral("Sending…"));
}

// Undo goes last in, first out, from Ctrl+Z as from the toast's Undo: after filing one message and a
// bulk move of two, the bulk move is undone whole first, then the filing.
TEST_F(MainMailWindowTest, UndoTakesTheNewestChangeFirstAndABulkMoveWhole)
{
    const QUuid account = QUuid::fromString(QStringLiteral("11111111-2222-3333-4444-555555555555"));
    QList<EmailMessage> messages;
    for (quint32 uid = 1; uid <= 3; ++uid) {
        messages.append(
            fixtures::message(account, QStringLiteral("INBOX"), uid, QStringLiteral("Invoice %1").arg(uid),
                QStringLiteral("billing@example.com"), 1'700'000'000 + uid));
    }
    harness.database().saveAccount(fixtures::account(account));
    harness.database().upsertMessages(messages, CorrespondenceEnvironment::desk);
    const auto stored = [&](quint32 uid) {
        return harness.database().loadMessageDetail(messages.at(uid - 1).id()).value().workflow;
    };
    const CorrespondenceWorkflow firstBefore = stored(1);
    const CorrespondenceWorkflow secondBefore = stored(2);
    const CorrespondenceWorkflow thirdBefore = stored(3);
    store.setTrays(harness.database().loadTrays(QStringLiteral("default")));
    store.setMessages(harness.database().loadCorrespondence({}));
    UndoToastBanner& toast = window.undoToast();
    const KaploMenuCommands commands(store, *window.menuBar(), {});

    ASSERT_TRUE(test::runToEnd(store.fileToCabinet(store.messages().value(2))));
    ASSERT_EQ(stored(1).environment, CorrespondenceEnvironment::cabinet) << "the list is newest first";
    store.setMessages(harness.database().loadCorrespondence({}));
    store.setSelectedMessageIDs({ messages.at(1).id(), messages.at(2).id() });
    ASSERT_TRUE(test::runToEnd(store.bulkMoveToTray(QStringLiteral("order"))));
    ASSERT_EQ(store.undoToastMessage(), QStringLiteral("Moved 2 items to Order Tray"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return toast.isVisible(); }, 2000));
    EXPECT_TRUE(toast.undoButton().isVisible()) << "a bulk move offers Undo";
    QTest::qWait(300);
    test::saveScreenshot(window, QStringLiteral("main-window-undo-toast"));

    ASSERT_TRUE(test::activateWindow(window));
    window.setFocus();
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored(2).trayID == secondBefore.trayID; }, 5000));
    EXPECT_EQ(stored(3).trayID, thirdBefore.trayID) << "the bulk move is undone whole";
    EXPECT_EQ(stored(1).environment, CorrespondenceEnvironment::cabinet) << "the filing stays";

    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored(1).environment == firstBefore.environment; }, 5000));
    EXPECT_TRUE(store.undoStack().isEmpty());

    // The toast's own Undo reverts a single move.
    store.setMessages(harness.database().loadCorrespondence({}));
    ASSERT_TRUE(test::runToEnd(store.moveToTray(store.messages().value(0), QStringLiteral("invoice"))));
    ASSERT_TRUE(toast.undoButton().isVisible());
    toast.undoButton().click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return store.undoStack().isEmpty(); }, 5000));
}

// The list column and the overview hold several stops (pills, chips, rows, cards), some made long
// after the window; Tab passes through each as one area between the sidebar and the reader, in
// that order whenever they were made, and Shift+Tab walks the same way back.
TEST_F(MainMailWindowTest, TabWalksSearchSidebarContentAndReaderBothWays)
{
    // The welcome sheet of start-up had the keyboard: give it back to the window, again until the
    // sheet's closing has let go of it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!window.isActiveWindow()) {
                window.activateWindow();
                QApplication::setActiveWindow(&window);
            }
            return window.isActiveWindow();
        },
        10000));
    auto* list = window.findChild<MessageListView*>();
    auto* overview = window.findChild<MyDeskDashboardView*>();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(overview, nullptr);
    auto* reader = window.findChild<MessageDetailView*>();
    ASSERT_NE(reader, nullptr);
    // The areas that one round of `key` passes through from the search field back to it.
    const auto round = [&](Qt::Key key) {
        window.searchField().setFocus();
        QStringList areas { QStringLiteral("searchField") };
        for (int step = 0; step < 60; ++step) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QWidget* focused = QApplication::focusWidget();
            if (focused == nullptr || focused == &window.searchField())
                break;
            const QString area = list->isAncestorOf(focused)             ? QStringLiteral("Message List")
                : overview->isAncestorOf(focused) || focused == overview ? QStringLiteral("Overview")
                : reader->isAncestorOf(focused)                          ? QStringLiteral("Reader")
                                                                         : focused->objectName();
            if (areas.last() != area)
                areas.append(area);
        }
        return areas;
    };

    store.navigate(SidebarDestination::reception());
    // Pills made now, after the window, still belong to the list's area.
    BusinessWorkspace workspace;
    workspace.id = QStringLiteral("ws_late");
    workspace.name = QStringLiteral("Made Late");
    QList<BusinessWorkspace> workspaces = store.workspaces();
    workspaces.append(workspace);
    store.setWorkspaces(workspaces);
    QApplication::processEvents();
    const QStringList listRound { QStringLiteral("searchField"), QStringLiteral("deskSwitcher"),
        QStringLiteral("sidebarList"), QStringLiteral("Message List"), QStringLiteral("Reader") };
    EXPECT_EQ(round(Qt::Key_Tab), listRound);
    QStringList back = listRound.mid(1);
    std::reverse(back.begin(), back.end());
    back.prepend(QStringLiteral("searchField"));
    EXPECT_EQ(round(Qt::Key_Backtab), back);

    store.navigate(SidebarDestination::myDeskOverview());
    EXPECT_EQ(round(Qt::Key_Tab),
        QStringList({ QStringLiteral("searchField"), QStringLiteral("deskSwitcher"),
            QStringLiteral("sidebarList"), QStringLiteral("Overview") }));
}

// With an account and mail, the sidebar counts Reception and the tray, and the overview leads there.
TEST_F(MainMailWindowTest, WithAnAccountTheSidebarAndTheOverviewLeadToItsMail)
{
    const QUuid account = QUuid::fromString(QStringLiteral("11111111-2222-3333-4444-555555555555"));
    harness.database().saveAccount(fixtures::account(account));
    QList<EmailMessage> mail;
    for (quint32 uid = 1; uid <= 3; ++uid) {
        mail.append(
            fixtures::message(account, QStringLiteral("INBOX"), uid, QStringLiteral("Invoice %1").arg(uid),
                QStringLiteral("billing@example.com"), 1'700'000'000 + uid));
    }
    harness.database().upsertMessages(mail, CorrespondenceEnvironment::desk);
    store.setAccounts(harness.database().loadAccounts());
    store.setTrays(harness.database().loadTrays(QStringLiteral("default")));
    store.setMessages(harness.database().loadCorrespondence({}));
    ASSERT_TRUE(test::runToEnd(store.moveToTray(store.messages().value(0), QStringLiteral("invoice"))));
    store.navigate(SidebarDestination::myDeskOverview());
    ASSERT_TRUE(test::runToEnd(store.reloadActiveView()));
    store.setUndoToastMessage(std::nullopt);

    auto* sidebar = window.findChild<SidebarView*>();
    ASSERT_NE(sidebar, nullptr);
    const auto badgeOf = [&](const QString& title) {
        for (const SidebarEntry& entry : sidebar->model().entries()) {
            if (entry.title == title)
                return entry.badge;
        }
        return qint64(-1);
    };
    EXPECT_EQ(badgeOf(QStringLiteral("Reception")), 2);
    EXPECT_EQ(badgeOf(QStringLiteral("Invoice Tray")), 1);
    auto* overview = window.findChild<MyDeskDashboardView*>();
    ASSERT_NE(overview, nullptr);
    QPushButton* review = &overview->reviewReceptionButton();
    EXPECT_TRUE(QTest::qWaitFor([&] { return review->isVisible(); }, 2000));
    EXPECT_EQ(review->text(), QStringLiteral("Review Reception (2)"));
    // The status cards' counts roll to their values.
    QTest::qWait(SpringCurve { 0.3, 0.8 }.settleMilliseconds());
    test::saveScreenshot(window, QStringLiteral("main-window-with-account"));

    QTest::mouseClick(review, Qt::LeftButton);
    EXPECT_EQ(store.destination(), SidebarDestination::reception());
    EXPECT_FALSE(window.showsDashboard());
    QTest::qWait(300);
    test::saveScreenshot(window, QStringLiteral("main-window-reception"));
}

TEST_F(MainMailWindowTest, TheTitleFollowsTheDestination)
{
    Desk desk;
    desk.id = QStringLiteral("default");
    desk.name = QStringLiteral("Tom & Jerry");
    store.setDesks({ desk });
    store.navigate(SidebarDestination::filingCabinet());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tom & Jerry · Filing Cabinet \u2014 Fennowick"));
}

// An account whose folders hold no trash folder, with one Reception message, over a scripted server
// that expects the message deleted for good and nothing else.
class TrashWithoutTrashFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(test::showAfterStartUp(window, store));

        const IMAPAccount account = fixtures::account(accountID);
        harness.database().saveAccount(account);
        harness.secrets().savePassword(QStringLiteral("pw"), account);
        harness.database().saveFolders(
            { { accountID, "INBOX", "Inbox", "/", FolderRole::inbox, {}, 9, 8, 1, 0, true },
                { accountID, "Projects", "Projects", "/", FolderRole::custom, {}, 9, 1, 0, 0, true } },
            accountID);
        message.isRead = true;
        harness.database().upsertMessages({ message }, CorrespondenceEnvironment::reception);
        store.setAccounts(harness.database().loadAccounts());
        store.navigate(SidebarDestination::reception());
        ASSERT_TRUE(QTest::qWaitFor([&] { return store.messages().size() == 1; }, 5000));
        store.setSelectedMessageDetail(store.messages().first());
    }

    // Clicks the toolbar's Trash as the user does; the sheet that asks, or null when none comes.
    QMessageBox* clickTrash()
    {
        auto* button
            = qobject_cast<QToolButton*>(window.toolbar().widgetForAction(&window.mainToolbar().trash()));
        if (button == nullptr)
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        const auto asked
            = [&] { return qobject_cast<QMessageBox*>(window.sheets().currentSheet()) != nullptr; };
        return QTest::qWaitFor(asked, 5000) ? qobject_cast<QMessageBox*>(window.sheets().currentSheet())
                                            : nullptr;
    }

    const QUuid accountID = QUuid::fromString(QStringLiteral("11111111-2222-3333-4444-555555555555"));
    EmailMessage message = fixtures::message(accountID, QStringLiteral("INBOX"), 7,
        QStringLiteral("Quarterly figures"), QStringLiteral("billing@example.com"), 1'700'000'000);
    test::ScriptedServer server { { "S: * OK [CAPABILITY IMAP4rev1 UIDPLUS] ready",
        "C: A0001 LOGIN \"ann\" \"pw\"", "S: A0001 OK Logged in", "C: A0002 SELECT \"INBOX\"",
        "S: * 1 EXISTS", "S: A0002 OK [READ-WRITE] done", "C: A0003 UID STORE 7 +FLAGS.SILENT (\\Deleted)",
        "S: A0003 OK done", "C: A0004 UID EXPUNGE 7", "S: * 1 EXPUNGE", "S: A0004 OK done",
        "C: A0005 LOGOUT" } };
    MailStoreHarness harness { {}, IMAPSyncService::Settings { server.factory(), {} } };
    MailStore& store = harness.store();
    MainMailWindow window { store };
};

// Move to Trash never deletes for good unasked: Cancel keeps the message in the list and on the server,
// Delete Permanently deletes it there.
TEST_F(TrashWithoutTrashFolderTest, AsksBeforeDeletingForGood)
{
    QPointer<QMessageBox> sheet = clickTrash();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Delete Permanently?"));
    EXPECT_EQ(sheet->text(),
        QStringLiteral("This account has no Trash folder. “Quarterly figures” will be deleted from the "
                       "server for good."));
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    test::saveScreenshot(window, QStringLiteral("main-window-delete-permanently"));
    test::saveScreenshot(*sheet, QStringLiteral("delete-permanently-sheet"));
    QTest::mouseClick(sheet->button(QMessageBox::Cancel), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.sheets().currentSheet() == nullptr; }, 5000));
    EXPECT_TRUE(store.messagesAwaitingPermanentDeletion().isEmpty());
    EXPECT_EQ(store.messages().size(), 1);
    EXPECT_TRUE(server.connectTimeouts().isEmpty()) << "the server was not contacted";

    sheet = clickTrash();
    ASSERT_NE(sheet, nullptr);
    QAbstractButton* remove = nullptr;
    for (QAbstractButton* button : sheet->buttons()) {
        if (button->text() == QStringLiteral("Delete Permanently"))
            remove = button;
    }
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.finished(); }, 10000))
        << server.remainingSteps().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return store.messages().isEmpty(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.sheets().currentSheet() == nullptr; }, 5000));
    EXPECT_EQ(store.bannerError(), std::nullopt);
}

// A server that is away, then back: a port on 127.0.0.1 where nothing listens (a connection is
// refused) until open(), and from then on a relay to the real server behind it.
class ServerComingBack final : public QObject {
public:
    explicit ServerComingBack(quint16 serverPort)
        : serverPort_(serverPort)
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        port_ = probe.serverPort();
    }

    [[nodiscard]] quint16 port() const { return port_; }

    bool open()
    {
        connect(&listener_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* client = listener_.nextPendingConnection())
                relay(client);
        });
        return listener_.listen(QHostAddress::LocalHost, port_);
    }

private:
    void relay(QTcpSocket* client)
    {
        auto* server = new QTcpSocket(client);
        server->connectToHost(QHostAddress::LocalHost, serverPort_);
        connect(
            client, &QTcpSocket::readyRead, server, [client, server] { server->write(client->readAll()); });
        connect(
            server, &QTcpSocket::readyRead, client, [client, server] { client->write(server->readAll()); });
        connect(server, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
        connect(client, &QTcpSocket::disconnected, client, [client, server] {
            server->disconnectFromHost();
            client->deleteLater();
        });
    }

    quint16 serverPort_;
    quint16 port_ = 0;
    QTcpServer listener_;
};

// The error of a sync that could not connect names the account and its server, and goes away by
// itself once a later sync of that account gets through; another notice stays.
TEST(MainMailWindowOnDovecot, AConnectionErrorNamesTheAccountAndGoesOnceTheServerIsBack)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    const test::TestUser user = test::addUser(dovecot.configPath, dovecot.mailRoot, dovecot.imapPort);
    ServerComingBack server(dovecot.imapPort);
    IMAPSyncService::Settings trustingTestCA;
    trustingTestCA.transportFactory = test::testCATransports();
    test::MailStoreHarness harness(MailStoreTimings {}, std::move(trustingTestCA));
    MailStore& store = harness.store();
    const IMAPAccount account = test::accountOf(user, dovecot, server.port());
    harness.service().addOrUpdateAccount(account, user.password);
    store.setHasCompletedOnboarding(true);
    store.setBannerError(QStringLiteral("Team Sync: Team server is restarting."));

    MainMailWindow window { store };
    QSignalSpy startedUp(&window, &MainMailWindow::bootstrapFinished);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(startedUp.wait(60000));
    const QString refused = QStringLiteral("%1 (%2): Connection failed: Connection refused")
                                .arg(account.emailAddress, account.host);
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.bannerError() == refused; }, 20'000))
        << store.bannerError().value_or(QString()).toStdString();
    ASSERT_EQ(window.noticeRows().size(), 2);
    EXPECT_EQ(noticeText(*window.noticeRows().first()).text(), refused);
    test::saveScreenshot(window, QStringLiteral("main-window-notice-connection-refused"));

    ASSERT_TRUE(server.open());
    ASSERT_TRUE(test::runToEnd(store.syncAllAccounts()));
    EXPECT_EQ(store.syncStates().value(account.id), SyncState::listening());
    ASSERT_EQ(window.noticeRows().size(), 1);
    EXPECT_EQ(noticeText(*window.noticeRows().first()).text(),
        QStringLiteral("Team Sync: Team server is restarting."));
    test::saveScreenshot(window, QStringLiteral("main-window-notice-server-back"));
}

// A user's mailbox on Dovecot with folders of their own: the sidebar lists them under the account
// once it is opened, with their unread counts; a folder opens in the list; Delete takes the open
// message to the Trash with the undo toast, and Ctrl+Z brings it back, on the server too.
TEST(MainMailWindowOnDovecot, TheSidebarOpensTheFoldersAndCtrlZUndoesDelete)
{
    KAPLO_REQUIRE_IMAP_SERVER(server, test::IMAPServerKind::dovecot);
    const test::TestUser user = server.addUser();
    server.createFolders(user.name, user.password,
        { QStringLiteral("Receipts"), QStringLiteral("Projects/Apollo"),
            QStringLiteral("Entw&APw-rfe 2026") });
    const auto serverSession = [&](const QString& folder) {
        IMAPSession session(std::make_unique<IMAPConnection>(server.host, server.port,
                                IMAPSecurityMode::plaintext, test::testCATransports()),
            user.name, user.password, MailAuthMethod::password);
        (void)session->selectFolder(folder, false);
        return session;
    };
    {
        const IMAPSession seeding = serverSession(QStringLiteral("INBOX"));
        seeding->appendMessage(
            test::testMessage(1, "Receipt for your order"), QStringLiteral("Receipts"), {});
        seeding->appendMessage(test::testMessage(2, "Launch window"), QStringLiteral("INBOX"), {});
        seeding->appendMessage(test::testMessage(3, "Budget review"), QStringLiteral("INBOX"), { "\\Seen" });
    }
    const auto uidsIn = [&](const QString& folder) { return serverSession(folder)->searchAllUIDs(); };

    IMAPSyncService::Settings trustingTestCA;
    trustingTestCA.transportFactory = test::testCATransports();
    test::MailStoreHarness harness(MailStoreTimings {}, std::move(trustingTestCA));
    MailStore& store = harness.store();
    IMAPAccount account = fixtures::account(QUuid::createUuid());
    account.displayName = QStringLiteral("Ann Example");
    account.host = server.host;
    account.port = server.port;
    account.security = IMAPSecurityMode::plaintext;
    account.username = user.name;
    harness.service().addOrUpdateAccount(account, user.password);
    store.setHasCompletedOnboarding(true);
    MainMailWindow window { store };
    window.resize(1280, 800);
    ASSERT_NO_FATAL_FAILURE(test::showAfterStartUp(window, store));
    ASSERT_TRUE(test::runToEnd(store.syncAllAccounts()));

    SidebarView& sidebar = *window.findChild<SidebarView*>();
    const auto row = [&](const QString& title) {
        const QList<SidebarEntry>& entries = sidebar.model().entries();
        for (qsizetype index = 0; index < entries.size(); ++index) {
            if (entries[index].title == title)
                return int(index);
        }
        return -1;
    };
    const auto click = [&](const QString& title) {
        const int line = row(title);
        ASSERT_GE(line, 0) << title.toStdString();
        sidebar.list().scrollTo(sidebar.model().index(line));
        QTest::mouseClick(sidebar.list().viewport(), Qt::LeftButton, {},
            sidebar.list().visualRect(sidebar.model().index(line)).center());
    };
    ASSERT_GE(row(QStringLiteral("Ann Example")), 0);
    EXPECT_EQ(row(QStringLiteral("Receipts")), -1) << "an account's folders wait until it is opened";
    click(QStringLiteral("Ann Example"));
    ASSERT_GE(row(QStringLiteral("Receipts")), 0);
    const QList<SidebarEntry>& entries = sidebar.model().entries();
    EXPECT_EQ(entries[row(QStringLiteral("Inbox"))].badge, 1);
    EXPECT_EQ(entries[row(QStringLiteral("Receipts"))].badge, 1);
    EXPECT_EQ(entries[row(QStringLiteral("Apollo"))].depth, 2);
    EXPECT_GE(row(QStringLiteral("Entwürfe 2026")), 0);
    EXPECT_LT(row(QStringLiteral("Trash")), row(QStringLiteral("Entwürfe 2026")))
        << "special folders come first";
    test::saveScreenshot(window, QStringLiteral("main-window-folders"));

    click(QStringLiteral("Receipts"));
    EXPECT_EQ(store.destination(), SidebarDestination::folder(account.id, QStringLiteral("Receipts")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.messages().size() == 1; }, 20'000));
    EXPECT_EQ(store.messages().first().subject, QStringLiteral("Receipt for your order 1"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Receipts \u2014 Fennowick"));
    test::saveScreenshot(window, QStringLiteral("main-window-folder-receipts"));

    click(QStringLiteral("Inbox"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.messages().size() == 2; }, 20'000));
    const EmailMessage launch = *std::find_if(store.messages().cbegin(), store.messages().cend(),
        [](const EmailMessage& message) { return message.subject == QStringLiteral("Launch window 2"); });
    store.selectMessage(launch.id());
    const KaploMenuCommands commands(store, *window.menuBar(), {});
    ASSERT_TRUE(test::activateWindow(window));
    window.findChild<MessageListView*>()->setFocus();
    QTest::keyClick(&window, Qt::Key_Delete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.undoStack().isEmpty(); }, 20'000));
    // The list reloads after the move is recorded.
    EXPECT_TRUE(QTest::qWaitFor([&] { return store.messages().size() == 1; }, 20'000));
    EXPECT_EQ(store.undoToastMessage(), QStringLiteral("Moved to Trash"));
    EXPECT_TRUE(store.undoToastOffersUndo());
    EXPECT_EQ(uidsIn(QStringLiteral("INBOX")).size(), 1);
    EXPECT_EQ(uidsIn(QStringLiteral("Trash")).size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.undoToast().isVisible(); }, 2000));
    QTest::qWait(300);
    test::saveScreenshot(window, QStringLiteral("main-window-deleted-with-undo"));

    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.messages().size() == 2; }, 20'000));
    EXPECT_EQ(uidsIn(QStringLiteral("INBOX")).size(), 2);
    EXPECT_TRUE(uidsIn(QStringLiteral("Trash")).isEmpty());
    EXPECT_EQ(store.selectedMessageDetail().value().subject, QStringLiteral("Launch window 2"));
    EXPECT_EQ(store.selectedMessageDetail()->workflow.environment, CorrespondenceEnvironment::reception);
    test::saveScreenshot(window, QStringLiteral("main-window-delete-undone"));

    // A row dragged onto a folder's line moves there: what the list's drag carries, dropped.
    MessageListModel& model = *window.findChild<MessageListModel*>();
    const std::optional<int> budgetRow = model.row(
        std::find_if(store.messages().cbegin(), store.messages().cend(), [](const EmailMessage& message) {
            return message.subject == QStringLiteral("Budget review 3");
        })->id());
    ASSERT_TRUE(budgetRow);
    const std::unique_ptr<QMimeData> dragged(model.mimeData({ model.index(*budgetRow) }));
    ASSERT_TRUE(dragged);
    QWidget* lines = sidebar.list().viewport();
    sidebar.list().scrollTo(sidebar.model().index(row(QStringLiteral("Receipts"))));
    const QPoint onReceipts
        = sidebar.list().visualRect(sidebar.model().index(row(QStringLiteral("Receipts")))).center();
    const QPoint onInbox
        = sidebar.list().visualRect(sidebar.model().index(row(QStringLiteral("Inbox")))).center();
    // As a drag arrives: its entry makes the lines the target of its moves and its drop.
    QDragEnterEvent enter(onInbox, Qt::MoveAction, dragged.get(), Qt::LeftButton, {});
    QApplication::sendEvent(lines, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent overInbox(onInbox, Qt::MoveAction, dragged.get(), Qt::LeftButton, {});
    QApplication::sendEvent(lines, &overInbox);
    EXPECT_FALSE(overInbox.isAccepted()) << "the folder it lies in already takes no drop";
    QDragMoveEvent over(onReceipts, Qt::MoveAction, dragged.get(), Qt::LeftButton, {});
    QApplication::sendEvent(lines, &over);
    EXPECT_TRUE(over.isAccepted());
    QDropEvent drop(onReceipts, Qt::MoveAction, dragged.get(), Qt::LeftButton, {});
    QApplication::sendEvent(lines, &drop);
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.messages().size() == 1; }, 20'000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return uidsIn(QStringLiteral("Receipts")).size() == 2; }, 20'000));
    EXPECT_EQ(uidsIn(QStringLiteral("INBOX")).size(), 1);

    // A message opened in the Trash offers Restore where the reader and the toolbar offer Move to
    // Trash elsewhere, and Restore takes it back to its folder on the server.
    ASSERT_TRUE(test::runToEnd(store.moveToTrash(store.messages().first())));
    click(QStringLiteral("Trash"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.messages().size() == 1; }, 20'000));
    store.selectMessage(store.messages().first().id());
    const auto shownButton = [&](const char* name) -> QToolButton* {
        for (QToolButton* button : window.findChildren<QToolButton*>(QString::fromLatin1(name)))
            if (button->isVisible())
                return button;
        return nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownButton("restoreButton") != nullptr; }, 10'000));
    EXPECT_EQ(shownButton("trashButton"), nullptr);
    // The window's toolbar as drawn: the buttons its layout shows.
    const auto toolbarTitles = [&] {
        QStringList titles;
        for (QToolButton* button : window.findChild<QToolBar*>()->findChildren<QToolButton*>())
            if (button->isVisible())
                titles.append(button->text());
        return titles;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return toolbarTitles().contains(QStringLiteral("Restore")); }, 10'000))
        << toolbarTitles().join(u',').toStdString();
    EXPECT_FALSE(toolbarTitles().contains(QStringLiteral("Trash")))
        << toolbarTitles().join(u',').toStdString();
    test::saveScreenshot(window, QStringLiteral("main-window-reader-in-trash"));
    QTest::mouseClick(shownButton("restoreButton"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.messages().isEmpty(); }, 20'000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return uidsIn(QStringLiteral("INBOX")).size() == 1; }, 20'000));
    EXPECT_TRUE(uidsIn(QStringLiteral("Trash")).isEmpty());

    // "Empty Trash" over the Trash's list asks first, and its sheet's button empties it on the server.
    click(QStringLiteral("Inbox"));
    // The Inbox's own list: the restored message as the Inbox holds it, not the Trash's last copy.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return store.messages().size() == 1
                && store.messages().first().folderName == QStringLiteral("INBOX");
        },
        20'000));
    ASSERT_TRUE(test::runToEnd(store.moveToTrash(store.messages().first())));
    click(QStringLiteral("Trash"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.messages().size() == 1; }, 20'000));
    // Enabled once the Trash holds mail; the header's earlier bars may still wait for deletion.
    QPushButton* empty = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QPushButton* button : window.findChildren<QPushButton*>(QStringLiteral("emptyTrashButton")))
                if (button->isVisible() && button->isEnabled())
                    empty = button;
            return empty != nullptr;
        },
        10'000));
    QTest::mouseClick(empty, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return qobject_cast<QMessageBox*>(window.sheets().currentSheet()) != nullptr; }, 5000));
    auto* sheet = qobject_cast<QMessageBox*>(window.sheets().currentSheet());
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Empty Trash?"));
    test::saveScreenshot(window, QStringLiteral("main-window-empty-trash"));
    QAbstractButton* confirm = nullptr;
    for (QAbstractButton* button : sheet->buttons()) {
        if (button->text() == QStringLiteral("Empty Trash"))
            confirm = button;
    }
    ASSERT_NE(confirm, nullptr);
    QTest::mouseClick(confirm, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return uidsIn(QStringLiteral("Trash")).isEmpty(); }, 20'000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return store.messages().isEmpty(); }, 20'000));
    EXPECT_EQ(store.bannerError(), std::nullopt);
}

}  // namespace
}  // namespace kaplo
