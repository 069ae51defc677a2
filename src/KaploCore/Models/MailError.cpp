#include "Models/MailError.h"

namespace kaplo {

bool needsUser(MailRecovery recovery)
{
    switch (recovery) {
    case MailRecovery::needsSignIn:
    case MailRecovery::needsCertificate:
    case MailRecovery::needsSettings:
        return true;
    case MailRecovery::retryNow:
    case MailRecovery::retryWhenOnline:
    case MailRecovery::final:
        return false;
    }
    Q_UNREACHABLE();
    return false;
}

const char* MailError::what() const noexcept
{
    try {
        whatCache_ = userMessage().toUtf8();
    } catch (...) {
        return "mail error";
    }
    return whatCache_.constData();
}

}  // namespace kaplo
