#include "Models/DraftModels.h"

namespace kaplo {

size_t qHash(const ComposeDraft& d, size_t seed)
{
    return hashing::hashFields(seed, d.id, d.accountID, d.toText, d.ccText, d.bccText, d.subject, d.bodyText,
        d.signatureID, d.updatedAt);
}

size_t qHash(const OutboxItem& i, size_t seed)
{
    return hashing::hashFields(seed, i.id, i.accountID, i.draft, i.originalMessageID, i.markOriginalWaitingOn,
        i.retryCount, i.lastError, i.createdAt);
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
    };
}

}  // namespace kaplo
