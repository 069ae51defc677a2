#include "IMAP/IMAPConnection.h"

#include "Auth/OAuth2Provider.h"
#include "IMAP/IMAPError.h"
#include "Models/Logging.h"

#include <QCoreApplication>
#include <QStringList>

#include <utility>

namespace kaplo {

namespace {

constexpr double kConnectTimeoutSeconds = 20;
constexpr double kGreetingTimeoutSeconds = 20;
constexpr double kSessionCommandTimeoutSeconds = 30;
constexpr qsizetype kReceiveChunkBytes = 65536;

}  // namespace

QString imapQuoted(const QString& text)
{
    if (text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0)))
        throw IMAPError::commandFailed(QCoreApplication::translate(
            "kaplo::IMAPError", "Text with a line break or NUL character cannot be sent to the server."));
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

IMAPConnection::IMAPConnection(QString host, quint16 port, IMAPSecurityMode security,
    SocketTransportFactory transportFactory, IMAPSessionLimits limits)
    : host_(std::move(host))
    , port_(port)
    , security_(security)
    , transportFactory_(std::move(transportFactory))
    , limits_(limits)
{
}

// Dropping a session that was not disconnected closes its socket without a word to the server.
IMAPConnection::~IMAPConnection() = default;

void IMAPConnection::connectAndAuthenticate(
    const QString& username, const QString& password, MailAuthMethod authMethod)
{
    qCDebug(logIMAP) << "Connecting to" << host_ << "port" << port_;
    try {
        transport_ = transportFactory_(host_, port_, security_);
        streamBuffer_ = IMAPStreamBuffer();
        heldCommands_.clear();
        transport_->connect(kConnectTimeoutSeconds);
        readGreeting();
        if (security_ == IMAPSecurityMode::starttls)
            startTLS();
        else if (capabilities_.isEmpty())
            refreshCapabilities();
        signIn(username, password, authMethod);
    } catch (const MailError& error) {
        qCWarning(logIMAP).noquote() << "Signing in at" << host_ << "failed:" << error.userMessage();
        throw;
    }
    qCDebug(logIMAP) << "Signed in at" << host_;
}

void IMAPConnection::readGreeting()
{
    const IMAPResponseFrame frame = readNextFrame(kGreetingTimeoutSeconds);
    const QList<IMAPToken> greeting = tokenizeResponse(frame);
    const std::optional<IMAPConditionResponse> condition
        = IMAPResponseParser::parseConditionResponse(greeting);
    const bool preauthenticated = condition && condition->isUntagged()
        && condition->condition == IMAPConditionResponse::Condition::preauth;
    if (!preauthenticated
        && !(condition && condition->isUntagged()
            && condition->condition == IMAPConditionResponse::Condition::ok))
        throw IMAPError::connectionFailed(frame.firstLineString());
    // A session that starts signed in can no longer negotiate STARTTLS: going on would run the whole
    // session in the clear although the account demands TLS.
    if (preauthenticated && security_ == IMAPSecurityMode::starttls)
        throw IMAPError::tlsUpgradeFailed(QStringLiteral(
            "The server signed in before STARTTLS (PREAUTH), so the connection cannot be secured."));
    extractCapabilities(greeting);
}

// STARTTLS, the upgrade, then a fresh capability list: the one announced in the clear may have been
// tampered with, and servers announce other capabilities under TLS.
void IMAPConnection::startTLS()
{
    sendRawCommand(QStringLiteral("STARTTLS"), kSessionCommandTimeoutSeconds);
    // Whatever followed the server's OK in the clear would otherwise be read as if it had come under TLS.
    if (!streamBuffer_.buffer().isEmpty())
        throw IMAPError::tlsUpgradeFailed(QCoreApplication::translate(
            "kaplo::IMAPError", "The server sent data before the TLS handshake."));
    transport_->upgradeToTLS(host_);
    capabilities_.clear();
    refreshCapabilities();
}

void IMAPConnection::refreshCapabilities()
{
    for (const QList<IMAPToken>& response :
        sendRawCommand(QStringLiteral("CAPABILITY"), kSessionCommandTimeoutSeconds))
        extractCapabilities(response);
}

