#pragma once

#include "Models/MailError.h"

#include <QString>

namespace kaplo {

// Failures of the mail sync service itself; errors of the connections, the cache and the secret store
// reach its callers unchanged.
class SyncError final : public MailErrorFamily<SyncError> {
public:
    enum class Code {
        missingCredentials,
        folderNotFound,
    };

    // A password account has no stored password, or an empty one; the payload is its e-mail address.
    static SyncError missingCredentials(const QString& emailAddress)
    {
        return { Code::missingCredentials, emailAddress };
    }
    static SyncError folderNotFound(const QString& folderName)
    {
        return { Code::folderNotFound, folderName };
    }

    [[nodiscard]] Code code() const { return code_; }
    // The e-mail address or the folder name the case carries.
    [[nodiscard]] const QString& detail() const { return detail_; }
    [[nodiscard]] QString userMessage() const override;
    [[nodiscard]] MailRecovery recovery() const override;

    bool operator==(const SyncError& other) const { return code_ == other.code_ && detail_ == other.detail_; }

private:
    SyncError(Code code, QString detail)
        : code_(code)
        , detail_(std::move(detail))
    {
    }

    Code code_;
    QString detail_;
};

}  // namespace kaplo
