#include "Networking/AddressCheckingProxy.h"

#include "Networking/LocalNetworkAddress.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QHostInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTimer>

#include <array>
#include <atomic>
#include <mutex>
#include <optional>

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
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
    QByteArray credential;  // the password of its Basic proxy authorization, else empty
};

// The password of a Basic authorization value ("Basic base64(user:password)"), else empty.
QByteArray basicPassword(QByteArrayView value)
{
    constexpr QByteArrayView scheme = "basic ";
    if (value.size() <= scheme.size() || value.first(scheme.size()).compare(scheme, Qt::CaseInsensitive) != 0)
        return {};
    const auto decoded = QByteArray::fromBase64Encoding(
        value.sliced(scheme.size()).trimmed().toByteArray(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    const qsizetype colon = decoded.decoded.indexOf(':');
    return colon < 0 ? QByteArray() : decoded.decoded.sliced(colon + 1);
}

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
        else if (name.compare("proxy-authorization", Qt::CaseInsensitive) == 0)
            request.credential = basicPassword(value);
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

// What the loads under one allowance may still fetch.
struct Allowance {
    std::atomic<qint64> remainingBytes;

    // Takes the bytes from what remains; false, taking nothing, when fewer remain.
    bool take(qint64 bytes)
    {
        qint64 remaining = remainingBytes.load();
        while (remaining >= bytes) {
            if (remainingBytes.compare_exchange_weak(remaining, remaining - bytes))
                return true;
        }
        return false;
    }
};

}  // namespace

// The open allowances by credential, shared by the proxy's thread and whoever opens and closes them.
class ProxyAllowances {
public:
    QByteArray open(qint64 bytes)
    {
        const QByteArray credential = randomCredential();
        auto allowance = std::make_shared<Allowance>();
        allowance->remainingBytes = bytes;
        const std::lock_guard lock(mutex_);
        byCredential_.insert(credential, std::move(allowance));
        return credential;
    }

    void expect(const QByteArray& credential, const QString& host, quint16 port)
    {
        const std::lock_guard lock(mutex_);
        if (byCredential_.contains(credential))
            credentialByOrigin_.insert(origin(host, port), credential);
    }

    void close(const QByteArray& credential)
    {
        const std::lock_guard lock(mutex_);
        byCredential_.remove(credential);
        credentialByOrigin_.removeIf([&](const auto& entry) { return entry.value() == credential; });
    }

    // The allowance a request counts against: the one it names, else the one that expects its origin.
    [[nodiscard]] std::shared_ptr<Allowance> find(
        const QByteArray& credential, const QString& host, quint16 port) const
    {
        const std::lock_guard lock(mutex_);
        return byCredential_.value(
            credential.isEmpty() ? credentialByOrigin_.value(origin(host, port)) : credential);
    }

private:
    static QByteArray randomCredential()
    {
        std::array<quint32, 4> words {};
        QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
        return QByteArray(reinterpret_cast<const char*>(words.data()), sizeof words).toHex();
    }

    static QString origin(const QString& host, quint16 port)
    {
        return host.toLower() + u':' + QString::number(port);
    }

    mutable std::mutex mutex_;
    QHash<QByteArray, std::shared_ptr<Allowance>> byCredential_;
    QHash<QString, QByteArray> credentialByOrigin_;
};

namespace {

// One client connection: its request, the decision, and then the bytes between it and the server.
class ProxyConnection final : public QObject {
public:
    ProxyConnection(QTcpSocket* client, std::shared_ptr<ProxyAllowances> allowances, QObject* parent)
        : QObject(parent)
        , client_(client)
        , allowances_(std::move(allowances))
    {
        client_->setParent(this);
        client_->setReadBufferSize(AddressCheckingProxy::relayBufferBytes);
        connect(client_, &QTcpSocket::readyRead, this, &ProxyConnection::readClient);
        connect(client_, &QTcpSocket::bytesWritten, this, &ProxyConnection::relayFromServer);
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
            relayFromClient();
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
        allowance_ = allowances_->find(request_.credential, request_.host, request_.port);
        if (!allowance_ || allowance_->remainingBytes <= 0 || isLocalNetworkHost(request_.host)) {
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
        server_->setReadBufferSize(AddressCheckingProxy::relayBufferBytes);
        connect(server_, &QTcpSocket::connected, this, &ProxyConnection::serverConnected);
        connect(server_, &QTcpSocket::readyRead, this, &ProxyConnection::relayFromServer);
        connect(server_, &QTcpSocket::bytesWritten, this, &ProxyConnection::relayFromClient);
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
        // What came after the head: no more than the head's bound, as the client's buffer held the rest.
        forwardClientBytes(std::exchange(pending_, {}));
        relayFromClient();
    }

    // Each direction moves bytes while the receiving side holds less than the bound; the rest waits
    // in the sending socket, whose own bound stops it reading until the receiver has written.
    void relayFromClient()
    {
        if (stage_ != Stage::relaying)
            return;
        while (
            client_->bytesAvailable() > 0 && server_->bytesToWrite() < AddressCheckingProxy::relayBufferBytes)
            forwardClientBytes(
                client_->read(AddressCheckingProxy::relayBufferBytes - server_->bytesToWrite()));
    }

    void relayFromServer()
    {
        if (stage_ != Stage::relaying)
            return;
        while (server_->bytesAvailable() > 0
            && client_->bytesToWrite() < AddressCheckingProxy::relayBufferBytes) {
            if (!passServerBytes(
                    server_->read(AddressCheckingProxy::relayBufferBytes - client_->bytesToWrite())))
                return;
        }
    }

    // Passes bytes of the server on to the client, out of the allowance; a load that would take more
    // than remains ends here, and neither side gets another byte. Says whether the load goes on.
    bool passServerBytes(const QByteArray& bytes)
    {
        if (!allowance_->take(bytes.size())) {
            allowance_->remainingBytes = 0;
            stage_ = Stage::done;
            deadline_.stop();
            server_->abort();
            client_->abort();
            deleteLater();
            return false;
        }
        client_->write(bytes);
        return true;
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
        const Stage ended = std::exchange(stage_, Stage::done);
        if (ended == Stage::done)
            return;
        deadline_.stop();
        if (server_) {
            // What the server sent before it closed, no more than its socket's bound.
            if (ended == Stage::relaying && server_->bytesAvailable() > 0) {
                const QByteArray last = server_->readAll();
                if (allowance_->take(last.size()))
                    client_->write(last);
            }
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
    std::shared_ptr<ProxyAllowances> allowances_;
    std::shared_ptr<Allowance> allowance_;
    QByteArray pending_;
    ProxyRequest request_;
    Stage stage_ = Stage::readingHead;
    QTimer deadline_;
};

}  // namespace

AddressCheckingProxy::AddressCheckingProxy(ClientCheck isServedClient, QObject* parent)
    : QObject(parent)
    , isServedClient_(std::move(isServedClient))
    , allowances_(std::make_shared<ProxyAllowances>())
{
    QObject::connect(&server_, &QTcpServer::newConnection, this, &AddressCheckingProxy::acceptAll);
}

AddressCheckingProxy::~AddressCheckingProxy() = default;

bool AddressCheckingProxy::listen()
{
    server_.setListenBacklogSize(listenBacklog);
    return server_.listen(QHostAddress::LocalHost, 0);
}

QByteArray AddressCheckingProxy::openAllowance(qint64 bytes)
{
    return allowances_->open(bytes);
}

void AddressCheckingProxy::expectLoads(const QByteArray& credential, const QString& host, quint16 port)
{
    allowances_->expect(credential, host, port);
}

void AddressCheckingProxy::closeAllowance(const QByteArray& credential)
{
    allowances_->close(credential);
}

void AddressCheckingProxy::acceptAll()
{
    while (QTcpSocket* client = server_.nextPendingConnection()) {
        if (isServedClient_(*client)) {
            new ProxyConnection(client, allowances_, this);
        } else {
            client->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            client->disconnectFromHost();
            QObject::connect(client, &QAbstractSocket::disconnected, client, &QObject::deleteLater);
        }
    }
}

namespace {

// The inode of the socket that is the given local end of a TCP connection over 127.0.0.1; 0 when the
// connection is not there. The kernel is asked for that one connection (sock_diag), so that the answer
// costs the same however many sockets the machine holds.
quint64 loopbackSocketInode(quint16 localPort, quint16 remotePort)
{
    const int diag = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (diag < 0)
        return 0;
    const auto closeDiag = qScopeGuard([diag] { ::close(diag); });
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } question {};
    question.header.nlmsg_len = sizeof question;
    question.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    question.header.nlmsg_flags = NLM_F_REQUEST;
    question.request.sdiag_family = AF_INET;
    question.request.sdiag_protocol = IPPROTO_TCP;
    question.request.idiag_states = ~0U;
    question.request.id.idiag_sport = htons(localPort);
    question.request.id.idiag_dport = htons(remotePort);
    question.request.id.idiag_src[0] = htonl(INADDR_LOOPBACK);
    question.request.id.idiag_dst[0] = htonl(INADDR_LOOPBACK);
    question.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    question.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    sockaddr_nl kernel {};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(
            diag, &question, sizeof question, 0, reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel)
        < 0)
        return 0;
    // The kernel answers a question about one socket before sendto returns.
    alignas(nlmsghdr) char answer[1024];
    const ssize_t length = ::recv(diag, answer, sizeof answer, MSG_DONTWAIT);
    const auto* header = reinterpret_cast<const nlmsghdr*>(answer);
    if (length < 0 || !NLMSG_OK(header, static_cast<quint32>(length))
        || header->nlmsg_type != SOCK_DIAG_BY_FAMILY
        || header->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
        return 0;
    return static_cast<const inet_diag_msg*>(NLMSG_DATA(header))->idiag_inode;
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
