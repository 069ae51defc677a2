#include "Views/Shell/CacheOpening.h"

#include "support/CacheFixtures.h"
#include "support/TemporaryCache.h"
#include "support/gui/Screenshots.h"

#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using namespace std::chrono_literals;

const QUuid account = QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));

// What the window showed at each report, as the user read it.
struct ShownReport {
    bool visible;
    QString step;
    int done;
    int steps;
};

QList<ShownReport> openWatchingTheWindow(
    TemporaryCache& cache, CacheProgressWindow& window, std::shared_ptr<MailDatabase>& database)
{
    QList<ShownReport> shown;
    QObject::connect(&window, &CacheProgressWindow::progressShown, &window, [&] {
        const auto* bar = window.findChild<QProgressBar*>();
        shown.append({ window.isVisible(), window.findChild<QLabel*>(QStringLiteral("step"))->text(),
            bar->value(), bar->maximum() });
        // As it stands now: a screenshot of the widget would let the later reports in first.
        if (shown.size() == 1)
            test::saveScreenshot(window.grab().toImage(), QStringLiteral("cache-upgrade-progress"));
    });
    database = openCacheShowingProgress(cache.path(), {}, window, 0ms);
    return shown;
}

// A cache of the previous release is upgraded while the window shows each step as it begins; the
// window goes once the cache is open.
TEST(CacheOpeningTest, AnUpgradeShowsItsStepsUntilTheCacheIsOpen)
{
    TemporaryCache cache;
    MailDatabase& stored = cache.open();
    stored.saveAccount(fixtures::account(account));
    stored.upsertMessages({ fixtures::message(account, QStringLiteral("INBOX"), 1, QStringLiteral("Budget"),
                              QStringLiteral("ann@example.com"), 1'700'000'000) },
        CorrespondenceEnvironment::reception);
    cache.close();
    takeBackToThePreviousRelease(cache.sql());

    CacheProgressWindow window;
    std::shared_ptr<MailDatabase> database;
    const QList<ShownReport> shown = openWatchingTheWindow(cache, window, database);

    ASSERT_TRUE(database);
    EXPECT_EQ(
        database->loadMessages(account, QStringLiteral("INBOX"), MessageFilter::all, QString(), 10).size(),
        1);
    EXPECT_FALSE(window.isVisible());
    ASSERT_GE(shown.size(), 3);
    EXPECT_TRUE(shown.first().visible);
    EXPECT_EQ(shown.first().step,
        QStringLiteral("Step 1 of 2: Keeping team changes until the team server has them"));
    EXPECT_EQ(shown.first().done, 0);
    EXPECT_EQ(shown.last().step, QStringLiteral("Step 2 of 2: Making the file smaller"));
    EXPECT_EQ(shown.last().done, 2);
    EXPECT_EQ(shown.last().steps, 2);
}

// An open with nothing long to do shows nothing; one that fails says why as the open would, with the
// window gone.
TEST(CacheOpeningTest, AQuickOpenShowsNothingAndAFailedOneThrowsItsError)
{
    TemporaryCache cache;
    cache.open();
    cache.close();
    CacheProgressWindow window;
    std::shared_ptr<MailDatabase> database;
    EXPECT_TRUE(openWatchingTheWindow(cache, window, database).isEmpty());
    EXPECT_TRUE(database);
    EXPECT_FALSE(window.isVisible());
    database.reset();

    cache.sql().exec(QStringLiteral("PRAGMA user_version = 99;"));
    try {
        static_cast<void>(openCacheShowingProgress(cache.path(), {}, window, 0ms));
        ADD_FAILURE() << "opened a file of a newer version";
    } catch (const MailDatabaseError& error) {
        EXPECT_EQ(error.code(), MailDatabaseError::Code::openFailed);
    }
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace kaplo
