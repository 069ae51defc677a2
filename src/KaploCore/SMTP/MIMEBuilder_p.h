#pragma once

// Pieces of the message builder, internal to it and its tests.

#include "Models/MessageModels.h"

#include <QByteArray>
#include <QString>

namespace kaplo::mime_builder_detail {

// Readers must cope with header lines up to 998 octets; folding keeps ours near 78.
inline constexpr qsizetype foldedLineLength = 78;
// At most 39 bytes of text per encoded word: 64 characters, so that "Subject: " and the first word
// fit on one line.
inline constexpr qsizetype encodedWordTextBytes = 39;

// The text unchanged when it is printable ASCII, else "=?UTF-8?B?...?=" words joined by single spaces,
// each carrying whole characters.
[[nodiscard]] QString encodeRFC2047IfNeeded(const QString& text);

// "\"Name\" <address>", "=?UTF-8?B?...?= <address>" or the bare address.
[[nodiscard]] QString formatAddress(const EmailAddress& address);

// One header line (without its CR LF) folded before spaces so that its lines stay near 78 octets
// where spaces allow it; unfolding gives back the line unchanged.
[[nodiscard]] QByteArray foldHeaderLine(const QByteArray& line);

// The Content-Type and Content-Disposition lines of an attachment, unfolded. A name that is not
// printable ASCII goes into the disposition in RFC 2231 form and into Content-Type's name as
// encoded words for older readers.
[[nodiscard]] QByteArray attachmentContentType(const QString& mimeType, const QString& filename);
[[nodiscard]] QByteArray attachmentDisposition(const QString& disposition, const QString& filename);

// Appends `data` in base64 broken into CR LF separated lines of 76 characters, no line end after the
// last; the data is encoded piece by piece, so no second whole copy of a large attachment is made.
void appendBase64Lines(QByteArray& out, QByteArrayView data);

// The plain text as an HTML page, escaped, with the signature fragment appended.
[[nodiscard]] QString plainTextToHTML(const QString& text, const QString& appendingHTML);

}  // namespace kaplo::mime_builder_detail
