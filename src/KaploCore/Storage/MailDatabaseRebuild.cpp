#include "Storage/MailDatabase.h"

#include "Models/Logging.h"
#include "Storage/CacheOpenProgress_p.h"
#include "Storage/PageSalvage_p.h"
#include "Storage/SQLiteConnection_p.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <type_traits>
#include <variant>

namespace kaplo {

namespace {

// A table that holds what only this computer knows, with the words the user reads for it.
struct LocalTable {
    const char* name;
    const char* words;
    // Small next to the mail: the open reads every page of it to find damage (see
    // bench/CacheOpenCheckBench.cpp), and a copy of it is kept apart from the cache. The others grow
    // with the mail, and a damaged page among them is found when it is read.
    bool keptApart;
};

// In an order that keeps their references valid. Mail, folders and the full-text index come back
// from the servers and are left out.
constexpr LocalTable localTables[] = {
    { "accounts", "accounts", true },
    { "desks", "desks", true },
    { "desk_members", "desk members", true },
    { "workspaces", "workspaces", true },
    { "trays", "trays", true },
    { "routing_rules", "routing rules", true },
    { "signatures", "signatures", true },
    { "compose_drafts", "drafts", true },
    { "draft_attachments", "the attachments of drafts", true },
    { "outbox_queue", "the Outbox", true },
    { "correspondence_meta", "the trays and statuses of your mail", false },
};

constexpr const char* copyPrefix = "kept_";

// Reading the pages of a cache whose schema is gone runs before any window: it stops after this
// long with what it found, however the damage made the pages point at each other.
constexpr std::chrono::seconds salvageTime { 20 };

QByteArray copyTableOf(const char* table)
{
    return QByteArray(copyPrefix) + table;
}

QByteArray quotedList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted.append(QLatin1Char('"') + name + QLatin1Char('"'));
    return quoted.join(QLatin1Char(',')).toUtf8();
}

struct ColumnInfo {
    QString name;
    QString type;
    bool notNull;
    int primaryKeyPosition;
};

QList<ColumnInfo> columnInfoOf(SQLiteConnection& connection, const QByteArray& table)
{
    QList<ColumnInfo> columns;
    Statement info = connection.prepare("PRAGMA main.table_info(\"" + table + "\");");
    while (info.step())
        columns.append({ info.text(1, QString()), info.text(2, QString()).toUpper(), info.boolean(3),
            static_cast<int>(info.int64(5)) });
    return columns;
}

QStringList columnsOf(SQLiteConnection& connection, const char* table)
{
    QStringList names;
    for (const ColumnInfo& column : columnInfoOf(connection, table))
        names.append(column.name);
    return names;
}

// The type a row of the table holds in each column, as SQLite's rules for declared types give it.
SalvageShape shapeOf(SQLiteConnection& connection, const QString& table)
{
    using Kind = SalvageColumn::Kind;
    const QList<ColumnInfo> columns = columnInfoOf(connection, table.toUtf8());
    const auto primaryKeys = std::count_if(columns.begin(), columns.end(),
        [](const ColumnInfo& column) { return column.primaryKeyPosition > 0; });
    SalvageShape shape { table, {} };
    for (const ColumnInfo& column : columns) {
        Kind kind = Kind::any;
        if (column.type == QLatin1String("INTEGER") && column.primaryKeyPosition > 0 && primaryKeys == 1)
            kind = Kind::rowidAlias;
        else if (column.type.contains(QLatin1String("INT")))
            kind = Kind::integer;
        else if (column.type.contains(QLatin1String("TEXT")) || column.type.contains(QLatin1String("CHAR")))
            kind = Kind::text;
        else if (column.type.contains(QLatin1String("REAL")))
            kind = Kind::real;
        shape.columns.append({ kind, column.notNull, column.name.endsWith(QLatin1String("color_hex")) });
    }
    return shape;
}

// Every ordinary table of the new cache's layout.
QList<SalvageShape> shapesOfLayout(SQLiteConnection& connection)
{
    QStringList tables;
    Statement list
        = connection.prepare("SELECT name FROM main.sqlite_schema WHERE type = 'table' AND sql NOT "
                             "LIKE 'CREATE VIRTUAL%';");
    while (list.step())
        tables.append(list.text(0, QString()));
    QList<SalvageShape> shapes;
    for (const QString& table : std::as_const(tables))
        shapes.append(shapeOf(connection, table));
    return shapes;
}

// A read-only look into another file: the damaged cache, or the copy of the local data. Nothing it
// meets there is an error of the new cache.
class SourceFile {
public:
    explicit SourceFile(const QString& path)
    {
        if (!QFileInfo::exists(path)
            || sqlite3_open_v2(QFile::encodeName(path).constData(), &handle_, SQLITE_OPEN_READONLY, nullptr)
                != SQLITE_OK) {
            sqlite3_close(handle_);
            handle_ = nullptr;
            return;
        }
        // Without it SQLite refuses the whole of a file shorter than its header says, instead of
        // reading the pages that are there.
        sqlite3_exec(handle_, "PRAGMA writable_schema = ON;", nullptr, nullptr, nullptr);
    }
    ~SourceFile() { sqlite3_close(handle_); }
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    // False also when the file's schema cannot be read at all.
    [[nodiscard]] bool hasTable(const QByteArray& table) const
    {
        sqlite3_stmt* lookup
            = prepare("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = '" + table + "';");
        const bool found = lookup && sqlite3_step(lookup) == SQLITE_ROW;
        sqlite3_finalize(lookup);
        return found;
    }

