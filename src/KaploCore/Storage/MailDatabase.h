#pragma once

#include "Models/MailError.h"
#include "Models/MailModels.h"
#include "Models/TeamOutboxModels.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>

namespace kaplo {

class SQLiteConnection;

// How many bytes the disk holding a folder still offers its user, or none when that cannot be read.
using FreeDiskSpace = std::function<std::optional<qint64>(const QString& folder)>;
// The file system's own figure for a folder's disk: what its user may still write there.
[[nodiscard]] std::optional<qint64> fileSystemFreeSpace(const QString& folder);

// Failures of the local mail cache.
class MailDatabaseError final : public MailErrorFamily<MailDatabaseError> {
public:
    enum class Code {
        openFailed,
        prepareFailed,
        stepFailed,  // a statement that writes failed
        readFailed,  // a statement that only reads failed
        diskFull,  // the disk holding the cache has no room left
        damaged,  // SQLite found the file damaged, or not a database at all
    };

    MailDatabaseError(Code code, QString detail, std::optional<qint64> freeBytes = std::nullopt);

    [[nodiscard]] Code code() const { return code_; }
    // SQLite's error text of the connection, or one of the cache's fixed texts.
    [[nodiscard]] const QString& detail() const { return detail_; }
    // For diskFull: what the disk still offered when the write failed, when that could be read.
    [[nodiscard]] std::optional<qint64> freeBytes() const { return freeBytes_; }
    [[nodiscard]] QString userMessage() const override;
    [[nodiscard]] MailRecovery recovery() const override;

    bool operator==(const MailDatabaseError& other) const
    {
        return code_ == other.code_ && detail_ == other.detail_ && freeBytes_ == other.freeBytes_;
    }

private:
    Code code_;
    QString detail_;
    std::optional<qint64> freeBytes_;
};

// What the open did with a cache file it could not use as it found it. The user hears of it once.
struct CacheRebuild {
    enum class Reason {
        damaged,  // the file was damaged: it now lies aside, and a new cache holds what could be read
        missing,  // an installation set up before found no cache, or an empty one: the new one is empty
    };
    Reason reason = Reason::damaged;
    // Where the damaged file was kept.
    QString keptPath {};
    // The kinds of local data that could not be read back, in words ("drafts", "the Outbox").
    QStringList lost {};
    // The kinds read back only from the pages of a file whose schema was lost: some of their
    // entries may be missing.
    QStringList pieced {};
    // Workflow rows left out because the desk, tray, workspace or member they name was not read back.
    qint64 droppedItems = 0;
    // For missing: the local data came back from the copy kept apart from the cache.
    bool fromCopy = false;

    [[nodiscard]] QString userMessage() const;
    bool operator==(const CacheRebuild&) const = default;
};

// A message's texts as the full-text index reads them.
struct IndexedTexts {
    QString key;
    QString subject;
    QString sender;
    QString snippet;
    QString body;
    bool operator==(const IndexedTexts&) const = default;
};

// One workflow row to write: the message key and the message's whole workflow record.
struct WorkflowUpdate {
    QString messageID;
    CorrespondenceWorkflow workflow;
};

// The filters of the desk-side correspondence list. An absent filter does not filter; the
// responsibility "unassigned" ("Everyone") does not filter either.
struct CorrespondenceQuery {
    std::optional<QString> deskID {};
    std::optional<CorrespondenceEnvironment> environment {};
    // A workflow row without a tray counts as lying in the in-tray of deskID (of "default" without one).
    std::optional<QString> trayID {};
    std::optional<WorkflowStatus> status {};
    std::optional<QString> workspaceID {};
    std::optional<CorrespondenceVisibility> visibility {};
    std::optional<ResponsibilityScope> responsibility {};
    // Words matched as prefixes against subject, sender, snippet and text body; all must match.
    QString searchQuery {};
    qint64 limit = 500;
};

// Where a long piece of work of the open stands: the one-time upgrade of an older cache file, the
// rebuild of a damaged one or the restore of a lost one. The observer hears each step as it begins
// and, while one runs, about twice a second; a step may still run long without a word (SQLite tells
// nothing while it builds an index). It is called on the thread that opens the cache.
struct CacheUpgradeProgress {
    int step = 0;  // the step under way, from 1; once finished, the number of steps
    int steps = 0;
    QString description;  // what the step does, in the user's language
    double elapsedSeconds = 0;
    bool finished = false;  // the last report: the work is done
};
using CacheUpgradeObserver = std::function<void(const CacheUpgradeProgress&)>;

struct MailDatabaseOptions {
    // Hears how an upgrade, rebuild or restore goes; without one, the log does when it takes a while.
    CacheUpgradeObserver observer {};
    // This installation opened a cache before: a missing or empty file is then a loss to report,
    // not a first start.
    bool setUpBefore = false;
    // Reads the free space of the cache's disk; none means the file system's own figure.
    FreeDiskSpace freeDiskSpace {};
};

// The local cache of the whole application: one SQLite file opened once and kept open for the life
// of the object. Every operation is thread-safe: calls are serialised on the one connection (which
// SQLite also opens in serialized mode), and each runs to its end before the next one starts.
class MailDatabase {
public:
    // Opens or creates the cache at the path, brings its schema up to date and seeds it. A folder or
    // file it creates is its owner's alone, and an existing file is made so. Throws MailDatabaseError
    // (openFailed, or diskFull when the disk has no room for the open), or
    // std::filesystem::filesystem_error when the file's folder cannot be made.
    // A file written by a newer version is refused before anything in it changes. An older file is
    // upgraded in place, once, and made smaller afterwards when the upgrade freed much of it and its
    // disk has room for that; the observer hears how it goes.
    // A damaged file (found so now, or marked so when it was in use) is renamed aside with the date
    // and a new cache takes its place, holding the local data that could still be read from it;
    // rebuild() then says so.
    explicit MailDatabase(const QString& databasePath, MailDatabaseOptions options = {});
    ~MailDatabase();
    MailDatabase(const MailDatabase&) = delete;
    MailDatabase& operator=(const MailDatabase&) = delete;

