#pragma once

#include "SqlTeamStore.h"

#include <QString>

#include <memory>

#include <string>
#include <unordered_map>

struct pg_conn;
struct pg_result;
using PGresult = pg_result;

namespace kaplo::teamserver {

// The team store in a PostgreSQL database, which several processes of the server may share: each
// change is announced to the others with NOTIFY inside its own transaction, so that they hear of it
// exactly when it is committed. One connection, used from one thread at a time; it is opened again when
// it was lost between transactions.
class PostgresTeamStore final : public SqlTeamStore {
public:
    // Connects to the database at `address` (a postgresql:// address) and brings its schema up to date.
    explicit PostgresTeamStore(const QString& address);
    // A further connection to a database whose schema is known to be up to date.
    struct WithoutMigration { };
    PostgresTeamStore(const QString& address, WithoutMigration);
    ~PostgresTeamStore() override;
    PostgresTeamStore(const PostgresTeamStore&) = delete;
    PostgresTeamStore& operator=(const PostgresTeamStore&) = delete;

    // The schema version the migrations have reached.
    [[nodiscard]] int schemaVersion();

    void transaction(const std::function<void()>& work) override;
    void openGroup() override;
    void commitGroup() override;
    void announce(const QByteArray& notice) override;
    std::unique_ptr<ChangeChannel> changeChannel() override;

    std::unique_ptr<SqlRows> runQuery(const char* sql, std::span<const SqlValue> parameters) override;
    [[nodiscard]] SqlDialect dialect() const override { return SqlDialect::postgresql; }

protected:
    SqlTeamStore& attemptStore() override;
    void beginReading() override;
    void endReading(bool commit) override;

private:
    void ensureConnected();
    template <typename Run> PGresult* withConnection(const Run& run);
    void execute(const char* sql);
    void commit();
    void migrate();
    PGresult* prepareAndRun(const char* sql, const std::function<PGresult*(const std::string& name)>& run);

    QByteArray address_;
    pg_conn* connection_ = nullptr;
    std::unordered_map<std::string, std::string> statementNames_;
    int transactionDepth_ = 0;
    // Attempts are counted on a connection of their own, each count committed at once: inside the open
    // group a count would stay hidden from the other processes, and its row locked, until the group's
    // commit.
    std::unique_ptr<PostgresTeamStore> attempts_;
};

// True for an address that names a PostgreSQL database rather than an SQLite file.
[[nodiscard]] bool isPostgresAddress(const QString& address);
// The address with its password left out, for logs and messages.
[[nodiscard]] QString addressWithoutPassword(const QString& address);

}  // namespace kaplo::teamserver
