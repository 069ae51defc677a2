#include "Views/Look/PortalSetting.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>

namespace kaplo {
namespace {

const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

// The portal's Read wraps the value in a variant inside a variant; ReadOne and the change signal
// give it once. Unwrap whatever nesting arrives.
QVariant unwrapped(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

}  // namespace

PortalSetting::PortalSetting(
    const QString& service, const QString& path, QString settingsNamespace, QString key, QObject* parent)
    : QObject(parent)
    , m_service(service)
    , m_path(path)
    , m_namespace(std::move(settingsNamespace))
    , m_key(std::move(key))
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The slot's parameter types are found by name: QDBusVariant's must be known before the first call.
    qRegisterMetaType<QDBusVariant>();
    bus.connect(service, path, settingsInterface, QStringLiteral("SettingChanged"), this,
        SLOT(onSettingChanged(QString, QString, QDBusVariant)));
}

QDBusMessage PortalSetting::readCall() const
{
    QDBusMessage read
        = QDBusMessage::createMethodCall(m_service, m_path, settingsInterface, QStringLiteral("Read"));
    read << m_namespace << m_key;
    return read;
}

void PortalSetting::readWithoutWaiting()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(readCall()), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<QDBusVariant> reply = *call;
        if (!reply.isError())
            emit valueChanged(unwrapped(reply.value().variant()));
        call->deleteLater();
    });
}

void PortalSetting::readNow(int timeoutMs)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    const QDBusReply<QDBusVariant> reply = bus.call(readCall(), QDBus::Block, timeoutMs);
    if (reply.isValid())
        emit valueChanged(unwrapped(reply.value().variant()));
}

void PortalSetting::onSettingChanged(
    const QString& settingsNamespace, const QString& key, const QDBusVariant& value)
{
    if (settingsNamespace == m_namespace && key == m_key)
        emit valueChanged(unwrapped(value.variant()));
}

}  // namespace kaplo
