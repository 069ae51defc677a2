// The store's live updates without a mail server: the network and wake-ups come from fakes the tests
// drive, the accounts point at a closed port (their syncs fail at once), and the IDLE watchers' every
// connection fails before it leaves the machine. The real network and logind adapters are checked on
// their own at the end.

#include "State/MailStore.h"

#include "IMAP/IMAPIdleMonitor.h"
#include "State/SystemEvents.h"
#include "Storage/MailDatabase.h"
#include "support/CacheFixtures.h"
#include "support/LocalHttpServer.h"
#include "support/MailStoreHarness.h"
#include "support/MailStoreTestPeer.h"
#include "support/PrivateSessionBus.h"
#include "support/StoreTasks.h"
#include "support/SystemEventFakes.h"

#include <QDBusMessage>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kaplo {
namespace {

using namespace std::chrono_literals;
using test::runToEnd;

using test::FakePathMonitor;
using test::FakeWakeObserver;

// What the store was given, for the test to drive; owned by the store.
struct Fakes {
    FakePathMonitor* network = nullptr;
    FakeWakeObserver* wake = nullptr;
    // Called on the main thread whenever the store makes an IDLE watcher.
    std::function<void()> onIdleWatcherMade;
};

// A watcher whose connections fail before they open, and that waits an hour before it tries again.
std::unique_ptr<IMAPIdleMonitor> idleWatcherThatNeverConnects()
{
    IMAPIdleTiming timing;
    timing.firstBackoff = 1h;
    timing.maxBackoff = 1h;
    return std::make_unique<IMAPIdleMonitor>(
        [](const QString&, quint16, IMAPSecurityMode) -> std::unique_ptr<SocketTransport> {
            throw SocketTransportError::connectionFailed(QStringLiteral("no network in this test"));
        },
        timing);
}

class LiveUpdates : public ::testing::Test {
protected:
    LiveUpdates()
        : harness(timings(), {}, [fakes = fakes](MailStoreEnvironment& environment) {
            environment.makePathMonitor = [fakes] {
                auto monitor = std::make_unique<FakePathMonitor>();
                fakes->network = monitor.get();
                return monitor;
            };
            environment.makeWakeObserver = [fakes] {
                auto observer = std::make_unique<FakeWakeObserver>();
                fakes->wake = observer.get();
                return observer;
            };
            environment.makeIdleMonitor = [fakes] {
                if (fakes->onIdleWatcherMade)
                    fakes->onIdleWatcherMade();
                return idleWatcherThatNeverConnects();
            };
        })
    {
    }

    static MailStoreTimings timings()
    {
        MailStoreTimings timings;
        timings.deferredWakeInterval = 150ms;
        timings.backstopSyncInterval = 150ms;
        return timings;
    }

    void SetUp() override
    {
        // Nothing listens on port 1 of the loopback: a sync fails at its first connection.
        account = fixtures::account(QUuid::createUuid());
        account.host = QStringLiteral("127.0.0.1");
        account.port = 1;
        account.security = IMAPSecurityMode::plaintext;
        account.smtpHost = account.host;
        account.smtpPort = account.port;
        account.smtpSecurity = IMAPSecurityMode::plaintext;
        harness.service().addOrUpdateAccount(account, QStringLiteral("secret"));
        store().setAccounts({ account });
        store().setDesks(harness.database().loadDesks());
        QObject::connect(&store(), &MailStore::syncStatesChanged, [this] {
            const SyncState state = store().syncStates().value(account.id);
            if (state.kind() == SyncState::Kind::connecting)
                transcript.append(QStringLiteral("sync"));
        });
        QObject::connect(&store(), &MailStore::isTeamSyncingChanged, [this] {
            if (store().isTeamSyncing())
                transcript.append(QStringLiteral("team"));
        });
    }

    MailStore& store() { return harness.store(); }

