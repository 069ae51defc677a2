// What finding damage at the open costs on a large cache: SQLite's quick check of the whole file
// beside the check the open runs (the tables that hold what only this computer knows), the workflow
// rows alone (which grow with the mail); MailDatabaseBench times the whole open for scale, over the
// same caches ($FENNOWICK_BENCH_DATA, $FENNOWICK_BENCH_SIZES). The file is in the page cache
// after the first run: these are warm figures, and a cold start reads the file from disk on top.
// Then the full check the program runs in the background, with the longest a write of the window's
// cache waits meanwhile.
#include "GeneratedMailbox.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace kaplo;
using namespace kaplo::bench;

// Runs the checks on their own read-only connection; fails the benchmark when the file is not sound.
void runChecks(benchmark::State& state, const QList<QByteArray>& checks)
{
    const QString path = generatedCache(static_cast<int>(state.range(0))).path;
    sqlite3* handle = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        for (const QByteArray& sql : checks) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(handle, sql.constData(), -1, &statement, nullptr);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                if (qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "ok") != 0)
                    state.SkipWithError("the generated cache is not sound");
            }
            sqlite3_finalize(statement);
        }
    }
    sqlite3_close(handle);
    state.counters["file_MB"] = static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0);
}

void BM_QuickCheckWholeFile(benchmark::State& state)
{
    runChecks(state, { "PRAGMA quick_check;" });
}
BENCHMARK(BM_QuickCheckWholeFile)->Apply(cacheSizes)->Iterations(3);

void BM_QuickCheckLocalTables(benchmark::State& state)
{
    QList<QByteArray> checks;
    for (const char* table : { "accounts", "desks", "desk_members", "workspaces", "trays", "routing_rules",
             "signatures", "compose_drafts", "outbox_queue" })
        checks.append(QByteArray("PRAGMA quick_check(") + table + ");");
    runChecks(state, checks);
}
BENCHMARK(BM_QuickCheckLocalTables)->Apply(cacheSizes)->Iterations(3);

void BM_QuickCheckWorkflowRows(benchmark::State& state)
{
    runChecks(state, { "PRAGMA quick_check(correspondence_meta);" });
}
BENCHMARK(BM_QuickCheckWorkflowRows)->Apply(cacheSizes)->Iterations(3);

// A draft saved every 10 ms while the check reads the whole file on a thread of its own, as the
// composer saves while the user types.
void BM_FullCheckInTheBackground(benchmark::State& state)
{
    GeneratedCache& cache = generatedCache(static_cast<int>(state.range(0)));
    ComposeDraft draft;
    draft.id = QStringLiteral("bench-draft");
    qint64 longestWriteMicros = 0;
    qint64 writes = 0;
    for (auto _ : state) {
        std::atomic<bool> done = false;
        std::atomic<bool> sound = true;
        std::jthread check([&] {
            try {
                MailDatabase::checkWholeFile(cache.path);
            } catch (const MailDatabaseError&) {
                sound = false;
            }
            done = true;
        });
        while (!done) {
            QElapsedTimer write;
            write.start();
            draft.bodyText = QString::number(++writes);
            cache.database->saveComposeDraft(draft);
            longestWriteMicros = std::max(longestWriteMicros, write.nsecsElapsed() / 1000);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        check.join();
        if (!sound)
            state.SkipWithError("the generated cache is not sound");
    }
    cache.database->deleteComposeDraft(draft.id);
    state.counters["longest_write_ms"] = static_cast<double>(longestWriteMicros) / 1000.0;
    state.counters["writes"] = static_cast<double>(writes);
    state.counters["file_MB"] = static_cast<double>(QFileInfo(cache.path).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_FullCheckInTheBackground)->Apply(cacheSizes)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
