#include "SMTP/SMTPError.h"

#include <QCoreApplication>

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
        return QCoreApplication::translate("kaplo::SMTPError", "SMTP sign-in failed: %1").arg(detail_);
    case Code::commandRejected:
        return QCoreApplication::translate("kaplo::SMTPError", "SMTP server rejected command (%1): %2")
            .arg(QString::number(replyCode_), detail_);
    case Code::protocolError:
        return QCoreApplication::translate("kaplo::SMTPError", "Unexpected SMTP response: %1").arg(detail_);
    case Code::notConnected:
        return QCoreApplication::translate("kaplo::SMTPError", "Not connected to the outgoing SMTP server.");
    case Code::invalidMessage:
        return QCoreApplication::translate("kaplo::SMTPError", "The message cannot be sent: %1").arg(detail_);
    case Code::deliveryUnknown:
        return QCoreApplication::translate(
            "kaplo::SMTPError", "The message may have been sent, but the SMTP server did not confirm it: %1")
            .arg(detail_);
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
