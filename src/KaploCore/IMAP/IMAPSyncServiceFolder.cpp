// Reading mail into the cache: the incremental folder sync, older mail on demand and full bodies.

#include "IMAP/IMAPSyncService.h"

#include "IMAP/IMAPError.h"
#include "IMAP/IMAPSyncService_p.h"
#include "Storage/MailDatabase.h"

#include <QElapsedTimer>
#include <QSet>

#include <algorithm>
#include <functional>
#include <utility>

namespace kaplo {

namespace {

// One FETCH command each: a first sync of 150 messages costs five commands, sent while the slice
// before is stored.
constexpr qsizetype kSummarySliceSize = 35;
// While slices stream in, the cache commits on time rather than once a slice: a commit writes every
// index page its messages touched, so a few large commits cost far less than many small ones, and the
// list still shows new mail several times a second. The first slice is stored at once, and so is the
// last, a single new message too.
constexpr qint64 kCommitIntervalMs = 250;
// The newest messages of a folder are the ones opened next; their bodies are fetched during the sync.
constexpr qint64 kPrefetchedBodies = 12;
// The older cached messages whose flags one sync reads again on a server that cannot say which changed
// (no CONDSTORE): one short command and answer, and a folder of 10,000 messages is read through in 34
// syncs, about three hours at the app's sync every five minutes.
constexpr qsizetype kFlagRefreshSliceSize = 300;

// A folder not listed yet is taken for the inbox, whose mail a first sync may bring before the list.
CorrespondenceEnvironment defaultEnvironment(const std::optional<MailboxFolder>& folder)
{
    return folder ? arrivalEnvironment(folder->role) : CorrespondenceEnvironment::reception;
}

std::optional<MailboxFolder> cachedFolder(const QList<MailboxFolder>& folders, const QString& imapName)
{
    const auto found = std::find_if(folders.cbegin(), folders.cend(),
        [&](const MailboxFolder& folder) { return folder.imapName == imapName; });
    return found == folders.cend() ? std::nullopt : std::optional(*found);
}

// Whether the session can still be trusted with the next command: a refusal or an odd reply leaves it
// in step, a time-out or a broken stream does not.
bool sessionStillUsable(const IMAPError& error)
{
    return error.code() == IMAPError::Code::commandFailed || error.code() == IMAPError::Code::protocolError;
}

// The server's wording of flags is kept as it is, so any difference is a change.
QHash<quint32, QList<QString>> changedFlags(
    const QHash<quint32, QList<QString>>& serverFlags, const QHash<quint32, QList<QString>>& cachedFlags)
{
    QHash<quint32, QList<QString>> changed;
    for (auto entry = serverFlags.cbegin(); entry != serverFlags.cend(); ++entry) {
        const auto cached = cachedFlags.constFind(entry.key());
        if (cached != cachedFlags.cend() && *cached != entry.value())
            changed.insert(entry.key(), entry.value());
    }
    return changed;
}

// Whether the folder is as the last complete sync left it. A server with QRESYNC raises a folder's
// HIGHESTMODSEQ with every change, new messages and expunges included (RFC 7162, section 3.2), so the
// same number as the one stored after that sync, with the same validity and next UID, means that
// nothing happened since. Plain CONDSTORE does not promise that of expunges.
bool unchangedSinceLastSync(const IMAPConnection& connection, const std::optional<MailboxFolder>& folder,
    const IMAPFolderSelection& selection, qint64 storedModSeq)
{
    return folder && connection.supportsCapability(QStringLiteral("QRESYNC")) && storedModSeq != 0
        && selection.highestModSeq == storedModSeq && selection.uidValidity == folder->uidValidity
        && selection.uidNext == folder->uidNext;
}

// The HIGHESTMODSEQ to ask for flag changes since, when the server can say which flags changed since
// the last complete sync; none when the flags have to be read message by message.
std::optional<qint64> flagsChangedSince(
    const IMAPFolderSelection& selection, qint64 storedModSeq, bool validityChanged)
{
    if (validityChanged || storedModSeq == 0 || selection.highestModSeq < storedModSeq)
        return std::nullopt;
    return storedModSeq;
}

// What a sync does to the cache's copy of a folder.
struct FolderChanges {
    // Cached UIDs that the server no longer has.
    QList<quint32> vanished;
    // UIDs of the window to fetch summaries of, newest first.
    QList<quint32> newUIDs;
    // Cached UIDs of the window whose flags are to be read, unless the server reported them already.
    QList<quint32> knownUIDs;
    std::optional<QHash<quint32, QList<QString>>> reportedFlags;
    qint64 totalServerCount = 0;
    // Whether the sync found the UID gone from the server (cached or not).
    std::function<bool(quint32)> isGone;
};

// The changes found by reading every UID of the folder: what a server without QRESYNC allows.
// A local copy (a sent message whose APPEND failed or was not asked for) was never on the server: it
// stays until the server's own copy is cached.
FolderChanges changesFoundBySearch(
    IMAPConnection& connection, const QHash<quint32, QList<QString>>& cachedFlags, qsizetype windowSize)
{
    const QList<quint32> serverUIDs = connection.searchAllUIDs();
    const QSet<quint32> onServer(serverUIDs.cbegin(), serverUIDs.cend());
    FolderChanges changes;
    for (auto entry = cachedFlags.cbegin(); entry != cachedFlags.cend(); ++entry) {
        if (!onServer.contains(entry.key()) && !isLocalUID(entry.key()))
            changes.vanished.append(entry.key());
    }
    const qsizetype windowStart = std::max<qsizetype>(0, serverUIDs.size() - windowSize);
    for (qsizetype index = serverUIDs.size() - 1; index >= windowStart; --index) {
        const quint32 uid = serverUIDs[index];
        (cachedFlags.contains(uid) ? changes.knownUIDs : changes.newUIDs).append(uid);
    }
    changes.totalServerCount = serverUIDs.size();
    changes.isGone = [onServer](quint32 uid) { return !onServer.contains(uid); };
    return changes;
}

// Sorted by their first UID, overlapping and adjacent ranges joined.
QList<IMAPUIDRange> joinedRanges(QList<IMAPUIDRange> ranges)
{
    std::sort(ranges.begin(), ranges.end(),
        [](const IMAPUIDRange& left, const IMAPUIDRange& right) { return left.first < right.first; });
    QList<IMAPUIDRange> joined;
    for (const IMAPUIDRange& range : ranges) {
        if (!joined.isEmpty() && quint64(range.first) <= quint64(joined.last().last) + 1)
            joined.last().last = std::max(joined.last().last, range.last);
        else
            joined.append(range);
    }
    return joined;
}

bool inRanges(const QList<IMAPUIDRange>& joined, quint32 uid)
{
    const auto after = std::upper_bound(joined.cbegin(), joined.cend(), uid,
        [](quint32 value, const IMAPUIDRange& range) { return value < range.first; });
    return after != joined.cbegin() && uid <= std::prev(after)->last;
}

// The changes the server reported in answer to the QRESYNC parameters: the expunged UIDs and every
// message changed or added since, so that no command has to read the whole folder. New messages are
// those of the reported ones that the cache lacks; the newest `windowSize` of them are fetched.
FolderChanges changesReportedBySelection(const IMAPFolderSelection& selection,
    const QHash<quint32, QList<QString>>& cachedFlags, qsizetype windowSize)
{
    FolderChanges changes;
    const QList<IMAPUIDRange> expunged = joinedRanges(selection.vanished);
    if (!expunged.isEmpty()) {
        for (auto entry = cachedFlags.cbegin(); entry != cachedFlags.cend(); ++entry) {
            if (!isLocalUID(entry.key()) && inRanges(expunged, entry.key()))
                changes.vanished.append(entry.key());
        }
    }
    for (auto entry = selection.changedFlags.cbegin(); entry != selection.changedFlags.cend(); ++entry) {
        if (!cachedFlags.contains(entry.key()))
            changes.newUIDs.append(entry.key());
    }
    std::sort(changes.newUIDs.begin(), changes.newUIDs.end(), std::greater<>());
    changes.newUIDs = changes.newUIDs.first(std::min(changes.newUIDs.size(), windowSize));
    changes.reportedFlags = selection.changedFlags;
    changes.totalServerCount = selection.exists;
    changes.isGone = [expunged](quint32 uid) { return inRanges(expunged, uid); };
    return changes;
}

// The cached server UIDs outside the window that are still on the server, ascending.
QList<quint32> olderCachedUIDs(
    const QHash<quint32, QList<QString>>& cachedFlags, const FolderChanges& changes)
{
    QSet<quint32> excluded(changes.knownUIDs.cbegin(), changes.knownUIDs.cend());
    excluded.unite(QSet<quint32>(changes.vanished.cbegin(), changes.vanished.cend()));
    QList<quint32> older;
    for (auto entry = cachedFlags.cbegin(); entry != cachedFlags.cend(); ++entry) {
        if (!isLocalUID(entry.key()) && !excluded.contains(entry.key()))
            older.append(entry.key());
    }
    std::sort(older.begin(), older.end());
    return older;
}

// What the cache keeps of mail the server no longer has goes with the sync: workflow rows carried over
// from a damaged cache, which wait for their messages, and where trashed messages came from. An origin
// recorded after the sync began may name a message the sync could not see yet.
void forgetWhatGoneMailLeft(MailDatabase& database, const IMAPAccount& account, const QString& folderName,
    const FolderChanges& changes, const QDateTime& syncStarted)
{
    QList<quint32> gone;
    for (const quint32 uid : database.uidsAwaitingTheirMessage(account.id, folderName)) {
        if (changes.isGone(uid))
            gone.append(uid);
    }
    database.forgetWorkflowsAwaiting(account.id, folderName, gone);
    const bool isEmpty = changes.totalServerCount == 0;
    database.forgetTrashOriginsOfGoneMail(account.id, folderName, syncStarted,
        [&](std::optional<quint32> uid) { return isEmpty || (uid && changes.isGone(*uid)); });
}

}  // namespace

QList<quint32> IMAPSyncService::nextFlagRefreshSlice(
    const IMAPAccount& account, const QString& folderName, const QList<quint32>& olderUIDs)
{
    std::lock_guard lock(flagRefreshMutex_);
    quint32& resumeAfter = flagRefreshResumeAfter_[std::pair(account.id, folderName)];
    SyncMessages::RotationSlice slice
        = SyncMessages::nextRotationSlice(olderUIDs, resumeAfter, kFlagRefreshSliceSize);
    resumeAfter = slice.resumeAfter;
    return slice.uids;
}

// A sent message's local copy goes once the server's copy is cached, since it would show it twice, and
// leaves it its place on the desk or in the cabinet; a message moved here whose move's answer was lost
// gets its workflow row; items waiting until now wake.
void IMAPSyncService::tidyAfterFolderSync(
    const IMAPAccount& account, const QString& folderName, const QDateTime& syncStarted)
{
    database_->deleteMessages(account.id, folderName, database_->handOverLocalCopies(account.id, folderName));
    (void)database_->carryOverMovedWorkflows(account.id, folderName, syncStarted);
    try {
        database_->wakeDueDeferredItems(QDateTime::currentDateTimeUtc());
    } catch (const MailError&) {
    }
}

bool IMAPSyncService::hasOlderMessages(
    const IMAPAccount& account, const QString& folderName, qint64 totalServerCount)
{
    const QSet<quint32> cached = database_->cachedUIDs(account.id, folderName);
    return std::count_if(cached.cbegin(), cached.cend(), [](quint32 uid) { return !isLocalUID(uid); })
        < totalServerCount;
}

qint64 IMAPSyncService::storeSummaries(IMAPConnection& connection, const IMAPAccount& account,
    const QString& folderName, CorrespondenceEnvironment environment, const QList<quint32>& uids,
    const std::function<void(const QList<EmailMessage>&)>& afterSlice)
{
    QList<QList<quint32>> slices;
    for (qsizetype start = 0; start < uids.size(); start += kSummarySliceSize)
        slices.append(uids.mid(start, kSummarySliceSize));
    qint64 stored = 0;
    QList<EmailMessage> waiting;
    QElapsedTimer sinceCommit;
    const auto commit = [&] {
        // UIDs the server no longer has come back empty; they are asked for again next time.
        if (waiting.isEmpty())
            return;
        const QList<EmailMessage> batch = std::exchange(waiting, {});
        database_->upsertMessages(batch, environment);
        sinceCommit.start();
        stored += batch.size();
        if (afterSlice)
            afterSlice(batch);
    };
    try {
        connection.fetchSummarySlices(slices, [&](QList<IMAPFetchedMessage>&& fetched) {
            for (const IMAPFetchedMessage& summary : fetched)
                waiting.append(SyncMessages::buildSummaryMessage(summary, account, folderName, environment));
            if (!sinceCommit.isValid() || sinceCommit.elapsed() >= kCommitIntervalMs)
                commit();
        });
    } catch (...) {
        // What arrived before the failure is kept, as it would have been slice by slice.
        commit();
        throw;
    }
    commit();
    return stored;
}

FolderSyncResult IMAPSyncService::syncFolder(const IMAPAccount& account, const QString& folderName,
    qsizetype windowSize, const BatchSavedCallback& onBatchSaved)
{
    Q_ASSERT(windowSize >= 0);
    const QDateTime syncStarted = QDateTime::currentDateTimeUtc();
    IMAPSession session = openSession(account);
    const std::optional<MailboxFolder> folder = cachedFolder(database_->loadFolders(account.id), folderName);
    const CorrespondenceEnvironment environment = defaultEnvironment(folder);
    const quint32 storedValidity = folder ? folder->uidValidity : 0;
    const qint64 storedModSeq = folder ? database_->folderHighestModSeq(account.id, folderName) : 0;
    const IMAPFolderSelection selection
        = session->selectFolder(folderName, true, IMAPKnownFolderState { storedValidity, storedModSeq });
    // The server numbers the folder anew: cached UIDs may now name other messages.
    const bool validityChanged
        = storedValidity != 0 && selection.uidValidity != 0 && storedValidity != selection.uidValidity;
    if (!validityChanged && unchangedSinceLastSync(session.connection(), folder, selection, storedModSeq)) {
        FolderSyncResult result;
        result.folderName = folderName;
        result.totalServerCount = selection.exists;
        result.unreadCount = folder->unreadCount;
        tidyAfterFolderSync(account, folderName, syncStarted);
        prefetchNewestBodies(session.connection(), account, folderName);
        session.close();
        result.hasOlderMessages = hasOlderMessages(account, folderName, result.totalServerCount);
        return result;
    }
    if (validityChanged)
        database_->clearFolderMessages(account.id, folderName);

    const QHash<quint32, QList<QString>> cachedFlags = database_->cachedFlags(account.id, folderName);
    const qsizetype window = std::max<qsizetype>(windowSize, 0);
    const FolderChanges changes = folder && selection.resynchronized
        ? changesReportedBySelection(selection, cachedFlags, window)
        : changesFoundBySearch(session.connection(), cachedFlags, window);
    database_->deleteMessages(account.id, folderName, changes.vanished);
    forgetWhatGoneMailLeft(*database_, account, folderName, changes, syncStarted);

    FolderSyncResult result;
    result.folderName = folderName;
    result.removedCount = changes.vanished.size();
    result.totalServerCount = changes.totalServerCount;
    result.addedCount = storeSummaries(session.connection(), account, folderName, environment,
        changes.newUIDs, [&](const QList<EmailMessage>& slice) {
            try {
                database_->wakeWaitingOnMatchingReplies(slice);
            } catch (const MailError&) {
                // Waking answered items is a courtesy; the slice is stored either way.
            }
            for (const EmailMessage& message : slice) {
                if (!message.isRead
                    && (!result.newestAddedMessage || message.date > result.newestAddedMessage->date))
                    result.newestAddedMessage = message;
            }
            if (onBatchSaved)
                onBatchSaved();
        });

    tidyAfterFolderSync(account, folderName, syncStarted);

    // Only what changed is written, so that a sync with nothing new leaves the cache untouched. Mail
    // outside the window, loaded as older mail, needs its flags kept too.
    if (changes.reportedFlags) {
        database_->updateFlags(account.id, folderName, changedFlags(*changes.reportedFlags, cachedFlags));
    } else if (const std::optional<qint64> since
        = flagsChangedSince(selection, storedModSeq, validityChanged)) {
        database_->updateFlags(
            account.id, folderName, changedFlags(session->fetchFlagsChangedSince(*since), cachedFlags));
    } else {
        const QList<quint32> uids = changes.knownUIDs
            + nextFlagRefreshSlice(account, folderName, olderCachedUIDs(cachedFlags, changes));
        if (!uids.isEmpty())
            database_->updateFlags(
                account.id, folderName, changedFlags(session->fetchFlags(uids), cachedFlags));
    }

    std::optional<IMAPFolderStatus> status;
    try {
        status = session->fetchFolderStatus(folderName);
    } catch (const IMAPError&) {
    } catch (const SocketTransportError&) {
    }
    const qint64 cachedUnread = database_->unreadCount(account.id, folderName);
    const qint64 totalCount = status ? status->messages : selection.exists;
    result.unreadCount = status ? status->unseen : cachedUnread;
    const bool countersChanged = folder
        && (folder->uidValidity != selection.uidValidity || folder->uidNext != selection.uidNext
            || folder->totalCount != totalCount || folder->unreadCount != result.unreadCount);
    if (countersChanged)
        database_->updateFolderSyncMetadata(
            account.id, folderName, selection.uidValidity, selection.uidNext, totalCount, result.unreadCount);
    // The number as EXAMINE saw it: whatever changed since is for the next sync to ask about. Counters
    // that are the cache's guess, without the server's STATUS, must not be taken for the server's by a
    // next sync that relies on the number.
    if (folder && status && selection.highestModSeq != storedModSeq)
        database_->replaceFolderHighestModSeq(account.id, folderName, storedModSeq, selection.highestModSeq);

    prefetchNewestBodies(session.connection(), account, folderName);
    session.close();
    result.hasOlderMessages = hasOlderMessages(account, folderName, result.totalServerCount);
    return result;
}

void IMAPSyncService::prefetchNewestBodies(
    IMAPConnection& connection, const IMAPAccount& account, const QString& folderName)
{
    for (const EmailMessage& message :
        database_->loadMessages(account.id, folderName, MessageFilter::all, QString(), kPrefetchedBodies)) {
        if (message.bodyLoaded)
            continue;
        try {
            const QByteArray raw = connection.fetchFullMessage(message.uid);
            database_->upsertMessages(
                { SyncMessages::mergeFullBody(message, MIMEEngine::parseMessage(raw, message.date)) },
                CorrespondenceEnvironment::reception);
        } catch (const IMAPError& error) {
            if (!sessionStillUsable(error))
                return;
        } catch (const SocketTransportError&) {
            return;
        } catch (const MailError&) {
            // A body the cache cannot take is fetched again next time.
        }
    }
}

qint64 IMAPSyncService::loadOlderMessages(
    const IMAPAccount& account, const QString& folderName, qsizetype batchLimit)
{
    Q_ASSERT(batchLimit >= 0);
    IMAPSession session = openSession(account);
    (void)session->selectFolder(folderName, true);
    const QList<quint32> serverUIDs = session->searchAllUIDs();
    const QSet<quint32> cached = database_->cachedUIDs(account.id, folderName);
    QList<quint32> missing;
    for (qsizetype index = serverUIDs.size() - 1; index >= 0 && missing.size() < batchLimit; --index) {
        if (!cached.contains(serverUIDs[index]))
            missing.append(serverUIDs[index]);
    }
    const CorrespondenceEnvironment environment
        = defaultEnvironment(cachedFolder(database_->loadFolders(account.id), folderName));
    const qint64 stored = storeSummaries(session.connection(), account, folderName, environment, missing, {});
    session.close();
    return stored;
}

qint64 IMAPSyncService::searchOnServer(const IMAPAccount& account, const QString& query, qsizetype limit,
    const std::function<void(const QList<EmailMessage>&)>& onStored)
{
    const QStringList pieces = MailDatabase::searchPieces(query);
    if (pieces.isEmpty())
        return 0;
    IMAPSession session = openSession(account);
    qint64 stored = 0;
    for (const MailboxFolder& folder : database_->loadFolders(account.id)) {
        if (!folder.selectable)
            continue;
        if (stored >= limit)
            break;
        (void)session->selectFolder(folder.imapName, true);
        const QList<quint32> found = session->searchUIDsContainingAll(pieces);
        const QSet<quint32> cached = database_->cachedUIDs(account.id, folder.imapName);
        QList<quint32> missing;
        for (qsizetype index = found.size() - 1; index >= 0 && stored + missing.size() < limit; --index) {
            if (!cached.contains(found[index]))
                missing.append(found[index]);
        }
        stored += storeSummaries(session.connection(), account, folder.imapName,
            arrivalEnvironment(folder.role), missing, onStored);
    }
    session.close();
    return stored;
}

EmailMessage IMAPSyncService::loadFullMessage(const IMAPAccount& account, const EmailMessage& message)
{
    if (std::optional<EmailMessage> cached = database_->loadMessageDetail(message.id());
        cached && cached->bodyLoaded)
        return *cached;
    IMAPSession session = openSession(account);
    (void)session->selectFolder(message.folderName, true);
    const QByteArray raw = session->fetchFullMessage(message.uid);
    session.close();
    EmailMessage merged = SyncMessages::mergeFullBody(message, MIMEEngine::parseMessage(raw, message.date));
    database_->upsertMessages({ merged }, CorrespondenceEnvironment::reception);
    return merged;
}

QByteArray IMAPSyncService::fetchOriginalMessage(const IMAPAccount& account, const EmailMessage& message)
{
    IMAPSession session = openSession(account);
    (void)session->selectFolder(message.folderName, true);
    QByteArray raw = session->fetchFullMessage(message.uid);
    session.close();
    return raw;
}

}  // namespace kaplo
