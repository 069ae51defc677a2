/*
 * Draws and runs the editing sections for an email signature: the live preview, the template
 * tiles, the accent colour and logo, and the contact details. The four sections share one
 * SignatureStudioModel. A control hands its change to the model, and the stateChanged signal makes
 * each section's refresh read the draft again; without a draft, refresh leaves the widgets as they
 * are. A chosen logo is checked, shrunk and turned into PNG before it enters the draft, and a
 * stored one is checked again before it is shown. Preview pages go to the web engine one at a
 * time, the newest replacing the one that waits.
 */
#include "Views/Settings/SignatureStudioSections.h"

#include "SMTP/SignatureRenderer.h"
#include "Views/Look/ButtonStyles.h"
#include "Views/Look/Theme.h"
#include "Views/Reader/HTMLMailWebView.h"
#include "Views/Reader/MailViewServices.h"
#include "Views/Reader/WebEngineSandbox.h"
#include "Views/Settings/SettingsControls.h"
#include "Views/Settings/SignaturesSettingsView.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace kaplo {

namespace {

// TemplateTile writes this height as a plain 28 in sizeHint and paintEvent, so the three must
// change together.
constexpr qreal thumbnailHeight = 28;
constexpr int previewHeight = 210;

const QList<QByteArray>& acceptedLogoFormats()
{
    // These are the names QImageReader::format reports for the content it finds, so a .jpg file is
    // matched as "jpeg" and a .tif file as "tiff".
    static const QList<QByteArray> formats { "png", "jpeg", "gif", "tiff" };
    return formats;
}

// The band of the executive card keeps this colour whatever the accent is; there the accent shows
// only in the right-hand detail bar.
const QColor navy = QColor::fromRgbF(0.08F, 0.12F, 0.20F);

QColor grey(double opacity)
{
    return withOpacity(QColor(Qt::gray), opacity);
}

QColor black(double opacity)
{
    return withOpacity(QColor(Qt::black), opacity);
}

// Draws the thumbnail's parts left to right or top to bottom from a moving pen position.
class ThumbnailCanvas {
public:
    // The painter is held by reference and must outlive the canvas. The canvas itself keeps no pen
    // position: the paint functions advance their own x and pass coordinates in the painter's
    // system, not relative to the card.
    ThumbnailCanvas(QPainter& painter, const QRectF& rect)
        : m_painter(painter)
        , m_rect(rect)
    {
    }

    [[nodiscard]] const QRectF& rect() const { return m_rect; }

    // The radius is capped at half the height, so the ends are at most half circles: a bar 2 high
    // with radius 1 has fully round ends.
    void bar(qreal x, qreal y, qreal width, qreal height, qreal radius, const QColor& color) const
    {
        QPainterPath path;
        path.addRoundedRect(
            QRectF(x, y, width, height), std::min(radius, height / 2), std::min(radius, height / 2));
        m_painter.fillPath(path, color);
    }
    // Corners stay square here, which suits hairlines and areas that run to the card's edge.
    void rule(qreal x, qreal y, qreal width, qreal height, const QColor& color) const
    {
        m_painter.fillRect(QRectF(x, y, width, height), color);
    }
    void dot(qreal x, qreal y, qreal side, const QColor& color) const
    {
        QPainterPath path;
        path.addEllipse(QRectF(x, y, side, side));
        m_painter.fillPath(path, color);
    }
    // The top of a part of `height` centred in the card.
    [[nodiscard]] qreal centred(qreal height) const { return m_rect.center().y() - height / 2; }

private:
    QPainter& m_painter;
    QRectF m_rect;
};

void paintMinimal(const ThumbnailCanvas& c, const QColor& accent)
{
    qreal x = c.rect().left() + 6;
    const qreal nameTop = c.centred(3 + 2.5 + 4);
    c.bar(x, nameTop, 34, 3, 1, black(0.7));
    c.bar(x, nameTop + 5.5, 24, 4, 2, withOpacity(accent, 0.2));
    // Measured from the card's left edge, x runs from 6 to 46 for the divider and to 53 for the
    // contact dots.
    x += 34 + 6;
    c.rule(x, c.centred(16), 1, 16, grey(0.25));
    x += 1 + 6;
    const qreal contactTop = c.centred(3 + 2.5 + 3);
    // Two contact rows 5.5 apart: a dot of 3 and a gap of 2.5.
    for (const auto& [row, width] : { std::pair { 0, 32.0 }, std::pair { 1, 26.0 } }) {
        const qreal top = contactTop + row * 5.5;
        c.dot(x, top, 3, accent);
        // The bar is 2 high beside a dot of 3, so half a unit down puts both on the same middle
        // line.
        c.bar(x + 6, top + 0.5, width, 2, 1, grey(0.5));
    }
}

void paintAccentBar(const ThumbnailCanvas& c, const QColor& accent)
{
    // From the card's left edge the stripe stands at 6, the logo block at 14 and the text at 33.
    qreal x = c.rect().left() + 6;
    c.bar(x, c.centred(18), 3, 18, 1, accent);
    x += 3 + 5;
    c.bar(x, c.centred(14), 14, 14, 3, withOpacity(accent, 0.85));
    x += 14 + 5;
    // The stack is 12 high: the lines start at 0, at 3 + 2.5 = 5.5 and at 5.5 + 2 + 2.5 = 10.
    const qreal top = c.centred(3 + 2.5 + 2 + 2.5 + 2);
    c.bar(x, top, 42, 3, 1, black(0.7));
    c.bar(x, top + 5.5, 34, 2, 1, withOpacity(accent, 0.75));
    c.bar(x, top + 10, 50, 2, 1, grey(0.45));
}

void paintExecutiveCard(const ThumbnailCanvas& c, const QColor& accent)
{
    const QRectF& r = c.rect();
    // The band has square corners and touches the card's edge, so the caller must have clipped to
    // the rounded card first.
    c.rule(r.left(), r.top(), r.width(), 11, navy);
    // The details row sits midway in the space below the band.
    const qreal rowTop = r.top() + 11 + (r.height() - 11 - 2) / 2;
    // Two bars of 36 and a gap of 8 make a row 80 wide, which starts 40 left of the centre. The
    // second bar follows 36 + 8 = 44 further on.
    const qreal rowLeft = r.center().x() - (36 + 8 + 36) / 2.0;
    c.bar(rowLeft, rowTop, 36, 2, 1, grey(0.45));
    c.bar(rowLeft + 44, rowTop, 36, 2, 1, withOpacity(accent, 0.65));
}

// Needs the painter beside the canvas because it fills the capsules directly.
void paintModernPill(QPainter& painter, const ThumbnailCanvas& c, const QColor& accent)
{
    const qreal left = c.rect().left() + 6;
    // The stack is 16.5 high: the accent line, the name at 2.5 + 3 = 5.5 and the chips at 5.5 + 3
    // + 3 = 11.5.
    const qreal top = c.centred(2.5 + 3 + 3 + 3 + 5);
    c.rule(left, top, c.rect().width() - 12, 2.5, accent);
    c.bar(left, top + 5.5, 46, 3, 1, black(0.75));
    qreal x = left;
    const qreal chipTop = top + 11.5;
    // With a gap of 3 the chips start at 0, 25 and 50 from the left, and the last one ends at 70.
    for (const auto& [width, color] : { std::pair { 22.0, accent },
             std::pair { 22.0, withOpacity(accent, 0.18) }, std::pair { 20.0, grey(0.2) } }) {
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(x, chipTop, width, 5), 2.5, 2.5);
        painter.fillPath(capsule, color);
        x += width + 3;
    }
}

