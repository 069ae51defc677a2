// How fast a folder sync reads a large folder: UID SEARCH ALL, then summaries in batches of 35, newest
// first, two batches in flight, over 10,000 messages of 2 to 200 KB shaped like real mail (the usual
// shapes, many with an attachment: realShapedMessage() of GeneratedMailbox.h) on the local Dovecot.
// Beside it, a bare socket client sends the same command lines, as many at once, and only reads the
// responses up to each tagged completion: the floor that the server and the loopback set. The goal is
// at least 0.95 of the bare client's rate. Run the two interleaved, for example:
//   IMAPSyncBench --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true
//
// Then what the server pays for what a client asks: the same folder fetched by the bare client in each
// shape that gives a summary its fields (body structure and a decoded peek at the text, as the sync asks
// today; the header fields and the peek without the structure; the raw start of each message, to be
// parsed here; today's shape four commands deep), with the CPU time Dovecot's processes spent on it.
//
// The Dovecot comes from the environment (FENNOWICK_IMAP_* as written by tests/support/servers/
// dovecot.sh start), or the benchmark starts one of its own with that script and stops it at the end.
// The messages are written straight into a Maildir folder of their own, once.

#include "BenchMain.h"
#include "GeneratedMailbox.h"
#include "LocalDovecot.h"

#include "IMAP/IMAPConnection.h"

#include "support/Maildir.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

constexpr int kMessageCount = 10000;
constexpr int kBatchSize = 35;
const QString kFolder = QStringLiteral("Bench-Real-10000");
const QString kSummaryItems = QStringLiteral(
    "(UID FLAGS INTERNALDATE RFC822.SIZE BODYSTRUCTURE BODY.PEEK[HEADER.FIELDS (SUBJECT FROM TO CC DATE "
    "MESSAGE-ID IN-REPLY-TO REFERENCES CONTENT-TYPE)] BODY.PEEK[TEXT]<0.1200>)");

void seed(const kaplo::bench::LocalDovecot& server)
{
    const kaplo::test::Maildir maildir(server.mailRoot, server.user, kFolder);
    if (QDir(maildir.path() + QStringLiteral("/cur")).count() >= kMessageCount + 2)
        return;
    for (int index = 1; index <= kMessageCount; ++index)
        maildir.addSeen(
            kaplo::bench::realShapedMessage(index), index % 3 == 0 ? QStringLiteral("S") : QString());
}

// Dovecot indexes a new folder and caches the fetched fields at their first request: both clients are
// measured on a server that has done so.
void warmUp(const kaplo::bench::LocalDovecot& server)
{
    kaplo::bench::BareClient client(server.port);
    client.run("LOGIN \"" + server.user.toUtf8() + "\" \"" + server.password.toUtf8() + '"');
    client.run("EXAMINE \"" + kFolder.toUtf8() + '"');
    client.run("UID FETCH 1:* " + kSummaryItems.toUtf8());
    client.run("LOGOUT");
}

// The benchmark's folder, seeded once, on a Dovecot that has indexed it and cached the fetched fields.
kaplo::bench::LocalDovecot& preparedServer()
{
    static kaplo::bench::LocalDovecot& server = []() -> kaplo::bench::LocalDovecot& {
        kaplo::bench::LocalDovecot& dovecot = kaplo::bench::LocalDovecot::instance();
        seed(dovecot);
        warmUp(dovecot);
        return dovecot;
    }();
    return server;
}

// The sync's batches: UIDs newest first, 35 at a time.
QList<QList<quint32>> batchesOf(QList<quint32> uids)
{
    std::reverse(uids.begin(), uids.end());
    QList<QList<quint32>> batches;
    for (qsizetype start = 0; start < uids.size(); start += kBatchSize)
        batches.append(uids.mid(start, kBatchSize));
    return batches;
}

void BM_SearchAndFetchSummaries(benchmark::State& state)
{
    const kaplo::bench::LocalDovecot& server = preparedServer();
    kaplo::IMAPConnection connection(
        QStringLiteral("127.0.0.1"), server.port, kaplo::IMAPSecurityMode::plaintext);
    connection.connectAndAuthenticate(server.user, server.password, kaplo::MailAuthMethod::password);
    (void)connection.selectFolder(kFolder, true);
    qsizetype fetched = 0;
    for (auto _ : state) {
        connection.fetchSummarySlices(
            batchesOf(connection.searchAllUIDs()), [&](QList<kaplo::IMAPFetchedMessage>&& messages) {
                fetched += messages.size();
                benchmark::DoNotOptimize(messages.data());
            });
    }
    connection.disconnect();
    if (fetched != qsizetype(state.iterations()) * kMessageCount)
        state.SkipWithError("not every message was fetched");
    state.SetItemsProcessed(fetched);
}

