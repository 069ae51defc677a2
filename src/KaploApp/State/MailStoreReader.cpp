#include "State/MailStore.h"

#include "IMAP/IMAPSyncService.h"
#include "IMAP/ModifiedUTF7.h"
#include "Storage/MailDatabase.h"

#include <QCoroFuture>

#include <algorithm>

namespace kaplo {

namespace {

qsizetype indexOfMessage(const QList<EmailMessage>& messages, const QString& id)
{
    const auto found = std::find_if(
        messages.cbegin(), messages.cend(), [&](const EmailMessage& message) { return message.id() == id; });
    return found == messages.cend() ? -1 : std::distance(messages.cbegin(), found);
}

}  // namespace

std::optional<IMAPAccount> MailStore::account(const QUuid& id) const
{
    const auto found = std::find_if(
        accounts_.cbegin(), accounts_.cend(), [&](const IMAPAccount& account) { return account.id == id; });
    return found == accounts_.cend() ? std::nullopt : std::optional<IMAPAccount>(*found);
}

void MailStore::selectMessage(const std::optional<QString>& id)
{
    setSelectedMessageID(id);
    setIsLoadingDetail(false);
    if (!id) {
        setSelectedMessageIDs({});
        setSelectedMessageDetail(std::nullopt);
        return;
    }
    // Opening a member of a multiple selection keeps the selection.
    if (!selectedMessageIDs_.contains(*id))
        setSelectedMessageIDs({ *id });
    const qsizetype row = indexOfMessage(messages_, *id);
    if (row < 0) {
        setSelectedMessageDetail(std::nullopt);
        return;
    }
    // Told before the row shows, so that the reader waits for the body instead of calling it empty.
    setIsLoadingDetail(messages_.at(row).bodyLoaded && account(messages_.at(row).accountID).has_value());
    setSelectedMessageDetail(messages_.at(row));
    loadFullDetailAndMarkRead(messages_.at(row));
}

QCoro::Task<> MailStore::loadFullDetailAndMarkRead(EmailMessage message)
{
    const QPointer self(this);
    const std::optional<IMAPAccount> owner = account(message.accountID);
    if (!owner)
        co_return;
    if (message.bodyLoaded) {
        const auto detailCall = onDatabase(
            [id = message.id()](MailDatabase& database) { return database.loadMessageDetail(id); });
        auto detail = co_await detailCall;
        if (!self)
            co_return;
        if (detail && *detail && selectedMessageID_ == message.id()) {
            setSelectedMessageDetail(**detail);
            auto showThreadTask = showThread(**detail);
            co_await showThreadTask;
            if (!self)
                co_return;
        }
        if (selectedMessageID_ == message.id())
            setIsLoadingDetail(false);
    } else {
        setIsLoadingBody(true);
        const auto fullCall = onService([account = *owner, message](IMAPSyncService& service) {
            return service.loadFullMessage(account, message);
        });
        auto full = co_await fullCall;
        if (!self)
            co_return;
        if (!full) {
            postAccountNotice(*owner, full.errorMessage());
            setIsLoadingBody(false);
        } else {
            if (selectedMessageID_ == message.id()) {
                setSelectedMessageDetail(*full);
                auto showThreadTask = showThread(*full);
                co_await showThreadTask;
                if (!self)
                    co_return;
            }
            co_await reloadActiveView();
            if (!self)
                co_return;
            setIsLoadingBody(false);
        }
    }
    if (!message.isRead) {
        auto setReadTask = setRead(true, message);
        co_await setReadTask;
    }
}

QCoro::Task<> MailStore::showThread(EmailMessage message)
{
    const QPointer self(this);
    const auto threadCall
        = onDatabase([message](MailDatabase& database) { return database.loadThreadMessages(message); });
    auto thread = co_await threadCall;
    if (!self)
        co_return;
    setSelectedThreadMessages(thread ? *thread : QList<EmailMessage> { message });
}

QCoro::Task<std::optional<EmailMessage>> MailStore::loadThreadMessage(EmailMessage message)
{
    const std::optional<IMAPAccount> owner = account(message.accountID);
    if (!owner)
        co_return std::nullopt;
    const auto fullCall = onService([account = *owner, message](IMAPSyncService& service) {
        return service.loadFullMessage(account, message);
    });
    auto full = co_await fullCall;
    if (!full)
        co_return std::nullopt;
    co_return *full;
}

QCoro::Task<CallOutcome<QByteArray>> MailStore::loadOriginalMessage(EmailMessage message)
{
    const std::optional<IMAPAccount> owner = account(message.accountID);
    if (!owner)
        co_return CallOutcome<QByteArray>::failure(
            tr("The account this message came from is no longer set up in Fennowick."));
    const auto fetchCall = onService([account = *owner, message](IMAPSyncService& service) {
        return service.fetchOriginalMessage(account, message);
    });
    auto raw = co_await fetchCall;
    co_return raw;
}

QCoro::Task<> MailStore::setRead(bool read, EmailMessage message)
{
    return setMark(MessageMark::read, read, std::move(message));
}

QCoro::Task<> MailStore::toggleRead(EmailMessage message)
{
    return setMark(MessageMark::read, !message.isRead, message);
}

QCoro::Task<> MailStore::toggleFlagged(EmailMessage message)
{
    return setMark(MessageMark::flagged, !message.isFlagged, message);
}

QCoro::Task<> MailStore::setMark(MessageMark mark, bool on, EmailMessage message)
{
    const QPointer self(this);
    const std::optional<IMAPAccount> owner = account(message.accountID);
    if (!owner)
        co_return;
    const auto apply
        = [&](EmailMessage& shown) { (mark == MessageMark::read ? shown.isRead : shown.isFlagged) = on; };
    if (const qsizetype row = indexOfMessage(messages_, message.id()); row >= 0) {
        QList<EmailMessage> rows = messages_;
        apply(rows[row]);
        setMessages(rows);
    }
    if (selectedMessageDetail_ && selectedMessageDetail_->id() == message.id()) {
        EmailMessage detail = *selectedMessageDetail_;
        apply(detail);
        setSelectedMessageDetail(detail);
    }
    const auto storedCall = onService([mark, on, account = *owner, message](IMAPSyncService& service) {
        return mark == MessageMark::read ? service.setRead(on, account, message)
                                         : service.setFlagged(on, account, message);
    });
    auto stored = co_await storedCall;
    if (!self || (stored && *stored))
        co_return;
    // A message another client deleted meanwhile has left the cache and leaves the list quietly.
    if (!stored)
        postAccountNotice(*owner, stored.errorMessage());
    co_await reloadActiveView();
}

std::optional<QString> MailStore::nextMessageIDAfterRemoving(const QString& id) const
{
    const qsizetype row = indexOfMessage(messages_, id);
    if (row < 0)
        return std::nullopt;
    if (row + 1 < messages_.size())
        return messages_.at(row + 1).id();
    if (row > 0)
        return messages_.at(row - 1).id();
    return std::nullopt;
}

namespace {

bool isTrashFolder(const QString& trash, const EmailMessage& message)
{
    return trash.compare(message.folderName, Qt::CaseInsensitive) == 0;
}

}  // namespace

QCoro::Task<> MailStore::moveToTrash(EmailMessage message)
{
    const QPointer self(this);
    const std::optional<IMAPAccount> owner = account(message.accountID);
    if (!owner)
        co_return;
    const qsizetype formerRow = takeOutOfList(message);

    auto trashTask = trashFolderName(*owner);
    auto trash = co_await trashTask;
    if (!self)
        co_return;
    // Without the folder list the trash is unknown, and without a trash folder, or from the trash itself,
    // moving on would delete the message for good: either way it goes back into the list and the server
    // is left alone, and only the user may let it go for good.
    if (!trash || !*trash || isTrashFolder(**trash, message)) {
        putBackIntoList(message, formerRow);
        if (!trash) {
            postAccountNotice(*owner, trash.errorMessage());
            co_return;
        }
        QList<EmailMessage> awaiting = messagesAwaitingPermanentDeletion_;
        awaiting.removeIf([&](const EmailMessage& row) { return row.id() == message.id(); });
        awaiting.append(message);
        setMessagesAwaitingPermanentDeletion(awaiting);
        co_return;
    }
    auto removed = removeOnServer(*owner, message, *trash);
    co_await removed;
}

QCoro::Task<> MailStore::deleteAwaitingMessagesPermanently()
{
    const QPointer self(this);
    const QList<EmailMessage> confirmed = messagesAwaitingPermanentDeletion_;
    setMessagesAwaitingPermanentDeletion({});
    for (const EmailMessage& message : confirmed) {
        const std::optional<IMAPAccount> owner = account(message.accountID);
        if (!owner)
            continue;
        (void)takeOutOfList(message);
        auto removed = removeOnServer(*owner, message, std::nullopt);
        co_await removed;
        if (!self)
            co_return;
    }
}

qsizetype MailStore::takeOutOfList(const EmailMessage& message)
{
    const QString id = message.id();
    const std::optional<QString> next = nextMessageIDAfterRemoving(id);
    const qsizetype formerRow = indexOfMessage(messages_, id);
    QList<EmailMessage> rows = messages_;
    rows.removeIf([&](const EmailMessage& row) { return row.id() == id; });
    setMessages(rows);
    if (selectedMessageID_ == id)
        selectMessage(next);
    return formerRow;
}

void MailStore::putBackIntoList(const EmailMessage& message, qsizetype formerRow)
{
    if (formerRow < 0 || indexOfMessage(messages_, message.id()) >= 0)
        return;
    QList<EmailMessage> restored = messages_;
    restored.insert(std::min(formerRow, restored.size()), message);
    setMessages(restored);
}

QCoro::Task<> MailStore::removeOnServer(
    IMAPAccount account, EmailMessage message, std::optional<QString> trash)
{
    const QPointer self(this);
    const auto movedCall = onService([account, message, trash](IMAPSyncService& service) {
        return service.moveToTrash(account, message, trash);
    });
    auto moved = co_await movedCall;
    if (!self)
        co_return;
    if (moved) {
        // Mail deleted for good, with no trash or from the trash itself, has no way back.
        if (trash && !isTrashFolder(*trash, message))
            pushUndoEntry({ {}, tr("Moved to Trash"), MovedMessage { message, *trash, moved->targetUID } });
        co_await reloadActiveView();
    } else {
        postAccountNotice(account, moved.errorMessage());
        auto syncAccountTask = syncAccount(account);
        co_await syncAccountTask;
    }
}

bool MailStore::isInTrash(const EmailMessage& message) const
{
    const std::optional<MailboxFolder> trash = trashFolder(foldersByAccount_.value(message.accountID));
    return trash && trash->imapName == message.folderName;
}

QCoro::Task<> MailStore::restoreFromTrash(EmailMessage message)
{
    const QPointer self(this);
    const std::optional<IMAPAccount> owner = account(message.accountID);
    if (!owner)
        co_return;
    (void)takeOutOfList(message);
    const auto originCall = onDatabase([message](MailDatabase& database) {
        return database.trashOrigin(message.accountID, message.folderName, message.uid, message.messageID);
    });
    auto origin = co_await originCall;
    if (!self)
        co_return;
    const QString destination = origin && *origin ? **origin : knownInboxName(owner->id);
    // Back in its folder it is filed as that folder's new mail would be: the trash's own filing means
    // nothing there.
    const std::optional<MailboxFolder> target = knownFolder(owner->id, destination);
    message.workflow.environment = arrivalEnvironment(target ? target->role : FolderRole::inbox);
    co_await putBack(*owner, message, destination);
}

QCoro::Task<> MailStore::undoMove(MovedMessage moved)
{
    const std::optional<IMAPAccount> owner = account(moved.message.accountID);
    if (!owner)
        co_return;
    EmailMessage copy = moved.message;
    copy.folderName = moved.targetFolder;
    copy.uid = moved.targetUID.value_or(0);
    co_await putBack(*owner, copy, moved.message.folderName);
}

QCoro::Task<> MailStore::putBack(IMAPAccount account, EmailMessage moved, QString destination)
{
    const QPointer self(this);
    const auto restoredCall = onService([account, moved, destination](IMAPSyncService& service) {
        return service.restoreFromTrash(account, moved, destination);
    });
    auto restored = co_await restoredCall;
    if (!self)
        co_return;
    if (!restored) {
        postAccountNotice(account, restored.errorMessage());
    } else if (!*restored) {
        postAccountNotice(account,
            isInTrash(moved)
                ? tr("The message is no longer in the Trash.")
                : tr("The message is no longer in %1.").arg(folderTitle(account.id, moved.folderName)));
    }
    co_await reloadActiveView();
    if (!self || !restored || !*restored)
        co_return;
    EmailMessage back = moved;
    back.folderName = destination;
    back.uid = **restored;
    if (indexOfMessage(messages_, back.id()) >= 0)
        selectMessage(back.id());
}

QCoro::Task<> MailStore::emptyTrashAwaitingEmptying()
{
    const QPointer self(this);
    const std::optional<QUuid> accountID = trashAwaitingEmptying_;
    setTrashAwaitingEmptying(std::nullopt);
    const std::optional<IMAPAccount> owner = accountID ? account(*accountID) : std::nullopt;
    const std::optional<MailboxFolder> trash
        = owner ? trashFolder(foldersByAccount_.value(owner->id)) : std::nullopt;
    if (!trash)
        co_return;
    if (shownFolder() == trash) {
        setSelectedMessageID(std::nullopt);
        setSelectedMessageIDs({});
        setSelectedMessageDetail(std::nullopt);
        setMessages({});
    }
    const auto emptiedCall = onService([account = *owner, name = trash->imapName](
                                           IMAPSyncService& service) { service.emptyTrash(account, name); });
    auto emptied = co_await emptiedCall;
    if (!self)
        co_return;
    if (!emptied)
        postAccountNotice(*owner, emptied.errorMessage());
    co_await refreshFolder(*owner, trash->imapName);
}

void MailStore::setMessagesAwaitingPermanentDeletion(const QList<EmailMessage>& value)
{
    assign(messagesAwaitingPermanentDeletion_, value, &MailStore::messagesAwaitingPermanentDeletionChanged);
}

QCoro::Task<CallOutcome<std::optional<QString>>> MailStore::trashFolderName(IMAPAccount account)
{
    const QPointer self(this);
    const auto trashIn = [](const QList<MailboxFolder>& folders) {
        const std::optional<MailboxFolder> trash = trashFolder(folders);
        return trash ? std::optional<QString>(trash->imapName) : std::nullopt;
    };
    const QList<MailboxFolder> known = foldersByAccount_.value(account.id);
    if (!known.isEmpty())
        co_return CallOutcome<std::optional<QString>>::success(trashIn(known));

    const auto cachedCall
        = onDatabase([id = account.id](MailDatabase& database) { return database.loadFolders(id); });
    auto cached = co_await cachedCall;
    if (!self)
        co_return CallOutcome<std::optional<QString>>::failure({});
    if (cached && !cached->isEmpty()) {
        setFolders(account.id, *cached);
        co_return CallOutcome<std::optional<QString>>::success(trashIn(*cached));
    }
    const auto listedCall
        = onService([account](IMAPSyncService& service) { return service.syncFolders(account); });
    auto listed = co_await listedCall;
    if (!self)
        co_return CallOutcome<std::optional<QString>>::failure({});
    if (!listed)
        co_return CallOutcome<std::optional<QString>>::failure(listed.errorMessage());
    setFolders(account.id, *listed);
    co_return CallOutcome<std::optional<QString>>::success(trashIn(*listed));
}

}  // namespace kaplo
