/*
 * Checks what can be tested without a running Secret Service: the texts KeychainError shows to
 * users, the refusal of passwords that would not come back intact, and the replacing and deleting
 * of entries in the in-memory store. The errors are built by hand from a status code and a system
 * message, and their whole text is compared, so a reworded message needs its row changed too.
 */
#include "Storage/KeychainStore.h"

#include "support/CacheFixtures.h"

#include <gtest/gtest.h>

namespace kaplo {
namespace {

TEST(KeychainErrorTest, UserMessages)
{
    struct Row {
        const char* name;
        KeychainError error;
        QString expected;
    };
    // The factory function decides the text, not the number: code 7 appears in three rows with
    // three different messages. Only unexpectedStatus passes the system's message and code on, as
    // in "Collection is locked (4)"; when that message is empty, the colon goes too, leaving
    // "Keyring error (3)".
    const Row rows[] = {
        { "locked-collection", KeychainError::unexpectedStatus(4, QStringLiteral("Collection is locked")),
            QStringLiteral("Keyring error: Collection is locked (4)") },
        { "no-system-message", KeychainError::unexpectedStatus(3, {}), QStringLiteral("Keyring error (3)") },
        { "no keyring running",
            KeychainError::serviceUnavailable(
                7, QStringLiteral("Object does not exist at path /org/freedesktop/secrets/collection/login")),
            QStringLiteral(
                "The keyring is not available: no Secret Service is running in this session. Start "
                "your desktop's keyring (such as GNOME Keyring or KWallet) and try again.") },
        { "locked keyring",
            KeychainError::keyringLocked(4, QStringLiteral("Cannot create an item in a locked collection")),
            QStringLiteral("The keyring is locked. Unlock it in your desktop's keyring manager (such as "
                           "Passwords and Keys), then try again.") },
        { "no default collection",
            KeychainError::noDefaultCollection(
                7, QStringLiteral("Object does not exist at path /org/freedesktop/secrets/collection/login")),
            QStringLiteral("The keyring has no default collection that can keep passwords: it is missing or "
                           "could not be opened. Set up a default keyring in your desktop's keyring manager "
                           "(such as Passwords and Keys), then try again.") },
        { "session lost twice",
            KeychainError::sessionLost(7, QStringLiteral("The session wrapping the secret does not exist")),
            QStringLiteral("The connection to the Secret Service was lost, and a new one failed too. Try "
                           "again; if it keeps failing, restart your desktop's keyring.") },
        { "encoding", KeychainError::encodingError(), QStringLiteral("Failed to encode credential data.") },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.error.userMessage(), row.expected);
    }
}

// The Secret Service keeps text secrets as C strings of UTF-8: these would come back changed, so the
// store refuses them before it reaches the keychain.
TEST(KeychainSecretStoreTest, RefusesPasswordsThatCannotBeStoredIntact)
{
    KeychainSecretStore store(QStringLiteral("com.fennowick.mail.imap"));
    // A C string ends at the first NUL, so this password would come back as "before".
    const QString withNul = QStringLiteral("before") + QChar(u'\0') + QStringLiteral("after");
    // A high surrogate without its low half has no valid UTF-8 form, so converting it would put
    // another character in its place.
    const QString loneSurrogate = QStringLiteral("pass") + QChar(0xD800);
    for (const QString& password : { withNul, loneSurrogate }) {
        try {
            store.savePassword(password, fixtures::account(QUuid::createUuid()));
            // Reached only when the save did not throw; without this line a store that accepted
            // the password would pass.
            ADD_FAILURE() << "saved a password that cannot be stored intact";
        } catch (const KeychainError& error) {
            // The code matters: an error about an unavailable or locked keyring would not show
            // that the password itself was refused.
            EXPECT_EQ(error.code(), KeychainError::Code::encodingError);
        }
    }
}

TEST(InMemorySecretStoreTest, KeepsOneEntryPerAccountAndKind)
{
    InMemorySecretStore store;
    const IMAPAccount row = fixtures::account(QUuid::createUuid());
    // Saving takes the whole account, while loading and deleting need just its id.
    const QUuid account = row.id;
    const OAuthTokenBundle tokens { QStringLiteral("access"), std::nullopt,
        QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC), QStringLiteral("client") };

    store.savePassword(QStringLiteral("first"), row);
    store.savePassword(QStringLiteral("second"), row);
    store.saveOAuthTokens(tokens, row);
    // The second save replaced the first, and the tokens saved after it left the password alone.
    EXPECT_EQ(store.loadPassword(account), QStringLiteral("second"));
    EXPECT_EQ(store.loadOAuthTokens(account), tokens);
    EXPECT_EQ(store.loadPassword(QUuid::createUuid()), std::nullopt);

    store.deletePassword(account);
    EXPECT_EQ(store.loadPassword(account), std::nullopt);
    // Passwords and tokens are separate entries, so deleting one kind keeps the other for the same
    // account.
    EXPECT_EQ(store.loadOAuthTokens(account), tokens);
    store.deleteOAuthTokens(account);
    // Repeated on purpose: deleting an entry that is already gone must pass without an exception.
    store.deleteOAuthTokens(account);
    EXPECT_EQ(store.loadOAuthTokens(account), std::nullopt);
}

}  // namespace
}  // namespace kaplo
