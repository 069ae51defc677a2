#include "Models/SyncError.h"

namespace kaplo {

QString SyncError::userMessage() const
{
    switch (code_) {
    case Code::missingCredentials:
        return QStringLiteral("No saved password found in the keyring for ") + detail_ + QLatin1Char('.');
    case Code::folderNotFound:
        return QStringLiteral("Mailbox folder \"") + detail_ + QStringLiteral("\" was not found.");
    }
    Q_UNREACHABLE();
    return {};
}

MailRecovery SyncError::recovery() const
{
    switch (code_) {
    case Code::missingCredentials:
        return MailRecovery::needsSignIn;
    case Code::folderNotFound:
        return MailRecovery::final;
    }
    Q_UNREACHABLE();
}

}  // namespace kaplo
