// The settings window's "Rules" tab on screen: "Add Rule" clicked until the list has repainted with the
// new row, the save, the reload of the rules and the view, and the toast included; with 500 rules
// listed, and beside it, interleaved in the same run, the same click over 5 rules. Runs in a display
// (xvfb-run -a).
//
// Goal: under 100 ms, median of 20.
#include "BenchMain.h"
#include "Timing.h"

#include "IMAP/IMAPSyncService.h"
#include "State/MailStore.h"
#include "Storage/KeychainStore.h"
#include "Storage/MailDatabase.h"
#include "Views/Look/KeyedRowList.h"
#include "Views/Settings/RoutingRulesTab.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace kaplo;
using namespace kaplo::bench;

constexpr int samples = 20;

// A store over a cache of its own holding `ruleCount` rules, with the tab on screen.
struct RulesOnScreen {
    explicit RulesOnScreen(int ruleCount)
    {
        database = std::make_shared<MailDatabase>(folder.filePath(QStringLiteral("cache.sqlite")));
        const QDateTime created = QDateTime::currentDateTimeUtc();
        for (int index = 0; index < ruleCount; ++index)
            database->saveRoutingRule(RoutingRule::make(
                QStringLiteral("rule_%1").arg(index, 8, 10, QLatin1Char('0')), QStringLiteral("default"),
                QStringLiteral("sender%1@vendor%2.example").arg(index).arg(index % 37),
                index % 3 == 0 ? CorrespondenceEnvironment::cabinet : CorrespondenceEnvironment::desk,
                index % 3 == 0 ? std::nullopt : std::optional<QString>(QStringLiteral("invoice")),
                std::nullopt, created.addSecs(index)));
        service = std::make_unique<IMAPSyncService>(database, std::make_shared<InMemorySecretStore>());
        MailStoreEnvironment environment;
        environment.settings
            = std::make_unique<QSettings>(folder.filePath("Fennowick.conf"), QSettings::IniFormat);
        store = std::make_unique<MailStore>(*service, std::move(environment));
        store->setDesks(database->loadDesks());
        store->setTrays(database->loadTrays(QStringLiteral("default")));
        store->setRoutingRules(database->loadRoutingRules());
        tab = std::make_unique<RoutingRulesTab>(*store);
        tab->resize(820, 590);
        tab->show();
        if (!QTest::qWaitForWindowExposed(tab.get()))
            qFatal("The tab never showed: run in a display (xvfb-run -a).");
    }

    // Types a new pattern, clicks "Add Rule" and waits for the new row, painted.
    double addRule(int number)
    {
        QTest::keyClicks(&tab->patternField(), QStringLiteral("new%1@shop.example").arg(number));
        const int before = tab->ruleList().count();
        const double elapsed = milliseconds([&] {
            runUntilSignal(
                store.get(), &MailStore::undoToastMessageChanged,
                [&] { QTest::mouseClick(&tab->addButton(), Qt::LeftButton); }, std::chrono::seconds(10));
            tab->ruleList().viewport()->repaint();
        });
        if (tab->ruleList().count() != before + 1)
            qFatal("The new rule was not listed.");
        store->setUndoToastMessage(std::nullopt);
        return elapsed;
    }

    QTemporaryDir folder;
    std::shared_ptr<MailDatabase> database;
    std::unique_ptr<IMAPSyncService> service;
    std::unique_ptr<MailStore> store;
    std::unique_ptr<RoutingRulesTab> tab;
};

void BM_AddRuleWith500Rules(benchmark::State& state)
{
    RulesOnScreen many(500);
    RulesOnScreen few(5);
    std::vector<double> manyTimes;
    std::vector<double> fewTimes;
    int number = 0;
    for (auto _ : state) {
        ++number;
        recordIteration(state, manyTimes, many.addRule(number));
        state.PauseTiming();
        fewTimes.push_back(few.addRule(number));
        state.ResumeTiming();
    }
    state.counters["median_ms"] = median(manyTimes);
    state.counters["worst_ms"] = worst(manyTimes);
    state.counters["few_rules_median_ms"] = median(fewTimes);
    state.counters["ratio_to_few"] = medianRatio(manyTimes, fewTimes);
}
BENCHMARK(BM_AddRuleWith500Rules)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(samples);

}  // namespace

int main(int argc, char** argv)
{
    return kaplo::bench::runBenchmarks<QApplication>(argc, argv);
}
