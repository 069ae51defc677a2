#pragma once

#include "State/NotificationAndSoundManager.h"

#include <QList>
#include <QStringList>

#include <memory>

namespace kaplo::test {

// What the desktop was asked to do, in order.
struct DesktopRecord {
    // Whether the fake notification service answers; tests switch it off.
    bool notificationsAvailable = true;
    int permissionRequests = 0;
    QList<NewMailNotification> notifications;
    QList<qint64> badgeCounts;
    // Sound theme events, as played.
    QStringList sounds;
};

class RecordingNotificationCenter final : public NotificationCenter {
public:
    explicit RecordingNotificationCenter(std::shared_ptr<DesktopRecord> record)
        : record_(std::move(record))
    {
    }
    bool isAvailable() override { return record_->notificationsAvailable; }
    void requestPermission() override { ++record_->permissionRequests; }
    void post(const NewMailNotification& notification) override
    {
        record_->notifications.append(notification);
    }
    // As if the user clicked a notification posted with `userInfo`.
    void click(const QVariantMap& userInfo) { Q_EMIT notificationClicked(userInfo); }

private:
    std::shared_ptr<DesktopRecord> record_;
};

class RecordingLauncherBadge final : public LauncherBadge {
public:
    explicit RecordingLauncherBadge(std::shared_ptr<DesktopRecord> record)
        : record_(std::move(record))
    {
    }
    void setCount(qint64 count) override { record_->badgeCounts.append(count); }

private:
    std::shared_ptr<DesktopRecord> record_;
};

class RecordingSoundPlayer final : public SoundPlayer {
public:
    explicit RecordingSoundPlayer(std::shared_ptr<DesktopRecord> record)
        : record_(std::move(record))
    {
    }
    void playThemeEvent(const QString& eventID) override { record_->sounds.append(eventID); }

private:
    std::shared_ptr<DesktopRecord> record_;
};

// A notification manager over the three recording fakes.
struct RecordingDesktop {
    RecordingDesktop()
    {
        auto center = std::make_unique<RecordingNotificationCenter>(record);
        notificationCenter = center.get();
        manager = std::make_unique<NotificationAndSoundManager>(NotificationAndSoundManager::Backends {
            std::move(center), std::make_unique<RecordingLauncherBadge>(record),
            std::make_unique<RecordingSoundPlayer>(record) });
    }

    std::shared_ptr<DesktopRecord> record = std::make_shared<DesktopRecord>();
    RecordingNotificationCenter* notificationCenter = nullptr;  // owned by the manager
    std::unique_ptr<NotificationAndSoundManager> manager;
};

}  // namespace kaplo::test
