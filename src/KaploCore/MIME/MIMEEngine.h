#pragma once

#include "Models/MailModels.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace kaplo {

// The result of parsing one whole message.
struct ParsedMIMEContent {
    std::optional<QString> textBody;  // text parts other than HTML, joined by "\n\n"
    std::optional<QString> htmlBody;  // HTML parts joined by "\n", inline images embedded as data URLs
    QString snippet;
    QList<EmailAttachment> attachments;  // attachments and inline parts in the order of the walk
    QString rawHeaders;  // the top-level header block as text
    QString subject;  // "(No Subject)" when empty
    QList<EmailAddress> from;
    QList<EmailAddress> to;
    QList<EmailAddress> cc;
    QDateTime date;  // the Date field, else the caller's fallback date
    std::optional<QString> messageID;
    std::optional<QString> inReplyTo;
    QList<QString> references;
};

// Stateless parsing of Internet messages with MIME. Every operation is pure, never fails and may be
// called from any thread: unreadable input degrades to the best reading of the bytes.
namespace MIMEEngine {

// Header block and body of a message or of a MIME part.
struct HeaderAndBody {
    QByteArray header;
    QByteArray body;
};

// Lower-cased field name to unfolded value; repeated fields are joined by ", ".
using HeaderMap = QHash<QString, QString>;

// A structured field value (Content-Type, Content-Disposition) split at its unquoted ";".
struct HeaderParameters {
    QString value;  // the main value, trimmed, in the case it was written in
    QHash<QString, QString> parameters;  // lower-cased parameter name to value
};

// What a message list entry is made of, read from the header block alone.
struct HeaderSummary {
    QString subject;
    QList<EmailAddress> from;
    QList<EmailAddress> to;
    QList<EmailAddress> cc;
    QDateTime date;
    std::optional<QString> messageID;
    std::optional<QString> inReplyTo;
    QList<QString> references;
    bool hasLikelyAttachments = false;
    QString rawHeaders;
    QString contentType;  // the Content-Type field as written, empty when there is none
};

// Nested multiparts deeper than this are kept as one opaque attachment, so that a crafted message
// cannot exhaust the stack.
inline constexpr int maxMultipartDepth = 32;

// The length every caller passes to makeSnippet().
inline constexpr int snippetLength = 220;

// Header layer.
[[nodiscard]] HeaderAndBody splitHeaderAndBody(const QByteArray& data);
[[nodiscard]] HeaderMap parseHeaders(const QString& headerText);
[[nodiscard]] HeaderParameters parseHeaderParameters(const QString& fieldValue);
[[nodiscard]] QList<EmailAddress> parseAddressList(const QString& fieldValue);
[[nodiscard]] QList<QString> parseMessageIDList(const QString& fieldValue);
// Reads the date forms mail uses in practice; the result does not depend on the process locale or
// time zone. None when the text fits no form.
[[nodiscard]] std::optional<QDateTime> parseDate(const QString& fieldValue);
[[nodiscard]] HeaderSummary parseHeaderSummary(const QByteArray& headerData, const QDateTime& fallbackDate);
// The conversation a message names by its own headers: the first of its References, else its
// In-Reply-To, else its own Message-ID (a new id without one). The cache links these further.
[[nodiscard]] QString computeThreadID(const std::optional<QString>& messageID,
    const std::optional<QString>& inReplyTo, const QList<QString>& references);

// Whole messages.
[[nodiscard]] ParsedMIMEContent parseMessage(const QByteArray& rawData, const QDateTime& fallbackDate);

// The HTML with each whole "cid:" reference to one of the images (those with a Content-ID) replaced by
// a data URL of its bytes, as a parsed message's HTML shows its inline images.
[[nodiscard]] QString embedInlineImages(const QString& html, const QList<OutgoingAttachment>& images);

// The text of a message of which only the first bytes of the body were fetched: the first text
// part of `peek` with its transfer encoding and charset undone, HTML turned into text and the MIME
// structure (boundary lines, part headers, a delimiter cut by the end of the peek) left out; empty when
// the peek holds no text part. `contentType` and `transferEncoding` are the message's own
// Content-Type and Content-Transfer-Encoding. None when neither names a structure to read, so that
// the caller can fall back to guessing.
[[nodiscard]] std::optional<QString> peekText(
    QByteArrayView peek, const QString& contentType, const QString& transferEncoding);

// Decoding.
[[nodiscard]] QString decodeBytes(const QByteArray& bytes, const QString& charset);
[[nodiscard]] QByteArray decodeQuotedPrintable(const QByteArray& bytes);
[[nodiscard]] QString decodeRFC2047(const QString& value);

// Text.
[[nodiscard]] QString stripHTMLToText(const QString& html);
[[nodiscard]] QString makeSnippet(const QString& text, int maxLength);

}  // namespace MIMEEngine

}  // namespace kaplo
