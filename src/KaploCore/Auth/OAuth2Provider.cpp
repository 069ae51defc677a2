#include "Auth/OAuth2Provider.h"

#include <utility>

namespace kaplo {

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

OAuth2Error::OAuth2Error(Kind kind, std::optional<OAuth2Provider> provider, QString detail)
    : kind_(kind)
    , provider_(provider)
    , detail_(std::move(detail))
{
}

OAuth2Error OAuth2Error::missingClientID(OAuth2Provider provider)
{
    return OAuth2Error(Kind::missingClientID, provider, {});
}

OAuth2Error OAuth2Error::missingTokens(const QString& emailAddress)
{
    return OAuth2Error(Kind::missingTokens, std::nullopt, emailAddress);
}

OAuth2Error OAuth2Error::listenerFailed(const QString& reason)
{
    return OAuth2Error(Kind::listenerFailed, std::nullopt, reason);
}

OAuth2Error OAuth2Error::authorizationDenied(const QString& reason)
{
    return OAuth2Error(Kind::authorizationDenied, std::nullopt, reason);
}

OAuth2Error OAuth2Error::tokenExchangeFailed(const QString& reason)
{
    return OAuth2Error(Kind::tokenExchangeFailed, std::nullopt, reason);
}

QString OAuth2Error::userMessage() const
{
    switch (kind_) {
    case Kind::missingClientID:
        return QStringLiteral("Enter your ") + displayName(*provider_)
            + QStringLiteral(" OAuth2 Client ID in Settings → Accounts / OAuth2 before signing in.");
    case Kind::missingTokens:
        return QStringLiteral("OAuth2 session expired for ") + detail_
            + QStringLiteral(". Please sign in again.");
    case Kind::listenerFailed:
        return QStringLiteral("Failed to open local OAuth2 callback listener: ") + detail_;
    case Kind::authorizationDenied:
        return QStringLiteral("Sign-in was cancelled or denied: ") + detail_;
    case Kind::tokenExchangeFailed:
        return QStringLiteral("Token exchange failed: ") + detail_;
    }
    Q_UNREACHABLE();
}

namespace XOAUTH2Protocol {

QString saslInitialResponse(const QString& email, const QString& accessToken)
{
    const QString text = QStringLiteral("user=") + email + QChar(0x01) + QStringLiteral("auth=Bearer ")
        + accessToken + QChar(0x01) + QChar(0x01);
    return QString::fromLatin1(text.toUtf8().toBase64());
}

}  // namespace XOAUTH2Protocol

}  // namespace kaplo
