#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <chrono>
#include <memory>
#include <utility>

class QThread;

namespace kaplo::test {

using HttpHeaderList = QList<std::pair<QByteArray, QByteArray>>;

// One request as it reached the server: the method, the request target exactly as it stood on the
// request line (percent escapes untouched), the header lines in order, the body bytes and the number of
// the connection it came on (from 0, in the order the server accepted them).
struct RecordedHttpRequest {
    QByteArray method;
    QByteArray target;
    HttpHeaderList headers;
    QByteArray body;
    int connection = -1;

    // Header names compare without regard to letter case, as HTTP defines them.
    [[nodiscard]] bool hasHeader(const QByteArray& name) const;
    [[nodiscard]] QByteArray header(const QByteArray& name) const;
    // The body read as one JSON object; an empty object when the body is not one.
    [[nodiscard]] QJsonObject jsonObject() const;
};

// What the server answers to one request. A streamed reply sends its head with chunked transfer
// encoding and then stays open: the test writes its chunks and ends or drops it (see the stream calls
// of LocalHttpServer). Every other reply is sent whole and its connection is closed, unless the server
// keeps connections alive.
struct ScriptedHttpResponse {
    int status = 200;
    QByteArray body;
    HttpHeaderList headers;
    bool streamed = false;

    static ScriptedHttpResponse json(int status, const QByteArray& body);
    static ScriptedHttpResponse eventStream(int status = 200);
};

// An HTTP/1.1 server on 127.0.0.1 (or another address of this machine) and a free port, running on a thread
// of its own so that a client under test may block the test's thread while it waits for a reply. It records
// every request and answers with its route's reply, else with the scripted replies in the order they were
// queued; when none is queued it answers with the default reply (404 unless changed).
class LocalHttpServer {
public:
    explicit LocalHttpServer(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost));
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // False when the address could not be bound (it is not one of this machine's).
    [[nodiscard]] bool isListening() const;
    [[nodiscard]] quint16 port() const;
    // "http://", the address (127.0.0.1 unless another was given), ":" and the port, with no trailing "/".
    [[nodiscard]] QString url() const;

    void enqueue(const ScriptedHttpResponse& response);
    // Answers every request with this method and exact target with `response`, ahead of the queue, until
    // routed anew; for a client that asks several places at once.
    void route(const QByteArray& method, const QByteArray& target, const ScriptedHttpResponse& response);
    void setDefaultResponse(const ScriptedHttpResponse& response);
    // Whole replies leave their connection open for the client's next request, as most web servers do.
    void setKeepAlive(bool keepAlive);

    [[nodiscard]] QList<RecordedHttpRequest> requests() const;
    [[nodiscard]] RecordedHttpRequest lastRequest() const;
    // True once at least `count` requests have arrived, false when the time ran out first.
    bool waitForRequests(qsizetype count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // Streamed replies are numbered from 0 in the order they were opened.
    bool waitForStreams(int count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    void sendChunk(int stream, const QByteArray& data);
    // Writes bytes as they are, outside the chunk framing (to break the framing on purpose).
    void sendRaw(int stream, const QByteArray& bytes);
    // Sends the last chunk, so that the body ends normally, and closes the connection.
    void finishStream(int stream);
    // Closes the connection in the middle of the body.
    void dropStream(int stream);
    // True once the client has closed the stream's connection.
    bool waitForStreamClosedByClient(
        int stream, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

private:
    class Worker;
    QHostAddress address_;
    std::unique_ptr<QThread> thread_;
    Worker* worker_ = nullptr;
};

}  // namespace kaplo::test
