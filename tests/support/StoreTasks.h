#pragma once

#include <QCoroTask>
#include <QTest>

#include <chrono>
#include <memory>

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

}  // namespace kaplo::test
