#include "Views/Look/KaploLottieBadge.h"

#include "Views/Look/MotionPreference.h"

#include "support/gui/Screenshots.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <rlottie.h>

namespace kaplo {
namespace {

class KaploLottieBadgeTest : public ::testing::Test {
protected:
    void SetUp() override { MotionPreference::instance().overrideReduceMotion(false); }
    void TearDown() override
    {
        MotionPreference::instance().overrideReduceMotion(std::nullopt);
        ResourceLocator::overrideRoots(std::nullopt);
    }
};

TEST_F(KaploLottieBadgeTest, PlayOnceStopsOnItsLastFrame)
{
    KaploLottieBadge badge(KaploLottieAsset::fennowick, LottieLoopMode::playOnce, 48);
    ASSERT_FALSE(badge.showsFallback());
    EXPECT_FALSE(badge.isPlaying());
    badge.show();
    EXPECT_TRUE(badge.isPlaying());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !badge.isPlaying(); }, 4000));
    EXPECT_EQ(badge.currentFrame(), badge.frameCount() - 1);
    badge.hide();
    badge.show();
    EXPECT_FALSE(badge.isPlaying());
}

TEST_F(KaploLottieBadgeTest, LoopingBadgeAdvancesOnlyWhileShown)
{
    KaploLottieBadge badge(KaploLottieAsset::syncPulse, LottieLoopMode::loop, 48);
    badge.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return badge.currentFrame() > 2; }, 2000));
    badge.hide();
    EXPECT_FALSE(badge.isPlaying());
    const std::size_t frame = badge.currentFrame();
    QTest::qWait(150);
    EXPECT_EQ(badge.currentFrame(), frame);
    badge.show();
    EXPECT_TRUE(badge.isPlaying());
    // It wraps round to the first frame rather than stopping.
    EXPECT_TRUE(QTest::qWaitFor([&] { return badge.currentFrame() < frame; }, 3000));
}

TEST_F(KaploLottieBadgeTest, ReducedMotionOrAMissingFileShowsTheSymbol)
{
    KaploLottieBadge badge(KaploLottieAsset::confettiBurst, LottieLoopMode::loop, 48);
    badge.show();
    ASSERT_TRUE(badge.isPlaying());
    MotionPreference::instance().overrideReduceMotion(true);
    EXPECT_TRUE(badge.showsFallback());
    EXPECT_FALSE(badge.isPlaying());
    MotionPreference::instance().overrideReduceMotion(false);
    EXPECT_FALSE(badge.showsFallback());

    QTemporaryDir empty;
    ResourceLocator::overrideRoots(ResourceRoots { empty.path(), {} });
    KaploLottieBadge missing(KaploLottieAsset::mailSent, LottieLoopMode::playOnce, 48);
    missing.show();
    EXPECT_TRUE(missing.showsFallback());
    EXPECT_FALSE(missing.isPlaying());
    const QImage fallback = test::saveScreenshot(missing, "lottie-badge-fallback");
    EXPECT_GT(test::paintedPixelCount(fallback), 0);
}

TEST_F(KaploLottieBadgeTest, FallbackSymbolsAndColours)
{
    const QColor green(0x16, 0xA3, 0x4A);
    const QColor accent = QGuiApplication::palette().color(QPalette::Highlight);
    const struct {
        KaploLottieAsset asset;
        const char* symbol;
        QColor color;
    } rows[] = {
        { KaploLottieAsset::fennowick, "checkmark.circle.fill", green },
        { KaploLottieAsset::syncPulse, "arrow.triangle.2.circlepath.circle", accent },
        { KaploLottieAsset::receptionArrival, "tray.and.arrow.down.fill", accent },
        { KaploLottieAsset::confettiBurst, "checkmark.circle.fill", green },
        { KaploLottieAsset::mailSent, "paperplane.circle.fill", accent },
        { KaploLottieAsset::trayRouted, "tray.and.arrow.down.fill", accent },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.symbol);
        EXPECT_EQ(KaploLottieBadge::fallbackSymbol(row.asset), QString::fromLatin1(row.symbol));
        EXPECT_EQ(KaploLottieBadge::fallbackColor(row.asset), row.color);
    }
}

// Every animation at its middle frame, then every fallback, for a person to look over.
TEST_F(KaploLottieBadgeTest, AnimationsAtMidFrameScreenshot)
{
    const QList<KaploLottieAsset> assets = allCases<KaploLottieAsset>();
    const int side = 96;
    QImage strip(side * int(assets.size()), side * 2, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    for (int i = 0; i < assets.size(); ++i) {
        const std::shared_ptr<rlottie::Animation> decoded = animation(assets[i]);
        ASSERT_NE(decoded, nullptr);
        painter.drawImage(QPoint(i * side, 0), renderLottieFrame(*decoded, decoded->totalFrame() / 2, side));
    }
    MotionPreference::instance().overrideReduceMotion(true);
    for (int i = 0; i < assets.size(); ++i) {
        KaploLottieBadge badge(assets[i], LottieLoopMode::loop, side);
        badge.render(&painter, QPoint(i * side, side), QRegion(), QWidget::DrawChildren);
    }
    painter.end();
    test::saveScreenshot(strip, "lottie-badges-mid-frame");
}

}  // namespace
}  // namespace kaplo
