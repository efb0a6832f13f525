// Loot drops: the looter draws at most one of an occupant's entries when it dies (or a treasure opens at the level's
// end) and makes a pending drop, which the collector of its kind credits and shows.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "framework/util/random.h"
#include "game/data/executor.h"
#include "game/data/level_values.h"
#include "game/data/resources.h"
#include "game/player/inventory.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {

class ITileOccupantView;
class ILootCollector;

// A loot kind whose variant is drawn: from the drop's own draws when it has some.
class IDrawnLoot {
  public:
    virtual ~IDrawnLoot() = default;
    virtual plat::Ref<ILoot> Instance(kestrel::util::RandomSource& draws) = 0;
};

// One pending drop: what, how much before multipliers, where it starts and who credits it.
class LootCallback : public plat::Object {
  public:
    // The loot is the entry's concrete instance; the amount is its range's draw times the entry's maximum,
    // rounded up and at least 1.
    LootCallback(glm::vec3 startLoc, const IHasLoot& hasLoot, plat::Ref<ILootCollector> collector, bool grid,
                 float multiplier);
    // The same with the variant and the amount drawn from the given draws instead of the play generator.
    LootCallback(glm::vec3 startLoc, const IHasLoot& hasLoot, plat::Ref<ILootCollector> collector, bool grid,
                 float multiplier, kestrel::util::RandomSource& draws);

    float Multiplier() const { return multiplier; }
    const plat::Ref<ILootCollector>& Collector() const { return collector; }
    const plat::Ref<ILoot>& Loot() const { return loot; }
    const HasLoot& GetHasLoot() const { return hasLoot; }
    bool Grid() const { return grid; }
    ResourceSource Source() const { return source; }
    const plat::Ref<plat::GameObject>& NumberParent() const { return numberParent; }
    int Amount() const { return amount; }
    glm::vec3 StartLoc() const { return startLoc; }
    void SetStartLoc(glm::vec3 location) { startLoc = location; }
    // The collector has finished showing the drop.
    bool Collected() const;

    // Credits the drop and shows it flying from its start.
    void Collect(plat::Ref<plat::GameObject> numberParent = {});
    // Shows the drop from the position without crediting it.
    void Visualize(plat::Ref<plat::GameObject> numberParent, glm::vec3 startPosition);
    // The bonus collection: the amount times the multiplier, rounded up, credited again as a bonus.
    void Recollect(glm::vec3 location, float multiplier);

  private:
    glm::vec3 startLoc;
    plat::Ref<ILoot> loot;
    HasLoot hasLoot;
    plat::Ref<ILootCollector> collector;
    bool grid = false;
    float multiplier = 1.0f;
    int amount = 1;
    ResourceSource source = ResourceSource::LOOT;
    plat::Ref<plat::GameObject> numberParent;
};

class ILootCollector : public virtual IExecutor {
  public:
    // Shows the drop from the position without crediting it; nothing when the level refuses the loot.
    virtual void Visualize(const plat::Ref<LootCallback>& callback, glm::vec3 startPosition) = 0;
    // Credits the drop, shown when visualize; nothing when the level refuses the loot.
    virtual void Collect(const plat::Ref<LootCallback>& callback, bool visualize) = 0;
    virtual GameResources LootResources() = 0;
    // The last shown drop has finished its animation.
    virtual bool Done() const = 0;
};

class ILooter {
  public:
    virtual ~ILooter() = default;
    // At most one drop of the occupant, from its current position.
    virtual std::vector<plat::Ref<LootCallback>> Loot(const plat::Ref<ITileOccupantView>& occupant, bool grid) = 0;
    virtual std::vector<plat::Ref<LootCallback>> Loot(const plat::Ref<ITileOccupantView>& occupant,
                                                      glm::vec3 startLocation, bool grid) = 0;
    // A fresh collector for the entry's loot.
    virtual plat::Ref<ILootCollector> GetCollector(const IHasLoot& hasLoot) = 0;
};

using LootCollectorProvider = IExecutorProvider<ILootCollector, ILoot>;

}  // namespace Harrowdel
