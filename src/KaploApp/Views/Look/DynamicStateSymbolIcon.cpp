/*
 * Draws one symbol whose variant, opacity and movement follow two counts. setCounts compares the
 * state before and after the change and starts the replace, bounce and emphasis animations that
 * the difference calls for, while updatePulse decides on the endless pulse. The animations only
 * hold values: each step asks for a repaint, and paintEvent reads them all and combines them into
 * position, scale and opacity.
 */
#include "Views/Look/DynamicStateSymbolIcon.h"

#include "Views/Look/MotionPreference.h"
#include "Views/Look/SymbolImages.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace kaplo {
namespace {

// A symbol at font size N is drawn in a square a little larger than N, as text symbols are.
constexpr qreal symbolBoxPerPoint = 1.2;
// Room around the symbol for the bounce.
constexpr qreal bounceMargin = 1.3;

const SpringCurve emphasisSpring { 0.32, 0.78 };

bool isTrayFamily(const QString& name)
{
    return name == u"tray" || name == u"tray.fill" || name == u"tray.full" || name == u"tray.full.fill";
}

// The plain and filled pairs that follow the active count.
std::optional<std::pair<QString, QString>> activePair(const QString& name)
{
    // The plain names alone are listed; the filled one is the plain name with ".fill" added.
    // Either form is accepted as the base symbol, and both lead to the same pair.
    static const QStringList plains { QStringLiteral("tray.and.arrow.down"), QStringLiteral("doc.text"),
        QStringLiteral("ticket"), QStringLiteral("shippingbox"), QStringLiteral("folder"),
        QStringLiteral("bolt.circle") };
    for (const QString& plain : plains) {
        if (name == plain || name == plain + QStringLiteral(".fill"))
            return std::pair(plain, plain + QStringLiteral(".fill"));
    }
    return std::nullopt;
}

}  // namespace

DynamicStateSymbolIcon::DynamicStateSymbolIcon(QString baseSymbol, int activeCount, int totalCount,
    QColor color, bool isSelected, qreal size, QWidget* parent)
    : QWidget(parent)
    , m_baseSymbol(std::move(baseSymbol))
    , m_activeCount(activeCount)
    , m_totalCount(totalCount)
    , m_color(std::move(color))
    , m_isSelected(isSelected)
    , m_size(size)
    , m_emphasis(emphasisSpring)
{
    setFixedSize(sizeHint());
    // Clicks go through to the widget beneath, so the icon does not block a row or button it sits
    // on.
    setAttribute(Qt::WA_TransparentForMouseEvents);

    m_replace.setDuration(280);
    m_replace.setStartValue(0.0);
    m_replace.setEndValue(1.0);
    m_replace.setEasingCurve(QEasingCurve::OutCubic);

    // Up and back, as a symbol bounces.
    m_bounce.setDuration(450);
    m_bounce.setStartValue(0.0);
    // The easing bends the time before the key values are looked up. InOutQuad reaches 0.35 at
    // about 0.42 of the duration, so the bounce peaks near 188 ms of 450, not at 158.
    m_bounce.setKeyValueAt(0.35, 1.0);
    m_bounce.setEndValue(0.0);
    m_bounce.setEasingCurve(QEasingCurve::InOutQuad);

    // Half the platform's pulse speed: one dim and back every two seconds.
    m_pulse.setDuration(2000);
    m_pulse.setStartValue(1.0);
    m_pulse.setKeyValueAt(0.5, 0.45);
    m_pulse.setEndValue(1.0);
    m_pulse.setEasingCurve(QEasingCurve::InOutSine);
    // A loop count of -1 runs until stop() is called, which updatePulse and hideEvent do.
    m_pulse.setLoopCount(-1);

    // Equal ends give currentValue() the resting emphasis from the start, before the spring has
    // ever run.
    m_emphasis.setStartValue(isEmphasised() ? 1.0 : 0.0);
    m_emphasis.setEndValue(isEmphasised() ? 1.0 : 0.0);

    for (QVariantAnimation* animation :
        { &m_replace, &m_bounce, &m_pulse, static_cast<QVariantAnimation*>(&m_emphasis) })
        connect(animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&MotionPreference::instance(), &MotionPreference::reduceMotionChanged, this,
        &DynamicStateSymbolIcon::updatePulse);
}

QString DynamicStateSymbolIcon::resolvedSymbol(const QString& baseSymbol, int activeCount, int totalCount)
{
    // An active count wins over the total. With "tray", 2 active of 5 gives "tray.full.fill", 0 of
    // 5 gives "tray.fill" and 0 of 0 gives "tray".
    if (isTrayFamily(baseSymbol)) {
        if (activeCount > 0)
            return QStringLiteral("tray.full.fill");
        return totalCount > 0 ? QStringLiteral("tray.fill") : QStringLiteral("tray");
    }
    // The archive box looks at the total alone, unlike the pairs below, which look at the active
    // count alone.
    if (baseSymbol == u"archivebox" || baseSymbol == u"archivebox.fill")
        return totalCount > 0 ? QStringLiteral("archivebox.fill") : QStringLiteral("archivebox");
    if (const auto pair = activePair(baseSymbol))
        return activeCount > 0 ? pair->second : pair->first;
    return baseSymbol;
}

bool DynamicStateSymbolIcon::isEmphasised(const QString& baseSymbol, int activeCount, int totalCount)
{
    return activeCount > 0 || (baseSymbol.contains(u"archivebox") && totalCount > 0);
}

