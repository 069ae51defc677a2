// The cache's queries: the desk-side correspondence list, folder lists, message detail, unread
// counts and conversations, with the full-text search that narrows them.

#include "Storage/MailDatabase.h"

#include "Models/CorrespondenceAnalyzer.h"
#include "Storage/MailDatabaseRows_p.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace kaplo {

using namespace MailRows;

namespace {

const QByteArray leadingColumns = R"SQL(
m.id, m.account_id, m.folder_name, m.uid, m.message_id, m.in_reply_to, m.references_json, m.thread_id,
m.subject, m.from_json, m.to_json, m.cc_json,
m.date, m.snippet, m.is_read, m.is_flagged, m.is_answered, m.has_attachments, m.size_bytes,
m.flags_json, m.body_loaded,)SQL";

// With the bodies, which the queries join from "b".
const QByteArray messageColumns = leadingColumns
    + "\nbody_text(b.text_body), body_text(b.html_body), body_text(b.raw_headers)," + workflowColumns;

// A list row shows no body: its bodies read as absent and their table is not read. The reader loads
// the body with the message's detail.
const QByteArray listColumns = leadingColumns + "\nNULL, NULL, NULL," + workflowColumns;

constexpr int firstWorkflowColumn = 24;

// Every word is quoted as a full-text string, so words such as AND, OR, NOT or NEAR stay words: user
// text never becomes query syntax. A piece that the index reads as several words (letters joined by
// a mark it keeps out of words) matches the messages that hold all of them, the last one as a
// prefix: the index keeps no positions that would tell whether they stand side by side. Empty when
// no piece holds a word.
QString fullTextMatch(SQLiteConnection& connection, const QStringList& pieces)
{
    QStringList terms;
    for (const QString& piece : pieces) {
        const QStringList words = connection.fullTextWords(piece);
        for (qsizetype index = 0; index < words.size(); ++index) {
            QString word = words.at(index);
            terms.append(QLatin1Char('"') + word.replace(QLatin1Char('"'), QStringLiteral("\"\""))
                + (index + 1 < words.size() ? QStringLiteral("\"") : QStringLiteral("\"*")));
        }
    }
    return terms.join(QStringLiteral(" AND "));
}

// Fills the connection's search_hits table with the full-text rows that match; returns their number.
qint64 collectSearchHits(SQLiteConnection& connection, const QString& match)
{
    connection.exec("DELETE FROM temp.search_hits;");
    if (match.isEmpty())
        return 0;
    connection
        .prepare(R"SQL(
INSERT INTO temp.search_hits (fts_rowid) SELECT rowid FROM messages_fts WHERE messages_fts MATCH ?;)SQL")
        .bindAll(match)
        .execute();
    return connection.changes();
}

// About how many messages the cache holds, read at once from the table's last row.
qint64 messageCount(SQLiteConnection& connection)
{
    return connection.scalarInt("SELECT IFNULL(MAX(rowid), 0) FROM messages;");
}

// Words most messages hold are cheaper to look for message by message, newest first, until the page
// is full, than by collecting every message that holds them. The index's vocabulary tells which
// indexed words a piece stands for (it matches them as a prefix) and how many messages hold each:
// the search's words are returned as a match of exact words for the messages one at a time, an
// empty text when a piece stands for no word, or none when collecting is the cheaper way. Pieces of
// other than ASCII letters and digits, which the index folds in ways not repeated here, and pieces
// that stand for many words are always collected.
std::optional<QString> commonWordsMatch(
    SQLiteConnection& connection, const QStringList& pieces, qint64 messages, qint64 limit)
{
    constexpr qsizetype mostWords = 32;
    // Testing one message for one piece costs about as much as collecting this many hits (measured in
    // a million messages: under 30 microseconds a message, tested a page at a time, against about a
    // quarter of one a hit).
    constexpr qint64 testCostPerPiece = 100;
    const auto plain = [](const QString& piece) {
        return std::all_of(
            piece.cbegin(), piece.cend(), [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); });
    };
    // The hits are estimated as if the pieces occurred independently of one another; collecting wins
    // as soon as the estimate falls below the break-even, before the rarer pieces' words are counted.
    const double breakEven = std::sqrt(
        static_cast<double>(testCostPerPiece * pieces.size()) * static_cast<double>(limit * messages));
    double hits = static_cast<double>(messages);
    QStringList groups;
    for (const QString& piece : pieces) {
        if (!plain(piece))
            return std::nullopt;
        const QString folded = piece.toLower();
        QString after = folded;
        after.back() = QChar(after.back().unicode() + 1);
        Statement vocabulary = connection.prepare(
            "SELECT term, doc FROM temp.messages_fts_vocab WHERE term >= ? AND term < ? LIMIT ?;");
        vocabulary.bindAll(folded, after, mostWords + 1);
        QStringList words;
        qint64 holders = 0;
        while (vocabulary.step()) {
            words.append(QLatin1Char('"') + vocabulary.text(0, QString()) + QLatin1Char('"'));
            holders += vocabulary.int64(1);
        }
        if (words.isEmpty())
            return QString();
        if (words.size() > mostWords)
            return std::nullopt;
        hits *= std::min(
            1.0, static_cast<double>(holders) / static_cast<double>(std::max<qint64>(messages, 1)));
        if (hits < breakEven)
            return std::nullopt;
        groups.append(QLatin1Char('(') + words.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    }
    return groups.join(QStringLiteral(" AND "));
}

