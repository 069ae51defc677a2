#include "DatabaseCopy.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kaplo::teamserver {

namespace {

struct Table {
    const char* name;
    QList<const char*> columns;
    int keyColumns;  // the leading columns that name a row in a message
};

// Every table of the schema, each after the tables it refers to.
const std::array tables {
    Table { "teams", { "id", "name" }, 1 },
    Table {
        "users", { "id", "org_id", "name", "email", "email_key", "role", "password_hash", "desk_ids" }, 1 },
    Table { "tokens", { "token_hash", "user_id", "created_at", "last_used_at" }, 1 },
    Table { "invites",
        { "code", "org_id", "email", "name", "role", "desk_ids", "created_at", "accepted_at", "created_by",
            "code_hash" },
        1 },
    Table { "team_codes", { "code_hash", "created_at", "used_at" }, 1 },
    Table { "reset_codes", { "user_id", "code_hash", "expires_at", "failed_tries" }, 1 },
    Table { "records", { "org_id", "kind", "id", "desk_id", "body", "sealed_secret" }, 3 },
    Table { "attempt_counts", { "kind", "key", "tries", "wait_seconds", "wait_until", "forget_at" }, 2 },
};

// Rows go in batches: one statement per row would make a large team's copy wait on a round trip each.
constexpr int rowsPerInsert = 100;

using Row = std::vector<SqlValue>;

QByteArray columnList(const Table& table)
{
    QByteArray list;
    for (const char* column : table.columns)
        list += (list.isEmpty() ? "" : ", ") + QByteArray(column);
    return list;
}

QByteArray insertStatement(const Table& table, int rows)
{
    QByteArray row = "(";
    for (qsizetype column = 0; column < table.columns.size(); ++column)
        row += column == 0 ? "?" : ", ?";
    row += ')';
    QByteArray sql = "INSERT INTO " + QByteArray(table.name) + " (" + columnList(table) + ") VALUES ";
    for (int index = 0; index < rows; ++index)
        sql += (index == 0 ? "" : ", ") + row;
    return sql;
}

// Every row of the table, in an order that does not depend on the database's collation.
std::vector<Row> readTable(SqlTeamStore& store, const Table& table)
{
    const QByteArray sql = "SELECT " + columnList(table) + " FROM " + QByteArray(table.name);
    const auto rows = store.query(sql.constData());
    std::vector<Row> read;
    while (rows->step()) {
        Row row;
        row.reserve(static_cast<std::size_t>(table.columns.size()));
        for (int column = 0; column < table.columns.size(); ++column)
            row.push_back(rows->value(column));
        read.push_back(std::move(row));
    }
    std::sort(read.begin(), read.end());
    return read;
}

void copyTable(SqlTeamStore& from, SqlTeamStore& to, const Table& table)
{
    const QByteArray fullBatch = insertStatement(table, rowsPerInsert);
    std::vector<SqlValue> batch;
    const auto flush = [&] {
        const int rows = static_cast<int>(batch.size() / static_cast<std::size_t>(table.columns.size()));
        if (rows == 0)
            return;
        const QByteArray sql = rows == rowsPerInsert ? fullBatch : insertStatement(table, rows);
        to.runQuery(sql.constData(), batch)->run();
        batch.clear();
    };
    const QByteArray sql = "SELECT " + columnList(table) + " FROM " + QByteArray(table.name);
    const auto rows = from.query(sql.constData());
    while (rows->step()) {
        for (int column = 0; column < table.columns.size(); ++column)
            batch.push_back(rows->value(column));
        if (batch.size() == static_cast<std::size_t>(rowsPerInsert * table.columns.size()))
            flush();
    }
    flush();
}

QString valueText(const SqlValue& value)
{
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    if (const auto* bytes = std::get_if<QByteArray>(&value))
        return QString::fromLatin1(bytes->toHex());
    if (const auto* real = std::get_if<double>(&value))
        return QString::number(*real, 'g', 17);
    if (const auto* integer = std::get_if<qint64>(&value))
        return QString::number(*integer);
    return QStringLiteral("NULL");
}

QString rowName(const Table& table, const Row& row)
{
    QStringList key;
    for (int column = 0; column < table.keyColumns; ++column)
        key.append(QString::fromLatin1(table.columns.at(column)) + u'=' + valueText(row.at(column)));
    return key.join(QStringLiteral(", "));
}

void compareTable(const Table& table, const std::vector<Row>& source, const std::vector<Row>& copy)
{
    const QString name = QString::fromLatin1(table.name);
    for (std::size_t index = 0; index < std::min(source.size(), copy.size()); ++index) {
        if (source[index] == copy[index])
            continue;
        const Row& row = source[index];
        for (int column = 0; column < table.columns.size(); ++column) {
            if (row.at(column) != copy[index].at(column)) {
                throw DatabaseCopyError(
                    QStringLiteral("the copy differs in table %1, row (%2), column %3")
                        .arg(name, rowName(table, row), QString::fromLatin1(table.columns.at(column)))
                        .toStdString());
            }
        }
    }
    if (source.size() != copy.size()) {
        throw DatabaseCopyError(QStringLiteral("the copy of table %1 holds %2 rows, the original %3")
                                    .arg(name)
                                    .arg(copy.size())
                                    .arg(source.size())
                                    .toStdString());
    }
}

}  // namespace

QList<CopiedTable> copyDatabase(SqlTeamStore& from, SqlTeamStore& to)
{
    to.transaction([&] {
        if (to.teamCount() > 0)
            throw DatabaseCopyError("the target database already holds a team; copy only into an empty one");
        for (const Table& table : tables)
            copyTable(from, to, table);
    });
    QList<CopiedTable> copied;
    for (const Table& table : tables) {
        const std::vector<Row> source = readTable(from, table);
        compareTable(table, source, readTable(to, table));
        copied.append({ QString::fromLatin1(table.name), static_cast<qsizetype>(source.size()) });
    }
    return copied;
}

}  // namespace kaplo::teamserver
