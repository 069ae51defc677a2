#pragma once

#include "Models/MailError.h"

#include <QString>

namespace kaplo {

// Failures of an IMAP session: refused connections and sign-ins, refused commands and responses the
// client cannot follow. Transport failures are not wrapped: they reach callers as SocketTransportError.
class IMAPError final : public MailError {
public:
    enum class Code {
        connectionFailed,
        tlsUpgradeFailed,
        timedOut,
        authenticationFailed,
        commandFailed,
        protocolError,
        notConnected,
        invalidHostOrPort,
    };

    static IMAPError connectionFailed(const QString& detail) { return { Code::connectionFailed, detail }; }
    static IMAPError tlsUpgradeFailed(const QString& detail) { return { Code::tlsUpgradeFailed, detail }; }
    static IMAPError timedOut(const QString& detail) { return { Code::timedOut, detail }; }
    static IMAPError authenticationFailed(const QString& detail)
    {
        return { Code::authenticationFailed, detail };
    }
    static IMAPError commandFailed(const QString& detail) { return { Code::commandFailed, detail }; }
    static IMAPError protocolError(const QString& detail) { return { Code::protocolError, detail }; }
    static IMAPError notConnected() { return { Code::notConnected, {} }; }
    static IMAPError invalidHostOrPort() { return { Code::invalidHostOrPort, {} }; }

    [[nodiscard]] Code code() const { return code_; }
    // The case's text payload; empty for the cases that carry none.
    [[nodiscard]] const QString& detail() const { return detail_; }
    [[nodiscard]] QString userMessage() const override;

    bool operator==(const IMAPError& other) const { return code_ == other.code_ && detail_ == other.detail_; }

private:
    IMAPError(Code code, QString detail)
        : code_(code)
        , detail_(std::move(detail))
    {
    }

    Code code_;
    QString detail_;
};

}  // namespace kaplo
