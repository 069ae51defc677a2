// The program from process start to its first frame with the desk overview loaded as the X server holds
// it (the program paints the window, flushes it to the display and reads the frame back from there,
// not a grab drawn off screen), over a generated cache of 100,000 messages (or each size in
// $FENNOWICK_BENCH_SIZES), beside the same start over an empty cache (a new user). The two run interleaved,
// seven times each, each in a private home of its own; the medians are reported, with their ratio.
//
// Goal: under 1 s over the large cache, also at 1,000,000 messages.
//
// It runs on the display it is given (xvfb-run -a gives a virtual X server) and refuses to run without
// one, or as root. The generated cache's account is pointed at a closed loopback port first, so that a sync
// started after the first frame stays on this machine and fails at once.
#include "BenchMain.h"
#include "GeneratedMailbox.h"
#include "Timing.h"

#include "Storage/MailDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

using namespace kaplo;

constexpr int runs = 7;

// A private home whose cache is a copy of `cachePath`, or none for a new user.
struct PrivateHome {
    explicit PrivateHome(const QString& cachePath)
    {
        for (const char* folder : { "data/Fennowick", "config", "cache", "runtime" })
            QDir(home.path()).mkpath(QLatin1String(folder));
        QFile::setPermissions(
            home.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (cachePath.isEmpty())
            return;
        const QString copy = home.filePath(QStringLiteral("data/Fennowick/fennowick.sqlite"));
        QFile::copy(cachePath, copy);
        MailDatabase database(copy);
        for (IMAPAccount account : database.loadAccounts()) {
            account.host = QStringLiteral("127.0.0.1");
            account.port = 1;
            account.smtpHost = QStringLiteral("127.0.0.1");
            account.smtpPort = 1;
            database.saveAccount(account);
        }
    }

    // Milliseconds from starting the program to its exit after the first frame reached the display;
    // negative on failure.
    double startToFirstFrame()
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(environment);
        QElapsedTimer elapsed;
        elapsed.start();
        program.start(QStringLiteral(FENNOWICK_APP_PATH),
            { QStringLiteral("--first-frame"), home.filePath(QStringLiteral("frame.png")) });
        if (!program.waitForFinished(60000) || program.exitCode() != 0) {
            program.kill();
            program.waitForFinished();
            return -1;
        }
        return static_cast<double>(elapsed.nsecsElapsed()) / 1e6;
    }

    QTemporaryDir home;
};

void BM_StartToFirstFrame(benchmark::State& state)
{
    // Without a display the program would fall back to drawing off screen, which skips what a real
    // display costs (fonts, the X connection, GL): that figure would flatter the start.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        state.SkipWithError("needs a display: run under xvfb-run -a or on the desktop");
        return;
    }
    // As root the program shows HTML mail as text and never starts the web engine, a start no user has.
    if (geteuid() == 0) {
        state.SkipWithError(
            "runs the program as root, where it starts without its web engine: run as a user");
        return;
    }
    const QString generated = bench::generatedCache(static_cast<int>(state.range(0))).path;
    PrivateHome large(generated);
    PrivateHome empty { QString() };
    std::vector<double> largeTimes;
    std::vector<double> emptyTimes;
    for (auto _ : state) {
        for (int run = 0; run < runs; ++run) {
            emptyTimes.push_back(empty.startToFirstFrame());
            largeTimes.push_back(large.startToFirstFrame());
        }
    }
    if (std::min(*std::min_element(largeTimes.begin(), largeTimes.end()),
            *std::min_element(emptyTimes.begin(), emptyTimes.end()))
        < 0)
        state.SkipWithError("the program did not show its first frame");
    state.counters["large_median_ms"] = bench::median(largeTimes);
    state.counters["empty_median_ms"] = bench::median(emptyTimes);
    state.counters["ratio_large_to_empty"] = bench::medianRatio(largeTimes, emptyTimes);
}
void sizes(benchmark::internal::Benchmark* benchmark)
{
    for (const int size : bench::benchSizes(QStringLiteral("100000")))
        benchmark->Arg(size);
}
BENCHMARK(BM_StartToFirstFrame)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return kaplo::bench::runBenchmarks(argc, argv);
}
