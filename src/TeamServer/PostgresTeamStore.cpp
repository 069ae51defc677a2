#include "PostgresTeamStore.h"

#include <QUrl>
#include <QtEndian>

#include <libpq-fe.h>

#include <cstring>

namespace kaplo::teamserver {

namespace {

// The channel on which the processes of one server announce their committed changes.
constexpr const char* changeChannelName = "fennowick_team_changes";

// The type numbers of the columns the schema uses (PostgreSQL's pg_type).
constexpr Oid byteaType = 17;
constexpr Oid bigintType = 20;
constexpr Oid smallintType = 21;
constexpr Oid integerType = 23;
constexpr Oid realType = 700;
constexpr Oid doubleType = 701;

std::string errorOf(const pg_conn* connection)
{
    std::string message = PQerrorMessage(connection);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message;
}

// Statements are written with `?` for each parameter, as SQLite reads them; PostgreSQL numbers them.
std::string numberedParameters(const char* sql)
{
    std::string numbered;
    int count = 0;
    for (const char* at = sql; *at != '\0'; ++at) {
        if (*at == '?')
            numbered += '$' + std::to_string(++count);
        else
            numbered += *at;
    }
    return numbered;
}

// The rows of one result, in PostgreSQL's binary form.
class PostgresRows final : public SqlRows {
public:
    explicit PostgresRows(PGresult* result)
        : result_(result)
        , rowCount_(PQntuples(result))
    {
    }
    ~PostgresRows() override { PQclear(result_); }
    PostgresRows(const PostgresRows&) = delete;
    PostgresRows& operator=(const PostgresRows&) = delete;

    bool step() override { return ++row_ < rowCount_; }
    [[nodiscard]] int changes() const override { return std::atoi(PQcmdTuples(result_)); }
    [[nodiscard]] int columnCount() const override { return PQnfields(result_); }
    [[nodiscard]] bool isNull(int column) const override { return PQgetisnull(result_, row_, column) != 0; }
    [[nodiscard]] QByteArrayView view(int column) const override
    {
        return { PQgetvalue(result_, row_, column), PQgetlength(result_, row_, column) };
    }
    [[nodiscard]] double real(int column) const override
    {
        const char* data = PQgetvalue(result_, row_, column);
        switch (PQftype(result_, column)) {
        case doubleType:
            return std::bit_cast<double>(qFromBigEndian<quint64>(data));
        case realType:
            return std::bit_cast<float>(qFromBigEndian<quint32>(data));
        default:
            return static_cast<double>(integer(column));
        }
    }
    [[nodiscard]] qint64 integer(int column) const override
    {
        const char* data = PQgetvalue(result_, row_, column);
        switch (PQftype(result_, column)) {
        case bigintType:
            return qFromBigEndian<qint64>(data);
        case integerType:
            return qFromBigEndian<qint32>(data);
        case smallintType:
            return qFromBigEndian<qint16>(data);
        default:
            return static_cast<qint64>(real(column));
        }
    }
    [[nodiscard]] SqlValue value(int column) const override
    {
        if (isNull(column))
            return {};
        switch (PQftype(result_, column)) {
        case byteaType:
            return bytes(column);
        case bigintType:
        case integerType:
        case smallintType:
            return integer(column);
        case realType:
        case doubleType:
            return real(column);
        default:
            return text(column);
        }
    }

private:
    PGresult* result_;
    int rowCount_;
    int row_ = -1;
};

// LISTEN on a connection of its own.
class PostgresChangeChannel final : public ChangeChannel {
public:
    explicit PostgresChangeChannel(QByteArray address)
        : address_(std::move(address))
    {
    }
    ~PostgresChangeChannel() override { PQfinish(connection_); }
    PostgresChangeChannel(const PostgresChangeChannel&) = delete;
    PostgresChangeChannel& operator=(const PostgresChangeChannel&) = delete;

    int open() override
    {
        PQfinish(std::exchange(connection_, PQconnectdb(address_.constData())));
        if (PQstatus(connection_) != CONNECTION_OK)
            throw TeamStoreError("the database cannot be reached: " + errorOf(connection_));
        PGresult* result = PQexec(connection_, (std::string("LISTEN ") + changeChannelName).c_str());
        const bool listening = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
        if (!listening)
            throw TeamStoreError("the database refused to listen for changes: " + errorOf(connection_));
        return PQsocket(connection_);
    }

