#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>

#include <functional>

namespace kaplo {

// An HTTP proxy on 127.0.0.1 that carries a client's requests only to addresses outside the user's own
// machine and network (isLocalNetworkAddress). It resolves each host itself and connects to exactly the
// address it judged, so that a name whose answer changes between a check and the connection, a name
// that resolves to this machine, or a redirect to such a name reaches nothing. "CONNECT host:port"
// (https) becomes a tunnel of bytes; a request in absolute form ("GET http://host/path") is forwarded,
// one per connection. Only clients that pass the proxy's check are served, so that other programs on
// the machine cannot use it.
//
// Thread: lives and works on the thread it was made on, which must run an event loop.
class AddressCheckingProxy final : public QObject {
public:
    // A request head longer than this is refused: the proxy holds it whole before deciding.
    static constexpr qsizetype largestRequestHeadBytes = 32 * 1024;
    // Resolving a host and connecting to it may take this long before the client is told no.
    static constexpr int connectTimeoutMs = 20'000;

    // Tells whether a newly connected client may use the proxy.
    using ClientCheck = std::function<bool(const QAbstractSocket& client)>;

    explicit AddressCheckingProxy(ClientCheck isServedClient, QObject* parent = nullptr);

    // Listens on an ephemeral port of 127.0.0.1; false when no port could be had.
    [[nodiscard]] bool listen();
    [[nodiscard]] quint16 port() const { return server_.serverPort(); }

private:
    void acceptAll();

    QTcpServer server_ { this };  // a child, so that it moves with the proxy to its thread
    ClientCheck isServedClient_;
};

// Whether the peer of a connection to 127.0.0.1 is a socket of this very process (Linux: the kernel's
// table of connections and the process's own descriptors), so that a proxy serves this program alone.
[[nodiscard]] bool isPeerInThisProcess(const QAbstractSocket& socket);

}  // namespace kaplo
