// Who may make which call, and what bad input gets, through the server's calls without HTTP.

#include "TeamServer/TeamServerWorld.h"

#include <QDateTime>
#include <QFile>

namespace kaplo::test {
namespace {

using World = TeamServerWorld;

enum class Caller { admin, member, otherTeam, none };

struct AccessRow {
    QByteArray method;
    QByteArray target;
    QJsonObject body;
    int admin;
    int member;
    int otherTeam;  // a member (admin) of team B, calling with team A's ids
};

QJsonObject rule(const QString& id, const QString& deskID)
{
    return { { "id", id }, { "deskID", deskID }, { "senderPattern", "@billing.example" },
        { "targetEnvironment", "desk" }, { "createdAt", 0 } };
}

QJsonObject signature(const QString& deskID)
{
    return { { "title", "Office" }, { "deskID", deskID }, { "template", "minimal" },
        { "accentColorHex", "#000000" }, { "fullName", "Ann" }, { "jobTitle", "" }, { "companyName", "" },
        { "email", "" }, { "phone", "" }, { "website", "" }, { "address", "" }, { "footerNote", "" },
        { "updatedAt", 1'790'000'000 } };
}

const QString accountID = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");

// Team B's admin names team A's records by their ids: a record call either finds nothing in team B (404)
// or, for an upsert whose desk is A's, finds no such desk (404); a desk or workspace upsert makes B's own.
QList<AccessRow> accessRows()
{
    const QJsonObject workspace { { "id", "w1" }, { "name", "Clients" }, { "colorHex", "#111111" },
        { "iconName", "folder" }, { "sortOrder", 0 } };
    return {
        { "GET", "/v1/sync", {}, 200, 200, 200 },
        { "GET", "/v1/events", {}, 200, 200, 200 },
        { "POST", "/v1/invites",
            { { "email", "new@a.example" }, { "name", "New" }, { "role", "member" },
                { "deskIDs", QJsonArray { "d1" } } },
            200, 403, 404 },
        { "GET", "/v1/invites", {}, 200, 403, 200 },
        { "PATCH", "/v1/members/MEMBER", { { "role", "admin" } }, 200, 403, 404 },
        { "DELETE", "/v1/members/MEMBER", {}, 200, 403, 404 },
        { "PUT", "/v1/desks/d1", TeamServerWorld::desk("d1"), 200, 403, 200 },
        { "DELETE", "/v1/desks/d2", {}, 200, 403, 404 },
        { "PUT", "/v1/workspaces/w1", workspace, 200, 403, 200 },
        { "PUT", "/v1/trays/t1", TeamServerWorld::tray("t1", "d1"), 200, 403, 404 },
        { "DELETE", "/v1/trays/t1", {}, 200, 403, 404 },
        { "PUT", "/v1/rules/r1", rule("r1", "d1"), 200, 403, 404 },
        { "DELETE", "/v1/rules/r0", {}, 200, 403, 404 },
        { "PUT", "/v1/accounts/" + accountID.toLatin1(), TeamServerWorld::account("d1", "pw"), 200, 403,
            404 },
        { "PUT", "/v1/signatures/s1", signature("d1"), 200, 403, 404 },
        { "DELETE", "/v1/signatures/s0", {}, 200, 403, 404 },
        { "PUT", "/v1/workflows/INBOX%2F7", TeamServerWorld::workflow("d1"), 200, 200, 404 },
        { "PUT", "/v1/workflows/INBOX%2F8", TeamServerWorld::workflow("d2"), 200, 403, 404 },
    };
}

class TeamServerAccess : public ::testing::TestWithParam<TeamBackend> {
protected:
    void SetUp() override { KAPLO_REQUIRE_TEAM_BACKEND(GetParam()); }
};

TEST_P(TeamServerAccess, EveryCallForAnAdminAMemberAnotherTeamAndNoToken)
{
    for (const AccessRow& row : accessRows()) {
        World world(GetParam());
        world.buildTeams();
        // Records that the deletes name.
        world.put(world.adminToken, "/v1/rules/r0", rule("r0", "d1"));
        world.put(world.adminToken, "/v1/signatures/s0", signature("d1"));
        const QByteArray target = QByteArray(row.target).replace("MEMBER", world.memberID.toUtf8());
        const QByteArray body = row.body.isEmpty() ? QByteArray() : jsonText(row.body);
        const auto snapshotOfA = [&] { return world.call("GET", "/v1/sync", world.adminToken).body; };
        // The refused callers first, so that each finds the world as built; the admin last.
        for (const Caller caller : { Caller::none, Caller::member, Caller::otherTeam, Caller::admin }) {
            const QByteArray before = snapshotOfA();
            const std::optional<QString> token = caller == Caller::admin ? std::optional(world.adminToken)
                : caller == Caller::member                               ? std::optional(world.memberToken)
                : caller == Caller::otherTeam                            ? std::optional(world.otherToken)
                                                                         : std::nullopt;
            const int expected = caller == Caller::admin ? row.admin
                : caller == Caller::member               ? row.member
                : caller == Caller::otherTeam            ? row.otherTeam
                                                         : 401;
            const TeamReply reply = world.call(row.method, target, token, body);
            SCOPED_TRACE(QStringLiteral("%1 %2 as caller %3: %4")
                             .arg(QString::fromLatin1(row.method), QString::fromUtf8(target))
                             .arg(static_cast<int>(caller))
                             .arg(QString::fromUtf8(reply.body))
                             .toStdString());
            EXPECT_EQ(reply.status, expected);
            if (reply.status != 200) {
                // A refusal says why and changes nothing.
                EXPECT_FALSE(
                    json::ObjectReader(World::replyObject(reply)).required<QString>("error").isEmpty());
                EXPECT_EQ(snapshotOfA(), before);
            }
            if (caller == Caller::otherTeam) {
                EXPECT_EQ(snapshotOfA(), before) << "team B changed team A";
                EXPECT_FALSE(reply.body.contains("ann@a.example")) << "team B saw team A";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, TeamServerAccess, ::testing::ValuesIn(everyTeamBackend),
    [](const auto& info) { return toString(info.param); });

class TeamServerCalls : public ::testing::TestWithParam<TeamBackend> {
protected:
    void SetUp() override
    {
        KAPLO_REQUIRE_TEAM_BACKEND(GetParam());
        world.emplace(GetParam());
        world->buildTeams();
    }
    std::optional<World> world;
};

TEST_P(TeamServerCalls, BadInputGetsAClearErrorAndChangesNothing)
{
    QJsonObject wrongType = World::desk("d1");
    wrongType["isShared"] = "yes";
    const struct {
        QByteArray method;
        QByteArray target;
        QByteArray body;
        int status;
        const char* error;
    } rows[] = {
        { "PUT", "/v1/desks/d1", jsonText(wrongType), 400, "\"isShared\" should be" },
        { "PUT", "/v1/desks/d1", "[1, 2]", 400, "could not be read" },
        { "PUT", "/v1/desks/d1", "", 400, "not valid JSON" },
        { "PUT", "/v1/desks/d1", "{\"id\": \"d1\"", 400, "not valid JSON" },
        { "PUT", "/v1/desks/d1", "{\"id\": null}", 400, "\"id\" is missing" },
        { "PUT", "/v1/desks/d1", jsonText(World::desk("d9")), 400, "does not match its address" },
        { "PUT", "/v1/accounts/6f9619ff-8b86-d011-b42d-00c04fc964ff", jsonText(World::account("d1", "pw")),
            400, "UUID" },
        { "PUT", "/v1/trays/t9", jsonText(World::tray("t9", "nowhere")), 404, "no shared desk" },
        { "DELETE", "/v1/desks/nowhere", "", 404, "Not found" },
        { "PATCH", "/v1/members/nobody", "{\"role\": \"admin\"}", 404, "no such member" },
        { "PATCH", "/v1/members/" + world->memberID.toUtf8(), "{\"role\": \"owner\"}", 400, "\"role\"" },
        { "DELETE", "/v1/desks/../members/" + world->memberID.toUtf8(), "", 404, "Not found" },
        { "DELETE", "/v1/desks/d1/trays", "", 404, "Not found" },
        { "DELETE", "/v1/desks/%2e%2e", "", 404, "Not found" },
        { "DELETE", "/v1/desks/%FF", "", 404, "Not found" },
        { "DELETE", "/v1/desks/", "", 404, "Not found" },
        { "GET", "/v1/desks/d1", "", 405, "method" },
        { "POST", "/v1/sync", "", 405, "method" },
        { "POST", "/v1/auth/login", "{\"email\": 5, \"password\": \"x\"}", 400, "\"email\" should be" },
        { "POST", "/v1/auth/register",
            "{\"name\": \"Z\", \"email\": \"z@a.example\", \"password\": \"short\", \"orgName\": \"Z\"}", 400,
            "8 characters" },
        { "POST", "/v1/auth/register",
            "{\"name\": \"Z\", \"email\": \"no-at-sign\", \"password\": \"long enough\", \"orgName\": \"Z\"}",
            400, "valid e-mail" },
    };
    const QByteArray before = world->call("GET", "/v1/sync", world->adminToken).body;
    for (const auto& row : rows) {
        const TeamReply reply = world->call(row.method, row.target, world->adminToken, row.body);
        SCOPED_TRACE((row.method + " " + row.target + " " + row.body).toStdString());
        EXPECT_EQ(reply.status, row.status);
        const QString error = json::ObjectReader(World::replyObject(reply)).required<QString>("error");
        EXPECT_TRUE(error.contains(QString::fromUtf8(row.error), Qt::CaseInsensitive)) << error.toStdString();
    }
    EXPECT_EQ(world->call("GET", "/v1/sync", world->adminToken).body, before);
}

TEST_P(TeamServerCalls, AMemberSeesTheDesksOfTheInviteAndTheSecretsOfTheirAccountsOnly)
{
    world->put(world->adminToken, "/v1/accounts/" + accountID.toLatin1(), World::account("d1", "s3cr3t-d1"));
    world->put(world->adminToken, "/v1/accounts/0F9619FF-8B86-D011-B42D-00C04FC964FF",
        World::account("d2", "s3cr3t-d2"));
    const TeamReply reply = world->call("GET", "/v1/sync", world->memberToken);
    ASSERT_EQ(reply.status, 200);
    const auto snapshot = fromJson<TeamSyncPayload>(World::replyObject(reply));
    ASSERT_EQ(snapshot.desks.size(), 1);
    EXPECT_EQ(snapshot.desks.at(0).id, "d1");
    ASSERT_EQ(snapshot.trays.size(), 1);
    EXPECT_EQ(snapshot.trays.at(0).id, "t1");
    ASSERT_EQ(snapshot.workflows.size(), 1);
    EXPECT_EQ(snapshot.workflows.at(0).messageID, "INBOX/7");
    ASSERT_EQ(snapshot.accounts.size(), 1);
    EXPECT_EQ(snapshot.accounts.at(0).secret, "s3cr3t-d1");
    EXPECT_EQ(snapshot.members.size(), 2);

    // The admin sees both desks; the secrets lie sealed on disk.
    const auto everything
        = fromJson<TeamSyncPayload>(World::replyObject(world->call("GET", "/v1/sync", world->adminToken)));
    EXPECT_EQ(everything.desks.size(), 2);
    EXPECT_EQ(everything.accounts.size(), 2);
    const auto stored = world->store->query("SELECT body, sealed_secret FROM records");
    while (stored->step()) {
        EXPECT_FALSE(stored->view(0).toByteArray().contains("s3cr3t"));
        if (!stored->isNull(1)) {
            EXPECT_FALSE(stored->view(1).toByteArray().contains("s3cr3t"));
        }
    }
    if (GetParam() == TeamBackend::sqlite) {
        for (const QString& name : { QStringLiteral("team.sqlite"), QStringLiteral("team.sqlite-wal") }) {
            QFile file(world->folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_FALSE(file.readAll().contains("s3cr3t")) << name.toStdString();
        }
    }
    EXPECT_EQ(QFile::permissions(world->folder.filePath(QStringLiteral("secret.key"))),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
}

TEST_P(TeamServerCalls, AResetOrARemovalEndsTheTokensOfThatUser)
{
    const std::optional<QString> code = world->service->issueResetCode(QStringLiteral("MAX@a.example"));
    ASSERT_TRUE(code);
    const QByteArray wrong = jsonText(
        { { "email", "max@a.example" }, { "code", "000000" }, { "newPassword", "another horse" } });
    if (*code != "000000") {
        EXPECT_EQ(world->call("POST", "/v1/auth/reset-password", std::nullopt, wrong).status, 400);
    }
    const TeamReply reset = world->call("POST", "/v1/auth/reset-password", std::nullopt,
        jsonText({ { "email", "max@a.example" }, { "code", *code }, { "newPassword", "another horse" } }));
    ASSERT_EQ(reset.status, 200) << reset.body.constData();
    EXPECT_EQ(world->call("GET", "/v1/sync", world->memberToken).status, 401);
    const QString newToken = json::ObjectReader(World::replyObject(reset)).required<QString>("token");
    EXPECT_EQ(world->call("GET", "/v1/sync", newToken).status, 200);
    // The code is used up.
    EXPECT_EQ(world
                  ->call("POST", "/v1/auth/reset-password", std::nullopt,
                      jsonText({ { "email", "max@a.example" }, { "code", *code },
                          { "newPassword", "third horse" } }))
                  .status,
        400);

    EXPECT_EQ(
        world->call("DELETE", "/v1/members/" + world->memberID.toUtf8(), world->adminToken).status, 200);
    EXPECT_EQ(world->call("GET", "/v1/sync", newToken).status, 401);
    EXPECT_EQ(world
                  ->call("POST", "/v1/auth/login", std::nullopt,
                      jsonText({ { "email", "max@a.example" }, { "password", "another horse" } }))
                  .status,
        401);
}

// A client that guesses is slowed down and told how long to wait; the owner of the address, trying from
// elsewhere, gets in with the right password, and so does the guessing client once an admin clears it.
TEST_P(TeamServerCalls, AGuessingClientIsSlowedDownAndTheOwnerOfTheAddressStillGetsIn)
{
    const auto login = [&](const QString& email, const char* password, const QString& client) {
        return world->call("POST", "/v1/auth/login", std::nullopt,
            jsonText({ { "email", email }, { "password", password } }), client);
    };
    const QString ann = QStringLiteral("ann@a.example");
    const QString attacker = QStringLiteral("10.6.6.6");
    for (int attempt = 0; attempt < 10; ++attempt)
        EXPECT_EQ(login(ann, "wrong password", attacker).status, 401) << attempt;
    const TeamReply slowed = login(ann, "correct horse", attacker);
    // The first wait is 30 seconds from the tenth try, less the time the tenth one's check took.
    EXPECT_EQ(slowed.status, 429);
    ASSERT_TRUE(slowed.retryAfterSeconds);
    EXPECT_GT(*slowed.retryAfterSeconds, 0);
    EXPECT_LE(*slowed.retryAfterSeconds, 30);
    EXPECT_EQ(World::replyObject(slowed).value("error").toString(),
        QStringLiteral("Too many attempts. Try again in %1 seconds.").arg(*slowed.retryAfterSeconds));
    EXPECT_EQ(login(ann, "correct horse", QStringLiteral("10.0.0.7")).status, 200);

    // One client trying many addresses is slowed down for every address.
    const QString sprayer = QStringLiteral("10.9.9.9");
    for (int attempt = 0; attempt < 30; ++attempt)
        EXPECT_EQ(
            login(QStringLiteral("guess%1@a.example").arg(attempt), "wrong password", sprayer).status, 401);
    EXPECT_EQ(login(QStringLiteral("bea@b.example"), "correct horse", sprayer).status, 429);
    EXPECT_EQ(
        login(QStringLiteral("bea@b.example"), "correct horse", QStringLiteral("10.0.0.8")).status, 200);

    // The admin command forgives a client and every pair it is half of.
    EXPECT_EQ(world->service->forgetAttemptsOf(attacker), 2);
    EXPECT_EQ(login(ann, "correct horse", attacker).status, 200);
}

TEST_P(TeamServerCalls, AResetCodeTakesFiveTriesAndAFreshCodeStartsAfresh)
{
    const auto reset = [&](const QString& code, const QString& client) {
        return world
            ->call("POST", "/v1/auth/reset-password", std::nullopt,
                jsonText(
                    { { "email", "bea@b.example" }, { "code", code }, { "newPassword", "another horse" } }),
                client)
            .status;
    };
    const auto wrongCode = [](const QString& code, int offset) {
        return QStringLiteral("%1").arg((code.toInt() + 1 + offset) % 1'000'000, 6, 10, QLatin1Char('0'));
    };
    const QString first = *world->service->issueResetCode(QStringLiteral("bea@b.example"));
    for (int attempt = 0; attempt < 5; ++attempt)
        EXPECT_EQ(reset(wrongCode(first, attempt), QStringLiteral("10.0.0.%1").arg(attempt)), 400);
    EXPECT_EQ(reset(first, QStringLiteral("10.0.1.1")), 400);

    // The admin prints a fresh code: the owner, who tried before from the same place, resets with it.
    const QString fresh = *world->service->issueResetCode(QStringLiteral("bea@b.example"));
    EXPECT_EQ(reset(wrongCode(fresh, 0), QStringLiteral("10.0.1.1")), 400);
    EXPECT_EQ(reset(fresh, QStringLiteral("10.0.1.1")), 200);

    // The stored hash is keyed with the server's secret: a copy of the database alone does not reverse it.
    const QString third = *world->service->issueResetCode(QStringLiteral("bea@b.example"));
    const std::optional<teamserver::StoredResetCode> stored
        = world->store->resetCode(world->store->userByEmail(QStringLiteral("bea@b.example"))->id);
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->codeHash, teamserver::secretHash(third));
    EXPECT_EQ(stored->codeHash, world->secrets->codeHash(third));
}

// Invite codes are kept only as keyed hashes; those an older server kept in the clear are hashed when
// the server starts, and still let their invitee in.
TEST_P(TeamServerCalls, InviteCodesAreKeptOnlyAsKeyedHashes)
{
    const QString code
        = world->invite(world->adminToken, QStringLiteral("kim@a.example"), QStringLiteral("member"), {});
    const auto rows
        = world->store->query("SELECT code, code_hash FROM invites WHERE email = 'kim@a.example'");
    ASSERT_TRUE(rows->step());
    EXPECT_NE(rows->text(0), code);
    EXPECT_EQ(rows->bytes(1), world->secrets->codeHash(code));
    const auto listed
        = json::ObjectReader(World::replyObject(world->call("GET", "/v1/invites", world->adminToken)))
              .required<QList<TeamInvite>>("invites");
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.at(0).email, "kim@a.example");
    EXPECT_TRUE(listed.at(0).code.isEmpty());
    EXPECT_FALSE(listed.at(0).deepLink);

    const QString orgID = world->store->userByEmail(QStringLiteral("ann@a.example"))->orgID;
    world->store
        ->query("INSERT INTO invites (code, org_id, email, name, role, desk_ids, created_at, created_by)"
                " VALUES ('OLDCODE2345', ?, 'old@a.example', 'Old', 'member', '[]', ?, 'x')",
            { orgID, static_cast<double>(QDateTime::currentSecsSinceEpoch()) })
        ->run();
    const teamserver::TeamService restarted(*world->store, *world->secrets, {});
    const auto clear = world->store->query("SELECT COUNT(*) FROM invites WHERE code = 'OLDCODE2345'");
    ASSERT_TRUE(clear->step());
    EXPECT_EQ(clear->integer(0), 0);
    EXPECT_NO_FATAL_FAILURE((void)world->registerUser(
        QStringLiteral("old@a.example"), std::nullopt, QStringLiteral("OLDCODE2345")));
}

TEST_P(TeamServerCalls, ATokenEndsAfterLongDisuseAndWhenItsUserHoldsTooMany)
{
    const auto login = [&] {
        const TeamReply reply = world->call("POST", "/v1/auth/login", std::nullopt,
            jsonText({ { "email", "max@a.example" }, { "password", "correct horse" } }),
            QStringLiteral("10.0.0.2"));
        EXPECT_EQ(reply.status, 200);
        return json::ObjectReader(World::replyObject(reply)).required<QString>("token");
    };
    // Used 89 days ago it holds, and its use is noted; unused for 91 days it has ended.
    const double day = 24 * 60 * 60;
    const double now = static_cast<double>(QDateTime::currentSecsSinceEpoch());
    const auto lastUsed = [&](const QString& token, double at) {
        world->store
            ->query("UPDATE tokens SET last_used_at = ? WHERE token_hash = ?",
                { at, teamserver::secretHash(token) })
            ->run();
    };
    lastUsed(world->memberToken, now - 89 * day);
    EXPECT_EQ(world->call("GET", "/v1/sync", world->memberToken).status, 200);
    const QString second = login();
    lastUsed(second, now - 91 * day);
    EXPECT_EQ(world->call("GET", "/v1/sync", second).status, 401);

    // Twenty sessions at most: the one used least recently goes.
    QList<QString> tokens { world->memberToken };
    for (int index = 0; index < 20; ++index)
        tokens.append(login());
    EXPECT_EQ(world->call("GET", "/v1/sync", tokens.at(0)).status, 401);
    for (qsizetype index = 1; index < tokens.size(); ++index)
        EXPECT_EQ(world->call("GET", "/v1/sync", tokens.at(index)).status, 200) << index;
}

// A member cannot grow everyone's snapshot: a workflow's texts are as long as the client shows, and a
// desk holds a bounded number of records.
TEST_P(TeamServerCalls, AWorkflowBeyondWhatTheClientShowsOrBeyondTheDesksRoomIsRefused)
{
    QJsonObject bloated = World::workflow(QStringLiteral("d1"));
    bloated.insert("statusNote", QString(1'001, u'n'));
    const TeamReply refused
        = world->call("PUT", "/v1/workflows/INBOX%2F8", world->memberToken, jsonText(bloated));
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(World::replyObject(refused).value("error").toString(),
        QStringLiteral("A workflow's statusNote may hold at most 1000 characters."));
    bloated.insert("statusNote", QString(1'000, u'n'));
    world->put(world->memberToken, "/v1/workflows/INBOX%2F8", bloated);

    const QString orgID = world->store->userByEmail(QStringLiteral("ann@a.example"))->orgID;
    world->store->transaction([&] {
        for (int index = world->store->deskRecordCount(orgID, teamserver::RecordKind::workflow, "d1");
             index < 50'000; ++index) {
            world->store->putRecord(orgID, teamserver::RecordKind::workflow,
                { QStringLiteral("filler/%1").arg(index), QStringLiteral("d1"), "{}", std::nullopt });
        }
    });
    const TeamReply full = world->call("PUT", "/v1/workflows/INBOX%2F9", world->memberToken,
        jsonText(World::workflow(QStringLiteral("d1"))));
    EXPECT_EQ(full.status, 409);
    EXPECT_EQ(World::replyObject(full).value("error").toString(),
        QStringLiteral("The shared desk \"d1\" already holds 50000 workflows, the most a desk may hold."));
    // A record already there may still change, and another desk has room of its own.
    world->put(world->memberToken, "/v1/workflows/INBOX%2F8", World::workflow(QStringLiteral("d1")));
    world->put(world->adminToken, "/v1/workflows/INBOX%2F9", World::workflow(QStringLiteral("d2")));
}

TEST_P(TeamServerCalls, RegistrationAfterTheFirstTeamNeedsACodeAndInvitesAreForTheirAddressOnce)
{
    const auto registration
        = [&](const QString& email, std::optional<QString> orgName, std::optional<QString> code) {
              return world->call("POST", "/v1/auth/register", std::nullopt,
                  json::serialize(json::ObjectWriter()
                                      .set("name", QStringLiteral("Zed"))
                                      .set("email", email)
                                      .set("password", QStringLiteral("long enough"))
                                      .set("orgName", orgName)
                                      .set("inviteCode", code)
                                      .object()));
          };
    EXPECT_EQ(registration(QStringLiteral("zed@c.example"), QStringLiteral("C"), std::nullopt).status, 403);
    EXPECT_EQ(
        registration(QStringLiteral("zed@c.example"), QStringLiteral("C"), QStringLiteral("NOTACODE")).status,
        403);
    EXPECT_EQ(
        registration(QStringLiteral("ANN@a.example"), QStringLiteral("C"), world->service->issueTeamCode())
            .status,
        409);

    const QString code
        = world->invite(world->adminToken, QStringLiteral("kim@a.example"), QStringLiteral("admin"), {});
    EXPECT_EQ(registration(QStringLiteral("other@a.example"), std::nullopt, code).status, 403);
    const TeamReply joined = registration(QStringLiteral("kim@a.example"), std::nullopt, code.toLower());
    ASSERT_EQ(joined.status, 200) << joined.body.constData();
    EXPECT_EQ(
        json::ObjectReader(World::replyObject(joined)).required<TeamUser>("user").role, TeamRole::admin);
    EXPECT_EQ(registration(QStringLiteral("kim2@a.example"), std::nullopt, code).status, 400);
    // Accepted invites leave the list.
    const auto invites
        = json::ObjectReader(World::replyObject(world->call("GET", "/v1/invites", world->adminToken)))
              .required<QList<TeamInvite>>("invites");
    for (const TeamInvite& invite : invites)
        EXPECT_NE(invite.code, code);
}

TEST_P(TeamServerCalls, ATeamKeepsAnAdmin)
{
    EXPECT_EQ(world
                  ->call("PATCH", "/v1/members/" + world->adminID.toUtf8(), world->adminToken,
                      "{\"role\": \"member\"}")
                  .status,
        409);
    EXPECT_EQ(world->call("DELETE", "/v1/members/" + world->adminID.toUtf8(), world->adminToken).status, 409);
    EXPECT_EQ(world
                  ->call("PATCH", "/v1/members/" + world->memberID.toUtf8(), world->adminToken,
                      "{\"role\": \"admin\"}")
                  .status,
        200);
    EXPECT_EQ(world
                  ->call("PATCH", "/v1/members/" + world->adminID.toUtf8(), world->adminToken,
                      "{\"role\": \"member\"}")
                  .status,
        200);
    // The former admin's own token now counts as a member's.
    EXPECT_EQ(world->call("GET", "/v1/invites", world->adminToken).status, 403);
}

// Calls committed together: a call that fails inside the group undoes only its own changes, the others'
// reach the disk with the group's commit.
TEST_P(TeamServerCalls, ACallThatFailsInsideAGroupUndoesOnlyItsOwnChanges)
{
    using teamserver::RecordKind;
    const QString orgID = world->store->userByEmail(QStringLiteral("ann@a.example"))->orgID;
    const auto put = [&](const QString& id) {
        world->store->putRecord(
            orgID, RecordKind::workflow, { id, QStringLiteral("d1"), "{}", std::nullopt });
    };
    world->store->openGroup();
    world->store->transaction([&] { put(QStringLiteral("kept")); });
    EXPECT_THROW(world->store->transaction([&] {
        put(QStringLiteral("undone"));
        throw teamserver::TeamStoreError("refused");
    }),
        teamserver::TeamStoreError);
    EXPECT_EQ(
        world->call("PUT", "/v1/workflows/INBOX%2F9", world->memberToken, jsonText(World::workflow("d2")))
            .status,
        403);
    world->store->commitGroup();

    const std::unique_ptr<teamserver::SqlTeamStore> reopened = world->openStore();
    EXPECT_TRUE(reopened->record(orgID, RecordKind::workflow, QStringLiteral("kept")));
    EXPECT_FALSE(reopened->record(orgID, RecordKind::workflow, QStringLiteral("undone")));
    EXPECT_FALSE(reopened->record(orgID, RecordKind::workflow, QStringLiteral("INBOX/9")));
}

INSTANTIATE_TEST_SUITE_P(Backends, TeamServerCalls, ::testing::ValuesIn(everyTeamBackend),
    [](const auto& info) { return toString(info.param); });

}  // namespace
}  // namespace kaplo::test
