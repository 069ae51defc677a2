// The desk switcher and the sidebar of a team member's window after signing in: a private desk keeps
// its "Private Desk" line, the team's desk counts the team once each, and nothing the team shares is
// offered for editing.

#include "Views/Desk/DeskSwitcherHeader.h"
#include "Views/Desk/SidebarView.h"

#include "State/TeamSupport.h"
#include "Views/Look/MotionPreference.h"
#include "support/LocalHttpServer.h"
#include "support/MailStoreHarness.h"
#include "support/gui/Screenshots.h"

#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using test::LocalHttpServer;
using test::ScriptedHttpResponse;

const QString teamDeskID = QStringLiteral("desk_team");

TeamSyncPayload teamSnapshot()
{
    TeamSyncPayload snapshot;
    snapshot.members = { TeamMemberSummary { "u-ann", "Ann Lee", "ann@example.com", TeamRole::admin },
        TeamMemberSummary { "u-bob", "Bob Stone", "bob@example.com", TeamRole::member } };
    snapshot.desks = { Desk { teamDeskID, "Support Desk", "person.2", "#7C3AED", true, 2 } };
    snapshot.trays = DeskTray::defaultTrays(teamDeskID);
    snapshot.trays.append(DeskTray {
        teamDeskID + "::tray_vip", teamDeskID, "VIP", "star.fill", "#DB2777", TrayKind::custom, 5, false });
    return snapshot;
}

class TeamDesksWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MotionPreference::instance().overrideReduceMotion(true);
        server.route("POST", "/v1/auth/login",
            test::signInReply(test::teamSession(
                server.url(), QStringLiteral("tok"), TeamRole::member, QStringLiteral("u-bob"))));
        server.route("GET", "/v1/sync", test::snapshotReply(teamSnapshot()));
        server.route("GET", "/v1/events", ScriptedHttpResponse::eventStream());
        store.setDesks(harness.database().loadDesks());
        sidebar.resize(SidebarView::idealWidth, 560);
        sidebar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sidebar));
    }
    void TearDown() override { MotionPreference::instance().overrideReduceMotion(std::nullopt); }

    // Picks a desk from the switcher's menu as a user does: a click opens it, a click on the desk.
    void chooseDesk(const QString& name)
    {
        QMenu& menu = sidebar.switcher().deskMenu();
        QTimer::singleShot(0, &menu, [&menu, name] {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
            for (QAction* action : menu.actions()) {
                if (action->text() == name) {
                    // The choice rebuilds the menu: its actions are gone after the click.
                    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
                    return;
                }
            }
        });
        QTest::mouseClick(&sidebar.switcher(), Qt::LeftButton);
    }

    LocalHttpServer server;
    test::MailStoreHarness harness;
    MailStore& store = harness.store();
    SidebarView sidebar { store, [] {} };
};

TEST_F(TeamDesksWindowTest, APrivateDeskStaysPrivateAfterSigningInAndTheTeamDeskCountsTheTeam)
{
    test::await(store.createDesk("My Notes", "house", "#059669", false));
    ASSERT_EQ(store.activeDesk().name, QStringLiteral("My Notes"));
    EXPECT_EQ(sidebar.switcher().accessibleDescription(), QStringLiteral("Private Desk"));

    test::await(store.teamLogin(server.url(), "bob@example.com", "bobs horse"));
    ASSERT_TRUE(store.teamSession());
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.desks().size() == 3; }, 10'000));
    EXPECT_EQ(store.activeDesk().name, QStringLiteral("My Notes"));
    EXPECT_EQ(sidebar.switcher().accessibleDescription(), QStringLiteral("Private Desk"));
    test::saveScreenshot(sidebar, QStringLiteral("team-private-desk-after-sign-in"));

    chooseDesk(QStringLiteral("Support Desk"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.activeDeskID() == teamDeskID; }, 5'000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.deskMembers().size() == 2; }, 5'000));
    EXPECT_EQ(sidebar.switcher().accessibleDescription(), QStringLiteral("Shared · 2 people"));
    test::saveScreenshot(sidebar, QStringLiteral("team-shared-desk-member"));

    // A member's window offers no change to the team's desk or its trays.
    const QList<QAction*> entries = sidebar.switcher().deskMenu().actions();
    const auto edit = std::find_if(entries.cbegin(), entries.cend(),
        [](const QAction* action) { return action->text().startsWith(QStringLiteral("Edit ")); });
    ASSERT_NE(edit, entries.cend());
    EXPECT_FALSE((*edit)->isEnabled());
    EXPECT_EQ((*edit)->toolTip(), MailStore::teamAdminOnlyMessage());
    const std::unique_ptr<QMenu> trayMenu(sidebar.trayMenu(store.trays().last(), nullptr));
    for (const QAction* action : trayMenu->actions())
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();

    // Back on the private desk, everything is the user's again.
    chooseDesk(QStringLiteral("My Notes"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return store.activeDesk().name == QStringLiteral("My Notes")
                && sidebar.switcher().accessibleDescription() == QStringLiteral("Private Desk");
        },
        5'000));
    const QList<QAction*> ownEntries = sidebar.switcher().deskMenu().actions();
    EXPECT_TRUE(std::any_of(ownEntries.cbegin(), ownEntries.cend(), [](const QAction* action) {
        return action->text().startsWith(QStringLiteral("Edit ")) && action->isEnabled();
    }));
}

}  // namespace
}  // namespace kaplo
