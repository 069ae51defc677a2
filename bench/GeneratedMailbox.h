#pragma once

// Generated caches shaped like a heavy user's mailbox, for the benchmarks that need one: conversations
// of 1 to 50 messages, recurring subjects (newsletters, invoices, notifications), bodies of about 2 KB
// drawn from a Zipf vocabulary, 20 KB HTML bodies and attachments on the messages whose body was loaded
// (the newest page among them), most mail filed in the Filing Cabinet, a tenth in Reception, a few
// items on the desk's trays.
//
// The caches are built through the public API and kept between runs in $FENNOWICK_BENCH_DATA (a
// throw-away folder when unset).

#include "Storage/MailDatabase.h"

#include "support/RealisticMailbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>

namespace kaplo::bench {

const QUuid account = QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
const QString inbox = QStringLiteral("INBOX");
// New mail of the upsert benchmarks lands here and is removed again, so a kept cache stays as built.
const QString incoming = QStringLiteral("Incoming");
constexpr qint64 firstDate = 1'500'000'000;
// Every how many messages one has its body loaded, and how many of the newest have theirs loaded too.
constexpr quint32 bodyLoadedEvery = 5;
constexpr quint32 newestWithBodies = 2'000;
// A word that only one message in 5,000 holds.
const QString rareWord = QStringLiteral("quartzite");

// Words drawn by rank with probability proportional to 1 / rank: a few words make most of the text,
// and the long tail is rare.
class ZipfVocabulary {
public:
    explicit ZipfVocabulary(int size)
    {
        static const QStringList common = { "the", "and", "for", "you", "meeting", "project", "please",
            "thanks", "update", "report", "schedule", "budget", "review", "customer", "payment", "team",
            "delivery", "order", "invoice", "ticket", "holiday", "contract", "proposal", "call", "tomorrow",
            "week", "attached", "question", "client", "deadline" };
        static const QStringList syllables = { "ka", "lo", "mer", "sto", "vin", "tra", "pel", "dun", "ris",
            "ba", "qu", "or", "en", "ti", "sa", "mon", "gre", "fal", "dor", "ne", "ul", "wex", "cal", "bri" };
        words_ = common;
        for (int index = 0; words_.size() < size; ++index) {
            QString word;
            for (int rest = index;; rest /= syllables.size()) {
                word += syllables.at(rest % syllables.size());
                if (rest < syllables.size())
                    break;
            }
            word += QStringLiteral("s");
            words_.append(word);
        }
        double total = 0;
        cumulative_.reserve(words_.size());
        for (int rank = 1; rank <= words_.size(); ++rank) {
            total += 1.0 / rank;
            cumulative_.push_back(total);
        }
        for (double& value : cumulative_)
            value /= total;
    }

    const QString& draw(std::mt19937& random) const
    {
        const double point = std::uniform_real_distribution<double>(0.0, 1.0)(random);
        const auto found = std::lower_bound(cumulative_.cbegin(), cumulative_.cend(), point);
        return words_.at(std::min<qsizetype>(found - cumulative_.cbegin(), words_.size() - 1));
    }

private:
    QStringList words_;
    std::vector<double> cumulative_;
};

// Messages by UID, the same for every run: each UID's draws come from its own seed.
class MailGenerator {
public:
    EmailMessage message(quint32 uid, const QString& folder = inbox) const
    {
        std::mt19937 random(uid * 2654435761u);
        const Conversation conversation = conversationOf(uid);
        EmailMessage message;
        message.accountID = account;
        message.folderName = folder;
        message.uid = uid;
        message.messageID = QStringLiteral("<%1.%2@mail.example>").arg(folder).arg(uid);
        if (uid > conversation.first) {
            message.inReplyTo = QStringLiteral("<%1.%2@mail.example>").arg(folder).arg(uid - 1);
            message.references
                = { QStringLiteral("<%1.%2@mail.example>").arg(folder).arg(conversation.first) };
        }
        message.subject = subjectOf(conversation, uid);
        const quint32 sender = recurringSubject(conversation.first) ? conversation.first % 12 : uid % 4000;
        message.from = { EmailAddress::make(QStringLiteral("Sender %1").arg(sender),
            QStringLiteral("sender%1@domain%2.example").arg(sender).arg(sender % 40)) };
        message.to = { EmailAddress::make(QStringLiteral("Ann"), QStringLiteral("ann@example.com")) };
        message.date = QDateTime::fromSecsSinceEpoch(firstDate + qint64(uid) * 300, Qt::UTC);
        message.textBody = body(uid, random);
        message.snippet = message.textBody->left(160);
        message.isRead = uid % 7 != 0;
        message.flags = message.isRead ? QList<QString> { QStringLiteral("\\Seen") } : QList<QString> {};
        message.sizeBytes = message.textBody->size() + 900;
        message.workflow = CorrespondenceWorkflow::makeDefault(message.date);
        place(message.workflow, uid);
        if (uid % bodyLoadedEvery == 0 || uid + newestWithBodies > newestUID_)
            loadBody(message, random, uid + newestWithBodies > newestUID_);
        return message;
    }

