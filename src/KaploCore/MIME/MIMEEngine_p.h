#pragma once

// Decoding helpers shared by the parts of the MIME parser; not part of its interface.

#include "MIME/MIMEEngine.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace kaplo::MIMEEngine::detail {

// The value of a hexadecimal digit in either letter case, or -1.
[[nodiscard]] int hexValue(char16_t c);

// The text as QString::toLower() writes it. Field and parameter names are ASCII in practice, and
// ASCII goes without the Unicode tables.
[[nodiscard]] QString toLowerCase(QStringView text);

// Header block and body of a message or part, as views of its bytes.
struct HeaderAndBodyView {
    QByteArrayView header;
    QByteArrayView body;
};

// The header ends at the first blank line; see splitHeaderAndBody().
[[nodiscard]] HeaderAndBodyView splitHeaderAndBodyView(QByteArrayView data);

// The fields a message list shows, read from the parsed header block.
[[nodiscard]] HeaderSummary summarize(
    QString rawHeaders, const HeaderMap& headers, const QDateTime& fallbackDate);

// Decodes the bytes in the charset the label names, or gives none when they are not valid in it.
// An empty or unknown label means UTF-8.
[[nodiscard]] std::optional<QString> decodeStrictly(QByteArrayView bytes, const QString& charset);

// UTF-8 text, or none when the bytes are not valid UTF-8.
[[nodiscard]] std::optional<QString> decodeUtf8Strictly(QByteArrayView bytes);

// decodeBytes() over a view: the charset, else UTF-8, else UTF-8 with replacement characters.
[[nodiscard]] QString decodeBytesView(QByteArrayView bytes, const QString& charset);

// A header block as text: UTF-8 where the bytes are UTF-8; any other byte is read as Windows-1252,
// so that raw 8-bit header text survives instead of turning into replacement characters.
[[nodiscard]] QString decodeHeaderBlock(QByteArrayView bytes);

struct Base64Result {
    QByteArray bytes;
    bool complete = true;  // false when a group ended with a lone character, which carries no byte
};

// Decodes base64, skipping every character outside the alphabet; "=" closes the current group, so
// that concatenated encodings decode as a whole.
[[nodiscard]] Base64Result decodeBase64(QByteArrayView text);
[[nodiscard]] QByteArray decodeQuotedPrintableView(QByteArrayView bytes);

// "%XX" escapes to bytes, other characters as UTF-8; none when an escape is malformed.
[[nodiscard]] std::optional<QByteArray> percentDecode(QStringView text);

// Replaces each HTML character reference once, left to right, as browsers read them in text: every
// named reference of HTML (the legacy ones such as "&eacute" without their ";" too) and decimal and
// hex numbers, with U+FFFD for a number that names no character.
[[nodiscard]] QString decodeHTMLEntities(const QString& text);

}  // namespace kaplo::MIMEEngine::detail
