#include "Storage/MailDatabase.h"
#include "support/CacheFixtures.h"
#include "support/QtPrinting.h"
#include "support/TemporaryCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>

namespace kaplo {
namespace {

const QString accountID = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
constexpr int currentVersion = 16;

QStringList strings(const QVariantList& values)
{
    QStringList result;
    for (const QVariant& value : values)
        result.append(value.toString());
    return result;
}

// The owner, group and others bits of a file's mode; Qt adds what the current user may do.
QFileDevice::Permissions mode(const QString& path)
{
    return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

TEST(MailDatabaseSchemaTest, FreshOpenCreatesTheFolderTablesAndIndexes)
{
    TemporaryCache cache;
    const QString nestedPath = cache.folder() + QStringLiteral("/a/b/fennowick.sqlite");
    MailDatabase database(nestedPath);
    SqlProbe sql(nestedPath);

    const QStringList tables
        = strings(sql.column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                                            "NOT LIKE 'messages_fts_%' ORDER BY name")));
    EXPECT_EQ(tables,
        QStringList({ "accounts", "attachments", "compose_drafts", "correspondence_counts",
            "correspondence_meta", "correspondent_words", "correspondents", "desk_members", "desks",
            "draft_attachments", "folders", "fulltext_pending", "message_bodies", "messages", "messages_fts",
            "moves_in_flight", "outbox_queue", "routing_rules", "signatures", "sqlite_sequence",
            "team_handed_records", "team_outbox", "trash_origins", "trays", "workflows_awaiting_messages",
            "workspaces" }));
    const QStringList indexes
        = strings(sql.column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name "
                                            "NOT LIKE 'sqlite_autoindex%' ORDER BY name")));
    EXPECT_EQ(indexes,
        QStringList({ "idx_attachments_message", "idx_correspondent_words_key", "idx_correspondents_score",
            "idx_messages_date", "idx_messages_flagged", "idx_messages_folder_date",
            "idx_messages_message_id", "idx_messages_thread", "idx_messages_thread_subject",
            "idx_messages_unread", "idx_meta_env_tray_status", "idx_meta_reminder", "idx_meta_status_date",
            "idx_meta_tray_date", "idx_meta_workspace", "idx_moves_in_flight_target", "idx_trash_origins" }));
    EXPECT_EQ(
        sql.value(QStringLiteral("SELECT name FROM pragma_table_info('accounts') ORDER BY cid DESC LIMIT 1")),
        QStringLiteral("auth_method"));
    EXPECT_EQ(sql.value(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    EXPECT_EQ(sql.value(QStringLiteral("SELECT COUNT(*) FROM correspondence_meta")).toInt(), 0);
}

TEST(MailDatabaseSchemaTest, SecondOpenChangesNothing)
{
    TemporaryCache cache;
    cache.open();
    cache.close();
    const QStringList schema = cache.sql().schema();
    const QVariant seededRows = cache.sql().value(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM desks) || '/' || (SELECT COUNT(*) FROM desk_members) || '/' ||"
        " (SELECT COUNT(*) FROM workspaces) || '/' || (SELECT COUNT(*) FROM trays)"));

    cache.open();
    cache.close();
    EXPECT_EQ(cache.sql().schema(), schema);
    EXPECT_EQ(
        cache.sql().value(QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM desks) || '/' || (SELECT COUNT(*) FROM desk_members) || '/' ||"
            " (SELECT COUNT(*) FROM workspaces) || '/' || (SELECT COUNT(*) FROM trays)")),
        seededRows);
}

