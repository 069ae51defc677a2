#include "State/MailStore.h"

namespace kaplo {

void MailStore::triggerCelebration(CelebrationKind kind, const QString& title, const QString& subtitle)
{
    if (enableActionSounds_) {
        const bool clearedSomething
            = kind == CelebrationKind::deskClear || kind == CelebrationKind::receptionClear;
        desktop_.playSound(clearedSomething ? celebrationSoundName_ : actionSoundName_);
    }
    if (!enableCelebrationAnimations_)
        return;
    // A new banner replaces the one on screen and restarts the time, so an old timer never hides it.
    setActiveCelebration(CelebrationBanner { QUuid::createUuid(), kind, title, subtitle });
    celebrationTimer_.start();
}

void MailStore::previewSound(const QString& soundName)
{
    desktop_.playSound(soundName);
}

}  // namespace kaplo
