// The reader's HTML mail view from content to first paint: a 20 KB newsletter interleaved with a
// plain-text message in one view (each load replaces the other), and a 10 MB mail, which takes the
// view's own scheme: its first screen, the longest pause of the main thread meanwhile, and how fast
// another message shows when the reader leaves the large one in the middle of its load.
//
// "First paint" is the first frame the view paints once the new page has been laid out (its contents
// size announced) or has finished loading, whichever comes first.
//
// Goals: newsletter median under 100 ms; 10 MB mail first screen under 1 s with no main-thread pause
// over 100 ms; the next message under 250 ms after leaving the large one mid-load.
#include "BenchMain.h"
#include "Timing.h"
#include "support/gui/GuiProcess.h"

#include "Views/Reader/HTMLMailWebView.h"
#include "Views/Reader/MailViewServices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace kaplo;
using namespace kaplo::bench;

// A newsletter of about 20 KB: nested layout tables, inline styles, headings, links and a tracking
// pixel that stays blocked.
QString newsletter(int issue)
{
    QString html = QStringLiteral(
        "<html><head><meta charset=\"utf-8\"><title>Weekly</title><style>.c{font:14px Arial;color:#333}"
        "h2{color:#0a5}</style></head><body><table width=\"100%\" cellpadding=\"0\"><tr><td align=\"center\">"
        "<table width=\"600\" style=\"background:#fff;border:1px solid #ddd\">");
    for (int story = 0; html.size() < 19'500; ++story) {
        html += QStringLiteral("<tr><td class=\"c\" style=\"padding:16px 24px\"><h2>Story %1 of issue "
                               "%2</h2><p>Lorem ipsum dolor sit "
                               "amet, consectetur adipiscing elit. Integer nec odio. Praesent libero. Sed "
                               "cursus ante dapibus diam. "
                               "Sed nisi. Nulla quis sem at nibh elementum imperdiet.</p><p><a "
                               "href=\"https://news.example.com/%1\" "
                               "style=\"color:#06c\">Read more</a></p></td></tr>")
                    .arg(story)
                    .arg(issue);
    }
    html += QStringLiteral("</table><img src=\"https://track.example.com/open.gif\" width=\"1\" height=\"1\">"
                           "</td></tr></table></body></html>");
    return html;
}

QString plainTextMessage(int issue)
{
    QString text = QStringLiteral("<pre>");
    for (int line = 0; line < 40; ++line)
        text += QStringLiteral("Plain line %1 of message %2, as a plain-text mail shows it.\n")
                    .arg(line)
                    .arg(issue);
    return text + QStringLiteral("</pre>");
}

QString largeMail()
{
    QString html = QStringLiteral("<html><body>");
    for (int line = 0; html.size() < 10'000'000; ++line)
        html
            += QStringLiteral("<p>Line %1 of a large mail with a table <b>and</b> <i>markup</i> in it.</p>\n")
                   .arg(line);
    return html + QStringLiteral("</body></html>");
}

double lastApplyMs = 0;

struct ViewFixture {
    ViewFixture()
    {
        view.resize(900, 700);
        view.show();
    }
    HTMLMailWebView view { std::make_shared<DesktopUrlOpener>(), std::make_shared<SystemDialogService>() };
};

// Made on first use, ended before the application object.
std::unique_ptr<ViewFixture>& sharedFixture()
{
    static std::unique_ptr<ViewFixture> shared;
    return shared;
}

ViewFixture& fixture()
{
    if (!sharedFixture())
        sharedFixture() = std::make_unique<ViewFixture>();
    return *sharedFixture();
}

