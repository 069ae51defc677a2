#pragma once

#include <QHash>
#include <QString>

#include <cstddef>
#include <list>
#include <optional>
#include <utility>

// How many connections and event streams the server holds at once, from the number of descriptors the
// process may open, and the bookkeeping that keeps it to them. Without it, idle event streams or
// half-sent requests take every descriptor, and no one can sign in until they go. Everything here is
// called on the connections' thread.

namespace kaplo::teamserver {

struct ConnectionLimits {
    std::size_t connections = 0;  // open connections of every kind
    // Event streams among them, which stay open for hours; the connections beyond them are kept for calls
    // such as sign-in and /health, which end within seconds.
    std::size_t streams = 0;
    std::size_t streamsPerClient = 0;  // event streams from one client address
    std::size_t streamsPerToken = 0;  // event streams of one session
    bool operator==(const ConnectionLimits&) const = default;

    // For a process that may open `descriptorLimit` descriptors (RLIMIT_NOFILE), some of which its own
    // files and database connections need.
    [[nodiscard]] static ConnectionLimits forDescriptors(std::size_t descriptorLimit);
};

// The open connections, counted against ConnectionLimits::connections. A connection that waits for a
// request (a new one, an idle kept-alive one, one that sends its request slowly) may be ended to let a
// new one in, the one that has waited longest first: a flood of idle or half-sent requests then delays
// no one's sign-in, since each new connection takes the place of the oldest of them.
class ConnectionSeats {
public:
    explicit ConnectionSeats(std::size_t capacity)
        : capacity_(capacity)
    {
    }
    ConnectionSeats(const ConnectionSeats&) = delete;
    ConnectionSeats& operator=(const ConnectionSeats&) = delete;

    class Waiting;

    // Held by a connection for its life.
    class Seat {
    public:
        Seat(Seat&& other) noexcept
            : seats_(std::exchange(other.seats_, nullptr))
        {
        }
        Seat& operator=(Seat&&) = delete;
        Seat(const Seat&) = delete;
        ~Seat();

        // Marks the connection on `socket` as waiting for a request while the result lives: it may be
        // shut down (its pending read then ends) to make room for a new connection.
        [[nodiscard]] Waiting waitFor(int socket);

    private:
        friend class ConnectionSeats;
        explicit Seat(ConnectionSeats& seats)
            : seats_(&seats)
        {
        }
        ConnectionSeats* seats_;
    };

    class Waiting {
    public:
        Waiting(const Waiting&) = delete;
        Waiting& operator=(const Waiting&) = delete;
        ~Waiting();

    private:
        friend class ConnectionSeats;
        friend class Seat;
        Waiting(ConnectionSeats& seats, int socket);
        ConnectionSeats& seats_;
        int socket_;
        std::optional<std::list<Waiting*>::iterator> position_;
    };

    // A seat for a new connection. When every seat is taken, the connection that has waited longest for
    // a request is ended to free one; none when no connection waits.
    [[nodiscard]] std::optional<Seat> take();
    // Ends the connection that has waited longest for a request, if there is one (for when accepting
    // fails for want of descriptors); false when none waits.
    bool endLongestWaiting();

    [[nodiscard]] std::size_t open() const { return open_; }
    [[nodiscard]] std::size_t waiting() const { return waiting_.size(); }

private:
    std::size_t capacity_;
    std::size_t open_ = 0;
    std::list<Waiting*> waiting_;  // longest waiting first
};

// The open event streams by session and by client address, against ConnectionLimits.
class StreamCounts {
public:
    explicit StreamCounts(const ConnectionLimits& limits)
        : limits_(limits)
    {
    }

    enum class Refusal {
        serverFull,  // the server holds as many streams as it takes
        clientFull,  // the client address holds as many as one address may
        sessionFull,  // the token holds as many as one session may
    };
    // Why a new stream of `token` from `client` may not open, or none.
    [[nodiscard]] std::optional<Refusal> refusal(const QString& token, const QString& client) const;
    void add(const QString& token, const QString& client);
    void remove(const QString& token, const QString& client);

private:
    ConnectionLimits limits_;
    std::size_t total_ = 0;
    QHash<QString, std::size_t> byClient_;
    QHash<QString, std::size_t> byToken_;
};

}  // namespace kaplo::teamserver
