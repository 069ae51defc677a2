// Servers that misbehave on purpose, on a real loopback socket, against a session whose limits are
// shrunk so that each test stays small and fast.
#include "IMAP/IMAPConnection.h"

#include "IMAP/IMAPError.h"
#include "support/LoopbackPeer.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// Replies with `opening`, then with the bytes `flood` makes, one read at a time, for as long as the client
// reads; what the client sends is not looked at.
class FloodingTransport final : public SocketTransport {
public:
    FloodingTransport(QByteArray opening, std::function<QByteArray()> flood)
        : pending_(std::move(opening))
        , flood_(std::move(flood))
    {
    }
    void connect(double) override { }
    void send(const QByteArray&) override { }
    QByteArray receive(qsizetype maxLength, double) override
    {
        while (pending_.size() < maxLength)
            pending_ += flood_();
        QByteArray read = pending_.first(maxLength);
        pending_.remove(0, maxLength);
        return read;
    }
    void upgradeToTLS(const QString&) override { }
    void close() noexcept override { }

private:
    QByteArray pending_;
    std::function<QByteArray()> flood_;
};

// The largest resident size this process has had so far, in bytes.
qint64 peakResidentBytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// A token is many times the byte or two a server spends on a one-byte word, so a flood of them, in one
// line or in many short ones, would make the client hold many times what the server sent. With the
// default limits (256 MB a command) the command fails with a clear error while the process's peak
// grows by less than twice that limit. Each row runs in a process of its own, whose peak starts low.
TEST(IMAPHostileServerTest, ATokenFloodFailsBeforeItsTokensOutgrowTheLimits)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
#ifdef __SANITIZE_ADDRESS__
    // AddressSanitizer's red zones and quarantine about double what every allocation costs.
    constexpr qint64 kPeakGrowthBound = 4 * IMAPSessionLimits {}.maxBytesPerCommand;
#else
    constexpr qint64 kPeakGrowthBound = 2 * IMAPSessionLimits {}.maxBytesPerCommand;
#endif
    const QByteArray signedIn = kGreeting + "A0001 OK signed in\r\n";
    const QByteArray kilobyteOfWords = QByteArray("a ").repeated(512);
    const struct {
        const char* name;
        QByteArray opening;
        std::function<QByteArray()> flood;
        std::function<void(IMAPConnection&)> command;
        const char* error;
    } rows[] = {
        { "a 30 MB greeting of one-byte words", "* OK ",
            [sent = qsizetype(0), kilobyteOfWords]() mutable {
                sent += kilobyteOfWords.size();
                return sent < 30 * 1024 * 1024 ? kilobyteOfWords : QByteArray("\r\n");
            },
            [](IMAPConnection&) {}, "a response holds more than [0-9]+ tokens" },
        { "1 KB lines of one-byte flags without end", signedIn,
            [line = "* 1 FETCH (UID 1 FLAGS (" + kilobyteOfWords + "))\r\n"] { return line.repeated(64); },
            [](IMAPConnection& connection) { (void)connection.fetchFlags({ 1 }); },
            "before the completion of one command" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EXIT(
            {
                const qint64 peakBefore = peakResidentBytes();
                IMAPConnection connection(QStringLiteral("imap.example.com"), 993, IMAPSecurityMode::tls,
                    [&](const QString&, quint16, IMAPSecurityMode) {
                        return std::make_unique<FloodingTransport>(row.opening, row.flood);
                    });
                try {
                    connection.connectAndAuthenticate(
                        QStringLiteral("me"), QStringLiteral("pw"), MailAuthMethod::password);
                    row.command(connection);
                    std::fputs("the flood was taken in whole\n", stderr);
                    std::_Exit(2);
                } catch (const IMAPError& error) {
                    const qint64 growth = peakResidentBytes() - peakBefore;
                    std::fprintf(stderr, "%s; peak grew by %lld MB\n", qPrintable(error.userMessage()),
                        growth / (1024 * 1024));
                    std::_Exit(growth < kPeakGrowthBound ? 0 : 1);
                }
            },
            ::testing::ExitedWithCode(0), row.error);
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
