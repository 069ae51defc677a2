#pragma once

#include "IMAP/IMAPConnection.h"

#include <QString>

#include <memory>

namespace kaplo {

// A signed-in IMAP session that ends cleanly on every exit path: its destructor logs out and closes
// the connection, whether the work returned or threw. A sign-in that fails throws from the
// constructor, and the half-open connection is closed without a LOGOUT: there is no session to end.
//
// Blocking, like the connection; used by one thread.
class IMAPSession {
public:
    IMAPSession(std::unique_ptr<IMAPConnection> connection, const QString& username, const QString& password,
        MailAuthMethod authMethod);
    ~IMAPSession();
    IMAPSession(IMAPSession&& other) noexcept = default;
    IMAPSession& operator=(IMAPSession&&) = delete;
    IMAPSession(const IMAPSession&) = delete;
    IMAPSession& operator=(const IMAPSession&) = delete;

    [[nodiscard]] IMAPConnection& connection() const { return *connection_; }
    IMAPConnection* operator->() const { return connection_.get(); }
    // Logs out and closes now; the destructor then has nothing left to do.
    void close() noexcept;

private:
    std::unique_ptr<IMAPConnection> connection_;
};

}  // namespace kaplo
