// The team session as the sign-in forms, the team settings and start-up drive it, against a local team
// server: what is stored where, what a restart restores, what a failed or a second sign-in leaves,
// sign-out, invites, member changes, and the event stream's merges.

#include "State/MailStore.h"

#include "State/TeamSupport.h"
#include "Storage/MailDatabase.h"
#include "support/MailStoreHarness.h"
#include "support/MailStoreTestPeer.h"
#include "support/StoreTasks.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using test::LocalHttpServer;
using test::MailStoreHarness;
using test::requestsTo;
using test::ScriptedHttpResponse;
using namespace std::chrono_literals;

constexpr QLatin1StringView metaKey { "kaplo.team.sessionMeta" };

MailStoreTimings quickTimings()
{
    MailStoreTimings timings;
    timings.teamEvents.waitAfterRefusal = 50ms;
    timings.teamEvents.waitAfterFailure = 50ms;
    return timings;
}

TeamSyncPayload snapshotWithDesk()
{
    TeamSyncPayload payload;
    payload.desks = { Desk { "desk_team", "Team Desk", "person.3", "#10B981", true, 3 } };
    payload.members = { TeamMemberSummary { "u-ann", "Ann Lee", "ann@example.com", TeamRole::member } };
    return payload;
}

class TeamSessions : public ::testing::Test {
protected:
    TeamSessions()
    {
        server.route("GET", "/v1/sync", test::snapshotReply(snapshotWithDesk()));
        server.route("GET", "/v1/invites", test::invitesReply({}));
        server.route("GET", "/v1/events", ScriptedHttpResponse::eventStream());
    }

    TeamSession session(const QString& token, TeamRole role = TeamRole::member) const
    {
        return test::teamSession(server.url(), token, role);
    }

    // Signs in through the login form's operation with the server's reply for `signedIn`.
    void logIn(const TeamSession& signedIn)
    {
        server.enqueue(test::signInReply(signedIn));
        const auto awaited = test::await(store().teamLogin(server.url() + "/", "ann@example.com", "pw"));
        ASSERT_FALSE(awaited.error);
    }

    qsizetype syncCount() const { return requestsTo(server, "/v1/sync").size(); }

    MailStore& store() { return harness.store(); }

    LocalHttpServer server;
    MailStoreHarness harness { quickTimings() };
};

TEST_F(TeamSessions, SignInKeepsTheTokenOnlyInTheTokenStoreAndARestartRestoresIt)
{
    logIn(session("tok-1"));

    EXPECT_EQ(store().teamSession(), session("tok-1"));
    const auto login = requestsTo(server, "/v1/auth/login");
    ASSERT_EQ(login.size(), 1);
    EXPECT_EQ(login[0].jsonObject(), (QJsonObject { { "email", "ann@example.com" }, { "password", "pw" } }));
    EXPECT_EQ(requestsTo(server, "/v1/sync").value(0).header("Authorization"), "Bearer tok-1");
    // The merge ran before the stream started.
    EXPECT_EQ(store().desks().size(), harness.database().loadDesks().size());
    EXPECT_TRUE(harness.database().loadDesks().contains(snapshotWithDesk().desks[0]));
    ASSERT_TRUE(server.waitForStreams(1));
    EXPECT_EQ(requestsTo(server, "/v1/events").value(0).header("Authorization"), "Bearer tok-1");

    const QJsonObject stored = json::parse(harness.settings()->value(metaKey).toByteArray()).toObject();
    TeamSession withoutToken = session("");
    EXPECT_EQ(stored, toJson(withoutToken));
    EXPECT_EQ(harness.teamTokens().load(), "tok-1");

    harness.restart();
    ASSERT_TRUE(test::runToEnd(MailStoreTestPeer::restoreTeamSession(store())));
    EXPECT_EQ(store().teamSession(), session("tok-1"));
}

