// Start-up over a generated cache of 100,000 messages with three accounts on the local Dovecot, each
// holding 200 messages in its inbox and none of them in the cache yet: from bootstrap() to the first
// view (the desk overview's counts on screen), beside the same cache calls made bare on the same
// thread, interleaved with the store's runs; then, while the three accounts sync their newest 150
// messages each (a reload of the list after every batch), the longest time the main thread went
// without answering a 2 ms timer.
//
// Goal: first view under 300 ms; no main-thread stall over 50 ms while the accounts sync.
//
// The cache is a copy of the shared generated one (kept in $FENNOWICK_BENCH_DATA) whose own account
// row is gone, its mail left in place, so that only the three local accounts sync.
#include "BenchMain.h"
#include "GeneratedMailbox.h"
#include "LocalDovecot.h"
#include "Timing.h"

#include "IMAP/IMAPSyncService.h"
#include "State/MailStore.h"
#include "Storage/KeychainStore.h"
#include "support/Maildir.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using namespace kaplo;
using namespace kaplo::bench;

constexpr int messageCount = 100'000;
constexpr int inboxSize = 200;

void execute(const QString& path, const QString& sql)
{
    sqlite3* connection = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &connection) != SQLITE_OK)
        throw std::runtime_error("cannot open " + path.toStdString());
    char* error = nullptr;
    const int status = sqlite3_exec(connection, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(connection);
    if (status != SQLITE_OK)
        throw std::runtime_error(message);
}

// Built once from the shared generated cache and kept beside it.
QString startupCachePath()
{
    const QString path
        = bench::benchDataFolder() + QStringLiteral("/startup-cache-%1.sqlite").arg(messageCount);
    if (QFileInfo::exists(path))
        return path;
    const QString building = path + QStringLiteral(".building");
    QFile::remove(building);
    const bench::GeneratedCache& shared = bench::generatedCache(messageCount);
    execute(shared.path,
        QStringLiteral("VACUUM INTO '%1';")
            .arg(QString(building).replace(QStringLiteral("'"), QStringLiteral("''"))));
    execute(building, QStringLiteral("PRAGMA foreign_keys = OFF; DELETE FROM accounts;"));
    QFile::rename(building, path);
    return path;
}

struct Fixture {
    Fixture()
        : server(bench::LocalDovecot::instance())
        , database(std::make_shared<MailDatabase>(startupCachePath()))
    {
        const QStringList users { server.user, qEnvironmentVariable("FENNOWICK_IMAP_USER2"), server.user };
        const QStringList passwords { server.password, qEnvironmentVariable("FENNOWICK_IMAP_PASSWORD2"),
            server.password };
        for (const QString& user : { users.at(0), users.at(1) }) {
            const test::Maildir inbox(server.mailRoot, user);
            const qsizetype present = QDir(inbox.path() + QStringLiteral("/cur")).count() - 2;
            for (qsizetype index = present + 1; index <= inboxSize; ++index)
                inbox.addSeen(test::testMessage(static_cast<int>(index), "Quarterly report"));
        }
        service = std::make_unique<IMAPSyncService>(database, std::make_shared<InMemorySecretStore>());
        for (qsizetype index = 0; index < users.size(); ++index) {
            IMAPAccount account;
            account.id = QUuid::createUuid();
            account.displayName = QStringLiteral("Account %1").arg(index + 1);
            account.emailAddress = users.at(index) + QStringLiteral("@localhost");
            account.host = QStringLiteral("127.0.0.1");
            account.port = server.port;
            account.security = IMAPSecurityMode::plaintext;
            account.smtpHost = QStringLiteral("127.0.0.1");
            account.username = users.at(index);
            account.deskID = QStringLiteral("default");
            accounts.append(account);
            passwordsByAccount.append(passwords.at(index));
        }
    }

    // The three accounts as a first run after adding them finds them: stored, nothing synced.
    void resetAccounts()
    {
        for (const IMAPAccount& account : database->loadAccounts())
            service->removeAccount(account);
        for (qsizetype index = 0; index < accounts.size(); ++index)
            service->addOrUpdateAccount(accounts.at(index), passwordsByAccount.at(index));
    }

