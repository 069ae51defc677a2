#include "Models/SyncError.h"

#include <QCoreApplication>

namespace kaplo {

QString SyncError::userMessage() const
{
    switch (code_) {
    case Code::missingCredentials:
        return QCoreApplication::translate(
            "kaplo::SyncError", "No saved password found in the keyring for %1.")
            .arg(detail_);
    case Code::folderNotFound:
        return QCoreApplication::translate("kaplo::SyncError", "Mailbox folder \"%1\" was not found.")
            .arg(detail_);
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
