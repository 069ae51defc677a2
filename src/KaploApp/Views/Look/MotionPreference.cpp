#include "Views/Look/MotionPreference.h"

#include "Views/Look/PortalSetting.h"

#include <QCoreApplication>
#include <QPointer>

namespace kaplo {

MotionPreference& MotionPreference::instance()
{
    static QPointer<MotionPreference> preference;
    if (!preference) {
        preference = new MotionPreference(QString::fromLatin1(PortalSetting::portalService),
            QString::fromLatin1(PortalSetting::portalPath), QCoreApplication::instance());
    }
    return *preference;
}

MotionPreference::MotionPreference(const QString& service, const QString& path, QObject* parent)
    : QObject(parent)
{
    auto* setting = new PortalSetting(service, path, QStringLiteral("org.gnome.desktop.interface"),
        QStringLiteral("enable-animations"), this);
    connect(setting, &PortalSetting::valueChanged, this, &MotionPreference::setDesktopValue);
    // Without waiting, so that a portal that is slow to start never holds up the window.
    setting->readWithoutWaiting();
}

bool MotionPreference::reduceMotion() const
{
    return m_override.value_or(m_desktopReducesMotion);
}

void MotionPreference::overrideReduceMotion(std::optional<bool> reduceMotion)
{
    const bool before = this->reduceMotion();
    m_override = reduceMotion;
    notifyIfChanged(before);
}

void MotionPreference::setDesktopValue(const QVariant& enableAnimations)
{
    if (enableAnimations.metaType() != QMetaType::fromType<bool>())
        return;
    const bool before = reduceMotion();
    m_desktopReducesMotion = !enableAnimations.toBool();
    notifyIfChanged(before);
}

void MotionPreference::notifyIfChanged(bool before)
{
    if (reduceMotion() != before)
        emit reduceMotionChanged(reduceMotion());
}

}  // namespace kaplo
