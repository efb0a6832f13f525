/*
 * Registers the loot and reward records for reflection, looks up a reward multiplier by resource,
 * and rolls whether a loot entry drops.
 */
#include "game/data/level_values.h"

#include "framework/util/random.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_ENUM(ResourceType, Gold, Diamond);
PLAT_RECORD(RewardModifiers, gold, diamonds, wyrdlots, energy, shards, experience, questExperience);
PLAT_RECORD(HasLoot, loot, probability, maxAmount);
PLAT_REGISTER(OccupantLoot, plat::Object, loots);

float RewardModifiers::GetMultiplierFor(ResourceType type) const {
    switch (type) {
        case ResourceType::Gold:
            return gold;
        case ResourceType::Diamond:
            return diamonds;
    }
    return 1.0f;
}

plat::Ref<ILoot> HasLoot::TryLoot() const {
    // The bound is inclusive, so probability 1 passes on any draw; the result is still empty when
    // the entry holds no loot.
    float draw = kestrel::util::PlayRandom().Value();
    return draw <= probability ? GetLoot() : plat::Ref<ILoot>();
}

}  // namespace Harrowdel