    // The file this object opened.
    [[nodiscard]] const QString& path() const { return databasePath_; }

    // The file the application uses: "Fennowick/fennowick.sqlite" in the user's data folder. The
    // first time, when it does not exist yet, an older "Kaplo/kaplo.sqlite" and its "-wal" and
    // "-shm" companions are copied there (the older files stay). Does not create the file itself.
    static QString defaultDatabasePath();

    // The copy of the local data kept apart from the cache at the path, in step with every change:
    // a cache lost or damaged takes its accounts, desks, trays, workspaces, rules, signatures,
    // drafts and Outbox back from it.
    static QString localCopyPath(const QString& databasePath);

    // What the open had to rebuild, if anything.
    [[nodiscard]] const std::optional<CacheRebuild>& rebuild() const { return rebuild_; }

    // ---- Full check ----

    // Damage SQLite does not find while it reads (a row lost from an index, a row listed twice) is
    // found by reading the whole file. The open finds it due when the last session ended without
    // closing the cache (its log still held pages) or the last full check is a week old.
    [[nodiscard]] bool fullCheckDue() const { return fullCheckDue_; }
    // SQLite's integrity check of the whole file at the path, on a read-only connection of its own:
    // it takes neither a MailDatabase's lock nor the write lock, so the cache stays in use meanwhile.
    // For a worker thread: it reads the whole file, seconds to minutes on a large cache. A stop
    // request ends it early with stepFailed. A file found damaged is marked for the rebuild at the
    // next start, and damaged says so; a sound one counts as checked from now.
    static void checkWholeFile(const QString& databasePath, std::stop_token stop = {});

    // ---- Desks, members, trays and workspaces ----

    // By sort order, then name.
    [[nodiscard]] QList<Desk> loadDesks();
    // Upserts the desk; with seedDefaultTrays a desk without any tray gets the five built-in trays.
    // A desk without members always gets its current-user member "me::<desk>".
    void saveDesk(const Desk& desk, bool seedDefaultTrays);
    // Moves the desk's accounts and items to the built-in desk (its in-tray), then removes its trays
    // and the desk with its members, all or nothing. The built-in desk "default" is never deleted.
    void deleteDesk(const QString& id);
    // The current user first, then by name.
    [[nodiscard]] QList<DeskMember> loadDeskMembers(const QString& deskID);
    // An existing member never changes desk; the desk must exist.
    void saveDeskMember(const DeskMember& member);
    // Clears the member's assignments and removes the member unless it is the current user.
    void deleteDeskMember(const QString& id);
    [[nodiscard]] QList<BusinessWorkspace> loadWorkspaces();
    void saveWorkspace(const BusinessWorkspace& workspace);
    // Items of the workspace lose only their workspace.
    void deleteWorkspace(const QString& id);
    [[nodiscard]] QList<DeskTray> loadTrays(const QString& deskID);
    // A system tray stays one whatever the record says.
    void saveTray(const DeskTray& tray);
    // Moves the tray's items to the in-tray of its desk and removes the tray unless it is built in.
    void deleteCustomTray(const QString& id);

