/*
 * Checks the local HTTP listener that receives the OAuth redirect, first by judging request heads
 * as plain bytes and then over real loopback connections. In the connection tests start() yields
 * the port, clients connect to it, and waitForCode() serves them until it returns the code or
 * throws an OAuth2Error. The same state value goes into the server and into the requests, because
 * a redirect counts only when the two match. Replies are compared byte for byte with the page
 * constants. Two helper classes work on raw descriptors, so that a test can decide when
 * descriptors are taken and how many remain.
 */
#include "Auth/OAuth2Coordinator.h"

#include "support/BrowserStandIn.h"

#include <QElapsedTimer>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using namespace std::chrono_literals;
using Verdict = LoopbackCallbackServer::Verdict;

// Contains letters as well as digits, since the letter case rows need toLower() to give a
// different value.
const QString state = QStringLiteral("0F1E2D3C4B5A69788796A5B4C3D2E1F0");

const QByteArray successPage = QByteArrayLiteral(
    "<!DOCTYPE html><html><body style=\"font-family:-apple-system,sans-serif;text-align:center;padding:60px;"
    "background:#f8fafc;color:#0f172a;\">\n<h2>Fennowick Signed In</h2><p>You can close this browser tab and "
    "return to Fennowick.</p>\n</body></html>");
const QByteArray failurePage = QByteArrayLiteral(
    "<!DOCTYPE html><html><body style=\"font-family:-apple-system,sans-serif;text-align:center;padding:60px;"
    "background:#f8fafc;color:#991b1b;\">\n<h2>Sign-in Incomplete</h2><p>Please return to Fennowick and try "
    "again.</p>\n</body></html>");
// There is no Content-Length: the reply ends when the connection closes, so readers collect bytes
// until then.
const QByteArray pageHead = QByteArrayLiteral(
    "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\n\r\n");

// The blank line at the end completes the head; tests of unfinished heads build their bytes
// without this helper.
QByteArray get(const QByteArray& target)
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/html\r\n\r\n";
}

TEST(LoopbackCallbackServerTest, JudgesRequestHeads)
{
    struct Row {
        const char* name;
        QByteArray head;
        Verdict expected;
    };
    const QByteArray callback = "/oauth/callback?";
    // Percent escapes are decoded but a literal plus stays: 4%2F0AbC%2B%3D gives 4/0AbC+=, and
    // The+user%20said%20no gives "The+user said no". An empty "code=" still counts as a code,
    // whereas a bare "code" counts as missing. A wrong state makes a code redirect denied, but
    // makes an error redirect notTheCallback. The noise row passes its length of 11 because it
    // holds zero bytes, which would otherwise cut it short.
    const Row rows[] = {
        { "google-redirect", get(callback + "state=" + state.toLatin1() + "&code=4%2F0AbC%2B%3D&scope=email"),
            { Verdict::Kind::code, QStringLiteral("4/0AbC+=") } },
        { "empty-code-is-a-code", get(callback + "code=&state=" + state.toLatin1()),
            { Verdict::Kind::code, {} } },
        { "first-of-repeated-codes", get(callback + "code=one&code=two&state=" + state.toLatin1()),
            { Verdict::Kind::code, QStringLiteral("one") } },
        { "state-in-other-letter-case", get(callback + "code=x&state=" + state.toLower().toLatin1()),
            { Verdict::Kind::denied, QStringLiteral("State mismatch or missing code.") } },
        { "code-without-equals-sign", get(callback + "code&state=" + state.toLatin1()),
            { Verdict::Kind::denied, QStringLiteral("State mismatch or missing code.") } },
        { "no-query", get("/oauth/callback"),
            { Verdict::Kind::denied, QStringLiteral("State mismatch or missing code.") } },
        { "denied-with-description",
            get(callback
                + "error=access_denied&error_description=The+user%20said%20no&state=" + state.toLatin1()),
            { Verdict::Kind::denied, QStringLiteral("The+user said no") } },
        // An error redirect without this sign-in's state is somebody else's: its text never reaches
        // the user.
        { "error-with-another-state",
            get(callback
                + "error=x&error_description=Call%20+1%20555%200100&state=" + state.toLower().toLatin1()),
            { Verdict::Kind::notTheCallback, {} } },
        { "error-without-state", get(callback + "error=access_denied&error_description=Call%20us"),
            { Verdict::Kind::notTheCallback, {} } },
        { "error-wins-over-code", get(callback + "code=x&state=" + state.toLatin1() + "&error=access_denied"),
            { Verdict::Kind::denied, QStringLiteral("access_denied") } },
        { "favicon", get("/favicon.ico"), { Verdict::Kind::notTheCallback, {} } },
        { "other-path-with-code", get("/?code=x&state=" + state.toLatin1()),
            { Verdict::Kind::notTheCallback, {} } },
        { "empty", {}, { Verdict::Kind::notTheCallback, {} } },
        { "request-line-only", "GET", { Verdict::Kind::notTheCallback, {} } },
        { "binary-noise", QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11),
            { Verdict::Kind::notTheCallback, {} } },
    };
    for (const Row& row : rows) {
        // Names the row in a failure message, as all rows share the same two checks.
        SCOPED_TRACE(row.name);
        const Verdict verdict = LoopbackCallbackServer::judgeRequest(row.head, state);
        EXPECT_EQ(verdict.kind, row.expected.kind);
        EXPECT_EQ(verdict.value, row.expected.value);
    }
}

