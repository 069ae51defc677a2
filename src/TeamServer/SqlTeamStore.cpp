#include "SqlTeamStore.h"

#include "Models/JsonCoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

namespace kaplo::teamserver {

namespace {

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

QString deskListText(const QList<QString>& deskIDs)
{
    return QString::fromUtf8(QJsonDocument(json::encode(deskIDs).toArray()).toJson(QJsonDocument::Compact));
}

QList<QString> deskListFromText(const QString& text)
{
    return json::decode<QList<QString>>(json::parse(text.toUtf8()));
}

template <typename T> SqlValue optionalValue(const std::optional<T>& value)
{
    return value ? SqlValue(*value) : SqlValue();
}

}  // namespace

void SqlTeamStore::readTransaction(const std::function<void()>& work)
{
    beginReading();
    try {
        work();
    } catch (...) {
        endReading(false);
        throw;
    }
    endReading(true);
}

// --- Teams and users -------------------------------------------------------------------------------------

int SqlTeamStore::teamCount()
{
    const auto statement = query("SELECT COUNT(*) FROM teams", {});
    return statement->step() ? static_cast<int>(statement->integer(0)) : 0;
}

void SqlTeamStore::addTeam(const TeamOrg& org)
{
    query("INSERT INTO teams (id, name) VALUES (?, ?)", { org.id, org.name })->run();
}

std::optional<TeamOrg> SqlTeamStore::team(const QString& orgID)
{
    const auto statement = query("SELECT id, name FROM teams WHERE id = ?", { orgID });
    if (!statement->step())
        return std::nullopt;
    return TeamOrg { statement->text(0), statement->text(1) };
}

namespace {

#define KAPLO_USER_COLUMNS                                                                                   \
    "users.id, users.org_id, users.name, users.email, users.role, users.password_hash, users.desk_ids"

StoredUser readUser(const SqlRows& row)
{
    return { row.text(0), row.text(1), row.text(2), row.text(3),
        row.text(4) == u"admin" ? TeamRole::admin : TeamRole::member, row.bytes(5),
        deskListFromText(row.text(6)) };
}

std::optional<StoredUser> firstUser(SqlRows& statement)
{
    if (!statement.step())
        return std::nullopt;
    return readUser(statement);
}

}  // namespace

void SqlTeamStore::addUser(const StoredUser& user)
{
    query("INSERT INTO users (id, org_id, name, email, email_key, role, password_hash, desk_ids)"
          " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        { user.id, user.orgID, user.name, user.email, emailKey(user.email), toString(user.role),
            user.passwordHash, deskListText(user.deskIDs) })
        ->run();
}

std::optional<StoredUser> SqlTeamStore::userByEmail(const QString& email)
{
    const auto statement
        = query("SELECT " KAPLO_USER_COLUMNS " FROM users WHERE email_key = ?", { emailKey(email) });
    return firstUser(*statement);
}

std::optional<StoredUser> SqlTeamStore::userByID(const QString& orgID, const QString& userID)
{
    const auto statement
        = query("SELECT " KAPLO_USER_COLUMNS " FROM users WHERE id = ? AND org_id = ?", { userID, orgID });
    return firstUser(*statement);
}

QList<StoredUser> SqlTeamStore::users(const QString& orgID)
{
    const auto statement
        = query("SELECT " KAPLO_USER_COLUMNS " FROM users WHERE org_id = ? ORDER BY email_key", { orgID });
    QList<StoredUser> found;
    while (statement->step())
        found.append(readUser(*statement));
    return found;
}

void SqlTeamStore::setRole(const QString& userID, TeamRole role)
{
    query("UPDATE users SET role = ? WHERE id = ?", { toString(role), userID })->run();
}

void SqlTeamStore::setPasswordHash(const QString& userID, const QByteArray& hash)
{
    query("UPDATE users SET password_hash = ? WHERE id = ?", { hash, userID })->run();
}

void SqlTeamStore::removeUser(const QString& userID)
{
    query("DELETE FROM users WHERE id = ?", { userID })->run();
}

// --- Tokens ----------------------------------------------------------------------------------------------

