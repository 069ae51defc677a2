/*
 * Checks how TeamSyncClient turns a typed server address, a path and a body into an HTTP request,
 * and how it turns the answer into an object or an exception. The first tests call the static
 * helpers and need no server. The wire tests use a fixture with its own LocalHttpServer: a reply
 * is set or queued first, then the request is sent, then the recorded request is read back. The
 * last tests cover failures of the exchange itself: nothing listening, a redirect to another
 * machine and an overlong reply. TeamSyncError stands for refused addresses and failing statuses,
 * JsonDecodingError for unusable 2xx bodies and HttpTransportError for the exchange.
 */
#include "Models/JsonCoding.h"
#include "Networking/HttpTransportError.h"
#include "Sync/TeamSyncClient.h"
#include "support/LocalHttpServer.h"

#include <QTcpServer>

#include <thread>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using test::LocalHttpServer;
using test::ScriptedHttpResponse;

TEST(TeamRequestSenderTest, NormalizedTrimsOnceThenDropsTrailingSlashes)
{
    const struct {
        const char* name;
        QString input;
        QString expected;
    } rows[] = {
        { "blanks, line break and two slashes", QStringLiteral("  https://team.example.com//\n"),
            QStringLiteral("https://team.example.com") },
        { "slash, blank, slash keeps the blank", QStringLiteral("https://team.example.com/ /"),
            QStringLiteral("https://team.example.com/ ") },
        { "inner slashes and letter case stay", QStringLiteral("HTTPS://Team.Example.com/Sub/Path/"),
            QStringLiteral("HTTPS://Team.Example.com/Sub/Path") },
        { "unicode white space", QStringLiteral("\u00A0\thttps://team.example.com\u2028"),
            QStringLiteral("https://team.example.com") },
        { "only blanks and slashes", QStringLiteral("  // \n"), QString() },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TeamSyncClient::normalized(row.input), row.expected);
    }
}

// An id has to stay one path segment whatever it holds, so a slash becomes %2F instead of starting
// a new segment. A percent sign is escaped as well, otherwise decoding would change the id.
// Letters outside ASCII go out as their UTF-8 bytes: U+00E9 gives %C3%A9. The semicolon is escaped
// although a URL path would allow it.
TEST(TeamRequestSenderTest, EncodedPathIDKeepsOneSegment)
{
    const struct {
        QString id;
        QString expected;
    } rows[] = {
        { QStringLiteral("desk_1a2b3c4d::tray_0f9e8d7c"), QStringLiteral("desk_1a2b3c4d::tray_0f9e8d7c") },
        { QStringLiteral("AZaz09-._~!$&'()*+,=:@"), QStringLiteral("AZaz09-._~!$&'()*+,=:@") },
        { QStringLiteral("a/b%c d?e#f;g"), QStringLiteral("a%2Fb%25c%20d%3Fe%23f%3Bg") },
        { QStringLiteral("[Archive]/Old Reports"), QStringLiteral("%5BArchive%5D%2FOld%20Reports") },
        { QStringLiteral("ren\u00E9"), QStringLiteral("ren%C3%A9") },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id.toStdString());
        EXPECT_EQ(TeamSyncClient::encodedPathID(row.id), row.expected);
    }
}

