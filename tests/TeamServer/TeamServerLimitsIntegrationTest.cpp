// The real team server program under the attacks its limits are for, on either of its stores: a client
// guessing passwords beside the owner of the address, the timing that would tell who has an account, two
// processes counting the same guesses, the owner using up a reset code's tries, files at rest in a folder
// others may read, and a member growing everyone's snapshot.

#include "Sync/TeamSyncClient.h"
#include "support/TeamServerProcess.h"
#include "support/TemporaryPostgresDatabase.h"
#include "support/TestServers.h"

#include "Models/JsonCoding.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace kaplo {
namespace {

using test::TeamBackend;
using test::TeamServerProcess;
using test::TemporaryPostgresDatabase;

struct RawReply {
    int status = 0;
    QByteArray retryAfter;
    QByteArray body;
};

// One request from the loopback address `from` (127.0.0.0/8 all reaches this machine), so that the
// server sees as many clients as a test needs.
RawReply callFrom(const QString& from, quint16 port, const QByteArray& target, const QJsonObject& body)
{
    QTcpSocket socket;
    EXPECT_TRUE(socket.bind(QHostAddress(from), 0)) << from.toStdString();
    socket.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(socket.waitForConnected(10'000));
    const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Compact);
    socket.write("POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
        + "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(json.size()) + "\r\n\r\n"
        + json);
    QByteArray received;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(30'000))
        received += socket.readAll();
    received += socket.readAll();
    RawReply reply;
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    EXPECT_GT(headEnd, 0) << received.constData();
    const QList<QByteArray> head = received.left(headEnd).split('\n');
    reply.status = head.value(0).split(' ').value(1).toInt();
    for (const QByteArray& line : head) {
        if (line.toLower().startsWith("retry-after:"))
            reply.retryAfter = line.mid(12).trimmed();
    }
    reply.body = received.mid(headEnd + 4);
    return reply;
}

QJsonObject signIn(const QString& email, const QString& password)
{
    return { { "email", email }, { "password", password } };
}

class TeamServerLimits : public ::testing::TestWithParam<TeamBackend> {
protected:
    void SetUp() override
    {
        KAPLO_REQUIRE_TEAM_BACKEND(GetParam());
        server_.emplace(test::teamServerArguments(GetParam(), database_));
        ann_ = TeamSyncClient::registerAccount(
            server_->url(), "Ann", "ann@example.com", "correct horse", QStringLiteral("Acme"), std::nullopt);
    }
    TeamServerProcess& server() { return *server_; }

    std::optional<TemporaryPostgresDatabase> database_;
    std::optional<TeamServerProcess> server_;
    TeamSession ann_;
};

TEST_P(TeamServerLimits, TheOwnerGetsInWhileAGuessingClientIsSlowedDownUntilAnAdminClearsIt)
{
    const QString attacker = QStringLiteral("127.0.0.66");
    for (int attempt = 0; attempt < 10; ++attempt) {
        EXPECT_EQ(callFrom(attacker, server().port(), "/v1/auth/login",
                      signIn(QStringLiteral("ann@example.com"), QStringLiteral("guess %1").arg(attempt)))
                      .status,
            401);
    }
    const RawReply slowed
        = callFrom(attacker, server().port(), "/v1/auth/login", signIn("ann@example.com", "correct horse"));
    // The first wait is 30 seconds from the tenth try, less the time the tenth one's check took.
    EXPECT_EQ(slowed.status, 429);
    EXPECT_GT(slowed.retryAfter.toInt(), 0);
    EXPECT_LE(slowed.retryAfter.toInt(), 30);
    EXPECT_TRUE(slowed.body.contains("Too many attempts. Try again in " + slowed.retryAfter + " seconds."))
        << slowed.body.constData();

    // Ann, from her own machine, signs in as ever.
    EXPECT_EQ(callFrom(QStringLiteral("127.0.0.7"), server().port(), "/v1/auth/login",
                  signIn("ann@example.com", "correct horse"))
                  .status,
        200);
    EXPECT_TRUE(server().command({ "clear-attempts", attacker }).startsWith("Cleared 2 attempt counts"));
    EXPECT_EQ(
        callFrom(attacker, server().port(), "/v1/auth/login", signIn("ann@example.com", "correct horse"))
            .status,
        200);
}

// Each code the admin prints while the server runs works, however often the owner used up the tries of the
// one before or reset with it: the server reads what the admin command wrote beside it.
TEST_P(TeamServerLimits, EveryResetCodeTheAdminPrintsWhileTheServerRunsGetsTheOwnerIn)
{
    const auto reset = [&](const QString& from, const QString& code, const QString& password) {
        return callFrom(from, server().port(), "/v1/auth/reset-password",
            { { "email", "ann@example.com" }, { "code", code }, { "newPassword", password } })
            .status;
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        const QString from = QStringLiteral("127.0.2.%1").arg(round + 1);
        const QString password = QStringLiteral("new horse %1").arg(round);
        const QString usedUp = server().command({ "reset-code", "ann@example.com" });
        for (int guess = 0; guess < 5; ++guess) {
            const QString wrong
                = QStringLiteral("%1").arg((usedUp.toInt() + guess + 1) % 1'000'000, 6, 10, QLatin1Char('0'));
            EXPECT_EQ(reset(from, wrong, password), 400);
        }
        EXPECT_EQ(reset(from, usedUp, password), 400) << "a code took more than five tries";
        EXPECT_EQ(reset(from, server().command({ "reset-code", "ann@example.com" }), password), 200);
        EXPECT_EQ(
            callFrom(from, server().port(), "/v1/auth/login", signIn("ann@example.com", password)).status,
            200);
    }
}

// A wrong password takes as long for an address without an account as for one with: each is checked
// against a hash. Medians of tries taken in turns, so that the machine's load falls on both alike.
TEST_P(TeamServerLimits, AWrongPasswordTakesAsLongForAnUnknownAddressAsForAKnownOne)
{
    std::vector<double> known;
    std::vector<double> unknown;
    for (int round = 0; round < 7; ++round) {
        for (const bool isKnown : { true, false }) {
            QElapsedTimer timer;
            timer.start();
            const RawReply reply
                = callFrom(QStringLiteral("127.0.1.%1").arg(round + 1), server().port(), "/v1/auth/login",
                    signIn(isKnown ? QStringLiteral("ann@example.com") : QStringLiteral("nobody@example.com"),
                        QStringLiteral("wrong password")));
            EXPECT_EQ(reply.status, 401);
            (isKnown ? known : unknown).push_back(static_cast<double>(timer.nsecsElapsed()));
        }
    }
    const auto median = [](std::vector<double> values) {
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values.at(values.size() / 2);
    };
    const double ratio = median(known) / median(unknown);
    EXPECT_GT(ratio, 1.0 / 3) << median(known) << " ns against " << median(unknown) << " ns";
    EXPECT_LT(ratio, 3.0) << median(known) << " ns against " << median(unknown) << " ns";
}

TEST_P(TeamServerLimits, AWorkflowBeyondWhatTheClientShowsIsRefusedWithItsReason)
{
    TeamSyncClient::upsertDesk(ann_, Desk { "desk_team", "Team", "doc", "#000000", true, 1 });
    CorrespondenceWorkflow workflow = CorrespondenceWorkflow::makeDefault(QDateTime::currentDateTimeUtc());
    workflow.deskID = "desk_team";
    workflow.visibility = CorrespondenceVisibility::sharedOnDesk;
    workflow.statusNote = QString(1'001, u'n');
    try {
        TeamSyncClient::upsertWorkflow(ann_, QStringLiteral("INBOX/1"), workflow);
        ADD_FAILURE() << "a note longer than the client shows was taken";
    } catch (const TeamSyncError& error) {
        EXPECT_EQ(error.status(), 400);
        EXPECT_EQ(error.detail(), "A workflow's statusNote may hold at most 1000 characters.");
    }
    EXPECT_TRUE(TeamSyncClient::fetchSync(ann_).workflows.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, TeamServerLimits, ::testing::ValuesIn(test::everyTeamBackend),
    [](const auto& info) { return test::toString(info.param); });

// Forty wrong sign-ins at once, half to each of two processes on one database: the ten free tries are
// checked, the thirty others are told to wait, whichever process they reach.
TEST(TeamServerLimitsOnProcesses, GuessesAtOnceOverTwoProcessesAreCheckedNoMoreThanTheLimit)
{
    KAPLO_REQUIRE_TEAM_BACKEND(TeamBackend::postgresql);
    test::TeamServerProcessPair processes;
    TeamServerProcess& first = processes.first;
    TeamServerProcess& second = processes.second;
    (void)TeamSyncClient::registerAccount(
        first.url(), "Ann", "ann@example.com", "correct horse", QStringLiteral("Acme"), std::nullopt);

    std::atomic<int> checked = 0;
    std::atomic<int> slowed = 0;
    std::atomic<bool> go = false;
    std::vector<std::thread> guessers;
    for (int index = 0; index < 40; ++index) {
        guessers.emplace_back([&, index] {
            const quint16 port = index % 2 == 0 ? first.port() : second.port();
            while (!go) { }
            const int status = callFrom(QStringLiteral("127.0.0.66"), port, "/v1/auth/login",
                signIn(QStringLiteral("ann@example.com"), QStringLiteral("guess %1").arg(index)))
                                   .status;
            ++(status == 401 ? checked : slowed);
        });
    }
    go = true;
    for (std::thread& guesser : guessers)
        guesser.join();
    EXPECT_EQ(checked, 10);
    EXPECT_EQ(slowed, 30);
}

mode_t modeOf(const QString& path)
{
    struct stat status { };
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode & 0777;
}

// In a data folder that exists already, open to others, and where --database points: the database's
// files are the server's user's alone, and the log says that the folder is open.
TEST(TeamServerAtRest, TheDatabaseFilesAreTheServersAloneInAnExistingFolderOthersMayRead)
{
    QTemporaryDir existing;
    QTemporaryDir elsewhere;
    for (const QTemporaryDir* folder : { &existing, &elsewhere })
        ASSERT_EQ(::chmod(QFile::encodeName(folder->path()).constData(), 0755), 0);
    const QString database = elsewhere.filePath(QStringLiteral("team.sqlite"));
    for (const QStringList& arguments :
        { QStringList {}, QStringList { "--database", "sqlite:" + database } }) {
        TeamServerProcess server(arguments, existing.path(), true);
        (void)TeamSyncClient::registerAccount(server.url(), "Ann",
            QStringLiteral("ann%1@example.com").arg(arguments.size()), "correct horse",
            QStringLiteral("Acme"), std::nullopt);
        const QString file
            = arguments.isEmpty() ? existing.filePath(QStringLiteral("team.sqlite")) : database;
        for (const QString& path : { file, file + "-wal", file + "-shm" })
            EXPECT_EQ(modeOf(path), 0600u) << path.toStdString();
        EXPECT_EQ(modeOf(existing.filePath(QStringLiteral("secret.key"))), 0600u);
        server.stop();
        const QByteArray log = server.log();
        EXPECT_TRUE(log.contains("\"folder_open_to_others\"")) << log.constData();
        if (!arguments.isEmpty()) {
            EXPECT_TRUE(log.contains(QFile::encodeName(elsewhere.path()))) << log.constData();
        }
    }
}

}  // namespace
}  // namespace kaplo
