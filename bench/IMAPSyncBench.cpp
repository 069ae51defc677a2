// How fast a folder sync reads a large folder: UID SEARCH ALL, then summaries in batches of 35, newest
// first, over 10,000 messages on the local Dovecot. Beside it, a bare socket client sends the same
// command lines and only reads the responses up to each tagged completion: the floor that the server
// and the loopback set. The goal is at least 0.8 of the bare client's rate.
//
// The Dovecot comes from the environment (FENNOWICK_IMAP_* as written by tests/support/servers/
// dovecot.sh start), or the benchmark starts one of its own with that script and stops it at the end.
// The messages are written straight into a Maildir folder of their own, once.

#include "IMAP/IMAPConnection.h"

#include "support/Maildir.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

namespace {

constexpr int kMessageCount = 10000;
constexpr int kBatchSize = 35;
const QString kFolder = QStringLiteral("Bench-10000");
const QString kSummaryItems = QStringLiteral(
    "(UID FLAGS INTERNALDATE RFC822.SIZE BODYSTRUCTURE BODY.PEEK[HEADER.FIELDS (SUBJECT FROM TO CC DATE "
    "MESSAGE-ID IN-REPLY-TO REFERENCES CONTENT-TYPE)] BODY.PEEK[TEXT]<0.1200>)");

// Sends command lines and reads each response up to its tagged completion, without looking further.
class BareClient {
public:
    explicit BareClient(quint16 port)
    {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("bare client: cannot connect");
        readUntil("* ", {});
    }
    ~BareClient() { ::close(socket_); }

    // Sends the command and returns how many response bytes came before and with its completion.
    qsizetype run(const QByteArray& command)
    {
        const QByteArray tag = 'B' + QByteArray::number(++tagCounter_);
        const QByteArray line = tag + ' ' + command + "\r\n";
        if (::send(socket_, line.constData(), line.size(), 0) != line.size())
            throw std::runtime_error("bare client: send failed");
        return readUntil("\r\n" + tag + ' ', "\r\n");
    }

private:
    // Reads until `marker` and the end of its line have arrived; `tail` stands for what came before.
    qsizetype readUntil(const QByteArray& marker, QByteArray tail)
    {
        qsizetype total = 0;
        for (;;) {
            const ssize_t received = ::recv(socket_, buffer_, sizeof buffer_, 0);
            if (received <= 0)
                throw std::runtime_error("bare client: connection lost");
            total += received;
            tail += QByteArray::fromRawData(buffer_, received);
            const qsizetype found = tail.indexOf(marker);
            if (found >= 0 && tail.indexOf("\r\n", found + marker.size()) >= 0)
                return total;
            tail = tail.right(marker.size() + 256);
        }
    }

    int socket_ = -1;
    int tagCounter_ = 0;
    char buffer_[65536];
};

// The Dovecot the benchmark talks to, started here when the environment names none.
class BenchServer {
public:
    static BenchServer& instance()
    {
        static BenchServer server;
        return server;
    }

    quint16 port = 0;
    QString user;
    QString password;

    ~BenchServer()
    {
        if (ownState_)
            QProcess::execute(
                QStringLiteral("bash"), { script(), QStringLiteral("stop"), ownState_->path() });
    }

private:
    BenchServer()
    {
        if (qEnvironmentVariableIsEmpty("FENNOWICK_IMAP_PORT"))
            startOwn();
        port = qEnvironmentVariable("FENNOWICK_IMAP_PORT").toUShort();
        user = qEnvironmentVariable("FENNOWICK_IMAP_USER");
        password = qEnvironmentVariable("FENNOWICK_IMAP_PASSWORD");
        seed(qEnvironmentVariable("FENNOWICK_IMAP_MAIL_ROOT"));
        warmUp();
    }

    static QString script()
    {
        return QFileInfo(QStringLiteral(__FILE__)).absolutePath()
            + QStringLiteral("/../tests/support/servers/dovecot.sh");
    }

