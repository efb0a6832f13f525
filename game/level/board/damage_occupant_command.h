// What a hit on an occupant comes to once its frame has shown it: a hurt reaction, or a death played along its
// effect's timeline (loot at the loot event, leaving the grid and replacements at the detach event, destruction at
// the end), a collection, or a replacement.
#pragma once

#include <memory>
#include <vector>

#include "framework/util/random.h"
#include "game/data/tile_occupant_settings.h"
#include "game/effects/effector.h"
#include "game/level/core/battle_rules.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/level_ender.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/loot.h"
#include "game/level/core/monster_skill.h"
#include "game/level/core/occupant_creator.h"
#include "platform/core/ordered_map.h"
#include "platform/inject/command_binder.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class DamageOccupantCommand : public plat::Command {
  public:
    using Coordinate = kestrel::geom::Coordinate;

    // One occupant to create in place of the dead one.
    struct ReplacementEntry {
        plat::Ref<ITileOccupantSettings> settings;
        // When set, health, armour and a countdown above 0 are given to the new occupant.
        bool overrideState = false;
        int health = 0;
        int armor = 0;
        int skillCountdown = 0;
    };
    // Anchor cell to entry, created in the order the entries were planned.
    using Replacements = plat::OrderedMap<Coordinate, ReplacementEntry>;

    plat::Inject<IGameRecorder> gameRecorder;
    plat::Inject<IBattleRules> battleRules;
    plat::Inject<IGridController> gridController;
    plat::Inject<MonsterSkillExecutorProvider> monsterSkillProvider;
    plat::Inject<OccupantDestroyedSignal> occupantDestroyed;
    plat::Inject<OccupantCreatedSignal> occupantCreated;
    // Optional: a level without loot settings has no looter, and its deaths drop nothing.
    plat::InjectOptional<ILooter> looter;
    plat::Inject<TreasureSignal> treasureSignal;
    plat::Inject<IOccupantCreator> occupantCreator;
    plat::Inject<kestrel::util::IRandomizer> random;
    plat::Inject<ILevelEnder> levelEnder;

    void Execute(const DamagePayloadPtr& damage);

    // Plans the occupants that replace o, by its replacer or its replace group.
    void GetReplacements(const plat::Ref<ITileOccupantView>& occupant, Replacements& result);
    // Whether the transformation's footprint fits at the cell inside what is left of o's footprint.
    bool Fits(const plat::Ref<ITileOccupantView>& occupant, Coordinate coordinate, const IItemTransformation& trans,
              const std::vector<Coordinate>& removedArea) const;

  private:
    std::vector<plat::Ref<ITileOccupantView>> ReplaceOccupant(const Replacements& replacements);
    void DestroyFrame(const plat::Ref<ITileOccupantView>& occupant);
    void Detach(const plat::Ref<ITileOccupantView>& occupant, const Replacements* replacements);
    void Destroy(const plat::Ref<ITileOccupantView>& occupant);

    DamagePayloadPtr damage_;
    std::shared_ptr<Replacements> replacements_;
    std::vector<plat::Ref<LootCallback>> loot_;
};

}  // namespace Harrowdel
