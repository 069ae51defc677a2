#include "Networking/HttpExchange.h"
#include "Networking/HttpTransportError.h"
#include "support/LocalHttpServer.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace kaplo {
namespace {

using namespace std::chrono_literals;
using test::LocalHttpServer;
using test::ScriptedHttpResponse;

HttpTransportError transportErrorOf(const std::function<void()>& exchange)
{
    try {
        exchange();
    } catch (const HttpTransportError& error) {
        return error;
    }
    ADD_FAILURE() << "no HttpTransportError";
    return { HttpTransportError::Code::transferFailed, {} };
}

TEST(HttpExchangeTest, AReplyIsReadWholeUpToTheLimitAndRefusedBeyondIt)
{
    LocalHttpServer server;
    const QUrl url(server.url() + QStringLiteral("/data"));
    const auto get = [&](QNetworkAccessManager& manager) { return manager.get(QNetworkRequest(url)); };
    const QByteArray body(4096, 'x');

    server.enqueue(ScriptedHttpResponse::json(503, body));
    const HttpReply atTheLimit = exchangeHttp(get, { .maxReplyBytes = body.size() });
    EXPECT_EQ(atTheLimit.status, 503);
    EXPECT_EQ(atTheLimit.body, body);

    server.enqueue(ScriptedHttpResponse::json(200, body));
    const HttpTransportError announced
        = transportErrorOf([&] { (void)exchangeHttp(get, { .maxReplyBytes = body.size() - 1 }); });
    EXPECT_EQ(announced.code(), HttpTransportError::Code::transferFailed);
    EXPECT_EQ(announced.detail(), QStringLiteral("The reply is longer than 4095 bytes."));

    // Without a length announced, the bytes are counted as they arrive.
    server.enqueue(ScriptedHttpResponse::eventStream());
    std::jthread feeder([&](std::stop_token stop) {
        if (!server.waitForStreams(1))
            return;
        for (int chunk = 0; chunk < 64 && !stop.stop_requested(); ++chunk)
            server.sendChunk(0, body);
        server.finishStream(0);
    });
    const HttpTransportError counted
        = transportErrorOf([&] { (void)exchangeHttp(get, { .maxReplyBytes = 3 * body.size() }); });
    EXPECT_EQ(counted.detail(), QStringLiteral("The reply is longer than 12288 bytes."));
}

// The limit counts the bytes the caller gets: a small compressed reply that expands beyond it is
// refused as a transfer that went wrong, not handed on cut short.
TEST(HttpExchangeTest, ACompressedReplyThatExpandsBeyondTheLimitIsRefused)
{
    LocalHttpServer server;
    const QUrl url(server.url() + QStringLiteral("/v1/sync"));
    const auto get = [&](QNetworkAccessManager& manager) { return manager.get(QNetworkRequest(url)); };
    // qCompress gives the zlib stream that "deflate" names, after a length of its own.
    const auto compressedJson = [](qsizetype padding) {
        const QByteArray json = "{\"pad\":\"" + QByteArray(padding, ' ') + "\"}";
        return ScriptedHttpResponse { 200, qCompress(json, 9).mid(4),
            { { "Content-Type", "application/json" }, { "Content-Encoding", "deflate" } } };
    };
    const ScriptedHttpResponse compressed = compressedJson(qsizetype(12) * 1024 * 1024);
    const struct {
        const char* name;
        qint64 maxReplyBytes;
    } rows[] = {
        { "a limit below what the HTTP client unpacks by itself", 1024 * 1024 },
        { "a limit above it", 64 * 1024 * 1024 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        server.enqueue(compressed);
        const HttpTransportError error
            = transportErrorOf([&] { (void)exchangeHttp(get, { .maxReplyBytes = row.maxReplyBytes }); });
        EXPECT_EQ(error.code(), HttpTransportError::Code::transferFailed) << error.detail().toStdString();
    }

    server.enqueue(compressedJson(1024 * 1024));
    EXPECT_EQ(exchangeHttp(get, { .maxReplyBytes = 2 * 1024 * 1024 }).body.size(), 1024 * 1024 + 10)
        << "within the limit the reply arrives whole, unpacked";
}

// Requests carry tokens, passwords and authorization codes: no redirect may take them to another
// origin, however the redirect is spelled. Within the origin a redirect is followed as before.
TEST(HttpExchangeTest, RedirectsAreFollowedOnlyWithinTheOrigin)
{
    LocalHttpServer origin;
    LocalHttpServer elsewhere;
    elsewhere.setDefaultResponse(ScriptedHttpResponse::json(200, R"({"stolen":true})"));
    const QString otherHostName = QStringLiteral("http://localhost:%1").arg(origin.port());
    const struct {
        const char* name;
        int status;
        QString location;
        bool followed;
    } rows[] = {
        { "302 to another port", 302, elsewhere.url() + "/v1/auth/login", false },
        { "307 to another port", 307, elsewhere.url() + "/v1/auth/login", false },
        { "308 to another port", 308, elsewhere.url() + "/v1/auth/login", false },
        { "307 to another name of this host", 307, otherHostName + "/v1/auth/login", false },
        { "307 to https", 307, QStringLiteral("https://127.0.0.1:%1/x").arg(elsewhere.port()), false },
        { "307 within the origin", 307, origin.url() + "/v1/auth/login-here", true },
        { "302 to a relative path", 302, QStringLiteral("/v1/auth/login-here"), true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const qsizetype requestsBefore = origin.requests().size();
        origin.enqueue({ row.status, {}, { { "Location", row.location.toUtf8() } } });
        if (row.followed)
            origin.enqueue(ScriptedHttpResponse::json(200, R"({"ok":true})"));
        const auto post = [&](QNetworkAccessManager& manager) {
            QNetworkRequest request(QUrl(origin.url() + "/v1/auth/login"));
            request.setRawHeader("Authorization", "Bearer tok-1");
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
            return manager.post(request, QByteArray(R"({"password":"hunter2"})"));
        };
        if (row.followed) {
            const HttpReply reply = exchangeHttp(post);
            EXPECT_EQ(reply.status, 200);
            EXPECT_EQ(origin.requests().size(), requestsBefore + 2);
            continue;
        }
        const HttpTransportError refused = transportErrorOf([&] { (void)exchangeHttp(post); });
        EXPECT_EQ(refused.code(), HttpTransportError::Code::redirectRefused);
        EXPECT_TRUE(refused.userMessage().startsWith("The server redirected the request to another address"))
            << refused.userMessage().toStdString();
        EXPECT_TRUE(elsewhere.requests().isEmpty());
        // The other name reaches the same server, which must not see a second request either.
        EXPECT_EQ(origin.requests().size(), requestsBefore + 1);
    }
}

// A server that sends a byte every few seconds never lets the request's own time-out (the longest
// silence) expire; the exchange's deadline ends it.
TEST(HttpExchangeTest, ATricklingReplyRunsIntoTheDeadline)
{
    LocalHttpServer server;
    server.enqueue(ScriptedHttpResponse::eventStream());
    std::atomic<bool> done = false;
    std::jthread trickle([&] {
        if (!server.waitForStreams(1))
            return;
        while (!done) {
            server.sendChunk(0, "x");
            std::this_thread::sleep_for(50ms);
        }
    });
    const auto started = std::chrono::steady_clock::now();
    const HttpTransportError error = transportErrorOf([&] {
        (void)exchangeHttp(
            [&](QNetworkAccessManager& manager) {
                QNetworkRequest request(QUrl(server.url() + "/v1/sync"));
                request.setTransferTimeout(10'000);
                return manager.get(request);
            },
            { .deadline = 500ms, .slowestBytesPerSecond = 1024 });
    });
    done = true;
    EXPECT_EQ(error.code(), HttpTransportError::Code::timedOut);
    // Ended by the deadline, not by the request's own 10 s time-out; the margin holds on a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 8s);
}

}  // namespace
}  // namespace kaplo