// A bare client signed in to the bench user's account, with the benchmark's folder open.
void openFolder(kaplo::bench::BareClient& client, const kaplo::bench::LocalDovecot& server)
{
    client.run("LOGIN \"" + server.user.toUtf8() + "\" \"" + server.password.toUtf8() + '"');
    client.run("EXAMINE \"" + kFolder.toUtf8() + '"');
}

// The commands that fetch `items` of the whole folder in the sync's batches; its UIDs are 1 to
// kMessageCount.
QList<QByteArray> fetchCommands(const QByteArray& items)
{
    QList<quint32> uids;
    for (quint32 uid = 1; uid <= kMessageCount; ++uid)
        uids.append(uid);
    QList<QByteArray> commands;
    for (const QList<quint32>& batch : batchesOf(uids))
        commands.append("UID FETCH " + QByteArray::number(batch.last()) + ':'
            + QByteArray::number(batch.first()) + ' ' + items);
    return commands;
}

// Sends the commands with `inFlight` of them at once and returns the bytes of their responses.
qsizetype runInFlight(kaplo::bench::BareClient& client, const QList<QByteArray>& commands, int inFlight)
{
    qsizetype bytes = 0;
    QList<QByteArray> waiting;
    for (const QByteArray& command : commands) {
        waiting.append(client.send(command));
        if (waiting.size() == inFlight)
            bytes += client.awaitCompletion(waiting.takeFirst());
    }
    while (!waiting.isEmpty())
        bytes += client.awaitCompletion(waiting.takeFirst());
    return bytes;
}

void BM_BareSocketSameCommands(benchmark::State& state)
{
    const kaplo::bench::LocalDovecot& server = preparedServer();
    kaplo::bench::BareClient client(server.port);
    openFolder(client, server);
    // The same batches the client under test sends, two FETCH commands in flight as the sync keeps them.
    const QList<QByteArray> commands = fetchCommands(kSummaryItems.toUtf8());
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes += client.run("UID SEARCH ALL") + runInFlight(client, commands, 2);
    client.run("LOGOUT");
    state.SetItemsProcessed(qsizetype(state.iterations()) * kMessageCount);
    state.SetBytesProcessed(bytes);
}

// The CPU seconds, user and system, that the Dovecot serving the benchmark and the processes it started
// have spent so far (those it has reaped included): its master's pid comes from the folder next to the
// mail root, as dovecot.sh lays it out.
double serverCPUSeconds(const kaplo::bench::LocalDovecot& server)
{
    QFile pidFile(QFileInfo(server.mailRoot).absolutePath() + QStringLiteral("/run/master.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray master = pidFile.readAll().trimmed();
    const double ticks = double(sysconf(_SC_CLK_TCK));
    double total = 0;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // Fields after the command name: state, ppid, ..., utime (14), stime, cutime, cstime (17).
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 15 || (entry.toUtf8() != master && fields[1] != master))
            continue;
        for (int field = 11; field <= 14; ++field)
            total += fields[field].toDouble() / ticks;
    }
    return total;
}

struct FetchShape {
    const char* name;
    QByteArray items;
    int inFlight;
};

const FetchShape kShapes[] = {
    { "structure and peek", kSummaryItems.toUtf8(), 2 },
    { "header fields and peek, no structure",
        "(UID FLAGS INTERNALDATE RFC822.SIZE BODY.PEEK[HEADER.FIELDS (SUBJECT FROM TO CC DATE MESSAGE-ID "
        "IN-REPLY-TO REFERENCES CONTENT-TYPE)] BODY.PEEK[TEXT]<0.1200>)",
        2 },
    { "raw start of the message", "(UID FLAGS INTERNALDATE RFC822.SIZE BODY.PEEK[]<0.8192>)", 2 },
    { "structure and peek, four deep", kSummaryItems.toUtf8(), 4 },
};

// The folder fetched in batches of 35, newest first, in the shape range(0) names.
void BM_ServerCostOfFetchShape(benchmark::State& state)
{
    const FetchShape& shape = kShapes[state.range(0)];
    const kaplo::bench::LocalDovecot& server = preparedServer();
    kaplo::bench::BareClient client(server.port);
    openFolder(client, server);
    const QList<QByteArray> commands = fetchCommands(shape.items);
    qsizetype bytes = 0;
    const double cpuBefore = serverCPUSeconds(server);
    for (auto _ : state)
        bytes += runInFlight(client, commands, shape.inFlight);
    state.counters["server cpu s"] = (serverCPUSeconds(server) - cpuBefore) / double(state.iterations());
    client.run("LOGOUT");
    state.SetItemsProcessed(qsizetype(state.iterations()) * kMessageCount);
    state.SetBytesProcessed(bytes);
    state.SetLabel(shape.name);
}

BENCHMARK(BM_SearchAndFetchSummaries)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(BM_BareSocketSameCommands)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(BM_ServerCostOfFetchShape)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return kaplo::bench::runBenchmarks(argc, argv);
}
