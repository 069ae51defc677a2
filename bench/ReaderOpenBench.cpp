// A click on a row of the message list until the reader has painted that message's cached body: a
// 20 KB HTML body, and beside it, interleaved in the same run, a plain-text body (the peer). The list
// and the reader stand side by side as in the main window, over a generated cache of 100,000
// messages with the plain-text ones added among the newest. Runs in a display (xvfb-run -a).
//
// "Painted" is the first paint, after the click, of the widget that shows the body once the reader
// holds it: for HTML, the web view's first frame after its page has finished loading the message (a
// frame painted while the page loads still shows the previous page or a blank one); for plain text,
// the text view's first paint showing it. Each wait is bounded: a body not painted within 10 s fails
// the run. Should the engine put the page's frame on screen before the load ends, with no paint after
// it within a second, the last frame painted during the load counts (reported as
// frames_before_load_end). Also reported, for HTML: when the reader held the body, and when the page
// started and finished loading it.
//
// Goal: HTML median under 100 ms, of 20, and at most twice the plain-text peer's.
//
// A second benchmark opens a newsletter of about 500 KB whose 697 images are remote, and so blocked,
// beside the same newsletter without remote references (its images have no source): goal at most
// 1.5 times the peer's median. Run both in a Release build.
#include "BenchMain.h"
#include "StoreOverCache.h"
#include "Timing.h"

#include "Views/Desk/MessageListModel.h"
#include "Views/Desk/MessageListView.h"
#include "Views/Reader/AttachmentFiles.h"
#include "Views/Reader/HTMLMailWebView.h"
#include "Views/Reader/MailViewServices.h"
#include "Views/Reader/MessageDetailView.h"
#include "Views/Reader/MessageReaderPane.h"
#include "support/gui/GuiProcess.h"

#include <QApplication>
#include <QEventLoop>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace kaplo;
using namespace kaplo::bench;

constexpr int messageCount = 100'000;
constexpr int samples = 20;
constexpr int warmUps = 2;
// Plain-text messages added to the cache: more than the run clicks, as some land outside the list.
constexpr int plainTextCount = 3 * (samples + warmUps);
// Newsletters of each kind added to the cache, for the same reason.
constexpr int newsletterCount = 3 * (samples + warmUps);
constexpr int newsletterImages = 697;
const QString blockedNewsletterSubject = QStringLiteral("Weekly digest with remote images");
const QString cleanNewsletterSubject = QStringLiteral("Weekly digest");
constexpr int paintTimeoutMs = 10'000;
// How long a paint may follow the end of a page's load before the frame painted during the load counts.
constexpr int lateFrameWaitMs = 1'000;

bool holdsText(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty();
}

// Plain-text mail among the newest messages, in the folder the benchmarks may change (the cache
// empties it when opened): copies of the newest generated messages without their HTML, each dated
// just after its original.
// A generated message without attachments, read and filed, a little newer than its neighbours.
EmailMessage filedReadMessage(GeneratedCache& cache, quint32 index)
{
    EmailMessage message = cache.generator.message(index, incoming);
    message.attachments.clear();
    message.hasAttachments = false;
    message.isRead = true;
    message.flags = { QStringLiteral("\\Seen") };
    message.date = message.date.addSecs(150);
    message.workflow = CorrespondenceWorkflow::makeDefault(message.date);
    message.workflow.environment = CorrespondenceEnvironment::cabinet;
    return message;
}

void addPlainTextMessages(GeneratedCache& cache)
{
    QList<EmailMessage> messages;
    for (quint32 index = 0; index < plainTextCount; ++index) {
        EmailMessage message = filedReadMessage(cache, cache.size - index);
        message.htmlBody.reset();
        messages.append(message);
    }
    cache.database->upsertMessages(messages, CorrespondenceEnvironment::cabinet);
}