    // ---- Accounts, signatures, routing rules, drafts and outbox ----

    // The account's creation time stays the first one saved.
    void saveAccount(const IMAPAccount& account);
    // Oldest first; unusable stored values fall back to their defaults.
    [[nodiscard]] QList<IMAPAccount> loadAccounts();
    // Moves every item of the account's messages to the desk; desk items land in its in-tray.
    void migrateAccountMessages(const QUuid& accountID, const QString& toDeskID);
    // Most recently edited first, then by title.
    [[nodiscard]] QList<EmailSignature> loadSignatures();
    void saveSignature(const EmailSignature& signature);
    void deleteSignature(const QString& id);
    // Newest first; the rules of every desk when none is given. Patterns read trimmed and lower-cased.
    [[nodiscard]] QList<RoutingRule> loadRoutingRules(const std::optional<QString>& deskID = std::nullopt);
    // The rule's creation time stays the first one saved.
    void saveRoutingRule(const RoutingRule& rule);
    void deleteRoutingRule(const QString& id);
    // Newest first.
    [[nodiscard]] QList<ComposeDraft> loadComposeDrafts();
    [[nodiscard]] std::optional<ComposeDraft> loadComposeDraft(const QString& id);
    void saveComposeDraft(const ComposeDraft& draft);
    void deleteComposeDraft(const QString& id);
    // Oldest first, the order of sending; an item whose message does not decode is kept, marked
    // `unreadable`, and must not be saved back.
    [[nodiscard]] QList<OutboxItem> loadOutboxItems();
    // Updates only the draft, retry count and last error of an existing item.
    void saveOutboxItem(const OutboxItem& item);
    void deleteOutboxItem(const QString& id);
    // Records that the server accepted the item's message; an item that is not stored changes nothing.
    void markOutboxItemAccepted(const QString& id, const QDateTime& acceptedAt);
    // Deletes the composer's draft that the item was written in and forgets it, all or nothing: from
    // then on the message lives in the outbox alone. Without an item, for every item whose message can be
    // read back: at start-up, for the sends that were cut short.
    void releaseComposeDrafts(const std::optional<QString>& outboxItemID = std::nullopt);
    // Keeps the local copy of a message the server accepted (as upsertMessages() does for the Filing
    // Cabinet), deletes the composer's draft that the outbox item names and the item itself, all or
    // nothing. Without an item only the copy is kept.
    void fileSentMessage(const EmailMessage& copy, const std::optional<QString>& outboxItemID);
    // Removes the account with its folders, messages, attachments, items and full-text rows, all or
    // nothing. Its drafts, outbox items and signatures stay.
    void deleteAccount(const QUuid& id);

    // ---- The team outbox and what the team handed over ----

    // In the order the changes were made.
    [[nodiscard]] QList<TeamOutboxItem> loadTeamOutbox();
    // Keeps a new change after every other; returns its sequence number.
    qint64 addTeamOutboxItem(const TeamOutboxItem& item);
    // Counts an attempt that did not reach the server, with its reason.
    void noteTeamOutboxAttempt(qint64 sequence, const QString& error);
    void deleteTeamOutboxItems(const QList<qint64>& sequences);
    // Remembers that the team's merge created this record here, so that it goes when the team's access
    // ends; a record made on this computer is never listed.
    void noteTeamHandedRecord(TeamRecordKind kind, const QString& recordID);
    [[nodiscard]] QSet<QString> teamHandedRecords(TeamRecordKind kind);
    void forgetTeamHandedRecords();

    // ---- Folders and message upsert ----

