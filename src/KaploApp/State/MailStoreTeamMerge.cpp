#include "State/MailStore.h"

#include "IMAP/IMAPSyncService.h"
#include "Models/JsonCoding.h"
#include "State/TeamSharedRecords.h"
#include "State/TeamStateMerge.h"
#include "Storage/KeychainStore.h"
#include "Storage/MailDatabase.h"
#include "Sync/TeamSyncClient.h"

#include <QCoroFuture>

#include <algorithm>

namespace kaplo {

namespace {

// Workflows are merged this many at a time, so that the view's own cache calls wait at most one batch.
constexpr qsizetype workflowBatch = 250;

// Attempts `write` once per record; a record that fails is skipped and the rest go on.
template <typename T, typename Write> void writeEach(const QList<T>& records, Write write)
{
    for (const T& record : records) {
        try {
            write(record);
        } catch (const std::exception&) {
        }
    }
}

// On the database thread.
void mergeWorkflow(MailDatabase& database, const SyncedWorkflow& shared)
{
    // A message that has not arrived here yet is skipped; a later snapshot brings its record again.
    const std::optional<EmailMessage> message = database.loadMessageDetail(shared.messageID);
    if (!message)
        return;
    if (const std::optional<CorrespondenceWorkflow> merged
        = teamMerge::newerWorkflow(shared, message->workflow))
        database.updateWorkflow(shared.messageID, *merged);
}

// A desk this computer did not have is the team's: it goes when the team's access ends.
void saveTeamDesk(MailDatabase& database, const Desk& desk)
{
    const QList<Desk> known = database.loadDesks();
    const bool isNew = std::none_of(
        known.cbegin(), known.cend(), [&](const Desk& stored) { return stored.id == desk.id; });
    database.saveDesk(desk, true);
    if (isNew)
        database.noteTeamHandedRecord(TeamRecordKind::desk, desk.id);
}

// On a service thread: the cache and the secret store, in the order the account's safety needs.
void mergeSharedAccounts(MailDatabase& database, SecretStoring& secrets,
    const QList<SyncedSharedAccount>& accounts, const QDateTime& now)
{
    QHash<QUuid, IMAPAccount> stored;
    for (const IMAPAccount& account : database.loadAccounts())
        stored.insert(account.id, account);
    for (const SyncedSharedAccount& shared : accounts) {
        const std::optional<QUuid> id = json::parseUuid(shared.id);
        const std::optional<IMAPAccount> local
            = id && stored.contains(*id) ? std::optional(stored.value(*id)) : std::nullopt;
        const teamMerge::AccountMergeStep step = teamMerge::accountMergeStep(shared, local, now);
        if (!step.row)
            continue;
        if (step.forgetPassword) {
            try {
                secrets.deletePassword(step.row->id);
            } catch (const std::exception&) {
                // The old password would reach the new server: the account stays as it was.
                continue;
            }
        }
        try {
            database.saveAccount(*step.row);
            stored.insert(step.row->id, *step.row);
            if (!local)
                database.noteTeamHandedRecord(TeamRecordKind::account, json::uuidText(step.row->id));
        } catch (const std::exception&) {
        }
        if (step.password) {
            try {
                secrets.savePassword(*step.password, *step.row);
            } catch (const std::exception&) {
            }
        }
    }
}

// On the database thread: every desk's members as the team lists them.
void mergeDeskMembers(MailDatabase& database, const TeamSyncPayload& snapshot, const QString& currentUserID)
{
    QHash<QString, QList<DeskMember>> localMembers;
    for (const Desk& desk : database.loadDesks())
        localMembers.insert(desk.id, database.loadDeskMembers(desk.id));
    const teamMerge::DeskMemberPlan plan = teamMerge::deskMemberPlan(snapshot, localMembers, currentUserID);
    writeEach(plan.save, [&](const DeskMember& member) { database.saveDeskMember(member); });
    writeEach(plan.retire, [&](DeskMember member) {
        // The cache keeps a current-user row for good; this one stands for nobody any more.
        if (std::exchange(member.isCurrentUser, false))
            database.saveDeskMember(member);
        database.deleteDeskMember(member.id);
    });
}

// The lists the merge reloads, in its order; a load that failed leaves its list and every later one
// empty and names its error.
struct TeamStateLists {
    std::optional<QList<Desk>> desks;
    std::optional<QList<BusinessWorkspace>> workspaces;
    std::optional<QList<DeskTray>> trays;
    std::optional<QList<RoutingRule>> routingRules;
    std::optional<QList<IMAPAccount>> accounts;
    std::optional<QList<EmailSignature>> signatures;
    std::optional<QList<DeskMember>> deskMembers;
    QString failure;
};

TeamStateLists loadTeamStateLists(MailDatabase& database, const QString& deskID)
{
    TeamStateLists lists;
    try {
        lists.desks = database.loadDesks();
        lists.workspaces = database.loadWorkspaces();
        lists.trays = database.loadTrays(deskID);
        lists.routingRules = database.loadRoutingRules(std::nullopt);
        lists.accounts = database.loadAccounts();
        lists.signatures = database.loadSignatures();
        lists.deskMembers = database.loadDeskMembers(deskID);
    } catch (const std::exception& error) {
        lists.failure = userMessageOf(error);
    }
    return lists;
}

}  // namespace

QCoro::Task<> MailStore::syncTeamStateFromServer()
{
    const QPointer self(this);
    if (!teamSession_)
        co_return;
    // The whole run speaks for the session it started with, even when the user signs out meanwhile.
    const TeamSession session = *teamSession_;
    setIsTeamSyncing(true);

    // What waits here goes first, so that the snapshot holds it and does not undo it.
    QCoro::Task<> flushed = flushTeamOutbox();
    co_await flushed;
    if (!self)
        co_return;
    QCoro::Task<std::optional<TeamSyncPayload>> fetchTask = fetchTeamSnapshot(session);
    const std::optional<TeamSyncPayload> fetched = co_await fetchTask;
    if (!self)
        co_return;
    if (!fetched) {
        setIsTeamSyncing(false);
        co_return;
    }
    const TeamSyncPayload snapshot = withoutWaitingChanges(*fetched);
    setTeamMembers(snapshot.members);

    if (isCurrentUserTeamAdmin()) {
        const auto invitesCall = onTeamServer([session] { return TeamSyncClient::listInvites(session); });
        const auto invites = co_await invitesCall;
        if (!self)
            co_return;
        setTeamInvites(invites ? *invites : QList<TeamInvite> {});
    }

    const auto recordsCall = onDatabase([snapshot](MailDatabase& database) {
        writeEach(snapshot.desks, [&](const Desk& desk) { saveTeamDesk(database, desk); });
        writeEach(snapshot.workspaces,
            [&](const BusinessWorkspace& workspace) { database.saveWorkspace(workspace); });
        writeEach(snapshot.trays, [&](const DeskTray& tray) { database.saveTray(tray); });
        writeEach(snapshot.routingRules, [&](const RoutingRule& rule) { database.saveRoutingRule(rule); });
    });
    co_await recordsCall;
    if (!self)
        co_return;

    for (qsizetype start = 0; start < snapshot.workflows.size(); start += workflowBatch) {
        const auto batchCall
            = onDatabase([batch = snapshot.workflows.mid(start, workflowBatch)](MailDatabase& database) {
                  writeEach(batch, [&](const SyncedWorkflow& shared) { mergeWorkflow(database, shared); });
              });
        co_await batchCall;
        if (!self)
            co_return;
    }

    const auto accountsCall
        = onService([accounts = snapshot.accounts, now = now_()](IMAPSyncService& service) {
              mergeSharedAccounts(service.database(), service.secrets(), accounts, now);
          });
    co_await accountsCall;
    if (!self)
        co_return;

    const auto peopleCall = onDatabase([snapshot, userID = session.user.id](MailDatabase& database) {
        writeEach(snapshot.signatures, [&](const SyncedSignature& shared) {
            if (const std::optional<EmailSignature> signature = teamMerge::sharedSignature(shared))
                database.saveSignature(*signature);
        });
        mergeDeskMembers(database, snapshot, userID);
    });
    co_await peopleCall;
    if (!self)
        co_return;
    QCoro::Task<> removed = removeWithdrawnTeamRecords(teamMerge::sharedRecordIDs(snapshot, session.org.id));
    co_await removed;
    if (!self)
        co_return;

    const auto listsCall = onDatabase(
        [deskID = activeDeskID_](MailDatabase& database) { return loadTeamStateLists(database, deskID); });
    const auto loaded = co_await listsCall;
    if (!self)
        co_return;
    const TeamStateLists& lists = *loaded;
    if (lists.desks)
        setDesks(*lists.desks);
    if (lists.workspaces)
        setWorkspaces(*lists.workspaces);
    if (lists.trays)
        setTrays(*lists.trays);
    if (lists.routingRules)
        setRoutingRules(*lists.routingRules);
    if (lists.accounts)
        setAccounts(*lists.accounts);
    if (lists.signatures)
        setSignatures(*lists.signatures);
    if (lists.deskMembers)
        setDeskMembers(*lists.deskMembers);
    leaveRemovedPlaces();
    if (!lists.failure.isEmpty()) {
        setBannerError(tr("Team Sync: %1").arg(lists.failure));
        setIsTeamSyncing(false);
        co_return;
    }
    // New shared accounts get their IDLE watch here; the merge starts no mail sync of its own.
    for (const IMAPAccount& account : std::as_const(accounts_))
        if (!idleMonitors_.contains(account.id))
            startIdleForAccount(account);
    QCoro::Task<> reloaded = reloadActiveView();
    co_await reloaded;
    if (!self)
        co_return;
    setIsTeamSyncing(false);
}

}  // namespace kaplo
