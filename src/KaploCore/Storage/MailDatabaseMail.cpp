// The mail side of the cache: folders, the message upsert with routing of new mail, workflow
// updates, wake-ups, dashboard counts and the message, correspondence and thread queries.

#include "Storage/MailDatabase.h"

#include "MIME/MIMEEngine.h"
#include "Models/CorrespondenceAnalyzer.h"
#include "Storage/SQLiteConnection_p.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kaplo {

namespace {

QString accountText(const QUuid& id)
{
    return json::uuidText(id);
}

template <typename T> QString jsonText(const QList<T>& values)
{
    return QString::fromUtf8(QJsonDocument(json::encode(values).toArray()).toJson(QJsonDocument::Compact));
}

// An absent text or one that does not decode gives an empty list.
template <typename T> QList<T> decodeList(const std::optional<QString>& text)
{
    if (!text)
        return {};
    try {
        return json::decode<QList<T>>(json::parse(text->toUtf8()));
    } catch (const JsonDecodingError&) {
        return {};
    }
}

// UIDs, UID validities and next UIDs outside the unsigned 32-bit range come only from damaged rows.
std::optional<quint32> uint32From(qint64 stored)
{
    if (stored < 0 || stored > std::numeric_limits<quint32>::max())
        return std::nullopt;
    return static_cast<quint32>(stored);
}

double secondsSince1970(const QDateTime& time)
{
    return static_cast<double>(time.toMSecsSinceEpoch()) / 1000.0;
}

QString senderDisplay(const QList<EmailAddress>& from)
{
    QStringList parts;
    parts.reserve(from.size());
    for (const EmailAddress& address : from)
        parts.append(address.formatted());
    return parts.join(QStringLiteral(", "));
}

QString threadIdentifier(const EmailMessage& message)
{
    if (message.threadID)
        return *message.threadID;
    return MIMEEngine::computeThreadID(
        message.subject, message.messageID, message.inReplyTo, message.references);
}

// The sixteen columns of a workflow row, bound in column order.
void bindWorkflowRow(Statement& statement, const QString& messageID, const CorrespondenceWorkflow& workflow)
{
    statement.bindAll(messageID, workflow.deskID, toString(workflow.environment), workflow.trayID,
        toString(workflow.status), workflow.workspaceID, toString(workflow.visibility),
        toString(workflow.responsibility), workflow.assignedMemberID, workflow.assigneeName,
        workflow.reminderDate, workflow.statusNote, workflow.extractedAmount, workflow.extractedReference,
        workflow.eventDate, workflow.updatedAt);
}

constexpr const char* workflowInsertSQL
    = "INSERT INTO correspondence_meta (\n"
      "    message_id, desk_id, environment, tray_id, status, workspace_id, visibility,\n"
      "    responsibility, assigned_member_id, assignee_name, reminder_date, status_note,\n"
      "    extracted_amount, extracted_reference, event_date, updated_at\n"
      ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)\n";

// The workflow columns in row order, as the queries below read them from "cm".
constexpr const char* workflowColumns
    = "cm.desk_id, cm.environment, cm.tray_id, cm.status, cm.workspace_id, cm.visibility,\n"
      "cm.responsibility, cm.assigned_member_id, cm.assignee_name, cm.reminder_date, cm.status_note,\n"
      "cm.extracted_amount, cm.extracted_reference, cm.event_date, cm.updated_at";

// A missing row (all NULL through a left join) reads as the default workflow of the message date.
CorrespondenceWorkflow readWorkflow(const Statement& row, int first, const QDateTime& messageDate)
{
    return CorrespondenceWorkflow {
        .deskID = row.text(first, defaultDeskID),
        .environment = row.enumeration(first + 1, CorrespondenceEnvironment::reception),
        .trayID = row.text(first + 2),
        .status = row.enumeration(first + 3, WorkflowStatus::actionRequired),
        .workspaceID = row.text(first + 4),
        .visibility = row.text(first + 5) == QLatin1String("shared") ? CorrespondenceVisibility::sharedOnDesk
                                                                     : CorrespondenceVisibility::privateOnly,
        .responsibility = row.enumeration(first + 6, ResponsibilityScope::unassigned),
        .assignedMemberID = row.text(first + 7),
        .assigneeName = row.text(first + 8),
        .reminderDate = row.optionalTime(first + 9),
        .statusNote = row.text(first + 10),
        .extractedAmount = row.text(first + 11),
        .extractedReference = row.text(first + 12),
        .eventDate = row.optionalTime(first + 13),
        .updatedAt = row.isNull(first + 14) ? messageDate : row.time(first + 14),
    };
}

