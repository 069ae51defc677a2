#include "Networking/AddressCheckingProxy.h"

#include "support/EndlessStreamServer.h"
#include "support/LocalHttpServer.h"

#include <QElapsedTimer>
#include <QHostInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using test::LocalHttpServer;
using test::ScriptedHttpResponse;

// The header line that names an allowance by its credential.
QByteArray authorizationFor(const QByteArray& credential)
{
    return "Proxy-Authorization: Basic " + ("mail:" + credential).toBase64() + "\r\n";
}

// The proxy on a thread of its own, so that the test's blocking client can wait for it. The proxy
// serves this process alone, and the test's clients are of this process; they carry `authorization`,
// an allowance of a gigabyte, unless a test opens another.
class RunningProxy {
public:
    RunningProxy()
        : proxy_(new AddressCheckingProxy(isPeerInThisProcess))
    {
        proxy_->moveToThread(&thread_);
        thread_.start();
        QMetaObject::invokeMethod(
            proxy_, [this] { listening_ = proxy_->listen(); }, Qt::BlockingQueuedConnection);
        authorization = authorizationFor(proxy_->openAllowance(1'000'000'000));
    }
    ~RunningProxy()
    {
        QObject::connect(&thread_, &QThread::finished, proxy_, &QObject::deleteLater);
        thread_.quit();
        thread_.wait();
    }

    [[nodiscard]] bool isListening() const { return listening_; }
    [[nodiscard]] quint16 port() const { return proxy_->port(); }
    [[nodiscard]] AddressCheckingProxy& proxy() const { return *proxy_; }

    QByteArray authorization;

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
            + "/admin HTTP/1.1\r\nHost: " + authority + "\r\n" + proxy.authorization + "\r\n");
        EXPECT_TRUE(forwarded.startsWith("HTTP/1.1 403") || forwarded.startsWith("HTTP/1.1 502"))
            << forwarded.toStdString();
        const QByteArray tunnel
            = proxy.exchange("CONNECT " + authority + " HTTP/1.1\r\n" + proxy.authorization + "\r\n",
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
        { "no version", "GET http://93.184.216.34/\r\n" + proxy.authorization + "\r\n",
            "HTTP/1.1 400 Bad Request" },
        { "origin form", "GET / HTTP/1.1\r\nHost: 93.184.216.34\r\n" + proxy.authorization + "\r\n",
            "HTTP/1.1 400 Bad Request" },
        { "credentials in the address",
            "GET http://user@93.184.216.34/ HTTP/1.1\r\n" + proxy.authorization + "\r\n",
            "HTTP/1.1 400 Bad Request" },
        { "chunked body",
            "POST http://93.184.216.34/ HTTP/1.1\r\nTransfer-Encoding: chunked\r\n" + proxy.authorization
                + "\r\n",
            "HTTP/1.1 400 Bad Request" },
        { "a head without end", "GET http://93.184.216.34/ HTTP/1.1\r\nX: " + QByteArray(40'000, 'a'),
            "HTTP/1.1 431 Request Header Fields Too Large" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(statusLineOf(proxy.exchange(row.request)), row.status);
    }
}

TEST(AddressCheckingProxyTest, ARequestIsCarriedOnlyUnderAnOpenAllowance)
{
    RunningProxy proxy;
    ASSERT_TRUE(proxy.isListening());
    const QByteArray closed = proxy.proxy().openAllowance(1000);
    proxy.proxy().closeAllowance(closed);
    struct Row {
        const char* name;
        QByteArray authorization;
        QByteArray status;
    };
    const Row rows[] = {
        { "none, for a host no allowance expects", {}, "HTTP/1.1 403 Forbidden" },
        { "another scheme", "Proxy-Authorization: Bearer abc\r\n", "HTTP/1.1 403 Forbidden" },
        { "unknown", authorizationFor("0123456789abcdef"), "HTTP/1.1 403 Forbidden" },
        { "closed", authorizationFor(closed), "HTTP/1.1 403 Forbidden" },
        { "spent", authorizationFor(proxy.proxy().openAllowance(0)), "HTTP/1.1 403 Forbidden" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray answer
            = proxy.exchange("CONNECT 93.184.216.34:443 HTTP/1.1\r\n" + row.authorization + "\r\n");
        EXPECT_EQ(statusLineOf(answer), row.status);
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
            + "\r\nProxy-Connection: keep-alive\r\n" + proxy.authorization + "\r\n");
    EXPECT_EQ(statusLineOf(forwarded), "HTTP/1.1 200 OK");
    EXPECT_TRUE(forwarded.endsWith("newsletter"));
    ASSERT_EQ(remote.requests().size(), 1);
    EXPECT_EQ(remote.lastRequest().target, "/pixel.png?id=1");
    EXPECT_FALSE(remote.lastRequest().hasHeader("Proxy-Authorization"));
    EXPECT_FALSE(remote.lastRequest().hasHeader("Proxy-Connection"));
    EXPECT_EQ(remote.lastRequest().header("Connection"), "close");

    const QByteArray tunnel
        = proxy.exchange("CONNECT " + authority + " HTTP/1.1\r\n" + proxy.authorization + "\r\n",
            "GET /through-the-tunnel HTTP/1.1\r\nHost: news\r\nConnection: close\r\n\r\n");
    EXPECT_TRUE(tunnel.startsWith("HTTP/1.1 200 Connection Established\r\n\r\nHTTP/1.1 200 OK"))
        << tunnel.toStdString();
    EXPECT_TRUE(tunnel.endsWith("newsletter"));
    EXPECT_EQ(remote.lastRequest().target, "/through-the-tunnel");
}

// A stream without end whose reader takes nothing more: the server soon has to wait, and the proxy
// holds no more than its bounds, however long the stream would run.
TEST(AddressCheckingProxyTest, AnEndlessStreamFromARemoteAddressWaitsForItsReader)
{
    test::EndlessStreamServer remote("198.18.0.1");
    if (!remote.isListening())
        GTEST_SKIP() << "198.18.0.1 is not an address of this machine: run in the network namespace";
    RunningProxy proxy;
    ASSERT_TRUE(proxy.isListening());
    const qint64 memoryBefore = test::residentMemoryBytes();
    const QByteArray authority = "198.18.0.1:" + QByteArray::number(remote.port());
    QTcpSocket reader;
    // The reader itself holds a few kilobytes and no more.
    reader.setReadBufferSize(4096);
    reader.connectToHost(QHostAddress::LocalHost, proxy.port());
    ASSERT_TRUE(reader.waitForConnected(5000));
    // Counted against the allowance that expects the host, as the mail view's are.
    proxy.proxy().expectLoads(
        proxy.proxy().openAllowance(1'000'000'000), QStringLiteral("198.18.0.1"), remote.port());
    reader.write("GET http://" + authority + "/radio HTTP/1.1\r\nHost: " + authority + "\r\n\r\n");
    // Ends when the server has waited two seconds for a write, or has written half a gigabyte.
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote.allEnded(1); }, 120'000));
    constexpr qint64 megabyte = 1024 * 1024;
    // What the system's socket buffers on the way hold, and the proxy's two bounds.
    EXPECT_LT(remote.bytesSent(), 64 * megabyte);
    EXPECT_LT(test::residentMemoryBytes() - memoryBefore, 32 * megabyte);
    EXPECT_EQ(remote.streamsClosedByClient(), 0);
}

TEST(AddressCheckingProxyTest, LoadsFromARemoteAddressEndWhereTheirAllowanceEnds)
{
    test::EndlessStreamServer remote("198.18.0.1");
    if (!remote.isListening())
        GTEST_SKIP() << "198.18.0.1 is not an address of this machine: run in the network namespace";
    RunningProxy proxy;
    ASSERT_TRUE(proxy.isListening());
    constexpr qint64 allowed = 4 * 1024 * 1024;
    const QByteArray credential = proxy.proxy().openAllowance(allowed);
    const QByteArray authorization = authorizationFor(credential);
    const QByteArray authority = "198.18.0.1:" + QByteArray::number(remote.port());
    const QByteArray request = "GET http://" + authority + "/radio HTTP/1.1\r\nHost: " + authority + "\r\n"
        + authorization + "\r\n";
    const QByteArray answer = proxy.exchange(request);
    EXPECT_EQ(statusLineOf(answer), "HTTP/1.1 200 OK");
    EXPECT_LE(answer.size(), allowed);
    // The server's side of the load is cut off too.
    EXPECT_TRUE(QTest::qWaitFor([&] { return remote.streamsClosedByClient() == 1; }, 10'000));
    // The allowance is spent: the next load under it is refused, whether it names it or comes from the
    // host it expects.
    EXPECT_EQ(statusLineOf(proxy.exchange(request)), "HTTP/1.1 403 Forbidden");
    proxy.proxy().expectLoads(credential, QStringLiteral("198.18.0.1"), remote.port());
    EXPECT_EQ(
        statusLineOf(proxy.exchange("CONNECT " + authority + " HTTP/1.1\r\n\r\n")), "HTTP/1.1 403 Forbidden");
    EXPECT_EQ(remote.streamsOpened(), 1);
}

// Other programs that connect to the proxy in a loop are refused one by one; a load of this process
// goes on beside them at once, not after the queue of their connections is worked off or after its
// own connection was dropped for want of room.
TEST(AddressCheckingProxyTest, OtherProgramsConnectingInALoopHoldUpNoLoadFromARemoteAddress)
{
    LocalHttpServer remote(QHostAddress(QStringLiteral("198.18.0.1")));
    if (!remote.isListening())
        GTEST_SKIP() << "198.18.0.1 is not an address of this machine: run in the network namespace";
    remote.setDefaultResponse({ 200, "image", { { "Content-Type", "image/png" } }, false });
    RunningProxy proxy;
    ASSERT_TRUE(proxy.isListening());
    constexpr int programs = 4;
    constexpr int connectionsEach = 400;
    std::vector<std::unique_ptr<QProcess>> others;
    for (int program = 0; program < programs; ++program) {
        auto& other = others.emplace_back(std::make_unique<QProcess>());
        other->start(QStringLiteral("/usr/bin/python3"),
            { QStringLiteral("-c"),
                QStringLiteral("import socket,sys\n"
                               "print('ready', flush=True)\n"
                               "sys.stdin.readline()\n"
                               "for _ in range(%1):\n"
                               "    socket.create_connection(('127.0.0.1',%2)).close()\n")
                    .arg(connectionsEach)
                    .arg(proxy.port()) });
    }
    for (auto& other : others)
        ASSERT_TRUE(QTest::qWaitFor([&] { return other->canReadLine(); }, 20'000));
    for (auto& other : others)
        other->write("go\n");
    const QByteArray authority = "198.18.0.1:" + QByteArray::number(remote.port());
    for (int load = 0; load < 3; ++load) {
        SCOPED_TRACE(load);
        QElapsedTimer took;
        took.start();
        const QByteArray answer = proxy.exchange("GET http://" + authority
            + "/pixel.png HTTP/1.1\r\nHost: " + authority + "\r\n" + proxy.authorization + "\r\n");
        EXPECT_EQ(statusLineOf(answer), "HTTP/1.1 200 OK");
        EXPECT_LT(took.elapsed(), 1000);
    }
    for (auto& other : others) {
        EXPECT_TRUE(other->waitForFinished(60'000));
        EXPECT_EQ(other->exitCode(), 0) << other->readAllStandardError().toStdString();
    }
}

}  // namespace
}  // namespace kaplo
