#pragma once

#include "Auth/OAuth2Coordinator.h"
#include "IMAP/IMAPSession.h"
#include "Models/DraftModels.h"
#include "Models/MailModels.h"
#include "Models/SyncError.h"
#include "Networking/SocketTransport.h"
#include "SMTP/MIMEBuilder.h"
#include "SMTP/SMTPConnection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace kaplo {

class MailDatabase;
class SecretStoring;

// What syncing one folder did, for the app state.
struct FolderSyncResult {
    // The IMAP name, as the caller passed it.
    QString folderName {};
    // Summaries stored; UIDs for which the server returned nothing are not counted.
    qint64 addedCount = 0;
    // Cached UIDs the server no longer listed, deleted from the cache.
    qint64 removedCount = 0;
    // UIDs the server's search returned.
    qint64 totalServerCount = 0;
    // The server's unseen count, or the cache's when the server would not say.
    qint64 unreadCount = 0;
    // The cache holds fewer of the folder's messages than the server.
    bool hasOlderMessages = false;
    // The unread message with the latest date among those stored, for the new-mail notification.
    std::optional<EmailMessage> newestAddedMessage {};

    bool operator==(const FolderSyncResult&) const = default;
};

// What a send did with the copies of a message the server has accepted. A message that was accepted
// is sent, whatever this says: a missing copy is for the user to see, never a reason to send it again.
struct SendEmailResult {
    // What became of the copy for the server's Sent folder.
    enum class ServerCopy {
        appended,  // filed there by APPEND, flagged \Seen
        notRequested,  // saving sent mail on the server is off
        noSentFolder,  // saving is on, but the account has no Sent folder
        failed,  // the credential, the sign-in or the APPEND failed: see serverCopyFailure
    };

    // The local copy as it was handed to the cache, for the Sent list to show at once.
    EmailMessage sentCopy {};
    ServerCopy serverCopy = ServerCopy::notRequested;
    // The message of the failure that kept the copy off the server.
    std::optional<QString> serverCopyFailure {};
    // The cache's message when it could not keep the local copy.
    std::optional<QString> localCopyFailure {};
    // The cache's message when it could not record that the server accepted an outbox item: the item
    // may then still be queued as if it were unsent.
    std::optional<QString> acceptanceFailure {};

    bool operator==(const SendEmailResult&) const = default;
};

// The one gateway from the application to its mail servers: it tests, stores and removes accounts with
// their credentials and brings folder lists and mail into the cache. Every server operation resolves
// the credential first, then opens a fresh session, signs in, works and always logs out and closes;
// nothing is kept between calls but the cache and the secret store.
//
// Thread-safe: operations for the same or different accounts may run at once on any worker threads
// (never the GUI thread: they block on the network). The service holds no mutable state but where the
// flag refresh of each folder has got to, under a lock held for no I/O, so a long sync never delays a
// credential look-up, a flag change or a send. Errors of the connections, the cache and the secret
// store reach callers unchanged.
class IMAPSyncService {
public:
    // How the service reaches the outside world; the defaults are the product's, tests point them at
    // local peers.
    struct Settings {
        SocketTransportFactory transportFactory = socketTransportFactory();
        OAuth2Coordinator oauth {};
    };

    IMAPSyncService(std::shared_ptr<MailDatabase> database, std::shared_ptr<SecretStoring> secrets);
    IMAPSyncService(
        std::shared_ptr<MailDatabase> database, std::shared_ptr<SecretStoring> secrets, Settings settings);

    [[nodiscard]] MailDatabase& database() const { return *database_; }
    [[nodiscard]] SecretStoring& secrets() const { return *secrets_; }
    // The OAuth sign-in the service renews tokens with, for the browser sign-in of a new account.
    [[nodiscard]] const OAuth2Coordinator& oauth() const { return settings_.oauth; }

