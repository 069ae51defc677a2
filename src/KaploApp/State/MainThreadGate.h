#pragma once

#include <QObject>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace kaplo {

// Lets a worker thread hand work to the main thread and wait for its end, for as long as the owner
// lives. The owner closes the gate first thing in its destructor: a worker waiting then returns at
// once, and a later one posts nothing. Shared, so that a worker may outlive the owner.
class MainThreadGate final : public std::enable_shared_from_this<MainThreadGate> {
public:
    // Called on the main thread with the function that ends the wait; it may call it later.
    using Work = std::function<void(std::function<void()> finished)>;

    // Worker threads only. Posts `work` to the thread of `context` (the owner, still alive while the
    // gate is open) and blocks until `work` calls its function or the gate closes.
    void runAndWait(QObject* context, Work work);
    // Main thread, in the owner's destructor.
    void close();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
};

}  // namespace kaplo
