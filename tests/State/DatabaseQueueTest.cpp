#include "State/DatabaseQueue.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <QSet>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace kaplo {
namespace {

using namespace std::chrono_literals;

// Two overlapping operations: the first one's cache call is slow. Each awaits its call on the main
// thread; they finish in the order they asked, and the main thread keeps running meanwhile.
TEST(DatabaseQueueTest, CallsRunOneAtATimeInCallOrderOffTheMainThread)
{
    DatabaseQueue queue;
    QStringList finished;
    QList<QThread*> resumedOn;
    QSet<QThread*> ranOn;
    std::mutex ranOnLock;
    std::atomic_int running = 0;
    std::atomic_int mostAtOnce = 0;
    const auto call = [&](std::chrono::milliseconds duration, QString name) {
        return queue.run([&, duration, name] {
            mostAtOnce = std::max(mostAtOnce.load(), ++running);
            {
                const std::lock_guard lock(ranOnLock);
                ranOn.insert(QThread::currentThread());
            }
            std::this_thread::sleep_for(duration);
            --running;
            return name;
        });
    };
    const auto operation = [&](std::chrono::milliseconds duration, QString name) -> QCoro::Task<> {
        QFuture<QString> result = call(duration, name);
        const QString done = co_await result;
        resumedOn.append(QThread::currentThread());
        finished.append(done);
    };

    operation(150ms, QStringLiteral("slow reload"));
    operation(0ms, QStringLiteral("fast reload"));
    operation(0ms, QStringLiteral("mark read"));
    int mainThreadTurns = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++mainThreadTurns; });
    ticker.start(10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 3; }, 5000));

    EXPECT_EQ(finished,
        (QStringList {
            QStringLiteral("slow reload"), QStringLiteral("fast reload"), QStringLiteral("mark read") }));
    EXPECT_EQ(mostAtOnce.load(), 1);
    EXPECT_GT(mainThreadTurns, 3);
    EXPECT_EQ(ranOn.size(), 1);
    EXPECT_FALSE(ranOn.contains(QThread::currentThread()));
    for (QThread* thread : resumedOn)
        EXPECT_EQ(thread, QThread::currentThread());
}

TEST(DatabaseQueueTest, DestructionWaitsForEveryCallGiven)
{
    std::atomic_int ran = 0;
    QFuture<void> last;
    {
        DatabaseQueue queue;
        queue.run([&] {
            std::this_thread::sleep_for(50ms);
            ++ran;
        });
        last = queue.run([&] { ++ran; });
    }
    EXPECT_EQ(ran.load(), 2);
    EXPECT_TRUE(last.isFinished());
}

}  // namespace
}  // namespace kaplo
