#include "Networking/SocketTransport.h"

#include "support/LoopbackPeer.h"
#include "support/TestServers.h"

#include <QElapsedTimer>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <functional>

using kaplo::NWSocketTransport;
using kaplo::SocketTransport;
using kaplo::SocketTransportError;
using kaplo::StreamSocketTransport;
using kaplo::test::LoopbackPeer;
using kaplo::test::testCertificates;
using Code = SocketTransportError::Code;

namespace {

const QString kLocalHost = QStringLiteral("127.0.0.1");

SocketTransportError errorOf(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const SocketTransportError& error) {
        return error;
    }
    ADD_FAILURE() << "expected a SocketTransportError";
    return SocketTransportError::notConnected();
}

kaplo::SocketTransportOptions trustingTestCA()
{
    return { testCertificates().authority() };
}

// A port on which nothing listens: bound once, then released.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

}  // namespace

TEST(SocketTransportErrorTest, MessagesAreThePrefixFollowedByTheDetail)
{
    struct Row {
        SocketTransportError error;
        const char* message;
    };
    const Row rows[] = {
        { SocketTransportError::connectionFailed("Connection closed by server"),
            "Connection failed: Connection closed by server" },
        { SocketTransportError::tlsUpgradeFailed("STARTTLS requires stream transport."),
            "TLS handshake failed: STARTTLS requires stream transport." },
        { SocketTransportError::timedOut("waiting for server data"),
            "The mail server timed out (waiting for server data)." },
        { SocketTransportError::notConnected(), "Not connected to the mail server." },
        { SocketTransportError::invalidHostOrPort(), "The mail server hostname or port is invalid." },
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.error.userMessage(), QString::fromUtf8(row.message));
}

TEST(SocketTransportTest, OperationsWithoutAnOpenConnectionFailAsNotConnected)
{
    NWSocketTransport direct(kLocalHost, 993, true);
    StreamSocketTransport stream(kLocalHost, 143);
    for (SocketTransport* transport :
        { static_cast<SocketTransport*>(&direct), static_cast<SocketTransport*>(&stream) }) {
        transport->close();
        EXPECT_EQ(errorOf([&] { transport->send("x"); }).code(), Code::notConnected);
        EXPECT_EQ(errorOf([&] { transport->receive(10, 1); }).code(), Code::notConnected);
        transport->close();
    }
    EXPECT_EQ(errorOf([&] { stream.upgradeToTLS(kLocalHost); }).code(), Code::notConnected);
}

TEST(SocketTransportTest, ClosedTransportsRefuseFurtherUse)
{
    LoopbackPeer peer([](LoopbackPeer::Socket& socket) { socket.waitForRelease(); });
    StreamSocketTransport transport(kLocalHost, peer.port());
    transport.connect(5);
    transport.close();
    EXPECT_EQ(errorOf([&] { transport.send("x"); }).code(), Code::notConnected);
    EXPECT_EQ(errorOf([&] { transport.upgradeToTLS(kLocalHost); }).code(), Code::notConnected);
    transport.close();
}

TEST(SocketTransportTest, UnusableHostOrPortIsRefusedBeforeAnyNetworkActivity)
{
    EXPECT_EQ(errorOf([] { NWSocketTransport(kLocalHost, 0, false).connect(5); }),
        SocketTransportError::invalidHostOrPort());
    EXPECT_EQ(errorOf([] { NWSocketTransport(QString(), 143, false).connect(5); }),
        SocketTransportError::invalidHostOrPort());
    EXPECT_EQ(errorOf([] { StreamSocketTransport(QStringLiteral("mail.example"), 0).connect(5); }),
        SocketTransportError::connectionFailed("Unable to open socket to mail.example:0"));
}