    // None when not even the table's description can be read.
    [[nodiscard]] std::optional<QStringList> columnsOf(const QByteArray& table) const
    {
        sqlite3_stmt* info = prepare("PRAGMA table_info(\"" + table + "\");");
        if (!info)
            return std::nullopt;
        QStringList columns;
        int result = SQLITE_ROW;
        while ((result = sqlite3_step(info)) == SQLITE_ROW)
            columns.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1))));
        sqlite3_finalize(info);
        return result == SQLITE_DONE ? std::optional(columns) : std::nullopt;
    }

    [[nodiscard]] sqlite3_stmt* prepare(const QByteArray& sql) const
    {
        sqlite3_stmt* statement = nullptr;
        if (!handle_ || sqlite3_prepare_v2(handle_, sql.constData(), -1, &statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement);
            return nullptr;
        }
        return statement;
    }

private:
    sqlite3* handle_ = nullptr;
};

void bindColumnValue(Statement& insert, int index, sqlite3_stmt* row, int column)
{
    switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER:
        insert.bind(index, static_cast<qint64>(sqlite3_column_int64(row, column)));
        break;
    case SQLITE_FLOAT:
        insert.bind(index, sqlite3_column_double(row, column));
        break;
    case SQLITE_TEXT:
        insert.bind(index,
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, column)),
                sqlite3_column_bytes(row, column)));
        break;
    case SQLITE_BLOB:
        insert.bind(index,
            std::optional(QByteArray(static_cast<const char*>(sqlite3_column_blob(row, column)),
                sqlite3_column_bytes(row, column))));
        break;
    default:
        insert.bind(index, nullptr);
    }
}

void bindSalvagedValue(Statement& insert, int index, const SalvagedValue& value)
{
    std::visit(
        [&](const auto& held) {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, QByteArray>)
                insert.bind(index, std::optional(held));
            else
                insert.bind(index, held);
        },
        value);
}

Statement insertInto(SQLiteConnection& connection, const char* table, const QStringList& columns)
{
    const QByteArray placeholders = QByteArray("?,").repeated(columns.size()).chopped(1);
    return connection.prepare(QByteArray("INSERT OR REPLACE INTO main.") + table + " (" + quotedList(columns)
        + ") VALUES (" + placeholders + ");");
}

