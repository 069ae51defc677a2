#include "ConnectionLimits.h"

#include <sys/socket.h>

#include <algorithm>

namespace kaplo::teamserver {

namespace {

// Descriptors the process keeps for itself: standard streams, the listening socket, the event loop's,
// the database's files or connections, the relay's connection, with room to spare.
constexpr std::size_t ownDescriptors = 64;
// Connections kept for calls when the streams are at their limit: an eighth, and no fewer than 16.
constexpr std::size_t minimumCallConnections = 16;
// One client runs one stream per session; a few more cover a client whose stream went stale (its network
// changed without a word) and that connected again before the server noticed.
constexpr std::size_t streamsPerSession = 4;
// An office behind one address holds one stream per member; no address may hold more than a quarter of
// what the server takes.
constexpr std::size_t maximumStreamsPerClient = 256;

void decrement(QHash<QString, std::size_t>& counts, const QString& key)
{
    const auto found = counts.find(key);
    if (found == counts.end())
        return;
    if (--found.value() == 0)
        counts.erase(found);
}

}  // namespace

ConnectionLimits ConnectionLimits::forDescriptors(std::size_t descriptorLimit)
{
    ConnectionLimits limits;
    limits.connections
        = descriptorLimit > 2 * ownDescriptors ? descriptorLimit - ownDescriptors : descriptorLimit / 2;
    limits.streams = limits.connections
        - std::min(limits.connections / 2, std::max(minimumCallConnections, limits.connections / 8));
    limits.streamsPerClient = std::clamp<std::size_t>(limits.streams / 4, 1, maximumStreamsPerClient);
    limits.streamsPerToken = std::min(streamsPerSession, limits.streamsPerClient);
    return limits;
}

ConnectionSeats::Seat::~Seat()
{
    if (seats_)
        --seats_->open_;
}

ConnectionSeats::Waiting ConnectionSeats::Seat::waitFor(int socket)
{
    return Waiting(*seats_, socket);
}

ConnectionSeats::Waiting::Waiting(ConnectionSeats& seats, int socket)
    : seats_(seats)
    , socket_(socket)
    , position_(seats.waiting_.insert(seats.waiting_.end(), this))
{
}

ConnectionSeats::Waiting::~Waiting()
{
    if (position_)
        seats_.waiting_.erase(*position_);
}

std::optional<ConnectionSeats::Seat> ConnectionSeats::take()
{
    if (open_ >= capacity_ && !endLongestWaiting())
        return std::nullopt;
    ++open_;
    return Seat(*this);
}

bool ConnectionSeats::endLongestWaiting()
{
    if (waiting_.empty())
        return false;
    Waiting* longest = waiting_.front();
    waiting_.pop_front();
    longest->position_.reset();
    // Its pending read ends, and with it the connection, which frees its descriptor. The seat itself goes
    // a moment later; meanwhile the new connection already sits in it.
    ::shutdown(longest->socket_, SHUT_RDWR);
    return true;
}

std::optional<StreamCounts::Refusal> StreamCounts::refusal(const QString& token, const QString& client) const
{
    if (byToken_.value(token) >= limits_.streamsPerToken)
        return Refusal::sessionFull;
    if (byClient_.value(client) >= limits_.streamsPerClient)
        return Refusal::clientFull;
    if (total_ >= limits_.streams)
        return Refusal::serverFull;
    return std::nullopt;
}

void StreamCounts::add(const QString& token, const QString& client)
{
    ++total_;
    ++byToken_[token];
    ++byClient_[client];
}

void StreamCounts::remove(const QString& token, const QString& client)
{
    --total_;
    decrement(byToken_, token);
    decrement(byClient_, client);
}

}  // namespace kaplo::teamserver