void SqlTeamStore::addToken(const QByteArray& tokenHash, const QString& userID, double createdAt)
{
    query("INSERT INTO tokens (token_hash, user_id, created_at, last_used_at) VALUES (?, ?, ?, ?)",
        { tokenHash, userID, createdAt, createdAt })
        ->run();
}

std::optional<StoredUser> SqlTeamStore::userByToken(const QByteArray& tokenHash, double usedAfter)
{
    const auto statement
        = query("SELECT " KAPLO_USER_COLUMNS " FROM tokens JOIN users ON users.id = tokens.user_id"
                " WHERE tokens.token_hash = ? AND tokens.last_used_at > ?",
            { tokenHash, usedAfter });
    return firstUser(*statement);
}

QHash<QByteArray, StoredUser> SqlTeamStore::usersByToken(const QString& orgID, double usedAfter)
{
    const auto statement = query("SELECT " KAPLO_USER_COLUMNS
                                 ", tokens.token_hash FROM tokens JOIN users ON users.id = tokens.user_id"
                                 " WHERE users.org_id = ? AND tokens.last_used_at > ?",
        { orgID, usedAfter });
    QHash<QByteArray, StoredUser> found;
    while (statement->step())
        found.insert(statement->bytes(7), readUser(*statement));
    return found;
}

void SqlTeamStore::touchToken(const QByteArray& tokenHash, double now, double usedBefore)
{
    query("UPDATE tokens SET last_used_at = ? WHERE token_hash = ? AND last_used_at < ?",
        { now, tokenHash, usedBefore })
        ->run();
}

int SqlTeamStore::pruneTokens(const QString& userID, double usedAfter, int keep)
{
    const auto statement
        = query("DELETE FROM tokens WHERE user_id = ? AND (last_used_at <= ? OR token_hash NOT IN"
                " (SELECT token_hash FROM tokens WHERE user_id = ?"
                " ORDER BY last_used_at DESC LIMIT ?))",
            { userID, usedAfter, userID, qint64(keep) });
    statement->run();
    return statement->changes();
}

void SqlTeamStore::revokeTokens(const QString& userID)
{
    query("DELETE FROM tokens WHERE user_id = ?", { userID })->run();
}

// --- Invites and team codes ------------------------------------------------------------------------------

