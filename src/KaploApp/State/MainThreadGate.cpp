#include "State/MainThreadGate.h"

#include <QThread>

namespace kaplo {

void MainThreadGate::runAndWait(QObject* context, Work work)
{
    Q_ASSERT(QThread::currentThread() != context->thread());
    const auto finished = std::make_shared<bool>(false);
    std::unique_lock lock(mutex_);
    if (!open_)
        return;
    // Posted under the lock: the owner cannot be inside its destructor yet, and once it is, Qt drops
    // the posted call with the owner.
    QMetaObject::invokeMethod(
        context,
        [gate = shared_from_this(), finished, work = std::move(work)] {
            work([gate, finished] {
                {
                    const std::lock_guard lock(gate->mutex_);
                    *finished = true;
                }
                gate->changed_.notify_all();
            });
        },
        Qt::QueuedConnection);
    changed_.wait(lock, [&] { return *finished || !open_; });
}

void MainThreadGate::close()
{
    {
        const std::lock_guard lock(mutex_);
        open_ = false;
    }
    changed_.notify_all();
}

}  // namespace kaplo
