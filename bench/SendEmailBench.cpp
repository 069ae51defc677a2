// Sending through the sync service with a copy filed in the server's Sent folder, against the local test
// SMTP server and Dovecot, beside a bare socket client that does the same SMTP submission and APPEND and
// nothing else.
//
// Needs both servers started into one state folder, as scripts/test.sh does (the SMTP server then signs
// in Dovecot's users too), with their environment (STATE_DIR/smtp.env and dovecot.env) exported.
// Both sides use the servers' plain ports, so neither pays for TLS. The time of a send splits by
// difference: SMTP is the send without the Sent copy less the cache write, APPEND is the send with the
// copy less the one without.
//
//   SendEmailBench --benchmark_enable_random_interleaving=true --benchmark_repetitions=3

#include "IMAP/IMAPSyncService.h"

#include "SMTP/MIMEBuilder.h"
#include "Storage/KeychainStore.h"
#include "Storage/MailDatabase.h"
#include "support/Maildir.h"

#include "LocalDovecot.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <optional>
#include <thread>

namespace kaplo {
namespace {

constexpr int kSends = 100;

// The sender: a Dovecot user of the benchmark's own, whom the SMTP server accepts as well.
struct Fixture {
    QTemporaryDir folder;
    std::shared_ptr<MailDatabase> database;
    std::optional<IMAPSyncService> service;
    IMAPAccount account;
    QString password;
    quint16 smtpPort = 0;
    quint16 imapPort = 0;

