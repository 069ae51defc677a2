#include "State/MailStore.h"

#include "Storage/MailDatabase.h"

#include <QCoroFuture>

#include <algorithm>

// What the team takes away: a desk, tray, rule, signature or workspace an admin deleted, or a desk the
// user no longer belongs to, leaves this machine at the next merge.

namespace kaplo {

namespace {

// On the database thread. Removes each record; gives those whose removal failed. A desk goes last, so
// that its own records are gone through their own calls first; the cache moves a removed tray's mail
// to its desk's in-tray and a removed desk's mail and accounts to the built-in desk.
teamMerge::SharedRecordIDs removeFromCache(MailDatabase& database, const teamMerge::SharedRecordIDs& gone)
{
    teamMerge::SharedRecordIDs failed { gone.orgID, {}, {}, {}, {}, {} };
    const auto removeEach = [](const QSet<QString>& ids, QSet<QString>& failures, const auto& remove) {
        for (const QString& id : ids) {
            try {
                remove(id);
            } catch (const std::exception&) {
                failures.insert(id);
            }
        }
    };
    removeEach(gone.signatures, failed.signatures, [&](const QString& id) { database.deleteSignature(id); });
    removeEach(
        gone.routingRules, failed.routingRules, [&](const QString& id) { database.deleteRoutingRule(id); });
    removeEach(gone.trays, failed.trays, [&](const QString& id) { database.deleteCustomTray(id); });
    removeEach(gone.workspaces, failed.workspaces, [&](const QString& id) { database.deleteWorkspace(id); });
    removeEach(gone.desks, failed.desks, [&](const QString& id) { database.deleteDesk(id); });
    return failed;
}

void unite(teamMerge::SharedRecordIDs& into, const teamMerge::SharedRecordIDs& more)
{
    into.desks.unite(more.desks);
    into.workspaces.unite(more.workspaces);
    into.trays.unite(more.trays);
    into.routingRules.unite(more.routingRules);
    into.signatures.unite(more.signatures);
}

}  // namespace

QCoro::Task<> MailStore::removeWithdrawnTeamRecords(teamMerge::SharedRecordIDs now)
{
    const QPointer self(this);
    teamMerge::SharedRecordIDs remembered = now;
    if (const std::optional<teamMerge::SharedRecordIDs> before = storedTeamRecords()) {
        const teamMerge::SharedRecordIDs gone = teamMerge::withdrawn(*before, now);
        const auto removeCall
            = onDatabase([gone](MailDatabase& database) { return removeFromCache(database, gone); });
        const auto failed = co_await removeCall;
        if (!self)
            co_return;
        unite(remembered, failed ? *failed : gone);
    }
    storeTeamRecords(remembered);
}

void MailStore::leaveRemovedPlaces()
{
    const bool deskListed = std::any_of(
        desks_.cbegin(), desks_.cend(), [&](const Desk& desk) { return desk.id == activeDeskID_; });
    if (!deskListed && !desks_.isEmpty()) {
        switchDesk(desks_.first().id);
        return;
    }
    const std::optional<QString>& trayShown = destination_.trayID();
    const bool trayListed = !trayShown
        || std::any_of(
            trays_.cbegin(), trays_.cend(), [&](const DeskTray& tray) { return tray.id == *trayShown; });
    if (!trayListed)
        setDestination(SidebarDestination::myDeskOverview());
}

}  // namespace kaplo