TEST(SocketTransportTest, RefusedConnectionFailsWithThePlatformText)
{
    const quint16 port = closedPort();
    for (bool streamTransport : { false, true }) {
        SCOPED_TRACE(streamTransport ? "stream" : "direct");
        std::unique_ptr<SocketTransport> transport;
        if (streamTransport)
            transport = std::make_unique<StreamSocketTransport>(kLocalHost, port);
        else
            transport = std::make_unique<NWSocketTransport>(kLocalHost, port, false);
        const SocketTransportError error = errorOf([&] { transport->connect(5); });
        EXPECT_EQ(error.code(), Code::connectionFailed);
        EXPECT_TRUE(error.detail().contains("refused", Qt::CaseInsensitive)) << error.detail().toStdString();
        EXPECT_EQ(errorOf([&] { transport->send("x"); }).code(), Code::notConnected);
    }
}

TEST(SocketTransportTest, ServerThatNeverCompletesTheTLSHandshakeTimesOutTheConnect)
{
    LoopbackPeer silent([](LoopbackPeer::Socket& socket) { socket.waitForRelease(); });
    NWSocketTransport transport(kLocalHost, silent.port(), true);
    EXPECT_EQ(errorOf([&] { transport.connect(0.3); }),
        SocketTransportError::timedOut(QStringLiteral("connect 127.0.0.1:%1").arg(silent.port())));
}

TEST(SocketTransportTest, ReceiveReturnsWaitingBytesUpToMaxLengthAndKeepsTheRest)
{
    LoopbackPeer peer([](LoopbackPeer::Socket& socket) {
        socket.write("* OK ready\r\n");
        socket.waitForRelease();
    });
    NWSocketTransport transport(kLocalHost, peer.port(), false);
    transport.connect(5);
    QByteArray received = transport.receive(4, 5);
    EXPECT_EQ(received, "* OK");
    while (!received.endsWith("\r\n"))
        received += transport.receive(65536, 5);
    EXPECT_EQ(received, "* OK ready\r\n");
}

TEST(SocketTransportTest, SilentServerTimesOutTheReceiveAndTheConnectionStaysUsable)
{
    LoopbackPeer peer([](LoopbackPeer::Socket& socket) {
        const QByteArray line = socket.readLine();
        socket.write(line + "\r\n");
        socket.waitForRelease();
    });
    StreamSocketTransport transport(kLocalHost, peer.port());
    transport.connect(5);
    EXPECT_EQ(errorOf([&] { transport.receive(100, 0.2); }),
        SocketTransportError::timedOut(QStringLiteral("waiting for server data")));
    transport.send("echo\r\n");
    EXPECT_EQ(transport.receive(100, 5), "echo\r\n");
}

TEST(SocketTransportTest, ServerClosingEndsAWaitingReceiveBeforeItsTimeOut)
{
    LoopbackPeer peer([](LoopbackPeer::Socket& socket) { socket.write("* BYE\r\n"); });
    NWSocketTransport transport(kLocalHost, peer.port(), false);
    transport.connect(5);
    QElapsedTimer elapsed;
    elapsed.start();
    QByteArray received;
    const SocketTransportError error = errorOf([&] {
        for (;;)
            received += transport.receive(100, 30);
    });
    EXPECT_EQ(received, "* BYE\r\n");
    EXPECT_EQ(error, SocketTransportError::connectionFailed("Connection closed by server"));
    EXPECT_LT(elapsed.elapsed(), 10000);
}

TEST(SocketTransportTest, SendToAPeerThatStopsReadingTimesOut)
{
    LoopbackPeer peer([](LoopbackPeer::Socket& socket) { socket.waitForRelease(); });
    NWSocketTransport transport(kLocalHost, peer.port(), false, { {}, 0.3 });
    transport.connect(5);
    const QByteArray lots(64 * 1024 * 1024, 'x');
    EXPECT_EQ(errorOf([&] { transport.send(lots); }),
        SocketTransportError::timedOut(QStringLiteral("waiting to send data")));
}

