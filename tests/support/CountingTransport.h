#pragma once

#include "Networking/SocketTransport.h"

#include <atomic>
#include <memory>
#include <utility>

// Header-only, so that benchmarks can use it without the test support library.
namespace kaplo::test {

// What a client did on the wire: its writes, and its round trips, each a wait for the server after it
// had written. Commands sent together wait once; a command sent without waiting for its answer (a last
// LOGOUT) adds no round trip; the wait for the greeting, before anything was sent, is not counted.
struct WireCounts {
    std::atomic<int> writes = 0;
    std::atomic<int> roundTrips = 0;

    void reset()
    {
        writes = 0;
        roundTrips = 0;
    }
};

// Passes everything on to a real transport, counting into `counts`.
class CountingTransport final : public SocketTransport {
public:
    CountingTransport(std::unique_ptr<SocketTransport> inner, std::shared_ptr<WireCounts> counts)
        : inner_(std::move(inner))
        , counts_(std::move(counts))
    {
    }

    // Transports whose connections count into `counts`.
    static SocketTransportFactory factory(
        std::shared_ptr<WireCounts> counts, SocketTransportFactory inner = socketTransportFactory())
    {
        return [counts = std::move(counts), inner = std::move(inner)](
                   const QString& host, quint16 port, IMAPSecurityMode security) {
            return std::make_unique<CountingTransport>(inner(host, port, security), counts);
        };
    }

    void connect(double timeoutSeconds) override { inner_->connect(timeoutSeconds); }
    void send(const QByteArray& bytes) override
    {
        ++counts_->writes;
        sentSinceLastWait_ = true;
        inner_->send(bytes);
    }
    QByteArray receive(qsizetype maxLength, double timeoutSeconds) override
    {
        noteWait();
        return inner_->receive(maxLength, timeoutSeconds);
    }
    qsizetype receiveInto(char* buffer, qsizetype maxLength, double timeoutSeconds) override
    {
        noteWait();
        return inner_->receiveInto(buffer, maxLength, timeoutSeconds);
    }
    void upgradeToTLS(const QString& host) override { inner_->upgradeToTLS(host); }
    void close() noexcept override { inner_->close(); }

private:
    // A reply read in several pieces is one wait.
    void noteWait()
    {
        if (std::exchange(sentSinceLastWait_, false))
            ++counts_->roundTrips;
    }

    std::unique_ptr<SocketTransport> inner_;
    std::shared_ptr<WireCounts> counts_;
    bool sentSinceLastWait_ = false;
};

}  // namespace kaplo::test
