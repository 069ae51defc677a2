/*
 * Draws the dashboard's clickable cards by hand on top of a plain button base. The shared base
 * turns pointer enter and leave into an animated progress value, and the face's scale and outline
 * colour are worked out from it at paint time. Each card's setter drops an unchanged value, then
 * stores the new one, passes the counts to its child icon, refreshes the accessible text and asks
 * for a repaint. Painting starts with the shared face, which leaves its scaling on the painter for
 * the content that follows. The icons are child widgets, so the painting code and the size hints
 * only leave room for them.
 */
#include "Views/Desk/DashboardCards.h"

#include "Views/Desk/AnimatedDeskTrayIcon.h"
#include "Views/Look/DynamicStateSymbolIcon.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kaplo {
namespace {

constexpr qreal cardRadius = 14;
const SpringCurve countSpring { 0.3, 0.8 };

// Blends each channel linearly, alpha included, so an outline can gain strength as well as change
// hue: alphas of 0.08 and 0.5 give 0.29 at progress 0.5.
QColor mixed(const QColor& from, const QColor& to, double progress)
{
    const auto blend = [progress](float a, float b) { return a + (b - a) * float(progress); };
    return QColor::fromRgbF(blend(from.redF(), to.redF()), blend(from.greenF(), to.greenF()),
        blend(from.blueF(), to.blueF()), blend(from.alphaF(), to.alphaF()));
}

QFont countFont()
{
    QFont font = Theme::font(TextStyle::body, QFont::Bold);
    // Scales with the theme's body size instead of fixing a size: a 13 pt body gives 32 pt digits,
    // a 9.75 pt one gives 24 pt.
    font.setPointSizeF(font.pointSizeF() * 32.0 / 13.0);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Paints a symbol of the text size of `font` followed by `text`, from `origin` (the top left); returns
// the width used.
qreal paintSymbolAndText(QPainter& painter, QPointF origin, const QString& symbol, const QColor& symbolColor,
    const QString& text, const QFont& font, const QColor& textColor, qreal spacing)
{
    const QFontMetricsF metrics(font);
    const qreal side = metrics.height();
    paintSymbol(painter, QRectF(origin, QSizeF(side, side)), symbol, symbolColor, SymbolWeight::medium);
    painter.setFont(font);
    painter.setPen(textColor);
    // drawText takes the baseline, not the top, so the ascent is added to bring the text's top
    // level with the symbol's.
    const QPointF textOrigin(origin.x() + side + spacing, origin.y() + metrics.ascent());
    painter.drawText(textOrigin, text);
    return side + spacing + metrics.horizontalAdvance(text);
}

}  // namespace

// --- HoverCard ---------------------------------------------------------------------------------------

HoverCard::HoverCard(QColor hoverOutline, QWidget* parent)
    : QAbstractButton(parent)
    , m_hoverOutline(std::move(hoverOutline))
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    m_hover.setDuration(hoverMilliseconds);
    // This curve does not overshoot, so progress stays between 0 and 1 and the blended colour
    // channels stay in range.
    m_hover.setEasingCurve(QEasingCurve::OutCubic);
    // Equal end values give the animation a current value of 0 before it has ever run, which is
    // what hoverProgress() reads at rest.
    m_hover.setStartValue(0.0);
    m_hover.setEndValue(0.0);
    connect(&m_hover, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

QColor HoverCard::outlineColor() const
{
    return mixed(withOpacity(Theme::primary(), 0.08), m_hoverOutline, hoverProgress());
}

void HoverCard::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    setHovering(true);
}

void HoverCard::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    setHovering(false);
}

void HoverCard::setHovering(bool hovering)
{
    // A repeated enter or leave must not restart an animation that is already heading the right
    // way.
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    // Read before the end values are replaced, since replacing them recomputes the current value.
    // Starting from here avoids a jump when the pointer turns back: leaving at progress 0.4 runs
    // from 0.4 down to 0, over the full duration.
    const double from = hoverProgress();
    m_hover.stop();
    m_hover.setStartValue(from);
    m_hover.setEndValue(hovering ? 1.0 : 0.0);
    m_hover.start();
}

// The painter is handed back still scaled, so content drawn afterwards grows together with the
// face. Call it before drawing any content, which the filled face would otherwise cover.
void HoverCard::paintFace(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // Moving the centre to the origin, scaling and moving back keeps the centre fixed; scaling
    // alone would push the card towards the bottom right.
    painter.translate(centre);
    painter.scale(scale(), scale());
    painter.translate(-centre);
    // Inset a little, so that the face still fits when it grows.
    const QRectF face = QRectF(rect()).adjusted(2, 2, -2, -2);
    QPainterPath shape;
    shape.addRoundedRect(face, cardRadius, cardRadius);
    painter.fillPath(shape, Theme::controlBackground());
    painter.strokePath(shape, QPen(outlineColor(), 1));
    if (hasFocus())
        painter.strokePath(shape, QPen(Theme::accent(), 2));
}

