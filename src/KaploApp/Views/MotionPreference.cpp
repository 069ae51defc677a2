#include "Views/MotionPreference.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>

namespace kaplo {
namespace {

const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString interfaceNamespace = QStringLiteral("org.gnome.desktop.interface");
const QString animationsKey = QStringLiteral("enable-animations");

// The portal's Read wraps the value in a variant inside a variant; ReadOne and the change signal
// give it once. Unwrap whatever nesting arrives.
QVariant unwrapped(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

}  // namespace

MotionPreference& MotionPreference::instance()
{
    static QPointer<MotionPreference> preference;
    if (!preference) {
        preference = new MotionPreference(QString::fromLatin1(portalService), QString::fromLatin1(portalPath),
            QCoreApplication::instance());
    }
    return *preference;
}

MotionPreference::MotionPreference(const QString& service, const QString& path, QObject* parent)
    : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The slot's parameter types are found by name: QDBusVariant's must be known before the first call.
    qRegisterMetaType<QDBusVariant>();
    bus.connect(service, path, settingsInterface, QStringLiteral("SettingChanged"), this,
        SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    // Asynchronous, so that a portal that is slow to start never holds up the window.
    QDBusMessage read
        = QDBusMessage::createMethodCall(service, path, settingsInterface, QStringLiteral("Read"));
    read << interfaceNamespace << animationsKey;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<QDBusVariant> reply = *call;
        if (!reply.isError())
            setDesktopValue(reply.value().variant());
        call->deleteLater();
    });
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

void MotionPreference::onSettingChanged(
    const QString& settingsNamespace, const QString& key, const QDBusVariant& value)
{
    if (settingsNamespace == interfaceNamespace && key == animationsKey)
        setDesktopValue(value.variant());
}

void MotionPreference::setDesktopValue(const QVariant& enableAnimations)
{
    const QVariant value = unwrapped(enableAnimations);
    if (value.metaType() != QMetaType::fromType<bool>())
        return;
    const bool before = reduceMotion();
    m_desktopReducesMotion = !value.toBool();
    notifyIfChanged(before);
}

void MotionPreference::notifyIfChanged(bool before)
{
    if (reduceMotion() != before)
        emit reduceMotionChanged(reduceMotion());
}

}  // namespace kaplo
