#include "TeamSchema.h"

#include <QRegularExpression>

#include <array>

namespace kaplo::teamserver {

namespace {

// The schema, one step per version. A step once released never changes: a new need is a new step.
// Written in SQLite's words; `schemaStep` turns the few that PostgreSQL spells otherwise.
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
    // Sign-in and reset attempts, kept where every process of the server counts them: one row per
    // attempt, until it no longer counts.
    R"sql(
CREATE TABLE attempts (kind TEXT NOT NULL, key TEXT NOT NULL, expires_at REAL NOT NULL);
CREATE INDEX attempts_by_key ON attempts (kind, key, expires_at);
CREATE INDEX attempts_by_expiry ON attempts (expires_at);
)sql",
    // Attempts slow a guessing client down instead of locking an address out: one row per count, checked
    // and counted in one step. Tokens end after long disuse. Invite codes are kept only as keyed hashes
    // (the server hashes those still in the clear when it starts); reset codes were hashed without a key
    // and are dropped (they live 15 minutes; a user asks for a new one).
    R"sql(
DROP TABLE attempts;
CREATE TABLE attempt_counts (
    kind TEXT NOT NULL,
    key TEXT NOT NULL,
    tries INTEGER NOT NULL,
    wait_seconds REAL NOT NULL,
    wait_until REAL NOT NULL,
    forget_at REAL NOT NULL,
    PRIMARY KEY (kind, key));
CREATE INDEX attempt_counts_by_expiry ON attempt_counts (forget_at);
ALTER TABLE tokens ADD COLUMN last_used_at REAL NOT NULL DEFAULT 0;
UPDATE tokens SET last_used_at = created_at;
CREATE INDEX tokens_by_use ON tokens (user_id, last_used_at);
ALTER TABLE invites ADD COLUMN code_hash BLOB;
CREATE UNIQUE INDEX invites_by_code_hash ON invites (code_hash);
DELETE FROM reset_codes;
)sql",
};

}  // namespace

int schemaStepCount()
{
    return static_cast<int>(migrations.size());
}

QByteArray schemaStep(SqlDialect dialect, int index)
{
    QString step = QString::fromLatin1(migrations.at(static_cast<std::size_t>(index)));
    if (dialect == SqlDialect::postgresql) {
        // PostgreSQL's REAL holds only four bytes, too few for a time in seconds with its fraction.
        step.replace(QRegularExpression(QStringLiteral("\\bBLOB\\b")), QStringLiteral("BYTEA"));
        step.replace(QRegularExpression(QStringLiteral("\\bREAL\\b")), QStringLiteral("DOUBLE PRECISION"));
    }
    return step.toLatin1();
}

}  // namespace kaplo::teamserver
