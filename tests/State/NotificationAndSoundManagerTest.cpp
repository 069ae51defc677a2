/*
 * Drives the notification and sound manager against a recording desktop: each case builds a fresh
 * RecordingDesktop, calls its manager or clicks in its notification centre, then compares the
 * outcome. Posted notifications, played sound events, badge counts and permission requests land in
 * one shared record, so a test can switch one service off and still see the others work. Clicks
 * run the other way, from the notification centre through the manager to the onOpenMessageID
 * callback. The last test needs no fakes and checks sound names against the theme files installed
 * on the machine.
 */
#include "State/NotificationAndSoundManager.h"

#include "support/DesktopFakes.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using test::RecordingDesktop;

TEST(NotificationAndSoundManagerTest, NewMailNotificationTexts)
{
    struct Row {
        const char* name;
        QString subject;
        // Messages beyond the one named: 0 leaves the title as the bare sender, while 12 turns it
        // into "Ann Lee (+12 more)".
        qint64 additionalCount;
        QString title;
        QString subtitle;
    };
    const Row rows[] = {
        { "one new message", QStringLiteral("Invoice 42"), 0, QStringLiteral("Ann Lee"),
            QStringLiteral("Invoice 42") },
        { "one more", QStringLiteral("Invoice 42"), 1, QStringLiteral("Ann Lee (+1 more)"),
            QStringLiteral("Invoice 42") },
        { "many more", QStringLiteral("Invoice 42"), 12, QStringLiteral("Ann Lee (+12 more)"),
            QStringLiteral("Invoice 42") },
        { "empty subject", QString(), 0, QStringLiteral("Ann Lee"), QStringLiteral("(No Subject)") },
        { "blank subject is shown as it is", QStringLiteral("  "), 0, QStringLiteral("Ann Lee"),
            QStringLiteral("  ") },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingDesktop desktop;
        desktop.manager->postNewMailNotification(QStringLiteral("A::INBOX::7"), QStringLiteral("Ann Lee"),
            row.subject, QStringLiteral("Hi"), row.additionalCount, QStringLiteral("Glass"));

        // Has to stop the test on a mismatch, because first() below needs a list that is not
        // empty.
        ASSERT_EQ(desktop.record->notifications.size(), 1);
        const NewMailNotification& posted = desktop.record->notifications.first();
        // The request identifier is the message identifier behind a fixed prefix; the notification
        // also carries the bare identifier.
        EXPECT_EQ(posted.requestID, QStringLiteral("fennowick.mail.A::INBOX::7"));
        EXPECT_EQ(posted.messageID, QStringLiteral("A::INBOX::7"));
        EXPECT_EQ(posted.title, row.title);
        EXPECT_EQ(posted.subtitle, row.subtitle);
        EXPECT_EQ(posted.snippet, QStringLiteral("Hi"));
        EXPECT_EQ(desktop.record->sounds, QStringList { QStringLiteral("message-new-email") });
    }
}

TEST(NotificationAndSoundManagerTest, SilentSoundNamesStillPost)
{
    // Four ways to get no sound: the explicit "None", an empty name, a known name in the wrong
    // letter case, and a name without an event. The notification is posted in every case.
    for (const QString& silent :
        { QStringLiteral("None"), QString(), QStringLiteral("glass"), QStringLiteral("Funk") }) {
        SCOPED_TRACE(silent.toStdString());
        RecordingDesktop desktop;
        desktop.manager->postNewMailNotification(
            QStringLiteral("m"), QStringLiteral("Ann"), QStringLiteral("S"), QString(), 0, silent);
        EXPECT_EQ(desktop.record->notifications.size(), 1);
        EXPECT_TRUE(desktop.record->sounds.isEmpty());
    }
}

TEST(NotificationAndSoundManagerTest, WithoutANotificationServiceSoundsAndBadgeStillWork)
{
    RecordingDesktop desktop;
    desktop.record->notificationsAvailable = false;

    desktop.manager->requestPermissionIfNeeded();
    desktop.manager->postNewMailNotification(QStringLiteral("m"), QStringLiteral("Ann"), QStringLiteral("S"),
        QString(), 0, QStringLiteral("Ping"));
    desktop.manager->updateDockBadge(3);

    // Without the service the manager does not even ask for permission, yet the sound and the
    // badge below go through.
    EXPECT_EQ(desktop.record->permissionRequests, 0);
    EXPECT_TRUE(desktop.record->notifications.isEmpty());
    EXPECT_EQ(desktop.record->sounds, QStringList { QStringLiteral("message-new-instant") });
    EXPECT_EQ(desktop.record->badgeCounts, QList<qint64> { 3 });
}

TEST(NotificationAndSoundManagerTest, AClickOpensTheMessageItNames)
{
    struct Row {
        const char* name;
        QVariantMap userInfo;
        QStringList opened;
    };
    const Row rows[] = {
        { "message identifier", { { QStringLiteral("messageID"), QStringLiteral("A::INBOX::7") } },
            { QStringLiteral("A::INBOX::7") } },
        { "no identifier", { { QStringLiteral("other"), QStringLiteral("A::INBOX::7") } }, {} },
        { "identifier that is no text", { { QStringLiteral("messageID"), 7 } }, {} },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingDesktop desktop;
        QStringList opened;
        // The comparison follows straight after the click, so the handler has to run before
        // click() returns.
        desktop.manager->onOpenMessageID = [&](const QString& messageID) { opened.append(messageID); };
        desktop.notificationCenter->click(row.userInfo);
        EXPECT_EQ(opened, row.opened);
    }

    // With no handler set the click is simply dropped. Nothing is compared here; the test fails if
    // the click throws or crashes.
    RecordingDesktop withoutHandler;
    withoutHandler.notificationCenter->click({ { QStringLiteral("messageID"), QStringLiteral("m") } });
}

TEST(NotificationAndSoundManagerTest, PermissionIsAskedWhenTheServiceIsThere)
{
    RecordingDesktop desktop;
    desktop.manager->requestPermissionIfNeeded();
    EXPECT_EQ(desktop.record->permissionRequests, 1);
}

// Every sound a picker offers plays an event that the freedesktop theme has, itself or through the
// theme lookup's fallback that drops the last "-part" of the name.
TEST(SystemSoundTest, EverySoundReachesAFileOfTheFreedesktopTheme)
{
    const QDir theme(QStringLiteral("/usr/share/sounds/freedesktop/stereo"));
    if (!theme.exists())
        GTEST_SKIP() << "sound-theme-freedesktop is not installed";
    // "None" is the one choice expected to have no event, which is why the loop passes over it.
    EXPECT_EQ(soundThemeEvent(QStringLiteral("None")), std::nullopt);
    for (const SystemSoundChoice sound : allCases<SystemSoundChoice>()) {
        if (sound == SystemSoundChoice::none)
            continue;
        SCOPED_TRACE(toString(sound).toStdString());
        const std::optional<QString> event = soundThemeEvent(toString(sound));
        ASSERT_TRUE(event);
        QString name = *event;
        // Shortens the name until a file matches: "message-new-email" would be followed by
        // "message-new", then "message". The loop also ends when no dash is left, so an event with
        // no file at all fails the check below.
        while (!theme.exists(name + QStringLiteral(".oga")) && name.contains(QLatin1Char('-')))
            name.truncate(name.lastIndexOf(QLatin1Char('-')));
        EXPECT_TRUE(theme.exists(name + QStringLiteral(".oga"))) << event->toStdString();
    }
}

}  // namespace
}  // namespace kaplo
