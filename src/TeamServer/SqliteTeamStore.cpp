#include "SqliteTeamStore.h"

#include "Models/JsonCoding.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <sqlite3.h>

#include <array>
#include <string>
#include <unordered_map>
#include <variant>

namespace kaplo::teamserver {

namespace {

// The schema, one step per version. A step once released never changes: a new need is a new step.
// Plain SQL that PostgreSQL reads as well (TEXT, BLOB becomes BYTEA there, REAL, INTEGER).
constexpr std::array migrations {
    R"sql(
CREATE TABLE teams (id TEXT PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE users (
    id TEXT PRIMARY KEY,
    org_id TEXT NOT NULL REFERENCES teams(id),
    name TEXT NOT NULL,
    email TEXT NOT NULL,
    email_key TEXT NOT NULL UNIQUE,
    role TEXT NOT NULL,
    password_hash BLOB NOT NULL,
    desk_ids TEXT NOT NULL);
CREATE INDEX users_by_team ON users (org_id);
CREATE TABLE tokens (
    token_hash BLOB PRIMARY KEY,
    user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    created_at REAL NOT NULL);
CREATE INDEX tokens_by_user ON tokens (user_id);
CREATE TABLE invites (
    code TEXT PRIMARY KEY,
    org_id TEXT NOT NULL REFERENCES teams(id),
    email TEXT NOT NULL,
    name TEXT NOT NULL,
    role TEXT NOT NULL,
    desk_ids TEXT NOT NULL,
    created_at REAL NOT NULL,
    accepted_at REAL,
    created_by TEXT NOT NULL);
CREATE INDEX invites_by_team ON invites (org_id, created_at);
CREATE TABLE team_codes (code_hash BLOB PRIMARY KEY, created_at REAL NOT NULL, used_at REAL);
CREATE TABLE reset_codes (
    user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
    code_hash BLOB NOT NULL,
    expires_at REAL NOT NULL,
    failed_tries INTEGER NOT NULL);
CREATE TABLE records (
    org_id TEXT NOT NULL REFERENCES teams(id),
    kind TEXT NOT NULL,
    id TEXT NOT NULL,
    desk_id TEXT,
    body TEXT NOT NULL,
    sealed_secret BLOB,
    PRIMARY KEY (org_id, kind, id));
CREATE INDEX records_by_desk ON records (org_id, kind, desk_id);
)sql",
};

const char* kindText(RecordKind kind)
{
    switch (kind) {
    case RecordKind::desk:
        return "desk";
    case RecordKind::workspace:
        return "workspace";
    case RecordKind::tray:
        return "tray";
    case RecordKind::rule:
        return "rule";
    case RecordKind::account:
        return "account";
    case RecordKind::signature:
        return "signature";
    case RecordKind::workflow:
        return "workflow";
    }
    return "";
}

QString emailKey(const QString& email)
{
    return email.trimmed().toCaseFolded();
}

QString deskListText(const QList<QString>& deskIDs)
{
    return QString::fromUtf8(QJsonDocument(json::encode(deskIDs).toArray()).toJson(QJsonDocument::Compact));
}

QList<QString> deskListFromText(const QString& text)
{
    return json::decode<QList<QString>>(json::parse(text.toUtf8()));
}

using Value = std::variant<std::monostate, QString, QByteArray, double, qint64>;

template <typename T> Value optionalValue(const std::optional<T>& value)
{
    return value ? Value(*value) : Value();
}

}  // namespace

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
class Statement {
public:
    Statement(PreparedStatements& prepared, const char* sql, std::initializer_list<Value> values)
        : prepared_(prepared)
        , db_(prepared.db)
        , sql_(sql)
        , statement_(prepared.lend(sql))
    {
        int index = 1;
        for (const Value& value : values)
            bind(index++, value);
    }
    ~Statement() { prepared_.giveBack(sql_, statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // True while a row is there to read.
    bool step()
    {
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW)
            return true;
        if (result != SQLITE_DONE)
            fail();
        return false;
    }
    void run()
    {
        while (step()) { }
    }
    [[nodiscard]] int changes() const { return sqlite3_changes(db_); }

    [[nodiscard]] bool isNull(int column) const
    {
        return sqlite3_column_type(statement_, column) == SQLITE_NULL;
    }
    [[nodiscard]] QString text(int column) const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement_, column)),
            sqlite3_column_bytes(statement_, column));
    }
    [[nodiscard]] QByteArray bytes(int column) const
    {
        const void* data = sqlite3_column_blob(statement_, column);
        return QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(statement_, column));
    }
    // The column's bytes without a copy, valid until the next step.
    [[nodiscard]] QByteArrayView view(int column) const
    {
        const void* data = sqlite3_column_blob(statement_, column);
        return { static_cast<const char*>(data), sqlite3_column_bytes(statement_, column) };
    }
    [[nodiscard]] double real(int column) const { return sqlite3_column_double(statement_, column); }
    [[nodiscard]] qint64 integer(int column) const { return sqlite3_column_int64(statement_, column); }

