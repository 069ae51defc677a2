#pragma once

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kaplo::test {

// The resident memory of this process in bytes (VmRSS), or -1 when the kernel does not say.
inline qint64 residentMemoryBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// An HTTP server that answers every request with a body without end, as a radio stream does: a WAV
// file of silence whose header claims the largest length it can, so that a browser plays it. Each
// connection has a thread of its own that writes as fast as its client takes the bytes, and stops once
// one write has waited `stall` (the client takes no more), the client has closed, or it has written
// `limit` bytes. Plain POSIX sockets, so that no event loop of the test's stands between the writes.
class EndlessStreamServer {
public:
    explicit EndlessStreamServer(const char* address,
        std::chrono::milliseconds stall = std::chrono::seconds(2), qint64 limit = qint64(512) * 1024 * 1024)
        : stall_(stall)
        , limit_(limit)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in bound {};
        bound.sin_family = AF_INET;
        if (listener_ < 0 || ::inet_pton(AF_INET, address, &bound.sin_addr) != 1
            || ::bind(listener_, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0
            || ::listen(listener_, 64) != 0)
            return;
        socklen_t length = sizeof bound;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &length);
        port_ = ntohs(bound.sin_port);
        acceptor_ = std::thread([this] { acceptAll(); });
    }
    ~EndlessStreamServer()
    {
        stopping_ = true;
        if (acceptor_.joinable())
            acceptor_.join();
        {
            const std::lock_guard lock(mutex_);
            for (const int connection : connections_)
                ::shutdown(connection, SHUT_RDWR);
        }
        for (std::thread& writer : writers_)
            writer.join();
        for (const int connection : connections_)
            ::close(connection);
        if (listener_ >= 0)
            ::close(listener_);
    }
    EndlessStreamServer(const EndlessStreamServer&) = delete;
    EndlessStreamServer& operator=(const EndlessStreamServer&) = delete;

    [[nodiscard]] bool isListening() const { return port_ != 0; }
    [[nodiscard]] quint16 port() const { return port_; }
    // Body bytes written on all connections so far.
    [[nodiscard]] qint64 bytesSent() const { return bytesSent_; }
    [[nodiscard]] int streamsOpened() const { return opened_; }
    [[nodiscard]] int streamsEnded() const { return ended_; }
    [[nodiscard]] int streamsClosedByClient() const { return closedByClient_; }
    // Whether the streams that have opened have all ended, at least `count` of them.
    [[nodiscard]] bool allEnded(int count) const
    {
        const int opened = opened_;
        return opened >= count && ended_ == opened;
    }

private:
    void acceptAll()
    {
        while (!stopping_) {
            pollfd waiting { listener_, POLLIN, 0 };
            if (::poll(&waiting, 1, 100) <= 0)
                continue;
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (connection < 0)
                continue;
            ++opened_;
            const std::lock_guard lock(mutex_);
            connections_.push_back(connection);
            writers_.emplace_back([this, connection] {
                stream(connection);
                ++ended_;
            });
        }
    }

    // Reads the request head, then writes the endless body.
    void stream(int connection)
    {
        QByteArray head;
        while (!head.contains("\r\n\r\n") && head.size() < 64 * 1024) {
            pollfd readable { connection, POLLIN, 0 };
            if (::poll(&readable, 1, int(stall_.count())) <= 0)
                return;
            char bytes[4096];
            const ssize_t read = ::recv(connection, bytes, sizeof bytes, 0);
            if (read <= 0)
                return;
            head.append(bytes, read);
        }
        if (!writeAll(connection,
                "HTTP/1.1 200 OK\r\nContent-Type: audio/wav\r\nCache-Control: no-store\r\n\r\n"
                    + wavHeader()))
            return;
        const QByteArray chunk(64 * 1024, '\0');
        for (qint64 written = 0; written < limit_ && !stopping_;) {
            pollfd writable { connection, POLLOUT, 0 };
            const int ready = ::poll(&writable, 1, int(stall_.count()));
            if (ready == 0)
                return;  // the client takes no more
            const ssize_t sent = ::send(connection, chunk.constData(), chunk.size(), MSG_NOSIGNAL);
            if (sent < 0 && errno == EAGAIN)
                continue;
            if (ready < 0 || sent <= 0 || (writable.revents & (POLLERR | POLLHUP))) {
                ++closedByClient_;
                return;
            }
            written += sent;
            bytesSent_ += sent;
        }
    }

    // 16-bit stereo PCM at 44.1 kHz, of the largest length a header can say.
    static QByteArray wavHeader()
    {
        const auto little = [](quint32 value, int bytes) {
            QByteArray written;
            for (int at = 0; at < bytes; ++at)
                written += char((value >> (8 * at)) & 0xFF);
            return written;
        };
        return "RIFF" + little(0xFFFFFFFF, 4) + "WAVEfmt " + little(16, 4) + little(1, 2) + little(2, 2)
            + little(44100, 4) + little(44100 * 4, 4) + little(4, 2) + little(16, 2) + "data"
            + little(0xFFFFFFFF, 4);
    }

    static bool writeAll(int connection, QByteArrayView bytes)
    {
        return ::send(connection, bytes.data(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    }

    std::chrono::milliseconds stall_;
    qint64 limit_;
    int listener_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stopping_ = false;
    std::atomic<qint64> bytesSent_ = 0;
    std::atomic<int> opened_ = 0;
    std::atomic<int> ended_ = 0;
    std::atomic<int> closedByClient_ = 0;
    std::mutex mutex_;
    std::vector<int> connections_;
    std::vector<std::thread> writers_;
    std::thread acceptor_;
};

}  // namespace kaplo::test
