#include "State/MailStore.h"

#include "Models/Logging.h"
#include "Storage/MailDatabase.h"

#include <QCoroFuture>

#include <algorithm>

// Start-up: from a freshly built store to a live desk, and the message behind a clicked notification.

namespace kaplo {

namespace {

// Where a message stands, as the list shows it.
SidebarDestination destinationOf(const EmailMessage& message)
{
    const CorrespondenceWorkflow& workflow = message.workflow;
    switch (workflow.environment) {
    case CorrespondenceEnvironment::reception:
        return SidebarDestination::reception();
    case CorrespondenceEnvironment::desk:
        return workflow.trayID ? SidebarDestination::tray(*workflow.trayID)
                               : SidebarDestination::deskGlobalStatus(workflow.status);
    case CorrespondenceEnvironment::cabinet:
        return SidebarDestination::filingCabinet();
    case CorrespondenceEnvironment::folder:
        return SidebarDestination::folder(message.accountID, message.folderName);
    }
    Q_UNREACHABLE();
}

}  // namespace

QCoro::Task<> MailStore::bootstrap()
{
    const QPointer self(this);
    auto storedStateTask = loadDeskStructureAndMailData();
    const bool storedStateLoaded = co_await storedStateTask;
    if (!self || !storedStateLoaded)
        co_return;

    auto restoreTask = restoreTeamSessionIfAvailable();
    co_await restoreTask;
    if (!self)
        co_return;
    if (teamSession_) {
        // The merge reports its own failures; it may replace the lists just loaded.
        auto mergeTask = syncTeamStateFromServer();
        co_await mergeTask;
        if (!self)
            co_return;
        startTeamEventStream();
    }

    installNotificationOpenHandler();
    if (enableNotifications_)
        desktop_.requestPermissionIfNeeded();

    auto foldersTask = loadFoldersOfEveryAccount();
    const bool foldersLoaded = co_await foldersTask;
    if (!self || !foldersLoaded)
        co_return;
    auto firstViewTask = reloadActiveView();
    co_await firstViewTask;
    if (!self)
        co_return;
    hasBootstrappedSnapshot_ = true;
    startDeferredWakeLoop();
    startBackstopSync();
    startConnectivityObservers();

    // A pending invite shows the welcome sheet, but accounts that exist already go live all the same:
    // holding them back until the sheet is dealt with would stop the mail for the whole run, unnoticed.
    if (pendingInviteCode_)
        setShowWelcomeSheet(true);
    if (!accounts_.isEmpty()) {
        auto liveTask = watchSendAndSyncEveryAccount();
        co_await liveTask;
        if (!self)
            co_return;
    } else if (!pendingInviteCode_) {
        if (hasCompletedOnboarding_)
            setShowAddAccountSheet(true);
        else
            setShowWelcomeSheet(true);
    }
    // Once the first syncs are done the program is idle, and reading the whole file costs no one.
    checkCacheInBackgroundIfDue();
}

void MailStore::checkCacheInBackgroundIfDue()
{
    if (!database().fullCheckDue())
        return;
    cacheCheck_ = std::jthread([this, path = database().path()](std::stop_token stop) {
        try {
            MailDatabase::checkWholeFile(path, std::move(stop));
        } catch (const MailDatabaseError& error) {
            if (error.code() != MailDatabaseError::Code::damaged) {
                qCWarning(logCache, "The full check of the mail cache did not run to its end: %s",
                    qUtf8Printable(error.detail()));
                return;
            }
            // Posted events die with the store, which joins this thread first.
            QMetaObject::invokeMethod(
                this, [this, message = error.userMessage()] { setBannerError(message); },
                Qt::QueuedConnection);
        }
    });
}

QCoro::Task<bool> MailStore::loadDeskStructureAndMailData()
{
    const QPointer self(this);
    // In this order, each call awaited before the next is made; the trays and members are those of
    // the active desk as the desks step leaves it.
    const QList<std::function<QCoro::Task<bool>()>> steps = {
        [this] {
            return loadFromCache<qint64>(
                [asOf = now_()](MailDatabase& database) { return database.wakeDueDeferredItems(asOf); },
                [](qint64) {});
        },
        [this] {
            return loadFromCache<QList<Desk>>([](MailDatabase& database) { return database.loadDesks(); },
                [this](const QList<Desk>& desks) {
                    setDesks(desks);
                    adoptFirstDeskIfActiveIsGone();
                });
        },
        [this] { return reloadWorkspaces(); },
        [this] { return reloadTrays(activeDeskID_); },
        [this] { return reloadDeskMembers(activeDeskID_); },
        [this] {
            return loadFromCache<QList<IMAPAccount>>(
                [](MailDatabase& database) { return database.loadAccounts(); },
                [this](const QList<IMAPAccount>& accounts) { setAccounts(accounts); });
        },
        [this] {
            return loadFromCache<QList<EmailSignature>>(
                [](MailDatabase& database) { return database.loadSignatures(); },
                [this](const QList<EmailSignature>& signatures) { setSignatures(signatures); });
        },
        [this] {
            return loadFromCache<QList<RoutingRule>>(
                [](MailDatabase& database) { return database.loadRoutingRules(std::nullopt); },
                [this](const QList<RoutingRule>& rules) { setRoutingRules(rules); });
        },
        [this] {
            return loadFromCache<QList<ComposeDraft>>(
                [](MailDatabase& database) {
                    // A send that the program's end cut short left its message in the outbox: its draft
                    // must not look unsent beside it. A cache that cannot delete it still shows it.
                    try {
                        database.releaseComposeDrafts();
                    } catch (const MailDatabaseError&) {
                    }
                    return database.loadComposeDrafts();
                },
                [this](const QList<ComposeDraft>& drafts) { setComposeDrafts(drafts); });
        },
        [this] {
            return loadFromCache<QList<OutboxItem>>(
                [](MailDatabase& database) { return database.loadOutboxItems(); },
                [this](const QList<OutboxItem>& items) {
                    setOutboxItems(items);
                    const auto unreadable = std::count_if(items.cbegin(), items.cend(),
                        [](const OutboxItem& item) { return item.unreadable.has_value(); });
                    if (unreadable > 0)
                        setBannerError(tr("%n Outbox message(s) could not be read back and will not be sent; "
                                          "Settings, Reading & Alerts lists them to be deleted.",
                            nullptr, static_cast<int>(unreadable)));
                });
        },
        [this] {
            return loadFromCache<QList<TeamOutboxItem>>(
                [](MailDatabase& database) { return database.loadTeamOutbox(); },
                [this](const QList<TeamOutboxItem>& items) { setTeamOutboxItems(items); });
        },
    };
    for (const auto& step : steps) {
        auto stepTask = step();
        const bool stepLoaded = co_await stepTask;
        if (!self || !stepLoaded)
            co_return false;
    }
    co_return true;
}

void MailStore::adoptFirstDeskIfActiveIsGone()
{
    const bool activeDeskExists = std::any_of(
        desks_.cbegin(), desks_.cend(), [this](const Desk& desk) { return desk.id == activeDeskID_; });
    // Through the setter, so that the next start opens that desk too.
    if (!activeDeskExists && !desks_.isEmpty())
        setActiveDeskID(desks_.first().id);
}

QCoro::Task<bool> MailStore::loadFoldersOfEveryAccount()
{
    const QPointer self(this);
    const QList<IMAPAccount> accountsNow = accounts_;
    for (const IMAPAccount& account : accountsNow) {
        auto foldersTask = loadFromCache<QList<MailboxFolder>>(
            [id = account.id](MailDatabase& database) { return database.loadFolders(id); },
            [this, id = account.id](const QList<MailboxFolder>& folders) { setFolders(id, folders); });
        const bool foldersLoaded = co_await foldersTask;
        if (!self || !foldersLoaded)
            co_return false;
    }
    co_return true;
}

void MailStore::installNotificationOpenHandler()
{
    desktop_.onOpenMessageID = [self = QPointer(this)](const QString& messageID) {
        if (self)
            self->openNotificationMessage(messageID);
    };
}

QCoro::Task<> MailStore::openNotificationMessage(QString id)
{
    const QPointer self(this);
    const auto detailCall
        = onDatabase([id](MailDatabase& database) { return database.loadMessageDetail(id); });
    const auto detail = co_await detailCall;
    if (!self || !detail || !*detail)
        co_return;

    const CorrespondenceWorkflow workflow = (*detail)->workflow;
    if (workflow.deskID != activeDeskID_)
        switchDesk(workflow.deskID);
    // Set directly rather than navigated to, so that the filters, the search and the selection stay.
    setDestination(destinationOf(**detail));
    auto reloadTask = reloadActiveView();
    co_await reloadTask;
    if (!self)
        co_return;
    selectMessage(id);
    if (raiseWindow_)
        raiseWindow_();
}

}  // namespace kaplo