TEST(TeamRequestSenderTest, RefusesAddressesThatDoNotParseOrWouldSendSecretsInClear)
{
    using Kind = TeamSyncError::Code;
    const struct {
        QString address;
        // No value means that endpointURL has to return normally.
        std::optional<Kind> refusal;
    } rows[] = {
        { QString(), Kind::invalidServerURL },
        { QStringLiteral(" / /"), Kind::invalidServerURL },
        { QStringLiteral("https://team.example.com/ /"), Kind::invalidServerURL },
        { QStringLiteral("http://team.example.com"), Kind::insecureServerURL },
        { QStringLiteral("team.example.com"), Kind::insecureServerURL },
        { QStringLiteral("ftp://team.example.com"), Kind::insecureServerURL },
        { QStringLiteral("https://"), Kind::invalidServerURL },
        { QStringLiteral("https://team.example.com"), std::nullopt },
        { QStringLiteral("http://127.0.0.1:8080"), std::nullopt },
        { QStringLiteral("http://localhost:8080"), std::nullopt },
        { QStringLiteral("http://[::1]:8080"), std::nullopt },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.address.toStdString());
        try {
            (void)TeamSyncClient::endpointURL(row.address, QStringLiteral("/v1/sync"));
            EXPECT_FALSE(row.refusal.has_value());
        } catch (const TeamSyncError& error) {
            // The assertion has to come before the dereference below, which would be undefined for
            // a row that expects success.
            ASSERT_TRUE(row.refusal.has_value());
            EXPECT_EQ(error.code(), *row.refusal);
        }
    }
    EXPECT_EQ(TeamSyncError::invalidServerURL().userMessage(), QStringLiteral("Invalid Team Server URL."));
    EXPECT_EQ(TeamSyncError::insecureServerURL().userMessage(),
        QStringLiteral("The Team Server address must start with https://."));
}

// A path in the server address is kept and the endpoint is appended to it. Resolving "/v1/sync" as
// a relative reference would replace "/team" instead.
TEST(TeamRequestSenderTest, EndpointKeepsTheServersOwnPathAndDropsOneLeadingSlash)
{
    EXPECT_EQ(
        TeamSyncClient::endpointURL(QStringLiteral("https://x.example.com/team/"), QStringLiteral("/v1/sync"))
            .toString(),
        QStringLiteral("https://x.example.com/team/v1/sync"));
    // One leading slash is dropped, not all: "//v1/sync" becomes "/v1/sync", and the slash that
    // joins it to the host makes it "//v1/sync" again.
    EXPECT_EQ(
        TeamSyncClient::endpointURL(QStringLiteral("https://x.example.com"), QStringLiteral("//v1/sync"))
            .toString(),
        QStringLiteral("https://x.example.com//v1/sync"));
}

// GoogleTest builds a new fixture for each test, so queued replies and recorded requests do not
// carry over from one test to the next.
class TeamRequestSenderWireTest : public ::testing::Test {
protected:
    LocalHttpServer server;

    // Sends to the fixture's server. No token leaves the Authorization header out, while an empty
    // one still sends it; no body sends an empty one.
    QJsonObject send(const QString& path, const QByteArray& method, const std::optional<QString>& token,
        const std::optional<QJsonObject>& body = std::nullopt)
    {
        return TeamSyncClient::send(server.url(), path, method, token, body);
    }
};

// Calls the client directly because the address itself is under test. The id is escaped once, by
// encodedPathID, and has to reach the wire in that form: escaping it again would turn %2F into
// %252F, and decoding it would bring the slash back.
TEST_F(TeamRequestSenderWireTest, SendsTheNormalisedAddressWithEscapedIdsUnchanged)
{
    server.setDefaultResponse(ScriptedHttpResponse::json(200, R"({"ok":true})"));
    const QString address = QStringLiteral("  ") + server.url() + QStringLiteral("/team//\n");
    const QString id = QStringLiteral("[Archive]/Old Reports::AZaz09-._~!$&'()*+,=:@");
    TeamSyncClient::send(address, QStringLiteral("/v1/members/") + TeamSyncClient::encodedPathID(id),
        "DELETE", QStringLiteral("tok"), std::nullopt);
    EXPECT_EQ(server.lastRequest().target,
        "/team/v1/members/%5BArchive%5D%2FOld%20Reports::AZaz09-._~!$&'()*+,=:@");
}

