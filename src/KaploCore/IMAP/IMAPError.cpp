#include "IMAP/IMAPError.h"

namespace kaplo {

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
    }
    Q_UNREACHABLE();
}

}  // namespace kaplo
