#include "IMAP/IMAPError.h"

#include <algorithm>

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
        return QStringLiteral("Connection failed: ") + detail_;
    case Code::tlsUpgradeFailed:
        return QStringLiteral("TLS handshake failed: ") + detail_;
    case Code::timedOut:
        return QStringLiteral("The mail server timed out (") + detail_ + QStringLiteral(").");
    case Code::authenticationFailed:
        return QStringLiteral("Sign-in failed: ") + detail_;
    case Code::commandFailed:
        return QStringLiteral("IMAP command failed: ") + detail_;
    case Code::protocolError:
        return QStringLiteral("Unexpected server response: ") + detail_;
    case Code::notConnected:
        return QStringLiteral("Not connected to the mail server.");
    case Code::invalidHostOrPort:
        return QStringLiteral("The IMAP server hostname or port is invalid.");
    case Code::encryptionRequired:
        return QStringLiteral("The server requires an encrypted connection. Choose TLS or STARTTLS in the "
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
