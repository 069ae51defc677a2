#pragma once

#include "Models/MailError.h"

#include <QString>

namespace kaplo {

// A message whose sending failed and that the outbox could not keep either: it exists only in the
// composer, which must stay open with it.
class OutboxError final : public MailErrorFamily<OutboxError> {
public:
    enum class Code { notQueued };

    // `sendFailure` is why sending failed, `cacheFailure` why the outbox refused the message.
    static OutboxError notQueued(const QString& sendFailure, const QString& cacheFailure)
    {
        return OutboxError(
            sendFailure + QStringLiteral(" The Outbox could not keep it either: ") + cacheFailure);
    }

    [[nodiscard]] Code code() const { return Code::notQueued; }
    [[nodiscard]] const QString& detail() const { return detail_; }
    [[nodiscard]] QString userMessage() const override
    {
        return QStringLiteral("The message was not sent and is not in the Outbox. ") + detail_;
    }
    // The same send may work once the cache or the connection is back.
    [[nodiscard]] MailRecovery recovery() const override { return MailRecovery::retryNow; }

    bool operator==(const OutboxError& other) const { return detail_ == other.detail_; }

private:
    explicit OutboxError(QString detail)
        : detail_(std::move(detail))
    {
    }

    QString detail_;
};

}  // namespace kaplo