// Words most messages hold are looked for among the list's newest messages, a page at a time: the
// index is asked once for each run of neighbouring full-text rows in the page, a seek into each
// word's list, where asking message by message costs that seek for every message (tens of
// milliseconds a page in a million messages). The pages grow, so that words that meet less often
// than estimated still cost about one walk of the list. `candidates` selects the list's full-text rows
// in its order, its filters bound by `bindFilters`, which returns the next parameter's number. Fills
// search_hits with the first `limit` of them that hold the words; returns their number.
qint64 collectNewestHolders(SQLiteConnection& connection, const QByteArray& candidates,
    const std::function<int(Statement&)>& bindFilters, const QString& match, qint64 limit)
{
    // Reading a row of a word's list costs far less than a seek: rows this close share one query.
    constexpr qint64 runGap = 512;
    connection.exec("DELETE FROM temp.search_hits;");
    Statement page = connection.prepare(candidates + "\nLIMIT ? OFFSET ?;");
    Statement holders = connection.prepare(
        "SELECT rowid FROM messages_fts WHERE messages_fts MATCH ? AND rowid BETWEEN ? AND ?;");
    Statement keep = connection.prepare("INSERT OR IGNORE INTO temp.search_hits (fts_rowid) VALUES (?);");
    qint64 found = 0;
    qint64 offset = 0;
    for (qint64 pageSize = std::max<qint64>(limit, 64); found < limit; pageSize *= 2) {
        const int next = bindFilters(page);
        page.bind(next, pageSize);
        page.bind(next + 1, offset);
        QList<qint64> rows;
        while (page.step())
            rows.append(page.int64(0));
        page.reset();
        offset += rows.size();

        QList<qint64> sorted = rows;
        std::sort(sorted.begin(), sorted.end());
        QSet<qint64> holding;
        for (qsizetype first = 0; first < sorted.size();) {
            qsizetype last = first;
            while (last + 1 < sorted.size() && sorted.at(last + 1) - sorted.at(last) <= runGap)
                ++last;
            holders.bindAll(match, sorted.at(first), sorted.at(last));
            while (holders.step())
                holding.insert(holders.int64(0));
            holders.reset();
            first = last + 1;
        }
        for (const qint64 row : std::as_const(rows)) {
            if (found == limit || !holding.contains(row))
                continue;
            keep.bindAll(row).execute();
            keep.reset();
            ++found;
        }
        if (rows.size() < pageSize)
            break;
    }
    return found;
}

const QByteArray hitsFirst = R"SQL(
temp.search_hits h CROSS JOIN message_bodies k ON k.fts_rowid = h.fts_rowid
CROSS JOIN messages m ON m.id = k.message_key)SQL";

// From how many candidate rows on it is cheaper to walk the messages in date order until the page is
// full than to sort the candidates: about the square root of page size times message count.
qint64 broadListThreshold(SQLiteConnection& connection, qint64 limit)
{
    const qint64 messages = messageCount(connection);
    if (limit <= 0 || limit >= messages)
        return std::numeric_limits<qint64>::max();
    return std::max<qint64>(limit, static_cast<qint64>(std::sqrt(static_cast<double>(limit) * messages)));
}