    // A message as the newest mail is, whatever its UID: its body loaded with 20 KB of HTML, and on one
    // message in five an attachment whose bytes are kept.
    EmailMessage newestShapedMessage(quint32 uid, const QString& folder) const
    {
        EmailMessage shaped = message(uid, folder);
        std::mt19937 random(uid * 40503u);
        loadBody(shaped, random, true);
        return shaped;
    }

    // The first page of the lists is the newest mail: those messages carry their HTML bodies.
    void setNewestUID(quint32 uid) { newestUID_ = uid; }

private:
    struct Conversation {
        quint32 first = 0;
        quint32 length = 1;
    };

    // Conversations follow one another in UID order; their lengths come from a fixed draw of 1 to 50,
    // mostly short.
    static Conversation conversationOf(quint32 uid)
    {
        // Blocks of 1,000 UIDs hold whole conversations, so a UID's conversation is found from its block.
        const quint32 block = (uid / 1000) * 1000;
        std::mt19937 random(block + 17);
        std::geometric_distribution<int> extra(0.25);
        quint32 first = block;
        for (;;) {
            const quint32 length = std::min<quint32>(1 + static_cast<quint32>(extra(random)) * 2, 50);
            const quint32 end = std::min(first + length, block + 1000);
            if (uid < end)
                return { first, end - first };
            first = end;
        }
    }

    static bool recurringSubject(quint32 first) { return first % 100 < 15; }

    QString subjectOf(const Conversation& conversation, quint32 uid) const
    {
        static const QStringList recurring = { "Invoice", "Your weekly digest", "Order confirmation",
            "Security alert", "Newsletter", "Your statement is ready" };
        if (recurringSubject(conversation.first))
            return recurring.at(conversation.first % recurring.size());
        std::mt19937 subjectRandom(conversation.first + 7);
        const QString base
            = QStringLiteral("%1 %2 %3")
                  .arg(words_.draw(subjectRandom), words_.draw(subjectRandom), words_.draw(subjectRandom));
        return uid == conversation.first ? base : QStringLiteral("Re: ") + base;
    }

    QString body(quint32 uid, std::mt19937& random) const
    {
        QStringList text;
        text.reserve(330);
        for (int index = 0; index < 330; ++index)
            text.append(words_.draw(random));
        if (uid % 5000 == 17)
            text.append(rareWord);
        if (uid % 50 == 3)
            text.append(QStringLiteral("Amount due: €1,%1.00 for INV-%2").arg(uid % 900 + 100).arg(uid));
        return text.join(QLatin1Char(' '));
    }

    // A loaded body: HTML around the text (20 KB on the newest messages, 6 KB on older ones), and on one
    // message in five an attachment of a few to hundreds of KB whose bytes are kept for the newest messages
    // only.
    void loadBody(EmailMessage& message, std::mt19937& random, bool newest) const
    {
        message.bodyLoaded = true;
        QString html
            = QStringLiteral("<html><head><style>td{font-family:Helvetica;padding:4px}</style></head>"
                             "<body><table width=\"100%\">");
        while (html.size() < (newest ? 20'000 : 6'000))
            html += QStringLiteral("<tr><td class=\"cell\" style=\"color:#333333;font-size:14px\">")
                + message.textBody->mid(static_cast<qsizetype>(random() % 1500), 300)
                + QStringLiteral("</td></tr>");
        message.htmlBody = html + QStringLiteral("</table></body></html>");
        if (message.uid % 5 != 0)
            return;
        const qint64 size = 4'000 + static_cast<qint64>(random() % 300'000);
        EmailAttachment attachment { QStringLiteral("att-%1-%2").arg(message.folderName).arg(message.uid),
            QStringLiteral("document-%1.pdf").arg(message.uid), QStringLiteral("application/pdf"), size,
            std::nullopt, false, std::nullopt };
        if (newest)
            attachment.data = QByteArray(static_cast<qsizetype>(size), 'x');
        message.attachments = { attachment };
        message.hasAttachments = true;
    }