    // Signs in to the IMAP server with exactly these values (`password` is the access token for the
    // OAuth methods) and returns how many folders its LIST names; nothing is stored. Both tests throw
    // ConnectionTestError, which names the server.
    [[nodiscard]] qsizetype testConnection(const QString& host, quint16 port, IMAPSecurityMode security,
        const QString& username, const QString& password, MailAuthMethod authMethod) const;
    // Signs in to the outgoing server and signs off; nothing is sent.
    void testSMTPConnection(const QString& host, quint16 port, IMAPSecurityMode security,
        const QString& username, const QString& password, MailAuthMethod authMethod) const;

    // Stores the secret, then the account (inserted, or updated keeping its creation time). When the
    // secret cannot be stored the cache is not touched.
    void addOrUpdateAccount(const IMAPAccount& account, const QString& password);
    void addOrUpdateOAuthAccount(const IMAPAccount& account, const OAuthTokenBundle& tokens);
    // Forgets both kinds of secret, ignoring the secret store's failures (so an account whose items
    // are already gone can still go), then deletes the account with all its cached data.
    void removeAccount(const IMAPAccount& account);
    // The secret to sign in with: the stored password, or an access token with more than 90 seconds
    // of life left, renewed and saved first when needed. Throws SyncError::missingCredentials,
    // OAuth2Error or the store's error. Also the credential provider of the account's IDLE monitor.
    [[nodiscard]] QString resolveCredential(const IMAPAccount& account) const;

    // Refreshes the account's cached folder list from LIST, with an inbox whatever the server lists,
    // and counters from STATUS for the folders that matter; returns the cache's list afterwards.
    QList<MailboxFolder> syncFolders(const IMAPAccount& account);

    // Called after each batch of new mail is stored (about every quarter second while a sync streams
    // in), on the syncing thread; the sync goes on when it returns. An exception it throws ends the
    // sync there, with every batch stored so far kept.
    using BatchSavedCallback = std::function<void()>;

    // Brings the newest `windowSize` messages of the folder into the cache: starts the folder afresh
    // when its UID validity changed, drops cached messages the server no longer has, stores summaries
    // of the new ones newest first, 35 to a transaction with `onBatchSaved` after each, refreshes the
    // flags of those already cached, updates the folder's counters and fetches the bodies missing
    // among its 12 newest messages. Interrupted at any point, the next call completes it; a call
    // when nothing changed on the server fetches no summary and writes nothing. On a server with
    // QRESYNC, a folder whose HIGHESTMODSEQ and next UID are those of the last complete sync is not
    // searched or fetched again; with CONDSTORE, the flags of the whole folder changed since that
    // sync are read. Without either, the window's flags are read, and those of the older cached
    // messages a slice at a time, one slice a call, in turn.
    FolderSyncResult syncFolder(const IMAPAccount& account, const QString& folderName, qsizetype windowSize,
        const BatchSavedCallback& onBatchSaved = {});
    // Stores summaries of up to `batchLimit` server messages that the cache lacks, highest UID first;
    // returns how many were stored (0: nothing older is left).
    qint64 loadOlderMessages(const IMAPAccount& account, const QString& folderName, qsizetype batchLimit);
    // Asks the server which messages of the account's selectable folders hold every piece of the
    // search (as the cache's search reads it), folder after folder in the cached list's order, and
    // stores the summaries of those the cache lacks, highest UID first, as a sync of their folder
    // would (the inbox's in Reception, any other folder's with that folder alone: a search files
    // nothing), up to `limit` in all; `onStored` hears each slice as soon as it is stored. Afterwards
    // the cache's own search finds them. Returns how many it stored.
    qint64 searchOnServer(const IMAPAccount& account, const QString& query, qsizetype limit,
        const std::function<void(const QList<EmailMessage>&)>& onStored = {});
    // The message with its body: from the cache when the body is stored, else fetched whole, merged
    // into `message`, stored and returned.
    EmailMessage loadFullMessage(const IMAPAccount& account, const EmailMessage& message);
    // The message's original text byte for byte, as the server keeps it. Always from the server: the
    // cache keeps what was parsed out of it (the decoded bodies, headers and files), never the bytes.
    QByteArray fetchOriginalMessage(const IMAPAccount& account, const EmailMessage& message);

    // The changes below write the cache first and the server second. A server failure is thrown but
    // not rolled back: the folder's next sync brings both sides together.

