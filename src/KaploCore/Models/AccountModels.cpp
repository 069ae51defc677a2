#include "Models/AccountModels.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace kaplo {

QString toString(IMAPSecurityMode mode)
{
    switch (mode) {
    case IMAPSecurityMode::tls:
        return QStringLiteral("TLS / SSL");
    case IMAPSecurityMode::starttls:
        return QStringLiteral("STARTTLS");
    case IMAPSecurityMode::plaintext:
        return QCoreApplication::translate("kaplo::AccountModels", "None (Insecure)");
    }
    Q_UNREACHABLE();
}

QString toString(MailAuthMethod method)
{
    switch (method) {
    case MailAuthMethod::password:
        return QStringLiteral("password");
    case MailAuthMethod::googleOAuth2:
        return QStringLiteral("google_oauth2");
    case MailAuthMethod::microsoftOAuth2:
        return QStringLiteral("microsoft_oauth2");
    }
    Q_UNREACHABLE();
}

template <> QList<IMAPSecurityMode> allCases<IMAPSecurityMode>()
{
    return { IMAPSecurityMode::tls, IMAPSecurityMode::starttls, IMAPSecurityMode::plaintext };
}

template <> QList<MailAuthMethod> allCases<MailAuthMethod>()
{
    return { MailAuthMethod::password, MailAuthMethod::googleOAuth2, MailAuthMethod::microsoftOAuth2 };
}

quint16 defaultPort(IMAPSecurityMode mode)
{
    switch (mode) {
    case IMAPSecurityMode::tls:
        return 993;
    case IMAPSecurityMode::starttls:
    case IMAPSecurityMode::plaintext:
        return 143;
    }
    Q_UNREACHABLE();
}

quint16 defaultSMTPPort(IMAPSecurityMode mode)
{
    switch (mode) {
    case IMAPSecurityMode::tls:
        return 465;
    case IMAPSecurityMode::starttls:
        return 587;
    case IMAPSecurityMode::plaintext:
        return 25;
    }
    Q_UNREACHABLE();
}

QString title(MailAuthMethod method)
{
    switch (method) {
    case MailAuthMethod::password:
        return QCoreApplication::translate("kaplo::AccountModels", "Password / App Password");
    case MailAuthMethod::googleOAuth2:
        return QStringLiteral("Google OAuth2");
    case MailAuthMethod::microsoftOAuth2:
        return QStringLiteral("Microsoft 365 OAuth2");
    }
    Q_UNREACHABLE();
}

std::optional<OAuth2Provider> oauthProvider(MailAuthMethod method)
{
    switch (method) {
    case MailAuthMethod::password:
        return std::nullopt;
    case MailAuthMethod::googleOAuth2:
        return OAuth2Provider::google;
    case MailAuthMethod::microsoftOAuth2:
        return OAuth2Provider::microsoft;
    }
    Q_UNREACHABLE();
}

QString toString(OAuth2Provider provider)
{
    switch (provider) {
    case OAuth2Provider::google:
        return QStringLiteral("google");
    case OAuth2Provider::microsoft:
        return QStringLiteral("microsoft");
    }
    Q_UNREACHABLE();
}

template <> QList<OAuth2Provider> allCases<OAuth2Provider>()
{
    return { OAuth2Provider::google, OAuth2Provider::microsoft };
}

QString displayName(OAuth2Provider provider)
{
    switch (provider) {
    case OAuth2Provider::google:
        return QStringLiteral("Google Workspace / Gmail");
    case OAuth2Provider::microsoft:
        return QStringLiteral("Microsoft 365 / Outlook");
    }
    Q_UNREACHABLE();
}

MailAuthMethod authMethod(OAuth2Provider provider)
{
    switch (provider) {
    case OAuth2Provider::google:
        return MailAuthMethod::googleOAuth2;
    case OAuth2Provider::microsoft:
        return MailAuthMethod::microsoftOAuth2;
    }
    Q_UNREACHABLE();
}