void paintEditorialRule(const ThumbnailCanvas& c, const QColor& accent)
{
    const qreal left = c.rect().left() + 6;
    const qreal width = c.rect().width() - 12;
    // The sum is 15. The parts below the name start at 3.5 + 2.5 = 6, at 6 + 1.5 + 2.5 = 10 and at
    // 10 + 0.5 + 2.5 = 13, and the last one, 2 high, ends the stack.
    const qreal top = c.centred(3.5 + 2.5 + 1.5 + 2.5 + 0.5 + 2.5 + 2);
    c.bar(left, top, 52, 3.5, 1, black(0.78));
    c.rule(left, top + 6, width, 1.5, accent);
    c.rule(left, top + 10, width, 0.5, grey(0.22));
    c.bar(left, top + 13, 60, 2, 1, grey(0.45));
}

void paintCompactInline(const ThumbnailCanvas& c, const QColor& accent)
{
    const QRectF& r = c.rect();
    // The stripe and the tint fill the card from edge to edge with square corners, so this too
    // relies on the caller's clip. The tint starts where the stripe ends, so the two do not mix.
    c.rule(r.left(), r.top(), 2.5, r.height(), accent);
    c.rule(r.left() + 2.5, r.top(), r.width() - 2.5, r.height(), withOpacity(accent, 0.10));
    const qreal left = r.left() + 2.5 + 5;
    const qreal top = c.centred(2.5 + 3 + 2);
    c.bar(left, top, 62, 2.5, 1, black(0.72));
    c.bar(left, top + 5.5, 78, 2, 1, withOpacity(accent, 0.75));
}

// The stored logo of a draft, unless it breaks the limits of a chosen file: then the preview goes
// without it.
EmailSignature previewable(EmailSignature signature)
{
    // The signature is a copy, so the draft keeps its logo. BrandSection goes on offering to
    // replace or remove it, as its buttons go by logoData alone.
    if (signature.logoData && !isLogoWithinLimits(*signature.logoData)) {
        signature.logoData.reset();
        signature.logoMimeType.reset();
    }
    return signature;
}

QLabel* sectionCaption(const QString& text, QWidget* parent)
{
    return plainLabel(text, Theme::font(TextStyle::caption, QFont::DemiBold), Theme::secondary(), parent);
}

