#pragma once

// The cache's thin layer over the SQLite C API: one connection with a cache of prepared statements,
// statements that bind every value as a parameter, and write transactions as RAII guards.
// Everything here throws MailDatabaseError; none of it is thread-safe on its own: MailDatabase
// serialises every call on its one connection.

#include "Models/JsonCoding.h"
#include "Storage/MailDatabase.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QUuid>

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kaplo {

class SQLiteConnection;

// An empty file beside the cache that says SQLite found the cache damaged while it was in use.
[[nodiscard]] QString damageMarkPath(const QString& databasePath);
// A new database file is created readable by its owner only, before SQLite writes anything into it;
// SQLite gives its log and shared-memory files the mode of the main file.
void createPrivateFileIfMissing(const QString& databasePath);

// An empty file beside the cache whose time is that of the last full check that found it sound.
[[nodiscard]] QString checkedMarkPath(const QString& databasePath);
// Leaves the damage mark, so that the next open sets the cache aside and rebuilds it.
void markDamaged(const QString& databasePath);

// A prepared statement borrowed from the connection's cache. Releasing it resets it and clears its
// bindings, so the next borrower starts clean; a statement borrowed while its cached twin is in use
// (a nested operation running the same SQL) is prepared afresh and finalized on release.
class Statement {
public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Parameters are positional, starting at 1.
    void bind(int index, const QString& text);
    void bind(int index, const std::optional<QString>& text);
    void bind(int index, double value);
    void bind(int index, const QDateTime& time);
    void bind(int index, const std::optional<QDateTime>& time);
    void bind(int index, const QUuid& uuid);
    void bind(int index, const std::optional<QUuid>& uuid);
    void bind(int index, const std::optional<QByteArray>& bytes);
    void bind(int index, std::nullptr_t);
    template <std::integral T> void bind(int index, T value)
    {
        if constexpr (std::same_as<T, bool>)
            bindInt64(index, value ? 1 : 0);
        else
            bindInt64(index, static_cast<qint64>(value));
    }

    // Binds the arguments to parameters 1, 2, ... in order.
    template <typename... Args> Statement& bindAll(const Args&... args)
    {
        int index = 0;
        (bind(++index, args), ...);
        return *this;
    }

    // True for a row, false when the statement is done; any other result throws stepFailed.
    bool step();
    // Steps once, for statements that write.
    void execute();
    // Makes the statement ready to run again with new bindings.
    void reset();

    [[nodiscard]] bool isNull(int column) const;
    [[nodiscard]] std::optional<QString> text(int column) const;
    [[nodiscard]] QString text(int column, const QString& fallback) const;
    [[nodiscard]] qint64 int64(int column) const;
    [[nodiscard]] bool boolean(int column) const;
    [[nodiscard]] double real(int column) const;
    // A NULL number reads as 0 seconds.
    [[nodiscard]] QDateTime time(int column) const;
    [[nodiscard]] std::optional<QDateTime> optionalTime(int column) const;
    // An enumeration stored as its text, matched exactly; NULL and any other text give the fallback.
    template <typename E> [[nodiscard]] E enumeration(int column, E fallback) const
    {
        const std::optional<QString> stored = text(column);
        return stored ? fromString<E>(*stored).value_or(fallback) : fallback;
    }
    // Canonical 8-4-4-4-12 text in either letter case; anything else is absent.
    [[nodiscard]] std::optional<QUuid> uuid(int column) const;
    // NULL and a zero-length blob are both absent.
    [[nodiscard]] std::optional<QByteArray> blob(int column) const;

private:
    friend class SQLiteConnection;
    Statement(SQLiteConnection& connection, sqlite3_stmt* statement, bool* busyFlag,
        std::vector<QByteArray>* texts);
    void bindInt64(int index, qint64 value);
    void check(int resultCode) const;

    SQLiteConnection* connection_;
    sqlite3_stmt* statement_;
    bool* busyFlag_;  // the cache entry's flag, or null for a one-off statement
    // The UTF-8 of the bound texts, by parameter: the cache entry's, or ownTexts_ for a one-off.
    std::vector<QByteArray>* texts_;
    std::vector<QByteArray> ownTexts_;
};

class SQLiteConnection {
public:
    // Opens (or creates) the file read-write (or opens it read-only) in serialized threading mode, waiting
    // for another writer instead of failing at once; throws openFailed, or diskFull with the free space that
    // freeDiskSpace reads for the file's folder.
    enum class Access { readWrite, readOnly };
    static std::unique_ptr<SQLiteConnection> open(
        const QString& path, FreeDiskSpace freeDiskSpace, Access access = Access::readWrite);
    ~SQLiteConnection();
    SQLiteConnection(const SQLiteConnection&) = delete;
    SQLiteConnection& operator=(const SQLiteConnection&) = delete;

    // Runs SQL text without parameters or results; throws stepFailed.
    void exec(const char* sql);
    // A prepared statement of this connection, cached by its SQL text; throws prepareFailed.
    Statement prepare(const QByteArray& sql);
    // Prepares once, binds the texts, steps once: the first column of the first row, else 0.
    qint64 scalarInt(const QByteArray& sql, const QList<QString>& textArgs = {});
    bool tableExists(const QString& name);
    // The parts of the text that the full-text index's tokenizer reads as words, as they stand in the
    // text; throws stepFailed when the tokenizer cannot be reached.
    QStringList fullTextWords(const QString& text);

    // Makes this database a copy of the one in the file at the path, in one write transaction, so
    // that other connections see either all of the old content or all of the new. The progress
    // handler is called between chunks of pages. Throws stepFailed.
    void copyFrom(const QString& path);

    // Makes the statement running on another thread fail as soon as it can. Any thread may call it.
    void interrupt();

    // Calls the handler now and then while statements run, until an empty one replaces it.
    void setProgressHandler(std::function<void()> handler);

    [[nodiscard]] qint64 changes() const;
    [[nodiscard]] qint64 lastInsertRowid() const;
    [[nodiscard]] QString errorMessage() const;
    // The error of the connection's last failed call: diskFull or damaged when SQLite's result says
    // so, otherwise the given code with SQLite's text. A damaged file is also marked, so that the
    // next open sets it aside (see damageMarkPath).
    [[nodiscard]] MailDatabaseError failure(MailDatabaseError::Code otherwise);

private:
    SQLiteConnection(sqlite3* handle, QString path, FreeDiskSpace freeDiskSpace);

    struct CachedStatement {
        sqlite3_stmt* statement = nullptr;
        bool busy = false;
        // Kept from one borrower to the next, so that binding the same parameters again allocates
        // nothing.
        std::vector<QByteArray> texts {};
    };

    sqlite3* handle_;
    QString path_;
    FreeDiskSpace freeDiskSpace_;
    std::function<void()> progressHandler_;
    // Node-based, so the busy flags that borrowed statements point to never move.
    struct SqlHash {
        size_t operator()(const QByteArray& sql) const noexcept { return qHash(sql); }
    };
    std::unordered_map<QByteArray, std::unique_ptr<CachedStatement>, SqlHash> statements_;
};

// A write transaction: BEGIN IMMEDIATE on construction, COMMIT on commit(), and a rollback in the
// destructor when commit() did not complete, so that a failure part-way leaves nothing applied.
class WriteTransaction {
public:
    explicit WriteTransaction(SQLiteConnection& connection);
    ~WriteTransaction() noexcept;
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    void commit();

private:
    SQLiteConnection& connection_;
    bool committed_ = false;
};

}  // namespace kaplo