// Reads every row of a message query; attachments are loaded by the given function when asked for.
template <typename LoadAttachments>
QList<EmailMessage> collectMessages(Statement& query, LoadAttachments&& loadAttachments)
{
    QList<EmailMessage> messages;
    while (query.step()) {
        const std::optional<QString> key = query.text(0);
        const std::optional<QUuid> accountID = query.uuid(1);
        const std::optional<QString> folderName = query.text(2);
        const std::optional<quint32> uid = uint32From(query.int64(3));
        if (!key || !accountID || !folderName || !uid)
            continue;
        EmailMessage message;
        message.accountID = *accountID;
        message.folderName = *folderName;
        message.uid = *uid;
        message.messageID = query.text(4);
        message.inReplyTo = query.text(5);
        message.references = decodeList<QString>(query.text(6));
        message.threadID = query.text(7);
        message.subject = query.text(8, QStringLiteral("(No Subject)"));
        message.from = decodeList<EmailAddress>(query.text(9));
        message.to = decodeList<EmailAddress>(query.text(10));
        message.cc = decodeList<EmailAddress>(query.text(11));
        message.date = query.time(12);
        message.snippet = query.text(13, QString());
        message.isRead = query.boolean(14);
        message.isFlagged = query.boolean(15);
        message.isAnswered = query.boolean(16);
        message.sizeBytes = query.int64(18);
        message.flags = decodeList<QString>(query.text(19));
        message.bodyLoaded = query.boolean(20);
        message.textBody = query.text(21);
        message.htmlBody = query.text(22);
        message.rawHeaders = query.text(23);
        message.workflow = readWorkflow(query, firstWorkflowColumn, message.date);
        message.attachments = loadAttachments(*key);
        message.hasAttachments = query.boolean(17)
            || std::any_of(message.attachments.cbegin(), message.attachments.cend(),
                [](const EmailAttachment& attachment) { return !attachment.isInline; });
        messages.append(std::move(message));
    }
    return messages;
}

const auto withoutAttachments = [](const QString&) { return QList<EmailAttachment>(); };

}  // namespace

QStringList MailDatabase::searchPieces(const QString& query)
{
    QStringList pieces;
    QString current;
    const auto flush = [&] {
        if (!current.isEmpty())
            pieces.append(std::exchange(current, QString()));
    };
    for (const char32_t codePoint : query.toUcs4()) {
        if (QChar::isLetterOrNumber(codePoint) || QChar::isMark(codePoint))
            current.append(QString::fromUcs4(&codePoint, 1));
        else
            flush();
    }
    flush();
    return pieces;
}

QList<EmailAttachment> MailDatabase::loadAttachments(const QString& messageID)
{
    Statement query = connection_->prepare(R"SQL(
SELECT id, filename, mime_type, size_bytes, content_id, is_inline, data
FROM attachments WHERE message_id = ?;)SQL");
    query.bindAll(messageID);
    QList<EmailAttachment> attachments;
    while (query.step()) {
        attachments.append(EmailAttachment {
            .id = query.text(0).value_or(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()),
            .filename = query.text(1, QStringLiteral("attachment")),
            .mimeType = query.text(2, QStringLiteral("application/octet-stream")),
            .sizeBytes = query.int64(3),
            .contentID = query.text(4),
            .isInline = query.boolean(5),
            .data = query.blob(6),
        });
    }
    return attachments;
}

