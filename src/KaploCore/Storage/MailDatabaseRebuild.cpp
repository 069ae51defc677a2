#include "Storage/MailDatabase.h"

#include "Storage/SQLiteConnection_p.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sqlite3.h>

namespace kaplo {

namespace {

// A table that holds what only this computer knows, with the words the user reads for it.
struct LocalTable {
    const char* name;
    const char* words;
    // Small next to the mail: the open reads every page of it to find damage (see
    // bench/CacheOpenCheckBench.cpp). The others grow with the mail, and a damaged page among them is
    // found when it is read.
    bool checkedAtOpen;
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
    { "draft_attachments", "the attachments of drafts", false },
    { "outbox_queue", "the Outbox", true },
    { "correspondence_meta", "the trays and statuses of your mail", false },
};

QStringList columnsOf(SQLiteConnection& connection, const char* table)
{
    QStringList columns;
    Statement info = connection.prepare(QByteArray("PRAGMA table_info(") + table + ");");
    while (info.step())
        columns.append(info.text(1, QString()));
    return columns;
}

// A read-only look into the damaged file. Nothing it meets there is an error of the new cache.
class DamagedFile {
public:
    explicit DamagedFile(const QString& path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &handle_, SQLITE_OPEN_READONLY, nullptr)
            != SQLITE_OK) {
            sqlite3_close(handle_);
            handle_ = nullptr;
            return;
        }
        // Without it SQLite refuses the whole of a file shorter than its header says, instead of
        // reading the pages that are there.
        sqlite3_exec(handle_, "PRAGMA writable_schema = ON;", nullptr, nullptr, nullptr);
    }
    ~DamagedFile() { sqlite3_close(handle_); }
    DamagedFile(const DamagedFile&) = delete;
    DamagedFile& operator=(const DamagedFile&) = delete;

    // None when not even the table's description can be read.
    std::optional<QStringList> columnsOf(const char* table) const
    {
        sqlite3_stmt* info = prepare(QByteArray("PRAGMA table_info(") + table + ");");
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

QByteArray quotedList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted.append(QLatin1Char('"') + name + QLatin1Char('"'));
    return quoted.join(QLatin1Char(',')).toUtf8();
}

// Copies the rows of the table that the damaged file still gives, in the columns both files know,
// over the seeded ones; true when every row was read. A file of an older layout may lack a table or
// a column: nothing was lost there.
bool carryOver(SQLiteConnection& connection, const DamagedFile& damaged, const char* table)
{
    const std::optional<QStringList> keptColumns = damaged.columnsOf(table);
    if (!keptColumns)
        return false;
    QStringList columns;
    for (const QString& column : columnsOf(connection, table)) {
        if (keptColumns->contains(column))
            columns.append(column);
    }
    if (columns.isEmpty())
        return true;
    sqlite3_stmt* rows = damaged.prepare("SELECT " + quotedList(columns) + " FROM \"" + table + "\";");
    if (!rows)
        return false;
    const auto finalize = qScopeGuard([rows] { sqlite3_finalize(rows); });
    const QByteArray placeholders = QByteArray("?,").repeated(columns.size()).chopped(1);
    Statement insert = connection.prepare(QByteArray("INSERT OR REPLACE INTO ") + table + " ("
        + quotedList(columns) + ") VALUES (" + placeholders + ");");
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(rows)) == SQLITE_ROW) {
        for (int column = 0; column < columns.size(); ++column)
            bindColumnValue(insert, column + 1, rows, column);
        insert.execute();
        insert.reset();
    }
    return result == SQLITE_DONE;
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
    return keptPath;
}

void MailDatabase::checkLocalData(SQLiteConnection& connection)
{
    for (const LocalTable& table : localTables) {
        if (!table.checkedAtOpen)
            continue;
        Statement check = connection.prepare(QByteArray("PRAGMA quick_check(") + table.name + ");");
        while (check.step()) {
            const QString result = check.text(0, QString());
            if (result != QLatin1String("ok"))
                throw MailDatabaseError(MailDatabaseError::Code::damaged, result);
        }
    }
}

void MailDatabase::rebuildFrom(
    const QString& keptPath, const QString& databasePath, const MailDatabaseOptions& options)
{
    qWarning("The mail cache is damaged: it is kept as %s and a new one takes its place.",
        qUtf8Printable(keptPath));
    openConnection(databasePath, options);
    CacheRebuild rebuild { CacheRebuild::Reason::damaged, keptPath, {} };
    const DamagedFile damaged(keptPath);
    // The items' messages come back with the next sync, which keeps each item's row; until then a
    // row refers to a message that is not there.
    // A failure here fails the open, and the connection goes with it.
    connection_->exec("PRAGMA foreign_keys = OFF;");
    WriteTransaction transaction(*connection_);
    for (const LocalTable& table : localTables) {
        if (!carryOver(*connection_, damaged, table.name))
            rebuild.lost.append(QString::fromUtf8(table.words));
    }
    transaction.commit();
    connection_->exec("PRAGMA foreign_keys = ON;");
    rebuild_ = rebuild;
}

}  // namespace kaplo
