#include "SMTP/SMTPError.h"

namespace kaplo {

QString visibleText(QString text)
{
    for (QChar& character : text) {
        if (character.category() == QChar::Other_Control)
            character = QChar::ReplacementCharacter;
    }
    return text;
}

QString SMTPError::userMessage() const
{
    switch (code_) {
    case Code::authenticationFailed:
        return QStringLiteral("SMTP sign-in failed: ") + detail_;
    case Code::commandRejected:
        return QStringLiteral("SMTP server rejected command (%1): ").arg(replyCode_) + detail_;
    case Code::protocolError:
        return QStringLiteral("Unexpected SMTP response: ") + detail_;
    case Code::notConnected:
        return QStringLiteral("Not connected to the outgoing SMTP server.");
    case Code::invalidMessage:
        return QStringLiteral("The message cannot be sent: ") + detail_;
    case Code::deliveryUnknown:
        return QStringLiteral("The message may have been sent, but the SMTP server did not confirm it: ")
            + detail_;
    }
    Q_UNREACHABLE();
    return {};
}

MailRecovery SMTPError::recovery() const
{
    switch (code_) {
    case Code::authenticationFailed:
        return MailRecovery::needsSignIn;
    // A permanent refusal (any 5xx: bad syntax, an unknown recipient, a message too large or refused as
    // it stands) or a message that cannot be sent as it stands fails again; a message that may have
    // been delivered must not be sent twice. A 4xx refusal is the server's "try again later".
    case Code::invalidMessage:
    case Code::deliveryUnknown:
        return MailRecovery::final;
    case Code::commandRejected:
        return replyCode_ / 100 == 5 ? MailRecovery::final : MailRecovery::retryNow;
    case Code::protocolError:
    case Code::notConnected:
        return MailRecovery::retryNow;
    }
    Q_UNREACHABLE();
}

}  // namespace kaplo
