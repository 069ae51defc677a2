// A strip of chips wider than its room: an arrow shows at each edge where chips are cut, a click on it
// brings them into view, and a strip that fits shows none.

#include "Views/Look/SideScroller.h"

#include "support/gui/Screenshots.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

SideScroller* stripOf(int chips, QWidget& parent)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    for (int index = 0; index < chips; ++index)
        layout->addWidget(new QPushButton(QStringLiteral("Tray %1").arg(index)));
    layout->addStretch(1);
    auto* strip = new SideScroller(row, &parent);
    strip->setFixedSize(300, row->sizeHint().height());
    return strip;
}

TEST(SideScrollerTest, ArrowsShowWhereChipsAreCutAndBringThemIntoView)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    SideScroller* fits = stripOf(2, window);
    SideScroller* cut = stripOf(12, window);
    column->addWidget(fits);
    column->addWidget(cut);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto arrow = [](SideScroller* strip, const char* name) {
        return strip->findChild<QToolButton*>(QString::fromLatin1(name));
    };

    EXPECT_FALSE(arrow(fits, "scrollBack")->isVisible());
    EXPECT_FALSE(arrow(fits, "scrollOn")->isVisible());
    EXPECT_FALSE(arrow(cut, "scrollBack")->isVisible());
    ASSERT_TRUE(arrow(cut, "scrollOn")->isVisible());
    test::saveScreenshot(window, QStringLiteral("side-scroller-start"));

    while (cut->hasMoreAfter())
        QTest::mouseClick(arrow(cut, "scrollOn"), Qt::LeftButton);
    EXPECT_TRUE(arrow(cut, "scrollBack")->isVisible());
    EXPECT_FALSE(arrow(cut, "scrollOn")->isVisible());
    test::saveScreenshot(window, QStringLiteral("side-scroller-end"));
    QTest::mouseClick(arrow(cut, "scrollBack"), Qt::LeftButton);
    EXPECT_TRUE(cut->hasMoreAfter());
}

}  // namespace
}  // namespace kaplo
