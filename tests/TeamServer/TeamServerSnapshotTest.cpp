// The snapshots kept between changes: who shares one, which changes drop which, and what bounds them;
// beside them the health call, the gzip negotiation and the log's escaping.

#include "TeamServer/TeamServerWorld.h"

#include "HttpCompression.h"
#include "ServerLog.h"
#include "SnapshotCache.h"

#include <QJsonDocument>

#include <sqlite3.h>

#include <map>

namespace kaplo::test {
namespace {

using teamserver::Snapshot;
using teamserver::SnapshotCache;
using teamserver::SnapshotKey;

// Team A's admin (every desk), two members of d1, one of d2, one of d1 and d2, and team B's admin.
struct Viewers : TeamServerWorld {
    Viewers()
    {
        buildTeams();
        secondMemberToken = join(QStringLiteral("mia@a.example"), { "d1" });
        deskTwoToken = join(QStringLiteral("dan@a.example"), { "d2" });
        bothDesksToken = join(QStringLiteral("bo@a.example"), { "d1", "d2" });
        teamserver::TeamServiceOptions options { false, QStringLiteral("http://127.0.0.1:8470") };
        options.snapshotCache.maxBytes = 0;
        uncached = std::make_unique<teamserver::TeamService>(*store, *secrets, options);
    }

    QString join(const QString& email, const QJsonArray& desks)
    {
        return registerUser(email, std::nullopt, invite(adminToken, email, QStringLiteral("member"), desks))
            .first;
    }

    [[nodiscard]] QList<std::pair<const char*, QString>> all() const
    {
        return { { "admin", adminToken }, { "member of d1", memberToken },
            { "second member of d1", secondMemberToken }, { "member of d2", deskTwoToken },
            { "member of d1 and d2", bothDesksToken }, { "team B", otherToken } };
    }

    // The snapshot as the HTTP side serves it: found kept, or built and then kept.
    TeamReply served(const QString& token) { return call("GET", "/v1/sync", token); }

    TeamReply builtAfresh(const QString& token)
    {
        return uncached->handle(TeamRequest { "GET", "/v1/sync", token, {}, QStringLiteral("127.0.0.1") });
    }

