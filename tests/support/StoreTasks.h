#pragma once

#include <QCoroTask>
#include <QTest>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace kaplo::test {

// Awaits a store operation, started already, while the event loop runs; false when it did not end
// within `limit`.
inline bool runToEnd(QCoro::Task<> task, std::chrono::milliseconds limit = std::chrono::seconds(60))
{
    const auto ended = std::make_shared<bool>(false);
    [](QCoro::Task<> task, std::shared_ptr<bool> ended) -> QCoro::Task<> {
        co_await task;
        *ended = true;
    }(std::move(task), ended);
    return QTest::qWaitFor([&] { return *ended; }, static_cast<int>(limit.count()));
}

// Awaits a store operation that reports a value, started already, while the event loop runs; none when
// it did not end within `limit`.
template <typename T>
std::optional<T> resultOf(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(60))
{
    const auto result = std::make_shared<std::optional<T>>();
    [](QCoro::Task<T> task, std::shared_ptr<std::optional<T>> result) -> QCoro::Task<> {
        *result = co_await task;
    }(std::move(task), result);
    (void)QTest::qWaitFor([&] { return result->has_value(); }, static_cast<int>(limit.count()));
    return *result;
}

// The same when the value does not matter: whether it ended within `limit`.
template <typename T>
bool runToEnd(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(60))
{
    return resultOf(std::move(task), limit).has_value();
}

// How an operation that may throw ended: whether it did within the limit, and what it threw.
struct TaskEnd {
    bool ended = false;
    std::exception_ptr error {};
};

// Awaits a store operation that throws to its caller, while the event loop runs.
template <typename T>
TaskEnd runCatching(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(60))
{
    const auto end = std::make_shared<TaskEnd>();
    [](QCoro::Task<T> task, std::shared_ptr<TaskEnd> end) -> QCoro::Task<> {
        try {
            co_await task;
        } catch (...) {
            end->error = std::current_exception();
        }
        end->ended = true;
    }(std::move(task), end);
    (void)QTest::qWaitFor([&] { return end->ended; }, static_cast<int>(limit.count()));
    return *end;
}

}  // namespace kaplo::test
