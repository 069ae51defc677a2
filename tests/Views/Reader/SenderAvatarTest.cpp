/*
 * Checks how a sender's address turns into a colour and how name and address turn into initials.
 * The first test calls the static colour functions directly. The second puts real avatar widgets
 * in a row, checks each one's text and size, then renders the row to prove something was painted.
 */
#include "Views/Reader/SenderAvatar.h"

#include "support/QtPrinting.h"
#include "support/gui/Screenshots.h"

#include <QHBoxLayout>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

TEST(SenderAvatarTest, ColourFollowsTheAddressWhateverItsLetterCase)
{
    // FNV-1a of "a": 0xaf63dc4c8601ec8c, which leaves 4 (orange) modulo 8.
    EXPECT_EQ(SenderAvatar::paletteIndex(QStringLiteral("a")), 4);
    EXPECT_EQ(SenderAvatar::hueColor(QStringLiteral("Ann@Example.com")),
        SenderAvatar::hueColor(QStringLiteral("ann@example.com")));
    // 64 different addresses must reach exactly 8 distinct indices, so an unused palette entry or
    // a ninth value both fail.
    QSet<int> used;
    for (int n = 0; n < 64; ++n)
        used.insert(SenderAvatar::paletteIndex(QStringLiteral("person%1@example.com").arg(n)));
    EXPECT_EQ(used.size(), 8);
}

TEST(SenderAvatarTest, ShowsTheSendersInitials)
{
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    struct Row {
        EmailAddress sender;
        QString initials;
    };
    // Without a name the address supplies both letters, B from billing and S from shop. 田中 由紀
    // gives 田中, its first two characters, not one from each word.
    const Row rows[] = {
        { EmailAddress::make(QStringLiteral("Ann Lee"), QStringLiteral("ann@example.com")),
            QStringLiteral("AL") },
        { EmailAddress::make(std::nullopt, QStringLiteral("billing@shop.example")), QStringLiteral("BS") },
        { EmailAddress::make(QStringLiteral("Ökonom Ülke"), QStringLiteral("o@example.com")),
            QStringLiteral("ÖÜ") },
        { EmailAddress::make(QStringLiteral("田中 由紀"), QStringLiteral("tanaka@example.jp")),
            QStringLiteral("田中") },
    };
    for (const Row& rowCase : rows) {
        auto* avatar = new SenderAvatar(&row);
        avatar->setSender(rowCase.sender);
        EXPECT_EQ(avatar->sender().initials(), rowCase.initials);
        EXPECT_EQ(avatar->size(), QSize(36, 36));
        layout->addWidget(avatar);
    }
    const QImage shot = test::saveScreenshot(row, QStringLiteral("sender-avatars"));
    EXPECT_GT(test::paintedPixelCount(shot), 0);
}

}  // namespace
}  // namespace kaplo