// --- GlobalStatusCard --------------------------------------------------------------------------------

GlobalStatusCard::GlobalStatusCard(
    QString title, QString subtitle, qint64 count, QString icon, QColor accent, QWidget* parent)
    : HoverCard(withOpacity(accent, 0.5), parent)
    , m_title(std::move(title))
    , m_subtitle(std::move(subtitle))
    , m_count(count)
    , m_icon(new DynamicStateSymbolIcon(std::move(icon), int(count), int(count), accent, false, 20, this))
    , m_roll(countSpring)
{
    m_icon->move(padding, padding);
    // Both ends hold the initial count, so shownCount() is right before the first roll and a new
    // card does not count up from zero.
    m_roll.setStartValue(double(count));
    m_roll.setEndValue(double(count));
    connect(&m_roll, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    describe();
}

void GlobalStatusCard::setCount(qint64 count)
{
    if (count == m_count)
        return;
    // A change during a roll continues from the number on screen: going from 0 to 10 and set to 20
    // while at 4, it rolls from 4 to 20. count() reports 20 at once, and only shownCount() lags
    // behind.
    const double from = m_roll.currentValue().toDouble();
    m_count = count;
    m_icon->setCounts(int(count), int(count));
    m_roll.stop();
    m_roll.setStartValue(from);
    m_roll.setEndValue(double(count));
    m_roll.setDuration(countSpring.settleMilliseconds());
    m_roll.start();
    describe();
    update();
}

qint64 GlobalStatusCard::shownCount() const
{
    // The roll passes through fractions, which are rounded to the nearest whole number: 7.6 shows
    // as 8.
    return std::llround(m_roll.currentValue().toDouble());
}

void GlobalStatusCard::describe()
{
    setText(m_title);
    setAccessibleName(QStringLiteral("%1: %2").arg(m_title).arg(m_count));
    setAccessibleDescription(m_subtitle);
}

// Adds up the same heights and gaps that paintEvent() steps through, so change both together. The
// vertical size policy is fixed, so a mismatch would clip the subtitle or leave a gap. With an
// icon of 20 and lines of 38, 16 and 14, the height is 16 + 20 + 10 + 38 + 10 + 16 + 2 + 14 + 16 =
// 142.
QSize GlobalStatusCard::minimumSizeHint() const
{
    const int countHeight = QFontMetrics(countFont()).height();
    const int titleHeight = QFontMetrics(Theme::font(TextStyle::subheadline, QFont::DemiBold)).height();
    const int subtitleHeight = QFontMetrics(Theme::font(TextStyle::caption)).height();
    return { 160,
        padding + m_icon->height() + 10 + countHeight + 10 + titleHeight + 2 + subtitleHeight + padding };
}

QSize GlobalStatusCard::sizeHint() const
{
    return { 240, minimumSizeHint().height() };
}

void GlobalStatusCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintFace(painter);
    const qreal left = padding;
    const qreal right = width() - padding;

    const QFont chevronFont = Theme::font(TextStyle::caption, QFont::DemiBold);
    const qreal chevron = QFontMetricsF(chevronFont).height();
    // Centred vertically on the icon: an icon of 24 and a chevron of 14 put its top at 16 + 5 =
    // 21.
    paintSymbol(painter,
        QRectF(right - chevron, padding + (m_icon->height() - chevron) / 2, chevron, chevron),
        QStringLiteral("chevron.right"), Theme::tertiary(), SymbolWeight::semibold);

    qreal y = padding + m_icon->height() + 10;
    const QFont numbers = countFont();
    painter.setFont(numbers);
    painter.setPen(Theme::primary());
    // Draws the rolling number, not the stored count; each animation step triggers a repaint that
    // reads it again.
    painter.drawText(QPointF(left, y + QFontMetricsF(numbers).ascent()), QString::number(shownCount()));
    y += QFontMetricsF(numbers).height() + 10;

    const QFont titleFont = Theme::font(TextStyle::subheadline, QFont::DemiBold);
    painter.setFont(titleFont);
    painter.drawText(QPointF(left, y + QFontMetricsF(titleFont).ascent()), m_title);
    y += QFontMetricsF(titleFont).height() + 2;

    const QFont subtitleFont = Theme::font(TextStyle::caption);
    const QFontMetricsF subtitleMetrics(subtitleFont);
    painter.setFont(subtitleFont);
    painter.setPen(Theme::secondary());
    painter.drawText(QPointF(left, y + subtitleMetrics.ascent()),
        subtitleMetrics.elidedText(m_subtitle, Qt::ElideRight, right - left));
}

// --- TrayDashboardCard -------------------------------------------------------------------------------

