#include "support/LocalHttpServer.h"

#include <QHash>
#include <QHostAddress>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace kaplo::test {

bool RecordedHttpRequest::hasHeader(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray RecordedHttpRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QJsonObject RecordedHttpRequest::jsonObject() const
{
    return QJsonDocument::fromJson(body).object();
}

ScriptedHttpResponse ScriptedHttpResponse::json(int status, const QByteArray& body)
{
    return { status, body, { { "Content-Type", "application/json" } }, false };
}

ScriptedHttpResponse ScriptedHttpResponse::eventStream(int status)
{
    return { status, {}, { { "Content-Type", "text/event-stream" } }, true };
}

namespace {

struct ParsedRequest {
    RecordedHttpRequest request;
    qsizetype consumedBytes = 0;
};

// Reads one complete request from the front of `buffer`, or nothing while it is still incomplete.
std::optional<ParsedRequest> takeRequest(const QByteArray& buffer)
{
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return std::nullopt;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    ParsedRequest parsed;
    parsed.request.method = requestLine.value(0);
    parsed.request.target = requestLine.value(1);
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        // The value keeps any trailing blank so that a test can see exactly what the client wrote.
        const QByteArray name = line.left(colon);
        QByteArray value = line.mid(colon + 1);
        while (value.startsWith(' ') || value.startsWith('\t'))
            value.remove(0, 1);
        parsed.request.headers.append({ name, value });
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            contentLength = value.toLongLong();
    }
    const qsizetype bodyStart = headEnd + 4;
    if (buffer.size() - bodyStart < contentLength)
        return std::nullopt;
    parsed.request.body = buffer.mid(bodyStart, contentLength);
    parsed.consumedBytes = bodyStart + contentLength;
    return parsed;
}

QByteArray responseHead(const ScriptedHttpResponse& response, bool keepAlive)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status)
        + (response.status == 200 ? " OK" : " Scripted") + "\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    if (response.streamed)
        head += "Transfer-Encoding: chunked\r\n";
    else
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += keepAlive && !response.streamed ? "\r\n" : "Connection: close\r\n\r\n";
    return head;
}

}  // namespace

// Lives on the server thread: owns the listening socket and every connection. The state that the
// test's thread reads is kept under `mutex`.
class LocalHttpServer::Worker : public QObject {
public:
    struct Stream {
        QPointer<QTcpSocket> socket;
        bool closedByClient = false;
    };

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    QList<RecordedHttpRequest> requests;
    std::deque<ScriptedHttpResponse> queued;
    QHash<QByteArray, ScriptedHttpResponse> routes;
    ScriptedHttpResponse defaultResponse
        = ScriptedHttpResponse::json(404, R"({"error":"no scripted reply"})");
    QList<Stream> streams;
    quint16 port = 0;
    bool listening = false;
    bool keepAlive = false;

    void start(const QHostAddress& address)
    {
        server_ = new QTcpServer(this);
        listening = server_->listen(address, 0);
        port = server_->serverPort();
        QObject::connect(server_, &QTcpServer::newConnection, this, [this] { acceptConnections(); });
    }

    void stop()
    {
        for (QTcpSocket* socket : buffers_.keys())
            socket->abort();
        delete server_;
        server_ = nullptr;
        qDeleteAll(findChildren<QTcpSocket*>());
        buffers_.clear();
    }

    enum class AfterWrite { keepOpen, close, abort };

    void write(int stream, const QByteArray& bytes, AfterWrite after)
    {
        QTcpSocket* socket = nullptr;
        {
            std::lock_guard lock(mutex);
            socket = streams.value(stream).socket;
        }
        if (socket == nullptr)
            return;
        if (after == AfterWrite::abort) {
            socket->abort();
            return;
        }
        socket->write(bytes);
        socket->flush();
        if (after == AfterWrite::close)
            socket->disconnectFromHost();
    }

private:
    QTcpServer* server_ = nullptr;
    QHash<QTcpSocket*, QByteArray> buffers_;
    QHash<QTcpSocket*, int> connectionNumbers_;
    int connectionsAccepted_ = 0;