    // Replaces the account's folder list; the cached messages of a folder that left the list stay.
    // A stored UID validity stays (updateFolderSyncMetadata() changes it); a next UID of 0, or one
    // given with another validity, keeps the stored value. The total and unread counts are written
    // for the folders named in countedFolders (the ones the server was asked for their counts), where 0
    // is a real 0; any other folder keeps its stored counts unless it brings a positive count.
    void saveFolders(const QList<MailboxFolder>& folders, const QUuid& accountID,
        const QSet<QString>& countedFolders = {});
    // Overwrites the four counters of the folder, zeros included.
    void updateFolderSyncMetadata(const QUuid& accountID, const QString& folderName, quint32 uidValidity,
        quint32 uidNext, qint64 totalCount, qint64 unreadCount);
    // The folder's HIGHESTMODSEQ as its last complete sync saw it; 0 when there is none (no sync on a
    // server with CONDSTORE yet, no such folder, or forgotten).
    [[nodiscard]] qint64 folderHighestModSeq(const QUuid& accountID, const QString& folderName);
    // Stores `modSeq` when the stored value is still `expected`: a local change made meanwhile has
    // forgotten it, and the next sync must then look at the whole window.
    void replaceFolderHighestModSeq(
        const QUuid& accountID, const QString& folderName, qint64 expected, qint64 modSeq);
    // Sets it to 0, before a change of the folder's cached messages that the server has not made yet.
    void forgetFolderHighestModSeq(const QUuid& accountID, const QString& folderName);
    // In folder order.
    [[nodiscard]] QList<MailboxFolder> loadFolders(const QUuid& accountID);
    [[nodiscard]] QSet<quint32> cachedUIDs(const QUuid& accountID, const QString& folderName);
    // Each cached UID of the folder with its flag list as stored.
    [[nodiscard]] QHash<quint32, QList<QString>> cachedFlags(
        const QUuid& accountID, const QString& folderName);
    // Removes every cached message of the folder with its attachments, item and full-text row.
    void clearFolderMessages(const QUuid& accountID, const QString& folderName);
    void deleteMessages(const QUuid& accountID, const QString& folderName, const QList<quint32>& uids);
    // Gives the cached message `messageID` the key of its new place on the server (another folder of
    // its account, a new UID), keeping its body, attachments, workflow row and full-text row, all or
    // nothing; a message cached there already gives way. Returns the new key, or none when
    // `messageID` is not cached.
    std::optional<QString> rekeyMessage(const QString& messageID, const QString& folderName, quint32 uid);
    // Keeps the cached message's workflow row with the intent to move it to `targetFolder`, before the
    // server is asked: should the answer never come (a cut connection, a killed program), the target
    // folder's next sync gives the row to the message it finds there by `headerMessageID`. Keeps
    // nothing for a message without a row.
    void recordMoveIntent(
        const QString& messageKey, const QString& headerMessageID, const QString& targetFolder);
    // Once the move's outcome is known: the cache followed it, or it did not happen.
    void forgetMoveIntent(const QString& messageKey, const QString& targetFolder);
    // After a sync of the folder: each kept row of a move into it goes to the newest cached message of
    // the folder with that Message-ID, and the intent is forgotten; so is an intent older than the sync
    // whose message the folder does not hold (the move did not happen, or the message went on since).
    // Returns how many rows were carried over.
    qint64 carryOverMovedWorkflows(
        const QUuid& accountID, const QString& folderName, const QDateTime& syncStarted);
    // The UIDs of the folder's workflow rows carried over from a damaged cache whose messages are not
    // cached (yet). Such rows are kept for their messages, and not counted until they come back.
    [[nodiscard]] QSet<quint32> uidsAwaitingTheirMessage(const QUuid& accountID, const QString& folderName);
    // Deletes the waiting rows of messages that the folder's sync found gone from the server, and lets
    // the folder's rows whose messages came back count as any other.
    void forgetWorkflowsAwaiting(
        const QUuid& accountID, const QString& folderName, const QList<quint32>& goneUIDs);
    // Remembers that the message now in `trashFolder` as `trashUID` (none when the server did not
    // say) with the Message-ID `messageID` came from `originalFolder`.
    void rememberTrashOrigin(const QUuid& accountID, const QString& trashFolder,
        const std::optional<quint32>& trashUID, const std::optional<QString>& messageID,
        const QString& originalFolder);
    // The folder the trashed message came from, found by its UID, else by its Message-ID (the latest
    // deletion); none when it was not deleted here.
    [[nodiscard]] std::optional<QString> trashOrigin(const QUuid& accountID, const QString& trashFolder,
        quint32 trashUID, const std::optional<QString>& messageID);
    // Forgets the origin of that message once it left the trash; with neither a UID nor a
    // Message-ID, every origin of the trash folder (emptied).
    void forgetTrashOrigin(const QUuid& accountID, const QString& trashFolder,
        const std::optional<quint32>& trashUID, const std::optional<QString>& messageID);
    // Forgets the origins recorded in `trashFolder` before `recordedBefore` whose messages a sync of
    // it found gone (`isGone` of the trash UID, or of none for an origin without one): left behind when
    // the program ended during Empty Trash, or when another mail program removed them.
    void forgetTrashOriginsOfGoneMail(const QUuid& accountID, const QString& trashFolder,
        const QDateTime& recordedBefore, const std::function<bool(std::optional<quint32>)>& isGone);
    // The folder's local copies (isLocalUID) whose Message-ID a server copy in the same folder
    // carries: once the server's copy is cached they are duplicates, and the folder sync drops them.
    // Each server copy that stands with its folder alone first takes its local copy's workflow row,
    // so that a sent message stays where the user keeps it.
    [[nodiscard]] QList<quint32> handOverLocalCopies(const QUuid& accountID, const QString& folderName);
    // Stores a fetched batch, all or nothing. New mail gets its workflow row (routed by the newest
    // matching rule of its desk when the batch is for Reception) with the analyzer's amount and
    // reference; mail already cached keeps its row. A message with its body loaded replaces its
    // attachments; every message replaces its full-text row.
    void upsertMessages(const QList<EmailMessage>& messages, CorrespondenceEnvironment defaultEnvironment);
    // Sets the read, flagged and answered marks and the flag list from each UID's IMAP flags.
    void updateFlags(
        const QUuid& accountID, const QString& folderName, const QHash<quint32, QList<QString>>& uidFlags);