QString imapHost(OAuth2Provider provider)
{
    switch (provider) {
    case OAuth2Provider::google:
        return QStringLiteral("imap.gmail.com");
    case OAuth2Provider::microsoft:
        return QStringLiteral("outlook.office365.com");
    }
    Q_UNREACHABLE();
}

QString smtpHost(OAuth2Provider provider)
{
    switch (provider) {
    case OAuth2Provider::google:
        return QStringLiteral("smtp.gmail.com");
    case OAuth2Provider::microsoft:
        return QStringLiteral("smtp.office365.com");
    }
    Q_UNREACHABLE();
}

quint16 smtpPort(OAuth2Provider provider)
{
    switch (provider) {
    case OAuth2Provider::google:
        return 465;
    case OAuth2Provider::microsoft:
        return 587;
    }
    Q_UNREACHABLE();
}

IMAPSecurityMode smtpSecurity(OAuth2Provider provider)
{
    switch (provider) {
    case OAuth2Provider::google:
        return IMAPSecurityMode::tls;
    case OAuth2Provider::microsoft:
        return IMAPSecurityMode::starttls;
    }
    Q_UNREACHABLE();
}

QUrl authorizeEndpoint(OAuth2Provider provider)
{
    switch (provider) {
    case OAuth2Provider::google:
        return QUrl(QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth"));
    case OAuth2Provider::microsoft:
        return QUrl(QStringLiteral("https://login.microsoftonline.com/common/oauth2/v2.0/authorize"));
    }
    Q_UNREACHABLE();
}

QUrl tokenEndpoint(OAuth2Provider provider)
{
    switch (provider) {
    case OAuth2Provider::google:
        return QUrl(QStringLiteral("https://oauth2.googleapis.com/token"));
    case OAuth2Provider::microsoft:
        return QUrl(QStringLiteral("https://login.microsoftonline.com/common/oauth2/v2.0/token"));
    }
    Q_UNREACHABLE();
}

QString scope(OAuth2Provider provider)
{
    switch (provider) {
    case OAuth2Provider::google:
        return QStringLiteral("https://mail.google.com/ email profile openid");
    case OAuth2Provider::microsoft:
        return QStringLiteral("offline_access https://outlook.office.com/IMAP.AccessAsUser.All "
                              "https://outlook.office.com/SMTP.Send User.Read");
    }
    Q_UNREACHABLE();
}

IMAPAccount IMAPAccount::make(const QUuid& id, const QString& displayName, const QString& emailAddress,
    const QString& host, quint16 port, IMAPSecurityMode security, const QString& username,
    const std::optional<QString>& smtpHost, std::optional<quint16> smtpPort,
    std::optional<IMAPSecurityMode> smtpSecurity, MailAuthMethod authMethod, const QString& deskID,
    CorrespondenceVisibility defaultIncomingVisibility, const QDateTime& createdAt)
{
    const QString chosenSMTPHost = smtpHost && !smtpHost->isEmpty() ? *smtpHost : inferredSMTPHost(host);
    const IMAPSecurityMode chosenSMTPSecurity = smtpSecurity.value_or(security);
    const quint16 chosenSMTPPort = smtpPort.value_or(defaultSMTPPort(chosenSMTPSecurity));
    return IMAPAccount {
        .id = id,
        .displayName = displayName,
        .emailAddress = emailAddress,
        .host = host,
        .port = port,
        .security = security,
        .username = username,
        .smtpHost = chosenSMTPHost,
        .smtpPort = chosenSMTPPort,
        .smtpSecurity = chosenSMTPSecurity,
        .authMethod = authMethod,
        .deskID = deskID,
        .defaultIncomingVisibility = defaultIncomingVisibility,
        .createdAt = createdAt,
    };
}

QString IMAPAccount::inferredSMTPHost(const QString& imapHost)
{
    const QString trimmed = imapHost.trimmed();
    const auto replacePrefix = [&trimmed](QLatin1StringView imapPrefix, QLatin1StringView smtpPrefix) {
        return smtpPrefix + trimmed.sliced(imapPrefix.size());
    };
    if (trimmed.startsWith("imappro."_L1, Qt::CaseInsensitive))
        return replacePrefix("imappro."_L1, "smtppro."_L1);
    if (trimmed.startsWith("imap."_L1, Qt::CaseInsensitive))
        return replacePrefix("imap."_L1, "smtp."_L1);
    return trimmed;
}

QString IMAPAccount::label() const
{
    const QString name = displayName.trimmed();
    return name.isEmpty() ? emailAddress : name;
}

size_t qHash(const IMAPAccount& a, size_t seed)
{
    return hashing::hashFields(seed, a.id, a.displayName, a.emailAddress, a.host, a.port, a.security,
        a.username, a.smtpHost, a.smtpPort, a.smtpSecurity, a.smtpUsername, a.authMethod, a.deskID,
        a.defaultIncomingVisibility, a.createdAt);
}

size_t qHash(const OAuthTokenBundle& b, size_t seed)
{
    return hashing::hashFields(seed, b.accessToken, b.refreshToken, b.expiresAt, b.clientID);
}

QJsonObject toJson(const IMAPAccount& a)
{
    return json::ObjectWriter()
        .set("id", a.id)
        .set("displayName", a.displayName)
        .set("emailAddress", a.emailAddress)
        .set("host", a.host)
        .set("port", a.port)
        .set("security", a.security)
        .set("username", a.username)
        .set("smtpHost", a.smtpHost)
        .set("smtpPort", a.smtpPort)
        .set("smtpSecurity", a.smtpSecurity)
        .set("smtpUsername", a.smtpUsername)
        .set("authMethod", a.authMethod)
        .set("deskID", a.deskID)
        .set("defaultIncomingVisibility", a.defaultIncomingVisibility)
        .set("createdAt", a.createdAt)
        .object();
}

QJsonObject toJson(const OAuthTokenBundle& b)
{
    return json::ObjectWriter()
        .set("accessToken", b.accessToken)
        .set("refreshToken", b.refreshToken)
        .set("expiresAt", b.expiresAt)
        .set("clientID", b.clientID)
        .object();
}

template <> IMAPAccount fromJson<IMAPAccount>(const QJsonValue& value)
{
    const json::ObjectReader in(value);
    return IMAPAccount {
        .id = in.required<QUuid>("id"),
        .displayName = in.required<QString>("displayName"),
        .emailAddress = in.required<QString>("emailAddress"),
        .host = in.required<QString>("host"),
        .port = in.required<quint16>("port"),
        .security = in.required<IMAPSecurityMode>("security"),
        .username = in.required<QString>("username"),
        .smtpHost = in.required<QString>("smtpHost"),
        .smtpPort = in.required<quint16>("smtpPort"),
        .smtpSecurity = in.required<IMAPSecurityMode>("smtpSecurity"),
        .smtpUsername = in.optional<QString>("smtpUsername"),
        .authMethod = in.required<MailAuthMethod>("authMethod"),
        .deskID = in.required<QString>("deskID"),
        .defaultIncomingVisibility = in.required<CorrespondenceVisibility>("defaultIncomingVisibility"),
        .createdAt = in.required<QDateTime>("createdAt"),
    };
}

template <> OAuthTokenBundle fromJson<OAuthTokenBundle>(const QJsonValue& value)
{
    const json::ObjectReader in(value);
    return OAuthTokenBundle {
        .accessToken = in.required<QString>("accessToken"),
        .refreshToken = in.optional<QString>("refreshToken"),
        .expiresAt = in.required<QDateTime>("expiresAt"),
        .clientID = in.required<QString>("clientID"),
    };
}

}  // namespace kaplo