private:
    void bind(int index, const Value& value)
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

SqliteTeamStore::SqliteTeamStore(const QString& path)
{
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

int SqliteTeamStore::schemaVersion()
{
    Statement statement(*statements_, "PRAGMA user_version", {});
    return statement.step() ? static_cast<int>(statement.integer(0)) : 0;
}

void SqliteTeamStore::migrate()
{
    const int current = schemaVersion();
    if (current > static_cast<int>(migrations.size()))
        throw TeamStoreError("the data folder was written by a newer version of the team server");
    for (int version = current; version < static_cast<int>(migrations.size()); ++version) {
        transaction([&] {
            execute(migrations.at(static_cast<std::size_t>(version)));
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

// --- Teams and users -------------------------------------------------------------------------------------

int SqliteTeamStore::teamCount()
{
    Statement statement(*statements_, "SELECT COUNT(*) FROM teams", {});
    return statement.step() ? static_cast<int>(statement.integer(0)) : 0;
}

void SqliteTeamStore::addTeam(const TeamOrg& org)
{
    Statement(*statements_, "INSERT INTO teams (id, name) VALUES (?, ?)", { org.id, org.name }).run();
}

std::optional<TeamOrg> SqliteTeamStore::team(const QString& orgID)
{
    Statement statement(*statements_, "SELECT id, name FROM teams WHERE id = ?", { orgID });
    if (!statement.step())
        return std::nullopt;
    return TeamOrg { statement.text(0), statement.text(1) };
}

namespace {

#define KAPLO_USER_COLUMNS                                                                                   \
    "users.id, users.org_id, users.name, users.email, users.role, users.password_hash, users.desk_ids"

StoredUser readUser(const Statement& row)
{
    return { row.text(0), row.text(1), row.text(2), row.text(3),
        row.text(4) == u"admin" ? TeamRole::admin : TeamRole::member, row.bytes(5),
        deskListFromText(row.text(6)) };
}

std::optional<StoredUser> firstUser(Statement& statement)
{
    if (!statement.step())
        return std::nullopt;
    return readUser(statement);
}

}  // namespace

void SqliteTeamStore::addUser(const StoredUser& user)
{
    Statement(*statements_,
        "INSERT INTO users (id, org_id, name, email, email_key, role, password_hash, desk_ids)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        { user.id, user.orgID, user.name, user.email, emailKey(user.email), toString(user.role),
            user.passwordHash, deskListText(user.deskIDs) })
        .run();
}

std::optional<StoredUser> SqliteTeamStore::userByEmail(const QString& email)
{
    Statement statement(
        *statements_, "SELECT " KAPLO_USER_COLUMNS " FROM users WHERE email_key = ?", { emailKey(email) });
    return firstUser(statement);
}

std::optional<StoredUser> SqliteTeamStore::userByID(const QString& orgID, const QString& userID)
{
    Statement statement(*statements_, "SELECT " KAPLO_USER_COLUMNS " FROM users WHERE id = ? AND org_id = ?",
        { userID, orgID });
    return firstUser(statement);
}

QList<StoredUser> SqliteTeamStore::users(const QString& orgID)
{
    Statement statement(*statements_,
        "SELECT " KAPLO_USER_COLUMNS " FROM users WHERE org_id = ? ORDER BY email_key", { orgID });
    QList<StoredUser> found;
    while (statement.step())
        found.append(readUser(statement));
    return found;
}

void SqliteTeamStore::setRole(const QString& userID, TeamRole role)
{
    Statement(*statements_, "UPDATE users SET role = ? WHERE id = ?", { toString(role), userID }).run();
}

void SqliteTeamStore::setPasswordHash(const QString& userID, const QByteArray& hash)
{
    Statement(*statements_, "UPDATE users SET password_hash = ? WHERE id = ?", { hash, userID }).run();
}

void SqliteTeamStore::removeUser(const QString& userID)
{
    Statement(*statements_, "DELETE FROM users WHERE id = ?", { userID }).run();
}

// --- Tokens ----------------------------------------------------------------------------------------------

void SqliteTeamStore::addToken(const QByteArray& tokenHash, const QString& userID, double createdAt)
{
    Statement(*statements_, "INSERT INTO tokens (token_hash, user_id, created_at) VALUES (?, ?, ?)",
        { tokenHash, userID, createdAt })
        .run();
}

std::optional<StoredUser> SqliteTeamStore::userByToken(const QByteArray& tokenHash)
{
    Statement statement(*statements_,
        "SELECT " KAPLO_USER_COLUMNS " FROM tokens JOIN users ON users.id = tokens.user_id"
        " WHERE tokens.token_hash = ?",
        { tokenHash });
    return firstUser(statement);
}

void SqliteTeamStore::revokeTokens(const QString& userID)
{
    Statement(*statements_, "DELETE FROM tokens WHERE user_id = ?", { userID }).run();
}

// --- Invites and team codes ------------------------------------------------------------------------------

namespace {

TeamInvite readInvite(const Statement& row)
{
    return {
        .code = row.text(0),
        .orgID = row.text(1),
        .email = row.text(2),
        .name = row.text(3),
        .role = row.text(4) == u"admin" ? TeamRole::admin : TeamRole::member,
        .deskIDs = deskListFromText(row.text(5)),
        .createdAt = row.real(6),
        .acceptedAt = row.isNull(7) ? std::nullopt : std::optional(row.real(7)),
        .inviteURL = std::nullopt,
        .deepLink = std::nullopt,
        .emailSent = std::nullopt,
    };
}

#define KAPLO_INVITE_COLUMNS "code, org_id, email, name, role, desk_ids, created_at, accepted_at, created_by"

}  // namespace

void SqliteTeamStore::addInvite(const StoredInvite& stored)
{
    const TeamInvite& invite = stored.invite;
    Statement(*statements_,
        "INSERT INTO invites (" KAPLO_INVITE_COLUMNS ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        { invite.code, invite.orgID.value_or(QString()), invite.email, invite.name, toString(invite.role),
            deskListText(invite.deskIDs), invite.createdAt.value_or(0), optionalValue(invite.acceptedAt),
            stored.createdBy })
        .run();
}

std::optional<StoredInvite> SqliteTeamStore::invite(const QString& code)
{
    Statement statement(
        *statements_, "SELECT " KAPLO_INVITE_COLUMNS " FROM invites WHERE code = ?", { code });
    if (!statement.step())
        return std::nullopt;
    return StoredInvite { readInvite(statement), statement.text(8) };
}

QList<TeamInvite> SqliteTeamStore::invites(const QString& orgID)
{
    Statement statement(*statements_,
        "SELECT " KAPLO_INVITE_COLUMNS " FROM invites WHERE org_id = ? ORDER BY created_at, code", { orgID });
    QList<TeamInvite> found;
    while (statement.step())
        found.append(readInvite(statement));
    return found;
}

void SqliteTeamStore::markInviteAccepted(const QString& code, double acceptedAt)
{
    Statement(*statements_, "UPDATE invites SET accepted_at = ? WHERE code = ?", { acceptedAt, code }).run();
}

void SqliteTeamStore::addTeamCode(const QByteArray& codeHash, double createdAt)
{
    Statement(
        *statements_, "INSERT INTO team_codes (code_hash, created_at) VALUES (?, ?)", { codeHash, createdAt })
        .run();
}

bool SqliteTeamStore::takeTeamCode(const QByteArray& codeHash, double usedAt)
{
    Statement statement(*statements_,
        "UPDATE team_codes SET used_at = ? WHERE code_hash = ? AND used_at IS NULL", { usedAt, codeHash });
    statement.run();
    return statement.changes() == 1;
}

// --- Reset codes -----------------------------------------------------------------------------------------

void SqliteTeamStore::setResetCode(const QString& userID, const StoredResetCode& code)
{
    Statement(*statements_,
        "INSERT INTO reset_codes (user_id, code_hash, expires_at, failed_tries) VALUES (?, ?, ?, ?)"
        " ON CONFLICT (user_id) DO UPDATE SET code_hash = excluded.code_hash,"
        " expires_at = excluded.expires_at, failed_tries = excluded.failed_tries",
        { userID, code.codeHash, code.expiresAt, qint64(code.failedTries) })
        .run();
}

std::optional<StoredResetCode> SqliteTeamStore::resetCode(const QString& userID)
{
    Statement statement(*statements_,
        "SELECT code_hash, expires_at, failed_tries FROM reset_codes WHERE user_id = ?", { userID });
    if (!statement.step())
        return std::nullopt;
    return StoredResetCode { statement.bytes(0), statement.real(1), static_cast<int>(statement.integer(2)) };
}

void SqliteTeamStore::countFailedReset(const QString& userID)
{
    Statement(
        *statements_, "UPDATE reset_codes SET failed_tries = failed_tries + 1 WHERE user_id = ?", { userID })
        .run();
}

void SqliteTeamStore::clearResetCode(const QString& userID)
{
    Statement(*statements_, "DELETE FROM reset_codes WHERE user_id = ?", { userID }).run();
}

// --- Shared records --------------------------------------------------------------------------------------

void SqliteTeamStore::putRecord(const QString& orgID, RecordKind kind, const StoredRecord& record)
{
    Statement(*statements_,
        "INSERT INTO records (org_id, kind, id, desk_id, body, sealed_secret) VALUES (?, ?, ?, ?, ?, ?)"
        " ON CONFLICT (org_id, kind, id) DO UPDATE SET desk_id = excluded.desk_id, body = excluded.body,"
        " sealed_secret = excluded.sealed_secret",
        { orgID, QString::fromLatin1(kindText(kind)), record.id, optionalValue(record.deskID),
            QString::fromUtf8(record.json), optionalValue(record.sealedSecret) })
        .run();
}

namespace {

StoredRecord readRecord(const Statement& row)
{
    return {
        row.text(0),
        row.isNull(1) ? std::nullopt : std::optional(row.text(1)),
        row.bytes(2),
        row.isNull(3) ? std::nullopt : std::optional(row.bytes(3)),
    };
}

}  // namespace

std::optional<StoredRecord> SqliteTeamStore::record(const QString& orgID, RecordKind kind, const QString& id)
{
    Statement statement(*statements_,
        "SELECT id, desk_id, body, sealed_secret FROM records WHERE org_id = ? AND kind = ? AND id = ?",
        { orgID, QString::fromLatin1(kindText(kind)), id });
    if (!statement.step())
        return std::nullopt;
    return readRecord(statement);
}

bool SqliteTeamStore::removeRecord(const QString& orgID, RecordKind kind, const QString& id)
{
    Statement statement(*statements_, "DELETE FROM records WHERE org_id = ? AND kind = ? AND id = ?",
        { orgID, QString::fromLatin1(kindText(kind)), id });
    statement.run();
    return statement.changes() > 0;
}

void SqliteTeamStore::removeDeskRecords(const QString& orgID, const QString& deskID)
{
    Statement(*statements_, "DELETE FROM records WHERE org_id = ? AND desk_id = ?", { orgID, deskID }).run();
}

void SqliteTeamStore::forEachRecord(const QString& orgID, RecordKind kind,
    const std::optional<QList<QString>>& deskIDs,
    const std::function<void(QByteArrayView json, std::optional<QByteArrayView> sealedSecret)>& visit)
{
    const auto visitAll = [&](Statement& statement) {
        while (statement.step()) {
            visit(statement.view(0),
                statement.isNull(1) ? std::nullopt : std::optional<QByteArrayView>(statement.view(1)));
        }
    };
    const QString kindName = QString::fromLatin1(kindText(kind));
    if (!deskIDs) {
        Statement statement(*statements_,
            "SELECT body, sealed_secret FROM records WHERE org_id = ? AND kind = ? ORDER BY id",
            { orgID, kindName });
        visitAll(statement);
        return;
    }
    // Records of no desk first, then desk by desk: one indexed range per desk instead of a list of
    // parameters whose length would change the statement.
    Statement shared(*statements_,
        "SELECT body, sealed_secret FROM records WHERE org_id = ? AND kind = ? AND desk_id IS NULL ORDER BY "
        "id",
        { orgID, kindName });
    visitAll(shared);
    for (const QString& deskID : *deskIDs) {
        Statement statement(*statements_,
            "SELECT body, sealed_secret FROM records WHERE org_id = ? AND kind = ? AND desk_id = ? ORDER BY "
            "id",
            { orgID, kindName, deskID });
        visitAll(statement);
    }
}

}  // namespace kaplo::teamserver
