// What a screen reader finds in each of the windows and sheets a user reaches: every control it can
// move to says what it is, and the keyboard goes through the main window and the composer in the order
// their layout shows.

#include "Views/Composer/ComposeView.h"
#include "Views/Composer/ComposerWindows.h"
#include "Views/Desk/MessageListModel.h"
#include "Views/Desk/MessageListView.h"
#include "Views/Desk/SidebarView.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Setup/WelcomeOnboardingSheet.h"
#include "Views/Shell/KaploMenuCommands.h"
#include "Views/Shell/MainMailWindow.h"
#include "Views/Shell/MainWindowSheets.h"
#include "Views/Shell/UpdateCheckerSheet.h"
#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"
#include "support/StoreTasks.h"
#include "support/TestPaths.h"
#include "support/UpdateFeedFixture.h"
#include "support/gui/AccessibleTree.h"
#include "support/gui/MainWindowStartup.h"
#include "support/gui/Screenshots.h"
#include "support/gui/WindowActivation.h"

#include <QApplication>
#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>

namespace kaplo {
namespace {

using test::MailStoreHarness;

const QUuid accountID = QUuid::fromString(QStringLiteral("{A11A11A1-0000-4000-8000-000000000001}"));

// The main window over one account with three messages in Reception, one of them starred.
class AccessibleNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        IMAPAccount account = fixtures::account(accountID);
        // Nothing listens there: the start-up's sync fails at once and changes no mail.
        account.host = QStringLiteral("127.0.0.1");
        account.port = 1;
        account.security = IMAPSecurityMode::plaintext;
        harness.database().saveAccount(account);
        QList<EmailMessage> messages;
        for (quint32 uid = 1; uid <= 3; ++uid) {
            EmailMessage message = fixtures::message(accountID, QStringLiteral("INBOX"), uid,
                QStringLiteral("Invoice %1").arg(uid), QStringLiteral("billing@example.com"),
                1'760'000'000 + uid);
            message.bodyLoaded = true;
            message.textBody = QStringLiteral("Please find the invoice attached.");
            message.isFlagged = uid == 2;
            messages.append(message);
        }
        harness.database().upsertMessages(messages, CorrespondenceEnvironment::reception);
        ASSERT_NO_FATAL_FAILURE(test::showAfterStartUp(window, store));
        ASSERT_TRUE(test::activateWindow(window));
    }

    void TearDown() override { window.composers().closeAll(); }

    void showReceptionWithFirstMessageOpen()
    {
        store.navigate(SidebarDestination::reception());
        ASSERT_TRUE(test::runToEnd(store.reloadActiveView()));
        auto* list = window.findChild<MessageListView*>();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->model().messageCount() == 3; }, 5000));
        QApplication::processEvents();
        CorrespondenceListView& rows = list->list();
        QTest::mouseClick(
            rows.viewport(), Qt::LeftButton, {}, rows.visualRect(list->model().index(0)).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return store.selectedMessageDetail().has_value(); }, 5000));
        QApplication::processEvents();
    }

    // The sheet the main window presents once `present` has asked for it.
    QDialog* presentSheet(const std::function<void()>& present)
    {
        present();
        QDialog* sheet = nullptr;
        std::ignore = QTest::qWaitFor(
            [&] {
                sheet = window.sheets().currentSheet();
                return sheet != nullptr && sheet->isVisible();
            },
            5000);
        return sheet;
    }

    // Closes the sheet on screen and waits until none shows.
    void closeSheet()
    {
        if (QDialog* sheet = window.sheets().currentSheet())
            sheet->done(QDialog::Rejected);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.sheets().currentSheet() == nullptr; }, 5000));
    }

    MailStoreHarness harness;
    MailStore& store = harness.store();
    MainMailWindow window { store };
    const KaploMenuCommands commands { store, *window.menuBar(), {} };
};

// The views of one run and the controls found in each without a name.
struct ViewReport {
    QString view;
    QList<test::AccessibleControl> controls;
    QList<test::AccessibleControl> unnamed;
};

