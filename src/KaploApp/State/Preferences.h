#pragma once

#include "State/NotificationAndSoundManager.h"

#include <QString>

#include <memory>

class QSettings;

namespace kaplo {

// The keys of the settings the state object mirrors.
namespace preferenceKeys {
inline constexpr QLatin1StringView activeDeskID { "kaplo.activeDeskID" };
inline constexpr QLatin1StringView blockRemoteImages { "kaplo.blockRemoteImages" };
inline constexpr QLatin1StringView compactRows { "kaplo.compactRows" };
inline constexpr QLatin1StringView plainTextInFixedWidth { "kaplo.plainTextInFixedWidth" };
inline constexpr QLatin1StringView showsConversations { "kaplo.showsConversations" };
inline constexpr QLatin1StringView archiveOnServer { "kaplo.archiveOnServer" };
inline constexpr QLatin1StringView saveSentToIMAP { "kaplo.saveSentToIMAP" };
inline constexpr QLatin1StringView enableNotifications { "kaplo.enableNotifications" };
inline constexpr QLatin1StringView newMailSoundName { "kaplo.newMailSoundName" };
inline constexpr QLatin1StringView enableActionSounds { "kaplo.enableActionSounds" };
inline constexpr QLatin1StringView actionSoundName { "kaplo.actionSoundName" };
inline constexpr QLatin1StringView celebrationSoundName { "kaplo.celebrationSoundName" };
inline constexpr QLatin1StringView enableCelebrationAnimations { "kaplo.enableCelebrationAnimations" };
inline constexpr QLatin1StringView dockBadgeMode { "kaplo.dockBadgeMode" };
inline constexpr QLatin1StringView hasCompletedOnboarding { "kaplo.onboarding.completed" };
inline constexpr QLatin1StringView googleOAuthClientID { "kaplo.oauth.googleClientID" };
inline constexpr QLatin1StringView microsoftOAuthClientID { "kaplo.oauth.microsoftClientID" };
// Not mirrored: the team forms write the server address they last sent to, invite links read it.
inline constexpr QLatin1StringView teamLastServerURL { "kaplo.team.lastServerURL" };
// Not mirrored: each composer starts in the spelling language last picked in one.
inline constexpr QLatin1StringView spellingLanguage { "kaplo.composer.spellingLanguage" };
}  // namespace preferenceKeys

// The user's preference store: QSettings of the organisation "Fennowick".
[[nodiscard]] std::unique_ptr<QSettings> userSettings();

// The mirrored settings as the store held them at start, each with the value a missing key gives.
struct Preferences {
    QString activeDeskID { QStringLiteral("default") };
    bool blockRemoteImagesByDefault = true;
    bool compactRows = false;
    bool plainTextInFixedWidth = false;
    bool showsConversations = false;
    bool archiveOnServerWhenFiling = false;
    bool saveSentToIMAP = true;
    bool enableNotifications = true;
    QString newMailSoundName { QStringLiteral("Glass") };
    bool enableActionSounds = true;
    QString actionSoundName { QStringLiteral("Pop") };
    QString celebrationSoundName { QStringLiteral("Hero") };
    bool enableCelebrationAnimations = true;
    DockBadgeMode dockBadgeMode = DockBadgeMode::receptionAndAction;
    bool hasCompletedOnboarding = false;
    QString googleOAuthClientID {};
    QString microsoftOAuthClientID {};

    // Reads every key once, in the order above; writes nothing. A missing key or a value of the wrong
    // kind gives the default. QSettings hands a stored boolean back as the text "true" or "false", so
    // those two texts read as booleans: taking every text as "not a boolean, so true" would turn a
    // switched-off setting on again at the next start.
    [[nodiscard]] static Preferences read(const QSettings& settings);

    bool operator==(const Preferences&) const = default;
};

}  // namespace kaplo
