// The IDLE monitor against the throw-away Dovecot, and Cyrus where every server with IDLE is asked the
// same, with its durations shortened. Each test signs in as a user of its own (added to the server's
// users), so that kicking its sessions or failing its sign-ins touches no other test. A recording
// transport shows what went over the wire and when connections opened and closed.

#include "IMAP/IMAPIdleMonitor.h"

#include "IMAP/IMAPConnection.h"

#include "support/Maildir.h"
#include "support/TestServers.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QUuid>

#include <chrono>
#include <mutex>
#include <thread>

using kaplo::IMAPAccount;
using kaplo::IMAPIdleMonitor;
using kaplo::IMAPIdleTiming;
using kaplo::SocketTransport;
using kaplo::test::eventually;
using kaplo::test::IMAPServerKind;
using kaplo::test::IMAPTestServer;
using kaplo::test::testMessage;
using kaplo::test::TestUser;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Everything the monitor's connections did, across all of them.
struct WireLog {
    mutable std::mutex mutex;
    QByteArray sent;
    QList<Clock::time_point> connects;
    QList<Clock::time_point> closes;

    QByteArray sentBytes() const
    {
        std::lock_guard lock(mutex);
        return sent;
    }
    qsizetype connectCount() const
    {
        std::lock_guard lock(mutex);
        return connects.size();
    }
    qsizetype closeCount() const
    {
        std::lock_guard lock(mutex);
        return closes.size();
    }
};

class RecordingTransport final : public SocketTransport {
public:
    RecordingTransport(std::unique_ptr<SocketTransport> inner, std::shared_ptr<WireLog> log)
        : inner_(std::move(inner))
        , log_(std::move(log))
    {
    }

    void connect(double timeoutSeconds) override
    {
        {
            std::lock_guard lock(log_->mutex);
            log_->connects.append(Clock::now());
        }
        inner_->connect(timeoutSeconds);
    }
    void send(const QByteArray& bytes) override
    {
        {
            std::lock_guard lock(log_->mutex);
            log_->sent += bytes;
        }
        inner_->send(bytes);
    }
    QByteArray receive(qsizetype maxLength, double timeoutSeconds) override
    {
        return inner_->receive(maxLength, timeoutSeconds);
    }
    void upgradeToTLS(const QString& host) override { inner_->upgradeToTLS(host); }
    void close() noexcept override
    {
        inner_->close();
        std::lock_guard lock(log_->mutex);
        log_->closes.append(Clock::now());
    }

private:
    std::unique_ptr<SocketTransport> inner_;
    std::shared_ptr<WireLog> log_;
};

kaplo::SocketTransportFactory recordingFactory(const std::shared_ptr<WireLog>& log)
{
    return [log, real = kaplo::socketTransportFactory({ kaplo::test::testCertificates().authority() })](
               const QString& host, quint16 port,
               kaplo::IMAPSecurityMode security) -> std::unique_ptr<SocketTransport> {
        return std::make_unique<RecordingTransport>(real(host, port, security), log);
    };
}

IMAPAccount accountFor(const IMAPTestServer& server, const TestUser& user)
{
    IMAPAccount account;
    account.id = QUuid::createUuid();
    account.host = server.host;
    account.port = server.port;
    account.security = kaplo::IMAPSecurityMode::starttls;
    account.username = user.name;
    return account;
}

IMAPIdleTiming quickTiming()
{
    IMAPIdleTiming timing;
    timing.firstBackoff = 100ms;
    timing.maxBackoff = 1200ms;
    timing.pollInterval = 150ms;
    timing.idleSilenceLimit = 60s;
    return timing;
}

struct Watch {
    explicit Watch(const IMAPTestServer& server, IMAPIdleTiming timing = quickTiming())
        : server(server)
        , user(server.addUser())
        , monitor(recordingFactory(log), timing)
        , account(accountFor(server, user))
    {
    }

    // A new message in the watched INBOX, added by another client.
    void deliver(int index) const
    {
        kaplo::IMAPConnection other(
            server.host, server.port, kaplo::IMAPSecurityMode::starttls, kaplo::test::testCATransports());
        other.connectAndAuthenticate(user.name, user.password, kaplo::MailAuthMethod::password);
        other.appendMessage(testMessage(index), QStringLiteral("INBOX"), {});
        other.disconnect();
    }

    void start(const QString& password)
    {
        monitor.start(account, password, QStringLiteral("INBOX"), counter());
    }
    std::function<void()> counter()
    {
        return [events = events] { ++*events; };
    }
    // Whether IDLE has been started `sessions` times.
    bool idling(int sessions = 1) const
    {
        return eventually([&] { return log->sentBytes().count(" IDLE\r\n") >= sessions; });
    }

