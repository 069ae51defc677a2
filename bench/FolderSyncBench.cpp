// How fast mail reaches the cache: the first sync of a 20,000-message folder into a fresh cache (window
// = all), beside mbsync (isync) pulling the same folder into a Maildir with FSync off; a re-sync of
// that folder when nothing changed; and opening a 5 MB message. Goals: at least mbsync's rate, and a
// no-change re-sync under 200 ms. Run the two initial syncs interleaved:
//   FolderSyncBench --benchmark_enable_random_interleaving=true --benchmark_repetitions=3
//
// mbsync fetches whole messages where the sync fetches summaries and the 12 newest bodies: that is
// the comparison that matters to a user, who waits for both until the folder can be read.
//
// The Dovecot comes from the environment or is started here (bench/LocalDovecot.h); the mail is
// written straight into Maildir folders of its own, once, and Dovecot indexes it before any run.

#include "BenchMain.h"
#include "LocalDovecot.h"

#include "IMAP/IMAPSyncService.h"
#include "Storage/KeychainStore.h"
#include "Storage/MailDatabase.h"

#include "support/Maildir.h"
#include "support/RealisticMailbox.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

constexpr int kMessageCount = 20000;
const QString kFolder = QStringLiteral("Bench-Inbox-20000");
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

// A fresh cache and a service over it for the bench user.
struct Client {
    Client()
        : database(std::make_shared<kaplo::MailDatabase>(folder.filePath(QStringLiteral("fennowick.sqlite"))))
        , secrets(std::make_shared<kaplo::InMemorySecretStore>())
        , service(database, secrets)
    {
        const kaplo::bench::LocalDovecot& server = kaplo::bench::LocalDovecot::instance();
        account = server.account();
        account.deskID = QStringLiteral("default");
        service.addOrUpdateAccount(account, server.password);
    }

    QTemporaryDir folder;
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
        seed(kFolder, kMessageCount, kaplo::test::realisticMessage);
        seed(kLargeFolder, 1, [](int) { return largeMessage(); });
        Client warmUp;
        (void)warmUp.service.syncFolder(warmUp.account, kFolder, kMessageCount);
        const kaplo::bench::LocalDovecot& server = kaplo::bench::LocalDovecot::instance();
        kaplo::bench::BareClient client(server.port);
        client.run("LOGIN \"" + server.user.toUtf8() + "\" \"" + server.password.toUtf8() + '"');
        client.run("EXAMINE \"" + kFolder.toUtf8() + '"');
        client.run("UID FETCH 1:* BODY.PEEK[]");
        client.run("LOGOUT");
        return true;
    }();
    (void)prepared;
}

void BM_InitialSync_Fennowick(benchmark::State& state)
{
    prepareServer();
    qint64 stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto client = std::make_unique<Client>();
        state.ResumeTiming();
        stored += client->service.syncFolder(client->account, kFolder, kMessageCount).addedCount;
        state.PauseTiming();
        client.reset();
        state.ResumeTiming();
    }
    state.counters["messages/s"] = benchmark::Counter(double(stored), benchmark::Counter::kIsRate);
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
    qint64 pulled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir store;
        QDir().mkpath(store.filePath(QStringLiteral("mail")));
        QFile configuration(store.filePath(QStringLiteral("mbsyncrc")));
        if (!configuration.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the mbsync configuration");
        configuration.write(
            QStringLiteral("FSync no\n\nIMAPAccount bench\nHost 127.0.0.1\nPort %1\nUser %2\n"
                           "Pass %3\nSSLType None\nAuthMechs LOGIN\n\nIMAPStore far\n"
                           "Account bench\n\nMaildirStore near\nPath %4/\nInbox %4/INBOX\n\n"
                           "Channel pull\nFar :far:%5\nNear :near:%5\nCreate Near\n"
                           "Sync Pull\nSyncState *\n")
                .arg(server.port)
                .arg(server.user, server.password, store.filePath(QStringLiteral("mail")), kFolder)
                .toUtf8());
        configuration.close();
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        state.ResumeTiming();
        process.start(mbsync,
            { QStringLiteral("-q"), QStringLiteral("-c"), configuration.fileName(), QStringLiteral("-a") });
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            throw std::runtime_error("mbsync failed");
        state.PauseTiming();
        pulled += QDir(store.filePath(QStringLiteral("mail/") + kFolder + QStringLiteral("/cur"))).count()
            + QDir(store.filePath(QStringLiteral("mail/") + kFolder + QStringLiteral("/new"))).count() - 4;
        state.ResumeTiming();
    }
    state.counters["messages/s"] = benchmark::Counter(double(pulled), benchmark::Counter::kIsRate);
}

// A second sync of the folder with nothing changed on the server; range(0) is the window.
void BM_ResyncWithoutChanges(benchmark::State& state)
{
    prepareServer();
    Client client;
    (void)client.service.syncFolder(client.account, kFolder, kMessageCount);
    for (auto _ : state) {
        const kaplo::FolderSyncResult result
            = client.service.syncFolder(client.account, kFolder, state.range(0));
        if (result.addedCount != 0)
            throw std::runtime_error("the re-sync found new mail");
    }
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

BENCHMARK(BM_InitialSync_Fennowick)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_InitialSync_mbsync)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ResyncWithoutChanges)
    ->Arg(150)
    ->Arg(kMessageCount)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LoadFullMessage5MB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return kaplo::bench::runBenchmarks(argc, argv);
}