// A reader of the image in `device` that decides the format by content and reads only PNG, JPEG, GIF and
// TIFF; none for anything else.
std::unique_ptr<QImageReader> logoReader(QIODevice* device)
{
    // The reader does not own the device: the device must be open already and must outlive the
    // reader.
    auto reader = std::make_unique<QImageReader>(device);
    // The file name then plays no part: a JPEG named logo.png is read as JPEG, and a text file of
    // that name is refused.
    reader->setDecideFormatFromContent(true);
    // Qt's own cap (128 MB) would refuse images within the side limit: room for the largest one in 32 bits.
    constexpr int largestLogoMegabytes = int(qint64(largestLogoSide) * largestLogoSide * 4 / (1024 * 1024));
    // For a side of 8,192, the limit named in processLogo's message, this is 8,192 x 8,192 x 4
    // bytes = 256 MB. Qt keeps the limit for the whole process, so it also governs the
    // loadFromData call in BrandSection::refresh.
    reader->setAllocationLimit(largestLogoMegabytes);
    // Content that no image plugin recognises gives an empty format, which is not in the list
    // either.
    if (!acceptedLogoFormats().contains(reader->format()))
        return nullptr;
    return reader;
}

// A reader that cannot tell the size from the header returns an invalid QSize, and such an image
// is refused rather than decoded to find out.
bool withinSideLimit(const QSize& size)
{
    return size.isValid() && size.width() <= largestLogoSide && size.height() <= largestLogoSide;
}

}  // namespace

// --- Pure pieces ----------------------------------------------------------------------------------------

QString buildSignaturePreviewPage(const EmailSignature& signature)
{
    // The placeholder is filled before the signature's HTML is appended, so a "%1" typed into a
    // signature stays as it is. The greeting is translated and escaped on each call; only the
    // fixed head is kept.
    static const QString head = QStringLiteral(
        "<!DOCTYPE html><html><body style=\"margin:0;padding:14px 16px;background:#ffffff;color:#0F172A;"
        "font-family:-apple-system,BlinkMacSystemFont,'Segoe "
        "UI',Helvetica,Arial,sans-serif;font-size:13px;\">\n"
        "<div style=\"color:#64748B;font-size:12.5px;margin-bottom:4px;\">%1</div>\n");
    //: the greeting above the signature in its preview
    return head.arg(SignaturePreviewCard::tr("Kind regards,").toHtmlEscaped())
        + SignatureRenderer::render(signature, true).html + QStringLiteral("\n</body></html>");
}

// Draws a white card, centred vertically in the rectangle, and on it a sketch of the chosen style.
// A style without a case in the switch would show the empty card.
void paintTemplateThumbnail(
    QPainter& painter, const QRectF& rect, SignatureTemplateStyle style, const QString& accentHex)
{
    const QColor accent = colorFromHex(accentHex);
    const QRectF card(rect.left(), rect.center().y() - thumbnailHeight / 2, rect.width(), thumbnailHeight);
    // The clip, pen and render hint set below must not reach the caller: TemplateTile goes on to
    // draw its texts with the same painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath cardShape;
    cardShape.addRoundedRect(card, 4, 4);
    painter.fillPath(cardShape, Qt::white);
    painter.setPen(QPen(black(0.08), 0.5));
    // A pen 0.5 wide spreads 0.25 to each side of its path, so this inset keeps the outline within
    // the card.
    painter.drawRoundedRect(card.adjusted(0.25, 0.25, -0.25, -0.25), 4, 4);
    painter.setPen(Qt::NoPen);

    const ThumbnailCanvas canvas(painter, card);
    switch (style) {
    case SignatureTemplateStyle::minimal:
        paintMinimal(canvas, accent);
        break;
    case SignatureTemplateStyle::accentBar:
        paintAccentBar(canvas, accent);
        break;
    case SignatureTemplateStyle::executiveCard:
        // Cuts the square corners of the band to the card's rounding. The restore at the end lifts
        // the clip again.
        painter.setClipPath(cardShape);
        paintExecutiveCard(canvas, accent);
        break;
    case SignatureTemplateStyle::modernPill:
        paintModernPill(painter, canvas, accent);
        break;
    case SignatureTemplateStyle::editorialRule:
        paintEditorialRule(canvas, accent);
        break;
    case SignatureTemplateStyle::compactInline:
        painter.setClipPath(cardShape);
        paintCompactInline(canvas, accent);
        break;
    }
    painter.restore();
}

// Returns the size unchanged if both sides fit, so small logos are not enlarged. Otherwise the
// longer side comes down to logoTargetSide and the other follows in proportion: an image four
// target sides wide and one high is scaled by 1/4, to one wide and a quarter high.
QSize logoTargetSize(const QSize& size)
{
    const double width = size.width();
    const double height = size.height();
    if (width <= logoTargetSide && height <= logoTargetSide)
        return size;
    // The smaller of the two ratios wins, so both sides fit afterwards. The lower bound of 1.0
    // keeps a side of zero from being a divisor.
    const double scale
        = std::min(logoTargetSide / std::max(width, 1.0), logoTargetSide / std::max(height, 1.0));
    // A very thin image keeps at least one pixel on its short side.
    return { std::max(1, static_cast<int>(std::floor(width * scale))),
        std::max(1, static_cast<int>(std::floor(height * scale))) };
}