    QString secondMemberToken, deskTwoToken, bothDesksToken;
    std::unique_ptr<teamserver::TeamService> uncached;
};

TEST(TeamServerSnapshots, ViewersShareASnapshotExactlyWhenTheySeeTheSameBytes)
{
    Viewers world;
    std::map<QString, const Snapshot*> servedTo;
    for (const auto& [name, token] : world.all()) {
        SCOPED_TRACE(name);
        const TeamReply first = world.served(token);
        const TeamReply again = world.served(token);
        ASSERT_EQ(first.status, 200) << first.body.constData();
        EXPECT_EQ(first.body, world.builtAfresh(token).body);
        EXPECT_FALSE(again.built) << "built again without a change";
        EXPECT_EQ(again.snapshot, first.snapshot);
        servedTo[QString::fromLatin1(name)] = first.snapshot.get();
    }
    EXPECT_EQ(servedTo["member of d1"], servedTo["second member of d1"]);
    std::set<const Snapshot*> distinct;
    for (const auto& [name, snapshot] : servedTo)
        distinct.insert(snapshot);
    EXPECT_EQ(distinct.size(), servedTo.size() - 1) << "viewers who see different desks shared a snapshot";
}

struct ChangeRow {
    const char* name;
    QByteArray method;
    QByteArray target;
    QJsonObject body;
    QList<const char*> keptFor;  // viewers whose snapshot the change leaves as it was
};

TEST(TeamServerSnapshots, EveryChangeDropsTheSnapshotsThatShowItAndNoOther)
{
    // Each change alters what some viewers see, so that a snapshot kept past it would differ from one
    // built afresh.
    QJsonObject renamedTray = TeamServerWorld::tray("t1", "d1");
    renamedTray["name"] = "Renamed";
    const QList<ChangeRow> rows {
        { "a tray of d1", "PUT", "/v1/trays/t1", renamedTray, { "member of d2", "team B" } },
        { "a workflow of d2", "PUT", "/v1/workflows/INBOX%2F9", TeamServerWorld::workflow("d2"),
            { "member of d1", "second member of d1", "team B" } },
        { "a tray moved from d1 to d2", "PUT", "/v1/trays/t1", TeamServerWorld::tray("t1", "d2"),
            { "team B" } },
        { "a desk deleted with its records", "DELETE", "/v1/desks/d2", {},
            { "member of d1", "second member of d1", "team B" } },
        { "a shared account's password", "PUT", "/v1/accounts/6F9619FF-8B86-D011-B42D-00C04FC964FF",
            TeamServerWorld::account("d1", "new password"), { "member of d2", "team B" } },
        { "a workspace, on no desk", "PUT", "/v1/workspaces/w1",
            { { "id", "w1" }, { "name", "Clients" }, { "colorHex", "#111111" }, { "iconName", "folder" },
                { "sortOrder", 0 } },
            { "team B" } },
        { "a member's role", "PATCH", "/v1/members/MEMBER", { { "role", "admin" } }, { "team B" } },
        { "a member removed", "DELETE", "/v1/members/MEMBER", {}, { "team B" } },
    };
    for (const ChangeRow& row : rows) {
        SCOPED_TRACE(row.name);
        Viewers world;
        for (const auto& [name, token] : world.all())
            (void)world.served(token);
        const QByteArray target = QByteArray(row.target).replace("MEMBER", world.memberID.toUtf8());
        const TeamReply changed = world.call(
            row.method, target, world.adminToken, row.body.isEmpty() ? QByteArray() : jsonText(row.body));
        ASSERT_EQ(changed.status, 200) << changed.body.constData();
        ASSERT_TRUE(changed.change);
        world.service->forgetSnapshots(*changed.change);
        for (const auto& [name, token] : world.all()) {
            SCOPED_TRACE(name);
            const TeamReply reply = world.served(token);
            const TeamReply fresh = world.builtAfresh(token);
            EXPECT_EQ(reply.status, fresh.status);
            EXPECT_EQ(reply.body, fresh.body);
            if (row.keptFor.contains(name)) {
                EXPECT_FALSE(reply.built) << "dropped by a change it does not show";
            }
        }
    }
}

// A member who joins changes the member list of everyone in the team.
TEST(TeamServerSnapshots, AMemberWhoJoinsReachesEveryKeptSnapshotOfTheTeam)
{
    Viewers world;
    for (const auto& [name, token] : world.all())
        (void)world.served(token);
    const QString code
        = world.invite(world.adminToken, QStringLiteral("zoe@a.example"), QStringLiteral("member"), {});
    const TeamReply joined = world.call("POST", "/v1/auth/register", std::nullopt,
        jsonText({ { "name", "Zoe" }, { "email", "zoe@a.example" }, { "password", "correct horse" },
            { "inviteCode", code } }));
    ASSERT_TRUE(joined.change);
    world.service->forgetSnapshots(*joined.change);
    for (const auto& [name, token] : world.all()) {
        SCOPED_TRACE(name);
        const TeamReply reply = world.served(token);
        EXPECT_EQ(reply.body, world.builtAfresh(token).body);
        EXPECT_EQ(reply.body.contains("zoe@a.example"), QString::fromLatin1(name) != "team B");
    }
}

std::shared_ptr<const Snapshot> snapshotOf(qsizetype bytes)
{
    return std::make_shared<const Snapshot>(QByteArray(bytes, 'x'));
}

TEST(TeamServerSnapshots, ABuildThatRacedAChangeIsNotKept)
{
    SnapshotCache cache({});
    const SnapshotKey teamA { QStringLiteral("A"), std::nullopt };
    const SnapshotKey teamB { QStringLiteral("B"), std::nullopt };

    const quint64 beganA = cache.find(teamA).moment;
    const quint64 beganB = cache.find(teamB).moment;
    cache.forget(QStringLiteral("A"), { QStringLiteral("d1") });
    cache.keep(teamA, beganA, snapshotOf(10));
    cache.keep(teamB, beganB, snapshotOf(10));
    EXPECT_FALSE(cache.find(teamA).snapshot) << "a build from before the change was kept";
    EXPECT_TRUE(cache.find(teamB).snapshot) << "another team's change held this one back";

    // A team forgotten for room still holds back the builds that began before its last change.
    SnapshotCache small({ .maxBytes = 1000, .maxPerTeam = 4, .maxTeams = 1 });
    const quint64 began = small.find(teamA).moment;
    small.forget(QStringLiteral("A"), {});
    small.forget(QStringLiteral("B"), {});
    small.keep(teamA, began, snapshotOf(10));
    EXPECT_FALSE(small.find(teamA).snapshot);
}

TEST(TeamServerSnapshots, TheLimitsBoundWhatIsKeptLeastRecentlyUsedFirst)
{
    SnapshotCache cache({ .maxBytes = 100, .maxPerTeam = 2, .maxTeams = 10 });
    const auto keepNow = [&](const SnapshotKey& key, qsizetype bytes) {
        cache.keep(key, cache.find(key).moment, snapshotOf(bytes));
    };
    const SnapshotKey a { QStringLiteral("A"), std::nullopt };
    const SnapshotKey b { QStringLiteral("B"), std::nullopt };
    const SnapshotKey c { QStringLiteral("C"), std::nullopt };
    keepNow(a, 40);
    keepNow(b, 40);
    (void)cache.find(a);  // A is used again, so B is now the least recently used
    keepNow(c, 40);
    EXPECT_TRUE(cache.find(a).snapshot);
    EXPECT_FALSE(cache.find(b).snapshot);
    EXPECT_TRUE(cache.find(c).snapshot);
    EXPECT_LE(cache.bytesHeld(), 100);

    keepNow(a, 101);  // larger than the whole cache: not kept, the one before stays
    EXPECT_EQ(cache.find(a).snapshot->json().size(), 40);

    const auto limited = [](QList<QString> desks) { return SnapshotKey { QStringLiteral("C"), desks }; };
    keepNow(limited({ QStringLiteral("d1") }), 10);
    keepNow(limited({ QStringLiteral("d2") }), 10);
    EXPECT_FALSE(cache.find(c).snapshot) << "a team kept more desk sets than its limit";
    EXPECT_TRUE(cache.find(limited({ QStringLiteral("d2") })).snapshot);

    SnapshotCache off({ .maxBytes = 0 });
    off.keep(a, off.find(a).moment, snapshotOf(1));
    EXPECT_FALSE(off.find(a).snapshot);
}

TEST(TeamServerHealth, SaysWhetherTheDatabaseAnswersAndNothingElse)
{
    TeamServerWorld world;
    world.buildTeams();
    const TeamReply healthy = world.call("GET", "/health", std::nullopt);
    EXPECT_EQ(healthy.status, 200);
    EXPECT_EQ(healthy.body, R"({"status":"ok"})");

    // The database breaks under the running server.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(world.folder.filePath(QStringLiteral("team.sqlite")).toUtf8().constData(), &db),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE teams", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const TeamReply broken = world.call("GET", "/health", std::nullopt);
    EXPECT_EQ(broken.status, 503);
    EXPECT_EQ(broken.body, R"({"status":"unavailable"})");
}

TEST(TeamServerHttp, GzipIsSentExactlyWhenAcceptEncodingTakesIt)
{
    const struct {
        const char* header;
        bool gzip;
    } rows[] = {
        { "", false },
        { "gzip", true },
        { "gzip, deflate", true },  // what Qt's network access sends
        { "deflate, GZIP;q=0.5", true },
        { "x-gzip", true },
        { "identity", false },
        { "gzip;q=0", false },
        { "gzip; q=0.0, *", false },
        { "*", true },
        { "*;q=0", false },
        { "br, zstd", false },
        { "gzip;q=nonsense", false },
        { "gzipped", false },
    };
    for (const auto& row : rows)
        EXPECT_EQ(teamserver::acceptsGzip(row.header), row.gzip) << row.header;
}

TEST(TeamServerLog, AValueCannotBreakTheLineOrItsJson)
{
    const QString sneaky = QStringLiteral("a\"b\\c\nd\re\tf\u0001 g\u00e9");
    const QByteArray line = teamserver::LogLine("request").text("route", sneaky).number("status", 200).line();
    EXPECT_FALSE(line.contains('\n'));
    EXPECT_FALSE(line.contains('\r'));
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(line, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << line.constData();
    EXPECT_EQ(object.value("event").toString(), "request");
    EXPECT_EQ(object.value("route").toString(), sneaky);
    EXPECT_EQ(object.value("status").toInt(), 200);
}

}  // namespace
}  // namespace kaplo::test
