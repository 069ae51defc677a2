#include "State/MailStore.h"

#include "IMAP/IMAPIdleMonitor.h"
#include "IMAP/IMAPSyncService.h"
#include "State/MailStoreAdmin_p.h"
#include "Storage/KeychainStore.h"
#include "Storage/MailDatabase.h"

#include <QCoroFuture>
#include <QScopeGuard>

#include <algorithm>
#include <utility>

namespace kaplo {

namespace {

// Both providers serve IMAP over TLS from the first byte on the standard port.
constexpr quint16 providerIMAPPort = 993;

}  // namespace

QCoro::Task<qsizetype> MailStore::testAccountConnection(
    QString host, quint16 port, IMAPSecurityMode security, QString username, QString password)
{
    const auto testCall = throwingOnService([=](IMAPSyncService& service) {
        return service.testConnection(host, port, security, username, password, MailAuthMethod::password);
    });
    const qsizetype folderCount = co_await testCall;
    co_return folderCount;
}

QCoro::Task<> MailStore::testSMTPConnection(
    QString host, quint16 port, IMAPSecurityMode security, QString username, QString password)
{
    const auto testCall = throwingOnService([=](IMAPSyncService& service) {
        service.testSMTPConnection(host, port, security, username, password, MailAuthMethod::password);
    });
    co_await testCall;
}

QCoro::Task<std::optional<QString>> MailStore::storedPassword(QUuid accountID)
{
    const auto readCall = onService(
        [accountID](IMAPSyncService& service) { return service.secrets().loadPassword(accountID); });
    const auto read = co_await readCall;
    if (!read)
        co_return std::nullopt;
    co_return *read;
}

QCoro::Task<> MailStore::connectAndAddAccount(QUuid accountID, QString displayName, QString emailAddress,
    QString host, quint16 port, IMAPSecurityMode security, QString username, QString password,
    std::optional<QString> smtpHost, std::optional<quint16> smtpPort,
    std::optional<IMAPSecurityMode> smtpSecurity, std::optional<QString> deskID,
    CorrespondenceVisibility defaultVisibility, std::optional<QString> smtpUsername)
{
    const QPointer self(this);
    auto testTask = testAccountConnection(host, port, security, username, password);
    co_await testTask;
    if (!self)
        co_return;

    IMAPAccount account = IMAPAccount::make(accountID, displayName, emailAddress, host, port, security,
        username, smtpHost, smtpPort, smtpSecurity, MailAuthMethod::password, deskID.value_or(activeDeskID_),
        defaultVisibility, now_());
    account.smtpUsername = std::move(smtpUsername);
    const auto storeCall = throwingOnService(
        [account, password](IMAPSyncService& service) { service.addOrUpdateAccount(account, password); });
    co_await storeCall;
    if (!self)
        co_return;

    auto liveTask = goLiveWithNewAccount(account, true);
    co_await liveTask;
}

QCoro::Task<> MailStore::connectOAuthAccount(OAuth2Provider provider, QString displayName,
    QString emailAddress, std::optional<QString> deskID, CorrespondenceVisibility defaultVisibility)
{
    const QPointer self(this);
    const QString clientID
        = provider == OAuth2Provider::google ? googleOAuthClientID_ : microsoftOAuthClientID_;
    const QString address = emailAddress.trimmed();
    const std::optional<QString> loginHint = address.isEmpty() ? std::nullopt : std::optional(address);
    const auto stop = std::make_shared<std::stop_source>();
    oauthStop_ = stop;
    // Called on the sign-in's thread; the application opens the browser on the main thread. The store
    // outlives the sign-in (its destructor waits for the service's calls).
    const auto openURL = [self, stop](const QUrl& url) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, stop, url] {
                if (!self || self->oauthStop_ != stop)
                    return;
                const bool opened = self->openURL_ && self->openURL_(url);
                self->oauthSignInWait_ = OAuthSignInWait { url, opened };
                emit self->oauthSignInWaitChanged();
            },
            Qt::QueuedConnection);
    };
    const auto signInCall = throwingOnService([=, token = stop->get_token()](IMAPSyncService& service) {
        return service.oauth().authorizeInBrowser(provider, clientID, loginHint, openURL, token);
    });
    OAuthTokenBundle tokens;
    {
        const auto endWait = qScopeGuard([self, stop] {
            if (self && self->oauthStop_ == stop)
                self->endOAuthSignInWait();
        });
        tokens = co_await signInCall;
    }
    if (!self)
        co_return;

    const auto testCall = throwingOnService([=](IMAPSyncService& service) {
        return service.testConnection(imapHost(provider), providerIMAPPort, IMAPSecurityMode::tls, address,
            tokens.accessToken, authMethod(provider));
    });
    co_await testCall;
    if (!self)
        co_return;

    const IMAPAccount account
        = IMAPAccount::make(QUuid::createUuid(), displayName, address, imapHost(provider), providerIMAPPort,
            IMAPSecurityMode::tls, address, smtpHost(provider), smtpPort(provider), smtpSecurity(provider),
            authMethod(provider), deskID.value_or(activeDeskID_), defaultVisibility, now_());
    const auto storeCall = throwingOnService(
        [account, tokens](IMAPSyncService& service) { service.addOrUpdateOAuthAccount(account, tokens); });
    co_await storeCall;
    if (!self)
        co_return;

    auto liveTask = goLiveWithNewAccount(account, false);
    co_await liveTask;
}