// Used for logos already stored in a signature. It reads the header and decodes no pixels, so it
// can run on each refresh. Empty data has no recognisable format and gives false.
bool isLogoWithinLimits(const QByteArray& data)
{
    if (data.size() > largestLogoFileBytes)
        return false;
    // Declared before the reader, so that it is destroyed after it. The data must be set before
    // the buffer is opened, as QBuffer ignores setData while open.
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    const std::unique_ptr<QImageReader> reader = logoReader(&buffer);
    return reader && withinSideLimit(reader->size());
}

// Gives back either the PNG and its size or only a reason for the user, with the cheap checks
// first: file size, then format, then the size in the header, then decoding. Callers tell the two
// results apart by the empty png or error.
ProcessedLogo processLogo(const QString& path)
{
    const auto refused = [](const QString& reason) { return ProcessedLogo { {}, {}, reason }; };
    const QFileInfo info(path);
    // A file that does not exist has size 0 here and passes; opening it then fails with the
    // message below.
    if (info.size() > largestLogoFileBytes)
        return refused(BrandSection::tr("The file is larger than 10 MB."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(BrandSection::tr("The file could not be read."));
    const std::unique_ptr<QImageReader> reader = logoReader(&file);
    if (!reader)
        return refused(BrandSection::tr("The file is not a PNG, JPEG, GIF or TIFF image."));
    // The header's size is checked before any pixel is decoded.
    const QSize size = reader->size();
    if (!withinSideLimit(size))
        return refused(BrandSection::tr("The image is larger than 8,192 pixels on a side."));
    // One read takes one picture, so an animated GIF is reduced to its first frame.
    QImage image;
    if (!reader->read(&image))
        return refused(BrandSection::tr("The image could not be decoded."));
    const QSize target = logoTargetSize(image.size());
    // The target already has the right proportions, with its sides rounded and kept at one pixel
    // or more. Fitting by aspect ratio again could give a size that differs from it.
    if (target != image.size())
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The logo is written anew as PNG whatever its source format was, which is why pickLogo can
    // set a fixed MIME type.
    if (!image.save(&buffer, "PNG"))
        return refused(BrandSection::tr("The image could not be converted to PNG."));
    return ProcessedLogo { png, image.size(), {} };
}

// --- The live preview ------------------------------------------------------------------------------------

SignaturePreviewCard::SignaturePreviewCard(SignatureStudioModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* captionRow = new QHBoxLayout;
    captionRow->addWidget(sectionCaption(tr("Live HTML Preview"), this));
    captionRow->addStretch(1);
    m_templateTitle
        = plainLabel(QString(), Theme::font(TextStyle::caption2, QFont::Medium), Theme::secondary(), this);
    captionRow->addWidget(m_templateTitle);
    layout->addLayout(captionRow);

    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("previewFrame"));
    frame->setFixedHeight(previewHeight);
    frame->setAttribute(Qt::WA_StyledBackground);
    frame->setStyleSheet(
        QStringLiteral("#previewFrame { background: white; border-radius: 10px; border: 1px solid %1; }")
            .arg(withOpacity(Theme::secondary(), 0.22).name(QColor::HexArgb)));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(frame);
    // Where the web engine refuses to run, the frame shows its message instead and no view is
    // made; start therefore tests for the view.
    if (webEngineRefusesThisProcess()) {
        auto* refusal = new QLabel(webEngineRefusalMessage(), frame);
        refusal->setWordWrap(true);
        frameLayout->addWidget(refusal);
    } else {
        m_view = new HTMLMailWebView(
            std::make_shared<DesktopUrlOpener>(), std::make_shared<SystemDialogService>(), frame);
        m_view->setFocusPolicy(Qt::NoFocus);
        frameLayout->addWidget(m_view);
        connect(m_view, &QWebEngineView::loadFinished, this, &SignaturePreviewCard::loadFinished);
    }
    connect(&m_model, &SignatureStudioModel::stateChanged, this, &SignaturePreviewCard::refresh);
    // The card is not on screen yet, so this first page is only put aside, and showEvent starts
    // it.
    refresh();
}

void SignaturePreviewCard::refresh()
{
    const std::optional<EmailSignature>& draft = m_model.draft();
    if (!draft)
        return;
    m_templateTitle->setText(title(draft->templateStyle));
    show(buildSignaturePreviewPage(previewable(*draft)));
}

// Takes a page, unlike QWidget::show, and does not change the card's visibility. If "A" is loading
// while "AB" and then "ABC" arrive, "AB" is dropped and "ABC" is loaded once "A" is done.
void SignaturePreviewCard::show(const QString& page)
{
    // Keystrokes during a load replace each other: only the newest page waits. A page given to the
    // engine before its view is on screen is not drawn there until the view's geometry next changes,
    // so the first page also waits for the preview to show.
    if (m_loading || !isVisible()) {
        m_waitingPage = page;
        return;
    }
    // The model also reports changes that leave the page as it was; these cause no reload.
    if (page != m_shownPage)
        start(page);
}

void SignaturePreviewCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // During a load the waiting page is left to loadFinished; starting it here would overlap two
    // loads.
    if (m_loading)
        return;
    // The card already counts as visible when this event arrives, so show no longer puts the page
    // aside. The waiting slot is emptied first, so the page is not taken twice.
    if (const std::optional<QString> waiting = std::exchange(m_waitingPage, std::nullopt))
        show(*waiting);
}

