#include "SqliteTeamStore.h"

#include <QFile>

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <unordered_map>

namespace kaplo::teamserver {

// Statements prepared once and kept for the connection's life: preparing costs more than most of the
// statements take to run. A statement in use is lent out, so that a nested use of the same text prepares
// one of its own.
class PreparedStatements {
public:
    explicit PreparedStatements(sqlite3* db)
        : db(db)
    {
    }
    ~PreparedStatements()
    {
        for (const auto& [sql, statement] : kept_)
            sqlite3_finalize(statement);
    }
    PreparedStatements(const PreparedStatements&) = delete;
    PreparedStatements& operator=(const PreparedStatements&) = delete;

    sqlite3_stmt* lend(const char* sql)
    {
        if (auto found = kept_.extract(sql))
            return found.mapped();
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
            throw TeamStoreError(sqlite3_errmsg(db));
        return statement;
    }
    void giveBack(const char* sql, sqlite3_stmt* statement)
    {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (!kept_.try_emplace(sql, statement).second)
            sqlite3_finalize(statement);
    }

    sqlite3* const db;

private:
    std::unordered_map<std::string, sqlite3_stmt*> kept_;
};

namespace {

// One prepared statement with its parameters bound in order; handed back when it goes out of scope.
class Statement final : public SqlRows {
public:
    Statement(PreparedStatements& prepared, const char* sql, std::span<const SqlValue> values)
        : prepared_(prepared)
        , db_(prepared.db)
        , sql_(sql)
        , statement_(prepared.lend(sql))
    {
        int index = 1;
        for (const SqlValue& value : values)
            bind(index++, value);
    }
    ~Statement() override { prepared_.giveBack(sql_, statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool step() override
    {
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW)
            return true;
        if (result != SQLITE_DONE)
            fail();
        return false;
    }
    [[nodiscard]] int changes() const override { return sqlite3_changes(db_); }
    [[nodiscard]] int columnCount() const override { return sqlite3_column_count(statement_); }
    [[nodiscard]] bool isNull(int column) const override
    {
        return sqlite3_column_type(statement_, column) == SQLITE_NULL;
    }
    [[nodiscard]] QByteArrayView view(int column) const override
    {
        const void* data = sqlite3_column_blob(statement_, column);
        return { static_cast<const char*>(data), sqlite3_column_bytes(statement_, column) };
    }
    [[nodiscard]] double real(int column) const override { return sqlite3_column_double(statement_, column); }
    [[nodiscard]] qint64 integer(int column) const override
    {
        return sqlite3_column_int64(statement_, column);
    }
    [[nodiscard]] SqlValue value(int column) const override
    {
        switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_INTEGER:
            return integer(column);
        case SQLITE_FLOAT:
            return real(column);
        case SQLITE_TEXT:
            return text(column);
        case SQLITE_BLOB:
            return bytes(column);
        default:
            return {};
        }
    }

private:
    void bind(int index, const SqlValue& value)
    {
        int result = SQLITE_OK;
        if (const auto* text = std::get_if<QString>(&value)) {
            const QByteArray utf8 = text->toUtf8();
            result = sqlite3_bind_text(
                statement_, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        } else if (const auto* bytes = std::get_if<QByteArray>(&value)) {
            result = sqlite3_bind_blob(
                statement_, index, bytes->constData(), static_cast<int>(bytes->size()), SQLITE_TRANSIENT);
        } else if (const auto* real = std::get_if<double>(&value)) {
            result = sqlite3_bind_double(statement_, index, *real);
        } else if (const auto* integer = std::get_if<qint64>(&value)) {
            result = sqlite3_bind_int64(statement_, index, *integer);
        } else {
            result = sqlite3_bind_null(statement_, index);
        }
        if (result != SQLITE_OK)
            fail();
    }
    [[noreturn]] void fail() const { throw TeamStoreError(sqlite3_errmsg(db_)); }

    PreparedStatements& prepared_;
    sqlite3* db_;
    const char* sql_;
    sqlite3_stmt* statement_;
};

}  // namespace

namespace {

// The database, its write-ahead log and its shared-memory index readable by the server's user alone,
// whatever the folder and the umask: SQLite gives the files it adds the mode of the database's own
// file, which is made with that mode before SQLite opens it. A file that exists is never opened here:
// closing any descriptor of it would drop every lock this process holds on it, those of a connection
// already open too, and another process would then take the write-ahead log away from under that one.
void keepToOwner(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const int made = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (made >= 0)
        ::close(made);
    else if (errno != EEXIST)
        throw TeamStoreError("the database file could not be opened: " + path.toStdString());
    for (const char* suffix : { "", "-wal", "-shm", "-journal" }) {
        const QByteArray file = native + suffix;
        if (::chmod(file.constData(), 0600) != 0 && errno != ENOENT)
            throw TeamStoreError("the database file could not be made private: " + path.toStdString());
    }
}

}  // namespace

SqliteTeamStore::SqliteTeamStore(const QString& path)
{
    keepToOwner(path);
    if (sqlite3_open_v2(path.toUtf8().constData(), &db_,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw TeamStoreError(message);
    }
    statements_ = std::make_unique<PreparedStatements>(db_);
    sqlite3_busy_timeout(db_, 5000);
    execute("PRAGMA journal_mode = WAL");
    execute("PRAGMA synchronous = FULL");
    execute("PRAGMA foreign_keys = ON");
    migrate();
}

SqliteTeamStore::~SqliteTeamStore()
{
    statements_.reset();
    sqlite3_close(db_);
}

void SqliteTeamStore::execute(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw TeamStoreError(message);
    }
}

std::unique_ptr<SqlRows> SqliteTeamStore::runQuery(const char* sql, std::span<const SqlValue> parameters)
{
    return std::make_unique<Statement>(*statements_, sql, parameters);
}

int SqliteTeamStore::schemaVersion()
{
    const auto statement = query("PRAGMA user_version");
    return statement->step() ? static_cast<int>(statement->integer(0)) : 0;
}

void SqliteTeamStore::migrate()
{
    const int current = schemaVersion();
    if (current > schemaStepCount())
        throw TeamStoreError("the data folder was written by a newer version of the team server");
    for (int version = current; version < schemaStepCount(); ++version) {
        transaction([&] {
            execute(schemaStep(SqlDialect::sqlite, version).constData());
            execute(QByteArray("PRAGMA user_version = " + QByteArray::number(version + 1)).constData());
        });
    }
}

void SqliteTeamStore::transaction(const std::function<void()>& work)
{
    const bool outermost = transactionDepth_ == 0;
    execute(outermost ? "BEGIN IMMEDIATE" : "SAVEPOINT unit");
    ++transactionDepth_;
    try {
        work();
    } catch (...) {
        --transactionDepth_;
        execute(outermost ? "ROLLBACK" : "ROLLBACK TO unit; RELEASE unit");
        throw;
    }
    --transactionDepth_;
    execute(outermost ? "COMMIT" : "RELEASE unit");
}

// A deferred transaction in write-ahead-log mode reads the state of its first read, beside the writer.
void SqliteTeamStore::beginReading()
{
    execute("BEGIN DEFERRED");
    ++transactionDepth_;
}

void SqliteTeamStore::endReading(bool commit)
{
    --transactionDepth_;
    execute(commit ? "COMMIT" : "ROLLBACK");
}

void SqliteTeamStore::openGroup()
{
    execute("BEGIN IMMEDIATE");
    ++transactionDepth_;
}

void SqliteTeamStore::commitGroup()
{
    --transactionDepth_;
    try {
        execute("COMMIT");
    } catch (const TeamStoreError&) {
        // A failed COMMIT can leave the transaction open; what it held must not join the next group.
        if (sqlite3_get_autocommit(db_) == 0)
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace kaplo::teamserver
