#pragma once

#include "Models/MessageModels.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>

#include <memory>

class QWebEngineProfile;

namespace kaplo {

class UrlOpener;
class MailRequestGuard;

// Mail HTML is hostile input. Every page that shows it is a MailPage: no script, plugin, storage,
// cookie, HTTP cache, DNS prefetch or link auditing; nothing loads but the page's own document, its
// inline images and, only while the user allows it for this message, http and https content outside
// the user's own network; the page never navigates, and a clicked link leaves the app through a
// UrlOpener. A page that may load remote content has a profile of its own, so that what one message
// loads (connections included) is never seen by another, and goes with the page; all it loads counts
// against one allowance of the mail content proxy.

// Registers the view's own URL schemes with the web engine, which learns schemes only before the
// application object exists: call once at the start of main().
void registerMailViewSchemes();

// Lets screen readers into mail pages: on Linux the web engine gives a page's headings, paragraphs,
// links and cells to the desktop's accessibility bus only when told before it starts. A user's own
// setting of QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY is kept. Call once at the start of main().
void exposeMailPagesToScreenReaders();

// The off-the-record profile shared by every mail page that loads nothing from the network, made on
// first use and owned by the application object.
[[nodiscard]] QWebEngineProfile* mailProfile();

// Whether an address names the user's own machine or network as written (isLocalNetworkHost). Mail
// never reaches these, even with remote content allowed; a name that resolves to such an address is
// refused by the mail content proxy when it connects (MailContentProxy.h).
[[nodiscard]] bool isLocalNetworkAddress(const QUrl& url);

// Whether a clicked link may leave the app: a valid http or https address with a host, or a mailto
// address with a recipient part.
[[nodiscard]] bool isOpenableLink(const QUrl& url);

// One load of a mail page, ready for the engine: a document small enough to pass inline as text, or a
// larger one as the UTF-8 bytes (with a byte order mark) that the view's own scheme serves.
struct MailDocument {
    QString inlineHTML;
    QByteArray servedBytes;
    bool allowRemoteContent = false;
    QList<EmailAttachment> inlineParts;  // served to "cid:" references by Content-ID
    QColor ground = Qt::transparent;  // under the document where it paints nothing
};

// Makes the document of a complete HTML text. Safe on any thread, so that a mail of megabytes can be
// prepared away from the window.
[[nodiscard]] MailDocument prepareMailDocument(
    const QString& html, bool allowRemoteContent, QList<EmailAttachment> inlineParts);

class MailPage final : public QWebEnginePage {
    Q_OBJECT
public:
    // A document whose UTF-8 text is larger goes through the view's own scheme instead of an inline
    // data address, which the engine refuses above about 2 MB once encoded.
    static constexpr qsizetype largestInlineDocumentBytes = 1'000'000;

    // A page on the shared mail profile: it never loads remote content, whatever its documents allow.
    explicit MailPage(std::shared_ptr<UrlOpener> urlOpener, QObject* parent = nullptr);
    ~MailPage() override;

    // A page with a new profile of its own, which goes with the page: the only kind that loads remote
    // content a document allows.
    [[nodiscard]] static MailPage* withOwnProfile(std::shared_ptr<UrlOpener> urlOpener, QObject* parent);

    // Loads the document. Its remote-content permission takes effect in the same step, and from then
    // on no request of an earlier document gets through.
    void loadDocument(MailDocument document);

Q_SIGNALS:
    // The current document asked for http or https content that was refused because remote content is
    // off; told once per document, however many requests it makes.
    void remoteContentBlocked();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    friend class MailRequestGuard;
    friend class MailSchemeHandler;

    MailPage(
        std::shared_ptr<UrlOpener> urlOpener, QWebEngineProfile* profile, bool ownsProfile, QObject* parent);

    void openClickedLink(const QUrl& url);
    [[nodiscard]] bool isCurrentLoad(const QUrl& firstPartyUrl) const;
    [[nodiscard]] const EmailAttachment* inlineImage(const QString& contentID) const;

    std::shared_ptr<UrlOpener> urlOpener_;
    QString loadHost_;
    QUrl documentUrl_;
    bool ownsProfile_ = false;
    bool allowRemoteContent_ = false;
    bool reportedBlockedContent_ = false;
    QByteArray servedBytes_;  // the document of a load through the own scheme, else empty
    QByteArray contentAllowance_;  // what the page's remote content may fetch (MailContentProxy.h)
    QList<EmailAttachment> inlineParts_;
};

}  // namespace kaplo
