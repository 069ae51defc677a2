// How fast mail reaches the cache: the first sync of a 20,000-message folder into a fresh cache (window =
// all), beside mbsync (isync) pulling the same folder into a Maildir with FSync off, for two folders:
// real-shaped mail (2 to 200 KB, many with an attachment: realShapedMessage() of GeneratedMailbox.h)
// and small mail (2 to 4 KB, most people's everyday mail: smallMessage() there), where the cost per
// message shows; a re-sync of the real-shaped folder when nothing changed, in the same process and as
// the first sync of a new one; and opening a 5 MB message. Goals: the first sync of small mail within
// 1.5 times mbsync's wall and CPU time, of real-shaped mail within 1.2 times its wall time; a
// no-change re-sync under 50 ms in under 3 round trips. Run the initial syncs interleaved, pinned to
// two cores:
//   taskset -c 2,3 FolderSyncBench --benchmark_filter=InitialSync
//     --benchmark_enable_random_interleaving=true --benchmark_repetitions=5
//
// Both first syncs are timed the same way: each is a process of its own (ours is this program run
// again with --first-sync-once, which opens a new cache, syncs the folder and closes the cache), timed
// from its start to its exit, with the CPU time and the peak memory the kernel counted for it alone.
//
// The two sides do different work, and each says which in its label: the sync fetches the summaries
// of all 20,000 messages (header fields, structure and the first 1200 bytes of text) and the bodies of
// the 12 newest, while mbsync fetches every message whole. That is the comparison that matters to a
// user, who waits for both until the folder can be read.
//
// The Dovecot comes from the environment or is started here (bench/LocalDovecot.h); the mail is
// written straight into Maildir folders of its own, once, and Dovecot indexes it before any run.

#include "BenchMain.h"
#include "GeneratedMailbox.h"
#include "LocalDovecot.h"

#include "IMAP/IMAPSyncService.h"
#include "Storage/KeychainStore.h"
#include "Storage/MailDatabase.h"

#include "support/CountingTransport.h"
#include "support/Maildir.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

extern char** environ;

namespace {

constexpr int kMessageCount = 20000;
const QString kFolder = QStringLiteral("Bench-Real-Inbox-20000");
const QString kSmallFolder = QStringLiteral("Bench-Small-Inbox-20000");
// The folders of the first syncs, by the benchmarks' argument "small".
const QString& initialSyncFolder(const benchmark::State& state)
{
    return state.range(0) == 0 ? kFolder : kSmallFolder;
}
std::string mailKind(const benchmark::State& state)
{
    return state.range(0) == 0 ? "real-shaped, 2-200 KB" : "small, 2-4 KB";
}
const QString kLargeFolder = QStringLiteral("Bench-Large-Message");
constexpr qsizetype kLargeAttachmentBytes = 5 * 1024 * 1024;

QByteArray largeMessage()
{
    QByteArray attachment(kLargeAttachmentBytes * 3 / 4, '\0');
    for (qsizetype index = 0; index < attachment.size(); ++index)
        attachment[index] = char((index * 7919) >> 3);
    return "From: Carol <carol@example.com>\r\nTo: Alice <alice@example.com>\r\nSubject: Scans\r\n"
           "Date: Mon, 1 Jul 2024 08:00:00 +0000\r\nMessage-ID: <large@example.org>\r\n"
           "Content-Type: multipart/mixed; boundary=\"big\"\r\n\r\n--big\r\nContent-Type: text/plain\r\n\r\n"
           "The scans are attached.\r\n--big\r\nContent-Type: application/pdf; name=\"scans.pdf\"\r\n"
           "Content-Disposition: attachment; filename=\"scans.pdf\"\r\nContent-Transfer-Encoding: "
           "base64\r\n\r\n"
        + attachment.toBase64(QByteArray::Base64Encoding) + "\r\n--big--\r\n";
}

void seed(const QString& folder, int count, const std::function<QByteArray(int)>& message)
{
    const kaplo::bench::LocalDovecot& server = kaplo::bench::LocalDovecot::instance();
    const kaplo::test::Maildir maildir(server.mailRoot, server.user, folder);
    if (QDir(maildir.path() + QStringLiteral("/cur")).count() >= uint(count) + 2)
        return;
    for (int index = 1; index <= count; ++index)
        maildir.addSeen(message(index), index % 3 == 0 ? QStringLiteral("S") : QString());
}

double seconds(const timeval& time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

// One run of a program as the kernel counted it: from its start to its exit, its own CPU time (user and
// system) and its peak resident memory.
struct ProcessRun {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double peakMegabytes = 0;
};

// Runs `argv` and waits for it. The kernel starts a child's peak memory at the size of the process that
// started it, so this runs in a small process of its own (measureMain() below), not in the benchmark's.
ProcessRun spawnAndWait(char** argv)
{
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv, environ) != 0)
        throw std::runtime_error(std::string("cannot start ") + argv[0]);
    int status = 0;
    rusage usage {};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(std::string(argv[0]) + " failed");
    return { std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
        seconds(usage.ru_utime) + seconds(usage.ru_stime), double(usage.ru_maxrss) / 1024.0 };
}

