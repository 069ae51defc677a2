#include "support/TemporaryCache.h"

#include "Storage/BodyCompression.h"
#include "Storage/FullTextTokenizer_p.h"
#include "Storage/MailDatabase.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace kaplo {

namespace {

void bindArgument(sqlite3_stmt* statement, int index, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        sqlite3_bind_null(statement, index);
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        sqlite3_bind_int64(statement, index, value.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(statement, index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob(
            statement, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(
            statement, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    }
}

QVariant columnValue(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qint64>(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
            sqlite3_column_bytes(statement, column));
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
            sqlite3_column_bytes(statement, column));
    default:
        return {};
    }
}

}  // namespace

SqlProbe::SqlProbe(const QString& path)
{
    if (sqlite3_open_v2(
            path.toUtf8().constData(), &handle_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK)
        ADD_FAILURE() << "cannot open " << path.toStdString();
    sqlite3_busy_timeout(handle_, 2000);
    // The full-text index reads the stored bodies through the cache's own functions.
    if (registerBodyCompression(handle_) != SQLITE_OK || registerPairsTokenizer(handle_) != SQLITE_OK)
        ADD_FAILURE() << "cannot add the body functions and the tokenizer to " << path.toStdString();
}

SqlProbe::~SqlProbe()
{
    sqlite3_close(handle_);
}

void SqlProbe::exec(const QString& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(handle_, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
        ADD_FAILURE() << "SQL failed: " << (error ? error : "?") << "\n" << sql.toStdString();
    sqlite3_free(error);
}

void SqlProbe::run(const QString& sql, const QVariantList& args)
{
    (void)rows(sql, args);
}

QList<QVariantList> SqlProbe::rows(const QString& sql, const QVariantList& args)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle_, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "SQL failed: " << sqlite3_errmsg(handle_) << "\n" << sql.toStdString();
        return {};
    }
    for (int index = 0; index < args.size(); ++index)
        bindArgument(statement, index + 1, args.at(index));
    QList<QVariantList> result;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        QVariantList row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            row.append(columnValue(statement, column));
        result.append(row);
    }
    if (step != SQLITE_DONE)
        ADD_FAILURE() << "SQL failed: " << sqlite3_errmsg(handle_) << "\n" << sql.toStdString();
    sqlite3_finalize(statement);
    return result;
}

QVariantList SqlProbe::column(const QString& sql, const QVariantList& args)
{
    QVariantList values;
    for (const QVariantList& row : rows(sql, args))
        values.append(row.value(0));
    return values;
}

QVariant SqlProbe::value(const QString& sql, const QVariantList& args)
{
    const QList<QVariantList> result = rows(sql, args);
    return result.isEmpty() ? QVariant() : result.first().value(0);
}

QStringList SqlProbe::schema()
{
    QStringList entries;
    for (const QVariantList& row :
        rows(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name")))
        entries.append(row.value(0).toString() + QLatin1Char(' ') + row.value(1).toString()
            + QLatin1Char('\n') + row.value(2).toString());
    return entries;
}

TemporaryCache::TemporaryCache()
    : path_(folder_.filePath(QStringLiteral("fennowick.sqlite")))
{
}

TemporaryCache::~TemporaryCache()
{
    probe_.reset();
    database_.reset();
}

MailDatabase& TemporaryCache::open()
{
    database_.reset();
    database_ = std::make_unique<MailDatabase>(path_, options_);
    return *database_;
}

MailDatabase& TemporaryCache::database()
{
    if (!database_)
        open();
    return *database_;
}

void TemporaryCache::close()
{
    database_.reset();
}

void takeBackToThePreviousRelease(SqlProbe& sql)
{
    sql.exec(
        QStringLiteral("DROP TABLE team_outbox; DROP TABLE team_handed_records; PRAGMA user_version = 15;"));
}

void TemporaryCache::createFromScript(const QString& relativePath)
{
    QFile script(test::testDataPath(relativePath));
    if (!script.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing test data " << relativePath.toStdString();
        return;
    }
    sql().exec(QString::fromUtf8(script.readAll()));
}

SqlProbe& TemporaryCache::sql()
{
    if (!probe_)
        probe_ = std::make_unique<SqlProbe>(path_);
    return *probe_;
}

void flipBytesInAMessageIndex(const QString& path, quint32 seed)
{
    QRandomGenerator random(seed);
    qint64 page = 0;
    {
        SqlProbe probe(path);
        const QVariantList pages = probe.column(
            QStringLiteral("SELECT pageno FROM dbstat WHERE name IN ('idx_messages_folder_date', "
                           "'idx_messages_date') AND pagetype = 'leaf' ORDER BY pageno"));
        ASSERT_FALSE(pages.isEmpty());
        page = pages.value(static_cast<qsizetype>(random.bounded(static_cast<quint32>(pages.size()))))
                   .toLongLong();
    }
    constexpr int pageSize = 4096;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 pageStart = (page - 1) * pageSize;
    file.seek(pageStart);
    const QByteArray bytes = file.read(pageSize);
    // The cells fill the page from where its header says their area starts to its end.
    const int cellsStart = (static_cast<unsigned char>(bytes[5]) << 8) | static_cast<unsigned char>(bytes[6]);
    const int offset
        = cellsStart + static_cast<int>(random.bounded(static_cast<quint32>(pageSize - 64 - cellsStart)));
    QByteArray flipped = bytes.mid(offset, 64);
    for (char& byte : flipped)
        byte = static_cast<char>(byte ^ (1 + random.bounded(255)));
    file.seek(pageStart + offset);
    file.write(flipped);
}

}  // namespace kaplo
