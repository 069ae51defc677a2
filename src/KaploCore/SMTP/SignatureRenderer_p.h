#pragma once

// Building blocks shared by the signature layouts; internal to the renderer and its tests.

#include <QString>

#include <optional>

namespace kaplo::signature_detail {

inline constexpr auto defaultAccent = "#2563EB";

// The accent as "#" and six hexadecimal digits, letter case kept; anything else gives the default
// accent, so that no other text ever reaches the CSS of a signature.
[[nodiscard]] QString sanitizedHex(const QString& raw);

struct BrandPalette {
    QString accent;  // the brand colour as chosen
    QString deep;  // a darker shade for gradients
    QString softTint;  // a pale tint for backgrounds and badges
    QString borderTint;  // a light tint for borders and separators

    // `hex` is a sanitised accent ("#" and six hexadecimal digits).
    [[nodiscard]] static BrandPalette fromHex(const QString& hex);

    bool operator==(const BrandPalette&) const = default;
};

// "&", "<", ">" and the double quote as entities, each character escaped once; nothing else changes.
[[nodiscard]] QString escapeHTML(const QString& text);

// One or two upper-cased characters from the name, else from the company; none when both are empty.
[[nodiscard]] std::optional<QString> monogramText(const QString& name, const QString& company);

// The phone's numerals and "+" signs, in order: the target of its "tel:" link.
[[nodiscard]] QString dialString(const QString& phone);

// The website as a link target: as typed when it starts with "http" in any case, else behind "https://".
[[nodiscard]] QString websiteLinkTarget(const QString& website);

// The logo's media type as stored ("image/png" when none is) when it names, in any letter case, an
// image that mail readers show inline; none otherwise, so that no other text reaches a data URI.
[[nodiscard]] std::optional<QString> acceptedLogoMimeType(const std::optional<QString>& storedType);

// "sig-logo-" + the signature id; an id outside the content-id alphabet is written as hexadecimal
// UTF-8, so that the id can break neither the HTML attribute nor the Content-ID header.
[[nodiscard]] QString logoContentID(const QString& signatureID);

enum class RowStyle { dot, badge, label };

// The table rows of the non-empty contacts (e-mail, phone, website, address), no table around them.
[[nodiscard]] QString structuredContactRows(const QString& email, const QString& phone,
    const QString& website, const QString& address, const BrandPalette& palette, RowStyle style);

}  // namespace kaplo::signature_detail