// A newsletter as they come: a centred table of stories, each an image of its own above some
// paragraphs, about 500 KB in all. With `remoteImages` false the images have no source at all.
QString newsletterHTML(int issue, bool remoteImages)
{
    QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>td{font:14px "
                                  "sans-serif;padding:8px}</style></head><body><table width=\"600\" "
                                  "align=\"center\" cellpadding=\"0\" cellspacing=\"0\">");
    const QString story = QStringLiteral(
        "Our correspondents report on the week's markets, the new season's books and the long weekend's "
        "weather, with a word from readers who wrote in about last issue's crossword and a reminder "
        "that the spring meeting moves to the main hall. ");
    for (int image = 0; image < newsletterImages; ++image) {
        const QString source = remoteImages
            ? QStringLiteral(" src=\"https://cdn.newsletter-example.com/%1/story-%2.jpg\"")
                  .arg(issue)
                  .arg(image)
            : QString();
        html += QStringLiteral("<tr><td><img%1 width=\"600\" height=\"320\" alt=\"Story %2\"></td></tr>"
                               "<tr><td><p>%3</p></td></tr>")
                    .arg(source)
                    .arg(image)
                    .arg(story + story.left(120));
    }
    return html + QStringLiteral("</table></body></html>");
}

// Newsletters of both kinds among the newest messages, in the same folder as the plain-text ones.
void addNewsletters(GeneratedCache& cache)
{
    QList<EmailMessage> messages;
    for (quint32 index = 0; index < 2 * newsletterCount; ++index) {
        const bool remote = index % 2 == 0;
        EmailMessage message = filedReadMessage(cache, cache.size - plainTextCount - index);
        message.subject = remote ? blockedNewsletterSubject : cleanNewsletterSubject;
        message.textBody.reset();
        message.htmlBody = newsletterHTML(int(index), remote);
        messages.append(message);
    }
    cache.database->upsertMessages(messages, CorrespondenceEnvironment::cabinet);
}

// Waits, after a click, for the paint of the body. Paints of the watched widget (or its children) are
// noted from `watch` on; once armed, the next one ends the wait.
class BodyPaint : public QObject {
public:
    BodyPaint() { qApp->installEventFilter(this); }
    ~BodyPaint() override { qApp->removeEventFilter(this); }

    void watch(QWidget* target) { target_ = target; }
    void arm(QWidget* target)
    {
        target_ = target;
        armed_ = true;
    }
    // Ends the wait with the latest paint noted, unless a paint ended it already; says whether it did.
    bool takeLatest()
    {
        if (painted_)
            return false;
        painted_ = latest_;
        loop_.quit();
        return true;
    }
    // Ends the wait without a paint.
    void giveUp() { loop_.quit(); }

    // The paint's time, or none after the bounded wait.
    std::optional<Clock::time_point> wait()
    {
        if (!painted_) {
            QTimer::singleShot(paintTimeoutMs, &loop_, &QEventLoop::quit);
            loop_.exec();
        }
        return painted_;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Paint || !target_ || painted_ || !widget
            || (widget != target_ && !target_->isAncestorOf(widget)))
            return false;
        latest_ = Clock::now();
        if (armed_) {
            painted_ = latest_;
            loop_.quit();
        }
        return false;
    }

private:
    QWidget* target_ = nullptr;
    bool armed_ = false;
    std::optional<Clock::time_point> latest_;
    std::optional<Clock::time_point> painted_;
    QEventLoop loop_;
};

