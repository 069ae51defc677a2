#include "Views/Look/MotionPreference.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

// A desktop portal's Settings interface holding one setting, exported by the test itself.
class FakePortalSettings : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    bool enableAnimations = false;

    void change(bool enabled)
    {
        enableAnimations = enabled;
        emit SettingChanged("org.gnome.desktop.interface", "enable-animations", QDBusVariant(enabled));
    }

public slots:
    // Like the portal's Read: the value wrapped twice.
    QDBusVariant Read(const QString& settingsNamespace, const QString& key)
    {
        if (settingsNamespace != "org.gnome.desktop.interface" || key != "enable-animations")
            return QDBusVariant(QVariant::fromValue(QDBusVariant(QString())));
        return QDBusVariant(QVariant::fromValue(QDBusVariant(enableAnimations)));
    }

signals:
    void SettingChanged(const QString& settingsNamespace, const QString& key, const QDBusVariant& value);
};

TEST(MotionPreferenceTest, FollowsTheDesktopSettingAndTestOverrides)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    // The portal speaks from a connection of its own, as the portal's process does.
    QDBusConnection portalBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-portal");
    const QString path = "/test/portal/desktop";
    FakePortalSettings portal;
    ASSERT_TRUE(portalBus.registerObject(
        path, &portal, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));

    MotionPreference preference(portalBus.baseService(), path);
    EXPECT_FALSE(preference.reduceMotion()) << "animations stay on until the desktop says otherwise";
    EXPECT_TRUE(QTest::qWaitFor([&] { return preference.reduceMotion(); }, 3000));

    QSignalSpy changes(&preference, &MotionPreference::reduceMotionChanged);
    portal.change(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !preference.reduceMotion(); }, 3000));
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.first().first().toBool(), false);

    preference.overrideReduceMotion(true);
    EXPECT_TRUE(preference.reduceMotion());
    portal.change(false);
    QTest::qWait(100);
    EXPECT_TRUE(preference.reduceMotion());
    preference.overrideReduceMotion(std::nullopt);
    EXPECT_TRUE(preference.reduceMotion()) << "the desktop's latest value";
    portalBus.unregisterObject(path);
    QDBusConnection::disconnectFromBus("fake-portal");
}

TEST(MotionPreferenceTest, NoPortalLeavesAnimationsOn)
{
    MotionPreference preference("org.fennowick.NoSuchPortal", "/org/freedesktop/portal/desktop");
    QTest::qWait(200);
    EXPECT_FALSE(preference.reduceMotion());
}

}  // namespace
}  // namespace kaplo

#include "MotionPreferenceTest.moc"
