#include "Views/Desk/SyncStatusLine.h"

#include "Views/Shell/KaploMenuCommands.h"
#include "Views/Shell/MainMailWindow.h"
#include "support/StoreOnMailServers.h"
#include "support/gui/MainWindowStartup.h"
#include "support/gui/Screenshots.h"
#include "support/gui/WindowActivation.h"

#include <QApplication>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

TEST(SyncStatusLineTextTest, JustNowForAMinuteThenTheTime)
{
    const QDateTime ended = QDateTime::currentDateTimeUtc();
    const QString time = QLocale().toString(ended.toLocalTime().time(), QLocale::ShortFormat);
    struct Row {
        const char* name;
        int secondsLater;
        QString text;
    };
    const Row rows[] = {
        { "at once", 0, QStringLiteral("Synced just now") },
        { "within the minute", 59, QStringLiteral("Synced just now") },
        { "once the minute is over", 60, QStringLiteral("Synced at ") + time },
        { "hours later", 5 * 3600, QStringLiteral("Synced at ") + time },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SyncStatusLine::syncedText(ended, ended.addSecs(row.secondsLater)), row.text);
    }
}

// The window over an account on the test Dovecot: F5 shows "Syncing…" at the sidebar's foot while the
// sync runs, and "Synced just now" once it has brought the new message.
class SyncStatusWindowTest : public test::StoreOnMailServers { };

TEST_F(SyncStatusWindowTest, F5ShowsTheSyncRunningAndThenItsEnd)
{
    MainMailWindow window(store());
    const KaploMenuCommands commands(store(), *window.menuBar(), {});
    ASSERT_NO_FATAL_FAILURE(test::showAfterStartUp(window, store()));
    auto* line = window.findChild<SyncStatusLine*>();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return line->text() == QStringLiteral("Synced just now"); }, 10000))
        << line->text().toStdString();
    ASSERT_TRUE(test::activateWindow(window));

    store().navigate(SidebarDestination::reception());
    test::Maildir(dovecot->mailRoot, user.name).deliver(test::testMessage(7));
    // Each text the line shows as the states change, in order.
    QStringList shown;
    QObject::connect(&store(), &MailStore::syncStatesChanged, line, [&] {
        if (shown.isEmpty() || shown.last() != line->text()) {
            shown.append(line->text());
            if (line->text() == QStringLiteral("Syncing…"))
                test::saveScreenshot(window, QStringLiteral("main-window-syncing"));
        }
    });
    QTest::keyClick(&window, Qt::Key_F5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty() && !store().anySyncing(); }, 30000));
    EXPECT_EQ(shown.value(0), QStringLiteral("Syncing…"));
    EXPECT_EQ(line->text(), QStringLiteral("Synced just now"));
    EXPECT_TRUE(line->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return store().messages().size() == 1; }, 5000))
        << "the sync brought the new message";
    test::saveScreenshot(window, QStringLiteral("main-window-synced"));

    // An account whose server went away: the earlier sync's "just now" does not stand under its error.
    MailStore::SyncStates failed = store().syncStates();
    failed.insert(account.id, SyncState::error(QStringLiteral("Connection failed: Connection refused")));
    store().setSyncStates(failed);
    EXPECT_FALSE(line->isVisible());
}

}  // namespace
}  // namespace kaplo
