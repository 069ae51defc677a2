#include "Storage/SQLiteConnection_p.h"

#include "Models/JsonCoding.h"
#include "Storage/BodyCompression.h"
#include "Storage/FullTextTokenizer_p.h"
#include "Storage/MailDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringEncoder>

#include <sqlite3.h>

#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <unistd.h>

namespace kaplo {

namespace {

// A connection waits this long for another one's write to end before it reports the file busy:
// long enough for any single write of this program, short enough that a stuck one gets reported.
constexpr int busyTimeoutMs = 10'000;

QString connectionError(sqlite3* handle)
{
    return QString::fromUtf8(sqlite3_errmsg(handle));
}

bool isDiskFull(sqlite3* handle)
{
    const int result = sqlite3_extended_errcode(handle);
    if ((result & 0xff) == SQLITE_FULL)
        return true;
    // A write or a growth of the log that the file system refuses for want of space reads as an
    // I/O error; the system's own error says why.
    const int systemError = sqlite3_system_errno(handle);
    return (result & 0xff) == SQLITE_IOERR && (systemError == ENOSPC || systemError == EDQUOT);
}

bool isDamaged(sqlite3* handle)
{
    const int result = sqlite3_extended_errcode(handle) & 0xff;
    return result == SQLITE_CORRUPT || result == SQLITE_NOTADB;
}

}  // namespace

QString damageMarkPath(const QString& databasePath)
{
    return databasePath + QStringLiteral("-damaged");
}

QString checkedMarkPath(const QString& databasePath)
{
    return databasePath + QStringLiteral("-checked");
}

void createPrivateFileIfMissing(const QString& databasePath)
{
    const int descriptor
        = ::open(QFile::encodeName(databasePath).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (descriptor >= 0)
        ::close(descriptor);
}

void markDamaged(const QString& databasePath)
{
    QFile mark(damageMarkPath(databasePath));
    mark.open(QIODevice::WriteOnly);
}

// ---- Statement -------------------------------------------------------------------------------

Statement::Statement(
    SQLiteConnection& connection, sqlite3_stmt* statement, bool* busyFlag, std::vector<QByteArray>* texts)
    : connection_(&connection)
    , statement_(statement)
    , busyFlag_(busyFlag)
    , texts_(texts)
{
}

// A moved QByteArray keeps its bytes where they are, so the texts bound from ownTexts_ stay valid.
Statement::Statement(Statement&& other) noexcept
    : connection_(other.connection_)
    , statement_(std::exchange(other.statement_, nullptr))
    , busyFlag_(std::exchange(other.busyFlag_, nullptr))
    , texts_(std::exchange(other.texts_, nullptr))
    , ownTexts_(std::move(other.ownTexts_))
{
}

Statement::~Statement()
{
    if (!statement_)
        return;
    if (busyFlag_) {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        *busyFlag_ = false;
    } else {
        sqlite3_finalize(statement_);
    }
}

void Statement::check(int resultCode) const
{
    if (resultCode != SQLITE_OK)
        throw connection_->failure(MailDatabaseError::Code::stepFailed);
}

// A text is converted into the statement's buffer for its parameter and bound without a copy: a batch
// binds the same parameters message after message, and so converts without allocating. SQLite reads
// the buffer until the parameter is bound again or the statement is released, which resets it. Long
// texts (bodies) are copied instead, so that no statement keeps their size for later.
void Statement::bind(int index, const QString& text)
{
    constexpr qsizetype longestKept = 16 * 1024;
    QStringEncoder encoder(QStringEncoder::Utf8);
    const qsizetype room = encoder.requiredSpace(text.size());
    if (room > longestKept) {
        const QByteArray utf8 = text.toUtf8();
        check(sqlite3_bind_text(
            statement_, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT));
        return;
    }
    if (text.isEmpty()) {
        check(sqlite3_bind_text(statement_, index, "", 0, SQLITE_STATIC));
        return;
    }
    std::vector<QByteArray>& texts = texts_ ? *texts_ : ownTexts_;
    if (texts.size() < static_cast<size_t>(index))
        texts.resize(static_cast<size_t>(index));
    QByteArray& buffer = texts[static_cast<size_t>(index) - 1];
    if (buffer.size() < room)
        buffer.resize(room);
    char* const begin = buffer.data();
    const char* const end = encoder.appendToBuffer(begin, text);
    check(sqlite3_bind_text(statement_, index, begin, static_cast<int>(end - begin), SQLITE_STATIC));
}

void Statement::bind(int index, const std::optional<QString>& text)
{
    if (text)
        bind(index, *text);
    else
        bind(index, nullptr);
}

void Statement::bind(int index, double value)
{
    check(sqlite3_bind_double(statement_, index, value));
}

void Statement::bind(int index, const QDateTime& time)
{
    bind(index, time.isValid() ? static_cast<double>(time.toMSecsSinceEpoch()) / 1000.0 : 0.0);
}

void Statement::bind(int index, const std::optional<QDateTime>& time)
{
    if (time)
        bind(index, *time);
    else
        bind(index, nullptr);
}

void Statement::bind(int index, const QUuid& uuid)
{
    bind(index, json::uuidText(uuid));
}

void Statement::bind(int index, const std::optional<QUuid>& uuid)
{
    if (uuid)
        bind(index, *uuid);
    else
        bind(index, nullptr);
}

void Statement::bind(int index, const std::optional<QByteArray>& bytes)
{
    if (!bytes)
        bind(index, nullptr);
    else if (bytes->isEmpty())
        check(sqlite3_bind_zeroblob(statement_, index, 0));
    else
        check(sqlite3_bind_blob(
            statement_, index, bytes->constData(), static_cast<int>(bytes->size()), SQLITE_TRANSIENT));
}

void Statement::bind(int index, std::nullptr_t)
{
    check(sqlite3_bind_null(statement_, index));
}

void Statement::bindInt64(int index, qint64 value)
{
    check(sqlite3_bind_int64(statement_, index, value));
}

bool Statement::step()
{
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    throw connection_->failure(sqlite3_stmt_readonly(statement_) ? MailDatabaseError::Code::readFailed
                                                                 : MailDatabaseError::Code::stepFailed);
}

void Statement::execute()
{
    step();
}

void Statement::reset()
{
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::optional<QString> Statement::text(int column) const
{
    if (isNull(column))
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return QString::fromUtf8(bytes, sqlite3_column_bytes(statement_, column));
}

QString Statement::text(int column, const QString& fallback) const
{
    return text(column).value_or(fallback);
}

qint64 Statement::int64(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

bool Statement::boolean(int column) const
{
    return int64(column) != 0;
}

double Statement::real(int column) const
{
    return sqlite3_column_double(statement_, column);
}

QDateTime Statement::time(int column) const
{
    return QDateTime::fromMSecsSinceEpoch(std::llround(real(column) * 1000.0), Qt::UTC);
}

std::optional<QDateTime> Statement::optionalTime(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return time(column);
}

std::optional<QUuid> Statement::uuid(int column) const
{
    const std::optional<QString> value = text(column);
    return value ? json::parseUuid(*value) : std::nullopt;
}

std::optional<QByteArray> Statement::blob(int column) const
{
    const void* data = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    if (!data || size == 0)
        return std::nullopt;
    return QByteArray(static_cast<const char*>(data), size);
}

// ---- SQLiteConnection ------------------------------------------------------------------------

SQLiteConnection::SQLiteConnection(sqlite3* handle, QString path, FreeDiskSpace freeDiskSpace)
    : handle_(handle)
    , path_(std::move(path))
    , freeDiskSpace_(std::move(freeDiskSpace))
{
    sqlite3_extended_result_codes(handle_, 1);
    sqlite3_busy_timeout(handle_, busyTimeoutMs);
}

std::unique_ptr<SQLiteConnection> SQLiteConnection::open(
    const QString& path, FreeDiskSpace freeDiskSpace, Access access)
{
    sqlite3* handle = nullptr;
    const int flags = SQLITE_OPEN_FULLMUTEX
        | (access == Access::readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    const int result = sqlite3_open_v2(path.toUtf8().constData(), &handle, flags, nullptr);
    if (!handle)
        throw MailDatabaseError(MailDatabaseError::Code::openFailed,
            result == SQLITE_OK ? QStringLiteral("SQLite returned nil handle")
                                : QStringLiteral("Unknown error"));
    auto connection
        = std::unique_ptr<SQLiteConnection>(new SQLiteConnection(handle, path, std::move(freeDiskSpace)));
    if (result != SQLITE_OK || registerBodyCompression(handle) != SQLITE_OK
        || registerPairsTokenizer(handle) != SQLITE_OK)
        throw connection->failure(MailDatabaseError::Code::openFailed);
    return connection;
}

SQLiteConnection::~SQLiteConnection()
{
    for (const auto& entry : statements_)
        sqlite3_finalize(entry.second->statement);
    sqlite3_close(handle_);
}

void SQLiteConnection::exec(const char* sql)
{
    if (sqlite3_exec(handle_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw failure(MailDatabaseError::Code::stepFailed);
}

Statement SQLiteConnection::prepare(const QByteArray& sql)
{
    auto found = statements_.find(sql);
    if (found != statements_.end() && !found->second->busy) {
        found->second->busy = true;
        return Statement(*this, found->second->statement, &found->second->busy, &found->second->texts);
    }

    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle_, sql.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        MailDatabaseError error = failure(MailDatabaseError::Code::prepareFailed);
        sqlite3_finalize(statement);
        throw error;
    }
    if (!statement)
        throw MailDatabaseError(MailDatabaseError::Code::prepareFailed, QStringLiteral("Nil statement"));
    if (found != statements_.end())
        return Statement(*this, statement, nullptr, nullptr);

    auto entry = std::make_unique<CachedStatement>(CachedStatement { statement, true });
    CachedStatement* cached = entry.get();
    statements_.emplace(sql, std::move(entry));
    return Statement(*this, statement, &cached->busy, &cached->texts);
}

qint64 SQLiteConnection::scalarInt(const QByteArray& sql, const QList<QString>& textArgs)
{
    Statement statement = prepare(sql);
    for (int index = 0; index < textArgs.size(); ++index)
        statement.bind(index + 1, textArgs.at(index));
    return statement.step() ? statement.int64(0) : 0;
}

bool SQLiteConnection::tableExists(const QString& name)
{
    Statement statement = prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?;");
    statement.bindAll(name);
    return statement.step();
}

QStringList SQLiteConnection::fullTextWords(const QString& text)
{
    fts5_api* api = nullptr;
    {
        Statement query = prepare("SELECT fts5(?1);");
        sqlite3_bind_pointer(query.statement_, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
        query.step();
    }
    void* tokenizerData = nullptr;
    fts5_tokenizer tokenizer {};
    if (!api || api->xFindTokenizer(api, pairsTokenizerName, &tokenizerData, &tokenizer) != SQLITE_OK)
        throw MailDatabaseError(
            MailDatabaseError::Code::stepFailed, QStringLiteral("No full-text tokenizer"));
    Fts5Tokenizer* instance = nullptr;
    if (tokenizer.xCreate(tokenizerData, nullptr, 0, &instance) != SQLITE_OK)
        throw MailDatabaseError(
            MailDatabaseError::Code::stepFailed, QStringLiteral("No full-text tokenizer"));
    const auto deleteInstance = qScopeGuard([&] { tokenizer.xDelete(instance); });
    struct Collected {
        QByteArray utf8;
        QStringList words;
    } collected { text.toUtf8(), {} };
    const auto collect = [](void* context, int, const char*, int, int start, int end) {
        auto* into = static_cast<Collected*>(context);
        into->words.append(QString::fromUtf8(into->utf8.sliced(start, end - start)));
        return SQLITE_OK;
    };
    if (tokenizer.xTokenize(instance, &collected, FTS5_TOKENIZE_QUERY, collected.utf8.constData(),
            static_cast<int>(collected.utf8.size()), collect)
        != SQLITE_OK)
        throw MailDatabaseError(
            MailDatabaseError::Code::stepFailed, QStringLiteral("The search could not be read"));
    return collected.words;
}

void SQLiteConnection::interrupt()
{
    sqlite3_interrupt(handle_);
}

void SQLiteConnection::setProgressHandler(std::function<void()> handler)
{
    progressHandler_ = std::move(handler);
    if (!progressHandler_) {
        sqlite3_progress_handler(handle_, 0, nullptr, nullptr);
        return;
    }
    // About every million virtual-machine instructions: a few times a second.
    sqlite3_progress_handler(
        handle_, 1'000'000,
        [](void* connection) {
            // Nothing may unwind through SQLite; a failed report only goes unheard.
            try {
                static_cast<SQLiteConnection*>(connection)->progressHandler_();
            } catch (...) {
            }
            return 0;
        },
        this);
}

qint64 SQLiteConnection::changes() const
{
    return sqlite3_changes64(handle_);
}

qint64 SQLiteConnection::lastInsertRowid() const
{
    return sqlite3_last_insert_rowid(handle_);
}

void SQLiteConnection::copyFrom(const QString& path)
{
    sqlite3* source = nullptr;
    const int opened = sqlite3_open_v2(path.toUtf8().constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    const auto closeSource = qScopeGuard([source] { sqlite3_close(source); });
    if (opened != SQLITE_OK)
        throw MailDatabaseError(MailDatabaseError::Code::stepFailed,
            source ? connectionError(source) : QStringLiteral("out of memory"));
    sqlite3_busy_timeout(source, busyTimeoutMs);
    sqlite3_backup* backup = sqlite3_backup_init(handle_, "main", source, "main");
    if (!backup)
        throw failure(MailDatabaseError::Code::stepFailed);
    int stepped = SQLITE_OK;
    while ((stepped = sqlite3_backup_step(backup, 4096)) == SQLITE_OK) {
        // As in the handler's own calls, a failed report only goes unheard.
        try {
            if (progressHandler_)
                progressHandler_();
        } catch (...) {
        }
    }
    if (sqlite3_backup_finish(backup) != SQLITE_OK || stepped != SQLITE_DONE)
        throw failure(MailDatabaseError::Code::stepFailed);
}

QString SQLiteConnection::errorMessage() const
{
    return connectionError(handle_);
}

MailDatabaseError SQLiteConnection::failure(MailDatabaseError::Code otherwise)
{
    if (isDiskFull(handle_))
        return MailDatabaseError(MailDatabaseError::Code::diskFull, errorMessage(),
            freeDiskSpace_ ? freeDiskSpace_(QFileInfo(path_).absolutePath()) : std::nullopt);
    if (isDamaged(handle_)) {
        markDamaged(path_);
        return MailDatabaseError(MailDatabaseError::Code::damaged, errorMessage());
    }
    return MailDatabaseError(otherwise, errorMessage());
}

// ---- WriteTransaction ------------------------------------------------------------------------

WriteTransaction::WriteTransaction(SQLiteConnection& connection)
    : connection_(connection)
{
    connection_.exec("BEGIN IMMEDIATE TRANSACTION;");
}

WriteTransaction::~WriteTransaction() noexcept
{
    if (committed_)
        return;
    try {
        connection_.exec("ROLLBACK;");
    } catch (...) {
        // The first error is the one the caller sees; a failed rollback adds nothing to it.
    }
}

void WriteTransaction::commit()
{
    connection_.exec("COMMIT;");
    committed_ = true;
}

}  // namespace kaplo
