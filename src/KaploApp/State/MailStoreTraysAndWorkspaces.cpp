#include "State/MailStore.h"

#include "State/MailStoreAdmin_p.h"
#include "Storage/MailDatabase.h"
#include "Sync/TeamSyncClient.h"

#include <QCoroFuture>

namespace kaplo {

// --- Trays -------------------------------------------------------------------------------------------

QCoro::Task<> MailStore::addCustomTray(QString name, QString iconName, QString colorHex)
{
    name = name.trimmed();
    if (name.isEmpty())
        co_return;
    QList<qint64> orders;
    for (const DeskTray& tray : std::as_const(trays_))
        orders.append(tray.sortOrder);
    // The five built-in trays hold 0 to 4.
    const std::optional<qint64> sortOrder = nextSortOrder(orders, 5, QStringLiteral("tray"));
    if (!sortOrder)
        co_return;
    QCoro::Task<> stored = storeTray(DeskTray { activeDeskID_ + QStringLiteral("::tray_") + shortRandomID(),
        activeDeskID_, name, iconName, colorHex, TrayKind::custom, *sortOrder, false });
    co_await stored;
}

QCoro::Task<> MailStore::updateTray(DeskTray tray, QString name, QString iconName, QString colorHex)
{
    name = name.trimmed();
    if (name.isEmpty())
        co_return;
    tray.name = name;
    tray.iconName = iconName;
    tray.colorHex = colorHex;
    QCoro::Task<> stored = storeTray(tray);
    co_await stored;
}

QCoro::Task<> MailStore::storeTray(DeskTray tray)
{
    const QPointer self(this);
    const auto saveCall = onDatabase([tray](MailDatabase& database) { database.saveTray(tray); });
    const auto saved = co_await saveCall;
    if (!self || !succeeded(saved))
        co_return;
    const auto loadCall
        = onDatabase([deskID = tray.deskID](MailDatabase& database) { return database.loadTrays(deskID); });
    const auto loaded = co_await loadCall;
    if (!self || !succeeded(loaded))
        co_return;
    setTrays(*loaded);

    QCoro::Task<> sent = mirror(isSharedDesk(tray.deskID),
        [tray](const TeamSession& session) { TeamSyncClient::upsertTray(session, tray); });
    co_await sent;
    if (!self)
        co_return;
    QCoro::Task<> reloaded = reloadActiveView();
    co_await reloaded;
}

QCoro::Task<> MailStore::deleteCustomTray(DeskTray tray)
{
    const QPointer self(this);
    if (tray.isSystem)
        co_return;

    // The cache moves the tray's mail to its desk's in-tray before the row goes.
    const auto deleteCall
        = onDatabase([id = tray.id](MailDatabase& database) { database.deleteCustomTray(id); });
    const auto deleted = co_await deleteCall;
    if (!self || !succeeded(deleted))
        co_return;
    QCoro::Task<> sent = mirror(isSharedDesk(tray.deskID),
        [id = tray.id](const TeamSession& session) { TeamSyncClient::deleteTray(session, id); });
    co_await sent;
    if (!self)
        co_return;
    const auto loadCall
        = onDatabase([deskID = activeDeskID_](MailDatabase& database) { return database.loadTrays(deskID); });
    const auto loaded = co_await loadCall;
    if (!self || !succeeded(loaded))
        co_return;
    setTrays(*loaded);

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
    QList<qint64> orders;
    for (const BusinessWorkspace& workspace : std::as_const(workspaces_))
        orders.append(workspace.sortOrder);
    // The built-in workspaces hold 0 and 1.
    const std::optional<qint64> sortOrder = nextSortOrder(orders, 2, QStringLiteral("workspace"));
    if (!sortOrder)
        co_return;
    QCoro::Task<> stored = storeWorkspace(
        BusinessWorkspace { QStringLiteral("ws_") + shortRandomID(), name, colorHex, iconName, *sortOrder });
    co_await stored;
}

QCoro::Task<> MailStore::updateWorkspace(
    BusinessWorkspace workspace, QString name, QString iconName, QString colorHex)
{
    name = name.trimmed();
    if (name.isEmpty())
        co_return;
    workspace.name = name;
    workspace.colorHex = colorHex;
    workspace.iconName = iconName;
    QCoro::Task<> stored = storeWorkspace(workspace);
    co_await stored;
}

QCoro::Task<> MailStore::storeWorkspace(BusinessWorkspace workspace)
{
    const QPointer self(this);
    const auto saveCall
        = onDatabase([workspace](MailDatabase& database) { database.saveWorkspace(workspace); });
    const auto saved = co_await saveCall;
    if (!self || !succeeded(saved))
        co_return;
    const auto loadCall = onDatabase([](MailDatabase& database) { return database.loadWorkspaces(); });
    const auto loaded = co_await loadCall;
    if (!self || !succeeded(loaded))
        co_return;
    setWorkspaces(*loaded);

    // Workspaces belong to every desk: any administrator's change is the team's.
    QCoro::Task<> sent = mirror(true,
        [workspace](const TeamSession& session) { TeamSyncClient::upsertWorkspace(session, workspace); });
    co_await sent;
    if (!self)
        co_return;
    QCoro::Task<> reloaded = reloadActiveView();
    co_await reloaded;
}

QCoro::Task<> MailStore::deleteWorkspace(BusinessWorkspace workspace)
{
    const QPointer self(this);
    // The cache also takes the workspace out of every workflow record.
    const auto deleteCall
        = onDatabase([id = workspace.id](MailDatabase& database) { database.deleteWorkspace(id); });
    const auto deleted = co_await deleteCall;
    if (!self || !succeeded(deleted))
        co_return;
    const auto loadCall = onDatabase([](MailDatabase& database) { return database.loadWorkspaces(); });
    const auto loaded = co_await loadCall;
    if (!self || !succeeded(loaded))
        co_return;
    setWorkspaces(*loaded);

    if (activeWorkspaceFilterID_ == workspace.id)
        setActiveWorkspaceFilterID(std::nullopt);
    QCoro::Task<> reloaded = reloadActiveView();
    co_await reloaded;
}

}  // namespace kaplo
