#include "SqlTeamStore.h"

#include "Models/JsonCoding.h"

#include <QJsonArray>
#include <QJsonDocument>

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

template <typename T> SqlValue optionalValue(const std::optional<T>& value)
{
    return value ? SqlValue(*value) : SqlValue();
}

}  // namespace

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
    query("INSERT INTO tokens (token_hash, user_id, created_at) VALUES (?, ?, ?)",
        { tokenHash, userID, createdAt })
        ->run();
}

std::optional<StoredUser> SqlTeamStore::userByToken(const QByteArray& tokenHash)
{
    const auto statement
        = query("SELECT " KAPLO_USER_COLUMNS " FROM tokens JOIN users ON users.id = tokens.user_id"
                " WHERE tokens.token_hash = ?",
            { tokenHash });
    return firstUser(*statement);
}

void SqlTeamStore::revokeTokens(const QString& userID)
{
    query("DELETE FROM tokens WHERE user_id = ?", { userID })->run();
}

// --- Invites and team codes ------------------------------------------------------------------------------

namespace {

TeamInvite readInvite(const SqlRows& row)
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

void SqlTeamStore::addInvite(const StoredInvite& stored)
{
    const TeamInvite& invite = stored.invite;
    query("INSERT INTO invites (" KAPLO_INVITE_COLUMNS ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        { invite.code, invite.orgID.value_or(QString()), invite.email, invite.name, toString(invite.role),
            deskListText(invite.deskIDs), invite.createdAt.value_or(0), optionalValue(invite.acceptedAt),
            stored.createdBy })
        ->run();
}

std::optional<StoredInvite> SqlTeamStore::invite(const QString& code)
{
    const auto statement = query("SELECT " KAPLO_INVITE_COLUMNS " FROM invites WHERE code = ?", { code });
    if (!statement->step())
        return std::nullopt;
    return StoredInvite { readInvite(*statement), statement->text(8) };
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

void SqlTeamStore::markInviteAccepted(const QString& code, double acceptedAt)
{
    query("UPDATE invites SET accepted_at = ? WHERE code = ?", { acceptedAt, code })->run();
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

void SqlTeamStore::setResetCode(const QString& userID, const StoredResetCode& code)
{
    query("INSERT INTO reset_codes (user_id, code_hash, expires_at, failed_tries) VALUES (?, ?, ?, ?)"
          " ON CONFLICT (user_id) DO UPDATE SET code_hash = excluded.code_hash,"
          " expires_at = excluded.expires_at, failed_tries = excluded.failed_tries",
        { userID, code.codeHash, code.expiresAt, qint64(code.failedTries) })
        ->run();
}

std::optional<StoredResetCode> SqlTeamStore::resetCode(const QString& userID)
{
    const auto statement
        = query("SELECT code_hash, expires_at, failed_tries FROM reset_codes WHERE user_id = ?", { userID });
    if (!statement->step())
        return std::nullopt;
    return StoredResetCode { statement->bytes(0), statement->real(1),
        static_cast<int>(statement->integer(2)) };
}

void SqlTeamStore::countFailedReset(const QString& userID)
{
    query("UPDATE reset_codes SET failed_tries = failed_tries + 1 WHERE user_id = ?", { userID })->run();
}

void SqlTeamStore::clearResetCode(const QString& userID)
{
    query("DELETE FROM reset_codes WHERE user_id = ?", { userID })->run();
}

// --- Attempts --------------------------------------------------------------------------------------------

void SqlTeamStore::countAttempt(const QString& kind, const QString& key, double expiresAt)
{
    query("INSERT INTO attempts (kind, key, expires_at) VALUES (?, ?, ?)", { kind, key, expiresAt })->run();
}

int SqlTeamStore::attemptCount(const QString& kind, const QString& key, double now)
{
    const auto statement = query(
        "SELECT COUNT(*) FROM attempts WHERE kind = ? AND key = ? AND expires_at > ?", { kind, key, now });
    return statement->step() ? static_cast<int>(statement->integer(0)) : 0;
}

void SqlTeamStore::forgetAttempts(const QString& kind, const QString& key)
{
    query("DELETE FROM attempts WHERE kind = ? AND key = ?", { kind, key })->run();
}

void SqlTeamStore::removeExpiredAttempts(double now)
{
    query("DELETE FROM attempts WHERE expires_at <= ?", { now })->run();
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