    static Fixture* instance()
    {
        static std::unique_ptr<Fixture> fixture = make();
        return fixture.get();
    }

private:
    static std::unique_ptr<Fixture> make()
    {
        if (qEnvironmentVariableIsEmpty("FENNOWICK_SMTP_PLAIN_PORT")
            || qEnvironmentVariableIsEmpty("FENNOWICK_DOVECOT_CONF"))
            return nullptr;
        auto fixture = std::make_unique<Fixture>();
        fixture->imapPort = static_cast<quint16>(qEnvironmentVariableIntValue("FENNOWICK_IMAP_PORT"));
        fixture->smtpPort = static_cast<quint16>(qEnvironmentVariableIntValue("FENNOWICK_SMTP_PLAIN_PORT"));
        const QString suffix = QUuid::createUuid().toString(QUuid::Id128).left(10);
        const QString user = QStringLiteral("bench-") + suffix;
        const QString password = fixture->password = QStringLiteral("pw-") + suffix;
        const QString mailRoot = qEnvironmentVariable("FENNOWICK_IMAP_MAIL_ROOT");
        test::Maildir(mailRoot, user);
        QFile users(QFileInfo(qEnvironmentVariable("FENNOWICK_DOVECOT_CONF")).absolutePath() + "/users");
        if (!users.open(QIODevice::Append))
            return nullptr;
        users.write(QStringLiteral("%1:{PLAIN}%2:%3:%4::%5/%1::\n")
                        .arg(user, password, qEnvironmentVariable("FENNOWICK_IMAP_MAIL_UID"),
                            qEnvironmentVariable("FENNOWICK_IMAP_MAIL_GID"), mailRoot)
                        .toUtf8());
        users.close();
        // Dovecot reads the changed file at its next look.
        std::this_thread::sleep_for(std::chrono::seconds(2));

        fixture->database
            = std::make_shared<MailDatabase>(fixture->folder.filePath(QStringLiteral("cache.sqlite")));
        fixture->service.emplace(fixture->database, std::make_shared<InMemorySecretStore>());
        IMAPAccount& account = fixture->account;
        account.id = QUuid::createUuid();
        account.emailAddress = user + QStringLiteral("@example.com");
        account.host = QStringLiteral("127.0.0.1");
        account.port = fixture->imapPort;
        account.security = IMAPSecurityMode::plaintext;
        account.username = user;
        account.smtpHost = QStringLiteral("127.0.0.1");
        account.smtpPort = fixture->smtpPort;
        account.smtpSecurity = IMAPSecurityMode::plaintext;
        account.deskID = QStringLiteral("default");
        fixture->service->addOrUpdateAccount(account, password);
        return fixture;
    }
};

// A message of about `size` bytes in all: a short letter and a text attachment of the rest.
OutgoingMessageDraft draftOfSize(const IMAPAccount& account, qsizetype size)
{
    OutgoingMessageDraft draft;
    draft.from = { QStringLiteral("Ann"), account.emailAddress };
    draft.to = { { QStringLiteral("Bea"), QStringLiteral("bea@example.com") } };
    draft.cc = { { std::nullopt, QStringLiteral("carl@example.com") } };
    draft.subject = QStringLiteral("Quarterly figures");
    draft.textBody = QStringLiteral("Hello Bea,\n\nthe figures you asked for are attached.\n\nAnn\n");
    QByteArray report;
    for (int row = 0; report.size() < size - 600; ++row)
        report += "2024-Q" + QByteArray::number(row % 4 + 1) + ",north,widgets,"
            + QByteArray::number(row * 37) + "\r\n";
    if (size > 2048)
        draft.attachments
            = { { QStringLiteral("1"), QStringLiteral("figures.csv"), QStringLiteral("text/csv"), report } };
    else
        draft.textBody += QString::fromUtf8(report.left(std::max<qsizetype>(0, size - 700)));
    return draft;
}

void reportRate(benchmark::State& state)
{
    state.counters["messages/s"]
        = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

Fixture* fixtureOrSkip(benchmark::State& state)
{
    Fixture* fixture = Fixture::instance();
    if (!fixture)
        state.SkipWithError("start tests/support/servers/{dovecot,smtp}.sh into one folder and export their "
                            "environment");
    return fixture;
}

void BM_SendWithSentCopy(benchmark::State& state)
{
    Fixture* fixture = fixtureOrSkip(state);
    if (!fixture)
        return;
    const OutgoingMessageDraft draft = draftOfSize(fixture->account, state.range(0));
    for (auto _ : state) {
        const SendEmailResult result
            = fixture->service->sendEmail(fixture->account, draft, QStringLiteral("Sent"), true);
        if (result.serverCopy != SendEmailResult::ServerCopy::appended || result.localCopyFailure)
            state.SkipWithError("a copy went missing");
    }
    reportRate(state);
}

void BM_SendWithoutSentCopy(benchmark::State& state)
{
    Fixture* fixture = fixtureOrSkip(state);
    if (!fixture)
        return;
    const OutgoingMessageDraft draft = draftOfSize(fixture->account, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            fixture->service->sendEmail(fixture->account, draft, QStringLiteral("Sent"), false));
    reportRate(state);
}

// The cache's part alone: storing a local copy shaped like the ones the sends store.
void BM_StoreLocalCopy(benchmark::State& state)
{
    Fixture* fixture = fixtureOrSkip(state);
    if (!fixture)
        return;
    const OutgoingMessageDraft draft = draftOfSize(fixture->account, state.range(0));
    EmailMessage copy
        = fixture->service->sendEmail(fixture->account, draft, QStringLiteral("Cache only"), false).sentCopy;
    for (auto _ : state) {
        ++copy.uid;
        copy.messageID = QStringLiteral("<%1@bench.example>").arg(copy.uid);
        for (EmailAttachment& attachment : copy.attachments)
            attachment.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        fixture->database->upsertMessages({ copy }, CorrespondenceEnvironment::cabinet);
    }
    reportRate(state);
}

// The floor: one SMTP submission and one APPEND with the fewest bytes that do the job, on raw sockets.
class BareSMTP {
public:
    explicit BareSMTP(quint16 port)
        : socket_(bench::connectToLoopback(port))
    {
        expect('2');
    }
    ~BareSMTP() { ::close(socket_); }

    void command(const QByteArray& line, char expectedClass)
    {
        sendAll(line + "\r\n");
        expect(expectedClass);
    }
    void data(const QByteArray& message)
    {
        command("DATA", '3');
        sendAll(QByteArray(message).replace("\r\n.", "\r\n..") + ".\r\n");
        expect('2');
    }

private:
    void sendAll(const QByteArray& bytes)
    {
        for (qsizetype sent = 0; sent < bytes.size();) {
            const ssize_t written = ::send(socket_, bytes.constData() + sent, bytes.size() - sent, 0);
            if (written <= 0)
                throw std::runtime_error("bare SMTP: send failed");
            sent += written;
        }
    }
    // Reads one reply (its last line has a blank after the code) and checks the code's first digit.
    void expect(char expectedClass)
    {
        QByteArray reply;
        for (;;) {
            const qsizetype lastLine = reply.lastIndexOf("\r\n", reply.size() - 3);
            const QByteArray line = reply.mid(lastLine < 0 ? 0 : lastLine + 2);
            if (reply.endsWith("\r\n") && line.size() > 3 && line[3] == ' ')
                break;
            char buffer[4096];
            const ssize_t received = ::recv(socket_, buffer, sizeof buffer, 0);
            if (received <= 0)
                throw std::runtime_error("bare SMTP: connection lost");
            reply.append(buffer, received);
        }
        const qsizetype lastLine = reply.lastIndexOf("\r\n", reply.size() - 3);
        if (reply[lastLine < 0 ? 0 : lastLine + 2] != expectedClass)
            throw std::runtime_error("bare SMTP: refused: " + reply.toStdString());
    }

    int socket_;
};

void BM_BareSubmitAndAppend(benchmark::State& state)
{
    Fixture* fixture = fixtureOrSkip(state);
    if (!fixture)
        return;
    const IMAPAccount& account = fixture->account;
    const QByteArray user = account.username.toUtf8();
    const QByteArray password = fixture->password.toUtf8();
    const QByteArray message = MIMEBuilder::build(draftOfSize(account, state.range(0))).rawData;
    for (auto _ : state) {
        {
            BareSMTP smtp(fixture->smtpPort);
            smtp.command("EHLO bench.local", '2');
            smtp.command("AUTH PLAIN " + ('\0' + user + '\0' + password).toBase64(), '2');
            smtp.command("MAIL FROM:<" + account.emailAddress.toUtf8() + '>', '2');
            smtp.command("RCPT TO:<bea@example.com>", '2');
            smtp.command("RCPT TO:<carl@example.com>", '2');
            smtp.data(message);
            smtp.command("QUIT", '2');
        }
        bench::BareClient imap(fixture->imapPort);
        imap.run("LOGIN \"" + user + "\" \"" + password + '"');
        imap.run("APPEND \"Sent\" (\\Seen) {" + QByteArray::number(message.size()) + "+}\r\n" + message);
        imap.run("LOGOUT");
    }
    reportRate(state);
}

#define KAPLO_SEND_BENCHMARK(name)                                                                           \
    BENCHMARK(name)                                                                                          \
        ->Arg(1024)                                                                                          \
        ->Arg(1024 * 1024)                                                                                   \
        ->Iterations(kSends)                                                                                 \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->UseRealTime()

KAPLO_SEND_BENCHMARK(BM_SendWithSentCopy);
KAPLO_SEND_BENCHMARK(BM_SendWithoutSentCopy);
KAPLO_SEND_BENCHMARK(BM_StoreLocalCopy);
KAPLO_SEND_BENCHMARK(BM_BareSubmitAndAppend);

}  // namespace
}  // namespace kaplo

BENCHMARK_MAIN();
