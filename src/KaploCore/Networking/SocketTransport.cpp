/*
 * Turns QSslSocket's event-driven interface into blocking calls with time-outs, and its failures
 * into SocketTransportError. BlockingSocket does the work; both transports create one in
 * connect(), forward to it, and drop it in close() or when connecting fails, so a null socket_
 * means there is no connection. Each wait runs against a deadline fixed at its start, so waking up
 * early does not lengthen it. receiveBefore() and receiveIntoBefore() add a second deadline for a
 * whole reply on top of the time-out of one read. makeSocketTransport() picks the transport for a
 * security mode.
 */
#include "Networking/SocketTransport.h"

#include "Networking/SocketTransport_p.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QSslConfiguration>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace kaplo {

namespace {

// Shared by send, startTLS and waitForBytes, so that a lost connection reads the same whichever
// call notices it.
const QString kConnectionClosed = QStringLiteral("Connection closed by server");
const QString kWaitingForData = QStringLiteral("waiting for server data");

QDeadlineTimer deadlineAfter(double seconds)
{
    // 2.5 seconds become 2500 ms. A negative time-out is raised to 0, a deadline that has already
    // expired, because QDeadlineTimer takes -1 to mean one that does not expire.
    return QDeadlineTimer(std::llround(std::max(0.0, seconds) * 1000.0));
}

// The waitFor* calls take an int of milliseconds, where -1 would mean "for ever".
int millisecondsLeft(const QDeadlineTimer& deadline)
{
    // An expired deadline gives 0, so the wait returns at once. A remainder too large for an int
    // is capped instead of wrapping round to a negative number.
    return int(std::clamp<qint64>(deadline.remainingTime(), 0, std::numeric_limits<int>::max()));
}

QString endpointText(const QString& host, quint16 port)
{
    return host + u':' + QString::number(port);
}

QString certificateIdentity(const QSslCertificate& certificate)
{
    // Pairs of upper-case hexadecimal digits with colons between them, 32 pairs for SHA-256, the
    // form in which administration tools usually print a fingerprint.
    const QString fingerprint
        = QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
    return QStringLiteral("certificate of %1 issued by %2, SHA-256 fingerprint %3")
        .arg(certificate.subjectDisplayName(), certificate.issuerDisplayName(), fingerprint);
}

QSslConfiguration tlsConfiguration(const SocketTransportOptions& options)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // With VerifyPeer a certificate error fails the handshake unless the errors are explicitly
    // ignored, and nothing here ignores them.
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!options.additionalCACertificates.isEmpty()) {
        // Reading the system store costs about 150 ms; it does not change while we run.
        static const QList<QSslCertificate> systemAuthorities = QSslConfiguration::systemCaCertificates();
        // setCaCertificates() replaces the whole list. With the additional authorities alone,
        // servers whose certificates come from a system authority would be refused.
        configuration.setCaCertificates(systemAuthorities + options.additionalCACertificates);
    }
    return configuration;
}

}  // namespace

QString SocketTransportError::userMessage() const
{
    switch (code_) {
    case Code::connectionFailed:
        return QCoreApplication::translate("kaplo::SocketTransportError", "Connection failed: %1")
            .arg(detail_);
    case Code::tlsUpgradeFailed:
        return QCoreApplication::translate("kaplo::SocketTransportError", "TLS handshake failed: %1")
            .arg(detail_);
    case Code::timedOut:
        return QCoreApplication::translate("kaplo::SocketTransportError", "The mail server timed out (%1).")
            .arg(detail_);
    case Code::notConnected:
        return QCoreApplication::translate(
            "kaplo::SocketTransportError", "Not connected to the mail server.");
    case Code::invalidHostOrPort:
        return QCoreApplication::translate(
            "kaplo::SocketTransportError", "The mail server hostname or port is invalid.");
    }
    // The cases above cover each Code and return. A new Code needs a case both here and in
    // recovery(), as reaching this point is undefined behaviour.
    Q_UNREACHABLE();
}

