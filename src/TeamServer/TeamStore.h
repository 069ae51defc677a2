#pragma once

#include "Sync/TeamAPIRecords.h"

#include <QByteArray>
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

struct StoredInvite {
    TeamInvite invite;
    QString createdBy;
};

struct StoredResetCode {
    QByteArray codeHash;
    double expiresAt = 0;
    int failedTries = 0;
};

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
    virtual std::optional<StoredUser> userByToken(const QByteArray& tokenHash) = 0;
    virtual void revokeTokens(const QString& userID) = 0;

    virtual void addInvite(const StoredInvite& invite) = 0;
    virtual std::optional<StoredInvite> invite(const QString& code) = 0;
    virtual QList<TeamInvite> invites(const QString& orgID) = 0;
    virtual void markInviteAccepted(const QString& code, double acceptedAt) = 0;

    // One-time codes that let a new team register on a server closed to open registration.
    virtual void addTeamCode(const QByteArray& codeHash, double createdAt) = 0;
    // True when the code was there and unused; it is used up by this call.
    virtual bool takeTeamCode(const QByteArray& codeHash, double usedAt) = 0;

    virtual void setResetCode(const QString& userID, const StoredResetCode& code) = 0;
    virtual std::optional<StoredResetCode> resetCode(const QString& userID) = 0;
    virtual void countFailedReset(const QString& userID) = 0;
    virtual void clearResetCode(const QString& userID) = 0;

    // Attempts (failed sign-ins, reset requests) counted per kind and key until `expiresAt`, so that
    // every process of the server sees the same counts.
    virtual void countAttempt(const QString& kind, const QString& key, double expiresAt) = 0;
    virtual int attemptCount(const QString& kind, const QString& key, double now) = 0;
    virtual void forgetAttempts(const QString& kind, const QString& key) = 0;
    virtual void removeExpiredAttempts(double now) = 0;

    virtual void putRecord(const QString& orgID, RecordKind kind, const StoredRecord& record) = 0;
    virtual std::optional<StoredRecord> record(const QString& orgID, RecordKind kind, const QString& id) = 0;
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
