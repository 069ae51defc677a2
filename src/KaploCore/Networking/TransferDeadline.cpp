/*
 * Works out how long a reply may still take: the base time plus what the received bytes have
 * earned, less the time elapsed.
 */
#include "Networking/TransferDeadline.h"

namespace kaplo {

TransferDeadline::TransferDeadline(std::chrono::milliseconds base, qint64 slowestBytesPerSecond)
    : base_(base)
    , slowestBytesPerSecond_(std::max<qint64>(slowestBytesPerSecond, 1))
{
    elapsed_.start();
}

std::chrono::milliseconds TransferDeadline::remaining() const
{
    // At 1000 bytes per second, 2500 bytes earn 2500 ms.
    const std::chrono::milliseconds earned(received_ * 1000 / slowestBytesPerSecond_);
    return base_ + earned - std::chrono::milliseconds(elapsed_.elapsed());
}

QDeadlineTimer TransferDeadline::timer() const
{
    return QDeadlineTimer(std::max(remaining(), std::chrono::milliseconds(0)));
}

}  // namespace kaplo
