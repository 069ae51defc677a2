#pragma once

#include "Models/JsonCoding.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace kaplo {

// What the launcher badge counts. Stored in the preferences as its text.
enum class DockBadgeMode {
    off,  // "off"
    receptionOnly,  // "reception"
    actionRequiredOnly,  // "action_required"
    receptionAndAction,  // "both"
};

[[nodiscard]] QString toString(DockBadgeMode mode);
[[nodiscard]] QString title(DockBadgeMode mode);
template <> QList<DockBadgeMode> allCases<DockBadgeMode>();

// The sounds the sound pickers offer; the text is the sound's name and its label. "None" is silence.
enum class SystemSoundChoice {
    none,  // "None"
    glass,  // "Glass"
    hero,  // "Hero"
    ping,  // "Ping"
    pop,  // "Pop"
    purr,  // "Purr"
    submarine,  // "Submarine"
    tink,  // "Tink"
    blow,  // "Blow"
    bottle,  // "Bottle"
};

[[nodiscard]] QString toString(SystemSoundChoice sound);
template <> QList<SystemSoundChoice> allCases<SystemSoundChoice>();
// The freedesktop sound theme's event that plays for a sound name, or none for "None", the empty name
// and a name that is not one of the ten.
[[nodiscard]] std::optional<QString> soundThemeEvent(const QString& soundName);

// A new-mail notification as handed to the desktop.
struct NewMailNotification {
    // "fennowick.mail." and the message identifier; posting one with the same identifier replaces it.
    QString requestID {};
    QString messageID {};
    // The sender, with " (+N more)" when more new messages came with it.
    QString title {};
    // The subject, or "(No Subject)".
    QString subtitle {};
    QString snippet {};

    bool operator==(const NewMailNotification&) const = default;
};

// The desktop's notification service. Used on the main thread.
class NotificationCenter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether notifications can be shown at all; checked before every use.
    [[nodiscard]] virtual bool isAvailable() = 0;
    // Asks for the right to show notifications with sounds and badges, where the desktop wants to be
    // asked; the answer is not reported.
    virtual void requestPermission() = 0;
    // Shows the notification at once; a failure goes unnoticed.
    virtual void post(const NewMailNotification& notification) = 0;

Q_SIGNALS:
    // The user clicked a notification; `userInfo` holds what was posted with it ("messageID").
    void notificationClicked(const QVariantMap& userInfo);
};

// The number on the application's launcher icon.
class LauncherBadge {
public:
    virtual ~LauncherBadge() = default;
    // Shows the count when it is at least 1, removes the badge otherwise.
    virtual void setCount(qint64 count) = 0;
};

// Plays the desktop sound theme's events without waiting for them to end.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // An event the theme lacks plays nothing and reports nothing.
    virtual void playThemeEvent(const QString& eventID) = 0;
};

// The one place that talks to the desktop's notifications, sounds and launcher badge. Main thread only.
// Nothing it does reports a failure: an unavailable notification service, an unknown sound and a badge
// nobody shows all pass silently.
class NotificationAndSoundManager : public QObject {
    Q_OBJECT
public:
    struct Backends {
        std::unique_ptr<NotificationCenter> notifications;
        std::unique_ptr<LauncherBadge> badge;
        std::unique_ptr<SoundPlayer> sounds;
    };

    explicit NotificationAndSoundManager(Backends backends, QObject* parent = nullptr);
    ~NotificationAndSoundManager() override;

    // The instance the application uses, over the session bus and libcanberra; made on first use.
    [[nodiscard]] static NotificationAndSoundManager& shared();
    // The desktop's own services: notifications and the badge on the session bus, sounds by libcanberra.
    [[nodiscard]] static Backends desktopBackends();

    // Called with the message identifier when the user clicks a new-mail notification.
    std::function<void(const QString& messageID)> onOpenMessageID;

    void requestPermissionIfNeeded();
    // Plays `soundName`, then shows the notification when the desktop can.
    void postNewMailNotification(const QString& messageID, const QString& sender, const QString& subject,
        const QString& snippet, qint64 additionalCount, const QString& soundName);
    void updateDockBadge(qint64 count);
    // Nothing for "None" or the empty name; otherwise the theme event of that sound, if any.
    void playSound(const QString& soundName);

private:
    void openClickedMessage(const QVariantMap& userInfo);

    Backends backends_;
};

}  // namespace kaplo
