#pragma once

#include <QByteArray>
#include <QList>

#include <thread>

namespace kaplo::test {

// Plays the user's browser against a local HTTP listener: on a thread of its own it connects to
// 127.0.0.1:port, sends the pieces one by one with a short pause between them (none: it connects and
// hangs up), and keeps everything the listener answers until the connection closes.
class BrowserStandIn {
public:
    BrowserStandIn(quint16 port, QList<QByteArray> pieces);
    ~BrowserStandIn();
    BrowserStandIn(const BrowserStandIn&) = delete;
    BrowserStandIn& operator=(const BrowserStandIn&) = delete;

    // Waits until the listener has closed the connection (at most 10 seconds) and returns its answer.
    QByteArray waitForReply();

private:
    QByteArray reply_;
    std::thread thread_;
};

}  // namespace kaplo::test
