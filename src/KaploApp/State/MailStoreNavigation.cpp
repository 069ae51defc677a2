#include "State/MailStore.h"

#include "Storage/MailDatabase.h"

#include <QCoroFuture>

#include <algorithm>
#include <functional>

namespace kaplo {

QCoro::Task<> MailStore::reloadActiveView()
{
    const QPointer self(this);
    const qint64 receptionBefore = dashboard_.receptionCount;
    const qint64 needsActionBefore = dashboard_.totalNeedsAction;
    const std::pair<QString, std::optional<QString>> scope { activeDeskID_, activeWorkspaceFilterID_ };

    const auto snapshotCall = onDatabase(
        [deskID = activeDeskID_, workspaceID = activeWorkspaceFilterID_](
            MailDatabase& database) { return database.loadDashboardSnapshot(deskID, workspaceID); });
    auto snapshot = co_await snapshotCall;
    if (!self)
        co_return;
    if (!snapshot) {
        setBannerError(snapshot.errorMessage());
        co_return;
    }
    // Counts of another desk or workspace say nothing about what was cleared here: switching to a
    // desk, or creating one, celebrates nothing.
    const bool sameScope = dashboardScope_ == scope;
    setDashboard(*snapshot);
    dashboardScope_ = scope;

    // Not declared in the condition: GCC 12 destroys such a variable twice when it spans a suspension.
    QList<EmailMessage> rows;
    const std::optional<CorrespondenceQuery> query = activeViewQuery();
    // A server folder lists its own messages; every other destination lists its correspondence.
    std::function<QList<EmailMessage>(MailDatabase&)> loadRows;
    if (destination_.kind() == SidebarDestination::Kind::folder) {
        loadRows = [accountID = *destination_.accountID(), folderName = *destination_.folderName(),
                       search = searchText_](MailDatabase& database) {
            return database.loadMessages(accountID, folderName, MessageFilter::all, search, listLimit);
        };
    } else if (query) {
        loadRows = [query = *query](MailDatabase& database) { return database.loadCorrespondence(query); };
    }
    if (loadRows) {
        const auto listedCall = onDatabase(std::move(loadRows));
        auto listed = co_await listedCall;
        if (!self)
            co_return;
        if (!listed) {
            setBannerError(listed.errorMessage());
            co_return;
        }
        rows = std::move(*listed);
    }
    const bool shortOfAPage = rows.size() < listLimit;
    if (showsConversations_)
        rows = foldConversations(rows);
    else
        conversationCounts_.clear();
    setMessages(rows);
    if (searchSource_ == SearchSource::cache && !searchText_.trimmed().isEmpty() && shortOfAPage
        && hasOlderInInbox_)
        searchOnServer();
    refreshReaderFromList();
    refreshDockBadge();
    if (sameScope)
        celebrateClearedCounts(receptionBefore, needsActionBefore);
}

std::optional<CorrespondenceQuery> MailStore::activeViewQuery() const
{
    CorrespondenceQuery query;
    query.deskID = activeDeskID_;
    query.workspaceID = activeWorkspaceFilterID_;
    query.searchQuery = searchText_;
    query.limit = listLimit;
    // The servers search every folder: what they found is shown wherever it was filed on the desk.
    if (searchSource_ != SearchSource::cache && !searchText_.trimmed().isEmpty())
        return query;
    switch (destination_.kind()) {
    case SidebarDestination::Kind::deskGlobalStatus:
        query.environment = CorrespondenceEnvironment::desk;
        query.status = destination_.status();
        query.visibility = activeVisibilityFilter_;
        break;
    case SidebarDestination::Kind::tray:
        query.environment = CorrespondenceEnvironment::desk;
        query.trayID = destination_.trayID();
        query.status = activeTrayStatusFilter_;
        query.visibility = activeVisibilityFilter_;
        query.responsibility = activeResponsibilityFilter_;
        break;
    case SidebarDestination::Kind::reception:
        query.environment = CorrespondenceEnvironment::reception;
        query.visibility = activeVisibilityFilter_;
        break;
    case SidebarDestination::Kind::filingCabinet:
        query.environment = CorrespondenceEnvironment::cabinet;
        query.trayID = activeCabinetTrayFilterID_;
        break;
    case SidebarDestination::Kind::myDeskOverview:
        // Without a search the overview shows the counts, not a list; with one it searches the whole
        // desk.
        query.searchQuery = searchText_.trimmed();
        if (query.searchQuery.isEmpty())
            return std::nullopt;
        break;
    case SidebarDestination::Kind::folder:
        // A folder lists its cached mail whatever the desk made of it.
        return std::nullopt;
    }
    return query;
}

void MailStore::refreshReaderFromList()
{
    if (!selectedMessageID_)
        return;
    const auto row = std::find_if(messages_.cbegin(), messages_.cend(),
        [this](const EmailMessage& message) { return message.id() == *selectedMessageID_; });
    if (row == messages_.cend())
        return;
    if (!selectedMessageDetail_ || !selectedMessageDetail_->bodyLoaded) {
        setSelectedMessageDetail(*row);
        return;
    }
    EmailMessage detail = *selectedMessageDetail_;
    detail.workflow = row->workflow;
    detail.isRead = row->isRead;
    detail.isFlagged = row->isFlagged;
    setSelectedMessageDetail(detail);
}

void MailStore::celebrateClearedCounts(qint64 receptionBefore, qint64 needsActionBefore)
{
    if (!hasBootstrappedSnapshot_)
        return;
    if (needsActionBefore >= 1 && dashboard_.totalNeedsAction == 0 && dashboard_.receptionCount == 0) {
        triggerCelebration(CelebrationKind::deskClear, tr("All Done!"),
            tr("Every tray on %1 is clear.").arg(activeDesk().name));
    } else if (receptionBefore >= 1 && dashboard_.receptionCount == 0) {
        triggerCelebration(CelebrationKind::receptionClear, tr("Reception Cleared"),
            tr("All incoming correspondence has been routed."));
    }
}

void MailStore::requestReload()
{
    // Posted, so that the setters of one navigation step all run before it, and it loads their final
    // state; requests made before it starts need no reload of their own, since it reads the state when
    // it starts.
    if (reloadRequested_)
        return;
    reloadRequested_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            reloadRequested_ = false;
            reloadActiveView();
        },
        Qt::QueuedConnection);
}