const QByteArray messageColumns
    = QByteArray(
          "m.id, m.account_id, m.folder_name, m.uid, m.message_id, m.in_reply_to, m.references_json, "
          "m.thread_id,\n"
          "m.subject, m.from_json, m.to_json, m.cc_json,\n"
          "m.date, m.snippet, m.is_read, m.is_flagged, m.is_answered, m.has_attachments, m.size_bytes,\n"
          "m.flags_json, m.body_loaded, m.text_body, m.html_body, m.raw_headers,\n")
    + workflowColumns;

constexpr int firstWorkflowColumn = 24;

// The pieces of a search: the runs of letters, marks and digits.
QStringList searchPieces(const QString& query)
{
    QStringList pieces;
    QString current;
    const auto flush = [&] {
        if (!current.isEmpty())
            pieces.append(std::exchange(current, QString()));
    };
    for (const char32_t codePoint : query.toUcs4()) {
        if (QChar::isLetterOrNumber(codePoint) || QChar::isMark(codePoint))
            current.append(QString::fromUcs4(&codePoint, 1));
        else
            flush();
    }
    flush();
    return pieces;
}

// Every piece is quoted as a full-text string before its prefix star, so words such as AND, OR, NOT
// or NEAR stay words: user text never becomes query syntax.
QString fullTextMatch(const QStringList& pieces)
{
    QStringList terms;
    terms.reserve(pieces.size());
    for (QString piece : pieces)
        terms.append(QLatin1Char('"') + piece.replace(QLatin1Char('"'), QStringLiteral("\"\""))
            + QStringLiteral("\"*"));
    return terms.join(QStringLiteral(" AND "));
}

// Fills the connection's search_hits table with the full-text rows that match; returns their number.
qint64 collectSearchHits(SQLiteConnection& connection, const QString& match)
{
    connection.exec("DELETE FROM temp.search_hits;");
    connection
        .prepare("INSERT INTO temp.search_hits (fts_rowid) SELECT rowid FROM messages_fts WHERE messages_fts "
                 "MATCH ?;")
        .bindAll(match)
        .execute();
    return connection.changes();
}

// From how many candidate rows on it is cheaper to walk the messages in date order until the page is
// full than to sort the candidates: about the square root of page size times message count.
qint64 broadListThreshold(SQLiteConnection& connection, qint64 limit)
{
    const qint64 messages = connection.scalarInt("SELECT IFNULL(MAX(rowid), 0) FROM messages;");
    if (limit <= 0 || limit >= messages)
        return std::numeric_limits<qint64>::max();
    return std::max<qint64>(limit, static_cast<qint64>(std::sqrt(static_cast<double>(limit) * messages)));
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
        const quint32 uidValidity = folder.uidValidity != 0 ? folder.uidValidity
            : previous                                      ? previous->uidValidity
                                                            : 0;
        const quint32 uidNext = folder.uidNext != 0 ? folder.uidNext : previous ? previous->uidNext : 0;

        connection_
            ->prepare(
                "INSERT INTO folders (\n"
                "    id, account_id, imap_name, display_name, delimiter, role,\n"
                "    attributes_json, uid_validity, uid_next, total_count, unread_count, selectable\n"
                ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)\n"
                "ON CONFLICT(id) DO UPDATE SET\n"
                "    display_name = excluded.display_name,\n"
                "    delimiter = excluded.delimiter,\n"
                "    role = excluded.role,\n"
                "    attributes_json = excluded.attributes_json,\n"
                "    uid_validity = CASE WHEN excluded.uid_validity > 0 THEN excluded.uid_validity ELSE "
                "folders.uid_validity END,\n"
                "    uid_next = CASE WHEN excluded.uid_next > 0 THEN excluded.uid_next ELSE folders.uid_next "
                "END,\n"
                "    total_count = excluded.total_count,\n"
                "    unread_count = excluded.unread_count,\n"
                "    selectable = excluded.selectable;")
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
        ->prepare("UPDATE folders SET\n"
                  "    uid_validity = ?,\n"
                  "    uid_next = ?,\n"
                  "    total_count = ?,\n"
                  "    unread_count = ?\n"
                  "WHERE account_id = ? AND imap_name = ?;")
        .bindAll(uidValidity, uidNext, totalCount, unreadCount, accountID, folderName)
        .execute();
}

QList<MailboxFolder> MailDatabase::loadFolders(const QUuid& accountID)
{
    const std::scoped_lock lock(mutex_);
    Statement query
        = connection_->prepare("SELECT account_id, imap_name, display_name, delimiter, role, "
                               "attributes_json,\n"
                               "       uid_validity, uid_next, total_count, unread_count, selectable\n"
                               "FROM folders WHERE account_id = ?;");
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
    Statement deleteFullText = connection_->prepare("DELETE FROM messages_fts_keys WHERE message_key = ?;");
    Statement deleteMessage = connection_->prepare("DELETE FROM messages WHERE id = ?;");
    for (const quint32 uid : uids) {
        const QString key = messageKey(accountID, folderName, uid);
        deleteFullText.bindAll(key).execute();
        deleteFullText.reset();
        deleteMessage.bindAll(key).execute();
        deleteMessage.reset();
    }
    transaction.commit();
}

