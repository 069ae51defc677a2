#include "SMTP/MIMEBuilder.h"
#include "SMTP/SMTPConnection.h"

#include "support/TestServers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace kaplo {
namespace {

// The throw-away server of tests/support/servers/smtp.sh, as its environment describes it.
struct SMTPTestServer {
    QString host;
    quint16 startTLSPort = 0;  // STARTTLS, then PLAIN, LOGIN and XOAUTH2
    quint16 implicitTLSPort = 0;  // TLS from the first byte
    quint16 loginOnlyPort = 0;  // STARTTLS, then LOGIN and XOAUTH2 only
    quint16 plainPort = 0;  // no TLS; sign-in in the clear
    QString outDir;  // NNNNN.eml and NNNNN.json per accepted message
    QString user;
    QString password;
    QString token;

    static std::optional<SMTPTestServer> fromEnvironment()
    {
        if (qEnvironmentVariableIsEmpty("FENNOWICK_SMTP_PORT")) {
            return std::nullopt;
        }
        const auto port
            = [](const char* name) { return static_cast<quint16>(qEnvironmentVariableIntValue(name)); };
        return SMTPTestServer { qEnvironmentVariable("FENNOWICK_SMTP_HOST"), port("FENNOWICK_SMTP_PORT"),
            port("FENNOWICK_SMTPS_PORT"), port("FENNOWICK_SMTP_LOGIN_PORT"),
            port("FENNOWICK_SMTP_PLAIN_PORT"), qEnvironmentVariable("FENNOWICK_SMTP_OUT_DIR"),
            qEnvironmentVariable("FENNOWICK_SMTP_USER"), qEnvironmentVariable("FENNOWICK_SMTP_PASSWORD"),
            qEnvironmentVariable("FENNOWICK_SMTP_OAUTH_TOKEN") };
    }
};

class SMTPConnectionIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server_ = SMTPTestServer::fromEnvironment();
        if (!server_) {
            if (test::serversRequired()) {
                FAIL() << "the SMTP server is required but FENNOWICK_SMTP_* is not set";
            }
            GTEST_SKIP() << "SMTP server not started (tests/support/servers/smtp.sh)";
        }
    }

    SMTPConnection connectionTo(quint16 port, IMAPSecurityMode security) const
    {
        return SMTPConnection(server_->host, port, security,
            socketTransportFactory(SocketTransportOptions { test::testCertificates().authority() }));
    }

    // The stored message whose bytes hold `messageID`, with its envelope record; waits up to 10 s.
    std::pair<QByteArray, QJsonObject> receivedMessage(const QString& messageID) const
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000) {
            const QDir directory(server_->outDir);
            for (const QString& name : directory.entryList({ QStringLiteral("*.eml") })) {
                QFile message(directory.filePath(name));
                if (!message.open(QIODevice::ReadOnly)) {
                    continue;
                }
                const QByteArray bytes = message.readAll();
                if (bytes.contains(messageID.toUtf8())) {
                    QFile envelope(directory.filePath(name.chopped(4) + QStringLiteral(".json")));
                    EXPECT_TRUE(envelope.open(QIODevice::ReadOnly));
                    return { bytes, QJsonDocument::fromJson(envelope.readAll()).object() };
                }
            }
            QThread::msleep(20);
        }
        ADD_FAILURE() << "the server stored no message " << messageID.toStdString();
        return {};
    }

    std::optional<SMTPTestServer> server_;
};

OutgoingMessageDraft sampleDraft(const QString& subject)
{
    OutgoingMessageDraft draft;
    draft.from = { QStringLiteral("Alice"), QStringLiteral("alice@example.com") };
    draft.to = { { std::nullopt, QStringLiteral("bob@example.org") } };
    draft.bcc = { { std::nullopt, QStringLiteral("hidden@example.org") } };
    draft.subject = subject;
    draft.textBody = QStringLiteral(".a line that starts with a dot\n.\nend");
    draft.attachments = { { QStringLiteral("1"), QStringLiteral("Grüße.bin"),
        QStringLiteral("application/octet-stream"), QByteArray(70000, '.') } };
    return draft;
}