ViewReport inspect(const QString& view, QWidget& root)
{
    QApplication::processEvents();
    test::saveScreenshot(root, QStringLiteral("accessible-%1").arg(view));
    const QList<test::AccessibleControl> controls = test::reachableControls(root);
    return { view, controls, test::withoutName(controls) };
}

TEST_F(AccessibleNamesTest, EveryReachableControlOfEveryViewHasAName)
{
    QList<ViewReport> reports;
    reports.append(inspect(QStringLiteral("main-window-desk-overview"), window));
    ASSERT_NO_FATAL_FAILURE(showReceptionWithFirstMessageOpen());
    reports.append(inspect(QStringLiteral("main-window-list-and-reader"), window));

    // The bulk bar of a selection of two.
    {
        auto* list = window.findChild<MessageListView*>();
        CorrespondenceListView& rows = list->list();
        QTest::mouseClick(rows.viewport(), Qt::LeftButton, Qt::ControlModifier,
            rows.visualRect(list->model().index(1)).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return store.selectedMessageIDs().size() == 2; }, 5000));
        reports.append(inspect(QStringLiteral("main-window-bulk-selection"), window));
    }

    // A search shows the field's clear button.
    QTest::keyClicks(&window.searchField(), QStringLiteral("Invoice"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.searchText() == QStringLiteral("Invoice"); }, 5000));
    ASSERT_TRUE(test::runToEnd(store.reloadActiveView()));
    reports.append(inspect(QStringLiteral("main-window-search"), window));
    const auto clear = std::find_if(reports.last().controls.begin(), reports.last().controls.end(),
        [](const test::AccessibleControl& control) {
            return control.name == QStringLiteral("Clear Search");
        });
    EXPECT_NE(clear, reports.last().controls.end());
    window.searchField().clear();
    store.setSearchText(QString());

    store.setComposerContext(MailStore::ComposerContext::newMessage(accountID));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.composers().windows().isEmpty(); }, 5000));
    ComposeView* composer = window.composers().windows().first();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(composer));
    reports.append(inspect(QStringLiteral("composer"), *composer));
    window.composers().closeAll();

    {
        SettingsWindow settings(&store);
        settings.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
        QTabWidget* tabs = settings.tabs();
        ASSERT_NE(tabs, nullptr);
        for (int index = 0; index < tabs->count(); ++index) {
            tabs->setCurrentIndex(index);
            reports.append(inspect(QStringLiteral("settings-%1").arg(index), settings));
        }
    }

    ASSERT_TRUE(test::activateWindow(window));
    for (const SetupChoice choice : allCases<SetupChoice>()) {
        auto* welcome
            = qobject_cast<WelcomeOnboardingDialog*>(presentSheet([&] { store.setShowWelcomeSheet(true); }));
        ASSERT_NE(welcome, nullptr);
        welcome->selectChoice(choice);
        reports.append(inspect(QStringLiteral("welcome-%1").arg(toString(choice)), *welcome));
        ASSERT_NO_FATAL_FAILURE(closeSheet());
    }
    struct Sheet {
        const char* name;
        std::function<void()> present;
    };
    const Sheet sheets[] = {
        { "add-account", [&] { store.setShowAddAccountSheet(true); } },
        { "new-desk", [&] { store.setShowAddDeskSheet(true); } },
        { "add-tray", [&] { store.setShowAddTraySheet(true); } },
        { "add-workspace", [&] { store.setShowAddWorkspaceSheet(true); } },
        { "end-day", [&] { store.setShowEndDaySheet(true); } },
        { "empty-trash", [&] { store.setTrashAwaitingEmptying(accountID); } },
    };
    for (const Sheet& sheet : sheets) {
        QDialog* shown = presentSheet(sheet.present);
        ASSERT_NE(shown, nullptr) << sheet.name;
        reports.append(inspect(QString::fromLatin1(sheet.name), *shown));
        ASSERT_NO_FATAL_FAILURE(closeSheet());
    }
    {
        test::UpdateFeedFixture feed;
        const std::unique_ptr<UpdateChecker> checker = feed.makeChecker();
        UpdateCheckerSheet updates(*checker);
        updates.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&updates));
        reports.append(inspect(QStringLiteral("updates"), updates));
    }

    int unnamed = 0;
    for (const ViewReport& report : reports) {
        std::cout << report.view.toStdString() << ": " << report.controls.size() << " controls, "
                  << report.unnamed.size() << " without a name\n";
        for (const test::AccessibleControl& control : report.unnamed) {
            ADD_FAILURE() << report.view.toStdString() << ": no name for "
                          << control.describe().toStdString();
            ++unnamed;
        }
    }
    EXPECT_EQ(unnamed, 0);
}

