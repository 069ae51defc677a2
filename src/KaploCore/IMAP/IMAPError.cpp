#include "IMAP/IMAPError.h"

#include <algorithm>

#include <QCoreApplication>

namespace kaplo {

IMAPError IMAPError::protocolError(const QString& detail, QByteArrayView line, qsizetype offset)
{
    IMAPError error(Code::protocolError, detail);
    error.line_ = line.first(std::min(line.size(), kMaxDiagnosticLineBytes)).toByteArray();
    error.offset_ = offset;
    return error;
}

QString IMAPError::userMessage() const
{
    switch (code_) {
    case Code::connectionFailed:
        return QCoreApplication::translate("kaplo::IMAPError", "Connection failed: %1").arg(detail_);
    case Code::tlsUpgradeFailed:
        return QCoreApplication::translate("kaplo::IMAPError", "TLS handshake failed: %1").arg(detail_);
    case Code::timedOut:
        return QCoreApplication::translate("kaplo::IMAPError", "The mail server timed out (%1).")
            .arg(detail_);
    case Code::authenticationFailed:
        return QCoreApplication::translate("kaplo::IMAPError", "Sign-in failed: %1").arg(detail_);
    case Code::commandFailed:
        return QCoreApplication::translate("kaplo::IMAPError", "IMAP command failed: %1").arg(detail_);
    case Code::protocolError:
        return QCoreApplication::translate("kaplo::IMAPError", "Unexpected server response: %1").arg(detail_);
    case Code::notConnected:
        return QCoreApplication::translate("kaplo::IMAPError", "Not connected to the mail server.");
    case Code::invalidHostOrPort:
        return QCoreApplication::translate(
            "kaplo::IMAPError", "The IMAP server hostname or port is invalid.");
    case Code::encryptionRequired:
        return QCoreApplication::translate("kaplo::IMAPError",
            "The server requires an encrypted connection. Choose TLS or STARTTLS in the "
            "account's security setting.");
    }
    Q_UNREACHABLE();
}

MailRecovery IMAPError::recovery() const
{
    switch (code_) {
    case Code::connectionFailed:
    case Code::timedOut:
        return MailRecovery::retryWhenOnline;
    case Code::tlsUpgradeFailed:
        return MailRecovery::needsCertificate;
    case Code::authenticationFailed:
        return MailRecovery::needsSignIn;
    case Code::notConnected:
        return MailRecovery::retryNow;
    case Code::invalidHostOrPort:
    case Code::encryptionRequired:
        return MailRecovery::needsSettings;
    // The server said NO, or answered what this client cannot follow: asking the same again gets the
    // same answer.
    case Code::commandFailed:
    case Code::protocolError:
        return MailRecovery::final;
    }
    Q_UNREACHABLE();
}

}  // namespace kaplo
