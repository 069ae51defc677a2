#include "Views/Look/RoundedPanel.h"

#include <QPainter>
#include <QPainterPath>

namespace kaplo {

RoundedPanel::RoundedPanel(qreal radius, QColor fill, std::optional<QColor> outline, QWidget* parent)
    : QWidget(parent)
    , m_radius(radius)
    , m_fill(std::move(fill))
    , m_outline(std::move(outline))
{
}

void RoundedPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    painter.fillPath(shape, m_fill.now());
    if (m_outline)
        painter.strokePath(shape, QPen(m_outline->now(), 1));
}

}  // namespace kaplo
