#include "Views/Look/WrappingRowLayout.h"

#include <QWidget>

#include <algorithm>

namespace kaplo {

namespace {

struct Placed {
    QLayoutItem* item;
    QPoint position;  // the top of the line, not yet centred on it
    int lineHeight = 0;
};

}  // namespace

WrappingRowLayout::WrappingRowLayout(QWidget* parent, int horizontalSpacing, int lineSpacing)
    : QLayout(parent)
    , m_horizontalSpacing(horizontalSpacing)
    , m_lineSpacing(lineSpacing)
{
}

WrappingRowLayout::~WrappingRowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void WrappingRowLayout::addTrailingWidget(QWidget* widget)
{
    if (m_firstTrailing < 0)
        m_firstTrailing = m_items.size();
    addWidget(widget);
}

void WrappingRowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* WrappingRowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    if (m_firstTrailing > index)
        --m_firstTrailing;
    if (m_firstTrailing >= m_items.size())
        m_firstTrailing = -1;
    return item;
}

int WrappingRowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize WrappingRowLayout::sizeHint() const
{
    // All on one line.
    int width = 0;
    int visible = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width();
        ++visible;
    }
    width += std::max(0, visible - 1) * m_horizontalSpacing;
    const QMargins margins = contentsMargins();
    width += margins.left() + margins.right();
    return { width, heightForWidth(width) };
}

QSize WrappingRowLayout::minimumSize() const
{
    // One item a line: as wide as the widest item.
    QSize size;
    for (const QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void WrappingRowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int WrappingRowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    QList<Placed> placed;
    int lineTop = area.top();
    int lineHeight = 0;
    int x = area.left();
    qsizetype lineStart = 0;
    const auto endLine = [&] {
        for (qsizetype index = lineStart; index < placed.size(); ++index)
            placed[index].lineHeight = lineHeight;
        lineTop += lineHeight + m_lineSpacing;
        lineHeight = 0;
        x = area.left();
        lineStart = placed.size();
    };
    const auto place = [&](QLayoutItem* item, int width) {
        if (x > area.left() && x + width > area.right() + 1)
            endLine();
        placed.append({ item, QPoint(x, lineTop) });
        x += width + m_horizontalSpacing;
        lineHeight = std::max(lineHeight, item->sizeHint().height());
    };

    const qsizetype leading = m_firstTrailing < 0 ? m_items.size() : m_firstTrailing;
    for (qsizetype index = 0; index < leading; ++index) {
        QLayoutItem* item = m_items.at(index);
        if (!item->isEmpty())
            place(item, item->sizeHint().width());
    }
    // The trailing group moves on to a line of its own when it does not fit beside the rest, and
    // keeps to the right end either way.
    QList<QLayoutItem*> trailing;
    int trailingWidth = 0;
    for (qsizetype index = leading; index < m_items.size(); ++index) {
        QLayoutItem* item = m_items.at(index);
        if (item->isEmpty())
            continue;
        trailingWidth += (trailing.isEmpty() ? 0 : m_horizontalSpacing) + item->sizeHint().width();
        trailing.append(item);
    }
    if (trailingWidth > area.width()) {
        // Wider than a whole line: the group wraps like the rest.
        for (QLayoutItem* item : std::as_const(trailing))
            place(item, item->sizeHint().width());
    } else if (!trailing.isEmpty()) {
        if (x > area.left() && x + trailingWidth > area.right() + 1)
            endLine();
        x = std::max(x, area.right() + 1 - trailingWidth);
        for (QLayoutItem* item : std::as_const(trailing)) {
            placed.append({ item, QPoint(x, lineTop) });
            x += item->sizeHint().width() + m_horizontalSpacing;
            lineHeight = std::max(lineHeight, item->sizeHint().height());
        }
    }
    if (placed.isEmpty())
        return 0;
    endLine();
    if (apply) {
        for (const Placed& entry : std::as_const(placed)) {
            const QSize size = entry.item->sizeHint().boundedTo(QSize(area.width(), entry.lineHeight));
            const int top = entry.position.y() + (entry.lineHeight - size.height()) / 2;
            entry.item->setGeometry(QRect(QPoint(entry.position.x(), top), size));
        }
    }
    const QMargins margins = contentsMargins();
    return lineTop - m_lineSpacing - rect.top() + margins.bottom();
}

}  // namespace kaplo
