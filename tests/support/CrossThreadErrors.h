#pragma once

#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroTask>
#include <QException>
#include <QFuture>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <exception>

namespace kaplo::testing {

// Throws `error` on a pool thread and checks that QFuture::result() on this thread rethrows it as
// its own type and value, not as QUnhandledException.
template <typename Error> void expectCrossesThreads(const Error& error)
{
    QFuture<int> future = QtConcurrent::run([error]() -> int { throw error; });
    try {
        (void)future.result();
        ADD_FAILURE() << "the worker's error did not reach the caller";
    } catch (const Error& caught) {
        EXPECT_TRUE(caught == error) << caught.what();
        EXPECT_EQ(caught.recovery(), error.recovery());
    } catch (const QUnhandledException&) {
        ADD_FAILURE() << "the error arrived as QUnhandledException";
    }
}

// The same through a coroutine that co_awaits the worker's future and resumes on this thread.
template <typename Error> void expectCrossesCoAwait(const Error& error)
{
    std::exception_ptr caught;
    bool finished = false;
    auto task = [&]() -> QCoro::Task<> {
        try {
            QFuture<void> future = QtConcurrent::run([error] { throw error; });
            co_await future;
        } catch (...) {
            caught = std::current_exception();
        }
        finished = true;
    };
    (void)task();
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_TRUE(caught) << "the worker's error did not reach the coroutine";
    try {
        std::rethrow_exception(caught);
    } catch (const Error& rethrown) {
        EXPECT_TRUE(rethrown == error) << rethrown.what();
    } catch (...) {
        ADD_FAILURE() << "the error reached the coroutine as another type";
    }
}

}  // namespace kaplo::testing