// Everything a user can see of a cache's mail, as text: every row count, the full-text hits of a few
// words, the lists, every message's bodies, a conversation and the dashboard. The full-text index
// must hold exactly the stored texts.
QStringList visibleState(TemporaryCache& cache, const QUuid& account)
{
    MailDatabase& database = cache.open();
    database.indexPendingText();
    cache.sql().exec(
        QStringLiteral("INSERT INTO messages_fts (messages_fts, rank) VALUES ('integrity-check', 1);"));
    QStringList state = strings(cache.sql().column(QStringLiteral(
        "SELECT name || ':' || (SELECT COUNT(*) FROM pragma_table_info(name)) FROM sqlite_master"
        " WHERE type = 'table' AND name NOT LIKE 'messages_fts%' ORDER BY name")));
    for (const char* table : { "messages", "attachments", "correspondence_meta", "correspondence_counts",
             "messages_fts", "message_bodies", "folders" })
        state.append(QString::fromLatin1(table) + QLatin1Char('=')
            + cache.sql().value(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toString());
    const auto keys = [](const QList<EmailMessage>& messages) {
        QStringList result;
        for (const EmailMessage& message : messages)
            result.append(message.id() + QLatin1Char('/') + QString::number(message.attachments.size()));
        return result.join(QLatin1Char(' '));
    };
    for (const QVariant& key : cache.sql().column(QStringLiteral("SELECT id FROM messages ORDER BY id"))) {
        const std::optional<EmailMessage> detail = database.loadMessageDetail(key.toString());
        state.append(key.toString() + QStringLiteral(" bodies ") + detail->textBody.value_or("-") + u'|'
            + detail->htmlBody.value_or("-") + u'|' + detail->rawHeaders.value_or("-"));
    }
    for (const QString& word : { QStringLiteral("invoice"), QStringLiteral("budg"),
             QStringLiteral("alpha beta"), QStringLiteral("nothing"), QStringLiteral("markup"),
             QStringLiteral("kiwi"), QStringLiteral("नमस्ते"), QStringLiteral("नमस्कार") }) {
        state.append(
            word + QStringLiteral(" -> ") + keys(database.loadCorrespondence({ .searchQuery = word })));
        state.append(word + QStringLiteral(" in INBOX -> ")
            + keys(database.loadMessages(account, QStringLiteral("INBOX"), MessageFilter::all, word, 100)));
    }
    state.append(keys(database.loadCorrespondence({ .environment = CorrespondenceEnvironment::desk })));
    for (const QString& tray : { QStringLiteral("in_tray"), QStringLiteral("invoice") })
        state.append(tray + QStringLiteral(" -> ")
            + keys(database.loadCorrespondence({ .deskID = QStringLiteral("default"),
                .environment = CorrespondenceEnvironment::desk,
                .trayID = tray })));
    state.append(QStringLiteral("waiting on -> ")
        + keys(database.loadCorrespondence({ .deskID = QStringLiteral("default"),
            .environment = CorrespondenceEnvironment::desk,
            .status = WorkflowStatus::waitingOn })));
    state.append(keys(database.loadThreadMessages(
        fixtures::message(account, QStringLiteral("INBOX"), 3, QStringLiteral("Re: Budget"), {}, 0))));
    const DeskDashboardSnapshot dashboard
        = database.loadDashboardSnapshot(QStringLiteral("default"), std::nullopt);
    state.append(QStringLiteral("dashboard %1 %2 %3")
                     .arg(dashboard.receptionCount)
                     .arg(dashboard.cabinetCount)
                     .arg(dashboard.totalNeedsAction));
    cache.close();
    return state;
}

// Takes a cache of the current layout back to the one of version 3, where the message rows held the
// bodies and the full-text table a copy of every text it indexed.
void restoreBodiesInMessageRows(SqlProbe& sql)
{
    sql.exec(QStringLiteral(R"SQL(
CREATE TABLE old_index AS SELECT fts_rowid, message_key, subject, sender, snippet, text_body FROM message_texts;
ALTER TABLE messages ADD COLUMN text_body TEXT;
ALTER TABLE messages ADD COLUMN html_body TEXT;
ALTER TABLE messages ADD COLUMN raw_headers TEXT;
UPDATE messages SET (text_body, html_body, raw_headers)
    = (SELECT body_text(text_body), body_text(html_body), body_text(raw_headers) FROM message_bodies
       WHERE message_key = messages.id);
CREATE TABLE messages_fts_keys (fts_rowid INTEGER PRIMARY KEY, message_key TEXT NOT NULL UNIQUE);
INSERT INTO messages_fts_keys SELECT fts_rowid, message_key FROM message_bodies;
DROP TABLE messages_fts;
DROP VIEW message_texts;
DROP TABLE message_bodies;
CREATE VIRTUAL TABLE messages_fts USING fts5(
    message_key UNINDEXED, subject, sender, snippet, text_body, tokenize='unicode61');
INSERT INTO messages_fts (rowid, message_key, subject, sender, snippet, text_body) SELECT * FROM old_index;
DROP TABLE old_index;
CREATE TRIGGER messages_fts_keys_delete AFTER DELETE ON messages_fts_keys BEGIN
    DELETE FROM messages_fts WHERE rowid = old.fts_rowid;
END;
PRAGMA user_version = 3;
)SQL"));
}

// Forty messages in two folders: bodies on some, HTML only on others, raw headers, attachments,
// recurring and varied subjects, a few on the desk.
void storeUpgradeFixture(MailDatabase& database, const QUuid& account)
{
    database.saveAccount(fixtures::account(account));
    QList<EmailMessage> messages;
    for (quint32 uid = 1; uid <= 40; ++uid) {
        EmailMessage message
            = fixtures::message(account, uid % 3 ? QStringLiteral("INBOX") : QStringLiteral("Archive"), uid,
                uid % 4 ? QStringLiteral("Re: Budget") : QStringLiteral("Invoice %1").arg(uid),
                QStringLiteral("sender%1@example.com").arg(uid % 5), 1'700'000'000 + uid * 60);
        message.textBody
            = uid % 2 ? QStringLiteral("alpha beta gamma %1").arg(uid) : QStringLiteral("beta only");
        if (uid % 6 == 0) {
            message.textBody.reset();
            message.htmlBody = QStringLiteral("<p>html <b>markup</b> %1</p>").arg(uid);
        }
        if (uid % 8 == 0)
            message.rawHeaders = QStringLiteral("Subject: header %1").arg(uid);
        // Long enough for compression to pay, with a word of its own for the index.
        if (uid % 10 == 1)
            message.textBody = QStringLiteral("long letter %1 about the budget, ").arg(uid).repeated(40)
                + QStringLiteral("kiwi");
        if (uid % 10 == 3)
            message.textBody = QStringLiteral("नमस्ते %1").arg(uid);
        if (uid % 10 == 2)
            message.htmlBody = QStringLiteral("<p>html <b>markup</b> for the quarter</p>").repeated(50);
        message.bodyLoaded = uid % 5 == 0;
        if (message.bodyLoaded)
            message.attachments = { { QStringLiteral("att-%1").arg(uid), QStringLiteral("a.pdf"),
                QStringLiteral("application/pdf"), 3, std::nullopt, false, QByteArray("pdf") } };
        if (uid % 7 == 0)
            message.workflow.environment = CorrespondenceEnvironment::desk;
        if (uid % 3 == 0)
            message.workflow.trayID = QStringLiteral("invoice");
        if (uid % 2 == 0)
            message.workflow.status = WorkflowStatus::waitingOn;
        messages.append(message);
    }
    database.upsertMessages(messages, CorrespondenceEnvironment::reception);
}

TEST(MailDatabaseSchemaTest, ACacheOfTheFirstLayoutIsUpgradedOnceKeepingEveryRowAndHit)
{
    const QUuid account = QUuid::fromString(accountID);
    TemporaryCache fresh;
    fresh.open();
    fresh.close();
    const QStringList freshSchema = fresh.sql().schema();

    TemporaryCache cache;
    storeUpgradeFixture(cache.open(), account);
    cache.close();
    const QStringList before = visibleState(cache, account);

    // The layout every file had before the cache kept a version: bodies in the message rows, a copy
    // of every text in the full-text table, workflow rows without their message's date, trays and
    // statuses indexed without it.
    restoreBodiesInMessageRows(cache.sql());
    cache.sql().exec(QStringLiteral(
        "DROP INDEX idx_attachments_message; DROP INDEX idx_messages_thread_subject;"
        " CREATE INDEX idx_messages_thread_subject"
        "   ON messages(account_id, LOWER(REPLACE(REPLACE(subject, 'Re: ', ''), 'Fwd: ', '')));"
        " DROP TRIGGER correspondence_meta_date_insert; DROP TRIGGER correspondence_meta_date_update;"
        " DROP TRIGGER messages_date_update;"
        " DROP INDEX idx_meta_tray_date; DROP INDEX idx_meta_status_date;"
        " ALTER TABLE correspondence_meta DROP COLUMN listed_tray_id;"
        " ALTER TABLE correspondence_meta DROP COLUMN message_date;"
        " CREATE INDEX idx_meta_desk_env ON correspondence_meta(desk_id, environment, tray_id, status);"
        " PRAGMA user_version = 0;"));
    EXPECT_NE(cache.sql().schema(), freshSchema);

    EXPECT_EQ(visibleState(cache, account), before);
    EXPECT_EQ(cache.sql().schema(), freshSchema);
    EXPECT_EQ(cache.sql().value(QStringLiteral("PRAGMA user_version")).toInt(), currentVersion);
    EXPECT_EQ(visibleState(cache, account), before);
    EXPECT_EQ(cache.sql().schema(), freshSchema);
}

// A disk of a terabyte free: the machine's own disk (or a chroot that cannot read it) decides nothing.
MailDatabaseOptions roomyDisk()
{
    MailDatabaseOptions options;
    options.freeDiskSpace = [](const QString&) { return std::optional<qint64>(qint64 { 1 } << 40); };
    return options;
}

// Moving the bodies out of the message rows and the copies out of the index frees most of a large
// file: the upgrade hands that space back to the disk, and the file stays its owner's alone.
TEST(MailDatabaseSchemaTest, AnUpgradeThatFreesMuchOfTheFileMakesItSmaller)
{
    const QUuid account = QUuid::fromString(accountID);
    TemporaryCache cache;
    cache.setOptions(roomyDisk());
    MailDatabase& database = cache.open();
    storeUpgradeFixture(database, account);
    QList<EmailMessage> large;
    for (quint32 uid = 100; uid < 140; ++uid) {
        EmailMessage message = fixtures::message(account, QStringLiteral("INBOX"), uid,
            QStringLiteral("Large %1").arg(uid), QStringLiteral("big@example.com"), 1'600'000'000 + uid);
        message.textBody = QStringLiteral("large alpha %1 ").arg(uid).repeated(10'000);
        large.append(message);
    }
    database.upsertMessages(large, CorrespondenceEnvironment::reception);
    cache.close();
    const QStringList before = visibleState(cache, account);
    restoreBodiesInMessageRows(cache.sql());
    cache.sql().exec(QStringLiteral("VACUUM;"));
    const qint64 oldLayoutBytes = QFileInfo(cache.path()).size();

    EXPECT_EQ(visibleState(cache, account), before);
    EXPECT_LT(QFileInfo(cache.path()).size(), oldLayoutBytes * 2 / 3);
    EXPECT_EQ(cache.sql().value(QStringLiteral("PRAGMA freelist_count")).toInt(), 0);
    EXPECT_EQ(mode(cache.path()), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_FALSE(QFile::exists(cache.path() + QStringLiteral(".compact")));
    EXPECT_EQ(cache.sql().value(QStringLiteral("PRAGMA user_version")).toInt(), currentVersion);
}

// A kill while the upgrade made the file smaller leaves the compact copy behind and the file as large
// as before: the next open makes it smaller after all.
TEST(MailDatabaseSchemaTest, MakingTheFileSmallerIsTakenUpAgainAfterAKillCutItOff)
{
    const QUuid account = QUuid::fromString(accountID);
    TemporaryCache cache;
    cache.setOptions(roomyDisk());
    storeUpgradeFixture(cache.open(), account);
    cache.close();
    // What the upgrade freed before the kill: 8 MB of pages inside the file.
    cache.sql().exec(QStringLiteral(
        "CREATE TABLE freed (data BLOB);"
        " INSERT INTO freed SELECT randomblob(1048576) FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL"
        " SELECT i + 1 FROM n WHERE i < 8) SELECT i FROM n);"
        " DROP TABLE freed; PRAGMA wal_checkpoint(TRUNCATE);"));
    const qint64 grownBytes = QFileInfo(cache.path()).size();
    ASSERT_GT(cache.sql().value(QStringLiteral("PRAGMA freelist_count")).toLongLong() * 4096 * 2, grownBytes);
    QFile copy(cache.path() + QStringLiteral(".compact"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(QByteArray(8192, '\0'));
    copy.close();

    const QStringList state = visibleState(cache, account);
    EXPECT_LT(QFileInfo(cache.path()).size(), grownBytes / 2);
    EXPECT_EQ(cache.sql().value(QStringLiteral("PRAGMA freelist_count")).toInt(), 0);
    EXPECT_FALSE(QFile::exists(cache.path() + QStringLiteral(".compact")));
    EXPECT_EQ(visibleState(cache, account), state);
}

// Takes a cache of the current layout back to the one of version 5, whose full-text index kept every
// word's positions and the columns' sizes.
void restorePositionalIndex(SqlProbe& sql)
{
    sql.exec(QStringLiteral(R"SQL(
DROP TABLE messages_fts;
CREATE VIRTUAL TABLE messages_fts USING fts5(
    message_key UNINDEXED, subject, sender, snippet, text_body,
    content='message_texts', content_rowid='fts_rowid', tokenize='unicode61');
INSERT INTO messages_fts (messages_fts) VALUES ('rebuild');
PRAGMA user_version = 5;
)SQL"));
}

// Takes a cache of the current layout back to the one of version 4, whose bodies were plain text.
void restorePlainBodies(SqlProbe& sql)
{
    restorePositionalIndex(sql);
    sql.exec(QStringLiteral(R"SQL(
UPDATE message_bodies SET text_body = body_text(text_body), html_body = body_text(html_body),
    raw_headers = body_text(raw_headers), html_text = body_text(html_text);
DROP VIEW message_texts;
CREATE VIEW message_texts AS
SELECT b.fts_rowid, b.message_key, m.subject, m.sender_display AS sender, m.snippet,
       COALESCE(b.text_body, b.html_text, '') AS text_body
FROM message_bodies b JOIN messages m ON m.id = b.message_key;
PRAGMA user_version = 4;
)SQL"));
}

qint64 compressedBodies(SqlProbe& sql)
{
    return sql
        .value(QStringLiteral("SELECT COUNT(*) FROM message_bodies WHERE typeof(text_body) = 'blob'"
                              " OR typeof(html_body) = 'blob' OR typeof(html_text) = 'blob'"))
        .toLongLong();
}

// The long bodies are compressed once, in place: every row, hit, count and body stays, and the
// full-text index still holds exactly the stored texts.
TEST(MailDatabaseSchemaTest, PlainBodiesAreCompressedOnceKeepingEveryRowHitAndBody)
{
    const QUuid account = QUuid::fromString(accountID);
    TemporaryCache fresh;
    fresh.open();
    fresh.close();
    TemporaryCache cache;
    storeUpgradeFixture(cache.open(), account);
    cache.close();
    const QStringList before = visibleState(cache, account);
    const qint64 compressedByTheUpsert = compressedBodies(cache.sql());
    restorePlainBodies(cache.sql());
    ASSERT_EQ(compressedBodies(cache.sql()), 0);

    EXPECT_EQ(visibleState(cache, account), before);
    EXPECT_EQ(compressedBodies(cache.sql()), compressedByTheUpsert);
    EXPECT_GE(compressedByTheUpsert, 8);
    EXPECT_EQ(cache.sql().schema(), fresh.sql().schema());
    EXPECT_EQ(cache.sql().value(QStringLiteral("PRAGMA user_version")).toInt(), currentVersion);
}

qint64 fullTextIndexBytes(SqlProbe& sql)
{
    return sql.value(QStringLiteral("SELECT SUM(LENGTH(block)) FROM messages_fts_data")).toLongLong();
}

// The index is written anew without positions: every row, hit, count and body stays, a word joined
// to another by a mark is still found, and the index takes a fraction of its former space.
TEST(MailDatabaseSchemaTest, ThePositionalIndexIsReplacedOnceKeepingEveryRowHitAndBody)
{
    const QUuid account = QUuid::fromString(accountID);
    TemporaryCache fresh;
    fresh.open();
    fresh.close();
    TemporaryCache cache;
    storeUpgradeFixture(cache.open(), account);
    cache.close();
    const QStringList before = visibleState(cache, account);
    const qint64 leanIndexBytes = fullTextIndexBytes(cache.sql());
    restorePositionalIndex(cache.sql());
    const qint64 positionalIndexBytes = fullTextIndexBytes(cache.sql());

    EXPECT_EQ(visibleState(cache, account), before);
    EXPECT_EQ(fullTextIndexBytes(cache.sql()), leanIndexBytes);
    EXPECT_LT(leanIndexBytes * 3, positionalIndexBytes * 2);
    EXPECT_EQ(cache.sql().schema(), fresh.sql().schema());
    EXPECT_EQ(cache.sql().value(QStringLiteral("PRAGMA user_version")).toInt(), currentVersion);
    EXPECT_FALSE(before.contains(QStringLiteral("नमस्ते -> ")));
    EXPECT_TRUE(before.contains(QStringLiteral("नमस्कार -> ")));
}

// A body is stored compressed only where that is smaller, and reads back as it was given.
TEST(MailDatabaseSchemaTest, StoredBodiesReadBackAsGiven)
{
    struct Row {
        const char* name;
        QVariant text;
        const char* storedType;
    };
    const QString letter = QStringLiteral("Dear Ann, the budget for the quarter is attached. ").repeated(30);
    const Row rows[] = {
        { "absent body", QVariant(), "null" },
        { "empty body", QString(), "text" },
        { "short note", QStringLiteral("Thanks!"), "text" },
        { "long letter", letter, "blob" },
        { "letter beyond ASCII", QStringLiteral("Grüße aus Köln, 日本語のメール。").repeated(40), "blob" },
        { "text of a megabyte", letter.repeated(400), "blob" },
    };
    TemporaryCache cache;
    cache.open();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(cache.sql().value(QStringLiteral("SELECT typeof(stored_body(?))"), { row.text }).toString(),
            QLatin1String(row.storedType));
        EXPECT_EQ(
            cache.sql().value(QStringLiteral("SELECT body_text(stored_body(?))"), { row.text }), row.text);
    }
}

// A damaged stored body fails the read that needs it, with a message that says so, and nothing else.
// Damaged once indexed, before the index took it from the store's memory, or before it read it from
// the cache after a restart: the body's own read fails, nothing else does. A body the index could not
// read is found by its subject, sender and snippet only.
TEST(MailDatabaseSchemaTest, ADamagedBodyFailsItsOwnReadOnly)
{
    enum class Damaged { onceIndexed, beforeIndexing, beforeIndexingAfterARestart };
    for (const Damaged damaged :
        { Damaged::onceIndexed, Damaged::beforeIndexing, Damaged::beforeIndexingAfterARestart }) {
        SCOPED_TRACE(static_cast<int>(damaged));
        const QUuid account = QUuid::fromString(accountID);
        TemporaryCache cache;
        MailDatabase* opened = &cache.open();
        storeUpgradeFixture(*opened, account);
        if (damaged == Damaged::onceIndexed)
            opened->indexPendingText();
        const QString damagedKey = messageKey(account, QStringLiteral("INBOX"), 1);
        cache.sql().run(QStringLiteral("UPDATE message_bodies SET text_body = ? WHERE message_key = ?"),
            { QByteArray("\x28\xb5\x2f\xfd not a frame"), damagedKey });
        if (damaged == Damaged::beforeIndexingAfterARestart)
            opened = &cache.open();
        MailDatabase& database = *opened;
        const bool bodyIndexed = damaged != Damaged::beforeIndexingAfterARestart;

        try {
            static_cast<void>(database.loadMessageDetail(damagedKey));
            FAIL() << "read a damaged body";
        } catch (const MailDatabaseError& error) {
            EXPECT_TRUE(error.userMessage().contains(QStringLiteral("a stored body is damaged")))
                << error.userMessage().toStdString();
        }
        EXPECT_EQ(database.loadMessageDetail(messageKey(account, QStringLiteral("INBOX"), 11))->textBody,
            QStringLiteral("long letter 11 about the budget, ").repeated(40) + QStringLiteral("kiwi"));
        EXPECT_EQ(database.loadCorrespondence({ .searchQuery = QStringLiteral("kiwi") }).size(),
            bodyIndexed ? 4 : 3);
    }
}

TEST(MailDatabaseSchemaTest, OlderFileGainsTheMissingColumnsWithTheirDefaults)
{
    TemporaryCache cache;
    cache.createFromScript(QStringLiteral("Storage/cache-before-desks.sql"));
    cache.open();
    SqlProbe& sql = cache.sql();

    EXPECT_EQ(sql.rows(QStringLiteral("SELECT smtp_host, smtp_port, smtp_security, auth_method, desk_id,"
                                      " default_visibility FROM accounts")),
        QList<QVariantList>({ { QString(), 465, QStringLiteral("TLS / SSL"), QStringLiteral("password"),
            QStringLiteral("default"), QStringLiteral("private") } }));
    EXPECT_EQ(sql.value(QStringLiteral("SELECT desk_id FROM trays WHERE id = 'in_tray'")),
        QStringLiteral("default"));
    EXPECT_EQ(sql.rows(QStringLiteral(
                  "SELECT in_reply_to, references_json, thread_id FROM messages WHERE uid = 1")),
        QList<QVariantList>({ { QVariant(), QStringLiteral("[]"), QStringLiteral("<a@example.com>") } }));

    // The stored triage row gains its new columns; the message that had none gets a Reception row
    // dated with the message.
    EXPECT_EQ(sql.rows(QStringLiteral(
                  "SELECT message_id, desk_id, environment, tray_id, status, visibility,"
                  " assigned_member_id, updated_at FROM correspondence_meta ORDER BY message_id")),
        QList<QVariantList>({ { accountID + "::INBOX::1", QStringLiteral("default"), QStringLiteral("desk"),
                                  QStringLiteral("in_tray"), QStringLiteral("waiting_on"),
                                  QStringLiteral("private"), QVariant(), 1700000150.0 },
            { accountID + "::INBOX::2", QStringLiteral("default"), QStringLiteral("reception"), QVariant(),
                QStringLiteral("action_required"), QStringLiteral("private"), QVariant(), 1700000200.0 } }));
    EXPECT_EQ(
        cache.database().loadDashboardSnapshot(QStringLiteral("default"), std::nullopt).totalWaitingOn, 1);
    EXPECT_EQ(
        cache.database().loadDashboardSnapshot(QStringLiteral("default"), std::nullopt).receptionCount, 1);
    EXPECT_EQ(sql.value(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name IN"
                                       " ('idx_meta_tray_date', 'idx_messages_thread')"))
                  .toInt(),
        2);
}

TEST(MailDatabaseSchemaTest, OlderFullTextRowsAreKeyedOnceAndTheStaleDuplicateGoes)
{
    TemporaryCache cache;
    cache.createFromScript(QStringLiteral("Storage/cache-before-desks.sql"));
    cache.open();
    SqlProbe& sql = cache.sql();

    EXPECT_EQ(
        sql.rows(QStringLiteral("SELECT k.message_key, f.subject FROM message_bodies k"
                                " JOIN messages_fts f ON f.rowid = k.fts_rowid ORDER BY k.message_key")),
        QList<QVariantList>({ { accountID + "::INBOX::1", QStringLiteral("Invoice 42") },
            { accountID + "::INBOX::2", QStringLiteral("Holiday plans") } }));
    EXPECT_EQ(sql.value(QStringLiteral("SELECT COUNT(*) FROM messages_fts")).toInt(), 2);
    EXPECT_EQ(sql.value(QStringLiteral("SELECT COUNT(*) FROM messages_fts WHERE messages_fts MATCH 'stale'"))
                  .toInt(),
        0);
}

TEST(MailDatabaseSchemaTest, DeletingABodiesRowTakesItsTextsOutOfTheIndex)
{
    TemporaryCache cache;
    cache.createFromScript(QStringLiteral("Storage/cache-before-desks.sql"));
    cache.open();
    SqlProbe& sql = cache.sql();
    sql.exec(QStringLiteral("DELETE FROM message_bodies WHERE message_key LIKE '%::1'"));
    EXPECT_EQ(
        sql.value(QStringLiteral("SELECT COUNT(*) FROM messages_fts WHERE messages_fts MATCH 'invoice'"))
            .toInt(),
        0);
    sql.exec(QStringLiteral("DELETE FROM messages WHERE id LIKE '%::1';"
                            "INSERT INTO messages_fts (messages_fts, rank) VALUES ('integrity-check', 1);"));
}

// A draft of a cache from before drafts kept their files opens without files; from then on its files
// are kept in their order, a file is written once however often the draft's text is saved, and they go
// with the draft.
TEST(MailDatabaseSchemaTest, DraftsKeepTheirFilesFromTheUpgradeOn)
{
    TemporaryCache cache;
    cache.open();
    cache.close();
    cache.sql().exec(QStringLiteral(
        "DROP TABLE draft_attachments; PRAGMA user_version = 6;"
        " INSERT INTO compose_drafts (id, subject, updated_at) VALUES ('new::default', 'Older', 10);"));

    MailDatabase& database = cache.open();
    ComposeDraft draft = *database.loadComposeDraft(QStringLiteral("new::default"));
    EXPECT_EQ(draft.subject, QStringLiteral("Older"));
    EXPECT_TRUE(draft.attachments.isEmpty());
    EXPECT_EQ(cache.sql().value(QStringLiteral("PRAGMA user_version")).toInt(), currentVersion);

    QByteArray binary;
    for (int value = 0; value < 512; ++value)
        binary.append(static_cast<char>(value % 256));
    const OutgoingAttachment pdf { QStringLiteral("A"), QStringLiteral("figures.pdf"),
        QStringLiteral("application/pdf"), binary, std::nullopt };
    const OutgoingAttachment chart { QStringLiteral("B"), QStringLiteral("chart.png"),
        QStringLiteral("image/png"), QByteArray("\x89PNG", 4), QStringLiteral("chart.1@example.com") };
    const OutgoingAttachment empty { QStringLiteral("C"), QStringLiteral("empty.txt"),
        QStringLiteral("text/plain"), QByteArray(), std::nullopt };
    draft.attachments = { pdf, chart, empty };
    database.saveComposeDraft(draft);
    cache.sql().exec(QStringLiteral("CREATE TABLE writes (id TEXT);"
                                    " CREATE TRIGGER counted AFTER INSERT ON draft_attachments"
                                    " BEGIN INSERT INTO writes VALUES (new.id); END;"));
    draft.bodyText = QStringLiteral("Typed on");
    draft.attachments = { chart, pdf };
    database.saveComposeDraft(draft);
    EXPECT_EQ(database.loadComposeDraft(draft.id), draft);
    EXPECT_EQ(database.loadComposeDrafts(), QList { draft });
    EXPECT_EQ(cache.sql().value(QStringLiteral("SELECT COUNT(*) FROM writes")).toInt(), 0)
        << "a file already kept is not written again";

    database.deleteComposeDraft(draft.id);
    EXPECT_EQ(cache.sql().value(QStringLiteral("SELECT COUNT(*) FROM draft_attachments")).toInt(), 0);
}

// Earlier versions filed in the Filing Cabinet every message seen in a folder other than the inbox and
// every message a search of the server found. The upgrade gives back what it can tell apart, a row the
// sync wrote and nobody changed since (its update time is its message's date): inbox mail goes to
// Reception, any other folder's to its folder alone. What the user filed, what a cabinet rule of its
// desk filed on arrival, the local copy of mail sent from here and mail on the desk stay.
TEST(MailDatabaseSchemaTest, MailNobodyFiledLeavesTheCabinetOnce)
{
    TemporaryCache cache;
    MailDatabase& database = cache.open();
    const QUuid account = QUuid::fromString(accountID);
    database.saveAccount(fixtures::account(account));
    QList<MailboxFolder> folders;
    for (const auto& [name, role] : { std::pair { "INBOX", FolderRole::inbox },
             { "Trash", FolderRole::trash }, { "Junk", FolderRole::spam }, { "Sent", FolderRole::sent },
             { "Projekte", FolderRole::custom } }) {
        MailboxFolder folder;
        folder.accountID = account;
        folder.imapName = QString::fromLatin1(name);
        folder.displayName = folder.imapName;
        folder.role = role;
        folder.selectable = true;
        folders.append(folder);
    }
    database.saveFolders(folders, account);
    database.saveRoutingRule(RoutingRule::make(QStringLiteral("rule"), QStringLiteral("default"),
        QStringLiteral("@newsletter.example"), CorrespondenceEnvironment::cabinet, std::nullopt, std::nullopt,
        fixtures::at(1'600'000'000)));
    struct Row {
        const char* folder;
        quint32 uid;
        const char* sender;
        CorrespondenceEnvironment before;
        bool changedByUser;
        const char* after;
    };
    const Row rows[] = {
        { "Trash", 1, "bob@example.com", CorrespondenceEnvironment::cabinet, false, "folder" },
        { "Junk", 2, "spam@example.com", CorrespondenceEnvironment::cabinet, false, "folder" },
        { "Sent", 3, "ann@example.com", CorrespondenceEnvironment::cabinet, false, "folder" },
        { "Projekte", 4, "bob@example.com", CorrespondenceEnvironment::cabinet, true, "cabinet" },
        { "INBOX", 5, "bob@example.com", CorrespondenceEnvironment::cabinet, false, "reception" },
        { "INBOX", 6, "news@newsletter.example", CorrespondenceEnvironment::cabinet, false, "cabinet" },
        { "INBOX", 7, "bob@example.com", CorrespondenceEnvironment::cabinet, true, "cabinet" },
        { "INBOX", 8, "bob@example.com", CorrespondenceEnvironment::desk, false, "desk" },
        { "Sent", firstLocalUID + 1, "ann@example.com", CorrespondenceEnvironment::cabinet, false,
            "cabinet" },
    };
    for (const Row& row : rows) {
        EmailMessage message = fixtures::message(account, QString::fromLatin1(row.folder), row.uid,
            QStringLiteral("Budget"), QString::fromLatin1(row.sender), 1'700'000'000 + row.uid);
        message.workflow.environment = row.before;
        database.upsertMessages({ message }, row.before);
        if (row.changedByUser)
            cache.sql().run(QStringLiteral("UPDATE correspondence_meta SET updated_at = updated_at + 60"
                                           " WHERE message_id = ?"),
                { messageKey(account, message.folderName, message.uid) });
    }
    EXPECT_EQ(database.loadDashboardSnapshot(QStringLiteral("default"), std::nullopt).cabinetCount, 8);
    cache.close();
    cache.sql().exec(QStringLiteral("PRAGMA user_version = 12;"));

    MailDatabase& upgraded = cache.open();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.folder) + " " + std::to_string(row.uid));
        EXPECT_EQ(cache.sql().value(
                      QStringLiteral("SELECT environment FROM correspondence_meta WHERE message_id = ?"),
                      { messageKey(account, QString::fromLatin1(row.folder), row.uid) }),
            QString::fromLatin1(row.after));
    }
    const DeskDashboardSnapshot snapshot
        = upgraded.loadDashboardSnapshot(QStringLiteral("default"), std::nullopt);
    EXPECT_EQ(snapshot.cabinetCount, 4);
    EXPECT_EQ(snapshot.receptionCount, 1);
    EXPECT_EQ(cache.sql().value(QStringLiteral("PRAGMA user_version")).toInt(), currentVersion);
}

// The steps an observer heard, each once however often it heard it.
struct HeardStep {
    int step;
    int steps;
    QString description;
    bool finished;
    bool operator==(const HeardStep&) const = default;
};

void PrintTo(const HeardStep& heard, std::ostream* out)
{
    *out << heard.step << '/' << heard.steps << ' ' << heard.description.toStdString()
         << (heard.finished ? " (finished)" : "");
}

// An upgrade, a rebuild of a damaged file and a restore from the copy kept apart are each heard from
// their first step on, however quickly they run, and end with a report that says so; an open with
// nothing to do says nothing.
TEST(MailDatabaseSchemaTest, EveryLongPieceOfWorkOfTheOpenIsHeardStepByStep)
{
    const QString finishing = QStringLiteral("Making the file smaller");
    const struct {
        const char* name;
        std::function<void(TemporaryCache&)> prepare;
        QList<HeardStep> heard;
    } rows[] = {
        { "previous release", [](TemporaryCache& cache) { takeBackToThePreviousRelease(cache.sql()); },
            { { 1, 2, QStringLiteral("Keeping team changes until the team server has them"), false },
                { 2, 2, finishing, false }, { 2, 2, finishing, true } } },
        { "messages without workflow rows",
            [](TemporaryCache& cache) {
                takeBackToThePreviousRelease(cache.sql());
                cache.sql().exec(QStringLiteral("DELETE FROM correspondence_meta;"));
            },
            { { 1, 3, QStringLiteral("Putting mail without a place in Reception"), false },
                { 2, 3, QStringLiteral("Keeping team changes until the team server has them"), false },
                { 3, 3, finishing, false }, { 3, 3, finishing, true } } },
        { "damaged",
            [](TemporaryCache& cache) {
                QFile file(cache.path());
                ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                file.write(QByteArray(100, 'x'));
            },
            { { 1, 2, QStringLiteral("Reading back your data from the damaged cache"), false },
                { 2, 2, QStringLiteral("Keeping a copy of your data apart"), false },
                { 2, 2, QStringLiteral("Keeping a copy of your data apart"), true } } },
        { "lost", [](TemporaryCache& cache) { QFile::remove(cache.path()); },
            { { 1, 1, QStringLiteral("Restoring your data from the copy kept apart"), false },
                { 1, 1, QStringLiteral("Restoring your data from the copy kept apart"), true } } },
        { "current", [](TemporaryCache&) {}, {} },
    };
    const QUuid account = QUuid::fromString(accountID);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TemporaryCache cache;
        storeUpgradeFixture(cache.open(), account);
        cache.close();
        row.prepare(cache);
        QList<HeardStep> heard;
        MailDatabaseOptions options;
        options.observer = [&heard](const CacheUpgradeProgress& progress) {
            const HeardStep step { progress.step, progress.steps, progress.description, progress.finished };
            if (heard.isEmpty() || heard.last() != step)
                heard.append(step);
        };
        cache.setOptions(options);
        cache.open();
        EXPECT_EQ(heard, row.heard);
        EXPECT_EQ(cache.sql().value(QStringLiteral("PRAGMA user_version")).toInt(), currentVersion);
        EXPECT_EQ(cache.sql()
                      .value(QStringLiteral("SELECT count(*) FROM messages WHERE id NOT IN "
                                            "(SELECT message_id FROM correspondence_meta)"))
                      .toInt(),
            0);
    }
}

TEST(MailDatabaseSchemaTest, FileOfANewerVersionIsRefusedAndLeftAsItWas)
{
    TemporaryCache cache;
    {
        SqlProbe newer(cache.path());
        newer.exec(QStringLiteral("CREATE TABLE messages (id TEXT PRIMARY KEY, added_later BLOB);"
                                  "PRAGMA user_version = 99;"));
    }
    QFile::setPermissions(cache.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const auto bytes = [&] {
        QFile file(cache.path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = bytes();

    try {
        MailDatabase database(cache.path());
        FAIL() << "opened a cache of a newer version";
    } catch (const MailDatabaseError& error) {
        EXPECT_EQ(error.code(), MailDatabaseError::Code::openFailed);
        EXPECT_EQ(error.userMessage(),
            QStringLiteral("Failed to open mail cache: it was written by a newer version of Fennowick (cache "
                           "version 99; this version reads up to %1)")
                .arg(currentVersion));
    }
    EXPECT_EQ(bytes(), before);
    EXPECT_FALSE(QFile::exists(cache.path() + QStringLiteral("-wal")));
    EXPECT_EQ(mode(cache.path()), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    SqlProbe sql(cache.path());
    EXPECT_EQ(sql.value(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("delete"));
}

TEST(MailDatabaseSchemaTest, TheCacheFolderAndFilesAreTheOwnersAlone)
{
    const QFileDevice::Permissions ownerFile = QFile::ReadOwner | QFile::WriteOwner;
    const QFileDevice::Permissions ownerFolder = ownerFile | QFile::ExeOwner;
    TemporaryCache cache;
    const QString folder = cache.folder() + QStringLiteral("/data/Fennowick");
    const QString path = folder + QStringLiteral("/fennowick.sqlite");
    {
        MailDatabase database(path);
        database.saveWorkspace({ QStringLiteral("w"), QStringLiteral("W"), QStringLiteral("#000000"),
            QStringLiteral("briefcase"), 3 });
        EXPECT_EQ(mode(folder), ownerFolder);
        for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") }) {
            EXPECT_EQ(mode(path + suffix), ownerFile) << suffix.toStdString();
            EXPECT_EQ(mode(MailDatabase::localCopyPath(path) + suffix), ownerFile) << suffix.toStdString();
        }
    }

    // A file an older build left readable by everyone is made private on the next open.
    QFile::setPermissions(path, ownerFile | QFile::ReadGroup | QFile::ReadOther);
    MailDatabase reopened(path);
    EXPECT_EQ(mode(path), ownerFile);
    EXPECT_EQ(SqlProbe(path).value(QStringLiteral("PRAGMA user_version")).toInt(), currentVersion);
}

TEST(MailDatabaseSchemaTest, FolderBlockedByAFileFailsWithTheFileSystemError)
{
    TemporaryCache cache;
    QFile blocker(cache.folder() + QStringLiteral("/Fennowick"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(MailDatabase(cache.folder() + QStringLiteral("/Fennowick/fennowick.sqlite")),
        std::filesystem::filesystem_error);
}

TEST(MailDatabaseSchemaTest, ErrorTextsNameTheFailure)
{
    EXPECT_EQ(MailDatabaseError(MailDatabaseError::Code::openFailed, QStringLiteral("disk I/O error"))
                  .userMessage(),
        QStringLiteral("Failed to open mail cache: disk I/O error"));
    EXPECT_EQ(MailDatabaseError(MailDatabaseError::Code::prepareFailed, QStringLiteral("Nil statement"))
                  .userMessage(),
        QStringLiteral("Database prepare error: Nil statement"));
    EXPECT_EQ(
        MailDatabaseError(MailDatabaseError::Code::stepFailed, QStringLiteral("SQLite error")).userMessage(),
        QStringLiteral("Database write error: SQLite error"));
}

// The default location lives in the user's data folder; these tests point that folder at a
// temporary one through XDG_DATA_HOME.
class DefaultLocationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dataHome_.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", previous_); }

    void write(const QString& relativePath, const QByteArray& content)
    {
        const QString path = dataHome_.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray read(const QString& relativePath)
    {
        QFile file(dataHome_.filePath(relativePath));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dataHome_;
    QByteArray previous_;
};

TEST_F(DefaultLocationTest, CopiesTheOlderFileAndTheCompanionsThatExist)
{
    write(QStringLiteral("Kaplo/kaplo.sqlite"), "main");
    write(QStringLiteral("Kaplo/kaplo.sqlite-wal"), "wal");

    EXPECT_EQ(MailDatabase::defaultDatabasePath(),
        dataHome_.filePath(QStringLiteral("Fennowick/fennowick.sqlite")));
    EXPECT_EQ(read(QStringLiteral("Fennowick/fennowick.sqlite")), "main");
    EXPECT_EQ(read(QStringLiteral("Fennowick/fennowick.sqlite-wal")), "wal");
    EXPECT_FALSE(QFile::exists(dataHome_.filePath(QStringLiteral("Fennowick/fennowick.sqlite-shm"))));
    EXPECT_EQ(read(QStringLiteral("Kaplo/kaplo.sqlite")), "main");
}

TEST_F(DefaultLocationTest, NeverCopiesOverAnExistingFile)
{
    write(QStringLiteral("Fennowick/fennowick.sqlite"), "current");
    write(QStringLiteral("Kaplo/kaplo.sqlite"), "older");
    write(QStringLiteral("Kaplo/kaplo.sqlite-wal"), "older wal");

    MailDatabase::defaultDatabasePath();
    EXPECT_EQ(read(QStringLiteral("Fennowick/fennowick.sqlite")), "current");
    EXPECT_FALSE(QFile::exists(dataHome_.filePath(QStringLiteral("Fennowick/fennowick.sqlite-wal"))));
}

TEST_F(DefaultLocationTest, WithoutAnyFileNothingIsCreated)
{
    const QString path = MailDatabase::defaultDatabasePath();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/Fennowick/fennowick.sqlite")));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).absolutePath()));
}

}  // namespace
}  // namespace kaplo
