#include "Networking/AddressCheckingProxy.h"

#include "Networking/LocalNetworkAddress.h"

#include <QDirIterator>
#include <QFile>
#include <QHostInfo>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <optional>

#include <unistd.h>

namespace kaplo {

namespace {

constexpr QByteArrayView headEnd = "\r\n\r\n";

// Hop-by-hop fields of the client's request: they concern the connection to the proxy, never the
// server.
bool isHopByHopField(QByteArrayView name)
{
    for (const QByteArrayView hop : { QByteArrayView("proxy-authorization"),
             QByteArrayView("proxy-connection"), QByteArrayView("connection"), QByteArrayView("keep-alive"),
             QByteArrayView("te"), QByteArrayView("trailer"), QByteArrayView("upgrade") }) {
        if (name.compare(hop, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// One request of a client as the proxy needs it.
struct ProxyRequest {
    bool tunnel = false;  // CONNECT
    QString host;  // without brackets
    quint16 port = 0;
    QByteArray forwardedHead;  // for a forwarded request: the head to send the server
    qint64 bodyBytes = 0;  // for a forwarded request: the body that follows the head
};

// "host:port" or "[v6]:port"; none when malformed.
std::optional<std::pair<QString, quint16>> splitAuthority(QByteArrayView authority, quint16 defaultPort)
{
    QByteArrayView host = authority;
    QByteArrayView port;
    if (authority.startsWith('[')) {
        const qsizetype close = authority.indexOf(']');
        if (close < 0)
            return std::nullopt;
        host = authority.sliced(1, close - 1);
        const QByteArrayView rest = authority.sliced(close + 1);
        if (!rest.isEmpty() && !rest.startsWith(':'))
            return std::nullopt;
        port = rest.isEmpty() ? QByteArrayView() : rest.sliced(1);
    } else if (const qsizetype colon = authority.lastIndexOf(':'); colon >= 0) {
        host = authority.first(colon);
        port = authority.sliced(colon + 1);
    }
    if (host.isEmpty())
        return std::nullopt;
    quint16 number = defaultPort;
    if (!port.isEmpty()) {
        bool ok = false;
        const uint parsed = port.toUInt(&ok);
        if (!ok || parsed == 0 || parsed > 65535)
            return std::nullopt;
        number = quint16(parsed);
    }
    return std::pair { QString::fromLatin1(host), number };
}

// Reads a whole request head (up to and with the blank line); none when the proxy cannot serve it.
std::optional<ProxyRequest> parseRequestHead(QByteArrayView head)
{
    QList<QByteArrayView> lines;
    for (qsizetype at = 0; at < head.size();) {
        const qsizetype end = head.indexOf("\r\n", at);
        if (end < 0 || end == at)
            break;
        lines.append(head.sliced(at, end - at));
        at = end + 2;
    }
    if (lines.isEmpty())
        return std::nullopt;
    const QList<QByteArray> requestLine = lines.first().toByteArray().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1."))
        return std::nullopt;
    ProxyRequest request;
    QByteArray fields;
    bool chunked = false;
    for (const QByteArrayView line : lines.sliced(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return std::nullopt;
        const QByteArrayView name = line.first(colon);
        const QByteArrayView value = line.sliced(colon + 1).trimmed();
        if (name.compare("content-length", Qt::CaseInsensitive) == 0)
            request.bodyBytes = value.toLongLong();
        else if (name.compare("transfer-encoding", Qt::CaseInsensitive) == 0)
            chunked = true;
        if (!isHopByHopField(name))
            fields += line.toByteArray() + "\r\n";
    }
    const QByteArray& method = requestLine[0];
    const QByteArray& target = requestLine[1];
    if (method == "CONNECT") {
        const auto authority = splitAuthority(target, 443);
        if (!authority)
            return std::nullopt;
        request.tunnel = true;
        std::tie(request.host, request.port) = *authority;
        return request;
    }
    // Only plain http is forwarded; a body the proxy cannot measure is refused.
    constexpr QByteArrayView httpPrefix = "http://";
    if (!target.startsWith(httpPrefix) || chunked || request.bodyBytes < 0)
        return std::nullopt;
    const QByteArrayView rest = QByteArrayView(target).sliced(httpPrefix.size());
    const qsizetype pathStart = rest.indexOf('/');
    const QByteArrayView authority = pathStart < 0 ? rest : rest.first(pathStart);
    if (authority.contains('@'))
        return std::nullopt;
    const auto split = splitAuthority(authority, 80);
    if (!split)
        return std::nullopt;
    std::tie(request.host, request.port) = *split;
    const QByteArray path = pathStart < 0 ? QByteArray("/") : rest.sliced(pathStart).toByteArray();
    request.forwardedHead
        = method + ' ' + path + ' ' + requestLine[2] + "\r\n" + fields + "Connection: close\r\n\r\n";
    return request;
}

// One client connection: its request, the decision, and then the bytes between it and the server.
class ProxyConnection final : public QObject {
public:
    ProxyConnection(QTcpSocket* client, QObject* parent)
        : QObject(parent)
        , client_(client)
    {
        client_->setParent(this);
        connect(client_, &QTcpSocket::readyRead, this, &ProxyConnection::readClient);
        connect(client_, &QTcpSocket::disconnected, this, &ProxyConnection::end);
        deadline_.setSingleShot(true);
        connect(&deadline_, &QTimer::timeout, this, [this] { refuse("504 Gateway Timeout"); });
        deadline_.start(AddressCheckingProxy::connectTimeoutMs);
        readClient();
    }

private:
    enum class Stage { readingHead, connecting, relaying, done };

    void readClient()
    {
        if (stage_ == Stage::relaying) {
            forwardClientBytes(client_->readAll());
            return;
        }
        if (stage_ != Stage::readingHead) {
            // Held until the server answers the connection.
            return;
        }
        pending_ += client_->readAll();
        const qsizetype end = pending_.indexOf(headEnd);
        if (end < 0) {
            if (pending_.size() > AddressCheckingProxy::largestRequestHeadBytes)
                refuse("431 Request Header Fields Too Large");
            return;
        }
        const std::optional<ProxyRequest> request = parseRequestHead(QByteArrayView(pending_).first(end + 4));
        pending_.remove(0, end + 4);
        if (!request) {
            refuse("400 Bad Request");
            return;
        }
        request_ = *request;
        stage_ = Stage::connecting;
        if (isLocalNetworkHost(request_.host)) {
            refuse("403 Forbidden");
            return;
        }
        QHostAddress literal;
        if (literal.setAddress(request_.host)) {
            connectTo({ literal });
            return;
        }
        QHostInfo::lookupHost(
            request_.host, this, [this](const QHostInfo& info) { connectTo(info.addresses()); });
    }

    // Connects to the first address outside the user's network, and to nothing when there is none.
    void connectTo(const QList<QHostAddress>& addresses)
    {
        if (stage_ != Stage::connecting)
            return;
        const auto outside = std::find_if_not(addresses.cbegin(), addresses.cend(),
            [](const QHostAddress& address) { return isLocalNetworkAddress(address); });
        if (outside == addresses.cend()) {
            refuse(addresses.isEmpty() ? "502 Bad Gateway" : "403 Forbidden");
            return;
        }
        server_ = new QTcpSocket(this);
        connect(server_, &QTcpSocket::connected, this, &ProxyConnection::serverConnected);
        connect(server_, &QTcpSocket::readyRead, this, [this] { client_->write(server_->readAll()); });
        connect(server_, &QTcpSocket::disconnected, this, &ProxyConnection::end);
        connect(server_, &QTcpSocket::errorOccurred, this, [this] {
            if (stage_ == Stage::connecting)
                refuse("502 Bad Gateway");
            else
                end();
        });
        server_->connectToHost(*outside, request_.port);
    }

    void serverConnected()
    {
        deadline_.stop();
        stage_ = Stage::relaying;
        if (request_.tunnel)
            client_->write("HTTP/1.1 200 Connection Established\r\n\r\n");
        else
            server_->write(request_.forwardedHead);
        forwardClientBytes(std::exchange(pending_, {}) + client_->readAll());
    }

    // A tunnel carries every byte; a forwarded request only its own body, so that a second request on
    // the same connection never reaches this server unjudged.
    void forwardClientBytes(const QByteArray& bytes)
    {
        if (request_.tunnel) {
            server_->write(bytes);
            return;
        }
        const qint64 owed = std::min<qint64>(request_.bodyBytes, bytes.size());
        server_->write(bytes.first(owed));
        request_.bodyBytes -= owed;
    }

    void refuse(const QByteArray& status)
    {
        if (stage_ == Stage::done || stage_ == Stage::relaying)
            return;
        client_->write("HTTP/1.1 " + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        end();
    }

    void end()
    {
        if (std::exchange(stage_, Stage::done) == Stage::done)
            return;
        deadline_.stop();
        if (server_) {
            client_->write(server_->readAll());
            server_->disconnectFromHost();
        }
        client_->disconnectFromHost();
        // Gone once both sockets have written what they hold: deleting a socket drops its unsent bytes.
        for (QTcpSocket* socket : { client_, server_ }) {
            if (socket)
                connect(socket, &QAbstractSocket::stateChanged, this, &ProxyConnection::deleteWhenClosed);
        }
        QTimer::singleShot(AddressCheckingProxy::connectTimeoutMs, this, &QObject::deleteLater);
        deleteWhenClosed();
    }

    void deleteWhenClosed()
    {
        const auto closed = [](const QTcpSocket* socket) {
            return !socket || socket->state() == QAbstractSocket::UnconnectedState;
        };
        if (closed(client_) && closed(server_))
            deleteLater();
    }

    QTcpSocket* client_;
    QTcpSocket* server_ = nullptr;
    QByteArray pending_;
    ProxyRequest request_;
    Stage stage_ = Stage::readingHead;
    QTimer deadline_;
};

}  // namespace

AddressCheckingProxy::AddressCheckingProxy(ClientCheck isServedClient, QObject* parent)
    : QObject(parent)
    , isServedClient_(std::move(isServedClient))
{
    QObject::connect(&server_, &QTcpServer::newConnection, this, &AddressCheckingProxy::acceptAll);
}

bool AddressCheckingProxy::listen()
{
    return server_.listen(QHostAddress::LocalHost, 0);
}

void AddressCheckingProxy::acceptAll()
{
    while (QTcpSocket* client = server_.nextPendingConnection()) {
        if (isServedClient_(*client)) {
            new ProxyConnection(client, this);
        } else {
            client->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            client->disconnectFromHost();
            QObject::connect(client, &QAbstractSocket::disconnected, client, &QObject::deleteLater);
        }
    }
}

namespace {

// The inode of the socket that is the given local end of a TCP connection over 127.0.0.1, from the
// kernel's table; 0 when the connection is not there.
quint64 loopbackSocketInode(quint16 localPort, quint16 remotePort)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return 0;
    // The table writes an IPv4 address as its 32 bits in host order, in hexadecimal.
    const QByteArray local = "0100007F:" + QByteArray::number(localPort, 16).toUpper().rightJustified(4, '0');
    const QByteArray remote
        = "0100007F:" + QByteArray::number(remotePort, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 9 && fields[1] == local && fields[2] == remote)
            return fields[9].toULongLong();
    }
    return 0;
}

}  // namespace

bool isPeerInThisProcess(const QAbstractSocket& socket)
{
    if (socket.peerAddress() != QHostAddress(QHostAddress::LocalHost))
        return false;
    const quint64 inode = loopbackSocketInode(socket.peerPort(), socket.localPort());
    if (inode == 0)
        return false;
    const QByteArray wanted = "socket:[" + QByteArray::number(inode) + ']';
    QDirIterator descriptors(QStringLiteral("/proc/self/fd"), QDir::System | QDir::Files);
    while (descriptors.hasNext()) {
        // Read as written: the target names no file, which QFile would make into a path.
        char target[64] {};
        const ssize_t length
            = ::readlink(QFile::encodeName(descriptors.next()).constData(), target, sizeof target);
        if (length > 0 && QByteArrayView(target, length) == wanted)
            return true;
    }
    return false;
}

}  // namespace kaplo
