// The cache's hot paths over generated caches of 10,000 and 100,000 messages shaped like real mail:
// most filed in the Filing Cabinet, a tenth in Reception, a few on the desk's trays, conversations of
// a handful of messages, bodies of common words with a rare one here and there.
//
// Goals at 100,000 messages: upsert >= 5,000 messages/s, full-text row replacement < 1 ms per
// message, every list and dashboard query < 50 ms, search < 100 ms (rare word) and < 300 ms (common
// word), and no list or dashboard query more than 3x slower at 100,000 than at 10,000.
#include "Storage/MailDatabase.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

namespace {

using namespace kaplo;

const QUuid account = QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
const QString inbox = QStringLiteral("INBOX");
constexpr int threadLength = 5;
constexpr qint64 firstDate = 1'600'000'000;

// A vocabulary whose first words are common and whose tail is rare (a Zipf-like draw below).
QStringList vocabulary()
{
    QStringList words = { "meeting", "project", "invoice", "please", "thanks", "update", "order", "delivery",
        "schedule", "report", "budget", "review", "customer", "payment", "ticket", "holiday" };
    for (int index = 0; words.size() < 3000; ++index)
        words.append(QStringLiteral("term%1x").arg(index, 4, 36, QLatin1Char('0')));
    return words;
}

class MailGenerator {
public:
    EmailMessage message(quint32 uid, const QString& folder = inbox)
    {
        const quint32 thread = uid / threadLength;
        EmailMessage message;
        message.accountID = account;
        message.folderName = folder;
        message.uid = uid;
        message.messageID = QStringLiteral("<%1.%2@mail.example>").arg(folder).arg(uid);
        message.threadID = QStringLiteral("thread-%1").arg(thread);
        message.subject = (uid % threadLength == 0 ? QString() : QStringLiteral("Re: "))
            + QStringLiteral("%1 %2 number %3").arg(word(), word()).arg(thread);
        message.from = { EmailAddress::make(QStringLiteral("Sender %1").arg(uid % 400),
            QStringLiteral("sender%1@domain%2.example").arg(uid % 400).arg(uid % 40)) };
        message.to = { EmailAddress::make(QStringLiteral("Ann"), QStringLiteral("ann@example.com")) };
        message.date = QDateTime::fromSecsSinceEpoch(firstDate + uid * 600, Qt::UTC);
        message.textBody = body(uid);
        message.snippet = message.textBody->left(160);
        message.isRead = uid % 7 != 0;
        message.flags = message.isRead ? QList<QString> { QStringLiteral("\\Seen") } : QList<QString> {};
        message.sizeBytes = message.textBody->size() + 900;
        message.workflow = CorrespondenceWorkflow::makeDefault(message.date);
        place(message.workflow, uid);
        return message;
    }

private:
    QString word()
    {
        // Cubing a uniform draw favours the first words strongly.
        const double draw = uniform_(random_);
        return words_.at(static_cast<qsizetype>(draw * draw * draw * static_cast<double>(words_.size() - 1)));
    }
    QString body(quint32 uid)
    {
        QStringList text;
        for (int index = 0; index < 120; ++index)
            text.append(word());
        if (uid % 5000 == 17)
            text.append(QStringLiteral("quartzite"));
        return text.join(QLatin1Char(' '));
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

    QStringList words_ = vocabulary();
    std::mt19937 random_ { 20240601 };
    std::uniform_real_distribution<double> uniform_ { 0.0, 1.0 };
};

struct GeneratedCache {
    QTemporaryDir folder;
    std::unique_ptr<MailDatabase> database;
    MailGenerator generator;
    quint32 nextUID = 0;
};

// Built once per size and shared by every benchmark of that size.
GeneratedCache& generatedCache(int messageCount)
{
    static std::map<int, std::unique_ptr<GeneratedCache>> caches;
    auto& slot = caches[messageCount];
    if (slot)
        return *slot;
    slot = std::make_unique<GeneratedCache>();
    slot->database
        = std::make_unique<MailDatabase>(slot->folder.filePath(QStringLiteral("fennowick.sqlite")));
    MailDatabase& database = *slot->database;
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
    for (int uid = 1; uid <= messageCount; ++uid) {
        batch.append(slot->generator.message(static_cast<quint32>(uid)));
        if (batch.size() == 500 || uid == messageCount) {
            database.upsertMessages(batch, CorrespondenceEnvironment::cabinet);
            batch.clear();
        }
    }
    slot->nextUID = static_cast<quint32>(messageCount) + 1;
    return *slot;
}

void sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
}

void BM_ReceptionList(benchmark::State& state)
{
    MailDatabase& database = *generatedCache(static_cast<int>(state.range(0))).database;
    for (auto _ : state) {
        const QList<EmailMessage> list = database.loadCorrespondence({ .deskID = QStringLiteral("default"),
            .environment = CorrespondenceEnvironment::reception,
            .limit = 500 });
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_ReceptionList)->Apply(sizes);

void BM_TrayList(benchmark::State& state)
{
    MailDatabase& database = *generatedCache(static_cast<int>(state.range(0))).database;
    for (auto _ : state) {
        const QList<EmailMessage> list = database.loadCorrespondence({ .deskID = QStringLiteral("default"),
            .environment = CorrespondenceEnvironment::desk,
            .trayID = QStringLiteral("invoice"),
            .limit = 500 });
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_TrayList)->Apply(sizes);

void BM_CabinetList(benchmark::State& state)
{
    MailDatabase& database = *generatedCache(static_cast<int>(state.range(0))).database;
    for (auto _ : state) {
        const QList<EmailMessage> list = database.loadCorrespondence({ .deskID = QStringLiteral("default"),
            .environment = CorrespondenceEnvironment::cabinet,
            .limit = 500 });
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_CabinetList)->Apply(sizes);

void BM_SearchCommonWords(benchmark::State& state)
{
    MailDatabase& database = *generatedCache(static_cast<int>(state.range(0))).database;
    for (auto _ : state) {
        const QList<EmailMessage> list = database.loadCorrespondence({ .deskID = QStringLiteral("default"),
            .searchQuery = QStringLiteral("meet proj"),
            .limit = 500 });
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_SearchCommonWords)->Apply(sizes);

void BM_SearchRareWord(benchmark::State& state)
{
    MailDatabase& database = *generatedCache(static_cast<int>(state.range(0))).database;
    for (auto _ : state) {
        const QList<EmailMessage> list = database.loadCorrespondence({ .deskID = QStringLiteral("default"),
            .searchQuery = QStringLiteral("quartz meet"),
            .limit = 500 });
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_SearchRareWord)->Apply(sizes);

void BM_ThreadLookup(benchmark::State& state)
{
    GeneratedCache& cache = generatedCache(static_cast<int>(state.range(0)));
    const EmailMessage message = cache.generator.message(static_cast<quint32>(state.range(0) / 2 + 2));
    for (auto _ : state) {
        const QList<EmailMessage> thread = cache.database->loadThreadMessages(message);
        benchmark::DoNotOptimize(thread.size());
    }
}
BENCHMARK(BM_ThreadLookup)->Apply(sizes);

void BM_DashboardSnapshot(benchmark::State& state)
{
    MailDatabase& database = *generatedCache(static_cast<int>(state.range(0))).database;
    for (auto _ : state) {
        const DeskDashboardSnapshot snapshot
            = database.loadDashboardSnapshot(QStringLiteral("default"), std::nullopt);
        benchmark::DoNotOptimize(snapshot.receptionCount);
    }
}
BENCHMARK(BM_DashboardSnapshot)->Apply(sizes);

// A sync batch of 35 messages new to the cache, arriving for Reception with routing rules to apply.
void BM_UpsertNewBatch(benchmark::State& state)
{
    GeneratedCache& cache = generatedCache(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        QList<EmailMessage> batch;
        for (int index = 0; index < 35; ++index) {
            EmailMessage message = cache.generator.message(cache.nextUID++);
            message.workflow = CorrespondenceWorkflow::makeDefault(message.date);
            batch.append(message);
        }
        state.ResumeTiming();
        cache.database->upsertMessages(batch, CorrespondenceEnvironment::reception);
    }
    state.SetItemsProcessed(state.iterations() * 35);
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

// Cached messages whose texts changed: each full-text row is removed and written again.
void BM_UpsertChangedBatch(benchmark::State& state)
{
    GeneratedCache& cache = generatedCache(static_cast<int>(state.range(0)));
    QList<EmailMessage> batch;
    for (quint32 uid = 2000; uid < 2035; ++uid)
        batch.append(cache.generator.message(uid));
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (EmailMessage& message : batch)
            message.snippet = QStringLiteral("revision %1 ").arg(round) + message.snippet;
        cache.database->upsertMessages(batch, CorrespondenceEnvironment::reception);
    }
    state.SetItemsProcessed(state.iterations() * 35);
}
BENCHMARK(BM_UpsertChangedBatch)->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