BlockingSocket::BlockingSocket(const SocketTransportOptions& options)
    : sendTimeoutSeconds_(options.sendTimeoutSeconds)
{
    // A handshake uses the configuration the socket holds when it starts, so this is set before
    // any connection is opened and serves both connect() and a later startTLS().
    socket_.setSslConfiguration(tlsConfiguration(options));
}

void BlockingSocket::assertOwningThread() const
{
    // Checked in debug builds only, since Q_ASSERT_X compiles to nothing when QT_NO_DEBUG is
    // defined.
    Q_ASSERT_X(QThread::currentThread() == socket_.thread(), "SocketTransport",
        "a transport is used only on the thread that connected it");
}

void BlockingSocket::connect(const QString& host, quint16 port, bool encrypted, double timeoutSeconds)
{
    assertOwningThread();
    // One deadline covers both phases: with a time-out of 20 seconds, a TCP connection that takes
    // 5 leaves 15 for the TLS handshake.
    const QDeadlineTimer deadline = deadlineAfter(timeoutSeconds);
    if (encrypted)
        socket_.connectToHostEncrypted(host, port);
    else
        socket_.connectToHost(host, port);

    const bool ready = socket_.waitForConnected(millisecondsLeft(deadline))
        && (!encrypted || socket_.waitForEncrypted(millisecondsLeft(deadline)));
    if (ready) {
        // Lets the operating system probe an idle connection, so that a peer that has vanished is
        // noticed in the end even when nothing is being sent.
        socket_.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
        return;
    }
    // The error, the handshake errors and the error text are all read before abort(), because
    // closing a QIODevice resets its error string.
    const bool timedOut = deadline.hasExpired() || socket_.error() == QAbstractSocket::SocketTimeoutError;
    const QString tlsDetail = tlsFailureText();
    const QString detail = tlsDetail.isEmpty() ? socket_.errorString() : tlsDetail;
    socket_.abort();
    // A recorded handshake error wins over the time-out: it says what went wrong, even if the
    // deadline ran out at the same moment.
    if (timedOut && tlsDetail.isEmpty())
        throw SocketTransportError::timedOut(QStringLiteral("connect ") + endpointText(host, port));
    throw SocketTransportError::connectionFailed(detail);
}

void BlockingSocket::send(const QByteArray& bytes)
{
    assertOwningThread();
    if (socket_.state() != QAbstractSocket::ConnectedState)
        throw SocketTransportError::connectionFailed(kConnectionClosed);
    // The socket buffers what it is given, so a count other than the full size means the write
    // failed. UnknownSocketError is also the value of a socket that has recorded no error, whose
    // text would tell the user nothing.
    if (socket_.write(bytes) != bytes.size())
        throw SocketTransportError::connectionFailed(socket_.error() == QAbstractSocket::UnknownSocketError
                ? QStringLiteral("Write failed")
                : socket_.errorString());
    // What the network takes at once needs no wait for the socket to become writable. A failed write
    // aborts the socket, which drops the unsent bytes: that is a failure, not a finished send.
    socket_.flush();
    // flush() reports only whether some bytes went out, so the state is what reveals a failed
    // write.
    if (socket_.state() != QAbstractSocket::ConnectedState)
        throw SocketTransportError::connectionFailed(socket_.errorString());

    // Covers the sending of all the remaining bytes, not each pass: a peer that accepts a few
    // bytes at a time does not extend it.
    const QDeadlineTimer deadline = deadlineAfter(sendTimeoutSeconds_);
    while (hasUnsentBytes()) {
        if (deadline.hasExpired())
            throw SocketTransportError::timedOut(QStringLiteral("waiting to send data"));
        // A time-out is not reported here. The loop goes round once more and the expired deadline
        // throws timedOut; any other error ends the send at once.
        if (!socket_.waitForBytesWritten(millisecondsLeft(deadline))
            && socket_.error() != QAbstractSocket::SocketTimeoutError)
            throw SocketTransportError::connectionFailed(socket_.errorString());
    }
}

bool BlockingSocket::hasUnsentBytes() const
{
    // Under TLS, data passes through two buffers: plain bytes not yet encrypted, then encrypted
    // bytes not yet on the network. Checking only the first would end a send while data is still
    // queued.
    return socket_.bytesToWrite() > 0 || socket_.encryptedBytesToWrite() > 0;
}

