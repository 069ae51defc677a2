#include "State/MailStore.h"

#include "IMAP/IMAPIdleMonitor.h"
#include "IMAP/IMAPSyncService.h"
#include "Models/JsonCoding.h"
#include "State/Preferences.h"
#include "State/SystemEvents.h"

#include <QCoreApplication>
#include <QSettings>
#include <QThreadPool>

#include <algorithm>

namespace kaplo {

namespace {

// The first element that satisfies `matches`, or none.
template <typename T, typename Predicate> std::optional<T> firstWhere(const QList<T>& list, Predicate matches)
{
    const auto found = std::find_if(list.cbegin(), list.cend(), matches);
    return found == list.cend() ? std::nullopt : std::optional<T>(*found);
}

bool identifiesTray(const DeskTray& tray, const QString& idOrSlug)
{
    return tray.id == idOrSlug || tray.id.endsWith(QStringLiteral("::") + idOrSlug);
}

bool isGeneralTray(const DeskTray& tray)
{
    return tray.kind == TrayKind::general;
}

}  // namespace

// --- ComposerContext ---------------------------------------------------------------------------------

MailStore::ComposerContext::ComposerContext(Kind kind, Payload payload)
    : kind_(kind)
    , payload_(std::move(payload))
{
}

MailStore::ComposerContext MailStore::ComposerContext::newMessage(const std::optional<QUuid>& accountID)
{
    ComposerContext context { Kind::newMessage, accountID };
    context.newMessageID_ = QStringLiteral("new::") + json::uuidText(QUuid::createUuid());
    return context;
}

MailStore::ComposerContext MailStore::ComposerContext::reply(const EmailMessage& message)
{
    return { Kind::reply, message };
}

MailStore::ComposerContext MailStore::ComposerContext::replyAll(const EmailMessage& message)
{
    return { Kind::replyAll, message };
}

MailStore::ComposerContext MailStore::ComposerContext::forward(const EmailMessage& message)
{
    return { Kind::forward, message };
}

MailStore::ComposerContext MailStore::ComposerContext::resumeDraft(const ComposeDraft& draft)
{
    return { Kind::resumeDraft, draft };
}

MailStore::ComposerContext MailStore::ComposerContext::mailtoLink(const ComposeDraft& fields)
{
    return { Kind::mailtoLink, fields };
}

std::optional<QUuid> MailStore::ComposerContext::accountID() const
{
    if (const ComposeDraft* fields = linkFields())
        return fields->accountID;
    const auto* accountID = std::get_if<std::optional<QUuid>>(&payload_);
    return accountID ? *accountID : std::nullopt;
}

QString MailStore::ComposerContext::id() const
{
    switch (kind_) {
    case Kind::newMessage:
        return newMessageID_;
    case Kind::reply:
        return QStringLiteral("reply::") + message()->id();
    case Kind::replyAll:
        return QStringLiteral("replyAll::") + message()->id();
    case Kind::forward:
        return QStringLiteral("forward::") + message()->id();
    case Kind::resumeDraft:
        return draft()->id;
    case Kind::mailtoLink:
        return linkFields()->id;
    }
    Q_UNREACHABLE();
}

// --- Construction ------------------------------------------------------------------------------------

MailStore::MailStore(IMAPSyncService& syncService, MailStoreEnvironment environment, QObject* parent)
    : QObject(parent)
    , syncService_(syncService)
    , settings_(environment.settings ? std::move(environment.settings) : userSettings())
    , desktop_(environment.desktop ? *environment.desktop : NotificationAndSoundManager::shared())
    , timings_(environment.timings)
    , now_(environment.now ? std::move(environment.now) : [] { return QDateTime::currentDateTimeUtc(); })
    , openURL_(std::move(environment.openURL))
    , raiseWindow_(std::move(environment.raiseWindow))
    , makeIdleMonitor_(environment.makeIdleMonitor ? std::move(environment.makeIdleMonitor)
                                                   : [] { return std::make_unique<IMAPIdleMonitor>(); })
    , makePathMonitor_(environment.makePathMonitor ? std::move(environment.makePathMonitor)
                                                   : []() -> std::unique_ptr<NetworkPathMonitor> {
        return std::make_unique<ReachabilityPathMonitor>();
    })
    , makeWakeObserver_(environment.makeWakeObserver
              ? std::move(environment.makeWakeObserver)
              : []() -> std::unique_ptr<WakeObserver> { return std::make_unique<LogindWakeObserver>(); })
    , teamTokens_(environment.teamTokens ? std::move(environment.teamTokens)
                                         : std::make_shared<KeychainTeamTokenStore>())
{
    teamTokenPool_.setMaxThreadCount(1);
    teamOutboxPool_.setMaxThreadCount(1);
    // Once the store is gone (its QPointers read null) and its threads have ended, the coroutines still
    // awaiting their calls resume now, find it gone and end, rather than at an event loop that may never
    // run again: a team outbox walk and the flushes waiting for it, say, would be left waiting for ever.
    connect(this, &QObject::destroyed,
        [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::FutureCallOut); });
    celebrationTimer_.setSingleShot(true);
    celebrationTimer_.setTimerType(Qt::PreciseTimer);
    celebrationTimer_.setInterval(timings_.celebrationBanner);
    connect(&celebrationTimer_, &QTimer::timeout, this, [this] { setActiveCelebration(std::nullopt); });
    searchTimer_.setSingleShot(true);
    searchTimer_.setTimerType(Qt::PreciseTimer);
    searchTimer_.setInterval(timings_.searchDebounce);
    connect(&searchTimer_, &QTimer::timeout, this, [this] { reloadActiveView(); });
    // Syncs of several accounts, the reader's downloads and the marks may all be under way at once.
    servicePool_.setMaxThreadCount(8);
    undoToastTimer_.setSingleShot(true);
    undoToastTimer_.setTimerType(Qt::PreciseTimer);
    undoToastTimer_.setInterval(timings_.undoToast);
    connect(&undoToastTimer_, &QTimer::timeout, this, &MailStore::dismissUndoToast);
    teamOutboxRetryTimer_.setSingleShot(true);
    teamOutboxRetryTimer_.setInterval(timings_.teamEvents.waitAfterFailure);
    connect(&teamOutboxRetryTimer_, &QTimer::timeout, this, [this] { flushTeamOutbox(); });