    void acceptConnections()
    {
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            socket->setParent(this);
            buffers_.insert(socket, {});
            connectionNumbers_.insert(socket, connectionsAccepted_++);
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] { forget(socket); });
        }
    }

    void forget(QTcpSocket* socket)
    {
        buffers_.remove(socket);
        connectionNumbers_.remove(socket);
        {
            std::lock_guard lock(mutex);
            for (Stream& stream : streams) {
                if (stream.socket == socket)
                    stream.closedByClient = true;
            }
        }
        changed.notify_all();
        socket->deleteLater();
    }

    void readFrom(QTcpSocket* socket)
    {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        while (std::optional<ParsedRequest> parsed = takeRequest(buffer)) {
            buffer.remove(0, parsed->consumedBytes);
            parsed->request.connection = connectionNumbers_.value(socket);
            answer(socket, parsed->request);
        }
    }

    void answer(QTcpSocket* socket, const RecordedHttpRequest& request)
    {
        ScriptedHttpResponse response;
        bool keepOpen = false;
        {
            std::lock_guard lock(mutex);
            keepOpen = keepAlive;
            requests.append(request);
            if (const auto route = routes.constFind(request.method + ' ' + request.target);
                route != routes.cend()) {
                response = *route;
            } else if (queued.empty()) {
                response = defaultResponse;
            } else {
                response = queued.front();
                queued.pop_front();
            }
        }
        socket->write(responseHead(response, keepOpen));
        if (response.streamed) {
            socket->flush();
            std::lock_guard lock(mutex);
            streams.append({ socket, false });
        } else {
            socket->write(response.body);
            if (!keepOpen)
                socket->disconnectFromHost();
        }
        changed.notify_all();
    }
};

LocalHttpServer::LocalHttpServer(const QHostAddress& address)
    : address_(address)
    , thread_(std::make_unique<QThread>())
    , worker_(new Worker)
{
    worker_->moveToThread(thread_.get());
    thread_->start();
    QMetaObject::invokeMethod(
        worker_, [this] { worker_->start(address_); }, Qt::BlockingQueuedConnection);
}

bool LocalHttpServer::isListening() const
{
    return worker_->listening;
}

LocalHttpServer::~LocalHttpServer()
{
    QMetaObject::invokeMethod(
        worker_, [this] { worker_->stop(); }, Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
    delete worker_;
}

quint16 LocalHttpServer::port() const
{
    return worker_->port;
}

QString LocalHttpServer::url() const
{
    return QStringLiteral("http://%1:%2").arg(address_.toString()).arg(port());
}

void LocalHttpServer::enqueue(const ScriptedHttpResponse& response)
{
    std::lock_guard lock(worker_->mutex);
    worker_->queued.push_back(response);
}

void LocalHttpServer::route(
    const QByteArray& method, const QByteArray& target, const ScriptedHttpResponse& response)
{
    std::lock_guard lock(worker_->mutex);
    worker_->routes.insert(method + ' ' + target, response);
}

void LocalHttpServer::setDefaultResponse(const ScriptedHttpResponse& response)
{
    std::lock_guard lock(worker_->mutex);
    worker_->defaultResponse = response;
}

void LocalHttpServer::setKeepAlive(bool keepAlive)
{
    std::lock_guard lock(worker_->mutex);
    worker_->keepAlive = keepAlive;
}

QList<RecordedHttpRequest> LocalHttpServer::requests() const
{
    std::lock_guard lock(worker_->mutex);
    return worker_->requests;
}

RecordedHttpRequest LocalHttpServer::lastRequest() const
{
    std::lock_guard lock(worker_->mutex);
    return worker_->requests.isEmpty() ? RecordedHttpRequest {} : worker_->requests.last();
}

bool LocalHttpServer::waitForRequests(qsizetype count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(worker_->mutex);
    return worker_->changed.wait_for(lock, timeout, [&] { return worker_->requests.size() >= count; });
}

bool LocalHttpServer::waitForStreams(int count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(worker_->mutex);
    return worker_->changed.wait_for(lock, timeout, [&] { return worker_->streams.size() >= count; });
}

bool LocalHttpServer::waitForStreamClosedByClient(int stream, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(worker_->mutex);
    return worker_->changed.wait_for(lock, timeout,
        [&] { return stream < worker_->streams.size() && worker_->streams[stream].closedByClient; });
}

void LocalHttpServer::sendChunk(int stream, const QByteArray& data)
{
    const QByteArray chunk = QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
    QMetaObject::invokeMethod(
        worker_, [=, this] { worker_->write(stream, chunk, Worker::AfterWrite::keepOpen); },
        Qt::BlockingQueuedConnection);
}

void LocalHttpServer::sendRaw(int stream, const QByteArray& bytes)
{
    QMetaObject::invokeMethod(
        worker_, [=, this] { worker_->write(stream, bytes, Worker::AfterWrite::keepOpen); },
        Qt::BlockingQueuedConnection);
}

void LocalHttpServer::finishStream(int stream)
{
    QMetaObject::invokeMethod(
        worker_, [=, this] { worker_->write(stream, "0\r\n\r\n", Worker::AfterWrite::close); },
        Qt::BlockingQueuedConnection);
}

void LocalHttpServer::dropStream(int stream)
{
    QMetaObject::invokeMethod(
        worker_, [=, this] { worker_->write(stream, {}, Worker::AfterWrite::abort); },
        Qt::BlockingQueuedConnection);
}

}  // namespace kaplo::test
