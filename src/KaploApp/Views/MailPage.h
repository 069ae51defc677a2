#pragma once

#include "Models/MessageModels.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>

#include <memory>

class QWebEngineProfile;

namespace kaplo {

class UrlOpener;
class MailRequestGuard;

// Mail HTML is hostile input. Every page that shows it is a MailPage on the one mail profile: no
// script, plugin, storage, DNS prefetch or link auditing; nothing loads but the page's own document,
// its inline images and, only while the user allows it for this message, http and https content; the
// page never navigates, and a clicked link leaves the app through a UrlOpener.

// Registers the view's own URL schemes with the web engine, which learns schemes only before the
// application object exists: call once at the start of main().
void registerMailViewSchemes();

// The off-the-record profile shared by every mail page, made on first use and owned by the
// application object.
[[nodiscard]] QWebEngineProfile* mailProfile();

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

    explicit MailPage(std::shared_ptr<UrlOpener> urlOpener, QObject* parent = nullptr);
    ~MailPage() override;

    // Loads the document. Its remote-content permission takes effect in the same step, and from then
    // on no request of an earlier document gets through.
    void loadDocument(MailDocument document);

Q_SIGNALS:
    // An http or https request of the current document was refused because remote content is off.
    void remoteContentBlocked();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    friend class MailRequestGuard;
    friend class MailSchemeHandler;

    void openClickedLink(const QUrl& url);
    [[nodiscard]] bool isCurrentLoad(const QUrl& firstPartyUrl) const;
    [[nodiscard]] const EmailAttachment* inlineImage(const QString& contentID) const;

    std::shared_ptr<UrlOpener> urlOpener_;
    QString loadHost_;
    QUrl documentUrl_;
    bool allowRemoteContent_ = false;
    QByteArray servedBytes_;  // the document of a load through the own scheme, else empty
    QList<EmailAttachment> inlineParts_;
};

}  // namespace kaplo