TEST_F(TeamSessions, AStoredSessionWithoutAUsableTokenOrReadableFieldsRestoresNothing)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> meta;
        std::optional<QString> token;
    };
    const QByteArray goodMeta = json::serialize(toJson(session("")));
    const Case cases[] = {
        { "nothing stored", std::nullopt, QString("tok") },
        { "token missing", goodMeta, std::nullopt },
        { "token empty", goodMeta, QString() },
        { "fields unreadable", QByteArray(R"({"serverURL":"x"})"), QString("tok") },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        {
            const auto settings = harness.settings();
            settings->remove(metaKey);
            if (row.meta)
                settings->setValue(metaKey, *row.meta);
        }
        harness.teamTokens().remove();
        if (row.token)
            harness.teamTokens().save(session(*row.token));
        harness.restart();

        ASSERT_TRUE(test::runToEnd(MailStoreTestPeer::restoreTeamSession(store())));
        EXPECT_EQ(store().teamSession(), std::nullopt);
        // What was stored stays for a later version or a later sign-in.
        EXPECT_EQ(harness.settings()->value(metaKey).toByteArray(), row.meta.value_or(QByteArray()));
    }
}

TEST_F(TeamSessions, AFailedSignInKeepsTheEarlierSessionAndStreamAndASecondOneReplacesThem)
{
    logIn(session("tok-1"));
    ASSERT_TRUE(server.waitForStreams(1));

    server.enqueue(ScriptedHttpResponse::json(401, R"({"error":"Wrong e-mail or password."})"));
    const auto failed = test::await(store().teamLogin(server.url(), "bob@example.com", "bad"));
    const std::optional<TeamSyncError> error = failed.errorAs<TeamSyncError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->status(), 401);
    EXPECT_EQ(error->userMessage(), "Wrong e-mail or password.");
    EXPECT_EQ(store().teamSession(), session("tok-1"));
    EXPECT_EQ(harness.teamTokens().load(), "tok-1");
    EXPECT_FALSE(server.waitForStreamClosedByClient(0, 200ms));

    const TeamSession bob = test::teamSession(server.url(), "tok-2", TeamRole::admin, "u-bob");
    logIn(bob);
    EXPECT_EQ(store().teamSession(), bob);
    EXPECT_EQ(harness.teamTokens().load(), "tok-2");
    EXPECT_TRUE(server.waitForStreamClosedByClient(0));
    ASSERT_TRUE(server.waitForStreams(2));
    EXPECT_EQ(requestsTo(server, "/v1/events").value(1).header("Authorization"), "Bearer tok-2");
}

TEST_F(TeamSessions, RegisteringAndResettingSignInAsLoggingInDoes)
{
    server.enqueue(test::signInReply(session("tok-r")));
    ASSERT_FALSE(test::await(store().teamRegister(server.url(), "Ann Lee", "ann@example.com", "pw",
                                 QString("Lee & Co"), std::nullopt))
                     .error);
    EXPECT_EQ(requestsTo(server, "/v1/auth/register").value(0).jsonObject(),
        (QJsonObject { { "name", "Ann Lee" }, { "email", "ann@example.com" }, { "password", "pw" },
            { "orgName", "Lee & Co" } }));
    EXPECT_EQ(harness.teamTokens().load(), "tok-r");

    server.enqueue(test::signInReply(session("tok-p")));
    ASSERT_FALSE(
        test::await(store().teamResetPassword(server.url(), "ann@example.com", "123456", "new")).error);
    EXPECT_EQ(store().teamSession(), session("tok-p"));
    EXPECT_EQ(syncCount(), 2);

    server.enqueue(ScriptedHttpResponse::json(200, R"({"ok":true,"emailSent":true})"));
    EXPECT_EQ(test::await(store().teamForgotPassword(server.url(), "ann@example.com")).value, true);
}

TEST_F(TeamSessions, SigningOutStopsTheStreamForgetsTheSessionAndSendsNothing)
{
    logIn(session("tok-1", TeamRole::admin));
    ASSERT_TRUE(server.waitForStreams(1));
    store().setTeamInvites({ test::invite("c1", "bo@example.com", "Bo") });
    const qsizetype requestsBefore = server.requests().size();

    store().teamLogout();

    EXPECT_EQ(store().teamSession(), std::nullopt);
    EXPECT_TRUE(store().teamMembers().isEmpty());
    EXPECT_TRUE(store().teamInvites().isEmpty());
    EXPECT_FALSE(harness.settings()->contains(metaKey));
    EXPECT_TRUE(test::waitUntil([&] { return !harness.teamTokens().load(); }));
    EXPECT_TRUE(server.waitForStreamClosedByClient(0));
    EXPECT_EQ(server.requests().size(), requestsBefore);
    // What the merges wrote stays.
    EXPECT_TRUE(harness.database().loadDesks().contains(snapshotWithDesk().desks[0]));
}

