// The IDLE monitor where no server is needed: a credential lookup that keeps failing, and scripted
// servers that stay quiet or lose the session.

#include "IMAP/IMAPIdleMonitor.h"

#include "support/ScriptedTransport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

using kaplo::IMAPIdleMonitor;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(IMAPIdleMonitorTest, AFailingCredentialLookupIsRetriedWithBackoffAndNoConnectionAndToldOnce)
{
    struct Calls {
        std::mutex mutex;
        QList<Clock::time_point> lookups;
        int connections = 0;
        int events = 0;
        QStringList failures;
    };
    auto calls = std::make_shared<Calls>();
    const kaplo::SocketTransportFactory noNetwork =
        [calls](const QString&, quint16, kaplo::IMAPSecurityMode) -> std::unique_ptr<kaplo::SocketTransport> {
        std::lock_guard lock(calls->mutex);
        ++calls->connections;
        return nullptr;
    };
    kaplo::IMAPIdleTiming timing;
    timing.firstBackoff = 40ms;
    timing.maxBackoff = 240ms;
    {
        IMAPIdleMonitor monitor(noNetwork, timing);
        monitor.start(
            kaplo::IMAPAccount(), QStringLiteral("INBOX"),
            [calls]() -> QString {
                std::lock_guard lock(calls->mutex);
                calls->lookups.append(Clock::now());
                throw std::runtime_error("no password stored");
            },
            [calls] {
                std::lock_guard lock(calls->mutex);
                ++calls->events;
            },
            [calls](const std::exception_ptr& failure) {
                std::lock_guard lock(calls->mutex);
                try {
                    std::rethrow_exception(failure);
                } catch (const std::exception& error) {
                    calls->failures.append(QString::fromUtf8(error.what()));
                }
            });
        EXPECT_TRUE(monitor.isWatching());
        const Clock::time_point deadline = Clock::now() + 10s;
        while (Clock::now() < deadline) {
            {
                std::lock_guard lock(calls->mutex);
                if (calls->lookups.size() >= 6)
                    break;
            }
            std::this_thread::sleep_for(5ms);
        }
        monitor.stop();
        EXPECT_FALSE(monitor.isWatching());
    }
    std::lock_guard lock(calls->mutex);
    ASSERT_GE(calls->lookups.size(), 6);
    const double expected[] = { 40, 80, 160, 240, 240 };
    for (int index = 0; index < 5; ++index) {
        const double wait
            = std::chrono::duration<double, std::milli>(calls->lookups[index + 1] - calls->lookups[index])
                  .count();
        EXPECT_GE(wait, expected[index] - 1) << "wait " << index;
        EXPECT_LT(wait, expected[index] + 150) << "wait " << index;
    }
    EXPECT_EQ(calls->connections, 0);
    EXPECT_EQ(calls->events, 0);
    EXPECT_EQ(calls->failures, QStringList { "no password stored" }) << "told once, not at every retry";
}

namespace {

kaplo::IMAPAccount scriptedAccount()
{
    kaplo::IMAPAccount account;
    account.host = QStringLiteral("imap.example.com");
    account.port = 993;
    account.security = kaplo::IMAPSecurityMode::tls;
    account.username = QStringLiteral("alice");
    return account;
}

// Greeting, sign-in and EXAMINE of a server with IDLE whose INBOX holds `exists` messages, the next UID
// being `uidNext`; the tags of the session's next commands start at A0003.
QStringList examined(qint64 exists, quint32 uidNext)
{
    return { "S: * OK [CAPABILITY IMAP4rev1 IDLE] ready", "C: A0001 LOGIN \"alice\" \"pw\"",
        "S: A0001 OK Logged in", "C: A0002 EXAMINE \"INBOX\"", QStringLiteral("S: * %1 EXISTS").arg(exists),
        "S: * OK [UIDVALIDITY 7] ok", QStringLiteral("S: * OK [UIDNEXT %1] ok").arg(uidNext),
        "S: A0002 OK [READ-ONLY] done" };
}

struct ScriptedWatch {
    // The times, since the start, at which the owner was called back.
    QList<std::chrono::milliseconds> events;
    bool transcriptPlayed = false;
    std::string remainingSteps;
};

// Watches INBOX on a server playing `transcript` until the owner has been called back `events` times
// (or ten seconds have passed), then stops the watch and waits for it to end.
ScriptedWatch watchScripted(const QStringList& transcript, kaplo::IMAPIdleTiming timing, int events)
{
    kaplo::test::ScriptedServer server(transcript);
    struct Calls {
        std::mutex mutex;
        QList<std::chrono::milliseconds> times;
    };
    auto calls = std::make_shared<Calls>();
    const Clock::time_point started = Clock::now();
    {
        IMAPIdleMonitor monitor(server.factory(), timing);
        monitor.start(scriptedAccount(), QStringLiteral("pw"), QStringLiteral("INBOX"), [calls, started] {
            std::lock_guard lock(calls->mutex);
            calls->times.append(
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started));
        });
        const Clock::time_point deadline = Clock::now() + 10s;
        while (Clock::now() < deadline) {
            {
                std::lock_guard lock(calls->mutex);
                if (calls->times.size() >= events)
                    break;
            }
            std::this_thread::sleep_for(5ms);
        }
    }
    std::lock_guard lock(calls->mutex);
    return { calls->times, server.finished(), server.remainingSteps().toStdString() };
}

}  // namespace