// ---- Message upsert --------------------------------------------------------------------------

void MailDatabase::upsertMessages(
    const QList<EmailMessage>& messages, CorrespondenceEnvironment defaultEnvironment)
{
    if (messages.isEmpty())
        return;
    const std::scoped_lock lock(mutex_);
    WriteTransaction transaction(*connection_);

    QList<RoutingRule> rules;
    if (defaultEnvironment == CorrespondenceEnvironment::reception) {
        try {
            rules = loadRoutingRules();
        } catch (const MailDatabaseError&) {
            // Unreadable rules leave new mail unrouted; they never keep it out of the cache.
        }
    }

    // Both row statements serve the whole batch; each message resets them.
    Statement upsertMessage = connection_->prepare(
        "INSERT INTO messages (\n"
        "    id, account_id, folder_name, uid, message_id, in_reply_to, references_json, thread_id,\n"
        "    subject, sender_display, from_json, to_json, cc_json, date, snippet, is_read, "
        "is_flagged,\n"
        "    is_answered, has_attachments, size_bytes, flags_json,\n"
        "    body_loaded, text_body, html_body, raw_headers\n"
        ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)\n"
        "ON CONFLICT(id) DO UPDATE SET\n"
        "    message_id = COALESCE(excluded.message_id, messages.message_id),\n"
        "    in_reply_to = COALESCE(excluded.in_reply_to, messages.in_reply_to),\n"
        "    references_json = CASE WHEN excluded.references_json != '[]' THEN "
        "excluded.references_json ELSE messages.references_json END,\n"
        "    thread_id = COALESCE(excluded.thread_id, messages.thread_id),\n"
        "    subject = CASE WHEN excluded.subject != '' THEN excluded.subject ELSE messages.subject "
        "END,\n"
        "    sender_display = excluded.sender_display,\n"
        "    from_json = excluded.from_json,\n"
        "    to_json = excluded.to_json,\n"
        "    cc_json = excluded.cc_json,\n"
        "    date = excluded.date,\n"
        "    snippet = CASE WHEN excluded.snippet != '' THEN excluded.snippet ELSE messages.snippet "
        "END,\n"
        "    is_read = excluded.is_read,\n"
        "    is_flagged = excluded.is_flagged,\n"
        "    is_answered = excluded.is_answered,\n"
        "    has_attachments = MAX(messages.has_attachments, excluded.has_attachments),\n"
        "    size_bytes = MAX(messages.size_bytes, excluded.size_bytes),\n"
        "    flags_json = excluded.flags_json,\n"
        "    body_loaded = MAX(messages.body_loaded, excluded.body_loaded),\n"
        "    text_body = COALESCE(excluded.text_body, messages.text_body),\n"
        "    html_body = COALESCE(excluded.html_body, messages.html_body),\n"
        "    raw_headers = COALESCE(excluded.raw_headers, messages.raw_headers);");
    // Mail already cached keeps its whole workflow row; only a missing amount or reference is filled.
    Statement insertWorkflow = connection_->prepare(QByteArray(workflowInsertSQL)
        + "ON CONFLICT(message_id) DO UPDATE SET\n"
          "    extracted_amount = COALESCE(correspondence_meta.extracted_amount, "
          "excluded.extracted_amount),\n"
          "    extracted_reference = COALESCE(correspondence_meta.extracted_reference, "
          "excluded.extracted_reference);");
    for (const EmailMessage& message : messages) {
        const QString key = message.id();
        const QString sender = senderDisplay(message.from);
        upsertMessage
            .bindAll(key, message.accountID, message.folderName, message.uid, message.messageID,
                message.inReplyTo, jsonText(message.references), threadIdentifier(message), message.subject,
                sender, jsonText(message.from), jsonText(message.to), jsonText(message.cc), message.date,
                message.snippet, message.isRead, message.isFlagged, message.isAnswered,
                message.hasAttachments, message.sizeBytes, jsonText(message.flags), message.bodyLoaded,
                message.textBody, message.htmlBody, message.rawHeaders)
            .execute();
        upsertMessage.reset();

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

        bindWorkflowRow(insertWorkflow, key, workflow);
        insertWorkflow.execute();
        insertWorkflow.reset();

        if (message.bodyLoaded)
            replaceAttachments(message.attachments, key);
    }
    replaceFullTextRows(messages);
    transaction.commit();
}