// Shows the HTML and returns the milliseconds until the view has painted the new page. The engine may
// replace the widget it paints into on a load, so paints are watched application-wide.
double millisecondsToFirstPaint(HTMLMailWebView& view, const QString& html)
{
    QEventLoop loop;
    bool finished = false;
    struct PaintWatch : QObject {
        HTMLMailWebView* view = nullptr;
        bool* finished = nullptr;
        QEventLoop* loop = nullptr;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (*finished && event->type() == QEvent::Paint && widget
                && (widget == view || view->isAncestorOf(widget)))
                loop->quit();
            return false;
        }
    } watch;
    watch.view = &view;
    watch.finished = &finished;
    watch.loop = &loop;
    qApp->installEventFilter(&watch);
    bool started = false;
    const auto arm = [&] {
        finished = true;
        if (QWidget* surface = view.focusProxy())
            surface->update();
        view.update();
    };
    const auto startedConnection
        = QObject::connect(view.page(), &QWebEnginePage::loadStarted, [&] { started = true; });
    const auto laidOutConnection = QObject::connect(view.page(), &QWebEnginePage::contentsSizeChanged, [&] {
        if (started)
            arm();
    });
    const auto connection = QObject::connect(view.page(), &QWebEnginePage::loadFinished, arm);
    QTimer::singleShot(20'000, &loop, &QEventLoop::quit);
    const auto start = Clock::now();
    view.apply(HTMLMailWebView::Description { html, false, 0, 0, {}, {} });
    lastApplyMs = millisecondsSince(start);
    loop.exec();
    const double elapsed = millisecondsSince(start);
    QObject::disconnect(connection);
    QObject::disconnect(startedConnection);
    QObject::disconnect(laidOutConnection);
    qApp->removeEventFilter(&watch);
    return elapsed;
}

// Each iteration shows the other kind first (untimed), then times `timed`.
template <typename Timed, typename Other>
void interleaved(benchmark::State& state, Timed timed, Other other, std::vector<double>& times)
{
    HTMLMailWebView& view = fixture().view;
    int issue = 0;
    for (auto _ : state) {
        state.PauseTiming();
        millisecondsToFirstPaint(view, other(++issue));
        state.ResumeTiming();
        recordIteration(state, times, millisecondsToFirstPaint(view, timed(issue)));
    }
    state.counters["median_ms"] = median(times);
}

std::vector<double> newsletterTimes;
std::vector<double> plainTimes;

void BM_NewsletterToFirstPaint(benchmark::State& state)
{
    interleaved(state, newsletter, plainTextMessage, newsletterTimes);
}
BENCHMARK(BM_NewsletterToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PlainTextToFirstPaint(benchmark::State& state)
{
    interleaved(state, plainTextMessage, newsletter, plainTimes);
    state.counters["newsletter_to_plain_ratio"] = medianRatio(newsletterTimes, plainTimes);
}
BENCHMARK(BM_PlainTextToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The longest gap between the ticks of a 5 ms timer while `work` runs the event loop.
template <typename Work> double longestMainThreadPauseMs(Work work)
{
    QTimer ticker;
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart()); });
    ticker.start(5);
    sinceTick.start();
    work();
    longest = std::max(longest, sinceTick.elapsed());
    return static_cast<double>(longest);
}

void BM_LargeMailFirstScreen(benchmark::State& state)
{
    HTMLMailWebView& view = fixture().view;
    const QString large = largeMail();
    std::vector<double> times;
    std::vector<double> pauses;
    std::vector<double> applyTimes;
    int issue = 0;
    for (auto _ : state) {
        state.PauseTiming();
        millisecondsToFirstPaint(view, plainTextMessage(++issue));
        state.ResumeTiming();
        double elapsed = 0;
        // A different text each time, so that every round loads anew.
        const QString mail = large + QString::number(issue);
        pauses.push_back(longestMainThreadPauseMs([&] { elapsed = millisecondsToFirstPaint(view, mail); }));
        recordIteration(state, times, elapsed);
        applyTimes.push_back(lastApplyMs);
    }
    state.counters["apply_ms"] = median(applyTimes);
    state.counters["median_ms"] = median(times);
    state.counters["longest_pause_ms"] = worst(pauses);
}
BENCHMARK(BM_LargeMailFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LeaveLargeMailMidLoad(benchmark::State& state)
{
    HTMLMailWebView& view = fixture().view;
    const QString large = largeMail();
    std::vector<double> times;
    int issue = 0;
    for (auto _ : state) {
        state.PauseTiming();
        millisecondsToFirstPaint(view, plainTextMessage(++issue));
        view.apply(HTMLMailWebView::Description { large + QString::number(issue), false, 0, 0, {}, {} });
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
        state.ResumeTiming();
        recordIteration(state, times, millisecondsToFirstPaint(view, newsletter(issue)));
    }
    state.counters["median_ms"] = median(times);
}
BENCHMARK(BM_LeaveLargeMailMidLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv)
{
    kaplo::test::prepareForWebEngine();
    return kaplo::bench::runBenchmarks<QApplication>(argc, argv, [] { sharedFixture().reset(); });
}
