#pragma once

#include "Views/Look/PortalSetting.h"

#include <QObject>
#include <QPalette>
#include <QString>
#include <QVariant>

namespace kaplo {

// The desktop's light or dark preference, the portal's "color-scheme" of "org.freedesktop.appearance"
// (1 prefers dark), followed while the program runs. A dark preference gives the application a dark
// palette, which the views follow as they follow any dark Qt theme; another value gives back the palette
// the application had. A palette that is dark already is kept. Main thread only.
class DesktopColorScheme final : public QObject {
    Q_OBJECT

public:
    explicit DesktopColorScheme(const QString& service = QString::fromLatin1(PortalSetting::portalService),
        const QString& path = QString::fromLatin1(PortalSetting::portalPath), QObject* parent = nullptr);

    [[nodiscard]] bool prefersDark() const { return m_prefersDark; }
    // The palette given to the application while the desktop prefers dark.
    [[nodiscard]] static QPalette darkPalette();

private:
    void follow(const QVariant& colorScheme);

    QPalette m_ownPalette;
    bool m_prefersDark = false;
};

}  // namespace kaplo
