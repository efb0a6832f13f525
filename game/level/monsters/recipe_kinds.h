// What each kind of full recipe does to its holder: critical hits, destruction with a pulse to the neighbours,
// broken armour, stuns, silence, vulnerability, a switched-off skill counter, exposed critical areas, and the charge
// of a die's skill. Every kind brings its done test back to true on every path, so the recipe phase never waits
// forever.
#pragma once

#include <memory>
#include <vector>

#include "game/level/core/battle_rules.h"
#include "game/level/core/dice_container.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/grid_pulse.h"
#include "game/level/core/healer.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/monster_view.h"
#include "game/level/monsters/recipe_executor.h"
#include "game/level/monsters/recipes.h"

namespace Harrowdel {

// Plays the effect on the objects when there is one; none otherwise.
plat::Ref<IEffector> PlayOn(const plat::Ref<Effect>& effect, const GameObjects& objects);
plat::Ref<IEffector> PlayOn(const plat::Ref<Effect>& effect, const GameObjectRef& object);
// Runs the action once, when the effect reaches its return to start; also when it ends or is cancelled without
// one, and at once without an effect, so that a counter is switched off whatever the effect's make-up.
void AtReturnStart(const plat::Ref<IEffector>& effector, plat::Object* owner, std::function<void()> action);

template <class R>
class CriticalHitRecipeExecutor : public RecipeExecutor<IMonsterView, R> {
  public:
    plat::Inject<IGridController> gridController;
    plat::Inject<IFaceSettings> faceSettings;
    plat::Inject<IBattleRules> battleRules;

    bool CanActivate() const override {
        const auto& recipe = this->Recipe();
        const auto& monster = this->occupant;
        return !(recipe && recipe->ArmorOnly() && monster && monster->Armor() <= 0);
    }

    // The hit points of the current firing.
    int Damage() const { return damage; }

  protected:
    void DoOnStart() override;
    void DoRecipeFull() override;
    void DoRefresh() override;
    void DoDamage();

    int damage = 0;
};

class CriticalHitRecipeExecutorRaw : public CriticalHitRecipeExecutor<ICriticalHitRecipe> {};

class DisableSkillCriticalHitRecipeExecutor : public CriticalHitRecipeExecutor<IDisableSkillCriticalHitRecipe> {
  protected:
    void DoRecipeFull() override;

  private:
    // The hit and the counter each report here; the firing is done once both have.
    bool counterOff_ = true;
};

class DestroyRecipeExecutor : public RecipeExecutor<ITileOccupantView, IDestroyRecipe> {
  public:
    plat::Inject<IGridController> gridController;
    plat::Inject<IBattleRules> battleRules;
    plat::Inject<IGridPulse> gridPulse;

  protected:
    void DoRecipeFull() override;

  private:
    // One pulse to the neighbours: who was reached, who is still to leave the grid.
    struct AdjacentRun {
        int damage = 0;
        int affectedCount = 0;
        // The pairs the pulse listed when it started; its own list is emptied when the wave ends.
        std::size_t listed = 0;
        // Killed neighbours monstersBeingListened, with how many of their listed cells are still to be counted once
        // they detach.
        std::vector<std::pair<plat::Ref<IMonsterView>, int>> monstersBeingListened;
        bool finished = false;
    };

    void DealAdjacentDamage(const std::shared_ptr<AdjacentRun>& run);
    void OnPulse(const std::shared_ptr<AdjacentRun>& run, const plat::Ref<IMonsterView>& monster,
                 kestrel::geom::Coordinate cell);
    void OnNeighbourState(const plat::Ref<ITileOccupantView>& view, OccupantState from, OccupantState to);

    // Whether the destroyed occupant's own hit has played out: unknown until its outcome is in.
    bool OccupantSettled() const;

    std::shared_ptr<AdjacentRun> run_;
    std::shared_ptr<bool> killed_;
};

class ArmorRecipeExecutor : public ReusableRecipeExecutor<IMonsterView, IArmorRecipe> {
  protected:
    void DoOnStart() override;
    void OnRecipe() override;
    void OnRecipeRefresh() override {}
};

class StunRecipeExecutor : public ReusableRecipeExecutor<IMonsterView, IStunRecipe> {
  protected:
    void OnRecipe() override;
    void OnRecipeRefresh() override {}
};

class DisableSkillRecipeExecutor : public ReusableRecipeExecutor<ITileOccupantView, IDisableSkillRecipe> {
  protected:
    void OnRecipe() override;
    void OnRecipeRefresh() override {}
};

class TitanCritRecipeExecutor : public ReusableRecipeExecutor<IMonsterView, ITitanCritRecipe> {
  public:
    void OnPreRecipe() override;

  protected:
    void OnRecipe() override;
    void OnRecipeRefresh() override {}
};

class SilenceRecipeExecutor : public RecipeExecutor<ITileOccupantView, ISilenceRecipe> {
  public:
    plat::Inject<IGridController> gridController;

  protected:
    void DoRecipeFull() override;
};

class VulnerabilityRecipeExecutor : public RecipeExecutor<ITileOccupantView, IVulnerabilityRecipe> {
  public:
    plat::Inject<IFaceSettings> faceSettings;

    const plat::Ref<StrengthModifier>& Modifier() const { return modifier; }

  protected:
    void DoRecipeFull() override;
    void DoRefresh() override;

    plat::Ref<StrengthModifier> modifier;
};

class SkillChargeRecipeExecutor : public ReusableRecipeExecutor<ISkillChargeIndicator, ISkillChargeRecipe> {
  public:
    plat::Inject<LevelDiceViews> dice;
    plat::Inject<ISkillChargeIndicators> skills;

  protected:
    void OnRecipe() override;
    void OnRecipeRefresh() override {}
};

}  // namespace Harrowdel