TEST_F(TeamSessions, InvitesNeedASessionAndRefreshTheListBesideTheOneCreated)
{
    const auto refused = test::await(store().teamCreateInvite("bo@example.com", "Bo", TeamRole::member, {}));
    const std::optional<TeamSyncError> error = refused.errorAs<TeamSyncError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->status(), 401);
    EXPECT_EQ(error->userMessage(), "Sign in to your Team Server first.");
    EXPECT_TRUE(server.requests().isEmpty());

    store().setTeamSession(session("tok-1", TeamRole::admin));
    TeamInvite created = test::invite("INV-1", "bo@example.com", "Bo");
    created.deskIDs = { "desk_team" };
    created.inviteURL = "https://team.example/i/INV-1";
    created.emailSent = true;
    const TeamInvite older = test::invite("INV-0", "cy@example.com", "Cy");
    server.enqueue(ScriptedHttpResponse::json(
        200, QJsonDocument(QJsonObject { { "invite", toJson(created) } }).toJson()));
    server.route("GET", "/v1/invites", test::invitesReply({ older, created }));

    const auto awaited
        = test::await(store().teamCreateInvite("bo@example.com", "Bo", TeamRole::member, { "desk_team" }));
    EXPECT_EQ(awaited.value, created);
    EXPECT_EQ(requestsTo(server, "/v1/invites").value(0).jsonObject(),
        (QJsonObject { { "email", "bo@example.com" }, { "name", "Bo" }, { "role", "member" },
            { "deskIDs", QJsonArray { "desk_team" } } }));
    EXPECT_EQ(store().teamInvites(), (QList<TeamInvite> { older, created }));
}

TEST_F(TeamSessions, MemberChangesGoToTheServerThenMergeAndARefusalGoesToTheBanner)
{
    const TeamMemberSummary bo { "u-bo", "Bo", "bo@example.com", TeamRole::member };
    ASSERT_TRUE(test::runToEnd(store().teamRemoveMember(bo)));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(store().bannerError(), std::nullopt);

    store().setTeamSession(session("tok-1", TeamRole::admin));
    server.route("PATCH", "/v1/members/u-bo", ScriptedHttpResponse::json(200, R"({"ok":true})"));
    ASSERT_TRUE(test::runToEnd(store().teamUpdateMemberRole(bo, TeamRole::admin)));
    EXPECT_EQ(
        requestsTo(server, "/v1/members/u-bo").value(0).jsonObject(), (QJsonObject { { "role", "admin" } }));
    EXPECT_EQ(syncCount(), 1);
    EXPECT_EQ(store().teamMembers(), snapshotWithDesk().members);

    server.route(
        "DELETE", "/v1/members/u-bo", ScriptedHttpResponse::json(403, R"({"error":"Admins only."})"));
    ASSERT_TRUE(test::runToEnd(store().teamRemoveMember(bo)));
    EXPECT_EQ(store().bannerError(), "Admins only.");
    EXPECT_EQ(syncCount(), 1);
}

TEST_F(TeamSessions, EveryStreamEventButConnectedStartsOneMerge)
{
    store().setTeamSession(session("tok-1"));
    MailStoreTestPeer::startTeamEventStream(store());
    ASSERT_TRUE(server.waitForStreams(1));

    server.sendChunk(0, "event: connected\ndata: {}\n\n");
    QTest::qWait(300);
    EXPECT_EQ(syncCount(), 0);

    server.sendChunk(0, "event: desk.updated\ndata: {\"id\":\"desk_team\"}\n\n");
    EXPECT_TRUE(test::waitUntil([&] { return syncCount() == 1; }));
    EXPECT_TRUE(test::waitUntil([&] { return !store().isTeamSyncing(); }));
    QTest::qWait(200);
    EXPECT_EQ(syncCount(), 1);
    EXPECT_TRUE(harness.database().loadDesks().contains(snapshotWithDesk().desks[0]));

    // Destroying the store ends the stream.
    harness.destroyStore();
    EXPECT_TRUE(server.waitForStreamClosedByClient(0));
}

}  // namespace
}  // namespace kaplo
