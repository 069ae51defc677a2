#pragma once

#include "Networking/SocketTransport.h"

#include <QDeadlineTimer>
#include <QSslSocket>

namespace kaplo {

// One QSslSocket driven synchronously with the waitFor* calls, without an event loop, on the thread
// that created it. Both transports are thin rules around it; every platform failure is turned into a
// SocketTransportError here.
class BlockingSocket {
public:
    explicit BlockingSocket(const SocketTransportOptions& options);

    // Opens a TCP connection and, with `encrypted`, completes the TLS handshake, all before the deadline.
    void connect(const QString& host, quint16 port, bool encrypted, double timeoutSeconds);
    void send(const QByteArray& bytes);
    QByteArray receive(qsizetype maxLength, double timeoutSeconds);
    qsizetype receiveInto(char* buffer, qsizetype maxLength, double timeoutSeconds);
    void startTLS(const QString& host, double timeoutSeconds);

private:
    [[nodiscard]] QString tlsFailureText() const;
    [[nodiscard]] bool hasUnsentBytes() const;
    // Returns once bytes have arrived; fails on a time-out or a closed connection.
    void waitForBytes(double timeoutSeconds);
    void assertOwningThread() const;

    QSslSocket socket_;
    double sendTimeoutSeconds_;
};

}  // namespace kaplo