    void startOwn()
    {
        ownState_
            = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/fennowick-bench.XXXXXX"));
        QFile::setPermissions(ownState_->path(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                | QFile::ReadOther | QFile::ExeOther);
        if (QProcess::execute(
                QStringLiteral("bash"), { script(), QStringLiteral("start"), ownState_->path() })
            != 0)
            throw std::runtime_error("dovecot.sh could not start a Dovecot");
        QFile environment(ownState_->path() + QStringLiteral("/dovecot.env"));
        if (!environment.open(QIODevice::ReadOnly))
            throw std::runtime_error("dovecot.sh wrote no environment");
        for (const QByteArray& line : environment.readAll().split('\n')) {
            const qsizetype equals = line.indexOf('=');
            if (equals > 0)
                qputenv(line.left(equals).constData(), line.mid(equals + 1));
        }
    }

    void seed(const QString& mailRoot) const
    {
        const kaplo::test::Maildir maildir(mailRoot, user, kFolder);
        if (QDir(maildir.path() + QStringLiteral("/cur")).count() >= kMessageCount + 2)
            return;
        for (int index = 1; index <= kMessageCount; ++index)
            maildir.addSeen(
                kaplo::test::testMessage(index), index % 3 == 0 ? QStringLiteral("S") : QString());
    }

    // Dovecot indexes a new folder and caches the fetched fields at their first request: both clients
    // are measured on a server that has done so.
    void warmUp() const
    {
        BareClient client(port);
        client.run("LOGIN \"" + user.toUtf8() + "\" \"" + password.toUtf8() + '"');
        client.run("EXAMINE \"" + kFolder.toUtf8() + '"');
        client.run("UID FETCH 1:* " + kSummaryItems.toUtf8());
        client.run("LOGOUT");
    }

    std::unique_ptr<QTemporaryDir> ownState_;
};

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
    BenchServer& server = BenchServer::instance();
    kaplo::IMAPConnection connection(
        QStringLiteral("127.0.0.1"), server.port, kaplo::IMAPSecurityMode::plaintext);
    connection.connectAndAuthenticate(server.user, server.password, kaplo::MailAuthMethod::password);
    (void)connection.selectFolder(kFolder, true);
    qsizetype fetched = 0;
    for (auto _ : state) {
        const QList<quint32> uids = connection.searchAllUIDs();
        for (const QList<quint32>& batch : batchesOf(uids)) {
            const QList<kaplo::IMAPFetchedMessage> messages = connection.fetchSummaries(batch);
            fetched += messages.size();
            benchmark::DoNotOptimize(messages.data());
        }
    }
    connection.disconnect();
    if (fetched != qsizetype(state.iterations()) * kMessageCount)
        state.SkipWithError("not every message was fetched");
    state.SetItemsProcessed(fetched);
}

void BM_BareSocketSameCommands(benchmark::State& state)
{
    BenchServer& server = BenchServer::instance();
    BareClient client(server.port);
    client.run("LOGIN \"" + server.user.toUtf8() + "\" \"" + server.password.toUtf8() + '"');
    client.run("EXAMINE \"" + kFolder.toUtf8() + '"');
    // The same batches the client under test sends; the folder's UIDs are 1 to kMessageCount.
    QList<quint32> uids;
    for (quint32 uid = 1; uid <= kMessageCount; ++uid)
        uids.append(uid);
    QList<QByteArray> fetchCommands;
    for (const QList<quint32>& batch : batchesOf(uids))
        fetchCommands.append("UID FETCH " + QByteArray::number(batch.last()) + ':'
            + QByteArray::number(batch.first()) + ' ' + kSummaryItems.toUtf8());
    qsizetype bytes = 0;
    for (auto _ : state) {
        bytes += client.run("UID SEARCH ALL");
        for (const QByteArray& command : fetchCommands)
            bytes += client.run(command);
    }
    client.run("LOGOUT");
    state.SetItemsProcessed(qsizetype(state.iterations()) * kMessageCount);
    state.SetBytesProcessed(bytes);
}

BENCHMARK(BM_SearchAndFetchSummaries)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(BM_BareSocketSameCommands)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