TEST_F(TeamRequestSenderWireTest, HeadersAndBody)
{
    server.setDefaultResponse(ScriptedHttpResponse::json(200, R"({"ok":true})"));

    send(QStringLiteral("/v1/sync"), "GET", QStringLiteral("token-1"));
    auto request = server.lastRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("Authorization"), "Bearer token-1");
    EXPECT_EQ(request.header("Cache-Control"), "no-store");
    EXPECT_TRUE(request.body.isEmpty());

    // QString() makes an optional that holds empty text, not an empty optional, so the header goes
    // out as "Bearer " with nothing after it.
    send(QStringLiteral("/v1/x"), "DELETE", QString());
    request = server.lastRequest();
    EXPECT_EQ(request.method, "DELETE");
    EXPECT_EQ(request.header("Authorization"), "Bearer ");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_TRUE(request.body.isEmpty());

    // The body is compared byte for byte, which also pins the compact JSON form without blanks.
    send(QStringLiteral("/v1/auth/login"), "POST", std::nullopt, QJsonObject { { "email", "a@b.c" } });
    request = server.lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_FALSE(request.hasHeader("Authorization"));
    EXPECT_EQ(request.body, R"({"email":"a@b.c"})");

    send(QStringLiteral("/v1/members/m1"), "PATCH", QStringLiteral("t"), QJsonObject { { "role", "admin" } });
    EXPECT_EQ(server.lastRequest().method, "PATCH");
    EXPECT_EQ(server.lastRequest().body, R"({"role":"admin"})");
}

// Success ends at 299: a 300 fails even with a usable body. A string under "error" becomes the
// user message as it stands, including outer blanks or no text at all. Where the body is no object
// or "error" is no string, the message is built from the status.
TEST_F(TeamRequestSenderWireTest, StatusMapping)
{
    const QString fallback500 = QStringLiteral("Team server error (500)");
    const struct {
        const char* name;
        int status;
        QByteArray body;
        std::optional<QString> serverMessage;  // none: success
    } rows[] = {
        { "200 succeeds", 200, R"({"ok":true})", std::nullopt },
        { "299 succeeds", 299, R"({"ok":true,"extra":[1]})", std::nullopt },
        { "300 fails", 300, R"({"ok":true})", QStringLiteral("Team server error (300)") },
        { "error text unchanged", 401, R"({"error":"  Wrong password. "})",
            QStringLiteral("  Wrong password. ") },
        { "empty error text", 403, R"({"error":""})", QString() },
        { "empty body", 500, "", fallback500 },
        { "not json", 500, "<html>oops</html>", fallback500 },
        { "array", 500, R"(["error"])", fallback500 },
        { "no error key", 500, R"({"message":"x"})", fallback500 },
        { "null error", 500, R"({"error":null})", fallback500 },
        { "number error", 500, R"({"error":42})", fallback500 },
        { "404 with text", 404, R"({"error":"Member not found"})", QStringLiteral("Member not found") },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // One queued reply for one send keeps rows and replies in step.
        server.enqueue(ScriptedHttpResponse::json(row.status, row.body));
        try {
            const QJsonObject reply = send(QStringLiteral("/v1/sync"), "GET", QStringLiteral("t"));
            EXPECT_FALSE(row.serverMessage.has_value());
            EXPECT_TRUE(reply.value("ok").toBool());
        } catch (const TeamSyncError& error) {
            ASSERT_TRUE(row.serverMessage.has_value());
            EXPECT_EQ(error.code(), TeamSyncError::Code::serverError);
            EXPECT_EQ(error.status(), row.status);
            EXPECT_EQ(error.userMessage(), *row.serverMessage);
        }
    }
}

TEST_F(TeamRequestSenderWireTest, A2xxReplyThatIsNoJsonObjectIsADecodingError)
{
    for (const QByteArray& body : { QByteArray(), QByteArray("not json"), QByteArray("[]") }) {
        SCOPED_TRACE(body.toStdString());
        // The empty body goes out with 204, which by definition has no content. It is still a
        // decoding error, as send() has to return an object.
        server.enqueue(ScriptedHttpResponse::json(body.isEmpty() ? 204 : 200, body));
        EXPECT_THROW(send(QStringLiteral("/v1/sync"), "GET", QStringLiteral("t")), JsonDecodingError);
    }
}

