#include "IMAP/IMAPSyncService.h"

#include "IMAP/ConnectionTestError.h"
#include "IMAP/IMAPError.h"
#include "SMTP/SMTPConnection.h"
#include "Storage/KeychainStore.h"
#include "Storage/MailDatabase.h"

#include <QSet>

#include <algorithm>

namespace kaplo {

namespace {

// Past the first twelve folders only the special ones are worth a STATUS round trip each: an account
// with hundreds of custom folders would otherwise wait for hundreds of replies before every sync.
constexpr qsizetype kFoldersCountedWhateverTheirRole = 12;

// The inbox that every account shows, for a server whose LIST names none.
MailboxFolder syntheticInbox(const QUuid& accountID)
{
    MailboxFolder inbox;
    inbox.accountID = accountID;
    inbox.imapName = QStringLiteral("INBOX");
    inbox.displayName = QStringLiteral("Inbox");
    inbox.delimiter = QStringLiteral("/");
    inbox.role = FolderRole::inbox;
    inbox.selectable = true;
    return inbox;
}

bool deservesStatus(const MailboxFolder& folder, qsizetype position)
{
    return folder.selectable
        && (position < kFoldersCountedWhateverTheirRole || folder.role != FolderRole::custom);
}

}  // namespace

IMAPSyncService::IMAPSyncService(
    std::shared_ptr<MailDatabase> database, std::shared_ptr<SecretStoring> secrets)
    : IMAPSyncService(std::move(database), std::move(secrets), Settings())
{
}

IMAPSyncService::IMAPSyncService(
    std::shared_ptr<MailDatabase> database, std::shared_ptr<SecretStoring> secrets, Settings settings)
    : database_(std::move(database))
    , secrets_(std::move(secrets))
    , settings_(std::move(settings))
{
    Q_ASSERT(database_ && secrets_);
}

qsizetype IMAPSyncService::testConnection(const QString& host, quint16 port, IMAPSecurityMode security,
    const QString& username, const QString& password, MailAuthMethod authMethod) const
{
    try {
        IMAPSession session(
            std::make_unique<IMAPConnection>(host, port, security, settings_.transportFactory), username,
            password, authMethod);
        return session->listFolders(QUuid::createUuid()).size();
    } catch (const MailError& error) {
        throw ConnectionTestError::describing(error, QStringLiteral("IMAP"), host, port);
    }
}

void IMAPSyncService::testSMTPConnection(const QString& host, quint16 port, IMAPSecurityMode security,
    const QString& username, const QString& password, MailAuthMethod authMethod) const
{
    try {
        SMTPConnection connection(host, port, security, settings_.transportFactory);
        connection.connectAndAuthenticate(username, password, authMethod);
        connection.disconnect();
    } catch (const MailError& error) {
        throw ConnectionTestError::describing(error, QStringLiteral("SMTP"), host, port);
    }
}

void IMAPSyncService::addOrUpdateAccount(const IMAPAccount& account, const QString& password)
{
    secrets_->savePassword(password, account);
    database_->saveAccount(account);
}

void IMAPSyncService::addOrUpdateOAuthAccount(const IMAPAccount& account, const OAuthTokenBundle& tokens)
{
    secrets_->saveOAuthTokens(tokens, account);
    database_->saveAccount(account);
}

void IMAPSyncService::removeAccount(const IMAPAccount& account)
{
    // Both kinds go whatever the sign-in method, so that nothing stays behind after a method change.
    try {
        secrets_->deletePassword(account.id);
    } catch (const MailError&) {
    }
    try {
        secrets_->deleteOAuthTokens(account.id);
    } catch (const MailError&) {
    }
    database_->deleteAccount(account.id);
}

QString IMAPSyncService::resolveCredential(const IMAPAccount& account) const
{
    return settings_.oauth.validAccessToken(account, *secrets_);
}

IMAPSession IMAPSyncService::openSession(const IMAPAccount& account) const
{
    const QString credential = resolveCredential(account);
    return IMAPSession(std::make_unique<IMAPConnection>(
                           account.host, account.port, account.security, settings_.transportFactory),
        account.username, credential, account.authMethod);
}

QList<MailboxFolder> IMAPSyncService::syncFolders(const IMAPAccount& account)
{
    IMAPSession session = openSession(account);
    QList<MailboxFolder> folders = session->listFolders(account.id);
    if (std::none_of(folders.cbegin(), folders.cend(),
            [](const MailboxFolder& folder) { return folder.role == FolderRole::inbox; }))
        folders.prepend(syntheticInbox(account.id));

    // The folders whose counters the server gave, zeros included; the others keep what the cache has.
    QSet<QString> counted;
    for (qsizetype position = 0; position < folders.size(); ++position) {
        MailboxFolder& folder = folders[position];
        if (!deservesStatus(folder, position))
            continue;
        try {
            const IMAPFolderStatus status = session->fetchFolderStatus(folder.imapName);
            folder.totalCount = status.messages;
            folder.unreadCount = status.unseen;
            folder.uidValidity = status.uidValidity;
            folder.uidNext = status.uidNext;
            counted.insert(folder.imapName);
        } catch (const IMAPError& error) {
            // A folder the server refuses to report is skipped. Anything else (a time-out, a lost or
            // garbled stream) leaves the session unsure of which reply answers which command: a late
            // reply would be read as the next folder's counters, so the pass ends here.
            if (error.code() != IMAPError::Code::commandFailed)
                break;
        } catch (const SocketTransportError&) {
            break;
        }
    }

    database_->saveFolders(folders, account.id, counted);
    session.close();
    return database_->loadFolders(account.id);
}

}  // namespace kaplo
