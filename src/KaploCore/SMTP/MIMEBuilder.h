#pragma once

#include "SMTP/OutgoingMessage.h"
#include "SMTP/SMTPError.h"

namespace kaplo {

// The host name that stands in for a sender domain or a machine name that is missing: the domain of
// a Message-ID and the name given in the SMTP greeting.
inline constexpr auto fallbackHostName = "fennowick.local";

// Turns a draft into a complete Internet message: a plain-text and an HTML alternative, the HTML
// grouped with the signature's logo when it has one, and the whole wrapped with the attachments.
// Stateless; every build reads the clock and draws fresh identifiers and boundaries.
namespace MIMEBuilder {

// Throws SMTPError::invalidMessage when a value that goes into a header as it stands (an address,
// In-Reply-To, References, an attachment's name or type) holds a line break or another control
// character, which would otherwise add header lines of the sender's choosing.
[[nodiscard]] BuiltMIMEMessage build(const OutgoingMessageDraft& draft);

}  // namespace MIMEBuilder

}  // namespace kaplo
