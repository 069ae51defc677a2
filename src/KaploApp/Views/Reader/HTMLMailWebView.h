#pragma once

#include "Models/MessageModels.h"

#include <QList>
#include <QString>
#include <QWebEngineView>

#include <memory>
#include <optional>

namespace kaplo {

class DialogService;
struct MailDocument;
class MailPage;
class UrlOpener;

// The HTML body of the shown message, rendered safely (see MailPage): the reader pane describes it
// anew on every redraw, and the view turns changes of that description into work on one long-lived
// page, or, for a message allowed remote content, on a page of its own that goes when the view shows
// another message. It also prints the shown page or saves it as a PDF when the store's request
// counters change.
class HTMLMailWebView final : public QWebEngineView {
    Q_OBJECT
public:
    struct Description {
        QString html;  // the message's HTML body as cached
        bool allowRemoteImages = false;
        qint64 printRequestID = 0;
        qint64 pdfExportRequestID = 0;
        QString suggestedPDFName;
        QList<EmailAttachment> inlineParts;  // the message's parts, for its "cid:" images

        bool operator==(const Description&) const = default;
    };

    // A mail longer than this (in UTF-16 units) is prepared on a worker thread.
    static constexpr qsizetype largestMailPreparedInWindow = 200'000;

    HTMLMailWebView(std::shared_ptr<UrlOpener> urlOpener, std::shared_ptr<DialogService> dialogs,
        QWidget* parent = nullptr);
    ~HTMLMailWebView() override;

    // Takes a new description: prints or exports for each counter that changed since the previous
    // one (never on the first), then loads the content when its render key changed.
    void apply(const Description& description);

    // Takes the store's request counters without acting on them, while the view shows no message: a
    // request made meanwhile is not the view's to carry out later.
    void recordRequestCounters(qint64 printRequestID, qint64 pdfExportRequestID);

    // Whether content handed to the view has not finished loading yet: until then a cover hides the
    // previous content (loadFinished tells the end).
    [[nodiscard]] bool isLoadingContent() const { return loadingContent_; }

    // Whether the HTML holds a double- or single-quoted src attribute starting with "http", or a CSS
    // "url(" directly followed by "http", letter case aside.
    [[nodiscard]] static bool containsRemoteResources(const QString& html);
    // The document actually loaded: the style block put into a full document before its head end
    // tag (or in front of all of it), or a fragment made a full UTF-8 document.
    [[nodiscard]] static QString wrapHTML(const QString& html, const QString& styleBlock);
    // The reader's typography for mail (its colours: MailReadingStyle.h).
    [[nodiscard]] static QString readerStyleBlock();
    // Added while remote content is blocked: an image that will not load takes no more than a small
    // placeholder's room, whatever size the mail gives it, so that the text around it stays in view.
    [[nodiscard]] static QString blockedImagesStyleBlock();
    // What decides a reload: the HTML, the remote-content permission and the inline parts.
    [[nodiscard]] static QString renderKey(const Description& description);

Q_SIGNALS:
    // The shown message asked for remote content that was refused.
    void remoteContentBlocked();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadContent(const Description& description);
    void showDocument(MailDocument document);
    void follow(MailPage* page);
    void setCovered(bool covered);
    void startCapture();
    void captureEnded();

    // What the view remembers between descriptions.
    struct Coordinator {
        std::optional<QString> lastRenderedKey;
        qint64 lastPrintRequestID = 0;
        qint64 lastPDFRequestID = 0;
        bool hasFinishedInitialUpdate = false;
    };

    std::shared_ptr<UrlOpener> urlOpener_;
    std::shared_ptr<DialogService> dialogs_;
    // The pages are not the view's children: the view would delete a page of its own when another
    // takes its place.
    QObject* pages_ = nullptr;
    MailPage* blockedPage_ = nullptr;
    MailPage* remotePage_ = nullptr;
    // Hides the page while it loads a message: the page stays shown beneath, so that the engine lays
    // out and draws the new message meanwhile (a hidden page's renderer does neither, and may be given
    // a lower priority), and the message appears at once, whole, when its load ends.
    QWidget* cover_ = nullptr;
    Coordinator coordinator_;
    // While a print or PDF capture of the shown page runs, a new message waits here, so that the
    // capture gets the page that was shown when it was asked for.
    int capturesInFlight_ = 0;
    quint64 loadsStarted_ = 0;
    bool loadingContent_ = false;
    std::optional<Description> heldLoad_;
};

}  // namespace kaplo