    // Straight into the fields: reading the settings writes nothing back and announces nothing.
    const Preferences preferences = Preferences::read(*settings_);
    activeDeskID_ = preferences.activeDeskID;
    blockRemoteImagesByDefault_ = preferences.blockRemoteImagesByDefault;
    compactRows_ = preferences.compactRows;
    plainTextInFixedWidth_ = preferences.plainTextInFixedWidth;
    showsConversations_ = preferences.showsConversations;
    archiveOnServerWhenFiling_ = preferences.archiveOnServerWhenFiling;
    saveSentToIMAP_ = preferences.saveSentToIMAP;
    enableNotifications_ = preferences.enableNotifications;
    newMailSoundName_ = preferences.newMailSoundName;
    enableActionSounds_ = preferences.enableActionSounds;
    actionSoundName_ = preferences.actionSoundName;
    celebrationSoundName_ = preferences.celebrationSoundName;
    enableCelebrationAnimations_ = preferences.enableCelebrationAnimations;
    dockBadgeMode_ = preferences.dockBadgeMode;
    hasCompletedOnboarding_ = preferences.hasCompletedOnboarding;
    googleOAuthClientID_ = preferences.googleOAuthClientID;
    microsoftOAuthClientID_ = preferences.microsoftOAuthClientID;
}

