#include "Networking/AddressCheckingProxy.h"

#include "support/LocalHttpServer.h"

#include <QHostInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using test::LocalHttpServer;
using test::ScriptedHttpResponse;

// The proxy serves this process alone, and the test's clients are of this process.
const QByteArray authorization;

// The proxy on a thread of its own, so that the test's blocking client can wait for it.
class RunningProxy {
public:
    RunningProxy()
        : proxy_(new AddressCheckingProxy(isPeerInThisProcess))
    {
        proxy_->moveToThread(&thread_);
        thread_.start();
        QMetaObject::invokeMethod(
            proxy_, [this] { listening_ = proxy_->listen(); }, Qt::BlockingQueuedConnection);
    }
    ~RunningProxy()
    {
        QObject::connect(&thread_, &QThread::finished, proxy_, &QObject::deleteLater);
        thread_.quit();
        thread_.wait();
    }

    [[nodiscard]] bool isListening() const { return listening_; }
    [[nodiscard]] quint16 port() const { return proxy_->port(); }

    // Sends the bytes as a client of the proxy and gives back everything it answered until it closed.
    [[nodiscard]] QByteArray exchange(const QByteArray& request, const QByteArray& afterAnswer = {}) const
    {
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, proxy_->port());
        if (!client.waitForConnected(5000))
            return "(no connection)";
        client.write(request);
        QByteArray answer;
        bool sentAfter = afterAnswer.isEmpty();
        while (client.state() == QAbstractSocket::ConnectedState && client.waitForReadyRead(10000)) {
            answer += client.readAll();
            if (!sentAfter && answer.contains("\r\n\r\n")) {
                client.write(afterAnswer);
                sentAfter = true;
            }
        }
        return answer + client.readAll();
    }

private:
    QThread thread_;
    AddressCheckingProxy* proxy_;
    bool listening_ = false;
};

QByteArray statusLineOf(const QByteArray& answer)
{
    return answer.left(answer.indexOf("\r\n"));
}

TEST(AddressCheckingProxyTest, AnotherProgramOnThisMachineIsNotServed)
{
    RunningProxy proxy;
    ASSERT_TRUE(proxy.isListening());
    QProcess other;
    other.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import socket,sys\n"
                           "s=socket.create_connection(('127.0.0.1',%1))\n"
                           "s.sendall(b'CONNECT 93.184.216.34:443 HTTP/1.1\\r\\n\\r\\n')\n"
                           "sys.stdout.write(s.recv(100).decode())\n")
                .arg(proxy.port()) });
    ASSERT_TRUE(other.waitForFinished(10000));
    EXPECT_TRUE(other.readAllStandardOutput().startsWith("HTTP/1.1 403 Forbidden"));
}

