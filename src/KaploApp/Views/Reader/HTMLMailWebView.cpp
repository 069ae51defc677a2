#include "Views/Reader/HTMLMailWebView.h"

#include "Views/Reader/MailPage.h"
#include "Views/Reader/MailPrinting.h"
#include "Views/Reader/MailReadingStyle.h"
#include "Views/Reader/MailViewServices.h"

#include <QChildEvent>
#include <QContextMenuEvent>
#include <QFutureWatcher>
#include <QMenu>
#include <QPalette>
#include <QPointer>
#include <QWebEngineContextMenuRequest>
#include <QtConcurrent/QtConcurrentRun>

namespace kaplo {

namespace {

// The first "</head>" in any letter case. Two exact searches for the tag's start letters and a check
// of the rest: a case-blind search over a mail of megabytes would hold up the window.
qsizetype indexOfHeadEndTag(QStringView html)
{
    qsizetype first = -1;
    for (const QStringView start : { QStringView(u"</h"), QStringView(u"</H") }) {
        const qsizetype limit = first < 0 ? html.size() : first;
        for (qsizetype at = html.indexOf(start); at >= 0 && at < limit; at = html.indexOf(start, at + 1)) {
            if (html.mid(at + 3, 4).compare(u"ead>", Qt::CaseInsensitive) == 0) {
                first = at;
                break;
            }
        }
    }
    return first;
}

}  // namespace

HTMLMailWebView::HTMLMailWebView(
    std::shared_ptr<UrlOpener> urlOpener, std::shared_ptr<DialogService> dialogs, QWidget* parent)
    : QWebEngineView(parent)
    , urlOpener_(std::move(urlOpener))
    , dialogs_(std::move(dialogs))
    , pages_(new QObject(this))
    , blockedPage_(new MailPage(urlOpener_, pages_))
    , cover_(new QWidget(this))
{
    cover_->setObjectName(QStringLiteral("htmlBodyCover"));
    cover_->setAutoFillBackground(true);
    cover_->hide();
    follow(blockedPage_);
    setAcceptDrops(false);
    connect(this, &QWebEngineView::loadFinished, this, [this] {
        loadingContent_ = false;
        setCovered(false);
    });
    // Asking for the text starts the page's renderer now, without a load: the first message finds it
    // running, and the window the view is in draws with the engine from its first showing instead of
    // being made anew (black for a second or two) when the first message opens.
    blockedPage_->toPlainText([](const QString&) {});
}

HTMLMailWebView::~HTMLMailWebView() = default;

void HTMLMailWebView::apply(const Description& description)
{
    if (description.printRequestID != coordinator_.lastPrintRequestID) {
        coordinator_.lastPrintRequestID = description.printRequestID;
        if (coordinator_.hasFinishedInitialUpdate) {
            startCapture();
            runPrint(*this, *dialogs_, [view = QPointer(this)] {
                if (view)
                    view->captureEnded();
            });
        }
    }
    if (description.pdfExportRequestID != coordinator_.lastPDFRequestID) {
        coordinator_.lastPDFRequestID = description.pdfExportRequestID;
        if (coordinator_.hasFinishedInitialUpdate) {
            startCapture();
            runPDFExport(*this, description.suggestedPDFName, dialogs_, [view = QPointer(this)] {
                if (view)
                    view->captureEnded();
            });
        }
    }
    coordinator_.hasFinishedInitialUpdate = true;
    const QString key = renderKey(description);
    if (key == coordinator_.lastRenderedKey)
        return;
    coordinator_.lastRenderedKey = key;
    if (capturesInFlight_ > 0)
        heldLoad_ = description;
    else
        loadContent(description);
}

void HTMLMailWebView::recordRequestCounters(qint64 printRequestID, qint64 pdfExportRequestID)
{
    coordinator_.lastPrintRequestID = printRequestID;
    coordinator_.lastPDFRequestID = pdfExportRequestID;
}

void HTMLMailWebView::loadContent(const Description& description)
{
    const quint64 load = ++loadsStarted_;
    loadingContent_ = true;
    setCovered(true);
    const bool allow = description.allowRemoteImages;
    const auto prepare
        = [html = description.html, colors = palette(), allow, parts = description.inlineParts] {
              MailDocument document = prepareMailDocument(
                  wrapHTML(withReaderColorScheme(html, colors), mailStyleBlocks(html, colors, allow)), allow,
                  parts);
              document.ground = mailGround(html);
              return document;
          };
    if (description.html.size() <= largestMailPreparedInWindow) {
        showDocument(prepare());
        return;
    }
    // Copying and encoding megabytes would hold up the window: a worker prepares the page, which
    // loads unless another message came meanwhile.
    auto* preparing = new QFutureWatcher<MailDocument>(this);
    connect(preparing, &QFutureWatcherBase::finished, this, [this, preparing, load] {
        preparing->deleteLater();
        if (load == loadsStarted_)
            showDocument(preparing->result());
    });
    preparing->setFuture(QtConcurrent::run(prepare));
}

void HTMLMailWebView::showDocument(MailDocument document)
{
    // A message allowed remote content gets a new page, and what the previous one loaded goes with it.
    // Later: the previous page may be the one whose signal led here.
    if (remotePage_)
        std::exchange(remotePage_, nullptr)->deleteLater();
    MailPage* target = blockedPage_;
    if (document.allowRemoteContent) {
        remotePage_ = MailPage::withOwnProfile(urlOpener_, pages_);
        target = remotePage_;
    }
    follow(target);
    target->loadDocument(std::move(document));
}

void HTMLMailWebView::follow(MailPage* page)
{
    if (this->page() == page)
        return;
    setPage(page);
    connect(page, &MailPage::remoteContentBlocked, this, &HTMLMailWebView::remoteContentBlocked,
        Qt::UniqueConnection);
}

void HTMLMailWebView::setCovered(bool covered)
{
    if (covered) {
        cover_->setGeometry(rect());
        cover_->raise();
    }
    cover_->setVisible(covered);
}

void HTMLMailWebView::startCapture()
{
    ++capturesInFlight_;
}

void HTMLMailWebView::captureEnded()
{
    if (--capturesInFlight_ > 0 || !heldLoad_)
        return;
    const Description held = *std::exchange(heldLoad_, std::nullopt);
    loadContent(held);
}

bool HTMLMailWebView::containsRemoteResources(const QString& html)
{
    const QString lowered = html.toLower();
    return lowered.contains(u"src=\"http") || lowered.contains(u"src='http") || lowered.contains(u"url(http");
}

QString HTMLMailWebView::wrapHTML(const QString& html, const QString& styleBlock)
{
    if (html.contains(u"<html", Qt::CaseInsensitive)) {
        const qsizetype headEnd = indexOfHeadEndTag(html);
        if (headEnd < 0)
            return styleBlock + html;
        QString document = html;
        document.insert(headEnd, styleBlock);
        return document;
    }
    return QStringList { QStringLiteral("<!DOCTYPE html>"), QStringLiteral("<html>"),
        QStringLiteral("<head>"), QStringLiteral("<meta charset=\"utf-8\">"),
        QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">"),
        styleBlock, QStringLiteral("</head>"), QStringLiteral("<body>"), html, QStringLiteral("</body>"),
        QStringLiteral("</html>") }
        .join(u'\n');
}