    // A refusal of a change because another client expunged the message (NO, or BAD from some servers)
    // is no failure: the message is gone, from the cache too.

    // Adds or removes \Seen (\Flagged) in the cached flags, then on the server. False when the message
    // was gone.
    bool setRead(bool read, const IMAPAccount& account, const EmailMessage& message);
    bool setFlagged(bool flagged, const IMAPAccount& account, const EmailMessage& message);
    // Removes the message from the cache, then moves it to the trash folder (the named one, else the
    // cached list's trash folder by any reading), or deletes it for good when the account has none or
    // the message lies there already (letter case aside). A moved message's origin is remembered for
    // its Restore; the outcome names its UID in the trash when the server did, and nothing when the
    // message was gone.
    IMAPMoveOutcome moveToTrash(const IMAPAccount& account, const EmailMessage& message,
        const std::optional<QString>& trashFolderName);
    // Moves the message to another folder on the server only; the cache is not touched. Returns the UID
    // of the moved copy, as COPYUID names it or, without that, as a search of the target folder for its
    // Message-ID finds it (the newest of several). None when it cannot be known: a message without a
    // Message-ID on a server without UIDPLUS then stays where it is, since its copy could never be
    // found again. A move whose answer was lost (the connection dropped, no answer came) is checked the
    // same way on a new session: a copy in the target folder means that it happened.
    std::optional<quint32> moveMessageOnServer(
        const IMAPAccount& account, const EmailMessage& message, const QString& targetFolder);
    // moveMessageOnServer(), then the cache follows: the cached message takes its new key with its
    // body and workflow row, or, when it is not cached, `message` is stored there as it is. Should
    // the move's outcome stay unknown, the target folder's next sync gives the row to the message.
    std::optional<quint32> moveMessage(
        const IMAPAccount& account, const EmailMessage& message, const QString& targetFolder);
    // Moves a message of the trash folder, or of another folder the user moved it to
    // (`trashed.folderName`), back to `destination` with
    // moveMessage(), its cached trash copy giving way to `trashed` with its workflow row, and forgets
    // its origin. A `trashed.uid` of 0 is looked up by the Message-ID (the newest of several). None
    // when the message is no longer in the trash or its copy cannot be found.
    std::optional<quint32> restoreFromTrash(
        const IMAPAccount& account, EmailMessage trashed, const QString& destination);
    // Deletes every message of the trash folder for good, in the cache and on the server, and forgets
    // their origins.
    void emptyTrash(const IMAPAccount& account, const QString& trashFolderName);
    // Removes the message from the cache, then moves it to the archive folder.
    IMAPRemovalOutcome archiveMessage(
        const IMAPAccount& account, const EmailMessage& message, const QString& archiveFolderName);