// Runs after each load, because the child widget does not exist yet when the constructor sets the
// policy on the view. Only loadFinished calls it, and that is connected only where a view was
// made.
void SignaturePreviewCard::keepOutOfTheFocusChain()
{
    // The engine paints into a child widget of its own, made with the first page, which would take
    // Tab and keep it: the preview is looked at, not typed into.
    if (QWidget* surface = m_view->focusProxy())
        surface->setFocusPolicy(Qt::NoFocus);
}

void SignaturePreviewCard::start(const QString& page)
{
    if (!m_view)
        return;
    // Recorded when the load starts, not when it ends, so that show and loadFinished compare a new
    // page with the one in progress.
    m_shownPage = page;
    m_loading = true;
    ++m_loadsStarted;
    m_view->apply(
        HTMLMailWebView::Description { page, false, 0, 0, QStringLiteral("Correspondence.pdf"), {} });
}

// The signal's success flag is not taken, so a failed load ends the loading state too. Otherwise
// m_loading would stay set and later pages would wait for good.
void SignaturePreviewCard::loadFinished()
{
    m_loading = false;
    keepOutOfTheFocusChain();
    // If the text was changed and changed back during the load, the waiting page equals the shown
    // one and is dropped without a second load.
    if (const std::optional<QString> waiting = std::exchange(m_waitingPage, std::nullopt);
        waiting && *waiting != m_shownPage) {
        start(*waiting);
        return;
    }
    // Reached only when no newer page is left to load, so a listener sees the preview of the
    // latest draft and not a stage in between.
    Q_EMIT previewSettled();
}

// --- Templates
// -----------------------------------------------------------------------------------------------

TemplateTile::TemplateTile(SignatureTemplateStyle style, QWidget* parent)
    : QAbstractButton(parent)
    , m_style(style)
{
    setFocusPolicy(Qt::StrongFocus);
    // The tile paints its own text, so a screen reader gets its name only from here.
    setAccessibleName(title(style));
    setToolTip(summary(style));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Sets what paintEvent draws and asks for a repaint. It shares the name of QWidget::show but does
// not make the tile visible.
void TemplateTile::show(const QString& accentHex, bool selected)
{
    m_accentHex = accentHex;
    m_selected = selected;
    update();
}

QSize TemplateTile::sizeHint() const
{
    const QFontMetrics titleMetrics(Theme::font(TextStyle::caption, QFont::DemiBold));
    const QFontMetrics summaryMetrics(Theme::font(TextStyle::caption2));
    // Adds up the parts paintEvent draws, from top to bottom: margin, thumbnail, gap, title, gap,
    // summary lines, margin. The vertical size policy is fixed, so a part added there must be
    // added here or it will not fit.
    return { 150,
        8 + 28 + 6 + titleMetrics.height() + 6 + summaryLines * summaryMetrics.lineSpacing()
            + summaryMetrics.descent() + 8 };
}

void TemplateTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = colorFromHex(m_accentHex);
    // Half of the widest outline, 1.5, so that the selected tile's border is not cut off at the
    // widget's edge.
    const QRectF face = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    painter.setBrush(m_selected ? withOpacity(accent, 0.09) : Theme::controlBackground());
    painter.setPen(m_selected ? QPen(accent, 1.5) : QPen(withOpacity(Theme::secondary(), 0.2), 1));
    painter.drawRoundedRect(face, 8, 8);
    // The ring is drawn one pixel inside the border, so focus and selection can be seen at the
    // same time.
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(withOpacity(Theme::accent(), 0.6), 2));
        painter.drawRoundedRect(face.adjusted(1, 1, -1, -1), 7, 7);
    }

    const QRectF content = QRectF(rect()).adjusted(8, 8, -8, -8);
    paintTemplateThumbnail(
        painter, QRectF(content.left(), content.top(), content.width(), 28), m_style, m_accentHex);
    const QFont titleFont = Theme::font(TextStyle::caption, QFont::DemiBold);
    const QFont summaryFont = Theme::font(TextStyle::caption2);
    const qreal titleTop = content.top() + 28 + 6;
    const qreal titleHeight = QFontMetricsF(titleFont).height();
    painter.setFont(titleFont);
    painter.setPen(Theme::primary());
    painter.drawText(QRectF(content.left(), titleTop, content.width(), titleHeight),
        Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(titleFont).elidedText(
            title(m_style), Qt::ElideRight, static_cast<int>(content.width())));
    painter.setFont(summaryFont);
    painter.setPen(Theme::secondary());
    // In the settings window's width a tile is too narrow for a summary on one line: it wraps.
    painter.drawText(
        QRectF(content.left(), titleTop + titleHeight + 6, content.width(),
            summaryLines * QFontMetricsF(summaryFont).lineSpacing() + QFontMetricsF(summaryFont).descent()),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, summary(m_style));
}

