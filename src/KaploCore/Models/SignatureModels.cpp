#include "Models/SignatureModels.h"

#include <QCoreApplication>

namespace kaplo {

QString toString(SignatureTemplateStyle style)
{
    switch (style) {
    case SignatureTemplateStyle::minimal:
        return QStringLiteral("minimal");
    case SignatureTemplateStyle::accentBar:
        return QStringLiteral("accentBar");
    case SignatureTemplateStyle::executiveCard:
        return QStringLiteral("executiveCard");
    case SignatureTemplateStyle::modernPill:
        return QStringLiteral("modernPill");
    case SignatureTemplateStyle::editorialRule:
        return QStringLiteral("editorialRule");
    case SignatureTemplateStyle::compactInline:
        return QStringLiteral("compactInline");
    }
    Q_UNREACHABLE();
}

template <> QList<SignatureTemplateStyle> allCases<SignatureTemplateStyle>()
{
    return { SignatureTemplateStyle::minimal, SignatureTemplateStyle::accentBar,
        SignatureTemplateStyle::executiveCard, SignatureTemplateStyle::modernPill,
        SignatureTemplateStyle::editorialRule, SignatureTemplateStyle::compactInline };
}

QString title(SignatureTemplateStyle style)
{
    switch (style) {
    case SignatureTemplateStyle::minimal:
        return QStringLiteral("Studio Clean");
    case SignatureTemplateStyle::accentBar:
        return QStringLiteral("Accent Rail");
    case SignatureTemplateStyle::executiveCard:
        return QStringLiteral("Executive Folio");
    case SignatureTemplateStyle::modernPill:
        return QStringLiteral("Vibrant Chips");
    case SignatureTemplateStyle::editorialRule:
        return QStringLiteral("Monocle Serif");
    case SignatureTemplateStyle::compactInline:
        return QStringLiteral("Sleek Ribbon");
    }
    Q_UNREACHABLE();
}

QString summary(SignatureTemplateStyle style)
{
    switch (style) {
    case SignatureTemplateStyle::minimal:
        return QCoreApplication::translate(
            "kaplo::SignatureModels", "Two-column slate layout with micro dots");
    case SignatureTemplateStyle::accentBar:
        return QCoreApplication::translate("kaplo::SignatureModels", "Brand rail, monogram & badge labels");
    case SignatureTemplateStyle::executiveCard:
        return QCoreApplication::translate("kaplo::SignatureModels", "Dark-top header banner & 2-col card");
    case SignatureTemplateStyle::modernPill:
        return QCoreApplication::translate("kaplo::SignatureModels", "Split header & clickable link pills");
    case SignatureTemplateStyle::editorialRule:
        return QCoreApplication::translate("kaplo::SignatureModels", "Luxury serif heading & double rule");
    case SignatureTemplateStyle::compactInline:
        return QCoreApplication::translate(
            "kaplo::SignatureModels", "Tailored compact ribbon for fast replies");
    }
    Q_UNREACHABLE();
}

size_t qHash(const EmailSignature& s, size_t seed)
{
    seed = hashing::hashFields(seed, s.id, s.title, s.deskID, s.accountID, s.templateStyle, s.accentColorHex,
        s.logoData, s.logoMimeType, s.fullName);
    return hashing::hashFields(
        seed, s.jobTitle, s.companyName, s.email, s.phone, s.website, s.address, s.footerNote, s.updatedAt);
}

QJsonObject toJson(const EmailSignature& s)
{
    return json::ObjectWriter()
        .set("id", s.id)
        .set("title", s.title)
        .set("deskID", s.deskID)
        .set("accountID", s.accountID)
        .set("template", s.templateStyle)
        .set("accentColorHex", s.accentColorHex)
        .set("logoData", s.logoData)
        .set("logoMimeType", s.logoMimeType)
        .set("fullName", s.fullName)
        .set("jobTitle", s.jobTitle)
        .set("companyName", s.companyName)
        .set("email", s.email)
        .set("phone", s.phone)
        .set("website", s.website)
        .set("address", s.address)
        .set("footerNote", s.footerNote)
        .set("updatedAt", s.updatedAt)
        .object();
}

template <> EmailSignature fromJson<EmailSignature>(const QJsonValue& value)
{
    const json::ObjectReader in(value);
    return EmailSignature {
        .id = in.required<QString>("id"),
        .title = in.required<QString>("title"),
        .deskID = in.required<QString>("deskID"),
        .accountID = in.optional<QUuid>("accountID"),
        .templateStyle = in.required<SignatureTemplateStyle>("template"),
        .accentColorHex = in.required<QString>("accentColorHex"),
        .logoData = in.optional<QByteArray>("logoData"),
        .logoMimeType = in.optional<QString>("logoMimeType"),
        .fullName = in.required<QString>("fullName"),
        .jobTitle = in.required<QString>("jobTitle"),
        .companyName = in.required<QString>("companyName"),
        .email = in.required<QString>("email"),
        .phone = in.required<QString>("phone"),
        .website = in.required<QString>("website"),
        .address = in.required<QString>("address"),
        .footerNote = in.required<QString>("footerNote"),
        .updatedAt = in.required<QDateTime>("updatedAt"),
    };
}

}  // namespace kaplo
