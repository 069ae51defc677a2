#include "Views/PlaceholderPane.h"

#include "Views/Theme.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace kaplo {

PlaceholderPane::PlaceholderPane(const QString& name, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
{
    setObjectName(name);
    setAccessibleName(name);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(160, 120);
}

void PlaceholderPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(Theme::font(TextStyle::title3));
    painter.setPen(Theme::tertiary());
    painter.drawText(rect(), Qt::AlignCenter, m_name);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

}  // namespace kaplo
