// The full-text index behind the store: stored messages wait in fulltext_pending until a thread of the
// cache, on the cache's one connection, indexes them in transactions of their own, from the texts the
// store kept in memory where it has them.

#include "Storage/MailDatabase.h"

#include "Models/Logging.h"
#include "Storage/SQLiteConnection_p.h"

namespace kaplo {

namespace {

using Clock = std::chrono::steady_clock;

// The thread indexes once no mail was stored for this long: between the batches of a sync, or after
// a single new message.
constexpr auto idleDelay = std::chrono::milliseconds(100);
// While batches keep coming, it indexes anyway once the oldest pending message waited this long.
constexpr auto longestWait = std::chrono::milliseconds(1000);
// Messages indexed in one transaction: enough that a transaction's segment of the index is worth
// its write, few enough that a reader waits for one only briefly.
constexpr qint64 chunkSize = 2000;
// Between two chunks the lock is free this long, so that the lists and the store go on meanwhile.
constexpr auto pauseBetweenChunks = std::chrono::milliseconds(5);

// Indexes the pending messages up to `last` one by one, from texts read first: a message whose stored
// body cannot be read (SQLite found it damaged) is indexed by its subject, sender and snippet, so that
// one damaged body holds up neither the index nor any search. Reading fails before the index is
// written to, which the index could not take back alone.
void indexPendingOneByOne(SQLiteConnection& connection, qint64 last)
{
    QList<qint64> rows;
    {
        Statement pending
            = connection.prepare("SELECT fts_rowid FROM fulltext_pending WHERE fts_rowid <= ?;");
        pending.bindAll(last);
        while (pending.step())
            rows.append(pending.int64(0));
    }
    Statement insert = connection.prepare(R"SQL(
INSERT INTO messages_fts (rowid, message_key, subject, sender, snippet, text_body) VALUES (?, ?, ?, ?, ?, ?);)SQL");
    for (const qint64 row : std::as_const(rows)) {
        const auto read = [&](const char* sql) {
            Statement texts = connection.prepare(sql);
            texts.bindAll(row);
            if (!texts.step())
                return false;
            insert.bindAll(row, texts.text(0, QString()), texts.text(1, QString()), texts.text(2, QString()),
                texts.text(3, QString()), texts.text(4, QString()));
            return true;
        };
        bool found = false;
        try {
            found = read("SELECT message_key, subject, sender, snippet, text_body FROM message_texts "
                         "WHERE fts_rowid = ?;");
        } catch (const MailDatabaseError& error) {
            if (error.code() != MailDatabaseError::Code::readFailed)
                throw;
            found = read(
                "SELECT b.message_key, m.subject, m.sender_display, m.snippet, '' FROM message_bodies b "
                "JOIN messages m ON m.id = b.message_key WHERE b.fts_rowid = ?;");
        }
        if (found)
            insert.execute();
        insert.reset();
    }
}

}  // namespace

QList<std::pair<qint64, const IndexedTexts*>> MailDatabase::takeKeptTexts(qint64 last)
{
    QList<std::pair<qint64, const IndexedTexts*>> taken;
    if (keptTexts_.empty())
        return taken;
    SQLiteConnection& connection = *connection_;
    {
        // A kept text stands for its message while the message is still pending under the same key. The
        // pending list leads: it is short, the bodies are all the mail.
        Statement pending = connection.prepare(R"SQL(
SELECT p.fts_rowid, b.message_key FROM fulltext_pending p CROSS JOIN message_bodies b ON b.fts_rowid = p.fts_rowid
WHERE p.fts_rowid <= ?;)SQL");
        pending.bindAll(last);
        while (pending.step()) {
            const auto kept = keptTexts_.find(pending.int64(0));
            if (kept != keptTexts_.end() && pending.text(1) == kept->second.key)
                taken.append({ kept->first, &kept->second });
        }
    }
    Statement indexed = connection.prepare("DELETE FROM fulltext_pending WHERE fts_rowid = ?;");
    for (const auto& [rowid, texts] : std::as_const(taken)) {
        indexed.bindAll(rowid).execute();
        indexed.reset();
    }
    return taken;
}

bool MailDatabase::indexPendingChunk(qint64 limit)
{
    SQLiteConnection& connection = *connection_;
    const qint64 last = connection.scalarInt(
        "SELECT IFNULL(MAX(fts_rowid), 0) FROM (SELECT fts_rowid FROM fulltext_pending ORDER BY fts_rowid "
        "LIMIT "
        + QByteArray::number(limit) + ");");
    if (last == 0) {
        // Texts kept for messages deleted before they were indexed.
        keptTexts_.clear();
        keptTextsSize_ = 0;
        return false;
    }
    const auto indexUpTo = [&](bool oneByOne) {
        WriteTransaction transaction(connection);
        const QList<std::pair<qint64, const IndexedTexts*>> kept = takeKeptTexts(last);
        if (oneByOne)
            indexPendingOneByOne(connection, last);
        else
            connection
                .prepare(R"SQL(
INSERT INTO messages_fts (rowid, message_key, subject, sender, snippet, text_body)
SELECT fts_rowid, message_key, subject, sender, snippet, text_body FROM message_texts
WHERE fts_rowid IN (SELECT fts_rowid FROM fulltext_pending WHERE fts_rowid <= ?);)SQL")
                .bindAll(last)
                .execute();
        // The index flushes what it took at the start of every later write of the transaction that is
        // not its own: its rows go in one run, after the pending list's changes above.
        Statement insert = connection.prepare(R"SQL(
INSERT INTO messages_fts (rowid, message_key, subject, sender, snippet, text_body) VALUES (?, ?, ?, ?, ?, ?);)SQL");
        for (const auto& [rowid, texts] : kept) {
            insert.bindAll(rowid, texts->key, texts->subject, texts->sender, texts->snippet, texts->body)
                .execute();
            insert.reset();
        }
        connection.prepare("DELETE FROM fulltext_pending WHERE fts_rowid <= ?;").bindAll(last).execute();
        transaction.commit();
    };
    try {
        indexUpTo(false);
    } catch (const MailDatabaseError& error) {
        // A function's failure (a damaged body) reads as a failed write here.
        if (error.code() != MailDatabaseError::Code::stepFailed)
            throw;
        indexUpTo(true);
    }
    while (!keptTexts_.empty() && keptTexts_.begin()->first <= last)
        forgetKeptTexts(keptTexts_.begin()->first);
    return connection.scalarInt("SELECT EXISTS (SELECT 1 FROM fulltext_pending);") != 0;
}

void MailDatabase::indexPendingText()
{
    const std::scoped_lock lock(mutex_);
    while (indexPendingChunk(chunkSize)) { }
}

void MailDatabase::notePendingText()
{
    {
        const std::scoped_lock lock(indexerMutex_);
        lastStore_ = Clock::now();
        if (!pendingSince_)
            pendingSince_ = lastStore_;
    }
    indexerWake_.notify_one();
}

void MailDatabase::runIndexer(std::stop_token stop)
{
    std::unique_lock lock(indexerMutex_);
    while (!stop.stop_requested()) {
        if (!indexerWake_.wait(lock, stop, [this] { return pendingSince_.has_value(); }))
            return;
        const Clock::time_point due = std::min(lastStore_ + idleDelay, *pendingSince_ + longestWait);
        if (Clock::now() < due) {
            // A store meanwhile moves the time on; the loop looks again.
            indexerWake_.wait_until(lock, stop, due, [] { return false; });
            continue;
        }
        pendingSince_.reset();
        lock.unlock();
        bool more = false;
        try {
            const std::scoped_lock databaseLock(mutex_);
            more = indexPendingChunk(chunkSize);
        } catch (const MailDatabaseError& error) {
            // The messages stay pending: the next store, search or open indexes them.
            qCWarning(
                logCache, "New mail could not be indexed for search yet: %s", qUtf8Printable(error.detail()));
        }
        lock.lock();
        if (more && !pendingSince_) {
            lastStore_ = Clock::now() - idleDelay + pauseBetweenChunks;
            pendingSince_ = lastStore_;
        }
    }
}

}  // namespace kaplo
