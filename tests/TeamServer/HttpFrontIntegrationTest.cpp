// The team server program's HTTP side as an attacker and an overload meet it, on either store: tokens
// revoked while their stream opens, streams and half-sent requests beyond what the descriptors hold,
// descriptors running out under the server, smuggled and malformed requests.

#include "Sync/TeamSyncClient.h"
#include "support/RawHttpConnection.h"
#include "support/TeamServerProcess.h"
#include "support/TemporaryPostgresDatabase.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <memory>
#include <thread>

namespace kaplo {
namespace {

using namespace std::chrono_literals;
using test::RawHttpConnection;
using test::TeamBackend;
using test::TeamServerProcess;

const QString sessionEndedText = QStringLiteral("Your team session has ended. Sign in again.");
const QString ambiguousLengthText = QStringLiteral(
    "The request's length is ambiguous: send either Content-Length or chunked Transfer-Encoding alone.");

QHostAddress loopback(int last)
{
    return QHostAddress(QStringLiteral("127.0.0.%1").arg(last));
}

QByteArray streamRequest(const QString& token)
{
    return RawHttpConnection::request("GET", "/v1/events", token);
}

// The log's lines of one event, each read as its JSON object.
QList<QJsonObject> logEvents(const QByteArray& log, const QString& event)
{
    QList<QJsonObject> found;
    for (const QByteArray& line : log.split('\n')) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        if (object.value("event").toString() == event)
            found.append(object);
    }
    return found;
}

int openDescriptors(pid_t pid)
{
    return static_cast<int>(
        QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::NoDotAndDotDot | QDir::System).size());
}

// The descriptor a process would open next: the lowest number it has not open.
rlim_t lowestFreeDescriptor(pid_t pid)
{
    QSet<int> open;
    for (const QString& name :
        QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::NoDotAndDotDot | QDir::System))
        open.insert(name.toInt());
    rlim_t lowest = 0;
    while (open.contains(static_cast<int>(lowest)))
        ++lowest;
    return lowest;
}

// The processor time a process has used so far.
std::chrono::duration<double> processorTime(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = file.readAll();
    // The fields after the command's name, which is in parentheses: utime and stime are the 12th and 13th.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
    return std::chrono::duration<double>(ticks / static_cast<double>(::sysconf(_SC_CLK_TCK)));
}

void setSoftDescriptorLimit(pid_t pid, rlim_t soft)
{
    rlimit limit {};
    ASSERT_EQ(::prlimit(pid, RLIMIT_NOFILE, nullptr, &limit), 0);
    limit.rlim_cur = soft;
    ASSERT_EQ(::prlimit(pid, RLIMIT_NOFILE, &limit, nullptr), 0);
}

class HttpFrontUnderAttack : public ::testing::TestWithParam<TeamBackend> {
protected:
    void SetUp() override
    {
        KAPLO_REQUIRE_TEAM_BACKEND(GetParam());
        if (GetParam() == TeamBackend::postgresql) {
            database_.emplace();
            arguments_ = { QStringLiteral("--database"), database_->address() };
        }
    }
    void TearDown() override
    {
        if (server_) {
            EXPECT_TRUE(server_->stoppedCleanly()) << server_->log().right(4000).constData();
        }
    }

    // Starts the server (with no more than `descriptorLimit` descriptors) and registers Ann's team.
    void start(std::optional<rlim_t> descriptorLimit = std::nullopt)
    {
        server_.emplace(arguments_, std::nullopt, true, descriptorLimit);
        admin_ = TeamSyncClient::registerAccount(
            server().url(), "Ann", "ann@example.com", "correct horse", QStringLiteral("Acme"), std::nullopt);
        ASSERT_TRUE(test::eventually([&] { return !logEvents(server().log(), "start").isEmpty(); }));
        start_ = logEvents(server().log(), "start").first();
    }
    TeamServerProcess& server() { return *server_; }
    std::size_t limit(const char* name) const
    {
        return static_cast<std::size_t>(start_.value(name).toInteger());
    }

