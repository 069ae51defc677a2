// The team outbox: changes to shared records that the team server has not acknowledged yet, in the order
// they were made; and the records the team handed to this computer.

#include "Storage/MailDatabase.h"

#include "Storage/SQLiteConnection_p.h"

namespace kaplo {

namespace {

std::optional<QJsonObject> storedObject(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    try {
        return json::requireObject(json::parse(text->toUtf8()));
    } catch (const JsonDecodingError&) {
        return std::nullopt;
    }
}

std::optional<QString> storedText(const std::optional<QJsonObject>& object)
{
    return object ? std::optional(QString::fromUtf8(json::serialize(*object))) : std::nullopt;
}

}  // namespace

QList<TeamOutboxItem> MailDatabase::loadTeamOutbox()
{
    const std::scoped_lock lock(mutex_);
    Statement query = connection_->prepare(
        "SELECT sequence, kind, record_id, record_json, previous_json, server_url, user_id, created_at, "
        "attempts, last_error\nFROM team_outbox ORDER BY sequence ASC;");
    QList<TeamOutboxItem> items;
    while (query.step()) {
        const std::optional<TeamRecordKind> kind = fromString<TeamRecordKind>(query.text(1, QString()));
        const std::optional<QString> recordText = query.text(3);
        const std::optional<QJsonObject> record = storedObject(recordText);
        // A change this version cannot read stays in the cache for the version that wrote it.
        if (!kind || (recordText && !record))
            continue;
        items.append(TeamOutboxItem {
            .sequence = query.int64(0),
            .kind = *kind,
            .recordID = query.text(2, QString()),
            .record = record,
            .previous = storedObject(query.text(4)),
            .serverURL = query.text(5, QString()),
            .userID = query.text(6, QString()),
            .createdAt = query.time(7),
            .attempts = query.int64(8),
            .lastError = query.text(9),
        });
    }
    return items;
}

qint64 MailDatabase::addTeamOutboxItem(const TeamOutboxItem& item)
{
    const std::scoped_lock lock(mutex_);
    connection_
        ->prepare(
            "INSERT INTO team_outbox (kind, record_id, record_json, previous_json, server_url, user_id, "
            "created_at, attempts, last_error) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?);")
        .bindAll(toString(item.kind), item.recordID, storedText(item.record), storedText(item.previous),
            item.serverURL, item.userID, item.createdAt, item.attempts, item.lastError)
        .execute();
    return connection_->lastInsertRowid();
}

void MailDatabase::noteTeamOutboxAttempt(qint64 sequence, const QString& error)
{
    const std::scoped_lock lock(mutex_);
    connection_->prepare("UPDATE team_outbox SET attempts = attempts + 1, last_error = ? WHERE sequence = ?;")
        .bindAll(error, sequence)
        .execute();
}

void MailDatabase::deleteTeamOutboxItems(const QList<qint64>& sequences)
{
    const std::scoped_lock lock(mutex_);
    WriteTransaction transaction(*connection_);
    Statement remove = connection_->prepare("DELETE FROM team_outbox WHERE sequence = ?;");
    for (const qint64 sequence : sequences) {
        remove.bindAll(sequence).execute();
        remove.reset();
    }
    transaction.commit();
}

void MailDatabase::noteTeamHandedRecord(TeamRecordKind kind, const QString& recordID)
{
    const std::scoped_lock lock(mutex_);
    connection_->prepare("INSERT OR IGNORE INTO team_handed_records (kind, record_id) VALUES (?, ?);")
        .bindAll(toString(kind), recordID)
        .execute();
}

QSet<QString> MailDatabase::teamHandedRecords(TeamRecordKind kind)
{
    const std::scoped_lock lock(mutex_);
    Statement query = connection_->prepare("SELECT record_id FROM team_handed_records WHERE kind = ?;");
    query.bindAll(toString(kind));
    QSet<QString> ids;
    while (query.step())
        ids.insert(query.text(0, QString()));
    return ids;
}

void MailDatabase::forgetTeamHandedRecords()
{
    const std::scoped_lock lock(mutex_);
    connection_->exec("DELETE FROM team_handed_records;");
}

}  // namespace kaplo
