#pragma once

#include "Models/AccountModels.h"

#include <QString>

// Sends the server's few mails (invites, password-reset codes) through the SMTP relay the server was
// started with, by the client's own SMTP code.

namespace kaplo::teamserver {

struct MailRelaySettings {
    QString host;
    quint16 port = 587;
    IMAPSecurityMode security = IMAPSecurityMode::starttls;
    QString username;
    QString password;
    QString from;  // the sender address
};

struct OutgoingMail {
    QString to;
    QString subject;
    QString text;
};

class MailRelay {
public:
    explicit MailRelay(MailRelaySettings settings);

    // Blocking; true once the relay accepted the mail. A failure is logged (never the mail's text,
    // which may hold a reset code) and answered with false.
    [[nodiscard]] bool send(const OutgoingMail& mail) const noexcept;

private:
    MailRelaySettings settings_;
};

}  // namespace kaplo::teamserver
