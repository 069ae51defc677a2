#include "Views/Shell/MainMailWindow.h"

#include "Views/Desk/MessageListModel.h"
#include "Views/Desk/MessageListView.h"
#include "Views/Shell/KaploMenuCommands.h"
#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"
#include "support/StoreTasks.h"
#include "support/gui/MainWindowStartup.h"
#include "support/gui/Screenshots.h"
#include "support/gui/WindowActivation.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace kaplo {
namespace {

using test::MailStoreHarness;

const QUuid accountID = QUuid::fromString(QStringLiteral("11111111-2222-3333-4444-555555555555"));

// The window with four invoices in Reception, the newest first in the list.
class MainWindowFocusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(test::showAfterStartUp(window, store));
        QList<EmailMessage> messages;
        for (quint32 uid = 1; uid <= 4; ++uid) {
            messages.append(fixtures::message(accountID, QStringLiteral("INBOX"), uid,
                QStringLiteral("Invoice %1").arg(uid), QStringLiteral("billing@example.com"),
                1'700'000'000 + uid));
        }
        harness.database().saveAccount(fixtures::account(accountID));
        harness.database().upsertMessages(messages, CorrespondenceEnvironment::desk);
        store.setAccounts(harness.database().loadAccounts());
        store.setTrays(harness.database().loadTrays(QStringLiteral("default")));
        list = window.findChild<MessageListView*>();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(test::activateWindow(window));
    }

    void showDestination(const SidebarDestination& destination)
    {
        store.navigate(destination);
        ASSERT_TRUE(test::runToEnd(store.reloadActiveView()));
        QApplication::processEvents();
    }

    // Clicks the list's row `row` as the user does and waits until the reader shows its message.
    void openRow(int row)
    {
        CorrespondenceListView& rows = list->list();
        const QPoint centre = rows.visualRect(list->model().index(row)).center();
        QTest::mouseClick(rows.viewport(), Qt::LeftButton, {}, centre);
        const QString id = store.messages().value(row).id();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return store.selectedMessageDetail() && store.selectedMessageDetail()->id() == id; },
            5000));
        QApplication::processEvents();
    }

    // The reader's button named `name` once it shows.
    QPushButton* readerButton(const QString& name)
    {
        QPushButton* found = nullptr;
        std::ignore = QTest::qWaitFor(
            [&] {
                for (QPushButton* button : window.findChildren<QPushButton*>(name)) {
                    if (button->isVisible())
                        found = button;
                }
                return found != nullptr;
            },
            5000);
        return found;
    }

    MailStoreHarness harness;
    MailStore& store = harness.store();
    MainMailWindow window { store };
    const KaploMenuCommands commands { store, *window.menuBar(), {} };
    MessageListView* list = nullptr;
};

// A mouse click on a reader control that moves the message on leaves the keyboard in the list, on the
// message that took its place, so that Ctrl+Z undoes the move and typing never lands in the search.
TEST_F(MainWindowFocusTest, AfterAClickedTriageActionTheListKeepsTheKeyboardAndCtrlZUndoesIt)
{
    struct Row {
        const char* name;
        SidebarDestination destination;
        const char* button;
        // Whether the action takes the message out of the list.
        bool leaves;
    };
    const Row rows[] = {
        { "Route to Desk chip", SidebarDestination::reception(), "trayButton", true },
        { "File to Cabinet from Reception", SidebarDestination::reception(), "fileToCabinet", true },
        { "status Waiting On", SidebarDestination::tray(QStringLiteral("invoice")), "waitingOnButton",
            false },
        { "File from the desk", SidebarDestination::tray(QStringLiteral("invoice")), "fileButton", true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts with its four invoices where the row needs them.
        if (row.destination != SidebarDestination::reception()) {
            for (const EmailMessage& message : harness.database().loadCorrespondence({}))
                ASSERT_TRUE(test::runToEnd(store.moveToTray(message, QStringLiteral("invoice"))));
        }
        store.setUndoToastMessage(std::nullopt);
        showDestination(row.destination);
        ASSERT_TRUE(QTest::qWaitFor([&] { return store.messages().size() == 4; }, 5000));
        window.searchField().setText(QString());
        openRow(0);
        const EmailMessage acted = *store.selectedMessageDetail();
        const QString following = store.messages().value(1).id();
        const int undoDepth = int(store.undoStack().size());

        QPushButton* button = readerButton(QString::fromLatin1(row.button));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        const auto changed = [&] {
            return harness.database().loadMessageDetail(acted.id()).value().workflow != acted.workflow;
        };
        ASSERT_TRUE(QTest::qWaitFor(changed, 5000));
        if (row.leaves) {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return store.selectedMessageDetail() && store.selectedMessageDetail()->id() == following;
                },
                5000));
        }
        QApplication::processEvents();
        const QString expectedCurrent = row.leaves ? following : acted.id();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &list->list(); }, 2000))
            << "the keyboard is with "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                            : "none");
        EXPECT_FALSE(window.searchField().hasFocus());
        const QModelIndex current = list->list().currentIndex();
        EXPECT_EQ(
            current.isValid() ? store.messages().value(current.row()).id() : QString(), expectedCurrent);
        test::saveScreenshot(window, QStringLiteral("main-window-focus-after-%1").arg(row.button));

        // Keys typed now reach the list and the window, never the search field: Ctrl+Z undoes the move.
        if (row.leaves) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
            const auto placedBack = [&] {
                const CorrespondenceWorkflow now
                    = harness.database().loadMessageDetail(acted.id()).value().workflow;
                return now.environment == acted.workflow.environment && now.trayID == acted.workflow.trayID;
            };
            EXPECT_TRUE(QTest::qWaitFor(placedBack, 5000));
            EXPECT_EQ(int(store.undoStack().size()), undoDepth);
        }
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("in"));
        EXPECT_TRUE(window.searchField().text().isEmpty());
    }
}

// Ctrl+F reaches a search field the user can see at every width: the default one, the width at which
// the toolbar used to put the field into its overflow, and the smallest the window allows.
TEST_F(MainWindowFocusTest, CtrlFFocusesAVisibleSearchFieldAtEveryWidth)
{
    // An open message fills the toolbar with its actions.
    showDestination(SidebarDestination::reception());
    openRow(0);
    struct Row {
        const char* name;
        int width;
    };
    const Row rows[] = { { "default", 1260 }, { "where the toolbar overflows", 963 }, { "smallest", 0 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        window.resize(row.width, 800);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return window.width() == std::max(row.width, window.minimumWidth()); }));
        QApplication::processEvents();
        list->list().setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
        QLineEdit& search = window.searchField();
        EXPECT_TRUE(QTest::qWaitFor([&] { return search.hasFocus(); }, 2000));
        EXPECT_TRUE(search.isVisible());
        const QRect place(search.mapTo(&window, QPoint(0, 0)), search.size());
        EXPECT_TRUE(window.rect().contains(place))
            << place.x() << "+" << place.width() << " in " << window.width();
        EXPECT_GE(search.width(), 160);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("inv"));
        EXPECT_EQ(store.searchText(), QStringLiteral("inv"));
        test::saveScreenshot(window, QStringLiteral("main-window-search-at-%1").arg(window.width()));
        search.selectAll();
        QTest::keyClick(&search, Qt::Key_Backspace);
    }
}

}  // namespace
}  // namespace kaplo
