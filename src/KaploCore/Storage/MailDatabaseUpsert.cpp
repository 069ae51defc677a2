// The cache's folders and the message upsert: folder lists and counters, storing fetched batches
// with the routing of new mail, attachments, full-text rows, flags and deletions.

#include "Storage/MailDatabase.h"

#include "MIME/MIMEEngine.h"
#include "Models/CorrespondenceAnalyzer.h"
#include "Storage/Correspondents_p.h"
#include "Storage/MailDatabaseRows_p.h"

#include <algorithm>

namespace kaplo {

using namespace MailRows;

namespace {

// A message whose indexed texts a batch changed: what the index holds of it, which leaves it.
struct FullTextRemoval {
    qint64 rowid = 0;
    IndexedTexts before;
};

std::optional<qint64> bodiesRowid(SQLiteConnection& connection, const QString& key)
{
    Statement query = connection.prepare("SELECT fts_rowid FROM message_bodies WHERE message_key = ?;");
    query.bindAll(key);
    if (!query.step())
        return std::nullopt;
    return query.int64(0);
}

// A message's row as the cache holds it before a batch writes it.
struct CachedRow {
    std::optional<QString> threadID;
};

std::optional<CachedRow> cachedRow(SQLiteConnection& connection, const QString& key)
{
    Statement query = connection.prepare("SELECT thread_id FROM messages WHERE id = ?;");
    query.bindAll(key);
    if (!query.step())
        return std::nullopt;
    return CachedRow { query.text(0) };
}

std::optional<IndexedTexts> indexedTexts(SQLiteConnection& connection, qint64 rowid)
{
    Statement query = connection.prepare(
        "SELECT message_key, subject, sender, snippet, text_body FROM message_texts WHERE fts_rowid = ?;");
    query.bindAll(rowid);
    if (!query.step())
        return std::nullopt;
    return IndexedTexts { query.text(0, QString()), query.text(1, QString()), query.text(2, QString()),
        query.text(3, QString()), query.text(4, QString()) };
}

// The text the index reads of a message without a text body, kept only while it has none: the text
// of its HTML body, or else of the first bytes fetched with its summary.
std::optional<QString> indexedTextWithoutTextBody(const EmailMessage& message)
{
    if (message.textBody)
        return std::nullopt;
    if (message.htmlBody)
        return MIMEEngine::stripHTMLToText(*message.htmlBody);
    return message.previewText;
}

// A message synced again without a body keeps the one stored before. The index reads the text body,
// or else the text of the HTML body or of the summary's first bytes, which is therefore kept only
// while no text body is stored; a summary's text never replaces that of a stored HTML body.
// Returns the bodies' rowid, which is the message's full-text rowid.
qint64 storeBodies(SQLiteConnection& connection, const EmailMessage& message, const QString& key,
    const std::optional<QString>& htmlText, std::optional<qint64> rowid)
{
    if (rowid) {
        connection
            .prepare(R"SQL(
UPDATE message_bodies SET
    text_body = COALESCE(stored_body(?1), text_body),
    html_body = COALESCE(stored_body(?2), html_body),
    raw_headers = COALESCE(stored_body(?3), raw_headers),
    html_text = CASE WHEN COALESCE(?1, text_body) IS NOT NULL THEN NULL
                     WHEN ?2 IS NULL AND html_body IS NOT NULL THEN html_text
                     ELSE COALESCE(stored_body(?4), html_text) END
WHERE fts_rowid = ?5;)SQL")
            .bindAll(message.textBody, message.htmlBody, message.rawHeaders, htmlText, *rowid)
            .execute();
        return *rowid;
    }
    connection
        .prepare("INSERT INTO message_bodies (message_key, text_body, html_body, raw_headers, html_text) "
                 "VALUES (?, stored_body(?), stored_body(?), stored_body(?), stored_body(?));")
        .bindAll(key, message.textBody, message.htmlBody, message.rawHeaders, htmlText)
        .execute();
    return connection.lastInsertRowid();
}

// Whether the message waits for the full-text index, which then holds nothing of it.
bool pendingText(SQLiteConnection& connection, qint64 rowid)
{
    Statement query = connection.prepare("SELECT 1 FROM fulltext_pending WHERE fts_rowid = ?;");
    query.bindAll(rowid);
    return query.step();
}

// The texts of pending messages kept in memory for the index, in characters: enough for the mail of
// the few seconds that the index may run behind a sync (16 MB), and no more.
constexpr qsizetype keptTextsLimit = 8 * 1024 * 1024;

qsizetype sizeOf(const IndexedTexts& texts)
{
    return texts.key.size() + texts.subject.size() + texts.sender.size() + texts.snippet.size()
        + texts.body.size();
}

// Mail already cached keeps its whole workflow row; only a missing amount or reference is filled, and
// the message's date, which a row carried over from a damaged cache lacks until its message comes
// back. The rows go in the order they were staged, so that a message stored twice in a batch ends as
// its last copy says.
void writeStagedWorkflows(SQLiteConnection& connection)
{
    connection
        .prepare(R"SQL(
INSERT INTO correspondence_meta (
    message_id, desk_id, environment, tray_id, status, workspace_id, visibility,
    responsibility, assigned_member_id, assignee_name, reminder_date, status_note,
    extracted_amount, extracted_reference, event_date, updated_at, message_date
)
SELECT staged.*, (SELECT date FROM messages WHERE id = staged.message_id)
FROM temp.workflows_to_write AS staged WHERE true ORDER BY staged.rowid
ON CONFLICT(message_id) DO UPDATE SET
    message_date = excluded.message_date,
    extracted_amount = COALESCE(correspondence_meta.extracted_amount, excluded.extracted_amount),
    extracted_reference = COALESCE(correspondence_meta.extracted_reference, excluded.extracted_reference);)SQL")
        .execute();
    connection.exec("DELETE FROM temp.workflows_to_write;");
}

// The index reads nothing itself: it is told which texts leave it, exactly those it was given. SQLite
// flushes the full-text index at the start of every later write statement of a transaction that has
// written to it, so the whole batch is written here, after its rows.
void removeFullText(SQLiteConnection& connection, const QList<FullTextRemoval>& removals)
{
    Statement remove = connection.prepare(R"SQL(
INSERT INTO messages_fts (messages_fts, rowid, message_key, subject, sender, snippet, text_body)
VALUES ('delete', ?, ?, ?, ?, ?, ?);)SQL");
    for (const FullTextRemoval& removal : removals) {
        const IndexedTexts& before = removal.before;
        remove.bindAll(removal.rowid, before.key, before.subject, before.sender, before.snippet, before.body)
            .execute();
        remove.reset();
    }
}

}  // namespace

// ---- Folders ---------------------------------------------------------------------------------

void MailDatabase::saveFolders(
    const QList<MailboxFolder>& folders, const QUuid& accountID, const QSet<QString>& countedFolders)
{
    const std::scoped_lock lock(mutex_);
    WriteTransaction transaction(*connection_);

    QHash<QString, MailboxFolder> stored;
    for (const MailboxFolder& folder : loadFolders(accountID))
        stored.insert(folder.imapName, folder);
    QSet<QString> listed;
    for (const MailboxFolder& folder : folders)
        listed.insert(folder.imapName);

    for (const MailboxFolder& folder : std::as_const(stored)) {
        if (!listed.contains(folder.imapName))
            connection_->prepare("DELETE FROM folders WHERE id = ?;").bindAll(folder.id()).execute();
    }

    for (const MailboxFolder& folder : folders) {
        const std::optional<MailboxFolder> previous
            = stored.contains(folder.imapName) ? std::optional(stored.value(folder.imapName)) : std::nullopt;
        const bool counted = countedFolders.contains(folder.imapName);
        const auto countOrStored = [&](qint64 given, qint64 MailboxFolder::*field) {
            if (counted || given > 0)
                return given;
            return previous ? (*previous).*field : 0;
        };
        // A stored validity names the UIDs of the folder's cached messages. Only the folder sync, which
        // empties the folder when the server's validity differs, may replace it; until then the next
        // UID stays the one of that validity too.
        const bool keepsStoredValidity = previous && previous->uidValidity != 0;
        const bool sameValidity
            = !keepsStoredValidity || folder.uidValidity == 0 || folder.uidValidity == previous->uidValidity;
        const quint32 uidValidity = keepsStoredValidity ? previous->uidValidity : folder.uidValidity;
        const quint32 uidNext = folder.uidNext != 0 && sameValidity ? folder.uidNext
            : previous                                              ? previous->uidNext
                                                                    : 0;

        connection_
            ->prepare(
                R"SQL(
INSERT INTO folders (
    id, account_id, imap_name, display_name, delimiter, role,
    attributes_json, uid_validity, uid_next, total_count, unread_count, selectable
) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
ON CONFLICT(id) DO UPDATE SET
    display_name = excluded.display_name,
    delimiter = excluded.delimiter,
    role = excluded.role,
    attributes_json = excluded.attributes_json,
    uid_validity = excluded.uid_validity,
    uid_next = excluded.uid_next,
    total_count = excluded.total_count,
    unread_count = excluded.unread_count,
    selectable = excluded.selectable;)SQL")
            .bindAll(folder.id(), folder.accountID, folder.imapName, folder.displayName, folder.delimiter,
                toString(folder.role), jsonText(folder.attributes), uidValidity, uidNext,
                countOrStored(folder.totalCount, &MailboxFolder::totalCount),
                countOrStored(folder.unreadCount, &MailboxFolder::unreadCount), folder.selectable)
            .execute();
    }
    transaction.commit();
}

void MailDatabase::updateFolderSyncMetadata(const QUuid& accountID, const QString& folderName,
    quint32 uidValidity, quint32 uidNext, qint64 totalCount, qint64 unreadCount)
{
    const std::scoped_lock lock(mutex_);
    connection_
        ->prepare(R"SQL(
UPDATE folders SET
    uid_validity = ?,
    uid_next = ?,
    total_count = ?,
    unread_count = ?
WHERE account_id = ? AND imap_name = ?;)SQL")
        .bindAll(uidValidity, uidNext, totalCount, unreadCount, accountID, folderName)
        .execute();
}

qint64 MailDatabase::folderHighestModSeq(const QUuid& accountID, const QString& folderName)
{
    const std::scoped_lock lock(mutex_);
    Statement query
        = connection_->prepare("SELECT highest_mod_seq FROM folders WHERE account_id = ? AND imap_name = ?;");
    query.bindAll(accountID, folderName);
    return query.step() ? query.int64(0) : 0;
}

void MailDatabase::replaceFolderHighestModSeq(
    const QUuid& accountID, const QString& folderName, qint64 expected, qint64 modSeq)
{
    const std::scoped_lock lock(mutex_);
    connection_
        ->prepare("UPDATE folders SET highest_mod_seq = ? "
                  "WHERE account_id = ? AND imap_name = ? AND highest_mod_seq = ?;")
        .bindAll(modSeq, accountID, folderName, expected)
        .execute();
}

void MailDatabase::forgetFolderHighestModSeq(const QUuid& accountID, const QString& folderName)
{
    const std::scoped_lock lock(mutex_);
    connection_->prepare("UPDATE folders SET highest_mod_seq = 0 WHERE account_id = ? AND imap_name = ?;")
        .bindAll(accountID, folderName)
        .execute();
}

QList<MailboxFolder> MailDatabase::loadFolders(const QUuid& accountID)
{
    const std::scoped_lock lock(mutex_);
    Statement query = connection_->prepare(R"SQL(
SELECT account_id, imap_name, display_name, delimiter, role, attributes_json,
       uid_validity, uid_next, total_count, unread_count, selectable
FROM folders WHERE account_id = ?;)SQL");
    query.bindAll(accountID);
    QList<MailboxFolder> folders;
    while (query.step()) {
        if (query.isNull(1) || query.isNull(2))
            continue;
        folders.append(MailboxFolder {
            .accountID = accountID,
            .imapName = *query.text(1),
            .displayName = *query.text(2),
            .delimiter = query.text(3),
            .role = query.enumeration(4, FolderRole::custom),
            .attributes = decodeList<QString>(query.text(5)),
            .uidValidity = uint32From(query.int64(6)).value_or(0),
            .uidNext = uint32From(query.int64(7)).value_or(0),
            .totalCount = query.int64(8),
            .unreadCount = query.int64(9),
            .selectable = query.boolean(10),
        });
    }
    sortFolders(folders);
    return folders;
}

QSet<quint32> MailDatabase::cachedUIDs(const QUuid& accountID, const QString& folderName)
{
    const std::scoped_lock lock(mutex_);
    Statement query
        = connection_->prepare("SELECT uid FROM messages WHERE account_id = ? AND folder_name = ?;");
    query.bindAll(accountID, folderName);
    QSet<quint32> uids;
    while (query.step()) {
        if (const std::optional<quint32> uid = uint32From(query.int64(0)))
            uids.insert(*uid);
    }
    return uids;
}

QHash<quint32, QList<QString>> MailDatabase::cachedFlags(const QUuid& accountID, const QString& folderName)
{
    const std::scoped_lock lock(mutex_);
    Statement query = connection_->prepare(
        "SELECT uid, flags_json FROM messages WHERE account_id = ? AND folder_name = ?;");
    query.bindAll(accountID, folderName);
    QHash<quint32, QList<QString>> flags;
    while (query.step()) {
        if (const std::optional<quint32> uid = uint32From(query.int64(0)))
            flags.insert(*uid, decodeList<QString>(query.text(1)));
    }
    return flags;
}

void MailDatabase::clearFolderMessages(const QUuid& accountID, const QString& folderName)
{
    const std::scoped_lock lock(mutex_);
    WriteTransaction transaction(*connection_);
    deleteFullTextRows(
        accountText(accountID) + QStringLiteral("::") + folderName + QStringLiteral("::"), KeyRest::uidOnly);
    // Attachments and workflow rows go with their messages by the cascade.
    connection_->prepare("DELETE FROM messages WHERE account_id = ? AND folder_name = ?;")
        .bindAll(accountID, folderName)
        .execute();
    transaction.commit();
}

void MailDatabase::deleteMessages(
    const QUuid& accountID, const QString& folderName, const QList<quint32>& uids)
{
    if (uids.isEmpty())
        return;
    const std::scoped_lock lock(mutex_);
    WriteTransaction transaction(*connection_);
    // The bodies go first: their delete trigger reads the message row for the texts the index drops.
    Statement deleteBodies = connection_->prepare("DELETE FROM message_bodies WHERE message_key = ?;");
    Statement deleteMessage = connection_->prepare("DELETE FROM messages WHERE id = ?;");
    for (const quint32 uid : uids) {
        const QString key = messageKey(accountID, folderName, uid);
        deleteBodies.bindAll(key).execute();
        deleteBodies.reset();
        deleteMessage.bindAll(key).execute();
        deleteMessage.reset();
    }
    transaction.commit();
}

std::optional<QString> MailDatabase::rekeyMessage(
    const QString& messageID, const QString& folderName, quint32 uid)
{
    const std::scoped_lock lock(mutex_);
    WriteTransaction transaction(*connection_);
    std::optional<QUuid> accountID;
    {
        Statement owner = connection_->prepare("SELECT account_id FROM messages WHERE id = ?;");
        owner.bindAll(messageID);
        if (owner.step())
            accountID = owner.uuid(0);
    }
    if (!accountID)
        return std::nullopt;
    const QString newKey = messageKey(*accountID, folderName, uid);
    if (newKey == messageID)
        return newKey;
    connection_->prepare("DELETE FROM message_bodies WHERE message_key = ?;").bindAll(newKey).execute();
    connection_->prepare("DELETE FROM messages WHERE id = ?;").bindAll(newKey).execute();
    // The attachments and the workflow row point at the old key until their own update: the
    // references are checked at the commit.
    connection_->exec("PRAGMA defer_foreign_keys = ON;");
    connection_->prepare("UPDATE messages SET id = ?, folder_name = ?, uid = ? WHERE id = ?;")
        .bindAll(newKey, folderName, static_cast<qint64>(uid), messageID)
        .execute();
    connection_->prepare("UPDATE attachments SET message_id = ? WHERE message_id = ?;")
        .bindAll(newKey, messageID)
        .execute();
    connection_->prepare("UPDATE correspondence_meta SET message_id = ? WHERE message_id = ?;")
        .bindAll(newKey, messageID)
        .execute();
    connection_->prepare("UPDATE message_bodies SET message_key = ? WHERE message_key = ?;")
        .bindAll(newKey, messageID)
        .execute();
    transaction.commit();
    return newKey;
}

namespace {

// A blank Message-ID finds nothing: it would match every other message without one.
std::optional<QString> findableMessageID(const std::optional<QString>& messageID)
{
    if (!messageID || messageID->trimmed().isEmpty())
        return std::nullopt;
    return messageID->trimmed();
}

}  // namespace

void MailDatabase::rememberTrashOrigin(const QUuid& accountID, const QString& trashFolder,
    const std::optional<quint32>& trashUID, const std::optional<QString>& messageID,
    const QString& originalFolder)
{
    const std::scoped_lock lock(mutex_);
    Statement insert = connection_->prepare(R"SQL(
INSERT INTO trash_origins (account_id, trash_folder, trash_uid, message_id, original_folder, trashed_at)
VALUES (?, ?, ?, ?, ?, ?);)SQL");
    insert.bindAll(accountID, trashFolder);
    if (trashUID)
        insert.bind(3, static_cast<qint64>(*trashUID));
    else
        insert.bind(3, nullptr);
    insert.bind(4, findableMessageID(messageID));
    insert.bind(5, originalFolder);
    insert.bind(6, QDateTime::currentDateTimeUtc());
    insert.execute();
}

std::optional<QString> MailDatabase::trashOrigin(const QUuid& accountID, const QString& trashFolder,
    quint32 trashUID, const std::optional<QString>& messageID)
{
    const std::scoped_lock lock(mutex_);
    Statement query = connection_->prepare(R"SQL(
SELECT original_folder FROM trash_origins
WHERE account_id = ?1 AND trash_folder = ?2 AND (trash_uid = ?3 OR message_id = ?4)
ORDER BY trash_uid = ?3 DESC, trashed_at DESC LIMIT 1;)SQL");
    query.bindAll(accountID, trashFolder, static_cast<qint64>(trashUID), findableMessageID(messageID));
    if (!query.step())
        return std::nullopt;
    return query.text(0);
}

void MailDatabase::forgetTrashOrigin(const QUuid& accountID, const QString& trashFolder,
    const std::optional<quint32>& trashUID, const std::optional<QString>& messageID)
{
    const std::scoped_lock lock(mutex_);
    const std::optional<QString> findable = findableMessageID(messageID);
    Statement remove = connection_->prepare(R"SQL(
DELETE FROM trash_origins
WHERE account_id = ?1 AND trash_folder = ?2
  AND ((?3 IS NULL AND ?4 IS NULL) OR trash_uid = ?3 OR message_id = ?4);)SQL");
    remove.bindAll(accountID, trashFolder);
    if (trashUID)
        remove.bind(3, static_cast<qint64>(*trashUID));
    else
        remove.bind(3, nullptr);
    remove.bind(4, findable);
    remove.execute();
}

void MailDatabase::forgetTrashOriginsOfGoneMail(const QUuid& accountID, const QString& trashFolder,
    const QDateTime& recordedBefore, const std::function<bool(std::optional<quint32>)>& isGone)
{
    const std::scoped_lock lock(mutex_);
    QList<qint64> gone;
    {
        Statement query = connection_->prepare(R"SQL(
SELECT rowid, trash_uid FROM trash_origins WHERE account_id = ? AND trash_folder = ? AND trashed_at < ?;)SQL");
        query.bindAll(accountID, trashFolder, recordedBefore);
        while (query.step()) {
            const std::optional<quint32> uid
                = query.isNull(1) ? std::nullopt : std::optional(static_cast<quint32>(query.int64(1)));
            if (isGone(uid))
                gone.append(query.int64(0));
        }
    }
    if (gone.isEmpty())
        return;
    WriteTransaction transaction(*connection_);
    Statement remove = connection_->prepare("DELETE FROM trash_origins WHERE rowid = ?;");
    for (const qint64 rowid : gone) {
        remove.bindAll(rowid).execute();
        remove.reset();
    }
    transaction.commit();
}

QList<quint32> MailDatabase::handOverLocalCopies(const QUuid& accountID, const QString& folderName)
{
    const std::scoped_lock lock(mutex_);
    WriteTransaction transaction(*connection_);
    connection_
        ->prepare(R"SQL(
UPDATE correspondence_meta AS served SET
    desk_id = kept.desk_id, environment = kept.environment, tray_id = kept.tray_id, status = kept.status,
    workspace_id = kept.workspace_id, visibility = kept.visibility, responsibility = kept.responsibility,
    assigned_member_id = kept.assigned_member_id, assignee_name = kept.assignee_name,
    reminder_date = kept.reminder_date, status_note = kept.status_note, event_date = kept.event_date,
    updated_at = kept.updated_at
FROM messages AS server
JOIN messages AS local ON local.account_id = server.account_id AND local.folder_name = server.folder_name
                      AND local.message_id = server.message_id AND local.uid >= ?3
JOIN correspondence_meta AS kept ON kept.message_id = local.id
WHERE served.message_id = server.id AND served.environment = 'folder'
  AND server.account_id = ?1 AND server.folder_name = ?2 AND server.uid < ?3 AND server.message_id <> '';
)SQL")
        .bindAll(accountID, folderName, static_cast<qint64>(firstLocalUID))
        .execute();
    Statement query = connection_->prepare(R"SQL(
SELECT local.uid FROM messages AS local
WHERE local.account_id = ?1 AND local.folder_name = ?2 AND local.uid >= ?3 AND local.message_id <> ''
  AND EXISTS (SELECT 1 FROM messages AS server
              WHERE server.account_id = ?1 AND server.message_id = local.message_id
                AND server.folder_name = ?2 AND server.uid < ?3);
)SQL");
    query.bindAll(accountID, folderName, static_cast<qint64>(firstLocalUID));
    QList<quint32> uids;
    while (query.step()) {
        if (const std::optional<quint32> uid = uint32From(query.int64(0)))
            uids.append(*uid);
    }
    transaction.commit();
    return uids;
}

// ---- Message upsert --------------------------------------------------------------------------

void MailDatabase::upsertMessages(
    const QList<EmailMessage>& messages, CorrespondenceEnvironment defaultEnvironment)
{
    if (messages.isEmpty())
        return;
    const std::scoped_lock lock(mutex_);
    WriteTransaction transaction(*connection_);
    writeMessages(messages, defaultEnvironment);
    transaction.commit();
    keepCommittedTexts();
    notePendingText();
}

void MailDatabase::keepCommittedTexts()
{
    for (auto& [rowid, texts] : uncommittedTexts_) {
        const qsizetype size = sizeOf(texts);
        if (keptTextsSize_ + size > keptTextsLimit)
            break;
        forgetKeptTexts(rowid);
        keptTextsSize_ += size;
        keptTexts_.emplace(rowid, std::move(texts));
    }
    uncommittedTexts_.clear();
}

void MailDatabase::forgetKeptTexts(qint64 rowid)
{
    const auto kept = keptTexts_.find(rowid);
    if (kept == keptTexts_.end())
        return;
    keptTextsSize_ -= sizeOf(kept->second);
    keptTexts_.erase(kept);
}

void MailDatabase::writeMessages(
    const QList<EmailMessage>& messages, CorrespondenceEnvironment defaultEnvironment)
{
    QList<RoutingRule> rules;
    if (defaultEnvironment == CorrespondenceEnvironment::reception) {
        try {
            rules = loadRoutingRules();
        } catch (const MailDatabaseError&) {
            // Unreadable rules leave new mail unrouted; they never keep it out of the cache.
        }
    }

    // The row statements serve the whole batch; each message resets them. A new message's row is a
    // plain insert: the update of a cached one runs the message date's trigger, for which SQLite keeps
    // a copy of every page the statement changes until it ends.
    const QByteArray insertMessageSQL = R"SQL(
INSERT INTO messages (
    id, account_id, folder_name, uid, message_id, in_reply_to, references_json, thread_id,
    subject, sender_display, from_json, to_json, cc_json, date, snippet, is_read, is_flagged,
    is_answered, has_attachments, size_bytes, flags_json, body_loaded
) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))SQL";
    Statement insertMessage = connection_->prepare(insertMessageSQL + ';');
    Statement upsertMessage = connection_->prepare(insertMessageSQL + R"SQL(
ON CONFLICT(id) DO UPDATE SET
    message_id = COALESCE(excluded.message_id, messages.message_id),
    in_reply_to = COALESCE(excluded.in_reply_to, messages.in_reply_to),
    references_json = CASE WHEN excluded.references_json != '[]' THEN excluded.references_json ELSE messages.references_json END,
    thread_id = COALESCE(excluded.thread_id, messages.thread_id),
    subject = CASE WHEN excluded.subject != '' THEN excluded.subject ELSE messages.subject END,
    sender_display = excluded.sender_display,
    from_json = excluded.from_json,
    to_json = excluded.to_json,
    cc_json = excluded.cc_json,
    date = excluded.date,
    snippet = CASE WHEN excluded.snippet != '' THEN excluded.snippet ELSE messages.snippet END,
    is_read = excluded.is_read,
    is_flagged = excluded.is_flagged,
    is_answered = excluded.is_answered,
    has_attachments = MAX(messages.has_attachments, excluded.has_attachments),
    size_bytes = MAX(messages.size_bytes, excluded.size_bytes),
    flags_json = excluded.flags_json,
    body_loaded = MAX(messages.body_loaded, excluded.body_loaded);)SQL");
    // The batch's workflow rows wait in a table of this connection and go into the cache in one
    // statement after the messages (writeStagedWorkflows()): the triggers that keep the counts and
    // dates make SQLite keep a copy of every page a statement changes until it ends, once per batch
    // instead of once per message.
    Statement stageWorkflow = connection_->prepare(
        "INSERT INTO temp.workflows_to_write VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);");
    // A message waits for the full-text index when it is new, or when its texts changed: the index then
    // lets go of its old texts at once and takes the new ones behind the store.
    Statement markPending
        = connection_->prepare("INSERT OR IGNORE INTO fulltext_pending (fts_rowid) VALUES (?);");
    uncommittedTexts_.clear();
    QList<FullTextRemoval> fullTextRemovals;
    CorrespondentTally correspondents(*connection_);
    for (const EmailMessage& message : messages) {
        const QString key = message.id();
        const QString sender = senderDisplay(message.from);
        const std::optional<qint64> knownRowid = bodiesRowid(*connection_, key);
        std::optional<IndexedTexts> before;
        if (knownRowid && !pendingText(*connection_, *knownRowid))
            before = indexedTexts(*connection_, *knownRowid);
        const std::optional<CachedRow> cached = cachedRow(*connection_, key);
        Statement& writeRow = cached ? upsertMessage : insertMessage;
        writeRow
            .bindAll(key, message.accountID, message.folderName, message.uid, message.messageID,
                message.inReplyTo, jsonText(message.references),
                linkThread(*connection_, message, key, cached ? cached->threadID : std::nullopt),
                message.subject, sender, jsonText(message.from), jsonText(message.to), jsonText(message.cc),
                message.date, message.snippet, message.isRead, message.isFlagged, message.isAnswered,
                message.hasAttachments, message.sizeBytes, jsonText(message.flags), message.bodyLoaded)
            .execute();
        writeRow.reset();
        const std::optional<QString> htmlText = indexedTextWithoutTextBody(message);
        const qint64 rowid = storeBodies(*connection_, message, key, htmlText, knownRowid);
        // A new message's stored texts are the ones bound here, unless its subject or snippet is empty,
        // where a message row left without its bodies would keep its own: then the index reads them.
        if (!knownRowid && !message.subject.isEmpty() && !message.snippet.isEmpty())
            uncommittedTexts_.insert_or_assign(rowid,
                IndexedTexts { key, message.subject, sender, message.snippet,
                    message.textBody ? *message.textBody : htmlText.value_or(QString()) });
        else
            forgetKeptTexts(rowid);
        // A message counts for its people once, when first stored, not at every sync of its flags.
        if (!knownRowid)
            correspondents.add(
                message.accountID, message.folderName, message.from, message.to + message.cc, message.date);
        // A message synced again usually brings the same texts: then the index keeps what it has,
        // sparing it the removal and re-insertion of every word.
        const bool textsChanged = before && indexedTexts(*connection_, rowid) != before;
        if (textsChanged)
            fullTextRemovals.append({ rowid, *before });
        if (!knownRowid || textsChanged) {
            markPending.bindAll(rowid).execute();
            markPending.reset();
        }

        const CorrespondenceAnalysis analysis
            = CorrespondenceAnalyzer::analyze(message.subject, message.snippet, message.textBody);
        CorrespondenceWorkflow workflow = message.workflow;
        const auto rule = std::find_if(rules.cbegin(), rules.cend(), [&](const RoutingRule& candidate) {
            return candidate.deskID == workflow.deskID && candidate.matches(message.from);
        });
        if (rule != rules.cend()) {
            workflow.environment = rule->targetEnvironment;
            workflow.trayID = rule->targetTrayID;
            if (rule->targetWorkspaceID)
                workflow.workspaceID = rule->targetWorkspaceID;
            workflow.status = WorkflowStatus::actionRequired;
        }
        if (!workflow.extractedAmount)
            workflow.extractedAmount = analysis.extractedAmount;
        if (!workflow.extractedReference)
            workflow.extractedReference = analysis.extractedReference;

        bindWorkflowRow(stageWorkflow, key, workflow);
        stageWorkflow.execute();
        stageWorkflow.reset();

        if (message.bodyLoaded)
            replaceAttachments(message.attachments, key);
    }
    writeStagedWorkflows(*connection_);
    removeFullText(*connection_, fullTextRemovals);
    correspondents.write(*connection_);
}