TrayDashboardCard::TrayDashboardCard(TraySummaryMetrics metric, QWidget* parent)
    : HoverCard(withOpacity(colorFromHex(metric.tray.colorHex), 0.45), parent)
    , m_metric(std::move(metric))
    , m_icon(new AnimatedDeskTrayIcon(m_metric.tray.iconName, colorFromHex(m_metric.tray.colorHex),
          int(m_metric.actionRequiredCount), int(m_metric.totalCount), this))
{
    // Lets presses on the icon reach the card, so that the whole face acts as one button.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    // No layout manages the icon, and its height feeds both the size hint and the painting, so its
    // size is settled here.
    m_icon->setFixedSize(m_icon->sizeHint());
    m_icon->move(padding, padding);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    describe();
}

void TrayDashboardCard::setMetric(const TraySummaryMetrics& metric)
{
    if (metric == m_metric)
        return;
    m_metric = metric;
    m_icon->setCounts(int(metric.actionRequiredCount), int(metric.totalCount));
    describe();
    update();
}

QString TrayDashboardCard::itemCountText(qint64 totalCount)
{
    // Qt picks the singular or plural form from the loaded translation. Without one, the source
    // text appears with only the number filled in, as "1 item(s)".
    return tr("%n item(s)", nullptr, static_cast<int>(totalCount));
}

QString TrayDashboardCard::actionText(qint64 actionRequiredCount)
{
    return actionRequiredCount == 0 ? tr("Up to date")
                                    : tr("%n need(s) action", nullptr, static_cast<int>(actionRequiredCount));
}

QString TrayDashboardCard::waitingText(qint64 waitingOnCount)
{
    // An empty result means there is nothing to draw, and paintEvent() relies on that to skip the
    // text.
    return waitingOnCount >= 1 ? tr("%n waiting", nullptr, static_cast<int>(waitingOnCount)) : QString();
}

void TrayDashboardCard::describe()
{
    setText(m_metric.tray.name);
    QStringList parts { itemCountText(m_metric.totalCount), actionText(m_metric.actionRequiredCount) };
    if (m_metric.waitingOnCount >= 1)
        parts.append(waitingText(m_metric.waitingOnCount));
    setAccessibleName(m_metric.tray.name);
    setAccessibleDescription(parts.join(QStringLiteral(", ")));
}

// The 14 between icon and action line is repeated in paintEvent() as the top of that row; keep the
// two equal.
QSize TrayDashboardCard::minimumSizeHint() const
{
    const int actionHeight = QFontMetrics(Theme::font(TextStyle::caption, QFont::Medium)).height();
    return { 220, padding + m_icon->height() + 14 + actionHeight + padding };
}

QSize TrayDashboardCard::sizeHint() const
{
    return { 300, minimumSizeHint().height() };
}

void TrayDashboardCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintFace(painter);
    const qreal right = width() - padding;
    const QColor trayColor = colorFromHex(m_metric.tray.colorHex);

    const QFont nameFont = Theme::font(TextStyle::headline);
    const QFont countFont = Theme::font(TextStyle::caption);
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF countMetrics(countFont);
    const qreal textLeft = padding + m_icon->width() + 12;
    // Centres the two lines of text as one block beside the icon: with an icon of 44 and lines of
    // 18 and 14, the top is 16 + (44 - 18 - 2 - 14) / 2 = 21.
    const qreal textTop = padding + (m_icon->height() - nameMetrics.height() - 2 - countMetrics.height()) / 2;
    painter.setFont(nameFont);
    painter.setPen(Theme::primary());
    painter.drawText(QPointF(textLeft, textTop + nameMetrics.ascent()),
        nameMetrics.elidedText(m_metric.tray.name, Qt::ElideRight, right - textLeft));
    painter.setFont(countFont);
    painter.setPen(Theme::secondary());
    painter.drawText(QPointF(textLeft, textTop + nameMetrics.height() + 2 + countMetrics.ascent()),
        itemCountText(m_metric.totalCount));

    const qreal rowTop = padding + m_icon->height() + 14;
    // The same zero test as in actionText(), so that symbol, colour and wording agree.
    const bool upToDate = m_metric.actionRequiredCount == 0;
    const QColor actionColor = upToDate ? Theme::green() : trayColor;
    paintSymbolAndText(painter, QPointF(padding, rowTop),
        upToDate ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("bolt.circle.fill"), actionColor,
        actionText(m_metric.actionRequiredCount), Theme::font(TextStyle::caption, QFont::Medium), actionColor,
        6);
    const QString waiting = waitingText(m_metric.waitingOnCount);
    if (!waiting.isEmpty()) {
        const QFont waitingFont = Theme::font(TextStyle::caption2);
        const QFontMetricsF waitingMetrics(waitingFont);
        painter.setFont(waitingFont);
        painter.setPen(Theme::secondary());
        // Uses the ascent of the action text's font, not of the smaller font drawn here, so that
        // both texts share a baseline. With its own ascent the waiting text would sit higher.
        const qreal captionAscent = QFontMetricsF(Theme::font(TextStyle::caption, QFont::Medium)).ascent();
        painter.drawText(
            QPointF(right - waitingMetrics.horizontalAdvance(waiting), rowTop + captionAscent), waiting);
    }
}

}  // namespace kaplo
