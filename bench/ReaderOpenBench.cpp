// A click on a row of the message list until the reader shows that message's cached body, laid out:
// a message of about 20 KB of text sent as HTML, and beside it, interleaved in the same run, the same
// text sent as plain text (the peer). Each twin has the other's subject and so a conversation of two,
// as the reader shows it; neither has attachments. The list and the reader stand side by side as in
// the main window, over a generated cache of 100,000 messages with the twins added among the newest.
// Runs on a real X server (xvfb-run -a); the offscreen platform draws nothing the engine shows.
//
// Both sides stop at the same moment: when the reader's pixels on the X server stop changing, as a
// person sees it. A thread with an X connection of its own reads the reader's rectangle every 3.4 ms
// (PixelSettling.h); the time is that of the last change, once the store holds the body and the
// conversation and reads nothing more for the message, the HTML page has finished its load, and nothing
// has changed for half a second since. Each wait is bounded: nothing settled within 10 s fails the run.
// Also reported, for HTML: when the reader held the body, when the page started and finished loading
// it, and when the reader settled.
//
// Goal: HTML median at most twice the plain-text peer's, of 20.
//
// A second benchmark opens a newsletter of about 500 KB whose 697 images are remote, and so blocked,
// beside the same newsletter without remote references (its images have no source): goal at most
// 1.5 times the peer's median. Run both in a Release build.
#include "BenchMain.h"
#include "PixelSettling.h"
#include "StoreOverCache.h"
#include "Timing.h"

#include "Views/Desk/MessageListModel.h"
#include "Views/Desk/MessageListView.h"
#include "Views/Reader/AttachmentFiles.h"
#include "Views/Reader/HTMLMailWebView.h"
#include "Views/Reader/MailContentProxy.h"
#include "Views/Reader/MailViewServices.h"
#include "Views/Reader/MessageDetailView.h"
#include "Views/Reader/MessageReaderPane.h"
#include "support/gui/GuiProcess.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QSet>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace kaplo;
using namespace kaplo::bench;

