#include "State/DesktopServices.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace kaplo {

namespace {

const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
const QString defaultActionKey = QStringLiteral("default");

// The body may hold the service's small markup language, so the texts are escaped; the summary is
// plain text by the protocol.
QString notificationBody(const NewMailNotification& notification)
{
    return notification.subtitle.toHtmlEscaped() + QLatin1Char('\n') + notification.snippet.toHtmlEscaped();
}

}  // namespace

DesktopNotificationCenter::DesktopNotificationCenter(QDBusConnection bus, QObject* parent)
    : NotificationCenter(parent)
    , bus_(std::move(bus))
{
    bus_.connect(serviceName, objectPath, serviceName, QStringLiteral("ActionInvoked"), this,
        SLOT(onActionInvoked(uint, QString)));
    bus_.connect(serviceName, objectPath, serviceName, QStringLiteral("NotificationClosed"), this,
        SLOT(onNotificationClosed(uint, uint)));
}

bool DesktopNotificationCenter::isAvailable()
{
    if (!bus_.isConnected())
        return false;
    QDBusConnectionInterface* busInterface = bus_.interface();
    return busInterface->isServiceRegistered(serviceName).value()
        || busInterface->activatableServiceNames().value().contains(serviceName);
}

void DesktopNotificationCenter::post(const NewMailNotification& notification)
{
    QDBusMessage call
        = QDBusMessage::createMethodCall(serviceName, objectPath, serviceName, QStringLiteral("Notify"));
    const QVariantMap hints {
        { QStringLiteral("desktop-entry"), QStringLiteral("fennowick") },
        { QStringLiteral("category"), QStringLiteral("email.arrived") },
        { QStringLiteral("suppress-sound"), true },
    };
    call << QStringLiteral("Fennowick") << idsByRequest_.value(notification.requestID, 0u)
         << QStringLiteral("mail-unread") << notification.title << notificationBody(notification)
         << QStringList { defaultActionKey, QStringLiteral("Open") } << hints << qint32(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, notification](QDBusPendingCallWatcher* finished) {
            const QDBusPendingReply<uint> reply = *finished;
            if (!reply.isError())
                remember(reply.value(), notification);
            finished->deleteLater();
        });
}

void DesktopNotificationCenter::remember(uint notificationID, const NewMailNotification& notification)
{
    posted_.insert(notificationID, notification);
    idsByRequest_.insert(notification.requestID, notificationID);
}

void DesktopNotificationCenter::onActionInvoked(uint notificationID, const QString& actionKey)
{
    const auto posted = posted_.constFind(notificationID);
    if (actionKey != defaultActionKey || posted == posted_.cend())
        return;
    Q_EMIT notificationClicked({ { QStringLiteral("messageID"), posted->messageID } });
}

void DesktopNotificationCenter::onNotificationClosed(uint notificationID, uint /*reason*/)
{
    const NewMailNotification closed = posted_.take(notificationID);
    if (idsByRequest_.value(closed.requestID) == notificationID)
        idsByRequest_.remove(closed.requestID);
}

}  // namespace kaplo
