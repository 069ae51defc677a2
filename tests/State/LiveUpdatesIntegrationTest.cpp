// The store's IDLE watches against the throw-away Dovecot: mail that another client puts into the
// inbox reaches the list unasked. Each test signs in as a Dovecot user of its own; what the watches
// and the sync service sent is logged on the way out.

#include "State/MailStore.h"

#include "IMAP/IMAPIdleMonitor.h"
#include "Storage/MailDatabase.h"
#include "support/ForwardingTransport.h"
#include "support/MailStoreHarness.h"
#include "support/MailStoreTestPeer.h"
#include "support/Maildir.h"
#include "support/OwnDovecot.h"
#include "support/StoreTasks.h"
#include "support/TestServers.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

namespace kaplo {
namespace {

using namespace std::chrono_literals;
using test::DovecotServer;
using test::testMessage;

// What the store's IDLE watches, or its sync service, wrote across their connections.
struct WatchLog {
    mutable std::mutex mutex;
    QByteArray sent;

    [[nodiscard]] qsizetype count(const QByteArray& command) const
    {
        const std::lock_guard lock(mutex);
        return sent.count(command);
    }
    // Whether `first` was sent, and before any `second`.
    [[nodiscard]] bool sentBefore(const QByteArray& first, const QByteArray& second) const
    {
        const std::lock_guard lock(mutex);
        const qsizetype firstAt = sent.indexOf(first);
        const qsizetype secondAt = sent.indexOf(second);
        return firstAt >= 0 && (secondAt < 0 || firstAt < secondAt);
    }
    void clear()
    {
        const std::lock_guard lock(mutex);
        sent.clear();
    }
};

IMAPIdleTiming quickTiming()
{
    IMAPIdleTiming timing;
    timing.firstBackoff = 100ms;
    timing.maxBackoff = 1s;
    timing.pollInterval = 200ms;
    return timing;
}

SocketTransportFactory logged(const std::shared_ptr<WatchLog>& log)
{
    return [log](const QString& host, quint16 port, IMAPSecurityMode security) {
        return std::make_unique<test::ForwardingTransport>(
            test::testCATransports()(host, port, security), [log](const QByteArray& bytes) {
                const std::lock_guard lock(log->mutex);
                log->sent += bytes;
            });
    };
}

class IdleOnDovecot : public ::testing::Test {
protected:
    void SetUp() override
    {
        KAPLO_REQUIRE_DOVECOT(dovecot);
        found = dovecot;
    }

    // `withoutIdle`: the second Dovecot, which offers no IDLE.
    void start(bool withoutIdle = false)
    {
        const quint16 port = withoutIdle ? found->basicImapPort : found->imapPort;
        mailRoot = withoutIdle ? found->basicMailRoot : found->mailRoot;
        user = test::addUser(withoutIdle ? found->basicConfigPath : found->configPath, mailRoot, port);

        IMAPSyncService::Settings settings;
        settings.transportFactory = logged(serviceLog);
        harness = std::make_unique<test::MailStoreHarness>(
            MailStoreTimings {}, std::move(settings), [log = log](MailStoreEnvironment& environment) {
                environment.makeIdleMonitor
                    = [log] { return std::make_unique<IMAPIdleMonitor>(logged(log), quickTiming()); };
            });
        account = test::accountOf(user, *found, port);
        account.displayName = QStringLiteral("Work");
        harness->service().addOrUpdateAccount(account, user.password);
        store().setAccounts({ account });
        store().setDesks(harness->database().loadDesks());
        store().navigate(SidebarDestination::reception());
    }