TEST_F(SMTPConnectionIntegrationTest, SubmitsOverEverySecurityModeAndMechanism)
{
    struct Row {
        const char* name;
        quint16 SMTPTestServer::*port;
        IMAPSecurityMode security;
        MailAuthMethod method;
        bool tls;
    };
    const Row rows[] = {
        { "starttls-plain", &SMTPTestServer::startTLSPort, IMAPSecurityMode::starttls,
            MailAuthMethod::password, true },
        { "implicit-tls-plain", &SMTPTestServer::implicitTLSPort, IMAPSecurityMode::tls,
            MailAuthMethod::password, true },
        { "starttls-login-fallback", &SMTPTestServer::loginOnlyPort, IMAPSecurityMode::starttls,
            MailAuthMethod::password, true },
        { "implicit-tls-xoauth2", &SMTPTestServer::implicitTLSPort, IMAPSecurityMode::tls,
            MailAuthMethod::googleOAuth2, true },
        { "no-tls-plain", &SMTPTestServer::plainPort, IMAPSecurityMode::plaintext, MailAuthMethod::password,
            false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const BuiltMIMEMessage built = MIMEBuilder::build(sampleDraft(QString::fromLatin1(row.name)));
        SMTPConnection connection = connectionTo((*server_).*row.port, row.security);
        const QString secret = row.method == MailAuthMethod::password ? server_->password : server_->token;
        connection.connectAndAuthenticate(server_->user, secret, row.method);
        if (row.port == &SMTPTestServer::loginOnlyPort) {
            EXPECT_FALSE(connection.capabilities().join(u'\n').contains(QStringLiteral("PLAIN")));
        }
        connection.sendMessage(QStringLiteral("alice@example.com"),
            { QStringLiteral("bob@example.org"), QStringLiteral("hidden@example.org") }, built.rawData);
        connection.disconnect();

        const auto [bytes, envelope] = receivedMessage(built.messageID);
        // The end marker leaves one empty line after the message's own last line end.
        EXPECT_EQ(bytes, built.rawData + "\r\n");
        EXPECT_EQ(
            envelope.value(QStringLiteral("mail_from")).toString(), QStringLiteral("alice@example.com"));
        EXPECT_EQ(envelope.value(QStringLiteral("rcpt_tos")).toArray(),
            QJsonArray({ QStringLiteral("bob@example.org"), QStringLiteral("hidden@example.org") }));
        EXPECT_EQ(envelope.value(QStringLiteral("auth_user")).toString(), server_->user);
        EXPECT_EQ(envelope.value(QStringLiteral("tls")).toBool(), row.tls);
    }
}

TEST_F(SMTPConnectionIntegrationTest, RefusedSignInsAndRecipients)
{
    const auto errorOf = [](const std::function<void()>& body) -> std::optional<SMTPError> {
        try {
            body();
        } catch (const SMTPError& error) {
            return error;
        }
        return std::nullopt;
    };

    SMTPConnection wrongPassword = connectionTo(server_->startTLSPort, IMAPSecurityMode::starttls);
    const std::optional<SMTPError> passwordError = errorOf([&] {
        wrongPassword.connectAndAuthenticate(
            server_->user, QStringLiteral("wrong"), MailAuthMethod::password);
    });
    ASSERT_TRUE(passwordError.has_value());
    EXPECT_EQ(passwordError->userMessage(),
        QStringLiteral("SMTP sign-in failed: 535 5.7.8 Authentication credentials invalid"));

    SMTPConnection wrongToken = connectionTo(server_->implicitTLSPort, IMAPSecurityMode::tls);
    const std::optional<SMTPError> tokenError = errorOf([&] {
        wrongToken.connectAndAuthenticate(
            server_->user, QStringLiteral("expired"), MailAuthMethod::microsoftOAuth2);
    });
    ASSERT_TRUE(tokenError.has_value());
    EXPECT_EQ(tokenError->code(), SMTPError::Code::authenticationFailed);

    SMTPConnection refused = connectionTo(server_->startTLSPort, IMAPSecurityMode::starttls);
    refused.connectAndAuthenticate(server_->user, server_->password, MailAuthMethod::password);
    const BuiltMIMEMessage built = MIMEBuilder::build(sampleDraft(QStringLiteral("refused")));
    const std::optional<SMTPError> recipientError = errorOf([&] {
        refused.sendMessage(QStringLiteral("alice@example.com"),
            { QStringLiteral("bob@example.org"), QStringLiteral("reject-me@example.org") }, built.rawData);
    });
    ASSERT_TRUE(recipientError.has_value());
    EXPECT_EQ(recipientError->code(), SMTPError::Code::commandRejected);
    EXPECT_EQ(recipientError->replyCode(), 550);
}

// A server that cannot prove it is the host asked for is refused before any secret goes out.
TEST_F(SMTPConnectionIntegrationTest, UntrustedCertificateIsRefused)
{
    SMTPConnection connection(
        server_->host, server_->implicitTLSPort, IMAPSecurityMode::tls, socketTransportFactory());
    EXPECT_THROW(
        connection.connectAndAuthenticate(server_->user, server_->password, MailAuthMethod::password),
        SocketTransportError);
}

}  // namespace
}  // namespace kaplo