// Copies the rows of the source's table that it still gives, in the columns both files know, over
// the seeded ones; true when every row was read. A file of an older layout may lack a column:
// nothing was lost there.
bool carryOver(
    SQLiteConnection& connection, const SourceFile& source, const QByteArray& sourceTable, const char* table)
{
    const std::optional<QStringList> keptColumns = source.columnsOf(sourceTable);
    if (!keptColumns)
        return false;
    QStringList columns;
    for (const QString& column : columnsOf(connection, table)) {
        if (keptColumns->contains(column))
            columns.append(column);
    }
    if (columns.isEmpty())
        return true;
    sqlite3_stmt* rows = source.prepare("SELECT " + quotedList(columns) + " FROM \"" + sourceTable + "\";");
    if (!rows)
        return false;
    const auto finalize = qScopeGuard([rows] { sqlite3_finalize(rows); });
    Statement insert = insertInto(connection, table, columns);
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(rows)) == SQLITE_ROW) {
        for (int column = 0; column < columns.size(); ++column)
            bindColumnValue(insert, column + 1, rows, column);
        insert.execute();
        insert.reset();
    }
    return result == SQLITE_DONE;
}

// Writes the rows the pages gave; false when they gave none.
bool insertSalvaged(SQLiteConnection& connection, const char* table, const QList<SalvagedRow>& rows)
{
    Statement insert = insertInto(connection, table, columnsOf(connection, table));
    for (const SalvagedRow& row : rows) {
        for (qsizetype column = 0; column < row.size(); ++column)
            bindSalvagedValue(insert, static_cast<int>(column + 1), row[column]);
        insert.execute();
        insert.reset();
    }
    return !rows.isEmpty();
}

// A workflow row or desk member whose desk, tray, workspace or member was not carried over would
// point at nothing: it is dropped, and its message comes back to Reception with the next sync.
// Returns how many workflow rows were dropped.
qint64 dropRowsWithoutTheirReferences(SQLiteConnection& connection)
{
    connection.exec("DELETE FROM main.desk_members WHERE desk_id NOT IN (SELECT id FROM main.desks);");
    connection.exec(R"SQL(
DELETE FROM main.correspondence_meta
WHERE desk_id NOT IN (SELECT id FROM main.desks)
   OR (tray_id IS NOT NULL AND tray_id NOT IN (SELECT id FROM main.trays))
   OR (workspace_id IS NOT NULL AND workspace_id NOT IN (SELECT id FROM main.workspaces))
   OR (assigned_member_id IS NOT NULL AND assigned_member_id NOT IN (SELECT id FROM main.desk_members));
)SQL");
    return connection.changes();
}

// The stored names of the values, as an SQL list.
template <typename Value> QByteArray storedNames(std::initializer_list<Value> values)
{
    QStringList names;
    for (const Value value : values)
        names.append(QLatin1Char('\'') + toString(value) + QLatin1Char('\''));
    return names.join(QLatin1Char(',')).toUtf8();
}

// A workflow row read from a damaged file may hold values that only look right: a status or an
// environment with a flipped byte, a key that is none, text whose bytes were never UTF-8 (read as
// U+FFFD). Such a row is set aside rather than carried over as good data: its message comes back to
// Reception. Returns how many were.
qint64 setAsideDamagedWorkflowRows(SQLiteConnection& connection)
{
    using Environment = CorrespondenceEnvironment;
    using Visibility = CorrespondenceVisibility;
    using Scope = ResponsibilityScope;
    connection.exec(("DELETE FROM main.correspondence_meta WHERE environment NOT IN ("
        + storedNames({ Environment::reception, Environment::desk, Environment::cabinet })
        + ") OR status NOT IN ("
        + storedNames({ WorkflowStatus::actionRequired, WorkflowStatus::waitingOn, WorkflowStatus::deferred })
        + ") OR visibility NOT IN (" + storedNames({ Visibility::privateOnly, Visibility::sharedOnDesk })
        + ") OR responsibility NOT IN ("
        + storedNames({ Scope::unassigned, Scope::assignedToMe, Scope::sharedWithMe }) + R"SQL()
   OR message_id NOT GLOB '*::*::[0-9]*' OR message_id GLOB '*::*::*[^0-9]'
   OR instr(message_id || desk_id || IFNULL(tray_id, '') || IFNULL(workspace_id, '')
            || IFNULL(assigned_member_id, '') || IFNULL(assignee_name, '') || IFNULL(status_note, '')
            || IFNULL(extracted_amount, '') || IFNULL(extracted_reference, ''), char(65533)) > 0;)SQL")
                        .constData());
    return connection.changes();
}

