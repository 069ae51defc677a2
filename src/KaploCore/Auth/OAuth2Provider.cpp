#include "Auth/OAuth2Provider.h"

#include <utility>

#include <QCoreApplication>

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
        return QCoreApplication::translate("kaplo::OAuth2Error",
            "Enter your %1 OAuth2 Client ID in Settings → Accounts / OAuth2 before signing in.")
            .arg(displayName(*provider_));
    case Code::missingTokens:
        return QCoreApplication::translate(
            "kaplo::OAuth2Error", "OAuth2 session expired for %1. Please sign in again.")
            .arg(detail_);
    case Code::listenerFailed:
        return QCoreApplication::translate(
            "kaplo::OAuth2Error", "Failed to open local OAuth2 callback listener: %1")
            .arg(detail_);
    case Code::authorizationDenied:
        return QCoreApplication::translate("kaplo::OAuth2Error", "Sign-in was cancelled or denied: %1")
            .arg(detail_);
    case Code::tokenExchangeFailed:
        return QCoreApplication::translate("kaplo::OAuth2Error", "Token exchange failed: %1").arg(detail_);
    case Code::timedOut:
        return QCoreApplication::translate("kaplo::OAuth2Error",
            "Sign-in timed out: the browser did not come back with an answer. Try again.");
    case Code::cancelled:
        return QCoreApplication::translate("kaplo::OAuth2Error", "Sign-in was cancelled.");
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