    std::shared_ptr<WireLog> log = std::make_shared<WireLog>();
    std::shared_ptr<std::atomic<int>> events = std::make_shared<std::atomic<int>>(0);
    IMAPTestServer server;
    TestUser user;
    IMAPIdleMonitor monitor;
    IMAPAccount account;
};

// Ends the user's sessions: the server says BYE.
void kick(const kaplo::test::DovecotServer& dovecot, const TestUser& user)
{
    QProcess doveadm;
    doveadm.start(QStringLiteral("doveadm"),
        { QStringLiteral("-c"), dovecot.configPath, QStringLiteral("kick"), user.name });
    ASSERT_TRUE(doveadm.waitForFinished(10000));
}

// The waits between a connection's close and the next connection.
QList<double> waitsBetweenConnections(const WireLog& log)
{
    std::lock_guard lock(log.mutex);
    QList<double> waits;
    for (qsizetype index = 1; index < log.connects.size() && index <= log.closes.size(); ++index)
        waits.append(
            std::chrono::duration<double, std::milli>(log.connects[index] - log.closes[index - 1]).count());
    return waits;
}

}  // namespace

// The servers that offer IDLE. Cyrus runs without its idled here: an idling session then looks at the
// folder only at its polling interval and says nothing while nothing changed.
class IdleOnEveryServer : public ::testing::TestWithParam<IMAPServerKind> { };

INSTANTIATE_TEST_SUITE_P(Servers, IdleOnEveryServer,
    ::testing::Values(IMAPServerKind::dovecot, IMAPServerKind::cyrus, IMAPServerKind::cyrusWithoutQRESYNC),
    [](const auto& info) { return kaplo::test::toString(info.param); });

TEST_P(IdleOnEveryServer, EveryChangeWhileIdlingCallsBackOnTheSameSession)
{
    KAPLO_REQUIRE_IMAP_SERVER(server, GetParam());
    Watch watch(server);
    watch.start(watch.user.password);
    ASSERT_TRUE(watch.idling());
    EXPECT_TRUE(watch.log->sentBytes().contains("EXAMINE \"INBOX\""));

    watch.deliver(1);
    EXPECT_TRUE(eventually([&] { return *watch.events == 1; }));
    watch.deliver(2);
    EXPECT_TRUE(eventually([&] { return *watch.events == 2; }));
    EXPECT_EQ(watch.log->connectCount(), 1);

    // Started again: the first watch ends its session, only the second one calls back.
    auto secondEvents = std::make_shared<std::atomic<int>>(0);
    watch.monitor.start(
        watch.account, watch.user.password, QStringLiteral("INBOX"), [secondEvents] { ++*secondEvents; });
    EXPECT_TRUE(eventually([&] { return watch.log->connectCount() == 2 && watch.log->closeCount() == 1; }));
    EXPECT_TRUE(watch.idling(2));
    watch.deliver(3);
    EXPECT_TRUE(eventually([&] { return *secondEvents == 1; }));
    EXPECT_EQ(*watch.events, 2);
}

TEST(IMAPIdleMonitorIntegrationTest, AFailedSessionIsReplacedAfterTheFirstBackoff)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    KAPLO_REQUIRE_IMAP_SERVER(server, IMAPServerKind::dovecot);
    Watch watch(server);
    watch.start(watch.user.password);
    ASSERT_TRUE(watch.idling());
    kick(dovecot, watch.user);
    ASSERT_TRUE(eventually([&] { return watch.log->connectCount() >= 2; }));
    EXPECT_TRUE(watch.idling(2));
    const QList<double> waits = waitsBetweenConnections(*watch.log);
    ASSERT_FALSE(waits.isEmpty());
    EXPECT_GE(waits.first(), 100) << "the wait after a failure once signed in";
    EXPECT_EQ(*watch.events, 0) << "BYE is no change";
}

// A quiet spell costs no reconnection: IDLE is issued again on the same session. Mail delivered while
// the session is down (between a BYE and the next sign-in) is reported by the next session.
TEST(IMAPIdleMonitorIntegrationTest, AQuietSessionIsKeptAndMailDeliveredWhileReconnectingIsReported)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    KAPLO_REQUIRE_IMAP_SERVER(server, IMAPServerKind::dovecot);
    IMAPIdleTiming timing = quickTiming();
    timing.idleSilenceLimit = 300ms;
    timing.firstBackoff = 1500ms;
    Watch watch(server, timing);
    watch.start(watch.user.password);
    ASSERT_TRUE(watch.idling(3));
    EXPECT_EQ(watch.log->connectCount(), 1);
    EXPECT_GE(watch.log->sentBytes().count("DONE\r\n"), 2);
    EXPECT_EQ(*watch.events, 0) << "silence is no change";

    kick(dovecot, watch.user);
    ASSERT_TRUE(eventually([&] { return watch.log->closeCount() == 1; }));
    ASSERT_EQ(watch.log->connectCount(), 1) << "delivered before the next session starts";
    watch.deliver(1);
    EXPECT_TRUE(eventually([&] { return *watch.events == 1; }));
    EXPECT_EQ(watch.log->connectCount(), 2);
}

