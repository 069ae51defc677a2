#include "Views/Reader/MailPage.h"

#include "Networking/LocalNetworkAddress.h"
#include "Views/Look/Theme.h"
#include "Views/Reader/MailContentProxy.h"
#include "Views/Reader/MailViewServices.h"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QFontInfo>
#include <QHash>
#include <QPointer>
#include <QThread>
#include <QUuid>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace kaplo {

namespace {

// The view's own scheme: "kaplo-mail://<load>/message" is a large document, and
// "kaplo-mail://<load>/cid/<Content-ID>" an inline image of that load. The host is new for every
// load, so an address of one load is never answered for another.
const QString ownScheme = QStringLiteral("kaplo-mail");
const QByteArray ownSchemeBytes = QByteArrayLiteral("kaplo-mail");
// Inline image references of mail ("cid:part@sender"). Registered so that the engine issues them as
// requests, which each page's guard turns into addresses of its own load.
const QByteArray contentIDScheme = QByteArrayLiteral("cid");
const QString documentPath = QStringLiteral("/message");
const QString inlineImagePathPrefix = QStringLiteral("/cid/");

// The live pages by the host of their current load. Main thread only: the engine calls scheme
// handlers and interceptors there.
QHash<QString, QPointer<MailPage>>& pagesByLoadHost()
{
    static QHash<QString, QPointer<MailPage>> pages;
    return pages;
}

QString withoutAngleBrackets(const QString& contentID)
{
    const QString trimmed = contentID.trimmed();
    if (trimmed.startsWith(u'<') && trimmed.endsWith(u'>'))
        return trimmed.mid(1, trimmed.size() - 2);
    return trimmed;
}

void replyWithBytes(QWebEngineUrlRequestJob* job, const QByteArray& contentType, const QByteArray& bytes)
{
    auto* body = new QBuffer(job);
    body->setData(bytes);
    body->open(QIODevice::ReadOnly);
    job->reply(contentType, body);
}

// Refuses every request: a page that must never load anything.
class RefuseEveryRequest final : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override { info.block(true); }
};

// The page that a new window would show (a link with a target, say). It never shows anything: the
// address of its first navigation goes through the mail page's link rule, then the page goes away.
class ClickedLinkPage final : public QWebEnginePage {
public:
    ClickedLinkPage(
        QWebEngineProfile* profile, std::function<void(const QUrl&)> onFirstNavigation, QObject* parent)
        : QWebEnginePage(profile, parent)
        , onFirstNavigation_(std::move(onFirstNavigation))
    {
        setUrlRequestInterceptor(new RefuseEveryRequest(this));
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        if (onFirstNavigation_) {
            std::exchange(onFirstNavigation_, nullptr)(url);
            deleteLater();
        }
        return false;
    }

private:
    std::function<void(const QUrl&)> onFirstNavigation_;
};

}  // namespace

// Decides every request of one page. It refuses by default: only the page's current load gets
// through, and of that only data and blob addresses, the load's own addresses, inline images and,
// while allowed, http and https.
class MailRequestGuard final : public QWebEngineUrlRequestInterceptor {
public:
    explicit MailRequestGuard(MailPage* page)
        : QWebEngineUrlRequestInterceptor(page)
        , page_(page)
    {
    }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        Q_ASSERT(QThread::currentThread() == thread());
        const QUrl url = info.requestUrl();
        const QString scheme = url.scheme();
        if (!page_->isCurrentLoad(info.firstPartyUrl())) {
            info.block(true);
        } else if (scheme == u"data" || scheme == u"blob") {
            return;
        } else if (scheme == ownScheme) {
            info.block(url.host() != page_->loadHost_);
        } else if (scheme == QLatin1String(contentIDScheme)) {
            QUrl image;
            image.setScheme(ownScheme);
            image.setHost(page_->loadHost_);
            image.setPath(inlineImagePathPrefix + url.path(QUrl::FullyDecoded));
            info.redirect(image);
        } else if (scheme == u"http" || scheme == u"https") {
            if (!page_->allowRemoteContent_)
                refuseRemote(info);
            else if (isLocalNetworkAddress(url) || !isMailContentProxyRunning())
                info.block(true);
            else
                expectMessageContentFrom(page_->contentAllowance_, url);
        } else {
            info.block(true);
        }
    }

private:
    // A newsletter makes hundreds of such requests: the page tells of them once per load, as each
    // telling redraws the reader.
    void refuseRemote(QWebEngineUrlRequestInfo& info)
    {
        info.block(true);
        if (std::exchange(page_->reportedBlockedContent_, true))
            return;
        // Told after the engine's call has returned, so that a listener may reload the page.
        QMetaObject::invokeMethod(
            page_,
            [page = QPointer(page_), load = page_->loadHost_] {
                if (page && page->loadHost_ == load)
                    Q_EMIT page->remoteContentBlocked();
            },
            Qt::QueuedConnection);
    }

    MailPage* page_;
};

