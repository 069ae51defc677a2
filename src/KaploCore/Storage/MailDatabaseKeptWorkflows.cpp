// Workflow rows kept while their message is away from the cache: the row of a message on its way to
// another folder, until the cache follows the move, and the rows carried over from a damaged cache,
// until their messages are synced again.

#include "Storage/MailDatabase.h"

#include "Storage/MailDatabaseRows_p.h"

namespace kaplo {

using namespace MailRows;

namespace {

// What the keys of a folder's messages start with: "<account>::<folder>::".
QString folderKeyPrefix(const QUuid& accountID, const QString& folderName)
{
    return messageKey(accountID, folderName, 0).chopped(1);
}

}  // namespace

// ---- Moves in flight -----------------------------------------------------------------------------

void MailDatabase::recordMoveIntent(
    const QString& messageKey, const QString& headerMessageID, const QString& targetFolder)
{
    const std::scoped_lock lock(mutex_);
    connection_
        ->prepare(QByteArray(R"SQL(
INSERT OR REPLACE INTO moves_in_flight (
    source_key, account_id, header_message_id, target_folder, started_at, desk_id, environment, tray_id,
    status, workspace_id, visibility, responsibility, assigned_member_id, assignee_name, reminder_date,
    status_note, extracted_amount, extracted_reference, event_date, updated_at
)
SELECT cm.message_id, m.account_id, ?, ?, ?,)SQL")
            + workflowColumns + R"SQL(
FROM correspondence_meta cm JOIN messages m ON m.id = cm.message_id WHERE cm.message_id = ?;)SQL")
        .bindAll(headerMessageID, targetFolder, secondsSince1970(QDateTime::currentDateTimeUtc()), messageKey)
        .execute();
}

void MailDatabase::forgetMoveIntent(const QString& messageKey, const QString& targetFolder)
{
    const std::scoped_lock lock(mutex_);
    connection_->prepare("DELETE FROM moves_in_flight WHERE source_key = ? AND target_folder = ?;")
        .bindAll(messageKey, targetFolder)
        .execute();
}

qint64 MailDatabase::carryOverMovedWorkflows(
    const QUuid& accountID, const QString& folderName, const QDateTime& syncStarted)
{
    struct Intent {
        qint64 rowid;
        QString headerMessageID;
        double startedAt;
        CorrespondenceWorkflow workflow;
    };
    const std::scoped_lock lock(mutex_);
    QList<Intent> intents;
    {
        Statement query = connection_->prepare(
            QByteArray("SELECT cm.rowid, cm.header_message_id, cm.started_at,") + workflowColumns
            + " FROM moves_in_flight cm WHERE cm.account_id = ? AND cm.target_folder = ?;");
        query.bindAll(accountID, folderName);
        while (query.step())
            intents.append({ query.int64(0), query.text(1, QString()), query.real(2),
                readWorkflow(query, 3, QDateTime::currentDateTimeUtc()) });
    }
    if (intents.isEmpty())
        return 0;
    WriteTransaction transaction(*connection_);
    Statement newest
        = connection_->prepare("SELECT id FROM messages WHERE account_id = ? AND folder_name = ? "
                               "AND message_id = ? ORDER BY uid DESC LIMIT 1;");
    Statement forget = connection_->prepare("DELETE FROM moves_in_flight WHERE rowid = ?;");
    qint64 carried = 0;
    for (const Intent& intent : std::as_const(intents)) {
        newest.bindAll(accountID, folderName, intent.headerMessageID);
        const std::optional<QString> arrived
            = newest.step() ? std::optional(newest.text(0, QString())) : std::nullopt;
        newest.reset();
        // An intent the sync could not have seen through yet stays: its command may still be on its way.
        if (!arrived && intent.startedAt >= secondsSince1970(syncStarted))
            continue;
        if (arrived) {
            updateWorkflow(*arrived, intent.workflow);
            ++carried;
        }
        forget.bindAll(intent.rowid).execute();
        forget.reset();
    }
    transaction.commit();
    return carried;
}

// ---- Rows carried over from a damaged cache --------------------------------------------------

QSet<quint32> MailDatabase::uidsAwaitingTheirMessage(const QUuid& accountID, const QString& folderName)
{
    const std::scoped_lock lock(mutex_);
    const QString prefix = folderKeyPrefix(accountID, folderName);
    Statement query = connection_->prepare(R"SQL(
SELECT substr(a.message_id, length(?1) + 1) FROM workflows_awaiting_messages a
WHERE substr(a.message_id, 1, length(?1)) = ?1 AND NOT EXISTS (SELECT 1 FROM messages m WHERE m.id = a.message_id);)SQL");
    query.bindAll(prefix);
    QSet<quint32> uids;
    while (query.step()) {
        // The rest of the key of a folder whose name goes on past the prefix is no number.
        bool isNumber = false;
        const quint32 uid = query.text(0, QString()).toUInt(&isNumber);
        if (isNumber)
            uids.insert(uid);
    }
    return uids;
}

void MailDatabase::forgetWorkflowsAwaiting(
    const QUuid& accountID, const QString& folderName, const QList<quint32>& goneUIDs)
{
    const std::scoped_lock lock(mutex_);
    if (connection_->scalarInt("SELECT EXISTS (SELECT 1 FROM workflows_awaiting_messages);") == 0)
        return;
    WriteTransaction transaction(*connection_);
    Statement drop = connection_->prepare("DELETE FROM correspondence_meta WHERE message_id = ? AND NOT "
                                          "EXISTS (SELECT 1 FROM messages WHERE id = ?1);");
    for (const quint32 uid : goneUIDs) {
        drop.bindAll(messageKey(accountID, folderName, uid)).execute();
        drop.reset();
    }
    // The rows whose messages came back count as any other now.
    connection_
        ->prepare(R"SQL(
DELETE FROM workflows_awaiting_messages
WHERE substr(message_id, 1, length(?1)) = ?1
  AND (EXISTS (SELECT 1 FROM messages m WHERE m.id = workflows_awaiting_messages.message_id)
       OR NOT EXISTS (SELECT 1 FROM correspondence_meta cm WHERE cm.message_id = workflows_awaiting_messages.message_id));)SQL")
        .bindAll(folderKeyPrefix(accountID, folderName))
        .execute();
    transaction.commit();
}

}  // namespace kaplo
