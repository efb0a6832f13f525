// Occupants made from their settings, their drawing order, and outlines on the board.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/io/resource_manager.h"
#include "game/data/in_game_settings.h"
#include "game/data/level_meta.h"
#include "game/data/tile_occupant_settings.h"
#include "game/level/core/battle_rules.h"
#include "game/level/core/fracture.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/grid_view.h"
#include "game/level/core/monster_skill.h"
#include "game/level/core/occupant_creator.h"
#include "game/level/core/occupant_mover.h"
#include "game/level/core/occupant_overrides.h"
#include "game/level/core/recipe.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class OccupantCreator : public plat::Object, public IOccupantCreator {
  public:
    // The uniform scale of an occupant that has a frame.
    static constexpr float Scale = 0.5f;

    plat::Inject<IBattleRules> battleRules;
    // Optional: without it frames break without shatter pieces.
    plat::InjectOptional<IFractureCreator> fractureCreator;
    plat::Inject<kestrel::io::IResourceManager> resourceManager;
    // Optional: without it occupants carry no recipes.
    plat::InjectOptional<IRecipeCreator> recipeCreator;
    plat::Inject<IGridController> gridController;
    plat::Inject<IOccupantSorter> sorter;
    plat::Inject<MonsterSkillExecutorProvider> monsterSkillProvider;
    plat::Inject<OccupantOverrideList> occupantOverrides;
    plat::Inject<OccupantReplaceGroupList> replaceGroups;

    plat::Ref<ITileOccupantView> Create(const TileOccupantSettingsHandle& handle, Coordinate coord) override;
    plat::Ref<ITileOccupantView> Create(const OccupantInformation& occupant) override;
    plat::Ref<ITileOccupantView> Create(const plat::Ref<ITileOccupantSettings>& settings, Coordinate coord) override;

    // Which override applies: a run override beats the placement's own view, which beats an episode override.
    static std::optional<OccupantOverride> GetOverrider(const ITileOccupantSettings& settings,
                                                        const OccupantInformation& placement,
                                                        const std::vector<OccupantOverride>& overrides);
    // The group an occupant of these settings turns into when it dies, or none.
    static std::optional<OccupantReplaceGroup> ChooseReplaceGroup(const ITileOccupantSettings& settings,
                                                                  const OccupantInformation& placement,
                                                                  const std::vector<OccupantReplaceGroup>& groups);

  protected:
    plat::Ref<ITileOccupantView> CreateView(const plat::Ref<ITileOccupantSettings>& settings,
                                            const OccupantInformation& placement);
    plat::Ref<ITileOccupantView> CreateOccupant(const plat::Ref<ITileOccupantSettings>& settings, Coordinate coord,
                                                const OccupantInformation& placement);
    void AddHealthBar(const plat::Ref<IMonsterView>& monster);
    void AddCounter(const plat::Ref<ITileOccupantView>& occupant);
    void EnableSkill(const plat::Ref<ITileOccupantView>& occupant);
};

// The meta scene has no grid: its creator makes nothing.
class MetaOccupantCreator : public plat::Object, public IOccupantCreator {
  public:
    plat::Ref<ITileOccupantView> Create(const TileOccupantSettingsHandle&, Coordinate) override { return {}; }
    plat::Ref<ITileOccupantView> Create(const OccupantInformation&) override { return {}; }
    plat::Ref<ITileOccupantView> Create(const plat::Ref<ITileOccupantSettings>&, Coordinate) override { return {}; }
};

class OccupantSorter : public plat::Object, public IOccupantSorter {
  public:
    void Return(const plat::Ref<ITileOccupantView>& occupant) override;
    void Sort(const plat::Ref<ITileOccupantView>& occupant, bool ignoreTops) override;
    void BringToFront(const plat::Ref<ITileOccupantView>& occupant) override;
    int MaxOrder() const override { return maxOrder_; }

    int OnTopOfTheWorld() const { return maxOrderMargin_ + maxOrderRenderer_ + 1; }

    // Shifts every renderer and sorting setter under the object by start; a kind seen first records its start.
    void SortObject(const ITileOccupantSettings* settings, plat::GameObject* object, int start, bool reorder,
                    bool ignoreTops);
    // Raises the highest frame order to that of the object's renderers.
    void Sniff(plat::GameObject* object);

  private:
    std::map<std::string, int> occupantOrder_;
    int maxOrder_ = 20;
    int maxOrderMargin_ = 0;
    int maxOrderRenderer_ = 20;
    // The parts that draw above every occupant; held weakly, as occupants really die.
    std::vector<plat::Ref<IOccupantOrder>> onTop_;
};

class Outliner : public plat::Object, public IOutliner {
  public:
    plat::Inject<IGridView> gridView;
    plat::Inject<IInGameSettings> inGameSettings;

    plat::Ref<IOutlineView> Outline(plat::Color color, bool highlighted) override;
    plat::Ref<IOutlineView> Outline(bool highlighted) override { return Outline(DefaultColor(), highlighted); }
    plat::Color DefaultColor() const override { return inGameSettings->DefaultTargetingColor(); }
};

}  // namespace Harrowdel
