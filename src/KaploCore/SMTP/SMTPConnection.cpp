#include "SMTP/SMTPConnection.h"

#include "Auth/OAuth2Provider.h"
#include "Models/Logging.h"
#include "Models/SendingSteps.h"
#include "SMTP/MIMEBuilder.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSysInfo>

namespace kaplo {

namespace {

constexpr double commandTimeoutSeconds = 30;
constexpr double connectTimeoutSeconds = 20;
constexpr double messageTimeoutSeconds = 60;
constexpr double quitTimeoutSeconds = 4;
constexpr qsizetype receiveChunkBytes = 16384;

QString ehloHostName()
{
    const QString hostName = QSysInfo::machineHostName();
    return hostName.isEmpty() ? QString::fromLatin1(fallbackHostName) : hostName;
}

QString base64(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

// local@domain with no white space, control characters, angle brackets or other address syntax in
// either part: all that MAIL FROM and RCPT TO carry. The pattern is anchored at the very end of the
// text, where a plain "$" would also match before a final line feed.
bool isEnvelopeAddress(const QString& address)
{
    static const QRegularExpression form(QRegularExpression::anchoredPattern(QStringLiteral(
        "[^\\s\\x00-\\x1f\\x7f<>()\\[\\],;:\"\\\\@]+@[^\\s\\x00-\\x1f\\x7f<>()\\[\\],;:\"\\\\@]+")));
    return form.match(address).hasMatch();
}

void requireEnvelopeAddress(const QString& address)
{
    if (!isEnvelopeAddress(address)) {
        throw SMTPError::invalidMessage(
            QStringLiteral("\"%1\" is not an e-mail address.").arg(visibleText(address)));
    }
}

// The reply code from a line's first three characters: an optional sign and digits, nothing else.
std::optional<int> replyCodeOf(const QString& line)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
    const QString prefix = line.left(3);
    if (!number.match(prefix).hasMatch()) {
        return std::nullopt;
    }
    return prefix.toInt();
}

// The mechanisms of the EHLO reply's AUTH line ("250-AUTH PLAIN LOGIN", or the older "250-AUTH=LOGIN"),
// or none when the server lists no AUTH line. The reply's first line names the server, and a host
// name such as "smtp-auth.example.org" is no AUTH line.
std::optional<QStringList> authMechanisms(const QStringList& capabilities)
{
    static const QRegularExpression authLine(QStringLiteral("^\\d{3}[ -]AUTH(?:[ =](.*))?$"));
    for (qsizetype index = 1; index < capabilities.size(); ++index) {
        const QRegularExpressionMatch match = authLine.match(capabilities[index]);
        if (match.hasMatch()) {
            return match.captured(1).split(QRegularExpression(QStringLiteral("[ =]")), Qt::SkipEmptyParts);
        }
    }
    return std::nullopt;
}

}  // namespace

SMTPConnection::SMTPConnection(QString host, quint16 port, IMAPSecurityMode security,
    SocketTransportFactory transportFactory, SMTPDeadlines deadlines)
    : host_(std::move(host))
    , port_(port)
    , security_(security)
    , transportFactory_(std::move(transportFactory))
    , deadlines_(deadlines)
{
}

SMTPConnection::~SMTPConnection()
{
    if (transport_) {
        transport_->close();
    }
}

void SMTPConnection::connectAndAuthenticate(
    const QString& username, const QString& password, MailAuthMethod authMethod)
{
    qCDebug(logSMTP) << "Connecting to" << host_ << "port" << port_;
    try {
        signIn(username, password, authMethod);
    } catch (const MailError& error) {
        qCWarning(logSMTP).noquote() << "Signing in at" << host_ << "failed:" << error.userMessage();
        throw;
    }
    qCDebug(logSMTP) << "Signed in at" << host_;
}

void SMTPConnection::signIn(const QString& username, const QString& password, MailAuthMethod authMethod)
{
    transport_ = transportFactory_(host_, port_, security_);
    readBuffer_.clear();
    transport_->connect(connectTimeoutSeconds);

    const Reply greeting = readReply(commandTimeoutSeconds, QDeadlineTimer(deadlines_.reply));
    if (greeting.code != 220) {
        throw SMTPError::commandRejected(greeting.code, greeting.text);
    }
    introduce();

    if (security_ == IMAPSecurityMode::starttls) {
        expect(QStringLiteral("STARTTLS"), { 220 }, commandTimeoutSeconds);
        // Bytes after the go-ahead arrived unprotected; read after the handshake they would pass
        // for the server's protected answers.
        if (!readBuffer_.isEmpty()) {
            throw SMTPError::protocolError(
                QCoreApplication::translate("kaplo::SMTPError", "Data arrived before the TLS handshake."));
        }
        transport_->upgradeToTLS(host_);
        introduce();
    }

    if (authMethod == MailAuthMethod::password) {
        signInWithPassword(username, password);
        return;
    }
    const Reply reply = sendCommand(
        QStringLiteral("AUTH XOAUTH2 ") + XOAUTH2Protocol::saslInitialResponse(username, password),
        commandTimeoutSeconds);
    if (reply.code != 235) {
        throw SMTPError::authenticationFailed(reply.text);
    }
}

void SMTPConnection::introduce()
{
    const Reply reply = expect(QStringLiteral("EHLO ") + ehloHostName(), { 250 }, commandTimeoutSeconds);
    capabilities_.clear();
    for (const QString& line : reply.lines) {
        capabilities_.append(line.toUpper());
    }
}

void SMTPConnection::signInWithPassword(const QString& username, const QString& password)
{
    const std::optional<QStringList> mechanisms = authMechanisms(capabilities_);
    if (mechanisms && !mechanisms->contains(QLatin1String("PLAIN"))) {
        signInWithLogin(username, password);
        return;
    }
    const QString credentials = QChar(0) + username + QChar(0) + password;
    const Reply reply
        = sendCommand(QStringLiteral("AUTH PLAIN ") + base64(credentials), commandTimeoutSeconds);
    if (reply.code == 235) {
        return;
    }
    if (reply.code == 534 || reply.code == 535) {
        throw SMTPError::authenticationFailed(reply.text);
    }
    signInWithLogin(username, password);
}

void SMTPConnection::signInWithLogin(const QString& username, const QString& password)
{
    const std::pair<QString, int> steps[] = {
        { QStringLiteral("AUTH LOGIN"), 334 },
        { base64(username), 334 },
        { base64(password), 235 },
    };
    for (const auto& [command, expectedCode] : steps) {
        const Reply reply = sendCommand(command, commandTimeoutSeconds);
        if (reply.code != expectedCode) {
            throw SMTPError::authenticationFailed(reply.text);
        }
    }
}

void SMTPConnection::sendMessage(
    const QString& from, const QList<QString>& recipients, const QByteArray& rawMIMEData)
{
    requireEnvelopeAddress(from);
    for (const QString& recipient : recipients) {
        requireEnvelopeAddress(recipient);
    }
    expect(QStringLiteral("MAIL FROM:<") + from + u'>', { 250 }, commandTimeoutSeconds);
    for (const QString& recipient : recipients) {
        expect(QStringLiteral("RCPT TO:<") + recipient + u'>', { 250, 251 }, commandTimeoutSeconds);
    }
    expect(QStringLiteral("DATA"), { 354 }, commandTimeoutSeconds);
    // The end marker goes out in the same write: a separate small write would wait for the
    // server's delayed acknowledgement of the message (Nagle's algorithm), some 40 ms per message.
    QByteArray stuffed = dotStuff(rawMIMEData);
    stuffed.append("\r\n.\r\n");
    reachSendingStep(SendingStep::messageGoingOut);
    transport_->send(stuffed);
    const Reply accepted = readMessageReply(rawMIMEData.size());
    if (accepted.code != 250) {
        qCWarning(logSMTP) << host_ << "refused a message with code" << accepted.code;
        throw SMTPError::commandRejected(accepted.code, accepted.text);
    }
    qCInfo(logSMTP) << "A message of" << rawMIMEData.size() << "bytes went out through" << host_;
}

void SMTPConnection::disconnect() noexcept
{
    if (!transport_) {
        return;
    }
    try {
        // The goodbye gets its few seconds in all, however the server spreads its bytes.
        transport_->send("QUIT\r\n");
        readReply(quitTimeoutSeconds, QDeadlineTimer(qint64(quitTimeoutSeconds * 1000)));
    } catch (...) {
        // The session ends either way; a server that drops the line at once is common.
    }
    transport_->close();
    transport_.reset();
}

SMTPConnection::Reply SMTPConnection::expect(
    const QString& command, QList<int> acceptedCodes, double timeoutSeconds)
{
    Reply reply = sendCommand(command, timeoutSeconds);
    if (!acceptedCodes.contains(reply.code)) {
        throw SMTPError::commandRejected(reply.code, reply.text);
    }
    return reply;
}

SMTPConnection::Reply SMTPConnection::sendCommand(const QString& command, double timeoutSeconds)
{
    if (!transport_) {
        throw SMTPError::notConnected();
    }
    transport_->send(command.toUtf8() + "\r\n");
    return readReply(timeoutSeconds, QDeadlineTimer(deadlines_.reply));
}

// A refusal says the message was not taken; silence, a broken connection or an unreadable reply
// say nothing either way.
SMTPConnection::Reply SMTPConnection::readMessageReply(qsizetype messageBytes)
{
    const auto deadline = deadlines_.messageReply + std::chrono::seconds(messageBytes / (1024 * 1024));
    try {
        return readReply(messageTimeoutSeconds, QDeadlineTimer(deadline));
    } catch (const SocketTransportError& error) {
        throw SMTPError::deliveryUnknown(error.userMessage());
    } catch (const SMTPError& error) {
        throw SMTPError::deliveryUnknown(error.userMessage());
    }
}

// A reply is one or more lines "NNN-text" ended by a line "NNN text" or "NNN"; the last line's code counts.
SMTPConnection::Reply SMTPConnection::readReply(double timeoutSeconds, const QDeadlineTimer& deadline)
{
    Reply reply;
    while (true) {
        const QString line = readLine(timeoutSeconds, deadline);
        reply.lines.append(line);
        const std::optional<int> code = line.size() < 3 ? std::nullopt : replyCodeOf(line);
        if (!code) {
            throw SMTPError::protocolError(line);
        }
        reply.code = *code;
        if (line.size() == 3 || line.at(3) == u' ') {
            break;
        }
        if (reply.lines.size() >= maxReplyLines) {
            throw SMTPError::protocolError(QStringLiteral("Reply of more than %1 lines").arg(maxReplyLines));
        }
    }
    reply.text = reply.lines.join(u'\n');
    return reply;
}

// One line up to CR LF (a bare LF does not end it), as UTF-8 with invalid bytes replaced.
QString SMTPConnection::readLine(double timeoutSeconds, const QDeadlineTimer& deadline)
{
    if (!transport_) {
        throw SMTPError::notConnected();
    }
    qsizetype searchFrom = 0;
    while (true) {
        const qsizetype end = readBuffer_.indexOf("\r\n", searchFrom);
        if (end >= 0) {
            // Reply lines end up in error texts; a bare CR, LF or escape inside one stays out of them.
            const QString line = visibleText(QString::fromUtf8(readBuffer_.constData(), end));
            readBuffer_.remove(0, end + 2);
            return line;
        }
        if (readBuffer_.size() > maxReplyLineLength) {
            throw SMTPError::protocolError(
                QStringLiteral("Reply line longer than %1 bytes").arg(maxReplyLineLength));
        }
        searchFrom = std::max<qsizetype>(0, readBuffer_.size() - 1);
        const QByteArray chunk = receiveBefore(*transport_, receiveChunkBytes, timeoutSeconds, deadline);
        if (chunk.isEmpty()) {
            throw SMTPError::protocolError(QStringLiteral("Empty read from SMTP server"));
        }
        readBuffer_.append(chunk);
    }
}

// Doubles every "." that starts a line, so that no line of the message reads as the end of DATA.
QByteArray SMTPConnection::dotStuff(const QByteArray& data)
{
    QByteArray stuffed;
    stuffed.reserve(data.size() + data.size() / 64 + 8);
    if (data.startsWith('.')) {
        stuffed.append('.');
    }
    qsizetype start = 0;
    while (true) {
        const qsizetype lineEnd = data.indexOf("\r\n.", start);
        if (lineEnd < 0) {
            stuffed.append(QByteArrayView(data).sliced(start));
            return stuffed;
        }
        stuffed.append(QByteArrayView(data).sliced(start, lineEnd + 3 - start));
        stuffed.append('.');
        start = lineEnd + 3;
    }
}

}  // namespace kaplo
