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
// and thread lookup < 10 ms (a conversation of 50 with bodies and attachments too), search < 50 ms for a rare
// word and < 300 ms for a common word or a common-plus-rare pair, storing new mail with its analysis
// and its full-text index >= 5,000 messages/s in batches of 1,000 and >= 3,000 in batches of 35,
// opening the cache < 200 ms, and the file at 100,000 messages half the size it had while bodies were
// stored uncompressed.
#include "GeneratedMailbox.h"

#include "Models/CorrespondenceAnalyzer.h"
#include "support/RegularExpressionAnalyzer.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

using namespace kaplo;
using namespace kaplo::bench;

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
BENCHMARK(BM_ReceptionList)->Apply(cacheSizes);

void BM_TrayList(benchmark::State& state)
{
    runList(state,
        { .deskID = desk,
            .environment = CorrespondenceEnvironment::desk,
            .trayID = QStringLiteral("invoice") });
}
BENCHMARK(BM_TrayList)->Apply(cacheSizes);

void BM_InTrayList(benchmark::State& state)
{
    runList(state,
        { .deskID = desk,
            .environment = CorrespondenceEnvironment::desk,
            .trayID = QStringLiteral("in_tray") });
}
BENCHMARK(BM_InTrayList)->Apply(cacheSizes);

void BM_StatusList(benchmark::State& state)
{
    runList(state,
        { .deskID = desk,
            .environment = CorrespondenceEnvironment::desk,
            .status = WorkflowStatus::waitingOn });
}
BENCHMARK(BM_StatusList)->Apply(cacheSizes);

void BM_CabinetList(benchmark::State& state)
{
    runList(state, { .deskID = desk, .environment = CorrespondenceEnvironment::cabinet });
}
BENCHMARK(BM_CabinetList)->Apply(cacheSizes);

