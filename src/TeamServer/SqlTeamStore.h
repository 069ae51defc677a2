#pragma once

#include "TeamSchema.h"
#include "TeamStore.h"

#include <QByteArrayView>

#include <memory>
#include <span>
#include <variant>

namespace kaplo::teamserver {

// A value bound to a statement's parameter or read from a column.
using SqlValue = std::variant<std::monostate, QString, QByteArray, double, qint64>;

// One statement's result, read row by row. The views last until the next step.
class SqlRows {
public:
    virtual ~SqlRows() = default;
    // True while a row is there to read.
    virtual bool step() = 0;
    // The rows a change touched.
    [[nodiscard]] virtual int changes() const = 0;
    [[nodiscard]] virtual int columnCount() const = 0;
    [[nodiscard]] virtual bool isNull(int column) const = 0;
    // A text's UTF-8 or a blob's bytes.
    [[nodiscard]] virtual QByteArrayView view(int column) const = 0;
    [[nodiscard]] virtual double real(int column) const = 0;
    [[nodiscard]] virtual qint64 integer(int column) const = 0;
    // The column as the value of its own type.
    [[nodiscard]] virtual SqlValue value(int column) const = 0;

    [[nodiscard]] QString text(int column) const { return QString::fromUtf8(view(column)); }
    [[nodiscard]] QByteArray bytes(int column) const { return view(column).toByteArray(); }
    void run()
    {
        while (step()) { }
    }
};

// The team store over an SQL database: every query once, in the SQL that both SQLite and PostgreSQL read,
// with `?` for each parameter. The databases add their connection, transactions and schema versions.
class SqlTeamStore : public TeamStore {
public:
    // Runs one statement with its parameters bound in order.
    virtual std::unique_ptr<SqlRows> runQuery(const char* sql, std::span<const SqlValue> parameters) = 0;
    std::unique_ptr<SqlRows> query(const char* sql, std::initializer_list<SqlValue> parameters = {})
    {
        return runQuery(sql, std::span(parameters.begin(), parameters.size()));
    }
    [[nodiscard]] virtual SqlDialect dialect() const = 0;

    void readTransaction(const std::function<void()>& work) override;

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
    std::optional<StoredUser> userByToken(const QByteArray& tokenHash, double usedAfter) override;
    QHash<QByteArray, StoredUser> usersByToken(const QString& orgID, double usedAfter) override;
    void touchToken(const QByteArray& tokenHash, double now, double usedBefore) override;
    int pruneTokens(const QString& userID, double usedAfter, int keep) override;
    void revokeTokens(const QString& userID) override;

    void addInvite(const StoredInvite& invite) override;
    std::optional<StoredInvite> invite(const QByteArray& codeHash) override;
    QList<TeamInvite> invites(const QString& orgID) override;
    void markInviteAccepted(const QByteArray& codeHash, double acceptedAt) override;
    void hashClearInviteCodes(const std::function<QByteArray(const QString& code)>& hash) override;

    void addTeamCode(const QByteArray& codeHash, double createdAt) override;
    bool takeTeamCode(const QByteArray& codeHash, double usedAt) override;

    void setResetCode(const QString& userID, const StoredResetCode& code) override;
    std::optional<StoredResetCode> resetCode(const QString& userID) override;
    void clearResetCode(const QString& userID) override;

    void updateAttempts(const QString& kind, const QString& key,
        const std::function<AttemptCount(const AttemptCount&)>& update) override;
    void forgetAttempts(const QString& kind, const QString& key) override;
    int forgetAttemptsOf(const QString& address) override;
    void removeExpiredAttempts(double now) override;

    void putRecord(const QString& orgID, RecordKind kind, const StoredRecord& record) override;
    std::optional<StoredRecord> record(const QString& orgID, RecordKind kind, const QString& id) override;
    int deskRecordCount(const QString& orgID, RecordKind kind, const QString& deskID) override;
    bool removeRecord(const QString& orgID, RecordKind kind, const QString& id) override;
    void removeDeskRecords(const QString& orgID, const QString& deskID) override;
    void forEachRecord(const QString& orgID, RecordKind kind, const std::optional<QList<QString>>& deskIDs,
        const std::function<void(QByteArrayView json, std::optional<QByteArrayView> sealedSecret)>& visit)
        override;

protected:
    // A transaction that only reads and sees one committed state throughout: begun, and ended by a
    // commit or, when its work threw, a rollback.
    virtual void beginReading() = 0;
    virtual void endReading(bool commit) = 0;

    // Where the attempt counts are kept: this store's own connection, or one of their own on which each
    // update is committed at once, for a database that other processes share.
    virtual SqlTeamStore& attemptStore() { return *this; }
};

}  // namespace kaplo::teamserver
