#include "State/MailStore.h"

#include "State/Preferences.h"

#include <QSettings>

// The mirrored settings: every assignment stores the value, announces a change, and writes the setting,
// an unchanged value included.

namespace kaplo {

void MailStore::writePreference(QLatin1StringView key, const QVariant& value)
{
    settings_->setValue(key, value);
}

void MailStore::setActiveDeskID(const QString& value)
{
    assign(activeDeskID_, value, &MailStore::activeDeskIDChanged);
    writePreference(preferenceKeys::activeDeskID, value);
}

void MailStore::setBlockRemoteImagesByDefault(bool value)
{
    assign(blockRemoteImagesByDefault_, value, &MailStore::blockRemoteImagesByDefaultChanged);
    writePreference(preferenceKeys::blockRemoteImages, value);
}

void MailStore::setCompactRows(bool value)
{
    assign(compactRows_, value, &MailStore::compactRowsChanged);
    writePreference(preferenceKeys::compactRows, value);
}

void MailStore::setPlainTextInFixedWidth(bool value)
{
    assign(plainTextInFixedWidth_, value, &MailStore::plainTextInFixedWidthChanged);
    writePreference(preferenceKeys::plainTextInFixedWidth, value);
}

void MailStore::setShowsConversations(bool value)
{
    assign(showsConversations_, value, &MailStore::showsConversationsChanged);
    writePreference(preferenceKeys::showsConversations, value);
    requestReload();
}

void MailStore::setArchiveOnServerWhenFiling(bool value)
{
    assign(archiveOnServerWhenFiling_, value, &MailStore::archiveOnServerWhenFilingChanged);
    writePreference(preferenceKeys::archiveOnServer, value);
}

void MailStore::setSaveSentToIMAP(bool value)
{
    assign(saveSentToIMAP_, value, &MailStore::saveSentToIMAPChanged);
    writePreference(preferenceKeys::saveSentToIMAP, value);
}

void MailStore::setEnableNotifications(bool value)
{
    assign(enableNotifications_, value, &MailStore::enableNotificationsChanged);
    writePreference(preferenceKeys::enableNotifications, value);
    if (value)
        desktop_.requestPermissionIfNeeded();
}

void MailStore::setNewMailSoundName(const QString& value)
{
    assign(newMailSoundName_, value, &MailStore::newMailSoundNameChanged);
    writePreference(preferenceKeys::newMailSoundName, value);
}

void MailStore::setEnableActionSounds(bool value)
{
    assign(enableActionSounds_, value, &MailStore::enableActionSoundsChanged);
    writePreference(preferenceKeys::enableActionSounds, value);
}

void MailStore::setActionSoundName(const QString& value)
{
    assign(actionSoundName_, value, &MailStore::actionSoundNameChanged);
    writePreference(preferenceKeys::actionSoundName, value);
}

void MailStore::setCelebrationSoundName(const QString& value)
{
    assign(celebrationSoundName_, value, &MailStore::celebrationSoundNameChanged);
    writePreference(preferenceKeys::celebrationSoundName, value);
}

void MailStore::setEnableCelebrationAnimations(bool value)
{
    assign(enableCelebrationAnimations_, value, &MailStore::enableCelebrationAnimationsChanged);
    writePreference(preferenceKeys::enableCelebrationAnimations, value);
}

void MailStore::setDockBadgeMode(DockBadgeMode value)
{
    assign(dockBadgeMode_, value, &MailStore::dockBadgeModeChanged);
    writePreference(preferenceKeys::dockBadgeMode, toString(value));
    refreshDockBadge();
}

void MailStore::setHasCompletedOnboarding(bool value)
{
    assign(hasCompletedOnboarding_, value, &MailStore::hasCompletedOnboardingChanged);
    writePreference(preferenceKeys::hasCompletedOnboarding, value);
}

void MailStore::setGoogleOAuthClientID(const QString& value)
{
    assign(googleOAuthClientID_, value, &MailStore::googleOAuthClientIDChanged);
    writePreference(preferenceKeys::googleOAuthClientID, value);
}

void MailStore::setMicrosoftOAuthClientID(const QString& value)
{
    assign(microsoftOAuthClientID_, value, &MailStore::microsoftOAuthClientIDChanged);
    writePreference(preferenceKeys::microsoftOAuthClientID, value);
}

void MailStore::refreshDockBadge()
{
    qint64 count = 0;
    switch (dockBadgeMode_) {
    case DockBadgeMode::off:
        break;
    case DockBadgeMode::receptionOnly:
        count = dashboard_.receptionCount;
        break;
    case DockBadgeMode::actionRequiredOnly:
        count = dashboard_.totalNeedsAction;
        break;
    case DockBadgeMode::receptionAndAction:
        count = dashboard_.receptionCount + dashboard_.totalNeedsAction;
        break;
    }
    desktop_.updateDockBadge(count);
}

}  // namespace kaplo
