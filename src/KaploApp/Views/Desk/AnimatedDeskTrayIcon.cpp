#include "Views/Desk/AnimatedDeskTrayIcon.h"

#include "Views/Look/MotionPreference.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kaplo {
namespace {

constexpr qreal side = 42;
const SpringCurve countSpring { 0.36, 0.72 };

// Layers stand on the bottom edge, centred, then move by their offset (y grows downwards here).
QRectF bottomAligned(qreal width, qreal height, QPointF offset)
{
    return QRectF((side - width) / 2 + offset.x(), side - height + offset.y(), width, height);
}

double lerp(double from, double to, double t)
{
    return from + (to - from) * t;
}

QPainterPath roundedRect(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// One paper sheet turned by `degrees` (clockwise) about its centre.
void paintSheet(QPainter& painter, const QRectF& rect, qreal degrees, const QColor& tint, double opacity)
{
    if (opacity <= 0)
        return;
    painter.save();
    painter.setOpacity(painter.opacity() * std::min(opacity, 1.0));
    painter.translate(rect.center());
    painter.rotate(degrees);
    const QRectF local(-rect.width() / 2, -rect.height() / 2, rect.width(), rect.height());
    const QPainterPath sheet = roundedRect(local, 3.5);
    paintSoftShadow(painter, sheet, QColor(0, 0, 0, 15), 1.5, QPointF(0, 1));
    painter.setPen(QPen(QColor(0, 0, 0, 26), 0.7));
    painter.setBrush(tint);
    painter.drawPath(sheet);
    painter.restore();
}

}  // namespace

TrayIconLayers trayIconLayers(int actionCount, int totalCount)
{
    TrayIconLayers layers;
    if (actionCount > 0) {
        layers.contents = TrayIconLayers::Contents::sheetStack;
        layers.sheetCount = std::min(actionCount, 3);
        layers.showsStatusDot = true;
        layers.backPlateOpacity = 0.16;
    } else if (totalCount > 0) {
        layers.contents = TrayIconLayers::Contents::restingSheet;
    }
    return layers;
}

AnimatedDeskTrayIcon::AnimatedDeskTrayIcon(
    QString trayIcon, QColor trayColor, int actionCount, int totalCount, QWidget* parent)
    : QWidget(parent)
    , m_trayIcon(std::move(trayIcon))
    , m_trayColor(std::move(trayColor))
    , m_actionCount(actionCount)
    , m_totalCount(totalCount)
    , m_countChange(countSpring)
{
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fromPresence = m_toPresence = presenceFor(layers());
    m_countChange.setStartValue(0.0);
    m_countChange.setEndValue(1.0);

    // Ease in and out over 1.6 s, then back: one breath every 3.2 s.
    QEasingCurve easeInOut(QEasingCurve::BezierSpline);
    easeInOut.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    m_breath.setDuration(1600);
    m_breath.setStartValue(0.0);
    m_breath.setEndValue(1.0);
    m_breath.setEasingCurve(easeInOut);
    connect(&m_breath, &QVariantAnimation::finished, this, [this] {
        m_breath.setDirection(m_breath.direction() == QAbstractAnimation::Forward
                ? QAbstractAnimation::Backward
                : QAbstractAnimation::Forward);
        m_breath.start();
    });

    for (QVariantAnimation* animation : { static_cast<QVariantAnimation*>(&m_countChange), &m_breath })
        connect(animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&MotionPreference::instance(), &MotionPreference::reduceMotionChanged, this,
        &AnimatedDeskTrayIcon::startBreathingIfNeeded);
}

void AnimatedDeskTrayIcon::setCounts(int actionCount, int totalCount)
{
    const bool actionChanged = actionCount != m_actionCount;
    m_fromPresence = currentPresence();
    m_actionCount = actionCount;
    m_totalCount = totalCount;
    m_toPresence = presenceFor(layers());
    m_countChange.stop();
    m_countChange.start();
    if (actionChanged)
        startBreathingIfNeeded();
    update();
}

void AnimatedDeskTrayIcon::startBreathingIfNeeded()
{
    m_breath.stop();
    m_breath.setDirection(QAbstractAnimation::Forward);
    m_isBreathing = false;
    if (MotionPreference::instance().reduceMotion() || m_actionCount <= 0) {
        update();
        return;
    }
    m_isBreathing = true;
    if (isVisible())
        m_breath.start();
    update();
}

void AnimatedDeskTrayIcon::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    startBreathingIfNeeded();
}

void AnimatedDeskTrayIcon::hideEvent(QHideEvent* event)
{
    m_breath.stop();
    QWidget::hideEvent(event);
}

AnimatedDeskTrayIcon::Presence AnimatedDeskTrayIcon::presenceFor(const TrayIconLayers& layers)
{
    using Contents = TrayIconLayers::Contents;
    Presence presence;
    presence.plateOpacity = layers.backPlateOpacity;
    presence.dashed = layers.contents == Contents::dashedOutline ? 1 : 0;
    presence.resting = layers.contents == Contents::restingSheet ? 1 : 0;
    presence.stack = layers.contents == Contents::sheetStack ? 1 : 0;
    presence.middleSheet = layers.sheetCount >= 2 ? 1 : 0;
    presence.backSheet = layers.sheetCount >= 3 ? 1 : 0;
    presence.dot = layers.showsStatusDot ? 1 : 0;
    return presence;
}