void BlockingSocket::waitForBytes(double timeoutSeconds)
{
    assertOwningThread();
    const QDeadlineTimer deadline = deadlineAfter(timeoutSeconds);
    // Buffered bytes are looked for before the state, so what a server sent just before closing is
    // still delivered and the closure is reported on a later call. With a time-out of 0, only
    // bytes that are already buffered count.
    while (socket_.bytesAvailable() == 0) {
        if (socket_.state() != QAbstractSocket::ConnectedState)
            throw SocketTransportError::connectionFailed(kConnectionClosed);
        if (deadline.hasExpired())
            throw SocketTransportError::timedOut(kWaitingForData);
        // A wait can fail although bytes came in with the event that ended it, for instance a last
        // reply followed by a close. Those bytes take precedence over the error.
        if (socket_.waitForReadyRead(millisecondsLeft(deadline)) || socket_.bytesAvailable() > 0)
            continue;
        switch (socket_.error()) {
        case QAbstractSocket::SocketTimeoutError:
            // Continues the while loop, not the switch; the deadline check at its top then throws
            // timedOut.
            continue;
        case QAbstractSocket::RemoteHostClosedError:
            throw SocketTransportError::connectionFailed(kConnectionClosed);
        default:
            throw SocketTransportError::connectionFailed(socket_.errorString());
        }
    }
}

QByteArray BlockingSocket::receive(qsizetype maxLength, double timeoutSeconds)
{
    waitForBytes(timeoutSeconds);
    // Only what has arrived: a read of maxLength would make room for all of it first.
    return socket_.read(std::min<qint64>(maxLength, socket_.bytesAvailable()));
}

qsizetype BlockingSocket::receiveInto(char* buffer, qsizetype maxLength, double timeoutSeconds)
{
    waitForBytes(timeoutSeconds);
    // read() gives -1 on an error, which is returned as 0 so that the result can be used as a
    // length.
    return qsizetype(std::max<qint64>(socket_.read(buffer, maxLength), 0));
}

void BlockingSocket::startTLS(const QString& host, double timeoutSeconds)
{
    assertOwningThread();
    if (socket_.state() != QAbstractSocket::ConnectedState)
        throw SocketTransportError::connectionFailed(kConnectionClosed);
    // Bytes read before the handshake came in the clear; after it they would pass for protected data.
    if (socket_.bytesAvailable() > 0)
        throw SocketTransportError::tlsUpgradeFailed(QCoreApplication::translate(
            "kaplo::SocketTransportError", "The server sent data before the TLS handshake."));

    const QDeadlineTimer deadline = deadlineAfter(timeoutSeconds);
    // The connection was opened without TLS, so the name to check the certificate against is given
    // here. It must be set before the handshake starts.
    socket_.setPeerVerifyName(host);
    socket_.startClientEncryption();
    if (socket_.waitForEncrypted(millisecondsLeft(deadline)))
        return;
    const QString detail = tlsFailureText();
    // Certificate errors are reported ahead of a time-out, as in connect(). Unlike there, the
    // socket is not aborted on failure; it stays until the transport is closed or connects again.
    if (detail.isEmpty() && (deadline.hasExpired() || socket_.error() == QAbstractSocket::SocketTimeoutError))
        throw SocketTransportError::timedOut(
            QCoreApplication::translate("kaplo::SocketTransportError", "TLS handshake"));
    throw SocketTransportError::tlsUpgradeFailed(detail.isEmpty() ? socket_.errorString() : detail);
}

// Joins the handshake errors into one line and adds the identity of the first certificate that an
// error names. An empty result tells the callers that TLS itself recorded no error, so they fall
// back on the socket's own error or a time-out.
QString BlockingSocket::tlsFailureText() const
{
    QStringList texts;
    QSslCertificate refused;
    for (const QSslError& error : socket_.sslHandshakeErrors()) {
        texts.append(error.errorString());
        if (refused.isNull())
            refused = error.certificate();
    }
    // Several certificates of one chain can fail for the same reason, which would repeat the same
    // sentence.
    texts.removeDuplicates();
    // Whose certificate it is and its fingerprint, so that the user can check it with the server's
    // administrator before trusting anything.
    if (!refused.isNull())
        texts.append(certificateIdentity(refused));
    return texts.join(QStringLiteral("; "));
}