// An account's identifier as the cache stores it, as an SQL GLOB pattern.
QByteArray identifierPattern()
{
    const QByteArray hex = "[0-9A-Fa-f]";
    return "'" + hex.repeated(8) + "-" + hex.repeated(4) + "-" + hex.repeated(4) + "-" + hex.repeated(4) + "-"
        + hex.repeated(12) + "'";
}

// What makes a row of a local table read from the damaged file untrustworthy, beyond what SQLite
// checks: a draft that no longer decodes, an identifier with a flipped byte, a file of a draft that
// is not there. (Rows of the copy kept apart are not checked: SQLite reads that file whole.)
QByteArray damagedLocalRowsOf(const char* table)
{
    const QByteArray identifier = identifierPattern();
    if (qstrcmp(table, "accounts") == 0)
        return "id NOT GLOB " + identifier;
    if (qstrcmp(table, "outbox_queue") == 0)
        return "json_valid(draft_json) = 0 OR account_id NOT GLOB " + identifier
            + " OR instr(id || IFNULL(compose_draft_id, ''), char(65533)) > 0";
    if (qstrcmp(table, "compose_drafts") == 0)
        return "(account_id IS NOT NULL AND account_id NOT GLOB " + identifier
            + ") OR instr(id || IFNULL(signature_id, ''), char(65533)) > 0";
    if (qstrcmp(table, "draft_attachments") == 0)
        return "draft_id NOT IN (SELECT id FROM main.compose_drafts) OR instr(id || filename || mime_type, "
               "char(65533)) > 0";
    if (qstrcmp(table, "signatures") == 0)
        return "(account_id IS NOT NULL AND account_id NOT GLOB " + identifier
            + ") OR instr(id || desk_id, char(65533)) > 0";
    return {};
}

// Sets aside the rows of the table read from the damaged file that damagedLocalRowsOf() finds; true
// when there were any.
bool setAsideDamagedLocalRows(SQLiteConnection& connection, const char* table)
{
    const QByteArray damaged = damagedLocalRowsOf(table);
    if (damaged.isEmpty())
        return false;
    connection.exec(("DELETE FROM main." + QByteArray(table) + " WHERE " + damaged + ";").constData());
    return connection.changes() > 0;
}

// Keeps the copy's row of the same key in step with each write of a local table. The triggers are
// the connection's own (TEMP) and so may write into the attached copy.
void createCopyTriggers(SQLiteConnection& connection, const char* table)
{
    QStringList keys;
    for (const ColumnInfo& column : columnInfoOf(connection, table)) {
        if (column.primaryKeyPosition > 0)
            keys.append(column.name);
    }
    const auto sameKey = [&keys](const char* row) {
        QStringList terms;
        for (const QString& key : keys)
            terms.append(QStringLiteral("\"%1\" = %2.\"%1\"").arg(key, QLatin1String(row)));
        return terms.join(QStringLiteral(" AND ")).toUtf8();
    };
    const QByteArray copy = copyTableOf(table);
    const QByteArray name = QByteArray(table);
    const QByteArray copyRow = "DELETE FROM " + copy + " WHERE " + sameKey("new") + "; INSERT INTO " + copy
        + " SELECT * FROM " + name + " WHERE " + sameKey("new") + ";";
    connection.exec(("CREATE TEMP TRIGGER IF NOT EXISTS " + copy + "_insert AFTER INSERT ON main." + name
        + " BEGIN " + copyRow + " END;")
                        .constData());
    connection.exec(("CREATE TEMP TRIGGER IF NOT EXISTS " + copy + "_update AFTER UPDATE ON main." + name
        + " BEGIN DELETE FROM " + copy + " WHERE " + sameKey("old") + "; " + copyRow + " END;")
                        .constData());
    connection.exec(("CREATE TEMP TRIGGER IF NOT EXISTS " + copy + "_delete AFTER DELETE ON main." + name
        + " BEGIN DELETE FROM " + copy + " WHERE " + sameKey("old") + "; END;")
                        .constData());
}