// `program` run through this program's --measure, which reports the run's figures.
ProcessRun runProcess(const QString& program, const QStringList& arguments)
{
    QProcess measure;
    measure.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    measure.start(QCoreApplication::applicationFilePath(),
        QStringList { QStringLiteral("--measure"), program } + arguments);
    if (!measure.waitForFinished(-1) || measure.exitCode() != 0)
        throw std::runtime_error(program.toStdString() + " failed");
    const QList<QByteArray> figures = measure.readAllStandardOutput().trimmed().split(' ');
    return { figures.value(0).toDouble(), figures.value(1).toDouble(), figures.value(2).toDouble() };
}

void reportRuns(benchmark::State& state, const std::vector<ProcessRun>& runs, qint64 messages)
{
    ProcessRun total;
    for (const ProcessRun& run : runs) {
        total.wallSeconds += run.wallSeconds;
        total.cpuSeconds += run.cpuSeconds;
        total.peakMegabytes = std::max(total.peakMegabytes, run.peakMegabytes);
    }
    state.counters["messages/s"] = double(messages) / total.wallSeconds;
    state.counters["cpu s"] = total.cpuSeconds / double(runs.size());
    state.counters["peak MB"] = total.peakMegabytes;
}

// A service for the bench user over a fresh cache, or over the cache at `cachePath` when the account
// `accountID` is stored there already; it counts its writes and round trips.
struct Client {
    explicit Client(const QString& cachePath = {}, const QUuid& accountID = {})
        : database(std::make_shared<kaplo::MailDatabase>(
            cachePath.isEmpty() ? folder.filePath(QStringLiteral("fennowick.sqlite")) : cachePath))
        , secrets(std::make_shared<kaplo::InMemorySecretStore>())
        , service(database, secrets, { kaplo::test::CountingTransport::factory(wire) })
    {
        const kaplo::bench::LocalDovecot& server = kaplo::bench::LocalDovecot::instance();
        account = server.account();
        account.deskID = QStringLiteral("default");
        if (!accountID.isNull())
            account.id = accountID;
        service.addOrUpdateAccount(account, server.password);
    }

    QTemporaryDir folder;
    std::shared_ptr<kaplo::test::WireCounts> wire = std::make_shared<kaplo::test::WireCounts>();
    std::shared_ptr<kaplo::MailDatabase> database;
    std::shared_ptr<kaplo::InMemorySecretStore> secrets;
    kaplo::IMAPSyncService service;
    kaplo::IMAPAccount account;
};

// Seeds the folders once and has Dovecot index them and cache the fields both clients fetch, so that
// neither run pays for the server's first look.
void prepareServer()
{
    static const bool prepared = [] {
        seed(kFolder, kMessageCount, kaplo::bench::realShapedMessage);
        seed(kSmallFolder, kMessageCount, kaplo::bench::smallMessage);
        seed(kLargeFolder, 1, [](int) { return largeMessage(); });
        const kaplo::bench::LocalDovecot& server = kaplo::bench::LocalDovecot::instance();
        for (const QString& folder : { kFolder, kSmallFolder }) {
            Client warmUp;
            (void)warmUp.service.syncFolder(warmUp.account, folder, kMessageCount);
            kaplo::bench::BareClient client(server.port);
            client.run("LOGIN \"" + server.user.toUtf8() + "\" \"" + server.password.toUtf8() + '"');
            client.run("EXAMINE \"" + folder.toUtf8() + '"');
            client.run("UID FETCH 1:* BODY.PEEK[]");
            client.run("LOGOUT");
        }
        return true;
    }();
    (void)prepared;
}

void BM_InitialSync_Fennowick(benchmark::State& state)
{
    prepareServer();
    std::vector<ProcessRun> runs;
    for (auto _ : state) {
        QTemporaryDir folder;
        const ProcessRun run = runProcess(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--first-sync-once"), folder.filePath(QStringLiteral("fennowick.sqlite")),
                initialSyncFolder(state) });
        state.SetIterationTime(run.wallSeconds);
        runs.push_back(run);
    }
    reportRuns(state, runs, qint64(kMessageCount) * state.iterations());
    state.SetLabel(mailKind(state) + ": summaries of 20,000 messages, bodies of the 12 newest");
}

