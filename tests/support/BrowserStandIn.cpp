/*
 * Runs a blocking TCP client on its own thread, so a test can keep serving the listener while the
 * client waits on it.
 */
#include "support/BrowserStandIn.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <chrono>

namespace kaplo::test {

BrowserStandIn::BrowserStandIn(quint16 port, QList<QByteArray> pieces)
    : thread_([this, port, pieces = std::move(pieces)] {
        // The socket is created inside the thread because a QTcpSocket must be used in the thread
        // it belongs to.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(10000))
            return;
        if (pieces.isEmpty()) {
            socket.disconnectFromHost();
            return;
        }
        for (const QByteArray& piece : pieces) {
            socket.write(piece);
            socket.waitForBytesWritten(10000);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(10000))
            reply_ += socket.readAll();
        // Picks up bytes still buffered when the connection closed and ended the loop.
        reply_ += socket.readAll();
    })
{
}

BrowserStandIn::~BrowserStandIn()
{
    // Destroying a joinable std::thread ends the program; after waitForReply it is already joined.
    if (thread_.joinable())
        thread_.join();
}

QByteArray BrowserStandIn::waitForReply()
{
    if (thread_.joinable())
        thread_.join();
    return reply_;
}

}  // namespace kaplo::test