void MailDatabase::replaceAttachments(const QList<EmailAttachment>& attachments, const QString& messageID)
{
    connection_->prepare("DELETE FROM attachments WHERE message_id = ?;").bindAll(messageID).execute();
    if (attachments.isEmpty())
        return;
    Statement insert = connection_->prepare("INSERT INTO attachments (id, message_id, filename, mime_type, "
                                            "size_bytes, content_id, is_inline, data)\n"
                                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?);");
    for (const EmailAttachment& attachment : attachments) {
        insert
            .bindAll(attachment.id, messageID, attachment.filename, attachment.mimeType, attachment.sizeBytes,
                attachment.contentID, attachment.isInline, attachment.data)
            .execute();
        insert.reset();
    }
}

void MailDatabase::replaceFullTextRows(const QList<EmailMessage>& messages)
{
    struct Row {
        qint64 rowid = 0;
        bool replaces = false;
        QString key;
        QString subject;
        QString sender;
        QString snippet;
        QString body;
    };
    // SQLite flushes the full-text index at the start of every later write statement of a
    // transaction that has written to it, so the key rows come first and the full-text writes of the
    // whole batch follow one another.
    QList<Row> rows;
    rows.reserve(messages.size());
    Statement existing
        = connection_->prepare("SELECT fts_rowid FROM messages_fts_keys WHERE message_key = ?;");
    Statement stored = connection_->prepare(
        "SELECT subject, sender, snippet, text_body FROM messages_fts WHERE rowid = ?;");
    Statement insertKey = connection_->prepare("INSERT INTO messages_fts_keys (message_key) VALUES (?);");
    for (const EmailMessage& message : messages) {
        Row row { 0, false, message.id(), message.subject, senderDisplay(message.from), message.snippet,
            QString() };
        if (message.textBody)
            row.body = *message.textBody;
        else if (message.htmlBody)
            row.body = MIMEEngine::stripHTMLToText(*message.htmlBody);

        // A message keeps the full-text rowid its key was given first; the old row is replaced in place.
        existing.bindAll(row.key);
        const bool known = existing.step();
        row.rowid = known ? existing.int64(0) : 0;
        existing.reset();
        if (known) {
            row.replaces = true;
            // A message synced again usually brings the same texts: then its row stays as it is,
            // which spares the index the removal and re-insertion of every word.
            stored.bindAll(row.rowid);
            const bool unchanged = stored.step() && stored.text(0) == row.subject
                && stored.text(1) == row.sender && stored.text(2) == row.snippet
                && stored.text(3) == row.body;
            stored.reset();
            if (unchanged)
                continue;
        } else {
            insertKey.bindAll(row.key).execute();
            insertKey.reset();
            row.rowid = connection_->lastInsertRowid();
        }
        rows.append(std::move(row));
    }

    Statement remove = connection_->prepare("DELETE FROM messages_fts WHERE rowid = ?;");
    Statement insert = connection_->prepare(
        "INSERT INTO messages_fts (rowid, message_key, subject, sender, snippet, text_body)\n"
        "VALUES (?, ?, ?, ?, ?, ?);");
    for (const Row& row : std::as_const(rows)) {
        if (row.replaces) {
            remove.bindAll(row.rowid).execute();
            remove.reset();
        }
        insert.bindAll(row.rowid, row.key, row.subject, row.sender, row.snippet, row.body).execute();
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
    Statement update = connection_->prepare("UPDATE messages SET\n"
                                            "    is_read = ?,\n"
                                            "    is_flagged = ?,\n"
                                            "    is_answered = ?,\n"
                                            "    flags_json = ?\n"
                                            "WHERE id = ?;");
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

// ---- Workflow updates ------------------------------------------------------------------------

void MailDatabase::updateWorkflow(const QString& messageID, const CorrespondenceWorkflow& workflow)
{
    const std::scoped_lock lock(mutex_);
    Statement statement = connection_->prepare(QByteArray(workflowInsertSQL)
        + "ON CONFLICT(message_id) DO UPDATE SET\n"
          "    desk_id = excluded.desk_id,\n"
          "    environment = excluded.environment,\n"
          "    tray_id = excluded.tray_id,\n"
          "    status = excluded.status,\n"
          "    workspace_id = excluded.workspace_id,\n"
          "    visibility = excluded.visibility,\n"
          "    responsibility = excluded.responsibility,\n"
          "    assigned_member_id = excluded.assigned_member_id,\n"
          "    assignee_name = excluded.assignee_name,\n"
          "    reminder_date = excluded.reminder_date,\n"
          "    status_note = excluded.status_note,\n"
          "    extracted_amount = excluded.extracted_amount,\n"
          "    extracted_reference = excluded.extracted_reference,\n"
          "    event_date = excluded.event_date,\n"
          "    updated_at = excluded.updated_at;");
    bindWorkflowRow(statement, messageID, workflow);
    statement.execute();
}

void MailDatabase::updateWorkflows(const QList<WorkflowUpdate>& updates)
{
    if (updates.isEmpty())
        return;
    const std::scoped_lock lock(mutex_);
    WriteTransaction transaction(*connection_);
    for (const WorkflowUpdate& update : updates)
        updateWorkflow(update.messageID, update.workflow);
    transaction.commit();
}

qint64 MailDatabase::applyRoutingRuleToReception(const RoutingRule& rule)
{
    const std::scoped_lock lock(mutex_);
    QList<WorkflowUpdate> routed;
    {
        Statement query
            = connection_->prepare(QByteArray("SELECT m.id, m.from_json, m.date,\n") + workflowColumns
                + "\nFROM messages m\n"
                  "JOIN correspondence_meta cm ON cm.message_id = m.id\n"
                  "WHERE cm.desk_id = ? AND cm.environment = 'reception'\n"
                  "ORDER BY m.date DESC, m.uid DESC;");
        query.bindAll(rule.deskID);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        while (query.step()) {
            const std::optional<QString> key = query.text(0);
            if (!key || !rule.matches(decodeList<EmailAddress>(query.text(1))))
                continue;
            CorrespondenceWorkflow workflow = readWorkflow(query, 3, query.time(2));
            workflow.environment = rule.targetEnvironment;
            if (rule.targetEnvironment != CorrespondenceEnvironment::cabinet && rule.targetTrayID)
                workflow.trayID = rule.targetTrayID;
            if (rule.targetWorkspaceID)
                workflow.workspaceID = rule.targetWorkspaceID;
            workflow.status = WorkflowStatus::actionRequired;
            workflow.updatedAt = now;
            routed.append({ *key, workflow });
        }
    }
    updateWorkflows(routed);
    return routed.size();
}

// ---- Wake-ups --------------------------------------------------------------------------------

qint64 MailDatabase::wakeDueDeferredItems(const QDateTime& asOf)
{
    const std::scoped_lock lock(mutex_);
    connection_
        ->prepare("UPDATE correspondence_meta\n"
                  "SET status = 'action_required', reminder_date = NULL, updated_at = ?\n"
                  "WHERE environment = 'desk'\n"
                  "  AND status = 'deferred'\n"
                  "  AND reminder_date IS NOT NULL\n"
                  "  AND reminder_date <= ?;")
        .bindAll(asOf, asOf)
        .execute();
    return connection_->changes();
}

qint64 MailDatabase::wakeWaitingOnMatchingReplies(const QList<EmailMessage>& incomingMessages)
{
    if (incomingMessages.isEmpty())
        return 0;
    const std::scoped_lock lock(mutex_);

    struct WaitingItem {
        QString key;
        QString account;
        QString subject;
        double updatedAt;
    };
    QList<WaitingItem> waiting;
    {
        Statement query = connection_->prepare("SELECT m.id, m.account_id, m.subject, cm.updated_at\n"
                                               "FROM correspondence_meta cm\n"
                                               "JOIN messages m ON m.id = cm.message_id\n"
                                               "WHERE cm.environment = 'desk' AND cm.status = 'waiting_on';");
        while (query.step()) {
            if (query.isNull(0) || query.isNull(1) || query.isNull(2))
                continue;
            const QString subject = CorrespondenceAnalyzer::normalizedThreadSubject(*query.text(2));
            if (!subject.isEmpty())
                waiting.append({ *query.text(0), *query.text(1), subject, query.real(3) });
        }
    }

    QStringList matches;
    for (const EmailMessage& message : incomingMessages) {
        const QString subject = CorrespondenceAnalyzer::normalizedThreadSubject(message.subject);
        const double date = secondsSince1970(message.date);
        const QString account = accountText(message.accountID);
        const QString key = message.id();
        for (const WaitingItem& item : std::as_const(waiting)) {
            if (item.key != key && item.account == account && item.subject == subject
                && date > item.updatedAt)
                matches.append(item.key);
        }
    }
    if (matches.isEmpty())
        return 0;

    WriteTransaction transaction(*connection_);
    Statement wake = connection_->prepare(
        "UPDATE correspondence_meta SET status = 'action_required', updated_at = ? WHERE "
        "message_id = ?;");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QString& key : QSet<QString>(matches.cbegin(), matches.cend())) {
        wake.bindAll(now, key).execute();
        wake.reset();
    }
    transaction.commit();
    return matches.size();
}

// ---- Dashboard -------------------------------------------------------------------------------

DeskDashboardSnapshot MailDatabase::loadDashboardSnapshot(
    const QString& deskID, const std::optional<QString>& workspaceID)
{
    const std::scoped_lock lock(mutex_);
    const QList<DeskTray> trays = loadTrays(deskID);
    const auto general = std::find_if(
        trays.cbegin(), trays.cend(), [](const DeskTray& tray) { return tray.kind == TrayKind::general; });
    const QString inTrayKey = general != trays.cend() ? general->id : inTrayID(deskID);

    // The counts come from the table the workflow-row triggers keep, with the same results as
    // counting the rows themselves.
    const QByteArray workspaceCondition = workspaceID ? " AND workspace_key = '=' || ?" : "";
    QList<QString> countArguments = { deskID };
    if (workspaceID)
        countArguments.append(*workspaceID);
    DeskDashboardSnapshot snapshot;
    snapshot.receptionCount
        = connection_->scalarInt("SELECT IFNULL(SUM(item_count), 0) FROM correspondence_counts WHERE desk_id "
                                 "= ? AND environment = 'reception'"
                + workspaceCondition + ";",
            countArguments);
    snapshot.cabinetCount
        = connection_->scalarInt("SELECT IFNULL(SUM(item_count), 0) FROM correspondence_counts WHERE desk_id "
                                 "= ? AND environment = 'cabinet'"
                + workspaceCondition + ";",
            countArguments);

    struct Counters {
        qint64 total = 0;
        qint64 actionRequired = 0;
        qint64 waitingOn = 0;
        qint64 deferred = 0;
    };
    QHash<QString, Counters> byTray;
    Statement query = connection_->prepare(
        "SELECT CASE WHEN tray_key = '' THEN ? ELSE substr(tray_key, 2) END, status, SUM(item_count)\n"
        "FROM correspondence_counts\n"
        "WHERE desk_id = ? AND environment = 'desk'"
        + workspaceCondition + " GROUP BY 1, 2;");
    if (workspaceID)
        query.bindAll(inTrayKey, deskID, *workspaceID);
    else
        query.bindAll(inTrayKey, deskID);
    while (query.step()) {
        const QString trayKey = query.text(0, inTrayKey);
        const QString status = query.text(1, QStringLiteral("action_required"));
        const qint64 count = query.int64(2);
        Counters& counters = byTray[trayKey];
        counters.total += count;
        if (status == QLatin1String("waiting_on")) {
            counters.waitingOn += count;
            snapshot.totalWaitingOn += count;
        } else if (status == QLatin1String("deferred")) {
            counters.deferred += count;
            snapshot.totalDeferred += count;
        } else {
            counters.actionRequired += count;
            snapshot.totalNeedsAction += count;
        }
    }
    for (const DeskTray& tray : trays) {
        const Counters counters = byTray.value(tray.id);
        snapshot.trayMetrics.append(TraySummaryMetrics {
            tray, counters.total, counters.actionRequired, counters.waitingOn, counters.deferred });
    }
    return snapshot;
}

// ---- Queries ---------------------------------------------------------------------------------

namespace {

// Reads every row of a message query; attachments are loaded by the given function when asked for.
template <typename LoadAttachments>
QList<EmailMessage> collectMessages(Statement& query, LoadAttachments&& loadAttachments)
{
    QList<EmailMessage> messages;
    while (query.step()) {
        const std::optional<QString> key = query.text(0);
        const std::optional<QUuid> accountID = query.uuid(1);
        const std::optional<QString> folderName = query.text(2);
        const std::optional<quint32> uid = uint32From(query.int64(3));
        if (!key || !accountID || !folderName || !uid)
            continue;
        EmailMessage message;
        message.accountID = *accountID;
        message.folderName = *folderName;
        message.uid = *uid;
        message.messageID = query.text(4);
        message.inReplyTo = query.text(5);
        message.references = decodeList<QString>(query.text(6));
        message.threadID = query.text(7);
        message.subject = query.text(8, QStringLiteral("(No Subject)"));
        message.from = decodeList<EmailAddress>(query.text(9));
        message.to = decodeList<EmailAddress>(query.text(10));
        message.cc = decodeList<EmailAddress>(query.text(11));
        message.date = query.time(12);
        message.snippet = query.text(13, QString());
        message.isRead = query.boolean(14);
        message.isFlagged = query.boolean(15);
        message.isAnswered = query.boolean(16);
        message.sizeBytes = query.int64(18);
        message.flags = decodeList<QString>(query.text(19));
        message.bodyLoaded = query.boolean(20);
        message.textBody = query.text(21);
        message.htmlBody = query.text(22);
        message.rawHeaders = query.text(23);
        message.workflow = readWorkflow(query, firstWorkflowColumn, message.date);
        message.attachments = loadAttachments(*key);
        message.hasAttachments = query.boolean(17)
            || std::any_of(message.attachments.cbegin(), message.attachments.cend(),
                [](const EmailAttachment& attachment) { return !attachment.isInline; });
        messages.append(std::move(message));
    }
    return messages;
}

const auto withoutAttachments = [](const QString&) { return QList<EmailAttachment>(); };

}  // namespace

QList<EmailAttachment> MailDatabase::loadAttachments(const QString& messageID)
{
    Statement query
        = connection_->prepare("SELECT id, filename, mime_type, size_bytes, content_id, is_inline, data\n"
                               "FROM attachments WHERE message_id = ?;");
    query.bindAll(messageID);
    QList<EmailAttachment> attachments;
    while (query.step()) {
        attachments.append(EmailAttachment {
            .id = query.text(0).value_or(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()),
            .filename = query.text(1, QStringLiteral("attachment")),
            .mimeType = query.text(2, QStringLiteral("application/octet-stream")),
            .sizeBytes = query.int64(3),
            .contentID = query.text(4),
            .isInline = query.boolean(5),
            .data = query.blob(6),
        });
    }
    return attachments;
}

QList<EmailMessage> MailDatabase::loadCorrespondence(const CorrespondenceQuery& filter)
{
    QStringList conditions;
    QList<QString> arguments;
    if (filter.deskID) {
        conditions.append(QStringLiteral("cm.desk_id = ?"));
        arguments.append(*filter.deskID);
    }
    if (filter.environment) {
        conditions.append(QStringLiteral("cm.environment = ?"));
        arguments.append(toString(*filter.environment));
    }
    if (filter.trayID) {
        conditions.append(QStringLiteral("COALESCE(cm.tray_id, ?) = ?"));
        arguments.append(inTrayID(filter.deskID.value_or(defaultDeskID)));
        arguments.append(*filter.trayID);
    }
    if (filter.status) {
        conditions.append(QStringLiteral("cm.status = ?"));
        arguments.append(toString(*filter.status));
    }
    if (filter.workspaceID) {
        conditions.append(QStringLiteral("cm.workspace_id = ?"));
        arguments.append(*filter.workspaceID);
    }
    if (filter.visibility) {
        conditions.append(QStringLiteral("cm.visibility = ?"));
        arguments.append(toString(*filter.visibility));
    }
    if (filter.responsibility && *filter.responsibility != ResponsibilityScope::unassigned) {
        conditions.append(QStringLiteral("cm.responsibility = ?"));
        arguments.append(toString(*filter.responsibility));
    }
    const QByteArray where
        = conditions.isEmpty() ? QByteArray() : "WHERE " + conditions.join(QStringLiteral(" AND ")).toUtf8();

    const std::scoped_lock lock(mutex_);
    SQLiteConnection& connection = *connection_;
    const qint64 broad = broadListThreshold(connection, filter.limit);
    const auto bindFilters = [&](Statement& statement) {
        for (int index = 0; index < arguments.size(); ++index)
            statement.bind(index + 1, arguments.at(index));
        return static_cast<int>(arguments.size()) + 1;
    };
    // A capped count tells a broad filter (its first page is near the top of the date order) from a
    // narrow one (its few rows are cheaper to sort than to look for).
    Statement counter = connection.prepare(
        "SELECT COUNT(*) FROM (SELECT 1 FROM correspondence_meta cm " + where + " LIMIT ?);");
    counter.bind(bindFilters(counter), broad);
    const bool broadFilter = counter.step() && counter.int64(0) >= broad;

    // A search of punctuation only has no piece and does not filter this list.
    const QStringList pieces = searchPieces(filter.searchQuery.trimmed());
    QByteArray from;
    if (pieces.isEmpty()) {
        from = broadFilter ? "messages m CROSS JOIN correspondence_meta cm ON cm.message_id = m.id"
                           : "correspondence_meta cm CROSS JOIN messages m ON m.id = cm.message_id";
    } else {
        const qint64 hits = collectSearchHits(connection, fullTextMatch(pieces));
        if (hits == 0)
            return {};
        if (hits < broad)
            from = "temp.search_hits h CROSS JOIN messages_fts_keys k ON k.fts_rowid = h.fts_rowid\n"
                   "CROSS JOIN messages m ON m.id = k.message_key CROSS JOIN correspondence_meta cm ON "
                   "cm.message_id = m.id";
        else if (broadFilter)
            from = "messages m CROSS JOIN correspondence_meta cm ON cm.message_id = m.id\n"
                   "CROSS JOIN messages_fts_keys k ON k.message_key = m.id CROSS JOIN temp.search_hits h ON "
                   "h.fts_rowid = k.fts_rowid";
        else
            from = "correspondence_meta cm CROSS JOIN messages m ON m.id = cm.message_id\n"
                   "CROSS JOIN messages_fts_keys k ON k.message_key = m.id CROSS JOIN temp.search_hits h ON "
                   "h.fts_rowid = k.fts_rowid";
    }

    // The page is chosen on narrow rows first; only its messages are then read whole.
    Statement query = connection.prepare("SELECT " + messageColumns
        + "\nFROM messages m\nJOIN correspondence_meta cm ON cm.message_id = m.id\n"
          "WHERE m.rowid IN (SELECT m.rowid FROM "
        + from + "\n" + where
        + "\nORDER BY m.date DESC, m.uid DESC LIMIT ?)\n"
          "ORDER BY m.date DESC, m.uid DESC;");
    query.bind(bindFilters(query), filter.limit);
    return collectMessages(query, withoutAttachments);
}

QList<EmailMessage> MailDatabase::loadMessages(const QUuid& accountID, const QString& folderName,
    MessageFilter filter, const QString& searchQuery, qint64 limit)
{
    const QString trimmedSearch = searchQuery.trimmed();
    const QStringList pieces = searchPieces(trimmedSearch);
    if (!trimmedSearch.isEmpty() && pieces.isEmpty())
        return {};

    QByteArray conditions = "m.account_id = ? AND m.folder_name = ?";
    if (filter == MessageFilter::unread)
        conditions += " AND m.is_read = 0";
    else if (filter == MessageFilter::flagged)
        conditions += " AND m.is_flagged = 1";

    const std::scoped_lock lock(mutex_);
    SQLiteConnection& connection = *connection_;
    QByteArray from = "messages m";
    if (!pieces.isEmpty()) {
        const qint64 hits = collectSearchHits(connection, fullTextMatch(pieces));
        if (hits == 0)
            return {};
        from = hits < broadListThreshold(connection, limit)
            ? "temp.search_hits h CROSS JOIN messages_fts_keys k ON k.fts_rowid = h.fts_rowid\n"
              "CROSS JOIN messages m ON m.id = k.message_key"
            : "messages m CROSS JOIN messages_fts_keys k ON k.message_key = m.id\n"
              "CROSS JOIN temp.search_hits h ON h.fts_rowid = k.fts_rowid";
    }

    Statement query = connection.prepare("SELECT " + messageColumns
        + "\nFROM messages m\nLEFT JOIN correspondence_meta cm ON cm.message_id = "
          "m.id\nWHERE m.rowid IN (SELECT m.rowid FROM "
        + from + "\nWHERE " + conditions
        + "\nORDER BY m.date DESC, m.uid DESC LIMIT ?)\n"
          "ORDER BY m.date DESC, m.uid DESC;");
    query.bindAll(accountID, folderName);
    query.bind(3, limit);
    return collectMessages(query, withoutAttachments);
}

std::optional<EmailMessage> MailDatabase::loadMessageDetail(const QString& id)
{
    const std::scoped_lock lock(mutex_);
    Statement query = connection_->prepare("SELECT " + messageColumns
        + "\nFROM messages m\nLEFT JOIN correspondence_meta cm ON cm.message_id = "
          "m.id\nWHERE m.id = ? LIMIT 1;");
    query.bindAll(id);
    const QList<EmailMessage> messages
        = collectMessages(query, [this](const QString& key) { return loadAttachments(key); });
    if (messages.isEmpty())
        return std::nullopt;
    return messages.first();
}

qint64 MailDatabase::unreadCount(const QUuid& accountID, const QString& folderName)
{
    const std::scoped_lock lock(mutex_);
    return connection_->scalarInt(
        "SELECT COUNT(*) FROM messages WHERE account_id = ? AND folder_name = ? AND is_read = 0;",
        { accountText(accountID), folderName });
}

QList<EmailMessage> MailDatabase::loadThreadMessages(const EmailMessage& message)
{
    const QString none = QStringLiteral("__none__");
    const QString subject = CorrespondenceAnalyzer::normalizedThreadSubject(message.subject);

    const std::scoped_lock lock(mutex_);
    Statement query = connection_->prepare("SELECT " + messageColumns
        + "\nFROM messages m\nLEFT JOIN correspondence_meta cm ON cm.message_id = m.id\n"
          "WHERE m.rowid IN (\n"
          "    SELECT rowid FROM messages WHERE account_id = ?1 AND thread_id = ?2\n"
          "    UNION SELECT rowid FROM messages WHERE account_id = ?1 AND message_id = ?3\n"
          "    UNION SELECT rowid FROM messages WHERE account_id = ?1 AND in_reply_to = ?4\n"
          "    UNION SELECT rowid FROM messages WHERE account_id = ?1 AND ?5 != ''\n"
          "        AND LOWER(REPLACE(REPLACE(subject, 'Re: ', ''), 'Fwd: ', '')) = ?5\n"
          "  )\n"
          "ORDER BY m.date ASC, m.uid ASC\n"
          "LIMIT 50;");
    // Each link is one indexed lookup: the same thread, the parent (whose Message-ID is this one's
    // In-Reply-To), the replies, and the same reduced subject.
    query.bindAll(message.accountID, threadIdentifier(message), message.inReplyTo.value_or(none),
        message.messageID.value_or(none), subject);
    return collectMessages(query, [this](const QString& key) { return loadAttachments(key); });
}

}  // namespace kaplo