    bench::LocalDovecot& server;
    std::shared_ptr<MailDatabase> database;
    std::unique_ptr<IMAPSyncService> service;
    QList<IMAPAccount> accounts;
    QStringList passwordsByAccount;
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

// The cache calls of start-up up to its first view, made straight on the cache.
double bareFirstView(MailDatabase& database)
{
    const auto start = Clock::now();
    database.wakeDueDeferredItems(QDateTime::currentDateTimeUtc());
    benchmark::DoNotOptimize(database.loadDesks());
    benchmark::DoNotOptimize(database.loadWorkspaces());
    benchmark::DoNotOptimize(database.loadTrays(QStringLiteral("default")));
    benchmark::DoNotOptimize(database.loadDeskMembers(QStringLiteral("default")));
    const QList<IMAPAccount> accounts = database.loadAccounts();
    benchmark::DoNotOptimize(database.loadSignatures());
    benchmark::DoNotOptimize(database.loadRoutingRules());
    benchmark::DoNotOptimize(database.loadComposeDrafts());
    benchmark::DoNotOptimize(database.loadOutboxItems());
    for (const IMAPAccount& account : accounts)
        benchmark::DoNotOptimize(database.loadFolders(account.id));
    benchmark::DoNotOptimize(database.loadDashboardSnapshot(QStringLiteral("default"), std::nullopt));
    return millisecondsSince(start);
}

struct StartupRun {
    double firstViewMilliseconds = 0;
    double longestStallBeforeFirstView = 0;
    double longestStallWhileSyncing = 0;
    double wholeMilliseconds = 0;
};

// One start of a fresh store over the cache, run to the end of bootstrap().
StartupRun runStartup(IMAPSyncService& service, const QString& settingsPath)
{
    MailStoreEnvironment environment;
    environment.settings = std::make_unique<QSettings>(settingsPath, QSettings::IniFormat);
    MailStore store(service, std::move(environment));

    StartupRun run;
    std::optional<Clock::time_point> firstView;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(2);
    auto lastBeat = Clock::now();
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const double gap = millisecondsSince(lastBeat) - 2;
        double& longest = firstView ? run.longestStallWhileSyncing : run.longestStallBeforeFirstView;
        longest = std::max(longest, gap);
        lastBeat = Clock::now();
    });
    const QMetaObject::Connection viewShown = QObject::connect(&store, &MailStore::dashboardChanged, [&] {
        if (!firstView)
            firstView = Clock::now();
    });

    QEventLoop loop;
    bool ended = false;
    heartbeat.start();
    const auto start = Clock::now();
    lastBeat = start;
    [](MailStore& store, QEventLoop& loop, bool& ended) -> QCoro::Task<> {
        co_await store.bootstrap();
        ended = true;
        loop.quit();
    }(store, loop, ended);
    if (!ended)
        loop.exec();
    run.wholeMilliseconds = millisecondsSince(start);
    QObject::disconnect(viewShown);
    if (!firstView)
        throw std::runtime_error("start-up showed no first view");
    run.firstViewMilliseconds = std::chrono::duration<double, std::milli>(*firstView - start).count();
    for (const IMAPAccount& account : store.accounts())
        if (store.syncStates().value(account.id) != SyncState::listening())
            throw std::runtime_error(
                "an account did not sync: " + store.syncStates().value(account.id).text().toStdString());
    return run;
}

void BM_BootstrapToFirstViewAndSync(benchmark::State& state)
{
    Fixture& shared = fixture();
    QTemporaryDir settingsFolder;
    std::vector<double> storeTimes;
    std::vector<double> bareTimes;
    double longestStartupStall = 0;
    double longestSyncStall = 0;
    std::vector<double> wholeTimes;
    for (auto _ : state) {
        shared.resetAccounts();
        bareTimes.push_back(bareFirstView(*shared.database));
        const StartupRun run
            = runStartup(*shared.service, settingsFolder.filePath(QStringLiteral("Fennowick.conf")));
        recordIteration(state, storeTimes, run.firstViewMilliseconds);
        wholeTimes.push_back(run.wholeMilliseconds);
        longestStartupStall = std::max(longestStartupStall, run.longestStallBeforeFirstView);
        longestSyncStall = std::max(longestSyncStall, run.longestStallWhileSyncing);
    }
    state.counters["first_view_median_ms"] = median(storeTimes);
    state.counters["bare_median_ms"] = median(bareTimes);
    state.counters["ratio_to_bare"] = medianRatio(storeTimes, bareTimes);
    state.counters["max_stall_before_view_ms"] = longestStartupStall;
    state.counters["max_stall_while_syncing_ms"] = longestSyncStall;
    state.counters["whole_bootstrap_median_ms"] = median(wholeTimes);
    state.counters["accounts"] = static_cast<double>(shared.accounts.size());
}
BENCHMARK(BM_BootstrapToFirstViewAndSync)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    return kaplo::bench::runBenchmarks(argc, argv);
}