// What the user sees of `widget` and a few pixels around it, where a focus ring may lie.
QImage surroundings(QWidget& widget)
{
    QApplication::processEvents();
    QWidget& window = *widget.window();
    const QRect place(widget.mapTo(&window, QPoint(0, 0)), widget.size());
    return window.grab(place.adjusted(-4, -4, 4, 4)).toImage();
}

// A widget Tab reached, as it looked with the keyboard and once Tab had moved on.
struct TabStop {
    QWidget* widget;
    QImage focused;
    QImage unfocused;
};

// The widgets Tab reaches from `first`, in order, until it comes back to one it has been to.
QList<TabStop> tabStops(QWidget& first)
{
    // As after the user's first Tab: styles show focus only once the keyboard moved it.
    first.window()->setAttribute(Qt::WA_KeyboardFocusChange);
    first.setFocus(Qt::TabFocusReason);
    QList<TabStop> stops;
    const auto visited = [&](const QWidget* widget) {
        return std::any_of(
            stops.begin(), stops.end(), [&](const TabStop& stop) { return stop.widget == widget; });
    };
    for (QWidget* focused = QApplication::focusWidget(); focused && !visited(focused) && stops.size() < 200;
         focused = QApplication::focusWidget()) {
        stops.append({ focused, surroundings(*focused), {} });
        QTest::keyClick(focused, Qt::Key_Tab);
        QApplication::processEvents();
        stops.last().unfocused = surroundings(*focused);
    }
    return stops;
}

// The stops that a screen reader could only call by their role, and those whose look does not change
// when they take the keyboard.
void expectNamedAndVisiblyFocused(const QList<TabStop>& stops)
{
    for (const TabStop& stop : stops) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(stop.widget);
        ASSERT_NE(node, nullptr);
        const QString name = test::detail::spokenName(*node);
        const std::string description = QStringLiteral("%1 \"%2\" (%3)")
                                            .arg(stop.widget->objectName(), name,
                                                QString::fromLatin1(stop.widget->metaObject()->className()))
                                            .toStdString();
        EXPECT_FALSE(name.isEmpty()) << "no name for " << description;
        // The base style rings a dialog's default button whether or not it has the keyboard; Enter
        // presses it either way.
        const auto* button = qobject_cast<const QPushButton*>(stop.widget);
        if (button && button->isDefault())
            continue;
        EXPECT_NE(stop.focused, stop.unfocused) << "no sign of the keyboard on " << description;
    }
}

