// The list's reload end to end over a generated cache of 100,000 messages: from a navigation step, a
// filter change or a search to the store's `messages` signal, for every destination, while an inbox
// sync stores batch after batch, and the cost of typing. Beside each case the same two cache queries
// run bare, interleaved with the store's runs, so that the store's own share shows.
//
// Goal: median under 50 ms in every case; ten keystrokes 30 ms apart cost one reload.
//
// Triage over the same cache: one action end to end (the save, the list's reload, the next row opened)
// and a bulk action on the 500 rows of a full list, each beside its bare cache writes and queries.
// Goals: under 100 ms and under 250 ms. Each run puts the records back afterwards, untimed, so that the
// kept cache stays as generated.
#include "BenchMain.h"
#include "StoreOverCache.h"
#include "Timing.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace kaplo;
using namespace kaplo::bench;

constexpr int messageCount = 100'000;

bench::StoreOverCache& storeOverCache()
{
    static bench::StoreOverCache shared(messageCount);
    return shared;
}

// Runs `step` and the event loop until the store announces its new rows; the time it took.
template <typename Step> double millisecondsUntilRowsShow(MailStore& store, Step step)
{
    return millisecondsUntilSignal(&store, &MailStore::messagesChanged, step, std::chrono::seconds(10));
}

