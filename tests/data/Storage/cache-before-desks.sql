-- A cache written by an early version: accounts without SMTP, sign-in, desk or visibility columns,
-- trays without a desk, messages without threading columns, triage rows without desk, visibility or
-- assignee, one message without a triage row, and a full-text table keyed only by its unindexed
-- message_key column (with a stale duplicate row for one message).
PRAGMA foreign_keys = ON;
CREATE TABLE accounts (
    id TEXT PRIMARY KEY,
    display_name TEXT NOT NULL,
    email_address TEXT NOT NULL,
    host TEXT NOT NULL,
    port INTEGER NOT NULL,
    security TEXT NOT NULL,
    username TEXT NOT NULL,
    created_at REAL NOT NULL
);
CREATE TABLE folders (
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
CREATE TABLE messages (
    id TEXT PRIMARY KEY,
    account_id TEXT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE,
    folder_name TEXT NOT NULL,
    uid INTEGER NOT NULL,
    message_id TEXT,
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
CREATE TABLE trays (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    icon_name TEXT NOT NULL,
    color_hex TEXT NOT NULL,
    kind TEXT NOT NULL,
    sort_order INTEGER NOT NULL DEFAULT 0,
    is_system INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE correspondence_meta (
    message_id TEXT PRIMARY KEY REFERENCES messages(id) ON DELETE CASCADE,
    environment TEXT NOT NULL DEFAULT 'reception',
    tray_id TEXT,
    status TEXT NOT NULL DEFAULT 'action_required',
    workspace_id TEXT,
    responsibility TEXT NOT NULL DEFAULT 'unassigned',
    assignee_name TEXT,
    reminder_date REAL,
    status_note TEXT,
    extracted_amount TEXT,
    extracted_reference TEXT,
    event_date REAL,
    updated_at REAL NOT NULL DEFAULT 0
);
CREATE VIRTUAL TABLE messages_fts USING fts5(
    message_key UNINDEXED, subject, sender, snippet, text_body, tokenize='unicode61'
);

INSERT INTO accounts VALUES
    ('6F9619FF-8B86-D011-B42D-00C04FC964FF', 'Work', 'ann@example.com', 'imap.example.com', 993,
     'TLS / SSL', 'ann', 1700000000);
INSERT INTO trays VALUES ('in_tray', 'In Tray', 'tray.full', '#2563EB', 'general', 0, 1);
INSERT INTO messages (id, account_id, folder_name, uid, message_id, subject, sender_display, from_json,
                      to_json, cc_json, date, snippet, flags_json)
VALUES
    ('6F9619FF-8B86-D011-B42D-00C04FC964FF::INBOX::1', '6F9619FF-8B86-D011-B42D-00C04FC964FF', 'INBOX', 1,
     '<a@example.com>', 'Invoice 42', 'Bob <bob@example.com>', '[]', '[]', '[]', 1700000100,
     'Please pay invoice 42', '[]'),
    ('6F9619FF-8B86-D011-B42D-00C04FC964FF::INBOX::2', '6F9619FF-8B86-D011-B42D-00C04FC964FF', 'INBOX', 2,
     '<b@example.com>', 'Holiday plans', 'Cy <cy@example.com>', '[]', '[]', '[]', 1700000200,
     'Booking for the summer', '[]');
INSERT INTO correspondence_meta (message_id, environment, tray_id, status, updated_at)
VALUES ('6F9619FF-8B86-D011-B42D-00C04FC964FF::INBOX::1', 'desk', 'in_tray', 'waiting_on', 1700000150);
INSERT INTO messages_fts (message_key, subject, sender, snippet, text_body) VALUES
    ('6F9619FF-8B86-D011-B42D-00C04FC964FF::INBOX::1', 'Invoice 41', 'Bob', 'stale row', ''),
    ('6F9619FF-8B86-D011-B42D-00C04FC964FF::INBOX::1', 'Invoice 42', 'Bob <bob@example.com>',
     'Please pay invoice 42', ''),
    ('6F9619FF-8B86-D011-B42D-00C04FC964FF::INBOX::2', 'Holiday plans', 'Cy <cy@example.com>',
     'Booking for the summer', '');