QList<EmailMessage> MailDatabase::loadCorrespondence(const CorrespondenceQuery& filter)
{
    QStringList conditions;
    QList<QString> arguments;
    if (filter.deskID) {
        conditions.append(QStringLiteral("cm.desk_id = ?"));
        arguments.append(*filter.deskID);
    }
    if (filter.environment) {
        conditions.append(QStringLiteral("cm.environment = ?"));
        arguments.append(toString(*filter.environment));
    }
    // A row without a tray lies in its desk's in-tray; the row's listed tray names that tray too.
    if (filter.trayID && filter.deskID) {
        conditions.append(QStringLiteral("cm.listed_tray_id = ?"));
        arguments.append(*filter.trayID);
    } else if (filter.trayID) {
        conditions.append(QStringLiteral("COALESCE(cm.tray_id, ?) = ?"));
        arguments.append(inTrayID(defaultDeskID));
        arguments.append(*filter.trayID);
    }
    if (filter.status) {
        conditions.append(QStringLiteral("cm.status = ?"));
        arguments.append(toString(*filter.status));
    }
    if (filter.workspaceID) {
        conditions.append(QStringLiteral("cm.workspace_id = ?"));
        arguments.append(*filter.workspaceID);
    }
    if (filter.visibility) {
        conditions.append(QStringLiteral("cm.visibility = ?"));
        arguments.append(toString(*filter.visibility));
    }
    if (filter.responsibility && *filter.responsibility != ResponsibilityScope::unassigned) {
        conditions.append(QStringLiteral("cm.responsibility = ?"));
        arguments.append(toString(*filter.responsibility));
    }
    const auto whereClause = [&conditions] {
        return conditions.isEmpty() ? QByteArray()
                                    : "WHERE " + conditions.join(QStringLiteral(" AND ")).toUtf8();
    };
    const QByteArray filters = whereClause();

    const std::scoped_lock lock(mutex_);
    SQLiteConnection& connection = *connection_;
    const qint64 broad = broadListThreshold(connection, filter.limit);
    // A search of punctuation only has no piece and does not filter this list.
    const QStringList pieces = searchPieces(filter.searchQuery.trimmed());
    if (!pieces.isEmpty())
        indexPendingText();
    const auto bindFilters = [&](Statement& statement) {
        for (int index = 0; index < arguments.size(); ++index)
            statement.bind(index + 1, arguments.at(index));
        return static_cast<int>(arguments.size()) + 1;
    };
    // A tray or status of a desk is listed from its index in date order: walking it stops at the page.
    const bool datedByIndex
        = pieces.isEmpty() && filter.deskID && filter.environment && (filter.trayID || filter.status);
    // A capped count tells a broad filter (its first page is near the top of the date order) from a
    // narrow one (its few rows are cheaper to sort than to look for).
    const auto isBroad = [&] {
        Statement counter = connection.prepare(
            "SELECT COUNT(*) FROM (SELECT 1 FROM correspondence_meta cm " + filters + " LIMIT ?);");
        counter.bind(bindFilters(counter), broad);
        return counter.step() && counter.int64(0) >= broad;
    };
    const bool broadFilter = !datedByIndex && isBroad();

    QByteArray from;
    QByteArray order = "m.date DESC, m.uid DESC";
    if (datedByIndex) {
        from = "correspondence_meta cm CROSS JOIN messages m ON m.id = cm.message_id";
        order = "cm.message_date DESC, m.uid DESC";
    } else if (pieces.isEmpty()) {
        from = broadFilter ? "messages m CROSS JOIN correspondence_meta cm ON cm.message_id = m.id"
                           : "correspondence_meta cm CROSS JOIN messages m ON m.id = cm.message_id";
    } else if (const std::optional<QString> common = broadFilter
            ? commonWordsMatch(connection, pieces, messageCount(connection), filter.limit)
            : std::nullopt) {
        if (common->isEmpty())
            return {};
        const QByteArray candidates = R"SQL(
SELECT k.fts_rowid FROM messages m CROSS JOIN correspondence_meta cm ON cm.message_id = m.id
CROSS JOIN message_bodies k ON k.message_key = m.id
)SQL" + filters
            + "\nORDER BY " + order;
        if (collectNewestHolders(connection, candidates, bindFilters, *common, filter.limit) == 0)
            return {};
        from = hitsFirst + "\nCROSS JOIN correspondence_meta cm ON cm.message_id = m.id";
    } else {
        const qint64 hits = collectSearchHits(connection, fullTextMatch(connection, pieces));
        if (hits == 0)
            return {};
        if (hits < broad)
            from = hitsFirst + "\nCROSS JOIN correspondence_meta cm ON cm.message_id = m.id";
        else if (broadFilter)
            from = R"SQL(
messages m CROSS JOIN correspondence_meta cm ON cm.message_id = m.id
CROSS JOIN message_bodies k ON k.message_key = m.id CROSS JOIN temp.search_hits h ON h.fts_rowid = k.fts_rowid)SQL";
        else
            from = R"SQL(
correspondence_meta cm CROSS JOIN messages m ON m.id = cm.message_id
CROSS JOIN message_bodies k ON k.message_key = m.id CROSS JOIN temp.search_hits h ON h.fts_rowid = k.fts_rowid)SQL";
    }

    // The page is chosen on narrow rows first; only its messages are then read whole.
    Statement query = connection.prepare("SELECT " + listColumns + R"SQL(
FROM messages m
JOIN correspondence_meta cm ON cm.message_id = m.id
WHERE m.rowid IN (SELECT m.rowid FROM )SQL"
        + from + "\n" + whereClause() + "\nORDER BY " + order + R"SQL( LIMIT ?)
ORDER BY m.date DESC, m.uid DESC;)SQL");
    query.bind(bindFilters(query), filter.limit);
    return collectMessages(query, withoutAttachments);
}

