#include "IMAP/IMAPError.h"

#include <gtest/gtest.h>

namespace kaplo {
namespace {

TEST(IMAPErrorTest, EveryCaseHasItsUserMessage)
{
    const struct {
        IMAPError error;
        QString message;
    } rows[] = {
        { IMAPError::connectionFailed("Empty read from server"),
            "Connection failed: Empty read from server" },
        { IMAPError::tlsUpgradeFailed("bad certificate"), "TLS handshake failed: bad certificate" },
        { IMAPError::timedOut("30 s"), "The mail server timed out (30 s)." },
        { IMAPError::authenticationFailed("NO [AUTHENTICATIONFAILED] Invalid credentials"),
            "Sign-in failed: NO [AUTHENTICATIONFAILED] Invalid credentials" },
        { IMAPError::commandFailed("NO [TRYCREATE] Mailbox does not exist"),
            "IMAP command failed: NO [TRYCREATE] Mailbox does not exist" },
        { IMAPError::protocolError("Message UID 7 returned no body data."),
            "Unexpected server response: Message UID 7 returned no body data." },
        { IMAPError::notConnected(), "Not connected to the mail server." },
        { IMAPError::invalidHostOrPort(), "The IMAP server hostname or port is invalid." },
        { IMAPError::encryptionRequired(),
            "The server requires an encrypted connection. Choose TLS or STARTTLS in the account's security "
            "setting." },
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.error.userMessage(), row.message);
        EXPECT_STREQ(row.error.what(), row.message.toUtf8().constData());
    }
}

}  // namespace
}  // namespace kaplo
