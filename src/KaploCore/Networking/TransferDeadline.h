#pragma once

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QtGlobal>

#include <chrono>

namespace kaplo {

// The time one whole reply may take, beside the time-out of each read: `base`, plus one second for
// every `slowestBytesPerSecond` bytes received so far. Each byte restarts a read's time-out, so without
// this a peer that sends a byte every few seconds would hold its caller for ever; with it a large reply
// on a slow line still completes while a trickle runs out. Starts when constructed.
class TransferDeadline {
public:
    TransferDeadline(std::chrono::milliseconds base, qint64 slowestBytesPerSecond);

    void addReceived(qint64 bytes) { received_ += bytes; }
    [[nodiscard]] qint64 received() const { return received_; }
    // What is left of the time, zero or less once it has run out.
    [[nodiscard]] std::chrono::milliseconds remaining() const;
    [[nodiscard]] QDeadlineTimer timer() const;

private:
    std::chrono::milliseconds base_;
    qint64 slowestBytesPerSecond_;
    qint64 received_ = 0;
    QElapsedTimer elapsed_;
};

}  // namespace kaplo
