/*
 * Shows new mail through the desktop's notification service on the D-Bus session and turns a click
 * on a notification back into a signal with the message ID. On construction it subscribes to the
 * service's signals, then asks whether the service runs, can be started and reads markup. The
 * replies arrive later through the event loop and set flags, which isAvailable() and post() read
 * without waiting. The ID that comes back for a posted notification is remembered in two maps, and
 * the click and close handlers work from those.
 */
#include "State/DesktopServices.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace kaplo {

namespace {

// The service uses the same text for its bus name and its interface, so this constant is passed
// for both.
const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
const QString defaultActionKey = QStringLiteral("default");

// A service with "body-markup" reads the body as its small markup language, so the texts are escaped
// for it; any other shows the body as it stands. The summary is plain text by the protocol.
QString notificationBody(const NewMailNotification& notification, bool serviceReadsMarkup)
{
    const auto text = [serviceReadsMarkup](const QString& plain) {
        return serviceReadsMarkup ? plain.toHtmlEscaped() : plain;
    };
    // Each text is escaped on its own before the two are joined, so the line break between them is
    // never part of what gets escaped.
    return text(notification.subtitle) + QLatin1Char('\n') + text(notification.snippet);
}

}  // namespace

// The subscriptions name their slots as strings, which Qt matches at run time. Renaming a handler
// or changing its parameter types here still compiles but stops the signals from arriving.
DesktopNotificationCenter::DesktopNotificationCenter(QDBusConnection bus, QObject* parent)
    : NotificationCenter(parent)
    , bus_(std::move(bus))
{
    bus_.connect(serviceName, objectPath, serviceName, QStringLiteral("ActionInvoked"), this,
        SLOT(onActionInvoked(uint, QString)));
    bus_.connect(serviceName, objectPath, serviceName, QStringLiteral("NotificationClosed"), this,
        SLOT(onNotificationClosed(uint, uint)));
    learnWhetherTheServiceIsThere();
}

void DesktopNotificationCenter::learnWhetherTheServiceIsThere()
{
    // Without a bus there is nobody to ask, and isAvailable() reports false whatever the flags
    // say.
    if (!bus_.isConnected())
        return;
    // The watcher is in place before the first question goes out, so a service that starts while
    // the replies are under way is noticed.
    auto* ownerWatcher
        = new QDBusServiceWatcher(serviceName, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
    // The name may now belong to a different notification service, so its markup support is asked
    // for again.
    connect(ownerWatcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        serviceRuns_ = true;
        learnWhetherTheServiceReadsMarkup();
    });
    connect(ownerWatcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] { serviceRuns_ = false; });

    const auto askBus = [this](const QString& method, const QVariantList& arguments, auto onReply) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
            QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"), method);
        call.setArguments(arguments);
        // The watcher is a child of this object, so a reply that comes after destruction finds no
        // handler to run; otherwise it is deleted once its reply has been handled.
        auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
        connect(
            watcher, &QDBusPendingCallWatcher::finished, this, [onReply](QDBusPendingCallWatcher* finished) {
                onReply(*finished);
                finished->deleteLater();
            });
    };
    askBus(QStringLiteral("NameHasOwner"), { serviceName }, [this](const QDBusPendingReply<bool>& reply) {
        // The old value is kept in the condition because the watcher may have seen the service
        // register before this reply arrives; a late "no" must not undo that.
        serviceRuns_ = serviceRuns_ || (!reply.isError() && reply.value());
    });
    askBus(QStringLiteral("ListActivatableNames"), {}, [this](const QDBusPendingReply<QStringList>& reply) {
        serviceActivatable_ = !reply.isError() && reply.value().contains(serviceName);
    });
    learnWhetherTheServiceReadsMarkup();
}

void DesktopNotificationCenter::learnWhetherTheServiceReadsMarkup()
{
    const QDBusMessage call = QDBusMessage::createMethodCall(
        serviceName, objectPath, serviceName, QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        const QDBusPendingReply<QStringList> reply = *finished;
        // A failed call leaves the flag as it was, so a passing error does not change how bodies
        // are written.
        if (!reply.isError())
            serviceReadsMarkup_ = reply.value().contains(QStringLiteral("body-markup"));
        finished->deleteLater();
    });
}

bool DesktopNotificationCenter::isAvailable()
{
    // A service that is not running but activatable counts as available, because the bus starts it
    // when the first call reaches it.
    return bus_.isConnected() && (serviceRuns_ || serviceActivatable_);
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
    // The second argument is the ID of the notification to replace. A request that was posted
    // before and is still remembered sends its old ID and updates that notification in place; 0
    // asks for a new one. Actions are listed as pairs of key and label, and the final -1 leaves
    // the display time to the service.
    call << QStringLiteral("Fennowick") << idsByRequest_.value(notification.requestID, 0u)
         << QStringLiteral("mail-unread") << notification.title
         << notificationBody(notification, serviceReadsMarkup_)
         //: the action of a desktop notification: show the message
         << QStringList { defaultActionKey, tr("Open") } << hints << qint32(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    // The notification is captured by value, since the reply comes after post() has returned and
    // the caller's object may be gone.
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
    // The first map leads from the service's ID to the message for clicks and closings, the second
    // from the request to the ID for replacement. Both must be updated together.
    posted_.insert(notificationID, notification);
    idsByRequest_.insert(notification.requestID, notificationID);
}

void DesktopNotificationCenter::onActionInvoked(uint notificationID, const QString& actionKey)
{
    const auto posted = posted_.constFind(notificationID);
    // The service also announces clicks on other programs' notifications, so an ID that was not
    // posted from here is ignored, as is any action but the default one.
    if (actionKey != defaultActionKey || posted == posted_.cend())
        return;
    Q_EMIT notificationClicked({ { QStringLiteral("messageID"), posted->messageID } });
}

void DesktopNotificationCenter::onNotificationClosed(uint notificationID, uint /*reason*/)
{
    // take() gives an empty notification for an unknown ID. The comparison protects a newer entry:
    // if a request moved from ID 7 to ID 9, closing 7 leaves the request mapped to 9.
    const NewMailNotification closed = posted_.take(notificationID);
    if (idsByRequest_.value(closed.requestID) == notificationID)
        idsByRequest_.remove(closed.requestID);
}

}  // namespace kaplo
