// Conversations: the messages that Message-ID, In-Reply-To and References link, within an account.
// A stored thread id is the smallest of the ids its messages name by their own headers (see
// computeThreadID()), so that the same messages make the same conversation in whatever order they
// arrive. The subject links only a reply that carries none of those headers (some mail clients drop
// them), and only to mail between the same people: unrelated mail that shares a subject stays apart.

#include "MIME/MIMEEngine.h"
#include "Models/CorrespondenceAnalyzer.h"
#include "Storage/MailDatabaseRows_p.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace kaplo::MailRows {

namespace {

// The ids a message's headers name: its own and those it answers or refers to.
QStringList headerIDs(const std::optional<QString>& messageID, const std::optional<QString>& inReplyTo,
    const QList<QString>& references)
{
    QStringList ids;
    for (const std::optional<QString>& id : { messageID, inReplyTo })
        if (id && !id->isEmpty())
            ids.append(*id);
    for (const QString& id : references)
        if (!id.isEmpty())
            ids.append(id);
    ids.removeDuplicates();
    return ids;
}

// Everyone on a message, letter case aside.
QSet<QString> participants(
    const QList<EmailAddress>& from, const QList<EmailAddress>& to, const QList<EmailAddress>& cc)
{
    QSet<QString> people;
    for (const QList<EmailAddress>* list : { &from, &to, &cc })
        for (const EmailAddress& address : *list)
            people.insert(address.address.trimmed().toLower());
    return people;
}

// A message the subject may link: one that says it answers or forwards ("Re:", "Fwd:") yet carries
// no In-Reply-To or References. The subject it continues, or none.
std::optional<QString> headerlessReplySubject(const EmailMessage& message)
{
    if ((message.inReplyTo && !message.inReplyTo->isEmpty())
        || !headerIDs({}, {}, message.references).isEmpty())
        return std::nullopt;
    const QString normalized = CorrespondenceAnalyzer::normalizedThreadSubject(message.subject);
    if (normalized.isEmpty() || normalized == message.subject.trimmed().toLower())
        return std::nullopt;
    return normalized;
}

// The subject as the cache's subject index reduces it.
QString indexedSubject(const QString& subject)
{
    QString reduced = subject;
    return reduced.replace(QStringLiteral("Re: "), QString())
        .replace(QStringLiteral("Fwd: "), QString())
        .toLower();
}

// The conversation of the newest cached message between the same people whose subject the reply
// continues, or none.
std::optional<QString> subjectThread(
    SQLiteConnection& connection, const EmailMessage& message, const QString& continued, const QString& key)
{
    Statement candidates = connection.prepare(R"SQL(
SELECT thread_id, subject, from_json, to_json, cc_json FROM messages
WHERE account_id = ? AND LOWER(REPLACE(REPLACE(subject, 'Re: ', ''), 'Fwd: ', '')) = ? AND id != ?
  AND thread_id IS NOT NULL
ORDER BY date DESC LIMIT 50;)SQL");
    candidates.bindAll(message.accountID, indexedSubject(message.subject), key);
    const QSet<QString> people = participants(message.from, message.to, message.cc);
    while (candidates.step()) {
        if (CorrespondenceAnalyzer::normalizedThreadSubject(candidates.text(1, QString())) == continued
            && participants(decodeList<EmailAddress>(candidates.text(2)),
                   decodeList<EmailAddress>(candidates.text(3)), decodeList<EmailAddress>(candidates.text(4)))
                == people)
            return candidates.text(0);
    }
    return std::nullopt;
}

}  // namespace

