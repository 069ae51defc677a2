/*
 * Signs in to a real Dovecot server, so that TLS handshakes, LOGIN, XOAUTH2 and the server's own
 * reply texts are tested together. Each test gets the server from KAPLO_REQUIRE_DOVECOT and builds
 * a fresh IMAPConnection for every case, on the port that fits its security mode. Passing the
 * factory that trusts the test authority is what lets the encrypted cases connect; the certificate
 * test leaves it out to provoke a failed handshake.
 */
#include "IMAP/IMAPConnection.h"

#include "IMAP/IMAPError.h"
#include "support/TestServers.h"

#include <gtest/gtest.h>

using kaplo::IMAPConnection;
using kaplo::IMAPError;
using kaplo::IMAPSecurityMode;
using kaplo::MailAuthMethod;
using kaplo::SocketTransportError;
using kaplo::test::DovecotServer;

namespace {

kaplo::SocketTransportFactory trustingTestCA()
{
    return kaplo::socketTransportFactory({ kaplo::test::testCertificates().authority() });
}

// STARTTLS and plaintext share a port because both begin unencrypted; only implicit TLS needs its
// own.
quint16 portFor(const DovecotServer& dovecot, IMAPSecurityMode security)
{
    return security == IMAPSecurityMode::tls ? dovecot.imapsPort : dovecot.imapPort;
}

// Signs in and returns the user-facing message of the failure, or "" on success; always disconnects.
QString signIn(IMAPConnection& connection, const QString& user, const QString& secret, MailAuthMethod method)
{
    QString failure;
    try {
        connection.connectAndAuthenticate(user, secret, method);
    } catch (const kaplo::MailError& error) {
        failure = error.userMessage();
    }
    // Sits after the catch so that a refused sign-in is closed just like a successful one.
    connection.disconnect();
    return failure;
}

const IMAPSecurityMode kAllModes[]
    = { IMAPSecurityMode::tls, IMAPSecurityMode::starttls, IMAPSecurityMode::plaintext };

}  // namespace

TEST(IMAPConnectionIntegrationTest, PasswordSignInWorksOverEverySecurityMode)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    for (IMAPSecurityMode security : kAllModes) {
        SCOPED_TRACE(kaplo::toString(security).toStdString());
        IMAPConnection connection(dovecot.host, portFor(dovecot, security), security, trustingTestCA());
        connection.connectAndAuthenticate(dovecot.user, dovecot.password, MailAuthMethod::password);
        // Dovecot lists its full capabilities in the OK of LOGIN.
        EXPECT_TRUE(connection.supportsCapability("idle"));
        EXPECT_TRUE(connection.supportsCapability("MOVE"));
        // Only the plaintext session should still see STARTTLS: under implicit TLS there is
        // nothing left to upgrade, and after an upgrade the list from before the handshake no
        // longer counts.
        EXPECT_EQ(connection.supportsCapability("STARTTLS"), security == IMAPSecurityMode::plaintext);
        connection.disconnect();
    }
}

TEST(IMAPConnectionIntegrationTest, SignInFailuresCarryTheServersText)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    struct Row {
        const char* name;
        IMAPSecurityMode security;
        QString user;
        QString secret;
        MailAuthMethod method;
        // Empty means the sign-in must succeed, matching what signIn() returns when nothing is
        // thrown.
        QString expected;
    };
    // The message keeps the status word, response code and text of the tagged reply, but not the
    // tag itself.
    const QString refused
        = QStringLiteral("Sign-in failed: NO [AUTHENTICATIONFAILED] Authentication failed.");
    // Both OAuth methods are tried with a good token. The last row uses a token that is valid for
    // user2, so it passes only if the server ties the token to the user name.
    const Row rows[] = {
        { "good XOAUTH2 token", IMAPSecurityMode::tls, dovecot.user, dovecot.token,
            MailAuthMethod::googleOAuth2, {} },
        { "good XOAUTH2 token after STARTTLS", IMAPSecurityMode::starttls, dovecot.user2, dovecot.token2,
            MailAuthMethod::microsoftOAuth2, {} },
        { "wrong password", IMAPSecurityMode::tls, dovecot.user, dovecot.password + "x",
            MailAuthMethod::password, refused },
        { "unknown XOAUTH2 token", IMAPSecurityMode::tls, dovecot.user, QStringLiteral("tok-forged"),
            MailAuthMethod::googleOAuth2, refused },
        { "another user's XOAUTH2 token", IMAPSecurityMode::starttls, dovecot.user, dovecot.token2,
            MailAuthMethod::googleOAuth2, refused },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        IMAPConnection connection(
            dovecot.host, portFor(dovecot, row.security), row.security, trustingTestCA());
        EXPECT_EQ(signIn(connection, row.user, row.secret, row.method), row.expected);
    }
}

TEST(IMAPConnectionIntegrationTest, UntrustedCertificateStopsTheSessionBeforeSignIn)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    for (IMAPSecurityMode security : { IMAPSecurityMode::tls, IMAPSecurityMode::starttls }) {
        SCOPED_TRACE(kaplo::toString(security).toStdString());
        // No factory argument here, so the default one is used, which does not know the test
        // authority.
        IMAPConnection connection(dovecot.host, portFor(dovecot, security), security);
        try {
            connection.connectAndAuthenticate(dovecot.user, dovecot.password, MailAuthMethod::password);
            ADD_FAILURE() << "signed in over an untrusted certificate";
        } catch (const SocketTransportError& error) {
            // With implicit TLS the handshake is part of connecting; with STARTTLS the connection
            // already stands, so the same certificate problem is reported as a failed upgrade.
            EXPECT_EQ(error.code(),
                security == IMAPSecurityMode::tls ? SocketTransportError::Code::connectionFailed
                                                  : SocketTransportError::Code::tlsUpgradeFailed);
            EXPECT_TRUE(error.detail().contains("certificate", Qt::CaseInsensitive))
                << error.detail().toStdString();
        }
        // Outside the try block, so an exception from disconnecting a failed session would fail
        // the test.
        connection.disconnect();
    }
}