// In the process that BM_InitialSync_Fennowick starts: a new cache at `cachePath`, `folder` synced
// into it whole, and the cache closed.
int firstSyncOnce(const QString& cachePath, const QString& folder)
{
    Client client(cachePath);
    return client.service.syncFolder(client.account, folder, kMessageCount).addedCount == kMessageCount ? 0
                                                                                                        : 1;
}

void BM_InitialSync_mbsync(benchmark::State& state)
{
    prepareServer();
    const QString mbsync = QStandardPaths::findExecutable(QStringLiteral("mbsync"));
    if (mbsync.isEmpty()) {
        state.SkipWithError("mbsync is not installed (Debian package isync)");
        return;
    }
    const kaplo::bench::LocalDovecot& server = kaplo::bench::LocalDovecot::instance();
    std::vector<ProcessRun> runs;
    for (auto _ : state) {
        QTemporaryDir store;
        QDir().mkpath(store.filePath(QStringLiteral("mail")));
        QFile configuration(store.filePath(QStringLiteral("mbsyncrc")));
        if (!configuration.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the mbsync configuration");
        configuration.write(QStringLiteral("FSync no\n\nIMAPAccount bench\nHost 127.0.0.1\nPort %1\nUser %2\n"
                                           "Pass %3\nSSLType None\nAuthMechs LOGIN\n\nIMAPStore far\n"
                                           "Account bench\n\nMaildirStore near\nPath %4/\nInbox %4/INBOX\n\n"
                                           "Channel pull\nFar :far:%5\nNear :near:%5\nCreate Near\n"
                                           "Sync Pull\nSyncState *\n")
                                .arg(server.port)
                                .arg(server.user, server.password, store.filePath(QStringLiteral("mail")),
                                    initialSyncFolder(state))
                                .toUtf8());
        configuration.close();
        const ProcessRun run = runProcess(mbsync,
            { QStringLiteral("-q"), QStringLiteral("-c"), configuration.fileName(), QStringLiteral("-a") });
        state.SetIterationTime(run.wallSeconds);
        runs.push_back(run);
        const QString pulledFolder = store.filePath(QStringLiteral("mail/") + initialSyncFolder(state));
        const qint64 pulled = QDir(pulledFolder + QStringLiteral("/cur")).count()
            + QDir(pulledFolder + QStringLiteral("/new")).count() - 4;
        if (pulled != kMessageCount)
            throw std::runtime_error("mbsync pulled a part of the folder");
    }
    reportRuns(state, runs, qint64(kMessageCount) * state.iterations());
    state.SetLabel(mailKind(state) + ": 20,000 whole messages");
}

// A cache that holds the whole folder after a folder list sync and a complete folder sync, as the app
// leaves it, closed; made once, for copies.
struct SyncedCache {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("fennowick.sqlite"));
    QUuid accountID;
};

const SyncedCache& syncedCache()
{
    static const std::unique_ptr<SyncedCache> cache = [] {
        auto made = std::make_unique<SyncedCache>();
        Client client(made->path);
        (void)client.service.syncFolders(client.account);
        (void)client.service.syncFolder(client.account, kFolder, kMessageCount);
        made->accountID = client.account.id;
        return made;
    }();
    return *cache;
}

// A second sync of the folder with nothing changed on the server; range(0) is the window. "writes"
// counts how often a re-sync sent (commands written together count once), the sign-in and the goodbye
// included, "round trips" how often it waited for the server after the greeting (the TCP connect and
// the greeting come on top).
void BM_ResyncWithoutChanges(benchmark::State& state)
{
    prepareServer();
    Client client;
    (void)client.service.syncFolders(client.account);
    (void)client.service.syncFolder(client.account, kFolder, kMessageCount);
    client.wire->reset();
    for (auto _ : state) {
        const kaplo::FolderSyncResult result
            = client.service.syncFolder(client.account, kFolder, state.range(0));
        if (result.addedCount != 0)
            throw std::runtime_error("the re-sync found new mail");
    }
    state.counters["writes"] = double(client.wire->writes) / double(state.iterations());
    state.counters["round trips"] = double(client.wire->roundTrips) / double(state.iterations());
}