TEST(AddressCheckingProxyTest, NothingReachesThisMachineWhateverNamesIt)
{
    RunningProxy proxy;
    ASSERT_TRUE(proxy.isListening());
    LocalHttpServer server;
    server.setDefaultResponse({ 200, "printer page", {}, false });
    const QByteArray port = QByteArray::number(server.port());
    // This machine's own name resolves to one of its addresses through the hosts file, no DNS needed.
    const QByteArray ownName = QHostInfo::localHostName().toLatin1();
    const QList<QByteArray> hosts = { "127.0.0.1", "localhost", "[::ffff:127.0.0.1]", "[::127.0.0.1]",
        "[64:ff9b::7f00:1]", "[::1]", "0.0.0.0", "192.168.1.1", "100.64.0.1", ownName };
    for (const QByteArray& host : hosts) {
        SCOPED_TRACE(host.toStdString());
        const QByteArray authority = host + ':' + port;
        const QByteArray forwarded = proxy.exchange("GET http://" + authority
            + "/admin HTTP/1.1\r\nHost: " + authority + "\r\n" + authorization + "\r\n");
        EXPECT_TRUE(forwarded.startsWith("HTTP/1.1 403") || forwarded.startsWith("HTTP/1.1 502"))
            << forwarded.toStdString();
        const QByteArray tunnel
            = proxy.exchange("CONNECT " + authority + " HTTP/1.1\r\n" + authorization + "\r\n",
                "GET /admin HTTP/1.1\r\nHost: printer\r\n\r\n");
        EXPECT_TRUE(tunnel.startsWith("HTTP/1.1 403") || tunnel.startsWith("HTTP/1.1 502"))
            << tunnel.toStdString();
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(AddressCheckingProxyTest, MalformedOrUnmeasurableRequestsAreRefused)
{
    RunningProxy proxy;
    ASSERT_TRUE(proxy.isListening());
    struct Row {
        const char* name;
        QByteArray request;
        QByteArray status;
    };
    const Row rows[] = {
        { "no version", "GET http://93.184.216.34/\r\n" + authorization + "\r\n",
            "HTTP/1.1 400 Bad Request" },
        { "origin form", "GET / HTTP/1.1\r\nHost: 93.184.216.34\r\n" + authorization + "\r\n",
            "HTTP/1.1 400 Bad Request" },
        { "credentials in the address",
            "GET http://user@93.184.216.34/ HTTP/1.1\r\n" + authorization + "\r\n",
            "HTTP/1.1 400 Bad Request" },
        { "chunked body",
            "POST http://93.184.216.34/ HTTP/1.1\r\nTransfer-Encoding: chunked\r\n" + authorization + "\r\n",
            "HTTP/1.1 400 Bad Request" },
        { "a head without end", "GET http://93.184.216.34/ HTTP/1.1\r\nX: " + QByteArray(40'000, 'a'),
            "HTTP/1.1 431 Request Header Fields Too Large" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(statusLineOf(proxy.exchange(row.request)), row.status);
    }
}

// Runs in the private network namespace of tests/CMakeLists.txt, whose 198.18.0.1 stands in for a
// remote host; anywhere else it is skipped.
TEST(AddressCheckingProxyTest, ARemoteAddressIsReachedByAForwardedRequestAndThroughATunnel)
{
    LocalHttpServer remote(QHostAddress(QStringLiteral("198.18.0.1")));
    if (!remote.isListening())
        GTEST_SKIP() << "198.18.0.1 is not an address of this machine: run in the network namespace";
    remote.setDefaultResponse({ 200, "newsletter", {}, false });
    RunningProxy proxy;
    ASSERT_TRUE(proxy.isListening());
    const QByteArray authority = "198.18.0.1:" + QByteArray::number(remote.port());

    const QByteArray forwarded
        = proxy.exchange("GET http://" + authority + "/pixel.png?id=1 HTTP/1.1\r\nHost: " + authority
            + "\r\nProxy-Connection: keep-alive\r\n" + authorization + "\r\n");
    EXPECT_EQ(statusLineOf(forwarded), "HTTP/1.1 200 OK");
    EXPECT_TRUE(forwarded.endsWith("newsletter"));
    ASSERT_EQ(remote.requests().size(), 1);
    EXPECT_EQ(remote.lastRequest().target, "/pixel.png?id=1");
    EXPECT_FALSE(remote.lastRequest().hasHeader("Proxy-Authorization"));
    EXPECT_FALSE(remote.lastRequest().hasHeader("Proxy-Connection"));
    EXPECT_EQ(remote.lastRequest().header("Connection"), "close");

    const QByteArray tunnel
        = proxy.exchange("CONNECT " + authority + " HTTP/1.1\r\n" + authorization + "\r\n",
            "GET /through-the-tunnel HTTP/1.1\r\nHost: news\r\nConnection: close\r\n\r\n");
    EXPECT_TRUE(tunnel.startsWith("HTTP/1.1 200 Connection Established\r\n\r\nHTTP/1.1 200 OK"))
        << tunnel.toStdString();
    EXPECT_TRUE(tunnel.endsWith("newsletter"));
    EXPECT_EQ(remote.lastRequest().target, "/through-the-tunnel");
}

}  // namespace
}  // namespace kaplo
