#pragma once

#include "Auth/OAuth2Coordinator.h"
#include "IMAP/IMAPSession.h"
#include "Models/MailModels.h"
#include "Models/SyncError.h"
#include "Networking/SocketTransport.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace kaplo {

class MailDatabase;
class SecretStoring;

// What syncing one folder did, for the app state.
struct FolderSyncResult {
    // The IMAP name, as the caller passed it.
    QString folderName {};
    // Summaries stored; UIDs for which the server returned nothing are not counted.
    qint64 addedCount = 0;
    // Cached UIDs the server no longer listed, deleted from the cache.
    qint64 removedCount = 0;
    // UIDs the server's search returned.
    qint64 totalServerCount = 0;
    // The server's unseen count, or the cache's when the server would not say.
    qint64 unreadCount = 0;
    // The cache holds fewer of the folder's messages than the server.
    bool hasOlderMessages = false;
    // The unread message with the latest date among those stored, for the new-mail notification.
    std::optional<EmailMessage> newestAddedMessage {};

    bool operator==(const FolderSyncResult&) const = default;
};

// The one gateway from the application to its mail servers: it tests, stores and removes accounts with
// their credentials and brings folder lists and mail into the cache. Every server operation resolves
// the credential first, then opens a fresh session, signs in, works and always logs out and closes;
// nothing is kept between calls but the cache and the secret store.
//
// Thread-safe: operations for the same or different accounts may run at once on any worker threads
// (never the GUI thread: they block on the network). The service holds no mutable state and no lock,
// so a long sync never delays a credential look-up, a flag change or a send. Errors of the
// connections, the cache and the secret store reach callers unchanged.
class IMAPSyncService {
public:
    // How the service reaches the outside world; the defaults are the product's, tests point them at
    // local peers.
    struct Settings {
        SocketTransportFactory transportFactory = socketTransportFactory();
        OAuth2Coordinator oauth {};
    };

    IMAPSyncService(std::shared_ptr<MailDatabase> database, std::shared_ptr<SecretStoring> secrets);
    IMAPSyncService(
        std::shared_ptr<MailDatabase> database, std::shared_ptr<SecretStoring> secrets, Settings settings);

    [[nodiscard]] MailDatabase& database() const { return *database_; }
    [[nodiscard]] SecretStoring& secrets() const { return *secrets_; }

    // Signs in to the IMAP server with exactly these values (`password` is the access token for the
    // OAuth methods) and returns how many folders its LIST names; nothing is stored.
    [[nodiscard]] qsizetype testConnection(const QString& host, quint16 port, IMAPSecurityMode security,
        const QString& username, const QString& password, MailAuthMethod authMethod) const;
    // Signs in to the outgoing server and signs off; nothing is sent.
    void testSMTPConnection(const QString& host, quint16 port, IMAPSecurityMode security,
        const QString& username, const QString& password, MailAuthMethod authMethod) const;

    // Stores the secret, then the account (inserted, or updated keeping its creation time). When the
    // secret cannot be stored the cache is not touched.
    void addOrUpdateAccount(const IMAPAccount& account, const QString& password);
    void addOrUpdateOAuthAccount(const IMAPAccount& account, const OAuthTokenBundle& tokens);
    // Forgets both kinds of secret, ignoring the secret store's failures (so an account whose items
    // are already gone can still go), then deletes the account with all its cached data.
    void removeAccount(const IMAPAccount& account);
    // The secret to sign in with: the stored password, or an access token with more than 90 seconds
    // of life left, renewed and saved first when needed. Throws SyncError::missingCredentials,
    // OAuth2Error or the store's error. Also the credential provider of the account's IDLE monitor.
    [[nodiscard]] QString resolveCredential(const IMAPAccount& account) const;

    // Refreshes the account's cached folder list from LIST, with an inbox whatever the server lists,
    // and counters from STATUS for the folders that matter; returns the cache's list afterwards.
    QList<MailboxFolder> syncFolders(const IMAPAccount& account);

private:
    // The credential, then a signed-in session on the account's IMAP server. A failure to resolve the
    // credential opens no connection.
    [[nodiscard]] IMAPSession openSession(const IMAPAccount& account) const;

    const std::shared_ptr<MailDatabase> database_;
    const std::shared_ptr<SecretStoring> secrets_;
    const Settings settings_;
};

}  // namespace kaplo
