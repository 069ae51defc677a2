#include "Views/Reader/PlainTextMailView.h"

#include "MIME/PlainTextMail.h"
#include "Views/Look/Theme.h"
#include "Views/Reader/MailPage.h"
#include "Views/Reader/MailViewServices.h"

#include <QPainter>

namespace kaplo {

namespace {

constexpr int textPixelSize = 14;
constexpr int fixedWidthPixelSize = 13;

}  // namespace

PlainTextMailView::PlainTextMailView(std::shared_ptr<UrlOpener> urlOpener, QWidget* parent)
    : QTextBrowser(parent)
    , urlOpener_(std::move(urlOpener))
{
    // A link never navigates the view: it leaves the app, or nothing happens.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    document()->setDocumentMargin(22);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (isOpenableLink(url) && urlOpener_)
            urlOpener_->openUrl(url);
    });
}

void PlainTextMailView::showText(const QString& text, bool fixedWidth)
{
    if (shown_ && text == shownText_ && fixedWidth == fixedWidth_)
        return;
    shown_ = true;
    shownText_ = text;
    fixedWidth_ = fixedWidth;
    QFont font = fixedWidth ? Theme::fixedWidthFont() : this->font();
    font.setPixelSize(fixedWidth ? fixedWidthPixelSize : textPixelSize);
    document()->setDefaultFont(font);
    setHtml(plainTextMailHTML(text));
}

void PlainTextMailView::paintEvent(QPaintEvent* event)
{
    QTextBrowser::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(viewport());
    paintFocusRing(painter, viewport()->rect(), 4, Theme::accent());
}

void PlainTextMailView::focusInEvent(QFocusEvent* event)
{
    QTextBrowser::focusInEvent(event);
    viewport()->update();
}

void PlainTextMailView::focusOutEvent(QFocusEvent* event)
{
    QTextBrowser::focusOutEvent(event);
    viewport()->update();
}

}  // namespace kaplo