QString linkThread(SQLiteConnection& connection, const EmailMessage& message, const QString& key,
    const std::optional<QString>& ownThread)
{
    const QStringList ids = headerIDs(message.messageID, message.inReplyTo, message.references);
    QString thread = threadIdentifier(message);
    QSet<QString> joined;
    if (ownThread)
        joined.insert(*ownThread);
    {
        // Cached messages it names, and conversations rooted at an id it names: a reply that arrived
        // before the message it answers took that message's id. Each is one lookup in an index of the
        // messages.
        Statement named
            = connection.prepare("SELECT thread_id FROM messages WHERE account_id = ? AND message_id = ?;");
        Statement rooted
            = connection.prepare("SELECT 1 FROM messages WHERE account_id = ? AND thread_id = ? LIMIT 1;");
        const QString account = accountText(message.accountID);
        for (const QString& id : ids) {
            named.bindAll(account, id);
            while (named.step())
                if (const std::optional<QString> found = named.text(0))
                    joined.insert(*found);
            named.reset();
            rooted.bindAll(account, id);
            if (rooted.step())
                joined.insert(id);
            rooted.reset();
        }
    }
    if (const std::optional<QString> continued = headerlessReplySubject(message))
        if (const std::optional<QString> found = subjectThread(connection, message, *continued, key))
            joined.insert(*found);
    for (const QString& other : std::as_const(joined))
        thread = std::min(thread, other);
    joined.remove(thread);
    Statement merge
        = connection.prepare("UPDATE messages SET thread_id = ? WHERE account_id = ? AND thread_id = ?;");
    for (const QString& other : std::as_const(joined)) {
        merge.bindAll(thread, message.accountID, other).execute();
        merge.reset();
    }
    return thread;
}

void relinkAllThreads(SQLiteConnection& connection)
{
    struct Row {
        qint64 rowid;
        QString account;
        QString initial;
        std::optional<QString> thread;
    };
    QList<Row> rows;
    // Union-find over the messages; each id names the first message that mentions it.
    QList<qsizetype> parent;
    const auto root = [&](qsizetype node) {
        while (parent[node] != node)
            node = parent[node] = parent[parent[node]];
        return node;
    };
    const auto unite = [&](qsizetype a, qsizetype b) { parent[root(a)] = root(b); };
    QHash<QString, qsizetype> mentioned;  // account + id
    QHash<QString, qsizetype> bySubject;  // account + subject + people, of messages in date order
    Statement read = connection.prepare(R"SQL(
SELECT rowid, account_id, message_id, in_reply_to, references_json, subject, from_json, to_json, cc_json,
       thread_id
FROM messages ORDER BY date, uid;)SQL");
    while (read.step()) {
        EmailMessage message;
        message.messageID = read.text(2);
        message.inReplyTo = read.text(3);
        message.references = decodeList<QString>(read.text(4));
        message.subject = read.text(5, QString());
        const QString account = read.text(1, QString());
        const qsizetype node = rows.size();
        rows.append({ read.int64(0), account,
            MIMEEngine::computeThreadID(message.messageID, message.inReplyTo, message.references),
            read.text(9) });
        parent.append(node);
        for (const QString& id : headerIDs(message.messageID, message.inReplyTo, message.references)) {
            const QString mention = account + QLatin1Char('\n') + id;
            if (const auto first = mentioned.constFind(mention); first != mentioned.cend())
                unite(node, *first);
            else
                mentioned.insert(mention, node);
        }
        const QString normalized = CorrespondenceAnalyzer::normalizedThreadSubject(message.subject);
        QStringList people = participants(decodeList<EmailAddress>(read.text(6)),
            decodeList<EmailAddress>(read.text(7)), decodeList<EmailAddress>(read.text(8)))
                                 .values();
        people.sort();
        const QString subjectKey
            = account + QLatin1Char('\n') + normalized + QLatin1Char('\n') + people.join(QLatin1Char(','));
        if (const std::optional<QString> continued = headerlessReplySubject(message)) {
            if (const auto found = bySubject.constFind(subjectKey); found != bySubject.cend())
                unite(node, *found);
        }
        if (!normalized.isEmpty())
            bySubject.insert(subjectKey, node);
    }
    QHash<qsizetype, QString> smallest;
    for (qsizetype node = 0; node < rows.size(); ++node) {
        const qsizetype top = root(node);
        if (const auto known = smallest.find(top); known != smallest.end())
            *known = std::min(*known, rows.at(node).initial);
        else
            smallest.insert(top, rows.at(node).initial);
    }
    Statement write = connection.prepare("UPDATE messages SET thread_id = ? WHERE rowid = ?;");
    for (qsizetype node = 0; node < rows.size(); ++node) {
        const QString& thread = smallest.value(root(node));
        if (rows.at(node).thread == thread)
            continue;
        write.bindAll(thread, rows.at(node).rowid).execute();
        write.reset();
    }
}

}  // namespace kaplo::MailRows
