// Changes to one message: read and flagged marks, trash and archive. Each writes the cache first and
// the server second. Each first forgets the folder's HIGHESTMODSEQ: should the server's step fail, the
// server's folder stays unchanged, and only a sync that reads the whole window brings the cache back.

#include "IMAP/IMAPSyncService.h"

#include "IMAP/IMAPError.h"
#include "IMAP/IMAPSyncService_p.h"
#include "Models/Logging.h"
#include "Storage/MailDatabase.h"

namespace kaplo {

namespace {

// Most servers answer a command on a UID that another client expunged with OK and change nothing; some
// refuse it, with NO or even BAD. Whether the message is gone is then asked of the folder itself, so
// that no other refusal passes for it.
bool refusedAsGone(IMAPConnection& connection, quint32 uid, const IMAPError& error)
{
    if (error.code() != IMAPError::Code::commandFailed)
        return false;
    try {
        return !connection.hasMessage(uid);
    } catch (const MailError&) {
        return false;
    }
}

}  // namespace

bool IMAPSyncService::setRead(bool read, const IMAPAccount& account, const EmailMessage& message)
{
    return setFlag(QStringLiteral("\\Seen"), read, account, message);
}

bool IMAPSyncService::setFlagged(bool flagged, const IMAPAccount& account, const EmailMessage& message)
{
    return setFlag(QStringLiteral("\\Flagged"), flagged, account, message);
}

bool IMAPSyncService::setFlag(
    const QString& flag, bool on, const IMAPAccount& account, const EmailMessage& message)
{
    database_->forgetFolderHighestModSeq(account.id, message.folderName);
    database_->updateFlags(
        account.id, message.folderName, { { message.uid, SyncMessages::withFlag(message.flags, flag, on) } });
    IMAPSession session = openSession(account);
    (void)session->selectFolder(message.folderName, false);
    try {
        // Sent whatever the old state was: the server may know better than the message handed in.
        session->setFlags(message.uid, on ? QList<QString> { flag } : QList<QString>(),
            on ? QList<QString>() : QList<QString> { flag });
    } catch (const IMAPError& error) {
        if (!refusedAsGone(session.connection(), message.uid, error))
            throw;
        session.close();
        database_->deleteMessages(account.id, message.folderName, { message.uid });
        return false;
    }
    session.close();
    return true;
}

IMAPMoveOutcome IMAPSyncService::moveToTrash(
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
    IMAPMoveOutcome outcome;
    try {
        outcome = movable ? session->moveMessage(message.uid, *trash)
                          : IMAPMoveOutcome { session->deleteMessagePermanently(message.uid) };
    } catch (const IMAPError& error) {
        if (!refusedAsGone(session.connection(), message.uid, error))
            throw;
        session.close();
        return {};
    }
    session.close();
    if (movable)
        database_->rememberTrashOrigin(
            account.id, *trash, outcome.targetUID, message.messageID, message.folderName);
    return outcome;
}

namespace {

// Whether a move that failed so may still have been carried out: the command went out, and its
// answer was lost to the connection or never came. A refusal by the server is an answer.
bool answerMayBeLost(const MailError& error)
{
    if (const auto* imap = dynamic_cast<const IMAPError*>(&error))
        return imap->code() != IMAPError::Code::commandFailed
            && imap->code() != IMAPError::Code::authenticationFailed;
    return dynamic_cast<const SocketTransportError*>(&error) != nullptr;
}

// The newest copy in the folder with the Message-ID, on the session.
std::optional<quint32> newestCopy(IMAPSession& session, const QString& folder, const QString& messageID)
{
    (void)session->selectFolder(folder, true);
    const QList<quint32> found = session->searchUIDsByMessageID(messageID);
    return found.isEmpty() ? std::nullopt : std::optional(found.last());
}

}  // namespace

std::optional<quint32> IMAPSyncService::moveMessageOnServer(
    const IMAPAccount& account, const EmailMessage& message, const QString& targetFolder)
{
    const QString messageID = message.messageID.value_or(QString()).trimmed();
    IMAPSession session = openSession(account);
    if (messageID.isEmpty() && !session->supportsCapability(QStringLiteral("UIDPLUS"))) {
        session.close();
        return std::nullopt;
    }
    (void)session->selectFolder(message.folderName, false);
    std::optional<quint32> movedUID;
    try {
        movedUID = session->moveMessage(message.uid, targetFolder).targetUID;
    } catch (const MailError& error) {
        if (messageID.isEmpty() || !answerMayBeLost(error))
            throw;
        return findMoveWithLostAnswer(account, messageID, targetFolder);
    }
    if (!movedUID && !messageID.isEmpty())
        movedUID = newestCopy(session, targetFolder, messageID);
    session.close();
    return movedUID;
}

// A new session looks into the target folder: the copy there is the move's, which did happen. Without
// one, or without an answer to the look, the move's own failure stands.
std::optional<quint32> IMAPSyncService::findMoveWithLostAnswer(
    const IMAPAccount& account, const QString& messageID, const QString& targetFolder)
{
    const std::exception_ptr lostAnswer = std::current_exception();
    std::optional<quint32> found;
    try {
        IMAPSession session = openSession(account);
        found = newestCopy(session, targetFolder, messageID);
        session.close();
    } catch (const MailError& error) {
        qCWarning(logSync, "Whether a move was carried out could not be checked: %s",
            qUtf8Printable(error.userMessage()));
    }
    if (!found)
        std::rethrow_exception(lostAnswer);
    return found;
}

// The message's workflow row is kept with the move's intent before the server is asked, so that a
// move whose answer never comes keeps the row all the same (see MailDatabase::recordMoveIntent()).
std::optional<quint32> IMAPSyncService::moveMessage(
    const IMAPAccount& account, const EmailMessage& message, const QString& targetFolder)
{
    database_->forgetFolderHighestModSeq(account.id, message.folderName);
    const QString messageID = message.messageID.value_or(QString()).trimmed();
    if (!messageID.isEmpty())
        database_->recordMoveIntent(message.id(), messageID, targetFolder);
    std::optional<quint32> uid;
    try {
        uid = moveMessageOnServer(account, message, targetFolder);
    } catch (const MailError& error) {
        if (!answerMayBeLost(error))
            database_->forgetMoveIntent(message.id(), targetFolder);
        throw;
    }
    if (!uid) {
        database_->forgetMoveIntent(message.id(), targetFolder);
        return std::nullopt;
    }
    // On the same thread at once, so that a sync in between has as little time as possible to find
    // the message gone and drop it with its workflow row.
    if (!database_->rekeyMessage(message.id(), targetFolder, *uid)) {
        EmailMessage moved = message;
        moved.folderName = targetFolder;
        moved.uid = *uid;
        database_->upsertMessages({ moved }, moved.workflow.environment);
    }
    database_->forgetMoveIntent(message.id(), targetFolder);
    return uid;
}

std::optional<quint32> IMAPSyncService::restoreFromTrash(
    const IMAPAccount& account, EmailMessage trashed, const QString& destination)
{
    const QString messageID = trashed.messageID.value_or(QString()).trimmed();
    if (trashed.uid == 0) {
        if (messageID.isEmpty())
            return std::nullopt;
        IMAPSession session = openSession(account);
        (void)session->selectFolder(trashed.folderName, true);
        const QList<quint32> found = session->searchUIDsByMessageID(messageID);
        session.close();
        if (found.isEmpty())
            return std::nullopt;
        trashed.uid = found.last();
    }
    // The trash's cached copy carries the trash's own filing: the message comes back with the record
    // the caller gives it. A sync of the trash meanwhile may have cached that copy again, and the move
    // would carry its filing over: the record is written once more.
    database_->deleteMessages(account.id, trashed.folderName, { trashed.uid });
    const std::optional<quint32> uid = moveMessage(account, trashed, destination);
    if (uid) {
        EmailMessage restored = trashed;
        restored.folderName = destination;
        restored.uid = *uid;
        database_->updateWorkflow(restored.id(), trashed.workflow);
    }
    database_->forgetTrashOrigin(account.id, trashed.folderName, trashed.uid, trashed.messageID);
    return uid;
}

void IMAPSyncService::emptyTrash(const IMAPAccount& account, const QString& trashFolderName)
{
    database_->forgetFolderHighestModSeq(account.id, trashFolderName);
    database_->clearFolderMessages(account.id, trashFolderName);
    IMAPSession session = openSession(account);
    if (session->selectFolder(trashFolderName, false).exists > 0)
        session->deleteAllMessages();
    session.close();
    database_->forgetTrashOrigin(account.id, trashFolderName, std::nullopt, std::nullopt);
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
