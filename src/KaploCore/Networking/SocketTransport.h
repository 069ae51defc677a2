#pragma once

#include "Models/AccountModels.h"
#include "Models/MailError.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QSslCertificate>
#include <QString>

#include <functional>
#include <memory>

namespace kaplo {

class BlockingSocket;

// Failures of the byte stream under IMAP and SMTP. The platform's own errors never leave a transport:
// each becomes one of these cases, with the platform's text as the detail where it has one.
class SocketTransportError final : public MailErrorFamily<SocketTransportError> {
public:
    enum class Code {
        connectionFailed,
        tlsUpgradeFailed,
        timedOut,
        notConnected,
        invalidHostOrPort,
    };

    static SocketTransportError connectionFailed(const QString& detail)
    {
        return { Code::connectionFailed, detail };
    }
    static SocketTransportError tlsUpgradeFailed(const QString& detail)
    {
        return { Code::tlsUpgradeFailed, detail };
    }
    // `waitingFor` names what was awaited, e.g. "waiting for server data".
    static SocketTransportError timedOut(const QString& waitingFor) { return { Code::timedOut, waitingFor }; }
    static SocketTransportError notConnected() { return { Code::notConnected, {} }; }
    static SocketTransportError invalidHostOrPort() { return { Code::invalidHostOrPort, {} }; }

    [[nodiscard]] Code code() const { return code_; }
    // The case's text payload; empty for the cases that carry none.
    [[nodiscard]] const QString& detail() const { return detail_; }
    [[nodiscard]] QString userMessage() const override;
    [[nodiscard]] MailRecovery recovery() const override;

    bool operator==(const SocketTransportError& other) const
    {
        return code_ == other.code_ && detail_ == other.detail_;
    }

private:
    SocketTransportError(Code code, QString detail)
        : code_(code)
        , detail_(std::move(detail))
    {
    }

    Code code_;
    QString detail_;
};

// The byte stream under the IMAP session and the SMTP client. A transport serves one connection:
// connect once, send and receive, perhaps upgrade to TLS once, close. Every operation blocks the calling
// thread; all of them must run on the thread that called connect() (the socket belongs to it).
// One operation at a time: the protocol sessions above are used by one thread at a time.
class SocketTransport {
public:
    virtual ~SocketTransport() = default;

    // Opens the connection (and, where the transport starts with TLS, completes the handshake) within
    // the time-out. Throws SocketTransportError.
    virtual void connect(double timeoutSeconds) = 0;
    // Returns when every byte has been handed to the network. Throws SocketTransportError.
    virtual void send(const QByteArray& bytes) = 0;
    // Returns between 1 and maxLength bytes as soon as any are available. Throws SocketTransportError.
    virtual QByteArray receive(qsizetype maxLength, double timeoutSeconds) = 0;
    // Receives as receive() does, into the caller's `buffer` of `maxLength` bytes, and returns how many
    // bytes arrived. The transports here read straight into it; the default copies what receive() gives.
    virtual qsizetype receiveInto(char* buffer, qsizetype maxLength, double timeoutSeconds);
    // Switches the open connection to TLS in place, verifying the certificate against `host`.
    // Throws SocketTransportError.
    virtual void upgradeToTLS(const QString& host) = 0;
    // Ends the connection. Closing twice, or before connect(), does nothing.
    virtual void close() noexcept = 0;
};

// Receives as SocketTransport::receive() does, but no later than `deadline`, the limit of the whole
// reply being read: a peer that sends a byte every few seconds restarts the per-read time-out each
// time, never this. Throws SocketTransportError::timedOut("waiting for the whole reply") once the
// deadline has passed.
[[nodiscard]] QByteArray receiveBefore(
    SocketTransport& transport, qsizetype maxLength, double timeoutSeconds, const QDeadlineTimer& deadline);
// receiveInto() under the same rule.
[[nodiscard]] qsizetype receiveIntoBefore(SocketTransport& transport, char* buffer, qsizetype maxLength,
    double timeoutSeconds, const QDeadlineTimer& deadline);

// Settings shared by both transports. The certificate is always verified against the system's trusted
// authorities and the host name; tests add their throw-away authority here.
struct SocketTransportOptions {
    QList<QSslCertificate> additionalCACertificates;
    // A peer that stops reading would otherwise block a send for ever.
    double sendTimeoutSeconds = 60;
};

// TLS from the first byte, or no encryption at all. It cannot switch to TLS later.
class NWSocketTransport final : public SocketTransport {
public:
    NWSocketTransport(QString host, quint16 port, bool useTLS, SocketTransportOptions options = {});
    ~NWSocketTransport() override;

    void connect(double timeoutSeconds) override;
    void send(const QByteArray& bytes) override;
    QByteArray receive(qsizetype maxLength, double timeoutSeconds) override;
    qsizetype receiveInto(char* buffer, qsizetype maxLength, double timeoutSeconds) override;
    // Always fails: TLS is chosen when the connection opens.
    void upgradeToTLS(const QString& host) override;
    void close() noexcept override;

private:
    const QString host_;
    const quint16 port_;
    const bool useTLS_;
    const SocketTransportOptions options_;
    std::unique_ptr<BlockingSocket> socket_;
};

// A plain connection that the protocol upgrades in place after its STARTTLS command was accepted.
class StreamSocketTransport final : public SocketTransport {
public:
    StreamSocketTransport(QString host, quint16 port, SocketTransportOptions options = {});
    ~StreamSocketTransport() override;

    void connect(double timeoutSeconds) override;
    void send(const QByteArray& bytes) override;
    QByteArray receive(qsizetype maxLength, double timeoutSeconds) override;
    qsizetype receiveInto(char* buffer, qsizetype maxLength, double timeoutSeconds) override;
    // Completes the TLS handshake before returning, within the connect time-out. Refuses to start when
    // the server has already sent bytes: they arrived unprotected and would otherwise be read as if
    // they had come through TLS.
    void upgradeToTLS(const QString& host) override;
    void close() noexcept override;

private:
    const QString host_;
    const quint16 port_;
    const SocketTransportOptions options_;
    double handshakeTimeoutSeconds_ = 20;
    std::unique_ptr<BlockingSocket> socket_;
};

// Builds the transport that a security mode calls for: TLS from the start for `tls`, a plain stream
// to be upgraded by the protocol's STARTTLS for `starttls`, no encryption for `plaintext`.
[[nodiscard]] std::unique_ptr<SocketTransport> makeSocketTransport(
    const QString& host, quint16 port, IMAPSecurityMode security, const SocketTransportOptions& options = {});

// How the IMAP session and the SMTP client obtain their transport at each connect; tests hand in
// scripted transports or trust their throw-away CA here.
using SocketTransportFactory = std::function<std::unique_ptr<SocketTransport>(
    const QString& host, quint16 port, IMAPSecurityMode security)>;

[[nodiscard]] SocketTransportFactory socketTransportFactory(SocketTransportOptions options = {});

}  // namespace kaplo
