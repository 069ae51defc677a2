#include "Sync/TeamEventStream.h"
#include "Sync/TeamSyncClient.h"
#include "support/LocalHttpServer.h"

#include <QTcpServer>

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace kaplo {
namespace {

using namespace std::chrono_literals;
using test::LocalHttpServer;
using test::ScriptedHttpResponse;

QList<QByteArray> splitAll(TeamEventLineSplitter& splitter)
{
    QList<QByteArray> lines;
    while (const std::optional<QByteArray> line = splitter.nextLine())
        lines.append(*line);
    return lines;
}

TEST(TeamEventLineSplitterTest, LineBreaksWhetherWholeOrOneByteAtATime)
{
    const struct {
        const char* name;
        QByteArray bytes;
        QList<QByteArray> lines;
        std::optional<QByteArray> remainder;
    } rows[] = {
        { "LF", "event: a\ndata: x\n", { "event: a", "data: x" }, std::nullopt },
        { "CR LF", "event: a\r\ndata: x\r\n", { "event: a", "data: x" }, std::nullopt },
        { "bare CR", "event: a\rdata: x\r", { "event: a", "data: x" }, std::nullopt },
        { "blank lines kept", "a\n\n\r\n\rb\n", { "a", "", "", "", "b" }, std::nullopt },
        { "CR LF CR LF is two lines", "a\r\n\r\nb", { "a", "" }, QByteArray("b") },
        { "unterminated last line", "event: a\ndata", { "event: a" }, QByteArray("data") },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TeamEventLineSplitter whole(1024);
        whole.append(row.bytes);
        EXPECT_EQ(splitAll(whole), row.lines);
        EXPECT_EQ(whole.takeRemainder(), row.remainder);

        TeamEventLineSplitter trickled(1024);
        QList<QByteArray> lines;
        for (const char byte : row.bytes) {
            trickled.append(QByteArrayView(&byte, 1));
            lines += splitAll(trickled);
        }
        EXPECT_EQ(lines, row.lines);
        EXPECT_EQ(trickled.takeRemainder(), row.remainder);
    }
}

TEST(TeamEventLineSplitterTest, ALineBeyondTheLimitOverflows)
{
    TeamEventLineSplitter fits(8);
    fits.append("12345678\n");
    EXPECT_EQ(fits.nextLine(), QByteArray("12345678"));
    EXPECT_FALSE(fits.overflowed());

    TeamEventLineSplitter complete(8);
    complete.append("123456789\nevent: a\n");
    EXPECT_EQ(complete.nextLine(), std::nullopt);
    EXPECT_TRUE(complete.overflowed());

    TeamEventLineSplitter unterminated(8);
    unterminated.append("12345");
    EXPECT_EQ(unterminated.nextLine(), std::nullopt);
    unterminated.append("6789");
    EXPECT_EQ(unterminated.nextLine(), std::nullopt);
    EXPECT_TRUE(unterminated.overflowed());
}

TEST(TeamEventNameTrackerTest, ReportsThePendingNameOnItsFirstDataLine)
{
    const struct {
        const char* name;
        QStringList lines;
        QStringList reported;
    } rows[] = {
        { "event then data", { "event: x", "data: {}" }, { "x" } },
        { "connected is never reported", { "event: connected", "data: {}", "data: {}" }, {} },
        { "data without event", { "data: {}" }, {} },
        { "last name wins", { "event: a", "event: b", "data: {}" }, { "b" } },
        { "reported once", { "event: a", "data: 1", "data: 2" }, { "a" } },
        { "blank line keeps the name", { "event: a", "", "data: 1" }, { "a" } },
        { "letter case and leading blank", { "Event: a", " event: b", "EVENT: c", "data: 1" }, {} },
        { "blanks trimmed, inner space kept",
            { QStringLiteral("event:\u00A0 \tdesk changed \u2003\t"), "data: 1" }, { "desk changed" } },
        { "vertical tab is no blank", { QStringLiteral("event:\u000Bx"), "data: 1" },
            { QStringLiteral("\u000Bx") } },
        { "empty name", { "event:", "data: 1" }, {} },
        { "no space after colons", { "event:a", "data:" }, { "a" } },
        { "other fields ignored", { "event: a", "id: 7", "retry: 1", ": comment", "data: 1" }, { "a" } },
        { "a second event", { "event: a", "data: 1", "event: b", "data: 2" }, { "a", "b" } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TeamEventNameTracker tracker;
        QStringList reported;
        for (const QString& line : row.lines) {
            if (const std::optional<QString> name = tracker.take(line))
                reported.append(*name);
        }
        EXPECT_EQ(reported, row.reported);
    }
}

// Runs the event stream on a thread of its own, as the app does, and collects the reported names.
class StreamRun {
public:
    StreamRun(const QString& serverURL, const TeamEventStreamTimings& timings)
        : finished_(done_.get_future())
        , thread_([this, serverURL, timings](std::stop_token stopToken) {
            const TeamSession session { serverURL, QStringLiteral("tok-1"), {}, {} };
            TeamSyncClient::streamEvents(
                session,
                [this](const QString& name) {
                    std::lock_guard lock(mutex_);
                    events_.append(name);
                    changed_.notify_all();
                },
                stopToken, timings);
            done_.set_value();
        })
    {
    }

    bool waitForEvents(qsizetype count, std::chrono::milliseconds timeout = 10s)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return events_.size() >= count; });
    }

    QStringList events()
    {
        std::lock_guard lock(mutex_);
        return events_;
    }

    bool hasReturned(std::chrono::milliseconds timeout = 0ms) const
    {
        return finished_.wait_for(timeout) == std::future_status::ready;
    }

    // True when the stream returned within the time.
    bool stop(std::chrono::milliseconds timeout = 5s)
    {
        thread_.request_stop();
        return hasReturned(timeout);
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    QStringList events_;
    std::promise<void> done_;
    std::shared_future<void> finished_;
    std::jthread thread_;
};

TeamEventStreamTimings timings(std::chrono::milliseconds refusalWait, std::chrono::milliseconds failureWait,
    std::chrono::milliseconds inactivity = 1h)
{
    return { refusalWait, failureWait, inactivity, 64 };
}

TEST(TeamEventStreamTest, RequestAndEventsAcrossChunksUntilStopped)
{
    LocalHttpServer server;
    server.enqueue(ScriptedHttpResponse::eventStream());
    StreamRun run(server.url() + QStringLiteral("/"), timings(1h, 1h));
    ASSERT_TRUE(server.waitForStreams(1));

    const auto request = server.lastRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/v1/events");
    EXPECT_EQ(request.header("Authorization"), "Bearer tok-1");
    EXPECT_FALSE(request.header("Accept").contains("event-stream"));
    EXPECT_FALSE(request.hasHeader("Cache-Control"));
    EXPECT_FALSE(request.hasHeader("Last-Event-ID"));

    server.sendChunk(0, "event: connected\ndata: {}\n\nevent: desk");
    server.sendChunk(0, "s\r");
    server.sendChunk(0, "\ndata: {\"id\":1}\r\n\r\n: ping\n");
    server.sendChunk(0, "event: workflows\ndata: {}\n\n");
    ASSERT_TRUE(run.waitForEvents(2));
    EXPECT_EQ(run.events(), (QStringList { "desks", "workflows" }));

    EXPECT_TRUE(run.stop());
    EXPECT_TRUE(server.waitForStreamClosedByClient(0));
    server.sendChunk(0, "event: late\ndata: {}\n");
    EXPECT_EQ(run.events().size(), 2);
}

TEST(TeamEventStreamTest, RefusedAddressReturnsAtOnceWithoutARequest)
{
    LocalHttpServer server;
    for (const QString& address : { QStringLiteral(" // "), QStringLiteral("http://team.example.com") }) {
        SCOPED_TRACE(address.toStdString());
        StreamRun run(address, timings(1h, 1h));
        EXPECT_TRUE(run.hasReturned(5s));
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(TeamEventStreamTest, AStatusOtherThan200WaitsTheRefusalWait)
{
    for (const int status : { 204, 503 }) {
        SCOPED_TRACE(status);
        LocalHttpServer server;
        server.enqueue(ScriptedHttpResponse::json(status, status == 204 ? "" : R"({"error":"revoked"})"));
        server.enqueue(ScriptedHttpResponse::eventStream());
        const auto started = std::chrono::steady_clock::now();
        StreamRun run(server.url(), timings(300ms, 1h));
        ASSERT_TRUE(server.waitForStreams(1));
        EXPECT_GE(std::chrono::steady_clock::now() - started, 300ms);
        server.sendChunk(0, "event: a\ndata: {}\n");
        EXPECT_TRUE(run.waitForEvents(1));
    }
}

TEST(TeamEventStreamTest, ANormalEndAfterAnEventReconnectsAtOnceAndForgetsThePendingName)
{
    LocalHttpServer server;
    server.setDefaultResponse(ScriptedHttpResponse::eventStream());
    StreamRun run(server.url(), timings(1h, 1h));
    ASSERT_TRUE(server.waitForStreams(1));
    server.sendChunk(0, "event: first\ndata: {}\nevent: lost\n");
    server.finishStream(0);

    ASSERT_TRUE(server.waitForStreams(2));
    server.sendChunk(1, "data: {}\nevent: kept\ndata: {}\n");
    ASSERT_TRUE(run.waitForEvents(2));
    EXPECT_EQ(run.events(), (QStringList { "first", "kept" }));
}

// What changed while the stream was away was never announced on it: the greeting of every later
// connection asks for a refresh, the first one's does not.
TEST(TeamEventStreamTest, TheGreetingOfALaterConnectionIsReported)
{
    LocalHttpServer server;
    server.setDefaultResponse(ScriptedHttpResponse::eventStream());
    StreamRun run(server.url(), timings(1h, 1h));
    ASSERT_TRUE(server.waitForStreams(1));
    server.sendChunk(0, "event: connected\ndata: {}\n\nevent: desks\ndata: {}\n\n");
    ASSERT_TRUE(run.waitForEvents(1));
    server.finishStream(0);
    ASSERT_TRUE(server.waitForStreams(2));
    server.sendChunk(1, "event: connected\ndata: {}\n\n");
    ASSERT_TRUE(run.waitForEvents(2));
    EXPECT_EQ(run.events(), (QStringList { "desks", "connected" }));
}

// A server that answers 200 and closes at once must not be asked again a hundred times a second.
TEST(TeamEventStreamTest, AnEndWithoutAnEventWaitsTheFailureWait)
{
    LocalHttpServer server;
    server.setDefaultResponse(ScriptedHttpResponse::json(200, ": nothing to say\n"));
    const auto started = std::chrono::steady_clock::now();
    StreamRun run(server.url(), timings(1h, 300ms));
    ASSERT_TRUE(server.waitForRequests(3));
    EXPECT_GE(std::chrono::steady_clock::now() - started, 600ms);
    EXPECT_TRUE(run.stop());
    EXPECT_LE(server.requests().size(), 5);
}

TEST(TeamEventStreamTest, AnUnterminatedLastLineOfANormalEndIsRead)
{
    LocalHttpServer server;
    server.setDefaultResponse(ScriptedHttpResponse::eventStream());
    StreamRun run(server.url(), timings(1h, 1h));
    ASSERT_TRUE(server.waitForStreams(1));
    server.sendChunk(0, "event: a\ndata: {}");
    server.finishStream(0);
    ASSERT_TRUE(run.waitForEvents(1));
    EXPECT_EQ(run.events(), QStringList { "a" });
}

TEST(TeamEventStreamTest, FailuresWaitTheFailureWait)
{
    const struct {
        const char* name;
        std::function<void(LocalHttpServer&)> breakStream;
        std::chrono::milliseconds inactivity;
    } rows[] = {
        { "line beyond the limit", [](LocalHttpServer& server) { server.sendChunk(0, QByteArray(65, 'x')); },
            1h },
        { "silence", [](LocalHttpServer&) {}, 500ms },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LocalHttpServer server;
        server.setDefaultResponse(ScriptedHttpResponse::eventStream());
        StreamRun run(server.url(), timings(1h, 300ms, row.inactivity));
        ASSERT_TRUE(server.waitForStreams(1));
        // Only once the client has read from the stream is a break a failed read: Qt itself sends the
        // request again when a connection closes before its reply has begun.
        server.sendChunk(0, "event: a\ndata: {}\n");
        ASSERT_TRUE(run.waitForEvents(1));
        const auto broken = std::chrono::steady_clock::now();
        row.breakStream(server);
        ASSERT_TRUE(server.waitForStreams(2));
        EXPECT_GE(std::chrono::steady_clock::now() - broken, 300ms);
    }
}

// Qt's HTTP client reports a connection that the server drops inside a chunk either as a failed read or,
// when it finds the socket closed while it reads the body, as the body's normal end (it does not check
// that a chunked body reached its last chunk). The stream cannot tell the two apart, so it connects again
// after the failure wait or at once. (After such an end Qt may also send the next request on two
// connections and read only one of them, so this test does not write to the new stream.)
TEST(TeamEventStreamTest, ADroppedConnectionIsConnectedToAgain)
{
    LocalHttpServer server;
    server.setDefaultResponse(ScriptedHttpResponse::eventStream());
    StreamRun run(server.url(), timings(1h, 300ms));
    ASSERT_TRUE(server.waitForStreams(1));
    server.sendChunk(0, "event: a\ndata: {}\n");
    ASSERT_TRUE(run.waitForEvents(1));
    server.sendRaw(0, "40\r\nevent: cut\n");
    server.dropStream(0);

    ASSERT_TRUE(server.waitForStreams(2));
    EXPECT_EQ(run.events(), QStringList { "a" });
}

TEST(TeamEventStreamTest, LinesMoreOftenThanTheInactivityTimeoutKeepTheConnection)
{
    LocalHttpServer server;
    server.setDefaultResponse(ScriptedHttpResponse::eventStream());
    StreamRun run(server.url(), timings(1h, 1h, 1s));
    ASSERT_TRUE(server.waitForStreams(1));
    for (int ping = 0; ping < 15; ++ping) {
        std::this_thread::sleep_for(100ms);
        server.sendChunk(0, ": ping\n");
    }
    server.sendChunk(0, "event: still-here\ndata: {}\n");
    ASSERT_TRUE(run.waitForEvents(1));
    EXPECT_EQ(server.requests().size(), 1);
}

TEST(TeamEventStreamTest, ARedirectToAnotherOriginIsNotFollowed)
{
    LocalHttpServer elsewhere;
    elsewhere.setDefaultResponse(ScriptedHttpResponse::eventStream());
    LocalHttpServer server;
    server.setDefaultResponse({ 302, {}, { { "Location", (elsewhere.url() + "/v1/events").toUtf8() } } });
    StreamRun run(server.url(), timings(1h, 1h));
    ASSERT_TRUE(server.waitForRequests(1));
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(run.stop());
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}

TEST(TeamEventStreamTest, StoppingEndsAWaitAtOnce)
{
    LocalHttpServer server;
    server.enqueue(ScriptedHttpResponse::json(401, "{}"));
    StreamRun refused(server.url(), timings(1h, 1h));
    ASSERT_TRUE(server.waitForRequests(1));
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(refused.stop());

    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const QString closedPort = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    StreamRun unreachable(closedPort, timings(1h, 1h));
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(unreachable.stop());
}

}  // namespace
}  // namespace kaplo