void BM_FolderList(benchmark::State& state)
{
    MailDatabase& database = cacheOf(state);
    for (auto _ : state) {
        const QList<EmailMessage> list
            = database.loadMessages(account, inbox, MessageFilter::all, QString(), 500);
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_FolderList)->Apply(cacheSizes);

void BM_DashboardSnapshot(benchmark::State& state)
{
    MailDatabase& database = cacheOf(state);
    for (auto _ : state) {
        const DeskDashboardSnapshot snapshot = database.loadDashboardSnapshot(desk, std::nullopt);
        benchmark::DoNotOptimize(snapshot.receptionCount);
    }
}
BENCHMARK(BM_DashboardSnapshot)->Apply(cacheSizes);

void BM_SearchRareWord(benchmark::State& state)
{
    runList(state, { .deskID = desk, .searchQuery = rareWord });
}
BENCHMARK(BM_SearchRareWord)->Apply(cacheSizes);

void BM_SearchCommonWord(benchmark::State& state)
{
    runList(state, { .deskID = desk, .searchQuery = QStringLiteral("meeting") });
}
BENCHMARK(BM_SearchCommonWord)->Apply(cacheSizes);

void BM_SearchCommonPrefixes(benchmark::State& state)
{
    runList(state, { .deskID = desk, .searchQuery = QStringLiteral("meet proj") });
}
BENCHMARK(BM_SearchCommonPrefixes)->Apply(cacheSizes);

void BM_SearchCommonPlusRare(benchmark::State& state)
{
    runList(state, { .deskID = desk, .searchQuery = QStringLiteral("meeting ") + rareWord });
}
BENCHMARK(BM_SearchCommonPlusRare)->Apply(cacheSizes);

void BM_MessageDetail(benchmark::State& state)
{
    GeneratedCache& cache = generatedCache(static_cast<int>(state.range(0)));
    const QString key = messageKey(account, inbox, cache.size - 5);
    for (auto _ : state) {
        const std::optional<EmailMessage> message = cache.database->loadMessageDetail(key);
        benchmark::DoNotOptimize(message->attachments.size());
    }
}
BENCHMARK(BM_MessageDetail)->Apply(cacheSizes);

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
BENCHMARK(BM_ThreadLookup)->Apply(cacheSizes);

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
BENCHMARK(BM_ThreadLookupRecurringSubject)->Apply(cacheSizes);

// A conversation of 50 messages shaped like the newest mail: each with its 20 KB HTML body, one in
// five with an attachment whose bytes are kept. The reader's conversation strip lists it.
void BM_ThreadLookupFiftyWithBodies(benchmark::State& state)
{
    GeneratedCache& cache = generatedCache(static_cast<int>(state.range(0)));
    QList<EmailMessage> conversation;
    for (quint32 uid = 1; uid <= 50; ++uid) {
        EmailMessage message = cache.generator.newestShapedMessage(uid, incoming);
        message.subject = uid == 1 ? QStringLiteral("Site visit") : QStringLiteral("Re: Site visit");
        message.inReplyTo
            = uid == 1 ? std::nullopt : std::optional(QStringLiteral("<fifty.%1@mail.example>").arg(uid - 1));
        message.messageID = QStringLiteral("<fifty.%1@mail.example>").arg(uid);
        message.references = {};
        conversation.append(message);
    }
    cache.database->upsertMessages(conversation, CorrespondenceEnvironment::cabinet);
    for (auto _ : state) {
        const QList<EmailMessage> thread = cache.database->loadThreadMessages(conversation.last());
        if (thread.size() != 50)
            state.SkipWithError("the conversation is not whole");
        benchmark::DoNotOptimize(thread.size());
    }
    cache.database->clearFolderMessages(account, incoming);
}
BENCHMARK(BM_ThreadLookupFiftyWithBodies)->Apply(cacheSizes);

// Batches of new mail arriving for Reception with routing rules to apply: 35 messages, as a single
// fetch brings them, and 1,000, as a first sync or an older-mail load commits them (on time, about
// every quarter second). One run stores 20,000 messages back to back, from batches made before the
// clock starts, and ends once the full-text index, which runs behind the store and takes the cache's
// lock between batches, has caught up: the headline (items_per_second) is the mean rate of the whole
// run with the index counted, "store_only_per_s" the rate up to the last batch's commit. The stored
// mail goes again after each run, untimed. Run with --benchmark_repetitions for several runs.
void BM_UpsertNewBatch(benchmark::State& state)
{
    GeneratedCache& cache = generatedCache(static_cast<int>(state.range(0)));
    const auto batchSize = static_cast<qsizetype>(state.range(1));
    constexpr qsizetype messagesPerRun = 20'000;
    qint64 stored = 0;
    qint64 storingNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QList<QList<EmailMessage>> batches;
        for (qsizetype made = 0; made < messagesPerRun; made += batchSize) {
            QList<EmailMessage> batch;
            for (qsizetype index = 0; index < batchSize; ++index) {
                EmailMessage message = cache.generator.message(cache.nextUID++, incoming);
                message.workflow = CorrespondenceWorkflow::makeDefault(message.date);
                batch.append(message);
            }
            batches.append(batch);
        }
        state.ResumeTiming();
        QElapsedTimer storing;
        storing.start();
        for (const QList<EmailMessage>& batch : std::as_const(batches)) {
            cache.database->upsertMessages(batch, CorrespondenceEnvironment::reception);
            stored += batch.size();
        }
        storingNs += storing.nsecsElapsed();
        cache.database->indexPendingText();
        state.PauseTiming();
        cache.database->clearFolderMessages(account, incoming);
        cache.nextUID = 1;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(stored);
    state.counters["store_only_per_s"] = static_cast<double>(stored) * 1e9 / static_cast<double>(storingNs);
}
BENCHMARK(BM_UpsertNewBatch)->Apply([](benchmark::internal::Benchmark* benchmark) {
    for (const int size : benchSizes())
        for (const int batch : { 35, 1000 })
            benchmark->Args({ size, batch });
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
});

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
BENCHMARK(BM_UpsertCachedBatch)->Apply(cacheSizes);

// The analyzer alone over the texts of new mail, beside the regular expressions it replaced (run
// with --benchmark_enable_random_interleaving and repetitions to interleave the two).
template <typename Analyze> void runAnalyzer(benchmark::State& state, const Analyze& analyze)
{
    MailGenerator generator;
    QList<EmailMessage> messages;
    for (quint32 uid = 1; uid <= 1000; ++uid)
        messages.append(generator.message(uid));
    for (auto _ : state) {
        for (const EmailMessage& message : std::as_const(messages))
            benchmark::DoNotOptimize(analyze(message.subject, message.snippet, message.textBody));
    }
    state.SetItemsProcessed(state.iterations() * messages.size());
}

void BM_Analyzer(benchmark::State& state)
{
    runAnalyzer(state, CorrespondenceAnalyzer::analyze);
}
BENCHMARK(BM_Analyzer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AnalyzerRegularExpressions(benchmark::State& state)
{
    const RegularExpressionAnalyzer expressions;
    runAnalyzer(state,
        [&expressions](const QString& subject, const QString& snippet, const std::optional<QString>& body) {
            return expressions.analyze(subject, snippet, body);
        });
}
BENCHMARK(BM_AnalyzerRegularExpressions)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening the cache as the program does at start: cold, with no other connection to the file (the
// generated cache's own is closed meanwhile), closing it after each open untimed. Run with
// --benchmark_enable_random_interleaving and repetitions to interleave the sizes: opening a cache of a
// million messages should cost no more than one of a hundred thousand.
void BM_OpenCache(benchmark::State& state)
{
    GeneratedCache& cache = generatedCache(static_cast<int>(state.range(0)));
    cache.database.reset();
    for (auto _ : state) {
        auto opened = std::make_unique<MailDatabase>(cache.path);
        state.PauseTiming();
        opened.reset();
        state.ResumeTiming();
    }
    cache.database = std::make_unique<MailDatabase>(cache.path);
}
BENCHMARK(BM_OpenCache)->Apply(cacheSizes);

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
BENCHMARK(BM_CacheFileSize)->Apply(cacheSizes)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