    // A desk item put off until a minute ago.
    QString deferredItemDueAMinuteAgo()
    {
        EmailMessage message
            = fixtures::message(account.id, "INBOX", 7, "Call back", "ann@friends.example", 1'700'000'000);
        harness.database().upsertMessages({ message }, CorrespondenceEnvironment::reception);
        CorrespondenceWorkflow workflow = message.workflow;
        workflow.environment = CorrespondenceEnvironment::desk;
        workflow.status = WorkflowStatus::deferred;
        workflow.reminderDate = QDateTime::currentDateTimeUtc().addSecs(-60);
        harness.database().updateWorkflow(message.id(), workflow);
        return message.id();
    }
    WorkflowStatus statusOf(const QString& messageID)
    {
        return harness.database().loadMessageDetail(messageID)->workflow.status;
    }

    std::shared_ptr<Fakes> fakes = std::make_shared<Fakes>();
    test::MailStoreHarness harness;
    IMAPAccount account;
    QStringList transcript;
};

// Waits until the account's sync has failed, as every sync of these tests does.
bool syncFails(MailStore& store, const QUuid& accountID)
{
    return QTest::qWaitFor(
        [&] { return store.syncStates().value(accountID).kind() == SyncState::Kind::error; }, 10'000);
}

// The reports in order, with the catch-ups counted so far after each.
TEST_F(LiveUpdates, OnlyTheNetworkComingBackCatchesUp)
{
    struct Step {
        const char* name;
        bool satisfied;
        qsizetype catchUpsSoFar;
    };
    const Step steps[] = {
        { "online at start", true, 0 },
        { "online again", true, 0 },
        { "lost", false, 0 },
        { "back", true, 1 },
        { "back again", true, 1 },
        { "lost", false, 1 },
        { "still lost", false, 1 },
        { "back once more", true, 2 },
    };
    MailStoreTestPeer::startConnectivityObservers(store());
    ASSERT_TRUE(fakes->network);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        fakes->network->handler(step.satisfied);
        EXPECT_EQ(store().isOnline(), step.satisfied);
        (void)QTest::qWaitFor([&] { return transcript.size() >= step.catchUpsSoFar; }, 10'000);
        QTest::qWait(50);
        EXPECT_EQ(transcript.size(), step.catchUpsSoFar);
    }
}

// Due deferred items come back first, then every account's watch restarts, then the accounts sync;
// without a team session that is all.
TEST_F(LiveUpdates, ACatchUpWakesItemsThenRestartsIdleThenSyncs)
{
    const QString deferred = deferredItemDueAMinuteAgo();
    fakes->onIdleWatcherMade = [&] {
        transcript.append(statusOf(deferred) == WorkflowStatus::actionRequired ? QStringLiteral("idle, woken")
                                                                               : QStringLiteral("idle"));
    };
    MailStoreTestPeer::startConnectivityObservers(store());
    fakes->network->handler(false);
    fakes->network->handler(true);
    ASSERT_TRUE(syncFails(store(), account.id));
    QTest::qWait(50);
    EXPECT_EQ(transcript, QStringList({ "idle, woken", "sync" }));
    EXPECT_EQ(MailStoreTestPeer::idleMonitorCount(store()), 1u);
}

// A message queued while offline goes out before the sync; a refused connection only counts a retry.
TEST_F(LiveUpdates, TheCatchUpFlushesTheOutboxBeforeItSyncs)
{
    OutboxItem queued;
    queued.id = QStringLiteral("out_queued");
    queued.accountID = account.id;
    queued.draft.from.address = account.username;
    queued.draft.to = { EmailAddress { std::nullopt, QStringLiteral("bob@example.com") } };
    queued.draft.subject = QStringLiteral("Sent when back online");
    queued.draft.textBody = QStringLiteral("Hello");
    queued.retryCount = 1;
    queued.createdAt = QDateTime::currentDateTimeUtc();
    harness.database().saveOutboxItem(queued);
    store().setOutboxItems({ queued });
    QObject::connect(&store(), &MailStore::outboxItemsChanged, [this] {
        if (store().outboxItems().value(0).retryCount > 1 && !transcript.contains(QStringLiteral("flush")))
            transcript.append(QStringLiteral("flush"));
    });

    ASSERT_TRUE(test::runToEnd(MailStoreTestPeer::handleSystemWakeOrReconnect(store())));
    EXPECT_EQ(transcript, QStringList({ "flush", "sync" }));
}

// Signed in to a team, the catch-up ends with the team's state; a refusing server is enough to see
// the merge start after the sync.
TEST_F(LiveUpdates, SignedInToATeamTheCatchUpEndsWithTheMerge)
{
    test::LocalHttpServer team;
    store().setTeamSession(TeamSession { team.url(), QStringLiteral("token"),
        TeamUser { QStringLiteral("u1"), QStringLiteral("o1"), QStringLiteral("Ann"),
            QStringLiteral("ann@example.com"), TeamRole::admin },
        TeamOrg { QStringLiteral("o1"), QStringLiteral("Acme") } });
    ASSERT_TRUE(test::runToEnd(MailStoreTestPeer::handleSystemWakeOrReconnect(store())));
    EXPECT_EQ(transcript, QStringList({ "sync", "team" }));
    EXPECT_EQ(team.requests().value(0).target, "/v1/sync");
    EXPECT_TRUE(store().bannerError().value_or(QString()).startsWith("Team Sync: "));
}

TEST_F(LiveUpdates, EveryWakeCatchesUpOnlineOrNot)
{
    MailStoreTestPeer::startConnectivityObservers(store());
    fakes->wake->handler();
    ASSERT_TRUE(syncFails(store(), account.id));
    fakes->network->handler(false);
    fakes->wake->handler();
    ASSERT_TRUE(QTest::qWaitFor([&] { return transcript.size() == 2; }, 10'000));
    ASSERT_TRUE(syncFails(store(), account.id));
    EXPECT_FALSE(store().isOnline());
    EXPECT_EQ(transcript, QStringList({ "sync", "sync" }));
}

// A restart replaces the account's watch; the store never holds two for one account.
TEST_F(LiveUpdates, RestartingIdleKeepsOneWatcherPerAccount)
{
    qsizetype made = 0;
    fakes->onIdleWatcherMade = [&] { ++made; };
    MailStoreTestPeer::startIdleForAccount(store(), account);
    IMAPIdleMonitor* first = MailStoreTestPeer::idleMonitor(store(), account.id);
    ASSERT_TRUE(first && first->isWatching());
    MailStoreTestPeer::startIdleForAccount(store(), account);
    EXPECT_EQ(MailStoreTestPeer::idleMonitorCount(store()), 1u);
    EXPECT_EQ(MailStoreTestPeer::idleMonitor(store(), account.id), first);
    EXPECT_TRUE(first->isWatching());
    EXPECT_EQ(made, 1);
}

// Both syncs run to their end; only the newer stays held.
TEST_F(LiveUpdates, TwoQuickIdleEventsLeaveOneHeldSync)
{
    MailStoreTestPeer::deliverIdleEvent(store(), account);
    MailStoreTestPeer::deliverIdleEvent(store(), account);
    EXPECT_EQ(MailStoreTestPeer::heldSyncCount(store()), 1u);
    EXPECT_EQ(transcript, QStringList({ "sync", "sync" }));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return MailStoreTestPeer::heldSyncEnded(store(), account.id) == true; }));
    EXPECT_EQ(store().syncStates().value(account.id).kind(), SyncState::Kind::error);
    EXPECT_EQ(MailStoreTestPeer::heldSyncCount(store()), 1u);
}

// One pass brings the due item back and reloads once; the passes after it find nothing and reload
// nothing.
TEST_F(LiveUpdates, TheLoopReturnsDueItemsWithOneReload)
{
    const QString deferred = deferredItemDueAMinuteAgo();
    qsizetype reloads = 0;
    QObject::connect(&store(), &MailStore::dashboardChanged, [&] { ++reloads; });
    MailStoreTestPeer::startDeferredWakeLoop(store());
    EXPECT_EQ(statusOf(deferred), WorkflowStatus::deferred);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reloads > 0; }, 2'000));
    EXPECT_EQ(statusOf(deferred), WorkflowStatus::actionRequired);
    QTest::qWait(4 * 150);
    EXPECT_EQ(reloads, 1);
}

// A second start replaces the first loop: its timer is gone, so the item comes back in one reload.
TEST_F(LiveUpdates, RestartingTheLoopEndsTheFirst)
{
    qsizetype reloads = 0;
    QObject::connect(&store(), &MailStore::dashboardChanged, [&] { ++reloads; });
    MailStoreTestPeer::startDeferredWakeLoop(store());
    MailStoreTestPeer::startDeferredWakeLoop(store());
    const QString deferred = deferredItemDueAMinuteAgo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusOf(deferred) == WorkflowStatus::actionRequired; }, 2'000));
    QTest::qWait(3 * 150);
    EXPECT_EQ(reloads, 1);
}