    TeamSession join(const QString& email)
    {
        const TeamInvite invite = TeamSyncClient::createInvite(admin_, email, "Max", TeamRole::member, {});
        return TeamSyncClient::registerAccount(
            server().url(), "Max", email, "member horse", std::nullopt, invite.code);
    }

    // A stream whose head came: 200 and its "connected" event, or the refusal.
    std::pair<std::unique_ptr<RawHttpConnection>, RawHttpConnection::Response> openStream(
        const QString& token, int address = 1)
    {
        auto connection = std::make_unique<RawHttpConnection>(server().port(), loopback(address));
        connection->write(streamRequest(token));
        RawHttpConnection::Response head = connection->read();
        if (head.status == 200) {
            EXPECT_TRUE(connection->readUntil("event: connected"));
        }
        return { std::move(connection), head };
    }

    void expectHealthAndSignIn()
    {
        EXPECT_EQ(TeamSyncClient::send(server().url(), "/health", "GET", std::nullopt, std::nullopt),
            QJsonObject({ { "status", "ok" } }));
        EXPECT_NO_THROW((void)TeamSyncClient::login(server().url(), "ann@example.com", "correct horse"));
    }

    std::optional<test::TemporaryPostgresDatabase> database_;
    QStringList arguments_;
    std::optional<TeamServerProcess> server_;
    TeamSession admin_;
    QJsonObject start_;
};

// A member removed, or resetting their own password, while their stream opens: the stream request and
// the revocation go out together, now one first, now the other, so that they often land in one group
// of commits. The stream is refused with 401, or opens and is ended, every time.
TEST_P(HttpFrontUnderAttack, AStreamWhoseTokenIsRevokedAsItOpensIsRefusedOrEndedNeverLeftOpen)
{
    start();
    enum class Revocation { removal, ownReset };
    // Each removal takes a new member, and one client address may register no more than 20 accounts in a
    // quarter of an hour.
    for (const auto& [revocation, rounds] :
        { std::pair(Revocation::removal, 16), std::pair(Revocation::ownReset, 30) }) {
        TeamSession member;
        if (revocation == Revocation::ownReset)
            member = join(QStringLiteral("reset@example.com"));
        for (int round = 0; round < rounds; ++round) {
            SCOPED_TRACE(::testing::Message()
                << (revocation == Revocation::removal ? "removal " : "own reset ") << round);
            QByteArray revoke;
            if (revocation == Revocation::removal) {
                member = join(QStringLiteral("member%1@example.com").arg(round));
                revoke = RawHttpConnection::request(
                    "DELETE", "/v1/members/" + member.user.id.toUtf8(), admin_.token);
            } else {
                const QString code = server().command({ "reset-code", member.user.email });
                revoke = RawHttpConnection::request("POST", "/v1/auth/reset-password", std::nullopt,
                    QJsonDocument(QJsonObject { { "email", member.user.email }, { "code", code },
                                      { "newPassword", QStringLiteral("member horse %1").arg(round) } })
                        .toJson(QJsonDocument::Compact));
            }
            RawHttpConnection stream(server().port());
            RawHttpConnection revoker(server().port());
            ASSERT_TRUE(stream.connected() && revoker.connected());
            if (round % 2 == 0) {
                stream.write(streamRequest(member.token));
                revoker.write(revoke);
            } else {
                revoker.write(revoke);
                stream.write(streamRequest(member.token));
            }
            const RawHttpConnection::Response revoked = revoker.read();
            ASSERT_EQ(revoked.status, 200) << revoked.body.constData();
            const RawHttpConnection::Response head = stream.read();
            if (head.status == 200) {
                EXPECT_TRUE(stream.waitForClose()) << "the stream of a revoked token stayed open";
            } else {
                EXPECT_EQ(head.status, 401);
                EXPECT_EQ(head.error(), sessionEndedText);
            }
            if (revocation == Revocation::ownReset)
                member.token = QJsonDocument::fromJson(revoked.body).object().value("token").toString();
        }
    }
    // Every stream that opened served a team, and has closed.
    EXPECT_TRUE(test::eventually([&] {
        const QByteArray log = server().log();
        return logEvents(log, "stream_open").size() == logEvents(log, "stream_close").size();
    }));
    for (const QJsonObject& line : logEvents(server().log(), "stream_open"))
        EXPECT_EQ(line.value("team").toString(), admin_.org.id);
    expectHealthAndSignIn();
}

