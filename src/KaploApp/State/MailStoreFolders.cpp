// The account's own folders beside the desk, and moving mail between them.

#include "State/MailStore.h"

#include "IMAP/IMAPSyncService.h"
#include "IMAP/ModifiedUTF7.h"
#include "Storage/MailDatabase.h"

#include <QCoroFuture>

#include <algorithm>

namespace kaplo {

namespace {

// As many as the inbox keeps: an opened folder shows its newest mail like the inbox.
constexpr qsizetype folderWindow = 150;

}  // namespace

std::optional<MailboxFolder> MailStore::knownFolder(const QUuid& accountID, const QString& imapName) const
{
    const QList<MailboxFolder> folders = foldersByAccount_.value(accountID);
    const auto found = std::find_if(folders.cbegin(), folders.cend(),
        [&](const MailboxFolder& folder) { return folder.imapName == imapName; });
    return found == folders.cend() ? std::nullopt : std::optional(*found);
}

QString MailStore::folderTitle(const MailboxFolder& folder)
{
    switch (folder.role) {
    case FolderRole::inbox:
        return tr("Inbox");
    case FolderRole::sent:
        return tr("Sent");
    case FolderRole::drafts:
        //: the server's folder of drafts
        return tr("Drafts");
    case FolderRole::archive:
        return tr("Archive");
    case FolderRole::spam:
        return tr("Junk");
    case FolderRole::trash:
        return tr("Trash");
    case FolderRole::flagged:
    case FolderRole::custom:
        return folder.displayName;
    }
    Q_UNREACHABLE();
}

QString MailStore::folderTitle(const QUuid& accountID, const QString& imapName) const
{
    const std::optional<MailboxFolder> folder = knownFolder(accountID, imapName);
    return folder ? folderTitle(*folder) : ModifiedUTF7::decode(imapName);
}

std::optional<MailboxFolder> MailStore::shownFolder() const
{
    if (destination_.kind() != SidebarDestination::Kind::folder)
        return std::nullopt;
    return knownFolder(*destination_.accountID(), *destination_.folderName());
}

QCoro::Task<> MailStore::moveToFolder(EmailMessage message, QString folderName)
{
    const QPointer self(this);
    const std::optional<IMAPAccount> owner = account(message.accountID);
    if (!owner || folderName == message.folderName)
        co_return;
    const qsizetype formerRow = takeOutOfList(message);
    const auto movedCall = onService([account = *owner, message, folderName](IMAPSyncService& service) {
        return service.moveMessage(account, message, folderName);
    });
    auto moved = co_await movedCall;
    if (!self)
        co_return;
    if (!moved) {
        putBackIntoList(message, formerRow);
        postAccountNotice(*owner, moved.errorMessage());
        co_return;
    }
    // Without the copy's UID the message may not have moved at all (no Message-ID to find it by), so
    // there is no way back to offer.
    if (*moved) {
        followArchivedMessage(message, folderName, **moved);
        co_await fileMovedMessage(message, folderName, **moved);
        if (!self)
            co_return;
        pushUndoEntry({ {}, tr("Moved to %1").arg(folderTitle(message.accountID, folderName)),
            MovedMessage { message, folderName, **moved } });
    }
    co_await reloadActiveView();
}

QCoro::Task<> MailStore::fileMovedMessage(EmailMessage message, QString folderName, quint32 uid)
{
    const QPointer self(this);
    message.folderName = folderName;
    message.uid = uid;
    // What is on the desk stays there, and what was filed stays in the cabinet unless it goes back to
    // the inbox; otherwise the message stands as the folder's own mail does.
    if (message.workflow.environment == CorrespondenceEnvironment::desk)
        co_return;
    const std::optional<MailboxFolder> target = knownFolder(message.accountID, folderName);
    const CorrespondenceEnvironment environment
        = arrivalEnvironment(target ? target->role : FolderRole::custom);
    if (environment == message.workflow.environment
        || (message.workflow.environment == CorrespondenceEnvironment::cabinet
            && environment != CorrespondenceEnvironment::reception))
        co_return;
    CorrespondenceWorkflow filed = message.workflow;
    filed.environment = environment;
    filed.updatedAt = now_();
    const QList<WorkflowUpdate> updates { { message.id(), filed } };
    const auto savedCall
        = onDatabase([updates](MailDatabase& database) { database.updateWorkflows(updates); });
    const auto saved = co_await savedCall;
    if (self && succeeded(saved))
        sendSharedWorkflows(updates);
}

QCoro::Task<> MailStore::refreshFolder(IMAPAccount account, QString folderName)
{
    const QPointer self(this);
    const auto syncedCall
        = onService([account, folderName, afterBatch = reloadAfterEachBatch()](IMAPSyncService& service) {
              (void)service.syncFolder(account, folderName, folderWindow, afterBatch);
              return service.database().loadFolders(account.id);
          });
    auto synced = co_await syncedCall;
    if (!self)
        co_return;
    if (!synced) {
        postAccountNotice(account, synced.errorMessage());
        co_return;
    }
    setFolders(account.id, *synced);
    co_await reloadActiveView();
}

QCoro::Task<> MailStore::syncShownFolder(IMAPAccount account)
{
    const std::optional<MailboxFolder> shown = shownFolder();
    if (!shown || shown->accountID != account.id || shown->role == FolderRole::inbox)
        co_return;
    co_await refreshFolder(account, shown->imapName);
}

void MailStore::setTrashAwaitingEmptying(const std::optional<QUuid>& value)
{
    assign(trashAwaitingEmptying_, value, &MailStore::trashAwaitingEmptyingChanged);
}

}  // namespace kaplo