// A browser asks for its favicon, opens connections it never uses and may send a request in pieces:
// none of that may end the sign-in, and the listener stops once the redirect has come.
TEST(LoopbackCallbackServerTest, WaitsThroughOtherRequestsForTheRedirect)
{
    LoopbackCallbackServer server(state);
    const quint16 port = server.start();

    test::BrowserStandIn favicon(port, { get("/favicon.ico") });
    test::BrowserStandIn silent(port, {});
    const QByteArray redirect = get("/oauth/callback?code=the-code&state=" + state.toLatin1());
    // The cuts fall inside the path and just before the equals sign of the state: "GET /oaut",
    // then "h/callback?code=the-code&state", then the rest. Judging the head before the last piece
    // would find no state value.
    test::BrowserStandIn browser(port, { redirect.left(9), redirect.mid(9, 30), redirect.mid(39) });

    EXPECT_EQ(server.waitForCode(10s), QStringLiteral("the-code"));
    EXPECT_TRUE(favicon.waitForReply().startsWith("HTTP/1.1 404 Not Found\r\n"));
    EXPECT_EQ(browser.waitForReply(), pageHead + successPage);
    EXPECT_FALSE(server.isListening());

    // A fresh connection must fail, which shows that the port itself is closed and not just that
    // isListening() says so.
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_FALSE(late.waitForConnected(2000));
}

// A head that never ends is judged on its first 16 KiB rather than waited for.
TEST(LoopbackCallbackServerTest, ReadsAtMostTheCapOfAnEndlessHead)
{
    LoopbackCallbackServer server(state);
    // The head is 20074 bytes with no line end, beyond the cap of 16384. Code and state come
    // within the first 65 bytes, so the part that is read is enough to accept it.
    const QByteArray endless
        = "GET /oauth/callback?code=c&state=" + state.toLatin1() + "&padding=" + QByteArray(20000, 'x');
    test::BrowserStandIn browser(server.start(), { endless });
    EXPECT_EQ(server.waitForCode(10s), QStringLiteral("c"));
    EXPECT_EQ(browser.waitForReply(), pageHead + successPage);
}

TEST(LoopbackCallbackServerTest, DeniedRedirectGetsTheFailurePage)
{
    LoopbackCallbackServer server(state);
    test::BrowserStandIn browser(
        server.start(), { get("/oauth/callback?error=access_denied&state=" + state.toLatin1()) });
    try {
        (void)server.waitForCode(10s);
        ADD_FAILURE() << "a denied sign-in returned a code";
    } catch (const OAuth2Error& error) {
        // The error value from the query ends up in the message, while the browser gets the fixed
        // failure page without it.
        EXPECT_EQ(error.userMessage(), QStringLiteral("Sign-in was cancelled or denied: access_denied"));
    }
    EXPECT_EQ(browser.waitForReply(), pageHead + failurePage);
}

// A connection made with the plain socket calls, so that the test controls when it takes a descriptor.
class RawConnection {
public:
    // The socket is non-blocking, so connect() returns at once and the kernel finishes the
    // handshake without the listener having to accept. The descriptor is taken here and held until
    // destruction.
    explicit RawConnection(quint16 port)
        : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0))
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        (void)::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    ~RawConnection() { ::close(fd_); }
    // A copy would close the same descriptor twice, and the second close could hit an unrelated
    // one that had reused the number.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool send(const QByteArray& bytes)
    {
        // Becoming writable marks the end of the pending connect. The result is true only if one
        // send() call takes all the bytes, so this suits short requests.
        pollfd writable { fd_, POLLOUT, 0 };
        return ::poll(&writable, 1, 5000) == 1
            && ::send(fd_, bytes.constData(), bytes.size(), 0) == bytes.size();
    }

    // Everything the listener sends until it closes, or until nothing has come for `timeout`.
    QByteArray readUntilClosed(std::chrono::milliseconds timeout = 5s)
    {
        QByteArray received;
        while (true) {
            pollfd readable { fd_, POLLIN, 0 };
            // A quiet spell returns what has come so far and leaves closedByPeer_ as it was, which
            // lets callers tell silence from a close.
            if (::poll(&readable, 1, int(timeout.count())) != 1)
                return received;
            char buffer[4096];
            const ssize_t count = ::recv(fd_, buffer, sizeof buffer, 0);
            // Zero is an orderly close and a negative count an error such as a reset; both count
            // as closed by the peer.
            if (count <= 0) {
                closedByPeer_ = true;
                return received;
            }
            received.append(buffer, count);
        }
    }
    // Stays false until readUntilClosed() has met the end of the connection, so call that first.
    [[nodiscard]] bool closedByPeer() const { return closedByPeer_; }

private:
    int fd_;
    bool closedByPeer_ = false;
};