TEST(SocketTransportTest, DirectTransportCannotUpgradeAndKeepsWorking)
{
    LoopbackPeer peer([](LoopbackPeer::Socket& socket) {
        socket.write(socket.readLine() + "\r\n");
        socket.waitForRelease();
    });
    NWSocketTransport transport(kLocalHost, peer.port(), false);
    transport.connect(5);
    EXPECT_EQ(errorOf([&] { transport.upgradeToTLS(kLocalHost); }),
        SocketTransportError::tlsUpgradeFailed("STARTTLS requires stream transport."));
    transport.send("still plain\r\n");
    EXPECT_EQ(transport.receive(100, 5), "still plain\r\n");
}

TEST(SocketTransportTest, StartTLSUpgradeVerifiesTheServerAndThenCarriesData)
{
    const auto [certificate, key] = testCertificates().server();
    LoopbackPeer peer([&](LoopbackPeer::Socket& socket) {
        if (socket.startTLS(certificate, key))
            socket.write("secret " + socket.readLine() + "\r\n");
        socket.waitForRelease();
    });
    StreamSocketTransport transport(QStringLiteral("localhost"), peer.port(), trustingTestCA());
    transport.connect(5);
    transport.upgradeToTLS(QStringLiteral("localhost"));
    transport.send("hello\r\n");
    QByteArray received;
    while (!received.endsWith("\r\n"))
        received += transport.receive(100, 5);
    EXPECT_EQ(received, "secret hello\r\n");
}

TEST(SocketTransportTest, CertificateForAnotherHostIsRefusedInBothTLSModes)
{
    const auto wrongHost = testCertificates().wrongHost();
    {
        SCOPED_TRACE("TLS from the start");
        LoopbackPeer peer([](LoopbackPeer::Socket& socket) { socket.waitForRelease(); }, wrongHost);
        NWSocketTransport transport(QStringLiteral("localhost"), peer.port(), true, trustingTestCA());
        const SocketTransportError error = errorOf([&] { transport.connect(5); });
        EXPECT_EQ(error.code(), Code::connectionFailed);
        EXPECT_TRUE(error.detail().contains("host name", Qt::CaseInsensitive))
            << error.detail().toStdString();
    }
    {
        SCOPED_TRACE("STARTTLS");
        LoopbackPeer peer([&](LoopbackPeer::Socket& socket) {
            socket.startTLS(wrongHost.first, wrongHost.second);
            socket.waitForRelease();
        });
        StreamSocketTransport transport(QStringLiteral("localhost"), peer.port(), trustingTestCA());
        transport.connect(5);
        const SocketTransportError error
            = errorOf([&] { transport.upgradeToTLS(QStringLiteral("localhost")); });
        EXPECT_EQ(error.code(), Code::tlsUpgradeFailed);
        EXPECT_TRUE(error.detail().contains("host name", Qt::CaseInsensitive))
            << error.detail().toStdString();
    }
}

TEST(SocketTransportTest, UpgradeRefusesPlaintextAlreadyReceivedBeforeTheHandshake)
{
    LoopbackPeer peer([](LoopbackPeer::Socket& socket) {
        socket.write("A0001 OK Begin TLS\r\n* OK [CAPABILITY IMAP4rev1 AUTH=PLAIN] injected\r\n");
        socket.waitForRelease();
    });
    StreamSocketTransport transport(kLocalHost, peer.port(), trustingTestCA());
    transport.connect(5);
    const QByteArray reply = "A0001 OK Begin TLS\r\n";
    QByteArray received;
    while (received.size() < reply.size())
        received += transport.receive(reply.size() - received.size(), 5);
    ASSERT_EQ(received, reply);
    // Let the injected line reach the socket's own buffer before the upgrade.
    QByteArray next;
    EXPECT_EQ(errorOf([&] {
        next = transport.receive(1, 5);
        transport.upgradeToTLS(kLocalHost);
    }),
        SocketTransportError::tlsUpgradeFailed("The server sent data before the TLS handshake."));
    EXPECT_EQ(next, "*");
}