NWSocketTransport::NWSocketTransport(QString host, quint16 port, bool useTLS, SocketTransportOptions options)
    : host_(std::move(host))
    , port_(port)
    , useTLS_(useTLS)
    , options_(std::move(options))
{
}

// Defined here because the header only declares BlockingSocket, and the unique_ptr needs the
// complete type to delete it.
NWSocketTransport::~NWSocketTransport() = default;

void NWSocketTransport::connect(double timeoutSeconds)
{
    if (host_.isEmpty() || port_ == 0)
        throw SocketTransportError::invalidHostOrPort();
    // Created here and not in the constructor, because a QObject belongs to the thread that
    // creates it. A transport may thus be built on one thread and connected on another. Connecting
    // again replaces the earlier socket.
    socket_ = std::make_unique<BlockingSocket>(options_);
    try {
        socket_->connect(host_, port_, useTLS_, timeoutSeconds);
    } catch (...) {
        // A later send() or receive() then reports notConnected instead of working on an aborted
        // socket.
        socket_.reset();
        throw;
    }
}

void NWSocketTransport::send(const QByteArray& bytes)
{
    if (!socket_)
        throw SocketTransportError::notConnected();
    socket_->send(bytes);
}

QByteArray NWSocketTransport::receive(qsizetype maxLength, double timeoutSeconds)
{
    if (!socket_)
        throw SocketTransportError::notConnected();
    return socket_->receive(maxLength, timeoutSeconds);
}

qsizetype NWSocketTransport::receiveInto(char* buffer, qsizetype maxLength, double timeoutSeconds)
{
    if (!socket_)
        throw SocketTransportError::notConnected();
    return socket_->receiveInto(buffer, maxLength, timeoutSeconds);
}

void NWSocketTransport::upgradeToTLS(const QString&)
{
    throw SocketTransportError::tlsUpgradeFailed(QStringLiteral("STARTTLS requires stream transport."));
}

void NWSocketTransport::close() noexcept
{
    // Destroying the socket drops the connection along with any bytes a failed send left queued; a
    // send that returned normally has none left.
    socket_.reset();
}

StreamSocketTransport::StreamSocketTransport(QString host, quint16 port, SocketTransportOptions options)
    : host_(std::move(host))
    , port_(port)
    , options_(std::move(options))
{
}

StreamSocketTransport::~StreamSocketTransport() = default;

void StreamSocketTransport::connect(double timeoutSeconds)
{
    if (host_.isEmpty() || port_ == 0)
        throw SocketTransportError::connectionFailed(
            QStringLiteral("Unable to open socket to ") + endpointText(host_, port_));
    socket_ = std::make_unique<BlockingSocket>(options_);
    try {
        socket_->connect(host_, port_, false, timeoutSeconds);
    } catch (...) {
        socket_.reset();
        throw;
    }
    // upgradeToTLS() takes no time-out of its own, so it reuses the one of the connect() that
    // opened this connection.
    handshakeTimeoutSeconds_ = timeoutSeconds;
}

void StreamSocketTransport::send(const QByteArray& bytes)
{
    if (!socket_)
        throw SocketTransportError::notConnected();
    socket_->send(bytes);
}

QByteArray StreamSocketTransport::receive(qsizetype maxLength, double timeoutSeconds)
{
    if (!socket_)
        throw SocketTransportError::notConnected();
    return socket_->receive(maxLength, timeoutSeconds);
}

qsizetype StreamSocketTransport::receiveInto(char* buffer, qsizetype maxLength, double timeoutSeconds)
{
    if (!socket_)
        throw SocketTransportError::notConnected();
    return socket_->receiveInto(buffer, maxLength, timeoutSeconds);
}

