#pragma once

#include "SqlTeamStore.h"

#include <QString>

#include <memory>

struct sqlite3;

namespace kaplo::teamserver {

class PreparedStatements;

// The team store in one SQLite file with a write-ahead log. Every commit reaches the disk before it
// returns, so that a reply never acknowledges what a crash could still take back. One connection, used
// from one thread at a time.
class SqliteTeamStore final : public SqlTeamStore {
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

    std::unique_ptr<SqlRows> runQuery(const char* sql, std::span<const SqlValue> parameters) override;
    [[nodiscard]] SqlDialect dialect() const override { return SqlDialect::sqlite; }

protected:
    void beginReading() override;
    void endReading(bool commit) override;

private:
    void execute(const char* sql);
    void migrate();

    sqlite3* db_ = nullptr;
    std::unique_ptr<PreparedStatements> statements_;
    int transactionDepth_ = 0;
};

}  // namespace kaplo::teamserver