void MailStore::navigate(const SidebarDestination& destination)
{
    setDestination(destination);
    if (destination.kind() != SidebarDestination::Kind::tray) {
        setActiveTrayStatusFilter(std::nullopt);
        setActiveVisibilityFilter(std::nullopt);
        setActiveResponsibilityFilter(ResponsibilityScope::unassigned);
    }
    setSelectedMessageID(std::nullopt);
    setSelectedMessageIDs({});
    setSelectedMessageDetail(std::nullopt);
    requestReload();
    if (destination.kind() == SidebarDestination::Kind::folder) {
        if (const std::optional<IMAPAccount> owner = account(*destination.accountID()))
            syncShownFolder(*owner);
    }
}

void MailStore::switchDesk(const QString& deskID)
{
    const bool known
        = std::any_of(desks_.cbegin(), desks_.cend(), [&](const Desk& desk) { return desk.id == deskID; });
    if (deskID == activeDeskID_ || !known)
        return;
    setActiveDeskID(deskID);
    setActiveTrayStatusFilter(std::nullopt);
    setActiveVisibilityFilter(std::nullopt);
    setActiveResponsibilityFilter(ResponsibilityScope::unassigned);
    setActiveCabinetTrayFilterID(std::nullopt);
    setSelectedMessageID(std::nullopt);
    setSelectedMessageIDs({});
    setSelectedMessageDetail(std::nullopt);
    const SidebarDestination::Kind shown = destination_.kind();
    if (shown == SidebarDestination::Kind::tray || shown == SidebarDestination::Kind::deskGlobalStatus)
        setDestination(SidebarDestination::myDeskOverview());
    loadTraysAndMembersThenReload(deskID);
}

QCoro::Task<> MailStore::loadTraysAndMembersThenReload(QString deskID)
{
    const QPointer self(this);
    const auto traysCall
        = onDatabase([deskID](MailDatabase& database) { return database.loadTrays(deskID); });
    auto trays = co_await traysCall;
    if (!self)
        co_return;
    setTrays(trays ? *trays : QList<DeskTray> {});
    const auto membersCall
        = onDatabase([deskID](MailDatabase& database) { return database.loadDeskMembers(deskID); });
    auto members = co_await membersCall;
    if (!self)
        co_return;
    setDeskMembers(members ? *members : QList<DeskMember> {});
    co_await reloadActiveView();
}

QString MailStore::currentDestinationTitle() const
{
    static const QString separator = QStringLiteral(" \u00B7 ");
    const QString deskName = activeDesk().name;
    switch (destination_.kind()) {
    case SidebarDestination::Kind::tray: {
        const auto tray = std::find_if(trays_.cbegin(), trays_.cend(),
            [this](const DeskTray& tray) { return tray.id == *destination_.trayID(); });
        return tray == trays_.cend() ? tr("Tray") : tray->name;
    }
    case SidebarDestination::Kind::myDeskOverview:
        return deskName;
    case SidebarDestination::Kind::reception:
        return deskName + separator + tr("Reception");
    case SidebarDestination::Kind::filingCabinet:
        return deskName + separator + tr("Filing Cabinet");
    case SidebarDestination::Kind::deskGlobalStatus:
        return deskName + separator + shortTitle(*destination_.status());
    case SidebarDestination::Kind::folder: {
        const std::optional<MailboxFolder> folder = shownFolder();
        return folder ? folderTitle(*folder) : *destination_.folderName();
    }
    }
    Q_UNREACHABLE();
}

}  // namespace kaplo