    // Sends the draft to its distinct To, Cc and Bcc addresses (the first spelling of each kept, letter
    // case counting), then, when asked and `sentFolderName` is given, files the same bytes in that
    // folder flagged \Seen, and keeps a local copy (under `sentFolderName`, else "Sent", with a
    // local UID) in the Filing Cabinet. Throws only while the message has not been accepted: the
    // credential's error, SMTPError (501 "At least one recipient is required." before any connection
    // when there is no recipient; SMTPError::deliveryUnknown when the acceptance never came) or
    // SocketTransportError. Once the server has accepted it, the call returns, and the result says
    // which copy is missing and why.
    SendEmailResult sendEmail(const IMAPAccount& account, const OutgoingMessageDraft& draft,
        const std::optional<QString>& sentFolderName, bool saveToSentFolder);
    // Sends the message of an item that the outbox keeps, as sendEmail() does, so that it reaches its
    // recipients once however the program ends: the server's acceptance is written into the item before
    // anything else, and an item accepted before is not sent again, only finished (its Sent copy filed
    // unless the folder holds its Message-ID already, its local copy kept). The local copy, the deletion
    // of the composer's draft the item names and of the item itself are one transaction.
    SendEmailResult deliverOutboxItem(const IMAPAccount& account, const OutboxItem& item,
        const std::optional<QString>& sentFolderName, bool saveToSentFolder);

private:
    // The credential, then a signed-in session on the account's IMAP server. A failure to resolve the
    // credential opens no connection.
    [[nodiscard]] IMAPSession openSession(const IMAPAccount& account) const;
    // Fetches and stores the summaries of `uids` in their order, 35 to a command, the next slice's
    // command on its way while one is stored, in one transaction about every quarter second (the first
    // slice and the last at once), and hands each stored batch to `afterSlice`; returns how many were
    // stored.
    qint64 storeSummaries(IMAPConnection& connection, const IMAPAccount& account, const QString& folderName,
        CorrespondenceEnvironment environment, const QList<quint32>& uids,
        const std::function<void(const QList<EmailMessage>&)>& afterSlice);
    // The cache's side of every folder sync once the new mail is in: local copies of sent mail that the
    // server's copy replaces go, moved mail whose move's answer was lost gets its workflow row, and due
    // items wake.
    void tidyAfterFolderSync(
        const IMAPAccount& account, const QString& folderName, const QDateTime& syncStarted);
    // Whether the cache holds fewer of the folder's server messages than `totalServerCount`.
    [[nodiscard]] bool hasOlderMessages(
        const IMAPAccount& account, const QString& folderName, qint64 totalServerCount);
    // Fetches the bodies missing among the folder's 12 newest cached messages; a message that cannot
    // be fetched or stored stays without one.
    void prefetchNewestBodies(
        IMAPConnection& connection, const IMAPAccount& account, const QString& folderName);
    // The cache step of setRead() and setFlagged(), then the one STORE on the server.
    bool setFlag(const QString& flag, bool on, const IMAPAccount& account, const EmailMessage& message);
    // After a move whose answer was lost (called in its handler): the moved copy's UID, found by the
    // Message-ID in the target folder; the move's own error again when there is none.
    std::optional<quint32> findMoveWithLostAnswer(
        const IMAPAccount& account, const QString& messageID, const QString& targetFolder);
    // SELECT of the message's folder and the move, on a fresh session.
    IMAPMoveOutcome moveOnServer(
        const IMAPAccount& account, const EmailMessage& message, const QString& targetFolder);

    // The send of sendEmail() and deliverOutboxItem(); `acceptedBefore` skips the submission.
    SendEmailResult deliver(const IMAPAccount& account, const OutgoingMessageDraft& draft,
        const std::optional<QString>& outboxItemID, bool acceptedBefore,
        const std::optional<QString>& sentFolderName, bool saveToSentFolder);
    // The credential, the build and the SMTP submission up to the server's acceptance, on `smtp`, which
    // is left open for its goodbye.
    BuiltMIMEMessage submit(const IMAPAccount& account, const OutgoingMessageDraft& draft,
        std::optional<SMTPConnection>& smtp) const;
    // Files the sent bytes in the server's Sent folder flagged \Seen, unless `mayBeFiledAlready` and the
    // folder holds a message with the same Message-ID; a failure is reported, not thrown.
    void appendToSentFolder(const IMAPAccount& account, const BuiltMIMEMessage& built,
        const QString& folderName, bool mayBeFiledAlready, SendEmailResult& result) const;
    // Stores the local copy under a local UID that no other cached message of its folder has, and drops
    // the outbox item with it; a failure is reported, not thrown.
    void storeLocalCopy(SendEmailResult& result, const std::optional<QString>& outboxItemID) const;

    // The cached UIDs outside the window whose flags the sync reads this time, and that many further on
    // the next time.
    [[nodiscard]] QList<quint32> nextFlagRefreshSlice(
        const IMAPAccount& account, const QString& folderName, const QList<quint32>& olderUIDs);

    const std::shared_ptr<MailDatabase> database_;
    const std::shared_ptr<SecretStoring> secrets_;
    const Settings settings_;
    // Per account and folder, the UID after which the next flag refresh slice starts; forgotten when
    // the program ends, which only starts the rotation afresh.
    std::mutex flagRefreshMutex_;
    QHash<std::pair<QUuid, QString>, quint32> flagRefreshResumeAfter_;
};

}  // namespace kaplo
