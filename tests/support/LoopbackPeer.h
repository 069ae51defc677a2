#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>

#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace kaplo::test {

// The server side of one connection on 127.0.0.1, played by a function on its own thread with a
// blocking QSslSocket. For transport tests that need a peer that misbehaves on purpose (stays silent,
// stops reading, closes, sends bytes before a TLS handshake, presents some certificate).
class LoopbackPeer {
public:
    struct Socket {
        QSslSocket& socket;
        // Blocks until `flag` is released by the test (see release()).
        std::function<void()> waitForRelease;

        void write(const QByteArray& bytes);
        // One line without its CR LF; empty when the client closed or nothing came within 5 s.
        QByteArray readLine();
        // Server side of a TLS handshake with the given certificate.
        bool startTLS(const QSslCertificate& certificate, const QSslKey& key);
    };
    using Script = std::function<void(Socket&)>;

    // Listens at once; the script runs on the first connection, after which the peer closes it.
    // With `tlsFromStart`, the handshake happens before the script runs.
    explicit LoopbackPeer(
        Script script, std::optional<std::pair<QSslCertificate, QSslKey>> tlsFromStart = {});
    ~LoopbackPeer();

    [[nodiscard]] quint16 port() const { return port_; }
    // Lets a script that called waitForRelease() go on.
    void release();

private:
    void run(Script script, std::optional<std::pair<QSslCertificate, QSslKey>> tls,
        std::promise<quint16> listening);

    quint16 port_ = 0;
    std::promise<void> released_;
    std::shared_future<void> releasedFuture_;
    std::thread thread_;
};

}  // namespace kaplo::test
