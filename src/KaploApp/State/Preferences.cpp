/*
 * Opens the preference store and copies it into a plain Preferences value. Each setting passes
 * through a reader that accepts only the expected kind of value and otherwise returns the default
 * from the struct's member initialisers. A rejected value stays in the store, and later changes
 * there do not reach a copy already read.
 */
#include "State/Preferences.h"

#include <QSettings>

namespace kaplo {

// Each call makes a new object owned by the caller. Objects opened under the same names share
// their changes within the process.
std::unique_ptr<QSettings> userSettings()
{
    return std::make_unique<QSettings>(QStringLiteral("Fennowick"), QStringLiteral("Fennowick"));
}

namespace {

// A missing key gives an invalid variant, so it takes the fallback like any other kind that is not
// text. A stored empty text counts as a value and is kept.
QString readText(const QSettings& settings, QLatin1StringView key, const QString& fallback)
{
    const QVariant value = settings.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : fallback;
}

bool readBool(const QSettings& settings, QLatin1StringView key, bool fallback)
{
    const QVariant value = settings.value(key);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        // The match is exact: "True" or "1" ends at the fallback.
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
    }
    return fallback;
}

}  // namespace

Preferences Preferences::read(const QSettings& settings)
{
    namespace keys = preferenceKeys;
    Preferences defaults;
    Preferences read;
    read.activeDeskID = readText(settings, keys::activeDeskID, defaults.activeDeskID);
    read.blockRemoteImagesByDefault
        = readBool(settings, keys::blockRemoteImages, defaults.blockRemoteImagesByDefault);
    read.compactRows = readBool(settings, keys::compactRows, defaults.compactRows);
    read.plainTextInFixedWidth
        = readBool(settings, keys::plainTextInFixedWidth, defaults.plainTextInFixedWidth);
    read.showsConversations = readBool(settings, keys::showsConversations, defaults.showsConversations);
    read.archiveOnServerWhenFiling
        = readBool(settings, keys::archiveOnServer, defaults.archiveOnServerWhenFiling);
    read.saveSentToIMAP = readBool(settings, keys::saveSentToIMAP, defaults.saveSentToIMAP);
    read.enableNotifications = readBool(settings, keys::enableNotifications, defaults.enableNotifications);
    // Sound names are not checked here. An unknown one is kept and later plays nothing, since
    // soundThemeEvent finds no event for it.
    read.newMailSoundName = readText(settings, keys::newMailSoundName, defaults.newMailSoundName);
    read.enableActionSounds = readBool(settings, keys::enableActionSounds, defaults.enableActionSounds);
    read.actionSoundName = readText(settings, keys::actionSoundName, defaults.actionSoundName);
    read.celebrationSoundName = readText(settings, keys::celebrationSoundName, defaults.celebrationSoundName);
    read.enableCelebrationAnimations
        = readBool(settings, keys::enableCelebrationAnimations, defaults.enableCelebrationAnimations);
    // Two fallbacks cover two cases. A missing key reads as the default's text, "both", which is
    // then parsed; a stored text that names no mode gets past readText and is caught by value_or.
    read.dockBadgeMode
        = fromString<DockBadgeMode>(readText(settings, keys::dockBadgeMode, toString(defaults.dockBadgeMode)))
              .value_or(defaults.dockBadgeMode);
    read.hasCompletedOnboarding
        = readBool(settings, keys::hasCompletedOnboarding, defaults.hasCompletedOnboarding);
    read.googleOAuthClientID = readText(settings, keys::googleOAuthClientID, defaults.googleOAuthClientID);
    read.microsoftOAuthClientID
        = readText(settings, keys::microsoftOAuthClientID, defaults.microsoftOAuthClientID);
    return read;
}

}  // namespace kaplo
