#pragma once

#include "Models/Hashing.h"
#include "Models/JsonCoding.h"
#include "SMTP/OutgoingMessage.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <optional>

namespace kaplo {

// The composer's form saved as typed, under the identifier of its composer context.
struct ComposeDraft {
    QString id {};
    std::optional<QUuid> accountID {};
    QString toText {};
    QString ccText {};
    QString bccText {};
    QString subject {};
    QString bodyText {};
    std::optional<QString> signatureID {};
    QDateTime updatedAt {};

    bool operator==(const ComposeDraft&) const = default;
};

// A finished message whose sending failed, queued for another attempt.
struct OutboxItem {
    QString id {};  // "out_…", see makeOutboxItemID()
    QUuid accountID {};
    OutgoingMessageDraft draft {};
    std::optional<QString> originalMessageID {};  // the message key this one replies to or forwards
    bool markOriginalWaitingOn = false;
    qint64 retryCount = 0;  // failed attempts so far; 1 when first queued
    std::optional<QString> lastError {};
    QDateTime createdAt {};

    bool operator==(const OutboxItem&) const = default;
};

size_t qHash(const ComposeDraft& draft, size_t seed = 0);
size_t qHash(const OutboxItem& item, size_t seed = 0);

[[nodiscard]] QJsonObject toJson(const ComposeDraft& draft);
[[nodiscard]] QJsonObject toJson(const OutboxItem& item);
template <> ComposeDraft fromJson<ComposeDraft>(const QJsonValue& value);
template <> OutboxItem fromJson<OutboxItem>(const QJsonValue& value);

}  // namespace kaplo
