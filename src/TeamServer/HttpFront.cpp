#include "HttpFront.h"

#include "ConnectionLimits.h"
#include "HttpCompression.h"
#include "ServerLog.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/http/span_body.hpp>
#include <boost/beast/ssl.hpp>

#include <QSet>
#include <QUuid>

#include <unistd.h>

#include <deque>
#include <list>
#include <variant>

namespace kaplo::teamserver {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
constexpr auto noThrow = net::as_tuple(net::use_awaitable);

namespace {

constexpr auto requestTimeout = std::chrono::seconds(30);
constexpr std::size_t maxHeaderBytes = 16 * 1024;

QByteArray errorJson(const char* message)
{
    return QByteArray("{\"error\":\"") + message + "\"}";
}

// A request answered with an error instead of served.
struct HttpRefusal {
    int status;
    const char* message;
};

TeamReply replyOf(const HttpRefusal& refusal)
{
    TeamReply reply;
    reply.status = refusal.status;
    reply.body = errorJson(refusal.message);
    return reply;
}

TeamReply streamRefusal(StreamCounts::Refusal refusal)
{
    switch (refusal) {
    case StreamCounts::Refusal::sessionFull:
        return replyOf({ 429, "Too many event streams are open for this session." });
    case StreamCounts::Refusal::clientFull:
        return replyOf({ 429, "Too many event streams are open from this address." });
    case StreamCounts::Refusal::serverFull:
        return replyOf({ 503, "The server has too many event streams open. Try again later." });
    }
    Q_UNREACHABLE();
}

}  // namespace

// The open event streams, each with the changes waiting to be written to it.
struct EventStream {
    EventStream(net::any_io_executor executor, TeamViewer viewer, QString token, QString client)
        : viewer(std::move(viewer))
        , token(std::move(token))
        , client(std::move(client))
        , wake(std::move(executor), std::chrono::steady_clock::time_point::max())
    {
    }
    TeamViewer viewer;
    QString token;
    QString client;
    std::deque<QByteArray> pending;
    net::steady_timer wake;
    bool ended = false;
    std::list<std::shared_ptr<EventStream>>::iterator position;  // in the hub
};

class EventHub {
public:
    EventHub(TeamService& service, const ConnectionLimits& limits)
        : service_(service)
        , counts_(limits)
    {
    }

    // A new stream of the token's user, in the hub from now on, or the reply that refuses it: the token
    // may have ended since its call was let in (in the same group of commits, or in another process).
    // To be called with the store free. Nothing can end the token between this look at it and the
    // stream's joining the hub, after which every change that ends sessions looks at it again.
    std::variant<std::shared_ptr<EventStream>, TeamReply> open(
        const net::any_io_executor& executor, const QString& token, const QString& client)
    {
        std::optional<TeamViewer> viewer;
        try {
            viewer = service_.viewerForToken(token);
        } catch (const TeamStoreError& error) {
            LogLine("store_failure").text("stage", "stream").text("error", error.what());
            return TeamService::storeFailure();
        }
        if (!viewer)
            return TeamService::sessionEnded();
        if (const std::optional<StreamCounts::Refusal> refusal = counts_.refusal(token, client))
            return streamRefusal(*refusal);
        auto stream = std::make_shared<EventStream>(executor, *viewer, token, client);
        stream->position = streams_.insert(streams_.end(), stream);
        counts_.add(token, client);
        return stream;
    }
    void close(const EventStream& stream)
    {
        counts_.remove(stream.token, stream.client);
        streams_.erase(stream.position);
    }

    // The teams that have a stream open.
    [[nodiscard]] QSet<QString> teams() const
    {
        QSet<QString> found;
        for (const std::shared_ptr<EventStream>& stream : streams_)
            found.insert(stream->viewer.orgID);
        return found;
    }