// Tab goes once round the main window: the toolbar and the search, then the sidebar, the list and the
// reader, as they stand from left to right, each stop named and showing that it has the keyboard.
TEST_F(AccessibleNamesTest, TabGoesThroughTheMainWindowFromSidebarToListToReader)
{
    ASSERT_NO_FATAL_FAILURE(showReceptionWithFirstMessageOpen());
    auto* sidebar = window.findChild<SidebarView*>();
    auto* list = window.findChild<MessageListView*>();
    ASSERT_NE(sidebar, nullptr);
    const QList<TabStop> stops = tabStops(sidebar->list());
    test::saveScreenshot(window, QStringLiteral("accessible-tab-main-window"));
    const auto firstIn = [&](const QWidget* area) {
        const auto found = std::find_if(stops.begin(), stops.end(),
            [&](const TabStop& stop) { return area == stop.widget || area->isAncestorOf(stop.widget); });
        return found == stops.end() ? -1 : int(found - stops.begin());
    };
    const int sidebarAt = firstIn(sidebar);
    const int listAt = firstIn(&list->list());
    const int readerAt = firstIn(window.findChild<QWidget*>(QStringLiteral("replyButton"))->parentWidget());
    EXPECT_EQ(sidebarAt, 0);
    EXPECT_GT(listAt, sidebarAt);
    EXPECT_GT(readerAt, listAt);
    EXPECT_GE(firstIn(&window.searchField()), 0);
    ASSERT_NO_FATAL_FAILURE(expectNamedAndVisiblyFocused(stops));
}

// Tab goes through the composer from the addresses to the subject, the text and the buttons below it.
TEST_F(AccessibleNamesTest, TabGoesThroughTheComposerFromAddressesToText)
{
    store.setComposerContext(MailStore::ComposerContext::newMessage(accountID));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.composers().windows().isEmpty(); }, 5000));
    ComposeView* composer = window.composers().windows().first();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(composer));
    ASSERT_TRUE(test::activateWindow(*composer));
    QWidget* to = nullptr;
    for (QWidget* field : composer->findChildren<QWidget*>())
        if (field->accessibleName() == QStringLiteral("To"))
            to = field;
    ASSERT_NE(to, nullptr);
    const QList<TabStop> stops = tabStops(*to);
    QStringList names;
    for (const TabStop& stop : stops)
        names.append(test::detail::spokenName(*QAccessible::queryAccessibleInterface(stop.widget)));
    const qsizetype subject = names.indexOf(QStringLiteral("Subject"));
    const qsizetype text = names.indexOf(QStringLiteral("Message body"));
    EXPECT_EQ(names.first(), QStringLiteral("To")) << names.join(QStringLiteral(" | ")).toStdString();
    EXPECT_GT(subject, 0) << names.join(QStringLiteral(" | ")).toStdString();
    EXPECT_GT(text, subject) << names.join(QStringLiteral(" | ")).toStdString();
    ASSERT_NO_FATAL_FAILURE(expectNamedAndVisiblyFocused(stops));
}

// Tab goes round every settings tab and every sheet of the main window, each stop named and showing that
// it has the keyboard.
TEST_F(AccessibleNamesTest, TabGoesThroughTheSettingsAndTheSheetsShowingEachStop)
{
    {
        SettingsWindow settings(&store);
        settings.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
        ASSERT_TRUE(test::activateWindow(settings));
        QTabWidget& tabs = *settings.tabs();
        for (int index = 0; index < tabs.count(); ++index) {
            SCOPED_TRACE(tabs.tabText(index).toStdString());
            tabs.setCurrentIndex(index);
            ASSERT_NO_FATAL_FAILURE(expectNamedAndVisiblyFocused(tabStops(*tabs.tabBar())));
        }
    }
    ASSERT_TRUE(test::activateWindow(window));
    struct Sheet {
        const char* name;
        std::function<void()> present;
    };
    const Sheet sheets[] = {
        { "welcome", [&] { store.setShowWelcomeSheet(true); } },
        { "add-account", [&] { store.setShowAddAccountSheet(true); } },
        { "new-desk", [&] { store.setShowAddDeskSheet(true); } },
        { "add-tray", [&] { store.setShowAddTraySheet(true); } },
        { "add-workspace", [&] { store.setShowAddWorkspaceSheet(true); } },
        { "end-day", [&] { store.setShowEndDaySheet(true); } },
    };
    for (const Sheet& sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        QDialog* shown = presentSheet(sheet.present);
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(test::activateWindow(*shown));
        QWidget* first = shown->focusWidget() ? shown->focusWidget() : shown->nextInFocusChain();
        ASSERT_NO_FATAL_FAILURE(expectNamedAndVisiblyFocused(tabStops(*first)));
        ASSERT_NO_FATAL_FAILURE(closeSheet());
    }
}

