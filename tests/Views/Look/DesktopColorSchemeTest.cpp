#include "Views/Look/DesktopColorScheme.h"

#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"
#include "support/gui/Screenshots.h"

#include <QApplication>
#include <QDBusConnection>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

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

// The colour of an icon's most opaque pixel.
QRgb inkOf(const QIcon& icon)
{
    const QImage image = icon.pixmap(32, 32).toImage();
    QColor ink(Qt::transparent);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).alpha() > ink.alpha())
                ink = image.pixelColor(x, y);
        }
    }
    return ink.rgb();
}

// Widgets and an icon that a view gave the theme's colours when it built them: a secondary text, a
// control's ground, a symbol, and a named colour, which no scheme changes.
struct BuiltViews {
    QWidget window;
    QLabel* caption = new QLabel(QStringLiteral("caption"), &window);
    QWidget* ground = new QWidget(&window);
    QLabel* warning = new QLabel(QStringLiteral("warning"), &window);
    QIcon star = symbolIcon(QStringLiteral("star"), Theme::primary());

    BuiltViews()
    {
        auto* column = new QVBoxLayout(&window);
        ground->setMinimumSize(160, 24);
        column->addWidget(caption);
        column->addWidget(ground);
        column->addWidget(warning);
        setForeground(*caption, Theme::secondary());
        fillBackground(*ground, Theme::controlBackground());
        setForeground(*warning, Theme::red());
    }

    // Whether the widgets show the theme's colours of the palette now in force.
    bool showTheThemeNow() const
    {
        return caption->palette().color(QPalette::WindowText) == Theme::secondary()
            && ground->palette().color(QPalette::Window) == Theme::controlBackground()
            && warning->palette().color(QPalette::WindowText) == Theme::red()
            && inkOf(star) == Theme::primary().rgb();
    }
};

// The desktop turns to dark, then light, then dark again: the views' colours follow each time, those a
// view set on its widgets as well, and the light palette is the one the application had. (The portal
// here answers on this test's own thread, so the first read, which waits without an event loop, goes
// unanswered.)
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
    BuiltViews built;
    portal.change(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scheme.prefersDark(); }, 3000));
    EXPECT_TRUE(viewsAreDark());
    EXPECT_TRUE(built.showTheThemeNow());
    QApplication::processEvents();  // the windows take the new palette from a posted event
    test::saveScreenshot(built.window, QStringLiteral("live-switch-dark"));

    portal.change(2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !scheme.prefersDark(); }, 3000));
    EXPECT_FALSE(viewsAreDark());
    EXPECT_EQ(QApplication::palette(), own);
    EXPECT_TRUE(built.showTheThemeNow());
    QApplication::processEvents();
    test::saveScreenshot(built.window, QStringLiteral("live-switch-light"));

    portal.change(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scheme.prefersDark(); }, 3000));
    EXPECT_TRUE(viewsAreDark());
    EXPECT_TRUE(built.showTheThemeNow());
    QApplication::setPalette(own);
}

}  // namespace
}  // namespace kaplo

#include "DesktopColorSchemeTest.moc"
