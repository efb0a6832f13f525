#include "game/level/phases/recipe_phase.h"

#include <algorithm>

#include "framework/backend/analytics/game_events.h"
#include "framework/core/log.h"
#include "game/data/occupant_effects.h"
#include "game/dice/dice_view.h"
#include "game/dice/face_settings.h"
#include "game/effects/effector.h"
#include "game/level/core/face_types.h"
#include "game/level/core/occupant_view.h"
#include "platform/core/reflect.h"
#include "platform/core/type_name.h"
#include "platform/scene/engine.h"

namespace Harrowdel {

PLAT_REGISTER(RecipePhase, Phase, recipePhaseSound, recipePhaseMatchSound, recipeFullEffect, unmatchDelay,
              fullRecipeDelay, recipeExecutionDelay, notMatchedDimDelay);

namespace {

// The occupant's recipe icons. TODO(views): every occupant view is an IHasRecipe once ITileOccupantView extends it.
plat::Ref<IHasRecipe> Holder(const plat::Ref<ITileOccupantView>& occupant) {
    return plat::Cast<IHasRecipe>(occupant);
}

bool IsFull(const plat::Ref<ITileOccupantView>& occupant) {
    plat::Ref<IHasRecipe> holder = Holder(occupant);
    return holder && holder->RecipeFull();
}

void IngredientsOf(const plat::Ref<ITileOccupantView>& occupant, std::vector<plat::Ref<IIngredient>>& result) {
    result.clear();
    if (plat::Ref<IHasRecipe> holder = Holder(occupant)) holder->GetIngredients(result);
}

}  // namespace

void RecipePhaseExecutor::MatchCollection::AddMatchedIngredient(const plat::Ref<ITileOccupantView>& occupant,
                                                                IngredientMatch match) {
    const int row = occupant->Location().y;
    if (previousRow_ == -1 || previousRow_ != row) matchedIngredients_.emplace_back();
    matchedIngredients_.back().push_back(std::move(match));
    previousRow_ = row;
}

bool RecipePhaseExecutor::Intercept() {
    if (!dice.Get()) return false;
    for (const auto& die : *dice.Get()) {
        if (!die || die->State() == DiceState::Cursed) continue;
        for (FaceType face : {FaceType::Star, FaceType::Lightning, FaceType::Spiral})
            if (die->Is(std::vector<FaceType>{face})) return true;
    }
    return false;
}

bool RecipePhaseExecutor::HasRecipeFilter(const plat::Ref<ITileOccupantView>& occupant) {
    plat::Ref<ITileOccupantSettings> settings = occupant->Settings();
    plat::Ref<IRecipeExecutor> active = occupant->ActiveRecipe();
    return Holder(occupant) && settings && settings->GetRecipe() && !occupant->RecipeBlocked() && !IsFull(occupant) &&
           !(active && active->Completed()) && gridController->IsVisible(occupant, false);
}

std::vector<plat::Ref<ITileOccupantView>> RecipePhaseExecutor::GetValidOccupants() {
    std::vector<plat::Ref<ITileOccupantView>> result;
    gridController->GetOccupants<ITileOccupantView>(
        result, [this](const plat::Ref<ITileOccupantView>& occupant) { return HasRecipeFilter(occupant); });
    return result;
}

RecipePhaseExecutor::MatchCollection RecipePhaseExecutor::MatchRecipe(
    const std::vector<plat::Ref<ITileOccupantView>>& occupants, bool setMatched) {
    MatchCollection matches;
    std::vector<plat::Ref<IIngredient>> ingredients;
    for (const auto& occupant : occupants) {
        std::vector<plat::Ref<IDiceView>> working = dice.Get() ? *dice.Get() : std::vector<plat::Ref<IDiceView>>{};
        std::erase_if(working,
                      [](const plat::Ref<IDiceView>& die) { return !die || die->State() == DiceState::Cursed; });
        IngredientsOf(occupant, ingredients);
        for (const auto& ingredient : ingredients) {
            if (!ingredient || ingredient->Matched()) continue;
            auto found = std::find_if(working.begin(), working.end(), [&](const plat::Ref<IDiceView>& die) {
                return die->Is(std::vector<FaceType>{ingredient->Type()});
            });
            if (found == working.end()) continue;
            plat::Ref<IDiceView> die = *found;
            ingredient->SetMatched(setMatched);
            working.erase(found);
            matches.AddDie(die);
            IngredientMatch match;
            plat::Ref<IFaceView> face = die->ResultFace();
            const IFaceVariant* variant = face ? face->Face() : nullptr;
            if (variant && plat::render::SpriteLibrary::Current())
                match.matchedSprite = plat::render::SpriteLibrary::Current()->Find(variant->RecipeFaceCollected());
            match.ingredient = ingredient;
            matches.AddMatchedIngredient(occupant, std::move(match));
        }
    }
    return matches;
}

plat::Routine RecipePhaseExecutor::ExecuteFullRecipes(plat::Ref<IRecipePhase> phase,
                                                      std::vector<plat::Ref<ITileOccupantView>> occupants) {
    std::vector<plat::Ref<IRecipeExecutor>> fullExecutors;
    auto started = std::make_shared<std::vector<plat::Ref<ITileOccupantView>>>();
    bool soundPlayed = false;
    for (const auto& occupant : occupants) {
        plat::Ref<IRecipeExecutor> executor = occupant->ActiveRecipe();
        if (!executor || !IsFull(occupant) || executor->Completed()) continue;
        executor->OnPreRecipe();
        fullExecutors.push_back(executor);
        executor->SetCompleted(true);
        plat::Ref<RecipeFullSignal> signal = recipeFull.Get();
        auto fire = [started, occupant, executor, signal] {
            started->push_back(occupant);
            plat::Ref<IRecipe> recipe = executor->RecipeBase();
            if (plat::Ref<Effect> effect = recipe ? recipe->RecipeFullOccupant() : nullptr)
                effect->Play(occupant->Effectee());
            plat::Ref<ITileOccupantSettings> settings = occupant->Settings();
            plat::Ref<OccupantEffects> effects = settings ? settings->Effects() : nullptr;
            if (plat::Ref<IEffect> effect = effects ? effects->RecipeActivationEffect() : nullptr)
                effect->Play(occupant->Effectee());
            executor->RecipeFull();
            signal->Dispatch(occupant, recipe);
        };
        if (plat::Ref<IEffect> effect = phase->RecipeFullEffect()) {
            effect->Play(Holder(occupant)->RecipeObjects())->Then(this, fire);
        } else {
            fire();
        }
        if (!soundPlayed) {
            soundPlayed = true;
            if (plat::Ref<IEffect> sound = phase->RecipePhaseMatchSound()) sound->Play();
        }
        if (phase->FullRecipeDelay() > 0.0f) co_await plat::WaitSeconds(phase->FullRecipeDelay());
    }
    // Only the recipes that fired are waited for: one completed meanwhile by another cause was never started here.
    const std::size_t expected = fullExecutors.size();
    const double start = plat::Engine::Current().Time().RealTime();
    bool errorSent = false;
    while (started->size() < expected ||
           std::any_of(fullExecutors.begin(), fullExecutors.end(), [](const auto& e) { return !e->Done(); })) {
        if (!errorSent && plat::Engine::Current().Time().RealTime() - start > 5.0) {
            std::string names;
            for (const auto& executor : fullExecutors)
                if (!executor->Done()) {
                    const IRecipeExecutor& value = *executor;
                    names += plat::TypeName(typeid(value)) + "/";
                }
            kestrel::debug::Log::Error(
                fmt::format("Recipe executors are probably stuck (started: {}, occupants: {}, executors: {})",
                            started->size(), occupants.size(), names));
            if (analytics)
                analytics->Get<ErrorEvent>()->Send(
                    "Level", std::to_string(started->size()) + "/" + std::to_string(occupants.size()) + names);
            errorSent = true;
        }
        co_await plat::NextFrame();
    }
    std::vector<plat::Ref<IIngredient>> ingredients;
    for (const auto& occupant : occupants) {
        IngredientsOf(occupant, ingredients);
        for (const auto& ingredient : ingredients)
            if (ingredient) ingredient->SetSizzle(false);
    }
}

plat::Routine RecipePhaseExecutor::UnmatchIngredients(plat::Ref<IRecipePhase> phase,
                                                      std::vector<plat::Ref<ITileOccupantView>> occupants,
                                                      std::shared_ptr<UnmatchedSprites> unmatchedSprites) {
    for (const auto& occupant : occupants) {
        if (!occupant || IsFull(occupant)) continue;
        std::vector<plat::Ref<IIngredient>> ingredients;
        IngredientsOf(occupant, ingredients);
        for (const auto& ingredient : ingredients) {
            if (!ingredient || !ingredient->Matched()) continue;
            ingredient->SetMatched(false);
            if (plat::Ref<IEffect> effect = ingredient->UnmatchEffect())
                effect->Play(GameObjectRef(&ingredient->GameObject()));
            if (phase->UnmatchDelay() > 0.0f) co_await plat::WaitSeconds(phase->UnmatchDelay());
            auto found = unmatchedSprites->find(ingredient.Peek());
            ingredient->SetRecipeSprite(found != unmatchedSprites->end() ? found->second : plat::render::SpriteRef());
        }
    }
}

plat::Routine RecipePhaseExecutor::DoStart(plat::Ref<IRecipePhase> phase) {
    const plat::Ref<IDamageContext> saved = gameRecorder->DamageContext();
    gameRecorder->SetDamageContext(damageContext_);
    std::vector<plat::Ref<ITileOccupantView>> occupants = GetValidOccupants();
    MatchCollection matches = MatchRecipe(occupants, true);
    auto unmatchedSprites = std::make_shared<UnmatchedSprites>();
    std::vector<std::pair<plat::Ref<IDiceView>, DiceState>> states;
    for (const auto& die : matches.Dice()) states.emplace_back(die, die->State());
    for (const auto& row : matches.Ingredients())
        for (const auto& match : row) {
            (*unmatchedSprites)[match.ingredient.Peek()] = match.ingredient->RecipeSprite();
            if (match.matchedSprite.sprite) match.ingredient->SetRecipeSprite(match.matchedSprite);
        }
    std::vector<plat::Ref<ITileOccupantView>> full;
    for (const auto& occupant : occupants)
        if (IsFull(occupant)) full.push_back(occupant);
    co_await ExecuteFullRecipes(phase, full);
    co_await UnmatchIngredients(phase, occupants, unmatchedSprites);
    for (const auto& [die, state] : states) die->SetState(state);
    gameRecorder->SetDamageContext(saved);
}

}  // namespace Harrowdel