    // ---- Workflow updates, wake-ups and dashboard ----

    // Routes every Reception item of the rule's desk whose sender matches the rule, all or nothing;
    // returns how many were routed.
    qint64 applyRoutingRuleToReception(const RoutingRule& rule);
    // Writes the message's whole workflow row; the message must be cached.
    void updateWorkflow(const QString& messageID, const CorrespondenceWorkflow& workflow);
    // All or nothing.
    void updateWorkflows(const QList<WorkflowUpdate>& updates);
    // Writes the message's workflow row as `change` makes it from the stored row (from `missing` when
    // the message has none), with no other write between the read and the write. Returns the row as
    // it was and as written.
    std::pair<CorrespondenceWorkflow, CorrespondenceWorkflow> changeWorkflow(const QString& messageID,
        const CorrespondenceWorkflow& missing,
        const std::function<CorrespondenceWorkflow(CorrespondenceWorkflow)>& change);
    // Deferred desk items whose reminder is at or before the time need action again; returns how many.
    qint64 wakeDueDeferredItems(const QDateTime& asOf);
    // "Waiting On" desk items answered by one of the messages (same account, same thread subject,
    // later date) need action again, all or nothing; returns the number of matches, one per pair.
    qint64 wakeWaitingOnMatchingReplies(const QList<EmailMessage>& incomingMessages);
    // The desk's counts, limited to the workspace when one is given.
    [[nodiscard]] DeskDashboardSnapshot loadDashboardSnapshot(
        const QString& deskID, const std::optional<QString>& workspaceID);

    // ---- Correspondence, message and thread queries ----

    // The pieces a search looks for, each as the prefix of a word: the runs of letters, marks and
    // digits of the query; everything else separates them, so no text of the user becomes syntax.
    [[nodiscard]] static QStringList searchPieces(const QString& query);
    // Newest first, without attachments; only messages that have a workflow row.
    [[nodiscard]] QList<EmailMessage> loadCorrespondence(const CorrespondenceQuery& query);
    // The folder's cached messages, newest first, without attachments. A search of punctuation only
    // finds nothing.
    [[nodiscard]] QList<EmailMessage> loadMessages(const QUuid& accountID, const QString& folderName,
        MessageFilter filter, const QString& searchQuery, qint64 limit);
    // The message with its attachments, or none when it is not cached.
    [[nodiscard]] std::optional<EmailMessage> loadMessageDetail(const QString& id);
    [[nodiscard]] qint64 unreadCount(const QUuid& accountID, const QString& folderName);
    // The message's conversation within its account, oldest first, at most 50, as summaries: without
    // bodies or attachments, which loadMessageDetail() reads for the one shown.
    [[nodiscard]] QList<EmailMessage> loadThreadMessages(const EmailMessage& message);

    // ---- Full-text index ----

    // Stored mail reaches the full-text index behind the store, so that storing it costs no indexing:
    // a thread of the cache indexes what is pending, in transactions of its own, once nothing was
    // stored for a moment, and at the latest about a second after it was stored. A search first
    // indexes what is still pending, so it never misses stored mail, and an open indexes what a
    // session that ended abruptly left. This indexes everything pending, now, on the caller's thread.
    void indexPendingText();

    // ---- Correspondents ----

