// How long a folder list sync takes for an account of 300 folders on the local Dovecot, and how many
// STATUS commands it sends: one per special folder and per folder among the first twelve, however many
// folders there are. Each sync signs in, lists, asks STATUS, stores the list in a cache and logs out.
//
// Beside it, interleaved when run with --benchmark_enable_random_interleaving=true:
// - a bare socket client that signs in and sends the same LIST and STATUS command lines, reading only
//   up to each tagged completion: the floor that the server and the loopback set;
// - the same bare client asking STATUS of every folder: what the sync would cost without its bound.
//
// The Dovecot comes from the environment or is started here (bench/LocalDovecot.h); run alone, its
// user holds the six standard folders and the 300 seeded ones.

#include "BenchMain.h"
#include "LocalDovecot.h"

#include "IMAP/IMAPConnection.h"
#include "IMAP/IMAPSyncService.h"
#include "Storage/KeychainStore.h"
#include "Storage/MailDatabase.h"

#include "support/ForwardingTransport.h"
#include "support/Maildir.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <mutex>

namespace {

constexpr int kFolderCount = 300;

QString folderName(int index)
{
    return QStringLiteral("Bench-Folder-%1").arg(index, 3, 10, QLatin1Char('0'));
}

// Three messages per folder, one of them unread, written once.
void seedFolders(const kaplo::bench::LocalDovecot& server)
{
    for (int index = 1; index <= kFolderCount; ++index) {
        const kaplo::test::Maildir maildir(server.mailRoot, server.user, folderName(index));
        if (QDir(maildir.path() + QStringLiteral("/cur")).count() > 2)
            continue;
        for (int message = 1; message <= 3; ++message)
            maildir.addSeen(kaplo::test::testMessage(index * 10 + message),
                message == 1 ? QString() : QStringLiteral("S"));
    }
}

// The command lines of the last sync, without their tags.
struct CommandLog {
    std::mutex mutex;
    QList<QByteArray> commands;

    void record(const QByteArray& bytes)
    {
        const std::scoped_lock lock(mutex);
        for (const QByteArray& line : bytes.split('\n')) {
            const qsizetype space = line.indexOf(' ');
            if (space > 0)
                commands.append(line.mid(space + 1).trimmed());
        }
    }
    QList<QByteArray> takeStatusCommands()
    {
        const std::scoped_lock lock(mutex);
        QList<QByteArray> status;
        for (const QByteArray& command : std::as_const(commands)) {
            if (command.startsWith("STATUS "))
                status.append(command);
        }
        commands.clear();
        return status;
    }
};

struct Fixture {
    Fixture()
        : server(kaplo::bench::LocalDovecot::instance())
    {
        seedFolders(server);
        const auto secrets = std::make_shared<kaplo::InMemorySecretStore>();
        kaplo::IMAPSyncService::Settings settings;
        const kaplo::SocketTransportFactory plain = kaplo::socketTransportFactory();
        settings.transportFactory
            = [this, plain](const QString& host, quint16 port, kaplo::IMAPSecurityMode mode) {
                  return std::make_unique<kaplo::test::ForwardingTransport>(
                      plain(host, port, mode), [this](const QByteArray& bytes) { log.record(bytes); });
              };
        service = std::make_unique<kaplo::IMAPSyncService>(
            std::make_shared<kaplo::MailDatabase>(cacheFolder.filePath(QStringLiteral("fennowick.sqlite"))),
            secrets, std::move(settings));
        account = server.account();
        service->addOrUpdateAccount(account, server.password);

        // A first sync lets Dovecot index the folders and shows which STATUS lines a sync sends.
        folders = service->syncFolders(account);
        statusCommands = log.takeStatusCommands();
        for (const kaplo::MailboxFolder& folder : std::as_const(folders))
            everyStatusCommand.append(
                "STATUS \"" + folder.imapName.toUtf8() + "\" (MESSAGES UNSEEN UIDVALIDITY UIDNEXT)");
    }

    static Fixture& instance()
    {
        static Fixture fixture;
        return fixture;
    }

    kaplo::bench::LocalDovecot& server;
    QTemporaryDir cacheFolder;
    CommandLog log;
    std::unique_ptr<kaplo::IMAPSyncService> service;
    kaplo::IMAPAccount account;
    QList<kaplo::MailboxFolder> folders;
    QList<QByteArray> statusCommands;
    QList<QByteArray> everyStatusCommand;
};

void BM_SyncFolders(benchmark::State& state)
{
    Fixture& fixture = Fixture::instance();
    qsizetype folders = 0;
    qsizetype statusCommands = 0;
    for (auto _ : state) {
        folders += fixture.service->syncFolders(fixture.account).size();
        statusCommands += fixture.log.takeStatusCommands().size();
    }
    state.counters["folders"] = benchmark::Counter(double(folders), benchmark::Counter::kAvgIterations);
    state.counters["status"] = benchmark::Counter(double(statusCommands), benchmark::Counter::kAvgIterations);
}

void runBareSession(const Fixture& fixture, const QList<QByteArray>& statusCommands)
{
    kaplo::bench::BareClient client(fixture.server.port);
    client.run("LOGIN \"" + fixture.server.user.toUtf8() + "\" \"" + fixture.server.password.toUtf8() + '"');
    client.run("LIST \"\" \"*\"");
    for (const QByteArray& command : statusCommands)
        client.run(command);
    client.run("LOGOUT");
}

void BM_BareSocketSameCommands(benchmark::State& state)
{
    Fixture& fixture = Fixture::instance();
    for (auto _ : state)
        runBareSession(fixture, fixture.statusCommands);
    state.counters["folders"] = double(fixture.folders.size());
    state.counters["status"] = double(fixture.statusCommands.size());
}

void BM_BareSocketStatusOfEveryFolder(benchmark::State& state)
{
    Fixture& fixture = Fixture::instance();
    for (auto _ : state)
        runBareSession(fixture, fixture.everyStatusCommand);
    state.counters["folders"] = double(fixture.folders.size());
    state.counters["status"] = double(fixture.everyStatusCommand.size());
}

BENCHMARK(BM_SyncFolders)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_BareSocketSameCommands)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
BENCHMARK(BM_BareSocketStatusOfEveryFolder)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return kaplo::bench::runBenchmarks(argc, argv);
}