    void publish(const TeamChange& change)
    {
        const QByteArray text = "event: " + change.event.toUtf8() + "\ndata: {}\n\n";
        // One read of the team's tokens for all its streams, however many they are.
        std::optional<TokenViewers> viewers;
        for (const std::shared_ptr<EventStream>& stream : streams_) {
            if (stream->viewer.orgID != change.orgID)
                continue;
            if (change.sessionsEnded) {
                if (!viewers)
                    viewers = service_.viewersOfTeam(change.orgID);
                const std::optional<TeamViewer> viewer = viewers->find(stream->token);
                if (!viewer) {
                    stream->ended = true;
                    stream->wake.cancel();
                    continue;
                }
                stream->viewer = *viewer;
            }
            if (TeamService::reaches(stream->viewer, change)) {
                stream->pending.push_back(text);
                stream->wake.cancel();
            }
        }
    }

private:
    TeamService& service_;
    StreamCounts counts_;
    std::list<std::shared_ptr<EventStream>> streams_;
};

// Group commit: a call handled while a group is open joins its transaction, and the group is committed
// once the calls that became ready with it have run: one trip to the disk for all of them instead of
// one each. The commit waits for the disk on a thread of its own, so that the connections go on being
// served meanwhile; calls that arrive during it wait and form the next group. No reply leaves before its
// group's commit has returned.
class CommitGroups {
public:
    CommitGroups(net::io_context& io, TeamStore& store)
        : io_(io)
        , store_(store)
    {
    }
    ~CommitGroups() { writer_.join(); }
    CommitGroups(const CommitGroups&) = delete;
    CommitGroups& operator=(const CommitGroups&) = delete;

    // The call's reply once its group is committed; the store's failure when the group could not be.
    // (`call` by value, kept in the coroutine's frame: GCC 12 mishandles references to temporaries across
    // a suspension.)
    net::awaitable<TeamReply> handle(TeamService& service, std::function<TeamReply()> call, QString origin)
    {
        co_await storeFree();
        if (!open_ && !open())
            co_return TeamService::storeFailure();
        const std::shared_ptr<Group> group = open_;
        TeamReply reply = call();
        if (reply.change)
            announce(ChangeNotice { origin, *reply.change });
        (void)co_await group->committed.async_wait(noThrow);
        if (group->succeeded)
            co_return reply;
        service.forgetSnapshotsAfterFailedCommit();
        co_return TeamService::storeFailure();
    }

    // A call that must answer even when no group can begin (the health check), outside any group.
    net::awaitable<TeamReply> handleAlone(TeamService& service, const TeamRequest& request)
    {
        co_await storeFree();
        co_return service.begin(request);
    }

    // Returns once no commit is in flight: the store is then this thread's until the next suspension.
    net::awaitable<void> storeFree()
    {
        while (committing_) {
            const std::shared_ptr<Group> group = committing_;
            (void)co_await group->committed.async_wait(noThrow);
        }
    }

private:
    // Told to the other processes inside the group's transaction: they hear of it when, and only when,
    // it is committed.
    void announce(const ChangeNotice& notice)
    {
        try {
            store_.announce(encodeChangeNotice(notice));
        } catch (const TeamStoreError& error) {
            LogLine("store_failure").text("stage", "announce").text("error", error.what());
        }
    }

    struct Group {
        explicit Group(net::io_context& io)
            : committed(io, std::chrono::steady_clock::time_point::max())
        {
        }
        net::steady_timer committed;  // cancelled once the commit has returned
        bool succeeded = false;
    };

    bool open()
    {
        try {
            store_.openGroup();
        } catch (const TeamStoreError& error) {
            LogLine("store_failure").text("stage", "begin").text("error", error.what());
            return false;
        }
        open_ = std::make_shared<Group>(io_);
        // Posted behind the calls already waiting to run, which so join this group.
        net::post(io_, [this] { net::co_spawn(io_, commit(), net::detached); });
        return true;
    }

    net::awaitable<void> commit()
    {
        const std::shared_ptr<Group> group = std::exchange(open_, nullptr);
        committing_ = group;
        group->succeeded = co_await net::co_spawn(
            writer_, [this]() -> net::awaitable<bool> { co_return commitToDisk(); }, net::use_awaitable);
        committing_ = nullptr;
        group->committed.cancel();
    }

    bool commitToDisk()
    {
        try {
            store_.commitGroup();
            return true;
        } catch (const TeamStoreError& error) {
            LogLine("store_failure").text("stage", "commit").text("error", error.what());
            return false;
        }
    }

