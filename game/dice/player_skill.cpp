#include "game/dice/player_skill.h"

#include "framework/io/resource_manager.h"
#include "game/effects/effector.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_ENUM(SkillChargeType, Spirit, Magic, Luck);
PLAT_RECORD(PlayerSkillLevel, activateEffect, initialCharge, reduceFullCharge);
PLAT_REGISTER(PlayerSkill, plat::Object, charge, castEffectHandle, transientCastEffect, activateEffectHandle);

plat::Ref<Effect> PlayerSkill::CastEffect() const {
    if (castEffectHandle.IsEmpty()) return {};
    return plat::Ref<Effect>(castEffectHandle.Get());
}

plat::Ref<Effect> PlayerSkill::ActivateEffect() const {
    // Only a loaded handle answers: the level loads the skill's resources before it plays.
    if (!activateEffectHandle.IsLoaded()) return {};
    return plat::Ref<Effect>(activateEffectHandle.Get());
}

plat::Ref<IEffector> PlayerSkill::ActivateSkill(const plat::Ref<plat::GameObject>& sceneObject) {
    if (activateEffectHandle.IsEmpty()) return {};
    plat::Ref<Effect> effect = ActivateEffect();
    if (!effect) return {};
    return effect->Play(sceneObject);
}

bool PlayerSkill::CanCoActivate(const IPlayerSkill&) const {
    return true;
}

void PlayerSkill::LoadResources(kestrel::io::IResourceManager&) {
    // Effect assets load through their handles; a present handle is loaded once and then kept.
    if (!castEffectHandle.IsEmpty() && !castEffectHandle.IsLoaded()) castEffectHandle.Get();
    if (!activateEffectHandle.IsEmpty() && !activateEffectHandle.IsLoaded()) activateEffectHandle.Get();
}

}  // namespace Harrowdel