// The members stop what they own as they go: the timers cannot fire, a posted reload is dropped with
// the store, and the service threads and the database queue wait for the calls they were given, whose
// awaiting coroutines then resume, find the store gone and end (see the constructor). A sync worker waiting
// for a reload on the main thread is let go first, or the wait for it would never end. Every IDLE watch is
// asked to end before the first is waited for, so that they log out together.
MailStore::~MailStore()
{
    mainThreadGate_->close();
    // A browser sign-in would otherwise hold the service's thread until its time-out.
    cancelOAuthSignIn();
    // Joined while the store is whole: the stream's thread posts its events to it.
    stopTeamEventStream();
    // A full check of a large cache may have minutes to go; it stops at the next page it reads.
    cacheCheck_ = {};
    for (const auto& [accountID, monitor] : idleMonitors_)
        monitor->stop();
    // The team server's calls run on the global pool, and no one awaits an upsert. They end here, while
    // the application object still exists: a network call still running once that object is being
    // destroyed never ends, and its destructor would wait for the pool for ever.
    QThreadPool::globalInstance()->waitForDone();
}

MailDatabase& MailStore::database() const
{
    return syncService_.database();
}

// --- Lookups -----------------------------------------------------------------------------------------

Desk MailStore::activeDesk() const
{
    if (const auto desk = firstWhere(desks_, [this](const Desk& desk) { return desk.id == activeDeskID_; }))
        return *desk;
    return desks_.isEmpty() ? Desk::defaultDesk() : desks_.first();
}

bool MailStore::anySyncing() const
{
    return std::any_of(syncStates_.cbegin(), syncStates_.cend(), [](const SyncState& state) {
        return state.kind() == SyncState::Kind::syncing || state.kind() == SyncState::Kind::connecting;
    });
}

std::optional<DeskTray> MailStore::tray(const std::optional<QString>& id) const
{
    if (id) {
        if (auto exact = firstWhere(trays_, [&](const DeskTray& tray) { return tray.id == *id; }))
            return exact;
        return firstWhere(trays_, [&](const DeskTray& tray) { return identifiesTray(tray, *id); });
    }
    if (auto general = firstWhere(trays_, isGeneralTray))
        return general;
    return trays_.isEmpty() ? std::nullopt : std::optional<DeskTray>(trays_.first());
}

QString MailStore::resolvedTrayID(const QString& suggestedSlug) const
{
    if (const auto tray
        = firstWhere(trays_, [&](const DeskTray& tray) { return identifiesTray(tray, suggestedSlug); }))
        return tray->id;
    if (const auto general = firstWhere(trays_, isGeneralTray))
        return general->id;
    return inTraySlug;
}

std::optional<BusinessWorkspace> MailStore::workspace(const std::optional<QString>& id) const
{
    if (!id)
        return std::nullopt;
    return firstWhere(workspaces_, [&](const BusinessWorkspace& workspace) { return workspace.id == *id; });
}

std::optional<DeskMember> MailStore::member(const std::optional<QString>& id) const
{
    if (!id)
        return std::nullopt;
    return firstWhere(deskMembers_, [&](const DeskMember& member) { return member.id == *id; });
}

// --- Assignments -------------------------------------------------------------------------------------

void MailStore::setDesks(const QList<Desk>& value)
{
    assign(desks_, value, &MailStore::desksChanged);
}

void MailStore::setDeskMembers(const QList<DeskMember>& value)
{
    assign(deskMembers_, value, &MailStore::deskMembersChanged);
}

void MailStore::setAccounts(const QList<IMAPAccount>& value)
{
    assign(accounts_, value, &MailStore::accountsChanged);
}

void MailStore::setWorkspaces(const QList<BusinessWorkspace>& value)
{
    assign(workspaces_, value, &MailStore::workspacesChanged);
}

void MailStore::setTrays(const QList<DeskTray>& value)
{
    assign(trays_, value, &MailStore::traysChanged);
}

void MailStore::setSignatures(const QList<EmailSignature>& value)
{
    assign(signatures_, value, &MailStore::signaturesChanged);
}

void MailStore::setRoutingRules(const QList<RoutingRule>& value)
{
    assign(routingRules_, value, &MailStore::routingRulesChanged);
}

void MailStore::setComposeDrafts(const QList<ComposeDraft>& value)
{
    assign(composeDrafts_, value, &MailStore::composeDraftsChanged);
}

void MailStore::setOutboxItems(const QList<OutboxItem>& value)
{
    assign(outboxItems_, value, &MailStore::outboxItemsChanged);
}

