#include "support/LoopbackPeer.h"

#include <QDeadlineTimer>
#include <QTcpServer>

#include <chrono>

namespace kaplo::test {

namespace {

constexpr int kPeerWaitMs = 5000;
constexpr int kAcceptSliceMs = 100;

// QTcpServer would hand out a QTcpSocket; a TLS peer needs the bare descriptor for a QSslSocket.
class DescriptorServer : public QTcpServer {
public:
    qintptr takeDescriptor() { return std::exchange(descriptor_, -1); }

protected:
    void incomingConnection(qintptr descriptor) override { descriptor_ = descriptor; }

private:
    qintptr descriptor_ = -1;
};

}  // namespace

void LoopbackPeer::Socket::write(const QByteArray& bytes)
{
    socket.write(bytes);
    while (socket.bytesToWrite() > 0 || socket.encryptedBytesToWrite() > 0)
        if (!socket.waitForBytesWritten(kPeerWaitMs))
            return;
}

QByteArray LoopbackPeer::Socket::readLine()
{
    QDeadlineTimer deadline(kPeerWaitMs);
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return {};
    }
    return socket.readLine().chopped(2);
}

bool LoopbackPeer::Socket::startTLS(const QSslCertificate& certificate, const QSslKey& key)
{
    socket.setLocalCertificate(certificate);
    socket.setPrivateKey(key);
    socket.setPeerVerifyMode(QSslSocket::VerifyNone);
    socket.startServerEncryption();
    return socket.waitForEncrypted(kPeerWaitMs);
}

LoopbackPeer::LoopbackPeer(Script script, std::optional<std::pair<QSslCertificate, QSslKey>> tlsFromStart)
    : releasedFuture_(released_.get_future().share())
{
    std::promise<quint16> listening;
    std::future<quint16> port = listening.get_future();
    thread_ = std::thread(
        &LoopbackPeer::run, this, std::move(script), std::move(tlsFromStart), std::move(listening));
    port_ = port.get();
}

LoopbackPeer::~LoopbackPeer()
{
    release();
    thread_.join();
}

void LoopbackPeer::release()
{
    try {
        released_.set_value();
    } catch (const std::future_error&) {
        // Released before.
    }
}

void LoopbackPeer::run(
    Script script, std::optional<std::pair<QSslCertificate, QSslKey>> tls, std::promise<quint16> listening)
{
    DescriptorServer server;
    server.listen(QHostAddress::LocalHost);
    listening.set_value(server.serverPort());
    // The client can come late on a loaded machine (its first TLS set-up reads the system's
    // certificates first): wait for it as long as the test goes on, not for a fixed time.
    bool timedOut = true;
    while (!server.waitForNewConnection(kAcceptSliceMs, &timedOut)) {
        if (!timedOut || releasedFuture_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            return;
    }
    QSslSocket socket;
    socket.setSocketDescriptor(server.takeDescriptor());
    Socket peer { socket, [this] { releasedFuture_.wait(); } };
    if (tls && !peer.startTLS(tls->first, tls->second))
        return;
    script(peer);
    socket.abort();
}

}  // namespace kaplo::test