// The copy's tables take the cache's current layout, so a column added since is kept too.
void writeLocalCopy(SQLiteConnection& connection, const QString& copyPath)
{
    connection.prepare("ATTACH DATABASE ? AS local_copy;").bindAll(copyPath).execute();
    connection.exec("PRAGMA local_copy.journal_mode = WAL;\nPRAGMA local_copy.synchronous = NORMAL;");
    WriteTransaction transaction(connection);
    for (const LocalTable& table : localTables) {
        if (!table.keptApart)
            continue;
        const QByteArray copy = "local_copy." + copyTableOf(table.name);
        connection.exec(("DROP TABLE IF EXISTS " + copy + ";").constData());
        connection.exec(("CREATE TABLE " + copy + " AS SELECT * FROM main." + table.name + ";").constData());
        createCopyTriggers(connection, table.name);
    }
    transaction.commit();
}

// Whether SQLite reads the copy whole; a copy that fails is made anew.
bool isSoundCopy(const QString& copyPath)
{
    const SourceFile copy(copyPath);
    sqlite3_stmt* check = copy.prepare("PRAGMA quick_check;");
    const bool sound = check && sqlite3_step(check) == SQLITE_ROW
        && qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") == 0;
    sqlite3_finalize(check);
    return sound;
}

void removeWithCompanions(const QString& path)
{
    for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") })
        QFile::remove(path + suffix);
}

}  // namespace

QString MailDatabase::setDamagedFileAside(const QString& databasePath)
{
    const QString stem
        = databasePath + QStringLiteral(".damaged-") + QDate::currentDate().toString(Qt::ISODate);
    QString keptPath = stem;
    for (int attempt = 2; QFileInfo::exists(keptPath); ++attempt)
        keptPath = stem + QStringLiteral("-%1").arg(attempt);
    for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") }) {
        QFile file(databasePath + suffix);
        if (file.exists() && !file.rename(keptPath + suffix))
            throw MailDatabaseError(MailDatabaseError::Code::openFailed,
                QStringLiteral("it is damaged and could not be set aside (%1)").arg(file.errorString()));
    }
    QFile::remove(damageMarkPath(databasePath));
    QFile::remove(checkedMarkPath(databasePath));
    return keptPath;
}

QString MailDatabase::localCopyPath(const QString& databasePath)
{
    return databasePath + QStringLiteral(".local");
}

void MailDatabase::checkLocalData(SQLiteConnection& connection)
{
    for (const LocalTable& table : localTables) {
        // A table that a pending upgrade adds holds nothing yet.
        if (!table.keptApart || !connection.tableExists(QLatin1String(table.name)))
            continue;
        Statement check = connection.prepare(QByteArray("PRAGMA quick_check(") + table.name + ");");
        while (check.step()) {
            const QString result = check.text(0, QString());
            if (result != QLatin1String("ok"))
                throw MailDatabaseError(MailDatabaseError::Code::damaged, result);
        }
    }
}

void MailDatabase::keepLocalDataApart(const QString& databasePath)
{
    const QString copyPath = localCopyPath(databasePath);
    if (QFileInfo::exists(copyPath) && !isSoundCopy(copyPath)) {
        qCWarning(logCache, "The copy of the local data beside the mail cache is made anew.");
        removeWithCompanions(copyPath);
    }
    createPrivateFileIfMissing(copyPath);
    writeLocalCopy(*connection_, copyPath);
}

