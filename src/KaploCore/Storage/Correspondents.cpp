#include "Storage/Correspondents_p.h"

#include "Storage/MailDatabase.h"
#include "Storage/MailDatabaseRows_p.h"
#include "Storage/SQLiteConnection_p.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace kaplo {

namespace {

// A name or address is found by any of its words and pieces: "Anne-Marie O'Neil <am.oneil@x.org>"
// by "anne", "marie", "anne-marie", "o'neil", "neil", "am", "oneil", "x", "org", its domain "x.org"
// and the whole address, so that an address is found while it is typed out too.
QSet<QString> searchWords(const QString& name, const QString& address)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    static const QRegularExpression nonWord(QStringLiteral("[^\\p{L}\\p{N}]+"));
    QSet<QString> words;
    const QString foldedName = searchFolded(name);
    const QString foldedAddress = searchFolded(address);
    for (const QString& text : { foldedName, foldedAddress }) {
        for (const QString& word : text.split(spaces, Qt::SkipEmptyParts))
            words.insert(word);
        for (const QString& piece : text.split(nonWord, Qt::SkipEmptyParts))
            words.insert(piece);
    }
    if (const qsizetype at = foldedAddress.lastIndexOf(QLatin1Char('@')); at >= 0)
        words.insert(foldedAddress.sliced(at + 1));
    return words;
}

// The rows for the address's words, written anew whenever its name changes.
void writeWords(SQLiteConnection& connection, const QString& key, const QString& name, const QString& address)
{
    connection.prepare("DELETE FROM correspondent_words WHERE address_key = ?;").bindAll(key).execute();
    Statement insert
        = connection.prepare("INSERT OR IGNORE INTO correspondent_words (word, address_key) VALUES (?, ?);");
    for (const QString& word : searchWords(name, address)) {
        insert.bindAll(word, key).execute();
        insert.reset();
    }
}

constexpr const char* correspondentTablesSQL = R"SQL(
CREATE TABLE IF NOT EXISTS correspondents (
    address_key TEXT PRIMARY KEY,
    address TEXT NOT NULL,
    name TEXT NOT NULL,
    score REAL NOT NULL DEFAULT 0,
    last_contact REAL NOT NULL DEFAULT 0
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS idx_correspondents_score ON correspondents(score DESC, address_key);
CREATE TABLE IF NOT EXISTS correspondent_words (
    word TEXT NOT NULL,
    address_key TEXT NOT NULL,
    PRIMARY KEY (word, address_key)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS idx_correspondent_words_key ON correspondent_words(address_key, word);
)SQL";

// At most this many words of a typed text narrow the offers; more add nothing a person types.
constexpr int maxSearchWords = 4;

// Mail the user wrote weighs four times mail the user received, and each weighs half as much every
// three months. A person's score is the sum over their mail of weight × 2^(age of the mail in
// half-lives, counted from 2001): the same order at any later time as the decayed sum, so that it is
// kept as mail arrives and ranks without a clock.
constexpr double sentWeight = 4.0;
constexpr double halfLifeSeconds = 90.0 * 86'400;
constexpr double scoreEpoch = 978'307'200;  // 2001-01-01

double contactScore(bool sentTo, double date)
{
    return (sentTo ? sentWeight : 1.0) * std::exp2((date - scoreEpoch) / halfLifeSeconds);
}

// A typed word whose prefix more people's words share than this is asked for by walking the people
// best first until enough match; a rarer one by reading its matches and ranking them.
constexpr int broadPrefixWords = 1000;

}  // namespace

QString searchFolded(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar character : decomposed) {
        if (character.category() != QChar::Mark_NonSpacing)
            folded.append(character);
    }
    return folded.toCaseFolded();
}

CorrespondentTally::CorrespondentTally(SQLiteConnection& connection)
{
    Statement accounts = connection.prepare("SELECT email_address FROM accounts;");
    while (accounts.step())
        ownAddresses_.insert(accounts.text(0, QString()).toLower());
    Statement folders = connection.prepare("SELECT account_id, imap_name FROM folders WHERE role = ?;");
    folders.bindAll(toString(FolderRole::sent));
    while (folders.step())
        sentFolders_.insert({ folders.text(0, QString()), folders.text(1, QString()) });
}

void CorrespondentTally::add(const QUuid& accountID, const QString& folderName,
    const QList<EmailAddress>& from, const QList<EmailAddress>& recipients, const QDateTime& date)
{
    const double seconds = MailRows::secondsSince1970(date);
    const bool wroteIt = sentFolders_.contains({ MailRows::accountText(accountID), folderName })
        || (!from.isEmpty() && ownAddresses_.contains(from.first().address.toLower()));
    if (!wroteIt) {
        for (const EmailAddress& sender : from)
            count(sender, false, seconds);
    }
    for (const EmailAddress& recipient : recipients)
        count(recipient, wroteIt, seconds);
}

