#include "State/MailStore.h"

#include "State/MailStoreAdmin_p.h"
#include "Storage/MailDatabase.h"

#include <QCoroFuture>

namespace kaplo {

// --- Trays -------------------------------------------------------------------------------------------

QCoro::Task<> MailStore::addCustomTray(QString name, QString iconName, QString colorHex)
{
    name = name.trimmed();
    if (name.isEmpty() || refusesTeamRecordChange(canAddTo(activeDeskID_)))
        co_return;
    // The five built-in trays hold 0 to 4.
    const std::optional<qint64> sortOrder = nextSortOrder(trays_, 5, QStringLiteral("tray"));
    if (!sortOrder)
        co_return;
    QCoro::Task<> stored = storeTray(DeskTray { activeDeskID_ + QStringLiteral("::tray_") + shortRandomID(),
        activeDeskID_, name, iconName, colorHex, TrayKind::custom, *sortOrder, false });
    co_await stored;
}

QCoro::Task<> MailStore::updateTray(DeskTray tray, QString name, QString iconName, QString colorHex)
{
    if (refusesTeamRecordChange(canEdit(tray)))
        co_return;
    const std::optional<DeskTray> edited = restyled(std::move(tray), name, iconName, colorHex);
    if (!edited)
        co_return;
    QCoro::Task<> stored = storeTray(*edited);
    co_await stored;
}

QCoro::Task<> MailStore::storeTray(DeskTray tray)
{
    const QPointer self(this);
    const std::optional<DeskTray> previous = listedByID(trays_, tray.id);
    const auto saveCall = onDatabase([tray](MailDatabase& database) { database.saveTray(tray); });
    const auto saved = co_await saveCall;
    if (!self || !succeeded(saved))
        co_return;
    // On its way before the list is read again: that read may wait behind mail being stored.
    QCoro::Task<> sent = mirror(
        isSharedDesk(tray.deskID), teamChange(TeamRecordKind::tray, tray.id, std::optional(tray), previous));
    QCoro::Task<bool> traysShown = reloadTrays(tray.deskID);
    const bool shown = co_await traysShown;
    co_await sent;
    if (!self || !shown)
        co_return;
    QCoro::Task<> reloaded = reloadActiveView();
    co_await reloaded;
}

QCoro::Task<> MailStore::deleteCustomTray(DeskTray tray)
{
    const QPointer self(this);
    if (tray.isSystem || refusesTeamRecordChange(canEdit(tray)))
        co_return;

    // The cache moves the tray's mail to its desk's in-tray before the row goes.
    const auto deleteCall
        = onDatabase([id = tray.id](MailDatabase& database) { database.deleteCustomTray(id); });
    const auto deleted = co_await deleteCall;
    if (!self || !succeeded(deleted))
        co_return;
    QCoro::Task<> sent = mirror(isSharedDesk(tray.deskID),
        teamChange(TeamRecordKind::tray, tray.id, std::optional<DeskTray>(), std::optional(tray)));
    co_await sent;
    if (!self)
        co_return;
    QCoro::Task<bool> traysShown = reloadTrays(activeDeskID_);
    if (!co_await traysShown)
        co_return;

    // A plain assignment rather than navigating: the filters and the selection stay as they are.
    if (destination_ == SidebarDestination::tray(tray.id))
        setDestination(SidebarDestination::myDeskOverview());
    QCoro::Task<> reloaded = reloadActiveView();
    co_await reloaded;
}

// --- Workspaces --------------------------------------------------------------------------------------

QCoro::Task<> MailStore::addWorkspace(QString name, QString iconName, QString colorHex)
{
    name = name.trimmed();
    if (name.isEmpty())
        co_return;
    // The built-in workspaces hold 0 and 1.
    const std::optional<qint64> sortOrder = nextSortOrder(workspaces_, 2, QStringLiteral("workspace"));
    if (!sortOrder)
        co_return;
    QCoro::Task<> stored = storeWorkspace(
        BusinessWorkspace { QStringLiteral("ws_") + shortRandomID(), name, colorHex, iconName, *sortOrder });
    co_await stored;
}

QCoro::Task<> MailStore::updateWorkspace(
    BusinessWorkspace workspace, QString name, QString iconName, QString colorHex)
{
    if (refusesTeamRecordChange(canEdit(workspace)))
        co_return;
    const std::optional<BusinessWorkspace> edited = restyled(std::move(workspace), name, iconName, colorHex);
    if (!edited)
        co_return;
    QCoro::Task<> stored = storeWorkspace(*edited);
    co_await stored;
}

QCoro::Task<> MailStore::storeWorkspace(BusinessWorkspace workspace)
{
    const QPointer self(this);
    const std::optional<BusinessWorkspace> previous = listedByID(workspaces_, workspace.id);
    const auto saveCall
        = onDatabase([workspace](MailDatabase& database) { database.saveWorkspace(workspace); });
    const auto saved = co_await saveCall;
    if (!self || !succeeded(saved))
        co_return;
    QCoro::Task<bool> workspacesShown = reloadWorkspaces();
    if (!co_await workspacesShown)
        co_return;

    // Workspaces belong to every desk: any administrator's change is the team's.
    QCoro::Task<> sent = mirror(
        true, teamChange(TeamRecordKind::workspace, workspace.id, std::optional(workspace), previous));
    co_await sent;
    if (!self)
        co_return;
    QCoro::Task<> reloaded = reloadActiveView();
    co_await reloaded;
}

QCoro::Task<> MailStore::deleteWorkspace(BusinessWorkspace workspace)
{
    const QPointer self(this);
    if (refusesTeamRecordChange(canEdit(workspace)))
        co_return;
    // The cache also takes the workspace out of every workflow record.
    const auto deleteCall
        = onDatabase([id = workspace.id](MailDatabase& database) { database.deleteWorkspace(id); });
    const auto deleted = co_await deleteCall;
    if (!self || !succeeded(deleted))
        co_return;
    QCoro::Task<bool> workspacesShown = reloadWorkspaces();
    if (!co_await workspacesShown)
        co_return;

    if (activeWorkspaceFilterID_ == workspace.id)
        setActiveWorkspaceFilterID(std::nullopt);
    QCoro::Task<> reloaded = reloadActiveView();
    co_await reloaded;
}

}  // namespace kaplo