void MailDatabase::replaceAttachments(const QList<EmailAttachment>& attachments, const QString& messageID)
{
    connection_->prepare("DELETE FROM attachments WHERE message_id = ?;").bindAll(messageID).execute();
    if (attachments.isEmpty())
        return;
    Statement insert = connection_->prepare(R"SQL(
INSERT INTO attachments (id, message_id, filename, mime_type, size_bytes, content_id, is_inline, data)
VALUES (?, ?, ?, ?, ?, ?, ?, ?);)SQL");
    for (const EmailAttachment& attachment : attachments) {
        insert
            .bindAll(attachment.id, messageID, attachment.filename, attachment.mimeType, attachment.sizeBytes,
                attachment.contentID, attachment.isInline, attachment.data)
            .execute();
        insert.reset();
    }
}

void MailDatabase::updateFlags(
    const QUuid& accountID, const QString& folderName, const QHash<quint32, QList<QString>>& uidFlags)
{
    if (uidFlags.isEmpty())
        return;
    const std::scoped_lock lock(mutex_);
    WriteTransaction transaction(*connection_);
    Statement update = connection_->prepare(R"SQL(
UPDATE messages SET
    is_read = ?,
    is_flagged = ?,
    is_answered = ?,
    flags_json = ?
WHERE id = ?;)SQL");
    for (auto entry = uidFlags.cbegin(); entry != uidFlags.cend(); ++entry) {
        QSet<QString> lowered;
        for (const QString& flag : entry.value())
            lowered.insert(flag.toLower());
        update
            .bindAll(lowered.contains(QStringLiteral("\\seen")),
                lowered.contains(QStringLiteral("\\flagged")), lowered.contains(QStringLiteral("\\answered")),
                jsonText(entry.value()), messageKey(accountID, folderName, entry.key()))
            .execute();
        update.reset();
    }
    transaction.commit();
}

}  // namespace kaplo
