#include "Auth/OAuth2Provider.h"

#include <utility>

namespace kaplo {

OAuth2Error::OAuth2Error(Code code, std::optional<OAuth2Provider> provider, QString detail)
    : code_(code)
    , provider_(provider)
    , detail_(std::move(detail))
{
}

OAuth2Error OAuth2Error::missingClientID(OAuth2Provider provider)
{
    return OAuth2Error(Code::missingClientID, provider, {});
}

OAuth2Error OAuth2Error::missingTokens(const QString& emailAddress)
{
    return OAuth2Error(Code::missingTokens, std::nullopt, emailAddress);
}

OAuth2Error OAuth2Error::listenerFailed(const QString& reason)
{
    return OAuth2Error(Code::listenerFailed, std::nullopt, reason);
}

OAuth2Error OAuth2Error::authorizationDenied(const QString& reason)
{
    return OAuth2Error(Code::authorizationDenied, std::nullopt, reason);
}

OAuth2Error OAuth2Error::tokenExchangeFailed(const QString& reason)
{
    return OAuth2Error(Code::tokenExchangeFailed, std::nullopt, reason);
}

OAuth2Error OAuth2Error::timedOut()
{
    return OAuth2Error(Code::timedOut, std::nullopt, {});
}

OAuth2Error OAuth2Error::cancelled()
{
    return OAuth2Error(Code::cancelled, std::nullopt, {});
}

QString OAuth2Error::userMessage() const
{
    switch (code_) {
    case Code::missingClientID:
        return QStringLiteral("Enter your ") + displayName(*provider_)
            + QStringLiteral(" OAuth2 Client ID in Settings → Accounts / OAuth2 before signing in.");
    case Code::missingTokens:
        return QStringLiteral("OAuth2 session expired for ") + detail_
            + QStringLiteral(". Please sign in again.");
    case Code::listenerFailed:
        return QStringLiteral("Failed to open local OAuth2 callback listener: ") + detail_;
    case Code::authorizationDenied:
        return QStringLiteral("Sign-in was cancelled or denied: ") + detail_;
    case Code::tokenExchangeFailed:
        return QStringLiteral("Token exchange failed: ") + detail_;
    case Code::timedOut:
        return QStringLiteral("Sign-in timed out: the browser did not come back with an answer. Try again.");
    case Code::cancelled:
        return QStringLiteral("Sign-in was cancelled.");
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

MailRecovery OAuth2Error::recovery() const
{
    switch (code_) {
    case Code::missingClientID:
        return MailRecovery::needsSettings;
    case Code::missingTokens:
    case Code::authorizationDenied:
    case Code::tokenExchangeFailed:
    case Code::timedOut:
    case Code::cancelled:
        return MailRecovery::needsSignIn;
    case Code::listenerFailed:
        return MailRecovery::retryNow;
    }
    Q_UNREACHABLE();
}

}  // namespace kaplo
