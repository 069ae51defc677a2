// The team server with a team of real size: the snapshot of 500 members, 100 desks, 1,000 trays and
// 1,000,000 workflow records beside a bare SQL read of the same rows, upserts per second (through the
// calls, and from one and from fifty members' connections to the real program), a change's event
// reaching 500 open event streams of the real program, and the memory each idle stream holds there. The
// refetch storm: a team of 200 members, 20 desks and 10,000 workflow records whose members' clients all
// refetch the snapshot on every event, one change a second for a minute, with the kept snapshots and
// without. Then each store beside the other (SQLite, PostgreSQL on a cluster of the benchmark's own
// that flushes every commit): the snapshot of a large team (500 members, 100 desks, 200 trays,
// 1,000,000 workflow records), built, found kept and gzipped, and upserts per second from fifty members
// spread over one and over two processes of the program on one database. Sign-ins per second from 8
// clients at once, with the time a bystander's health check takes meanwhile. And a member's removal
// while every member of a team of 5,000 holds an event stream open.

#include "BenchMain.h"
#include "Timing.h"

#include "HttpCompression.h"
#include "Models/JsonCoding.h"
#include "PostgresTeamStore.h"
#include "SqliteTeamStore.h"
#include "TeamCrypto.h"
#include "TeamService.h"
#include "support/TemporaryPostgresDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <sqlite3.h>
#include <zlib.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using namespace kaplo;
using namespace kaplo::teamserver;
using kaplo::bench::Clock;
using kaplo::bench::millisecondsBetween;
using kaplo::bench::millisecondsSince;
namespace net = boost::asio;

constexpr int memberCount = 500;
constexpr int deskCount = 100;
constexpr int trayCount = 1'000;
constexpr int workflowCount = 1'000'000;
constexpr int streamCount = 500;

QString deskOf(int index)
{
    return QStringLiteral("desk_%1").arg(index % deskCount);
}