void MailStore::setFoldersByAccount(const FoldersByAccount& value)
{
    assign(foldersByAccount_, value, &MailStore::foldersByAccountChanged);
}

void MailStore::setIsOnline(bool value)
{
    assign(isOnline_, value, &MailStore::isOnlineChanged);
}

void MailStore::setTeamSession(const std::optional<TeamSession>& value)
{
    assign(teamSession_, value, &MailStore::teamSessionChanged);
}

void MailStore::setTeamMembers(const QList<TeamMemberSummary>& value)
{
    assign(teamMembers_, value, &MailStore::teamMembersChanged);
}

void MailStore::setTeamInvites(const QList<TeamInvite>& value)
{
    assign(teamInvites_, value, &MailStore::teamInvitesChanged);
}

void MailStore::setIsTeamSyncing(bool value)
{
    assign(isTeamSyncing_, value, &MailStore::isTeamSyncingChanged);
}

void MailStore::setDestination(const SidebarDestination& value)
{
    assign(destination_, value, &MailStore::destinationChanged);
}

void MailStore::setActiveWorkspaceFilterID(const std::optional<QString>& value)
{
    assign(activeWorkspaceFilterID_, value, &MailStore::activeWorkspaceFilterIDChanged);
    requestReload();
}

void MailStore::setActiveTrayStatusFilter(const std::optional<WorkflowStatus>& value)
{
    assign(activeTrayStatusFilter_, value, &MailStore::activeTrayStatusFilterChanged);
    requestReload();
}

void MailStore::setActiveVisibilityFilter(const std::optional<CorrespondenceVisibility>& value)
{
    assign(activeVisibilityFilter_, value, &MailStore::activeVisibilityFilterChanged);
    requestReload();
}

void MailStore::setActiveResponsibilityFilter(ResponsibilityScope value)
{
    assign(activeResponsibilityFilter_, value, &MailStore::activeResponsibilityFilterChanged);
    requestReload();
}

void MailStore::setActiveCabinetTrayFilterID(const std::optional<QString>& value)
{
    assign(activeCabinetTrayFilterID_, value, &MailStore::activeCabinetTrayFilterIDChanged);
    requestReload();
}

void MailStore::setSearchText(const QString& value)
{
    assign(searchText_, value, &MailStore::searchTextChanged);
    // New words are looked for in the cache first.
    if (searchSource_ == SearchSource::server)
        setSearchSource(SearchSource::cache);
    // A keystroke within the pause cancels the reload of the one before; a reload under way runs on.
    searchTimer_.start();
}

void MailStore::setMessages(const QList<EmailMessage>& value)
{
    assign(messages_, value, &MailStore::messagesChanged);
}

void MailStore::setSelectedMessageID(const std::optional<QString>& value)
{
    assign(selectedMessageID_, value, &MailStore::selectedMessageIDChanged);
}

void MailStore::setSelectedMessageIDs(const QSet<QString>& value)
{
    assign(selectedMessageIDs_, value, &MailStore::selectedMessageIDsChanged);
}

void MailStore::setSelectedMessageDetail(const std::optional<EmailMessage>& value)
{
    assign(selectedMessageDetail_, value, &MailStore::selectedMessageDetailChanged);
}

void MailStore::setSelectedThreadMessages(const QList<EmailMessage>& value)
{
    assign(selectedThreadMessages_, value, &MailStore::selectedThreadMessagesChanged);
}

void MailStore::setIsLoadingBody(bool value)
{
    assign(isLoadingBody_, value, &MailStore::isLoadingBodyChanged);
}

void MailStore::setIsLoadingDetail(bool value)
{
    assign(isLoadingDetail_, value, &MailStore::isLoadingDetailChanged);
}

void MailStore::setSyncStates(const SyncStates& value)
{
    assign(syncStates_, value, &MailStore::syncStatesChanged);
}

void MailStore::setHasOlderInInbox(bool value)
{
    assign(hasOlderInInbox_, value, &MailStore::hasOlderInInboxChanged);
}