QString DynamicStateSymbolIcon::resolvedSymbol() const
{
    return resolvedSymbol(m_baseSymbol, m_activeCount, m_totalCount);
}

bool DynamicStateSymbolIcon::isEmphasised() const
{
    return isEmphasised(m_baseSymbol, m_activeCount, m_totalCount);
}

QColor DynamicStateSymbolIcon::symbolColor() const
{
    if (m_isSelected)
        return Qt::white;
    QColor color = m_color.now();
    // A spring can run past its end value, and setAlphaF takes only 0 to 1. The emphasis then
    // scales the colour's own alpha by 0.9 at 0, 0.95 at 0.5 and 1 at 1.
    const double emphasis = std::clamp(m_emphasis.currentValue().toDouble(), 0.0, 1.0);
    color.setAlphaF(float(color.alphaF() * (0.9 + 0.1 * emphasis)));
    return color;
}

bool DynamicStateSymbolIcon::isPulsing() const
{
    return m_pulse.state() == QAbstractAnimation::Running;
}

bool DynamicStateSymbolIcon::isBouncing() const
{
    return m_bounce.state() == QAbstractAnimation::Running;
}

void DynamicStateSymbolIcon::setCounts(int activeCount, int totalCount)
{
    // The old symbol and emphasis are derived from the counts, so they must be read before the
    // members are overwritten.
    const QString symbolBefore = resolvedSymbol();
    const bool emphasisedBefore = isEmphasised();
    const bool activeChanged = activeCount != m_activeCount;
    m_activeCount = activeCount;
    m_totalCount = totalCount;

    if (resolvedSymbol() != symbolBefore) {
        m_previousSymbol = symbolBefore;
        // start() does nothing on a running animation, so stopping first makes a second change
        // play the effect from its beginning.
        m_replace.stop();
        m_replace.start();
    }
    if (activeChanged) {
        m_bounce.stop();
        m_bounce.start();
    }
    if (isEmphasised() != emphasisedBefore) {
        m_emphasis.stop();
        // Starting from the value reached so far lets a change in the middle of the spring turn
        // round without a jump in opacity.
        m_emphasis.setStartValue(m_emphasis.currentValue());
        m_emphasis.setEndValue(isEmphasised() ? 1.0 : 0.0);
        m_emphasis.start();
    }
    updatePulse();
    update();
}

void DynamicStateSymbolIcon::setSelected(bool isSelected)
{
    m_isSelected = isSelected;
    update();
}

void DynamicStateSymbolIcon::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void DynamicStateSymbolIcon::updatePulse()
{
    // Before the first show the widget is not visible, so counts given to the constructor start no
    // pulse; showEvent calls this again.
    const bool shouldPulse = m_activeCount > 0 && isVisible() && !MotionPreference::instance().reduceMotion();
    if (shouldPulse && !isPulsing())
        m_pulse.start();
    else if (!shouldPulse)
        m_pulse.stop();
    update();
}

qreal DynamicStateSymbolIcon::symbolSide() const
{
    return m_size * symbolBoxPerPoint;
}

QSize DynamicStateSymbolIcon::sizeHint() const
{
    // The side is rounded up so that the margin is not cut. A size of 16 gives a symbol of 19.2,
    // then 24.96 with the bounce margin, and a widget of 25.
    const int side = int(std::ceil(symbolSide() * bounceMargin));
    return { side, side };
}

void DynamicStateSymbolIcon::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updatePulse();
}

void DynamicStateSymbolIcon::hideEvent(QHideEvent* event)
{
    // The pulse never ends by itself and would keep a hidden widget's animation ticking.
    m_pulse.stop();
    QWidget::hideEvent(event);
}

void DynamicStateSymbolIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal side = symbolSide();
    const QPointF centre = QRectF(rect()).center();
    const QRectF square(centre.x() - side / 2, centre.y() - side / 2, side, side);

    const double bounce = isBouncing() ? m_bounce.currentValue().toDouble() : 0.0;
    // The painter applies the latest transform first: the centre moves to the origin, the scale
    // acts there, and the centre moves back, raised by the bounce. At the peak the symbol is 18%
    // larger and 8% of its side higher.
    painter.translate(centre.x(), centre.y() - bounce * side * 0.08);
    painter.scale(1 + 0.18 * bounce, 1 + 0.18 * bounce);
    painter.translate(-centre.x(), -centre.y());
    painter.setOpacity(isPulsing() ? m_pulse.currentValue().toDouble() : 1.0);

    const QColor color = symbolColor();
    const SymbolWeight weight = isEmphasised() ? SymbolWeight::semibold : SymbolWeight::medium;
    if (m_replace.state() != QAbstractAnimation::Running) {
        paintSymbol(painter, square, resolvedSymbol(), color, weight);
        return;
    }
    // Replace, down then up: the old symbol sinks and fades, the new one rises into place.
    const double progress = m_replace.currentValue().toDouble();
    const qreal travel = side * 0.3;
    // Both symbols multiply their fade by the opacity set above, so a pulse goes on through the
    // change. With a side of 20 the travel is 6; at progress 0.25 the old symbol is 1.5 down at
    // 75% and the new one 4.5 down at 25%.
    const qreal opacity = painter.opacity();
    painter.setOpacity(opacity * (1 - progress));
    paintSymbol(painter, square.translated(0, travel * progress), m_previousSymbol, color, weight);
    painter.setOpacity(opacity * progress);
    paintSymbol(painter, square.translated(0, travel * (1 - progress)), resolvedSymbol(), color, weight);
}

}  // namespace kaplo