void MailDatabase::carryOverLocalData(const QString& databasePath, CacheRebuild& rebuild)
{
    const SourceFile copy(localCopyPath(databasePath));
    const SourceFile damaged(rebuild.keptPath);
    // Every layout has the messages table: a file that does not list it has lost its schema, and
    // only its pages can still be read.
    const bool schemaRead = damaged.hasTable("messages");
    std::optional<SalvageFindings> salvaged;
    const auto salvage = [&]() -> const SalvageFindings& {
        if (!salvaged) {
            QStringList wanted;
            for (const LocalTable& local : localTables)
                wanted.append(QString::fromUtf8(local.name));
            salvaged = salvageRows(rebuild.keptPath, shapesOfLayout(*connection_), wanted, salvageTime);
        }
        return *salvaged;
    };
    // A table is lost when there is no file to read it from, when SQLite could not read it through the
    // damaged file's schema, or when its pages may have held rows that could not be read. A table
    // that gave nothing otherwise was empty, or did not exist in the damaged file's layout.
    const auto mayHaveHadRows = [&](const char* table) {
        if (rebuild.keptPath.isEmpty())
            return true;
        if (schemaRead)
            return damaged.hasTable(table);
        return salvage().mayMissRowsOf(QString::fromUtf8(table));
    };
    // The items' messages come back with the next sync, which keeps each item's row; until then a
    // row refers to a message that is not there.
    // A failure here fails the open, and the connection goes with it.
    connection_->exec("PRAGMA foreign_keys = OFF;");
    WriteTransaction transaction(*connection_);
    for (const LocalTable& table : localTables) {
        const QByteArray copyTable = copyTableOf(table.name);
        const QString words = QString::fromUtf8(table.words);
        if (table.keptApart && copy.hasTable(copyTable)
            && carryOver(*connection_, copy, copyTable, table.name))
            continue;
        if (schemaRead && carryOver(*connection_, damaged, table.name, table.name)) {
            if (setAsideDamagedLocalRows(*connection_, table.name))
                rebuild.pieced.append(words);
            continue;
        }
        if (!rebuild.keptPath.isEmpty()
            && insertSalvaged(
                *connection_, table.name, salvage().rows.value(QString::fromUtf8(table.name)))) {
            setAsideDamagedLocalRows(*connection_, table.name);
            rebuild.pieced.append(words);
        } else if (mayHaveHadRows(table.name)) {
            rebuild.lost.append(words);
        }
    }
    rebuild.droppedItems
        = setAsideDamagedWorkflowRows(*connection_) + dropRowsWithoutTheirReferences(*connection_);
    // Until its message is synced again, an item is neither listed nor counted.
    connection_->exec(
        "INSERT OR IGNORE INTO main.workflows_awaiting_messages (message_id) SELECT message_id "
        "FROM main.correspondence_meta WHERE message_id NOT IN (SELECT id FROM main.messages);");
    transaction.commit();
    connection_->exec("PRAGMA foreign_keys = ON;");
}

void MailDatabase::rebuildFrom(
    const QString& keptPath, const QString& databasePath, const MailDatabaseOptions& options)
{
    qWarning("The mail cache is damaged: it is kept as %s and a new one takes its place.",
        qUtf8Printable(keptPath));
    openConnection(databasePath, options);
    CacheRebuild rebuild { CacheRebuild::Reason::damaged, keptPath };
    CacheOpenProgress progress(*connection_, options.observer, 2);
    progress.begin(QT_TRANSLATE_NOOP("kaplo::MailDatabase", "Reading back your data from the damaged cache"));
    carryOverLocalData(databasePath, rebuild);
    progress.begin(QT_TRANSLATE_NOOP("kaplo::MailDatabase", "Keeping a copy of your data apart"));
    keepLocalDataApart(databasePath);
    progress.finish();
    rebuild_ = rebuild;
}

void MailDatabase::restoreFromCopy(const QString& databasePath, const CacheUpgradeObserver& observer)
{
    CacheRebuild rebuild { CacheRebuild::Reason::missing };
    rebuild.fromCopy = true;
    CacheOpenProgress progress(*connection_, observer, 1);
    progress.begin(QT_TRANSLATE_NOOP("kaplo::MailDatabase", "Restoring your data from the copy kept apart"));
    carryOverLocalData(databasePath, rebuild);
    progress.finish();
    rebuild_ = rebuild;
}

}  // namespace kaplo
