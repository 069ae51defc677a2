#include "IMAP/ConnectionTestError.h"

#include "IMAP/IMAPError.h"
#include "Networking/SocketTransport.h"
#include "SMTP/SMTPError.h"

#include <QCoreApplication>

namespace kaplo {

namespace {

using Code = ConnectionTestError::Code;

struct Reading {
    Code code;
    QString detail;
};

Reading readSocketFailure(const SocketTransportError& error)
{
    switch (error.code()) {
    case SocketTransportError::Code::connectionFailed:
        return { Code::connectionFailed, error.detail() };
    case SocketTransportError::Code::tlsUpgradeFailed:
        return { Code::secureConnectionFailed, error.detail() };
    case SocketTransportError::Code::timedOut:
        return { Code::timedOut, error.detail() };
    case SocketTransportError::Code::notConnected:
    case SocketTransportError::Code::invalidHostOrPort:
        return { Code::connectionFailed, error.userMessage() };
    }
    Q_UNREACHABLE();
}

Reading readIMAPFailure(const IMAPError& error)
{
    switch (error.code()) {
    case IMAPError::Code::connectionFailed:
        // An untagged reply (such as "* BYE Too many connections") is an IMAP server turning the
        // connection away; any other greeting comes from a server of another kind.
        if (error.detail().startsWith(QStringLiteral("* ")))
            return { Code::connectionFailed, error.detail() };
        return { Code::notThatService, error.detail() };
    case IMAPError::Code::protocolError:
        return { Code::notThatService, error.detail() };
    case IMAPError::Code::tlsUpgradeFailed:
        return { Code::secureConnectionFailed, error.detail() };
    case IMAPError::Code::encryptionRequired:
        return { Code::secureConnectionFailed, error.userMessage() };
    case IMAPError::Code::timedOut:
        return { Code::timedOut, error.detail() };
    case IMAPError::Code::authenticationFailed:
        return { Code::signInRefused, error.detail() };
    case IMAPError::Code::commandFailed:
        return { Code::requestFailed, error.detail() };
    case IMAPError::Code::notConnected:
    case IMAPError::Code::invalidHostOrPort:
        return { Code::connectionFailed, error.userMessage() };
    }
    Q_UNREACHABLE();
}

Reading readSMTPFailure(const SMTPError& error)
{
    switch (error.code()) {
    case SMTPError::Code::authenticationFailed:
        return { Code::signInRefused, error.detail() };
    case SMTPError::Code::protocolError:
        return { Code::notThatService, error.detail() };
    case SMTPError::Code::commandRejected:
        return { Code::requestFailed, error.detail() };
    case SMTPError::Code::notConnected:
        return { Code::connectionFailed, error.userMessage() };
    case SMTPError::Code::invalidMessage:
    case SMTPError::Code::deliveryUnknown:
        return { Code::requestFailed, error.userMessage() };
    }
    Q_UNREACHABLE();
}

Reading readFailure(const MailError& cause)
{
    if (const auto* socket = dynamic_cast<const SocketTransportError*>(&cause))
        return readSocketFailure(*socket);
    if (const auto* imap = dynamic_cast<const IMAPError*>(&cause))
        return readIMAPFailure(*imap);
    if (const auto* smtp = dynamic_cast<const SMTPError*>(&cause))
        return readSMTPFailure(*smtp);
    return { Code::requestFailed, cause.userMessage() };
}

}  // namespace

ConnectionTestError ConnectionTestError::describing(
    const MailError& cause, const QString& service, const QString& host, quint16 port)
{
    const Reading reading = readFailure(cause);
    return { reading.code, reading.detail, service, host + u':' + QString::number(port), cause.recovery() };
}

QString ConnectionTestError::userMessage() const
{
    switch (code_) {
    case Code::connectionFailed:
        return QCoreApplication::translate(
            "kaplo::ConnectionTestError", "Could not connect to the %1 server at %2: %3")
            .arg(service_, endpoint_, detail_);
    case Code::timedOut:
        return QCoreApplication::translate(
            "kaplo::ConnectionTestError", "The %1 server at %2 did not answer in time.")
            .arg(service_, endpoint_);
    case Code::secureConnectionFailed:
        return QCoreApplication::translate(
            "kaplo::ConnectionTestError", "No secure connection to the %1 server at %2: %3")
            .arg(service_, endpoint_, detail_);
    case Code::notThatService:
        return QCoreApplication::translate(
            "kaplo::ConnectionTestError", "The server at %2 does not answer as an %1 server. It said: %3")
            .arg(service_, endpoint_, detail_);
    case Code::signInRefused:
        return QCoreApplication::translate("kaplo::ConnectionTestError",
            "The %1 server at %2 refused the user name or password. It said: %3")
            .arg(service_, endpoint_, detail_);
    case Code::requestFailed:
        return QCoreApplication::translate(
            "kaplo::ConnectionTestError", "The %1 server at %2 refused the test. It said: %3")
            .arg(service_, endpoint_, detail_);
    }
    Q_UNREACHABLE();
}

}  // namespace kaplo
