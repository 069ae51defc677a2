#include "Storage/MailDatabase.h"
#include "support/CacheFixtures.h"
#include "support/QtPrinting.h"
#include "support/TemporaryCache.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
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

// New mail reaches the full-text index behind the store; a search right after the store finds it all
// the same, in Latin and in Chinese or Japanese text, and so does one after its texts changed. What a
// search finds is then in the index, which holds exactly the stored texts, also after a message was
// deleted before the index took it.
TEST(MailDatabaseSearchTest, MailIsFoundTheMomentItIsStored)
{
    TemporaryCache cache;
    MailDatabase& database = cache.open();
    database.saveAccount(fixtures::account(account));
    const QString inbox = QStringLiteral("INBOX");
    QList<EmailMessage> batch;
    for (quint32 uid = 1; uid <= 40; ++uid) {
        EmailMessage message = fixtures::message(account, inbox, uid, QStringLiteral("Status %1").arg(uid),
            QStringLiteral("sender%1@example.com").arg(uid), 1'700'000'000 + uid);
        message.textBody = QStringLiteral("nothing to see");
        batch.append(message);
    }
    batch[6].textBody = QStringLiteral("The harbour crane arrives on Tuesday");
    batch[7].subject = QStringLiteral("会議の議事録を送ります");
    batch[8].htmlBody = QStringLiteral("<p>Invoice <b>overdue</b></p>");
    batch[8].textBody = std::nullopt;
    batch[9].textBody = QStringLiteral("goodbye soon");
    database.upsertMessages(batch, CorrespondenceEnvironment::reception);
    database.deleteMessages(account, inbox, { 10 });

    const struct {
        QString search;
        QList<quint32> found;
    } cases[] = {
        { QStringLiteral("crane"), { 7 } },
        { QStringLiteral("harb tues"), { 7 } },
        { QStringLiteral("議事録"), { 8 } },
        { QStringLiteral("overdue"), { 9 } },
        { QStringLiteral("sender12"), { 12 } },
        { QStringLiteral("goodbye"), {} },
    };
    const auto expectFound = [&] {
        for (const auto& entry : cases) {
            SCOPED_TRACE(entry.search.toStdString());
            EXPECT_EQ(uids(database.loadCorrespondence({ .searchQuery = entry.search })), entry.found);
            EXPECT_EQ(uids(database.loadMessages(account, inbox, MessageFilter::all, entry.search, 50)),
                entry.found);
        }
    };
    expectFound();
    EXPECT_EQ(cache.sql().value(QStringLiteral("SELECT COUNT(*) FROM fulltext_pending")).toInt(), 0);
    cache.sql().exec(
        QStringLiteral("INSERT INTO messages_fts (messages_fts, rank) VALUES ('integrity-check', 1);"));

    // A body loaded later replaces the words of the summary at once.
    EmailMessage loaded = batch[6];
    loaded.textBody = QStringLiteral("The harbour barge arrives on Wednesday");
    database.upsertMessages({ loaded }, CorrespondenceEnvironment::reception);
    EXPECT_TRUE(database.loadCorrespondence({ .searchQuery = QStringLiteral("crane") }).isEmpty());
    EXPECT_EQ(
        uids(database.loadCorrespondence({ .searchQuery = QStringLiteral("barge") })), QList<quint32>({ 7 }));
    database.indexPendingText();
    cache.sql().exec(
        QStringLiteral("INSERT INTO messages_fts (messages_fts, rank) VALUES ('integrity-check', 1);"));
}

// The child of the test below: stores a batch into the cache the parent names and is killed at once,
// before the index could take it.
constexpr auto killedCacheVariable = "FENNOWICK_INDEX_CHILD_CACHE";

QList<EmailMessage> killedBatch()
{
    QList<EmailMessage> batch;
    for (quint32 uid = 1; uid <= 35; ++uid) {
        EmailMessage message = fixtures::message(account, QStringLiteral("INBOX"), uid,
            QStringLiteral("Weekly %1").arg(uid), QStringLiteral("team@example.com"), 1'700'000'000 + uid);
        message.textBody = uid == 20 ? QStringLiteral("the lighthouse keeper 東京駅で会いましょう")
                                     : QStringLiteral("as before");
        batch.append(message);
    }
    return batch;
}

TEST(MailDatabaseSearchKillChild, DISABLED_StoresAndIsKilled)
{
    MailDatabase database(qEnvironmentVariable(killedCacheVariable));
    database.upsertMessages(killedBatch(), CorrespondenceEnvironment::reception);
    (void)std::raise(SIGKILL);
}

// A process killed between storing mail and indexing it leaves the mail pending: the next session's
// search finds it, and the next session indexes it by itself.
TEST(MailDatabaseSearchTest, MailStoredByAKilledProcessIsFoundAndIndexed)
{
    for (const bool searchFirst : { true, false }) {
        SCOPED_TRACE(searchFirst ? "searched at once" : "left to the indexer");
        TemporaryCache cache;
        cache.open().saveAccount(fixtures::account(account));
        cache.close();
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(killedCacheVariable), cache.path());
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_filter=MailDatabaseSearchKillChild.*"),
                QStringLiteral("--gtest_also_run_disabled_tests") });
        ASSERT_TRUE(child.waitForFinished(30'000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
        {
            SqlProbe probe(cache.path());
            ASSERT_EQ(probe.value(QStringLiteral("SELECT COUNT(*) FROM messages")).toInt(), 35);
            EXPECT_EQ(probe.value(QStringLiteral("SELECT COUNT(*) FROM fulltext_pending")).toInt(), 35);
        }

        MailDatabase& database = cache.open();
        if (searchFirst) {
            EXPECT_EQ(uids(database.loadCorrespondence({ .searchQuery = QStringLiteral("lighthouse") })),
                QList<quint32>({ 20 }));
            EXPECT_EQ(uids(database.loadCorrespondence({ .searchQuery = QStringLiteral("東京") })),
                QList<quint32>({ 20 }));
        }
        QElapsedTimer waited;
        waited.start();
        while (cache.sql().value(QStringLiteral("SELECT COUNT(*) FROM fulltext_pending")).toInt() > 0
            && waited.elapsed() < 10'000)
            QThread::msleep(20);
        EXPECT_EQ(cache.sql().value(QStringLiteral("SELECT COUNT(*) FROM fulltext_pending")).toInt(), 0);
        EXPECT_EQ(cache.sql()
                      .value(QStringLiteral("SELECT COUNT(*) FROM messages_fts WHERE messages_fts MATCH "
                                            "'lighthouse AND \"東京\"'"))
                      .toInt(),
            1);
        cache.sql().exec(
            QStringLiteral("INSERT INTO messages_fts (messages_fts, rank) VALUES ('integrity-check', 1);"));
    }
}

}  // namespace
}  // namespace kaplo