void MailStore::cancelOAuthSignIn()
{
    if (oauthStop_)
        oauthStop_->request_stop();
}

void MailStore::endOAuthSignInWait()
{
    oauthStop_.reset();
    if (std::exchange(oauthSignInWait_, std::nullopt))
        emit oauthSignInWaitChanged();
}

QCoro::Task<> MailStore::goLiveWithNewAccount(IMAPAccount account, bool sharesPassword)
{
    const QPointer self(this);
    const auto loadCall = throwingOnDatabase([](MailDatabase& database) { return database.loadAccounts(); });
    const QList<IMAPAccount> loaded = co_await loadCall;
    if (!self)
        co_return;
    setAccounts(loaded);

    // How a team shares a mailbox: its members' copies sign in with the password the server hands on,
    // read from the keyring when the change leaves.
    if (sharesPassword) {
        QCoro::Task<> sent = mirrorAccountSharing(false, account, std::nullopt);
        co_await sent;
        if (!self)
            co_return;
    }

    if (account.deskID != activeDeskID_)
        switchDesk(account.deskID);
    // The first sync fills the list batch by batch; its failure is its own, shown as the sync's.
    setDestination(SidebarDestination::reception());
    auto syncTask = syncAccount(account);
    co_await syncTask;
    if (!self)
        co_return;
    startIdleForAccount(account);
}

QCoro::Task<> MailStore::updateExistingAccount(
    IMAPAccount account, std::optional<QString> newPassword, bool migrateExistingMail)
{
    const QPointer self(this);
    const std::optional<IMAPAccount> previous = listedByID(accounts_, account.id);
    const bool wasShared = previous && isTeamSharedAccount(*previous);
    if (newPassword && !newPassword->isEmpty()) {
        // A new password is always a password, whatever the account signed in with before.
        auto testTask = testAccountConnection(
            account.host, account.port, account.security, account.username, *newPassword);
        co_await testTask;
        if (!self)
            co_return;
        const auto storeCall
            = throwingOnService([account, password = *newPassword](IMAPSyncService& service) {
                  service.addOrUpdateAccount(account, password);
              });
        co_await storeCall;
    } else {
        const auto saveCall
            = throwingOnDatabase([account](MailDatabase& database) { database.saveAccount(account); });
        co_await saveCall;
    }
    if (!self)
        co_return;

    if (migrateExistingMail) {
        const auto migrateCall = throwingOnDatabase([account](MailDatabase& database) {
            database.migrateAccountMessages(account.id, account.deskID);
        });
        co_await migrateCall;
        if (!self)
            co_return;
    }
    const auto loadCall = throwingOnDatabase([](MailDatabase& database) { return database.loadAccounts(); });
    const QList<IMAPAccount> loaded = co_await loadCall;
    if (!self)
        co_return;
    setAccounts(loaded);
    startIdleForAccount(account);
    QCoro::Task<> shared = mirrorAccountSharing(wasShared, account, previous);
    co_await shared;
    if (!self)
        co_return;
    auto reloadTask = reloadActiveView();
    co_await reloadTask;
}

QCoro::Task<> MailStore::updateAccountRouting(
    IMAPAccount account, QString deskID, CorrespondenceVisibility defaultVisibility)
{
    const QPointer self(this);
    const std::optional<IMAPAccount> previous = listedByID(accounts_, account.id);
    const bool wasShared = previous && isTeamSharedAccount(*previous);
    account.deskID = deskID;
    account.defaultIncomingVisibility = defaultVisibility;
    const auto saveCall = onDatabase([account](MailDatabase& database) { database.saveAccount(account); });
    const auto saved = co_await saveCall;
    if (!self || !succeeded(saved))
        co_return;
    const auto loadCall = onDatabase([](MailDatabase& database) { return database.loadAccounts(); });
    const auto loaded = co_await loadCall;
    if (!self || !succeeded(loaded))
        co_return;
    setAccounts(*loaded);
    QCoro::Task<> shared = mirrorAccountSharing(wasShared, account, previous);
    co_await shared;
}

QCoro::Task<> MailStore::removeAccount(IMAPAccount account)
{
    const QPointer self(this);
    // Before anything is deleted, so that no new sync of the account starts; a held one is let go and
    // runs to its end.
    const auto watched = idleMonitors_.find(account.id);
    if (watched != idleMonitors_.end()) {
        watched->second->stop();
        retiredIdleMonitors_.push_back(std::move(watched->second));
        idleMonitors_.erase(watched);
    }
    activeSyncTasks_.erase(account.id);

    const auto removeCall
        = onService([account](IMAPSyncService& service) { service.removeAccount(account); });
    const auto removed = co_await removeCall;
    if (!self || !succeeded(removed))
        co_return;

    QList<IMAPAccount> remaining = accounts_;
    remaining.removeIf([&](const IMAPAccount& listed) { return listed.id == account.id; });
    setAccounts(remaining);
    FoldersByAccount folders = foldersByAccount_;
    folders.remove(account.id);
    setFoldersByAccount(folders);
    SyncStates states = syncStates_;
    states.remove(account.id);
    setSyncStates(states);
    // Whichever account the open message belongs to: the reader may show a thread of the removed one.
    setSelectedMessageID(std::nullopt);
    setSelectedMessageDetail(std::nullopt);
    setSelectedThreadMessages({});
    auto reloadTask = reloadActiveView();
    co_await reloadTask;
}

}  // namespace kaplo
