// The "Workspaces & Trays" tab over a seeded store: what each row offers, what its buttons set or
// delete, the trays column following the active desk, the keyboard, and how it looks.

#include "Views/Settings/WorkspacesAndTraysTab.h"

#include "State/TeamSupport.h"
#include "Views/Setup/AddTrayAndWorkspaceSheets.h"

#include "Views/Look/KeyedRowList.h"
#include "Views/Look/Theme.h"
#include "Views/Settings/SettingsTabFixture.h"
#include "Views/Settings/SettingsView.h"
#include "support/gui/Screenshots.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

class WorkspacesAndTraysTabTest : public test::SettingsTabFixture {
protected:
    void SetUp() override
    {
        tab.resize(820, 540);
        tab.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tab));
    }

    void click(QAbstractButton* button)
    {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Whether a sheet was already asked for each time the main window was raised.
    QList<bool> askedWhenRaised;
    WorkspacesAndTraysTab tab { store(), [this] {
                                   askedWhenRaised.append(store().showAddWorkspaceSheet()
                                       || store().showAddTraySheet() || store().editingWorkspace()
                                       || store().editingTray());
                               } };
};

TEST_F(WorkspacesAndTraysTabTest, SystemTraysEditButNeverDeleteWhileCustomTraysGoAtOnce)
{
    const KeyedRowList& trays = tab.trayList();
    EXPECT_EQ(trays.ids(),
        (QStringList { "in_tray", "invoice", "ticket", "holiday", "order", "default::tray_lab" }));
    for (const QString& id : trays.ids()) {
        SCOPED_TRACE(id.toStdString());
        const bool isSystem = id != "default::tray_lab";
        EXPECT_NE(rowControl(trays, id, "Edit Tray"), nullptr);
        EXPECT_EQ(rowControl(trays, id, "Delete Tray") != nullptr, !isSystem);
        EXPECT_EQ(rowTexts(trays, id).contains("Built-in"), isSystem);
        for (const QLabel* label : trays.rowWidget(id)->findChildren<QLabel*>()) {
            // Drawn in the grey it was given, not in the list's near-black text colour.
            if (label->text() == "Built-in") {
                EXPECT_EQ(label->palette().color(label->foregroundRole()), Theme::tertiary());
            }
        }
    }
    EXPECT_EQ(rowTexts(trays, "default::tray_lab"), QStringList { "R&D <b>Lab</b>" }) << "shown as typed";

    click(rowControl(trays, "invoice", "Edit Tray"));
    ASSERT_TRUE(store().editingTray());
    EXPECT_EQ(store().editingTray()->name, "Invoice Tray") << "a system tray's pencil opens its sheet";
    click(&tab.addTrayButton());
    EXPECT_TRUE(store().showAddTraySheet());

    click(rowControl(trays, "default::tray_lab", "Delete Tray"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "nothing asks first";
    ASSERT_TRUE(QTest::qWaitFor([&] { return trays.ids().size() == 5; }));
    EXPECT_EQ(harness.database().loadTrays("default").size(), 5);
    EXPECT_EQ(store().bannerError(), std::nullopt);
}

TEST_F(WorkspacesAndTraysTabTest, WorkspacesOpenTheirSheetAndEvenTheBuiltInOnesDeleteAtOnce)
{
    const KeyedRowList& workspaces = tab.workspaceList();
    ASSERT_EQ(workspaces.ids(), (QStringList { "personal", "work" }));
    click(&tab.addWorkspaceButton());
    EXPECT_TRUE(store().showAddWorkspaceSheet());
    click(rowControl(workspaces, "work", "Edit Workspace"));
    EXPECT_EQ(store().editingWorkspace(), store().workspaces().last());
    EXPECT_EQ(askedWhenRaised, (QList<bool> { false, true })) << "the main window comes up before its sheet";

    for (const QString& id : { QStringLiteral("personal"), QStringLiteral("work") }) {
        click(rowControl(workspaces, id, "Delete Workspace"));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !workspaces.ids().contains(id); }));
    }
    EXPECT_TRUE(harness.database().loadWorkspaces().isEmpty());
    EXPECT_TRUE(tab.addWorkspaceButton().isVisible()) << "an empty list keeps its header and add button";
    test::saveScreenshot(tab, QStringLiteral("settings-workspaces-and-trays-no-workspaces"));
}

TEST_F(WorkspacesAndTraysTabTest, SwitchingTheActiveDeskElsewhereRetitlesAndRefillsTheTrays)
{
    EXPECT_EQ(tab.trayTitle().text(), "Trays on Main Desk");
    switchDesk(otherDesk);
    EXPECT_EQ(tab.trayTitle().text(), "Trays on Team Desk");
    EXPECT_EQ(tab.trayList().ids().first(), otherDesk + "::in_tray");
    EXPECT_EQ(tab.trayList().ids().last(), otherDesk + "::tray_lab");

    // A tray renamed elsewhere redraws its row alone.
    QWidget* untouched = tab.trayList().rowWidget(otherDesk + "::ticket");
    QList<DeskTray> renamed = store().trays();
    renamed[1].name = QStringLiteral("Bills");
    store().setTrays(renamed);
    EXPECT_EQ(rowTexts(tab.trayList(), renamed[1].id).first(), "Bills");
    EXPECT_EQ(tab.trayList().rowWidget(otherDesk + "::ticket"), untouched);
}

