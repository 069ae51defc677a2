#pragma once

// One HTTP/1.1 connection to a server on loopback, written and read byte for byte with a blocking
// QTcpSocket on the test's thread: for requests no HTTP library sends (malformed, smuggled, half-sent)
// and for holding many event streams open at once.

#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTcpSocket>

#include <optional>

namespace kaplo::test {

class RawHttpConnection {
public:
    struct Response {
        int status = 0;  // 0: the connection closed, or nothing whole came in time
        QMap<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray body;  // by Content-Length; an event stream's body is left to readUntil()

        // The "error" text of a JSON body.
        [[nodiscard]] QString error() const
        {
            return QJsonDocument::fromJson(body).object().value(QStringLiteral("error")).toString();
        }
    };

    // Connects to 127.0.0.1:`port` from `from`, any address of 127.0.0.0/8, so that one test can play
    // clients at several addresses.
    explicit RawHttpConnection(quint16 port, const QHostAddress& from = QHostAddress(QHostAddress::LocalHost))
    {
        socket_.bind(from, 0);
        socket_.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
        connected_ = socket_.waitForConnected(timeoutMs);
    }

    [[nodiscard]] bool connected() const { return connected_; }

    void write(const QByteArray& bytes)
    {
        socket_.write(bytes);
        while (socket_.bytesToWrite() > 0 && socket_.waitForBytesWritten(timeoutMs)) { }
    }

    // A request with the usual header lines.
    static QByteArray request(const QByteArray& method, const QByteArray& target,
        const std::optional<QString>& token = std::nullopt, const QByteArray& body = {})
    {
        QByteArray text = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        if (token)
            text += "Authorization: Bearer " + token->toUtf8() + "\r\n";
        if (!body.isEmpty() || method == "POST" || method == "PUT")
            text += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size())
                + "\r\n";
        return text + "\r\n" + body;
    }

    // The next response's head, and its body when it gives a Content-Length.
    Response read()
    {
        Response response;
        if (!fill([&] { return received_.contains("\r\n\r\n"); }))
            return response;
        const qsizetype headEnd = received_.indexOf("\r\n\r\n");
        const QList<QByteArray> lines = received_.left(headEnd).split('\n');
        received_.remove(0, headEnd + 4);
        response.status = lines.first().split(' ').value(1).toInt();
        for (qsizetype index = 1; index < lines.size(); ++index) {
            const qsizetype colon = lines.at(index).indexOf(':');
            response.headers.insert(
                lines.at(index).left(colon).trimmed().toLower(), lines.at(index).mid(colon + 1).trimmed());
        }
        const qsizetype length = response.headers.value("content-length", "0").toLongLong();
        if (!fill([&] { return received_.size() >= length; }))
            return Response {};
        response.body = received_.left(length);
        received_.remove(0, length);
        return response;
    }

    // Reads until `text` came (in what followed the last response); false when the connection closed
    // or it did not come in time.
    bool readUntil(const QByteArray& text)
    {
        if (!fill([&] { return received_.contains(text); }))
            return false;
        received_.remove(0, received_.indexOf(text) + text.size());
        return true;
    }

    // True once the server has closed the connection; what it still sent is dropped.
    bool waitForClose()
    {
        fill([] { return false; });
        return socket_.state() == QAbstractSocket::UnconnectedState;
    }

    void close() { socket_.abort(); }

private:
    static constexpr int timeoutMs = 20'000;

    // Reads until `enough` holds; false when the connection closed or the time ran out first. (What an
    // event loop elsewhere on this thread read meanwhile waits in the socket's buffer, not the system's.)
    template <typename Enough> bool fill(Enough enough)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        while (true) {
            received_ += socket_.readAll();
            if (enough())
                return true;
            const qint64 left = timeoutMs - elapsed.elapsed();
            if (left <= 0 || !socket_.waitForReadyRead(static_cast<int>(left))) {
                received_ += socket_.readAll();
                return enough();
            }
        }
    }

    QTcpSocket socket_;
    bool connected_ = false;
    QByteArray received_;
};

}  // namespace kaplo::test
