/*
 * Spends the faces shown by the dice on the recipe icons of the occupants, runs the recipes this
 * completes and takes back the matches of those left incomplete. RecipePhaseExecutor matches
 * everything at once. RecipePhaseWaveExecutor first plans the matches per die, then carries each
 * out as a moving wave reaches its icon, and also feeds the skill charge indicators. Both choose
 * occupants with GetValidOccupants and finish through ExecuteFullRecipes and UnmatchIngredients,
 * and both swap in their own damage context for the length of the run. The sprites replaced by
 * matching are kept by icon, so that unmatching can restore them.
 */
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

// The occupant's recipe icons: every occupant view holds its own.
plat::Ref<IHasRecipe> Holder(const plat::Ref<ITileOccupantView>& occupant) {
    return occupant ? plat::Ref<IHasRecipe>(occupant) : plat::Ref<IHasRecipe>();
}

// An empty occupant counts as not full.
bool IsFull(const plat::Ref<ITileOccupantView>& occupant) {
    plat::Ref<IHasRecipe> holder = Holder(occupant);
    return holder && holder->RecipeFull();
}

void IngredientsOf(const plat::Ref<ITileOccupantView>& occupant, std::vector<plat::Ref<IIngredient>>& result) {
    // Callers reuse one vector for many occupants; without the clear, the icons of the previous
    // one would be handled again.
    result.clear();
    if (plat::Ref<IHasRecipe> holder = Holder(occupant)) holder->GetIngredients(result);
}

}  // namespace

// Groups matches by grid row, comparing only with the row before. Occupants in rows 2, 2, 3, 2
// give three lists of two, one and one matches, so a row stays together only if its occupants
// arrive one after another. The -1 start value makes the first call open a list, which back()
// relies on.
void RecipePhaseExecutor::MatchCollection::AddMatchedIngredient(const plat::Ref<ITileOccupantView>& occupant,
                                                                IngredientMatch match) {
    const int row = occupant->Location().y;
    if (previousRow_ == -1 || previousRow_ != row) matchedIngredients_.emplace_back();
    matchedIngredients_.back().push_back(std::move(match));
    previousRow_ = row;
}

// The phase is worth running as soon as one die that is not cursed shows any of the three faces.
// Whether an occupant needs that face is not looked at, so a run may find nothing to match.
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
    // Full and completed recipes are left out so that they are not matched or run a second time.
    // An occupant with no active recipe executor still passes here; ExecuteFullRecipes skips it
    // later. The occupant itself must not be empty, as it is dereferenced above.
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
        // Every occupant starts with a fresh copy of the dice, so one die can serve many occupants
        // but only one icon of each. With dice Star and Spiral, two occupants that need a Star
        // both match the first die, while one occupant that needs two Stars matches just one icon.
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
            // Copied out before the erase below, which invalidates the iterator.
            plat::Ref<IDiceView> die = *found;
            // With setMatched false the matches are collected but the icons stay unmatched.
            ingredient->SetMatched(setMatched);
            working.erase(found);
            matches.AddDie(die);
            IngredientMatch match;
            plat::Ref<IFaceView> face = die->ResultFace();
            const IFaceVariant* variant = face ? face->Face() : nullptr;
            // Without a face variant or a sprite library the sprite stays empty. The match still
            // counts, and DoStart then leaves the icon's picture alone.
            if (variant && plat::render::SpriteLibrary::Current())
                match.matchedSprite = plat::render::SpriteLibrary::Current()->Find(variant->RecipeFaceCollected());
            match.ingredient = ingredient;
            matches.AddMatchedIngredient(occupant, std::move(match));
        }
    }
    return matches;
}