QByteArray workflowBody(int index, const QString& deskID)
{
    return json::serialize(json::ObjectWriter()
                               .set("deskID", deskID)
                               .set("environment", QStringLiteral("desk"))
                               .set("trayID", QStringLiteral("tray_%1").arg(index % trayCount))
                               .set("status", QStringLiteral("action_required"))
                               .set("visibility", QStringLiteral("shared"))
                               .set("responsibility", QStringLiteral("unassigned"))
                               .set("statusNote", QStringLiteral("Waiting for the signed copy"))
                               .set("updatedAt", 1'790'000'000.0 + index)
                               .object());
}

// Ann registers her team through the calls; her token and her team's id.
std::pair<QString, QString> registerAdmin(TeamService& service)
{
    const TeamReply registered = service.handle({ "POST", "/v1/auth/register", std::nullopt,
        R"({"name": "Ann", "email": "ann@example.com", "password": "correct horse", "orgName": "A"})",
        QStringLiteral("127.0.0.1") });
    const json::ObjectReader reader(json::parse(registered.body));
    return { reader.required<QString>("token"), reader.required<TeamOrg>("org").id };
}

struct TeamShape {
    int members;
    int desks;
    int trays;
};

// The team's other members, its desks and its trays, written straight through the store (inside the
// caller's transaction).
void addMembersDesksAndTrays(TeamStore& store, const QString& orgID, const TeamShape& shape)
{
    const QByteArray someHash = hashPassword(QStringLiteral("member password"));
    for (int index = 1; index < shape.members; ++index) {
        store.addUser({ QStringLiteral("user_%1").arg(index), orgID, QStringLiteral("Member %1").arg(index),
            QStringLiteral("member%1@example.com").arg(index), TeamRole::member, someHash, {} });
    }
    for (int index = 0; index < shape.desks; ++index) {
        const Desk desk { QStringLiteral("desk_%1").arg(index), QStringLiteral("Desk %1").arg(index), "tray",
            "#2563EB", true, index };
        store.putRecord(
            orgID, RecordKind::desk, { desk.id, desk.id, json::serialize(toJson(desk)), std::nullopt });
    }
    for (int index = 0; index < shape.trays; ++index) {
        const DeskTray tray { QStringLiteral("tray_%1").arg(index),
            QStringLiteral("desk_%1").arg(index % shape.desks), QStringLiteral("Tray %1").arg(index), "tray",
            "#000000", TrayKind::custom, index, false };
        store.putRecord(
            orgID, RecordKind::tray, { tray.id, tray.deskID, json::serialize(toJson(tray)), std::nullopt });
    }
}

// One team of real size in a temporary store, written straight through the store in one transaction.
struct Team {
    Team()
    {
        initialiseCrypto();
        store = std::make_unique<SqliteTeamStore>(folder.filePath(QStringLiteral("team.sqlite")));
        secrets = std::make_unique<SecretBox>(folder.filePath(QStringLiteral("secret.key")));
        service = std::make_unique<TeamService>(*store, *secrets, TeamServiceOptions {});
        std::tie(token, orgID) = registerAdmin(*service);
        store->transaction([&] {
            addMembersDesksAndTrays(*store, orgID, { memberCount, deskCount, trayCount });
            for (int index = 0; index < workflowCount; ++index) {
                const QString id
                    = QStringLiteral("%1/INBOX/%2").arg("5B2A0D5E-7C1B-4F43-9A57-5D1E7E0C8F11").arg(index);
                QJsonObject object = json::parse(workflowBody(index, deskOf(index))).toObject();
                object.insert(QStringLiteral("messageID"), id);
                store->putRecord(orgID, RecordKind::workflow,
                    { id, QStringLiteral("desk_%1").arg(index % deskCount), json::serialize(object),
                        std::nullopt });
            }
        });
    }

    QTemporaryDir folder;
    std::unique_ptr<SqliteTeamStore> store;
    std::unique_ptr<SecretBox> secrets;
    std::unique_ptr<TeamService> service;
    QString token;
    QString orgID;
};

Team& team()
{
    static Team built;
    return built;
}

// Built afresh for each request, as every refetch was before snapshots were kept.
void BM_Snapshot(benchmark::State& state)
{
    Team& shared = team();
    qsizetype bytes = 0;
    for (auto _ : state) {
        shared.service->forgetSnapshots({ shared.orgID, QStringLiteral("workflows"), {}, false, false });
        const TeamReply reply
            = shared.service->handle({ "GET", "/v1/sync", shared.token, {}, QStringLiteral("127.0.0.1") });
        if (reply.status != 200)
            state.SkipWithError(reply.body.constData());
        bytes = reply.body.size();
        benchmark::DoNotOptimize(reply.body.constData());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMillisecond)->UseRealTime();

// Found kept: what every refetch after the first costs until the next change.
void BM_SnapshotKept(benchmark::State& state)
{
    Team& shared = team();
    const auto fetch = [&] {
        return shared.service->handle({ "GET", "/v1/sync", shared.token, {}, QStringLiteral("127.0.0.1") });
    };
    (void)fetch();
    for (auto _ : state) {
        const TeamReply reply = fetch();
        if (reply.built)
            state.SkipWithError("the snapshot was built again");
        benchmark::DoNotOptimize(reply.body.constData());
    }
}
BENCHMARK(BM_SnapshotKept)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The gzip form, made once per change for all the clients that take it.
void BM_SnapshotGzip(benchmark::State& state)
{
    Team& shared = team();
    const QByteArray json
        = shared.service->handle({ "GET", "/v1/sync", shared.token, {}, QStringLiteral("127.0.0.1") }).body;
    qsizetype compressed = 0;
    for (auto _ : state)
        compressed = gzipCompressed(json).size();
    state.counters["bytes"] = static_cast<double>(json.size());
    state.counters["gzip_bytes"] = static_cast<double>(compressed);
}
BENCHMARK(BM_SnapshotGzip)->Unit(benchmark::kMillisecond)->UseRealTime();

// The least the snapshot must do: read every row's stored text once, on a connection of its own.
void BM_SnapshotBareSQL(benchmark::State& state)
{
    Team& shared = team();
    sqlite3* db = nullptr;
    sqlite3_open_v2(shared.folder.filePath(QStringLiteral("team.sqlite")).toUtf8().constData(), &db,
        SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* users = nullptr;
    sqlite3_stmt* records = nullptr;
    sqlite3_prepare_v2(db, "SELECT id, name, email, role FROM users WHERE org_id = ?", -1, &users, nullptr);
    sqlite3_prepare_v2(
        db, "SELECT body FROM records WHERE org_id = ? ORDER BY kind, id", -1, &records, nullptr);
    const QByteArray org = shared.orgID.toUtf8();
    for (auto _ : state) {
        std::size_t total = 0;
        for (sqlite3_stmt* statement : { users, records }) {
            sqlite3_bind_text(statement, 1, org.constData(), static_cast<int>(org.size()), SQLITE_STATIC);
            while (sqlite3_step(statement) == SQLITE_ROW)
                total += static_cast<std::size_t>(sqlite3_column_bytes(statement, 0));
            sqlite3_reset(statement);
        }
        benchmark::DoNotOptimize(total);
    }
    sqlite3_finalize(users);
    sqlite3_finalize(records);
    sqlite3_close(db);
}
BENCHMARK(BM_SnapshotBareSQL)->Unit(benchmark::kMillisecond)->UseRealTime();

// One workflow change as the client sends it, committed to disk before the reply, straight through the
// calls without HTTP.
void BM_UpsertWorkflow(benchmark::State& state)
{
    Team& shared = team();
    int index = 0;
    for (auto _ : state) {
        const QByteArray target = "/v1/workflows/bench%2F" + QByteArray::number(index);
        const TeamReply reply = shared.service->handle(
            { "PUT", target, shared.token, workflowBody(index, deskOf(index)), QStringLiteral("127.0.0.1") });
        if (reply.status != 200)
            state.SkipWithError(reply.body.constData());
        ++index;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UpsertWorkflow)->Unit(benchmark::kMicrosecond)->UseRealTime();

// --- The real program with 500 open event streams ------------------------------------------------------

struct RunningServer {
    // `arguments` go to the program beside its data folder (`dataFolder`, or one of its own) and port; its
    // log goes nowhere, so that a storm's thousands of request lines do not mix into the figures.
    explicit RunningServer(const QStringList& arguments = {}, const QString& dataFolder = {})
    {
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(QStringLiteral(FENNOWICK_TEAM_SERVER_PATH),
            QStringList { QStringLiteral("--data"), dataFolder.isEmpty() ? data.path() : dataFolder,
                QStringLiteral("--port"), QStringLiteral("0") }
                + arguments);
        process.waitForReadyRead(30'000);
        const QByteArray line = process.readLine();
        const qsizetype colon = line.indexOf(':', line.indexOf("127.0.0.1"));
        port
            = static_cast<unsigned short>(line.mid(colon + 1, line.indexOf(' ', colon) - colon - 1).toUInt());
    }
    ~RunningServer()
    {
        process.terminate();
        process.waitForFinished(10'000);
    }
    // The processor time the server has used so far, user and system, from its own accounting.
    [[nodiscard]] double cpuSeconds() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(process.processId()));
        stat.open(QIODevice::ReadOnly);
        const QByteArray text = stat.readAll();
        // The fields after the command name, which is in parentheses and may hold blanks.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        const double ticks = static_cast<double>(fields.at(11).toLongLong() + fields.at(12).toLongLong());
        return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    [[nodiscard]] long residentKilobytes() const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
        status.open(QIODevice::ReadOnly);
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').first().toLong();
        return 0;
    }

    QTemporaryDir data;
    QProcess process;
    unsigned short port = 0;
};

// One request on a connection of its own, which the server closes after its reply; returns the reply.
std::string exchange(net::io_context& io, unsigned short port, const std::string& request)
{
    net::ip::tcp::socket socket(io);
    socket.connect({ net::ip::make_address("127.0.0.1"), port });
    net::write(socket, net::buffer(request));
    std::string reply;
    boost::system::error_code error;
    std::array<char, 4096> chunk {};
    while (true) {
        const std::size_t read = socket.read_some(net::buffer(chunk), error);
        reply.append(chunk.data(), read);
        if (error)  // the server closes the connection after its reply
            break;
    }
    return reply;
}

std::string request(
    const std::string& method, const std::string& target, const std::string& token, const std::string& body)
{
    return method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
        + (token.empty() ? "" : "Authorization: Bearer " + token + "\r\n")
        + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Registers a team on the server and gives it the shared desk d1; returns the admin's token.
std::string teamWithSharedDesk(net::io_context& io, unsigned short port)
{
    const std::string registered = exchange(io, port,
        request("POST", "/v1/auth/register", {},
            R"({"name": "Ann", "email": "ann@example.com", "password": "correct horse", "orgName": "A"})"));
    const std::size_t tokenAt = registered.find("\"token\":\"") + 9;
    const std::string token = registered.substr(tokenAt, registered.find('"', tokenAt) - tokenAt);
    (void)exchange(io, port,
        request("PUT", "/v1/desks/d1", token,
            R"({"id": "d1", "name": "D", "iconName": "i", "colorHex": "#000", "isShared": true, "sortOrder": 0})"));
    return token;
}

// Members' connections, kept open as the client keeps them, each upserting workflow records one after
// another against the real program; member N speaks to the process at ports[N % ports.size()].
void upsertFromMembers(benchmark::State& state, net::io_context& io, const std::vector<unsigned short>& ports,
    const std::string& token, int members)
{
    namespace http = boost::beast::http;
    constexpr int upsertsPerMember = 40;
    const std::string body = workflowBody(0, QStringLiteral("d1")).toStdString();
    int refused = 0;
    const auto member = [&](int number) -> net::awaitable<void> {
        boost::beast::tcp_stream stream(io);
        co_await stream.async_connect(
            { net::ip::make_address("127.0.0.1"), ports.at(static_cast<std::size_t>(number) % ports.size()) },
            net::use_awaitable);
        boost::beast::flat_buffer buffer;
        for (int index = 0; index < upsertsPerMember; ++index) {
            http::request<http::string_body> put { http::verb::put,
                "/v1/workflows/member" + std::to_string(number) + "%2F" + std::to_string(index), 11 };
            put.set(http::field::host, "127.0.0.1");
            put.set(http::field::authorization, "Bearer " + token);
            put.body() = body;
            put.prepare_payload();
            co_await http::async_write(stream, put, net::use_awaitable);
            http::response<http::string_body> reply;
            co_await http::async_read(stream, buffer, reply, net::use_awaitable);
            refused += reply.result_int() == 200 ? 0 : 1;
        }
    };
    for (auto _ : state) {
        for (int number = 0; number < members; ++number)
            net::co_spawn(io, member(number), net::detached);
        io.restart();
        io.run();
    }
    if (refused > 0)
        state.SkipWithError("the server refused upserts");
    state.counters["members"] = members;
    state.SetItemsProcessed(state.iterations() * members * upsertsPerMember);
}

// The upserts per second a team gets, one member alone and fifty at once.
void BM_UpsertsFromMembers(benchmark::State& state)
{
    RunningServer server;
    net::io_context io;
    const std::string token = teamWithSharedDesk(io, server.port);
    upsertFromMembers(state, io, { server.port }, token, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_UpsertsFromMembers)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EventToStreams(benchmark::State& state)
{
    RunningServer server;
    net::io_context io;
    const std::string token = teamWithSharedDesk(io, server.port);
    const long before = server.residentKilobytes();

    // Every stream waits for its greeting before the measurement starts.
    struct Stream {
        explicit Stream(net::io_context& io)
            : socket(io)
        {
        }
        net::ip::tcp::socket socket;
        std::array<char, 2048> buffer {};
        std::string seen;
    };
    std::vector<std::unique_ptr<Stream>> streams;
    const std::string subscribe
        = "GET /v1/events HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token + "\r\n\r\n";
    for (int index = 0; index < streamCount; ++index) {
        auto stream = std::make_unique<Stream>(io);
        stream->socket.connect({ net::ip::make_address("127.0.0.1"), server.port });
        net::write(stream->socket, net::buffer(subscribe));
        while (stream->seen.find("connected") == std::string::npos) {
            const std::size_t read = stream->socket.read_some(net::buffer(stream->buffer));
            stream->seen.append(stream->buffer.data(), read);
        }
        stream->seen.clear();
        streams.push_back(std::move(stream));
    }
    const long idle = server.residentKilobytes();

    std::vector<double> lastArrivals;
    int round = 0;
    for (auto _ : state) {
        int arrived = 0;
        Clock::time_point last;
        std::function<void(Stream&)> readOn = [&](Stream& stream) {
            stream.socket.async_read_some(
                net::buffer(stream.buffer), [&](boost::system::error_code error, std::size_t read) {
                    if (error)
                        return;
                    stream.seen.append(stream.buffer.data(), read);
                    if (stream.seen.find("event: workflows") != std::string::npos) {
                        stream.seen.clear();
                        last = Clock::now();
                        if (++arrived == streamCount)
                            io.stop();
                        return;
                    }
                    readOn(stream);
                });
        };
        for (auto& stream : streams)
            readOn(*stream);
        // The change goes on a connection of its own; its reply is the moment the events are measured from.
        net::ip::tcp::socket writer(io);
        writer.connect({ net::ip::make_address("127.0.0.1"), server.port });
        const std::string change = request("PUT", "/v1/workflows/INBOX%2F" + std::to_string(round), token,
            workflowBody(round, QStringLiteral("d1")).toStdString());
        ++round;
        net::write(writer, net::buffer(change));
        std::string reply;
        Clock::time_point replied;
        std::array<char, 1024> replyBuffer {};
        std::function<void()> readReply = [&] {
            writer.async_read_some(
                net::buffer(replyBuffer), [&](boost::system::error_code error, std::size_t read) {
                    reply.append(replyBuffer.data(), read);
                    if (!error && reply.find("{\"ok\":true}") == std::string::npos)
                        return readReply();
                    replied = Clock::now();
                });
        };
        readReply();
        io.restart();
        io.run();
        state.SetIterationTime(std::max(0.0, millisecondsBetween(replied, last)) / 1000.0);
        lastArrivals.push_back(millisecondsBetween(replied, last));
    }
    state.counters["streams"] = streamCount;
    state.counters["KB_per_idle_stream"] = static_cast<double>(idle - before) / streamCount;
    state.counters["last_event_after_reply_ms"] = *std::max_element(lastArrivals.begin(), lastArrivals.end());
}
BENCHMARK(BM_EventToStreams)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// --- The refetch storm ------------------------------------------------------------------------------------

constexpr int stormClients = 200;
constexpr int stormDesks = 20;
constexpr int stormWorkflows = 10'000;
constexpr int stormRounds = 60;
constexpr auto stormGrace = std::chrono::seconds(10);
// The record each change rewrites; its id sorts before every other workflow's, so that a client finds
// the round it holds early in the snapshot.
constexpr const char* stormRecord = "!storm";

QByteArray stormWorkflow(int round)
{
    return json::serialize(json::ObjectWriter()
                               .set("deskID", QStringLiteral("desk_0"))
                               .set("environment", QStringLiteral("desk"))
                               .set("status", QStringLiteral("action_required"))
                               .set("visibility", QStringLiteral("shared"))
                               .set("responsibility", QStringLiteral("unassigned"))
                               .set("statusNote", QStringLiteral("storm round %1.").arg(round))
                               .set("updatedAt", 1'790'000'000.0 + round)
                               .object());
}

// A team of 200 members written straight into a data folder for the real program: every tenth member
// is limited to desk_0 and one of four other desks, the rest see every desk, so that a change of desk_0
// reaches all of them through five different snapshots.
struct StormTeam {
    StormTeam()
    {
        initialiseCrypto();
        SqliteTeamStore store(folder.filePath(QStringLiteral("team.sqlite")));
        const SecretBox secrets(folder.filePath(QStringLiteral("secret.key")));
        const QString orgID = QStringLiteral("storm-team");
        const QByteArray someHash = hashPassword(QStringLiteral("member password"));
        store.transaction([&] {
            store.addTeam({ orgID, QStringLiteral("Storm") });
            for (int index = 0; index < stormClients; ++index) {
                const QString userID = QStringLiteral("user_%1").arg(index);
                QList<QString> desks;
                if (index % 10 == 9)
                    desks = { QStringLiteral("desk_0"), QStringLiteral("desk_%1").arg(1 + index / 10 % 4) };
                store.addUser({ userID, orgID, QStringLiteral("Member %1").arg(index),
                    QStringLiteral("member%1@example.com").arg(index),
                    index == 0 ? TeamRole::admin : TeamRole::member, someHash, desks });
                const QString token = newToken();
                store.addToken(secretHash(token), userID, 0);
                tokens.push_back(token.toStdString());
            }
            for (int index = 0; index < stormDesks; ++index) {
                const Desk desk { QStringLiteral("desk_%1").arg(index), QStringLiteral("Desk %1").arg(index),
                    "tray", "#2563EB", true, index };
                store.putRecord(orgID, RecordKind::desk,
                    { desk.id, desk.id, json::serialize(toJson(desk)), std::nullopt });
            }
            for (int index = 0; index < stormWorkflows; ++index) {
                const QString id = QStringLiteral("INBOX/%1").arg(index);
                const QString deskID = QStringLiteral("desk_%1").arg(index % stormDesks);
                QJsonObject object = json::parse(workflowBody(index, deskID)).toObject();
                object.insert(QStringLiteral("messageID"), id);
                store.putRecord(
                    orgID, RecordKind::workflow, { id, deskID, json::serialize(object), std::nullopt });
            }
        });
    }

    QTemporaryDir folder;
    std::vector<std::string> tokens;  // the admin's first
};

// The round of the storm record in a snapshot, inflating a gzip body only as far as the record: a real
// client unpacks it all, on its own machine, which is not what this measures.
int heldRound(const std::string& body, bool gzip)
{
    std::string text;
    if (gzip) {
        z_stream stream {};
        inflateInit2(&stream, 15 + 16);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
        stream.avail_in = static_cast<uInt>(body.size());
        std::array<char, 64 * 1024> chunk {};
        while (text.find("storm round ") == std::string::npos
            || text.find('.', text.find("storm round ")) == std::string::npos) {
            stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
            stream.avail_out = chunk.size();
            const int result = inflate(&stream, Z_NO_FLUSH);
            text.append(chunk.data(), chunk.size() - stream.avail_out);
            if (result != Z_OK)
                break;
        }
        inflateEnd(&stream);
    }
    const std::string& searched = gzip ? text : body;
    const std::size_t at = searched.find("storm round ");
    return at == std::string::npos ? -1 : std::atoi(searched.c_str() + at + 12);
}

// One member's client: an event stream, and on every event a refetch of the snapshot on a connection of
// its own (one more after the current one when events arrive during it, as the client does).
struct StormClient {
    StormClient(net::io_context& io, std::string token)
        : io(io)
        , token(std::move(token))
        , heldAt(stormRounds + 1)
    {
    }

    net::awaitable<void> follow(unsigned short port, std::atomic<int>& connected)
    {
        namespace http = boost::beast::http;
        boost::beast::tcp_stream events(io);
        co_await events.async_connect({ net::ip::make_address("127.0.0.1"), port }, net::use_awaitable);
        const std::string subscribe
            = "GET /v1/events HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + token + "\r\n\r\n";
        co_await net::async_write(events, net::buffer(subscribe), net::use_awaitable);
        std::string seen;
        std::array<char, 4096> chunk {};
        bool greeted = false;
        while (true) {
            auto [error, read]
                = co_await events.async_read_some(net::buffer(chunk), net::as_tuple(net::use_awaitable));
            if (error)
                co_return;
            seen.append(chunk.data(), read);
            if (!greeted && seen.find("event: connected") != std::string::npos) {
                greeted = true;
                ++connected;
            }
            const std::size_t event = seen.find("event: workflows");
            if (event == std::string::npos)
                continue;
            seen.erase(0, seen.rfind("event: workflows") + 16);
            if (fetching)
                again = true;
            else
                net::co_spawn(io, refetch(port), net::detached);
        }
    }

    net::awaitable<void> refetch(unsigned short port)
    {
        namespace http = boost::beast::http;
        fetching = true;
        if (!fetch) {
            fetch.emplace(io);
            co_await fetch->async_connect({ net::ip::make_address("127.0.0.1"), port }, net::use_awaitable);
        }
        do {
            again = false;
            http::request<http::empty_body> get { http::verb::get, "/v1/sync", 11 };
            get.set(http::field::host, "127.0.0.1");
            get.set(http::field::authorization, "Bearer " + token);
            if (gzip)
                get.set(http::field::accept_encoding, "gzip, deflate");
            co_await http::async_write(*fetch, get, net::use_awaitable);
            http::response_parser<http::string_body> parser;
            parser.body_limit(1024 * 1024 * 1024);
            co_await http::async_read(*fetch, buffer, parser, net::use_awaitable);
            const auto arrived = Clock::now();
            ++fetches;
            const int round
                = heldRound(parser.get().body(), parser.get().count(http::field::content_encoding) > 0);
            for (int held = latest + 1; held <= std::min(round, stormRounds); ++held)
                heldAt[static_cast<std::size_t>(held)] = arrived;
            latest = std::max(latest.load(), round);
        } while (again);
        fetching = false;
    }

    net::io_context& io;
    std::string token;
    bool gzip = false;
    std::optional<boost::beast::tcp_stream> fetch;
    boost::beast::flat_buffer buffer;
    bool fetching = false;
    bool again = false;
    std::atomic<int> latest = -1;  // read by the main thread while the storm runs
    int fetches = 0;
    std::vector<std::optional<Clock::time_point>> heldAt;  // per round: when it first held that round
};

StormTeam& stormTeam()
{
    static StormTeam built;
    return built;
}

// Arguments: whether the server keeps snapshots, and whether the clients ask for gzip. The clients run
// on four threads, each member's coroutines on one of them.
void BM_RefetchStorm(benchmark::State& state)
{
    namespace http = boost::beast::http;
    const bool keep = state.range(0) != 0;
    const bool gzip = state.range(1) != 0;
    StormTeam& team = stormTeam();
    RunningServer server(
        keep ? QStringList {} : QStringList { QStringLiteral("--no-snapshot-cache") }, team.folder.path());
    constexpr int threads = 4;
    std::vector<std::unique_ptr<net::io_context>> contexts;
    for (int index = 0; index < threads; ++index)
        contexts.push_back(std::make_unique<net::io_context>(1));
    std::vector<std::unique_ptr<StormClient>> clients;
    std::atomic<int> connected = 0;
    for (int index = 0; index < stormClients; ++index) {
        net::io_context& io = *contexts[static_cast<std::size_t>(index % threads)];
        clients.push_back(std::make_unique<StormClient>(io, team.tokens[static_cast<std::size_t>(index)]));
        clients.back()->gzip = gzip;
        net::co_spawn(io, clients.back()->follow(server.port, connected), net::detached);
    }
    std::vector<std::thread> running;
    for (auto& io : contexts)
        running.emplace_back([&io] {
            const auto work = net::make_work_guard(*io);
            io->run();
        });
    while (connected < stormClients)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    // One change a second, each on a connection of its own and sent on time whether or not the server
    // has answered the one before, as members' changes come; the storm ends a grace period after the
    // last change, whoever still lacks it.
    std::vector<Clock::time_point> sentAt(stormRounds + 1);
    std::atomic<int> refused = 0;
    net::io_context driver;
    const auto change = [&](int round, Clock::time_point at) -> net::awaitable<void> {
        net::steady_timer wait(driver, at);
        co_await wait.async_wait(net::use_awaitable);
        boost::beast::tcp_stream admin(driver);
        co_await admin.async_connect({ net::ip::make_address("127.0.0.1"), server.port }, net::use_awaitable);
        http::request<http::string_body> put { http::verb::put, std::string("/v1/workflows/") + stormRecord,
            11 };
        put.set(http::field::host, "127.0.0.1");
        put.set(http::field::authorization, "Bearer " + team.tokens.front());
        put.body() = stormWorkflow(round).toStdString();
        put.prepare_payload();
        sentAt[static_cast<std::size_t>(round)] = Clock::now();
        co_await http::async_write(admin, put, net::use_awaitable);
        boost::beast::flat_buffer buffer;
        http::response<http::string_body> reply;
        co_await http::async_read(admin, buffer, reply, net::use_awaitable);
        refused += reply.result_int() == 200 ? 0 : 1;
    };
    for (auto _ : state) {
        const double cpuBefore = server.cpuSeconds();
        const auto began = Clock::now();
        for (int round = 1; round <= stormRounds; ++round)
            net::co_spawn(driver, change(round, began + std::chrono::seconds(round - 1)), net::detached);
        std::thread changes([&driver] { driver.run(); });
        const auto allHeld = [&] {
            return std::all_of(clients.begin(), clients.end(),
                [](const auto& client) { return client->latest >= stormRounds; });
        };
        std::this_thread::sleep_until(began + std::chrono::seconds(stormRounds - 1));
        const auto lastChange = Clock::now();
        while (!allHeld() && Clock::now() - lastChange < stormGrace)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const double seconds = millisecondsSince(began) / 1000.0;
        state.counters["server_cores"] = (server.cpuSeconds() - cpuBefore) / seconds;
        state.SetIterationTime(seconds);
        driver.stop();
        changes.join();
    }
    if (refused > 0)
        state.SkipWithError("a change was refused");
    for (auto& io : contexts)
        io->stop();
    for (std::thread& thread : running)
        thread.join();

    std::vector<double> latencies;
    int missing = 0;
    int fetches = 0;
    for (const auto& client : clients) {
        fetches += client->fetches;
        for (int round = 1; round <= stormRounds; ++round) {
            const auto& held = client->heldAt[static_cast<std::size_t>(round)];
            if (held)
                latencies.push_back(millisecondsBetween(sentAt[static_cast<std::size_t>(round)], *held));
            else
                ++missing;
        }
    }
    const auto withinSecond
        = std::count_if(latencies.begin(), latencies.end(), [](double ms) { return ms <= 1000; });
    state.counters["clients"] = stormClients;
    state.counters["median_ms"] = kaplo::bench::median(latencies);
    state.counters["p99_ms"] = kaplo::bench::percentile(latencies, 0.99);
    state.counters["worst_ms"] = kaplo::bench::worst(latencies);
    state.counters["within_1s_pct"]
        = 100.0 * static_cast<double>(withinSecond) / (stormClients * stormRounds);
    state.counters["never_held"] = missing;
    state.counters["fetches"] = fetches;
    double load = 0;
    QFile loadavg(QStringLiteral("/proc/loadavg"));
    if (loadavg.open(QIODevice::ReadOnly))
        load = loadavg.readAll().split(' ').value(0).toDouble();
    state.counters["load1"] = load;
    clients.clear();
}
// Before (built per request, sent as is), after (kept, sent as is) and after (kept, gzipped), in one run
// on one machine load.
BENCHMARK(BM_RefetchStorm)
    ->ArgNames({ "kept", "gzip" })
    ->Args({ 0, 0 })
    ->Args({ 1, 0 })
    ->Args({ 1, 1 })
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// --- SQLite beside PostgreSQL ---------------------------------------------------------------------------

constexpr int sqliteBackend = 0;
constexpr int postgresqlBackend = 1;

// The benchmark's own PostgreSQL (tests/support/servers/postgresql.sh), flushing every commit to disk as
// a real server does; stopped before the program ends.
class LocalPostgres {
public:
    static LocalPostgres& instance()
    {
        static LocalPostgres server;
        started = true;
        return server;
    }
    static void stopIfStarted()
    {
        if (started)
            instance().stop();
    }
    void stop()
    {
        if (!state_)
            return;
        QProcess::execute(QStringLiteral("bash"), { script(), QStringLiteral("stop"), state_->path() });
        state_.reset();
    }

private:
    LocalPostgres()
        : state_(
            std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/fennowick-bench.XXXXXX")))
    {
        QFile::setPermissions(state_->path(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                | QFile::ReadOther | QFile::ExeOther);
        qputenv("FENNOWICK_POSTGRESQL_DURABLE", "1");
        if (QProcess::execute(QStringLiteral("bash"), { script(), QStringLiteral("start"), state_->path() })
            != 0)
            throw std::runtime_error("postgresql.sh could not start a PostgreSQL");
        QFile environment(state_->path() + QStringLiteral("/postgresql.env"));
        if (!environment.open(QIODevice::ReadOnly))
            throw std::runtime_error("postgresql.sh wrote no environment");
        for (const QByteArray& line : environment.readAll().split('\n')) {
            const qsizetype equals = line.indexOf('=');
            if (equals > 0)
                qputenv(line.left(equals).constData(), line.mid(equals + 1));
        }
    }
    static QString script() { return QStringLiteral(FENNOWICK_POSTGRESQL_SCRIPT); }

    static inline bool started = false;
    std::unique_ptr<QTemporaryDir> state_;
};

// One benchmark's database: an SQLite file in its data folder, or a database of its own on the local
// PostgreSQL.
struct Database {
    explicit Database(int backend)
    {
        if (backend == postgresqlBackend) {
            LocalPostgres::instance();
            postgres.emplace();
        }
    }
    [[nodiscard]] QStringList arguments() const
    {
        return postgres ? QStringList { QStringLiteral("--database"), postgres->address() } : QStringList {};
    }
    [[nodiscard]] std::unique_ptr<SqlTeamStore> open() const
    {
        if (postgres)
            return std::make_unique<PostgresTeamStore>(postgres->address());
        return std::make_unique<SqliteTeamStore>(folder.filePath(QStringLiteral("team.sqlite")));
    }

    QTemporaryDir folder;
    std::optional<kaplo::test::TemporaryPostgresDatabase> postgres;
};

constexpr int largeMemberCount = 500;
constexpr int largeDeskCount = 100;
constexpr int largeTrayCount = 200;
constexpr int largeWorkflowCount = 1'000'000;

// The workflow records of a large team, written by the database itself in one statement: a million
// calls would take longer than everything measured here.
void generateWorkflows(SqlTeamStore& store, const QString& orgID)
{
    const auto body = [](const char* index, const char* desk) {
        return std::string("'{\"deskID\":\"desk_' || ") + desk
            + " || '\",\"environment\":\"desk\","
              "\"messageID\":\"5B2A0D5E-7C1B-4F43-9A57-5D1E7E0C8F11/INBOX/' || "
            + index
            + " || '\","
              "\"responsibility\":\"unassigned\",\"status\":\"action_required\","
              "\"statusNote\":\"Waiting for the signed copy\",\"trayID\":\"tray_' || "
            + desk
            + " || '\","
              "\"updatedAt\":1790000000,\"visibility\":\"shared\"}'";
    };
    const std::string columns
        = " 'workflow', '5B2A0D5E-7C1B-4F43-9A57-5D1E7E0C8F11/INBOX/' || i, 'desk_' || (i % "
        + std::to_string(largeDeskCount) + "), "
        + body("i", ("(i % " + std::to_string(largeDeskCount) + ")").c_str());
    if (store.dialect() == SqlDialect::sqlite) {
        const std::string sql
            = "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
              "INSERT INTO records (org_id, kind, id, desk_id, body) SELECT ?,"
            + columns + " FROM n";
        store.query(sql.c_str(), { qint64(largeWorkflowCount), orgID })->run();
    } else {
        const std::string sql = "INSERT INTO records (org_id, kind, id, desk_id, body) SELECT ?," + columns
            + " FROM generate_series(0, " + std::to_string(largeWorkflowCount - 1) + ") AS n(i)";
        store.query(sql.c_str(), { orgID })->run();
        store.query("ANALYZE")->run();
    }
}

struct LargeTeam {
    explicit LargeTeam(int backend)
        : database(backend)
    {
        store = database.open();
        secrets = std::make_unique<SecretBox>(database.folder.filePath(QStringLiteral("secret.key")));
        service = std::make_unique<TeamService>(*store, *secrets, TeamServiceOptions {});
        QString orgID;
        std::tie(token, orgID) = registerAdmin(*service);
        store->transaction([&] {
            addMembersDesksAndTrays(*store, orgID, { largeMemberCount, largeDeskCount, largeTrayCount });
            generateWorkflows(*store, orgID);
        });
    }

    Database database;
    std::unique_ptr<SqlTeamStore> store;
    std::unique_ptr<SecretBox> secrets;
    std::unique_ptr<TeamService> service;
    QString token;
};

std::array<std::unique_ptr<LargeTeam>, 2> largeTeams;

// The admin's snapshot of the large team: every member and record.
void BM_LargeSnapshot(benchmark::State& state)
{
    const auto backend = static_cast<std::size_t>(state.range(0));
    if (!largeTeams.at(backend))
        largeTeams.at(backend) = std::make_unique<LargeTeam>(static_cast<int>(backend));
    LargeTeam& team = *largeTeams.at(backend);
    qsizetype bytes = 0;
    for (auto _ : state) {
        const TeamReply reply
            = team.service->handle({ "GET", "/v1/sync", team.token, {}, QStringLiteral("127.0.0.1") });
        if (reply.status != 200)
            state.SkipWithError(reply.body.constData());
        bytes = reply.body.size();
        benchmark::DoNotOptimize(reply.body.constData());
    }
    state.SetLabel(backend == sqliteBackend ? "SQLite" : "PostgreSQL");
    state.counters["bytes"] = static_cast<double>(bytes);
    // The next backend's team takes the memory instead.
    largeTeams.at(backend).reset();
}
BENCHMARK(BM_LargeSnapshot)
    ->Arg(sqliteBackend)
    ->Arg(postgresqlBackend)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Fifty members spread over the processes of the program on one database: arguments are the backend and
// the number of processes.
void BM_UpsertsOnProcesses(benchmark::State& state)
{
    const int backend = static_cast<int>(state.range(0));
    const Database database(backend);
    std::vector<std::unique_ptr<RunningServer>> servers;
    std::vector<unsigned short> ports;
    for (int index = 0; index < state.range(1); ++index) {
        servers.push_back(std::make_unique<RunningServer>(
            database.arguments(), index == 0 ? QString() : servers.front()->data.path()));
        ports.push_back(servers.back()->port);
    }
    net::io_context io;
    const std::string token = teamWithSharedDesk(io, ports.front());
    upsertFromMembers(state, io, ports, token, 50);
    state.SetLabel(backend == sqliteBackend ? "SQLite" : "PostgreSQL");
    state.counters["processes"] = static_cast<double>(state.range(1));
}
BENCHMARK(BM_UpsertsOnProcesses)
    ->Args({ sqliteBackend, 1 })
    ->Args({ postgresqlBackend, 1 })
    ->Args({ postgresqlBackend, 2 })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Sign-ins per second while 8 clients sign in at once, each one after another on connections of their
// own, and the time a bystander's `/health` takes meanwhile, beside the same bystander on the idle server
// just before (the peer): each sign-in's Argon2id hash (64 MiB) runs on the server's password threads,
// away from the thread that serves every connection.
void BM_SignInsBesideABystander(benchmark::State& state)
{
    constexpr int clients = 8;
    constexpr int signInsEach = 10;
    RunningServer server;
    net::io_context setup;
    (void)teamWithSharedDesk(setup, server.port);
    const std::string signIn = request(
        "POST", "/v1/auth/login", {}, R"({"email": "ann@example.com", "password": "correct horse"})");
    const std::string health = request("GET", "/health", {}, {});
    std::atomic<int> failed = 0;
    const auto bystander = [&](const std::atomic<bool>& done, std::vector<double>& latencies) {
        net::io_context io;
        while (!done) {
            const auto start = Clock::now();
            const std::string reply = exchange(io, server.port, health);
            latencies.push_back(millisecondsSince(start));
            if (reply.find("200 OK") == std::string::npos)
                ++failed;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    std::vector<double> idle;
    std::vector<double> busy;
    double signInSeconds = 0;
    for (auto _ : state) {
        std::atomic<bool> done = false;
        std::thread idleBystander([&] { bystander(done, idle); });
        std::this_thread::sleep_for(std::chrono::seconds(1));
        done = true;
        idleBystander.join();

        done = false;
        std::thread busyBystander([&] { bystander(done, busy); });
        const auto start = Clock::now();
        std::vector<std::thread> signingIn;
        for (int client = 0; client < clients; ++client) {
            signingIn.emplace_back([&] {
                net::io_context io;
                for (int index = 0; index < signInsEach; ++index) {
                    if (exchange(io, server.port, signIn).find("200 OK") == std::string::npos)
                        ++failed;
                }
            });
        }
        for (std::thread& client : signingIn)
            client.join();
        signInSeconds += millisecondsSince(start) / 1000;
        done = true;
        busyBystander.join();
    }
    if (failed > 0)
        state.SkipWithError("a sign-in or a health check failed");
    state.counters["signInsPerSecond"]
        = static_cast<double>(state.iterations() * clients * signInsEach) / signInSeconds;
    state.counters["bystanderP50ms"] = bench::median(busy);
    state.counters["bystanderP99ms"] = bench::percentile(busy, 0.99);
    state.counters["idleP50ms"] = bench::median(idle);
    state.counters["idleP99ms"] = bench::percentile(idle, 0.99);
    state.counters["bystanderSamples"] = static_cast<double>(busy.size());
}
BENCHMARK(BM_SignInsBesideABystander)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- A member removal beside 5,000 open event streams ----------------------------------------------------

constexpr int onlineMembers = 5'000;
constexpr int streamsPerClientAddress = 250;  // the server takes at most 256 streams from one address

// A team of `onlineMembers` members besides Ann, each signed in with the token "member-N", written straight
// into the data folder of a server that is not running yet; Ann's token.
std::string teamOfOnlineMembers(const QTemporaryDir& folder)
{
    initialiseCrypto();
    SqliteTeamStore store(folder.filePath(QStringLiteral("team.sqlite")));
    const SecretBox secrets(folder.filePath(QStringLiteral("secret.key")));
    TeamService service(store, secrets, TeamServiceOptions {});
    const auto [token, orgID] = registerAdmin(service);
    const double now = static_cast<double>(QDateTime::currentSecsSinceEpoch());
    store.transaction([&] {
        addMembersDesksAndTrays(store, orgID, { onlineMembers + 1, 1, 1 });
        for (int index = 1; index <= onlineMembers; ++index)
            store.addToken(secretHash(QStringLiteral("member-%1").arg(index)),
                QStringLiteral("user_%1").arg(index), now);
    });
    return token.toStdString();
}

// How long the admin's removal of a signed-in member takes to be answered, and a health check sent right
// after it, while every member of a team of 5,000 holds an event stream open (each member on the
// desktop client), beside the same removal on a second server with the same team and no stream open
// (the peer), the two taken in turns. Each removal ends the removed member's session: every stream of
// the team is checked against the team's sessions and told of the change.
void BM_MemberRemovalBesideStreams(benchmark::State& state)
{
    QTemporaryDir withStreamsData;
    QTemporaryDir withoutStreamsData;
    const std::string withStreamsAdmin = teamOfOnlineMembers(withStreamsData);
    const std::string withoutStreamsAdmin = teamOfOnlineMembers(withoutStreamsData);
    RunningServer withStreams({}, withStreamsData.path());
    RunningServer withoutStreams({}, withoutStreamsData.path());

    // Streams come from loopback addresses of their own, 250 each; each waits for its greeting.
    net::io_context io;
    std::vector<net::ip::tcp::socket> streams;
    streams.reserve(onlineMembers);
    for (int index = 1; index <= onlineMembers; ++index) {
        net::ip::tcp::socket& socket = streams.emplace_back(io);
        socket.open(net::ip::tcp::v4());
        const int address = 1 + (index - 1) / streamsPerClientAddress;
        socket.bind({ net::ip::make_address("127.0.1." + std::to_string(address)), 0 });
        socket.connect({ net::ip::make_address("127.0.0.1"), withStreams.port });
        net::write(socket,
            net::buffer("GET /v1/events HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer member-"
                + std::to_string(index) + "\r\n\r\n"));
        std::string seen;
        std::array<char, 2048> buffer {};
        while (seen.find("connected") == std::string::npos) {
            const std::size_t read = socket.read_some(net::buffer(buffer));
            seen.append(buffer.data(), read);
        }
    }

    const std::string health = request("GET", "/health", {}, {});
    std::vector<double> removals;
    std::vector<double> healthAfter;
    std::vector<double> peerRemovals;
    std::vector<double> peerHealthAfter;
    bool failed = false;
    int removed = 0;
    const auto removeOne = [&](const RunningServer& server, const std::string& adminToken,
                               std::vector<double>& removal, std::vector<double>& healthCheck) {
        const auto start = Clock::now();
        const std::string reply = exchange(io, server.port,
            request("DELETE", "/v1/members/user_" + std::to_string(removed + 1), adminToken, {}));
        removal.push_back(millisecondsSince(start));
        const auto checked = Clock::now();
        failed = failed || exchange(io, server.port, health).find("200 OK") == std::string::npos
            || reply.find("200 OK") == std::string::npos;
        healthCheck.push_back(millisecondsSince(checked));
    };
    for (auto _ : state) {
        removeOne(withoutStreams, withoutStreamsAdmin, peerRemovals, peerHealthAfter);
        removeOne(withStreams, withStreamsAdmin, removals, healthAfter);
        ++removed;
        state.SetIterationTime(removals.back() / 1000);
    }
    if (failed)
        state.SkipWithError("a removal or a health check failed");
    state.counters["streams"] = onlineMembers;
    state.counters["removalP50ms"] = bench::median(removals);
    state.counters["removalMaxMs"] = *std::max_element(removals.begin(), removals.end());
    state.counters["healthAfterP50ms"] = bench::median(healthAfter);
    state.counters["peerRemovalP50ms"] = bench::median(peerRemovals);
    state.counters["peerHealthAfterP50ms"] = bench::median(peerHealthAfter);
    state.counters["ratio"] = bench::median(removals) / bench::median(peerRemovals);
}
BENCHMARK(BM_MemberRemovalBesideStreams)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return kaplo::bench::runBenchmarks(argc, argv, [] {
        for (auto& team : largeTeams)
            team.reset();
        LocalPostgres::stopIfStarted();
    });
}
