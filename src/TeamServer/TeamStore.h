#pragma once

#include "Sync/TeamAPIRecords.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// What the team server keeps, behind one interface so that another database can take SQLite's place.
// Every method throws TeamStoreError when the database fails; a call that changes several rows does it
// inside `transaction`, and nothing is acknowledged before the transaction has been committed.

namespace kaplo::teamserver {

class TeamStoreError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The kinds of shared records, each a collection of its own under one team.
enum class RecordKind {
    desk,
    workspace,
    tray,
    rule,
    account,
    signature,
    workflow,
};

struct StoredUser {
    QString id;
    QString orgID;
    QString name;
    QString email;  // as typed at registration; looked up without regard to letter case
    TeamRole role = TeamRole::member;
    QByteArray passwordHash;
    // The desks an invite limited this member to; empty: every desk of the team.
    QList<QString> deskIDs;
};

// An invite as kept: its code only as the keyed hash (the invite's own `code` is left empty).
struct StoredInvite {
    TeamInvite invite;
    QString createdBy;
    QByteArray codeHash;
};

struct StoredResetCode {
    QByteArray codeHash;  // keyed
    double expiresAt = 0;
};

// The count of one kind of attempt from one key (a client address, an e-mail address, a pair of both).
struct AttemptCount {
    int tries = 0;
    double waitSeconds = 0;  // the wait the last counted try began
    double waitUntil = 0;  // no try counts before this moment
    double forgetAt = 0;  // the count is forgotten at this moment
};

// An e-mail address as the store looks it up: without regard to letter case or surrounding blanks.
[[nodiscard]] inline QString emailKey(const QString& email)
{
    return email.trimmed().toCaseFolded();
}

// The key of a count kept for a pair of addresses (an e-mail address tried from a client address).
[[nodiscard]] inline QString pairKey(const QString& email, const QString& client)
{
    return email + u'\n' + client;
}

// One shared record: its canonical JSON text as the record code wrote it, the desk it belongs to (none
// for workspaces) and, for a shared account, its sealed secret.
struct StoredRecord {
    QString id;
    std::optional<QString> deskID;
    QByteArray json;
    std::optional<QByteArray> sealedSecret;
};

// Where the processes of one server on one database hear of each other's committed changes.
class ChangeChannel {
public:
    virtual ~ChangeChannel() = default;
    // Opens the listening connection and returns its socket, to wait on for reading. Throws
    // TeamStoreError when the database cannot be reached.
    virtual int open() = 0;
    // The notices that have arrived, oldest first. Throws TeamStoreError when the connection is lost.
    virtual QList<QByteArray> take() = 0;
};

class TeamStore {
public:
    virtual ~TeamStore() = default;

    // Runs `work` in one transaction: committed when it returns, rolled back when it throws. Inside an open
    // transaction or group it is a savepoint of its own, so that its failure undoes only its own changes.
    virtual void transaction(const std::function<void()>& work) = 0;

    // Group commit: the calls between `openGroup` and `commitGroup` share one transaction and so one trip
    // to the disk. `commitGroup` throws when the group could not be committed; then none of it was.
    virtual void openGroup() = 0;
    virtual void commitGroup() = 0;

    // Runs `work` in a transaction that only reads, and sees one committed state of the database
    // throughout; for a connection that no group uses.
    virtual void readTransaction(const std::function<void()>& work) = 0;

    // Tells the other processes on the same database of a change, once the open transaction or group
    // commits (never, when it does not). A store that no other process shares does nothing.
    virtual void announce(const QByteArray& notice) { (void)notice; }
    // The channel on which the notices of other processes arrive; none for a store no other process shares.
    virtual std::unique_ptr<ChangeChannel> changeChannel() { return nullptr; }

    virtual int teamCount() = 0;
    virtual void addTeam(const TeamOrg& org) = 0;
    virtual std::optional<TeamOrg> team(const QString& orgID) = 0;