    QList<QByteArray> take() override
    {
        if (PQconsumeInput(connection_) == 0 || PQstatus(connection_) != CONNECTION_OK)
            throw TeamStoreError("the connection that listens for changes was lost: " + errorOf(connection_));
        QList<QByteArray> notices;
        while (PGnotify* notify = PQnotifies(connection_)) {
            notices.append(QByteArray(notify->extra));
            PQfreemem(notify);
        }
        return notices;
    }

private:
    QByteArray address_;
    pg_conn* connection_ = nullptr;
};

}  // namespace

bool isPostgresAddress(const QString& address)
{
    return address.startsWith(u"postgresql://") || address.startsWith(u"postgres://");
}

QString addressWithoutPassword(const QString& address)
{
    QUrl url(address);
    if (!url.isValid())
        return QStringLiteral("(an address that cannot be read)");
    url.setPassword(QString());
    return url.toString(QUrl::RemoveQuery);
}

PostgresTeamStore::PostgresTeamStore(const QString& address)
    : address_(address.toUtf8())
{
    ensureConnected();
    migrate();
}

PostgresTeamStore::PostgresTeamStore(const QString& address, WithoutMigration)
    : address_(address.toUtf8())
{
    ensureConnected();
}

SqlTeamStore& PostgresTeamStore::attemptStore()
{
    if (!attempts_)
        attempts_ = std::make_unique<PostgresTeamStore>(QString::fromUtf8(address_), WithoutMigration {});
    return *attempts_;
}

PostgresTeamStore::~PostgresTeamStore()
{
    PQfinish(connection_);
}

void PostgresTeamStore::ensureConnected()
{
    if (connection_ && PQstatus(connection_) == CONNECTION_OK)
        return;
    if (transactionDepth_ > 0)
        throw TeamStoreError("the connection to the database was lost: " + errorOf(connection_));
    statementNames_.clear();
    if (connection_)
        PQreset(connection_);
    else
        connection_ = PQconnectdb(address_.constData());
    if (PQstatus(connection_) != CONNECTION_OK)
        throw TeamStoreError("the database cannot be reached: " + errorOf(connection_));
    // Only the warnings the server itself logs; a client that prints them would only clutter the log.
    PQsetNoticeProcessor(
        connection_, [](void*, const char*) {}, nullptr);
}

// A connection the server ended (a restart, an administrator) still looks open until a statement fails
// on it. Outside a transaction that statement goes again, once, on a new connection.
template <typename Run> PGresult* PostgresTeamStore::withConnection(const Run& run)
{
    ensureConnected();
    PGresult* result = run();
    if (PQresultStatus(result) == PGRES_FATAL_ERROR && PQstatus(connection_) == CONNECTION_BAD
        && transactionDepth_ == 0) {
        PQclear(result);
        ensureConnected();
        result = run();
    }
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        PQclear(result);
        throw TeamStoreError(errorOf(connection_));
    }
    return result;
}

void PostgresTeamStore::execute(const char* sql)
{
    PQclear(withConnection([&] { return PQexec(connection_, sql); }));
}

// Prepares the statement on first use; a failed preparation is the result, so that one on a connection the
// server ended goes again on a new connection as any statement does.
PGresult* PostgresTeamStore::prepareAndRun(
    const char* sql, const std::function<PGresult*(const std::string& name)>& run)
{
    auto found = statementNames_.find(sql);
    if (found == statementNames_.end()) {
        std::string name = "s" + std::to_string(statementNames_.size());
        PGresult* made = PQprepare(connection_, name.c_str(), numberedParameters(sql).c_str(), 0, nullptr);
        if (PQresultStatus(made) != PGRES_COMMAND_OK)
            return made;
        PQclear(made);
        found = statementNames_.emplace(sql, std::move(name)).first;
    }
    return run(found->second);
}

