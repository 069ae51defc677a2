#pragma once

#include "Models/Hashing.h"
#include "Models/JsonCoding.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace kaplo {

// The six signature layouts, in the order of the studio's template picker. The stored text is the case name.
enum class SignatureTemplateStyle {
    minimal,
    accentBar,
    executiveCard,
    modernPill,
    editorialRule,
    compactInline,
};

[[nodiscard]] QString toString(SignatureTemplateStyle style);
template <> QList<SignatureTemplateStyle> allCases<SignatureTemplateStyle>();

// "Studio Clean", "Accent Rail", ...
[[nodiscard]] QString title(SignatureTemplateStyle style);
[[nodiscard]] QString summary(SignatureTemplateStyle style);

// An HTML e-mail signature as designed in the signature studio.
struct EmailSignature {
    QString id {};
    QString title {};
    QString deskID {};
    std::optional<QUuid> accountID {};  // absent for a desk-wide signature
    SignatureTemplateStyle templateStyle = SignatureTemplateStyle::accentBar;
    QString accentColorHex {};
    std::optional<QByteArray> logoData {};
    std::optional<QString> logoMimeType {};
    QString fullName {};
    QString jobTitle {};
    QString companyName {};
    QString email {};
    QString phone {};
    QString website {};
    QString address {};
    QString footerNote {};
    QDateTime updatedAt {};

    // Bound to one mail account rather than desk-wide.
    [[nodiscard]] bool isPerAccount() const { return accountID.has_value(); }

    bool operator==(const EmailSignature&) const = default;
};

size_t qHash(const EmailSignature& signature, size_t seed = 0);
// The JSON key of `templateStyle` is "template".
[[nodiscard]] QJsonObject toJson(const EmailSignature& signature);
template <> EmailSignature fromJson<EmailSignature>(const QJsonValue& value);

}  // namespace kaplo
