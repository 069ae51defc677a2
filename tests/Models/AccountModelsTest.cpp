#include "Models/AccountModels.h"

#include <gtest/gtest.h>

namespace kaplo {
namespace {

IMAPAccount accountWith(const QString& host, IMAPSecurityMode security,
    const std::optional<QString>& smtpHost, std::optional<quint16> smtpPort,
    std::optional<IMAPSecurityMode> smtpSecurity)
{
    return IMAPAccount::make(QUuid::createUuid(), QStringLiteral("Work"), QStringLiteral("jn@example.com"),
        host, 993, security, QStringLiteral("jn"), smtpHost, smtpPort, smtpSecurity, MailAuthMethod::password,
        QStringLiteral("default"), CorrespondenceVisibility::privateOnly, QDateTime::currentDateTimeUtc());
}

TEST(AccountModelsTest, NewAccountFillsSMTPDefaults)
{
    struct Row {
        const char* name;
        QString host;
        IMAPSecurityMode security;
        std::optional<QString> smtpHost;
        std::optional<quint16> smtpPort;
        std::optional<IMAPSecurityMode> smtpSecurity;
        QString expectedHost;
        quint16 expectedPort;
        IMAPSecurityMode expectedSecurity;
    };
    const QString spaced = QStringLiteral(" imap.example.com ");
    const Row rows[] = {
        { "tls-inferred-host", spaced, IMAPSecurityMode::tls, {}, {}, {}, "smtp.example.com", 465,
            IMAPSecurityMode::tls },
        { "starttls-port-587", spaced, IMAPSecurityMode::starttls, {}, {}, {}, "smtp.example.com", 587,
            IMAPSecurityMode::starttls },
        { "plaintext-port-25", spaced, IMAPSecurityMode::plaintext, {}, {}, {}, "smtp.example.com", 25,
            IMAPSecurityMode::plaintext },
        { "given-security-decides-port", spaced, IMAPSecurityMode::tls, {}, {}, IMAPSecurityMode::plaintext,
            "smtp.example.com", 25, IMAPSecurityMode::plaintext },
        { "empty-host-is-replaced", spaced, IMAPSecurityMode::tls, QString(""), {}, {}, "smtp.example.com",
            465, IMAPSecurityMode::tls },
        { "blank-host-stays", spaced, IMAPSecurityMode::tls, QString("   "), {}, {}, "   ", 465,
            IMAPSecurityMode::tls },
        { "given-port-zero-stays", spaced, IMAPSecurityMode::tls, QString("mail.x"), quint16(0), {}, "mail.x",
            0, IMAPSecurityMode::tls },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const IMAPAccount account
            = accountWith(row.host, row.security, row.smtpHost, row.smtpPort, row.smtpSecurity);
        EXPECT_EQ(account.smtpHost, row.expectedHost);
        EXPECT_EQ(account.smtpPort, row.expectedPort);
        EXPECT_EQ(account.smtpSecurity, row.expectedSecurity);
        EXPECT_EQ(account.host, row.host);
    }
}

TEST(AccountModelsTest, InferredSMTPHost)
{
    const std::pair<const char*, const char*> rows[] = {
        { "", "" },
        { "  imap.Example.com\n", "smtp.Example.com" },
        { "IMAP.example.com", "smtp.example.com" },
        { "ImApPrO.Mail.Example.COM", "smtppro.Mail.Example.COM" },
        { "imappro.", "smtppro." },
        { "mail.example.com ", "mail.example.com" },
        { "imapx.example.com", "imapx.example.com" },
    };
    for (const auto& [imap, smtp] : rows) {
        SCOPED_TRACE(imap);
        EXPECT_EQ(IMAPAccount::inferredSMTPHost(QString::fromUtf8(imap)), QString::fromUtf8(smtp));
    }
}

TEST(AccountModelsTest, LabelFallsBackToTheAddressForABlankName)
{
    IMAPAccount account = accountWith(QStringLiteral("imap.x"), IMAPSecurityMode::tls, {}, {}, {});
    account.displayName = QStringLiteral(" \n Work \t");
    EXPECT_EQ(account.label(), QStringLiteral("Work"));
    account.displayName = QStringLiteral("  \n");
    EXPECT_EQ(account.label(), QStringLiteral("jn@example.com"));
}

TEST(AccountModelsTest, EnumerationTextsAndDerivedValues)
{
    EXPECT_EQ(fromString<IMAPSecurityMode>(QStringLiteral("None (Insecure)")), IMAPSecurityMode::plaintext);
    EXPECT_EQ(fromString<IMAPSecurityMode>(QStringLiteral("TLS")), std::nullopt);
    EXPECT_EQ(fromString<MailAuthMethod>(QStringLiteral("google_oauth2")), MailAuthMethod::googleOAuth2);
    EXPECT_EQ(fromString<MailAuthMethod>(QStringLiteral("Password")), std::nullopt);

    EXPECT_EQ(allCases<IMAPSecurityMode>(),
        (QList { IMAPSecurityMode::tls, IMAPSecurityMode::starttls, IMAPSecurityMode::plaintext }));
    EXPECT_EQ(defaultPort(IMAPSecurityMode::tls), 993);
    EXPECT_EQ(defaultPort(IMAPSecurityMode::plaintext), 143);
    EXPECT_EQ(title(MailAuthMethod::microsoftOAuth2), QStringLiteral("Microsoft 365 OAuth2"));

    EXPECT_EQ(oauthProvider(MailAuthMethod::password), std::nullopt);
    for (const OAuth2Provider provider : allCases<OAuth2Provider>())
        EXPECT_EQ(oauthProvider(authMethod(provider)), provider);
}

TEST(OAuth2ProviderTest, Presets)
{
    EXPECT_EQ(fromString<OAuth2Provider>(QStringLiteral("google")), OAuth2Provider::google);
    EXPECT_EQ(fromString<OAuth2Provider>(QStringLiteral("Google")), std::nullopt);
    EXPECT_EQ(fromString<OAuth2Provider>(QStringLiteral("Microsoft")), std::nullopt);
    EXPECT_EQ(smtpPort(OAuth2Provider::google), 465);
    EXPECT_EQ(smtpSecurity(OAuth2Provider::google), IMAPSecurityMode::tls);
    EXPECT_EQ(smtpPort(OAuth2Provider::microsoft), 587);
    EXPECT_EQ(smtpSecurity(OAuth2Provider::microsoft), IMAPSecurityMode::starttls);
    for (const OAuth2Provider provider : allCases<OAuth2Provider>()) {
        SCOPED_TRACE(toString(provider).toStdString());
        EXPECT_EQ(authorizeEndpoint(provider).scheme(), QStringLiteral("https"));
        EXPECT_TRUE(tokenEndpoint(provider).isValid());
        EXPECT_FALSE(imapHost(provider).isEmpty());
    }
    EXPECT_TRUE(scope(OAuth2Provider::google).endsWith(QStringLiteral(" email profile openid")));
    const QStringList microsoftScopes = scope(OAuth2Provider::microsoft).split(QLatin1Char(' '));
    EXPECT_EQ(microsoftScopes.size(), 4);
    EXPECT_EQ(microsoftScopes.first(), QStringLiteral("offline_access"));
    EXPECT_EQ(microsoftScopes.last(), QStringLiteral("User.Read"));
}

}  // namespace
}  // namespace kaplo
