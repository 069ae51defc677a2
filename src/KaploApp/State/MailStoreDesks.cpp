#include "State/MailStore.h"

#include "State/MailStoreAdmin_p.h"

#include "Storage/MailDatabase.h"

#include <QCoroFuture>

#include <algorithm>
#include <limits>

namespace kaplo {

namespace {

const QString builtInDeskID = QStringLiteral("default");

}  // namespace

// --- Shared by the administration operations ----------------------------------------------------------

bool MailStore::isCurrentUserTeamAdmin() const
{
    return !teamSession_ || teamSession_->user.role == TeamRole::admin;
}

bool MailStore::isSharedDesk(const QString& deskID) const
{
    const auto desk
        = std::find_if(desks_.cbegin(), desks_.cend(), [&](const Desk& desk) { return desk.id == deskID; });
    return desk != desks_.cend() && desk->isShared;
}

std::optional<qint64> MailStore::sortOrderAfter(qint64 highest, const QString& what)
{
    // The cache keeps sort orders in 32 bits; a wrapped or cut value would reorder the list.
    if (highest >= std::numeric_limits<qint32>::max()) {
        setBannerError(tr("Cannot add another %1: its sort order would pass 2,147,483,647. "
                          "Give an existing %1 a lower sort order first.")
                           .arg(what));
        return std::nullopt;
    }
    return highest + 1;
}

// --- Desks -------------------------------------------------------------------------------------------

QCoro::Task<> MailStore::createDesk(QString name, QString iconName, QString colorHex, bool isShared)
{
    name = name.trimmed();
    if (name.isEmpty())
        co_return;
    const std::optional<qint64> sortOrder = nextSortOrder(desks_, 1, QStringLiteral("desk"));
    if (!sortOrder)
        co_return;
    const Desk desk { QStringLiteral("desk_") + shortRandomID(), name, iconName, colorHex, isShared,
        *sortOrder };
    if (refusesTeamRecordChange(canEdit(desk)))
        co_return;
    QCoro::Task<bool> stored = storeDesk(desk, true);
    const bool created = co_await stored;
    if (created)
        switchDesk(desk.id);
}

QCoro::Task<> MailStore::updateDesk(
    Desk desk, QString name, QString iconName, QString colorHex, bool isShared)
{
    if (refusesTeamRecordChange(canEdit(desk)))
        co_return;
    std::optional<Desk> edited = restyled(std::move(desk), name, iconName, colorHex);
    if (!edited)
        co_return;
    edited->isShared = isShared;
    if (refusesTeamRecordChange(canEdit(*edited)))
        co_return;
    QCoro::Task<bool> stored = storeDesk(*edited, false);
    const bool updated = co_await stored;
    if (!updated)
        co_return;
    QCoro::Task<> reloaded = reloadActiveView();
    co_await reloaded;
}

QCoro::Task<bool> MailStore::storeDesk(Desk desk, bool isNew)
{
    const QPointer self(this);
    const bool becomesShared = desk.isShared && (isNew || !isSharedDesk(desk.id));
    const std::optional<Desk> previous = listedByID(desks_, desk.id);
    const auto saveCall
        = onDatabase([desk, isNew](MailDatabase& database) { database.saveDesk(desk, isNew); });
    const auto saved = co_await saveCall;
    if (!self || !succeeded(saved))
        co_return false;
    QCoro::Task<bool> desksShown = reloadDesks();
    if (!co_await desksShown)
        co_return false;

    QCoro::Task<> sent
        = mirror(desk.isShared, teamChange(TeamRecordKind::desk, desk.id, std::optional(desk), previous));
    co_await sent;
    if (!self)
        co_return false;
    if (becomesShared) {
        QCoro::Task<> traysSent = shareDeskTrays(desk.id);
        co_await traysSent;
        if (!self)
            co_return false;
    }
    // The desk's shared mailboxes are the team's as long as the desk is.
    if (previous && previous->isShared != desk.isShared) {
        const QList<IMAPAccount> onDesk = accounts_;
        for (const IMAPAccount& account : onDesk) {
            if (account.deskID != desk.id)
                continue;
            const bool wasShared = !desk.isShared && sharesMailWithDesk(account);
            QCoro::Task<> shared = mirrorAccountSharing(wasShared, account, account);
            co_await shared;
            if (!self)
                co_return false;
        }
    }
    co_return static_cast<bool>(self);
}

QCoro::Task<> MailStore::shareDeskTrays(QString deskID)
{
    const QPointer self(this);
    const auto traysCall
        = onDatabase([deskID](MailDatabase& database) { return database.loadTrays(deskID); });
    const auto trays = co_await traysCall;
    if (!self || !succeeded(trays))
        co_return;
    for (const DeskTray& tray : *trays) {
        QCoro::Task<> sent = mirror(
            true, teamChange(TeamRecordKind::tray, tray.id, std::optional(tray), std::optional<DeskTray>()));
        co_await sent;
        if (!self)
            co_return;
    }
}

QCoro::Task<> MailStore::deleteDesk(Desk desk)
{
    const QPointer self(this);
    if (desk.id == builtInDeskID || refusesTeamRecordChange(canEdit(desk)))
        co_return;

    const auto deleteCall = onDatabase([id = desk.id](MailDatabase& database) { database.deleteDesk(id); });
    const auto deleted = co_await deleteCall;
    if (!self || !succeeded(deleted))
        co_return;
    QCoro::Task<> sent = mirror(
        desk.isShared, teamChange(TeamRecordKind::desk, desk.id, std::optional<Desk>(), std::optional(desk)));
    co_await sent;
    if (!self)
        co_return;
    QCoro::Task<bool> desksShown = reloadDesks();
    if (!co_await desksShown)
        co_return;
    // The cache has moved the desk's accounts to the built-in desk.
    const auto accountsCall = onDatabase([](MailDatabase& database) { return database.loadAccounts(); });
    const auto accounts = co_await accountsCall;
    if (!self || !succeeded(accounts))
        co_return;
    setAccounts(*accounts);

    if (activeDeskID_ != desk.id) {
        QCoro::Task<> reloaded = reloadActiveView();
        co_await reloaded;
        co_return;
    }
    if (!desks_.isEmpty()) {
        switchDesk(desks_.first().id);
        co_return;
    }
    // No desk row is left to switch to; the built-in desk is shown as the cache recreates it.
    setActiveDeskID(builtInDeskID);
    QCoro::Task<> reloaded = reloadActiveView();
    co_await reloaded;
}

// --- Members -----------------------------------------------------------------------------------------

QCoro::Task<> MailStore::addDeskMember(QString name, QString email, std::optional<QString> toDeskID)
{
    const QPointer self(this);
    name = name.trimmed();
    if (name.isEmpty())
        co_return;
    const QString deskID = toDeskID.value_or(activeDeskID_);
    const DeskMember member { QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), deskID, name,
        email.trimmed(), false };