// Answers the view's own scheme from the page whose current load the address names; anything else
// fails as not found.
class MailSchemeHandler final : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        const QUrl url = job->requestUrl();
        const MailPage* page
            = url.scheme() == ownScheme ? pagesByLoadHost().value(url.host()).data() : nullptr;
        const QString path = url.path(QUrl::FullyDecoded);
        if (page && path == documentPath && !page->servedBytes_.isEmpty()) {
            replyWithBytes(job, QByteArrayLiteral("text/html"), page->servedBytes_);
            return;
        }
        if (page && path.startsWith(inlineImagePathPrefix)) {
            if (const EmailAttachment* image = page->inlineImage(path.mid(inlineImagePathPrefix.size()))) {
                replyWithBytes(job, image->mimeType.toUtf8(), *image->data);
                return;
            }
        }
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    }
};

void registerMailViewSchemes()
{
    // Opaque origins: a document or image of these schemes can reach nothing else through them.
    QWebEngineUrlScheme own(ownSchemeBytes);
    own.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    own.setFlags(QWebEngineUrlScheme::NoAccessAllowed);
    QWebEngineUrlScheme::registerScheme(own);
    QWebEngineUrlScheme contentID(contentIDScheme);
    contentID.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    contentID.setFlags(QWebEngineUrlScheme::NoAccessAllowed);
    QWebEngineUrlScheme::registerScheme(contentID);
}

void exposeMailPagesToScreenReaders()
{
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
}

namespace {

// A profile without a storage name keeps what it holds in memory only; a mail profile holds no
// cookie and no HTTP cache at all, so that nothing a message loads tells a server of another load.
QWebEngineProfile* newMailProfile(QObject* parent)
{
    auto* profile = new QWebEngineProfile(parent);
    profile->setHttpCacheType(QWebEngineProfile::NoCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile->cookieStore()->setCookieFilter(
        [](const QWebEngineCookieStore::FilterRequest&) { return false; });
    profile->setSpellCheckEnabled(false);
    QWebEngineSettings* settings = profile->settings();
    for (const auto off :
        { QWebEngineSettings::JavascriptEnabled, QWebEngineSettings::JavascriptCanOpenWindows,
            QWebEngineSettings::JavascriptCanAccessClipboard, QWebEngineSettings::PluginsEnabled,
            QWebEngineSettings::LocalStorageEnabled, QWebEngineSettings::LocalContentCanAccessFileUrls,
            QWebEngineSettings::LocalContentCanAccessRemoteUrls, QWebEngineSettings::DnsPrefetchEnabled,
            QWebEngineSettings::HyperlinkAuditingEnabled, QWebEngineSettings::AutoLoadIconsForPage,
            QWebEngineSettings::TouchIconsEnabled, QWebEngineSettings::NavigateOnDropEnabled,
            QWebEngineSettings::ErrorPageEnabled, QWebEngineSettings::PdfViewerEnabled,
            QWebEngineSettings::WebGLEnabled, QWebEngineSettings::ScreenCaptureEnabled,
            QWebEngineSettings::AllowRunningInsecureContent, QWebEngineSettings::FocusOnNavigationEnabled,
            QWebEngineSettings::FullScreenSupportEnabled })
        settings->setAttribute(off, false);
    // The engine's own monospace is whatever the desktop's alias names, which need not be of one width.
    settings->setFontFamily(QWebEngineSettings::FixedFont, QFontInfo(Theme::fixedWidthFont()).family());
    settings->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
    // A clicked link of a scheme the engine does not know (mailto:, smb:, ...) comes to the page's
    // navigation rule, which refuses it and hands on what may leave the app; the engine then opens
    // nothing itself. Unknown schemes without a click are refused by the engine.
    settings->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowUnknownUrlSchemesFromUserInteraction);
    auto* handler = new MailSchemeHandler(profile);
    profile->installUrlSchemeHandler(ownSchemeBytes, handler);
    profile->installUrlSchemeHandler(contentIDScheme, handler);
    return profile;
}

}  // namespace

QWebEngineProfile* mailProfile()
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile)
        profile = newMailProfile(QCoreApplication::instance());
    return profile;
}

bool isLocalNetworkAddress(const QUrl& url)
{
    return isLocalNetworkHost(url.host());
}

