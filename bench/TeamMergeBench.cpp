// The team-state merge over a 100,000-message cache: a snapshot of 10,000 workflows (every tenth
// message), 20 shared accounts with passwords and 100 signatures, from a local team server to the
// last list reload, while a 10 ms timer on the main thread measures how late it fires (the longest
// lateness is the longest stall a user would feel). Beside it, interleaved, the same workflow lookups
// and writes made bare on the cache, one after the other on one thread, and the same timer on an idle
// main thread for as long as the merge took, which shows what the machine's load alone costs.
//
// Goals: a merge under 5 s; no stall of the main thread over 50 ms.
#include "BenchMain.h"
#include "GeneratedMailbox.h"

#include "IMAP/IMAPSyncService.h"
#include "State/MailStore.h"
#include "Storage/KeychainStore.h"
#include "support/LocalHttpServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

using namespace kaplo;
using Clock = std::chrono::steady_clock;

constexpr int messageCount = 100'000;
constexpr int workflowCount = 10'000;
constexpr int accountCount = 20;
constexpr int signatureCount = 100;

// The snapshot of run `round`: each run's workflows are later than the last run's, so all apply.
TeamSyncPayload snapshot(int round)
{
    TeamSyncPayload payload;
    payload.desks = { Desk { "desk_team", "Team Desk", "person.3", "#10B981", true, 3 } };
    payload.members = { { "u-ann", "Ann Lee", "ann@example.com", TeamRole::admin },
        { "u-bo", "Bo", "bo@example.com", TeamRole::member } };
    const double updatedAt = 1.9e9 + round;
    for (int index = 0; index < workflowCount; ++index) {
        const quint32 uid = static_cast<quint32>(index * (messageCount / workflowCount) + 1);
        payload.workflows.append(SyncedWorkflow { .messageID
            = QStringLiteral("%1::%2::%3").arg(json::uuidText(bench::account)).arg(bench::inbox).arg(uid),
            .deskID = "desk_team",
            .environment = index % 2 ? "desk" : "cabinet",
            .trayID = QStringLiteral("desk_team::invoice"),
            .status = "waiting_on",
            .workspaceID = std::nullopt,
            .visibility = "shared",
            .responsibility = "shared_with_me",
            .assignedMemberID = QString("u-bo"),
            .assigneeName = QString("Bo"),
            .reminderDate = std::nullopt,
            .statusNote = QStringLiteral("round %1").arg(round),
            .updatedAt = updatedAt });
    }
    for (int index = 0; index < accountCount; ++index) {
        payload.accounts.append(SyncedSharedAccount {
            .id = QStringLiteral("00000000-0000-4000-8000-%1").arg(index, 12, 10, QChar('0')),
            .deskID = "desk_team",
            .displayName = QStringLiteral("Shared %1").arg(index),
            .emailAddress = QStringLiteral("shared%1@example.com").arg(index),
            .host = "imap.example.com",
            .port = 993,
            .security = "TLS / SSL",
            .username = QStringLiteral("shared%1").arg(index),
            .smtpHost = "smtp.example.com",
            .smtpPort = 465,
            .smtpSecurity = "TLS / SSL",
            .authMethod = "password",
            .secret = QStringLiteral("secret-%1").arg(index),
            .defaultIncomingVisibility = "shared" });
    }
    for (int index = 0; index < signatureCount; ++index) {
        payload.signatures.append(SyncedSignature { .id = QStringLiteral("sig_%1").arg(index),
            .title = QStringLiteral("Signature %1").arg(index),
            .deskID = "desk_team",
            .accountID = std::nullopt,
            .templateStyle = "executiveCard",
            .accentColorHex = "#2563EB",
            .logoData = QByteArray(6'000, 'x').toBase64(),
            .logoMimeType = QString("image/png"),
            .fullName = "Ann Lee",
            .jobTitle = "Director",
            .companyName = "Lee & Co",
            .email = "ann@example.com",
            .phone = "+44 20 7946 0000",
            .website = "lee.example",
            .address = "1 High Street",
            .footerNote = "Confidential",
            .updatedAt = updatedAt });
    }
    return payload;
}

// A private copy of the generated cache (the merge changes it), with a store over it signed in to a
// local team server.
struct MergeFixture {
    MergeFixture()
    {
        const QString source = bench::generatedCache(messageCount).path;
        for (const QString& suffix : { QString(), QStringLiteral("-wal") })
            if (QFile::exists(source + suffix))
                QFile::copy(source + suffix, folder.filePath("cache.sqlite") + suffix);
        database = std::make_shared<MailDatabase>(folder.filePath("cache.sqlite"));
        service = std::make_unique<IMAPSyncService>(database, std::make_shared<InMemorySecretStore>());
        MailStoreEnvironment environment;
        environment.settings
            = std::make_unique<QSettings>(folder.filePath("Fennowick.conf"), QSettings::IniFormat);
        environment.teamTokens = std::make_shared<InMemoryTeamTokenStore>();
        store = std::make_unique<MailStore>(*service, std::move(environment));
        store->setDesks(database->loadDesks());
        store->setTrays(database->loadTrays(QStringLiteral("default")));
        store->setTeamSession(TeamSession { server.url(), "tok",
            TeamUser { "u-ann", "org-1", "Ann Lee", "ann@example.com", TeamRole::admin },
            TeamOrg { "org-1", "Lee & Co" } });
        server.route("GET", "/v1/invites", test::ScriptedHttpResponse::json(200, R"({"invites":[]})"));
    }

    QTemporaryDir folder;
    test::LocalHttpServer server;
    std::shared_ptr<MailDatabase> database;
    std::unique_ptr<IMAPSyncService> service;
    std::unique_ptr<MailStore> store;
    int round = 0;
};

MergeFixture& fixture()
{
    static MergeFixture shared;
    return shared;
}

struct MergeRun {
    double seconds = 0;
    double longestStallMilliseconds = 0;
};

// How late a 10 ms timer on the main thread fires at most while `running` holds.
template <typename Running> double longestTimerLateness(Running running)
{
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(10);
    auto lastTick = Clock::now();
    double longest = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const auto tick = Clock::now();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(tick - lastTick).count() - 10);
        lastTick = tick;
    });
    ticker.start();
    while (running())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return longest;
}

