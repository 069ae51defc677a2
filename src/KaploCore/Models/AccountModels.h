#pragma once

#include "Models/Hashing.h"
#include "Models/JsonCoding.h"
#include "Models/WorkflowModels.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace kaplo {

// How a connection to a mail server is secured. The stored text is also the display text.
enum class IMAPSecurityMode {
    tls,  // "TLS / SSL": TLS from the first byte
    starttls,  // "STARTTLS": plain, upgraded by the protocol's STARTTLS command
    plaintext,  // "None (Insecure)"
};

enum class MailAuthMethod {
    password,  // "password"
    googleOAuth2,  // "google_oauth2"
    microsoftOAuth2,  // "microsoft_oauth2"
};

// The OAuth 2.0 identity providers and the preset mail settings of their hosted mailboxes.
enum class OAuth2Provider {
    google,  // "google"
    microsoft,  // "microsoft"
};

[[nodiscard]] QString toString(IMAPSecurityMode mode);
[[nodiscard]] QString toString(MailAuthMethod method);

template <> QList<IMAPSecurityMode> allCases<IMAPSecurityMode>();
template <> QList<MailAuthMethod> allCases<MailAuthMethod>();

// 993, 143, 143.
[[nodiscard]] quint16 defaultPort(IMAPSecurityMode mode);
// 465, 587, 25.
[[nodiscard]] quint16 defaultSMTPPort(IMAPSecurityMode mode);

[[nodiscard]] QString title(MailAuthMethod method);
// The provider whose access token the method signs in with; none for password sign-in.
[[nodiscard]] std::optional<OAuth2Provider> oauthProvider(MailAuthMethod method);

[[nodiscard]] QString toString(OAuth2Provider provider);
template <> QList<OAuth2Provider> allCases<OAuth2Provider>();

// "Google Workspace / Gmail", "Microsoft 365 / Outlook".
[[nodiscard]] QString displayName(OAuth2Provider provider);
// The sign-in method of accounts of this provider; the inverse of oauthProvider(MailAuthMethod).
[[nodiscard]] MailAuthMethod authMethod(OAuth2Provider provider);
[[nodiscard]] QString imapHost(OAuth2Provider provider);
[[nodiscard]] QString smtpHost(OAuth2Provider provider);
[[nodiscard]] quint16 smtpPort(OAuth2Provider provider);
[[nodiscard]] IMAPSecurityMode smtpSecurity(OAuth2Provider provider);
[[nodiscard]] QUrl authorizeEndpoint(OAuth2Provider provider);
[[nodiscard]] QUrl tokenEndpoint(OAuth2Provider provider);
// The scopes asked for, separated by single spaces.
[[nodiscard]] QString scope(OAuth2Provider provider);

// One mail account with its IMAP and SMTP settings.
struct IMAPAccount {
    QUuid id {};
    QString displayName {};
    QString emailAddress {};
    QString host {};
    quint16 port = 0;
    IMAPSecurityMode security = IMAPSecurityMode::tls;
    QString username {};
    QString smtpHost {};
    quint16 smtpPort = 0;
    IMAPSecurityMode smtpSecurity = IMAPSecurityMode::tls;
    // The user name of the SMTP sign-in where the server wants another than `username` (common with
    // hosted mail); none when the two are the same. JSON: "smtpUsername", left out when none.
    std::optional<QString> smtpUsername {};
    MailAuthMethod authMethod = MailAuthMethod::password;
    QString deskID {};
    CorrespondenceVisibility defaultIncomingVisibility = CorrespondenceVisibility::privateOnly;
    QDateTime createdAt {};

    // A new account. Without SMTP settings of its own (none, or an empty host) it gets the host proposed
    // from the IMAP host, the IMAP security and that security's default SMTP port. Nothing is trimmed.
    [[nodiscard]] static IMAPAccount make(const QUuid& id, const QString& displayName,
        const QString& emailAddress, const QString& host, quint16 port, IMAPSecurityMode security,
        const QString& username, const std::optional<QString>& smtpHost, std::optional<quint16> smtpPort,
        std::optional<IMAPSecurityMode> smtpSecurity, MailAuthMethod authMethod, const QString& deskID,
        CorrespondenceVisibility defaultIncomingVisibility, const QDateTime& createdAt);

    // The SMTP host to propose for an IMAP host: "imap." becomes "smtp.", "imappro." becomes
    // "smtppro." (prefixes matched in any letter case), anything else stays; the result is trimmed.
    [[nodiscard]] static QString inferredSMTPHost(const QString& imapHost);

    // The user name the SMTP sign-in gives: `smtpUsername`, else `username`.
    [[nodiscard]] QString smtpSignInName() const { return smtpUsername.value_or(username); }

    // The trimmed display name, or the e-mail address when that is empty.
    [[nodiscard]] QString label() const;

    bool operator==(const IMAPAccount&) const = default;
};

// The tokens of one OAuth account, kept as JSON in the secret store.
struct OAuthTokenBundle {
    QString accessToken {};
    std::optional<QString> refreshToken {};
    QDateTime expiresAt {};
    QString clientID {};

    bool operator==(const OAuthTokenBundle&) const = default;
};

size_t qHash(const IMAPAccount& account, size_t seed = 0);
size_t qHash(const OAuthTokenBundle& bundle, size_t seed = 0);

[[nodiscard]] QJsonObject toJson(const IMAPAccount& account);
[[nodiscard]] QJsonObject toJson(const OAuthTokenBundle& bundle);
template <> IMAPAccount fromJson<IMAPAccount>(const QJsonValue& value);
template <> OAuthTokenBundle fromJson<OAuthTokenBundle>(const QJsonValue& value);

}  // namespace kaplo