// " / " is trimmed to "/" and then loses its slash, which leaves an empty address. The client has
// to throw before it sends anything.
TEST_F(TeamRequestSenderWireTest, RefusedAddressSendsNothing)
{
    EXPECT_THROW(TeamSyncClient::send(
                     QStringLiteral(" / "), QStringLiteral("/v1/sync"), "GET", std::nullopt, std::nullopt),
        TeamSyncError);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(TeamRequestSenderTransportTest, NoServerIsATransportError)
{
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    // Read the port before close(), since a closed QTcpServer reports port 0. Listening on port 0
    // let the system pick a free one, and after closing, a connection to it is refused.
    const QString address = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    try {
        TeamSyncClient::send(address, QStringLiteral("/v1/sync"), "GET", std::nullopt, std::nullopt);
        FAIL() << "expected a transport error";
    } catch (const HttpTransportError& error) {
        EXPECT_EQ(error.code(), HttpTransportError::Code::connectionFailed);
    }
}

// A team server on this machine may be plain http; a redirect from it must not carry the password to
// plain http elsewhere. The "remote" address exists only in the private network namespace that
// tests/CMakeLists.txt runs this test in; anywhere else the test is skipped.
TEST(TeamRequestSenderTransportTest, RedirectFromLoopbackToARemoteAddressSendsNothingThere)
{
    LocalHttpServer remote(QHostAddress(QStringLiteral("198.18.0.1")));
    if (!remote.isListening())
        GTEST_SKIP() << "198.18.0.1 is not an address of this machine: run in the network namespace";
    // If the redirect were followed, this reply would lack a token and login would throw
    // JsonDecodingError, not the expected HttpTransportError.
    remote.setDefaultResponse(ScriptedHttpResponse::json(200, R"({"ok":true})"));
    LocalHttpServer team;
    // Clients commonly turn a POST into a GET without a body after 302, whereas 307 repeats the
    // method and the body, here with the password.
    for (const int status : { 302, 307 }) {
        SCOPED_TRACE(status);
        team.enqueue({ status, {}, { { "Location", (remote.url() + "/v1/auth/login").toUtf8() } } });
        EXPECT_THROW((void)TeamSyncClient::login(
                         team.url(), QStringLiteral("ada@example.com"), QStringLiteral("hunter2")),
            HttpTransportError);
    }
    // One request per status: login was neither repeated nor passed on.
    EXPECT_EQ(team.requests().size(), 2);
    EXPECT_TRUE(remote.requests().isEmpty());
}

// The cap is what a snapshot can need; a reply that goes on beyond it is refused while it arrives.
TEST(TeamRequestSenderTransportTest, AReplyBeyond64MiBIsRefused)
{
    LocalHttpServer server;
    server.enqueue(ScriptedHttpResponse::eventStream());
    // fetchSync blocks this thread, so the chunks come from another. The jthread is declared after
    // the server and so is destroyed first: its destructor requests a stop and joins before the
    // server goes away.
    std::jthread flood([&](std::stop_token stop) {
        if (!server.waitForStreams(1))
            return;
        const QByteArray mebibyte(1024 * 1024, ' ');
        // Up to 80 MiB are offered, so the 65th chunk crosses the cap of 64 MiB. The bound also
        // ends the loop if the client never refuses.
        for (int sent = 0; sent < 80 && !stop.stop_requested(); ++sent)
            server.sendChunk(0, mebibyte);
        server.finishStream(0);
    });
    try {
        (void)TeamSyncClient::fetchSync({ server.url(), QStringLiteral("tok-1"), {}, {} });
        FAIL() << "expected the reply to be refused";
    } catch (const HttpTransportError& error) {
        // 64 * 1024 * 1024 = 67108864.
        EXPECT_EQ(error.detail(), QStringLiteral("The reply is longer than 67108864 bytes."));
    }
}

}  // namespace
}  // namespace kaplo
