// Rolled faces fill the ingredients of the occupants' recipes, and full recipes fire.
#pragma once

#include <cstdint>
#include <string>

#include <map>
#include <memory>
#include <vector>

#include "framework/backend/analytics/analytics.h"
#include "framework/engine/engine_services.h"
#include "game/level/core/dice_container.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/core/recipe.h"
#include "game/level/core/recipe_display.h"
#include "game/level/core/targeting.h"
#include "game/level/phases/phase_asset.h"
#include "platform/render/sprite_library.h"

namespace Harrowdel {

class RecipePhase : public Phase, public virtual IRecipePhase {
  public:
    EffectHandle recipePhaseSound;
    EffectHandle recipePhaseMatchSound;
    EffectHandle recipeFullEffect;
    float unmatchDelay = 0.0f;
    float fullRecipeDelay = 0.0f;
    float recipeExecutionDelay = 0.0f;
    float notMatchedDimDelay = 0.0f;

    float UnmatchDelay() const override { return unmatchDelay; }
    float FullRecipeDelay() const override { return fullRecipeDelay; }
    plat::Ref<IEffect> RecipeFullEffect() const override { return RefOf(recipeFullEffect); }
    plat::Ref<IEffect> RecipePhaseSound() const override { return RefOf(recipePhaseSound); }
    plat::Ref<IEffect> RecipePhaseMatchSound() const override { return RefOf(recipePhaseMatchSound); }
    float RecipeExecutionDelay() const override { return recipeExecutionDelay; }
    float NotMatchedDimDelay() const override { return notMatchedDimDelay; }
};

// Matches the rolled faces against the ingredients of the visible occupants' recipes, fires the full ones and takes
// the partial matches back.
class RecipePhaseExecutor : public PhaseExecutor<IRecipePhase> {
  public:
    // The sprite an ingredient shows once matched, and the ingredient.
    struct IngredientMatch {
        plat::render::SpriteRef matchedSprite;
        plat::Ref<IIngredient> ingredient;
        bool skill = false;
        plat::Ref<IHasRecipe> hasRecipe;
        std::vector<FaceType> matchingFaces;

        void AddMatchingFace(FaceType face) {
            if (std::find(matchingFaces.begin(), matchingFaces.end(), face) == matchingFaces.end())
                matchingFaces.push_back(face);
        }
    };

    // The plain run's matches, grouped by grid row, front row first.
    class MatchCollection {
      public:
        const std::vector<plat::Ref<IDiceView>>& Dice() const { return dice_; }
        const std::vector<std::vector<IngredientMatch>>& Ingredients() const { return matchedIngredients_; }
        void AddDie(plat::Ref<IDiceView> die) { dice_.push_back(std::move(die)); }
        void AddMatchedIngredient(const plat::Ref<ITileOccupantView>& occupant, IngredientMatch match);

      private:
        std::vector<plat::Ref<IDiceView>> dice_;
        std::vector<std::vector<IngredientMatch>> matchedIngredients_;
        int previousRow_ = -1;
    };

    using UnmatchedSprites = std::map<const IIngredient*, plat::render::SpriteRef>;

    plat::Inject<IGameRecorder> gameRecorder;
    plat::Inject<LevelDiceViews> dice;
    plat::Inject<IGridController> gridController;
    plat::Inject<RecipeFullSignal> recipeFull;
    plat::InjectOptional<kestrel::analytics::IAnalytics> analytics;

    bool Intercept() override;
    bool HasRecipeFilter(const plat::Ref<ITileOccupantView>& occupant);
    std::vector<plat::Ref<ITileOccupantView>> GetValidOccupants();
    MatchCollection MatchRecipe(const std::vector<plat::Ref<ITileOccupantView>>& occupants, bool setMatched);

  protected:
    plat::Routine DoStart(plat::Ref<IRecipePhase> phase) override;
    plat::Routine ExecuteFullRecipes(plat::Ref<IRecipePhase> phase,
                                     std::vector<plat::Ref<ITileOccupantView>> occupants);
    plat::Routine UnmatchIngredients(plat::Ref<IRecipePhase> phase, std::vector<plat::Ref<ITileOccupantView>> occupants,
                                     std::shared_ptr<UnmatchedSprites> unmatchedSprites);

    plat::Ref<IDamageContext> damageContext_ = plat::New<DamageContext>(true);
};

// The level's run of the recipe phase: the dice are first assigned to ingredients without showing anything, then a
// wave rises over the board and matches each assigned ingredient as it passes it, feeding the skill charge
// indicators on the way; partly filled recipes are taken back and full ones fire.
class RecipePhaseWaveExecutor : public RecipePhaseExecutor {
  public:
    // The assigned matches of each die, in the order of the dice's first match.
    using Matches = std::vector<std::pair<plat::Ref<IDiceView>, std::vector<IngredientMatch>>>;

    // Without a wave view the whole board is reached at once.
    plat::InjectOptional<IRecipeWave> recipeWave;
    plat::Inject<kestrel::engine::ITime> time;
    plat::InjectOptional<ISkillChargeIndicators> skillCharges;
    plat::InjectOptional<ITargeting> targeting;
    plat::Inject<RecipeExecutorProvider> recipeExecutorProvider;

    // Fills the reused assignment; skillMatches tells whether some charge indicator got a die.
    const Matches& FindMatches(const std::vector<plat::Ref<ITileOccupantView>>& occupants, bool& skillMatches);

  protected:
    plat::Routine DoStart(plat::Ref<IRecipePhase> phase) override;
    plat::Routine MoveWave(std::shared_ptr<Matches> matches, std::shared_ptr<UnmatchedSprites> unmatchedSprites,
                           const plat::KeyedCurve* waveMovement);

  private:
    // Matches the ingredient as the wave reaches it, firing an indicator's charge recipe at once.
    void MatchIngredient(const IngredientMatch& match, UnmatchedSprites& unmatchedSprites);
    std::vector<plat::Ref<IDiceView>> LevelDice() const;

    Matches tempMatches_;
};

}  // namespace Harrowdel
