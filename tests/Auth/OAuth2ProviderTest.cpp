#include "Auth/OAuth2Provider.h"

#include <gtest/gtest.h>

namespace kaplo {
namespace {

TEST(OAuth2ProviderTest, ErrorDescriptions)
{
    const std::pair<OAuth2Error, QString> rows[] = {
        { OAuth2Error::missingClientID(OAuth2Provider::microsoft),
            QStringLiteral(
                "Enter your Microsoft 365 / Outlook OAuth2 Client ID in Settings → Accounts / OAuth2 before "
                "signing in.") },
        { OAuth2Error::missingClientID(OAuth2Provider::google),
            QStringLiteral(
                "Enter your Google Workspace / Gmail OAuth2 Client ID in Settings → Accounts / OAuth2 before "
                "signing in.") },
        { OAuth2Error::missingTokens(QString()),
            QStringLiteral("OAuth2 session expired for . Please sign in again.") },
        { OAuth2Error::missingTokens(QStringLiteral("a@x")),
            QStringLiteral("OAuth2 session expired for a@x. Please sign in again.") },
        { OAuth2Error::listenerFailed(QStringLiteral("Invalid authorization URL.")),
            QStringLiteral("Failed to open local OAuth2 callback listener: Invalid authorization URL.") },
        { OAuth2Error::authorizationDenied(QStringLiteral("State mismatch or missing code.")),
            QStringLiteral("Sign-in was cancelled or denied: State mismatch or missing code.") },
        { OAuth2Error::tokenExchangeFailed(QStringLiteral("invalid_grant")),
            QStringLiteral("Token exchange failed: invalid_grant") },
    };
    for (const auto& [error, text] : rows) {
        EXPECT_EQ(error.errorDescription(), text);
        EXPECT_STREQ(error.what(), text.toUtf8().constData());
    }
}

TEST(OAuth2ProviderTest, XOAUTH2InitialResponse)
{
    EXPECT_EQ(XOAUTH2Protocol::saslInitialResponse(QStringLiteral("someuser@example.com"),
                  QStringLiteral("ya29.vF9dft4qmTc2Nvb3RlckBhdHRhdmlzdGEuY29tCg")),
        QStringLiteral(
            "dXNlcj1zb21ldXNlckBleGFtcGxlLmNvbQFhdXRoPUJlYXJlciB5YTI5LnZGOWRmdDRxbVRjMk52YjNSbGNrQmhkSFJo"
            "ZG1semRHRXVZMjl0Q2cBAQ=="));

    const QString token(3000, QLatin1Char('t'));
    const QString response = XOAUTH2Protocol::saslInitialResponse(QStringLiteral("ü@x"), token);
    EXPECT_FALSE(response.contains(QLatin1Char('\n')));
    const QByteArray decoded = QByteArray::fromBase64(response.toLatin1());
    EXPECT_EQ(decoded.size(), QByteArray("ü@x").size() + token.size() + 20);
    EXPECT_TRUE(decoded.endsWith("\x01\x01"));
}

}  // namespace
}  // namespace kaplo
