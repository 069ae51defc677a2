// The message list on screen over a generated cache of 100,000 messages, lists of 500 rows: a click on
// a row until the column has repainted with the reader's message set, a status chip pressed until the
// new rows are painted, and the paint of one scroll step. Beside each, interleaved in the same run, a
// floor: a plain QListView of the same 500 subjects for the click and the scroll, the bare cache
// queries for the chip. Runs in a display (xvfb-run -a).
//
// Goal: click and chip press under 50 ms, median and worst of 20.
#include "BenchMain.h"
#include "StoreOverCache.h"
#include "Timing.h"

#include "Views/Desk/FilterCapsules.h"
#include "Views/Desk/MessageListHeader.h"
#include "Views/Desk/MessageListModel.h"
#include "Views/Desk/MessageListView.h"

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QSettings>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace kaplo;
using namespace kaplo::bench;

constexpr int messageCount = 100'000;
constexpr int samples = 20;

struct ListOnScreen : bench::StoreOverCache {
    ListOnScreen()
        : StoreOverCache(messageCount)
    {
        store->setWorkspaces(database->loadWorkspaces());
        view = std::make_unique<MessageListView>(*store);
        view->resize(420, 900);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            qFatal("The list never showed: run in a display (xvfb-run -a).");

        plainModel = std::make_unique<QStringListModel>();
        plain = std::make_unique<QListView>();
        plain->setSelectionMode(QAbstractItemView::ExtendedSelection);
        plain->setModel(plainModel.get());
        plain->resize(420, 900);
        plain->show();
        if (!QTest::qWaitForWindowExposed(plain.get()))
            qFatal("The plain list never showed.");
    }

    void show(const SidebarDestination& destination)
    {
        runUntilSignal(store.get(), &MailStore::messagesChanged, [&] { store->navigate(destination); });
        QStringList subjects;
        for (const EmailMessage& message : store->messages())
            subjects.append(message.subject);
        plainModel->setStringList(subjects);
        // The list lays out its rows in batches while the event loop idles.
        QTest::qWait(300);
    }

    std::unique_ptr<MessageListView> view;
    std::unique_ptr<QStringListModel> plainModel;
    std::unique_ptr<QListView> plain;
};

// Built on first use and destroyed before the application object.
std::unique_ptr<ListOnScreen> shared;

ListOnScreen& listOnScreen()
{
    if (!shared)
        shared = std::make_unique<ListOnScreen>();
    return *shared;
}

void report(benchmark::State& state, const std::vector<double>& ours, const std::vector<double>& floor)
{
    state.counters["rows"] = static_cast<double>(listOnScreen().store->messages().size());
    reportBesidePeer(state, ours, floor, "floor");
}

QPoint rowCentre(QAbstractItemView& list, int row)
{
    return list.visualRect(list.model()->index(row, 0)).center();
}

// A click on the next row, until the column has repainted and the reader's message is set.
void BM_SelectionChange(benchmark::State& state)
{
    ListOnScreen& screen = listOnScreen();
    screen.show(SidebarDestination::filingCabinet());
    std::vector<double> ours;
    std::vector<double> floor;
    int row = 0;
    for (auto _ : state) {
        row = (row + 1) % 12;
        const double elapsed = milliseconds([&] {
            QTest::mouseClick(
                screen.view->list().viewport(), Qt::LeftButton, {}, rowCentre(screen.view->list(), row));
            screen.view->repaint();
        });
        if (!screen.store->selectedMessageDetail()) {
            state.SkipWithError("no message opened");
            break;
        }
        recordIteration(state, ours, elapsed);
        state.PauseTiming();
        floor.push_back(milliseconds([&] {
            QTest::mouseClick(screen.plain->viewport(), Qt::LeftButton, {}, rowCentre(*screen.plain, row));
            screen.plain->repaint();
        }));
        QApplication::processEvents();
        state.ResumeTiming();
    }
    report(state, ours, floor);
}
BENCHMARK(BM_SelectionChange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(samples);

// A tray's status chip pressed, until the new rows are painted; the chips alternate between "All"
// and "Action required".
void BM_FilterChange(benchmark::State& state)
{
    ListOnScreen& screen = listOnScreen();
    screen.show(SidebarDestination::tray(QStringLiteral("invoice")));
    std::vector<double> ours;
    std::vector<double> floor;
    bool all = true;  // "All" is selected on arrival
    for (auto _ : state) {
        all = !all;
        const QString title = all ? QStringLiteral("All") : QStringLiteral("Action required");
        StatusFilterChip* chip = nullptr;
        for (auto* candidate : screen.view->header().findChildren<StatusFilterChip*>())
            if (candidate->text() == title && candidate->isVisible())
                chip = candidate;
        if (!chip) {
            state.SkipWithError("no chip");
            break;
        }
        const double elapsed = milliseconds([&] {
            runUntilSignal(
                screen.store.get(), &MailStore::messagesChanged,
                [&] { QTest::mouseClick(chip, Qt::LeftButton); }, std::chrono::seconds(10));
            screen.view->repaint();
        });
        recordIteration(state, ours, elapsed);
        state.PauseTiming();
        floor.push_back(milliseconds([&] {
            CorrespondenceQuery query;
            query.deskID = QStringLiteral("default");
            query.environment = CorrespondenceEnvironment::desk;
            query.trayID = QStringLiteral("invoice");
            query.status = screen.store->activeTrayStatusFilter();
            query.limit = 500;
            benchmark::DoNotOptimize(
                screen.database->loadDashboardSnapshot(QStringLiteral("default"), std::nullopt));
            benchmark::DoNotOptimize(screen.database->loadCorrespondence(query).size());
        }));
        QApplication::processEvents();
        state.ResumeTiming();
    }
    report(state, ours, floor);
}
BENCHMARK(BM_FilterChange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(samples);

// One scroll step (three rows' worth) painted, down the list and back.
void BM_ScrollStepPaint(benchmark::State& state)
{
    ListOnScreen& screen = listOnScreen();
    screen.show(SidebarDestination::filingCabinet());
    QScrollBar& ours = *screen.view->list().verticalScrollBar();
    QScrollBar& plain = *screen.plain->verticalScrollBar();
    std::vector<double> oursTimes;
    std::vector<double> floorTimes;
    int direction = 1;
    for (auto _ : state) {
        if (ours.value() >= ours.maximum() || (direction < 0 && ours.value() <= ours.minimum()))
            direction = -direction;
        const double elapsed = milliseconds([&] {
            ours.setValue(ours.value() + direction * 3 * 80);
            screen.view->list().viewport()->repaint();
        });
        recordIteration(state, oursTimes, elapsed);
        state.PauseTiming();
        floorTimes.push_back(milliseconds([&] {
            plain.setValue(plain.value() + direction * 3);
            screen.plain->viewport()->repaint();
        }));
        state.ResumeTiming();
    }
    report(state, oursTimes, floorTimes);
}
BENCHMARK(BM_ScrollStepPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv)
{
    return kaplo::bench::runBenchmarks<QApplication>(argc, argv, [] { shared.reset(); });
}
