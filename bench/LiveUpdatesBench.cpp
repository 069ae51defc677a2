// New mail without asking, end to end on the local Dovecot: from another client's APPEND to the
// message's row in the store's `messages` (the IDLE report, the sync it starts, the reload), and the
// cost of stopping ten IDLE watches at once (each ends IDLE and logs out; the owner waits for all).
// Beside each, in the same repetition, a bare socket client does the least the server allows: it
// sees the EXISTS report of the same APPEND, and ends ten IDLE sessions with DONE and LOGOUT.
//
// Goals: the row within 2 s (median of 20); ten watches stopped within 1 s.
#include "BenchMain.h"
#include "LocalDovecot.h"
#include "Timing.h"
#include "support/ForwardingTransport.h"

#include "IMAP/IMAPConnection.h"
#include "IMAP/IMAPIdleMonitor.h"
#include "IMAP/IMAPSyncService.h"
#include "State/MailStore.h"
#include "Storage/KeychainStore.h"
#include "Storage/MailDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace kaplo;
using namespace kaplo::bench;

// Runs the main thread's events until `done` holds; false after `limit`.
template <typename Condition> bool processEventsUntil(Condition done, std::chrono::seconds limit)
{
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// The bare client: raw command lines on a socket, reading until a line that holds `marker`.
class BareSession {
public:
    BareSession(const QString& user, const QString& password)
        : socket_(bench::connectToLoopback(bench::LocalDovecot::instance().port))
    {
        readUntil("* OK");
        command("a LOGIN " + user.toUtf8() + ' ' + password.toUtf8(), "a OK");
        command("b SELECT INBOX", "b OK");
    }
    ~BareSession() { ::close(socket_); }
    BareSession(const BareSession&) = delete;
    BareSession& operator=(const BareSession&) = delete;

    void command(const QByteArray& line, const QByteArray& until)
    {
        send(line + "\r\n");
        readUntil(until);
    }
    void send(const QByteArray& bytes)
    {
        if (::send(socket_, bytes.constData(), bytes.size(), 0) != bytes.size())
            throw std::runtime_error("bare session: send failed");
    }
    void readUntil(const QByteArray& marker)
    {
        for (;;) {
            const qsizetype found = pending_.indexOf(marker);
            if (found >= 0 && pending_.indexOf("\r\n", found) >= 0) {
                pending_.remove(0, pending_.indexOf("\r\n", found) + 2);
                return;
            }
            char buffer[4096];
            const ssize_t received = ::recv(socket_, buffer, sizeof buffer, 0);
            if (received <= 0)
                throw std::runtime_error("bare session: connection lost");
            pending_.append(buffer, received);
        }
    }

private:
    int socket_ = -1;
    QByteArray pending_;
};

IMAPAccount benchAccount()
{
    IMAPAccount account = bench::LocalDovecot::instance().account();
    account.displayName = QStringLiteral("Bench");
    account.deskID = QStringLiteral("default");
    return account;
}

void appendAsAnotherClient(const QByteArray& subject)
{
    const bench::LocalDovecot& server = bench::LocalDovecot::instance();
    IMAPConnection connection(QStringLiteral("127.0.0.1"), server.port, IMAPSecurityMode::plaintext);
    connection.connectAndAuthenticate(server.user, server.password, MailAuthMethod::password);
    connection.appendMessage("From: Ann <ann@example.com>\r\nTo: bench@example.com\r\nSubject: " + subject
            + "\r\nMessage-ID: <" + subject
            + "@bench.example>\r\nDate: Wed, 16 Dec 2026 10:00:00 +0000\r\n\r\n"
              "New mail for the live benchmark.\r\n",
        QStringLiteral("INBOX"), {});
    connection.disconnect();
}

bool isListed(const MailStore& store, const QByteArray& subject)
{
    return std::any_of(store.messages().cbegin(), store.messages().cend(),
        [&](const EmailMessage& message) { return message.subject.toUtf8() == subject; });
}

QByteArray freshSubject()
{
    static int counter = 0;
    return "live-" + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '-'
        + QByteArray::number(++counter);
}

// A store as the application builds it, with the account connected as the account sheet does it
// (first sync, Reception, IDLE watch); the bare client idles beside it.
void BM_AppendToListedRow(benchmark::State& state)
{
    const bench::LocalDovecot& server = bench::LocalDovecot::instance();
    QTemporaryDir folder;
    auto database = std::make_shared<MailDatabase>(folder.filePath(QStringLiteral("cache.sqlite")));
    IMAPSyncService service(database, std::make_shared<InMemorySecretStore>());
    MailStoreEnvironment environment;
    environment.settings = std::make_unique<QSettings>(
        folder.filePath(QStringLiteral("Fennowick.conf")), QSettings::IniFormat);
    auto store = std::make_unique<MailStore>(service, std::move(environment));
    store->setDesks(database->loadDesks());
    {
        auto connected = store->connectAndAddAccount(QUuid::createUuid(), QStringLiteral("Bench"),
            server.user + "@example.com", QStringLiteral("127.0.0.1"), server.port,
            IMAPSecurityMode::plaintext, server.user, server.password, std::nullopt, std::nullopt,
            std::nullopt, std::nullopt, CorrespondenceVisibility::privateOnly);
        if (!processEventsUntil([&] { return connected.isReady(); }, std::chrono::seconds(120)))
            throw std::runtime_error("the account did not connect");
    }
    // A message that arrives before the watch idles is reported by no one: outside the measure, mail
    // is appended until one is listed.
    bool watching = false;
    for (int attempt = 0; attempt < 15 && !watching; ++attempt) {
        const QByteArray warmUp = freshSubject();
        appendAsAnotherClient(warmUp);
        watching = processEventsUntil([&] { return isListed(*store, warmUp); }, std::chrono::seconds(2));
    }
    if (!watching)
        throw std::runtime_error("the watch never reported");

    BareSession bare(server.user, server.password);
    for (auto _ : state) {
        const QByteArray subject = freshSubject();
        bare.command("c IDLE", "+ idling");
        const Clock::time_point start = Clock::now();
        std::atomic<double> bareMilliseconds { 0 };
        std::thread bareWatch([&] {
            bare.readUntil("EXISTS");
            bareMilliseconds = millisecondsSince(start);
            bare.command("DONE", "c OK");
        });
        appendAsAnotherClient(subject);
        const bool listed
            = processEventsUntil([&] { return isListed(*store, subject); }, std::chrono::seconds(30));
        const double storeMilliseconds = millisecondsSince(start);
        bareWatch.join();
        if (!listed)
            throw std::runtime_error("the appended message was never listed");
        state.SetIterationTime(storeMilliseconds / 1000.0);
        state.counters["bare_ms"] = bareMilliseconds.load();
        state.counters["ratio"] = storeMilliseconds / std::max(bareMilliseconds.load(), 0.001);
    }
    store.reset();
}
BENCHMARK(BM_AppendToListedRow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true);

// Ten watches in IDLE are stopped together and waited for, as the store does when it goes; beside
// them ten bare sessions of the second user leave IDLE and log out one after the other.
void BM_StopTenWatchesMidIdle(benchmark::State& state)
{
    constexpr int watchCount = 10;
    const bench::LocalDovecot& server = bench::LocalDovecot::instance();
    const QString bareUser = qEnvironmentVariable("FENNOWICK_IMAP_USER2");
    const QString barePassword = qEnvironmentVariable("FENNOWICK_IMAP_PASSWORD2");
    for (auto _ : state) {
        auto idling = std::make_shared<std::atomic<int>>(0);
        const auto countIdle = [idling](const QString& host, quint16 port, IMAPSecurityMode security) {
            return std::make_unique<test::ForwardingTransport>(
                socketTransportFactory()(host, port, security), [idling](const QByteArray& bytes) {
                    if (bytes.endsWith(" IDLE\r\n"))
                        ++*idling;
                });
        };
        std::vector<std::unique_ptr<IMAPIdleMonitor>> watches;
        for (int index = 0; index < watchCount; ++index) {
            watches.push_back(std::make_unique<IMAPIdleMonitor>(countIdle));
            watches.back()->start(benchAccount(), server.password, QStringLiteral("INBOX"), [] {});
        }
        std::vector<std::unique_ptr<BareSession>> bares;
        for (int index = 0; index < watchCount; ++index) {
            bares.push_back(std::make_unique<BareSession>(bareUser, barePassword));
            bares.back()->command("c IDLE", "+ idling");
        }
        if (!processEventsUntil([&] { return *idling == watchCount; }, std::chrono::seconds(30)))
            throw std::runtime_error("the watches did not all reach IDLE");
        // The server's "+ idling" follows the command at once; give it the time to arrive.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));

        Clock::time_point start = Clock::now();
        for (auto& watch : watches)
            watch->stop();
        watches.clear();
        state.SetIterationTime(millisecondsSince(start) / 1000.0);
        const double oursMilliseconds = millisecondsSince(start);

        start = Clock::now();
        for (auto& bare : bares) {
            bare->command("DONE", "c OK");
            bare->command("d LOGOUT", "d OK");
        }
        const double bareMilliseconds = millisecondsSince(start);
        state.counters["bare_ms"] = bareMilliseconds;
        state.counters["ratio"] = oursMilliseconds / std::max(bareMilliseconds, 0.001);
    }
}
BENCHMARK(BM_StopTenWatchesMidIdle)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    return kaplo::bench::runBenchmarks(argc, argv);
}