void MailStore::setIsLoadingOlder(bool value)
{
    assign(isLoadingOlder_, value, &MailStore::isLoadingOlderChanged);
}

void MailStore::setBannerError(const std::optional<QString>& value)
{
    if (value)
        postNotice(*value);
    else
        setNotices({});
}

void MailStore::setAllowRemoteImagesForMessageIDs(const QSet<QString>& value)
{
    assign(allowRemoteImagesForMessageIDs_, value, &MailStore::allowRemoteImagesForMessageIDsChanged);
}

void MailStore::setShowRawSourceSheet(bool value)
{
    assign(showRawSourceSheet_, value, &MailStore::showRawSourceSheetChanged);
}

void MailStore::setShowWelcomeSheet(bool value)
{
    assign(showWelcomeSheet_, value, &MailStore::showWelcomeSheetChanged);
}

void MailStore::setPendingInviteCode(const std::optional<QString>& value)
{
    assign(pendingInviteCode_, value, &MailStore::pendingInviteCodeChanged);
}

void MailStore::setPendingInviteServerURL(const std::optional<QString>& value)
{
    assign(pendingInviteServerURL_, value, &MailStore::pendingInviteServerURLChanged);
}

void MailStore::setShowAddAccountSheet(bool value)
{
    assign(showAddAccountSheet_, value, &MailStore::showAddAccountSheetChanged);
}

void MailStore::setEditingAccount(const std::optional<IMAPAccount>& value)
{
    assign(editingAccount_, value, &MailStore::editingAccountChanged);
}

void MailStore::setShowAddDeskSheet(bool value)
{
    assign(showAddDeskSheet_, value, &MailStore::showAddDeskSheetChanged);
}

void MailStore::setShowAddTraySheet(bool value)
{
    assign(showAddTraySheet_, value, &MailStore::showAddTraySheetChanged);
}

void MailStore::setShowAddWorkspaceSheet(bool value)
{
    assign(showAddWorkspaceSheet_, value, &MailStore::showAddWorkspaceSheetChanged);
}

void MailStore::setEditingDesk(const std::optional<Desk>& value)
{
    assign(editingDesk_, value, &MailStore::editingDeskChanged);
}

void MailStore::setEditingTray(const std::optional<DeskTray>& value)
{
    assign(editingTray_, value, &MailStore::editingTrayChanged);
}

void MailStore::setEditingWorkspace(const std::optional<BusinessWorkspace>& value)
{
    assign(editingWorkspace_, value, &MailStore::editingWorkspaceChanged);
}

void MailStore::setShowEndDaySheet(bool value)
{
    assign(showEndDaySheet_, value, &MailStore::showEndDaySheetChanged);
}

void MailStore::setUndoStack(const QList<WorkflowUndoEntry>& value)
{
    assign(undoStack_, value, &MailStore::undoStackChanged);
}

void MailStore::setUndoToastMessage(const std::optional<QString>& value)
{
    assign(undoToastMessage_, value, &MailStore::undoToastMessageChanged);
}

void MailStore::setUndoToastOffersUndo(bool value)
{
    assign(undoToastOffersUndo_, value, &MailStore::undoToastOffersUndoChanged);
}

void MailStore::setActiveCelebration(const std::optional<CelebrationBanner>& value)
{
    assign(activeCelebration_, value, &MailStore::activeCelebrationChanged);
}

void MailStore::setPrintRequestID(qint64 value)
{
    assign(printRequestID_, value, &MailStore::printRequestIDChanged);
}

void MailStore::setPdfExportRequestID(qint64 value)
{
    assign(pdfExportRequestID_, value, &MailStore::pdfExportRequestIDChanged);
}

void MailStore::setDashboard(const DeskDashboardSnapshot& value)
{
    dashboard_ = value;
    dashboardScope_ = { activeDeskID_, activeWorkspaceFilterID_ };
    Q_EMIT dashboardChanged();
}

void MailStore::setComposerContext(const std::optional<ComposerContext>& value)
{
    composerContext_ = value;
    Q_EMIT composerContextChanged();
}

}  // namespace kaplo
