#pragma once

#include "Models/Hashing.h"
#include "Models/JsonCoding.h"
#include "Models/WorkflowModels.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>
#include <utility>

namespace kaplo {

// One mailbox of an address header.
struct EmailAddress {
    std::optional<QString> name {};
    QString address {};

    // Trims white space and line breaks from the name (when given) and the address. A name that trims
    // to nothing stays present and empty.
    [[nodiscard]] static EmailAddress make(const std::optional<QString>& name, const QString& address);

    // The name when present and not empty, else the address.
    [[nodiscard]] QString displayName() const;
    // "Name <address>", or the bare address when the name is absent, empty or the address itself
    // (letter case aside).
    [[nodiscard]] QString formatted() const;
    // Up to two upper-case characters for the sender avatar: the first letters of the first two words,
    // or the start of the first word of a Chinese, Japanese or Korean name.
    [[nodiscard]] QString initials() const;

    bool operator==(const EmailAddress&) const = default;
};

// One attachment or inline part of a message.
struct EmailAttachment {
    QString id {};
    QString filename {};
    QString mimeType {};
    qint64 sizeBytes = 0;
    std::optional<QString> contentID {};
    bool isInline = false;
    std::optional<QByteArray> data {};  // absent while not loaded

    bool operator==(const EmailAttachment&) const = default;
};

// Joins the account, folder and UID into the key that names one cached message everywhere:
// the upper-case account UUID, "::", the folder's IMAP name, "::", the UID in decimal.
[[nodiscard]] QString messageKey(const QUuid& accountID, const QString& folderName, quint32 uid);

// UIDs from here up number the copies this client makes itself (a sent message's copy until the
// server's own copy is synced). Servers hand out UIDs counting up from 1 within one UID validity, so
// these are out of reach of any server short of two billion messages in one folder, and the folder
// sync tells them from server UIDs by the range alone.
inline constexpr quint32 firstLocalUID = 0x80000000U;
[[nodiscard]] constexpr bool isLocalUID(quint32 uid)
{
    return uid >= firstLocalUID;
}

// One cached message with its workflow record.
struct EmailMessage {
    QUuid accountID {};
    QString folderName {};
    quint32 uid = 0;
    std::optional<QString> messageID {};
    std::optional<QString> inReplyTo {};
    QList<QString> references {};
    std::optional<QString> threadID {};
    QString subject {};
    QList<EmailAddress> from {};
    QList<EmailAddress> to {};
    QList<EmailAddress> cc {};
    QDateTime date {};
    QString snippet {};
    bool isRead = false;
    bool isFlagged = false;
    bool isAnswered = false;
    bool hasAttachments = false;
    qint64 sizeBytes = 0;
    QList<QString> flags {};
    bool bodyLoaded = false;
    std::optional<QString> textBody {};
    std::optional<QString> htmlBody {};
    std::optional<QString> rawHeaders {};
    QList<EmailAttachment> attachments {};
    CorrespondenceWorkflow workflow {};
    // The text of the first bytes of the first text part, fetched with a summary (HTML read as text):
    // what the full-text index reads of the body until the body itself is stored. Never stored as a
    // body and never read back from the cache.
    std::optional<QString> previewText {};

    // The message key (see messageKey).
    [[nodiscard]] QString id() const;
    // The first From mailbox, or the address "Unknown Sender" without a name.
    [[nodiscard]] EmailAddress primarySender() const;

    bool operator==(const EmailMessage&) const = default;
};

// The filter of a folder's message list. The stored text is also the display text.
enum class MessageFilter {
    all,  // "All"
    unread,  // "Unread"
    flagged,  // "Starred"
};

[[nodiscard]] QString toString(MessageFilter filter);
template <> QList<MessageFilter> allCases<MessageFilter>();

// The sync indicator of one account. Only `syncing` (progress text) and `error` (message) carry a text.
class SyncState {
public:
    enum class Kind { idle, connecting, syncing, listening, error };

    SyncState() = default;
    [[nodiscard]] static SyncState idle() { return SyncState(Kind::idle, {}); }
    [[nodiscard]] static SyncState connecting() { return SyncState(Kind::connecting, {}); }
    [[nodiscard]] static SyncState syncing(const QString& progress)
    {
        return SyncState(Kind::syncing, progress);
    }
    [[nodiscard]] static SyncState listening() { return SyncState(Kind::listening, {}); }
    [[nodiscard]] static SyncState error(const QString& message) { return SyncState(Kind::error, message); }

    [[nodiscard]] Kind kind() const { return kind_; }
    // The progress text of `syncing` or the message of `error`; empty for the other cases.
    [[nodiscard]] const QString& text() const { return text_; }

    bool operator==(const SyncState&) const = default;

private:
    SyncState(Kind kind, QString text)
        : kind_(kind)
        , text_(std::move(text))
    {
    }

    Kind kind_ = Kind::idle;
    QString text_;
};

size_t qHash(const EmailAddress& address, size_t seed = 0);
size_t qHash(const EmailAttachment& attachment, size_t seed = 0);
size_t qHash(const EmailMessage& message, size_t seed = 0);

[[nodiscard]] QJsonObject toJson(const EmailAddress& address);
[[nodiscard]] QJsonObject toJson(const EmailAttachment& attachment);
template <> EmailAddress fromJson<EmailAddress>(const QJsonValue& value);
template <> EmailAttachment fromJson<EmailAttachment>(const QJsonValue& value);

}  // namespace kaplo
