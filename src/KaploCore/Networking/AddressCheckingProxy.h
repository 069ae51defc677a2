#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>

#include <functional>
#include <memory>

namespace kaplo {

class ProxyAllowances;

// An HTTP proxy on 127.0.0.1 that carries a client's requests only to addresses outside the user's own
// machine and network (isLocalNetworkAddress). It resolves each host itself and connects to exactly the
// address it judged, so that a name whose answer changes between a check and the connection, a name
// that resolves to this machine, or a redirect to such a name reaches nothing. "CONNECT host:port"
// (https) becomes a tunnel of bytes; a request in absolute form ("GET http://host/path") is forwarded,
// one per connection. Only clients that pass the proxy's check are served, so that other programs on
// the machine cannot use it.
//
// Every request counts against an allowance, the bytes its loads may fetch from servers in all: the one
// its Basic proxy authorization names by credential (as password), else the one that last said it
// expects loads from the request's host and port. A request of no allowance, or of one that is closed or
// spent, is refused, and a load that would take its allowance past the end is cut off there. Between a client
// and a server each side holds at most relayBufferBytes for the other and reads no more until they are
// written, so that a slow reader of an endless stream keeps the proxy small and the server waits.
//
// Thread: lives and works on the thread it was made on, which must run an event loop; the allowances
// may be opened and closed on any thread.
class AddressCheckingProxy final : public QObject {
public:
    // A request head longer than this is refused: the proxy holds it whole before deciding.
    static constexpr qsizetype largestRequestHeadBytes = 32 * 1024;
    // Resolving a host and connecting to it may take this long before the client is told no.
    static constexpr int connectTimeoutMs = 20'000;
    // What one side of a relay holds for the other at most.
    static constexpr qint64 relayBufferBytes = 64 * 1024;
    // Connections the system may hold for the proxy before it accepts them: enough that other programs
    // connecting in a loop (and refused) leave room for the proxy's own client.
    static constexpr int listenBacklog = 4096;

    // Tells whether a newly connected client may use the proxy.
    using ClientCheck = std::function<bool(const QAbstractSocket& client)>;

    explicit AddressCheckingProxy(ClientCheck isServedClient, QObject* parent = nullptr);
    ~AddressCheckingProxy() override;

    // Listens on an ephemeral port of 127.0.0.1; false when no port could be had.
    [[nodiscard]] bool listen();
    [[nodiscard]] quint16 port() const { return server_.serverPort(); }

    // Opens an allowance of `bytes` and returns its credential, the password of the proxy
    // authorization that requests under it carry (their user name is not read).
    [[nodiscard]] QByteArray openAllowance(qint64 bytes);
    // Counts later requests to the host and port against the allowance, until another expects them.
    void expectLoads(const QByteArray& credential, const QString& host, quint16 port);
    // Refuses every later request under the allowance.
    void closeAllowance(const QByteArray& credential);

private:
    void acceptAll();

    QTcpServer server_ { this };  // a child, so that it moves with the proxy to its thread
    ClientCheck isServedClient_;
    std::shared_ptr<ProxyAllowances> allowances_;
};

// Whether the peer of a connection to 127.0.0.1 is a socket of this very process (Linux: the kernel's
// record of that one connection and the process's own descriptors), so that a proxy serves this
// program alone.
[[nodiscard]] bool isPeerInThisProcess(const QAbstractSocket& socket);

}  // namespace kaplo
