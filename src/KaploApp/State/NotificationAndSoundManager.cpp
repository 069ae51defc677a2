/*
 * Maps badge modes and sound choices to their texts, and passes new mail, badge counts and sounds
 * on to three desktop back ends. A sound name is parsed to an enum value, which picks a table row
 * whose theme event goes to the sound player. A posted mail carries its message identifier out,
 * and a click brings it back through a signal to the callback set by the application. The back
 * ends are used without a null check, so all three have to be supplied at construction.
 */
#include "State/NotificationAndSoundManager.h"

#include "State/DesktopServices.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <array>
#include <utility>

namespace kaplo {

// The stored form, so it stays untranslated, unlike title(). Preferences::read sends the default
// mode's text through fromString, which therefore has to accept these texts.
QString toString(DockBadgeMode mode)
{
    switch (mode) {
    case DockBadgeMode::off:
        return QStringLiteral("off");
    case DockBadgeMode::receptionOnly:
        return QStringLiteral("reception");
    case DockBadgeMode::actionRequiredOnly:
        return QStringLiteral("action_required");
    case DockBadgeMode::receptionAndAction:
        return QStringLiteral("both");
    }
    // The switch has no default label, so the compiler can warn when a new mode lacks a case. A
    // mode cast from an integer outside the enum would be undefined behaviour here.
    Q_UNREACHABLE();
}

// A free function has no tr(), so the context is spelled out as the class's qualified name, the
// one tr() uses in the members below.
QString title(DockBadgeMode mode)
{
    switch (mode) {
    case DockBadgeMode::off:
        //: the launcher badge shows no count
        return QCoreApplication::translate("kaplo::NotificationAndSoundManager", "Off");
    case DockBadgeMode::receptionOnly:
        return QCoreApplication::translate("kaplo::NotificationAndSoundManager", "Reception Count");
    case DockBadgeMode::actionRequiredOnly:
        return QCoreApplication::translate("kaplo::NotificationAndSoundManager", "Action Required Count");
    case DockBadgeMode::receptionAndAction:
        return QCoreApplication::translate(
            "kaplo::NotificationAndSoundManager", "Reception + Action Required");
    }
    Q_UNREACHABLE();
}

// Kept by hand: the compiler does not notice a mode missing from this list.
template <> QList<DockBadgeMode> allCases<DockBadgeMode>()
{
    return { DockBadgeMode::off, DockBadgeMode::receptionOnly, DockBadgeMode::actionRequiredOnly,
        DockBadgeMode::receptionAndAction };
}

namespace {

struct SoundEntry {
    SystemSoundChoice sound;
    QLatin1StringView name;
    // The closest event of the freedesktop sound theme; empty for silence.
    QLatin1StringView themeEvent;
};

// The one table from the sound names to the theme's events. "message-new-email" is not in the
// freedesktop theme itself; the lookup falls back to "message" there and finds richer themes' own.
constexpr std::array<SoundEntry, 10> soundTable { {
    { SystemSoundChoice::none, QLatin1StringView("None"), QLatin1StringView() },
    { SystemSoundChoice::glass, QLatin1StringView("Glass"), QLatin1StringView("message-new-email") },
    { SystemSoundChoice::hero, QLatin1StringView("Hero"), QLatin1StringView("complete") },
    { SystemSoundChoice::ping, QLatin1StringView("Ping"), QLatin1StringView("message-new-instant") },
    { SystemSoundChoice::pop, QLatin1StringView("Pop"), QLatin1StringView("audio-volume-change") },
    { SystemSoundChoice::purr, QLatin1StringView("Purr"), QLatin1StringView("device-added") },
    { SystemSoundChoice::submarine, QLatin1StringView("Submarine"), QLatin1StringView("service-login") },
    { SystemSoundChoice::tink, QLatin1StringView("Tink"), QLatin1StringView("bell") },
    { SystemSoundChoice::blow, QLatin1StringView("Blow"), QLatin1StringView("trash-empty") },
    { SystemSoundChoice::bottle, QLatin1StringView("Bottle"), QLatin1StringView("dialog-information") },
} };

// The enum value is the row index, so the table must keep the enum's order: glass is 1 and finds
// row 1, "Glass". A value past the last row throws from at(), but two swapped rows would just play
// the wrong sounds.
const SoundEntry& soundEntry(SystemSoundChoice sound)
{
    return soundTable.at(static_cast<size_t>(sound));
}

}  // namespace

QString toString(SystemSoundChoice sound)
{
    return soundEntry(sound).name;
}

// Built from the table, so a new row appears here without another edit.
template <> QList<SystemSoundChoice> allCases<SystemSoundChoice>()
{
    QList<SystemSoundChoice> sounds;
    for (const SoundEntry& entry : soundTable)
        sounds.append(entry.sound);
    return sounds;
}

std::optional<QString> soundThemeEvent(const QString& soundName)
{
    const std::optional<SystemSoundChoice> sound = fromString<SystemSoundChoice>(soundName);
    // The order of the tests matters, as `sound` may be dereferenced only when it holds a value.
    // "None" passes the first test and stops at the second, because its row has no event.
    if (!sound || soundEntry(*sound).themeEvent.isEmpty())
        return std::nullopt;
    return QString(soundEntry(*sound).themeEvent);
}

NotificationAndSoundManager::NotificationAndSoundManager(Backends backends, QObject* parent)
    : QObject(parent)
    , backends_(std::move(backends))
{
    // Uses the member, since the parameter has been moved from by now. Naming `this` as receiver
    // ends the connection when the manager is destroyed.
    connect(backends_.notifications.get(), &NotificationCenter::notificationClicked, this,
        &NotificationAndSoundManager::openClickedMessage);
}

NotificationAndSoundManager::~NotificationAndSoundManager() = default;

NotificationAndSoundManager& NotificationAndSoundManager::shared()
{
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    // Parented to the application so that it goes before the D-Bus connection it uses.
    static const QPointer<NotificationAndSoundManager> instance
        = new NotificationAndSoundManager(desktopBackends(), QCoreApplication::instance());
    // The application deletes the instance as its child, which clears the pointer, and the static
    // is not made again. Calls must therefore end before the application object is gone.
    Q_ASSERT(instance);
    return *instance;
}

NotificationAndSoundManager::Backends NotificationAndSoundManager::desktopBackends()
{
    return {
        std::make_unique<DesktopNotificationCenter>(QDBusConnection::sessionBus()),
        std::make_unique<UnityLauncherBadge>(QDBusConnection::sessionBus()),
        std::make_unique<CanberraSoundPlayer>(),
    };
}

void NotificationAndSoundManager::requestPermissionIfNeeded()
{
    if (backends_.notifications->isAvailable())
        backends_.notifications->requestPermission();
}

void NotificationAndSoundManager::postNewMailNotification(const QString& messageID, const QString& sender,
    const QString& subject, const QString& snippet, qint64 additionalCount, const QString& soundName)
{
    // Comes before the availability check, so new mail is heard even when no notification can be
    // shown.
    playSound(soundName);
    if (!backends_.notifications->isAvailable())
        return;
    NewMailNotification notification;
    notification.requestID = QStringLiteral("fennowick.mail.") + messageID;
    notification.messageID = messageID;
    // The count excludes the message itself: "Support" with 2 gives "Support (+2 more)", with 0 or
    // less just "Support". Both values go into one arg() call, so a "%2" inside a sender's name is
    // not taken for the placeholder.
    notification.title
        = additionalCount >= 1 ? tr("%1 (+%2 more)").arg(sender, QString::number(additionalCount)) : sender;
    notification.subtitle = subject.isEmpty() ? tr("(No Subject)") : subject;
    notification.snippet = snippet;
    backends_.notifications->post(notification);
}

void NotificationAndSoundManager::updateDockBadge(qint64 count)
{
    // No DockBadgeMode is consulted here; the caller has to pass the count that fits the mode.
    backends_.badge->setCount(count);
}

void NotificationAndSoundManager::playSound(const QString& soundName)
{
    if (const std::optional<QString> event = soundThemeEvent(soundName))
        backends_.sounds->playThemeEvent(*event);
}

void NotificationAndSoundManager::openClickedMessage(const QVariantMap& userInfo)
{
    const QVariant messageID = userInfo.value(QStringLiteral("messageID"));
    // A missing key yields an invalid variant and fails the type test, as does a number, which is
    // not converted. The callback is tested because calling an empty std::function throws.
    if (messageID.typeId() == QMetaType::QString && onOpenMessageID)
        onOpenMessageID(messageID.toString());
}

}  // namespace kaplo
