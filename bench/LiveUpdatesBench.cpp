// New mail without asking, end to end on the local Dovecot: from another client's APPEND to the
// message's row in the store's `messages` (the IDLE report, the sync it starts, the reload), and the
// cost of stopping ten IDLE watches at once (each ends IDLE and logs out; the owner waits for all).
// Beside each, in the same repetition, a bare socket client does the least the server allows: it
// sees the EXISTS report of the same APPEND, and ends ten IDLE sessions with DONE and LOGOUT.
//
// Then what the user meets: mail that the SMTP server delivers into the inbox's Maildir, from the end
// of its DATA to the Reception count on the launcher badge, beside a bare client that idles on the
// same inbox and waits for the EXISTS report. The two are timed on the same delivery.
//
// Goals: the row within 2 s (median of 20); ten watches stopped within 1 s; the badge within 1.5 times
// the bare client's time (medians of 20).
#include "BenchMain.h"
#include "LocalDovecot.h"
#include "Timing.h"
#include "support/DesktopFakes.h"
#include "support/ForwardingTransport.h"
#include "support/Maildir.h"
#include "support/RealisticMailbox.h"

#include "IMAP/IMAPConnection.h"
#include "IMAP/IMAPIdleMonitor.h"
#include "IMAP/IMAPSyncService.h"
#include "State/MailStore.h"
#include "Storage/KeychainStore.h"
#include "Storage/MailDatabase.h"

#include <QCoreApplication>
#include <QDir>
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

QByteArray freshSubject()
{
    static int counter = 0;
    return "live-" + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '-'
        + QByteArray::number(++counter);
}

// A store as the application builds it, with the account connected as the account sheet does it
// (first sync, Reception, IDLE watch), and the launcher badge counting Reception.
struct WatchingStore {
    WatchingStore()
    {
        const bench::LocalDovecot& server = bench::LocalDovecot::instance();
        MailStoreEnvironment environment;
        environment.settings = std::make_unique<QSettings>(
            folder.filePath(QStringLiteral("Fennowick.conf")), QSettings::IniFormat);
        environment.desktop = desktop.manager.get();
        store = std::make_unique<MailStore>(service, std::move(environment));
        store->setDockBadgeMode(DockBadgeMode::receptionOnly);
        store->setDesks(database->loadDesks());
        auto connected = store->connectAndAddAccount(QUuid::createUuid(), QStringLiteral("Bench"),
            server.user + "@example.com", QStringLiteral("127.0.0.1"), server.port,
            IMAPSecurityMode::plaintext, server.user, server.password, std::nullopt, std::nullopt,
            std::nullopt, std::nullopt, CorrespondenceVisibility::privateOnly);
        if (!processEventsUntil([&] { return connected.isReady(); }, std::chrono::seconds(120)))
            throw std::runtime_error("the account did not connect");
        // A message that arrives before the watch idles is reported by no one: outside the measure, mail
        // is appended until one is listed.
        bool watching = false;
        for (int attempt = 0; attempt < 15 && !watching; ++attempt) {
            const QByteArray warmUp = freshSubject();
            appendAsAnotherClient(warmUp);
            watching = processEventsUntil([&] { return isListed(warmUp); }, std::chrono::seconds(2));
        }
        if (!watching)
            throw std::runtime_error("the watch never reported");
    }
    ~WatchingStore() { store.reset(); }

    [[nodiscard]] bool isListed(const QByteArray& subject) const
    {
        return std::any_of(store->messages().cbegin(), store->messages().cend(),
            [&](const EmailMessage& message) { return message.subject.toUtf8() == subject; });
    }
    [[nodiscard]] qint64 badge() const
    {
        return desktop.record->badgeCounts.isEmpty() ? -1 : desktop.record->badgeCounts.last();
    }