struct ReaderOnScreen : StoreOverCache {
    ReaderOnScreen()
        : StoreOverCache(messageCount)
    {
        addPlainTextMessages(generatedCache(messageCount));
        addNewsletters(generatedCache(messageCount));
        // The reader loads a message's body through its account.
        store->setAccounts(database->loadAccounts());
        store->setWorkspaces(database->loadWorkspaces());
        window = std::make_unique<QSplitter>();
        list = new MessageListView(*store, window.get());
        reader = new MessageDetailView(*store,
            AttachmentServices { std::make_shared<DesktopUrlOpener>(),
                std::make_shared<SystemDialogService>(), &AttachmentFiles::shared() },
            window.get());
        window->addWidget(list);
        window->addWidget(reader);
        window->setStretchFactor(1, 1);
        window->resize(1260, 800);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("The window never showed: run in a display (xvfb-run -a).");
        store->navigate(SidebarDestination::filingCabinet());
        if (!QTest::qWaitFor([&] { return !store->messages().isEmpty(); }, 20'000))
            qFatal("The Filing Cabinet listed nothing.");
        // Read messages only: opening an unread one would mark it read on its (unreachable) server.
        for (const EmailMessage& message : store->messages()) {
            if (!message.isRead)
                continue;
            if (message.subject == blockedNewsletterSubject)
                blockedNewsletterIDs.append(message.id());
            else if (message.subject == cleanNewsletterSubject)
                cleanNewsletterIDs.append(message.id());
            else
                (message.folderName == incoming ? plainTextIDs : htmlIDs).append(message.id());
        }
        if (std::min({ plainTextIDs.size(), htmlIDs.size(), blockedNewsletterIDs.size(),
                cleanNewsletterIDs.size() })
            < samples + warmUps)
            qFatal("Too few messages of each kind listed.");
        QTest::qWait(300);
    }

    // Clicks the row of `id` (brought into view first, untimed) and returns the milliseconds until its
    // body is painted, or none after the bounded wait.
    std::optional<double> open(const QString& id, bool html)
    {
        const std::optional<int> row = list->model().row(id);
        if (!row)
            return std::nullopt;
        const QModelIndex index = list->model().index(*row, 0);
        list->list().scrollTo(index);
        QTest::qWait(50);

        BodyPaint paint;
        std::optional<Clock::time_point> bodyHeld;
        const auto held = QObject::connect(store.get(), &MailStore::selectedMessageDetailChanged, [&] {
            const std::optional<EmailMessage>& detail = store->selectedMessageDetail();
            if (bodyHeld || !detail || detail->id() != id
                || !holdsText(html ? detail->htmlBody : detail->textBody))
                return;
            bodyHeld = Clock::now();
            // The pane, connected first, has switched its body already.
            if (!html)
                paint.arm(reader->pane()->findChild<QWidget*>(QStringLiteral("textBody")));
        });
        // The HTML view is made for the first HTML body the reader shows (during the warm-up).
        HTMLMailWebView* view = reader->pane() ? reader->pane()->htmlView() : nullptr;
        std::optional<Clock::time_point> loadStarted;
        std::optional<Clock::time_point> loadFinished;
        bool frameBeforeLoadEnd = false;
        QMetaObject::Connection started;
        QMetaObject::Connection finished;
        if (html && view) {
            started = QObject::connect(view->page(), &QWebEnginePage::loadStarted, [&] {
                if (loadStarted)
                    return;
                loadStarted = Clock::now();
                paint.watch(view);
            });
            finished = QObject::connect(view->page(), &QWebEnginePage::loadFinished, [&](bool ok) {
                if (!loadStarted || loadFinished)
                    return;
                if (!ok) {
                    paint.giveUp();
                    return;
                }
                loadFinished = Clock::now();
                paint.arm(view);
                // The engine may have put the page's frame on screen before its load ended: then no
                // paint follows, and that frame is the one.
                QTimer::singleShot(lateFrameWaitMs, &paint, [&] { frameBeforeLoadEnd = paint.takeLatest(); });
            });
        }

        const auto start = Clock::now();
        QTest::mouseClick(
            list->list().viewport(), Qt::LeftButton, {}, list->list().visualRect(index).center());
        if (html && !view) {
            // Warm-up only: the view is being made; wait for its first page and paint alike.
            if (!QTest::qWaitFor(
                    [&] { return reader->pane() && reader->pane()->htmlView(); }, paintTimeoutMs))
                return std::nullopt;
            view = reader->pane()->htmlView();
            paint.arm(view);
        }
        const std::optional<Clock::time_point> painted = paint.wait();
        QObject::disconnect(held);
        QObject::disconnect(started);
        QObject::disconnect(finished);
        // The thread strip and the rest of the reader settle, and the page ends its load, before the
        // next click: a click during a load would abort it.
        QTest::qWait(200);
        const bool settled
            = QTest::qWaitFor([&] { return !view || !view->page()->isLoading(); }, paintTimeoutMs);
        if (!painted || !bodyHeld || !settled)
            return std::nullopt;
        if (html && loadStarted && loadFinished) {
            htmlStages.bodyHeld.push_back(millisecondsBetween(start, *bodyHeld));
            htmlStages.loadStarted.push_back(millisecondsBetween(start, *loadStarted));
            htmlStages.loadFinished.push_back(millisecondsBetween(start, *loadFinished));
            htmlStages.framesBeforeLoadEnd += frameBeforeLoadEnd ? 1 : 0;
        }
        return millisecondsBetween(start, *painted);
    }

    std::unique_ptr<QSplitter> window;
    MessageListView* list = nullptr;
    MessageDetailView* reader = nullptr;
    QStringList htmlIDs;
    QStringList plainTextIDs;
    QStringList blockedNewsletterIDs;
    QStringList cleanNewsletterIDs;
    // Of the HTML openings since the last reset, in milliseconds after the click.
    struct Stages {
        std::vector<double> bodyHeld;
        std::vector<double> loadStarted;
        std::vector<double> loadFinished;
        int framesBeforeLoadEnd = 0;
    } htmlStages;
};

// Made on first use, ended before the application object.
std::unique_ptr<ReaderOnScreen> shared;

ReaderOnScreen& readerOnScreen()
{
    if (!shared)
        shared = std::make_unique<ReaderOnScreen>();
    return *shared;
}

// One kind of message beside its peer, interleaved: after the warm-up, each iteration times the
// opening of one of `ours` and then, untimed, of one of the peer's. Says whether every body painted;
// the figures are reported when it did.
bool openBesidePeer(benchmark::State& state, const QStringList& ours, const QStringList& peer,
    bool peerIsHTML, const std::string& peerName)
{
    ReaderOnScreen& screen = readerOnScreen();
    int next = 0;
    for (; next < warmUps; ++next) {
        if (!screen.open(ours.at(next), true) || !screen.open(peer.at(next), peerIsHTML)) {
            state.SkipWithError("no body painted within 10 s during the warm-up");
            return false;
        }
    }
    screen.htmlStages = {};
    std::vector<double> ourTimes;
    std::vector<double> peerTimes;
    for (auto _ : state) {
        const std::optional<double> ourTime = screen.open(ours.at(next), true);
        state.PauseTiming();
        const std::optional<double> peerTime = screen.open(peer.at(next), peerIsHTML);
        ++next;
        state.ResumeTiming();
        if (!ourTime || !peerTime) {
            state.SkipWithError("no body painted within 10 s");
            return false;
        }
        recordIteration(state, ourTimes, *ourTime);
        peerTimes.push_back(*peerTime);
    }
    reportBesidePeer(state, ourTimes, peerTimes, peerName);
    return true;
}

void BM_RowClickToHTMLBodyPainted(benchmark::State& state)
{
    ReaderOnScreen& screen = readerOnScreen();
    if (!openBesidePeer(state, screen.htmlIDs, screen.plainTextIDs, false, "plain"))
        return;
    state.counters["body_held_median_ms"] = median(screen.htmlStages.bodyHeld);
    state.counters["load_started_median_ms"] = median(screen.htmlStages.loadStarted);
    state.counters["load_finished_median_ms"] = median(screen.htmlStages.loadFinished);
    state.counters["frames_before_load_end"] = screen.htmlStages.framesBeforeLoadEnd;
}
BENCHMARK(BM_RowClickToHTMLBodyPainted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(samples);

// The newsletter whose images are blocked, beside the same one without remote references (the peer).
void BM_RowClickToBlockedNewsletterPainted(benchmark::State& state)
{
    ReaderOnScreen& screen = readerOnScreen();
    openBesidePeer(state, screen.blockedNewsletterIDs, screen.cleanNewsletterIDs, true, "no_remote");
}
BENCHMARK(BM_RowClickToBlockedNewsletterPainted)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(samples);

}  // namespace

int main(int argc, char** argv)
{
    kaplo::test::prepareForWebEngine();
    return kaplo::bench::runBenchmarks<QApplication>(argc, argv, [] { shared.reset(); });
}
