// What the database holds for more than one process: the sign-in limits that every process shares, and
// a team that moves from SQLite to PostgreSQL without losing a row.

#include "AttemptLimiter.h"
#include "DatabaseCopy.h"
#include "TeamServer/TeamServerWorld.h"

#include <QDateTime>

#include <atomic>
#include <thread>

namespace kaplo::test {
namespace {

using teamserver::TeamService;
using teamserver::TeamServiceOptions;

// The check and the count of a try are one step in the database: forty tries at once over eight
// connections (as many processes of the server would hold), ten of them free, let exactly ten through.
class TeamServerAttempts : public ::testing::TestWithParam<TeamBackend> { };

TEST_P(TeamServerAttempts, TriesAtOnceOverManyConnectionsAreCheckedAgainstTheLimitAsOne)
{
    KAPLO_REQUIRE_TEAM_BACKEND(GetParam());
    TeamServerWorld world(GetParam());
    constexpr int connections = 8;
    constexpr int triesEach = 5;
    std::vector<std::unique_ptr<teamserver::SqlTeamStore>> stores;
    for (int index = 0; index < connections; ++index)
        stores.push_back(world.openStore());
    std::atomic<int> allowed = 0;
    std::atomic<bool> go = false;
    std::vector<std::thread> threads;
    for (int index = 0; index < connections; ++index) {
        threads.emplace_back([&, index] {
            teamserver::AttemptLimiter limiter(*stores.at(static_cast<std::size_t>(index)),
                QStringLiteral("sign-in/pair"), teamserver::AttemptPolicy {});
            while (!go) { }
            for (int attempt = 0; attempt < triesEach; ++attempt) {
                const double now = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
                if (!limiter.take(QStringLiteral("ann@a.example\n10.0.0.1"), now))
                    ++allowed;
            }
        });
    }
    go = true;
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(allowed, teamserver::AttemptPolicy {}.freeTries);
}

INSTANTIATE_TEST_SUITE_P(Backends, TeamServerAttempts, ::testing::ValuesIn(everyTeamBackend),
    [](const auto& info) { return toString(info.param); });

qint64 rowCount(teamserver::SqlTeamStore& store, const char* sql)
{
    const auto rows = store.query(sql);
    return rows->step() ? rows->integer(0) : -1;
}

// A generated team with records on both desks, a shared account's sealed secret, an open invite, a reset
// code and counted attempts, copied from SQLite into PostgreSQL.
TEST(TeamServerDatabase, AGeneratedTeamMovesFromSQLiteToPostgreSQLWithEveryRow)
{
    KAPLO_REQUIRE_TEAM_BACKEND(TeamBackend::postgresql);
    TeamServerWorld world;
    world.buildTeams();
    for (int index = 0; index < 250; ++index) {
        world.put(world.adminToken, "/v1/workflows/INBOX%2F" + QByteArray::number(index + 100),
            TeamServerWorld::workflow(index % 2 == 0 ? QStringLiteral("d1") : QStringLiteral("d2")));
    }
    world.put(world.adminToken, "/v1/accounts/6F9619FF-8B86-D011-B42D-00C04FC964FF",
        TeamServerWorld::account(QStringLiteral("d1"), QStringLiteral("s3cr3t")));
    (void)world.invite(world.adminToken, QStringLiteral("new@a.example"), QStringLiteral("member"), {});
    ASSERT_TRUE(world.service->issueResetCode(QStringLiteral("max@a.example")));
    EXPECT_EQ(world
                  .call("POST", "/v1/auth/login", std::nullopt,
                      jsonText({ { "email", "max@a.example" }, { "password", "wrong password" } }))
                  .status,
        401);

    TemporaryPostgresDatabase database;
    teamserver::PostgresTeamStore target(database.address());
    const QList<teamserver::CopiedTable> copied = teamserver::copyDatabase(*world.store, target);
    ASSERT_EQ(copied.size(), 8);
    for (const teamserver::CopiedTable& table : copied) {
        const QByteArray count = "SELECT COUNT(*) FROM " + table.name.toLatin1();
        EXPECT_EQ(table.rows, rowCount(*world.store, count.constData())) << table.name.toStdString();
        EXPECT_GT(table.rows, 0) << table.name.toStdString();
    }
    EXPECT_EQ(rowCount(target, "SELECT COUNT(*) FROM records"), 2 + 2 + 1 + 250 + 1);

    // The copy serves the same snapshots, its accounts' secrets opened with the same key.
    TeamService moved(target, *world.secrets, TeamServiceOptions {});
    for (const QString& token : { world.adminToken, world.memberToken, world.otherToken }) {
        const TeamReply before = world.call("GET", "/v1/sync", token);
        ASSERT_EQ(before.status, 200);
        EXPECT_EQ(
            moved.handle({ "GET", "/v1/sync", token, {}, QStringLiteral("127.0.0.1") }).body, before.body);
    }
    EXPECT_TRUE(moved.handle({ "GET", "/v1/sync", world.adminToken, {}, QStringLiteral("127.0.0.1") })
                    .body.contains("s3cr3t"));

    // A database that holds a team already is never copied into.
    try {
        (void)teamserver::copyDatabase(*world.store, target);
        ADD_FAILURE() << "copied into a database that holds a team";
    } catch (const teamserver::DatabaseCopyError& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("already holds a team")));
    }
    EXPECT_EQ(rowCount(target, "SELECT COUNT(*) FROM records"), 2 + 2 + 1 + 250 + 1);
}

}  // namespace
}  // namespace kaplo::test
