// The team outbox: changes to shared records wait in the cache until the team server acknowledges them,
// and go in the order they were made; and what the store does when the server no longer takes the
// session.

#include "State/MailStore.h"

#include "IMAP/IMAPSyncService.h"
#include "Networking/HttpTransportError.h"
#include "State/MailStoreAdmin_p.h"
#include "State/TeamOutbox.h"
#include "Storage/MailDatabase.h"
#include "Sync/TeamSyncClient.h"

#include <QCoroFuture>

#include <algorithm>

namespace kaplo {

namespace {

bool belongsTo(const TeamOutboxItem& item, const TeamSession& session)
{
    return item.serverURL == session.serverURL && item.userID == session.user.id;
}

// What a fetch of the snapshot gave: the snapshot, or how it failed.
struct SnapshotFetch {
    std::optional<TeamSyncPayload> snapshot;
    teamOutbox::Delivery failure = teamOutbox::Delivery::acknowledged;
    QString reason;
};

SnapshotFetch fetchSnapshot(const TeamSession& session)
{
    try {
        return { TeamSyncClient::fetchSync(session), {}, {} };
    } catch (const TeamSyncError& error) {
        if (error.code() == TeamSyncError::Code::serverError && error.status() == 401)
            return { std::nullopt, teamOutbox::Delivery::sessionEnded, error.detail() };
        const bool away
            = error.recovery() == MailRecovery::retryNow || error.recovery() == MailRecovery::retryWhenOnline;
        return { std::nullopt, away ? teamOutbox::Delivery::away : teamOutbox::Delivery::refused,
            error.userMessage() };
    } catch (const HttpTransportError& error) {
        return { std::nullopt, teamOutbox::Delivery::away, error.userMessage() };
    } catch (const std::exception& error) {
        return { std::nullopt, teamOutbox::Delivery::refused, userMessageOf(error) };
    }
}

}  // namespace

void MailStore::setTeamConnection(TeamConnection value)
{
    assign(teamConnection_, value, &MailStore::teamConnectionChanged);
}

void MailStore::setTeamOutboxItems(const QList<TeamOutboxItem>& value)
{
    assign(teamOutboxItems_, value, &MailStore::teamOutboxItemsChanged);
}

// --- Keeping and sending ------------------------------------------------------------------------------

QCoro::Task<> MailStore::mirror(bool itemIsShared, TeamOutboxItem change)
{
    if (!teamSession_ || !isCurrentUserTeamAdmin() || !itemIsShared)
        co_return;
    QCoro::Task<> queued = queueTeamChange(std::move(change));
    co_await queued;
}

QCoro::Task<> MailStore::queueTeamChange(TeamOutboxItem change)
{
    const QPointer self(this);
    if (!teamSession_)
        co_return;
    change.serverURL = teamSession_->serverURL;
    change.userID = teamSession_->user.id;
    change.createdAt = now_();
    // Asked before the walk starts: the cache keeps the changes in the order they were made, and a refused
    // change's undo, asked later, finds it kept.
    const auto keepCall
        = onDatabase([change](MailDatabase& database) { return database.addTeamOutboxItem(change); });
    change.sequence = --provisionalTeamSequence_;
    setTeamOutboxItems(teamOutboxItems_ + QList { change });
    // Not awaited: the view never waits for the team server.
    flushTeamOutbox();
    const auto kept = co_await keepCall;
    if (!self)
        co_return;
    const bool stillWaiting = std::any_of(teamOutboxItems_.cbegin(), teamOutboxItems_.cend(),
        [&](const TeamOutboxItem& item) { return item.sequence == change.sequence; });
    if (!kept) {
        // Sent while the program runs, but lost if it ends first: the user has to know.
        if (stillWaiting)
            setBannerError(tr("The team server will not hear of the change to %1: it could not be kept (%2).")
                               .arg(teamOutbox::describe(change), kept.errorMessage()));
        co_return;
    }
    if (stillWaiting) {
        keptTeamChanges_.insert(change.sequence, *kept);
        co_return;
    }
    // The server acknowledged or refused it while the cache was busy.
    const auto deleteCall = onDatabase(
        [sequence = *kept](MailDatabase& database) { database.deleteTeamOutboxItems({ sequence }); });
    co_await deleteCall;
}

QList<qint64> MailStore::keptTeamSequences(const QList<qint64>& sequences) const
{
    QList<qint64> kept;
    for (const qint64 sequence : sequences) {
        if (sequence > 0)
            kept.append(sequence);
        else if (const auto found = keptTeamChanges_.constFind(sequence); found != keptTeamChanges_.cend())
            kept.append(*found);
    }
    return kept;
}

QCoro::Task<> MailStore::flushTeamOutbox()
{
    const QPointer self(this);
    if (teamOutboxWalk_) {
        // The running walk goes round once more; the caller goes on once it has, or once the store has
        // gone.
        teamOutboxFlushRequested_ = true;
        const QFuture<void> walked = teamOutboxWalk_->future();
        co_await walked;
        co_return;
    }
    teamOutboxWalk_.emplace();
    teamOutboxWalk_->start();
    do {
        teamOutboxFlushRequested_ = false;
        QCoro::Task<> walked = walkTeamOutbox();
        co_await walked;
        if (!self)
            co_return;
    } while (teamOutboxFlushRequested_);
    QPromise<void> walk = std::move(*teamOutboxWalk_);
    teamOutboxWalk_.reset();
    walk.finish();
}

QCoro::Task<> MailStore::walkTeamOutbox()
{
    const QPointer self(this);
    while (teamSession_) {
        const TeamSession session = *teamSession_;
        const auto next = std::find_if(teamOutboxItems_.cbegin(), teamOutboxItems_.cend(),
            [&](const TeamOutboxItem& item) { return belongsTo(item, session); });
        if (next == teamOutboxItems_.cend())
            co_return;
        const TeamOutboxItem item = *next;
        const auto sendCall
            = QtConcurrent::run(&teamOutboxPool_, [session, item, &secrets = syncService_.secrets()] {
                  return teamOutbox::send(session, item, secrets);
              });
        const teamOutbox::Attempt attempt = co_await sendCall;
        if (!self)
            co_return;
        // Signed out or in again meanwhile: the new session walks its own changes.
        if (teamSession_ != session)
            co_return;
        switch (attempt.delivery) {
        case teamOutbox::Delivery::acknowledged: {
            setTeamConnection(TeamConnection::connected);
            QCoro::Task<> forgotten = forgetTeamChanges({ item.sequence });
            co_await forgotten;
            break;
        }
        case teamOutbox::Delivery::refused: {
            setTeamConnection(TeamConnection::connected);
            QCoro::Task<> undone = undoRefusedTeamChange(item, attempt.reason);
            co_await undone;
            break;
        }
        case teamOutbox::Delivery::away:
        case teamOutbox::Delivery::held: {
            if (attempt.delivery == teamOutbox::Delivery::away) {
                setTeamConnection(TeamConnection::away);
                teamOutboxRetryTimer_.start();
            }
            const auto noteCall = onDatabase([sequences = keptTeamSequences({ item.sequence }),
                                                 reason = attempt.reason](MailDatabase& database) {
                for (const qint64 sequence : sequences)
                    database.noteTeamOutboxAttempt(sequence, reason);
            });
            co_await noteCall;
            if (!self)
                co_return;
            QList<TeamOutboxItem> items = teamOutboxItems_;
            for (TeamOutboxItem& listed : items) {
                if (listed.sequence == item.sequence) {
                    listed.attempts += 1;
                    listed.lastError = attempt.reason;
                }
            }
            setTeamOutboxItems(items);
            co_return;
        }
        case teamOutbox::Delivery::sessionEnded: {
            QCoro::Task<> ended = endTeamAccess(attempt.reason);
            co_await ended;
            co_return;
        }
        }
        if (!self)
            co_return;
    }
}

QCoro::Task<> MailStore::forgetTeamChanges(QList<qint64> sequences)
{
    // A change the cache still holds is sent again at the next start; the server takes it twice alike.
    // Out of the list first: the server has answered, and the cache may be busy storing mail. A change the
    // cache has not kept yet is deleted there once it is (see queueTeamChange()).
    const auto deleteCall = onDatabase([kept = keptTeamSequences(sequences)](
                                           MailDatabase& database) { database.deleteTeamOutboxItems(kept); });
    QList<TeamOutboxItem> items = teamOutboxItems_;
    items.removeIf([&](const TeamOutboxItem& item) { return sequences.contains(item.sequence); });
    setTeamOutboxItems(items);
    for (const qint64 sequence : sequences)
        keptTeamChanges_.remove(sequence);
    co_await deleteCall;
}

QCoro::Task<> MailStore::undoRefusedTeamChange(TeamOutboxItem item, QString reason)
{
    const QPointer self(this);
    // The later changes of the same record build on the refused one: they are undone with it.
    QList<qint64> sequences;
    for (const TeamOutboxItem& listed : std::as_const(teamOutboxItems_)) {
        if (listed.touchesSameRecord(item) && listed.serverURL == item.serverURL
            && listed.userID == item.userID)
            sequences.append(listed.sequence);
    }
    const auto undoCall = onDatabase([item](MailDatabase& database) { teamOutbox::undo(database, item); });
    const auto undone = co_await undoCall;
    if (!self)
        co_return;
    QCoro::Task<> forgotten = forgetTeamChanges(sequences);
    co_await forgotten;
    if (!self)
        co_return;
    if (undone)
        setBannerError(tr("The team server refused the change to %1, so it was undone here: %2")
                           .arg(teamOutbox::describe(item), reason));
    else
        setBannerError(
            tr("The team server refused the change to %1 (%2), and it could not be undone here: %3")
                .arg(teamOutbox::describe(item), reason, undone.errorMessage()));
    QCoro::Task<> reloaded = reloadTeamRecordLists();
    co_await reloaded;
}

QCoro::Task<> MailStore::reloadTeamRecordLists()
{
    const QPointer self(this);
    QCoro::Task<bool> desksShown = reloadDesks();
    co_await desksShown;
    if (!self)
        co_return;
    QCoro::Task<bool> traysShown = reloadTrays(activeDeskID_);
    co_await traysShown;
    if (!self)
        co_return;
    QCoro::Task<bool> workspacesShown = reloadWorkspaces();
    co_await workspacesShown;
    if (!self)
        co_return;
    QCoro::Task<bool> rulesShown = loadFromCache<QList<RoutingRule>>(
        [](MailDatabase& database) { return database.loadRoutingRules(); },
        [this](const QList<RoutingRule>& rules) { setRoutingRules(rules); });
    co_await rulesShown;
    if (!self)
        co_return;
    QCoro::Task<bool> signaturesShown = loadFromCache<QList<EmailSignature>>(
        [](MailDatabase& database) { return database.loadSignatures(); },
        [this](const QList<EmailSignature>& signatures) { setSignatures(signatures); });
    co_await signaturesShown;
    if (!self)
        co_return;
    QCoro::Task<bool> accountsShown
        = loadFromCache<QList<IMAPAccount>>([](MailDatabase& database) { return database.loadAccounts(); },
            [this](const QList<IMAPAccount>& accounts) { setAccounts(accounts); });
    co_await accountsShown;
    if (!self)
        co_return;
    QCoro::Task<> reloaded = reloadActiveView();
    co_await reloaded;
}

// --- Shared accounts ----------------------------------------------------------------------------------

bool MailStore::isTeamSharedAccount(const IMAPAccount& account) const
{
    return sharesMailWithDesk(account) && isSharedDesk(account.deskID);
}

QCoro::Task<> MailStore::mirrorAccountSharing(
    bool wasShared, IMAPAccount account, std::optional<IMAPAccount> previous)
{
    const QString id = json::uuidText(account.id);
    if (isTeamSharedAccount(account)) {
        QCoro::Task<> shared
            = mirror(true, teamChange(TeamRecordKind::account, id, std::optional(account), previous));
        co_await shared;
    } else if (wasShared && teamSession_ && isCurrentUserTeamAdmin()) {
        // The team server has no way to take a shared account back: its members keep the mailbox and the
        // password they were given until the password changes.
        //: %1 is the account's mail address
        postNotice(tr("%1 is no longer shared from here, but the team's members keep the mailbox. Change "
                      "its password to end their access.")
                       .arg(account.emailAddress));
    }
}

// --- The server's side of the session -----------------------------------------------------------------

QCoro::Task<std::optional<TeamSyncPayload>> MailStore::fetchTeamSnapshot(TeamSession session)
{
    const QPointer self(this);
    const auto fetchCall = QtConcurrent::run(&teamOutboxPool_, [session] { return fetchSnapshot(session); });
    const SnapshotFetch fetched = co_await fetchCall;
    if (!self || teamSession_ != session)
        co_return std::nullopt;
    if (fetched.snapshot) {
        setTeamConnection(TeamConnection::connected);
        co_return fetched.snapshot;
    }
    if (fetched.failure == teamOutbox::Delivery::sessionEnded) {
        QCoro::Task<> ended = endTeamAccess(fetched.reason);
        co_await ended;
        co_return std::nullopt;
    }
    if (fetched.failure == teamOutbox::Delivery::away)
        setTeamConnection(TeamConnection::away);
    setBannerError(tr("Team Sync: %1").arg(fetched.reason));
    co_return std::nullopt;
}

TeamSyncPayload MailStore::withoutWaitingChanges(TeamSyncPayload snapshot) const
{
    const auto key = [](TeamRecordKind kind, const QString& id) { return toString(kind) + u'\n' + id; };
    QSet<QString> waiting;
    for (const TeamOutboxItem& item : teamOutboxItems_)
        waiting.insert(key(item.kind, item.recordID));
    if (waiting.isEmpty())
        return snapshot;
    const auto drop = [&](auto& records, TeamRecordKind kind, auto idOf) {
        records.removeIf([&](const auto& record) { return waiting.contains(key(kind, idOf(record))); });
    };
    const auto byID = [](const auto& record) { return record.id; };
    drop(snapshot.desks, TeamRecordKind::desk, byID);
    drop(snapshot.workspaces, TeamRecordKind::workspace, byID);
    drop(snapshot.trays, TeamRecordKind::tray, byID);
    drop(snapshot.routingRules, TeamRecordKind::rule, byID);
    drop(snapshot.accounts, TeamRecordKind::account, byID);
    drop(snapshot.signatures, TeamRecordKind::signature, byID);
    drop(snapshot.workflows, TeamRecordKind::workflow,
        [](const SyncedWorkflow& record) { return record.messageID; });
    return snapshot;
}

void MailStore::handleTeamStreamState(TeamStreamState state)
{
    if (!teamSession_)
        return;
    switch (state) {
    case TeamStreamState::connected:
        setTeamConnection(TeamConnection::connected);
        // The server answers again: what waited goes now.
        flushTeamOutbox();
        return;
    case TeamStreamState::away:
        setTeamConnection(TeamConnection::away);
        return;
    case TeamStreamState::sessionEnded:
        endTeamAccess(tr("The team server no longer accepts this session."));
        return;
    }
}

QCoro::Task<> MailStore::endTeamAccess(QString reason)
{
    const QPointer self(this);
    if (!teamSession_)
        co_return;
    teamLogout();
    setBannerError(tr("You were signed out of the team server: %1 Sign in again to go on.").arg(reason));

    const auto handedCall = onDatabase([](MailDatabase& database) {
        return std::pair(database.teamHandedRecords(TeamRecordKind::account),
            database.teamHandedRecords(TeamRecordKind::desk));
    });
    const auto handed = co_await handedCall;
    if (!self || !succeeded(handed))
        co_return;
    // The shared mailboxes first: their passwords leave the keyring with them.
    const QList<IMAPAccount> accounts = accounts_;
    for (const IMAPAccount& account : accounts) {
        if (!handed->first.contains(json::uuidText(account.id)))
            continue;
        QCoro::Task<> removed = removeAccount(account);
        co_await removed;
        if (!self)
            co_return;
    }
    const QList<Desk> desks = desks_;
    for (const Desk& desk : desks) {
        if (!handed->second.contains(desk.id))
            continue;
        QCoro::Task<> deleted = deleteDesk(desk);
        co_await deleted;
        if (!self)
            co_return;
    }
    const auto forgetCall = onDatabase([](MailDatabase& database) { database.forgetTeamHandedRecords(); });
    co_await forgetCall;
}

}  // namespace kaplo
