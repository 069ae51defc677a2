#include "Storage/MailDatabaseRows_p.h"

#include "MIME/MIMEEngine.h"

#include <QStringList>

#include <limits>

namespace kaplo::MailRows {

namespace {

// A JSON string, escaped as RFC 8259 asks: quotes and backslashes by a backslash, control characters
// by their code.
void appendJsonString(QString& json, const QString& text)
{
    json += u'"';
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        if (code == u'"' || code == u'\\') {
            json += u'\\';
            json += character;
        } else if (code < 0x20) {
            json += QStringLiteral("\\u%1").arg(int(code), 4, 16, QLatin1Char('0'));
        } else {
            json += character;
        }
    }
    json += u'"';
}

// A JSON array of the values, each written by `appendItem`.
template <typename T, typename AppendItem>
QString jsonArray(const QList<T>& values, qsizetype itemSize, AppendItem appendItem)
{
    QString json;
    json.reserve(2 + values.size() * itemSize);
    json += u'[';
    for (const T& value : values) {
        if (json.size() > 1)
            json += u',';
        appendItem(json, value);
    }
    json += u']';
    return json;
}

}  // namespace

QString jsonText(const QList<QString>& values)
{
    return jsonArray(values, 48, appendJsonString);
}

QString jsonText(const QList<EmailAddress>& addresses)
{
    return jsonArray(addresses, 64, [](QString& json, const EmailAddress& address) {
        json += u"{\"address\":";
        appendJsonString(json, address.address);
        if (address.name) {
            json += u",\"name\":";
            appendJsonString(json, *address.name);
        }
        json += u'}';
    });
}

QString accountText(const QUuid& id)
{
    return json::uuidText(id);
}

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
    return MIMEEngine::computeThreadID(message.messageID, message.inReplyTo, message.references);
}

void bindWorkflowRow(Statement& statement, const QString& messageID, const CorrespondenceWorkflow& workflow)
{
    statement.bindAll(messageID, workflow.deskID, toString(workflow.environment), workflow.trayID,
        toString(workflow.status), workflow.workspaceID, toString(workflow.visibility),
        toString(workflow.responsibility), workflow.assignedMemberID, workflow.assigneeName,
        workflow.reminderDate, workflow.statusNote, workflow.extractedAmount, workflow.extractedReference,
        workflow.eventDate, workflow.updatedAt);
}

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

}  // namespace kaplo::MailRows
