// The dice catalogue as the whole run asks it: which dice exist, their templates and the shard arithmetic of their
// tables. The catalogue itself is game/dice's AvailableDice; rewards, quests and the inventory only know this face.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/data/dice_progression.h"
#include "platform/core/promise.h"

namespace kestrel::io {
class IResourceManager;
}

namespace Harrowdel {

class IDiceView;

class IAvailableDice {
  public:
    virtual ~IAvailableDice() = default;
    // Resolved once the catalogue is usable; queries before it see an empty catalogue.
    virtual plat::Ref<plat::Promise<>> Ready() const = 0;
    virtual int GetMaxEvo(const IDiceView& dice) const = 0;
    // The catalogue list in designer order; the sister die joins it once unlocked.
    virtual const std::vector<DiceHandle>& DiceHandles() const = 0;
    virtual const DiceHandle& CommonDiceHandle() const = 0;
    virtual const DiceHandle& GachaDiceHandle() const = 0;
    virtual const DiceHandle& TutorialDiceHandle() const = 0;
    virtual const DiceHandle& ZadozevaDiceHandle() const = 0;
    // Adds the sister die to the catalogue list once the player reached it or owns it.
    virtual void RefreshExcludedDice() = 0;
    // The handle of that name (the special handles too), or null.
    virtual const DiceHandle* Find(const std::string& name) const = 0;
    // Loads a template with the parts asked for and resolves with its die view.
    virtual plat::Ref<plat::Promise<plat::Ref<IDiceView>>> LoadDiceHandle(kestrel::io::IResourceManager& resources,
                                                                          const DiceHandle& handle,
                                                                          bool loadSkillResources, bool loadInfoLayer,
                                                                          bool loadProperties, bool loadThumbnail,
                                                                          bool async) = 0;
    // A fresh map with a list for every element, each sorted by resource name.
    virtual std::map<ElementType, std::vector<const DiceHandle*>> DiceByElement() const = 0;
    // Whether some catalogue die is still missing from the given records.
    virtual bool HasLocked(const std::vector<std::shared_ptr<Dice>>& dice) const = 0;
    virtual void GetDice(std::vector<const DiceHandle*>& result,
                         const std::function<bool(const DiceHandle&)>& condition) const = 0;
    // The shard arithmetic of a die's own tables; never below 0.
    virtual int ShardsToMaxEvo(const std::string& diceName, int currentEvo, int shards) const = 0;
    virtual int ShardsToMaxLevel(const std::string& diceName, int currentLevel, int shards) const = 0;
    // The shards still needed to max the die's level and evolution, less those held.
    virtual int ShardsToMaxAll(const std::string& diceName, int level, int evolution, int shards) const = 0;
    virtual int CostOfEvo(const std::string& diceName, int evo) const = 0;
    // The evolution at which the catalogue's die of that name is first granted; 0 for a name it does not hold.
    virtual int StartEvolution(const std::string&) const { return 0; }
    virtual int ShardsToNextEvo(const std::string& diceName, int nextEvo, int shards) const = 0;
    virtual int ShardsToSummon(const std::string& diceName, int shards) const = 0;
    // Evolution 1 to 5 of the die's table, else null.
    virtual const IDiceEvolution* GetDiceEvolution(const std::string& diceName, int evo) const = 0;
    virtual ElementType Element(const std::string& diceName) const = 0;
    // The dice feature's default tables.
    virtual const IDiceProgression* Progression() const = 0;
    virtual int TotalDiceCount() const = 0;
};

class IAvailableDiceLoader {
  public:
    virtual ~IAvailableDiceLoader() = default;
    // Loads the templates a scene shows: a level passes its team (the common die joins a team of five or fewer),
    // the map passes none and gets every thumbnail.
    virtual plat::Ref<plat::Promise<>> Load(kestrel::io::IResourceManager& resources,
                                            const std::vector<std::shared_ptr<Dice>>* diceInUse) = 0;
};

}  // namespace Harrowdel