// The backstop syncs each account at rest every interval; an account syncing already, or the whole
// store while offline, is left alone until that ends.
TEST_F(LiveUpdates, TheBackstopSyncsEveryAccountAtRestWhileOnline)
{
    MailStoreTestPeer::startBackstopSync(store());
    ASSERT_TRUE(QTest::qWaitFor([&] { return transcript.size() >= 2; }, 5'000));

    struct Pause {
        const char* name;
        std::function<void()> begin;
        std::function<void()> end;
    };
    const Pause pauses[] = {
        { "a sync under way",
            [&] {
                store().setSyncStates({ { account.id, SyncState::syncing(QStringLiteral("Checking")) } });
            },
            [&] {
                store().setSyncStates({ { account.id, SyncState::listening() } });
            } },
        { "offline", [&] { store().setIsOnline(false); }, [&] { store().setIsOnline(true); } },
    };
    for (const Pause& pause : pauses) {
        SCOPED_TRACE(pause.name);
        ASSERT_TRUE(syncFails(store(), account.id));
        pause.begin();
        const qsizetype before = transcript.size();
        QTest::qWait(4 * 150);
        EXPECT_EQ(transcript.size(), before);
        pause.end();
        EXPECT_TRUE(QTest::qWaitFor([&] { return transcript.size() > before; }, 5'000));
    }
}

TEST(BootTimeTimer, FiresOnceAfterItsDelayAndARestartMovesIt)
{
    BootTimeTimer timer;
    int fired = 0;
    QObject::connect(&timer, &BootTimeTimer::timeout, [&] { ++fired; });
    QElapsedTimer clock;
    clock.start();
    timer.start(10s);
    timer.start(100ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired == 1; }, 2'000));
    EXPECT_GE(clock.elapsed(), 90);
    QTest::qWait(200);
    EXPECT_EQ(fired, 1);
}

// --- The real adapters -----------------------------------------------------------------------------

// The GLib backend stands in where NetworkManager is missing; it reports the path at once.
TEST(ReachabilityPathMonitor, LoadsABackendAndReportsThePath)
{
    ReachabilityPathMonitor monitor;
    ASSERT_TRUE(monitor.hasBackend());
    QList<bool> reports;
    monitor.start([&](bool satisfied) { reports.append(satisfied); });
    EXPECT_EQ(reports.size(), 1);
}

// A stand-in for logind on a bus of the test's own announces a suspend and a resume; only the resume
// counts as a wake-up, and only from the name logind owns.
TEST(LogindWakeObserver, ReportsEachResumeFromSleep)
{
    test::PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    QDBusConnection logind = bus.connect(QStringLiteral("logind"));
    QDBusConnection impostor = bus.connect(QStringLiteral("impostor"));
    ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));
    LogindWakeObserver observer(bus.connect(QStringLiteral("app")));
    int wakes = 0;
    observer.start([&] { ++wakes; });

    const auto announce = [](QDBusConnection& connection, bool goingToSleep) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
        signal << goingToSleep;
        ASSERT_TRUE(connection.send(signal));
    };
    announce(logind, true);
    announce(impostor, false);
    announce(logind, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wakes == 1; }, 5'000));
    announce(logind, true);
    announce(logind, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wakes == 2; }, 5'000));
    QTest::qWait(100);
    EXPECT_EQ(wakes, 2);
}

}  // namespace
}  // namespace kaplo