AnimatedDeskTrayIcon::Presence AnimatedDeskTrayIcon::currentPresence() const
{
    if (m_countChange.state() != QAbstractAnimation::Running)
        return m_toPresence;
    const double t = m_countChange.currentValue().toDouble();
    auto between = [t](double from, double to) { return std::clamp(lerp(from, to, t), 0.0, 1.0); };
    return { between(m_fromPresence.plateOpacity, m_toPresence.plateOpacity),
        between(m_fromPresence.dashed, m_toPresence.dashed),
        between(m_fromPresence.resting, m_toPresence.resting),
        between(m_fromPresence.stack, m_toPresence.stack),
        between(m_fromPresence.middleSheet, m_toPresence.middleSheet),
        between(m_fromPresence.backSheet, m_toPresence.backSheet),
        between(m_fromPresence.dot, m_toPresence.dot) };
}

double AnimatedDeskTrayIcon::breathPhase() const
{
    return m_breath.state() == QAbstractAnimation::Running ? m_breath.currentValue().toDouble() : 0.0;
}

void AnimatedDeskTrayIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal scale = std::min(width(), height()) / side;
    painter.translate((width() - side * scale) / 2, (height() - side * scale) / 2);
    painter.scale(scale, scale);

    const Presence presence = currentPresence();
    const double breath = breathPhase();
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(m_trayColor, presence.plateOpacity));
    painter.drawRoundedRect(QRectF(0, 0, side, side), 10, 10);

    paintDashedOutline(painter, presence.dashed);
    paintRestingSheet(painter, presence.resting);
    paintSheetStack(painter, presence, breath);
    trayFrontLip(painter);
    paintStatusDot(painter, presence.dot, breath);
}

void AnimatedDeskTrayIcon::paintSheetStack(QPainter& painter, const Presence& presence, double breath) const
{
    if (presence.stack <= 0)
        return;
    painter.save();
    // The stack comes in from the top edge as it fades in, and leaves the same way.
    painter.translate(0, -(1 - presence.stack) * 20);
    painter.setOpacity(presence.stack);
    const QRectF back = bottomAligned(24, 18, QPointF(3, lerp(-8.5, -10, breath)));
    const QRectF middle = bottomAligned(24, 18, QPointF(-2.5, lerp(-6.5, -8, breath)));
    const QRectF front = bottomAligned(24, 18, QPointF(0, lerp(-4.5, -6, breath)));
    paintSheet(painter, back, 5, withOpacity(m_trayColor, 0.28), presence.backSheet);
    paintSheet(painter, middle, -4, withOpacity(m_trayColor, 0.45), presence.middleSheet);
    paintSheet(painter, front, 0, Qt::white, 1);

    // Three text lines, 2.5 apart, centred in the front sheet and raised by 2.
    const QColor secondary = Theme::secondary();
    const struct {
        qreal width;
        qreal height;
        QColor color;
    } lines[] = { { 14, 2, withOpacity(m_trayColor, 0.85) }, { 16, 1.5, withOpacity(secondary, 0.35) },
        { 12, 1.5, withOpacity(secondary, 0.25) } };
    const qreal linesHeight = 2 + 2.5 + 1.5 + 2.5 + 1.5;
    qreal y = front.top() + (front.height() - linesHeight) / 2 - 2;
    painter.setPen(Qt::NoPen);
    for (const auto& line : lines) {
        painter.setBrush(line.color);
        painter.drawRoundedRect(
            QRectF(front.center().x() - line.width / 2, y, line.width, line.height), 1, 1);
        y += line.height + 2.5;
    }
    painter.restore();
}

void AnimatedDeskTrayIcon::paintRestingSheet(QPainter& painter, double opacity) const
{
    if (opacity <= 0)
        return;
    painter.save();
    painter.setOpacity(opacity);
    painter.setPen(QPen(withOpacity(m_trayColor, 0.35), 1));
    painter.setBrush(QColor(255, 255, 255, int(0.92 * 255)));
    painter.drawRoundedRect(bottomAligned(24, 9, QPointF(0, -11)), 3, 3);
    painter.restore();
}

void AnimatedDeskTrayIcon::paintDashedOutline(QPainter& painter, double opacity) const
{
    if (opacity <= 0)
        return;
    painter.save();
    painter.setOpacity(opacity);
    QPen pen(withOpacity(m_trayColor, 0.32), 1);
    pen.setDashPattern({ 3, 2 });
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The border lies inside the shape.
    painter.drawRoundedRect(bottomAligned(22, 10, QPointF(0, -15)).adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);
    painter.restore();
}

void AnimatedDeskTrayIcon::trayFrontLip(QPainter& painter) const
{
    const bool holdsWork = m_actionCount > 0;
    const QRectF lip = bottomAligned(30, 13, QPointF(0, -4));
    const QPainterPath shape = roundedRect(lip, 4);
    painter.save();
    paintSoftShadow(painter, shape, withOpacity(m_trayColor, holdsWork ? 0.25 : 0.12), 3, QPointF(0, 1.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(holdsWork ? m_trayColor : withOpacity(m_trayColor, 0.85));
    painter.drawPath(shape);
    // The symbol at a text size of 8.5.
    const qreal symbolSide = 8.5 * 1.2;
    paintSymbol(painter,
        QRectF(lip.center().x() - symbolSide / 2, lip.center().y() - symbolSide / 2, symbolSide, symbolSide),
        m_trayIcon, Qt::white, SymbolWeight::bold);
    painter.restore();
}

void AnimatedDeskTrayIcon::paintStatusDot(QPainter& painter, double opacity, double breath) const
{
    if (opacity <= 0)
        return;
    const QRectF dot = bottomAligned(8, 8, QPointF(16, -33));
    const qreal scale = lerp(0.92, 1.15, breath);
    painter.save();
    painter.setOpacity(opacity);
    painter.translate(dot.center());
    painter.scale(scale, scale);
    painter.setPen(QPen(Theme::controlBackground(), 1.5));
    painter.setBrush(m_trayColor);
    painter.drawEllipse(QRectF(-4, -4, 8, 8));
    painter.restore();
}

}  // namespace kaplo
