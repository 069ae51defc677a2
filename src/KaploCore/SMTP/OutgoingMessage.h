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

#include <optional>

namespace kaplo {

// One file to send.
struct OutgoingAttachment {
    QString id {};  // the composer's list identity
    QString filename {};
    QString mimeType {};
    QByteArray data {};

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

    bool operator==(const OutgoingMessageDraft&) const = default;
};

// What the MIME builder makes of a draft; neither stored nor compared.
struct BuiltMIMEMessage {
    QString messageID {};  // with angle brackets
    QDateTime date {};  // the same instant as the Date header
    QByteArray rawData {};  // the whole message, UTF-8, CR LF line ends
    QString htmlBody {};  // with the signature logo inlined as a data URI, for the local sent copy
};

size_t qHash(const OutgoingAttachment& attachment, size_t seed = 0);
size_t qHash(const OutgoingMessageDraft& draft, size_t seed = 0);

[[nodiscard]] QJsonObject toJson(const OutgoingAttachment& attachment);
[[nodiscard]] QJsonObject toJson(const OutgoingMessageDraft& draft);
template <> OutgoingAttachment fromJson<OutgoingAttachment>(const QJsonValue& value);
template <> OutgoingMessageDraft fromJson<OutgoingMessageDraft>(const QJsonValue& value);

}  // namespace kaplo
