/*
 * Checks how a tray icon turns its two counts, items needing action and all items, into drawn
 * layers, and when it breathes. The layers are tested as a plain function over a table of counts,
 * while breathing is tested on a live icon as it is shown, its counts change and reduced motion is
 * switched. A last test draws four states side by side for a person to compare. The tests share
 * the one MotionPreference instance, so the fixture overrides it before each test and lifts the
 * override afterwards.
 */
#include "Views/Desk/AnimatedDeskTrayIcon.h"

#include "Views/Look/MotionPreference.h"
#include "Views/Look/Theme.h"

#include "support/gui/Screenshots.h"

#include <QHBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using Contents = TrayIconLayers::Contents;

class AnimatedDeskTrayIconTest : public ::testing::Test {
protected:
    // Motion is forced on, so the setting of the machine running the tests cannot stop the
    // breathing.
    void SetUp() override { MotionPreference::instance().overrideReduceMotion(false); }
    void TearDown() override { MotionPreference::instance().overrideReduceMotion(std::nullopt); }
};

TEST_F(AnimatedDeskTrayIconTest, LayersFollowTheCounts)
{
    // A positive action count sets the number of sheets, capped at three: 40 of 50 draws 3. At
    // zero or below, the total alone chooses between the resting sheet and the dashed outline, so
    // -2 of 4 looks like 0 of 4.
    const struct {
        int action;
        int total;
        TrayIconLayers expected;
    } rows[] = {
        { 0, 0, { Contents::dashedOutline, 0, false, 0.1 } },
        { 0, 4, { Contents::restingSheet, 0, false, 0.1 } },
        { -2, 4, { Contents::restingSheet, 0, false, 0.1 } },
        { -1, 0, { Contents::dashedOutline, 0, false, 0.1 } },
        { 1, 1, { Contents::sheetStack, 1, true, 0.16 } },
        { 2, 5, { Contents::sheetStack, 2, true, 0.16 } },
        { 3, 5, { Contents::sheetStack, 3, true, 0.16 } },
        { 40, 50, { Contents::sheetStack, 3, true, 0.16 } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.action) + "/" + std::to_string(row.total));
        EXPECT_EQ(trayIconLayers(row.action, row.total), row.expected);
    }
}

TEST_F(AnimatedDeskTrayIconTest, BreathesWhileItHoldsWork)
{
    AnimatedDeskTrayIcon icon("tray.full", QColor(0x25, 0x63, 0xEB), 2, 5);
    EXPECT_FALSE(icon.isBreathing()) << "not before it comes on screen";
    icon.show();
    EXPECT_TRUE(icon.isBreathing());
    icon.setCounts(3, 5);
    EXPECT_TRUE(icon.isBreathing());
    icon.setCounts(0, 5);
    EXPECT_FALSE(icon.isBreathing());
    icon.setCounts(-1, 5);
    EXPECT_FALSE(icon.isBreathing());
    icon.setCounts(1, 5);
    EXPECT_TRUE(icon.isBreathing());

    MotionPreference::instance().overrideReduceMotion(true);
    EXPECT_FALSE(icon.isBreathing());
    // Four items would start the breathing otherwise; new counts must not override reduced motion.
    icon.setCounts(4, 5);
    EXPECT_FALSE(icon.isBreathing());

    // Motion is allowed again, so the empty icon stays still because of its counts.
    MotionPreference::instance().overrideReduceMotion(false);
    AnimatedDeskTrayIcon empty("tray", Qt::red, 0, 0);
    empty.show();
    EXPECT_FALSE(empty.isBreathing());
    empty.setCounts(0, 4);
    EXPECT_FALSE(empty.isBreathing());
}

// The tray at the counts a person should compare, drawn after the springs settle.
TEST_F(AnimatedDeskTrayIconTest, CountStatesScreenshot)
{
    MotionPreference::instance().overrideReduceMotion(true);
    QWidget row;
    row.setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(&row);
    const QList<std::pair<int, int>> counts { { 0, 0 }, { 0, 4 }, { 1, 1 }, { 3, 5 } };
    for (const auto& [action, total] : counts) {
        auto* icon = new AnimatedDeskTrayIcon("tray.full", colorFromHex("#0D9488"), action, total, &row);
        icon->setFixedSize(84, 84);
        layout->addWidget(icon);
    }
    const QImage picture = test::saveScreenshot(row, "tray-icons");
    // Four icons of 84 make 336; the layout's margins and spacing bring the row above that.
    EXPECT_GT(picture.width(), 4 * 84);
}

}  // namespace
}  // namespace kaplo
