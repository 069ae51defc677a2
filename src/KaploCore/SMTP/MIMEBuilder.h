#pragma once

#include "Models/DraftModels.h"
#include "SMTP/SMTPError.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace kaplo {

// The host name that stands in for a sender domain or a machine name that is missing: the domain of
// a Message-ID and the name given in the SMTP greeting.
inline constexpr auto fallbackHostName = "fennowick.local";

// What the MIME builder makes of a draft; neither stored nor compared.
struct BuiltMIMEMessage {
    QString messageID {};  // with angle brackets
    QDateTime date {};  // the same instant as the Date header
    QByteArray rawData {};  // the whole message, UTF-8, CR LF line ends
    QString htmlBody {};  // with the signature logo and inline images as data URIs, for the local sent copy
};

// Turns a draft into a complete Internet message: a plain-text and an HTML alternative, the HTML
// grouped with the signature's logo and the inline images it shows, and the whole wrapped with the
// attachments.
// Stateless; every build draws fresh boundaries, and a fresh Message-ID and Date for a draft without
// its own.
namespace MIMEBuilder {

// Gives the draft a fresh Message-ID and the current time as its Date unless it has them already; every
// build of the draft carries them from then on.
void stampIdentity(OutgoingMessageDraft& draft);

// Throws SMTPError::invalidMessage when a value that goes into a header as it stands (an address,
// In-Reply-To, References, an attachment's name or type) holds a line break or another control
// character, which would otherwise add header lines of the sender's choosing, and so does a stored
// Message-ID.
[[nodiscard]] BuiltMIMEMessage build(const OutgoingMessageDraft& draft);

}  // namespace MIMEBuilder

}  // namespace kaplo