// With 160 descriptors: 4 streams a session, 20 an address, 80 in all (the rest stay for calls).
TEST_P(HttpFrontUnderAttack, StreamsAreCappedPerSessionPerAddressAndInAllAndSignInStillAnswersAtTheCap)
{
    start(160);
    const std::size_t perSession = limit("maxStreamsPerSession");
    const std::size_t perClient = limit("maxStreamsPerClient");
    const std::size_t inAll = limit("maxStreams");
    ASSERT_EQ(std::tuple(perSession, perClient, inAll), std::tuple(4u, 20u, 80u));

    std::vector<std::unique_ptr<RawHttpConnection>> streams;
    const std::size_t addresses = inAll / perClient;
    for (std::size_t address = 1; address <= addresses; ++address) {
        const QString email = QStringLiteral("member%1@example.com").arg(address);
        QList<TeamSession> sessions { join(email) };
        while (static_cast<std::size_t>(sessions.size()) < perClient / perSession)
            sessions.append(TeamSyncClient::login(server().url(), email, "member horse"));
        for (const TeamSession& session : sessions) {
            for (std::size_t index = 0; index < perSession; ++index) {
                auto [stream, head] = openStream(session.token, static_cast<int>(address));
                ASSERT_EQ(head.status, 200) << head.body.constData();
                streams.push_back(std::move(stream));
            }
            if (address == 1 && session == sessions.first()) {
                const auto refused = openStream(session.token, static_cast<int>(address)).second;
                EXPECT_EQ(refused.status, 429);
                EXPECT_EQ(refused.error(), "Too many event streams are open for this session.");
            }
        }
        if (address == 1) {
            const TeamSession another = TeamSyncClient::login(server().url(), email, "member horse");
            const auto refused = openStream(another.token, static_cast<int>(address)).second;
            EXPECT_EQ(refused.status, 429);
            EXPECT_EQ(refused.error(), "Too many event streams are open from this address.");
        }
    }
    const auto refused = openStream(admin_.token, static_cast<int>(addresses) + 1).second;
    EXPECT_EQ(refused.status, 503);
    EXPECT_EQ(refused.error(), "The server has too many event streams open. Try again later.");
    expectHealthAndSignIn();

    // A client that leaves frees its descriptor at once, well before the next keep-alive line would have
    // shown the server that it left, and its place with it.
    const int descriptors = openDescriptors(server().pid());
    streams.front()->close();
    EXPECT_TRUE(test::eventually([&] { return openDescriptors(server().pid()) < descriptors; }, 20s));
    EXPECT_EQ(openStream(admin_.token, static_cast<int>(addresses) + 1).second.status, 200);
}

