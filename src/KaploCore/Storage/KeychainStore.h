#pragma once

#include "Models/MailError.h"
#include "Models/MailModels.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUuid>

#include <mutex>
#include <optional>

namespace kaplo {

// Failures of the secret store. The status is QtKeychain's error code and the system message its
// error text; neither ever carries the secret itself.
class KeychainError final : public MailErrorFamily<KeychainError> {
public:
    enum class Code {
        unexpectedStatus,
        encodingError,
        serviceUnavailable,
        keyringLocked,
        noDefaultCollection,
        sessionLost,
    };

    static KeychainError unexpectedStatus(int status, const QString& systemMessage)
    {
        return { Code::unexpectedStatus, status, systemMessage };
    }
    // For the cases below the system's text is kept for diagnosis only.
    // No Secret Service answered (no keyring daemon, no session bus).
    static KeychainError serviceUnavailable(int status, const QString& systemMessage)
    {
        return { Code::serviceUnavailable, status, systemMessage };
    }
    // The Secret Service runs, but its default collection is locked.
    static KeychainError keyringLocked(int status, const QString& systemMessage)
    {
        return { Code::keyringLocked, status, systemMessage };
    }
    // The Secret Service runs, but has no default collection it can use (none set up, or one it
    // could not open).
    static KeychainError noDefaultCollection(int status, const QString& systemMessage)
    {
        return { Code::noDefaultCollection, status, systemMessage };
    }
    // The Secret Service and its keyring are there, but the session the program held with it was
    // gone (the keyring daemon restarted) and a new one failed too.
    static KeychainError sessionLost(int status, const QString& systemMessage)
    {
        return { Code::sessionLost, status, systemMessage };
    }
    static KeychainError encodingError() { return { Code::encodingError, 0, {} }; }

    [[nodiscard]] Code code() const { return code_; }
    [[nodiscard]] int status() const { return status_; }
    // The secret service's own text.
    [[nodiscard]] const QString& detail() const { return detail_; }
    [[nodiscard]] QString userMessage() const override;
    [[nodiscard]] MailRecovery recovery() const override;

    bool operator==(const KeychainError& other) const
    {
        return code_ == other.code_ && status_ == other.status_ && detail_ == other.detail_;
    }

private:
    KeychainError(Code code, int status, QString detail)
        : code_(code)
        , status_(status)
        , detail_(std::move(detail))
    {
    }

    Code code_;
    int status_;
    QString detail_;
};

// Where the credentials of mail accounts live: one password per password account and one token
// bundle per OAuth account, each filed under the account's UUID. Saving takes the whole account so
// that the keyring can show whose secret an item holds. Every operation blocks until the store has
// answered and may throw KeychainError; a missing item is never an error.
class SecretStoring {
public:
    virtual ~SecretStoring() = default;

    virtual void savePassword(const QString& password, const IMAPAccount& account) = 0;
    virtual std::optional<QString> loadPassword(const QUuid& accountID) = 0;
    virtual void deletePassword(const QUuid& accountID) = 0;
    virtual void saveOAuthTokens(const OAuthTokenBundle& tokens, const IMAPAccount& account) = 0;
    virtual std::optional<OAuthTokenBundle> loadOAuthTokens(const QUuid& accountID) = 0;
    virtual void deleteOAuthTokens(const QUuid& accountID) = 0;
};

// Generic items of the desktop's Secret Service (through QtKeychain), each named by a service and an
// account. Callable from any thread, the main thread included: QtKeychain runs its jobs one at a time
// through a single executor that is not thread-safe, so every job runs on one keychain thread of the
// process and the caller waits for it. Every use of QtKeychain in the program must go through these.
// A job that fails while the keyring is usable is taken for a lost session (the keyring daemon
// restarted since the program first reached it): the session is opened anew and the job runs once
// more. Failures throw KeychainError, the case found by asking the Secret Service how it stands.
namespace keychain {

// The item's bytes, or none when there is no such item.
std::optional<QByteArray> readItem(const QString& service, const QString& account);
// The item's bytes read as UTF-8 text; none when there is no such item or its bytes are not UTF-8.
std::optional<QString> readTextItem(const QString& service, const QString& account);
// Creates the item or replaces its secret, and gives it `label`: the name under which the desktop's
// keyring manager lists it, so that a person can tell whose secret it is. The label is never secret.
void writeItem(const QString& service, const QString& account, const QString& secret, const QString& label);
// Removing an item that does not exist succeeds.
void deleteItem(const QString& service, const QString& account);

}  // namespace keychain

// The application's secret store on the Secret Service. Passwords are items of `service`, token
// bundles (as JSON) items of `service` + ".oauth", both under the account UUID in upper case and
// labelled with the account's address and IMAP server, such as "Fennowick password for
// ann@example.com (imap.example.com)". Passwords that an older version kept under
// "com.kaplo.mail.imap" are still read.
class KeychainSecretStore final : public SecretStoring {
public:
    explicit KeychainSecretStore(QString service);

    [[nodiscard]] const QString& service() const { return service_; }

    void savePassword(const QString& password, const IMAPAccount& account) override;
    std::optional<QString> loadPassword(const QUuid& accountID) override;
    // Also removes the older version's item, which a later load would otherwise bring back.
    void deletePassword(const QUuid& accountID) override;
    void saveOAuthTokens(const OAuthTokenBundle& tokens, const IMAPAccount& account) override;
    std::optional<OAuthTokenBundle> loadOAuthTokens(const QUuid& accountID) override;
    void deleteOAuthTokens(const QUuid& accountID) override;

private:
    [[nodiscard]] std::optional<QString> loadPassword(
        const QUuid& accountID, const QString& serviceName) const;
    [[nodiscard]] QString oauthService() const;

    const QString service_;
    const QString legacyService_;
};

// A store kept in memory, for tests; it never fails.
class InMemorySecretStore final : public SecretStoring {
public:
    void savePassword(const QString& password, const IMAPAccount& account) override;
    std::optional<QString> loadPassword(const QUuid& accountID) override;
    void deletePassword(const QUuid& accountID) override;
    void saveOAuthTokens(const OAuthTokenBundle& tokens, const IMAPAccount& account) override;
    std::optional<OAuthTokenBundle> loadOAuthTokens(const QUuid& accountID) override;
    void deleteOAuthTokens(const QUuid& accountID) override;

private:
    std::mutex lock_;
    QHash<QUuid, QString> storage_;
    QHash<QUuid, OAuthTokenBundle> oauthStorage_;
};

}  // namespace kaplo
