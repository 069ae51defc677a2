// What opening a large cache of the previous release costs: the upgrade to the current layout with
// everything the open does beside it (a release that left no mark of a clean close), against opening
// the same cache already current, interleaved. Each open runs in a process of its own, started afresh
// from this program, which times the open and reports its own peak resident memory (a child's rusage
// on Linux counts the parent's pages it was forked with). Over the caches of MailDatabaseBench
// ($FENNOWICK_BENCH_DATA, $FENNOWICK_BENCH_SIZES).
#include "BenchMain.h"
#include "GeneratedMailbox.h"

#include <QElapsedTimer>

#include <QProcess>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace kaplo;
using namespace kaplo::bench;

// The variable that makes this program open the cache it names and end.
constexpr const char* openOnlyVariable = "FENNOWICK_BENCH_OPEN_ONLY";

QString programPath;

struct Opened {
    double seconds = 0;
    double peakMB = 0;
};

// Opens the cache in a new process of this program; the open's wall time and the process's peak
// resident memory, as the process measured them.
std::optional<Opened> openInOwnProcess(const QString& path)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(openOnlyVariable), path);
    process.setProcessEnvironment(environment);
    process.start(programPath, {});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return std::nullopt;
    const QList<QByteArray> figures = process.readAllStandardOutput().trimmed().split(' ');
    if (figures.size() != 2)
        return std::nullopt;
    return Opened { figures[0].toDouble(), figures[1].toDouble() / 1024.0 };
}

// The peak resident memory of this process so far, in kB.
qint64 peakResidentKB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

void removeWithCompanions(const QString& path)
{
    for (const QString& suffix :
        { QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-closed") })
        QFile::remove(path + suffix);
}

// A copy of the generated cache; with `previousRelease`, as that release left it: without the team's
// tables, at its version, and without the mark of a clean close, which it did not write.
bool copyCache(const QString& from, const QString& to, bool previousRelease)
{
    removeWithCompanions(to);
    if (!QFile::copy(from, to))
        return false;
    QFile::copy(from + QStringLiteral("-closed"), to + QStringLiteral("-closed"));
    if (!previousRelease)
        return true;
    QFile::remove(to + QStringLiteral("-closed"));
    sqlite3* handle = nullptr;
    const bool opened = sqlite3_open(QFile::encodeName(to).constData(), &handle) == SQLITE_OK;
    const bool changed = opened
        && sqlite3_exec(handle,
               "DROP TABLE team_outbox; DROP TABLE team_handed_records; PRAGMA user_version = 15;", nullptr,
               nullptr, nullptr)
            == SQLITE_OK;
    sqlite3_close(handle);
    return changed;
}

void BM_OpenThePreviousReleasesCache(benchmark::State& state)
{
    GeneratedCache& generated = generatedCache(static_cast<int>(state.range(0)));
    generated.database.reset();  // closed, with its mark written
    const QString copy = benchDataFolder() + QStringLiteral("/upgrade-%1.sqlite").arg(state.range(0));
    double seconds[2] = { 0, 0 };
    double peak[2] = { 0, 0 };
    for (auto _ : state) {
        // The current cache first, then the previous release's: each pair shares the machine's moment.
        for (const bool previousRelease : { false, true }) {
            if (!copyCache(generated.path, copy, previousRelease)) {
                state.SkipWithError("the cache could not be copied");
                return;
            }
            const std::optional<Opened> opened = openInOwnProcess(copy);
            if (!opened) {
                state.SkipWithError("the open failed");
                return;
            }
            seconds[previousRelease] += opened->seconds;
            peak[previousRelease] = std::max(peak[previousRelease], opened->peakMB);
            if (previousRelease)
                state.SetIterationTime(opened->seconds);
        }
    }
    removeWithCompanions(copy);
    const auto runs = static_cast<double>(state.iterations());
    state.counters["upgrade_s"] = seconds[1] / runs;
    state.counters["current_s"] = seconds[0] / runs;
    state.counters["time_ratio"] = seconds[1] / seconds[0];
    state.counters["upgrade_peak_MB"] = peak[1];
    state.counters["current_peak_MB"] = peak[0];
    state.counters["file_MB"] = static_cast<double>(QFileInfo(generated.path).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_OpenThePreviousReleasesCache)
    ->Apply([](benchmark::internal::Benchmark* benchmark) {
        for (const int size : benchSizes())
            benchmark->Arg(size);
    })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    if (const char* path = std::getenv(openOnlyVariable)) {
        QCoreApplication application(argc, argv);
        QElapsedTimer timer;
        timer.start();
        {
            const MailDatabase database(QFile::decodeName(path));
        }
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        std::printf("%f %lld\n", seconds, static_cast<long long>(peakResidentKB()));
        return 0;
    }
    programPath = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return runBenchmarks(argc, argv);
}
