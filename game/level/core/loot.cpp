/*
 * Fixes a drop's kind and amount once, at construction, and leaves crediting and showing it to the
 * collector. The collector receives the drop itself and reads the details from it, so they are
 * stored before each call.
 */
#include "game/level/core/loot.h"

#include <cmath>

#include "framework/util/random.h"

namespace Harrowdel {

LootCallback::LootCallback(glm::vec3 startLoc, const IHasLoot& entry, plat::Ref<ILootCollector> collector, bool grid,
                           float multiplier)
    : LootCallback(startLoc, entry, std::move(collector), grid, multiplier, kestrel::util::PlayRandom()) {}

LootCallback::LootCallback(glm::vec3 startLoc, const IHasLoot& entry, plat::Ref<ILootCollector> collector, bool grid,
                           float multiplier, kestrel::util::RandomSource& draws)
    : startLoc(startLoc), collector(std::move(collector)), grid(grid), multiplier(multiplier) {
    if (const auto* concrete = dynamic_cast<const HasLoot*>(&entry)) hasLoot = *concrete;
    hasLoot.SetMaxAmount(entry.MaxAmount());
    hasLoot.SetProbability(entry.Probability());
    plat::Ref<ILoot> kind = entry.GetLoot();
    // An empty kind fails this cast too and leaves the loot empty, with a factor of 1.
    if (auto* drawn = dynamic_cast<IDrawnLoot*>(kind.Get()))
        loot = drawn->Instance(draws);
    else
        loot = kind ? kind->Instance() : plat::Ref<ILoot>();
    // Drawn after the variant; swapping the two would change the results for the same sequence of
    // draws.
    float factor = loot ? loot->AmountMultiplier().RandomValue(draws) : 1.0f;
    // A factor of 0.5 with a maximum of 5 gives 2.5, so 3; a factor of 0 still gives 1. The
    // multiplier is not applied here.
    amount = std::max(static_cast<int>(std::ceil(factor * static_cast<float>(entry.MaxAmount()))), 1);
    source = grid ? ResourceSource::LOOT : ResourceSource::LEVELREWARD;
}

// Without a collector this stays false.
bool LootCallback::Collected() const {
    return collector && collector->Done();
}

void LootCallback::Collect(plat::Ref<plat::GameObject> parent) {
    numberParent = std::move(parent);
    if (collector) collector->Collect(plat::Ref<LootCallback>(this), true);
}

void LootCallback::Visualize(plat::Ref<plat::GameObject> parent, glm::vec3 startPosition) {
    numberParent = std::move(parent);
    if (collector) collector->Visualize(plat::Ref<LootCallback>(this), startPosition);
}

// Overwrites the amount, so repeated calls compound: 3 with a bonus of 1.5 becomes 5, then 8. The
// location is ignored and the earlier number parent stays.
void LootCallback::Recollect(glm::vec3, float bonus) {
    amount = static_cast<int>(std::ceil(bonus * static_cast<float>(amount)));
    source = ResourceSource::LEVELREWARDBONUS;
    if (collector) collector->Collect(plat::Ref<LootCallback>(this), true);
}

}  // namespace Harrowdel