// Runs the event loop for `duration`.
void settle(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

// The store's two queries run straight on the cache, as the floor of a reload.
double bareReload(MailDatabase& database, const MailStore& store, const CorrespondenceQuery& query)
{
    return milliseconds([&] {
        benchmark::DoNotOptimize(
            database.loadDashboardSnapshot(store.activeDeskID(), store.activeWorkspaceFilterID()));
        benchmark::DoNotOptimize(database.loadCorrespondence(query).size());
    });
}

// Each iteration: the rows are cleared (untimed), `prepare` sets the state, `step` asks for the reload
// and the time runs until the rows show; then the bare queries of `query` run once.
template <typename Prepare, typename Step>
void runReloads(benchmark::State& state, const CorrespondenceQuery& query, Prepare prepare, Step step)
{
    bench::StoreOverCache& fixture = storeOverCache();
    MailStore& store = *fixture.store;
    std::vector<double> storeTimes;
    std::vector<double> bareTimes;
    for (auto _ : state) {
        state.PauseTiming();
        prepare(store);
        // Whatever the preparation started (a search's pause, a posted reload) ends before the clock runs.
        settle(std::chrono::milliseconds(150));
        store.setMessages({});
        state.ResumeTiming();
        const double elapsed = millisecondsUntilRowsShow(store, [&] { step(store); });
        recordIteration(state, storeTimes, elapsed);
        state.PauseTiming();
        bareTimes.push_back(bareReload(*fixture.database, store, query));
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(store.messages().size());
    reportBesidePeer(state, storeTimes, bareTimes, "bare");
}

CorrespondenceQuery deskQuery()
{
    CorrespondenceQuery query;
    query.deskID = QStringLiteral("default");
    return query;
}

void navigationCase(benchmark::State& state, const SidebarDestination& destination, CorrespondenceQuery query)
{
    runReloads(
        state, query,
        [](MailStore& store) {
            store.setSearchText(QString());
            store.setDestination(SidebarDestination::myDeskOverview());
        },
        [&](MailStore& store) { store.navigate(destination); });
}

void BM_NavigateReception(benchmark::State& state)
{
    CorrespondenceQuery query = deskQuery();
    query.environment = CorrespondenceEnvironment::reception;
    navigationCase(state, SidebarDestination::reception(), query);
}
BENCHMARK(BM_NavigateReception)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_NavigateTray(benchmark::State& state)
{
    CorrespondenceQuery query = deskQuery();
    query.environment = CorrespondenceEnvironment::desk;
    query.trayID = QStringLiteral("invoice");
    navigationCase(state, SidebarDestination::tray(QStringLiteral("invoice")), query);
}
BENCHMARK(BM_NavigateTray)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_NavigateNeedsAction(benchmark::State& state)
{
    CorrespondenceQuery query = deskQuery();
    query.environment = CorrespondenceEnvironment::desk;
    query.status = WorkflowStatus::actionRequired;
    navigationCase(state, SidebarDestination::deskGlobalStatus(WorkflowStatus::actionRequired), query);
}
BENCHMARK(BM_NavigateNeedsAction)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_NavigateFilingCabinet(benchmark::State& state)
{
    CorrespondenceQuery query = deskQuery();
    query.environment = CorrespondenceEnvironment::cabinet;
    navigationCase(state, SidebarDestination::filingCabinet(), query);
}
BENCHMARK(BM_NavigateFilingCabinet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// A filter chosen in a tray: the workspace menu's change alone starts the reload.
void BM_FilterChangeInTray(benchmark::State& state)
{
    CorrespondenceQuery query = deskQuery();
    query.environment = CorrespondenceEnvironment::desk;
    query.trayID = QStringLiteral("invoice");
    query.workspaceID = QStringLiteral("work");
    runReloads(
        state, query,
        [](MailStore& store) {
            store.setSearchText(QString());
            store.navigate(SidebarDestination::tray(QStringLiteral("invoice")));
            store.setActiveWorkspaceFilterID(std::nullopt);
        },
        [](MailStore& store) { store.setActiveWorkspaceFilterID(QStringLiteral("work")); });
    storeOverCache().store->setActiveWorkspaceFilterID(std::nullopt);
}
BENCHMARK(BM_FilterChangeInTray)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// A two-word search across the desk, timed from the reload the pause in typing starts.
void BM_TwoWordSearch(benchmark::State& state)
{
    CorrespondenceQuery query = deskQuery();
    query.searchQuery = QStringLiteral("meeting project");
    runReloads(
        state, query,
        [](MailStore& store) {
            store.navigate(SidebarDestination::myDeskOverview());
            store.setSearchText(QStringLiteral("meeting project"));
        },
        [](MailStore& store) { store.reloadActiveView(); });
    storeOverCache().store->setSearchText(QString());
}
BENCHMARK(BM_TwoWordSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// Reception while a sync stores a batch of 35 new messages every 100 ms, as an inbox sync does.
void BM_NavigateReceptionDuringSync(benchmark::State& state)
{
    bench::GeneratedCache& cache = bench::generatedCache(messageCount);
    const quint32 firstUID = cache.nextUID + 1'000'000;
    std::atomic<quint32> stored = 0;
    {
        std::jthread sync([&](std::stop_token stop) {
            for (quint32 uid = firstUID; !stop.stop_requested(); uid += 35) {
                QList<EmailMessage> batch;
                for (quint32 index = 0; index < 35; ++index)
                    batch.append(cache.generator.message(uid + index, QStringLiteral("SyncBench")));
                cache.database->upsertMessages(batch, CorrespondenceEnvironment::reception);
                stored += 35;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
        CorrespondenceQuery query = deskQuery();
        query.environment = CorrespondenceEnvironment::reception;
        navigationCase(state, SidebarDestination::reception(), query);
    }
    state.counters["synced_messages"] = static_cast<double>(stored.load());
    cache.database->clearFolderMessages(bench::account, QStringLiteral("SyncBench"));
}
BENCHMARK(BM_NavigateReceptionDuringSync)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// Ten keystrokes 30 ms apart: the reloads they cost, counted by the counts they announce.
void BM_TenKeystrokes(benchmark::State& state)
{
    MailStore& store = *storeOverCache().store;
    store.navigate(SidebarDestination::reception());
    const QString typed = QStringLiteral("meeting pr");
    qint64 reloads = 0;
    qint64 rounds = 0;
    for (auto _ : state) {
        store.setSearchText(QString());
        settle(std::chrono::milliseconds(300));
        const QMetaObject::Connection connection
            = QObject::connect(&store, &MailStore::dashboardChanged, [&] { ++reloads; });
        for (qsizetype length = 1; length <= typed.size(); ++length) {
            store.setSearchText(typed.left(length));
            settle(std::chrono::milliseconds(length < typed.size() ? 30 : 400));
        }
        QObject::disconnect(connection);
        ++rounds;
    }
    state.counters["reloads_per_ten_keys"] = static_cast<double>(reloads) / static_cast<double>(rounds);
    store.setSearchText(QString());
}
BENCHMARK(BM_TenKeystrokes)->Unit(benchmark::kMillisecond)->Iterations(5);

// Runs the event loop until the operation `start` begins has ended; the time it took.
template <typename T> double millisecondsUntilDone(const std::function<QCoro::Task<T>()>& start)
{
    QEventLoop loop;
    bool done = false;
    const auto begin = Clock::now();
    [](QCoro::Task<T> task, bool& done, QEventLoop& loop) -> QCoro::Task<> {
        co_await task;
        done = true;
        loop.quit();
    }(start(), done, loop);
    if (!done)
        loop.exec();
    return millisecondsSince(begin);
}

// The floor of a triage step: its cache write (which also puts the records back) and a reload's two
// queries, straight on the cache.
template <typename Write>
double bareWriteAndReload(const MailStore& store, const CorrespondenceQuery& query, Write write)
{
    MailDatabase& database = *storeOverCache().database;
    return milliseconds([&] { write(database); }) + bareReload(database, store, query);
}

// Reception listed whole (500 rows) with nothing selected, before the clock runs.
void showReception(MailStore& store)
{
    store.navigate(SidebarDestination::reception());
    settle(std::chrono::milliseconds(150));
    store.selectMessage(std::nullopt);
}

// Each iteration files the open first row of Reception, which opens the next one; then the record goes
// back, untimed. The bare floor: the one write and the reload's two queries.
void BM_TriageActionEndToEnd(benchmark::State& state)
{
    bench::StoreOverCache& fixture = storeOverCache();
    MailStore& store = *fixture.store;
    CorrespondenceQuery query = deskQuery();
    query.environment = CorrespondenceEnvironment::reception;
    std::vector<double> storeTimes;
    std::vector<double> bareTimes;
    for (auto _ : state) {
        state.PauseTiming();
        showReception(store);
        const EmailMessage row = store.messages().first();
        store.selectMessage(row.id());
        state.ResumeTiming();
        const double elapsed = millisecondsUntilDone<bool>([&] { return store.fileToCabinet(row); });
        recordIteration(state, storeTimes, elapsed);
        state.PauseTiming();
        if (store.selectedMessageID() == row.id())
            state.SkipWithError("the next row was not opened");
        bareTimes.push_back(bareWriteAndReload(
            store, query, [&](MailDatabase& database) { database.updateWorkflow(row.id(), row.workflow); }));
        state.ResumeTiming();
    }
    store.setUndoStack({});
    reportBesidePeer(state, storeTimes, bareTimes, "bare");
}
BENCHMARK(BM_TriageActionEndToEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// Each iteration moves the 500 rows of Reception to the invoice tray in one bulk action, up to its
// notice; then the records go back in one transaction, untimed. The bare floor: that transaction and
// the reload's two queries.
void BM_BulkActionOn500Rows(benchmark::State& state)
{
    bench::StoreOverCache& fixture = storeOverCache();
    MailStore& store = *fixture.store;
    CorrespondenceQuery query = deskQuery();
    query.environment = CorrespondenceEnvironment::reception;
    std::vector<double> storeTimes;
    std::vector<double> bareTimes;
    qsizetype rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        showReception(store);
        QList<WorkflowUpdate> originals;
        QSet<QString> selection;
        for (const EmailMessage& row : store.messages()) {
            originals.append({ row.id(), row.workflow });
            selection.insert(row.id());
        }
        rows = originals.size();
        store.setSelectedMessageIDs(selection);
        state.ResumeTiming();
        const double elapsed
            = millisecondsUntilDone<void>([&] { return store.bulkMoveToTray(QStringLiteral("invoice")); });
        recordIteration(state, storeTimes, elapsed);
        state.PauseTiming();
        bareTimes.push_back(bareWriteAndReload(
            store, query, [&](MailDatabase& database) { database.updateWorkflows(originals); }));
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
    reportBesidePeer(state, storeTimes, bareTimes, "bare");
}
BENCHMARK(BM_BulkActionOn500Rows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv)
{
    return kaplo::bench::runBenchmarks(argc, argv, [] { storeOverCache().store.reset(); });
}
