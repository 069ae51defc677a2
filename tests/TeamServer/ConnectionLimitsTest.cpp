// What the server's descriptors allow it to hold, and the bookkeeping that keeps it there.

#include "ConnectionLimits.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <array>

namespace kaplo::teamserver {
namespace {

TEST(ConnectionLimits, FollowTheDescriptorLimitWithAReserveForTheServerAndForCalls)
{
    struct Row {
        std::size_t descriptors;
        ConnectionLimits limits;
    };
    const Row rows[] {
        { 65'536, { 65'472, 57'288, 256, 4 } },  // the packaged service's limit
        { 1'024, { 960, 840, 210, 4 } },  // the usual soft default
        { 160, { 96, 80, 20, 4 } },
        { 40, { 20, 10, 2, 2 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.descriptors);
        EXPECT_EQ(ConnectionLimits::forDescriptors(row.descriptors), row.limits);
    }
}

// Both ends of a connected pair of sockets, closed when it goes.
struct SocketPair {
    SocketPair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends.data()), 0); }
    ~SocketPair()
    {
        ::close(ends[0]);
        ::close(ends[1]);
    }
    // Whether the server's end was shut down: the client's end then reads the end of the stream.
    [[nodiscard]] bool shutDown() const
    {
        char byte = 0;
        return ::recv(ends[1], &byte, 1, MSG_DONTWAIT) == 0;
    }
    std::array<int, 2> ends {};
};

TEST(ConnectionSeats, ANewConnectionTakesTheSeatOfTheOneThatHasWaitedLongestAndNeverOneAtWork)
{
    ConnectionSeats seats(3);
    SocketPair first, second, third;
    std::optional<ConnectionSeats::Seat> busy = seats.take();
    std::optional<ConnectionSeats::Seat> older = seats.take();
    std::optional<ConnectionSeats::Seat> newer = seats.take();
    ASSERT_TRUE(busy && older && newer);
    {
        const ConnectionSeats::Waiting olderWaits = older->waitFor(first.ends[0]);
        const ConnectionSeats::Waiting newerWaits = newer->waitFor(second.ends[0]);
        std::optional<ConnectionSeats::Seat> arriving = seats.take();
        ASSERT_TRUE(arriving);
        EXPECT_TRUE(first.shutDown());
        EXPECT_FALSE(second.shutDown());
        EXPECT_EQ(seats.waiting(), 1u);
        EXPECT_EQ(seats.open(), 4u);  // until the ended connection leaves its seat
    }
    EXPECT_EQ(seats.waiting(), 0u);
    older.reset();
    const std::optional<ConnectionSeats::Seat> inItsPlace = seats.take();
    EXPECT_TRUE(inItsPlace);
    // All seats held by connections at work: a new one is turned away.
    EXPECT_FALSE(seats.take());
    EXPECT_FALSE(seats.endLongestWaiting());
    EXPECT_FALSE(third.shutDown());
}

TEST(StreamCounts, RefuseBySessionFirstThenByAddressThenInAll)
{
    StreamCounts counts(ConnectionLimits { 10, 3, 2, 1 });
    EXPECT_EQ(counts.refusal("t1", "a"), std::nullopt);
    counts.add("t1", "a");
    EXPECT_EQ(counts.refusal("t1", "a"), StreamCounts::Refusal::sessionFull);
    counts.add("t2", "a");
    EXPECT_EQ(counts.refusal("t3", "a"), StreamCounts::Refusal::clientFull);
    counts.add("t3", "b");
    EXPECT_EQ(counts.refusal("t4", "c"), StreamCounts::Refusal::serverFull);
    counts.remove("t1", "a");
    EXPECT_EQ(counts.refusal("t1", "a"), std::nullopt);
}

}  // namespace
}  // namespace kaplo::teamserver
