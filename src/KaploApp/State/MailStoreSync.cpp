#include "State/MailStore.h"

#include "IMAP/IMAPSyncService.h"
#include "Models/Logging.h"
#include "Storage/MailDatabase.h"

#include <QCoroFuture>

#include <algorithm>

namespace kaplo {

namespace {

constexpr qsizetype inboxWindow = 150;
constexpr qsizetype sentWindow = 60;
constexpr qsizetype olderPage = 100;

std::optional<QString> folderWithRole(const QList<MailboxFolder>& folders, FolderRole role)
{
    const auto found = std::find_if(folders.cbegin(), folders.cend(),
        [role](const MailboxFolder& folder) { return folder.role == role; });
    return found == folders.cend() ? std::nullopt : std::optional<QString>(found->imapName);
}

}  // namespace

QCoro::Task<> MailStore::syncAllAccounts()
{
    const QPointer self(this);
    const QList<IMAPAccount> accountsToSync = accounts_;
    for (const IMAPAccount& account : accountsToSync) {
        auto syncAccountTask = syncAccount(account);
        co_await syncAccountTask;
        if (!self)
            co_return;
    }
}

QCoro::Task<> MailStore::syncAccount(IMAPAccount account)
{
    const QPointer self(this);
    setSyncState(account.id, SyncState::connecting());
    setSyncState(account.id, SyncState::syncing(tr("Checking mail…")));

    std::optional<FolderSyncResult> inbox;
    if (!foldersByAccount_.value(account.id).isEmpty()) {
        auto inboxTask = syncInbox(account, knownInboxName(account.id));
        inbox = co_await inboxTask;
        if (!self || !inbox)
            co_return;
    }
    auto folderListTask = syncFolderList(account);
    const std::optional<QList<MailboxFolder>> folders = co_await folderListTask;
    if (!self || !folders)
        co_return;
    if (!inbox) {
        auto inboxTask = syncInbox(
            account, folderWithRole(*folders, FolderRole::inbox).value_or(QStringLiteral("INBOX")));
        inbox = co_await inboxTask;
        if (!self || !inbox)
            co_return;
    }
    // Not declared in the condition: GCC 12 destroys such a variable twice when it spans a suspension.
    const std::optional<QString> sentName = folderWithRole(*folders, FolderRole::sent);
    if (sentName) {
        // Sent mail is never announced, and a Sent folder that fails to sync is no reason to alarm.
        const auto call = onService([account, folder = *sentName](IMAPSyncService& service) {
            return service.syncFolder(account, folder, sentWindow);
        });
        co_await call;
        if (!self)
            co_return;
    }
    setHasOlderInInbox(inbox->hasOlderMessages);

    const auto cachedFoldersCall
        = onDatabase([id = account.id](MailDatabase& database) { return database.loadFolders(id); });
    auto cachedFolders = co_await cachedFoldersCall;
    if (!self)
        co_return;
    if (!cachedFolders) {
        failSync(account, cachedFolders.errorMessage());
        co_return;
    }
    setFolders(account.id, *cachedFolders);
    co_await reloadActiveView();
    if (!self)
        co_return;
    setSyncState(account.id, SyncState::listening());
    dismissAccountNotices(account.id);

    const bool syncedBeforeInThisRun = completedInitialSyncAccountIDs_.contains(account.id);
    completedInitialSyncAccountIDs_.insert(account.id);
    if (syncedBeforeInThisRun)
        announceNewMail(*inbox);
    co_await syncShownFolder(account);
}

QCoro::Task<std::optional<QList<MailboxFolder>>> MailStore::syncFolderList(IMAPAccount account)
{
    const QPointer self(this);
    const auto foldersCall
        = onService([account](IMAPSyncService& service) { return service.syncFolders(account); });
    auto folders = co_await foldersCall;
    if (!self)
        co_return std::nullopt;
    if (!folders) {
        failSync(account, folders.errorMessage());
        co_return std::nullopt;
    }
    setFolders(account.id, *folders);
    co_return *folders;
}

QCoro::Task<std::optional<FolderSyncResult>> MailStore::syncInbox(IMAPAccount account, QString inboxName)
{
    const QPointer self(this);
    const auto inboxCall
        = onService([account, inboxName, afterBatch = reloadAfterEachBatch()](IMAPSyncService& service) {
              return service.syncFolder(account, inboxName, inboxWindow, afterBatch);
          });
    auto inbox = co_await inboxCall;
    if (!self)
        co_return std::nullopt;
    if (!inbox) {
        failSync(account, inbox.errorMessage());
        co_return std::nullopt;
    }
    co_return *inbox;
}

// The banner names the account and its server: with several accounts, "Connection refused" alone
// does not say which one to look at.
void MailStore::failSync(const IMAPAccount& account, const QString& message)
{
    setSyncState(account.id, SyncState::error(message));
    postNotice(noticeOfAccount(account, message), account.id);
}

void MailStore::postAccountNotice(const IMAPAccount& account, const QString& message)
{
    postNotice(noticeOfAccount(account, message));
}

QString MailStore::noticeOfAccount(const IMAPAccount& account, const QString& message)
{
    return QStringLiteral("%1 (%2): %3").arg(account.emailAddress, account.host, message);
}

std::function<void()> MailStore::reloadAfterEachBatch()
{
    // The raw pointer is used only on the main thread, in a call the gate posts while the store lives
    // and Qt drops with it.
    return [gate = mainThreadGate_, store = this] {
        gate->runAndWait(store, [store](std::function<void()> finished) {
            [](MailStore* store, std::function<void()> finished) -> QCoro::Task<> {
                co_await store->reloadActiveView();
                finished();
            }(store, std::move(finished));
        });
    };
}

void MailStore::announceNewMail(const FolderSyncResult& inboxResult)
{
    if (inboxResult.addedCount < 1 || !inboxResult.newestAddedMessage)
        return;
    Q_EMIT newMailArrived(inboxResult.addedCount);
    if (!enableNotifications_)
        return;
    const EmailMessage& newest = *inboxResult.newestAddedMessage;
    desktop_.postNewMailNotification(newest.id(), newest.primarySender().displayName(), newest.subject,
        newest.snippet, inboxResult.addedCount - 1, newMailSoundName_);
}

QCoro::Task<> MailStore::loadOlderInInbox()
{
    const QPointer self(this);
    if (accounts_.isEmpty())
        co_return;
    const auto onActiveDesk = std::find_if(accounts_.cbegin(), accounts_.cend(),
        [this](const IMAPAccount& account) { return account.deskID == activeDeskID_; });
    const IMAPAccount account = onActiveDesk == accounts_.cend() ? accounts_.first() : *onActiveDesk;
    if (isLoadingOlder_)
        co_return;
    const QString inboxName = knownInboxName(account.id);
    setIsLoadingOlder(true);
    const auto addedCall = onService([account, inboxName](IMAPSyncService& service) {
        return service.loadOlderMessages(account, inboxName, olderPage);
    });
    auto added = co_await addedCall;
    if (!self)
        co_return;
    if (!added) {
        postAccountNotice(account, added.errorMessage());
        setIsLoadingOlder(false);
        co_return;
    }
    if (*added == 0)
        setHasOlderInInbox(false);
    co_await reloadActiveView();
    if (!self)
        co_return;
    setIsLoadingOlder(false);
}

QString MailStore::knownInboxName(const QUuid& accountID) const
{
    return folderWithRole(foldersByAccount_.value(accountID), FolderRole::inbox)
        .value_or(QStringLiteral("INBOX"));
}

void MailStore::setSyncState(const QUuid& accountID, const SyncState& state)
{
    if (state.kind() == SyncState::Kind::error && syncStates_.value(accountID) != state)
        qCWarning(logSync).noquote() << "Account" << accountID.toString(QUuid::WithoutBraces)
                                     << "failed to sync:" << state.text();
    SyncStates states = syncStates_;
    states.insert(accountID, state);
    setSyncStates(states);
}

void MailStore::setFolders(const QUuid& accountID, const QList<MailboxFolder>& folders)
{
    FoldersByAccount byAccount = foldersByAccount_;
    byAccount.insert(accountID, folders);
    setFoldersByAccount(byAccount);
}

}  // namespace kaplo
