#pragma once

#include "ConnectionLimits.h"
#include "TeamService.h"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/thread_pool.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

// The HTTP side of the team server: Boost.Beast on one thread, every connection a coroutine, so that
// hundreds of idle event streams cost a few kilobytes each and no thread.

namespace kaplo::teamserver {

struct HttpFrontOptions {
    boost::asio::ip::tcp::endpoint endpoint;
    std::optional<boost::asio::ssl::context*> tls;  // none: plain HTTP
    // Behind a reverse proxy the client's address is the last one of X-Forwarded-For.
    bool behindProxy = false;
    std::size_t maxBodyBytes = 4 * 1024 * 1024;
    // A comment line on every idle event stream this often, well inside the client's 300 seconds.
    std::chrono::seconds keepAliveInterval { 60 };
    // How many descriptors the process may open (RLIMIT_NOFILE), which bounds the connections and event
    // streams it takes (ConnectionLimits).
    std::size_t descriptorLimit = 1024;
    // Sends a mail, blocking; runs on a thread of its own so that no connection waits for the relay.
    std::function<bool(const OutgoingMail&)> sendMail;
};

class EventHub;
class CommitGroups;
struct Connections;

class HttpFront {
public:
    // Every call runs in a group of calls committed to `store` together (the service's store).
    HttpFront(boost::asio::io_context& io, TeamStore& store, TeamService& service, HttpFrontOptions options);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // The port actually listened on (the one asked for, or the one the system chose for port 0).
    [[nodiscard]] unsigned short port() const;
    [[nodiscard]] const ConnectionLimits& limits() const { return limits_; }
    // Starts accepting; the connections run on the io_context. With a store that other processes share,
    // first opens the connection that hears of their changes (throws TeamStoreError when it cannot).
    void start();

    // The one way every committed change takes to the event streams, whether a call here made it or
    // another server process did: the kept snapshots it touches are dropped before any stream hears of
    // it, so that a member who refetches on the event gets a snapshot that holds the change. Called on
    // the io_context's thread with no commit in flight (a change that ends sessions reads the store).
    void deliverChange(const TeamChange& change);

private:
    boost::asio::awaitable<void> hearOtherProcesses(std::unique_ptr<ChangeChannel> channel, int socket);
    // After the connection that hears of other processes was lost: anything may have changed meanwhile.
    void deliverEverything();
    boost::asio::awaitable<void> acceptConnections();
    void serve(boost::asio::ip::tcp::socket socket, ConnectionSeats::Seat seat);

    boost::asio::io_context& io_;
    TeamStore& store_;
    TeamService& service_;
    HttpFrontOptions options_;
    boost::asio::ip::tcp::acceptor acceptor_;
    ConnectionLimits limits_;
    ConnectionSeats seats_;
    std::shared_ptr<EventHub> hub_;
    std::unique_ptr<CommitGroups> groups_;
    // Marks this process's own notices, which it has delivered already.
    QString processID_;
    boost::asio::thread_pool mailThread_ { 1 };
    // Builds (from the service's snapshot reader) and compresses snapshots away from the connections'
    // thread; one at a time, so that a large team's snapshot is compressed once however many members ask
    // for it together.
    boost::asio::thread_pool compressThread_ { 1 };
    // Hashes passwords (64 MiB and a tenth of a second each) away from the connections' thread, as many
    // at a time as half the cores, at most four.
    boost::asio::thread_pool passwordThreads_ { std::clamp(std::thread::hardware_concurrency() / 2, 1U, 4U) };
    std::unique_ptr<Connections> connections_;
};

}  // namespace kaplo::teamserver