// The same re-sync as the first of a new process: this program run again on a copy of a synced cache,
// which opens it and syncs the folder once (resyncInNewProcess() below); the time is that of the sync
// alone, the cache's opening and the whole run of the process, from its start to its exit, are shown
// beside it.
void BM_ResyncWithoutChangesInNewProcess(benchmark::State& state)
{
    prepareServer();
    const SyncedCache& cache = syncedCache();
    double openMilliseconds = 0;
    double processMilliseconds = 0;
    double roundTrips = 0;
    for (auto _ : state) {
        QTemporaryDir copy;
        const QString path = copy.filePath(QStringLiteral("fennowick.sqlite"));
        QFile::copy(cache.path, path);
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer processTimer;
        processTimer.start();
        process.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--resync-once"), path, cache.accountID.toString(QUuid::WithoutBraces),
                QString::number(state.range(0)) });
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            throw std::runtime_error("the re-sync in a new process failed");
        processMilliseconds += double(processTimer.nsecsElapsed()) / 1e6;
        const QList<QByteArray> figures = process.readAllStandardOutput().trimmed().split(' ');
        openMilliseconds += figures.value(0).toDouble();
        roundTrips += figures.value(2).toDouble();
        state.SetIterationTime(figures.value(1).toDouble() / 1000);
    }
    state.counters["open ms"] = openMilliseconds / double(state.iterations());
    state.counters["process ms"] = processMilliseconds / double(state.iterations());
    state.counters["round trips"] = roundTrips / double(state.iterations());
}

// In the process that BM_ResyncWithoutChangesInNewProcess starts: opens the cache, syncs the folder
// once and writes how long each took, in milliseconds, and the sync's round trips.
int resyncInNewProcess(const QString& cachePath, const QUuid& accountID, qsizetype window)
{
    QElapsedTimer timer;
    timer.start();
    Client client(cachePath, accountID);
    const qint64 openNanoseconds = timer.nsecsElapsed();
    timer.restart();
    const kaplo::FolderSyncResult result = client.service.syncFolder(client.account, kFolder, window);
    const qint64 syncNanoseconds = timer.nsecsElapsed();
    std::printf("%.3f %.3f %d\n", double(openNanoseconds) / 1e6, double(syncNanoseconds) / 1e6,
        int(client.wire->roundTrips));
    return result.addedCount == 0 ? 0 : 1;
}

void BM_LoadFullMessage5MB(benchmark::State& state)
{
    prepareServer();
    Client client;
    (void)client.service.loadOlderMessages(client.account, kLargeFolder, 1);
    const kaplo::EmailMessage summary
        = client.database->loadMessages(client.account.id, kLargeFolder, kaplo::MessageFilter::all, {}, 1)
              .value(0);
    for (auto _ : state) {
        state.PauseTiming();
        client.database->deleteMessages(client.account.id, kLargeFolder, { summary.uid });
        state.ResumeTiming();
        const kaplo::EmailMessage full = client.service.loadFullMessage(client.account, summary);
        if (full.attachments.size() != 1)
            throw std::runtime_error("the large message lost its attachment");
    }
    state.counters["bytes/s"] = benchmark::Counter(
        double(summary.sizeBytes) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// small:0 is the real-shaped folder, small:1 the folder of small mail.
BENCHMARK(BM_InitialSync_Fennowick)
    ->ArgName("small")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();
BENCHMARK(BM_InitialSync_mbsync)
    ->ArgName("small")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();
BENCHMARK(BM_ResyncWithoutChanges)
    ->Arg(150)
    ->Arg(kMessageCount)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ResyncWithoutChangesInNewProcess)
    ->Arg(150)
    ->Arg(kMessageCount)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_LoadFullMessage5MB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The --measure process: runs the rest of its arguments as a program and writes its wall and CPU
// seconds and its peak megabytes.
int measureMain(char** argv)
{
    try {
        const ProcessRun run = spawnAndWait(argv);
        std::printf("%.3f %.3f %.1f\n", run.wallSeconds, run.cpuSeconds, run.peakMegabytes);
        return 0;
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

int main(int argc, char** argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--measure") == 0)
        return measureMain(argv + 2);
    if (argc == 4 && qstrcmp(argv[1], "--first-sync-once") == 0) {
        QCoreApplication application(argc, argv);
        return firstSyncOnce(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    if (argc == 5 && qstrcmp(argv[1], "--resync-once") == 0) {
        QCoreApplication application(argc, argv);
        return resyncInNewProcess(QString::fromLocal8Bit(argv[2]), QUuid::fromString(QLatin1String(argv[3])),
            QByteArray(argv[4]).toLongLong());
    }
    return kaplo::bench::runBenchmarks(argc, argv);
}
