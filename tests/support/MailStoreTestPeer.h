#pragma once

#include "IMAP/IMAPIdleMonitor.h"
#include "State/MailStore.h"

namespace kaplo {

// Sets private state of the store and runs the private steps that the operations of other areas
// (start-up, the accounts, the team merge) would.
class MailStoreTestPeer {
public:
    // As start-up does once its first view is loaded: from now on reloads may celebrate.
    static void setBootstrapped(MailStore& store) { store.hasBootstrappedSnapshot_ = true; }
    [[nodiscard]] static bool hasBootstrapped(const MailStore& store)
    {
        return store.hasBootstrappedSnapshot_;
    }
    // Start-up's first team steps.
    static QCoro::Task<> restoreTeamSession(MailStore& store)
    {
        return store.restoreTeamSessionIfAvailable();
    }
    static void startTeamEventStream(MailStore& store) { store.startTeamEventStream(); }
    [[nodiscard]] static bool hasDeferredWakeLoop(const MailStore& store)
    {
        return store.wakeTimer_ != nullptr;
    }

    // The live updates that start-up, the accounts and the team merge start.
    static void startIdleForAccount(MailStore& store, const IMAPAccount& account)
    {
        store.startIdleForAccount(account);
    }
    // As the account's watch reports a change.
    static void deliverIdleEvent(MailStore& store, const IMAPAccount& account)
    {
        store.handleIdleEvent(account);
    }
    static void startConnectivityObservers(MailStore& store) { store.startConnectivityObservers(); }
    static QCoro::Task<> handleSystemWakeOrReconnect(MailStore& store)
    {
        return store.handleSystemWakeOrReconnect();
    }
    static void startDeferredWakeLoop(MailStore& store) { store.startDeferredWakeLoop(); }
    static void startBackstopSync(MailStore& store) { store.startBackstopSync(); }
    // Runs `work` on the store's cache thread, in turn with the store's own calls: a blocking `work`
    // holds back every cache call made after it, as a slow disk would.
    static QFuture<void> runOnDatabaseThread(MailStore& store, std::function<void()> work)
    {
        return store.databaseQueue_.run(std::move(work));
    }

    static std::size_t idleMonitorCount(MailStore& store) { return store.idleMonitors_.size(); }
    static IMAPIdleMonitor* idleMonitor(MailStore& store, const QUuid& accountID)
    {
        const auto found = store.idleMonitors_.find(accountID);
        return found == store.idleMonitors_.end() ? nullptr : found->second.get();
    }
    static std::size_t heldSyncCount(MailStore& store) { return store.activeSyncTasks_.size(); }
    // Whether the account's held sync has ended; none when none is held.
    static std::optional<bool> heldSyncEnded(MailStore& store, const QUuid& accountID)
    {
        const auto found = store.activeSyncTasks_.find(accountID);
        if (found == store.activeSyncTasks_.end())
            return std::nullopt;
        return found->second.isReady();
    }
};

}  // namespace kaplo
