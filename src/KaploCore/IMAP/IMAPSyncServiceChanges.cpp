// Changes to one message: read and flagged marks, trash and archive. Each writes the cache first and
// the server second. Each first forgets the folder's HIGHESTMODSEQ: should the server's step fail, the
// server's folder stays unchanged, and only a sync that reads the whole window brings the cache back.

#include "IMAP/IMAPSyncService.h"

#include "IMAP/IMAPSyncService_p.h"
#include "Storage/MailDatabase.h"

namespace kaplo {

void IMAPSyncService::setRead(bool read, const IMAPAccount& account, const EmailMessage& message)
{
    setFlag(QStringLiteral("\\Seen"), read, account, message);
}

void IMAPSyncService::setFlagged(bool flagged, const IMAPAccount& account, const EmailMessage& message)
{
    setFlag(QStringLiteral("\\Flagged"), flagged, account, message);
}

void IMAPSyncService::setFlag(
    const QString& flag, bool on, const IMAPAccount& account, const EmailMessage& message)
{
    database_->forgetFolderHighestModSeq(account.id, message.folderName);
    database_->updateFlags(
        account.id, message.folderName, { { message.uid, SyncMessages::withFlag(message.flags, flag, on) } });
    IMAPSession session = openSession(account);
    (void)session->selectFolder(message.folderName, false);
    // Sent whatever the old state was: the server may know better than the message handed in.
    session->setFlags(message.uid, on ? QList<QString> { flag } : QList<QString>(),
        on ? QList<QString>() : QList<QString> { flag });
    session.close();
}

IMAPRemovalOutcome IMAPSyncService::moveToTrash(
    const IMAPAccount& account, const EmailMessage& message, const std::optional<QString>& trashFolderName)
{
    // A caller that knows no trash may hold a folder list older than the cache's: deleting for good
    // while the account has a trash folder would lose the message.
    std::optional<QString> trash = trashFolderName;
    if (!trash) {
        if (const std::optional<MailboxFolder> cached = trashFolder(database_->loadFolders(account.id)))
            trash = cached->imapName;
    }
    database_->forgetFolderHighestModSeq(account.id, message.folderName);
    database_->deleteMessages(account.id, message.folderName, { message.uid });
    IMAPSession session = openSession(account);
    (void)session->selectFolder(message.folderName, false);
    const bool movable = trash && trash->compare(message.folderName, Qt::CaseInsensitive) != 0;
    const IMAPRemovalOutcome outcome = movable ? session->moveMessage(message.uid, *trash).original
                                               : session->deleteMessagePermanently(message.uid);
    session.close();
    return outcome;
}

std::optional<quint32> IMAPSyncService::archiveMessageOnServer(
    const IMAPAccount& account, const EmailMessage& message, const QString& archiveFolderName)
{
    const QString messageID = message.messageID.value_or(QString()).trimmed();
    IMAPSession session = openSession(account);
    if (messageID.isEmpty() && !session->supportsCapability(QStringLiteral("UIDPLUS"))) {
        session.close();
        return std::nullopt;
    }
    (void)session->selectFolder(message.folderName, false);
    std::optional<quint32> archivedUID = session->moveMessage(message.uid, archiveFolderName).targetUID;
    if (!archivedUID && !messageID.isEmpty()) {
        (void)session->selectFolder(archiveFolderName, true);
        const QList<quint32> found = session->searchUIDsByMessageID(messageID);
        if (!found.isEmpty())
            archivedUID = found.last();
    }
    session.close();
    return archivedUID;
}

IMAPRemovalOutcome IMAPSyncService::archiveMessage(
    const IMAPAccount& account, const EmailMessage& message, const QString& archiveFolderName)
{
    database_->forgetFolderHighestModSeq(account.id, message.folderName);
    database_->deleteMessages(account.id, message.folderName, { message.uid });
    return moveOnServer(account, message, archiveFolderName).original;
}

IMAPMoveOutcome IMAPSyncService::moveOnServer(
    const IMAPAccount& account, const EmailMessage& message, const QString& targetFolder)
{
    IMAPSession session = openSession(account);
    (void)session->selectFolder(message.folderName, false);
    const IMAPMoveOutcome outcome = session->moveMessage(message.uid, targetFolder);
    session.close();
    return outcome;
}

}  // namespace kaplo
