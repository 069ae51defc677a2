#include "Networking/SocketTransport.h"

#include "support/TestServers.h"

#include <gtest/gtest.h>

using kaplo::NWSocketTransport;
using kaplo::SocketTransportError;
using kaplo::StreamSocketTransport;
using Code = SocketTransportError::Code;

namespace {

QByteArray receiveLine(kaplo::SocketTransport& transport)
{
    QByteArray received;
    while (!received.endsWith("\r\n"))
        received += transport.receive(65536, 10);
    return received;
}

}  // namespace

// Without the test CA, Dovecot's certificate chains to nothing the system trusts.
TEST(SocketTransportIntegrationTest, UntrustedCertificateIsRefusedInBothTLSModes)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    {
        SCOPED_TRACE("TLS from the start");
        NWSocketTransport transport(dovecot.host, dovecot.imapsPort, true);
        try {
            transport.connect(10);
            ADD_FAILURE() << "connected to a server with an untrusted certificate";
        } catch (const SocketTransportError& error) {
            EXPECT_EQ(error.code(), Code::connectionFailed);
            EXPECT_TRUE(error.detail().contains("certificate", Qt::CaseInsensitive))
                << error.detail().toStdString();
        }
    }
    {
        SCOPED_TRACE("STARTTLS");
        StreamSocketTransport transport(dovecot.host, dovecot.imapPort);
        transport.connect(10);
        EXPECT_TRUE(receiveLine(transport).startsWith("* OK"));
        transport.send("a STARTTLS\r\n");
        EXPECT_TRUE(receiveLine(transport).startsWith("a OK"));
        try {
            transport.upgradeToTLS(dovecot.host);
            ADD_FAILURE() << "upgraded to a server with an untrusted certificate";
        } catch (const SocketTransportError& error) {
            EXPECT_EQ(error.code(), Code::tlsUpgradeFailed);
            EXPECT_TRUE(error.detail().contains("certificate", Qt::CaseInsensitive))
                << error.detail().toStdString();
        }
    }
}

TEST(SocketTransportIntegrationTest, TrustedCertificateCarriesTheSessionInBothTLSModes)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    const kaplo::SocketTransportOptions options { kaplo::test::testCertificates().authority() };

    NWSocketTransport direct(dovecot.host, dovecot.imapsPort, true, options);
    direct.connect(10);
    EXPECT_TRUE(receiveLine(direct).startsWith("* OK"));
    direct.close();

    StreamSocketTransport stream(dovecot.host, dovecot.imapPort, options);
    stream.connect(10);
    EXPECT_TRUE(receiveLine(stream).startsWith("* OK"));
    stream.send("a STARTTLS\r\n");
    EXPECT_TRUE(receiveLine(stream).startsWith("a OK"));
    stream.upgradeToTLS(dovecot.host);
    stream.send("b CAPABILITY\r\n");
    const QByteArray capabilities = receiveLine(stream);
    EXPECT_TRUE(capabilities.startsWith("* CAPABILITY")) << capabilities.toStdString();
    EXPECT_FALSE(capabilities.contains("STARTTLS"));
}