QString HTMLMailWebView::readerStyleBlock()
{
    return QStringLiteral("<style>\n"
                          "html, body {\n"
                          "    margin: 0;\n"
                          "    padding: 0;\n"
                          "    font-family: system-ui, sans-serif;\n"
                          "    font-size: 13.5px;\n"
                          "    line-height: 1.55;\n"
                          "    -webkit-font-smoothing: antialiased;\n"
                          "    word-wrap: break-word;\n"
                          "    overflow-wrap: break-word;\n"
                          "}\n"
                          "body {\n"
                          "    padding: 18px 24px 36px 24px;\n"
                          "}\n"
                          "img {\n"
                          "    max-width: 100%;\n"
                          "    height: auto;\n"
                          "}\n"
                          "pre, code {\n"
                          "    font-family: monospace;\n"
                          "    font-size: 12.5px;\n"
                          "    white-space: pre-wrap;\n"
                          "}\n"
                          "blockquote {\n"
                          "    margin: 8px 0 8px 4px;\n"
                          "    padding-left: 12px;\n"
                          "    border-left: 2px solid rgba(128, 128, 128, 0.35);\n"
                          "    opacity: 0.86;\n"
                          "}\n"
                          "table {\n"
                          "    max-width: 100%;\n"
                          "}\n"
                          "</style>");
}

QString HTMLMailWebView::blockedImagesStyleBlock()
{
    // Every image but the message's own inline parts: a blocked one may also come through srcset or a
    // base address.
    return QStringLiteral("<style>\n"
                          "img:not([src^=\"cid:\" i]):not([src^=\"data:\" i]) {\n"
                          "    width: auto !important;\n"
                          "    height: auto !important;\n"
                          "    max-width: 100% !important;\n"
                          "    max-height: 24px !important;\n"
                          "}\n"
                          "</style>");
}

QString HTMLMailWebView::renderKey(const Description& description)
{
    size_t partsHash = 0;
    for (const EmailAttachment& part : description.inlineParts)
        partsHash = qHashMulti(partsHash, part.id, part.contentID.value_or(QString()), part.mimeType,
            part.data ? part.data->size() : -1);
    return QString::number(qHash(description.html)) + QStringLiteral("::")
        + (description.allowRemoteImages ? QStringLiteral("true") : QStringLiteral("false"))
        + QStringLiteral("::") + QString::number(partsHash);
}

void HTMLMailWebView::resizeEvent(QResizeEvent* event)
{
    QWebEngineView::resizeEvent(event);
    cover_->setGeometry(rect());
}

void HTMLMailWebView::childEvent(QChildEvent* event)
{
    QWebEngineView::childEvent(event);
    // The widget the engine draws a page in comes on top of the others when it is added or made current.
    if (event->added() && cover_ && event->child() != cover_ && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
}

bool HTMLMailWebView::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::ZOrderChange || event->type() == QEvent::Show) && cover_->isVisible())
        cover_->raise();
    return QWebEngineView::eventFilter(watched, event);
}

void HTMLMailWebView::contextMenuEvent(QContextMenuEvent* event)
{
    // Copying only: the engine's own menu would offer navigation, saving and inspecting.
    const QWebEngineContextMenuRequest* request = lastContextMenuRequest();
    QMenu* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (request && !request->selectedText().isEmpty())
        menu->addAction(pageAction(QWebEnginePage::Copy));
    if (request && request->linkUrl().isValid())
        menu->addAction(pageAction(QWebEnginePage::CopyLinkToClipboard));
    menu->addAction(pageAction(QWebEnginePage::SelectAll));
    menu->popup(event->globalPos());
}

}  // namespace kaplo