    net::io_context& io_;
    TeamStore& store_;
    std::shared_ptr<Group> open_;
    std::shared_ptr<Group> committing_;
    net::thread_pool writer_ { 1 };
};

// What every connection reaches.
struct Connections {
    HttpFront& front;
    TeamService& service;
    CommitGroups& groups;
    std::shared_ptr<EventHub> hub;
    const HttpFrontOptions& options;
    net::thread_pool& mailThread;
    net::thread_pool& compressThread;
    net::thread_pool& passwordThreads;
    int passwordWorkWaiting = 0;
    QString origin;  // this process, in the notices of its changes to the others
};

namespace {

std::optional<QString> bearerToken(const http::request<http::string_body>& request)
{
    const auto header = request.find(http::field::authorization);
    if (header == request.end())
        return std::nullopt;
    const std::string_view value = header->value();
    if (!value.starts_with("Bearer "))
        return std::nullopt;
    const std::string_view token = value.substr(7);
    return QString::fromUtf8(token.data(), static_cast<qsizetype>(token.size()));
}

QString clientAddress(
    const tcp::endpoint& peer, const http::request<http::string_body>& request, bool behindProxy)
{
    if (behindProxy) {
        const auto forwarded = request.find("X-Forwarded-For");
        if (forwarded != request.end()) {
            const std::string_view list = forwarded->value();
            const std::string_view last
                = list.substr(list.rfind(',') == std::string_view::npos ? 0 : list.rfind(',') + 1);
            return QString::fromLatin1(last.data(), static_cast<qsizetype>(last.size())).trimmed();
        }
    }
    return QString::fromStdString(peer.address().to_string());
}

// The reply's body is not copied: it stays in the QByteArray (a kept snapshot's, for a fetch), which
// the caller holds until the reply is written.
using JsonResponse = http::response<http::span_body<const char>>;

JsonResponse jsonResponse(int status, const QByteArray& body, unsigned version, bool keepAlive)
{
    JsonResponse response { static_cast<http::status>(status), version };
    response.set(http::field::content_type, "application/json; charset=utf-8");
    response.set(http::field::cache_control, "no-store");
    response.body() = { body.constData(), static_cast<std::size_t>(body.size()) };
    response.keep_alive(keepAlive);
    response.prepare_payload();
    return response;
}

// How a request appears in the log: its call's path pattern, or for no call the path without its
// query, which may hold what a client meant to keep to itself.
std::string routeName(const RouteMatch& match, std::string_view target)
{
    if (match.route)
        return std::string(match.route->path) + (match.route->path.ends_with('/') ? "{id}" : "");
    return std::string(target.substr(0, std::min<std::size_t>(target.find('?'), 200)));
}

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

tcp::socket& lowest(beast::tcp_stream& stream)
{
    return stream.socket();
}

tcp::socket& lowest(beast::ssl_stream<beast::tcp_stream>& stream)
{
    return beast::get_lowest_layer(stream).socket();
}

template <typename Stream> void setTimeout(Stream& stream, std::optional<std::chrono::seconds> timeout)
{
    auto& layer = beast::get_lowest_layer(stream);
    if (timeout)
        layer.expires_after(*timeout);
    else
        layer.expires_never();
}

// Writes the stream's head, then its events as they come, and a comment line whenever it has been
// quiet for the keep-alive interval. Ends when a write fails, the token stops holding or the client
// leaves.
template <typename Stream>
net::awaitable<void> serveEvents(Stream& stream, std::shared_ptr<EventHub> hub,
    std::shared_ptr<EventStream> events, unsigned version, std::chrono::seconds keepAlive)
{
    // The hub is shared with the streams: the frames of those still open when the server stops go with
    // the io_context, after the front that made them.
    const auto opened = std::chrono::steady_clock::now();
    LogLine("stream_open").text("team", events->viewer.orgID).text("client", events->client);
    struct Leave {
        std::shared_ptr<EventHub> hub;
        const EventStream& events;
        std::chrono::steady_clock::time_point opened;
        ~Leave()
        {
            LogLine("stream_close")
                .text("team", events.viewer.orgID)
                .text("client", events.client)
                .milliseconds("ms", millisecondsSince(opened));
            hub->close(events);
        }
    } leave { hub, *events, opened };
    // A stream's client has nothing more to send: its socket turns readable only when the client closes
    // the connection (or breaks the protocol). The stream then ends at once, not at its next write, which
    // may be a keep-alive interval away, and its descriptor goes with it.
    lowest(stream).async_wait(tcp::socket::wait_read, [events](const boost::system::error_code&) {
        events->ended = true;
        events->wake.cancel();
    });

    http::response<http::empty_body> head { http::status::ok, version };
    head.set(http::field::content_type, "text/event-stream");
    head.set(http::field::cache_control, "no-store");
    head.chunked(true);
    http::response_serializer<http::empty_body> serializer { head };
    setTimeout(stream, requestTimeout);
    if (auto [error, written] = co_await http::async_write_header(stream, serializer, noThrow); error)
        co_return;
    events->pending.push_back("event: connected\ndata: {}\n\n");
    while (!events->ended) {
        QByteArray text;
        while (!events->pending.empty()) {
            text += events->pending.front();
            events->pending.pop_front();
        }
        if (text.isEmpty())
            text = ": keep-alive\n\n";
        setTimeout(stream, requestTimeout);
        auto [error, written] = co_await net::async_write(stream,
            http::make_chunk(net::buffer(text.constData(), static_cast<std::size_t>(text.size()))), noThrow);
        if (error)
            co_return;
        setTimeout(stream, std::nullopt);
        // (The stream may have ended, or heard of more, while the write was under way.)
        if (!events->pending.empty() || events->ended)
            continue;
        events->wake.expires_after(keepAlive);
        (void)co_await events->wake.async_wait(noThrow);
    }
}

// Password work waiting beyond which a sign-in is told to come back: each waits behind all of them,
// at a tenth of a second each per password thread.
constexpr int maxPasswordWorkWaiting = 64;

// The password work of a sign-in, a registration or a reset runs on the password threads, a few hashes
// at a time whatever the number of callers; the call then ends in a commit group of its own.
net::awaitable<TeamReply> finishPasswordWork(Connections& connections, const TeamReply& begun)
{
    if (connections.passwordWorkWaiting >= maxPasswordWorkWaiting)
        co_return TeamService::busy();
    struct Waiting {
        int& count;
        ~Waiting() { --count; }
    } waiting { ++connections.passwordWorkWaiting };
    const PasswordWork work = *begun.passwordWork;
    const auto hash = [work]() -> net::awaitable<std::optional<PasswordResult>> {
        try {
            co_return runPasswordWork(work);
        } catch (const TeamCryptoError& error) {
            LogLine("store_failure").text("stage", "password").text("error", error.what());
            co_return std::nullopt;
        }
    };
    const std::optional<PasswordResult> result
        = co_await net::co_spawn(connections.passwordThreads, hash, net::use_awaitable);
    if (!result)
        co_return TeamService::storeFailure();
    const std::function<TeamReply()> finish = [&] { return TeamService::finish(begun, *result); };
    TeamReply finished = co_await connections.groups.handle(connections.service, finish, connections.origin);
    co_return finished;
}

// A snapshot that is not kept is built on the snapshot thread, from a connection of its own.
net::awaitable<TeamReply> buildSnapshot(Connections& connections, const TeamReply& deferred)
{
    const std::function<TeamReply()> build = deferred.buildSnapshot;
    const auto onThread = [build]() -> net::awaitable<TeamReply> { co_return build(); };
    TeamReply built = co_await net::co_spawn(connections.compressThread, onThread, net::use_awaitable);
    co_return built;
}

// Closes the connection after a refusal: its sending side at once, so that the client sees the end right
// after the reply, then its receiving side once the client stopped sending, or after a short while. A
// client still writing its body would otherwise meet a reset instead of the reply that says why.
template <typename Stream> net::awaitable<void> lingeringClose(Stream& stream, ConnectionSeats::Seat& seat)
{
    const ConnectionSeats::Waiting waiting = seat.waitFor(lowest(stream).native_handle());
    boost::system::error_code ignored;
    lowest(stream).shutdown(tcp::socket::shutdown_send, ignored);
    setTimeout(stream, std::chrono::seconds(5));
    std::array<char, 16 * 1024> sink {};
    while (true) {
        auto [error, read] = co_await stream.async_read_some(net::buffer(sink), noThrow);
        if (error)
            co_return;
    }
}

constexpr HttpRefusal ambiguousLength { 400,
    "The request's length is ambiguous: send either Content-Length or chunked Transfer-Encoding alone." };

// A request's framing, checked before its body is read (RFC 9112 6.3): a Transfer-Encoding other than
// chunked alone, or one beside a Content-Length, would let the server and a proxy in front of it see the
// request end at different bytes, and the rest run as a second request that the proxy never saw.
std::optional<HttpRefusal> framingRefusal(const http::request_header<>& header)
{
    const auto [first, last] = header.equal_range(http::field::transfer_encoding);
    if (first == last)
        return std::nullopt;
    int chunked = 0;
    int other = 0;
    for (auto field = first; field != last; ++field) {
        std::string_view list = field->value();
        while (!list.empty()) {
            const std::size_t comma = std::min(list.find(','), list.size());
            std::string_view coding = list.substr(0, comma);
            list.remove_prefix(std::min(comma + 1, list.size()));
            coding.remove_prefix(std::min(coding.find_first_not_of(" \t"), coding.size()));
            coding.remove_suffix(coding.size() - std::min(coding.find_last_not_of(" \t") + 1, coding.size()));
            if (coding.empty())
                continue;
            ++(beast::iequals(coding, "chunked") ? chunked : other);
        }
    }
    if (chunked == 1 && other == 0 && header.count(http::field::content_length) == 0
        && header.version() >= 11)
        return std::nullopt;
    return ambiguousLength;
}

// The answer to a request that could not be read, or none when the connection just ended (closed,
// reset, timed out, or ended by the server to make room). `header` holds the fields read before the
// fault.
std::optional<HttpRefusal> readRefusal(const boost::system::error_code& error,
    const http::request_header<>& header, const beast::flat_buffer& received)
{
    if (error == http::error::body_limit)
        return HttpRefusal { 413, "The request is too large." };
    if (error == http::error::header_limit) {
        const std::string_view bytes(static_cast<const char*>(received.data().data()), received.size());
        if (bytes.find('\n') == std::string_view::npos)
            return HttpRefusal { 414, "The request's address is too long." };
        return HttpRefusal { 431, "The request's header is too large." };
    }
    // (Beast refuses a Transfer-Encoding after a Content-Length, and a Content-Length after chunked.)
    if (error == http::error::bad_transfer_encoding
        || (error == http::error::bad_content_length && header.count(http::field::transfer_encoding) > 0))
        return ambiguousLength;
    if (error == http::error::end_of_stream || error == http::error::partial_message)
        return std::nullopt;
    if (error.category() == http::make_error_code(http::error::bad_method).category())
        return HttpRefusal { 400, "The request is malformed." };
    return std::nullopt;
}

// How reading a request ended: with the request, with the refusal to answer before closing, or with
// the connection's end.
struct RequestArrived { };
struct ConnectionEnded { };
using RequestRead = std::variant<RequestArrived, HttpRefusal, ConnectionEnded>;

// Reads the next request into `parser`, its header first, whose framing is checked before any of the
// body is read. The connection counts as waiting meanwhile.
template <typename Stream>
net::awaitable<RequestRead> readRequest(Stream& stream, beast::flat_buffer& buffer,
    http::request_parser<http::string_body>& parser, ConnectionSeats::Seat& seat)
{
    const ConnectionSeats::Waiting waiting = seat.waitFor(lowest(stream).native_handle());
    setTimeout(stream, requestTimeout);
    auto [error, headerBytes] = co_await http::async_read_header(stream, buffer, parser, noThrow);
    if (!error) {
        if (const std::optional<HttpRefusal> refusal = framingRefusal(parser.get()))
            co_return *refusal;
        std::tie(error, std::ignore) = co_await http::async_read(stream, buffer, parser, noThrow);
    }
    if (!error)
        co_return RequestArrived {};
    if (const std::optional<HttpRefusal> refusal = readRefusal(error, parser.get(), buffer))
        co_return *refusal;
    co_return ConnectionEnded {};
}

// Answers a request that is not served, logs it, and lets the client finish sending before the
// connection closes.
template <typename Stream>
net::awaitable<void> refuse(Stream& stream, const HttpRefusal& refusal,
    const http::request<http::string_body>& request, const QString& client, ConnectionSeats::Seat& seat)
{
    const QByteArray body = errorJson(refusal.message);
    auto response = jsonResponse(refusal.status, body, 11, false);
    setTimeout(stream, requestTimeout);
    (void)co_await http::async_write(stream, response, noThrow);
    LogLine("request")
        .text("method", request.method_string().substr(0, 20))
        .text("route", routeName(matchRoute(request.method_string(), request.target()), request.target()))
        .number("status", refusal.status)
        .text("client", client);
    co_await lingeringClose(stream, seat);
}

template <typename Stream>
net::awaitable<void> serveConnection(Stream stream, Connections& connections, ConnectionSeats::Seat seat)
{
    const HttpFrontOptions& options = connections.options;
    boost::system::error_code gone;
    const tcp::endpoint peer = lowest(stream).remote_endpoint(gone);
    if (gone)
        co_return;
    beast::flat_buffer buffer;
    while (true) {
        http::request_parser<http::string_body> parser;
        parser.body_limit(options.maxBodyBytes);
        parser.header_limit(maxHeaderBytes);
        const RequestRead read = co_await readRequest(stream, buffer, parser, seat);
        const auto started = std::chrono::steady_clock::now();
        if (const auto* refusal = std::get_if<HttpRefusal>(&read)) {
            co_await refuse(
                stream, *refusal, parser.get(), clientAddress(peer, parser.get(), options.behindProxy), seat);
            co_return;
        }
        if (std::holds_alternative<ConnectionEnded>(read))
            co_return;
        http::request<http::string_body>& request = parser.get();
        const TeamRequest teamRequest {
            QByteArray::fromStdString(std::string(request.method_string())),
            QByteArray::fromStdString(std::string(request.target())),
            bearerToken(request),
            QByteArray::fromStdString(request.body()),
            clientAddress(peer, request, options.behindProxy),
        };
        const RouteMatch match = matchRoute(request.method_string(), request.target());
        // (No co_await inside a conditional expression: GCC 12 destroys its result twice.)
        const std::function<TeamReply()> begin = [&] { return connections.service.begin(teamRequest); };
        TeamReply reply;
        if (match.route && match.route->call == TeamCall::health)
            reply = co_await connections.groups.handleAlone(connections.service, teamRequest);
        else
            reply = co_await connections.groups.handle(connections.service, begin, connections.origin);
        if (reply.passwordWork)
            reply = co_await finishPasswordWork(connections, reply);
        if (reply.buildSnapshot)
            reply = co_await buildSnapshot(connections, reply);
        if (reply.status == 200 && match.route && match.route->call == TeamCall::streamEvents) {
            const net::any_io_executor executor = co_await net::this_coro::executor;
            co_await connections.groups.storeFree();
            auto opened
                = connections.hub->open(executor, *teamRequest.bearerToken, teamRequest.clientAddress);
            if (auto* events = std::get_if<std::shared_ptr<EventStream>>(&opened)) {
                buffer.shrink_to_fit();
                co_await serveEvents(stream, connections.hub, std::move(*events), request.version(),
                    options.keepAliveInterval);
                co_return;
            }
            reply = std::get<TeamReply>(std::move(opened));
        }
        if (reply.mail) {
            const OutgoingMail mail = *reply.mail;
            const auto send = options.sendMail;
            const bool sent = send
                && co_await net::co_spawn(
                    connections.mailThread, [&]() -> net::awaitable<bool> { co_return send(mail); },
                    net::use_awaitable);
            LogLine("mail").text("route", routeName(match, request.target())).flag("sent", sent);
            reply.body = reply.bodyAfterMail(sent);
        }
        if (reply.change) {
            co_await connections.groups.storeFree();
            connections.front.deliverChange(*reply.change);
        }
        // A snapshot goes gzipped to a client that takes gzip, compressed once per snapshot on a thread of
        // its own. (No temporaries across these co_awaits: GCC 12 mishandles their lifetimes.)
        const bool gzip = reply.snapshot && acceptsGzip(request[http::field::accept_encoding]);
        if (gzip) {
            const std::shared_ptr<const Snapshot> snapshot = reply.snapshot;
            const auto compress
                = [snapshot]() -> net::awaitable<QByteArray> { co_return snapshot->gzipped(); };
            QByteArray compressed
                = co_await net::co_spawn(connections.compressThread, compress, net::use_awaitable);
            reply.body = std::move(compressed);
        }
        auto response = jsonResponse(reply.status, reply.body, request.version(), request.keep_alive());
        if (reply.retryAfterSeconds)
            response.set(http::field::retry_after, std::to_string(*reply.retryAfterSeconds));
        if (reply.snapshot) {
            response.set(http::field::vary, "Accept-Encoding");
            if (gzip)
                response.set(http::field::content_encoding, "gzip");
            response.prepare_payload();
        }
        auto [writeError, written] = co_await http::async_write(stream, response, noThrow);
        LogLine line("request");
        line.text("method", request.method_string())
            .text("route", routeName(match, request.target()))
            .number("status", reply.status)
            .milliseconds("ms", millisecondsSince(started))
            .text("client", teamRequest.clientAddress)
            .number("bytes", reply.body.size());
        if (!reply.orgID.isEmpty())
            line.text("team", reply.orgID);
        if (gzip)
            line.text("encoding", "gzip");
        if (writeError)
            line.text("error", writeError.message());
        if (writeError || !response.keep_alive())
            co_return;
    }
}

// A failure inside one connection (the store refusing a read, memory running out) ends that connection
// and is logged; it must not end the server with every other connection.
void endOfConnection(const std::exception_ptr& failure)
{
    if (!failure)
        return;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        LogLine("connection_failure").text("error", error.what());
    }
}

}  // namespace