TEST(IMAPIdleMonitorIntegrationTest, ARefusedPasswordBacksOffByDoublingUpToTheLimit)
{
    KAPLO_REQUIRE_IMAP_SERVER(server, IMAPServerKind::dovecot);
    IMAPIdleTiming timing = quickTiming();
    timing.firstBackoff = 200ms;
    timing.maxBackoff = 1200ms;
    Watch watch(server, timing);
    watch.start(watch.user.password + QStringLiteral("-wrong"));
    ASSERT_TRUE(eventually([&] { return watch.log->connectCount() >= 6; }, 30s));
    watch.monitor.stop();

    const double expected[] = { 200, 400, 800, 1200, 1200 };
    const QList<double> waits = waitsBetweenConnections(*watch.log);
    ASSERT_GE(waits.size(), 5);
    for (int index = 0; index < 5; ++index) {
        EXPECT_GE(waits[index], expected[index] - 2) << "wait " << index;
        EXPECT_LT(waits[index], expected[index] + 190) << "wait " << index;
    }
    EXPECT_FALSE(watch.log->sentBytes().contains("EXAMINE"));
    EXPECT_EQ(*watch.events, 0);
}

TEST(IMAPIdleMonitorIntegrationTest, AServerWithoutIdleIsPolled)
{
    KAPLO_REQUIRE_IMAP_SERVER(server, IMAPServerKind::dovecotBasic);
    Watch watch(server);
    watch.start(watch.user.password);
    ASSERT_TRUE(eventually([&] { return *watch.events >= 2; }));
    watch.monitor.stop();
    const QByteArray sent = watch.log->sentBytes();
    EXPECT_FALSE(sent.contains("EXAMINE"));
    EXPECT_FALSE(sent.contains(" IDLE\r\n"));
    EXPECT_GE(sent.count(" LOGOUT\r\n"), 2);
    for (const double wait : waitsBetweenConnections(*watch.log))
        EXPECT_GE(wait, 150) << "each poll waits its interval after logging out";
}

TEST(IMAPIdleMonitorIntegrationTest, StopEndsTheWatchPromptlyWhereverItIs)
{
    KAPLO_REQUIRE_IMAP_SERVER(server, IMAPServerKind::dovecot);
    KAPLO_REQUIRE_IMAP_SERVER(withoutIdle, IMAPServerKind::dovecotBasic);
    {
        SCOPED_TRACE("while idling: DONE, then LOGOUT");
        Watch watch(server);
        watch.start(watch.user.password);
        ASSERT_TRUE(watch.idling());
        watch.monitor.stop();
        EXPECT_FALSE(watch.monitor.isWatching());
        EXPECT_TRUE(eventually([&] { return watch.log->closeCount() == 1; }, 3s));
        EXPECT_TRUE(watch.log->sentBytes().endsWith("A0005 IDLE\r\nDONE\r\nA0006 LOGOUT\r\n"))
            << watch.log->sentBytes().toStdString();
        watch.deliver(1);
        std::this_thread::sleep_for(200ms);
        EXPECT_EQ(*watch.events, 0);
    }
    struct Row {
        const char* name;
        bool withoutIdle;
        QString passwordSuffix;
    };
    const Row rows[] = {
        { "during a back-off wait", false, QStringLiteral("-wrong") },
        { "during a polling wait", true, QString() },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        IMAPIdleTiming timing = quickTiming();
        timing.firstBackoff = 60s;
        timing.pollInterval = 90s;
        std::optional<Watch> watch(std::in_place, row.withoutIdle ? withoutIdle : server, timing);
        watch->start(watch->user.password + row.passwordSuffix);
        ASSERT_TRUE(eventually([&] { return watch->log->closeCount() == 1; }));
        const std::shared_ptr<WireLog> log = watch->log;
        const std::shared_ptr<std::atomic<int>> events = watch->events;
        const Clock::time_point stopped = Clock::now();
        watch.reset();  // stops, and waits for the watch to end
        EXPECT_LT(Clock::now() - stopped, 2s);
        EXPECT_EQ(log->connectCount(), 1) << "no further sign-in";
        EXPECT_EQ(*events, 0);
    }
}
