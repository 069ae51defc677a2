#include "Views/Look/SideScroller.h"

#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"

#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace kaplo {

namespace {

constexpr int arrowWidth = 20;

}  // namespace

SideScroller::SideScroller(QWidget* row, QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setWidget(row);
    viewport()->setAutoFillBackground(false);
    row->setAutoFillBackground(false);
    const auto arrow = [this](const QString& symbol, const QString& name, int direction) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setAccessibleName(direction < 0 ? tr("Scroll back") : tr("Scroll on"));
        button->setIcon(symbolIcon(symbol, Theme::primary()));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        // An opaque face over the cut chip, so that the arrow reads as the row's edge.
        button->setBackgroundRole(QPalette::Window);
        button->setAutoFillBackground(true);
        button->hide();
        connect(button, &QToolButton::clicked, this, [this, direction] { scrollByPage(direction); });
        return button;
    };
    m_before = arrow(QStringLiteral("chevron.left"), QStringLiteral("scrollBack"), -1);
    m_after = arrow(QStringLiteral("chevron.right"), QStringLiteral("scrollOn"), 1);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, &SideScroller::showArrows);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &SideScroller::showArrows);
}

bool SideScroller::hasMoreBefore() const
{
    return horizontalScrollBar()->value() > horizontalScrollBar()->minimum();
}

bool SideScroller::hasMoreAfter() const
{
    return horizontalScrollBar()->value() < horizontalScrollBar()->maximum();
}

void SideScroller::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    showArrows();
}

void SideScroller::wheelEvent(QWheelEvent* event)
{
    // A wheel that turns only up and down moves the row sideways: it has nowhere else to go.
    const QPoint delta = event->angleDelta();
    const int steps = delta.x() != 0 ? delta.x() : delta.y();
    if (steps == 0 || horizontalScrollBar()->maximum() == 0) {
        event->ignore();
        return;
    }
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - steps / 2);
    event->accept();
}

void SideScroller::scrollByPage(int direction)
{
    QScrollBar& bar = *horizontalScrollBar();
    bar.setValue(bar.value() + direction * std::max(bar.pageStep() - 2 * arrowWidth, arrowWidth));
}

void SideScroller::showArrows()
{
    const QRect area = viewport()->geometry();
    m_before->setGeometry(area.left(), area.top(), arrowWidth, area.height());
    m_after->setGeometry(area.right() + 1 - arrowWidth, area.top(), arrowWidth, area.height());
    m_before->setVisible(hasMoreBefore());
    m_after->setVisible(hasMoreAfter());
    m_before->raise();
    m_after->raise();
}

}  // namespace kaplo