    MailStore& store() { return harness->store(); }
    [[nodiscard]] test::Maildir inbox() const { return test::Maildir(mailRoot, user.name); }
    // Appends over a connection of the test's own, as another mail client would.
    void appendAsAnotherClient(int index)
    {
        const IMAPSession session = test::signIn(*found, found->imapPort, user.name, user.password);
        session->appendMessage(testMessage(index), QStringLiteral("INBOX"), {});
    }
    bool listed(qsizetype count)
    {
        return QTest::qWaitFor([&] { return store().messages().size() == count; }, 10'000);
    }
    bool idling(qsizetype sessions = 1)
    {
        return QTest::qWaitFor([&] { return log->count(" IDLE\r\n") >= sessions; }, 10'000);
    }

    std::optional<DovecotServer> found;
    QString mailRoot;
    test::TestUser user;
    std::shared_ptr<WatchLog> log = std::make_shared<WatchLog>();
    std::shared_ptr<WatchLog> serviceLog = std::make_shared<WatchLog>();
    std::unique_ptr<test::MailStoreHarness> harness;
    IMAPAccount account;
};

// Before the first sync the store knows no folders, so the watch takes "INBOX"; the event's sync then
// lists what another client appended.
TEST_F(IdleOnDovecot, MailAppendedByAnotherClientIsListedUnasked)
{
    start();
    MailStoreTestPeer::startIdleForAccount(store(), account);
    ASSERT_TRUE(idling());
    EXPECT_EQ(log->count("EXAMINE \"INBOX\""), 1);

    appendAsAnotherClient(1);
    ASSERT_TRUE(listed(1));
    appendAsAnotherClient(2);
    ASSERT_TRUE(listed(2));
    EXPECT_TRUE(std::any_of(store().messages().cbegin(), store().messages().cend(),
        [](const EmailMessage& message) { return message.subject == "Invoice 2"; }));
    EXPECT_EQ(MailStoreTestPeer::heldSyncCount(store()), 1u);
    EXPECT_EQ(log->count(" IDLE\r\n"), 1) << "one session watched throughout";
}

// Mail that the delivery agent drops into the inbox reaches the Reception count and the launcher badge
// on the watch's report alone. Once the folders are known, the sync looks at the inbox before it lists
// the folders, so that new mail does not wait for the list.
TEST_F(IdleOnDovecot, DeliveredMailReachesTheReceptionBadgeBeforeTheFolderListIsSynced)
{
    const QByteArray list = "LIST \"\" \"*\"";
    const QByteArray examineInbox = "EXAMINE \"INBOX\"";
    start();
    store().setDockBadgeMode(DockBadgeMode::receptionOnly);
    ASSERT_TRUE(test::runToEnd(store().syncAllAccounts()));
    EXPECT_TRUE(serviceLog->sentBefore(list, examineInbox)) << "a first sync learns the folders first";
    MailStoreTestPeer::startIdleForAccount(store(), account);
    ASSERT_TRUE(idling());
    serviceLog->clear();

    inbox().deliver(testMessage(1));
    const QList<qint64>& badges = harness->desktop().badgeCounts;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !badges.isEmpty() && badges.last() == 1; }, 10'000));
    EXPECT_EQ(store().dashboard().receptionCount, 1);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return MailStoreTestPeer::heldSyncEnded(store(), account.id) == true; }));
    EXPECT_TRUE(serviceLog->sentBefore(examineInbox, list));
    EXPECT_GE(serviceLog->count(list), 1) << "the folder list follows";
    EXPECT_EQ(store().syncStates().value(account.id), SyncState::listening());
}

// Two reports close together: the first sync is let go and runs on, the second is held; the mail is
// listed once.
TEST_F(IdleOnDovecot, TwoQuickEventsLeaveOneHeldSync)
{
    start();
    inbox().deliver(testMessage(1));
    MailStoreTestPeer::deliverIdleEvent(store(), account);
    MailStoreTestPeer::deliverIdleEvent(store(), account);
    EXPECT_EQ(MailStoreTestPeer::heldSyncCount(store()), 1u);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return MailStoreTestPeer::heldSyncEnded(store(), account.id) == true; }));
    ASSERT_TRUE(listed(1));
    EXPECT_EQ(harness->database().cachedUIDs(account.id, QStringLiteral("INBOX")).size(), 1);
}