// Half-sent requests beyond the connections the server holds take the places of each other, not those
// of a sign-in or an open stream; descriptors that run out under the server (its limit lowered while it
// runs) pause accepting without spinning until there are descriptors again.
TEST_P(HttpFrontUnderAttack, HalfSentRequestsAndSpentDescriptorsKeepNeitherSignInNorHealthOut)
{
    start(160);
    const TeamSession member = join(QStringLiteral("max@example.com"));
    auto [stream, head] = openStream(member.token);
    ASSERT_EQ(head.status, 200);
    const int descriptors = openDescriptors(server().pid());

    std::vector<std::unique_ptr<RawHttpConnection>> halfSent;
    for (std::size_t index = 0; index < limit("maxConnections") + 40; ++index) {
        halfSent.push_back(std::make_unique<RawHttpConnection>(server().port(), loopback(2)));
        halfSent.back()->write("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    }
    expectHealthAndSignIn();
    EXPECT_TRUE(halfSent.front()->waitForClose()) << "the longest waiting request kept its place";
    TeamSyncClient::upsertDesk(admin_, Desk { "desk_team", "Team", "doc", "#000000", true, 1 });
    EXPECT_TRUE(stream->readUntil("event: desks"));
    halfSent.clear();

    // No descriptor left below the limit: every accept fails until the limit is raised again.
    ASSERT_TRUE(test::eventually([&] { return openDescriptors(server().pid()) <= descriptors; }));
    setSoftDescriptorLimit(server().pid(), lowestFreeDescriptor(server().pid()));
    std::vector<std::unique_ptr<RawHttpConnection>> queued;
    for (int index = 0; index < 3; ++index) {
        queued.push_back(std::make_unique<RawHttpConnection>(server().port()));
        queued.back()->write("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    }
    ASSERT_TRUE(test::eventually([&] { return !logEvents(server().log(), "accept_paused").isEmpty(); }));
    const auto before = processorTime(server().pid());
    std::this_thread::sleep_for(2s);  // the span measured, not a wait for anything
    EXPECT_LT((processorTime(server().pid()) - before).count(), 0.5) << "the accept loop spins";

    setSoftDescriptorLimit(server().pid(), 160);
    for (const auto& connection : queued)
        EXPECT_EQ(connection->read().status, 200);
    EXPECT_FALSE(logEvents(server().log(), "accept_resumed").isEmpty());
    expectHealthAndSignIn();
}

// Stopped while a kept-alive connection waits for its next request, another sends its request slowly
// and an event stream is open: the server ends cleanly (the fixture checks it), its connections before
// the front they hold seats of.
TEST_P(HttpFrontUnderAttack, AServerStoppedWhileConnectionsWaitEndsCleanly)
{
    start();
    const TeamSession member = join(QStringLiteral("max@example.com"));
    auto [stream, head] = openStream(member.token);
    ASSERT_EQ(head.status, 200);
    RawHttpConnection keptAlive(server().port());
    keptAlive.write("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(keptAlive.read().status, 200);
    RawHttpConnection halfSent(server().port());
    halfSent.write("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    server().stop();
}

struct RefusalRow {
    const char* name;
    QByteArray request;
    int status;
    QString error;
};

// Requests that a proxy in front and this server could frame differently: each is refused and the
// connection closed, so that the request hidden behind it (deleting the desk) never runs.
TEST_P(HttpFrontUnderAttack, RequestsWithAmbiguousFramingAreRefusedAndTheirConnectionClosed)
{
    start();
    TeamSyncClient::upsertDesk(admin_, Desk { "desk_team", "Team", "doc", "#000000", true, 1 });
    const QByteArray hidden = RawHttpConnection::request("DELETE", "/v1/desks/desk_team", admin_.token);
    const QByteArray head = "PUT /v1/desks/desk_other HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer "
        + admin_.token.toUtf8() + "\r\nContent-Type: application/json\r\n";
    const QByteArray desk
        = R"({"id":"desk_other","name":"Other","iconName":"doc","colorHex":"#000000","isShared":true,"sortOrder":2})";
    const QByteArray length = "Content-Length: " + QByteArray::number(desk.size() + hidden.size()) + "\r\n";
    const QByteArray chunked = QByteArray::number(desk.size(), 16) + "\r\n" + desk + "\r\n0\r\n\r\n";
    const QList<RefusalRow> rows {
        { "unknown coding beside a length",
            head + "Transfer-Encoding: xchunked\r\n" + length + "\r\n" + desk + hidden, 400,
            ambiguousLengthText },
        { "chunked beside a length",
            head + "Transfer-Encoding: chunked\r\n" + length + "\r\n" + chunked + hidden, 400,
            ambiguousLengthText },
        { "length before chunked", head + length + "Transfer-Encoding: chunked\r\n\r\n" + chunked + hidden,
            400, ambiguousLengthText },
        { "gzip before chunked", head + "Transfer-Encoding: gzip, chunked\r\n\r\n" + chunked + hidden, 400,
            ambiguousLengthText },
        { "chunked twice in two fields",
            head + "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked + hidden, 400,
            ambiguousLengthText },
        { "identity alone", head + "Transfer-Encoding: identity\r\n\r\n" + desk + hidden, 400,
            ambiguousLengthText },
        { "chunked in HTTP/1.0",
            QByteArray(head).replace("HTTP/1.1", "HTTP/1.0") + "Transfer-Encoding: chunked\r\n\r\n" + chunked
                + hidden,
            400, ambiguousLengthText },
    };
    for (const RefusalRow& row : rows) {
        SCOPED_TRACE(row.name);
        RawHttpConnection connection(server().port());
        connection.write(row.request);
        const RawHttpConnection::Response response = connection.read();
        EXPECT_EQ(response.status, row.status);
        EXPECT_EQ(response.error(), row.error);
        EXPECT_EQ(response.headers.value("connection"), "close");
        EXPECT_TRUE(connection.waitForClose());
    }
    QList<QString> desks;
    for (const Desk& kept : TeamSyncClient::fetchSync(admin_).desks)
        desks.append(kept.id);
    EXPECT_EQ(desks, QList<QString>({ "desk_team" }));

    // Chunked alone is served.
    RawHttpConnection connection(server().port());
    connection.write(head + "Transfer-Encoding: chunked\r\n\r\n" + chunked);
    EXPECT_EQ(connection.read().status, 200);
}

// Requests the server cannot read get their status and the usual JSON error, then the connection closes.
TEST_P(HttpFrontUnderAttack, MalformedRequestsAreAnsweredWithTheirFaultThenClosed)
{
    start();
    const QByteArray host = "Host: 127.0.0.1\r\n";
    const QString malformed = QStringLiteral("The request is malformed.");
    const QList<RefusalRow> rows {
        { "a header over the limit",
            "GET /health HTTP/1.1\r\n" + host + "X-Padding: " + QByteArray(20'000, 'x') + "\r\n\r\n", 431,
            "The request's header is too large." },
        { "a request line of a megabyte",
            "GET /" + QByteArray(1'000'000, 'a') + " HTTP/1.1\r\n" + host + "\r\n", 414,
            "The request's address is too long." },
        { "a header line without a colon", "GET /health HTTP/1.1\r\n" + host + "Not a header\r\n\r\n", 400,
            malformed },
        { "a method with a bracket", "GE(T /health HTTP/1.1\r\n" + host + "\r\n", 400, malformed },
        { "an unknown version", "GET /health HTTP/7.3\r\n" + host + "\r\n", 400, malformed },
        { "a negative length", "POST /v1/auth/login HTTP/1.1\r\n" + host + "Content-Length: -1\r\n\r\n", 400,
            malformed },
        { "an overflowing length",
            "POST /v1/auth/login HTTP/1.1\r\n" + host + "Content-Length: 99999999999999999999999\r\n\r\n",
            400, malformed },
        { "two lengths that differ",
            "POST /v1/auth/login HTTP/1.1\r\n" + host + "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}",
            400, malformed },
        { "a chunk size that is no number",
            "POST /v1/auth/login HTTP/1.1\r\n" + host
                + "Transfer-Encoding: chunked\r\n\r\nzz\r\n{}\r\n0\r\n\r\n",
            400, malformed },
        { "a length beyond the body limit",
            "POST /v1/auth/login HTTP/1.1\r\n" + host + "Content-Length: 5000000000\r\n\r\n", 413,
            "The request is too large." },
    };
    for (const RefusalRow& row : rows) {
        SCOPED_TRACE(row.name);
        RawHttpConnection connection(server().port());
        // A request that follows is never served.
        connection.write(row.request + RawHttpConnection::request("GET", "/health"));
        const RawHttpConnection::Response response = connection.read();
        EXPECT_EQ(response.status, row.status);
        EXPECT_EQ(response.error(), row.error);
        EXPECT_EQ(response.headers.value("content-type"), "application/json; charset=utf-8");
        EXPECT_TRUE(connection.waitForClose());
    }
    expectHealthAndSignIn();
}

INSTANTIATE_TEST_SUITE_P(Backends, HttpFrontUnderAttack, ::testing::ValuesIn(test::everyTeamBackend),
    [](const auto& info) { return test::toString(info.param); });

}  // namespace
}  // namespace kaplo
