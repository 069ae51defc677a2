#include "IMAP/IMAPSession.h"

namespace kaplo {

IMAPSession::IMAPSession(std::unique_ptr<IMAPConnection> connection, const QString& username,
    const QString& password, MailAuthMethod authMethod)
    : connection_(std::move(connection))
{
    connection_->connectAndAuthenticate(username, password, authMethod);
}

IMAPSession::~IMAPSession()
{
    close();
}

void IMAPSession::close() noexcept
{
    if (connection_)
        connection_->disconnect();
}

}  // namespace kaplo
