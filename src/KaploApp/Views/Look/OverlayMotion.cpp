#include "Views/Look/OverlayMotion.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>

namespace kaplo {

OverlayMotion::OverlayMotion(QWidget& card, Edge edge, QVariantAnimation* animation)
    : QObject(&card)
    , m_card(card)
    , m_edge(edge)
    , m_animation(animation)
    , m_opacity(new QGraphicsOpacityEffect(&card))
{
    m_animation->setParent(this);
    m_card.setGraphicsEffect(m_opacity);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { apply(value.toDouble()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        apply(m_in ? 1.0 : 0.0);
        if (!m_in)
            m_card.hide();
    });
    m_card.hide();
    apply(0);
}

void OverlayMotion::setTarget(QPoint target)
{
    m_target = target;
    apply(m_progress);
}

void OverlayMotion::enter()
{
    if (m_in)
        return;
    m_in = true;
    m_card.show();
    run(m_progress, 1.0);
}

void OverlayMotion::leave()
{
    if (!m_in)
        return;
    m_in = false;
    run(m_progress, 0.0);
}

void OverlayMotion::replay()
{
    m_in = true;
    m_card.show();
    run(0.0, 1.0);
}

void OverlayMotion::run(double from, double to)
{
    m_animation->stop();
    m_animation->setStartValue(from);
    m_animation->setEndValue(to);
    m_animation->start();
}

void OverlayMotion::apply(double progress)
{
    m_progress = progress;
    // Out of sight beyond its edge at 0, at rest at 1; a spring may overshoot a little.
    const int travel = m_card.height() + 8;
    const int offset = static_cast<int>((1.0 - progress) * travel);
    m_card.move(m_target + QPoint(0, m_edge == Edge::bottom ? offset : -offset));
    m_opacity->setOpacity(std::clamp(progress, 0.0, 1.0));
}

}  // namespace kaplo