MailDocument prepareMailDocument(
    const QString& html, bool allowRemoteContent, QList<EmailAttachment> inlineParts)
{
    MailDocument document { {}, {}, allowRemoteContent, std::move(inlineParts), Qt::transparent };
    // Each UTF-16 unit takes one to three bytes in UTF-8: only sizes in between need the conversion.
    const qsizetype units = html.size();
    const bool large = units > MailPage::largestInlineDocumentBytes
        || (units * 3 > MailPage::largestInlineDocumentBytes
            && html.toUtf8().size() > MailPage::largestInlineDocumentBytes);
    if (large) {
        // The byte order mark makes the engine read the document as UTF-8 whatever it declares.
        document.servedBytes = QByteArrayLiteral("\xEF\xBB\xBF") + html.toUtf8();
    } else {
        document.inlineHTML = html;
    }
    return document;
}

bool isOpenableLink(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        return !url.host().isEmpty();
    return scheme == u"mailto" && !url.path().isEmpty();
}

MailPage::MailPage(std::shared_ptr<UrlOpener> urlOpener, QObject* parent)
    : MailPage(std::move(urlOpener), mailProfile(), false, parent)
{
}

MailPage::MailPage(
    std::shared_ptr<UrlOpener> urlOpener, QWebEngineProfile* profile, bool ownsProfile, QObject* parent)
    : QWebEnginePage(profile, parent)
    , urlOpener_(std::move(urlOpener))
    , ownsProfile_(ownsProfile)
{
    setUrlRequestInterceptor(new MailRequestGuard(this));
    setBackgroundColor(Qt::transparent);
}

MailPage* MailPage::withOwnProfile(std::shared_ptr<UrlOpener> urlOpener, QObject* parent)
{
    QWebEngineProfile* profile = newMailProfile(nullptr);
    auto* page = new MailPage(std::move(urlOpener), profile, true, parent);
    // Deleted with the page's other children, after the page has let go of it.
    profile->setParent(page);
    page->contentAllowance_ = openMessageContentAllowance();
    return page;
}

MailPage::~MailPage()
{
    if (!contentAllowance_.isEmpty())
        closeMessageContentAllowance(contentAllowance_);
    pagesByLoadHost().remove(loadHost_);
}

void MailPage::loadDocument(MailDocument document)
{
    pagesByLoadHost().remove(loadHost_);
    loadHost_ = QUuid::createUuid().toString(QUuid::Id128);
    pagesByLoadHost().insert(loadHost_, this);
    documentUrl_.setScheme(ownScheme);
    documentUrl_.setHost(loadHost_);
    documentUrl_.setPath(documentPath);
    // A page on the shared profile would let one message's loads be seen by another.
    Q_ASSERT(ownsProfile_ || !document.allowRemoteContent);
    allowRemoteContent_ = ownsProfile_ && document.allowRemoteContent;
    reportedBlockedContent_ = false;
    setBackgroundColor(document.ground);
    inlineParts_ = std::move(document.inlineParts);
    servedBytes_ = std::move(document.servedBytes);
    if (!servedBytes_.isEmpty()) {
        load(documentUrl_);
    } else {
        // The document's own address as its base: its relative addresses and its first-party address
        // then name this load, which the guard checks.
        setHtml(document.inlineHTML, documentUrl_);
    }
}

bool MailPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // Only the page's own loads are typed navigations; mail content can start none.
    const bool isOwnLoad = isMainFrame && type == NavigationTypeTyped
        && (url == documentUrl_ || (url.scheme() == u"data" && servedBytes_.isEmpty()));
    if (isOwnLoad)
        return true;
    if (type == NavigationTypeLinkClicked)
        openClickedLink(url);
    return false;
}

QWebEnginePage* MailPage::createWindow(WebWindowType)
{
    return new ClickedLinkPage(
        profile(),
        [page = QPointer(this)](const QUrl& url) {
            if (page)
                page->openClickedLink(url);
        },
        this);
}

void MailPage::openClickedLink(const QUrl& url)
{
    if (isOpenableLink(url) && urlOpener_)
        urlOpener_->openUrl(url);
}

bool MailPage::isCurrentLoad(const QUrl& firstPartyUrl) const
{
    return !loadHost_.isEmpty() && firstPartyUrl.scheme() == ownScheme && firstPartyUrl.host() == loadHost_;
}

const EmailAttachment* MailPage::inlineImage(const QString& contentID) const
{
    const QString wanted = withoutAngleBrackets(contentID);
    for (const EmailAttachment& part : inlineParts_) {
        if (part.contentID && withoutAngleBrackets(*part.contentID) == wanted
            && part.mimeType.startsWith(u"image/", Qt::CaseInsensitive) && part.data)
            return &part;
    }
    return nullptr;
}

}  // namespace kaplo
