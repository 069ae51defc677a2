#include "Storage/MailDatabase.h"
#include "support/CacheFixtures.h"
#include "support/QtPrinting.h"
#include "support/TemporaryCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace kaplo {
namespace {

const QUuid account = QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));

// The words of a text as the full-text index keeps ASCII text: runs of letters and digits, in lower
// case.
QStringList wordsOf(const QString& text)
{
    QStringList words;
    QString word;
    for (const QChar c : text + QLatin1Char(' ')) {
        if (c.isLetterOrNumber()) {
            word += c.toLower();
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    return words;
}

// Whether every piece of the search begins a word of the message's searched texts.
bool matchesPlainly(const EmailMessage& message, const QStringList& pieces)
{
    QStringList parts { message.subject, message.snippet, message.textBody.value_or(QString()) };
    for (const EmailAddress& address : message.from)
        parts.append(address.formatted());
    const QStringList words = wordsOf(parts.join(QLatin1Char(' ')));
    return std::all_of(pieces.cbegin(), pieces.cend(), [&](const QString& piece) {
        return std::any_of(words.cbegin(), words.cend(),
            [&](const QString& word) { return word.startsWith(piece.toLower()); });
    });
}

QList<quint32> uids(const QList<EmailMessage>& messages)
{
    QList<quint32> result;
    for (const EmailMessage& message : messages)
        result.append(message.uid);
    return result;
}

// A small random cache whose first words are in most messages and whose last are in few, searched
// for common words, rare ones, both, prefixes and words in no message, with pages from one message to
// all of them: the lists hold exactly the newest messages that a plain scan of every message finds,
// whichever way the search goes about it.
TEST(MailDatabaseSearchTest, SearchesFindWhatAPlainScanFinds)
{
    const QStringList vocabulary = { "meeting", "meetings", "project", "budget", "invoice", "quartz", "zebra",
        "alpha", "omega", "kiwi", "meet", "proj" };
    std::mt19937 random(42);
    const auto word = [&] {
        const double draw = std::uniform_real_distribution<double>(0.0, 1.0)(random);
        return vocabulary.at(static_cast<qsizetype>(draw * draw * vocabulary.size()));
    };

    TemporaryCache cache;
    MailDatabase& database = cache.open();
    database.saveAccount(fixtures::account(account));
    QList<EmailMessage> messages;
    for (quint32 uid = 1; uid <= 2000; ++uid) {
        EmailMessage message = fixtures::message(account, QStringLiteral("INBOX"), uid,
            word() + QLatin1Char(' ') + word(), QStringLiteral("sender%1@example.com").arg(uid % 9),
            1'700'000'000 + static_cast<qint64>(random() % 100'000));
        message.snippet = word();
        message.textBody = word() + QLatin1Char(' ') + word() + QLatin1Char(' ') + word();
        message.workflow.environment
            = uid % 4 ? CorrespondenceEnvironment::cabinet : CorrespondenceEnvironment::reception;
        messages.append(message);
    }
    database.upsertMessages(messages, CorrespondenceEnvironment::cabinet);
    std::sort(messages.begin(), messages.end(), [](const EmailMessage& a, const EmailMessage& b) {
        return std::pair(a.date, a.uid) > std::pair(b.date, b.uid);
    });

    const QStringList searches
        = { "meeting", "meet", "MEET proj", "project budget", "quartz", "meeting zebra", "kiwi alpha omega",
              "me", "nothingatall", "meeting nothingatall", "sender3", "Meeting!" };
    for (const QString& search : searches) {
        for (const qint64 limit : { 1, 5, 12, 60, 3000 }) {
            SCOPED_TRACE(search.toStdString() + " limit " + std::to_string(limit));
            const QStringList pieces = wordsOf(search);
            QList<quint32> everywhere;
            QList<quint32> inReception;
            for (const EmailMessage& message : std::as_const(messages)) {
                if (!matchesPlainly(message, pieces))
                    continue;
                if (everywhere.size() < limit)
                    everywhere.append(message.uid);
                if (message.workflow.environment == CorrespondenceEnvironment::reception
                    && inReception.size() < limit)
                    inReception.append(message.uid);
            }
            EXPECT_EQ(
                uids(database.loadCorrespondence({ .searchQuery = search, .limit = limit })), everywhere);
            EXPECT_EQ(uids(database.loadCorrespondence({ .deskID = QStringLiteral("default"),
                          .environment = CorrespondenceEnvironment::reception,
                          .searchQuery = search,
                          .limit = limit })),
                inReception);
            EXPECT_EQ(uids(database.loadMessages(
                          account, QStringLiteral("INBOX"), MessageFilter::all, search, limit)),
                everywhere);
        }
    }
}

// Mail stored at different times lies far apart in the index: the newest messages of a list may be the
// first and the last stored, with thousands stored between them, and few of them may hold a word that
// most messages hold. The search still lists exactly the newest messages that hold it.
TEST(MailDatabaseSearchTest, ACommonWordIsFoundInTheNewestMessagesWhereverTheyWereStored)
{
    TemporaryCache cache;
    MailDatabase& database = cache.open();
    database.saveAccount(fixtures::account(account));
    QList<EmailMessage> messages;
    const auto store = [&](quint32 firstUID, quint32 count, qint64 firstDate, quint32 holdingEvery) {
        QList<EmailMessage> batch;
        for (quint32 uid = firstUID; uid < firstUID + count; ++uid) {
            EmailMessage message = fixtures::message(account, QStringLiteral("INBOX"), uid,
                uid % holdingEvery == 0 ? QStringLiteral("meeting notes") : QStringLiteral("lunch"),
                QStringLiteral("sender@example.com"), firstDate + uid);
            message.snippet = message.subject;
            message.textBody = message.subject;
            batch.append(message);
        }
        database.upsertMessages(batch, CorrespondenceEnvironment::cabinet);
        messages.append(batch);
    };
    store(1, 40, 1'800'000'000, 10);
    store(41, 3000, 1'700'000'000, 1);
    store(3041, 40, 1'800'000'000, 10);
    std::sort(messages.begin(), messages.end(), [](const EmailMessage& a, const EmailMessage& b) {
        return std::pair(a.date, a.uid) > std::pair(b.date, b.uid);
    });

    for (const qint64 limit : { 1, 5, 12, 60 }) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        QList<quint32> expected;
        for (const EmailMessage& message : std::as_const(messages)) {
            if (expected.size() < limit && matchesPlainly(message, { QStringLiteral("meeting") }))
                expected.append(message.uid);
        }
        EXPECT_EQ(
            uids(database.loadCorrespondence({ .searchQuery = QStringLiteral("meeting"), .limit = limit })),
            expected);
        EXPECT_EQ(uids(database.loadMessages(account, QStringLiteral("INBOX"), MessageFilter::all,
                      QStringLiteral("meeting"), limit)),
            expected);
    }
}

}  // namespace
}  // namespace kaplo