// One merge to its end, with the main thread's 10 ms timer beside it.
MergeRun mergeOnce(MergeFixture& f)
{
    f.server.route("GET", "/v1/sync",
        test::ScriptedHttpResponse::json(200, json::serialize(toJson(snapshot(++f.round)))));
    bool ended = false;
    const auto start = Clock::now();
    [](MailStore& store, bool& ended) -> QCoro::Task<> {
        QCoro::Task<> merged = store.syncTeamStateFromServer();
        co_await merged;
        ended = true;
    }(*f.store, ended);
    const double longestStall = longestTimerLateness([&] { return !ended; });
    const auto end = Clock::now();
    if (f.store->bannerError())
        qFatal("merge failed: %s", qPrintable(*f.store->bannerError()));
    return { std::chrono::duration<double>(end - start).count(), longestStall };
}

// The same timer with nothing else to do for `duration`: what the machine's load alone costs.
double idleStall(std::chrono::duration<double> duration)
{
    const auto until = Clock::now() + duration;
    QTimer wake;
    wake.start(20);
    return longestTimerLateness([&] { return Clock::now() < until; });
}

// The same lookups and workflow writes, bare, on the calling thread; seconds.
double bareWorkflowWrites(MergeFixture& f)
{
    const TeamSyncPayload payload = snapshot(++f.round);
    const auto start = Clock::now();
    for (const SyncedWorkflow& shared : payload.workflows) {
        std::optional<EmailMessage> message = f.database->loadMessageDetail(shared.messageID);
        if (!message)
            continue;
        message->workflow.statusNote = shared.statusNote;
        message->workflow.updatedAt
            = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(shared.updatedAt * 1000), Qt::UTC);
        f.database->updateWorkflow(shared.messageID, message->workflow);
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Each iteration runs the merge, then the bare writes, so that both meet the same load.
void BM_TeamMerge(benchmark::State& state)
{
    MergeFixture& f = fixture();
    double longestStall = 0;
    double longestIdleStall = 0;
    double mergeSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        const MergeRun run = mergeOnce(f);
        state.SetIterationTime(run.seconds);
        mergeSeconds += run.seconds;
        longestStall = std::max(longestStall, run.longestStallMilliseconds);
        bareSeconds += bareWorkflowWrites(f);
        longestIdleStall = std::max(longestIdleStall, idleStall(std::chrono::duration<double>(run.seconds)));
    }
    state.counters["longest_stall_ms"] = longestStall;
    state.counters["idle_longest_stall_ms"] = longestIdleStall;
    state.counters["bare_writes_s"] = bareSeconds / static_cast<double>(state.iterations());
    state.counters["merge_to_bare"] = mergeSeconds / bareSeconds;
}

}  // namespace

BENCHMARK(BM_TeamMerge)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return kaplo::bench::runBenchmarks(argc, argv);
}
