#include "Views/Look/DynamicStateSymbolIcon.h"

#include "Views/Look/MotionPreference.h"

#include "support/gui/Screenshots.h"

#include <QHBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

class DynamicStateSymbolIconTest : public ::testing::Test {
protected:
    void SetUp() override { MotionPreference::instance().overrideReduceMotion(false); }
    void TearDown() override { MotionPreference::instance().overrideReduceMotion(std::nullopt); }
};

TEST_F(DynamicStateSymbolIconTest, ResolvedSymbolFollowsTheCounts)
{
    const struct {
        const char* base;
        int active;
        int total;
        const char* expected;
    } rows[] = {
        { "tray", 0, 0, "tray" },
        { "tray", 0, 5, "tray.fill" },
        { "tray", 2, 5, "tray.full.fill" },
        { "tray.full", 0, 0, "tray" },
        { "tray.full.fill", 0, 3, "tray.fill" },
        { "tray.and.arrow.down", 1, 1, "tray.and.arrow.down.fill" },
        { "tray.and.arrow.down.fill", 0, 4, "tray.and.arrow.down" },
        { "archivebox", 0, 3, "archivebox.fill" },
        { "archivebox.fill", 0, 0, "archivebox" },
        { "archivebox", 5, 0, "archivebox" },
        { "doc.text.fill", 0, 9, "doc.text" },
        { "ticket", 1, 1, "ticket.fill" },
        { "shippingbox", 3, 3, "shippingbox.fill" },
        { "folder.fill", 0, 2, "folder" },
        { "bolt.circle.fill", 4, 4, "bolt.circle.fill" },
        { "bolt.circle", 0, 4, "bolt.circle" },
        { "Tray", 3, 3, "Tray" },
        { "square.grid.2x2", 7, 7, "square.grid.2x2" },
        { "checkmark.seal.fill", 0, 0, "checkmark.seal.fill" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(
            std::string(row.base) + " " + std::to_string(row.active) + "/" + std::to_string(row.total));
        EXPECT_EQ(DynamicStateSymbolIcon::resolvedSymbol(row.base, row.active, row.total),
            QString::fromLatin1(row.expected));
    }
}

TEST_F(DynamicStateSymbolIconTest, EmphasisAndColour)
{
    const QColor blue(0x25, 0x63, 0xEB);
    DynamicStateSymbolIcon cabinet("archivebox", 0, 3, blue, false, 14);
    EXPECT_TRUE(cabinet.isEmphasised());
    EXPECT_EQ(cabinet.symbolColor(), blue);

    DynamicStateSymbolIcon emptyCabinet("archivebox", 0, 0, blue, false, 14);
    EXPECT_FALSE(emptyCabinet.isEmphasised());
    EXPECT_NEAR(emptyCabinet.symbolColor().alphaF(), 0.9, 0.01);

    EXPECT_FALSE(DynamicStateSymbolIcon::isEmphasised("tray", 0, 8));
    EXPECT_TRUE(DynamicStateSymbolIcon::isEmphasised("tray", 1, 8));
    for (const int active : { 0, 3 }) {
        DynamicStateSymbolIcon selected("tray", active, 8, blue, true, 14);
        EXPECT_EQ(selected.symbolColor(), QColor(Qt::white));
    }

    // A change of emphasis moves on a spring to its end colour.
    emptyCabinet.show();
    emptyCabinet.setCounts(0, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return emptyCabinet.symbolColor() == blue; }, 2000));
}

TEST_F(DynamicStateSymbolIconTest, PulsesWhileThereIsWorkUnlessMotionIsReduced)
{
    DynamicStateSymbolIcon icon("tray", 0, 2, Qt::blue, false, 14);
    icon.show();
    EXPECT_FALSE(icon.isPulsing());
    icon.setCounts(2, 4);
    EXPECT_TRUE(icon.isPulsing());
    EXPECT_TRUE(icon.isBouncing());
    icon.hide();
    EXPECT_FALSE(icon.isPulsing());
    icon.show();
    EXPECT_TRUE(icon.isPulsing());

    MotionPreference::instance().overrideReduceMotion(true);
    EXPECT_FALSE(icon.isPulsing());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !icon.isBouncing(); }, 2000));
    // The bounce on a new count still runs.
    icon.setCounts(3, 4);
    EXPECT_TRUE(icon.isBouncing());
    EXPECT_FALSE(icon.isPulsing());
    icon.setCounts(3, 5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !icon.isBouncing(); }, 2000));
    icon.setCounts(3, 6);
    EXPECT_FALSE(icon.isBouncing()) << "only a new active count bounces";

    MotionPreference::instance().overrideReduceMotion(false);
    EXPECT_TRUE(icon.isPulsing());
    icon.setCounts(0, 6);
    EXPECT_FALSE(icon.isPulsing());
}

// Sidebar-sized icons in their states, on a selected row for the last pair, for a person to look over.
TEST_F(DynamicStateSymbolIconTest, StatesScreenshot)
{
    MotionPreference::instance().overrideReduceMotion(true);
    QWidget row;
    row.setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(&row);
    const QColor blue(0x25, 0x63, 0xEB);
    const struct {
        const char* base;
        int active;
        int total;
        bool selected;
    } states[] = { { "tray", 0, 0, false }, { "tray", 0, 5, false }, { "tray", 2, 5, false },
        { "archivebox", 0, 0, false }, { "archivebox", 0, 12, false }, { "ticket", 1, 1, false },
        { "bolt.circle.fill", 0, 0, false }, { "tray", 2, 5, true } };
    for (const auto& state : states) {
        auto* icon = new DynamicStateSymbolIcon(
            state.base, state.active, state.total, blue, state.selected, 20, &row);
        if (state.selected) {
            icon->setAutoFillBackground(true);
            icon->setPalette(QPalette(blue));
        }
        layout->addWidget(icon);
    }
    test::saveScreenshot(row, "symbol-icon-states");
}

}  // namespace
}  // namespace kaplo