namespace {

// The `code` column holds a random name for the row; the code itself is kept only as its hash.
TeamInvite readInvite(const SqlRows& row)
{
    return {
        .code = {},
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

#define KAPLO_INVITE_COLUMNS                                                                                 \
    "code, org_id, email, name, role, desk_ids, created_at, accepted_at, created_by, code_hash"

QString newRowName()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

}  // namespace

void SqlTeamStore::addInvite(const StoredInvite& stored)
{
    const TeamInvite& invite = stored.invite;
    query("INSERT INTO invites (" KAPLO_INVITE_COLUMNS ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        { newRowName(), invite.orgID.value_or(QString()), invite.email, invite.name, toString(invite.role),
            deskListText(invite.deskIDs), invite.createdAt.value_or(0), optionalValue(invite.acceptedAt),
            stored.createdBy, stored.codeHash })
        ->run();
}

std::optional<StoredInvite> SqlTeamStore::invite(const QByteArray& codeHash)
{
    const auto statement
        = query("SELECT " KAPLO_INVITE_COLUMNS " FROM invites WHERE code_hash = ?", { codeHash });
    if (!statement->step())
        return std::nullopt;
    return StoredInvite { readInvite(*statement), statement->text(8), statement->bytes(9) };
}

QList<TeamInvite> SqlTeamStore::invites(const QString& orgID)
{
    const auto statement = query(
        "SELECT " KAPLO_INVITE_COLUMNS " FROM invites WHERE org_id = ? ORDER BY created_at, code", { orgID });
    QList<TeamInvite> found;
    while (statement->step())
        found.append(readInvite(*statement));
    return found;
}

void SqlTeamStore::markInviteAccepted(const QByteArray& codeHash, double acceptedAt)
{
    query("UPDATE invites SET accepted_at = ? WHERE code_hash = ?", { acceptedAt, codeHash })->run();
}

void SqlTeamStore::hashClearInviteCodes(const std::function<QByteArray(const QString& code)>& hash)
{
    transaction([&] {
        QList<QString> clear;
        const auto rows = query("SELECT code FROM invites WHERE code_hash IS NULL");
        while (rows->step())
            clear.append(rows->text(0));
        for (const QString& code : clear) {
            query("UPDATE invites SET code = ?, code_hash = ? WHERE code = ?",
                { newRowName(), hash(code), code })
                ->run();
        }
    });
}

void SqlTeamStore::addTeamCode(const QByteArray& codeHash, double createdAt)
{
    query("INSERT INTO team_codes (code_hash, created_at) VALUES (?, ?)", { codeHash, createdAt })->run();
}

bool SqlTeamStore::takeTeamCode(const QByteArray& codeHash, double usedAt)
{
    const auto statement = query(
        "UPDATE team_codes SET used_at = ? WHERE code_hash = ? AND used_at IS NULL", { usedAt, codeHash });
    statement->run();
    return statement->changes() == 1;
}

// --- Reset codes -----------------------------------------------------------------------------------------

// The tries at a code are counted among the attempts; `failed_tries` is no longer read.
void SqlTeamStore::setResetCode(const QString& userID, const StoredResetCode& code)
{
    query("INSERT INTO reset_codes (user_id, code_hash, expires_at, failed_tries) VALUES (?, ?, ?, 0)"
          " ON CONFLICT (user_id) DO UPDATE SET code_hash = excluded.code_hash,"
          " expires_at = excluded.expires_at, failed_tries = 0",
        { userID, code.codeHash, code.expiresAt })
        ->run();
}

std::optional<StoredResetCode> SqlTeamStore::resetCode(const QString& userID)
{
    const auto statement
        = query("SELECT code_hash, expires_at FROM reset_codes WHERE user_id = ?", { userID });
    if (!statement->step())
        return std::nullopt;
    return StoredResetCode { statement->bytes(0), statement->real(1) };
}

void SqlTeamStore::clearResetCode(const QString& userID)
{
    query("DELETE FROM reset_codes WHERE user_id = ?", { userID })->run();
}

// --- Attempts --------------------------------------------------------------------------------------------

// The row is made first when there is none, then read locked: PostgreSQL holds the lock until the
// write's commit, and SQLite's writer holds the whole database meanwhile.
void SqlTeamStore::updateAttempts(
    const QString& kind, const QString& key, const std::function<AttemptCount(const AttemptCount&)>& update)
{
    SqlTeamStore& store = attemptStore();
    store.transaction([&] {
        store
            .query("INSERT INTO attempt_counts (kind, key, tries, wait_seconds, wait_until, forget_at)"
                   " VALUES (?, ?, 0, 0, 0, 0) ON CONFLICT (kind, key) DO NOTHING",
                { kind, key })
            ->run();
        const char* read = store.dialect() == SqlDialect::postgresql
            ? "SELECT tries, wait_seconds, wait_until, forget_at FROM attempt_counts WHERE kind = ? AND key "
              "= ?"
              " FOR UPDATE"
            : "SELECT tries, wait_seconds, wait_until, forget_at FROM attempt_counts WHERE kind = ? AND key "
              "= ?";
        const auto row = store.query(read, { kind, key });
        if (!row->step())
            throw TeamStoreError("an attempt count vanished while it was counted");
        const AttemptCount next
            = update({ static_cast<int>(row->integer(0)), row->real(1), row->real(2), row->real(3) });
        store
            .query("UPDATE attempt_counts SET tries = ?, wait_seconds = ?, wait_until = ?, forget_at = ?"
                   " WHERE kind = ? AND key = ?",
                { qint64(next.tries), next.waitSeconds, next.waitUntil, next.forgetAt, kind, key })
            ->run();
    });
}

void SqlTeamStore::forgetAttempts(const QString& kind, const QString& key)
{
    attemptStore().query("DELETE FROM attempt_counts WHERE kind = ? AND key = ?", { kind, key })->run();
}

int SqlTeamStore::forgetAttemptsOf(const QString& address)
{
    // Both databases count a text's length in characters.
    const qint64 length = address.toUcs4().size() + 1;
    const auto statement
        = attemptStore().query("DELETE FROM attempt_counts WHERE key = ?"
                               " OR substr(key, 1, ?) = ? OR substr(key, length(key) - ? + 1) = ?",
            { address, length, pairKey(address, {}), length, pairKey({}, address) });
    statement->run();
    return statement->changes();
}

void SqlTeamStore::removeExpiredAttempts(double now)
{
    attemptStore().query("DELETE FROM attempt_counts WHERE forget_at <= ?", { now })->run();
}

// --- Shared records --------------------------------------------------------------------------------------

void SqlTeamStore::putRecord(const QString& orgID, RecordKind kind, const StoredRecord& record)
{
    query("INSERT INTO records (org_id, kind, id, desk_id, body, sealed_secret) VALUES (?, ?, ?, ?, ?, ?)"
          " ON CONFLICT (org_id, kind, id) DO UPDATE SET desk_id = excluded.desk_id, body = excluded.body,"
          " sealed_secret = excluded.sealed_secret",
        { orgID, QString::fromLatin1(kindText(kind)), record.id, optionalValue(record.deskID),
            QString::fromUtf8(record.json), optionalValue(record.sealedSecret) })
        ->run();
}

namespace {

StoredRecord readRecord(const SqlRows& row)
{
    return {
        row.text(0),
        row.isNull(1) ? std::nullopt : std::optional(row.text(1)),
        row.bytes(2),
        row.isNull(3) ? std::nullopt : std::optional(row.bytes(3)),
    };
}

}  // namespace

std::optional<StoredRecord> SqlTeamStore::record(const QString& orgID, RecordKind kind, const QString& id)
{
    const auto statement = query(
        "SELECT id, desk_id, body, sealed_secret FROM records WHERE org_id = ? AND kind = ? AND id = ?",
        { orgID, QString::fromLatin1(kindText(kind)), id });
    if (!statement->step())
        return std::nullopt;
    return readRecord(*statement);
}

int SqlTeamStore::deskRecordCount(const QString& orgID, RecordKind kind, const QString& deskID)
{
    const auto statement = query("SELECT COUNT(*) FROM records WHERE org_id = ? AND kind = ? AND desk_id = ?",
        { orgID, QString::fromLatin1(kindText(kind)), deskID });
    return statement->step() ? static_cast<int>(statement->integer(0)) : 0;
}

bool SqlTeamStore::removeRecord(const QString& orgID, RecordKind kind, const QString& id)
{
    const auto statement = query("DELETE FROM records WHERE org_id = ? AND kind = ? AND id = ?",
        { orgID, QString::fromLatin1(kindText(kind)), id });
    statement->run();
    return statement->changes() > 0;
}

void SqlTeamStore::removeDeskRecords(const QString& orgID, const QString& deskID)
{
    query("DELETE FROM records WHERE org_id = ? AND desk_id = ?", { orgID, deskID })->run();
}

void SqlTeamStore::forEachRecord(const QString& orgID, RecordKind kind,
    const std::optional<QList<QString>>& deskIDs,
    const std::function<void(QByteArrayView json, std::optional<QByteArrayView> sealedSecret)>& visit)
{
    const auto visitAll = [&](SqlRows& rows) {
        while (rows.step())
            visit(rows.view(0), rows.isNull(1) ? std::nullopt : std::optional<QByteArrayView>(rows.view(1)));
    };
    const QString kindName = QString::fromLatin1(kindText(kind));
    if (!deskIDs) {
        const auto statement
            = query("SELECT body, sealed_secret FROM records WHERE org_id = ? AND kind = ? ORDER BY id",
                { orgID, kindName });
        visitAll(*statement);
        return;
    }
    // Records of no desk first, then desk by desk: one indexed range per desk instead of a list of
    // parameters whose length would change the statement.
    const auto shared = query(
        "SELECT body, sealed_secret FROM records WHERE org_id = ? AND kind = ? AND desk_id IS NULL ORDER BY "
        "id",
        { orgID, kindName });
    visitAll(*shared);
    for (const QString& deskID : *deskIDs) {
        const auto statement = query(
            "SELECT body, sealed_secret FROM records WHERE org_id = ? AND kind = ? AND desk_id = ? ORDER BY "
            "id",
            { orgID, kindName, deskID });
        visitAll(*statement);
    }
}

}  // namespace kaplo::teamserver