TEST_F(WorkspacesAndTraysTabTest, TabReachesEveryControlAndArrowsMoveThroughBothLists)
{
    tab.activateWindow();
    tab.addWorkspaceButton().setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab.addWorkspaceButton().hasFocus(); }));
    QStringList reached;
    for (int step = 0; step < 14; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        reached.append(focused ? focused->accessibleName() : QString());
    }
    EXPECT_EQ(reached,
        (QStringList { "Workspaces", "Edit Workspace", "Delete Workspace", "Edit Workspace",
            "Delete Workspace", "Add Tray", "Trays", "Edit Tray", "Edit Tray", "Edit Tray", "Edit Tray",
            "Edit Tray", "Edit Tray", "Delete Tray" }));

    for (KeyedRowList* list : { &tab.workspaceList(), &tab.trayList() }) {
        list->setFocus();
        list->setCurrentRow(0);
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(list->currentRow(), 1) << list->accessibleName().toStdString();
    }
}

TEST_F(WorkspacesAndTraysTabTest, Screenshot)
{
    test::saveScreenshot(tab, QStringLiteral("settings-workspaces-and-trays"));
    switchDesk(otherDesk);
    const QImage shot = test::saveScreenshot(tab, QStringLiteral("settings-workspaces-and-trays-team-desk"));
    EXPECT_GT(test::paintedPixelCount(shot), 0);
}

TEST_F(WorkspacesAndTraysTabTest, InTheSettingsWindow)
{
    SettingsWindow window(&store());
    window.tabs()->setCurrentIndex(2);
    auto* shown = window.tabs()->currentWidget()->findChild<WorkspacesAndTraysTab*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->trayTitle().text(), "Trays on Main Desk");
    test::saveScreenshot(window, QStringLiteral("settings-window-workspaces-and-trays"));
}

// A team member sees the team's trays and workspaces locked, cannot add a tray to the team's desk, and
// a sheet opened some other way for a shared tray says why it saves nothing.
TEST_F(WorkspacesAndTraysTabTest, AMemberIsOfferedNoChangeToWhatTheTeamShares)
{
    harness.settings()->setValue(QStringLiteral("kaplo.team.sharedRecords"),
        teamMerge::encoded(teamMerge::SharedRecordIDs { "org-1", { otherDesk }, { "work" }, {}, {}, {} }));
    store().setTeamSession(test::teamSession(QStringLiteral("http://127.0.0.1:9"), "tok", TeamRole::member));
    switchDesk(otherDesk);
    const KeyedRowList& trays = tab.trayList();
    for (const QString& id : trays.ids()) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(rowControl(trays, id, "Edit Tray"), nullptr);
        EXPECT_EQ(rowControl(trays, id, "Delete Tray"), nullptr);
        EXPECT_NE(trays.rowWidget(id)->findChild<QLabel*>("adminManagedLock"), nullptr);
    }
    EXPECT_FALSE(tab.addTrayButton().isEnabled());
    EXPECT_EQ(tab.addTrayButton().toolTip(), MailStore::teamAdminOnlyMessage());
    const KeyedRowList& workspaces = tab.workspaceList();
    EXPECT_EQ(rowControl(workspaces, "work", "Edit Workspace"), nullptr);
    EXPECT_NE(rowControl(workspaces, "personal", "Edit Workspace"), nullptr) << "not the team's";
    test::saveScreenshot(tab, QStringLiteral("settings-trays-member"));

    AddTraySheet sheet(store(), store().trays().last());
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    const QLabel* refusal = sheet.findChild<QLabel*>("sheetRefusal");
    ASSERT_NE(refusal, nullptr);
    EXPECT_TRUE(refusal->isVisible());
    EXPECT_EQ(refusal->text(), MailStore::teamAdminOnlyMessage());
    EXPECT_FALSE(sheet.saveButton().isEnabled());
    test::saveScreenshot(sheet, QStringLiteral("sheet-tray-member"));
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_FALSE(sheet.isVisible()) << "Return is Cancel";

    // Back on the user's own desk, its trays are theirs.
    switchDesk(QStringLiteral("default"));
    EXPECT_NE(rowControl(tab.trayList(), "default::tray_lab", "Delete Tray"), nullptr);
    EXPECT_TRUE(tab.addTrayButton().isEnabled());
}

}  // namespace
}  // namespace kaplo