    // The people whose name or address has a word starting with each word of `typed` (letter case and
    // accents aside), with the name the newest mail gave them (absent when none did), at most `limit`,
    // those the user wrote to most and most lately first: mail the user wrote counts more than mail
    // received, and older mail less. Reads the index of correspondents that storing mail keeps, never
    // the messages.
    [[nodiscard]] QList<EmailAddress> correspondents(const QString& typed, int limit);

private:
    void openAndMigrate(const QString& databasePath, const MailDatabaseOptions& options);
    void openConnection(const QString& databasePath, const MailDatabaseOptions& options);
    // Renames the damaged file and its companions aside, named with the date; returns its new path.
    static QString setDamagedFileAside(const QString& databasePath);
    // Throws damaged when a page of the local data cannot be read back whole.
    static void checkLocalData(SQLiteConnection& connection);
    // Opens a new cache at the path and carries over the local data from the copy kept apart, or
    // what can still be read from the damaged file kept at keptPath.
    void rebuildFrom(
        const QString& keptPath, const QString& databasePath, const MailDatabaseOptions& options);
    // Fills the new cache with the local data of the copy and of the damaged file (rebuild.keptPath,
    // when there is one), and says in rebuild what could not be.
    void carryOverLocalData(const QString& databasePath, CacheRebuild& rebuild);
    // For a cache found missing or empty while a copy of its local data is there.
    void restoreFromCopy(const QString& databasePath, const CacheUpgradeObserver& observer);
    // Brings the copy of the local data up to date and keeps it so with every write of this
    // connection; a copy SQLite cannot read whole is made anew.
    void keepLocalDataApart(const QString& databasePath);
    void migrate(const QString& databasePath, const MailDatabaseOptions& options);
    void upgradeSchema(const QString& databasePath, const MailDatabaseOptions& options);
    // upsertMessages() inside a transaction that the caller holds. The texts of the new messages are
    // left in uncommittedTexts_ for keepCommittedTexts().
    void writeMessages(const QList<EmailMessage>& messages, CorrespondenceEnvironment defaultEnvironment);
    // After the commit of writeMessages(): its messages' texts wait in memory for the index.
    void keepCommittedTexts();
    void replaceAttachments(const QList<EmailAttachment>& attachments, const QString& messageID);
    [[nodiscard]] QList<EmailAttachment> loadAttachments(const QString& messageID);
    void seedDefaultsIfNeeded();
    enum class KeyRest { anything, uidOnly };
    // Removes the bodies and full-text rows whose message key begins with the prefix, compared
    // exactly, and continues with anything or with a UID only.
    void deleteFullTextRows(const QString& keyPrefix, KeyRest rest);

    // Indexes the oldest pending messages, at most `limit`, in one transaction, with the lock held;
    // returns whether any remain.
    bool indexPendingChunk(qint64 limit);
    // The pending messages up to `last` whose texts wait in memory, by full-text rowid, taken off the
    // pending list for the caller to index them; the rest are read from the cache.
    QList<std::pair<qint64, const IndexedTexts*>> takeKeptTexts(qint64 last);
    // Forgets the texts kept for the rowid, if any.
    void forgetKeptTexts(qint64 rowid);
    // Wakes the indexing thread after a commit that left messages pending.
    void notePendingText();
    void runIndexer(std::stop_token stop);

    QString databasePath_;
    std::recursive_mutex mutex_;
    std::unique_ptr<SQLiteConnection> connection_;
    std::optional<CacheRebuild> rebuild_;
    bool fullCheckDue_ = false;
    // The last open was making the file smaller when it ended: this one does it again.
    bool compactionCutOff_ = false;
    // The texts of pending messages as the store had them, by full-text rowid, so that the index takes
    // them without reading the stored bodies back and decompressing them. A pending message missing
    // here (stored texts the store could not be sure of, a session that ended abruptly, more waiting
    // than keptTextsLimit) is read from the cache. Under mutex_, like the connection.
    std::map<qint64, IndexedTexts> keptTexts_;
    qsizetype keptTextsSize_ = 0;
    std::map<qint64, IndexedTexts> uncommittedTexts_;

    // When the thread indexes next: the first store it has not indexed yet, and the last store.
    std::mutex indexerMutex_;
    std::condition_variable_any indexerWake_;
    std::optional<std::chrono::steady_clock::time_point> pendingSince_;
    std::chrono::steady_clock::time_point lastStore_;
    // Last, so that it ends before the connection closes.
    std::jthread indexer_;
};

}  // namespace kaplo
