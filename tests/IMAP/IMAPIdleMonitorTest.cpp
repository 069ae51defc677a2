// The IDLE monitor where no server is needed: a credential lookup that keeps failing.

#include "IMAP/IMAPIdleMonitor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

using kaplo::IMAPIdleMonitor;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(IMAPIdleMonitorTest, AFailingCredentialLookupIsRetriedWithBackoffAndNoConnection)
{
    struct Calls {
        std::mutex mutex;
        QList<Clock::time_point> lookups;
        int connections = 0;
        int events = 0;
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
}