// One node of the tree a screen reader reads over the accessibility bus.
struct BusNode {
    int depth = 0;
    QString role;
    QString name;
    QStringList states;
};

// The main window as a screen reader finds it on the AT-SPI bus: the application, its frame, the
// sidebar's and the list's rows and the toolbar's buttons, each with its role and name. It runs in a
// session of its own with the bus and Qt's bridge on (the "AccessibilityBusTests" test); elsewhere it is
// skipped.
TEST_F(AccessibleNamesTest, AScreenReaderOnTheAccessibilityBusReadsTheMainWindow)
{
    if (qEnvironmentVariable("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") != QStringLiteral("1"))
        GTEST_SKIP() << "runs on an accessibility bus of its own, as AccessibilityBusTests";
    ASSERT_NO_FATAL_FAILURE(showReceptionWithFirstMessageOpen());
    test::saveScreenshot(window, QStringLiteral("accessibility-bus-main-window"));

    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
        { test::testDataPath(QStringLiteral("../support/gui/read-accessibility-bus.py")),
            QString::number(QCoreApplication::applicationPid()) });
    // The reader's every question is answered by this thread's event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }, 120'000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    QList<BusNode> nodes;
    for (const QByteArray& line : reader.readAllStandardOutput().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const QJsonObject node = QJsonDocument::fromJson(line).object();
        nodes.append({ node[QStringLiteral("depth")].toInt(), node[QStringLiteral("role")].toString(),
            node[QStringLiteral("name")].toString(),
            node[QStringLiteral("states")].toVariant().toStringList() });
    }
    ASSERT_FALSE(nodes.isEmpty());
    const auto find = [&](const QString& role, const QString& name) {
        return std::find_if(nodes.begin(), nodes.end(),
            [&](const BusNode& node) { return node.role == role && node.name == name; });
    };
    EXPECT_EQ(nodes.first().role, QStringLiteral("application"));
    EXPECT_EQ(nodes.first().name, QCoreApplication::applicationName());
    EXPECT_NE(find(QStringLiteral("frame"), window.windowTitle()), nodes.end())
        << window.windowTitle().toStdString();

    struct Expected {
        const char* role;
        const char* name;
    };
    const Expected expected[] = {
        { "list", "Sidebar" },
        { "list item", "Reception, 3" },
        { "list", "Correspondence" },
        { "list item", "billing@example.com, Invoice 2, 9 Oct, unread, starred" },
        { "push button", "Compose" },
        { "push button", "Sync" },
        { "push button", "Reply" },
        { "text", "Search correspondence" },
        { "check box", "Conversations" },
    };
    for (const Expected& node : expected) {
        EXPECT_NE(find(QString::fromLatin1(node.role), QString::fromUtf8(node.name)), nodes.end())
            << node.role << " \"" << node.name << "\"";
    }
    // Every button and row a screen reader offers has a name.
    for (qsizetype index = 0; index < nodes.size(); ++index) {
        const BusNode& node = nodes[index];
        if (node.role.contains(QStringLiteral("button")) || node.role == QStringLiteral("list item")
            || node.role == QStringLiteral("check box")) {
            EXPECT_FALSE(node.name.trimmed().isEmpty())
                << node.role.toStdString() << " without a name after \""
                << nodes[index - 1].name.toStdString() << "\" (" << nodes[index - 1].role.toStdString()
                << ")";
        }
    }
    // The opened row says it is selected.
    const auto opened = std::find_if(nodes.begin(), nodes.end(), [](const BusNode& node) {
        return node.name.startsWith(QStringLiteral("billing@example.com, Invoice 3"));
    });
    ASSERT_NE(opened, nodes.end());
    EXPECT_TRUE(opened->states.contains(QStringLiteral("selected")))
        << opened->states.join(' ').toStdString();
}

}  // namespace
}  // namespace kaplo
