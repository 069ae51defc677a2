#include "Models/DraftModels.h"

namespace kaplo {

size_t qHash(const OutgoingAttachment& a, size_t seed)
{
    return hashing::hashFields(seed, a.id, a.filename, a.mimeType, a.data, a.contentID);
}

size_t qHash(const OutgoingMessageDraft& d, size_t seed)
{
    return hashing::hashFields(seed, d.from, d.to, d.cc, d.bcc, d.subject, d.textBody, d.inReplyTo,
        d.references, d.htmlBody, d.attachments, d.signature, d.messageID, d.date);
}

QJsonObject toJson(const OutgoingAttachment& a)
{
    return json::ObjectWriter()
        .set("id", a.id)
        .set("filename", a.filename)
        .set("mimeType", a.mimeType)
        .set("data", a.data)
        .set("contentID", a.contentID)
        .object();
}

QJsonObject toJson(const OutgoingMessageDraft& d)
{
    return json::ObjectWriter()
        .set("from", d.from)
        .set("to", d.to)
        .set("cc", d.cc)
        .set("bcc", d.bcc)
        .set("subject", d.subject)
        .set("textBody", d.textBody)
        .set("inReplyTo", d.inReplyTo)
        .set("references", d.references)
        .set("htmlBody", d.htmlBody)
        .set("attachments", d.attachments)
        .set("signature", d.signature)
        .set("messageID", d.messageID)
        .set("date", d.date)
        .object();
}

template <> OutgoingAttachment fromJson<OutgoingAttachment>(const QJsonValue& value)
{
    const json::ObjectReader in(value);
    return OutgoingAttachment {
        .id = in.required<QString>("id"),
        .filename = in.required<QString>("filename"),
        .mimeType = in.required<QString>("mimeType"),
        .data = in.required<QByteArray>("data"),
        .contentID = in.optional<QString>("contentID"),
    };
}

template <> OutgoingMessageDraft fromJson<OutgoingMessageDraft>(const QJsonValue& value)
{
    const json::ObjectReader in(value);
    return OutgoingMessageDraft {
        .from = in.required<EmailAddress>("from"),
        .to = in.required<QList<EmailAddress>>("to"),
        .cc = in.required<QList<EmailAddress>>("cc"),
        .bcc = in.required<QList<EmailAddress>>("bcc"),
        .subject = in.required<QString>("subject"),
        .textBody = in.required<QString>("textBody"),
        .inReplyTo = in.optional<QString>("inReplyTo"),
        .references = in.required<QList<QString>>("references"),
        .htmlBody = in.optional<QString>("htmlBody"),
        .attachments = in.required<QList<OutgoingAttachment>>("attachments"),
        .signature = in.optional<EmailSignature>("signature"),
        .messageID = in.optional<QString>("messageID"),
        .date = in.optional<QDateTime>("date"),
    };
}

size_t qHash(const ComposeDraft& d, size_t seed)
{
    return hashing::hashFields(seed, d.id, d.accountID, d.toText, d.ccText, d.bccText, d.subject, d.bodyText,
        d.signatureID, d.updatedAt, d.attachments);
}

size_t qHash(const OutboxItem& i, size_t seed)
{
    return hashing::hashFields(seed, i.id, i.accountID, i.draft, i.originalMessageID, i.markOriginalWaitingOn,
        i.retryCount, i.lastError, i.createdAt, i.composeDraftID, i.acceptedAt);
}

QJsonObject toJson(const ComposeDraft& d)
{
    return json::ObjectWriter()
        .set("id", d.id)
        .set("accountID", d.accountID)
        .set("toText", d.toText)
        .set("ccText", d.ccText)
        .set("bccText", d.bccText)
        .set("subject", d.subject)
        .set("bodyText", d.bodyText)
        .set("signatureID", d.signatureID)
        .set("updatedAt", d.updatedAt)
        .set("attachments", d.attachments)
        .object();
}

QJsonObject toJson(const OutboxItem& i)
{
    return json::ObjectWriter()
        .set("id", i.id)
        .set("accountID", i.accountID)
        .set("draft", i.draft)
        .set("originalMessageID", i.originalMessageID)
        .set("markOriginalWaitingOn", i.markOriginalWaitingOn)
        .set("retryCount", i.retryCount)
        .set("lastError", i.lastError)
        .set("createdAt", i.createdAt)
        .set("composeDraftID", i.composeDraftID)
        .set("acceptedAt", i.acceptedAt)
        .object();
}

template <> ComposeDraft fromJson<ComposeDraft>(const QJsonValue& value)
{
    const json::ObjectReader in(value);
    return ComposeDraft {
        .id = in.required<QString>("id"),
        .accountID = in.optional<QUuid>("accountID"),
        .toText = in.required<QString>("toText"),
        .ccText = in.required<QString>("ccText"),
        .bccText = in.required<QString>("bccText"),
        .subject = in.required<QString>("subject"),
        .bodyText = in.required<QString>("bodyText"),
        .signatureID = in.optional<QString>("signatureID"),
        .updatedAt = in.required<QDateTime>("updatedAt"),
        .attachments = in.required<QList<OutgoingAttachment>>("attachments"),
    };
}

template <> OutboxItem fromJson<OutboxItem>(const QJsonValue& value)
{
    const json::ObjectReader in(value);
    return OutboxItem {
        .id = in.required<QString>("id"),
        .accountID = in.required<QUuid>("accountID"),
        .draft = in.required<OutgoingMessageDraft>("draft"),
        .originalMessageID = in.optional<QString>("originalMessageID"),
        .markOriginalWaitingOn = in.required<bool>("markOriginalWaitingOn"),
        .retryCount = in.required<qint64>("retryCount"),
        .lastError = in.optional<QString>("lastError"),
        .createdAt = in.required<QDateTime>("createdAt"),
        .composeDraftID = in.optional<QString>("composeDraftID"),
        .acceptedAt = in.optional<QDateTime>("acceptedAt"),
    };
}

}  // namespace kaplo
