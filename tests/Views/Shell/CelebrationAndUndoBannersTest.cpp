#include "Views/Shell/CelebrationAndUndoBanners.h"

#include "Views/Look/KaploLottieBadge.h"
#include "Views/Look/LineLimitedLabel.h"
#include "support/gui/Screenshots.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

MailStore::CelebrationBanner banner(
    MailStore::CelebrationKind kind, const QString& title, const QString& subtitle)
{
    return { QUuid::createUuid(), kind, title, subtitle };
}

TEST(CelebrationAndUndoBannersTest, EachKindPlaysItsAnimationAndAClearedReceptionThrowsConfetti)
{
    const struct {
        MailStore::CelebrationKind kind;
        KaploLottieAsset animation;
    } rows[] = {
        { MailStore::CelebrationKind::deskClear, KaploLottieAsset::confettiBurst },
        { MailStore::CelebrationKind::receptionClear, KaploLottieAsset::confettiBurst },
        { MailStore::CelebrationKind::mailSent, KaploLottieAsset::mailSent },
        { MailStore::CelebrationKind::trayRouted, KaploLottieAsset::trayRouted },
    };
    for (const auto& row : rows)
        EXPECT_EQ(CelebrationOverlayBanner::animation(row.kind), row.animation);

    // A new celebration replaces the badge, which plays from its first frame once.
    CelebrationOverlayBanner card;
    card.setCelebration(banner(MailStore::CelebrationKind::mailSent, QStringLiteral("Sent"), QString()));
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    QPointer<KaploLottieBadge> first = card.badge();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return first->currentFrame() > 0; }, 2000));
    card.setCelebration(banner(MailStore::CelebrationKind::deskClear, QStringLiteral("Clear"), QString()));
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(card.badge()->currentFrame(), 0u);
    EXPECT_TRUE(card.badge()->isVisible());
}

// A long title wraps onto more lines; the subtitle stays on one line and ends in an ellipsis.
TEST(CelebrationAndUndoBannersTest, ALongTitleWrapsAndTheSubtitleStaysOneLine)
{
    QWidget stage;
    stage.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&stage);
    auto* card = new CelebrationOverlayBanner(&stage);
    card->setCelebration(banner(MailStore::CelebrationKind::receptionClear,
        QStringLiteral("Reception is clear: every message of the morning has found its tray or the cabinet"),
        QStringLiteral("Nothing waits in Reception on the Finance & Accounts desk; new mail lands here as it "
                       "arrives, so take a break.")));
    auto* toast = new UndoToastBanner(&stage);
    toast->setMessage(QStringLiteral("Moved to Invoice Tray"));
    layout->addWidget(card);
    layout->addWidget(toast);
    test::saveScreenshot(stage, QStringLiteral("banners"));

    auto* title = card->findChild<QLabel*>();
    ASSERT_NE(title, nullptr);
    EXPECT_GE(title->height(), 2 * title->fontMetrics().lineSpacing());
    auto* subtitle = card->findChild<LineLimitedLabel*>();
    ASSERT_NE(subtitle, nullptr);
    const QStringList lines = subtitle->visibleLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("…")));
    EXPECT_LE(card->cardRect().width(), 480);
}

TEST(CelebrationAndUndoBannersTest, BothCloseButtonsAreNamedDismissAndReportAPress)
{
    CelebrationOverlayBanner card;
    UndoToastBanner toast;
    QSignalSpy cardDismissed(&card, &CelebrationOverlayBanner::dismissRequested);
    QSignalSpy toastDismissed(&toast, &UndoToastBanner::dismissRequested);
    QSignalSpy undone(&toast, &UndoToastBanner::undoRequested);
    for (QWidget* banner : std::initializer_list<QWidget*> { &card, &toast }) {
        auto* close = banner->findChild<QToolButton*>();
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->accessibleName(), QStringLiteral("Dismiss"));
        close->click();
    }
    toast.undoButton().click();
    EXPECT_EQ(cardDismissed.count(), 1);
    EXPECT_EQ(toastDismissed.count(), 1);
    EXPECT_EQ(undone.count(), 1);
}

}  // namespace
}  // namespace kaplo