    QTemporaryDir folder;
    std::shared_ptr<MailDatabase> database
        = std::make_shared<MailDatabase>(folder.filePath(QStringLiteral("cache.sqlite")));
    IMAPSyncService service { database, std::make_shared<InMemorySecretStore>() };
    test::RecordingDesktop desktop;
    std::unique_ptr<MailStore> store;
};

// Idles `bare` and runs `deliver`, which calls the function it is given just before the message leaves:
// the clock starts there. The bare client's time to the EXISTS report is measured on a thread of its
// own meanwhile. Returns the app's time until `seen` holds, and the bare client's.
template <typename Deliver, typename Seen>
std::pair<double, double> timeBesideBareClient(BareSession& bare, Deliver deliver, Seen seen)
{
    bare.command("c IDLE", "+ idling");
    Clock::time_point start;
    std::atomic<bool> started { false };
    std::atomic<double> bareMilliseconds { 0 };
    std::thread bareWatch([&] {
        bare.readUntil("EXISTS");
        // No report comes before the message leaves; this only makes the clock's start visible here.
        while (!started)
            std::this_thread::yield();
        bareMilliseconds = millisecondsSince(start);
        bare.command("DONE", "c OK");
    });
    deliver([&] {
        start = Clock::now();
        started = true;
    });
    const bool arrived = processEventsUntil(seen, std::chrono::seconds(30));
    const double ourMilliseconds = millisecondsSince(start);
    bareWatch.join();
    if (!arrived)
        throw std::runtime_error("the new mail never showed");
    return { ourMilliseconds, bareMilliseconds.load() };
}

void BM_AppendToListedRow(benchmark::State& state)
{
    const bench::LocalDovecot& server = bench::LocalDovecot::instance();
    WatchingStore watching;
    BareSession bare(server.user, server.password);
    for (auto _ : state) {
        const QByteArray subject = freshSubject();
        const auto [storeMilliseconds, bareMilliseconds] = timeBesideBareClient(
            bare,
            [&](const auto& startClock) {
                startClock();
                appendAsAnotherClient(subject);
            },
            [&] { return watching.isListed(subject); });
        state.SetIterationTime(storeMilliseconds / 1000.0);
        state.counters["bare_ms"] = bareMilliseconds;
        state.counters["ratio"] = storeMilliseconds / std::max(bareMilliseconds, 0.001);
    }
}
BENCHMARK(BM_AppendToListedRow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true);

// The bench user's mailbox as a working account holds it, written once: an inbox of a few thousand
// messages of the shapes real mail takes, and folders of its own beside the standard ones.
constexpr int kSeededInbox = 5000;
constexpr int kSeededFolders = 40;

void seedWorkingMailbox()
{
    const bench::LocalDovecot& server = bench::LocalDovecot::instance();
    const test::Maildir inbox(server.mailRoot, server.user);
    for (int index = int(QDir(inbox.path() + QStringLiteral("/cur")).count()) - 1; index <= kSeededInbox;
         ++index)
        inbox.addSeen(test::realisticMessage(index), index % 4 == 0 ? QString() : QStringLiteral("S"));
    for (int folder = 1; folder <= kSeededFolders; ++folder) {
        const test::Maildir projects(
            server.mailRoot, server.user, QStringLiteral("Projects/Project %1").arg(folder));
        if (QDir(projects.path() + QStringLiteral("/cur")).count() <= 2)
            for (int index = 1; index <= 20; ++index)
                projects.addSeen(test::realisticMessage(folder * 100 + index), QStringLiteral("S"));
    }
}