    // Most mail is filed, a tenth waits in Reception, a few items lie on the desk's trays.
    static void place(CorrespondenceWorkflow& workflow, quint32 uid)
    {
        static const QStringList trays = { QStringLiteral("in_tray"), QStringLiteral("invoice"),
            QStringLiteral("ticket"), QStringLiteral("holiday"), QStringLiteral("order") };
        const quint32 slot = uid % 100;
        if (slot < 10) {
            workflow.environment = CorrespondenceEnvironment::reception;
        } else if (slot < 15) {
            workflow.environment = CorrespondenceEnvironment::desk;
            workflow.trayID = trays.at(uid % trays.size());
            workflow.status = static_cast<WorkflowStatus>(uid % 3);
            workflow.workspaceID = uid % 2 ? QStringLiteral("work") : QStringLiteral("personal");
        } else {
            workflow.environment = CorrespondenceEnvironment::cabinet;
        }
    }

    ZipfVocabulary words_ { 50'000 };
    quint32 newestUID_ = 0;
};

// The cache sizes to measure, from $FENNOWICK_BENCH_SIZES or else `fallback` (a comma-separated list).
inline QList<int> benchSizes(const QString& fallback = QStringLiteral("10000,100000"))
{
    const QString listed
        = QProcessEnvironment::systemEnvironment().value(QStringLiteral("FENNOWICK_BENCH_SIZES"), fallback);
    QList<int> sizes;
    for (const QString& size : listed.split(QLatin1Char(','), Qt::SkipEmptyParts))
        sizes.append(size.trimmed().toInt());
    return sizes;
}

// Runs a cache benchmark once for each size of benchSizes(), in milliseconds of wall time.
inline void cacheSizes(benchmark::internal::Benchmark* benchmark)
{
    for (const int size : benchSizes())
        benchmark->Arg(size);
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
}

inline QString benchDataFolder()
{
    static QTemporaryDir throwAway;
    const QString kept
        = QProcessEnvironment::systemEnvironment().value(QStringLiteral("FENNOWICK_BENCH_DATA"));
    if (kept.isEmpty())
        return throwAway.path();
    QDir().mkpath(kept);
    return kept;
}

struct GeneratedCache {
    std::unique_ptr<MailDatabase> database;
    MailGenerator generator;
    QString path;
    quint32 size = 0;
    quint32 nextUID = 0;
};

inline void fillCache(MailDatabase& database, MailGenerator& generator, quint32 messageCount)
{
    database.saveAccount(IMAPAccount::make(account, QStringLiteral("Work"), QStringLiteral("ann@example.com"),
        QStringLiteral("imap.example.com"), 993, IMAPSecurityMode::tls, QStringLiteral("ann"), std::nullopt,
        std::nullopt, std::nullopt, MailAuthMethod::password, QStringLiteral("default"),
        CorrespondenceVisibility::privateOnly, QDateTime::currentDateTimeUtc()));
    for (int index = 0; index < 20; ++index)
        database.saveRoutingRule(
            RoutingRule::make(QStringLiteral("rule_%1").arg(index), QStringLiteral("default"),
                QStringLiteral("domain%1.example").arg(index * 2), CorrespondenceEnvironment::desk,
                QStringLiteral("invoice"), std::nullopt, QDateTime::fromSecsSinceEpoch(index, Qt::UTC)));
    QList<EmailMessage> batch;
    for (quint32 uid = 1; uid <= messageCount; ++uid) {
        batch.append(generator.message(uid));
        if (batch.size() == 500 || uid == messageCount) {
            database.upsertMessages(batch, CorrespondenceEnvironment::cabinet);
            batch.clear();
        }
    }
}

// A whole message as a mail server holds it: one of the realistic shapes of test::realisticMessage(),
// and, where that is smaller than the message's size, an attachment of incompressible bytes (as PDFs
// and pictures are) that brings it to that size. Sizes spread log-uniformly from 2 to 200 KB, as in
// a real mailbox: half the messages under 20 KB, one in seven over 100 KB.
inline QByteArray realShapedMessage(int index)
{
    std::mt19937 random(static_cast<std::mt19937::result_type>(index));
    const double share = std::uniform_real_distribution<double>(0.0, 1.0)(random);
    const auto size = static_cast<qsizetype>(2048.0 * std::pow(100.0, share));
    const QByteArray shaped = test::realisticMessage(index);
    const qsizetype headerEnd = shaped.indexOf("\r\n\r\n");
    constexpr qsizetype wrapping = 600;
    if (size <= shaped.size() + wrapping || headerEnd < 0)
        return shaped;
    // The shape's own Content-Type and Content-Transfer-Encoding go with its content into the first part.
    QByteArray header;
    QByteArray partHeader;
    for (const QByteArray& line : shaped.left(headerEnd + 2).split('\n')) {
        if (line.isEmpty())
            continue;
        const QByteArray field = line.toLower();
        (field.startsWith("content-type:") || field.startsWith("content-transfer-encoding:") ? partHeader
                                                                                             : header)
            += line + '\n';
    }
    QByteArray attachment((size - shaped.size() - wrapping) * 3 / 4, Qt::Uninitialized);
    for (char& byte : attachment)
        byte = static_cast<char>(random());
    const QByteArray encoded = attachment.toBase64();
    QByteArray lines;
    for (qsizetype start = 0; start < encoded.size(); start += 76)
        lines += encoded.mid(start, 76) + "\r\n";
    const QByteArray boundary = "part-" + QByteArray::number(index);
    return header + "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n--" + boundary
        + "\r\n" + partHeader + "\r\n" + shaped.mid(headerEnd + 4) + "\r\n--" + boundary
        + "\r\nContent-Type: application/pdf; name=\"scan-" + QByteArray::number(index)
        + ".pdf\"\r\nContent-Disposition: attachment; filename=\"scan-" + QByteArray::number(index)
        + ".pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + lines + "--" + boundary + "--\r\n";
}

// A small message, as most everyday mail is: one of the realistic shapes of test::realisticMessage()
// with its prose grown to a size drawn uniformly from 2 to 4 KB.
inline QByteArray smallMessage(int index)
{
    std::mt19937 random(static_cast<std::mt19937::result_type>(index));
    const qsizetype size = 2048 + static_cast<qsizetype>(random() % 2049);
    QByteArray shaped = test::realisticMessage(index);
    // The shop's order has no prose: its HTML part grows instead.
    const QByteArray anchor = index % 6 == 5 ? QByteArray("shipped</p>") : QByteArray("Thursday.\r\n");
    QByteArray more;
    for (int line = 12; shaped.size() + more.size() < size; ++line)
        more += "Paragraph " + QByteArray::number(line) + " of message " + QByteArray::number(index)
            + ": the figures for week " + QByteArray::number(random() % 52 + 1)
            + " are in and the review stays on Thursday.\r\n";
    shaped.insert(shaped.lastIndexOf(anchor) + anchor.size(), more);
    return shaped;
}

// Built once per size, kept on disk under a name that holds the size, and shared by every benchmark
// of that size. A cache is built under a temporary name first, so an interrupted build is never used.
inline GeneratedCache& generatedCache(int messageCount)
{
    static std::map<int, std::unique_ptr<GeneratedCache>> caches;
    auto& slot = caches[messageCount];
    if (slot)
        return *slot;
    slot = std::make_unique<GeneratedCache>();
    slot->size = static_cast<quint32>(messageCount);
    slot->generator.setNewestUID(slot->size);
    slot->path = benchDataFolder() + QStringLiteral("/cache-%1.sqlite").arg(messageCount);
    if (!QFileInfo::exists(slot->path)) {
        const QString building = slot->path + QStringLiteral(".building");
        for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") })
            QFile::remove(building + suffix);
        {
            MailDatabase database(building);
            fillCache(database, slot->generator, slot->size);
        }
        QFile::rename(building, slot->path);
    }
    slot->database = std::make_unique<MailDatabase>(slot->path);
    slot->database->clearFolderMessages(account, incoming);
    slot->nextUID = 1;
    return *slot;
}

}  // namespace kaplo::bench