// The old session ends IDLE and logs out; the new one watches alone.
TEST_F(IdleOnDovecot, ARestartStopsTheOldWatchFirst)
{
    start();
    MailStoreTestPeer::startIdleForAccount(store(), account);
    ASSERT_TRUE(idling());
    MailStoreTestPeer::startIdleForAccount(store(), account);
    ASSERT_TRUE(idling(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log->count("LOGOUT\r\n") == 1; }, 10'000));
    EXPECT_EQ(log->count("DONE\r\n"), 1);
    EXPECT_EQ(MailStoreTestPeer::idleMonitorCount(store()), 1u);

    inbox().deliver(testMessage(1));
    ASSERT_TRUE(listed(1));
}

// Without IDLE the watch asks again at every poll, and each poll syncs.
TEST_F(IdleOnDovecot, AServerWithoutIdleIsPolled)
{
    start(true);
    MailStoreTestPeer::startIdleForAccount(store(), account);
    inbox().deliver(testMessage(1));
    ASSERT_TRUE(listed(1));
    inbox().deliver(testMessage(2));
    ASSERT_TRUE(listed(2));
    EXPECT_EQ(log->count(" IDLE\r\n"), 0);
}

// Removal stops the watch before the account's data goes; no later report brings a sync.
TEST_F(IdleOnDovecot, RemovingTheAccountStopsItsWatch)
{
    start();
    MailStoreTestPeer::startIdleForAccount(store(), account);
    ASSERT_TRUE(idling());
    ASSERT_TRUE(test::runToEnd(store().removeAccount(account)));
    EXPECT_EQ(MailStoreTestPeer::idleMonitorCount(store()), 0u);
    EXPECT_EQ(MailStoreTestPeer::heldSyncCount(store()), 0u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log->count("LOGOUT\r\n") == 1; }, 10'000));
    inbox().deliver(testMessage(1));
    QTest::qWait(300);
    EXPECT_TRUE(store().syncStates().isEmpty());
    EXPECT_TRUE(harness->database().loadAccounts().isEmpty());
}

// The server goes while the account is idle: the account shows the failure as a failed sync does,
// without any action of the user's, and shows it no more once the server is back.
TEST(IdleOnOwnDovecot, AnOutageWhileIdleShowsAndClearsWhenTheServerReturns)
{
    test::OwnDovecot dovecot;
    ASSERT_TRUE(dovecot.server()) << "tests/support/servers/dovecot.sh did not start";
    const DovecotServer& server = *dovecot.server();
    auto log = std::make_shared<WatchLog>();
    test::MailStoreHarness harness(MailStoreTimings {},
        IMAPSyncService::Settings { .transportFactory = test::testCATransports() },
        [log](MailStoreEnvironment& environment) {
            environment.makeIdleMonitor
                = [log] { return std::make_unique<IMAPIdleMonitor>(logged(log), quickTiming()); };
        });
    const IMAPAccount account = test::accountOf({ server.user, server.password }, server, server.imapPort);
    harness.service().addOrUpdateAccount(account, server.password);
    MailStore& store = harness.store();
    store.setAccounts({ account });
    ASSERT_TRUE(test::runToEnd(store.syncAllAccounts()));
    ASSERT_EQ(store.syncStates().value(account.id).kind(), SyncState::Kind::listening);
    MailStoreTestPeer::startIdleForAccount(store, account);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log->count(" IDLE\r\n") >= 1; }, 10'000));

    ASSERT_TRUE(dovecot.stop());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return store.syncStates().value(account.id).kind() == SyncState::Kind::error; }, 30'000));
    const QString failure = store.syncStates().value(account.id).text();
    EXPECT_FALSE(failure.isEmpty());
    ASSERT_EQ(store.notices().size(), 1);
    EXPECT_TRUE(store.notices().first().text.startsWith(account.emailAddress + " (" + account.host + "): "))
        << store.notices().first().text.toStdString();
    // Each retry finds the server still gone: the account is told once.
    QTest::qWait(1500);
    EXPECT_EQ(store.notices().size(), 1);

    ASSERT_TRUE(dovecot.start());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return store.syncStates().value(account.id).kind() == SyncState::Kind::listening; }, 30'000))
        << store.syncStates().value(account.id).text().toStdString();
    EXPECT_TRUE(store.notices().isEmpty());
}

}  // namespace
}  // namespace kaplo