// Works in two stages: it starts each full recipe in turn, perhaps with a delay between them, then
// waits until all of those have started and are done. The start may come later, from the end of
// the full-recipe effect, so the list of started occupants is held by a shared_ptr that the
// callbacks own as well.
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
        // Marked before the effect plays, not when the recipe fires. HasRecipeFilter and the test
        // above both read this mark, so the recipe cannot be picked up again while its effect is
        // still running.
        executor->SetCompleted(true);
        plat::Ref<RecipeFullSignal> signal = recipeFull.Get();
        // Everything is captured by value, because the callback may run after the loop has moved
        // on to another occupant.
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
            // Holder cannot be empty here, since IsFull has already found one for this occupant.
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
    const plat::Time& time = plat::Engine::Current().Time();
    // The seconds the game ran, whatever its speed: a frame's unscaled length, which the clock caps, so that a
    // stretch in which the game did not run at all (put away, or frozen by the device) counts as one short frame.
    // While the game is held (a server wait covers it) nothing can move the recipes on, so that time does not count
    // towards calling them stuck either.
    float waited = 0.0f;
    bool errorSent = false;
    // Both tests are needed: the count covers callbacks still waiting for their effect, and Done
    // covers recipes that have fired but not finished. With two recipes and one callback
    // outstanding, 1 is less than 2 and the wait goes on, whatever Done says.
    while (started->size() < expected ||
           std::any_of(fullExecutors.begin(), fullExecutors.end(), [](const auto& e) { return !e->Done(); })) {
        if (!time.Held()) waited += time.UnscaledDeltaTime();
        // Reported once, after more than five counted seconds. The loop does not give up then: the
        // phase still ends only when every recipe is done.
        if (!errorSent && waited > 5.0f) {
            std::string names;
            for (const auto& executor : fullExecutors)
                if (!executor->Done()) {
                    // Applied to a reference to a polymorphic object, typeid gives the actual
                    // class, so the message names the concrete executors that are not done.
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
    // Ends the sizzle that the wave executor switches on for full recipes. It covers every
    // occupant passed in, including those whose recipe was not started above.
    std::vector<plat::Ref<IIngredient>> ingredients;
    for (const auto& occupant : occupants) {
        IngredientsOf(occupant, ingredients);
        for (const auto& ingredient : ingredients)
            if (ingredient) ingredient->SetSizzle(false);
    }
}

// Takes back the matches of occupants whose recipe stayed incomplete. The delay applies to each
// icon, not each occupant: three matched icons at 0.1 seconds take 0.3 seconds in all. The icon is
// unmatched and its effect begun before the delay, and the old sprite returns after it.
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
            // The map is keyed by the icon's address. An icon with no saved sprite is given an
            // empty one, so whoever matches an icon must record its sprite first.
            auto found = unmatchedSprites->find(ingredient.Peek());
            ingredient->SetRecipeSprite(found != unmatchedSprites->end() ? found->second : plat::render::SpriteRef());
        }
    }
}