void CorrespondentTally::count(const EmailAddress& person, bool sentTo, double date)
{
    const QString key = person.address.trimmed().toLower();
    if (key.isEmpty() || !key.contains(QLatin1Char('@')) || ownAddresses_.contains(key))
        return;
    Counts& counts = counts_[key];
    counts.score += contactScore(sentTo, date);
    counts.lastContact = std::max(counts.lastContact, date);
    // The newest name given wins: people correct their names, rarely the other way round.
    const QString name = person.name.value_or(QString()).trimmed();
    if (counts.address.isEmpty() || (!name.isEmpty() && date >= counts.nameDate)) {
        counts.address = person.address.trimmed();
        if (!name.isEmpty()) {
            counts.name = name;
            counts.nameDate = date;
        }
    }
}

void CorrespondentTally::write(SQLiteConnection& connection) const
{
    Statement before = connection.prepare("SELECT name FROM correspondents WHERE address_key = ?;");
    Statement upsert = connection.prepare(R"SQL(
INSERT INTO correspondents (address_key, address, name, score, last_contact)
VALUES (?1, ?2, ?3, ?4, ?5)
ON CONFLICT (address_key) DO UPDATE SET
    name = CASE WHEN excluded.name != '' AND (correspondents.name = '' OR ?6 >= correspondents.last_contact)
                THEN excluded.name ELSE correspondents.name END,
    score = correspondents.score + excluded.score,
    last_contact = MAX(correspondents.last_contact, excluded.last_contact)
RETURNING name, address;)SQL");
    for (auto entry = counts_.cbegin(); entry != counts_.cend(); ++entry) {
        const Counts& counts = entry.value();
        before.bindAll(entry.key());
        const std::optional<QString> oldName = before.step() ? before.text(0) : std::nullopt;
        before.reset();
        upsert.bindAll(
            entry.key(), counts.address, counts.name, counts.score, counts.lastContact, counts.nameDate);
        upsert.step();
        const QString name = upsert.text(0, QString());
        const QString address = upsert.text(1, QString());
        upsert.reset();
        if (oldName != name)
            writeWords(connection, entry.key(), name, address);
    }
}

void fillCorrespondents(SQLiteConnection& connection)
{
    connection.exec(correspondentTablesSQL);
    CorrespondentTally tally(connection);
    Statement messages = connection.prepare(
        "SELECT account_id, folder_name, from_json, to_json, cc_json, date FROM messages;");
    while (messages.step()) {
        const QList<EmailAddress> from = MailRows::decodeList<EmailAddress>(messages.text(2));
        const QList<EmailAddress> recipients = MailRows::decodeList<EmailAddress>(messages.text(3))
            + MailRows::decodeList<EmailAddress>(messages.text(4));
        tally.add(messages.uuid(0).value_or(QUuid()), messages.text(1, QString()), from, recipients,
            messages.time(5));
    }
    tally.write(connection);
}

QList<EmailAddress> MailDatabase::correspondents(const QString& typed, int limit)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList words = searchFolded(typed).split(spaces, Qt::SkipEmptyParts).mid(0, maxSearchWords);
    if (words.isEmpty() || limit <= 0)
        return {};
    // Each word is a prefix of some word of the person: a range of the words' index, which ends
    // before the prefix followed by the last code point. Parameters 2k+1 and 2k+2 bound word k.
    const auto matches = [](qsizetype index) {
        return "EXISTS (SELECT 1 FROM correspondent_words w WHERE w.address_key = c.address_key AND w.word "
               ">= ?"
            + QByteArray::number(2 * index + 1) + " AND w.word < ?" + QByteArray::number(2 * index + 2) + ")";
    };
    const std::scoped_lock lock(mutex_);
    Statement breadth = connection_->prepare(
        "SELECT COUNT(*) FROM (SELECT 1 FROM correspondent_words WHERE word >= ?1 AND word < ?2 LIMIT ?3);");
    const QString firstEnd = words.first() + QChar(0xDBFF) + QChar(0xDFFF);
    breadth.bindAll(words.first(), firstEnd, broadPrefixWords).step();
    const bool broad = breadth.int64(0) >= broadPrefixWords;
    breadth.reset();
    QByteArray sql = "SELECT c.name, c.address FROM correspondents c ";
    sql += broad ? "INDEXED BY idx_correspondents_score WHERE " + matches(0)
                 : QByteArray("WHERE c.address_key IN "
                              "(SELECT address_key FROM correspondent_words WHERE word >= ?1 AND word < ?2)");
    for (qsizetype index = 1; index < words.size(); ++index)
        sql += " AND " + matches(index);
    sql += " ORDER BY c.score DESC, c.address_key LIMIT ?" + QByteArray::number(2 * words.size() + 1) + ";";
    Statement query = connection_->prepare(sql);
    int index = 1;
    for (const QString& word : words) {
        query.bind(index++, word);
        query.bind(index++, QString(word + QChar(0xDBFF) + QChar(0xDFFF)));
    }
    query.bind(index, limit);
    QList<EmailAddress> found;
    while (query.step()) {
        const QString name = query.text(0, QString());
        found.append(EmailAddress::make(
            name.isEmpty() ? std::nullopt : std::optional(name), query.text(1, QString())));
    }
    return found;
}

}  // namespace kaplo