TemplatePicker::TemplatePicker(SignatureStudioModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(sectionCaption(tr("Template Style (6 Built-In)"), this));
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    const QList<SignatureTemplateStyle> styles = allCases<SignatureTemplateStyle>();
    for (int index = 0; index < styles.size(); ++index) {
        auto* tile = new TemplateTile(styles.at(index), this);
        // The style is captured by value because the loop moves on before any click. The handler
        // does not mark the tile itself: the selection changes only when refresh reads the draft.
        // It needs a draft to copy.
        connect(tile, &QAbstractButton::clicked, this, [this, style = styles.at(index)] {
            EmailSignature changed = *m_model.draft();
            changed.templateStyle = style;
            m_model.setDraft(changed);
        });
        // Fills rows of three: index 4 goes to row 1, column 1.
        grid->addWidget(tile, index / 3, index % 3);
        m_tiles.append(tile);
    }
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);
    layout->addLayout(grid);
    connect(&m_model, &SignatureStudioModel::stateChanged, this, &TemplatePicker::refresh);
    refresh();
}

// There must be a tile for the style, as the search result is used without a test. The constructor
// makes one for each value of allCases.
TemplateTile& TemplatePicker::tile(SignatureTemplateStyle style) const
{
    return **std::find_if(
        m_tiles.cbegin(), m_tiles.cend(), [&](TemplateTile* tile) { return tile->style() == style; });
}

void TemplatePicker::refresh()
{
    const std::optional<EmailSignature>& draft = m_model.draft();
    if (!draft)
        return;
    // Each tile gets the accent, not only the selected one, because the thumbnails are drawn in
    // the draft's colour.
    for (TemplateTile* tile : m_tiles)
        tile->show(draft->accentColorHex, tile->style() == draft->templateStyle);
}

// --- Brand and logo
// -------------------------------------------------------------------------------------------

AccentSwatch::AccentSwatch(const SignatureColorPreset& preset, QWidget* parent)
    : QAbstractButton(parent)
    , m_color(colorFromHex(preset.hex))
{
    setFocusPolicy(Qt::StrongFocus);
    // Preset names are translated in the context of SignatureStudioModel, so their translations
    // must be registered there and not under this class.
    const QString name = SignatureStudioModel::tr(qUtf8Printable(preset.name));
    setToolTip(name);
    setAccessibleName(name);
    // paintEvent draws a circle of the same fixed 20 pixels.
    setFixedSize(20, 20);
}

void AccentSwatch::setSelectedPreset(bool selected)
{
    m_selected = selected;
    update();
}

void AccentSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face(0, 0, 20, 20);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawEllipse(face);
    painter.setBrush(Qt::NoBrush);
    // The white ring covers the area from 1 to 3 pixels inside the edge and the thin dark one the
    // outermost pixel, so the selection shows on light and dark colours alike.
    if (m_selected) {
        painter.setPen(QPen(Qt::white, 2));
        painter.drawEllipse(face.adjusted(2, 2, -2, -2));
        painter.setPen(QPen(withOpacity(Theme::primary(), 0.3), 1));
        painter.drawEllipse(face.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    if (hasFocus()) {
        painter.setPen(QPen(withOpacity(Theme::accent(), 0.8), 1.5));
        painter.drawEllipse(face.adjusted(0.75, 0.75, -0.75, -0.75));
    }
}

ColorWell::ColorWell(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Accent Color"));
    setToolTip(tr("Accent Color"));
    setFixedSize(sizeHint());
}

// Only changes what the well shows. The draft's accent is set by BrandSection::pickColor.
void ColorWell::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void ColorWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(hasFocus() ? Theme::accent() : withOpacity(Theme::secondary(), 0.5), 1));
    painter.setBrush(Theme::controlBackground());
    painter.drawRoundedRect(face, 5, 5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawRoundedRect(face.adjusted(3.5, 3.5, -3.5, -3.5), 3, 3);
}

BrandSection::BrandSection(SignatureStudioModel& model, FileDialogs& fileDialogs,
    std::shared_ptr<ColorPicker> colorPicker, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_fileDialogs(fileDialogs)
    , m_colorPicker(std::move(colorPicker))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);

    auto* colorColumn = new QVBoxLayout;
    colorColumn->setSpacing(6);
    colorColumn->addWidget(sectionCaption(tr("Accent Color"), this));
    auto* swatches = new QHBoxLayout;
    swatches->setSpacing(7);
    for (const SignatureColorPreset& preset : SignatureStudioModel::colorPresets()) {
        auto* swatch = new AccentSwatch(preset, this);
        connect(swatch, &QAbstractButton::clicked, this, [this, preset] { m_model.choosePreset(preset); });
        swatches->addWidget(swatch);
        // The swatches keep the order of colorPresets; refresh pairs the two lists by index.
        m_swatches.append(swatch);
    }
    m_well = new ColorWell(this);
    connect(m_well, &QAbstractButton::clicked, this, &BrandSection::pickColor);
    swatches->addWidget(m_well);
    swatches->addStretch(1);
    colorColumn->addLayout(swatches);
    colorColumn->addStretch(1);
    layout->addLayout(colorColumn);
    layout->addStretch(1);

    auto* logoColumn = new QVBoxLayout;
    logoColumn->setSpacing(6);
    logoColumn->addWidget(sectionCaption(tr("Logo Image (Optional)"), this));
    auto* logoRow = new QHBoxLayout;
    logoRow->setSpacing(8);
    m_logoPreview = new QLabel(this);
    m_logoPreview->setFixedSize(44, 34);
    m_logoPreview->setAlignment(Qt::AlignCenter);
    m_logoPreview->setStyleSheet(
        QStringLiteral("QLabel { background: white; border-radius: 5px; border: 1px solid %1; }")
            .arg(withOpacity(Theme::secondary(), 0.25).name(QColor::HexArgb)));
    logoRow->addWidget(m_logoPreview);
    m_upload = new QPushButton(this);
    m_remove = new QPushButton(tr("Remove"), this);
    connect(m_upload, &QPushButton::clicked, this, &BrandSection::pickLogo);
    // Data and MIME type are cleared together, so no type is left without an image. The error goes
    // too, since it spoke of a file chosen earlier.
    connect(m_remove, &QPushButton::clicked, this, [this] {
        EmailSignature changed = *m_model.draft();
        changed.logoData.reset();
        changed.logoMimeType.reset();
        m_logoError->hide();
        m_model.setDraft(changed);
    });
    logoRow->addWidget(m_upload);
    logoRow->addWidget(m_remove);
    logoColumn->addLayout(logoRow);
    m_logoError = plainLabel(QString(), Theme::font(TextStyle::caption), Theme::red(), this);
    m_logoError->setWordWrap(true);
    m_logoError->hide();
    logoColumn->addWidget(m_logoError);
    layout->addLayout(logoColumn);

    connect(&m_model, &SignatureStudioModel::stateChanged, this, &BrandSection::refresh);
    refresh();
}