// A server that says nothing while idle (RFC 2177 allows it) keeps its session: IDLE is ended and
// issued again on it, at the silence limit or, however much the server says, at the renewal time.
TEST(IMAPIdleMonitorTest, IdleIsIssuedAgainOnTheSameSessionBeforeAnyLimitEndsIt)
{
    struct Row {
        const char* name;
        std::chrono::milliseconds silenceLimit;
        std::chrono::milliseconds renewal;
        QStringList whileIdling;
    };
    const Row rows[] = {
        { "a quiet server meets the silence limit", 300ms, 60s, {} },
        { "a server that sends keep-alives meets the renewal time", 60s, 300ms,
            { "S: * OK Still here", "S: * OK Still here" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        kaplo::IMAPIdleTiming timing;
        timing.idleSilenceLimit = row.silenceLimit;
        timing.idleRenewal = row.renewal;
        const ScriptedWatch watch
            = watchScripted(examined(3, 10) + QStringList { "C: A0003 IDLE", "S: + idling" } + row.whileIdling
                    + QStringList { "S! quiet", "C: DONE", "S: A0003 OK Idle completed", "C: A0004 IDLE",
                        "S: + idling", "S: * 4 EXISTS", "S! quiet", "C: DONE", "S: A0004 OK Idle completed",
                        "C: A0005 LOGOUT" },
                timing, 1);
        EXPECT_TRUE(watch.transcriptPlayed) << watch.remainingSteps;
        ASSERT_EQ(watch.events.size(), 1);
        // Read time-outs run on a coarse clock: a wait may end a few milliseconds early.
        EXPECT_GE(watch.events.first(), 280ms) << "IDLE is issued again once its time is up, not sooner";
    }
}

// News the server tells between DONE and its completion is reported like any other: a server that
// reports changes only when IDLE ends shows new mail at each renewal, and one that checks now and then
// loses none of what it found just before.
TEST(IMAPIdleMonitorTest, NewsBeforeTheAnswerToDoneReachesTheOwner)
{
    struct Row {
        const char* name;
        QStringList beforeCompletion;
    };
    const Row rows[] = {
        { "new mail", { "S: * 4 EXISTS", "S: * 1 RECENT" } },
        { "a message expunged", { "S: * 2 EXPUNGE" } },
        { "flags changed", { "S: * 3 FETCH (FLAGS (\\Seen))" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        kaplo::IMAPIdleTiming timing;
        timing.idleSilenceLimit = 300ms;
        // The renewed IDLE's own news comes second, so that the watch is stopped while it idles.
        const ScriptedWatch watch = watchScripted(examined(3, 10)
                + QStringList { "C: A0003 IDLE", "S: + idling", "S! quiet", "C: DONE" } + row.beforeCompletion
                + QStringList { "S: A0003 OK Idle completed", "C: A0004 IDLE", "S: + idling", "S: * 6 EXISTS",
                    "S! quiet", "C: DONE", "S: A0004 OK Idle completed", "C: A0005 LOGOUT" },
            timing, 2);
        EXPECT_TRUE(watch.transcriptPlayed) << watch.remainingSteps;
        EXPECT_EQ(watch.events.size(), 2);
    }
}

// What changed while no session watched the folder (between a failure and the reconnection) is
// reported when the new EXAMINE shows another state than the last one.
TEST(IMAPIdleMonitorTest, AReconnectionReportsAFolderThatChangedMeanwhile)
{
    struct Row {
        const char* name;
        qint64 exists;
        quint32 uidNext;
        int events;  // the callbacks before the new session's own EXISTS, included
    };
    const Row rows[] = {
        { "a message delivered meanwhile", 4, 11, 2 },
        { "a message expunged meanwhile", 2, 10, 2 },
        { "nothing changed", 3, 10, 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        kaplo::IMAPIdleTiming timing;
        timing.firstBackoff = 20ms;
        const ScriptedWatch watch = watchScripted(examined(3, 10)
                + QStringList { "C: A0003 IDLE", "S: + idling", "S! close", "C: DONE", "C: A0004 LOGOUT" }
                + examined(row.exists, row.uidNext)
                + QStringList { "C: A0003 IDLE", "S: + idling", "S: * 9 EXISTS", "S! quiet", "C: DONE",
                    "S: A0003 OK Idle completed", "C: A0004 LOGOUT" },
            timing, row.events);
        EXPECT_TRUE(watch.transcriptPlayed) << watch.remainingSteps;
        EXPECT_EQ(watch.events.size(), row.events);
    }
}
