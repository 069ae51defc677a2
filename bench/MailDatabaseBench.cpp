// The cache's hot paths over generated caches of 10,000, 100,000 and 1,000,000 messages shaped like a
// heavy user's mailbox: conversations of 1 to 50 messages, recurring subjects (newsletters, invoices,
// notifications), bodies of about 2 KB drawn from a Zipf vocabulary, 20 KB HTML bodies and attachments
// on the messages whose body was loaded (the newest page among them), most mail filed in the Filing
// Cabinet, a tenth in Reception, a few items on the desk's trays.
//
// The caches are built through the public API and kept between runs in $FENNOWICK_BENCH_DATA (a
// throw-away folder when unset); $FENNOWICK_BENCH_SIZES picks the sizes (default "10000,100000").
// Every rate is wall-clock time.
//
// Goals at 100,000 and 1,000,000 messages: every list page and the dashboard < 50 ms, message detail
// and thread lookup < 10 ms, search < 50 ms for a rare word and < 300 ms for a common word or a
// common-plus-rare pair, storing new mail >= 5,000 messages/s (35-message batches, analyzer
// included).
#include "Models/CorrespondenceAnalyzer.h"
#include "Storage/MailDatabase.h"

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

namespace {

using namespace kaplo;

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
            loadBody(message, random);
        return message;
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
    void loadBody(EmailMessage& message, std::mt19937& random) const
    {
        message.bodyLoaded = true;
        QString html
            = QStringLiteral("<html><head><style>td{font-family:Helvetica;padding:4px}</style></head>"
                             "<body><table width=\"100%\">");
        const bool newest = message.uid + newestWithBodies > newestUID_;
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

QString benchDataFolder()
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

void fillCache(MailDatabase& database, MailGenerator& generator, quint32 messageCount)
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

// Built once per size, kept on disk under a name that holds the size, and shared by every benchmark
// of that size. A cache is built under a temporary name first, so an interrupted build is never used.
GeneratedCache& generatedCache(int messageCount)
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

QList<int> benchSizes()
{
    const QString listed = QProcessEnvironment::systemEnvironment().value(
        QStringLiteral("FENNOWICK_BENCH_SIZES"), QStringLiteral("10000,100000"));
    QList<int> sizes;
    for (const QString& size : listed.split(QLatin1Char(','), Qt::SkipEmptyParts))
        sizes.append(size.trimmed().toInt());
    return sizes;
}

void sizes(benchmark::internal::Benchmark* benchmark)
{
    for (const int size : benchSizes())
        benchmark->Arg(size);
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
}

MailDatabase& cacheOf(const benchmark::State& state)
{
    return *generatedCache(static_cast<int>(state.range(0))).database;
}

void runList(benchmark::State& state, const CorrespondenceQuery& query)
{
    MailDatabase& database = cacheOf(state);
    for (auto _ : state) {
        const QList<EmailMessage> list = database.loadCorrespondence(query);
        benchmark::DoNotOptimize(list.size());
    }
}

const QString desk = QStringLiteral("default");

void BM_ReceptionList(benchmark::State& state)
{
    runList(state, { .deskID = desk, .environment = CorrespondenceEnvironment::reception });
}
BENCHMARK(BM_ReceptionList)->Apply(sizes);

void BM_TrayList(benchmark::State& state)
{
    runList(state,
        { .deskID = desk,
            .environment = CorrespondenceEnvironment::desk,
            .trayID = QStringLiteral("invoice") });
}
BENCHMARK(BM_TrayList)->Apply(sizes);

void BM_InTrayList(benchmark::State& state)
{
    runList(state,
        { .deskID = desk,
            .environment = CorrespondenceEnvironment::desk,
            .trayID = QStringLiteral("in_tray") });
}
BENCHMARK(BM_InTrayList)->Apply(sizes);

void BM_StatusList(benchmark::State& state)
{
    runList(state,
        { .deskID = desk,
            .environment = CorrespondenceEnvironment::desk,
            .status = WorkflowStatus::waitingOn });
}
BENCHMARK(BM_StatusList)->Apply(sizes);

void BM_CabinetList(benchmark::State& state)
{
    runList(state, { .deskID = desk, .environment = CorrespondenceEnvironment::cabinet });
}
BENCHMARK(BM_CabinetList)->Apply(sizes);

void BM_FolderList(benchmark::State& state)
{
    MailDatabase& database = cacheOf(state);
    for (auto _ : state) {
        const QList<EmailMessage> list
            = database.loadMessages(account, inbox, MessageFilter::all, QString(), 500);
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_FolderList)->Apply(sizes);

void BM_DashboardSnapshot(benchmark::State& state)
{
    MailDatabase& database = cacheOf(state);
    for (auto _ : state) {
        const DeskDashboardSnapshot snapshot = database.loadDashboardSnapshot(desk, std::nullopt);
        benchmark::DoNotOptimize(snapshot.receptionCount);
    }
}
BENCHMARK(BM_DashboardSnapshot)->Apply(sizes);

void BM_SearchRareWord(benchmark::State& state)
{
    runList(state, { .deskID = desk, .searchQuery = rareWord });
}
BENCHMARK(BM_SearchRareWord)->Apply(sizes);

void BM_SearchCommonWord(benchmark::State& state)
{
    runList(state, { .deskID = desk, .searchQuery = QStringLiteral("meeting") });
}
BENCHMARK(BM_SearchCommonWord)->Apply(sizes);

void BM_SearchCommonPrefixes(benchmark::State& state)
{
    runList(state, { .deskID = desk, .searchQuery = QStringLiteral("meet proj") });
}
BENCHMARK(BM_SearchCommonPrefixes)->Apply(sizes);

void BM_SearchCommonPlusRare(benchmark::State& state)
{
    runList(state, { .deskID = desk, .searchQuery = QStringLiteral("meeting ") + rareWord });
}
BENCHMARK(BM_SearchCommonPlusRare)->Apply(sizes);

void BM_MessageDetail(benchmark::State& state)
{
    GeneratedCache& cache = generatedCache(static_cast<int>(state.range(0)));
    const QString key = messageKey(account, inbox, cache.size - 5);
    for (auto _ : state) {
        const std::optional<EmailMessage> message = cache.database->loadMessageDetail(key);
        benchmark::DoNotOptimize(message->attachments.size());
    }
}
BENCHMARK(BM_MessageDetail)->Apply(sizes);

// A conversation in the middle of the mailbox, and a message whose subject recurs thousands of times.
void BM_ThreadLookup(benchmark::State& state)
{
    GeneratedCache& cache = generatedCache(static_cast<int>(state.range(0)));
    const EmailMessage message = cache.generator.message(cache.size / 2 + 2);
    for (auto _ : state) {
        const QList<EmailMessage> thread = cache.database->loadThreadMessages(message);
        benchmark::DoNotOptimize(thread.size());
    }
}
BENCHMARK(BM_ThreadLookup)->Apply(sizes);

void BM_ThreadLookupRecurringSubject(benchmark::State& state)
{
    GeneratedCache& cache = generatedCache(static_cast<int>(state.range(0)));
    EmailMessage message = cache.generator.message(cache.size - 1);
    message.subject = QStringLiteral("Invoice");
    for (auto _ : state) {
        const QList<EmailMessage> thread = cache.database->loadThreadMessages(message);
        benchmark::DoNotOptimize(thread.size());
    }
}
BENCHMARK(BM_ThreadLookupRecurringSubject)->Apply(sizes);

// A sync batch of 35 messages new to the cache, arriving for Reception with routing rules to apply.
void BM_UpsertNewBatch(benchmark::State& state)
{
    GeneratedCache& cache = generatedCache(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        QList<EmailMessage> batch;
        for (int index = 0; index < 35; ++index) {
            EmailMessage message = cache.generator.message(cache.nextUID++, incoming);
            message.workflow = CorrespondenceWorkflow::makeDefault(message.date);
            batch.append(message);
        }
        state.ResumeTiming();
        cache.database->upsertMessages(batch, CorrespondenceEnvironment::reception);
    }
    state.SetItemsProcessed(state.iterations() * 35);
    cache.database->clearFolderMessages(account, incoming);
    cache.nextUID = 1;
}
BENCHMARK(BM_UpsertNewBatch)->Apply(sizes);

// The same batch synced again with the same texts: every message, workflow and full-text row exists.
void BM_UpsertCachedBatch(benchmark::State& state)
{
    GeneratedCache& cache = generatedCache(static_cast<int>(state.range(0)));
    QList<EmailMessage> batch;
    for (quint32 uid = 1000; uid < 1035; ++uid)
        batch.append(cache.generator.message(uid));
    for (auto _ : state)
        cache.database->upsertMessages(batch, CorrespondenceEnvironment::reception);
    state.SetItemsProcessed(state.iterations() * 35);
}
BENCHMARK(BM_UpsertCachedBatch)->Apply(sizes);

// The analyzer alone over the texts of new mail.
void BM_Analyzer(benchmark::State& state)
{
    MailGenerator generator;
    QList<EmailMessage> messages;
    for (quint32 uid = 1; uid <= 1000; ++uid)
        messages.append(generator.message(uid));
    for (auto _ : state) {
        for (const EmailMessage& message : std::as_const(messages))
            benchmark::DoNotOptimize(
                CorrespondenceAnalyzer::analyze(message.subject, message.snippet, message.textBody));
    }
    state.SetItemsProcessed(state.iterations() * messages.size());
}
BENCHMARK(BM_Analyzer)->Unit(benchmark::kMillisecond)->UseRealTime();

// Not a timing: the size of the cache file with its log, in bytes per message.
void BM_CacheFileSize(benchmark::State& state)
{
    GeneratedCache& cache = generatedCache(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.size);
    const qint64 bytes = QFileInfo(cache.path).size() + QFileInfo(cache.path + QStringLiteral("-wal")).size();
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["bytes_per_message"] = static_cast<double>(bytes) / cache.size;
}
BENCHMARK(BM_CacheFileSize)->Apply(sizes)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
