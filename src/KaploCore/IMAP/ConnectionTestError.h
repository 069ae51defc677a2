#pragma once

#include "Models/MailError.h"

#include <QString>

namespace kaplo {

// A failed connection test in the words a person setting up an account needs: which server (IMAP or
// SMTP) at which host and port, what went wrong, and after it the server's or the system's own text.
// It keeps what the underlying failure asks of the caller.
class ConnectionTestError final : public MailErrorFamily<ConnectionTestError> {
public:
    enum class Code {
        connectionFailed,
        timedOut,
        secureConnectionFailed,
        notThatService,
        signInRefused,
        requestFailed,
    };

    // `service` is "IMAP" or "SMTP"; `cause` is what the session threw.
    [[nodiscard]] static ConnectionTestError describing(
        const MailError& cause, const QString& service, const QString& host, quint16 port);

    [[nodiscard]] Code code() const { return code_; }
    [[nodiscard]] const QString& detail() const { return detail_; }
    [[nodiscard]] QString userMessage() const override;
    [[nodiscard]] MailRecovery recovery() const override { return recovery_; }

    bool operator==(const ConnectionTestError& other) const
    {
        return code_ == other.code_ && detail_ == other.detail_ && service_ == other.service_
            && endpoint_ == other.endpoint_ && recovery_ == other.recovery_;
    }

private:
    ConnectionTestError(Code code, QString detail, QString service, QString endpoint, MailRecovery recovery)
        : code_(code)
        , detail_(std::move(detail))
        , service_(std::move(service))
        , endpoint_(std::move(endpoint))
        , recovery_(recovery)
    {
    }

    Code code_;
    QString detail_;
    QString service_;
    QString endpoint_;
    MailRecovery recovery_;
};

}  // namespace kaplo
