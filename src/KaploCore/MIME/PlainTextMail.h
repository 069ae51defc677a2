#pragma once

#include <QString>

namespace kaplo {

// The text of a "format=flowed" part (RFC 3676) as its writer meant it: each run of soft-broken lines
// (ending in a space) joined into one line, space-stuffing undone, the space before each soft break
// dropped when `deleteSpace` (DelSp=yes), and each line's quote depth kept as that many ">" followed
// by a space. A soft-broken line never joins a line of another quote depth, and the signature
// separator "-- " never flows.
[[nodiscard]] QString unflowText(const QString& text, bool deleteSpace);

// Plain-text mail as HTML for the reader: every character escaped first; paragraphs (split at blank
// lines) in paragraph elements whose direction follows their own text (dir="auto"), their spaces and
// line breaks kept; quoted lines ("> ", ">>") in nested blockquotes; web addresses (http, https,
// "www.") and mail addresses as links (https:// in front of "www.", mailto: in front of an address).
[[nodiscard]] QString plainTextMailHTML(const QString& text);

}  // namespace kaplo