plat::Routine RecipePhaseExecutor::DoStart(plat::Ref<IRecipePhase> phase) {
    // Held until the last line of the routine, which puts it back, so that what the recipes cause
    // in between is recorded under this executor's context.
    const plat::Ref<IDamageContext> saved = gameRecorder->DamageContext();
    gameRecorder->SetDamageContext(damageContext_);
    std::vector<plat::Ref<ITileOccupantView>> occupants = GetValidOccupants();
    MatchCollection matches = MatchRecipe(occupants, true);
    auto unmatchedSprites = std::make_shared<UnmatchedSprites>();
    std::vector<std::pair<plat::Ref<IDiceView>, DiceState>> states;
    // Noted before any recipe runs and set again at the end, so the dice used leave the phase in
    // the state they had here.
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

namespace Harrowdel {

namespace {

bool ShowsRecipeFace(const plat::Ref<IDiceView>& die) {
    return die && die->Is(std::vector<FaceType>{FaceType::Star, FaceType::Lightning, FaceType::Spiral});
}

}  // namespace

std::vector<plat::Ref<IDiceView>> RecipePhaseWaveExecutor::LevelDice() const {
    return dice.Get() ? *dice.Get() : std::vector<plat::Ref<IDiceView>>{};
}

// Only plans: icons are left unmatched and each match is filed under its die, in the order the
// dice were first used. The result refers to a member that the next call clears, so a caller that
// waits needs a copy. The skillMatches flag is only ever set to true here, so the caller has to
// pass it in as false.
const RecipePhaseWaveExecutor::Matches& RecipePhaseWaveExecutor::FindMatches(
    const std::vector<plat::Ref<ITileOccupantView>>& occupants, bool& skillMatches) {
    tempMatches_.clear();
    auto listOf = [this](const plat::Ref<IDiceView>& die) -> std::vector<IngredientMatch>& {
        for (auto& [listed, matches] : tempMatches_)
            if (listed == die) return matches;
        // Adding a die may move the lists already stored, so the returned reference is good only
        // until the next call; both users push to it at once.
        tempMatches_.emplace_back(die, std::vector<IngredientMatch>{});
        return tempMatches_.back().second;
    };
    const std::vector<plat::Ref<IDiceView>> levelDice = LevelDice();
    std::vector<plat::Ref<IIngredient>> ingredients;
    for (const auto& occupant : occupants) {
        std::vector<plat::Ref<IDiceView>> working = levelDice;
        std::erase_if(working,
                      [](const plat::Ref<IDiceView>& die) { return !die || die->State() == DiceState::Cursed; });
        IngredientsOf(occupant, ingredients);
        for (const auto& ingredient : ingredients) {
            if (!ingredient) continue;
            auto found = std::find_if(working.begin(), working.end(), [&](const plat::Ref<IDiceView>& die) {
                return die->Is(std::vector<FaceType>{ingredient->Type()});
            });
            if (found == working.end()) continue;
            plat::Ref<IDiceView> die = *found;
            IngredientMatch match;
            plat::Ref<IFaceView> face = die->ResultFace();
            const IFaceVariant* variant = face ? face->Face() : nullptr;
            if (variant && plat::render::SpriteLibrary::Current())
                match.matchedSprite = plat::render::SpriteLibrary::Current()->Find(variant->RecipeFaceCollected());
            match.ingredient = ingredient;
            // Cleared because MoveWave takes a matched icon as already handled and would pass over
            // it.
            ingredient->SetMatched(false);
            if (face) match.AddMatchingFace(face->Type());
            listOf(die).push_back(std::move(match));
            working.erase(found);
        }
    }
    if (!skillCharges) return tempMatches_;
    // Every die showing one of its charge faces is listed for a non-full indicator; the first the wave handles
    // matches it, and the others find it matched.
    for (const auto& owner : levelDice) {
        plat::Ref<ISkillChargeIndicator> indicator = owner ? skillCharges->GetIndicator(owner) : nullptr;
        // Full indicators take no more charge. The dice are searched afresh for each indicator, so
        // a die that already serves an occupant can feed a charge too.
        if (!indicator || indicator->Full()) continue;
        plat::Ref<ISkillChargeRecipe> recipe = plat::Cast<ISkillChargeRecipe>(indicator->GetRecipe());
        plat::Ref<IIngredient> icon = indicator->Ingredient();
        if (!recipe || !icon) continue;
        const std::vector<FaceType>& faces = recipe->ChargeFaces();
        for (const auto& die : levelDice) {
            if (!die || die->State() == DiceState::Cursed) continue;
            plat::Ref<IFaceView> face = die->ResultFace();
            if (!face || std::find(faces.begin(), faces.end(), face->Type()) == faces.end()) continue;
            IngredientMatch match;
            if (plat::render::SpriteLibrary* sprites = plat::render::SpriteLibrary::Current())
                if (!indicator->MatchSprite().empty()) match.matchedSprite = sprites->Find(indicator->MatchSprite());
            match.ingredient = icon;
            match.skill = true;
            // Set only for skill matches. This is what tells MatchIngredient to run a recipe
            // straight away.
            match.hasRecipe = plat::Ref<IHasRecipe>(indicator);
            match.matchingFaces = faces;
            icon->SetMatched(false);
            listOf(die).push_back(std::move(match));
            skillMatches = true;
        }
    }
    return tempMatches_;
}

void RecipePhaseWaveExecutor::MatchIngredient(const IngredientMatch& match, UnmatchedSprites& unmatchedSprites) {
    const plat::Ref<IIngredient>& ingredient = match.ingredient;
    // The sprite has to be read before Match, which is handed the new one.
    unmatchedSprites[ingredient.Peek()] = ingredient->RecipeSprite();
    ingredient->Match(match.matchedSprite);
    // Matches for occupants stop here, as their recipes run later in ExecuteFullRecipes once all
    // icons are in. A charge indicator goes on and takes effect the moment the wave reaches it.
    if (!match.hasRecipe || !recipeExecutorProvider) return;
    plat::Ref<IRecipeExecutor> executor = recipeExecutorProvider->Executor(match.hasRecipe->GetRecipe());
    if (!executor) return;
    // The executor is looked up by recipe alone, so it must be told which indicator it acts for
    // before it runs.
    executor->SetHasRecipe(match.hasRecipe);
    executor->RecipeFull(match.matchingFaces);
}

plat::Routine RecipePhaseWaveExecutor::MoveWave(std::shared_ptr<Matches> matches,
                                                std::shared_ptr<UnmatchedSprites> unmatchedSprites,
                                                const plat::KeyedCurve* waveMovement) {
    // Handles every match whose ingredient lies at or below the wave's screen height (everything without a wave).
    std::map<const IIngredient*, float> positions;
    auto reach = [&](std::optional<float> waveY) {
        for (auto& [die, list] : *matches) {
            // The predicate does the matching as well as the test, so a handled entry leaves the
            // list in the same step. An entry whose icon was matched through another die stays in
            // the list but is never fired.
            std::erase_if(list, [&](const IngredientMatch& match) {
                if (!match.ingredient || match.ingredient->Matched()) return false;
                if (waveY) {
                    // Each icon's screen height is worked out once, when first looked at, and kept
                    // for the whole wave.
                    auto cached = positions.find(match.ingredient.Peek());
                    if (cached == positions.end()) {
                        glm::vec3 world = match.ingredient->GameObject().Transform().Position();
                        // Skill icons are converted as part of the HUD and occupant icons as part
                        // of the grid, which makes both comparable with the wave's height.
                        float y = match.skill ? targeting->HudToScreen(world).y : targeting->GridToScreen(world).y;
                        cached = positions.emplace(match.ingredient.Peek(), y).first;
                    }
                    // With the wave at 300, icons at 250 and 300 are matched and one at 340 waits
                    // for a later frame.
                    if (cached->second > *waveY) return false;
                }
                MatchIngredient(match, *unmatchedSprites);
                return true;
            });
        }
    };
    plat::Ref<IRecipeWave> wave = recipeWave ? recipeWave.Get() : plat::Ref<IRecipeWave>();
    // Lacking the wave, the targeting or the curve, all matches are made at once and the phase
    // goes on without animation.
    if (!wave || !targeting || !waveMovement) {
        reach(std::nullopt);
        co_return;
    }
    plat::Transform& transform = wave->GameObject().Transform();
    const glm::vec3 originalPos = transform.LocalPosition();
    plat::Ref<plat::ParticleSystem> particles = wave->Wave();
    const std::vector<plat::CurveKey>& keys = waveMovement->Keys();
    // The particle system's duration comes first, then the time of the curve's last key. An empty
    // curve gives 0, which still allows one step, as the loop includes the end time.
    const float duration = particles ? particles->duration : (keys.empty() ? 0.0f : keys.back().time);
    float elapsed = 0.0f;
    float y = 0.0f;
    while (elapsed <= duration && y < wave->MaxDistance()) {
        // Tests the height set in the previous frame, before moving on. An icon above the final
        // height is never matched, so its occupant can end up incomplete.
        reach(targeting->GridToScreen(transform.Position()).y);
        y = std::max(0.0f, waveMovement->Evaluate(elapsed));
        // The curve gives the whole distance from the start, not a step, so it is added to the
        // original position each time. Negative values are clamped to 0 above.
        transform.SetLocalPosition(originalPos + glm::vec3(0.0f, y, 0.0f));
        co_await plat::NextFrame();
        elapsed += time->DeltaTime();
    }
    // The last height reached still counts.
    reach(targeting->GridToScreen(transform.Position()).y);
    // The wave object is used again in later runs, and each takes its current position as the
    // starting point.
    transform.SetLocalPosition(originalPos);
}

plat::Routine RecipePhaseWaveExecutor::DoStart(plat::Ref<IRecipePhase> phase) {
    const plat::Ref<IDamageContext> saved = gameRecorder->DamageContext();
    gameRecorder->SetDamageContext(damageContext_);
    std::vector<plat::Ref<ITileOccupantView>> occupants = GetValidOccupants();
    bool skillMatches = false;
    // Copied out of the member, because MoveWave erases entries and runs over many frames.
    auto matches = std::make_shared<Matches>(FindMatches(occupants, skillMatches));
    for (const auto& die : LevelDice())
        if (ShowsRecipeFace(die))
            if (plat::Ref<IFaceView> face = die->ResultFace()) face->SetHighlight(false);
    auto unmatchedSprites = std::make_shared<UnmatchedSprites>();
    plat::Ref<IRecipeWave> wave = recipeWave ? recipeWave.Get() : plat::Ref<IRecipeWave>();
    // Stays null without a wave, which makes MoveWave match everything immediately.
    const plat::KeyedCurve* movement = nullptr;
    if (wave) {
        if (plat::Ref<plat::ParticleSystem> particles = wave->Wave()) {
            // Clears particles left from an earlier run so that the wave plays from its beginning.
            particles->Stop(true, plat::StopBehavior::StopEmittingAndClear);
            particles->Play(true);
        }
        if (plat::Ref<IEffect> sound = phase->RecipePhaseSound()) sound->Play(GameObjectRef(&wave->GameObject()));
        movement = skillMatches ? &wave->Movement() : &wave->NoSkillMovement();
    }
    co_await MoveWave(matches, unmatchedSprites, movement);
    std::vector<plat::Ref<ITileOccupantView>> fullyMatched;
    std::vector<plat::Ref<ITileOccupantView>> partlyMatched;
    // Sorted only after the wave, when the matches have really been made. An occupant that is
    // neither full nor partly matched goes into no list and needs no further work.
    for (const auto& occupant : occupants) {
        plat::Ref<IHasRecipe> holder = Holder(occupant);
        if (!holder) continue;
        if (holder->RecipeFull())
            fullyMatched.push_back(occupant);
        else if (holder->PartlyMatched())
            partlyMatched.push_back(occupant);
    }
    std::vector<plat::Ref<IIngredient>> ingredients;
    for (const auto& occupant : fullyMatched) {
        IngredientsOf(occupant, ingredients);
        for (const auto& ingredient : ingredients)
            if (ingredient) ingredient->SetSizzle(true);
    }
    // Incomplete recipes are taken back before the full ones run, the reverse of
    // RecipePhaseExecutor, and neither delay is spent when its list is empty.
    if (!partlyMatched.empty()) {
        if (phase->NotMatchedDimDelay() > 0.0f) co_await plat::WaitSeconds(phase->NotMatchedDimDelay());
        co_await UnmatchIngredients(phase, partlyMatched, unmatchedSprites);
    }
    if (!fullyMatched.empty()) {
        if (phase->RecipeExecutionDelay() > 0.0f) co_await plat::WaitSeconds(phase->RecipeExecutionDelay());
        co_await ExecuteFullRecipes(phase, fullyMatched);
    }
    gameRecorder->SetDamageContext(saved);
}

}  // namespace Harrowdel
