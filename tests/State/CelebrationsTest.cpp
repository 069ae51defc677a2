#include "State/MailStore.h"

#include "support/MailStoreHarness.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using namespace std::chrono_literals;
using Kind = MailStore::CelebrationKind;
using test::MailStoreHarness;

constexpr std::chrono::milliseconds bannerTime = 300ms;

MailStoreTimings shortTimings()
{
    MailStoreTimings timings;
    timings.celebrationBanner = bannerTime;
    return timings;
}

TEST(CelebrationsTest, SoundByKindAndSwitches)
{
    struct Row {
        const char* name;
        Kind kind;
        bool sounds;
        bool animations;
        QString celebrationSound;
        QStringList played;
        bool banner;
    };
    const Row rows[] = {
        { "cleared desk", Kind::deskClear, true, true, QStringLiteral("Hero"), { QStringLiteral("complete") },
            true },
        { "animations off", Kind::receptionClear, true, false, QStringLiteral("Hero"),
            { QStringLiteral("complete") }, false },
        { "sounds off", Kind::deskClear, false, true, QStringLiteral("Hero"), {}, true },
        { "silent celebration sound", Kind::receptionClear, true, true, QStringLiteral("None"), {}, true },
        { "sent mail plays the action sound", Kind::mailSent, true, true, QStringLiteral("None"),
            { QStringLiteral("audio-volume-change") }, true },
        { "routed to a tray", Kind::trayRouted, true, true, QStringLiteral("Hero"),
            { QStringLiteral("audio-volume-change") }, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MailStoreHarness harness(shortTimings());
        MailStore& store = harness.store();
        store.setEnableActionSounds(row.sounds);
        store.setEnableCelebrationAnimations(row.animations);
        store.setCelebrationSoundName(row.celebrationSound);

        store.triggerCelebration(row.kind, QStringLiteral("Reception Cleared"),
            QStringLiteral("All incoming correspondence has been routed."));

        EXPECT_EQ(harness.desktop().sounds, row.played);
        ASSERT_EQ(store.activeCelebration().has_value(), row.banner);
        if (row.banner) {
            EXPECT_EQ(store.activeCelebration()->kind, row.kind);
            EXPECT_EQ(store.activeCelebration()->title, QStringLiteral("Reception Cleared"));
            EXPECT_EQ(store.activeCelebration()->subtitle,
                QStringLiteral("All incoming correspondence has been routed."));
        }
    }
}

TEST(CelebrationsTest, AReplacingBannerLastsTheFullTimeFromItsOwnStart)
{
    MailStoreHarness harness(shortTimings());
    MailStore& store = harness.store();

    store.triggerCelebration(Kind::receptionClear, QStringLiteral("Same"), QStringLiteral("Texts"));
    const MailStore::CelebrationBanner first = *store.activeCelebration();
    QTest::qWait(int(bannerTime.count() / 2));
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    store.triggerCelebration(Kind::receptionClear, QStringLiteral("Same"), QStringLiteral("Texts"));
    const MailStore::CelebrationBanner second = *store.activeCelebration();
    EXPECT_NE(second, first);
    EXPECT_NE(second.id, first.id);

    // Past the first banner's end: the second stays (seen only while the second's own time lasts,
    // which a busy machine may have let pass).
    QTest::qWait(int(bannerTime.count() * 3 / 4));
    if (sinceSecond.elapsed() < bannerTime.count()) {
        EXPECT_EQ(store.activeCelebration(), second);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.activeCelebration(); }, 5000));
    EXPECT_GE(sinceSecond.elapsed(), bannerTime.count());
}

TEST(CelebrationsTest, ADismissedBannerStaysDismissedWhenItsTimeRunsOut)
{
    MailStoreHarness harness(shortTimings());
    MailStore& store = harness.store();
    store.triggerCelebration(Kind::mailSent, QStringLiteral("Sent"), QString());
    store.setActiveCelebration(std::nullopt);
    QSignalSpy changes(&store, &MailStore::activeCelebrationChanged);

    QTest::qWait(int(bannerTime.count() * 2));
    EXPECT_EQ(changes.count(), 0);
}

TEST(CelebrationsTest, PreviewPlaysWhateverTheSwitch)
{
    MailStoreHarness harness;
    MailStore& store = harness.store();
    store.setEnableActionSounds(false);

    store.previewSound(QStringLiteral("Hero"));
    store.previewSound(QStringLiteral("None"));
    store.previewSound(QString());

    EXPECT_EQ(harness.desktop().sounds, QStringList { QStringLiteral("complete") });
}

// Run under AddressSanitizer too: a timer that outlived the store would touch freed memory.
TEST(CelebrationsTest, AStoreDestroyedWithItsTimerRunningCallsNothingBack)
{
    MailStoreHarness harness(shortTimings());
    harness.store().triggerCelebration(Kind::deskClear, QStringLiteral("All Done!"), QString());
    const test::DesktopRecord before = harness.desktop();

    harness.destroyStore();
    QTest::qWait(int(bannerTime.count() * 2));

    EXPECT_EQ(harness.desktop().sounds, before.sounds);
    EXPECT_EQ(harness.desktop().badgeCounts, before.badgeCounts);
}

}  // namespace
}  // namespace kaplo