// Another sender's mail as the test SMTP server takes it on its plain port: signed in, enveloped for the
// bench user at the server's host, and ended with the DATA terminator, which the server answers once
// the message is in the user's Maildir.
class SMTPSubmission {
public:
    SMTPSubmission()
        : socket_(connectToLoopback(qEnvironmentVariableIntValue("FENNOWICK_SMTP_PLAIN_PORT")))
    {
        expect("220");
        command("EHLO bench.example", "250");
        const bench::LocalDovecot& server = bench::LocalDovecot::instance();
        command("AUTH PLAIN " + ('\0' + server.user.toUtf8() + '\0' + server.password.toUtf8()).toBase64(),
            "235");
    }
    ~SMTPSubmission() { ::close(socket_); }
    SMTPSubmission(const SMTPSubmission&) = delete;
    SMTPSubmission& operator=(const SMTPSubmission&) = delete;

    // Calls `leaving` just before the message's last line is sent, and returns once it is accepted.
    template <typename Leaving> void deliver(const QByteArray& subject, Leaving leaving)
    {
        const QByteArray recipient = bench::LocalDovecot::instance().user.toUtf8() + '@'
            + qEnvironmentVariable("FENNOWICK_SMTP_HOST").toUtf8();
        command("MAIL FROM:<ann@example.com>", "250");
        command("RCPT TO:<" + recipient + '>', "250");
        command("DATA", "354");
        send("From: Ann <ann@example.com>\r\nTo: " + recipient + "\r\nSubject: " + subject
            + "\r\nMessage-ID: <" + subject
            + "@bench.example>\r\nDate: Wed, 16 Dec 2026 10:00:00 +0000\r\n\r\n"
              "New mail for the live benchmark.\r\n");
        leaving();
        command(".", "250");
    }

private:
    void command(const QByteArray& line, const QByteArray& code)
    {
        send(line + "\r\n");
        expect(code);
    }
    void send(const QByteArray& bytes)
    {
        if (::send(socket_, bytes.constData(), bytes.size(), 0) != bytes.size())
            throw std::runtime_error("SMTP submission: send failed");
    }
    // Reads one reply, continuation lines included, and throws unless its code is `code`.
    void expect(const QByteArray& code)
    {
        for (;;) {
            const qsizetype end = pending_.indexOf("\r\n");
            if (end >= 0) {
                const QByteArray line = pending_.left(end);
                pending_.remove(0, end + 2);
                if (line.size() > 3 && line[3] == '-')
                    continue;
                if (!line.startsWith(code))
                    throw std::runtime_error("SMTP submission: " + line.toStdString());
                return;
            }
            char buffer[4096];
            const ssize_t received = ::recv(socket_, buffer, sizeof buffer, 0);
            if (received <= 0)
                throw std::runtime_error("SMTP submission: connection lost");
            pending_.append(buffer, received);
        }
    }

    int socket_ = -1;
    QByteArray pending_;
};

// Mail delivered by SMTP, from the end of its DATA to the Reception count on the launcher badge. One
// store watches throughout, as in the running application; each delivery is timed beside the bare client.
void BM_SMTPDeliveryToBadge(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("FENNOWICK_SMTP_PLAIN_PORT")) {
        state.SkipWithError("SMTP test server not started (tests/support/servers/smtp.sh)");
        return;
    }
    const bench::LocalDovecot& server = bench::LocalDovecot::instance();
    seedWorkingMailbox();
    WatchingStore watching;
    BareSession bare(server.user, server.password);
    std::vector<double> badgeTimes;
    std::vector<double> bareTimes;
    for (auto _ : state) {
        const qint64 before = watching.badge();
        SMTPSubmission submission;
        const auto [badgeMilliseconds, bareMilliseconds] = timeBesideBareClient(
            bare, [&](const auto& startClock) { submission.deliver(freshSubject(), startClock); },
            [&] { return watching.badge() == before + 1; });
        if (watching.store->dashboard().receptionCount != before + 1)
            throw std::runtime_error("the badge and the Reception count disagree");
        recordIteration(state, badgeTimes, badgeMilliseconds);
        bareTimes.push_back(bareMilliseconds);
    }
    reportBesidePeer(state, badgeTimes, bareTimes, "bare");
}
BENCHMARK(BM_SMTPDeliveryToBadge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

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