QList<EmailMessage> MailDatabase::loadMessages(const QUuid& accountID, const QString& folderName,
    MessageFilter filter, const QString& searchQuery, qint64 limit)
{
    const QString trimmedSearch = searchQuery.trimmed();
    const QStringList pieces = searchPieces(trimmedSearch);
    if (!trimmedSearch.isEmpty() && pieces.isEmpty())
        return {};

    QByteArray conditions = "m.account_id = ? AND m.folder_name = ?";
    if (filter == MessageFilter::unread)
        conditions += " AND m.is_read = 0";
    else if (filter == MessageFilter::flagged)
        conditions += " AND m.is_flagged = 1";

    const std::scoped_lock lock(mutex_);
    SQLiteConnection& connection = *connection_;
    QByteArray from = "messages m";
    std::optional<QString> common;
    if (!pieces.isEmpty()) {
        indexPendingText();
        common = commonWordsMatch(connection, pieces, messageCount(connection), limit);
    }
    const auto bindFolder = [&](Statement& statement) {
        statement.bindAll(accountID, folderName);
        return 3;
    };
    if (common) {
        if (common->isEmpty())
            return {};
        const QByteArray candidates
            = "SELECT k.fts_rowid FROM messages m CROSS JOIN message_bodies k ON k.message_key = m.id\nWHERE "
            + conditions + "\nORDER BY m.date DESC, m.uid DESC";
        if (collectNewestHolders(connection, candidates, bindFolder, *common, limit) == 0)
            return {};
        from = hitsFirst;
    } else if (!pieces.isEmpty()) {
        const qint64 hits = collectSearchHits(connection, fullTextMatch(connection, pieces));
        if (hits == 0)
            return {};
        from = hits < broadListThreshold(connection, limit) ? hitsFirst : R"SQL(
messages m CROSS JOIN message_bodies k ON k.message_key = m.id
CROSS JOIN temp.search_hits h ON h.fts_rowid = k.fts_rowid)SQL";
    }

    Statement query = connection.prepare("SELECT " + listColumns + R"SQL(
FROM messages m
LEFT JOIN correspondence_meta cm ON cm.message_id = m.id
WHERE m.rowid IN (SELECT m.rowid FROM )SQL"
        + from + "\nWHERE " + conditions + R"SQL(
ORDER BY m.date DESC, m.uid DESC LIMIT ?)
ORDER BY m.date DESC, m.uid DESC;)SQL");
    query.bind(bindFolder(query), limit);
    return collectMessages(query, withoutAttachments);
}

std::optional<EmailMessage> MailDatabase::loadMessageDetail(const QString& id)
{
    const std::scoped_lock lock(mutex_);
    Statement query = connection_->prepare("SELECT " + messageColumns + R"SQL(
FROM messages m
LEFT JOIN message_bodies b ON b.message_key = m.id
LEFT JOIN correspondence_meta cm ON cm.message_id = m.id
WHERE m.id = ? LIMIT 1;)SQL");
    query.bindAll(id);
    const QList<EmailMessage> messages
        = collectMessages(query, [this](const QString& key) { return loadAttachments(key); });
    if (messages.isEmpty())
        return std::nullopt;
    return messages.first();
}

qint64 MailDatabase::unreadCount(const QUuid& accountID, const QString& folderName)
{
    const std::scoped_lock lock(mutex_);
    return connection_->scalarInt(
        "SELECT COUNT(*) FROM messages WHERE account_id = ? AND folder_name = ? AND is_read = 0;",
        { accountText(accountID), folderName });
}

QList<EmailMessage> MailDatabase::loadThreadMessages(const EmailMessage& message)
{
    const std::scoped_lock lock(mutex_);
    // The stored thread ids follow the headers (see MailDatabaseThreads.cpp): one indexed lookup. Its
    // rows are summaries, as the list's are: a conversation of fifty carries megabytes of bodies and
    // attachments that listing it never shows.
    Statement query = connection_->prepare("SELECT " + listColumns + R"SQL(
FROM messages m
LEFT JOIN correspondence_meta cm ON cm.message_id = m.id
WHERE m.rowid IN (SELECT rowid FROM messages WHERE account_id = ?1 AND thread_id = ?2 ORDER BY date, uid LIMIT 50)
ORDER BY m.date ASC, m.uid ASC;)SQL");
    // A conversation merged since the message was read has the stored id.
    Statement own = connection_->prepare("SELECT thread_id FROM messages WHERE id = ?;");
    own.bindAll(message.id());
    const QString thread = own.step() && !own.isNull(0) ? own.text(0, QString()) : threadIdentifier(message);
    query.bindAll(message.accountID, thread);
    return collectMessages(query, withoutAttachments);
}

}  // namespace kaplo
