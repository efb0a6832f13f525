#include "game/meta/core/main_menu.h"

#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(UnlockableFeature, kestrel::engine::EngineComponent, button, lockBadge, lockedText, opensScreen);
PLAT_REGISTER(HudNotification, kestrel::engine::EngineComponent, pulser, animationContainer);

void UnlockableFeature::SetUnlocked(bool unlocked, const ProgressRequirement& requirement) {
    unlocked_ = unlocked;
    if (button) button->SetInteractable(unlocked && opensScreen);
    if (lockBadge) lockBadge->SetActive(!unlocked);
    if (lockedText && !unlocked) {
        // A negative level never opens the entry: it shows the lock without a level.
        bool opens = requirement.level >= 0;
        if (plat::Transform* tag = lockedText->GameObject().Transform().Parent()) tag->GameObject().SetActive(opens);
        if (opens && Lang) lockedText->SetText(Lang->Level(requirement.level));
    }
    // Every unlock is told, a repeated one too; locking tells nothing.
    if (unlocked) unlockedEvent_.Dispatch();
}

void HudNotification::Notify(bool notify, int /*count*/) {
    notificationActive_ = notify;
    if (!animationContainer) return;
    animationContainer->SetActive(notify);
    if (notify) {
        pulser.Pulse(*animationContainer);
    } else {
        pulser.Cancel(*animationContainer);
    }
}

}  // namespace Harrowdel
