#pragma once

#include "Models/MailError.h"

#include <QString>

namespace kaplo {

// Failures of SMTP submission and of preparing a message for it. Transport failures are not wrapped:
// they reach callers as SocketTransportError.
class SMTPError final : public MailErrorFamily<SMTPError> {
public:
    enum class Code {
        authenticationFailed,
        commandRejected,
        protocolError,
        notConnected,
        // A header value or an envelope address that would change the message's or the session's
        // structure (a line break from received mail, an outbox row or the team server).
        invalidMessage,
        // The whole message went out, but no readable acceptance came back: the server may have taken
        // it, so sending it again could deliver it twice.
        deliveryUnknown,
    };

    static SMTPError authenticationFailed(const QString& replyText)
    {
        return { Code::authenticationFailed, 0, replyText };
    }
    static SMTPError commandRejected(int replyCode, const QString& replyText)
    {
        return { Code::commandRejected, replyCode, replyText };
    }
    static SMTPError protocolError(const QString& detail) { return { Code::protocolError, 0, detail }; }
    static SMTPError notConnected() { return { Code::notConnected, 0, {} }; }
    static SMTPError invalidMessage(const QString& reason) { return { Code::invalidMessage, 0, reason }; }
    static SMTPError deliveryUnknown(const QString& failure) { return { Code::deliveryUnknown, 0, failure }; }

    [[nodiscard]] Code code() const { return code_; }
    // The reply code of commandRejected; 0 for the other cases.
    [[nodiscard]] int replyCode() const { return replyCode_; }
    // The reply text (all lines, codes included), the protocol detail, the reason or the failure that
    // left the delivery unknown; empty for notConnected.
    [[nodiscard]] const QString& detail() const { return detail_; }
    [[nodiscard]] QString userMessage() const override;
    [[nodiscard]] MailRecovery recovery() const override;
    // Sending the same message again cannot succeed, or might deliver it twice: the user decides.
    [[nodiscard]] bool isPermanent() const { return recovery() == MailRecovery::final; }

    bool operator==(const SMTPError& other) const
    {
        return code_ == other.code_ && replyCode_ == other.replyCode_ && detail_ == other.detail_;
    }

private:
    SMTPError(Code code, int replyCode, QString detail)
        : code_(code)
        , replyCode_(replyCode)
        , detail_(std::move(detail))
    {
    }

    Code code_;
    int replyCode_;
    QString detail_;
};

// `text` with every control character (C0, DEL and C1) replaced by U+FFFD. Error texts that repeat what
// a server sent or what a stored record holds pass through it, so that a line break or a terminal escape
// never reaches a banner or a log as it stands.
[[nodiscard]] QString visibleText(QString text);

}  // namespace kaplo
