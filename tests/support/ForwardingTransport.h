#pragma once

#include "Networking/SocketTransport.h"

#include <functional>
#include <memory>

// Header-only, so that benchmarks can use it without the test support library.
namespace kaplo::test {

// Passes everything on to a real transport; `beforeSend` sees every write first, to log it or, by
// throwing, to refuse it as a failing server would.
class ForwardingTransport final : public SocketTransport {
public:
    ForwardingTransport(
        std::unique_ptr<SocketTransport> inner, std::function<void(const QByteArray&)> beforeSend)
        : inner_(std::move(inner))
        , beforeSend_(std::move(beforeSend))
    {
    }

    void connect(double timeoutSeconds) override { inner_->connect(timeoutSeconds); }
    void send(const QByteArray& bytes) override
    {
        beforeSend_(bytes);
        inner_->send(bytes);
    }
    QByteArray receive(qsizetype maxLength, double timeoutSeconds) override
    {
        return inner_->receive(maxLength, timeoutSeconds);
    }
    void upgradeToTLS(const QString& host) override { inner_->upgradeToTLS(host); }
    void close() noexcept override { inner_->close(); }

private:
    std::unique_ptr<SocketTransport> inner_;
    std::function<void(const QByteArray&)> beforeSend_;
};

}  // namespace kaplo::test
