#pragma once

// How the mail side of the cache writes and reads its message and workflow rows, shared by the
// upsert, workflow and query files.

#include "Models/MailModels.h"
#include "Storage/SQLiteConnection_p.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>

#include <optional>

namespace kaplo::MailRows {

QString accountText(const QUuid& id);

// The JSON arrays of the message rows, written straight into one text, as json::encode() would give
// them: storing a message writes five.
QString jsonText(const QList<QString>& values);
QString jsonText(const QList<EmailAddress>& addresses);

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
std::optional<quint32> uint32From(qint64 stored);

double secondsSince1970(const QDateTime& time);

QString senderDisplay(const QList<EmailAddress>& from);

QString threadIdentifier(const EmailMessage& message);

// The conversation a message being stored under `key` joins (see MailDatabaseThreads.cpp), with that
// of its own cached row if it has one; the cached conversations it links become that one.
QString linkThread(SQLiteConnection& connection, const EmailMessage& message, const QString& key,
    const std::optional<QString>& ownThread);
// Sets every stored conversation anew from the messages' headers.
void relinkAllThreads(SQLiteConnection& connection);

// The sixteen columns of a workflow row, bound in column order.
void bindWorkflowRow(Statement& statement, const QString& messageID, const CorrespondenceWorkflow& workflow);

// A new row takes its message's date with it, which the date-ordered tray and status lists walk.
inline constexpr const char* workflowInsertSQL = R"SQL(
INSERT INTO correspondence_meta (
    message_id, desk_id, environment, tray_id, status, workspace_id, visibility,
    responsibility, assigned_member_id, assignee_name, reminder_date, status_note,
    extracted_amount, extracted_reference, event_date, updated_at, message_date
) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, (SELECT date FROM messages WHERE id = ?1))
)SQL";

// The workflow columns in row order, as the queries read them from "cm".
inline constexpr const char* workflowColumns = R"SQL(
cm.desk_id, cm.environment, cm.tray_id, cm.status, cm.workspace_id, cm.visibility,
cm.responsibility, cm.assigned_member_id, cm.assignee_name, cm.reminder_date, cm.status_note,
cm.extracted_amount, cm.extracted_reference, cm.event_date, cm.updated_at)SQL";

// A missing row (all NULL through a left join) reads as the default workflow of the message date.
CorrespondenceWorkflow readWorkflow(const Statement& row, int first, const QDateTime& messageDate);

}  // namespace kaplo::MailRows