void IMAPConnection::signIn(const QString& username, const QString& password, MailAuthMethod authMethod)
{
    QList<QList<IMAPToken>> responses;
    try {
        switch (authMethod) {
        case MailAuthMethod::password:
            // A client must not send LOGIN to a server that announces LOGINDISABLED (RFC 3501 7.2.1):
            // in the clear, the password would cross the network readable by anyone on the path.
            if (supportsCapability(QStringLiteral("LOGINDISABLED"))) {
                if (security_ == IMAPSecurityMode::plaintext)
                    throw IMAPError::encryptionRequired();
                throw IMAPError::authenticationFailed(QCoreApplication::translate(
                    "kaplo::IMAPError", "The server does not accept a password sign-in (LOGINDISABLED)."));
            }
            responses = sendRawCommand(
                QStringLiteral("LOGIN ") + imapQuoted(username) + u' ' + imapQuoted(password),
                kSessionCommandTimeoutSeconds);
            break;
        case MailAuthMethod::googleOAuth2:
        case MailAuthMethod::microsoftOAuth2:
            responses = sendRawCommand(QStringLiteral("AUTHENTICATE XOAUTH2 ")
                    + XOAUTH2Protocol::saslInitialResponse(username, password),
                kSessionCommandTimeoutSeconds, true);
            break;
        }
    } catch (const IMAPError& error) {
        if (error.code() == IMAPError::Code::commandFailed)
            throw IMAPError::authenticationFailed(error.detail());
        throw;
    }
    for (const QList<IMAPToken>& response : responses)
        extractCapabilities(response);
}

// The answer to LOGOUT is not awaited, which saves every operation a round trip. The session's work is
// over by then, each of its commands having returned with its tagged completion or failed, so nothing
// the work needs can still be on its way: only the server's BYE and OK, which a client may leave unread
// once it has sent LOGOUT.
void IMAPConnection::disconnect() noexcept
{
    if (!transport_)
        return;
    try {
        // The owner ends the session: what changed meanwhile is no longer anybody's business.
        (void)stopIdle();
    } catch (const MailError&) {
        // A session that cannot end IDLE cleanly is closed all the same.
    }
    try {
        sendCommand(QStringLiteral("LOGOUT"));
    } catch (const MailError&) {
        // A server that has gone already cannot be told: the session ends either way.
    }
    transport_->close();
    transport_.reset();
}

bool IMAPConnection::supportsCapability(const QString& name) const
{
    return capabilities_.contains(name.toUpper());
}

QString IMAPConnection::nextTag()
{
    ++tagCounter_;
    return QStringLiteral("A%1").arg(tagCounter_, 4, 10, QLatin1Char('0'));
}

SocketTransport& IMAPConnection::connectedTransport() const
{
    if (!transport_)
        throw IMAPError::notConnected();
    return *transport_;
}

QList<QList<IMAPToken>> IMAPConnection::sendRawCommand(const QString& command, double timeoutSeconds,
    bool answerContinuations, IMAPConditionResponse* completion)
{
    QList<QList<IMAPToken>> responses;
    try {
        runCommand(
            command, timeoutSeconds,
            [&](QList<IMAPToken>&& response) { responses.append(std::move(response)); }, answerContinuations,
            completion);
    } catch (const std::bad_alloc&) {
        responses.clear();
        endSessionOutOfMemory();
    }
    return responses;
}

// The caller may keep what it takes until the completion, so a server that streams untagged lines
// without end would make the client hold them without end: beyond the limits the command fails. The
// bytes counted are those the responses hold once tokenized, whatever the taker keeps of them: what it
// makes of a response (flags as strings, a fetched message) is no larger than its tokens.
void IMAPConnection::runCommand(const QString& command, double timeoutSeconds,
    const std::function<void(QList<IMAPToken>&&)>& takeResponse, bool answerContinuations,
    IMAPConditionResponse* completion)
{
    const QByteArray tag = sendCommand(command);
    TransferDeadline deadline = replyDeadline(timeoutSeconds);
    qsizetype takenResponses = 0;
    qsizetype takenBytes = 0;
    for (;;) {
        const IMAPResponseFrame frame = readNextFrame(timeoutSeconds, deadline);
        QList<IMAPToken> response = tokenizeResponse(frame);
        if (std::optional<IMAPConditionResponse> ending = takeCompletion(tag, response, frame)) {
            if (completion)
                *completion = std::move(*ending);
            return;
        }
        if (answerContinuations && IMAPResponseParser::isContinuationRequest(response)) {
            connectedTransport().send(QByteArrayLiteral("\r\n"));
            continue;
        }
        takenBytes += IMAPTokenizer::heldBytes(frame, response);
        checkCommandHolds(++takenResponses, takenBytes);
        takeResponse(std::move(response));
    }
}

