#pragma once

#include "TeamStore.h"

#include <QString>

#include <memory>

struct sqlite3;

namespace kaplo::teamserver {

class PreparedStatements;

// The team store in one SQLite file with a write-ahead log. Every commit reaches the disk before it
// returns, so that a reply never acknowledges what a crash could still take back. One connection, used
// from one thread at a time.
class SqliteTeamStore final : public TeamStore {
public:
    // Opens or creates the database and brings its schema up to date.
    explicit SqliteTeamStore(const QString& path);
    ~SqliteTeamStore() override;
    SqliteTeamStore(const SqliteTeamStore&) = delete;
    SqliteTeamStore& operator=(const SqliteTeamStore&) = delete;

    // The schema version the migrations have reached.
    [[nodiscard]] int schemaVersion();

    void transaction(const std::function<void()>& work) override;
    void openGroup() override;
    void commitGroup() override;

    int teamCount() override;
    void addTeam(const TeamOrg& org) override;
    std::optional<TeamOrg> team(const QString& orgID) override;

    void addUser(const StoredUser& user) override;
    std::optional<StoredUser> userByEmail(const QString& email) override;
    std::optional<StoredUser> userByID(const QString& orgID, const QString& userID) override;
    QList<StoredUser> users(const QString& orgID) override;
    void setRole(const QString& userID, TeamRole role) override;
    void setPasswordHash(const QString& userID, const QByteArray& hash) override;
    void removeUser(const QString& userID) override;

    void addToken(const QByteArray& tokenHash, const QString& userID, double createdAt) override;
    std::optional<StoredUser> userByToken(const QByteArray& tokenHash) override;
    void revokeTokens(const QString& userID) override;

    void addInvite(const StoredInvite& invite) override;
    std::optional<StoredInvite> invite(const QString& code) override;
    QList<TeamInvite> invites(const QString& orgID) override;
    void markInviteAccepted(const QString& code, double acceptedAt) override;

    void addTeamCode(const QByteArray& codeHash, double createdAt) override;
    bool takeTeamCode(const QByteArray& codeHash, double usedAt) override;

    void setResetCode(const QString& userID, const StoredResetCode& code) override;
    std::optional<StoredResetCode> resetCode(const QString& userID) override;
    void countFailedReset(const QString& userID) override;
    void clearResetCode(const QString& userID) override;

    void putRecord(const QString& orgID, RecordKind kind, const StoredRecord& record) override;
    std::optional<StoredRecord> record(const QString& orgID, RecordKind kind, const QString& id) override;
    bool removeRecord(const QString& orgID, RecordKind kind, const QString& id) override;
    void removeDeskRecords(const QString& orgID, const QString& deskID) override;
    void forEachRecord(const QString& orgID, RecordKind kind, const std::optional<QList<QString>>& deskIDs,
        const std::function<void(QByteArrayView json, std::optional<QByteArrayView> sealedSecret)>& visit)
        override;

private:
    void execute(const char* sql);
    void migrate();

    sqlite3* db_ = nullptr;
    std::unique_ptr<PreparedStatements> statements_;
    int transactionDepth_ = 0;
};

}  // namespace kaplo::teamserver