HttpFront::HttpFront(net::io_context& io, TeamStore& store, TeamService& service, HttpFrontOptions options)
    : io_(io)
    , store_(store)
    , service_(service)
    , options_(std::move(options))
    , acceptor_(io, options_.endpoint)
    , limits_(ConnectionLimits::forDescriptors(options_.descriptorLimit))
    , seats_(limits_.connections)
    , hub_(std::make_shared<EventHub>(service, limits_))
    , groups_(std::make_unique<CommitGroups>(io, store))
    , processID_(QUuid::createUuid().toString(QUuid::WithoutBraces))
    , connections_(std::make_unique<Connections>(Connections { *this, service_, *groups_, hub_, options_,
          mailThread_, compressThread_, passwordThreads_, 0, processID_ }))
{
}

HttpFront::~HttpFront() = default;

unsigned short HttpFront::port() const
{
    return acceptor_.local_endpoint().port();
}

void HttpFront::deliverChange(const TeamChange& change)
{
    service_.forgetSnapshots(change);
    hub_->publish(change);
}

void HttpFront::deliverEverything()
{
    for (const QString& orgID : hub_->teams())
        deliverChange(TeamChange { orgID, QStringLiteral("team"), {}, false, true });
}

namespace {

// A change the store fails to deliver (it looks at the tokens of the streams it ends) is logged: the
// listening must go on for the next one.
template <typename Deliver> void deliverSafely(const Deliver& deliver)
{
    try {
        deliver();
    } catch (const TeamStoreError& error) {
        LogLine("store_failure").text("stage", "deliver").text("error", error.what());
    }
}

}  // namespace

