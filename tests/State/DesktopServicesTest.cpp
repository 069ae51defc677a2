#include "State/DesktopServices.h"

#include "support/DesktopFakes.h"
#include "support/PrivateSessionBus.h"
#include "support/TestServers.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

const QString notificationsName = QStringLiteral("org.freedesktop.Notifications");
const QString notificationsPath = QStringLiteral("/org/freedesktop/Notifications");

// A notification service owned by the test: it records every Notify call and answers with numbers of
// its own, and it can say that the user clicked a notification or that one closed.
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString appName;
        uint replacesID;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };

    explicit FakeNotificationService(QDBusConnection bus)
        : bus_(std::move(bus))
    {
    }
    bool start()
    {
        return bus_.registerObject(notificationsPath, this, QDBusConnection::ExportAllSlots)
            && bus_.registerService(notificationsName);
    }
    void emitSignal(const QString& name, const QVariantList& arguments)
    {
        QDBusMessage signal = QDBusMessage::createSignal(notificationsPath, notificationsName, name);
        signal.setArguments(arguments);
        bus_.send(signal);
    }

    QList<Call> calls;
    QStringList capabilities { QStringLiteral("body"), QStringLiteral("body-markup"),
        QStringLiteral("actions") };
    int capabilityQuestions = 0;

public Q_SLOTS:
    QStringList GetCapabilities()
    {
        ++capabilityQuestions;
        return capabilities;
    }
    uint Notify(const QString& appName, uint replacesID, const QString& /*icon*/, const QString& summary,
        const QString& body, const QStringList& actions, const QVariantMap& hints, int /*timeout*/)
    {
        calls.append({ appName, replacesID, summary, body, actions, hints });
        return replacesID != 0 ? replacesID : ++lastID_;
    }

private:
    QDBusConnection bus_;
    uint lastID_ = 100;
};

class DesktopServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!bus_.isRunning()) {
            if (test::serversRequired())
                FAIL() << "dbus-daemon could not be started";
            GTEST_SKIP() << "dbus-daemon is not available";
        }
    }

    // The manager as the application builds it, on this test's bus, with a recording sound player.
    std::unique_ptr<NotificationAndSoundManager> manager(std::shared_ptr<test::DesktopRecord> record)
    {
        const QDBusConnection client = bus_.connect(QStringLiteral("client"));
        auto center = std::make_unique<DesktopNotificationCenter>(client);
        center_ = center.get();
        return std::make_unique<NotificationAndSoundManager>(NotificationAndSoundManager::Backends {
            std::move(center), std::make_unique<UnityLauncherBadge>(client),
            std::make_unique<test::RecordingSoundPlayer>(record) });
    }
    // Whether the notification service is there, once the bus has answered the center's questions
    // (a busy machine may take seconds to answer; an absent service is waited for a second only).
    bool serviceFound(int patience = 5000)
    {
        return QTest::qWaitFor([this] { return center_->isAvailable(); }, patience);
    }

    test::PrivateSessionBus bus_;
    DesktopNotificationCenter* center_ = nullptr;  // owned by the manager
};

TEST_F(DesktopServicesTest, PostsANotificationAndOpensItsMessageOnClick)
{
    FakeNotificationService service(bus_.connect(QStringLiteral("service")));
    ASSERT_TRUE(service.start());
    const auto record = std::make_shared<test::DesktopRecord>();
    const auto desktop = manager(record);
    QStringList opened;
    desktop->onOpenMessageID = [&](const QString& messageID) { opened.append(messageID); };
    ASSERT_TRUE(serviceFound());

    desktop->postNewMailNotification(QStringLiteral("A::INBOX::7"), QStringLiteral("Ann <ann@example.com>"),
        QStringLiteral("Q3 <b>figures</b>"), QStringLiteral("Totals & notes"), 2, QStringLiteral("Glass"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.calls.size() == 1; }, 5000));

    const FakeNotificationService::Call call = service.calls.first();
    EXPECT_EQ(call.appName, QStringLiteral("Fennowick"));
    EXPECT_EQ(call.replacesID, 0u);
    EXPECT_EQ(call.summary, QStringLiteral("Ann <ann@example.com> (+2 more)"));
    EXPECT_EQ(call.body, QStringLiteral("Q3 &lt;b&gt;figures&lt;/b&gt;\nTotals &amp; notes"));
    EXPECT_EQ(call.actions.value(0), QStringLiteral("default"));
    EXPECT_EQ(call.hints.value(QStringLiteral("suppress-sound")), QVariant(true));
    EXPECT_EQ(record->sounds, QStringList { QStringLiteral("message-new-email") });

    // A click on some other notification, or on another action, opens nothing.
    service.emitSignal(QStringLiteral("ActionInvoked"), { 999u, QStringLiteral("default") });
    service.emitSignal(QStringLiteral("ActionInvoked"), { 101u, QStringLiteral("snooze") });
    service.emitSignal(QStringLiteral("ActionInvoked"), { 101u, QStringLiteral("default") });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(opened, QStringList { QStringLiteral("A::INBOX::7") });
}

