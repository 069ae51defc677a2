#include "State/TeamStateMerge.h"

#include "Models/JsonCoding.h"

#include <limits>

namespace kaplo::teamMerge {

namespace {

// The team wire counts seconds from 1970, the JSON records from 2001.
constexpr double referenceEpochUnixSeconds = 978'307'200;

std::optional<QDateTime> fromUnixSeconds(double seconds)
{
    try {
        return json::fromReferenceSeconds(seconds - referenceEpochUnixSeconds);
    } catch (const JsonDecodingError&) {
        return std::nullopt;
    }
}

std::optional<quint16> portNumber(qint64 port)
{
    if (port < 0 || port > std::numeric_limits<quint16>::max())
        return std::nullopt;
    return static_cast<quint16>(port);
}

CorrespondenceVisibility visibility(const QString& text)
{
    return text == QLatin1StringView("private") ? CorrespondenceVisibility::privateOnly
                                                : CorrespondenceVisibility::sharedOnDesk;
}

template <typename E> E enumOr(const QString& text, E fallback)
{
    return fromString<E>(text).value_or(fallback);
}

bool movesSignIn(const IMAPAccount& from, const IMAPAccount& to)
{
    return from.host != to.host || from.port != to.port || from.username != to.username
        || from.smtpHost != to.smtpHost || from.smtpPort != to.smtpPort;
}

IMAPSecurityMode neverLoweredToNone(IMAPSecurityMode stored, IMAPSecurityMode incoming)
{
    return incoming == IMAPSecurityMode::plaintext ? stored : incoming;
}

}  // namespace

std::optional<CorrespondenceWorkflow> newerWorkflow(
    const SyncedWorkflow& shared, const CorrespondenceWorkflow& local)
{
    const std::optional<QDateTime> updatedAt = fromUnixSeconds(shared.updatedAt);
    if (!updatedAt || *updatedAt <= local.updatedAt)
        return std::nullopt;
    std::optional<QDateTime> reminderDate;
    if (shared.reminderDate) {
        reminderDate = fromUnixSeconds(*shared.reminderDate);
        if (!reminderDate)
            return std::nullopt;
    }
    return CorrespondenceWorkflow {
        .deskID = shared.deskID,
        .environment = enumOr(shared.environment, local.environment),
        .trayID = shared.trayID,
        .status = enumOr(shared.status, local.status),
        .workspaceID = shared.workspaceID,
        .visibility = visibility(shared.visibility),
        .responsibility = enumOr(shared.responsibility, ResponsibilityScope::unassigned),
        .assignedMemberID = shared.assignedMemberID,
        .assigneeName = shared.assigneeName,
        .reminderDate = reminderDate,
        .statusNote = shared.statusNote,
        .extractedAmount = local.extractedAmount,
        .extractedReference = local.extractedReference,
        .eventDate = local.eventDate,
        .updatedAt = *updatedAt,
    };
}

std::optional<IMAPAccount> sharedAccount(const SyncedSharedAccount& shared, const QDateTime& now)
{
    const std::optional<QUuid> id = json::parseUuid(shared.id);
    const std::optional<quint16> port = portNumber(shared.port);
    const std::optional<quint16> smtpPort = portNumber(shared.smtpPort);
    if (!id || !port || !smtpPort)
        return std::nullopt;
    return IMAPAccount::make(*id, shared.displayName, shared.emailAddress, shared.host, *port,
        enumOr(shared.security, IMAPSecurityMode::tls), shared.username, shared.smtpHost, *smtpPort,
        enumOr(shared.smtpSecurity, IMAPSecurityMode::tls),
        enumOr(shared.authMethod, MailAuthMethod::password), shared.deskID,
        visibility(shared.defaultIncomingVisibility), now);
}

AccountMergeStep accountMergeStep(
    const SyncedSharedAccount& shared, const std::optional<IMAPAccount>& stored, const QDateTime& now)
{
    std::optional<IMAPAccount> incoming = sharedAccount(shared, now);
    if (!incoming)
        return {};
    std::optional<QString> password;
    if (shared.secret && !shared.secret->isEmpty())
        password = shared.secret;
    if (!stored)
        return { std::move(incoming), false, password };
    if (stored->defaultIncomingVisibility != CorrespondenceVisibility::sharedOnDesk)
        return {};
    incoming->security = neverLoweredToNone(stored->security, incoming->security);
    incoming->smtpSecurity = neverLoweredToNone(stored->smtpSecurity, incoming->smtpSecurity);
    // The team's record has no SMTP user name of its own: the one set on this machine stays.
    incoming->smtpUsername = stored->smtpUsername;
    const bool forgetPassword = !password && movesSignIn(*stored, *incoming);
    return { std::move(incoming), forgetPassword, password };
}

std::optional<EmailSignature> sharedSignature(const SyncedSignature& shared)
{
    const std::optional<QDateTime> updatedAt = fromUnixSeconds(shared.updatedAt);
    if (!updatedAt)
        return std::nullopt;
    std::optional<QUuid> accountID;
    if (shared.accountID)
        accountID = json::parseUuid(*shared.accountID);
    std::optional<QByteArray> logoData;
    if (shared.logoData) {
        try {
            logoData = json::requireBase64(QJsonValue(*shared.logoData));
        } catch (const JsonDecodingError&) {
        }
    }
    return EmailSignature {
        .id = shared.id,
        .title = shared.title,
        .deskID = shared.deskID,
        .accountID = accountID,
        .templateStyle = enumOr(shared.templateStyle, SignatureTemplateStyle::accentBar),
        .accentColorHex = shared.accentColorHex,
        .logoData = logoData,
        .logoMimeType = shared.logoMimeType,
        .fullName = shared.fullName,
        .jobTitle = shared.jobTitle,
        .companyName = shared.companyName,
        .email = shared.email,
        .phone = shared.phone,
        .website = shared.website,
        .address = shared.address,
        .footerNote = shared.footerNote,
        .updatedAt = *updatedAt,
    };
}

}  // namespace kaplo::teamMerge
