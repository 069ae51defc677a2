// Servers that misbehave on purpose, on a real loopback socket, against a session whose limits are
// shrunk so that each test stays small and fast.
#include "IMAP/IMAPConnection.h"

#include "IMAP/IMAPError.h"
#include "support/LoopbackPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace kaplo {
namespace {

using namespace std::chrono_literals;
using test::LoopbackPeer;

const QByteArray kGreeting = "* OK [CAPABILITY IMAP4rev1] hostile\r\n";

// Greets, accepts the sign-in and reads the next command, then leaves the rest to `misbehave`.
LoopbackPeer::Script signedInThen(std::function<void(LoopbackPeer::Socket&)> misbehave)
{
    return [misbehave = std::move(misbehave)](LoopbackPeer::Socket& peer) {
        peer.write(kGreeting);
        (void)peer.readLine();
        peer.write("A0001 OK signed in\r\n");
        (void)peer.readLine();
        misbehave(peer);
    };
}

// Writes `bytes` again and again, pausing `pause` between writes, until the client hangs up or
// `times` writes went out.
void keepWriting(
    LoopbackPeer::Socket& peer, const QByteArray& bytes, int times, std::chrono::milliseconds pause)
{
    for (int written = 0; written < times; ++written) {
        peer.write(bytes);
        if (!peer.socket.waitForReadyRead(int(pause.count()))
            && peer.socket.state() != QAbstractSocket::ConnectedState)
            return;
    }
}

struct HostileSession {
    HostileSession(LoopbackPeer::Script script, const IMAPSessionLimits& limits)
        : peer(std::move(script))
        , connection(QStringLiteral("127.0.0.1"), peer.port(), IMAPSecurityMode::plaintext,
              socketTransportFactory(), limits)
    {
    }

    void signIn()
    {
        connection.connectAndAuthenticate(
            QStringLiteral("me"), QStringLiteral("pw"), MailAuthMethod::password);
    }

    LoopbackPeer peer;
    IMAPConnection connection;
};

// Every untagged response is kept until the command completes, so a server that streams them without
// end must meet a bound, and a clear error, long before memory runs out.
TEST(IMAPHostileServerTest, AnUntaggedFloodFailsTheCommandAtTheLimit)
{
    const struct {
        const char* name;
        QByteArray line;
        IMAPSessionLimits limits;
    } rows[] = {
        { "many short responses", "* 1 EXISTS\r\n", { .maxResponsesPerCommand = 10'000 } },
        { "fewer long responses", "* OK " + QByteArray(2000, 'x') + "\r\n",
            { .maxBytesPerCommand = 1'000'000 } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HostileSession session(signedInThen([&](LoopbackPeer::Socket& peer) {
            keepWriting(peer, row.line.repeated(64 * 1024 / row.line.size()), 1000, 0ms);
        }),
            row.limits);
        session.signIn();
        try {
            (void)session.connection.selectFolder(QStringLiteral("INBOX"), false);
            ADD_FAILURE() << "the flood was taken in whole";
        } catch (const IMAPError& error) {
            EXPECT_EQ(error.code(), IMAPError::Code::protocolError);
            EXPECT_TRUE(error.userMessage().contains(QStringLiteral("before the completion of one command")))
                << error.userMessage().toStdString();
        }
        session.connection.disconnect();
    }
}

// Each byte restarts the time-out of a read, so the reply's own deadline has to end the wait; a large
// reply that arrives at a steady pace earns the time it needs.
TEST(IMAPHostileServerTest, ATrickleRunsIntoTheReplyDeadline)
{
    const IMAPSessionLimits limits { .replyDeadline = 300ms, .slowestBytesPerSecond = 16 * 1024 };
    const QString timedOut
        = SocketTransportError::timedOut(QStringLiteral("waiting for the whole reply")).userMessage();
    {
        SCOPED_TRACE("greeting");
        HostileSession session([](LoopbackPeer::Socket& peer) { keepWriting(peer, "*", 100, 50ms); }, limits);
        const auto started = std::chrono::steady_clock::now();
        try {
            session.signIn();
            ADD_FAILURE() << "a trickled greeting was waited for to its end";
        } catch (const SocketTransportError& error) {
            EXPECT_EQ(error.userMessage(), timedOut);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    }
    {
        SCOPED_TRACE("literal");
        HostileSession session(signedInThen([](LoopbackPeer::Socket& peer) {
            peer.write("* 1 FETCH (UID 5 BODY[] {100000}\r\n");
            keepWriting(peer, "x", 100, 50ms);
        }),
            limits);
        session.signIn();
        const auto started = std::chrono::steady_clock::now();
        try {
            (void)session.connection.fetchFullMessage(5);
            ADD_FAILURE() << "a trickled literal was waited for to its end";
        } catch (const SocketTransportError& error) {
            EXPECT_EQ(error.userMessage(), timedOut);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    }
    {
        SCOPED_TRACE("a large literal at a steady pace");
        const QByteArray message = "Subject: big\r\n\r\n" + QByteArray(200'000 - 16, 'm');
        HostileSession session(signedInThen([&](LoopbackPeer::Socket& peer) {
            peer.write("* 1 FETCH (UID 5 BODY[] {" + QByteArray::number(message.size()) + "}\r\n");
            for (qsizetype offset = 0; offset < message.size(); offset += 20'000) {
                peer.write(message.mid(offset, 20'000));
                peer.socket.waitForReadyRead(100);
            }
            peer.write(")\r\nA0002 OK done\r\n");
            (void)peer.readLine();
        }),
            limits);
        session.signIn();
        EXPECT_EQ(session.connection.fetchFullMessage(5), message);
    }
}

// Reads that cannot allocate, as a reply too large for memory would make them.
class ExhaustedTransport final : public SocketTransport {
public:
    explicit ExhaustedTransport(bool& closed)
        : closed_(closed)
    {
    }
    void connect(double) override { }
    void send(const QByteArray&) override { }
    QByteArray receive(qsizetype, double) override
    {
        if (replies_.isEmpty())
            throw std::bad_alloc();
        return replies_.takeFirst();
    }
    void upgradeToTLS(const QString&) override { }
    void close() noexcept override { closed_ = true; }

private:
    QByteArrayList replies_ { kGreeting, "A0001 OK signed in\r\n" };
    bool& closed_;
};

TEST(IMAPHostileServerTest, AnAllocationFailureEndsTheSessionWithAnError)
{
    bool closed = false;
    IMAPConnection connection(QStringLiteral("imap.example.com"), 993, IMAPSecurityMode::tls,
        [&](const QString&, quint16, IMAPSecurityMode) {
            return std::make_unique<ExhaustedTransport>(closed);
        });
    connection.connectAndAuthenticate(QStringLiteral("me"), QStringLiteral("pw"), MailAuthMethod::password);
    try {
        (void)connection.searchAllUIDs();
        ADD_FAILURE() << "no error";
    } catch (const IMAPError& error) {
        EXPECT_EQ(error.code(), IMAPError::Code::protocolError);
        EXPECT_TRUE(error.userMessage().contains(QStringLiteral("does not fit in memory")));
    }
    EXPECT_TRUE(closed);
    EXPECT_THROW((void)connection.searchAllUIDs(), IMAPError);
    connection.disconnect();
}

}  // namespace
}  // namespace kaplo