// A service without "body-markup" shows the body as it stands: it gets the texts unescaped.
TEST_F(DesktopServicesTest, AServiceWithoutMarkupGetsThePlainText)
{
    FakeNotificationService service(bus_.connect(QStringLiteral("service")));
    service.capabilities = { QStringLiteral("body"), QStringLiteral("actions") };
    ASSERT_TRUE(service.start());
    const auto desktop = manager(std::make_shared<test::DesktopRecord>());
    ASSERT_TRUE(serviceFound());
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.capabilityQuestions > 0; }, 5000));
    // The answer's way back through the bus.
    QTest::qWait(200);

    desktop->postNewMailNotification(QStringLiteral("A::INBOX::7"), QStringLiteral("Ann"),
        QStringLiteral("Q3 <b>figures</b>"), QStringLiteral("Totals & notes"), 0, QStringLiteral("Glass"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.calls.size() == 1; }, 5000));
    EXPECT_EQ(service.calls.first().body, QStringLiteral("Q3 <b>figures</b>\nTotals & notes"));
}

// The service starts after the application: the center learns of it from the bus.
TEST_F(DesktopServicesTest, ARepostReplacesTheNotificationUntilItCloses)
{
    const auto desktop = manager(std::make_shared<test::DesktopRecord>());
    FakeNotificationService service(bus_.connect(QStringLiteral("service")));
    ASSERT_TRUE(service.start());
    ASSERT_TRUE(serviceFound());
    const auto post = [&] {
        desktop->postNewMailNotification(QStringLiteral("m1"), QStringLiteral("Ann"), QStringLiteral("S"),
            QString(), 0, QStringLiteral("None"));
    };

    post();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.calls.size() == 1; }, 5000));
    QTest::qWait(50);  // the reply carrying the number
    post();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.calls.size() == 2; }, 5000));
    EXPECT_EQ(service.calls.at(1).replacesID, 101u);

    service.emitSignal(QStringLiteral("NotificationClosed"), { 101u, 2u });
    QTest::qWait(50);
    post();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.calls.size() == 3; }, 5000));
    EXPECT_EQ(service.calls.at(2).replacesID, 0u);
}

// Receives the launcher-entry signal the way docks do.
class LauncherListener : public QObject {
    Q_OBJECT
public:
    QList<QVariantMap> updates;
    QStringList applications;

public Q_SLOTS:
    void onUpdate(const QString& application, const QVariantMap& properties)
    {
        applications.append(application);
        updates.append(properties);
    }
};

TEST_F(DesktopServicesTest, WithoutANotificationServiceTheBadgeAndSoundsStillWork)
{
    LauncherListener listener;
    QDBusConnection dock = bus_.connect(QStringLiteral("dock"));
    ASSERT_TRUE(dock.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
        QStringLiteral("Update"), &listener, SLOT(onUpdate(QString, QVariantMap))));
    const auto record = std::make_shared<test::DesktopRecord>();
    const auto desktop = manager(record);
    EXPECT_FALSE(serviceFound(1000));

    desktop->requestPermissionIfNeeded();
    desktop->postNewMailNotification(QStringLiteral("m"), QStringLiteral("Ann"), QStringLiteral("S"),
        QString(), 0, QStringLiteral("Hero"));
    desktop->updateDockBadge(12);
    desktop->updateDockBadge(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return listener.updates.size() == 2; }, 5000));

    EXPECT_EQ(record->sounds, QStringList { QStringLiteral("complete") });
    EXPECT_EQ(listener.applications.value(0), QStringLiteral("application://fennowick.desktop"));
    EXPECT_EQ(listener.updates.at(0).value(QStringLiteral("count")).toLongLong(), 12);
    EXPECT_EQ(listener.updates.at(0).value(QStringLiteral("count-visible")), QVariant(true));
    EXPECT_EQ(listener.updates.at(1).value(QStringLiteral("count-visible")), QVariant(false));
}

// With no sound server or card, libcanberra finds no device: playing must neither fail nor wait.
TEST(CanberraSoundPlayerTest, PlaysWithoutASoundDevice)
{
    CanberraSoundPlayer player;
    player.playThemeEvent(QStringLiteral("complete"));
    player.playThemeEvent(QStringLiteral("no-such-event"));
}

}  // namespace
}  // namespace kaplo

#include "DesktopServicesTest.moc"