    virtual void addUser(const StoredUser& user) = 0;
    virtual std::optional<StoredUser> userByEmail(const QString& email) = 0;
    virtual std::optional<StoredUser> userByID(const QString& orgID, const QString& userID) = 0;
    virtual QList<StoredUser> users(const QString& orgID) = 0;
    virtual void setRole(const QString& userID, TeamRole role) = 0;
    virtual void setPasswordHash(const QString& userID, const QByteArray& hash) = 0;
    virtual void removeUser(const QString& userID) = 0;

    virtual void addToken(const QByteArray& tokenHash, const QString& userID, double createdAt) = 0;
    // The user of a token last used after `usedAfter`.
    virtual std::optional<StoredUser> userByToken(const QByteArray& tokenHash, double usedAfter) = 0;
    // The users of the team's tokens last used after `usedAfter`, by token hash: one read for all the
    // event streams of a team.
    virtual QHash<QByteArray, StoredUser> usersByToken(const QString& orgID, double usedAfter) = 0;
    // Notes the token's use at `now`, when its last noted use is older than `usedBefore`.
    virtual void touchToken(const QByteArray& tokenHash, double now, double usedBefore) = 0;
    // Removes the user's tokens last used at `usedAfter` or before, and beyond the `keep` most recently
    // used; returns how many went.
    virtual int pruneTokens(const QString& userID, double usedAfter, int keep) = 0;
    virtual void revokeTokens(const QString& userID) = 0;

    virtual void addInvite(const StoredInvite& invite) = 0;
    virtual std::optional<StoredInvite> invite(const QByteArray& codeHash) = 0;
    virtual QList<TeamInvite> invites(const QString& orgID) = 0;
    virtual void markInviteAccepted(const QByteArray& codeHash, double acceptedAt) = 0;
    // Replaces every invite code still kept in the clear (by an older server) by its hash.
    virtual void hashClearInviteCodes(const std::function<QByteArray(const QString& code)>& hash) = 0;

    // One-time codes that let a new team register on a server closed to open registration.
    virtual void addTeamCode(const QByteArray& codeHash, double createdAt) = 0;
    // True when the code was there and unused; it is used up by this call.
    virtual bool takeTeamCode(const QByteArray& codeHash, double usedAt) = 0;

    virtual void setResetCode(const QString& userID, const StoredResetCode& code) = 0;
    virtual std::optional<StoredResetCode> resetCode(const QString& userID) = 0;
    virtual void clearResetCode(const QString& userID) = 0;

    // Attempts (sign-ins, reset requests and codes) counted per kind and key where every process of the
    // server sees them. `update` is given the count (a fresh one when there is none) and returns the
    // count to keep: the read and the write are one atomic step, which no other process's update of the
    // same count comes between, and the count holds for the other processes as soon as this returns,
    // whatever becomes of the open group.
    virtual void updateAttempts(const QString& kind, const QString& key,
        const std::function<AttemptCount(const AttemptCount&)>& update)
        = 0;
    virtual void forgetAttempts(const QString& kind, const QString& key) = 0;
    // Forgets the counts of every kind whose key is `address` or holds it as one half of a pair
    // (`pairKey`); returns how many there were.
    virtual int forgetAttemptsOf(const QString& address) = 0;
    virtual void removeExpiredAttempts(double now) = 0;

    virtual void putRecord(const QString& orgID, RecordKind kind, const StoredRecord& record) = 0;
    virtual std::optional<StoredRecord> record(const QString& orgID, RecordKind kind, const QString& id) = 0;
    // How many records of the kind the desk holds.
    virtual int deskRecordCount(const QString& orgID, RecordKind kind, const QString& deskID) = 0;
    // True when the record was there.
    virtual bool removeRecord(const QString& orgID, RecordKind kind, const QString& id) = 0;
    // Removes every record of the team that belongs to the desk.
    virtual void removeDeskRecords(const QString& orgID, const QString& deskID) = 0;
    // Hands the JSON text and the sealed secret (if any) of every record of one kind to `visit`, in id
    // order; `deskIDs` limits them to those desks (records of no desk always pass). The views last only
    // for the call.
    virtual void forEachRecord(const QString& orgID, RecordKind kind,
        const std::optional<QList<QString>>& deskIDs,
        const std::function<void(QByteArrayView json, std::optional<QByteArrayView> sealedSecret)>& visit)
        = 0;
};

}  // namespace kaplo::teamserver
