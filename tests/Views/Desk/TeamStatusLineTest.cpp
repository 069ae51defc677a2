#include "Views/Desk/TeamStatusLine.h"

#include "State/TeamSupport.h"
#include "Views/Desk/SidebarView.h"
#include "support/MailStoreHarness.h"
#include "support/gui/Screenshots.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using namespace std::chrono_literals;

// The sidebar of an administrator signed in to a team server that goes away and comes back, as the
// server's replies script it: the foot of the sidebar says how the server stands and how many changes
// wait for it.
class TeamStatusLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session = test::teamSession(server.url(), QStringLiteral("token-ann"), TeamRole::admin);
        server.route("POST", "/v1/auth/login", test::signInReply(session));
        server.route("GET", "/v1/sync", test::snapshotReply({}));
        server.route("GET", "/v1/invites", test::invitesReply({}));
        server.route("GET", "/v1/events", test::ScriptedHttpResponse::eventStream());
        server.setDefaultResponse(serverDown);
        sidebar.resize(SidebarView::idealWidth, 520);
        sidebar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sidebar));
        line = sidebar.findChild<TeamStatusLine*>();
        ASSERT_NE(line, nullptr);
    }

    bool shows(const QString& text)
    {
        return QTest::qWaitFor([&] { return line->isVisible() && line->text() == text; }, 10'000);
    }

    const test::ScriptedHttpResponse serverDown = test::ScriptedHttpResponse::json(
        503, R"({"error":"The team server could not do this. Try again later."})");
    test::LocalHttpServer server;
    TeamSession session;
    test::MailStoreHarness harness;
    MailStore& store = harness.store();
    SidebarView sidebar { store, [] {} };
    TeamStatusLine* line = nullptr;
};

TEST_F(TeamStatusLineTest, ChangesWaitWhileTheServerIsAwayAndTheLineSaysSo)
{
    EXPECT_FALSE(line->isVisible()) << "nothing to say without a team";
    test::await(store.teamLogin(server.url(), "ann@example.com", "correct horse"));
    ASSERT_TRUE(store.teamSession());
    EXPECT_TRUE(shows(QStringLiteral("Team: connected")));

    // The server answers every change with 503: the desk waits, and the line counts it.
    test::await(store.createDesk("Billing", "doc.text", "#10B981", true));
    test::await(store.addCustomTray("Refunds", "tray", "#000000"));
    // The shared desk brings its built-in trays: each is a change that waits.
    ASSERT_GE(store.teamOutboxItems().size(), 2);
    EXPECT_TRUE(
        shows(QStringLiteral("Team server away · %1 changes waiting").arg(store.teamOutboxItems().size())));
    test::saveScreenshot(sidebar, QStringLiteral("sidebar-team-away-changes-waiting"));

    // Back again: the changes go, oldest first.
    server.setDefaultResponse(test::ScriptedHttpResponse::json(200, R"({"ok":true})"));
    test::await(store.flushTeamOutbox());
    EXPECT_TRUE(shows(QStringLiteral("Team: connected")));
    QStringList puts;
    for (const test::RecordedHttpRequest& request : server.requests()) {
        if (request.method == "PUT")
            puts.append(QString::fromLatin1(request.target).section(u'/', 0, 2));
    }
    ASSERT_GE(puts.size(), 2);
    EXPECT_EQ(puts.first(), "/v1/desks");
    EXPECT_EQ(puts.last(), "/v1/trays");
    test::saveScreenshot(sidebar, QStringLiteral("sidebar-team-connected"));

    // Signed out with a change still waiting: it stays, and the line says why it is not going.
    server.setDefaultResponse(serverDown);
    test::await(store.addCustomTray("Disputes", "tray", "#000000"));
    EXPECT_TRUE(shows(QStringLiteral("Team server away · 1 change waiting")));
    store.teamLogout();
    EXPECT_TRUE(shows(QStringLiteral("Team: signed out · 1 change waiting")));
    test::saveScreenshot(sidebar, QStringLiteral("sidebar-team-signed-out-change-waiting"));
}

}  // namespace
}  // namespace kaplo
