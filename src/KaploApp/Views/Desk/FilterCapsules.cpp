#include "Views/Desk/FilterCapsules.h"

#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace kaplo {

CapsuleFilterButton::CapsuleFilterButton(const QString& title, std::optional<qint64> count,
    const QColor& color, bool isSelected, Look look, QWidget* parent)
    : QAbstractButton(parent)
    , m_count(count)
    , m_color(color)
    , m_look(std::move(look))
{
    setText(title);
    setCheckable(true);
    setChecked(isSelected);
    // One filter of a row: said as a radio button, and chosen as well by an assistive "toggle", which
    // checks it without a click. The click comes after this change, once the button is free to go.
    setAutoExclusive(true);
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        if (checked)
            QTimer::singleShot(0, this, [this] { Q_EMIT clicked(true); });
    });
    setFont(m_look.font);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(m_count ? title + QLatin1Char(' ') + countText() : title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString CapsuleFilterButton::countText() const
{
    return m_count ? QString::number(*m_count) : QString();
}

QSize CapsuleFilterButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    int width = 2 * m_look.horizontalPadding + metrics.horizontalAdvance(text());
    if (!m_look.symbol.isEmpty())
        width += metrics.height() + m_look.spacing;
    if (m_count)
        width += m_look.spacing + metrics.horizontalAdvance(countText());
    return { width, metrics.height() + 2 * m_look.verticalPadding };
}

void CapsuleFilterButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath capsule;
    capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
    const bool selected = isSelected();
    painter.fillPath(capsule, selected ? m_color : Theme::controlBackground());
    if (!selected)
        painter.strokePath(capsule, QPen(withOpacity(Theme::primary(), 0.1), 1));
    if (hasFocus()) {
        painter.strokePath(capsule, QPen(withOpacity(Theme::accent(), 0.8), 2));
    }

    const QColor foreground = selected ? QColor(Qt::white) : Theme::primary();
    const QFontMetrics metrics(font());
    qreal x = m_look.horizontalPadding;
    if (!m_look.symbol.isEmpty()) {
        const int side = metrics.height();
        paintSymbol(painter, QRectF(x, (height() - side) / 2.0, side, side), m_look.symbol,
            selected ? QColor(Qt::white) : m_color);
        x += side + m_look.spacing;
    }
    painter.setFont(font());
    painter.setPen(foreground);
    const qreal baseline = (height() - metrics.height()) / 2.0 + metrics.ascent();
    painter.drawText(QPointF(x, baseline), text());
    if (m_count) {
        x += metrics.horizontalAdvance(text()) + m_look.spacing;
        painter.setPen(withOpacity(foreground, 0.8));
        painter.drawText(QPointF(x, baseline), countText());
    }
}

StatusFilterChip::StatusFilterChip(
    const QString& title, std::optional<qint64> count, const QColor& color, bool isSelected, QWidget* parent)
    : CapsuleFilterButton(title, count, color, isSelected,
        Look { {}, Theme::font(TextStyle::caption, QFont::Medium), 9, 5, 4 }, parent)
{
}

WorkspaceFilterPill::WorkspaceFilterPill(
    const QString& title, const QString& icon, const QColor& color, bool isSelected, QWidget* parent)
    : CapsuleFilterButton(title, std::nullopt, color, isSelected,
        Look { icon, Theme::font(TextStyle::caption, QFont::Medium), 11, 6, 6 }, parent)
{
}

}  // namespace kaplo
