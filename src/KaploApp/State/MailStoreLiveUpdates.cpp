#include "State/MailStore.h"

#include "IMAP/IMAPIdleMonitor.h"
#include "IMAP/IMAPSyncService.h"
#include "Models/SyncError.h"
#include "State/SystemEvents.h"
#include "Storage/MailDatabase.h"

#include <QCoroFuture>

namespace kaplo {

// --- IDLE --------------------------------------------------------------------------------------------

void MailStore::startIdleForAccount(const IMAPAccount& account)
{
    // A watcher is reused rather than replaced: start() stops the running watch without waiting for
    // its logout, where destroying the watcher would hold the main thread until that logout ended.
    std::unique_ptr<IMAPIdleMonitor>& monitor = idleMonitors_[account.id];
    if (monitor)
        monitor->stop();
    else
        monitor = makeIdleMonitor_();

    const QPointer self(this);
    monitor->start(
        account, knownInboxName(account.id),
        // On the watch's thread, before each connection: a token renewed meanwhile is picked up.
        [&service = syncService_, account] { return service.resolveCredential(account); },
        // On the watch's thread. The store outlives its watches (its destructor waits for them), so the
        // pointer is set; the queued call is dropped should the store go before it runs.
        [self, account] {
            QMetaObject::invokeMethod(
                self.data(),
                [self, account] {
                    if (self)
                        self->handleIdleEvent(account);
                },
                Qt::QueuedConnection);
        },
        // On the watch's thread, as above. An outage while idle shows as a failed sync does, though no
        // sync ran; once the watch has the folder again, a sync fetches what the outage hid and clears
        // the error as any good sync does. A report still on its way when the account goes is dropped.
        // A password missing from the keyring is no outage: the account's sync says so with the way to
        // sign in again, and the watch, which never reached the server, has nothing to add.
        [self, account](const std::exception_ptr& failure) {
            std::optional<QString> message;
            if (failure) {
                try {
                    std::rethrow_exception(failure);
                } catch (const SyncError& error) {
                    if (error.code() == SyncError::Code::missingCredentials)
                        return;
                    message = userMessageOf(error);
                } catch (const std::exception& error) {
                    message = userMessageOf(error);
                }
            }
            QMetaObject::invokeMethod(
                self.data(),
                [self, account, message] {
                    if (!self || !self->account(account.id))
                        return;
                    if (message)
                        self->failSync(account, *message);
                    else
                        self->handleIdleEvent(account);
                },
                Qt::QueuedConnection);
        });
}

void MailStore::handleIdleEvent(const IMAPAccount& account)
{
    // Letting go of the held task is all its cancellation amounts to: no step of a sync looks for one,
    // so the superseded sync runs to its end beside the new one.
    activeSyncTasks_.erase(account.id);
    activeSyncTasks_.emplace(account.id, syncAccount(account));
}

// --- The backstop sync ------------------------------------------------------------------------------

void MailStore::startBackstopSync()
{
    backstopSyncTimer_.setInterval(timings_.backstopSyncInterval);
    connect(
        &backstopSyncTimer_, &QTimer::timeout, this, &MailStore::syncAccountsAtRest, Qt::UniqueConnection);
    backstopSyncTimer_.start();
}

void MailStore::syncAccountsAtRest()
{
    // Offline every sync would fail and raise the banner anew; coming back online syncs every account.
    if (!isOnline_)
        return;
    const QList<IMAPAccount> accountsToSync = accounts_;
    for (const IMAPAccount& account : accountsToSync) {
        const SyncState::Kind kind = syncStates_.value(account.id).kind();
        if (kind != SyncState::Kind::connecting && kind != SyncState::Kind::syncing)
            handleIdleEvent(account);
    }
}

// --- The network and wake-ups ------------------------------------------------------------------------

void MailStore::startConnectivityObservers()
{
    // Both live as long as the store, which they call back on the main thread.
    std::unique_ptr<NetworkPathMonitor> pathMonitor = makePathMonitor_();
    pathMonitor->start([this](bool satisfied) { handlePathUpdate(satisfied); });
    pathMonitors_.push_back(std::move(pathMonitor));

    std::unique_ptr<WakeObserver> wakeObserver = makeWakeObserver_();
    wakeObserver->start([this] { handleSystemWakeOrReconnect(); });
    wakeObservers_.push_back(std::move(wakeObserver));
}

void MailStore::handlePathUpdate(bool satisfied)
{
    const bool wasOnline = isOnline_;
    setIsOnline(satisfied);
    if (!wasOnline && satisfied)
        handleSystemWakeOrReconnect();
}

QCoro::Task<> MailStore::handleSystemWakeOrReconnect()
{
    const QPointer self(this);
    // Neither the count nor a failure matters here: the sync below reloads the view, and the loop
    // tries again within the minute.
    const auto wakeCall
        = onDatabase([asOf = now_()](MailDatabase& database) { return database.wakeDueDeferredItems(asOf); });
    co_await wakeCall;
    if (!self)
        co_return;

    // Sessions opened before a suspend or on the old network are dead, though no read has failed yet.
    auto liveTask = watchSendAndSyncEveryAccount();
    co_await liveTask;
    if (!self || !teamSession_)
        co_return;
    // Team events sent while the machine slept or was offline are lost; the snapshot has their result.
    auto teamMergeTask = syncTeamStateFromServer();
    co_await teamMergeTask;
}

QCoro::Task<> MailStore::watchSendAndSyncEveryAccount()
{
    const QPointer self(this);
    const QList<IMAPAccount> accountsToWatch = accounts_;
    for (const IMAPAccount& account : accountsToWatch)
        startIdleForAccount(account);
    auto flushTask = flushOutbox();
    co_await flushTask;
    if (!self)
        co_return;
    auto syncAllTask = syncAllAccounts();
    co_await syncAllTask;
}

// --- Due deferred items ------------------------------------------------------------------------------

void MailStore::startDeferredWakeLoop()
{
    wakeTimer_ = std::make_unique<BootTimeTimer>();
    connect(wakeTimer_.get(), &BootTimeTimer::timeout, this,
        [this, loop = QPointer(wakeTimer_.get())] { wakeDueDeferredItemsThenContinue(loop); });
    wakeTimer_->start(timings_.deferredWakeInterval);
}

QCoro::Task<> MailStore::wakeDueDeferredItemsThenContinue(QPointer<BootTimeTimer> loop)
{
    const QPointer self(this);
    const auto wakeCall
        = onDatabase([asOf = now_()](MailDatabase& database) { return database.wakeDueDeferredItems(asOf); });
    const auto woken = co_await wakeCall;
    if (!self)
        co_return;
    if (woken && *woken > 0) {
        auto reloadTask = reloadActiveView();
        co_await reloadTask;
        if (!self)
            co_return;
    }
    // The next pass is a whole interval after this one ended; a loop replaced meanwhile has ended.
    if (loop)
        loop->start(timings_.deferredWakeInterval);
}

}  // namespace kaplo
