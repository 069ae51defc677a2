#include "Storage/MailDatabase.h"

#include "Models/Logging.h"
#include "Models/MemberNames.h"
#include "Storage/CacheOpenProgress_p.h"
#include "Storage/Correspondents_p.h"
#include "Storage/MailDatabaseRows_p.h"
#include "Storage/SQLiteConnection_p.h"
#include "Storage/UnfiledMail_p.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <system_error>

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace kaplo {

namespace {

// Every table and index of a cache of the first layout. Later columns and indexes are added by the
// migrations below, and the upgrade steps change the layout from there, so that a new file and an
// upgraded one end the same.
constexpr const char* schemaSQL = R"SQL(
CREATE TABLE IF NOT EXISTS desks (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    icon_name TEXT NOT NULL,
    color_hex TEXT NOT NULL,
    is_shared INTEGER NOT NULL DEFAULT 0,
    sort_order INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS desk_members (
    id TEXT PRIMARY KEY,
    desk_id TEXT NOT NULL REFERENCES desks(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    email TEXT NOT NULL DEFAULT '',
    is_current_user INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS accounts (
    id TEXT PRIMARY KEY,
    display_name TEXT NOT NULL,
    email_address TEXT NOT NULL,
    host TEXT NOT NULL,
    port INTEGER NOT NULL,
    security TEXT NOT NULL,
    username TEXT NOT NULL,
    smtp_host TEXT NOT NULL DEFAULT '',
    smtp_port INTEGER NOT NULL DEFAULT 465,
    smtp_security TEXT NOT NULL DEFAULT 'TLS / SSL',
    smtp_username TEXT,
    desk_id TEXT NOT NULL DEFAULT 'default',
    default_visibility TEXT NOT NULL DEFAULT 'private',
    created_at REAL NOT NULL
);
CREATE TABLE IF NOT EXISTS folders (
    id TEXT PRIMARY KEY,
    account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    imap_name TEXT NOT NULL,
    display_name TEXT NOT NULL,
    delimiter TEXT,
    role TEXT NOT NULL,
    attributes_json TEXT NOT NULL,
    uid_validity INTEGER NOT NULL DEFAULT 0,
    uid_next INTEGER NOT NULL DEFAULT 0,
    total_count INTEGER NOT NULL DEFAULT 0,
    unread_count INTEGER NOT NULL DEFAULT 0,
    selectable INTEGER NOT NULL DEFAULT 1,
    UNIQUE(account_id, imap_name)
);
CREATE TABLE IF NOT EXISTS messages (
    id TEXT PRIMARY KEY,
    account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    folder_name TEXT NOT NULL,
    uid INTEGER NOT NULL,
    message_id TEXT,
    in_reply_to TEXT,
    references_json TEXT NOT NULL DEFAULT '[]',
    thread_id TEXT,
    subject TEXT NOT NULL,
    sender_display TEXT NOT NULL,
    from_json TEXT NOT NULL,
    to_json TEXT NOT NULL,
    cc_json TEXT NOT NULL,
    date REAL NOT NULL,
    snippet TEXT NOT NULL,
    is_read INTEGER NOT NULL DEFAULT 0,
    is_flagged INTEGER NOT NULL DEFAULT 0,
    is_answered INTEGER NOT NULL DEFAULT 0,
    has_attachments INTEGER NOT NULL DEFAULT 0,
    size_bytes INTEGER NOT NULL DEFAULT 0,
    flags_json TEXT NOT NULL,
    body_loaded INTEGER NOT NULL DEFAULT 0,
    text_body TEXT,
    html_body TEXT,
    raw_headers TEXT,
    UNIQUE(account_id, folder_name, uid)
);
CREATE INDEX IF NOT EXISTS idx_messages_folder_date ON messages(account_id, folder_name, date DESC);
CREATE INDEX IF NOT EXISTS idx_messages_unread ON messages(account_id, folder_name, is_read);
CREATE INDEX IF NOT EXISTS idx_messages_flagged ON messages(account_id, is_flagged, date DESC);
CREATE TABLE IF NOT EXISTS attachments (
    id TEXT PRIMARY KEY,
    message_id TEXT NOT NULL REFERENCES messages(id) ON DELETE CASCADE,
    filename TEXT NOT NULL,
    mime_type TEXT NOT NULL,
    size_bytes INTEGER NOT NULL,
    content_id TEXT,
    is_inline INTEGER NOT NULL DEFAULT 0,
    data BLOB
);
CREATE TABLE IF NOT EXISTS workspaces (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    color_hex TEXT NOT NULL,
    icon_name TEXT NOT NULL,
    sort_order INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS trays (
    id TEXT PRIMARY KEY,
    desk_id TEXT NOT NULL DEFAULT 'default',
    name TEXT NOT NULL,
    icon_name TEXT NOT NULL,
    color_hex TEXT NOT NULL,
    kind TEXT NOT NULL,
    sort_order INTEGER NOT NULL DEFAULT 0,
    is_system INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS correspondence_meta (
    message_id TEXT PRIMARY KEY REFERENCES messages(id) ON DELETE CASCADE,
    desk_id TEXT NOT NULL DEFAULT 'default',
    environment TEXT NOT NULL DEFAULT 'reception',
    tray_id TEXT,
    status TEXT NOT NULL DEFAULT 'action_required',
    workspace_id TEXT,
    visibility TEXT NOT NULL DEFAULT 'private',
    responsibility TEXT NOT NULL DEFAULT 'unassigned',
    assigned_member_id TEXT,
    assignee_name TEXT,
    reminder_date REAL,
    status_note TEXT,
    extracted_amount TEXT,
    extracted_reference TEXT,
    event_date REAL,
    updated_at REAL NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS idx_meta_env_tray_status ON correspondence_meta(environment, tray_id, status);
CREATE INDEX IF NOT EXISTS idx_meta_workspace ON correspondence_meta(workspace_id, environment, status);
CREATE INDEX IF NOT EXISTS idx_meta_reminder ON correspondence_meta(status, reminder_date);
CREATE VIRTUAL TABLE IF NOT EXISTS messages_fts USING fts5(
    message_key UNINDEXED,
    subject,
    sender,
    snippet,
    text_body,
    tokenize='unicode61'
);
CREATE TABLE IF NOT EXISTS signatures (
    id TEXT PRIMARY KEY,
    title TEXT NOT NULL,
    desk_id TEXT NOT NULL DEFAULT 'default',
    account_id TEXT,
    template TEXT NOT NULL DEFAULT 'accentBar',
    accent_color_hex TEXT NOT NULL DEFAULT '#2563EB',
    logo_data BLOB,
    logo_mime_type TEXT,
    full_name TEXT NOT NULL DEFAULT '',
    job_title TEXT NOT NULL DEFAULT '',
    company_name TEXT NOT NULL DEFAULT '',
    email TEXT NOT NULL DEFAULT '',
    phone TEXT NOT NULL DEFAULT '',
    website TEXT NOT NULL DEFAULT '',
    address TEXT NOT NULL DEFAULT '',
    footer_note TEXT NOT NULL DEFAULT '',
    updated_at REAL NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS routing_rules (
    id TEXT PRIMARY KEY,
    desk_id TEXT NOT NULL DEFAULT 'default',
    sender_pattern TEXT NOT NULL,
    target_environment TEXT NOT NULL DEFAULT 'desk',
    target_tray_id TEXT,
    target_workspace_id TEXT,
    created_at REAL NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS compose_drafts (
    id TEXT PRIMARY KEY,
    account_id TEXT,
    to_text TEXT NOT NULL DEFAULT '',
    cc_text TEXT NOT NULL DEFAULT '',
    bcc_text TEXT NOT NULL DEFAULT '',
    subject TEXT NOT NULL DEFAULT '',
    body_text TEXT NOT NULL DEFAULT '',
    signature_id TEXT,
    updated_at REAL NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS outbox_queue (
    id TEXT PRIMARY KEY,
    account_id TEXT NOT NULL,
    draft_json TEXT NOT NULL,
    original_message_id TEXT,
    mark_waiting_on INTEGER NOT NULL DEFAULT 0,
    retry_count INTEGER NOT NULL DEFAULT 0,
    last_error TEXT,
    created_at REAL NOT NULL DEFAULT 0
);
)SQL";

struct ColumnMigration {
    const char* table;
    const char* column;
    const char* definition;
};

// Columns that older files lack, in the order they are added.
constexpr ColumnMigration columnMigrations[] = {
    { "accounts", "smtp_host", "TEXT NOT NULL DEFAULT ''" },
    { "accounts", "smtp_port", "INTEGER NOT NULL DEFAULT 465" },
    { "accounts", "smtp_security", "TEXT NOT NULL DEFAULT 'TLS / SSL'" },
    { "accounts", "auth_method", "TEXT NOT NULL DEFAULT 'password'" },
    { "accounts", "desk_id", "TEXT NOT NULL DEFAULT 'default'" },
    { "accounts", "default_visibility", "TEXT NOT NULL DEFAULT 'private'" },
    { "trays", "desk_id", "TEXT NOT NULL DEFAULT 'default'" },
    { "messages", "in_reply_to", "TEXT" },
    { "messages", "references_json", "TEXT NOT NULL DEFAULT '[]'" },
    { "messages", "thread_id", "TEXT" },
    { "correspondence_meta", "desk_id", "TEXT NOT NULL DEFAULT 'default'" },
    { "correspondence_meta", "visibility", "TEXT NOT NULL DEFAULT 'private'" },
    { "correspondence_meta", "assigned_member_id", "TEXT" },
    // The last HIGHESTMODSEQ a complete sync of the folder saw, so that a server with CONDSTORE can say
    // what changed since; 0 when there is none.
    { "folders", "highest_mod_seq", "INTEGER NOT NULL DEFAULT 0" },
    // An outbox item remembers the composer's draft it was sent from until that draft is gone, and
    // the moment the server accepted it, so that a send cut short is finished and never made twice.
    { "outbox_queue", "compose_draft_id", "TEXT" },
    { "outbox_queue", "accepted_at", "REAL" },
    // The SMTP sign-in's own user name, NULL where it is the IMAP one.
    { "accounts", "smtp_username", "TEXT" },
};

// In the layout before the bodies table: the full-text table cannot index its key column, so
// finding a message's full-text row by key would scan the whole table. Each full-text row therefore
// takes the rowid of a row in this table, which is keyed by the message key; deleting a key row
// deletes its full-text row with it.
constexpr const char* fullTextKeysSQL = R"SQL(
CREATE TABLE messages_fts_keys (
    fts_rowid INTEGER PRIMARY KEY,
    message_key TEXT NOT NULL UNIQUE
);
DELETE FROM messages_fts
WHERE message_key IS NULL
   OR rowid NOT IN (SELECT MAX(rowid) FROM messages_fts WHERE message_key IS NOT NULL GROUP BY message_key);
INSERT INTO messages_fts_keys (fts_rowid, message_key) SELECT rowid, message_key FROM messages_fts;
CREATE TRIGGER messages_fts_keys_delete AFTER DELETE ON messages_fts_keys BEGIN
    DELETE FROM messages_fts WHERE rowid = old.fts_rowid;
END;
)SQL";

// Indexes for the lists and the conversation lookup, so that neither reads every message: the date
// order lets a broad list stop after its first page, and a conversation's messages are found by their
// Message-ID.
constexpr const char* lookupIndexesSQL = R"SQL(
CREATE INDEX IF NOT EXISTS idx_messages_date ON messages(date DESC, uid DESC);
CREATE INDEX IF NOT EXISTS idx_messages_message_id ON messages(account_id, message_id);
)SQL";

// Changes of the layout made once, when a file of an older version is opened. Each runs in one
// transaction with the version it brings the file to, so an interrupted upgrade loses nothing and
// starts again at the change it was making. A file of version 0 or 1 has the layout above.
struct SchemaUpgrade {
    qint64 version;
    // What the user reads while it runs.
    const char* description;
    const char* sql;
    // A change SQL alone cannot make, run after the SQL.
    void (*change)(SQLiteConnection&) = nullptr;
};

constexpr SchemaUpgrade schemaUpgrades[] = {
    // Attachments are found by their message, not by reading the whole table; the subject link of a
    // conversation reads its oldest messages in date order from the index alone.
    { 2, QT_TRANSLATE_NOOP("kaplo::MailDatabase", "Indexing attachments and conversations"), R"SQL(
CREATE INDEX IF NOT EXISTS idx_attachments_message ON attachments(message_id);
DROP INDEX IF EXISTS idx_messages_thread_subject;
CREATE INDEX idx_messages_thread_subject
    ON messages(account_id, LOWER(REPLACE(REPLACE(subject, 'Re: ', ''), 'Fwd: ', '')), date, uid);
)SQL" },
    // The tray and status lists walk an index of the desk's items in date order and stop at their
    // first page, instead of reading every item of the tray and looking up its message's date. The
    // workflow row keeps its message's date for that, set by the statements that write the row and
    // kept right by the triggers below whatever writes it. A row without a tray is listed in its desk's
    // in-tray, as inTrayID() names it.
    { 3, QT_TRANSLATE_NOOP("kaplo::MailDatabase", "Indexing the trays and statuses by date"), R"SQL(
ALTER TABLE correspondence_meta ADD COLUMN message_date REAL;
ALTER TABLE correspondence_meta ADD COLUMN listed_tray_id TEXT GENERATED ALWAYS AS (
    COALESCE(tray_id, CASE desk_id WHEN 'default' THEN 'in_tray' ELSE desk_id || '::in_tray' END)) VIRTUAL;
UPDATE correspondence_meta SET message_date = (SELECT date FROM messages WHERE id = message_id);
CREATE TRIGGER correspondence_meta_date_insert AFTER INSERT ON correspondence_meta
WHEN new.message_date IS NOT (SELECT date FROM messages WHERE id = new.message_id) BEGIN
    UPDATE correspondence_meta SET message_date = (SELECT date FROM messages WHERE id = new.message_id)
    WHERE message_id = new.message_id;
END;
CREATE TRIGGER correspondence_meta_date_update AFTER UPDATE OF message_id, message_date ON correspondence_meta
WHEN new.message_date IS NOT (SELECT date FROM messages WHERE id = new.message_id) BEGIN
    UPDATE correspondence_meta SET message_date = (SELECT date FROM messages WHERE id = new.message_id)
    WHERE message_id = new.message_id;
END;
CREATE TRIGGER messages_date_update AFTER UPDATE OF date ON messages WHEN new.date IS NOT old.date BEGIN
    UPDATE correspondence_meta SET message_date = new.date WHERE message_id = new.id;
END;
DROP INDEX IF EXISTS idx_meta_desk_env;
CREATE INDEX idx_meta_tray_date ON correspondence_meta(desk_id, environment, listed_tray_id, message_date);
CREATE INDEX idx_meta_status_date ON correspondence_meta(desk_id, environment, status, message_date);
)SQL" },
    // The full-text index no longer keeps a copy of every text: it reads subject, sender and snippet
    // from the message row and the body from a table of bodies apart from the list columns, so that
    // list rows fill their pages. A message with an HTML body only keeps the text the index sees of
    // it (the old index holds it). The message rows are emptied of their bodies before the columns go,
    // which spares rewriting the bodies once per dropped column.
    { 4, QT_TRANSLATE_NOOP("kaplo::MailDatabase", "Storing message texts apart from the lists"), R"SQL(
CREATE TABLE message_bodies (
    fts_rowid INTEGER PRIMARY KEY,
    message_key TEXT NOT NULL UNIQUE,
    text_body TEXT,
    html_body TEXT,
    raw_headers TEXT,
    html_text TEXT
);
INSERT INTO message_bodies (fts_rowid, message_key, text_body, html_body, raw_headers, html_text)
SELECT k.fts_rowid, k.message_key, m.text_body, m.html_body, m.raw_headers,
       CASE WHEN m.text_body IS NULL AND m.html_body IS NOT NULL
            THEN (SELECT f.text_body FROM messages_fts f WHERE f.rowid = k.fts_rowid) END
FROM messages_fts_keys k JOIN messages m ON m.id = k.message_key
ORDER BY k.fts_rowid;
INSERT INTO message_bodies (message_key, text_body, html_body, raw_headers)
SELECT id, text_body, html_body, raw_headers FROM messages
WHERE NOT EXISTS (SELECT 1 FROM message_bodies b WHERE b.message_key = messages.id);
DROP TABLE messages_fts_keys;
DROP TABLE messages_fts;
UPDATE messages SET text_body = NULL, html_body = NULL, raw_headers = NULL
WHERE text_body IS NOT NULL OR html_body IS NOT NULL OR raw_headers IS NOT NULL;
ALTER TABLE messages DROP COLUMN text_body;
ALTER TABLE messages DROP COLUMN html_body;
ALTER TABLE messages DROP COLUMN raw_headers;
CREATE VIEW message_texts AS
SELECT b.fts_rowid, b.message_key, m.subject, m.sender_display AS sender, m.snippet,
       COALESCE(b.text_body, b.html_text, '') AS text_body
FROM message_bodies b JOIN messages m ON m.id = b.message_key;
CREATE VIRTUAL TABLE messages_fts USING fts5(
    message_key UNINDEXED,
    subject,
    sender,
    snippet,
    text_body,
    content='message_texts',
    content_rowid='fts_rowid',
    tokenize='unicode61'
);
INSERT INTO messages_fts (messages_fts) VALUES ('rebuild');
CREATE TRIGGER message_bodies_delete BEFORE DELETE ON message_bodies BEGIN
    INSERT INTO messages_fts (messages_fts, rowid, message_key, subject, sender, snippet, text_body)
    SELECT 'delete', fts_rowid, message_key, subject, sender, snippet, text_body
    FROM message_texts WHERE fts_rowid = old.fts_rowid;
END;
)SQL" },
    // Bodies are kept compressed (see BodyCompression.h): the texts the index reads are those
    // stored before, so the index itself stays as it is. The table is written anew rather than
    // updated in place, which would leave its pages part empty where no compaction finds them; the
    // old table's pages are then free, and the file is made smaller afterwards.
    { 5, QT_TRANSLATE_NOOP("kaplo::MailDatabase", "Compressing the stored bodies"), R"SQL(
CREATE TABLE message_bodies_compressed (
    fts_rowid INTEGER PRIMARY KEY,
    message_key TEXT NOT NULL UNIQUE,
    text_body,
    html_body,
    raw_headers,
    html_text
);
INSERT INTO message_bodies_compressed (fts_rowid, message_key, text_body, html_body, raw_headers, html_text)
SELECT fts_rowid, message_key, stored_body(text_body), stored_body(html_body), stored_body(raw_headers),
       stored_body(html_text)
FROM message_bodies ORDER BY fts_rowid;
DROP VIEW message_texts;
DROP TABLE message_bodies;
ALTER TABLE message_bodies_compressed RENAME TO message_bodies;
CREATE VIEW message_texts AS
SELECT b.fts_rowid, b.message_key, m.subject, m.sender_display AS sender, m.snippet,
       COALESCE(body_text(b.text_body), body_text(b.html_text), '') AS text_body
FROM message_bodies b JOIN messages m ON m.id = b.message_key;
CREATE TRIGGER message_bodies_delete BEFORE DELETE ON message_bodies BEGIN
    INSERT INTO messages_fts (messages_fts, rowid, message_key, subject, sender, snippet, text_body)
    SELECT 'delete', fts_rowid, message_key, subject, sender, snippet, text_body
    FROM message_texts WHERE fts_rowid = old.fts_rowid;
END;
)SQL" },
    // A search asks which messages hold words starting with its pieces, never where in a message or
    // in which column they stand, and ranks nothing: the index keeps one entry per word and message
    // instead of every position, and no column sizes, which makes new mail cheaper to index and the
    // index a fraction of its size.
    { 6, QT_TRANSLATE_NOOP("kaplo::MailDatabase", "Making the full-text index smaller"), R"SQL(
DROP TABLE messages_fts;
CREATE VIRTUAL TABLE messages_fts USING fts5(
    message_key UNINDEXED,
    subject,
    sender,
    snippet,
    text_body,
    content='message_texts',
    content_rowid='fts_rowid',
    tokenize='unicode61',
    detail=none,
    columnsize=0
);
INSERT INTO messages_fts (messages_fts) VALUES ('rebuild');
)SQL" },
    // A draft keeps its attached files and inline images. Their bytes stand in rows of their own,
    // written when a file is added and never again while the draft's text changes.
    { 7, QT_TRANSLATE_NOOP("kaplo::MailDatabase", "Keeping the attachments of drafts"), R"SQL(
CREATE TABLE IF NOT EXISTS draft_attachments (
    draft_id TEXT NOT NULL REFERENCES compose_drafts(id) ON DELETE CASCADE,
    id TEXT NOT NULL,
    position INTEGER NOT NULL,
    filename TEXT NOT NULL,
    mime_type TEXT NOT NULL,
    content_id TEXT,
    data BLOB,
    PRIMARY KEY (draft_id, id)
);
)SQL" },
    // Words inside runs of Chinese, Japanese and Korean are found: the index reads such runs as their
    // pairs of characters (see FullTextTokenizer_p.h) and holds every other word as before.
    { 8, QT_TRANSLATE_NOOP("kaplo::MailDatabase", "Indexing Chinese, Japanese and Korean words"), R"SQL(
DROP TABLE messages_fts;
CREATE VIRTUAL TABLE messages_fts USING fts5(
    message_key UNINDEXED,
    subject,
    sender,
    snippet,
    text_body,
    content='message_texts',
    content_rowid='fts_rowid',
    tokenize='unicode61_pairs',
    detail=none,
    columnsize=0
);
INSERT INTO messages_fts (messages_fts) VALUES ('rebuild');
)SQL" },
    // Conversations follow Message-ID, In-Reply-To and References instead of grouping every message
    // whose subject matched (see MailDatabaseThreads.cpp).
    { 9, QT_TRANSLATE_NOOP("kaplo::MailDatabase", "Linking conversations by their headers"), "",
        MailRows::relinkAllThreads },
    // Completing an address reads the people the user corresponds with from an index of their own,
    // kept as mail is stored, and filled here from the mail stored before.
    { 10, QT_TRANSLATE_NOOP("kaplo::MailDatabase", "Indexing the people you correspond with"), "",
        fillCorrespondents },
    // Where each message moved to the trash came from, for its Restore: the server keeps no such
    // record. A copy is found by its UID in the trash folder, or by its Message-ID where the server
    // did not name the UID.
    { 11, QT_TRANSLATE_NOOP("kaplo::MailDatabase", "Remembering where deleted mail came from"), R"SQL(
CREATE TABLE IF NOT EXISTS trash_origins (
    account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    trash_folder TEXT NOT NULL,
    trash_uid INTEGER,
    message_id TEXT,
    original_folder TEXT NOT NULL,
    trashed_at REAL NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_trash_origins ON trash_origins(account_id, trash_folder);
)SQL" },
    // New mail is stored and shown before the full-text index takes its words, which is most of the
    // cost of storing it: each stored message the index does not hold yet is listed here, in the
    // transaction that stores it, and indexed behind the store (see indexPendingText()). A listed
    // message has nothing in the index, so deleting it takes nothing out.
    { 12, QT_TRANSLATE_NOOP("kaplo::MailDatabase", "Indexing new mail in the background"), R"SQL(
CREATE TABLE IF NOT EXISTS fulltext_pending (fts_rowid INTEGER PRIMARY KEY);
DROP TRIGGER IF EXISTS message_bodies_delete;
CREATE TRIGGER message_bodies_delete BEFORE DELETE ON message_bodies BEGIN
    INSERT INTO messages_fts (messages_fts, rowid, message_key, subject, sender, snippet, text_body)
    SELECT 'delete', fts_rowid, message_key, subject, sender, snippet, text_body
    FROM message_texts WHERE fts_rowid = old.fts_rowid
      AND NOT EXISTS (SELECT 1 FROM fulltext_pending WHERE fts_rowid = old.fts_rowid);
    DELETE FROM fulltext_pending WHERE fts_rowid = old.fts_rowid;
END;
)SQL" },
    // The Filing Cabinet holds what the user or a rule filed, and no longer every message seen in
    // another folder than the inbox or found by a search of the server (see UnfiledMail_p.h).
    { 13, QT_TRANSLATE_NOOP("kaplo::MailDatabase", "Giving back mail nobody filed"), "", returnUnfiledMail },
    // A move to another folder keeps the message's workflow row beside its Message-ID before the
    // command goes out, so that a move whose answer never came (or whose program was killed) gives
    // the row to the message that the target folder's next sync finds (see MailDatabaseMoves.cpp).
    // Workflow rows carried over from a damaged cache wait for their messages: until then they are
    // not counted, and they go when their folder's sync finds the message gone from the server.
    { 14, QT_TRANSLATE_NOOP("kaplo::MailDatabase", "Keeping the trays of moved and restored mail"), R"SQL(
CREATE TABLE IF NOT EXISTS moves_in_flight (
    source_key TEXT NOT NULL,
    account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    header_message_id TEXT NOT NULL,
    target_folder TEXT NOT NULL,
    started_at REAL NOT NULL,
    desk_id TEXT NOT NULL,
    environment TEXT NOT NULL,
    tray_id TEXT,
    status TEXT NOT NULL,
    workspace_id TEXT,
    visibility TEXT NOT NULL,
    responsibility TEXT NOT NULL,
    assigned_member_id TEXT,
    assignee_name TEXT,
    reminder_date REAL,
    status_note TEXT,
    extracted_amount TEXT,
    extracted_reference TEXT,
    event_date REAL,
    updated_at REAL NOT NULL,
    PRIMARY KEY (source_key, target_folder)
);
CREATE INDEX IF NOT EXISTS idx_moves_in_flight_target ON moves_in_flight(account_id, target_folder);
CREATE TABLE IF NOT EXISTS workflows_awaiting_messages (message_id TEXT PRIMARY KEY);
)SQL" },
    // No query looks a message up by the message it answers: its index only made storing mail dearer.
    { 15, QT_TRANSLATE_NOOP("kaplo::MailDatabase", "Storing new mail faster"), R"SQL(
DROP INDEX IF EXISTS idx_messages_in_reply_to;
)SQL" },
    // A change to a shared record is kept until the team server acknowledges it (see
    // MailDatabaseTeamOutbox.cpp), and the records the team handed to this computer are known, so that
    // they go when the team's access ends.
    { 16, QT_TRANSLATE_NOOP("kaplo::MailDatabase", "Keeping team changes until the team server has them"),
        R"SQL(
CREATE TABLE IF NOT EXISTS team_outbox (
    sequence INTEGER PRIMARY KEY AUTOINCREMENT,
    kind TEXT NOT NULL,
    record_id TEXT NOT NULL,
    record_json TEXT,
    previous_json TEXT,
    server_url TEXT NOT NULL,
    user_id TEXT NOT NULL,
    created_at REAL NOT NULL,
    attempts INTEGER NOT NULL DEFAULT 0,
    last_error TEXT
);
CREATE TABLE IF NOT EXISTS team_handed_records (
    kind TEXT NOT NULL,
    record_id TEXT NOT NULL,
    PRIMARY KEY (kind, record_id)
) WITHOUT ROWID;
)SQL" },
};

// The dashboard's counts, kept by triggers on every change of a workflow row so that counting a
// desk does not read all its items. Absent workspaces and trays are keyed as '' and present ones as
// '=' followed by the identifier, so that no identifier can pass for an absent one.
constexpr const char* correspondenceCountsSQL = R"SQL(
CREATE TABLE correspondence_counts (
    desk_id TEXT NOT NULL,
    environment TEXT NOT NULL,
    workspace_key TEXT NOT NULL,
    tray_key TEXT NOT NULL,
    status TEXT NOT NULL,
    item_count INTEGER NOT NULL,
    PRIMARY KEY (desk_id, environment, workspace_key, tray_key, status)
) WITHOUT ROWID;
INSERT INTO correspondence_counts
SELECT desk_id, environment, IFNULL('=' || workspace_id, ''), IFNULL('=' || tray_id, ''), status, COUNT(*)
FROM correspondence_meta GROUP BY 1, 2, 3, 4, 5;
CREATE TRIGGER correspondence_counts_insert AFTER INSERT ON correspondence_meta BEGIN
    INSERT INTO correspondence_counts VALUES (new.desk_id, new.environment, IFNULL('=' || new.workspace_id, ''),
                                              IFNULL('=' || new.tray_id, ''), new.status, 1)
    ON CONFLICT (desk_id, environment, workspace_key, tray_key, status) DO UPDATE SET item_count = item_count + 1;
END;
CREATE TRIGGER correspondence_counts_delete AFTER DELETE ON correspondence_meta BEGIN
    UPDATE correspondence_counts SET item_count = item_count - 1
    WHERE desk_id = old.desk_id AND environment = old.environment
      AND workspace_key = IFNULL('=' || old.workspace_id, '') AND tray_key = IFNULL('=' || old.tray_id, '')
      AND status = old.status;
END;
CREATE TRIGGER correspondence_counts_update
AFTER UPDATE OF desk_id, environment, workspace_id, tray_id, status ON correspondence_meta BEGIN
    UPDATE correspondence_counts SET item_count = item_count - 1
    WHERE desk_id = old.desk_id AND environment = old.environment
      AND workspace_key = IFNULL('=' || old.workspace_id, '') AND tray_key = IFNULL('=' || old.tray_id, '')
      AND status = old.status;
    INSERT INTO correspondence_counts VALUES (new.desk_id, new.environment, IFNULL('=' || new.workspace_id, ''),
                                              IFNULL('=' || new.tray_id, ''), new.status, 1)
    ON CONFLICT (desk_id, environment, workspace_key, tray_key, status) DO UPDATE SET item_count = item_count + 1;
END;
)SQL";

// Whether some message has no workflow row: a walk over the messages' keys that stops at the first,
// where the backfill below reads every message.
constexpr const char* anyMessageWithoutWorkflowSQL = R"SQL(
SELECT EXISTS (
    SELECT 1 FROM messages LEFT JOIN correspondence_meta ON correspondence_meta.message_id = messages.id
    WHERE correspondence_meta.message_id IS NULL
);
)SQL";

constexpr const char* backfillWorkflowsSQL = R"SQL(
INSERT OR IGNORE INTO correspondence_meta (
    message_id, desk_id, environment, tray_id, status, visibility, responsibility, updated_at
)
SELECT id, 'default', 'reception', NULL, 'action_required', 'private', 'unassigned', date
FROM messages;
)SQL";

bool hasColumn(SQLiteConnection& connection, const char* table, const char* column)
{
    try {
        Statement info = connection.prepare(QByteArray("PRAGMA table_info(") + table + ");");
        while (info.step()) {
            if (info.text(1) == QLatin1String(column))
                return true;
        }
    } catch (const MailDatabaseError&) {
        // An unreadable table description means the column has to be added; the ALTER reports
        // whatever is really wrong.
    }
    return false;
}

void addColumnIfMissing(SQLiteConnection& connection, const ColumnMigration& migration)
{
    if (hasColumn(connection, migration.table, migration.column))
        return;
    const QByteArray alter = QByteArray("ALTER TABLE ") + migration.table + " ADD COLUMN " + migration.column
        + ' ' + migration.definition + ';';
    connection.exec(alter.constData());
}

void migrateColumnsIfNeeded(SQLiteConnection& connection)
{
    for (const ColumnMigration& migration : columnMigrations)
        addColumnIfMissing(connection, migration);
    connection.exec(
        "CREATE INDEX IF NOT EXISTS idx_messages_thread ON messages(account_id, thread_id, date ASC);");
    connection.exec(lookupIndexesSQL);
}

// Tables that are filled from the rows already stored when they are first made; doing it in one
// transaction means a file never holds the table half filled.
void createDerivedTableIfNeeded(SQLiteConnection& connection, const QString& table, const char* script)
{
    if (connection.tableExists(table))
        return;
    WriteTransaction transaction(connection);
    connection.exec(script);
    transaction.commit();
}

// The cache holds mail bodies, drafts and the outbox: the folder it creates is its owner's alone.
// Missing folders above it are made as usual. Throws std::filesystem::filesystem_error.
void createPrivateFolder(const QString& folder)
{
    const std::filesystem::path path(QFile::encodeName(folder).toStdString());
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::filesystem::filesystem_error(
            "cannot create the cache folder", path, std::error_code(errno, std::generic_category()));
    if (!std::filesystem::is_directory(path))
        throw std::filesystem::filesystem_error(
            "cannot create the cache folder", path, std::make_error_code(std::errc::not_a_directory));
}

// A file written by an older build may be readable by others: it and its companions become private.
void makeFilesPrivate(const QString& databasePath)
{
    for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") })
        ::chmod(QFile::encodeName(databasePath + suffix).constData(), 0600);
}

// The version of the cache's layout, kept in the file's user_version. A file of a newer version is
// refused before anything in it changes: this build would not know how to keep what it added.
constexpr qint64 schemaVersion = std::end(schemaUpgrades)[-1].version;

// From this version on, the full-text keys are the rowids of the bodies table.
constexpr qint64 bodiesApartVersion = 4;

QString compactCopyPath(const QString& databasePath)
{
    return databasePath + QStringLiteral(".compact");
}

// An upgrade that drops copies leaves their pages free inside the file: SQLite reuses them for new
// mail but never hands them back to the disk. When at least a quarter of the file (and 4 MB) is
// free and its disk holds a compact copy and the log of writing it back (with 64 MB to spare), the
// file is rewritten without them, in one transaction; otherwise the log says how the space is
// regained. The copy lies beside the file and goes once written back.
void compactIfWorthwhile(
    SQLiteConnection& connection, const QString& databasePath, const FreeDiskSpace& freeDiskSpace)
{
    constexpr qint64 megabyte = 1024 * 1024;
    const qint64 pageSize = connection.scalarInt("PRAGMA page_size;");
    const qint64 fileBytes = connection.scalarInt("PRAGMA page_count;") * pageSize;
    const qint64 freeBytes = connection.scalarInt("PRAGMA freelist_count;") * pageSize;
    if (freeBytes < 4 * megabyte || freeBytes * 4 < fileBytes)
        return;
    const qint64 neededBytes = 2 * (fileBytes - freeBytes) + 64 * megabyte;
    if (freeDiskSpace(QFileInfo(databasePath).absolutePath()).value_or(0) < neededBytes) {
        qCInfo(logCache,
            "The mail cache keeps %lld MB free inside its file after the update: new mail fills that "
            "space before the file grows again. Making the file smaller needs %lld MB free on its disk.",
            freeBytes / megabyte, neededBytes / megabyte);
        return;
    }
    const QString copyPath = compactCopyPath(databasePath);
    createPrivateFileIfMissing(copyPath);
    try {
        connection.prepare("VACUUM INTO ?;").bindAll(copyPath).execute();
        connection.copyFrom(copyPath);
        connection.exec("PRAGMA wal_checkpoint(TRUNCATE);");
    } catch (const MailDatabaseError& error) {
        qCWarning(logCache, "The mail cache could not be made smaller: %s", qUtf8Printable(error.detail()));
    }
    QFile::remove(copyPath);
}

void refuseNewerSchema(SQLiteConnection& connection)
{
    const qint64 fileVersion = connection.scalarInt("PRAGMA user_version;");
    if (fileVersion > schemaVersion)
        throw MailDatabaseError(MailDatabaseError::Code::openFailed,
            QStringLiteral("it was written by a newer version of Fennowick (cache version %1; this version "
                           "reads up to %2)")
                .arg(fileVersion)
                .arg(schemaVersion));
}

// No file, or a file without a byte in it or its log: what SQLite makes of a path it never wrote.
bool isEmptyCache(const QString& databasePath)
{
    return QFileInfo(databasePath).size() == 0
        && QFileInfo(databasePath + QStringLiteral("-wal")).size() == 0;
}

// Written by a clean close with the size of the file it closed, and taken away by the next open.
QString closedMarkPath(const QString& databasePath)
{
    return databasePath + QStringLiteral("-closed");
}

// The size a clean close left the file at, or none when the last session did not close it (or
// nothing of this version opened it before).
std::optional<qint64> sizeAtLastClose(const QString& databasePath)
{
    QFile mark(closedMarkPath(databasePath));
    bool read = false;
    const qint64 size = mark.open(QIODevice::ReadOnly) ? mark.readAll().trimmed().toLongLong(&read) : 0;
    return read ? std::optional(size) : std::nullopt;
}

// The last session did not close the file, or the file is not the size it closed it at: something
// else has written it since. SQLite also leaves its log with something in it after a session that
// ended without closing it. (A read-only connection that closes last leaves it empty.)
bool isFullCheckDue(const QString& databasePath)
{
    constexpr qint64 week = 7 * 24 * 3600;
    const QFileInfo checked(checkedMarkPath(databasePath));
    return sizeAtLastClose(databasePath) != QFileInfo(databasePath).size()
        || QFileInfo(databasePath + QStringLiteral("-wal")).size() > 0 || !checked.exists()
        || checked.lastModified().secsTo(QDateTime::currentDateTime()) >= week;
}

}  // namespace

std::optional<qint64> fileSystemFreeSpace(const QString& folder)
{
    struct statvfs disk { };
    if (::statvfs(QFile::encodeName(folder).constData(), &disk) != 0)
        return std::nullopt;
    return static_cast<qint64>(disk.f_bavail) * static_cast<qint64>(disk.f_frsize);
}

void MailDatabase::checkWholeFile(const QString& databasePath, std::stop_token stop)
{
    const std::unique_ptr<SQLiteConnection> connection
        = SQLiteConnection::open(databasePath, {}, SQLiteConnection::Access::readOnly);
    const std::stop_callback interrupt(stop, [&connection] { connection->interrupt(); });
    connection->exec("PRAGMA cell_size_check = ON;");
    Statement check = connection->prepare("PRAGMA integrity_check(1);");
    const QString result = check.step() ? check.text(0, QString()) : QString();
    if (result != QLatin1String("ok")) {
        markDamaged(databasePath);
        throw MailDatabaseError(MailDatabaseError::Code::damaged, result);
    }
    QFile checked(checkedMarkPath(databasePath));
    if (checked.open(QIODevice::WriteOnly))
        checked.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
}

MailDatabaseError::MailDatabaseError(Code code, QString detail, std::optional<qint64> freeBytes)
    : code_(code)
    , detail_(std::move(detail))
    , freeBytes_(freeBytes)
{
}

QString MailDatabaseError::userMessage() const
{
    switch (code_) {
    case Code::openFailed:
        return QCoreApplication::translate("kaplo::MailDatabaseError", "Failed to open mail cache: %1")
            .arg(detail_);
    case Code::prepareFailed:
        return QCoreApplication::translate("kaplo::MailDatabaseError", "Database prepare error: %1")
            .arg(detail_);
    case Code::stepFailed:
        return QCoreApplication::translate("kaplo::MailDatabaseError", "Database write error: %1")
            .arg(detail_);
    case Code::readFailed:
        return QCoreApplication::translate("kaplo::MailDatabaseError", "Database read error: %1")
            .arg(detail_);
    case Code::diskFull:
        if (!freeBytes_)
            return QCoreApplication::translate("kaplo::MailDatabaseError",
                "The disk holding the mail cache is full. Make room on it, then try again.");
        return QCoreApplication::translate("kaplo::MailDatabaseError",
            "The disk holding the mail cache is full (%1 free). Make room on it, then try again.")
            .arg(QLocale::c().formattedDataSize(*freeBytes_, 1, QLocale::DataSizeTraditionalFormat));
    case Code::damaged:
        return QCoreApplication::translate("kaplo::MailDatabaseError",
            "The mail cache is damaged (%1). Quit Fennowick and start it again: it keeps the "
            "damaged file aside, starts a new cache with your accounts, desks, drafts and "
            "Outbox, and syncs your mail again from the servers.")
            .arg(detail_);
    }
    Q_UNREACHABLE();
}

QString CacheRebuild::userMessage() const
{
    QString message;
    switch (reason) {
    case Reason::missing:
        if (!fromCopy)
            return QCoreApplication::translate("kaplo::MailDatabaseError",
                "The mail cache was missing or empty, so Fennowick started a new one. Accounts, "
                "desks, drafts and the Outbox kept in it are gone: add your accounts again in "
                "Settings, and your mail syncs again from the servers.");
        message = QCoreApplication::translate("kaplo::MailDatabaseError",
            "The mail cache was missing or empty, so Fennowick started a new one from the copy of "
            "your accounts, desks, drafts and Outbox kept beside it; your mail syncs again from the "
            "servers.");
        break;
    case Reason::damaged:
        message = QCoreApplication::translate("kaplo::MailDatabaseError",
            "The mail cache was damaged. Fennowick kept it as “%1” and "
            "started a new one; your mail syncs again from the servers.")
                      .arg(QFileInfo(keptPath).fileName());
        break;
    }
    if (lost.isEmpty() && pieced.isEmpty() && droppedItems == 0)
        return message
            + QCoreApplication::translate(
                "kaplo::MailDatabaseError", " Everything kept only on this computer was carried over.");
    if (!pieced.isEmpty())
        message += QCoreApplication::translate("kaplo::MailDatabaseError",
            " These were pieced together from what was left of it and may miss "
            "entries: %1.")
                       .arg(pieced.join(QStringLiteral(", ")));
    if (!lost.isEmpty())
        message += QCoreApplication::translate(
            "kaplo::MailDatabaseError", " These could not be read back from it: %1.")
                       .arg(lost.join(QStringLiteral(", ")));
    if (droppedItems == 1)
        message += QCoreApplication::translate("kaplo::MailDatabaseError",
            " One message lay on a desk, tray or workspace, or with a member, that "
            "could not be read back: it returns to Reception.");
    else if (droppedItems > 1)
        message += QCoreApplication::translate("kaplo::MailDatabaseError",
            " %1 messages lay on desks, trays or workspaces, or with members, that "
            "could not be read back: they return to Reception.")
                       .arg(droppedItems);
    return message;
}

MailDatabase::MailDatabase(const QString& databasePath, MailDatabaseOptions options)
    : databasePath_(databasePath)
{
    if (!options.freeDiskSpace)
        options.freeDiskSpace = fileSystemFreeSpace;
    try {
        openAndMigrate(databasePath, options);
    } catch (const MailDatabaseError& error) {
        qCCritical(logCache).noquote()
            << "The mail cache at" << databasePath << "could not be opened:" << error.detail();
        throw;
    }
    indexer_ = std::jthread([this](std::stop_token stop) { runIndexer(std::move(stop)); });
    // Mail that a session ended abruptly left unindexed.
    if (connection_->scalarInt("SELECT EXISTS (SELECT 1 FROM fulltext_pending);") != 0)
        notePendingText();
    qCDebug(logCache) << "Opened the mail cache at" << databasePath;
}

// The indexing thread ends before the connection closes, and the file has its final size once it has.
MailDatabase::~MailDatabase()
{
    indexer_.request_stop();
    if (indexer_.joinable())
        indexer_.join();
    connection_.reset();
    createPrivateFileIfMissing(closedMarkPath(databasePath_));
    QFile mark(closedMarkPath(databasePath_));
    if (mark.open(QIODevice::WriteOnly))
        mark.write(QByteArray::number(QFileInfo(databasePath_).size()));
}

// A damaged file, found now or marked so while it was in use, is set aside and rebuilt; every other
// failure ends the open.
void MailDatabase::openAndMigrate(const QString& databasePath, const MailDatabaseOptions& options)
{
    createPrivateFolder(QFileInfo(databasePath).absolutePath());
    const bool emptyCache = isEmptyCache(databasePath);
    fullCheckDue_ = !emptyCache && isFullCheckDue(databasePath);
    QFile::remove(closedMarkPath(databasePath));
    createPrivateFileIfMissing(databasePath);
    // A compact copy that an interrupted upgrade left behind is never used, but the file is still
    // to be made smaller.
    compactionCutOff_ = QFile::remove(compactCopyPath(databasePath));
    if (QFileInfo::exists(damageMarkPath(databasePath))) {
        rebuildFrom(setDamagedFileAside(databasePath), databasePath, options);
        return;
    }
    try {
        openConnection(databasePath, options);
    } catch (const MailDatabaseError& error) {
        if (error.code() != MailDatabaseError::Code::damaged)
            throw;
        connection_.reset();
        rebuildFrom(setDamagedFileAside(databasePath), databasePath, options);
        return;
    }
    if (emptyCache && QFileInfo::exists(localCopyPath(databasePath)))
        restoreFromCopy(databasePath, options.observer);
    else if (emptyCache && options.setUpBefore)
        rebuild_ = CacheRebuild { CacheRebuild::Reason::missing };
    keepLocalDataApart(databasePath);
}

// Every failure but a full disk and a damaged file reads as one: the cache could not be opened.
void MailDatabase::openConnection(const QString& databasePath, const MailDatabaseOptions& options)
{
    try {
        connection_ = SQLiteConnection::open(databasePath, options.freeDiskSpace);
        refuseNewerSchema(*connection_);
        makeFilesPrivate(databasePath);
        migrate(databasePath, options);
    } catch (const MailDatabaseError& error) {
        switch (error.code()) {
        case MailDatabaseError::Code::openFailed:
        case MailDatabaseError::Code::diskFull:
        case MailDatabaseError::Code::damaged:
            throw;
        case MailDatabaseError::Code::prepareFailed:
        case MailDatabaseError::Code::stepFailed:
        case MailDatabaseError::Code::readFailed:
            throw MailDatabaseError(MailDatabaseError::Code::openFailed, error.detail());
        }
    }
}

void MailDatabase::migrate(const QString& databasePath, const MailDatabaseOptions& options)
{
    SQLiteConnection& connection = *connection_;
    connection.exec("PRAGMA journal_mode = WAL;\nPRAGMA synchronous = NORMAL;\nPRAGMA foreign_keys = ON;");
    // A page cache of 16 MB: the system's file cache holds the rest of the file as well, and a larger
    // one only grew with the file (a first sync of 20,000 messages kept all its 55 MB) without storing,
    // listing or searching faster, measured beside it at 100,000 messages. Search hits are kept in
    // memory.
    connection.exec("PRAGMA cache_size = -16384;\nPRAGMA temp_store = MEMORY;");
    // A page whose cells overlap or run past its end reads as damaged instead of giving wrong rows,
    // for a few percent more time per page read.
    connection.exec("PRAGMA cell_size_check = ON;");
    // Index and full-text pages are written again by batch after batch: checkpointing after about
    // 8 MB of log instead of 4 MB copies each of them into the file, and syncs both files, less
    // often, while the log stays small beside a nearly full disk. The log keeps the file consistent
    // whatever happens; only a power loss can take back the commits made since the last checkpoint.
    // A log that grew past that (a large upgrade or batch, a checkpoint held off by a reader) is cut
    // back to it once checkpointed, so that it never keeps a disk full.
    connection.exec("PRAGMA wal_autocheckpoint = 2000;\nPRAGMA journal_size_limit = 8388608;");
    connection.exec(schemaSQL);
    checkLocalData(connection);
    migrateColumnsIfNeeded(connection);
    if (connection.scalarInt("PRAGMA user_version;") < bodiesApartVersion)
        createDerivedTableIfNeeded(connection, QStringLiteral("messages_fts_keys"), fullTextKeysSQL);
    createDerivedTableIfNeeded(connection, QStringLiteral("correspondence_counts"), correspondenceCountsSQL);
    seedDefaultsIfNeeded();
    upgradeSchema(databasePath, options);
    // Every batch of new mail adds a full-text segment. Merging eight segments of a level instead of
    // four rewrites each indexed word less often, which makes new mail cheaper to store, while a
    // search still reads few segments.
    connection.exec("INSERT INTO messages_fts (messages_fts, rank) VALUES ('automerge', 8);");
    // The full-text hits of the current search, private to this connection.
    connection.exec("CREATE TEMP TABLE IF NOT EXISTS search_hits (fts_rowid INTEGER PRIMARY KEY);");
    // The workflow rows of the batch being stored, written to the cache in one statement at its end
    // (see writeMessages()), private to this connection.
    connection.exec(R"SQL(
CREATE TEMP TABLE IF NOT EXISTS workflows_to_write (
    message_id, desk_id, environment, tray_id, status, workspace_id, visibility, responsibility,
    assigned_member_id, assignee_name, reminder_date, status_note, extracted_amount, extracted_reference,
    event_date, updated_at
);)SQL");
    // The words of the full-text index with the number of messages that hold each, which tells a
    // search of common words from one of rare words.
    connection.exec("CREATE VIRTUAL TABLE IF NOT EXISTS temp.messages_fts_vocab USING fts5vocab(main, "
                    "messages_fts, 'row');");
}

// An upgrade of a large cache can take a while: the observer hears which change runs and for how
// long. Making the file smaller is its last step, and is taken again when a kill cut it off. Its sorts and
// temporary tables go to temporary files meanwhile, not into memory as in everyday use: an index built over
// every message, or the compact copy's indexes, would otherwise hold the whole of what they sort.
void MailDatabase::upgradeSchema(const QString& databasePath, const MailDatabaseOptions& options)
{
    SQLiteConnection& connection = *connection_;
    const qint64 fileVersion = connection.scalarInt("PRAGMA user_version;");
    QList<const SchemaUpgrade*> pending;
    for (const SchemaUpgrade& upgrade : schemaUpgrades) {
        if (upgrade.version > fileVersion)
            pending.append(&upgrade);
    }
    if (pending.isEmpty() && !compactionCutOff_)
        return;
    // A new file, or one without mail, takes every change at once: nothing worth showing.
    static const CacheUpgradeObserver unheard;
    const bool withoutMail = connection.scalarInt("SELECT NOT EXISTS (SELECT 1 FROM messages);") != 0;
    // Only a cache written before workflow rows existed lacks some, and such a file is of an older
    // version. The check walks every message (seconds on a million), so a file of this version, whose
    // messages were all stored with their workflow rows, opens without it. Where rows are missing it
    // stops at the first, and filling them in is a step of its own: on a large cache it takes as long
    // as an upgrade.
    const bool withoutWorkflows
        = !pending.isEmpty() && connection.scalarInt(anyMessageWithoutWorkflowSQL) != 0;
    connection.exec("PRAGMA temp_store = FILE;");
    CacheOpenProgress progress(connection, withoutMail ? unheard : options.observer,
        static_cast<int>(pending.size()) + (withoutWorkflows ? 2 : 1));
    if (withoutWorkflows) {
        progress.begin(QT_TRANSLATE_NOOP("kaplo::MailDatabase", "Putting mail without a place in Reception"));
        connection.exec(backfillWorkflowsSQL);
    }
    for (const SchemaUpgrade* upgrade : std::as_const(pending)) {
        progress.begin(upgrade->description);
        WriteTransaction transaction(connection);
        connection.exec(upgrade->sql);
        if (upgrade->change)
            upgrade->change(connection);
        connection.exec(
            QByteArray("PRAGMA user_version = " + QByteArray::number(upgrade->version) + ";").constData());
        transaction.commit();
    }
    progress.begin(QT_TRANSLATE_NOOP("kaplo::MailDatabase", "Making the file smaller"));
    // The log of the upgrade holds every page it wrote; it goes back to its usual size.
    connection.exec("PRAGMA wal_checkpoint(TRUNCATE);");
    compactIfWorthwhile(connection, databasePath, options.freeDiskSpace);
    connection.exec("PRAGMA temp_store = MEMORY;");
    progress.finish();
}

// Seeding never fails the open: a count that cannot be read counts as zero, and an insert that
// cannot run is skipped.
void MailDatabase::seedDefaultsIfNeeded()
{
    SQLiteConnection& connection = *connection_;
    const auto countOrZero = [&connection](const char* sql) {
        try {
            return connection.scalarInt(sql);
        } catch (const MailDatabaseError&) {
            return qint64 { 0 };
        }
    };
    const auto insertIgnoringFailure = [&connection](const char* sql, const auto&... values) {
        try {
            connection.prepare(sql).bindAll(values...).execute();
        } catch (const MailDatabaseError&) {
        }
    };

    if (countOrZero("SELECT COUNT(*) FROM desks;") == 0) {
        const Desk& desk = Desk::defaultDesk();
        insertIgnoringFailure(
            "INSERT OR IGNORE INTO desks (id, name, icon_name, color_hex, is_shared, sort_order) "
            "VALUES (?, ?, ?, ?, ?, ?);",
            desk.id, desk.name, desk.iconName, desk.colorHex, desk.isShared, desk.sortOrder);
        const DeskMember user = usersStartingRow(desk.id);
        insertIgnoringFailure(
            "INSERT OR IGNORE INTO desk_members (id, desk_id, name, email, is_current_user) "
            "VALUES (?, ?, ?, ?, 1);",
            user.id, user.deskID, user.name, user.email);
    }
    if (countOrZero("SELECT COUNT(*) FROM workspaces;") == 0) {
        for (const BusinessWorkspace& workspace : BusinessWorkspace::defaults())
            insertIgnoringFailure(
                "INSERT OR IGNORE INTO workspaces (id, name, color_hex, icon_name, sort_order) "
                "VALUES (?, ?, ?, ?, ?);",
                workspace.id, workspace.name, workspace.colorHex, workspace.iconName, workspace.sortOrder);
    }
    if (countOrZero("SELECT COUNT(*) FROM trays WHERE desk_id = 'default';") == 0) {
        for (const DeskTray& tray : DeskTray::defaults())
            insertIgnoringFailure(
                "INSERT OR IGNORE INTO trays (id, desk_id, name, icon_name, color_hex, kind, "
                "sort_order, is_system) VALUES (?, ?, ?, ?, ?, ?, ?, ?);",
                tray.id, tray.deskID, tray.name, tray.iconName, tray.colorHex, toString(tray.kind),
                tray.sortOrder, true);
    }
}

QString MailDatabase::defaultDatabasePath()
{
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString newFolder = dataFolder + QStringLiteral("/Fennowick");
    const QString newPath = newFolder + QStringLiteral("/fennowick.sqlite");
    const QString oldPath = dataFolder + QStringLiteral("/Kaplo/kaplo.sqlite");

    if (!QFileInfo::exists(newPath) && QFileInfo::exists(oldPath)) {
        try {
            createPrivateFolder(newFolder);
        } catch (const std::filesystem::filesystem_error&) {
            // The copies below fail too, and the open reports the folder it cannot make.
        }
        for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") }) {
            if (QFileInfo::exists(oldPath + suffix))
                QFile::copy(oldPath + suffix, newPath + suffix);
        }
    }
    return newPath;
}

MailRecovery MailDatabaseError::recovery() const
{
    return MailRecovery::final;
}

}  // namespace kaplo
