#pragma once

#include "Models/SignatureModels.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace kaplo {

// The signature's logo, to travel as an inline MIME part named by `cid`.
struct InlineLogo {
    QString cid;
    QByteArray data;
    QString mimeType;

    bool operator==(const InlineLogo&) const = default;
};

// One signature rendered for a message: an HTML fragment (one outer table), its plain-text form and,
// when the HTML names the logo by content id, the logo itself.
struct RenderedSignature {
    QString html;
    QString plainText;
    std::optional<InlineLogo> inlineLogo;

    bool operator==(const RenderedSignature&) const = default;
};

// Turns a signature into HTML and plain text. Pure and stateless: the same signature and flag always
// give the same bytes, from any thread.
namespace SignatureRenderer {

// forLivePreview puts the logo into the HTML as a data URI (the studio's preview and the local copy of
// a sent message); without it the HTML refers to "cid:" + the inline logo's content id.
[[nodiscard]] RenderedSignature render(const EmailSignature& signature, bool forLivePreview);

}  // namespace SignatureRenderer

}  // namespace kaplo
