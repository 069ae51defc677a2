#pragma once

#include "Models/Hashing.h"
#include "Models/JsonCoding.h"
#include "Models/MessageModels.h"
#include "Models/SignatureModels.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace kaplo {

// One file to send.
struct OutgoingAttachment {
    QString id {};  // the composer's list identity
    QString filename {};
    QString mimeType {};
    QByteArray data {};
    // An image the HTML body shows by "cid:" and this identifier (without angle brackets): it goes
    // beside the HTML as an inline part. None: an ordinary attachment.
    std::optional<QString> contentID {};

    bool operator==(const OutgoingAttachment&) const = default;
};

// One message to send, as the composer and the app state assemble it. Also the stored form of an outbox
// item's message (its JSON is kept by the cache).
struct OutgoingMessageDraft {
    EmailAddress from {};  // its address is the envelope sender
    QList<EmailAddress> to {};
    QList<EmailAddress> cc {};
    QList<EmailAddress> bcc {};  // envelope recipients only, never written into a header
    QString subject {};
    QString textBody {};
    std::optional<QString> inReplyTo {};  // with angle brackets, written unchanged
    QList<QString> references {};  // each with angle brackets, in thread order
    std::optional<QString> htmlBody {};  // absent or blank: plain text only
    QList<OutgoingAttachment> attachments {};
    std::optional<EmailSignature> signature {};
    // Fixed when the message is first handed over for sending (MIMEBuilder::stampIdentity()), so that
    // every attempt to send it is the same message to its recipients; absent: each build makes new ones.
    std::optional<QString> messageID {};  // with angle brackets
    std::optional<QDateTime> date {};  // whole seconds, as the Date header says it

    bool operator==(const OutgoingMessageDraft&) const = default;
};

size_t qHash(const OutgoingAttachment& attachment, size_t seed = 0);
size_t qHash(const OutgoingMessageDraft& draft, size_t seed = 0);

[[nodiscard]] QJsonObject toJson(const OutgoingAttachment& attachment);
[[nodiscard]] QJsonObject toJson(const OutgoingMessageDraft& draft);
template <> OutgoingAttachment fromJson<OutgoingAttachment>(const QJsonValue& value);
template <> OutgoingMessageDraft fromJson<OutgoingMessageDraft>(const QJsonValue& value);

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
    // The attached files and the body's inline images, in the composer's order.
    QList<OutgoingAttachment> attachments {};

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
    // The composer's draft the message was written in, until that draft is deleted: a send cut short
    // must not leave it behind to look unsent.
    std::optional<QString> composeDraftID {};
    // When the server accepted the message; from then on it is never sent again, only its copies are
    // finished and the item goes.
    std::optional<QDateTime> acceptedAt {};
    // Why the stored message could not be read back (its text damaged): such an item is listed, so that
    // the user learns of it and can delete it, but never sent; `draft` is then empty.
    std::optional<QString> unreadable {};

    bool operator==(const OutboxItem&) const = default;
};

size_t qHash(const ComposeDraft& draft, size_t seed = 0);
size_t qHash(const OutboxItem& item, size_t seed = 0);

[[nodiscard]] QJsonObject toJson(const ComposeDraft& draft);
[[nodiscard]] QJsonObject toJson(const OutboxItem& item);
template <> ComposeDraft fromJson<ComposeDraft>(const QJsonValue& value);
template <> OutboxItem fromJson<OutboxItem>(const QJsonValue& value);

}  // namespace kaplo