// Lowers the process's descriptor limit to a few above those in use, and restores it.
class FewDescriptorsLeft {
public:
    explicit FewDescriptorsLeft(int spare)
    {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        // dup() returns the lowest free number, and the limit bounds the numbers of new
        // descriptors. If it returns 60 and spare is 3, the limit becomes 63 and 60, 61 and 62 can
        // still be opened. Descriptors already open keep working.
        const int highestInUse = ::dup(0);
        ::close(highestInUse);
        rlimit lowered = saved_;
        lowered.rlim_cur = rlim_t(highestInUse + spare);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    // The limit applies to the whole process, so leaving it lowered would affect the tests that
    // follow.
    ~FewDescriptorsLeft() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
    FewDescriptorsLeft(const FewDescriptorsLeft&) = delete;
    FewDescriptorsLeft& operator=(const FewDescriptorsLeft&) = delete;

private:
    rlimit saved_ {};
};

// Another local process opens connections and sends nothing. They must neither fill the listener nor,
// by using up the process's descriptors, stop it from accepting the browser's connection.
TEST(LoopbackCallbackServerTest, AFloodOfIdleConnectionsDoesNotKeepTheRedirectOut)
{
    for (const bool fewDescriptors : { false, true }) {
        SCOPED_TRACE(fewDescriptors ? "few descriptors left" : "more connections than the cap");
        // The flood of 40 is five times the cap of 8. In the second round three spare descriptors
        // run out before that cap is reached.
        LoopbackCallbackServer server(state, { .timeout = 10s, .maximumOpen = 8 });
        const quint16 port = server.start();
        std::vector<std::unique_ptr<RawConnection>> flood;
        for (int index = 0; index < 40; ++index)
            flood.push_back(std::make_unique<RawConnection>(port));
        // Connects after the flood, so the idle connections are ahead of it in the queue.
        RawConnection browser(port);
        ASSERT_TRUE(browser.send(get("/oauth/callback?code=the-code&state=" + state.toLatin1())));

        // The limit has to wait until the 41 client sockets are open, because they take
        // descriptors from this same process. The optional allows that delay and lets the first
        // round go without a limit.
        std::optional<FewDescriptorsLeft> limit;
        if (fewDescriptors)
            limit.emplace(3);
        EXPECT_EQ(server.waitForCode(10s), QStringLiteral("the-code"));
        limit.reset();
        EXPECT_EQ(browser.readUntilClosed(), pageHead + successPage);
    }
}

TEST(LoopbackCallbackServerTest, AnIdleConnectionIsClosedAfterTheTimeout)
{
    // The 200 ms apply to a single connection, while the 1 s below bounds the whole wait. With no
    // redirect coming, that wait has to end in an error.
    LoopbackCallbackServer server(state, { .timeout = 200ms, .maximumOpen = 8 });
    RawConnection idle(server.start());
    EXPECT_THROW((void)server.waitForCode(1s), OAuth2Error);
    // A timeout of zero makes poll() return at once, so the close must already have happened, and
    // no page may have been sent before it.
    EXPECT_EQ(idle.readUntilClosed(0ms), QByteArray());
    EXPECT_TRUE(idle.closedByPeer());
}

TEST(LoopbackCallbackServerTest, GivesUpWhenNoRedirectArrives)
{
    LoopbackCallbackServer server(state);
    const quint16 port = server.start();
    try {
        (void)server.waitForCode(200ms);
        ADD_FAILURE() << "the wait returned without a redirect";
    } catch (const OAuth2Error& error) {
        // Compares the whole error with the time-out one, so a cancelled or denied result would
        // fail here.
        EXPECT_EQ(error, OAuth2Error::timedOut());
        EXPECT_TRUE(error.userMessage().startsWith(QStringLiteral("Sign-in timed out")));
    }
    EXPECT_FALSE(server.isListening());
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_FALSE(late.waitForConnected(2000));
}

// A stop requested from another thread ends the wait at once as cancelled, long before the time-out.
TEST(LoopbackCallbackServerTest, AStopFromAnotherThreadCancelsTheWait)
{
    LoopbackCallbackServer server(state);
    (void)server.start();
    std::stop_source stop;
    // waitForCode() blocks the test's own thread, so the stop must come from a second one. The
    // jthread is declared after the stop source and therefore joins before the source it refers to
    // is destroyed.
    std::jthread canceller([&stop] {
        std::this_thread::sleep_for(100ms);
        stop.request_stop();
    });
    QElapsedTimer waited;
    waited.start();
    try {
        (void)server.waitForCode(60s, stop.get_token());
        ADD_FAILURE() << "the wait returned without a redirect";
    } catch (const OAuth2Error& error) {
        EXPECT_EQ(error, OAuth2Error::cancelled());
        EXPECT_EQ(error.userMessage(), QStringLiteral("Sign-in was cancelled."));
    }
    // The stop comes after about 100 ms. The bound of 10 s leaves room for a slow machine yet
    // stays well below the 60 s time-out.
    EXPECT_LT(waited.elapsed(), 10'000);
    EXPECT_FALSE(server.isListening());
}

}  // namespace
}  // namespace kaplo
