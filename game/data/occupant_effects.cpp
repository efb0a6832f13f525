/*
 * Registers the effect assets and builds merged views of them. Combine() wraps the asset through
 * Shared(), then pairs it with the other record, which is consulted first on each read.
 */
#include "game/data/occupant_effects.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(OccupantEffects, plat::Object, replaceEffect, deathEffect, deathSupportEffect, frameDeathEffect,
              damageEffect, stopEffect, frameStopEffect, spawnEffect, recipeActivationEffect, recipeRefreshEffect,
              skillActivationEffect);
PLAT_REGISTER(ItemEffects, OccupantEffects, collectEffect);
PLAT_REGISTER(MonsterEffects, OccupantEffects, attackEffect, attackSupportEffect, attackFriendly);

std::shared_ptr<IOccupantEffects> OccupantEffects::Shared() {
    // The shared form keeps a Ref, so the asset stays readable while a merged record uses it.
    auto keep = std::make_shared<plat::Ref<OccupantEffects>>(this);
    // Aliasing constructor: the pointer is this asset, but what the last owner frees is the Ref in
    // keep, not the asset.
    return std::shared_ptr<IOccupantEffects>(keep, static_cast<IOccupantEffects*>(this));
}

std::shared_ptr<IOccupantEffects> OccupantEffects::Combine(std::shared_ptr<IOccupantEffects> other) {
    return std::make_shared<MergedOccupantEffects<IOccupantEffects>>(Shared(), std::move(other));
}

std::shared_ptr<IOccupantEffects> ItemEffects::Combine(std::shared_ptr<IOccupantEffects> other) {
    auto self = std::dynamic_pointer_cast<IItemEffects>(Shared());
    // Gives null when other is null or has no item interface; the pair then answers from self
    // alone.
    auto items = std::dynamic_pointer_cast<IItemEffects>(other);
    return std::make_shared<MergedItemEffects>(std::move(self), std::move(items));
}

}  // namespace Harrowdel
