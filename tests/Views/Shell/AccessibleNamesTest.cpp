// What a screen reader finds in each of the windows and sheets a user reaches: every control it can
// move to says what it is, and the keyboard goes through the main window and the composer in the order
// their layout shows.

#include "Views/Composer/ComposeView.h"
#include "Views/Composer/ComposerWindows.h"
#include "Views/Desk/FilterCapsules.h"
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
#include "support/gui/AccessibilityBus.h"
#include "support/gui/AccessibleTree.h"
#include "support/gui/MainWindowStartup.h"
#include "support/gui/Screenshots.h"
#include "support/gui/WindowActivation.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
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

// Where the keyboard is in `sheet`, or, before the window manager has given it the keyboard, the stop
// the first Tab reaches: never a frame or label that only comes first in the focus chain.
QWidget* firstTabStop(QDialog& sheet)
{
    if (QWidget* focused = sheet.focusWidget())
        return focused;
    for (QWidget* widget = sheet.nextInFocusChain(); widget != &sheet; widget = widget->nextInFocusChain()) {
        if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isVisibleTo(&sheet)
            && widget->isEnabled())
            return widget;
    }
    return nullptr;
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
        QWidget* first = firstTabStop(*shown);
        ASSERT_NE(first, nullptr);
        ASSERT_NO_FATAL_FAILURE(expectNamedAndVisiblyFocused(tabStops(*first)));
        ASSERT_NO_FATAL_FAILURE(closeSheet());
    }
}

TEST_F(AccessibleNamesTest, AScreenReaderOnTheAccessibilityBusReadsTheMainWindow)
{
    if (!test::onOwnAccessibilityBus())
        GTEST_SKIP() << "runs on an accessibility bus of its own, as AccessibilityBusTests";
    ASSERT_NO_FATAL_FAILURE(showReceptionWithFirstMessageOpen());
    test::saveScreenshot(window, QStringLiteral("accessibility-bus-main-window"));

    QString error;
    const QList<test::BusNode> nodes = test::readAccessibilityBus(false, &error);
    ASSERT_FALSE(nodes.isEmpty()) << error.toStdString();
    const auto find = [&](const QString& role, const QString& name) {
        return std::find_if(nodes.begin(), nodes.end(),
            [&](const test::BusNode& node) { return node.role == role && node.name == name; });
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
        { "list item", "billing@example.com, Invoice 2, 9 Oct 2025, unread, starred" },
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
        const test::BusNode& node = nodes[index];
        if (node.role.contains(QStringLiteral("button")) || node.role == QStringLiteral("list item")
            || node.role == QStringLiteral("check box")) {
            EXPECT_FALSE(node.name.trimmed().isEmpty())
                << node.role.toStdString() << " without a name after \""
                << nodes[index - 1].name.toStdString() << "\" (" << nodes[index - 1].role.toStdString()
                << ")";
        }
    }
    // The opened row says it is selected.
    const auto opened = std::find_if(nodes.begin(), nodes.end(), [](const test::BusNode& node) {
        return node.name.startsWith(QStringLiteral("billing@example.com, Invoice 3"));
    });
    ASSERT_NE(opened, nodes.end());
    EXPECT_TRUE(opened->states.contains(QStringLiteral("selected")))
        << opened->states.join(' ').toStdString();
}

// The workspace filter is one choice of several: radio buttons, and an assistive "toggle" chooses a
// workspace as a click does.
TEST_F(AccessibleNamesTest, AnAssistiveToggleChoosesAWorkspaceFilterAsAClickDoes)
{
    ASSERT_FALSE(store.workspaces().isEmpty());
    const BusinessWorkspace& workspace = store.workspaces().first();
    const auto pillNamed = [&](const QString& name) -> WorkspaceFilterPill* {
        for (WorkspaceFilterPill* pill : window.findChildren<WorkspaceFilterPill*>()) {
            if (pill->isVisible() && pill->text() == name)
                return pill;
        }
        return nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return pillNamed(workspace.name) != nullptr; }, 5000));
    QAccessibleInterface* pill = QAccessible::queryAccessibleInterface(pillNamed(workspace.name));
    EXPECT_EQ(pill->role(), QAccessible::RadioButton);
    pill->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return store.activeWorkspaceFilterID() == workspace.id; }, 5000));
}

// What a screen reader says of every control of a window or sheet it walks over the bus: a name, or for
// a combo box (whose name is its value on this desktop) a label.
void expectEveryControlSpokenByName(const QList<test::BusNode>& nodes, const char* view)
{
    SCOPED_TRACE(view);
    static const QStringList interactive { QStringLiteral("push button"), QStringLiteral("toggle button"),
        QStringLiteral("check box"), QStringLiteral("radio button"), QStringLiteral("combo box"),
        QStringLiteral("text"), QStringLiteral("list item"), QStringLiteral("page tab"),
        QStringLiteral("spin button"), QStringLiteral("slider") };
    for (const test::BusNode& node : nodes) {
        if (!interactive.contains(node.role) || !node.states.contains(QStringLiteral("showing")))
            continue;
        if (node.role == QStringLiteral("combo box"))
            EXPECT_FALSE(node.labels.isEmpty())
                << "combo box heard only by its value \"" << node.name.toStdString() << "\"";
        else
            EXPECT_FALSE(node.spokenName().trimmed().isEmpty())
                << node.role.toStdString() << " without a name, text \"" << node.text.toStdString() << "\"";
    }
}

