/*
 * Turns the portal's colour scheme value into an application palette. The constructor saves the
 * palette in use, subscribes to the setting and then waits briefly for a first value. Every value
 * passes through follow, which switches between the dark palette and the saved one only when the
 * preference really changes.
 */
#include "Views/Look/DesktopColorScheme.h"

#include "Views/Look/Theme.h"

#include <QApplication>

namespace kaplo {
namespace {

constexpr uint prefersDarkValue = 1;
// The views take their colours when they are built, so the first answer is awaited, briefly: a portal
// slower than this leaves the first window light until the answer comes.
constexpr int firstReadTimeoutMs = 300;

bool isDark(const QPalette& palette)
{
    // Lightness runs from 0 to 255, so 128 is the middle. The window colour of darkPalette, 0x20
    // 0x21 0x24, has lightness (32 + 36) / 2 = 34 and counts as dark.
    return palette.color(QPalette::Window).lightness() < 128;
}

}  // namespace

DesktopColorScheme::DesktopColorScheme(const QString& service, const QString& path, QObject* parent)
    : QObject(parent)
    , m_ownPalette(QApplication::palette())
{
    auto* setting = new PortalSetting(
        service, path, QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), this);
    // Connected before the read, so that a value signalled while it waits already reaches follow.
    connect(setting, &PortalSetting::valueChanged, this, &DesktopColorScheme::follow);
    setting->readNow(firstReadTimeoutMs);
}

QPalette DesktopColorScheme::darkPalette()
{
    const QColor text(0xE8, 0xEA, 0xED);
    const QColor dimmed(0x80, 0x86, 0x8B);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x20, 0x21, 0x24));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor(0x17, 0x18, 0x1A));
    palette.setColor(QPalette::AlternateBase, QColor(0x26, 0x27, 0x2B));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0x2D, 0x2E, 0x31));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(0x2D, 0x2E, 0x31));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(0x9A, 0xA0, 0xA6));
    palette.setColor(QPalette::Highlight, QColor(0x3B, 0x82, 0xF6));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x60, 0xA5, 0xFA));
    palette.setColor(QPalette::Light, QColor(0x3C, 0x40, 0x43));
    palette.setColor(QPalette::Midlight, QColor(0x35, 0x36, 0x3A));
    palette.setColor(QPalette::Mid, QColor(0x2A, 0x2B, 0x2E));
    palette.setColor(QPalette::Dark, QColor(0x12, 0x13, 0x14));
    palette.setColor(QPalette::Shadow, Qt::black);
    // setColor without a group fills the active, inactive and disabled groups alike, so the dimmed
    // text has to be set after the colours above or they would overwrite it.
    for (const QPalette::ColorRole role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
        palette.setColor(QPalette::Disabled, role, dimmed);
    return palette;
}

void DesktopColorScheme::follow(const QVariant& colorScheme)
{
    // A value that cannot be read as a number leaves the last preference standing.
    if (!colorScheme.canConvert<uint>())
        return;
    const bool prefersDark = colorScheme.toUInt() == prefersDarkValue;
    if (prefersDark == m_prefersDark)
        return;
    m_prefersDark = prefersDark;
    // The test is on the saved palette, not the current one: after a switch the current one is
    // dark, and the way back to light would be barred. The preference is stored before this, so
    // prefersDark() stays right even when no palette is set.
    if (isDark(m_ownPalette))
        return;
    setApplicationPalette(prefersDark ? darkPalette() : m_ownPalette);
}

}  // namespace kaplo