std::unique_ptr<SqlRows> PostgresTeamStore::runQuery(const char* sql, std::span<const SqlValue> parameters)
{
    // Text goes as text and is read by the column's type; bytes go as they are.
    std::vector<QByteArray> texts(parameters.size());
    std::vector<const char*> values(parameters.size(), nullptr);
    std::vector<int> lengths(parameters.size(), 0);
    std::vector<int> formats(parameters.size(), 0);
    for (std::size_t index = 0; index < parameters.size(); ++index) {
        const SqlValue& parameter = parameters[index];
        if (const auto* text = std::get_if<QString>(&parameter)) {
            texts[index] = text->toUtf8();
        } else if (const auto* bytes = std::get_if<QByteArray>(&parameter)) {
            texts[index] = *bytes;
            formats[index] = 1;
        } else if (const auto* real = std::get_if<double>(&parameter)) {
            texts[index] = QByteArray::number(*real, 'g', 17);
        } else if (const auto* integer = std::get_if<qint64>(&parameter)) {
            texts[index] = QByteArray::number(*integer);
        } else {
            continue;
        }
        values[index] = texts[index].constData();
        lengths[index] = static_cast<int>(texts[index].size());
    }
    return std::make_unique<PostgresRows>(withConnection([&] {
        return prepareAndRun(sql, [&](const std::string& name) {
            return PQexecPrepared(connection_, name.c_str(), static_cast<int>(parameters.size()),
                values.data(), lengths.data(), formats.data(), 1);
        });
    }));
}

int PostgresTeamStore::schemaVersion()
{
    const auto rows = query("SELECT version FROM schema_version");
    return rows->step() ? static_cast<int>(rows->integer(0)) : 0;
}

void PostgresTeamStore::migrate()
{
    // Processes started together take turns: the first brings the schema up to date, the others find it so.
    transaction([&] {
        execute("SELECT pg_advisory_xact_lock(7255017)");
        execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        const auto rows = query("SELECT version FROM schema_version");
        if (!rows->step())
            query("INSERT INTO schema_version (version) VALUES (0)")->run();
        const int current = schemaVersion();
        if (current > schemaStepCount())
            throw TeamStoreError("the database was written by a newer version of the team server");
        for (int version = current; version < schemaStepCount(); ++version)
            execute(schemaStep(SqlDialect::postgresql, version).constData());
        query("UPDATE schema_version SET version = ?", { qint64(schemaStepCount()) })->run();
    });
}

void PostgresTeamStore::commit()
{
    PGresult* result = PQexec(connection_, "COMMIT");
    // COMMIT of a transaction that an error has ended answers ROLLBACK without an error of its own.
    const bool committed
        = PQresultStatus(result) == PGRES_COMMAND_OK && std::strcmp(PQcmdStatus(result), "COMMIT") == 0;
    PQclear(result);
    if (committed)
        return;
    const std::string message = errorOf(connection_);
    if (PQtransactionStatus(connection_) != PQTRANS_IDLE)
        PQclear(PQexec(connection_, "ROLLBACK"));
    throw TeamStoreError(message.empty() ? "the transaction was rolled back" : message);
}

void PostgresTeamStore::transaction(const std::function<void()>& work)
{
    const bool outermost = transactionDepth_ == 0;
    execute(outermost ? "BEGIN" : "SAVEPOINT unit");
    ++transactionDepth_;
    try {
        work();
    } catch (...) {
        --transactionDepth_;
        execute(outermost ? "ROLLBACK" : "ROLLBACK TO SAVEPOINT unit; RELEASE SAVEPOINT unit");
        throw;
    }
    --transactionDepth_;
    if (outermost)
        commit();
    else
        execute("RELEASE SAVEPOINT unit");
}

void PostgresTeamStore::beginReading()
{
    execute("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY");
    ++transactionDepth_;
}

void PostgresTeamStore::endReading(bool succeeded)
{
    --transactionDepth_;
    if (succeeded)
        commit();
    else
        execute("ROLLBACK");
}

void PostgresTeamStore::openGroup()
{
    execute("BEGIN");
    ++transactionDepth_;
}

void PostgresTeamStore::commitGroup()
{
    --transactionDepth_;
    commit();
}

void PostgresTeamStore::announce(const QByteArray& notice)
{
    query("SELECT pg_notify(?, ?)", { QString::fromLatin1(changeChannelName), QString::fromUtf8(notice) })
        ->run();
}

std::unique_ptr<ChangeChannel> PostgresTeamStore::changeChannel()
{
    return std::make_unique<PostgresChangeChannel>(address_);
}

}  // namespace kaplo::teamserver