QByteArray IMAPConnection::sendCommand(const QString& command)
{
    SocketTransport& transport = connectedTransport();
    const QString tag = holdCommand(command);
    transport.send(std::exchange(heldCommands_, {}));
    return tag.toUtf8();
}

QString IMAPConnection::holdCommand(const QString& command)
{
    const QString tag = nextTag();
    heldCommands_ += (tag + u' ' + command + QStringLiteral("\r\n")).toUtf8();
    return tag;
}

std::optional<IMAPConditionResponse> IMAPConnection::takeCompletion(
    const QByteArray& tag, const QList<IMAPToken>& response, const IMAPResponseFrame& frame)
{
    if (response.isEmpty() || response.first().bytes() != tag)
        return std::nullopt;
    std::optional<IMAPConditionResponse> ending = IMAPResponseParser::parseConditionResponse(response);
    if (ending && ending->condition == IMAPConditionResponse::Condition::ok)
        extractCapabilities(response);
    else if (ending && ending->isCompletionState())
        throw IMAPError::commandFailed(frame.firstLineString().mid(tag.size() + 1));
    if (ending)
        return ending;
    // A tagged line of another shape still ends the command.
    IMAPConditionResponse otherShape;
    otherShape.tag = QString::fromUtf8(tag);
    return otherShape;
}

void IMAPConnection::checkCommandHolds(qsizetype responses, qsizetype bytes) const
{
    if (responses > limits_.maxResponsesPerCommand || bytes > limits_.maxBytesPerCommand)
        throw IMAPError::protocolError(
            QStringLiteral("more than %1 responses or %2 bytes before the completion of one command")
                .arg(limits_.maxResponsesPerCommand)
                .arg(limits_.maxBytesPerCommand));
}

QList<IMAPToken> IMAPConnection::tokenizeResponse(const IMAPResponseFrame& frame) const
{
    return IMAPTokenizer::tokenize(frame, limits_.maxBytesPerCommand / IMAPTokenizer::kTokenCostBytes);
}

TransferDeadline IMAPConnection::replyDeadline(double readTimeoutSeconds) const
{
    const std::chrono::milliseconds fourReads(qint64(readTimeoutSeconds * 4000));
    return { std::min(limits_.replyDeadline, fourReads), limits_.slowestBytesPerSecond };
}

IMAPResponseFrame IMAPConnection::readNextFrame(double timeoutSeconds)
{
    TransferDeadline deadline = replyDeadline(timeoutSeconds);
    return readNextFrame(timeoutSeconds, deadline);
}

IMAPResponseFrame IMAPConnection::readNextFrame(double timeoutSeconds, TransferDeadline& deadline)
{
    SocketTransport& transport = connectedTransport();
    try {
        for (;;) {
            if (std::optional<IMAPResponseFrame> frame = streamBuffer_.nextFrame())
                return std::move(*frame);
            const qsizetype received
                = streamBuffer_.appendReceived(kReceiveChunkBytes, [&](char* room, qsizetype size) {
                      return receiveIntoBefore(transport, room, size, timeoutSeconds, deadline.timer());
                  });
            if (received == 0)
                throw IMAPError::connectionFailed(QStringLiteral("Empty read from server"));
            deadline.addReceived(received);
        }
    } catch (const std::bad_alloc&) {
        endSessionOutOfMemory();
    }
}

void IMAPConnection::endSessionOutOfMemory()
{
    streamBuffer_ = IMAPStreamBuffer();
    isIdling_ = false;
    if (transport_) {
        transport_->close();
        transport_.reset();
    }
    throw IMAPError::protocolError(QStringLiteral("the server's reply does not fit in memory"));
}

void IMAPConnection::extractCapabilities(const QList<IMAPToken>& response)
{
    if (const std::optional<QStringList> names = IMAPResponseParser::parseCapabilities(response)) {
        for (const QString& name : *names)
            capabilities_.insert(name);
    }
}

}  // namespace kaplo