void StreamSocketTransport::upgradeToTLS(const QString& host)
{
    if (!socket_)
        throw SocketTransportError::notConnected();
    socket_->startTLS(host, handshakeTimeoutSeconds_);
}

void StreamSocketTransport::close() noexcept
{
    socket_.reset();
}

qsizetype SocketTransport::receiveInto(char* buffer, qsizetype maxLength, double timeoutSeconds)
{
    const QByteArray bytes = receive(maxLength, timeoutSeconds);
    // Guards the caller's buffer against a receive() that returns more than it was asked for.
    const qsizetype received = std::min(bytes.size(), maxLength);
    std::memcpy(buffer, bytes.constData(), size_t(received));
    return received;
}

namespace {

// Runs `receive(seconds)` with the per-read time-out, or with what is left of the deadline when that is
// shorter; a time-out then is the deadline's.
template <typename Receive>
auto receiveWithin(double timeoutSeconds, const QDeadlineTimer& deadline, Receive receive)
{
    const QString waitingForWholeReply = QStringLiteral("waiting for the whole reply");
    if (deadline.hasExpired())
        throw SocketTransportError::timedOut(waitingForWholeReply);
    // remainingTime() is -1 for a deadline that does not expire, which would otherwise look like
    // less time than the read may take.
    const double secondsLeft = deadline.isForever() ? timeoutSeconds : deadline.remainingTime() / 1000.0;
    // With a time-out of 30 seconds and 45 left, the read gets its 30 and a time-out keeps its own
    // text. With 12 left, it gets 12 and a time-out is renamed below, since the limit of the whole
    // reply ended it.
    if (secondsLeft >= timeoutSeconds)
        return receive(timeoutSeconds);
    try {
        return receive(secondsLeft);
    } catch (const SocketTransportError& error) {
        if (error.code() == SocketTransportError::Code::timedOut)
            throw SocketTransportError::timedOut(waitingForWholeReply);
        throw;
    }
}

}  // namespace

QByteArray receiveBefore(
    SocketTransport& transport, qsizetype maxLength, double timeoutSeconds, const QDeadlineTimer& deadline)
{
    return receiveWithin(
        timeoutSeconds, deadline, [&](double seconds) { return transport.receive(maxLength, seconds); });
}

qsizetype receiveIntoBefore(SocketTransport& transport, char* buffer, qsizetype maxLength,
    double timeoutSeconds, const QDeadlineTimer& deadline)
{
    return receiveWithin(timeoutSeconds, deadline,
        [&](double seconds) { return transport.receiveInto(buffer, maxLength, seconds); });
}

std::unique_ptr<SocketTransport> makeSocketTransport(
    const QString& host, quint16 port, IMAPSecurityMode security, const SocketTransportOptions& options)
{
    switch (security) {
    case IMAPSecurityMode::tls:
        return std::make_unique<NWSocketTransport>(host, port, true, options);
    case IMAPSecurityMode::starttls:
        return std::make_unique<StreamSocketTransport>(host, port, options);
    case IMAPSecurityMode::plaintext:
        return std::make_unique<NWSocketTransport>(host, port, false, options);
    }
    Q_UNREACHABLE();
}

SocketTransportFactory socketTransportFactory(SocketTransportOptions options)
{
    // The returned function owns its copy of the options, so it can outlive the caller's. Each
    // call builds a new transport that is not yet connected.
    return [options = std::move(options)](const QString& host, quint16 port, IMAPSecurityMode security) {
        return makeSocketTransport(host, port, security, options);
    };
}

MailRecovery SocketTransportError::recovery() const
{
    // Only the code decides; the detail text is for the user and is not examined.
    switch (code_) {
    case Code::connectionFailed:
    case Code::timedOut:
        return MailRecovery::retryWhenOnline;
    case Code::tlsUpgradeFailed:
        return MailRecovery::needsCertificate;
    case Code::notConnected:
        return MailRecovery::retryNow;
    case Code::invalidHostOrPort:
        return MailRecovery::needsSettings;
    }
    Q_UNREACHABLE();
}

}  // namespace kaplo
