#pragma once

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace kaplo {

// One worker thread that runs the calls given to it one at a time, in the order given, so that the
// results of overlapping operations arrive in the order the operations asked for them. The main thread
// awaits the returned future (co_await with QCoro) and never blocks.
class DatabaseQueue {
public:
    DatabaseQueue();
    // Waits for every call given, so that each future finishes and nothing runs on the worker once the
    // queue is gone; the coroutines awaiting them resume later, on the main thread.
    ~DatabaseQueue();
    DatabaseQueue(const DatabaseQueue&) = delete;
    DatabaseQueue& operator=(const DatabaseQueue&) = delete;

    template <typename Work> auto run(Work&& work)
    {
        return QtConcurrent::run(&pool_, std::forward<Work>(work));
    }

private:
    QThreadPool pool_;
};

}  // namespace kaplo