constexpr int messageCount = 100'000;
constexpr int samples = 20;
constexpr int warmUps = 2;
// Pairs of twins added to the cache: more than the run clicks, as some land outside the list.
constexpr int twinCount = 3 * (samples + warmUps);
// Newsletters of each kind added to the cache, for the same reason.
constexpr int newsletterCount = 3 * (samples + warmUps);
constexpr int newsletterImages = 697;
const QString twinSubject = QStringLiteral("Reading notes %1");
const QString blockedNewsletterSubject = QStringLiteral("Weekly digest with remote images");
const QString cleanNewsletterSubject = QStringLiteral("Weekly digest");
constexpr std::chrono::milliseconds settleTimeout { 10'000 };
// How long the reader's pixels stay the same before they count as settled.
constexpr std::chrono::milliseconds quietAfterLastChange { 500 };
constexpr qsizetype twinTextSize = 20'000;

bool holdsText(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty();
}

// A generated message without attachments, read and filed, a little newer than its neighbours, in
// the folder the benchmarks may change (the cache empties it when opened).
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

// About 20 KB of letter text in paragraphs, different for each pair.
QStringList twinParagraphs(int pair)
{
    static const QStringList sentences {
        QStringLiteral("The committee met on Tuesday to go through the figures for the third quarter."),
        QStringLiteral("Most of the shops along the river reported a better summer than last year's."),
        QStringLiteral("We still owe the printer for the spring catalogue, which arrived two weeks late."),
        QStringLiteral("Anna will send the revised timetable once the station confirms the new hours."),
        QStringLiteral("Please bring your own cups to the meeting: the kitchen is being repainted."),
        QStringLiteral("The library's reading room stays open until nine on Thursdays from next month."),
        QStringLiteral("Several members asked whether the annual dinner could move to a Saturday."),
    };
    QStringList paragraphs;
    qsizetype size = 0;
    for (int paragraph = 0; size < twinTextSize; ++paragraph) {
        QString text = QStringLiteral("%1.%2 ").arg(pair).arg(paragraph);
        for (int sentence = 0; sentence < 5; ++sentence)
            text += sentences.at((pair + paragraph * 3 + sentence) % sentences.size()) + u' ';
        size += text.size() + 2;
        paragraphs.append(text.trimmed());
    }
    return paragraphs;
}

// Each pair: the same text sent as HTML (with its plain-text alternative, as mail programs send it)
// and as plain text, under one subject of the pair's own. Returns the IDs of those sent as HTML.
QSet<QString> addTwins(GeneratedCache& cache)
{
    QSet<QString> sentAsHTML;
    QList<EmailMessage> messages;
    for (quint32 pair = 0; pair < twinCount; ++pair) {
        const QStringList paragraphs = twinParagraphs(int(pair));
        QStringList htmlParagraphs;
        for (const QString& paragraph : paragraphs)
            htmlParagraphs.append(QStringLiteral("<p>") + paragraph.toHtmlEscaped() + QStringLiteral("</p>"));
        for (const bool html : { true, false }) {
            EmailMessage message = filedReadMessage(cache, cache.size - 2 * pair - (html ? 0 : 1));
            message.subject = twinSubject.arg(pair);
            message.threadID = QStringLiteral("reading-notes-%1").arg(pair);
            message.inReplyTo.reset();
            message.references.clear();
            message.textBody = paragraphs.join(QStringLiteral("\n\n"));
            message.htmlBody.reset();
            if (html) {
                message.htmlBody = htmlParagraphs.join(u'\n');
                sentAsHTML.insert(message.id());
            }
            messages.append(message);
        }
    }
    cache.database->upsertMessages(messages, CorrespondenceEnvironment::cabinet);
    return sentAsHTML;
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

// Newsletters of both kinds among the newest messages, in the same folder as the twins.
void addNewsletters(GeneratedCache& cache)
{
    QList<EmailMessage> messages;
    for (quint32 index = 0; index < 2 * newsletterCount; ++index) {
        const bool remote = index % 2 == 0;
        EmailMessage message = filedReadMessage(cache, cache.size - 2 * twinCount - index);
        message.subject = remote ? blockedNewsletterSubject : cleanNewsletterSubject;
        message.textBody.reset();
        message.htmlBody = newsletterHTML(int(index), remote);
        messages.append(message);
    }
    cache.database->upsertMessages(messages, CorrespondenceEnvironment::cabinet);
}

struct ReaderOnScreen : StoreOverCache {
    ReaderOnScreen()
        : StoreOverCache(messageCount)
    {
        if (QGuiApplication::platformName() != u"xcb")
            qFatal("Run on an X server (xvfb-run -a): the offscreen platform shows no web page.");
        // As in the app: the engine learns the proxy before its first page.
        startMailContentProxy();
        const QSet<QString> sentAsHTML = addTwins(generatedCache(messageCount));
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
            else if (message.subject.startsWith(twinSubject.left(twinSubject.indexOf(u'%'))))
                (sentAsHTML.contains(message.id()) ? htmlIDs : plainTextIDs).append(message.id());
        }
        if (std::min({ plainTextIDs.size(), htmlIDs.size(), blockedNewsletterIDs.size(),
                cleanNewsletterIDs.size() })
            < samples + warmUps)
            qFatal("Too few messages of each kind listed.");
        QTest::qWait(300);
        pixels = std::make_unique<PixelSettling>(
            quint32(window->winId()), QRect(reader->mapTo(window.get(), QPoint(0, 0)), reader->size()));
    }

    // Clicks the row of `id` (brought into view first, untimed) and returns the milliseconds until its
    // body shows with the reader settled, or none after the bounded wait.
    std::optional<double> open(const QString& id, bool html)
    {
        const std::optional<int> row = list->model().row(id);
        if (!row)
            return std::nullopt;
        const QModelIndex index = list->model().index(*row, 0);
        list->list().scrollTo(index);
        QTest::qWait(50);

        std::optional<Clock::time_point> bodyHeld;
        std::optional<Clock::time_point> readerSettled;
        // Checked after each of the store's steps, which the pane, connected first, has drawn already.
        const auto step = [&] {
            const std::optional<EmailMessage>& detail = store->selectedMessageDetail();
            if (!detail || detail->id() != id || !holdsText(html ? detail->htmlBody : detail->textBody))
                return;
            if (!bodyHeld)
                bodyHeld = Clock::now();
            const QList<EmailMessage>& thread = store->selectedThreadMessages();
            const bool threadHeld = std::any_of(thread.cbegin(), thread.cend(),
                [&](const EmailMessage& member) { return member.id() == id; });
            if (threadHeld && !store->isLoadingDetail() && !store->isLoadingBody() && !readerSettled)
                readerSettled = Clock::now();
        };
        const QList<QMetaObject::Connection> steps {
            QObject::connect(store.get(), &MailStore::selectedMessageDetailChanged, step),
            QObject::connect(store.get(), &MailStore::selectedThreadMessagesChanged, step),
            QObject::connect(store.get(), &MailStore::isLoadingDetailChanged, step),
            QObject::connect(store.get(), &MailStore::isLoadingBodyChanged, step),
        };
        // Made with the reader, before its window first showed.
        auto* view = reader->findChild<HTMLMailWebView*>();
        std::optional<Clock::time_point> loadStarted;
        std::optional<Clock::time_point> loadFinished;
        bool loadFailed = false;
        QMetaObject::Connection started;
        QMetaObject::Connection finished;
        if (html) {
            started = QObject::connect(view->page(), &QWebEnginePage::loadStarted, [&] {
                if (!loadStarted)
                    loadStarted = Clock::now();
            });
            finished = QObject::connect(view->page(), &QWebEnginePage::loadFinished, [&](bool ok) {
                if (!loadStarted || loadFinished)
                    return;
                loadFailed = !ok;
                loadFinished = Clock::now();
            });
        }

        pixels->restart();
        const auto start = Clock::now();
        QTest::mouseClick(
            list->list().viewport(), Qt::LeftButton, {}, list->list().visualRect(index).center());
        const auto ready = [&] { return bodyHeld && readerSettled && (!html || loadFinished); };
        const std::optional<Clock::time_point> shown
            = pixels->waitUntilSettled(ready, quietAfterLastChange, settleTimeout);
        for (const QMetaObject::Connection& connection : steps)
            QObject::disconnect(connection);
        QObject::disconnect(started);
        QObject::disconnect(finished);
        // The page ends its load before the next click: a click during a load would abort it.
        const bool settled
            = QTest::qWaitFor([&] { return !view->page()->isLoading(); }, int(settleTimeout.count()));
        if (!shown || !bodyHeld || !settled || loadFailed)
            return std::nullopt;
        if (html && loadStarted && loadFinished && readerSettled) {
            htmlStages.bodyHeld.push_back(millisecondsBetween(start, *bodyHeld));
            htmlStages.loadStarted.push_back(millisecondsBetween(start, *loadStarted));
            htmlStages.loadFinished.push_back(millisecondsBetween(start, *loadFinished));
            htmlStages.readerSettled.push_back(millisecondsBetween(start, *readerSettled));
        }
        return millisecondsBetween(start, *shown);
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
        std::vector<double> readerSettled;
    } htmlStages;
    std::unique_ptr<PixelSettling> pixels;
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
// opening of one of `ours` and then, untimed, of one of the peer's. Says whether every opening settled;
// the figures are reported when it did.
bool openBesidePeer(benchmark::State& state, const QStringList& ours, const QStringList& peer,
    bool peerIsHTML, const std::string& peerName)
{
    ReaderOnScreen& screen = readerOnScreen();
    int next = 0;
    for (; next < warmUps; ++next) {
        if (!screen.open(ours.at(next), true) || !screen.open(peer.at(next), peerIsHTML)) {
            state.SkipWithError("the reader never settled within 10 s during the warm-up");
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
            state.SkipWithError("the reader never settled within 10 s");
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
    state.counters["reader_settled_median_ms"] = median(screen.htmlStages.readerSettled);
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