// What a listener heard, for a failure's message.
std::string heardEvents(test::AccessibilityBusListener& listener)
{
    QStringList lines;
    for (const test::BusNode& event : listener.events())
        lines.append(QStringLiteral("%1 %2 \"%3\"").arg(event.event, event.role, event.name));
    return lines.join(QStringLiteral("; ")).toStdString();
}

[[nodiscard]] bool hasNode(const QList<test::BusNode>& nodes, const QString& role, const QString& name)
{
    return std::any_of(nodes.cbegin(), nodes.cend(),
        [&](const test::BusNode& node) { return node.role == role && node.spokenName() == name; });
}

// The composer, each settings tab and the add-account sheet, read over the bus as a screen reader
// reads them: every control named, the settings a window of its own, the providers a one-of choice.
TEST_F(AccessibleNamesTest, OnTheAccessibilityBusEveryWindowAndSheetSpeaksItsControls)
{
    if (!test::onOwnAccessibilityBus())
        GTEST_SKIP() << "runs on an accessibility bus of its own, as AccessibilityBusTests";
    QString error;

    store.setComposerContext(MailStore::ComposerContext::newMessage(accountID));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.composers().windows().isEmpty(); }, 5000));
    ComposeView& composer = *window.composers().windows().first();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&composer));
    QList<test::BusNode> nodes = test::readAccessibilityBus(false, &error, composer.windowTitle());
    ASSERT_FALSE(nodes.isEmpty()) << error.toStdString();
    expectEveryControlSpokenByName(nodes, "composer");
    window.composers().closeAll();

    {
        SettingsWindow settings(&store);
        settings.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
        QTabWidget& tabs = *settings.tabs();
        for (int index = 0; index < tabs.count(); ++index) {
            tabs.setCurrentIndex(index);
            QApplication::processEvents();
            nodes = test::readAccessibilityBus(false, &error, settings.windowTitle());
            ASSERT_FALSE(nodes.isEmpty()) << error.toStdString();
            expectEveryControlSpokenByName(nodes, qUtf8Printable(tabs.tabText(index)));
        }
        EXPECT_EQ(nodes.first().role, QStringLiteral("frame"))
            << "the settings window is no window to a screen reader";

        // Tab goes round the tab bar and the first tab's controls: each stop is heard by its name, and
        // no container is a stop of its own.
        tabs.setCurrentIndex(0);
        ASSERT_TRUE(test::activateWindow(settings));
        test::AccessibilityBusListener listener;
        ASSERT_TRUE(listener.waitUntilListening());
        for (int index = 0; index < tabs.count(); ++index) {
            tabs.setCurrentIndex(index);
            tabs.tabBar()->setFocus();
            for (int press = 0; press < 12; ++press)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::qWait(300);
        }
        std::ignore = listener.waitFor([](const test::BusNode&) { return false; }, 1000);
        int focusEvents = 0;
        for (const test::BusNode& event : listener.events()) {
            if (event.event != QStringLiteral("object:state-changed:focused"))
                continue;
            ++focusEvents;
            EXPECT_FALSE(event.name.trimmed().isEmpty() && event.text.trimmed().isEmpty())
                << "a nameless " << event.role.toStdString() << " took the keyboard";
            EXPECT_NE(event.role, QStringLiteral("filler")) << event.name.toStdString();
        }
        EXPECT_GT(focusEvents, 0);
    }

    ASSERT_TRUE(test::activateWindow(window));
    QDialog* sheet = presentSheet([&] { store.setShowAddAccountSheet(true); });
    ASSERT_NE(sheet, nullptr);
    nodes = test::readAccessibilityBus(false, &error, sheet->windowTitle());
    ASSERT_FALSE(nodes.isEmpty()) << error.toStdString();
    expectEveryControlSpokenByName(nodes, "add-account");
    EXPECT_TRUE(hasNode(nodes, QStringLiteral("radio button"), QStringLiteral("Google / Gmail")));
    EXPECT_FALSE(hasNode(nodes, QStringLiteral("check box"), QStringLiteral("Google / Gmail")));
    ASSERT_NO_FATAL_FAILURE(closeSheet());
}

