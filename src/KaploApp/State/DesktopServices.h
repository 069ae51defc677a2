#pragma once

#include "State/NotificationAndSoundManager.h"

#include <QDBusConnection>
#include <QHash>

struct ca_context;

namespace kaplo {

// Notifications through the desktop's org.freedesktop.Notifications service. The notification carries
// a default action ("Open"), so that clicking it opens the message; the sound is left to the sound
// player. The service has no permission to ask for.
class DesktopNotificationCenter final : public NotificationCenter {
    Q_OBJECT
public:
    explicit DesktopNotificationCenter(QDBusConnection bus, QObject* parent = nullptr);

    // The bus is connected and the service runs or can be started on demand. Known without asking the
    // bus: the answer follows the service's comings and goings, so the main thread never waits on it.
    [[nodiscard]] bool isAvailable() override;
    void requestPermission() override { }
    void post(const NewMailNotification& notification) override;

private Q_SLOTS:
    void onActionInvoked(uint notificationID, const QString& actionKey);
    void onNotificationClosed(uint notificationID, uint reason);

private:
    void remember(uint notificationID, const NewMailNotification& notification);
    void learnWhetherTheServiceIsThere();
    // Asks the service's capabilities again whenever a service takes the name.
    void learnWhetherTheServiceReadsMarkup();

    QDBusConnection bus_;
    bool serviceRuns_ = false;
    bool serviceActivatable_ = false;
    // Until the service answers, the body is escaped: markup a service read by mistake could show
    // more than the mail's text, escaping one that reads none only shows the escapes.
    bool serviceReadsMarkup_ = true;
    // What the service's numbers stand for, until it reports the notification closed: the message to
    // open on a click, and the number a repost of the same request replaces.
    QHash<uint, NewMailNotification> posted_;
    QHash<QString, uint> idsByRequest_;
};

// The launcher badge as the com.canonical.Unity.LauncherEntry "Update" signal, which docks and task
// managers of several desktops follow. Needs no listener: with nobody on the bus the signal is lost.
class UnityLauncherBadge final : public LauncherBadge {
public:
    explicit UnityLauncherBadge(QDBusConnection bus);
    void setCount(qint64 count) override;

private:
    QDBusConnection bus_;
};

// Sounds by the freedesktop sound theme's event names through libcanberra, which plays them on its own
// threads. Without a sound server or card every event plays nothing.
class CanberraSoundPlayer final : public SoundPlayer {
public:
    CanberraSoundPlayer();
    ~CanberraSoundPlayer() override;
    CanberraSoundPlayer(const CanberraSoundPlayer&) = delete;
    CanberraSoundPlayer& operator=(const CanberraSoundPlayer&) = delete;

    void playThemeEvent(const QString& eventID) override;

private:
    ca_context* context_ = nullptr;
};

}  // namespace kaplo
