// Two real client stores, each over its own cache, against the real team server program on either of
// its stores: what a team does from registration to a killed server, through the client's own team
// code; and two processes of the server on one PostgreSQL database.

#include "State/MailStore.h"
#include "State/TeamSupport.h"
#include "Sync/TeamSyncClient.h"
#include "TeamServer/TeamClientsEndToEnd.h"
#include "support/CacheFixtures.h"
#include "support/LoopbackForwarder.h"
#include "support/MailStoreHarness.h"
#include "support/TeamServerProcess.h"
#include "support/TemporaryPostgresDatabase.h"
#include "support/TestServers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <mutex>
#include <thread>

namespace kaplo {
namespace {

using test::expectOk;
using test::MailStoreHarness;
using test::TeamBackend;
using test::TeamServerProcess;
using test::TemporaryPostgresDatabase;

const QUuid sharedAccountID { QStringLiteral("{5B2A0D5E-7C1B-4F43-9A57-5D1E7E0C8F11}") };

// The same message in a cache, on the shared desk and shared with it.
EmailMessage putSharedMessage(MailStoreHarness& harness, const QString& deskID)
{
    harness.database().saveAccount(fixtures::account(sharedAccountID, deskID));
    EmailMessage message = fixtures::message(sharedAccountID, QStringLiteral("INBOX"), 7,
        QStringLiteral("Invoice 42"), QStringLiteral("billing@example.com"), 1'700'000'000);
    harness.database().upsertMessages({ message }, CorrespondenceEnvironment::reception);
    message.workflow.deskID = deskID;
    message.workflow.environment = CorrespondenceEnvironment::desk;
    message.workflow.visibility = CorrespondenceVisibility::sharedOnDesk;
    message.workflow.updatedAt = fixtures::at(1'700'000'100);
    harness.database().updateWorkflow(message.id(), message.workflow);
    return message;
}

// Whether the server holds `count` event streams open, by its log: a change made from then on reaches
// their clients by the stream.
bool holdsStreams(const TeamServerProcess& server, qsizetype count)
{
    const QByteArray log = server.log();
    return log.count(R"("event":"stream_open")") - log.count(R"("event":"stream_close")") >= count;
}

class TeamServerEndToEnd : public ::testing::TestWithParam<TeamBackend> {
protected:
    void SetUp() override
    {
        KAPLO_REQUIRE_TEAM_BACKEND(GetParam());
        server_.emplace(test::teamServerArguments(GetParam(), database_), std::nullopt, true);
    }
    // The server's log is kept for holdsStreams(); a failed test shows it.
    void TearDown() override
    {
        if (server_ && HasFailure())
            std::cerr << server_->log().constData();
    }
    TeamServerProcess& server() { return *server_; }

    std::optional<TemporaryPostgresDatabase> database_;
    std::optional<TeamServerProcess> server_;
    MailStoreHarness ann { test::quickTeamTimings() };
    MailStoreHarness bob { test::quickTeamTimings() };
};

TEST_P(TeamServerEndToEnd, ATeamSharesADeskItsTraysRulesAndWorkflowAndTheServerKeepsWhatItAcknowledged)
{
    MailStore& a = ann.store();
    MailStore& b = bob.store();
    // Ann starts the team and shares a desk with a tray and a rule.
    expectOk(test::await(a.teamRegister(
        server().url(), "Ann", "ann@example.com", "correct horse", QStringLiteral("Acme"), std::nullopt)));
    ASSERT_TRUE(a.teamSession());
    EXPECT_EQ(a.teamSession()->user.role, TeamRole::admin);
    test::await(a.createDesk("Billing", "doc.text", "#10B981", true));
    const QString deskID = a.activeDeskID();
    ASSERT_TRUE(a.desks().last().isShared);
    test::await(a.addCustomTray("Invoices", "tray", "#000000"));
    RoutingRule rule
        = RoutingRule::make(QStringLiteral("rule_billing"), deskID, QStringLiteral("@example.com"),
            CorrespondenceEnvironment::desk, std::nullopt, std::nullopt, fixtures::at(1'700'000'000));
    test::await(a.saveRoutingRule(rule, false));

    // Bob joins with the invite's code and sees the desk, its trays and its rule.
    const auto invited
        = test::await(a.teamCreateInvite("bob@example.com", "Bob", TeamRole::member, { deskID }));
    expectOk(invited);
    ASSERT_TRUE(invited.value);
    EXPECT_TRUE(invited.value->deepLink.value_or(QString()).startsWith("fennowick://join?code="));
    expectOk(test::await(b.teamRegister(
        server().url(), "Bob", "bob@example.com", "bobs horse", std::nullopt, invited.value->code)));
    ASSERT_TRUE(b.teamSession());
    EXPECT_EQ(b.teamSession()->user.role, TeamRole::member);
    EXPECT_TRUE(test::waitUntil([&] {
        const QList<Desk> desks = bob.database().loadDesks();
        return std::any_of(desks.begin(), desks.end(), [&](const Desk& desk) { return desk.id == deskID; });
    }));
    const QList<DeskTray> trays = bob.database().loadTrays(deskID);
    EXPECT_TRUE(std::any_of(
        trays.begin(), trays.end(), [](const DeskTray& tray) { return tray.name == "Invoices"; }));
    ASSERT_EQ(bob.database().loadRoutingRules(deskID).size(), 1);
    EXPECT_EQ(bob.database().loadRoutingRules(deskID).at(0).senderPattern, "@example.com");

    // Ann changes a shared message's workflow; Bob's cache has it by the event stream.
    const EmailMessage annMessage = putSharedMessage(ann, deskID);
    const EmailMessage bobMessage = putSharedMessage(bob, deskID);
    ASSERT_TRUE(test::waitUntil([&] { return holdsStreams(server(), 2); })) << "Ann's and Bob's streams";
    const auto status = [&] { return bob.database().loadMessageDetail(bobMessage.id())->workflow.status; };
    ASSERT_EQ(status(), WorkflowStatus::actionRequired);
    QElapsedTimer elapsed;
    elapsed.start();
    test::await(a.setStatus(WorkflowStatus::waitingOn, annMessage));
    EXPECT_TRUE(test::waitUntil([&] { return status() == WorkflowStatus::waitingOn; }))
        << "not there after " << elapsed.elapsed() << " ms";

    // Bob, a member, is told no when he tries an admin's change.
    try {
        TeamSyncClient::upsertDesk(*b.teamSession(), Desk { deskID, "Mine now", "doc", "#000000", true, 1 });
        ADD_FAILURE() << "a member changed a desk";
    } catch (const TeamSyncError& error) {
        EXPECT_EQ(error.status(), 403);
        EXPECT_EQ(error.detail(), "Only a team admin can do this.");
    }

    // A password reset by the admin's code ends Bob's old token.
    const TeamSession oldSession = *b.teamSession();
    const QString code = server().command({ "reset-code", "bob@example.com" });
    ASSERT_EQ(code.size(), 6);
    expectOk(test::await(b.teamResetPassword(server().url(), "bob@example.com", code, "bobs new horse")));
    EXPECT_NE(b.teamSession()->token, oldSession.token);
    try {
        (void)TeamSyncClient::fetchSync(oldSession);
        ADD_FAILURE() << "the old token still works";
    } catch (const TeamSyncError& error) {
        EXPECT_EQ(error.status(), 401);
    }

    // A restart loses nothing.
    const TeamSyncPayload before = TeamSyncClient::fetchSync(*a.teamSession());
    server().stop();
    server().restart();
    const TeamSyncPayload after = TeamSyncClient::fetchSync(*a.teamSession());
    EXPECT_EQ(after.desks, before.desks);
    EXPECT_EQ(after.trays, before.trays);
    EXPECT_EQ(after.routingRules, before.routingRules);
    EXPECT_EQ(after.workflows, before.workflows);
    ASSERT_EQ(after.workflows.size(), 1);
    EXPECT_EQ(after.workflows.at(0).status, "waiting_on");
    EXPECT_NO_THROW((void)TeamSyncClient::fetchSync(*b.teamSession()));
}

TEST_P(TeamServerEndToEnd, AServerKilledDuringWritesKeepsEverythingItAcknowledged)
{
    expectOk(test::await(ann.store().teamRegister(
        server().url(), "Ann", "ann@example.com", "correct horse", QStringLiteral("Acme"), std::nullopt)));
    const TeamSession session = *ann.store().teamSession();
    TeamSyncClient::upsertDesk(session, Desk { "desk_team", "Team", "doc", "#000000", true, 1 });

    std::atomic<int> acknowledged = 0;
    std::atomic<bool> failed = false;
    std::thread writer([&] {
        CorrespondenceWorkflow workflow = CorrespondenceWorkflow::makeDefault(fixtures::at(1'700'000'000));
        workflow.deskID = "desk_team";
        workflow.visibility = CorrespondenceVisibility::sharedOnDesk;
        while (!failed) {
            try {
                TeamSyncClient::upsertWorkflow(
                    session, QStringLiteral("INBOX/%1").arg(acknowledged.load()), workflow);
                ++acknowledged;
            } catch (...) {
                failed = true;
            }
        }
    });
    // Each write is a call of its own: the sanitizer build on loaded cores may take minutes for them.
    EXPECT_TRUE(test::waitUntil([&] { return acknowledged >= 50; }, 5 * test::patience));
    server().kill();
    writer.join();
    const int written = acknowledged;
    ASSERT_GE(written, 50);
    server().restart();
    const TeamSyncPayload after = TeamSyncClient::fetchSync(session);
    QSet<QString> kept;
    for (const SyncedWorkflow& workflow : after.workflows)
        kept.insert(workflow.messageID);
    for (int index = 0; index < written; ++index)
        EXPECT_TRUE(kept.contains(QStringLiteral("INBOX/%1").arg(index))) << index;
}

// Writes that arrive together are committed together; one refused among them is refused alone, and
// every writer hears its own answer.
TEST_P(TeamServerEndToEnd, WritersAtTheSameMomentEachGetTheirOwnAnswerWhenOneOfThemIsRefused)
{
    expectOk(test::await(ann.store().teamRegister(
        server().url(), "Ann", "ann@example.com", "correct horse", QStringLiteral("Acme"), std::nullopt)));
    const TeamSession session = *ann.store().teamSession();
    TeamSyncClient::upsertDesk(session, Desk { "desk_team", "Team", "doc", "#000000", true, 1 });

    constexpr int writerCount = 24;
    constexpr int rounds = 10;
    constexpr int refusedWriter = 7;  // writes to a desk the team does not have
    std::vector<int> accepted(writerCount, 0);
    std::vector<QList<QString>> refusals(writerCount);
    std::atomic<bool> go = false;
    std::vector<std::thread> writers;
    for (int writer = 0; writer < writerCount; ++writer) {
        writers.emplace_back([&, writer] {
            CorrespondenceWorkflow workflow
                = CorrespondenceWorkflow::makeDefault(fixtures::at(1'700'000'000));
            workflow.deskID = writer == refusedWriter ? "desk_gone" : "desk_team";
            workflow.visibility = CorrespondenceVisibility::sharedOnDesk;
            while (!go) { }
            for (int round = 0; round < rounds; ++round) {
                try {
                    TeamSyncClient::upsertWorkflow(
                        session, QStringLiteral("INBOX/%1-%2").arg(writer).arg(round), workflow);
                    ++accepted[static_cast<std::size_t>(writer)];
                } catch (const TeamSyncError& error) {
                    refusals[static_cast<std::size_t>(writer)].append(
                        QStringLiteral("%1 %2").arg(error.status()).arg(error.detail()));
                }
            }
        });
    }
    go = true;
    for (std::thread& writer : writers)
        writer.join();

    QSet<QString> kept;
    for (const SyncedWorkflow& workflow : TeamSyncClient::fetchSync(session).workflows)
        kept.insert(workflow.messageID);
    for (int writer = 0; writer < writerCount; ++writer) {
        const auto at = static_cast<std::size_t>(writer);
        if (writer == refusedWriter) {
            EXPECT_EQ(accepted[at], 0);
            EXPECT_EQ(refusals[at],
                QList<QString>(
                    rounds, QStringLiteral("404 There is no shared desk \"desk_gone\" in your team.")));
        } else {
            EXPECT_EQ(accepted[at], rounds) << writer;
            EXPECT_TRUE(refusals[at].isEmpty())
                << writer << refusals[at].join(QStringLiteral("; ")).toStdString();
        }
        for (int round = 0; round < rounds; ++round)
            EXPECT_EQ(
                kept.contains(QStringLiteral("INBOX/%1-%2").arg(writer).arg(round)), writer != refusedWriter)
                << writer << "-" << round;
    }
}

TEST_P(TeamServerEndToEnd, ABodyBeyondTheCapIsRefusedAndBadJsonIsAnsweredWithItsFault)
{
    expectOk(test::await(ann.store().teamRegister(
        server().url(), "Ann", "ann@example.com", "correct horse", QStringLiteral("Acme"), std::nullopt)));
    const TeamSession session = *ann.store().teamSession();
    const auto refusal = [&](const QJsonObject& body) -> std::pair<int, QString> {
        try {
            (void)TeamSyncClient::send(session.serverURL, "/v1/desks/d1", "PUT", session.token, body);
        } catch (const TeamSyncError& error) {
            return { error.status(), error.detail() };
        }
        return { 200, {} };
    };
    EXPECT_EQ(refusal({ { "id", "d1" }, { "name", QString(5'000'000, u'x') } }),
        std::pair(413, QStringLiteral("The request is too large.")));
    EXPECT_EQ(refusal({ { "id", 7 } }).first, 400);
    // The connection and the server live on.
    EXPECT_NO_THROW((void)TeamSyncClient::fetchSync(session));
}

// The log's lines, each read as the JSON object it must be.
QList<QJsonObject> logLines(const QByteArray& log)
{
    QList<QJsonObject> lines;
    for (const QByteArray& line : log.split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError error;
        lines.append(QJsonDocument::fromJson(line, &error).object());
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.constData();
    }
    return lines;
}

// A load balancer asks for the server's health without signing in; a snapshot past the size and the
// compression ratio at which Qt suspects a zip bomb reaches the client's own code gzipped, and whole.
TEST(TeamServerOperations, HealthNeedsNoSignInAndALargeSnapshotArrivesGzippedAndWhole)
{
    TeamServerProcess server({}, std::nullopt, true);
    EXPECT_EQ(TeamSyncClient::send(server.url(), "/health", "GET", std::nullopt, std::nullopt),
        QJsonObject({ { "status", "ok" } }));
    const TeamSession ann = TeamSyncClient::registerAccount(
        server.url(), "Ann", "ann@example.com", "correct horse", QStringLiteral("Acme"), std::nullopt);
    // An admin's desks, whose names the server leaves as long as a request may be.
    const QString longName(3'000'000, u'n');
    for (int index = 0; index < 4; ++index)
        TeamSyncClient::upsertDesk(
            ann, Desk { QStringLiteral("desk_%1").arg(index), longName, "doc", "#000000", true, 1 });

    const TeamSyncPayload payload = TeamSyncClient::fetchSync(ann);
    ASSERT_EQ(payload.desks.size(), 4);
    for (const Desk& desk : payload.desks)
        EXPECT_EQ(desk.name, longName);
    server.stop();
    int fetches = 0;
    for (const QJsonObject& line : logLines(server.log())) {
        if (line.value("route").toString() != "/v1/sync")
            continue;
        ++fetches;
        EXPECT_EQ(line.value("encoding").toString(), "gzip");
        EXPECT_LT(line.value("bytes").toInteger(), 1'000'000);
    }
    EXPECT_EQ(fetches, 1);
}

// Two processes of the server on one PostgreSQL database, as behind a load balancer: Ann's client speaks
// to one, Bob's to the other through a stand-in for the balancer, which sends him to the survivor when
// his process dies.
TEST(TeamServerProcesses, AChangeThroughOneReachesAClientOfTheOtherAndAKilledProcessLosesNothing)
{
    KAPLO_REQUIRE_TEAM_BACKEND(TeamBackend::postgresql);
    test::TeamServerProcessPair processes;
    TeamServerProcess& first = processes.first;
    TeamServerProcess& second = processes.second;
    const TemporaryPostgresDatabase& database = processes.database;
    // It names its database, without the password.
    const QString password = QUrl(database.address()).password();
    ASSERT_FALSE(password.isEmpty());
    EXPECT_TRUE(first.greeting().contains(QUrl(database.address()).path().toUtf8()))
        << first.greeting().constData();
    EXPECT_FALSE(first.greeting().contains(password.toUtf8()));
    test::LoopbackForwarder balancer(first.port());
    MailStoreHarness ann { test::quickTeamTimings() };
    MailStoreHarness bob { test::quickTeamTimings() };
    MailStore& a = ann.store();
    MailStore& b = bob.store();

    expectOk(test::await(a.teamRegister(
        second.url(), "Ann", "ann@example.com", "correct horse", QStringLiteral("Acme"), std::nullopt)));
    test::await(a.createDesk("Billing", "doc.text", "#10B981", true));
    const QString deskID = a.activeDeskID();
    const auto invited
        = test::await(a.teamCreateInvite("bob@example.com", "Bob", TeamRole::member, { deskID }));
    expectOk(invited);
    ASSERT_TRUE(invited.value);
    expectOk(test::await(b.teamRegister(
        balancer.url(), "Bob", "bob@example.com", "bobs horse", std::nullopt, invited.value->code)));
    ASSERT_TRUE(test::waitUntil([&] {
        const QList<Desk> desks = bob.database().loadDesks();
        return std::any_of(desks.begin(), desks.end(), [&](const Desk& desk) { return desk.id == deskID; });
    }));

    const EmailMessage annMessage = putSharedMessage(ann, deskID);
    const EmailMessage bobMessage = putSharedMessage(bob, deskID);
    ASSERT_TRUE(test::waitUntil([&] { return holdsStreams(first, 1); })) << "Bob's stream";
    const auto status = [&] { return bob.database().loadMessageDetail(bobMessage.id())->workflow.status; };
    ASSERT_EQ(status(), WorkflowStatus::actionRequired);
    QElapsedTimer elapsed;
    elapsed.start();
    test::await(a.setStatus(WorkflowStatus::waitingOn, annMessage));
    EXPECT_TRUE(test::waitUntil([&] { return status() == WorkflowStatus::waitingOn; }))
        << "not there after " << elapsed.elapsed() << " ms";

    // Bob's process dies, and while his client reaches none, Ann changes the message again: no event
    // tells him, so only the snapshot his client fetches once it is back can.
    balancer.switchTo(0);
    first.kill();
    test::await(a.setStatus(WorkflowStatus::deferred, annMessage));
    QTest::qWait(500);
    EXPECT_EQ(status(), WorkflowStatus::waitingOn);
    balancer.switchTo(second.port());
    EXPECT_TRUE(test::waitUntil([&] { return status() == WorkflowStatus::deferred; }));
}

// A process whose connections to the database are cut (the database restarted, a network fault) opens
// them again: its streams hear that anything may have changed, and then the other processes' changes
// again, and its calls go on.
TEST(TeamServerProcesses, AProcessThatLostItsDatabaseConnectionsTellsItsStreamsAndHearsChangesAgain)
{
    KAPLO_REQUIRE_TEAM_BACKEND(TeamBackend::postgresql);
    test::TeamServerProcessPair processes;
    TeamServerProcess& first = processes.first;
    TeamServerProcess& second = processes.second;
    const TemporaryPostgresDatabase& database = processes.database;
    const TeamSession onFirst = TeamSyncClient::registerAccount(
        first.url(), "Ann", "ann@example.com", "correct horse", QStringLiteral("Acme"), std::nullopt);
    TeamSession onSecond = onFirst;
    onSecond.serverURL = second.url();

    std::mutex mutex;
    QStringList events;
    std::atomic<bool> connected = false;
    std::jthread stream([&](std::stop_token stop) {
        TeamSyncClient::streamEvents(
            onFirst,
            [&](const QString& name) {
                const std::lock_guard lock(mutex);
                events.append(name);
            },
            stop, test::quickTeamTimings().teamEvents,
            [&](TeamStreamState state) { connected = connected || state == TeamStreamState::connected; });
    });
    const auto heard = [&](const QString& name) {
        return test::eventually(
            [&] {
                const std::lock_guard lock(mutex);
                return events.contains(name);
            },
            std::chrono::milliseconds(test::patience));
    };
    ASSERT_TRUE(
        test::eventually([&] { return connected.load(); }, std::chrono::milliseconds(test::patience)));
    TeamSyncClient::upsertDesk(onSecond, Desk { "desk_a", "A", "doc", "#000000", true, 1 });
    ASSERT_TRUE(heard("desks"));

    // Every session of the database but this one ends, the processes' own among them.
    PGconn* admin = PQconnectdb(database.address().toUtf8().constData());
    PQclear(PQexec(admin,
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() AND pid "
        "<> "
        "pg_backend_pid()"));
    PQfinish(admin);
    EXPECT_TRUE(heard("team"));
    TeamSyncClient::upsertTray(
        onSecond, DeskTray { "tray_a", "desk_a", "Invoices", "tray", "#000000", TrayKind::custom, 3, false });
    EXPECT_TRUE(heard("trays"));
    EXPECT_EQ(TeamSyncClient::fetchSync(onFirst).trays.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, TeamServerEndToEnd, ::testing::ValuesIn(test::everyTeamBackend),
    [](const auto& info) { return test::toString(info.param); });

}  // namespace
}  // namespace kaplo

namespace kaplo {
namespace {

// The newest mail the test SMTP server accepted for `recipient`.
QString lastMailTo(const QString& outDir, const QString& recipient)
{
    QDir folder(outDir);
    const QStringList mails = folder.entryList({ QStringLiteral("*.eml") }, QDir::Files, QDir::Name);
    for (auto name = mails.rbegin(); name != mails.rend(); ++name) {
        QFile file(folder.filePath(*name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        if (text.contains(QStringLiteral("To: ") + recipient))
            return text;
    }
    return {};
}

class TeamServerMail : public ::testing::TestWithParam<test::TeamBackend> { };

TEST_P(TeamServerMail, InvitesAndResetCodesGoOutThroughTheRelay)
{
    KAPLO_REQUIRE_SMTP(smtp);
    KAPLO_REQUIRE_TEAM_BACKEND(GetParam());
    std::optional<test::TemporaryPostgresDatabase> database;
    const QStringList onDatabase = test::teamServerArguments(GetParam(), database);
    QTemporaryDir secrets;
    QFile passwordFile(secrets.filePath(QStringLiteral("relay-password")));
    ASSERT_TRUE(passwordFile.open(QIODevice::WriteOnly));
    passwordFile.write(smtp.password.toUtf8() + "\n");
    passwordFile.close();
    TeamServerProcess server(
        QStringList { "--smtp-host", smtp.host, "--smtp-port", QString::number(smtp.plainPort),
            "--smtp-security", "none", "--smtp-user", smtp.user, "--smtp-password-file",
            passwordFile.fileName(), "--mail-from", "team@example.com" }
            + onDatabase,
        std::nullopt, true);

    const TeamSession ann = TeamSyncClient::registerAccount(
        server.url(), "Ann", "ann@example.com", "correct horse", QStringLiteral("Acme"), std::nullopt);
    const TeamInvite invite
        = TeamSyncClient::createInvite(ann, "bob@example.com", "Bob", TeamRole::member, {});
    EXPECT_EQ(invite.emailSent, true);
    EXPECT_TRUE(lastMailTo(smtp.outDir, "bob@example.com").contains(invite.code));

    EXPECT_TRUE(TeamSyncClient::forgotPassword(server.url(), "ann@example.com"));
    const QString mail = lastMailTo(smtp.outDir, "ann@example.com");
    const QRegularExpressionMatch code
        = QRegularExpression(QStringLiteral("code to reset your team password is (\\d{6})")).match(mail);
    ASSERT_TRUE(code.hasMatch()) << mail.toStdString();
    const TeamSession renewed
        = TeamSyncClient::resetPassword(server.url(), "ann@example.com", code.captured(1), "new horse here");
    EXPECT_NE(renewed.token, ann.token);
    EXPECT_THROW((void)TeamSyncClient::fetchSync(ann), TeamSyncError);
    // An address without an account gets the same answer and no mail.
    EXPECT_TRUE(TeamSyncClient::forgotPassword(server.url(), "nobody@example.com"));
    EXPECT_TRUE(lastMailTo(smtp.outDir, "nobody@example.com").isEmpty());
    const TeamSession signedIn = TeamSyncClient::login(server.url(), "ann@example.com", "new horse here");

    // The log has a line for each of these calls and none of their secrets, nor the mails' text.
    server.stop();
    const QByteArray log = server.log();
    for (const QString& secret : { QStringLiteral("correct horse"), QStringLiteral("new horse here"),
             smtp.password, ann.token, renewed.token, signedIn.token, invite.code, code.captured(1),
             QStringLiteral("reset your team password"), QStringLiteral("You are invited") })
        EXPECT_FALSE(log.contains(secret.toUtf8())) << secret.toStdString() << " is in the log:\n"
                                                    << log.constData();
    QList<QString> routes;
    for (const QJsonObject& line : logLines(log)) {
        if (line.value("event") == "request")
            routes.append(line.value("route").toString());
    }
    EXPECT_EQ(routes,
        QList<QString>({ "/v1/auth/register", "/v1/invites", "/v1/auth/forgot-password",
            "/v1/auth/reset-password", "/v1/sync", "/v1/auth/forgot-password", "/v1/auth/login" }));
}

INSTANTIATE_TEST_SUITE_P(Backends, TeamServerMail, ::testing::ValuesIn(test::everyTeamBackend),
    [](const auto& info) { return test::toString(info.param); });

}  // namespace
}  // namespace kaplo