// Arrowing down the list, each row that was unread is heard "unread", though opening it marks it read
// at once for the eye; once the keyboard has left it, it is heard as read.
TEST_F(AccessibleNamesTest, OnTheAccessibilityBusEachUnreadRowIsHeardUnreadAsItIsReached)
{
    if (!test::onOwnAccessibilityBus())
        GTEST_SKIP() << "runs on an accessibility bus of its own, as AccessibilityBusTests";
    store.navigate(SidebarDestination::reception());
    ASSERT_TRUE(test::runToEnd(store.reloadActiveView()));
    auto* list = window.findChild<MessageListView*>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->model().messageCount() == 3; }, 5000));
    CorrespondenceListView& rows = list->list();
    ASSERT_TRUE(test::activateWindow(window));
    rows.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows.hasFocus(); }, 5000));
    // The newest is open; the arrow goes down from it.
    rows.setCurrentIndex(list->model().index(0));
    test::AccessibilityBusListener listener;
    ASSERT_TRUE(listener.waitUntilListening());

    QStringList heard;
    for (int row = 1; row < 3; ++row) {
        const QString subject = list->model().message(row).subject;
        QTest::keyClick(&rows, Qt::Key_Down);
        const std::optional<test::BusNode> focused = listener.waitFor([&](const test::BusNode& event) {
            return event.event == QStringLiteral("object:state-changed:focused")
                && event.name.contains(subject);
        });
        ASSERT_TRUE(focused.has_value()) << subject.toStdString() << "; heard: " << heardEvents(listener);
        heard.append(focused->name);
        // The eye sees it read at once, as before.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto shown = std::find_if(store.messages().cbegin(), store.messages().cend(),
                    [&](const EmailMessage& message) { return message.subject == subject; });
                return shown != store.messages().cend() && shown->isRead;
            },
            5000));
        // Read again while it has the keyboard, it is still the unread message the user came to.
        const std::optional<test::BusNode> now = listener.reread();
        ASSERT_TRUE(now.has_value());
        EXPECT_TRUE(now->name.contains(subject) && now->name.contains(QStringLiteral("unread")))
            << now->name.toStdString();
    }
    for (const QString& name : std::as_const(heard))
        EXPECT_TRUE(name.contains(QStringLiteral("unread"))) << name.toStdString();
    // Once the keyboard has left a row, the row is heard as it is: read.
    QTest::keyClick(&rows, Qt::Key_Up);
    const QString left = list->model().message(1).subject;
    ASSERT_TRUE(listener.waitFor([&](const test::BusNode& event) {
        return event.event == QStringLiteral("object:state-changed:focused") && event.name.contains(left)
            && !event.name.contains(QStringLiteral("unread"));
    })) << heardEvents(listener);
}

// The toast, the error banner, the composer's error and news of new mail are heard as they appear, each
// as an alert or a notification; the toast's Undo is reached by the keyboard and the toast waits for it.
TEST_F(AccessibleNamesTest, OnTheAccessibilityBusNoticesAreHeardAsTheyAppear)
{
    if (!test::onOwnAccessibilityBus())
        GTEST_SKIP() << "runs on an accessibility bus of its own, as AccessibilityBusTests";
    test::AccessibilityBusListener listener;
    ASSERT_TRUE(listener.waitUntilListening());
    const auto heardAs = [&](const QString& role, const QString& text) {
        return listener.waitFor([&](const test::BusNode& event) {
            return event.event == QStringLiteral("object:state-changed:showing") && event.role == role
                && event.name.contains(text);
        });
    };

    store.showUndoToast(QStringLiteral("Moved to Trash"), true);
    EXPECT_TRUE(heardAs(QStringLiteral("alert"), QStringLiteral("Moved to Trash")));
    store.showUndoToast(QStringLiteral("Moved to Invoices"), true);
    EXPECT_TRUE(heardAs(QStringLiteral("alert"), QStringLiteral("Moved to Invoices")));

    store.postNotice(QStringLiteral("The server imap.example.com could not be reached."));
    EXPECT_TRUE(heardAs(QStringLiteral("alert"), QStringLiteral("could not be reached")));

    Q_EMIT store.newMailArrived(2);
    EXPECT_TRUE(heardAs(QStringLiteral("notification"), QStringLiteral("2 new messages")))
        << heardEvents(listener);

    // The toast's Undo is a Tab stop while it shows, and the toast stays while it has the keyboard.
    store.showUndoToast(QStringLiteral("Moved to Trash"), true);
    QPushButton* undo = window.findChild<QPushButton*>(QStringLiteral("undoToastUndo"));
    ASSERT_NE(undo, nullptr);
    bool inTabOrder = false;
    for (QWidget* stop = window.searchField().nextInFocusChain();
         stop != &window.searchField() && !inTabOrder; stop = stop->nextInFocusChain())
        inTabOrder = stop == undo;
    EXPECT_TRUE(inTabOrder && undo->isVisible() && (undo->focusPolicy() & Qt::TabFocus));
    undo->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return undo->hasFocus(); }, 5000));
    QTest::qWait(6500);
    EXPECT_EQ(store.undoToastMessage(), QStringLiteral("Moved to Trash"));
    window.searchField().setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !store.undoToastMessage().has_value(); }, 10'000));

    store.setComposerContext(MailStore::ComposerContext::newMessage(accountID));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.composers().windows().isEmpty(); }, 5000));
    ComposeView* composer = window.composers().windows().first();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(composer));
    composer->attachFiles({ QDir::tempPath() });
    EXPECT_TRUE(heardAs(QStringLiteral("alert"), QStringLiteral("Folders cannot be attached")));
    window.composers().closeAll();
}

}  // namespace
}  // namespace kaplo
