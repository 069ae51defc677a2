/*
 * Submits real mail through SMTPConnection to a running test server and compares what the server
 * stored with what was sent. The fixture takes the server's ports, credentials and output
 * directory during setup, and the tests open their connections from those. A sent message starts
 * as a draft, is built into raw bytes with a message ID, and goes out after sign-in. The ID then
 * finds the stored copy among the server's files, while the cross-server test reads it back over
 * IMAP instead. The remaining tests check which error a refused certificate, sign-in or recipient
 * raises.
 */
#include "IMAP/IMAPSession.h"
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

using test::SMTPTestServer;

class SMTPConnectionIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The macro brings the local name `server` into scope; the copy in the fixture keeps its
        // data available after SetUp returns.
        KAPLO_REQUIRE_SMTP(server);
        server_ = server;
    }

    // The returned connection has not signed in yet, so callers run connectAndAuthenticate before
    // sendMessage. Its transport is given the test authority, without which the server's
    // certificate would be refused.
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
        // Each round lists the directory afresh, so a message stored after the call began is still
        // found.
        while (timer.elapsed() < 10000) {
            const QDir directory(server_->outDir);
            for (const QString& name : directory.entryList({ QStringLiteral("*.eml") })) {
                QFile message(directory.filePath(name));
                // A file that cannot be opened now gets another chance in the next round.
                if (!message.open(QIODevice::ReadOnly)) {
                    continue;
                }
                const QByteArray bytes = message.readAll();
                if (bytes.contains(messageID.toUtf8())) {
                    // Both files share a base name: "7.eml" loses its last four characters and
                    // becomes "7.json". The envelope is opened once with no retry, so it has to be
                    // there by the time the message is readable.
                    QFile envelope(directory.filePath(name.chopped(4) + QStringLiteral(".json")));
                    EXPECT_TRUE(envelope.open(QIODevice::ReadOnly));
                    return { bytes, QJsonDocument::fromJson(envelope.readAll()).object() };
                }
            }
            QThread::msleep(20);
        }
        // This failure does not stop the test: the caller goes on with empty bytes and an empty
        // object, so its own comparisons fail as well.
        ADD_FAILURE() << "the server stored no message " << messageID.toStdString();
        return {};
    }

    // Empty until SetUp fills it; connectionTo, receivedMessage and the tests dereference it
    // without a check.
    std::optional<SMTPTestServer> server_;
};

// The body has a line starting with a dot and a line that is only a dot. SMTP ends message data at
// a lone dot, so the text arrives whole only if such lines are escaped on the way out and restored
// by the server. The attachment adds a non-ASCII file name and 70000 bytes of content.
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
        // A pointer to member lets the static table name a port whose number is known only at run
        // time, and lets the loop recognise the login-only row by comparison.
        quint16 SMTPTestServer::*port;
        IMAPSecurityMode security;
        MailAuthMethod method;
        // What the server's envelope record should report; it is true for STARTTLS as well as for
        // TLS from the first byte.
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
        // With PLAIN absent from the capabilities, this row's successful sign-in must have used
        // another mechanism. Joining with newlines lets one search cover the whole list without
        // matching across two entries.
        if (row.port == &SMTPTestServer::loginOnlyPort) {
            EXPECT_FALSE(connection.capabilities().join(u'\n').contains(QStringLiteral("PLAIN")));
        }
        // The envelope recipients are passed separately from the message, which is how the bcc
        // address gets its copy.
        connection.sendMessage(QStringLiteral("alice@example.com"),
            { QStringLiteral("bob@example.org"), QStringLiteral("hidden@example.org") }, built.rawData);
        connection.disconnect();

        const auto [bytes, envelope] = receivedMessage(built.messageID);
        // The end marker leaves one empty line after the message's own last line end.
        EXPECT_EQ(bytes, built.rawData + "\r\n");
        EXPECT_EQ(
            envelope.value(QStringLiteral("mail_from")).toString(), QStringLiteral("alice@example.com"));
        // Array equality also checks order and count, so a missing, extra or swapped recipient
        // fails here.
        EXPECT_EQ(envelope.value(QStringLiteral("rcpt_tos")).toArray(),
            QJsonArray({ QStringLiteral("bob@example.org"), QStringLiteral("hidden@example.org") }));
        EXPECT_EQ(envelope.value(QStringLiteral("auth_user")).toString(), server_->user);
        EXPECT_EQ(envelope.value(QStringLiteral("tls")).toBool(), row.tls);
    }
}

TEST_F(SMTPConnectionIntegrationTest, RefusedSignInsAndRecipients)
{
    // Returns a copy of the SMTPError the body throws, or nullopt if it throws nothing. Other
    // exception types pass through and fail the test. Callers assert that a value is present
    // before they dereference it.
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
    // The exact text includes the server's reply, so a change to the test server's wording breaks
    // this check.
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
    // One refused address fails the whole call, even with another recipient in the list, and the
    // error carries the server's own reply code.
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
    // Built without connectionTo, so the transport factory lacks the test authority. The
    // credentials are the right ones, which leaves the certificate as the reason for refusal, and
    // the error comes from the transport rather than as an SMTPError.
    SMTPConnection connection(
        server_->host, server_->implicitTLSPort, IMAPSecurityMode::tls, socketTransportFactory());
    EXPECT_THROW(
        connection.connectAndAuthenticate(server_->user, server_->password, MailAuthMethod::password),
        SocketTransportError);
}

// The two servers share the run's users: what the SMTP server accepts for a Dovecot user at the test
// host lands in that user's INBOX, and the sender signs in with the Dovecot's own user and token.
TEST_F(SMTPConnectionIntegrationTest, MailSentToADovecotUserArrivesInItsInbox)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    // The count of exactly one message below relies on this user's INBOX starting empty.
    const test::TestUser recipient = test::addUser(dovecot.configPath, dovecot.mailRoot, dovecot.imapPort);
    OutgoingMessageDraft draft = sampleDraft(QStringLiteral("Across the harness"));
    draft.to = { { std::nullopt, recipient.name + u'@' + dovecot.host } };
    draft.bcc.clear();
    const BuiltMIMEMessage built = MIMEBuilder::build(draft);

    SMTPConnection connection = connectionTo(server_->implicitTLSPort, IMAPSecurityMode::tls);
    connection.connectAndAuthenticate(dovecot.user, dovecot.token, MailAuthMethod::googleOAuth2);
    connection.sendMessage(
        dovecot.user + u'@' + dovecot.host, { recipient.name + u'@' + dovecot.host }, built.rawData);
    connection.disconnect();

    IMAPSession session(
        std::make_unique<IMAPConnection>(dovecot.host, dovecot.imapPort, IMAPSecurityMode::starttls,
            socketTransportFactory({ test::testCertificates().authority() })),
        recipient.name, recipient.password, MailAuthMethod::password);
    QList<quint32> uids;
    // Delivery may finish after sendMessage returns, so each try selects the folder and searches
    // again. The UIDs of the last try stay in `uids` for the checks below.
    EXPECT_TRUE(test::eventually([&] {
        (void)session->selectFolder(QStringLiteral("INBOX"), true);
        uids = session->searchAllUIDs();
        return !uids.isEmpty();
    }));
    ASSERT_EQ(uids.size(), 1);
    EXPECT_EQ(session->fetchFullMessage(uids.first()), built.rawData + "\r\n");
}

}  // namespace
}  // namespace kaplo