    const auto saveCall = onDatabase([member](MailDatabase& database) { database.saveDeskMember(member); });
    const auto saved = co_await saveCall;
    if (!self || !succeeded(saved))
        co_return;

    // A desk with members is shared; the team hears of it only through the desk sheet.
    const auto desk
        = std::find_if(desks_.cbegin(), desks_.cend(), [&](const Desk& desk) { return desk.id == deskID; });
    if (desk != desks_.cend() && !desk->isShared) {
        Desk shared = *desk;
        shared.isShared = true;
        const auto shareCall
            = onDatabase([shared](MailDatabase& database) { database.saveDesk(shared, false); });
        const auto sharedSaved = co_await shareCall;
        if (!self || !succeeded(sharedSaved))
            co_return;
        QCoro::Task<bool> desksShown = reloadDesks();
        if (!co_await desksShown)
            co_return;
    }

    if (deskID != activeDeskID_)
        co_return;
    QCoro::Task<bool> membersShown = reloadDeskMembers(deskID);
    co_await membersShown;
}

QCoro::Task<> MailStore::deleteDeskMember(DeskMember member)
{
    const QPointer self(this);
    if (member.isCurrentUser)
        co_return;
    const auto deleteCall
        = onDatabase([id = member.id](MailDatabase& database) { database.deleteDeskMember(id); });
    const auto deleted = co_await deleteCall;
    if (!self || !succeeded(deleted))
        co_return;
    QCoro::Task<bool> membersShown = reloadDeskMembers(activeDeskID_);
    if (!co_await membersShown)
        co_return;
    // Rows that showed the member as assignee are drawn again.
    QCoro::Task<> reloaded = reloadActiveView();
    co_await reloaded;
}

// --- The lists again from the cache ------------------------------------------------------------------

QCoro::Task<bool> MailStore::reloadDesks()
{
    return loadFromCache<QList<Desk>>([](MailDatabase& database) { return database.loadDesks(); },
        [this](const QList<Desk>& desks) { setDesks(desks); });
}

QCoro::Task<bool> MailStore::reloadTrays(QString deskID)
{
    return loadFromCache<QList<DeskTray>>(
        [deskID](MailDatabase& database) { return database.loadTrays(deskID); },
        [this](const QList<DeskTray>& trays) { setTrays(trays); });
}

QCoro::Task<bool> MailStore::reloadWorkspaces()
{
    return loadFromCache<QList<BusinessWorkspace>>(
        [](MailDatabase& database) { return database.loadWorkspaces(); },
        [this](const QList<BusinessWorkspace>& workspaces) { setWorkspaces(workspaces); });
}

QCoro::Task<bool> MailStore::reloadDeskMembers(QString deskID)
{
    return loadFromCache<QList<DeskMember>>(
        [deskID](MailDatabase& database) { return database.loadDeskMembers(deskID); },
        [this](const QList<DeskMember>& members) { setDeskMembers(members); });
}

}  // namespace kaplo