net::awaitable<void> HttpFront::hearOtherProcesses(std::unique_ptr<ChangeChannel> channel, int socket)
{
    constexpr auto retryAfter = std::chrono::seconds(1);
    while (true) {
        // A copy of libpq's socket for the wait, so that closing one leaves the other to its owner.
        net::posix::stream_descriptor readable(io_, ::dup(socket));
        while (true) {
            auto [error] = co_await readable.async_wait(net::posix::descriptor_base::wait_read, noThrow);
            if (error == net::error::operation_aborted)
                co_return;
            QList<QByteArray> notices;
            try {
                notices = channel->take();
            } catch (const TeamStoreError& lost) {
                LogLine("listen_lost").text("error", lost.what());
                break;
            }
            if (notices.isEmpty())
                continue;
            co_await groups_->storeFree();
            for (const QByteArray& text : notices) {
                const std::optional<ChangeNotice> notice = decodeChangeNotice(text);
                if (notice && notice->origin != processID_)
                    deliverSafely([&] { deliverChange(notice->change); });
            }
        }
        readable.close();
        net::steady_timer wait(io_);
        while (true) {
            wait.expires_after(retryAfter);
            if (auto [error] = co_await wait.async_wait(noThrow); error)
                co_return;
            try {
                socket = channel->open();
                break;
            } catch (const TeamStoreError& error) {
                LogLine("listen_failed").text("error", error.what());
            }
        }
        LogLine("listen_restored");
        co_await groups_->storeFree();
        deliverSafely([&] { deliverEverything(); });
    }
}