void BrandSection::refresh()
{
    const std::optional<EmailSignature>& draft = m_model.draft();
    if (!draft)
        return;
    // The draft's value is put in capitals before the comparison, so "#1a2b3c" matches a preset
    // "#1A2B3C"; the presets must therefore be written in capitals. A colour of the user's own
    // marks no swatch.
    for (int index = 0; index < m_swatches.size(); ++index)
        m_swatches.at(index)->setSelectedPreset(
            draft->accentColorHex.toUpper() == SignatureStudioModel::colorPresets().at(index).hex);
    m_well->setColor(m_model.accentColor());

    const bool hasLogo = draft->logoData.has_value();
    QImage logo;
    // A stored logo that breaks the limits or cannot be decoded leaves the image null: the small
    // preview is hidden, but Replace and Remove stay available, as they depend on hasLogo.
    if (hasLogo && isLogoWithinLimits(*draft->logoData))
        logo.loadFromData(*draft->logoData);
    m_logoPreview->setVisible(!logo.isNull());
    // Scaled to fit 38 by 28, which leaves 3 pixels on each side in the label of 44 by 34.
    if (!logo.isNull())
        m_logoPreview->setPixmap(
            QPixmap::fromImage(logo.scaled(38, 28, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    m_upload->setText(hasLogo ? tr("Replace…") : tr("Upload Logo…"));
    m_remove->setVisible(hasLogo);
}

// A cancelled picker returns nothing, and the accent stays as it was.
void BrandSection::pickColor()
{
    const std::optional<QColor> chosen = m_colorPicker->pickColor(this, m_model.accentColor());
    if (chosen)
        m_model.setAccentColor(*chosen);
}

void BrandSection::pickLogo()
{
    const std::optional<QString> path = m_fileDialogs.openFileName(
        this, tr("Logo Image"), tr("Images (*.png *.jpg *.jpeg *.gif *.tif *.tiff)"));
    // Cancelling changes nothing, not even an error still shown from an earlier attempt.
    if (!path)
        return;
    const ProcessedLogo logo = processLogo(*path);
    // On success the error is empty, which clears and hides the message of an earlier failure.
    m_logoError->setText(logo.error);
    m_logoError->setVisible(!logo.error.isEmpty());
    // A refused file leaves the present logo in place. The draft is tested only now, after the
    // dialog has closed, because the copy below needs one.
    if (logo.png.isEmpty() || !m_model.draft())
        return;
    EmailSignature changed = *m_model.draft();
    changed.logoData = logo.png;
    changed.logoMimeType = QStringLiteral("image/png");
    m_model.setDraft(changed);
}

// --- Contact details
// ----------------------------------------------------------------------------------------

namespace {

// One row of the form. The pointer to member ties a line edit to its place in EmailSignature, so
// typing, sample filling and refreshing all work from this one table. The sample is put into the
// signature untranslated.
struct DetailField {
    const char* label;
    const char* placeholder;
    QString EmailSignature::*member;
    const char* sample;
};

// Labels and placeholders are translated where shown; the labels in English also name the fields.
const DetailField detailFields[] = {
    { QT_TRANSLATE_NOOP("kaplo::DetailsSection", "Name"),
        QT_TRANSLATE_NOOP("kaplo::DetailsSection", "Jordan Avery"), &EmailSignature::fullName,
        "Morgan Ellis" },
    { QT_TRANSLATE_NOOP("kaplo::DetailsSection", "Job Title"),
        QT_TRANSLATE_NOOP("kaplo::DetailsSection", "Operations Director"), &EmailSignature::jobTitle,
        "Operations Director" },
    { QT_TRANSLATE_NOOP("kaplo::DetailsSection", "Company / Team"),
        QT_TRANSLATE_NOOP("kaplo::DetailsSection", "Northwind Studio"), &EmailSignature::companyName,
        "Northwind Studio" },
    { QT_TRANSLATE_NOOP("kaplo::DetailsSection", "Email"), "jordan@northwind.example", &EmailSignature::email,
        "morgan@northwind.example" },
    { QT_TRANSLATE_NOOP("kaplo::DetailsSection", "Telephone"), "+44 20 7946 0958", &EmailSignature::phone,
        "+44 20 7946 0958" },
    { QT_TRANSLATE_NOOP("kaplo::DetailsSection", "Website"), "northwind.example", &EmailSignature::website,
        "northwind.example" },
    { QT_TRANSLATE_NOOP("kaplo::DetailsSection", "Address / Office"),
        QT_TRANSLATE_NOOP("kaplo::DetailsSection", "12 Harbour Street, Bristol BS1 4QA"),
        &EmailSignature::address, "12 Harbour Street, Bristol BS1 4QA" },
    { QT_TRANSLATE_NOOP("kaplo::DetailsSection", "Footer Note / Disclaimer"),
        QT_TRANSLATE_NOOP("kaplo::DetailsSection", "e.g. Mon–Fri 9am–5pm · Registered in England & Wales"),
        &EmailSignature::footerNote, "Mon\u2013Fri 9am\u20135pm \u00B7 Suite 4B" },
};

}  // namespace

DetailsSection::DetailsSection(SignatureStudioModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->addWidget(sectionCaption(tr("Details (All Optional)"), this));
    header->addStretch(1);
    m_fillSample = new QPushButton(tr("Fill Sample"), this);
    makeFlat(*m_fillSample);
    m_fillSample->setFont(Theme::font(TextStyle::caption2));
    header->addWidget(m_fillSample);
    header->addWidget(
        plainLabel(QStringLiteral("\u00B7"), Theme::font(TextStyle::caption2), Theme::secondary(), this));
    header->addWidget(plainLabel(
        tr("Blank fields omit cleanly"), Theme::font(TextStyle::caption2), Theme::secondary(), this));
    layout->addLayout(header);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    int index = 0;
    // The order of the table is the order on screen. The first six fill rows 0 to 2; index 6 then
    // goes to row 3 and index 7 to row 4.
    for (const DetailField& field : detailFields) {
        auto* box = new QWidget(this);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        boxLayout->setSpacing(3);
        boxLayout->addWidget(
            plainLabel(tr(field.label), Theme::font(TextStyle::caption2), Theme::secondary(), box));
        auto* edit = new QLineEdit(box);
        edit->setPlaceholderText(tr(field.placeholder));
        edit->setAccessibleName(tr(field.label));
        boxLayout->addWidget(edit);
        // Six fields two to a row, then the address and the footer note across the whole width.
        if (index < 6)
            grid->addWidget(box, index / 2, index % 2);
        else
            grid->addWidget(box, index - 3, 0, 1, 2);
        // textEdited reports only what the user types, not setText, so refresh can write into the
        // field without sending the draft back to the model. The pointer to member is copied, as
        // the loop variable is gone by then.
        connect(edit, &QLineEdit::textEdited, this, [this, member = field.member](const QString& text) {
            EmailSignature changed = *m_model.draft();
            changed.*member = text;
            m_model.setDraft(changed);
        });
        // Stored under the English label, so field finds it in any interface language.
        m_fields.append({ QString::fromUtf8(field.label), edit });
        ++index;
    }
    layout->addLayout(grid);

    // Goes through the model like typing does; the line edits change only when refresh runs.
    connect(m_fillSample, &QPushButton::clicked, this,
        [this] { m_model.setDraft(withSampleDetails(*m_model.draft())); });
    connect(&m_model, &SignatureStudioModel::stateChanged, this, &DetailsSection::refresh);
    refresh();
}

// Expects one of the English labels from detailFields, spelled exactly. The result is used without
// a test for a missing one.
QLineEdit& DetailsSection::field(const QString& label) const
{
    return *std::find_if(m_fields.cbegin(), m_fields.cend(), [&](const auto& field) {
        return field.first == label;
    })->second;
}

// Fills only what is blank: a name already typed stays, while an empty job title becomes
// "Operations Director". A field holding just a space does not count as blank.
EmailSignature DetailsSection::withSampleDetails(EmailSignature signature)
{
    for (const DetailField& field : detailFields) {
        if ((signature.*field.member).isEmpty())
            signature.*field.member = QString::fromUtf8(field.sample);
    }
    return signature;
}

void DetailsSection::refresh()
{
    const std::optional<EmailSignature>& draft = m_model.draft();
    if (!draft)
        return;
    // m_fields was filled in the order of detailFields, so one index serves both.
    for (int index = 0; index < m_fields.size(); ++index) {
        QLineEdit* edit = m_fields.at(index).second;
        const QString& value = (*draft).*detailFields[index].member;
        // setText moves the cursor to the end and clears the undo history. Skipping equal text
        // lets the user go on typing in the middle of a field while each keystroke comes back
        // through the model.
        if (edit->text() != value)
            edit->setText(value);
    }
}

}  // namespace kaplo
