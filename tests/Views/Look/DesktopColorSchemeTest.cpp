#include "Views/Look/DesktopColorScheme.h"

#include "Views/Look/Theme.h"

#include <QApplication>
#include <QDBusConnection>
#include <QTest>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

// The desktop portal's Settings interface holding the colour scheme, exported by the test itself.
class FakeAppearancePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    uint colorScheme = 0;

    void change(uint scheme)
    {
        colorScheme = scheme;
        emit SettingChanged("org.freedesktop.appearance", "color-scheme", QDBusVariant(scheme));
    }

public slots:
    // Like the portal's Read: the value wrapped twice.
    QDBusVariant Read(const QString& settingsNamespace, const QString& key)
    {
        if (settingsNamespace != "org.freedesktop.appearance" || key != "color-scheme")
            return QDBusVariant(QVariant::fromValue(QDBusVariant(QString())));
        return QDBusVariant(QVariant::fromValue(QDBusVariant(colorScheme)));
    }

signals:
    void SettingChanged(const QString& settingsNamespace, const QString& key, const QDBusVariant& value);
};

bool viewsAreDark()
{
    return Theme::controlBackground().lightness() < 128 && Theme::primary().lightness() > 128;
}

// The desktop turns to dark, then light, then dark again: the views' colours follow each time, and the
// light palette is the one the application had. (The portal here answers on this test's own thread, so
// the first read, which waits without an event loop, goes unanswered.)
TEST(DesktopColorSchemeTest, TheViewsFollowTheDesktopsPreferenceLive)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    const QPalette own = QApplication::palette();
    ASSERT_FALSE(viewsAreDark());
    QDBusConnection portalBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-appearance");
    const QString path = "/test/portal/appearance";
    FakeAppearancePortal portal;
    ASSERT_TRUE(portalBus.registerObject(
        path, &portal, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));

    DesktopColorScheme scheme(portalBus.baseService(), path);
    EXPECT_FALSE(scheme.prefersDark());
    portal.change(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scheme.prefersDark(); }, 3000));
    EXPECT_TRUE(viewsAreDark());

    portal.change(2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !scheme.prefersDark(); }, 3000));
    EXPECT_FALSE(viewsAreDark());
    EXPECT_EQ(QApplication::palette(), own);

    portal.change(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scheme.prefersDark(); }, 3000));
    EXPECT_TRUE(viewsAreDark());
    QApplication::setPalette(own);
}

}  // namespace
}  // namespace kaplo

#include "DesktopColorSchemeTest.moc"