void HttpFront::start()
{
    if (std::unique_ptr<ChangeChannel> channel = store_.changeChannel()) {
        const int socket = channel->open();
        net::co_spawn(io_, hearOtherProcesses(std::move(channel), socket), endOfConnection);
    }
    net::co_spawn(io_, acceptConnections(), net::detached);
}

namespace {

// Accepting failed for want of descriptors or memory: the connection stays queued, so that trying again
// at once would only fail again.
bool outOfDescriptors(const boost::system::error_code& error)
{
    return error == net::error::no_descriptors || error == net::error::no_buffer_space
        || error == net::error::no_memory || error == boost::system::errc::too_many_files_open_in_system;
}

}  // namespace

// A connection is let in only with a seat (ConnectionSeats). When the descriptors run out all the same
// (the limit was lowered, the database took more), the connection that has waited longest for a request
// is ended to make room, and accepting pauses a little longer each time, up to a second, rather than
// spin on the queued connection.
net::awaitable<void> HttpFront::acceptConnections()
{
    using namespace std::chrono_literals;
    net::steady_timer pause(io_);
    std::chrono::milliseconds backOff = 0ms;
    while (true) {
        auto [error, socket] = co_await acceptor_.async_accept(noThrow);
        if (error == net::error::operation_aborted)
            co_return;
        if (outOfDescriptors(error)) {
            if (backOff == 0ms)
                LogLine("accept_paused").text("error", error.message());
            backOff = std::clamp(backOff * 2, 10ms, std::chrono::milliseconds(1s));
            seats_.endLongestWaiting();
            pause.expires_after(backOff);
            (void)co_await pause.async_wait(noThrow);
            continue;
        }
        if (backOff != 0ms) {
            LogLine("accept_resumed");
            backOff = 0ms;
        }
        if (error)
            continue;
        // Without a seat the socket closes as it goes.
        if (std::optional<ConnectionSeats::Seat> seat = seats_.take())
            serve(std::move(socket), std::move(*seat));
    }
}

void HttpFront::serve(tcp::socket socket, ConnectionSeats::Seat seat)
{
    if (!options_.tls) {
        net::co_spawn(io_,
            serveConnection(beast::tcp_stream(std::move(socket)), *connections_, std::move(seat)),
            endOfConnection);
        return;
    }
    net::co_spawn(
        io_,
        [this, socket = std::move(socket), seat = std::move(seat)]() mutable -> net::awaitable<void> {
            beast::ssl_stream<beast::tcp_stream> stream(beast::tcp_stream(std::move(socket)), **options_.tls);
            boost::system::error_code error;
            {
                const ConnectionSeats::Waiting waiting = seat.waitFor(lowest(stream).native_handle());
                setTimeout(stream, requestTimeout);
                std::tie(error) = co_await stream.async_handshake(net::ssl::stream_base::server, noThrow);
            }
            if (!error)
                co_await serveConnection(std::move(stream), *connections_, std::move(seat));
        },
        endOfConnection);
}

}  // namespace kaplo::teamserver
