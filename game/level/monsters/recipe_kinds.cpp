/*
 * Carries out what a full recipe does: deal damage, kill, break armour, stun, silence, weaken,
 * switch off a counter, expose a titan's crit areas or charge a skill. An executor starts its
 * effects and promises and leaves in isDone a test for the end of the work; callbacks replace that
 * test or feed it as results arrive. Stun, silence, vulnerability and skill charge leave isDone
 * alone and so never make anyone wait. The helpers at the top play optional effects and flip the
 * icons, taking a null holder, frame, bar or counter as nothing to do.
 */
#include "game/level/monsters/recipe_kinds.h"

#include <algorithm>

#include "framework/core/promise_all.h"
#include "game/dice/dice_view.h"
#include "game/level/core/occupant_frame.h"
#include "game/level/core/titan_view.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

// Each entry names the record, its base and then the fields the record adds;
// DisableSkillCriticalHitRecipe lists just skillIndicatorEffect because the rest stand with
// CriticalHitRecipe.
PLAT_REGISTER(ArmorRecipe, ReusableRecipe, multiUse, monsterHealthDamageEffect);
PLAT_REGISTER(CriticalHitRecipe, Recipe, multiUse, damage, armorOnly, hitOccupantEffect, hitFrameEffect,
              recipeRefreshEffect, monsterHealthDamageEffect);
PLAT_REGISTER(DisableSkillCriticalHitRecipe, CriticalHitRecipe, skillIndicatorEffect);
PLAT_REGISTER(DestroyRecipe, Recipe, allowReplace, adjacentDamage, pulseSpeed, pulseDelay, autoRetarget,
              overrideDeathEffect);
PLAT_REGISTER(DisableSkillRecipe, ReusableRecipe, skillIndicatorEffect);
PLAT_REGISTER(SilenceRecipe, Recipe, skillSilenceEffect);
PLAT_REGISTER(SkillChargeRecipe, ReusableRecipe, chargeFaces, chargeType);
PLAT_REGISTER(StunRecipe, ReusableRecipe);
PLAT_REGISTER(TitanCritRecipe, ReusableRecipe, limit, anticipationEffect);
PLAT_REGISTER(VulnerabilityRecipe, Recipe, vulnerabilityEffect, unvulnerabilityEffect, recipeRefreshEffect,
              hitWeakEffect, attackBoostMultiplier);

// A missing effect gives a null effector, so callers must test the result before they ask it for a
// promise.
plat::Ref<IEffector> PlayOn(const plat::Ref<Effect>& effect, const GameObjects& objects) {
    return effect ? effect->Play(objects) : plat::Ref<IEffector>();
}

plat::Ref<IEffector> PlayOn(const plat::Ref<Effect>& effect, const GameObjectRef& object) {
    return effect ? effect->Play(object) : plat::Ref<IEffector>();
}

// Runs the action at the first of three stages the effector reaches; Cancel and End cover an
// effect that is cut short before it starts to return. With no effector the action runs before
// this function returns, so a caller must set up its waiting state first.
void AtReturnStart(const plat::Ref<IEffector>& effector, plat::Object* owner, std::function<void()> action) {
    if (!effector) {
        action();
        return;
    }
    // The flag is shared because the callable may be copied for each stage, and a flag held by
    // value would let every copy run the action again.
    auto ran = std::make_shared<bool>(false);
    auto once = [ran, action] {
        if (*ran) return;
        *ran = true;
        action();
    };
    effector->When(EffectLifecycle::ReturnStart, EffectLifecycle::Cancel, EffectLifecycle::End).Do(owner, once);
}

namespace {

GameObjects RecipeObjectsOf(const plat::Ref<IHasRecipe>& holder) {
    return holder ? holder->RecipeObjects() : GameObjects{};
}

// Every icon back to its unmatched look: the unmatch effect, the flag, the face's own recipe sprite.
void UnmatchIcons(const plat::Ref<IHasRecipe>& holder, IFaceSettings* faces) {
    if (!holder) return;
    std::vector<plat::Ref<IIngredient>> icons;
    holder->GetIngredients(icons);
    for (const auto& icon : icons) {
        if (!icon) continue;
        if (plat::Ref<IEffect> unmatch = icon->UnmatchEffect()) unmatch->Play(GameObjectRef(&icon->GameObject()));
        icon->SetMatched(false);
        const IFace* face = faces ? faces->Find(icon->Type()) : nullptr;
        if (face) icon->SetRecipeSprite(face->RecipeFace());
    }
}

// Sets the flag alone: unlike UnmatchIcons it plays no effect and leaves the sprites as they are.
void MatchIcons(const plat::Ref<IHasRecipe>& holder) {
    if (!holder) return;
    std::vector<plat::Ref<IIngredient>> icons;
    holder->GetIngredients(icons);
    for (const auto& icon : icons)
        if (icon) icon->SetMatched(true);
}

// Null if the monster, its frame or the bar is absent, which callers take as no armour to watch or
// break.
plat::Ref<IMonsterHealthBar> ShieldBarOf(const plat::Ref<IMonsterView>& monster) {
    plat::Ref<IOccupantFrame> frame = monster ? monster->OccupantFrame() : plat::Ref<IOccupantFrame>();
    return frame ? frame->ShieldBar() : plat::Ref<IMonsterHealthBar>();
}

plat::Ref<IOccupantCounter> CounterOf(const plat::Ref<ITileOccupantView>& occupant) {
    plat::Ref<IOccupantFrame> frame = occupant ? occupant->OccupantFrame() : plat::Ref<IOccupantFrame>();
    return frame ? frame->Counter() : plat::Ref<IOccupantCounter>();
}

GameObjectRef ObjectOf(const plat::Ref<IOccupantCounter>& counter) {
    return counter ? GameObjectRef(&counter->GameObject()) : GameObjectRef();
}

}  // namespace

// ---- Critical hits

template <class R>
void CriticalHitRecipeExecutor<R>::DoOnStart() {
    plat::Ref<IMonsterHealthBar> bar = ShieldBarOf(this->occupant);
    if (!bar) return;
    // An armour-only hit is used up the moment the armour is gone, whoever broke it.
    bar->Listeners().AddListener(this, [this](int from, int to) {
        const auto& recipe = this->Recipe();
        if (to >= 1 || !recipe || !recipe->ArmorOnly()) return;
        this->completed = true;
        MatchIcons(this->HasRecipe());
        // A drop from 20 to 0 plays the full effect, while a change from 0 to 0 completes the
        // recipe without it.
        if (from >= 1) PlayOn(recipe->RecipeFull(), RecipeObjectsOf(this->HasRecipe()));
    });
}

// Works out the damage, plays the hit effects and deals the damage once all their promises have
// resolved, or at once if no hit effect played. isDone becomes No before any of that, so a hit
// dealt within this call can still replace it with its own test.
template <class R>
void CriticalHitRecipeExecutor<R>::DoRecipeFull() {
    const auto& recipe = this->Recipe();
    const auto& monster = this->occupant;
    damage = battleRules ? battleRules->BarStepsToDamage(recipe->Damage()) : 0;
    // With 50 damage against 30 armour the hit is cut to 30. With no armour left it becomes 0, and
    // the recipe ends below without playing anything.
    if (recipe->ArmorOnly()) damage = std::min(damage, monster ? monster->Armor() : 0);
    if (damage < 1 || !monster) {
        this->isDone = &RecipeExecutor<IMonsterView, R>::Yes;
        return;
    }
    this->isDone = &RecipeExecutor<IMonsterView, R>::No;
    PlayOn(recipe->RecipeFull(), RecipeObjectsOf(this->HasRecipe()));
    std::vector<plat::Ref<plat::IPromise<>>> hits;
    if (auto effector = PlayOn(recipe->HitOccupantEffect(), monster->BodyParts())) hits.push_back(effector->Promise());
    if (plat::Ref<IOccupantFrame> frame = monster->OccupantFrame())
        if (auto effector = PlayOn(recipe->HitFrameEffect(), GameObjectRef(&frame->GameObject())))
            hits.push_back(effector->Promise());
    if (hits.empty()) {
        DoDamage();
        return;
    }
    kestrel::promise::All<void>::Of(hits)->Then(this, [this] { DoDamage(); });
}

template <class R>
void CriticalHitRecipeExecutor<R>::DoDamage() {
    // A copy of the reference lets the later tests go on asking about the monster that was hit,
    // even if SetHasRecipe changes the occupant meanwhile.
    plat::Ref<IMonsterView> monster = this->occupant;
    // isDone still holds No from DoRecipeFull, so leaving without setting Yes would keep the
    // recipe unfinished for good.
    if (!gridController || !monster) {
        this->isDone = &RecipeExecutor<IMonsterView, R>::Yes;
        return;
    }
    gridController
        ->DamageOccupantP(plat::Ref<ITileOccupantView>(monster), kestrel::geom::Coordinate::NONE, damage, true, true)
        ->Then(this, [this, monster](bool dead) {
            // The outcome itself decides what to wait for: a kill leaves the grid, a survivor stops hurting.
            if (dead)
                this->isDone = [monster] { return monster->Is(OccupantState::Detached); };
            else
                this->isDone = [monster] { return !monster->Is(OccupantState::Hurting); };
        });
}

// The refresh effect plays while the icons still look matched, and only then are they reset. The
// record must be set, as it is not tested here.
template <class R>
void CriticalHitRecipeExecutor<R>::DoRefresh() {
    PlayOn(this->Recipe()->RecipeRefreshEffect(), RecipeObjectsOf(this->HasRecipe()));
    UnmatchIcons(this->HasRecipe(), faceSettings ? faceSettings.Get().Get() : nullptr);
}

// The member templates are defined in this source file, so other sources can link only to the
// record types instantiated here; a further record type needs a line of its own.
template class CriticalHitRecipeExecutor<ICriticalHitRecipe>;
template class CriticalHitRecipeExecutor<IDisableSkillCriticalHitRecipe>;

void DisableSkillCriticalHitRecipeExecutor::DoRecipeFull() {
    counterOff_ = false;
    CriticalHitRecipeExecutor::DoRecipeFull();
    // Both the hit and the counter must have finished: the hit's own test, once the counter is off.
    IsDone hit = isDone;
    isDone = [this, hit] { return counterOff_ && (!hit || hit()); };
    auto holder = occupant;
    PlayOn(Recipe()->RecipeFull(), RecipeObjectsOf(HasRecipe()));
    plat::Ref<IOccupantCounter> counter = CounterOf(plat::Ref<ITileOccupantView>(holder));
    plat::Ref<IEffector> effector = counter ? PlayOn(Recipe()->SkillIndicatorEffect(), ObjectOf(counter)) : nullptr;
    // Without a counter there is no effector either, so the action runs at once and counterOff_
    // still turns true.
    AtReturnStart(effector, this, [this, counter] {
        if (counter) counter->SetEnabled(false);
        counterOff_ = true;
    });
}

// ---- Destroy

bool DestroyRecipeExecutor::OccupantSettled() const {
    // A null killed_ means that the damage promise has not resolved yet. After that a killed
    // occupant must have left the grid, and a survivor must have stopped hurting. The occupant
    // must be set by the time this is asked.
    if (!killed_) return false;
    return *killed_ ? occupant->Is(OccupantState::Detached) : !occupant->Is(OccupantState::Hurting);
}

// Hits the occupant for its full health, then waits either for it alone or also for a wave of
// damage to its neighbours. An absent or dead target ends the recipe at once.
void DestroyRecipeExecutor::DoRecipeFull() {
    plat::Ref<ITileOccupantView> target = occupant;
    if (!target || target->Dead() || !gridController) {
        isDone = &Yes;
        return;
    }
    isDone = &No;
    const auto& recipe = Recipe();
    // The transform target is cleared before the damage is dealt, so that a kill within that call
    // already finds none.
    if (!recipe->AllowReplace()) target->SetTransformTo(std::nullopt);
    // The hit's real outcome is monstersBeingListened: an occupant that survives its full health never detaches.
    killed_.reset();
    // The outcome is written to this firing's own bool before killed_ points to it, so
    // OccupantSettled cannot read a result that is not there yet.
    auto killed = std::make_shared<bool>(false);
    gridController
        ->DamageOccupantP(target, kestrel::geom::Coordinate::NONE, target->FullHealth(), recipe->AutoRetarget(), true,
                          {}, plat::Ref<IEffect>(recipe->OverrideDeathEffect()))
        ->Then(this, [this, killed](bool dead) {
            *killed = dead;
            killed_ = killed;
        });
    // While run_ is empty, OnNeighbourState ignores detach events left over from an earlier
    // firing.
    run_.reset();
    if (recipe->AdjacentDamage() >= 1) {
        std::vector<kestrel::geom::Coordinate> cells;
        // A target may cover several cells, so the neighbours are gathered around all of them.
        target->GetAllLocation(cells);
        std::vector<kestrel::geom::Coordinate> around;
        kestrel::geom::Coordinate::GetAdjacent(cells, around, std::nullopt);
        // The wave is worth starting only if a neighbouring cell holds a monster; otherwise the
        // test at the end waits for the occupant alone.
        const bool anyMonster = std::any_of(around.begin(), around.end(), [this](kestrel::geom::Coordinate cell) {
            return gridController->GetOccupantAt<IMonsterView>(cell).IsReadable();
        });
        if (anyMonster && gridPulse) {
            DealAdjacentDamage(std::make_shared<AdjacentRun>());
            return;
        }
    }
    isDone = [this] { return OccupantSettled(); };
}

// Starts the wave and makes isDone wait until the occupant has settled and as many hits are
// accounted for as the pulse listed. run_ is set before Start, so that a neighbour's state change
// finds this run even if the wave calls back at once.
void DestroyRecipeExecutor::DealAdjacentDamage(const std::shared_ptr<AdjacentRun>& run) {
    run_ = run;
    run->damage = battleRules ? battleRules->BarStepsToDamage(static_cast<float>(Recipe()->AdjacentDamage())) : 0;
    Pulse<IMonsterView> pulse =
        gridPulse->Start<IMonsterView>(occupant, 1, Recipe()->PulseSpeed(), Recipe()->PulseDelay(),
                                       [this, run](const plat::Ref<IMonsterView>& monster,
                                                   kestrel::geom::Coordinate cell) { OnPulse(run, monster, cell); });
    // A pulse without a list counts as zero, which leaves only the occupant to wait for.
    run->listed = pulse.affectedOccupants ? pulse.affectedOccupants->size() : 0;
    // With 3 listed, a survivor adds 1 as soon as its damage resolves, and a monster killed
    // through two cells adds 2 when it detaches; 1 + 2 = 3 ends the wait.
    isDone = [this, run] {
        if (!OccupantSettled() || static_cast<std::size_t>(run->affectedCount) < run->listed) return false;
        // The first call that finds everything over also removes the state listeners, so Done has
        // a side effect here; the finished flag keeps later calls from repeating it.
        if (!run->finished) {
            run->finished = true;
            for (const auto& [monster, pending] : run->monstersBeingListened)
                if (monster)
                    monster->OccupantStateChange().RemoveListener(this, &DestroyRecipeExecutor::OnNeighbourState);
            run->monstersBeingListened.clear();
        }
        return true;
    };
}

// Accounts for one hit of the wave. Each path must add to affectedCount once, either now or when
// the monster detaches, or isDone would never hold. A neighbour that is already gone is counted
// without being damaged.
void DestroyRecipeExecutor::OnPulse(const std::shared_ptr<AdjacentRun>& run, const plat::Ref<IMonsterView>& monster,
                                    kestrel::geom::Coordinate cell) {
    if (!monster || !monster->Attached()) {
        ++run->affectedCount;
        return;
    }
    gridController
        ->DamageOccupantP(plat::Ref<ITileOccupantView>(monster), cell, run->damage, true, true, {}, {},
                          plat::Ref<plat::Object>(this))
        ->Then(this, [this, run, monster](bool dead) {
            // A survivor has no detaching to wait for, and a monster that left before this
            // callback ran will not announce it again, so both are counted now.
            if (!dead || monster->Is(OccupantState::Detached)) {
                ++run->affectedCount;
                return;
            }
            // One listener per monster, however many of its cells the wave reached: each of them counts once it
            // has left the grid.
            auto found = std::find_if(run->monstersBeingListened.begin(), run->monstersBeingListened.end(),
                                      [&](const auto& entry) { return entry.first == monster; });
            if (found != run->monstersBeingListened.end()) {
                ++found->second;
                return;
            }
            run->monstersBeingListened.emplace_back(monster, 1);
            monster->OccupantStateChange().AddListener(this, &DestroyRecipeExecutor::OnNeighbourState);
        });
}

// Credits all the pending hits of the monster that left, then sets them to zero so that a repeated
// detach event adds nothing.
void DestroyRecipeExecutor::OnNeighbourState(const plat::Ref<ITileOccupantView>& view, OccupantState,
                                             OccupantState to) {
    if (to != OccupantState::Detached || !run_) return;
    for (auto& [monster, pending] : run_->monstersBeingListened) {
        // The event carries the general view type, so the stored monster is converted before the
        // two are compared.
        if (plat::Ref<ITileOccupantView>(monster) != view) continue;
        run_->affectedCount += pending;
        pending = 0;
    }
}

// ---- Armor

void ArmorRecipeExecutor::DoOnStart() {
    plat::Ref<IMonsterHealthBar> bar = ShieldBarOf(occupant);
    if (!bar) return;
    // Broken armour uses the recipe up, by this recipe or by anything else.
    bar->Listeners().AddListener(this, [this](int from, int to) {
        if (to != 0) return;
        completed = true;
        MatchIcons(HasRecipe());
        // OnRecipe does not play this effect itself, since emptying the bar there leads here as
        // well. A bar that was already at 0 completes the recipe without the effect.
        if (from >= 1) PlayOn(Recipe()->RecipeFull(), RecipeObjectsOf(HasRecipe()));
    });
}

// Empties the shield bar and waits until its promise resolves or the bar is disabled. Both set the
// same Yes, so it does not matter which comes first or whether both come.
void ArmorRecipeExecutor::OnRecipe() {
    plat::Ref<IMonsterHealthBar> bar = ShieldBarOf(occupant);
    if (!bar) {
        isDone = &Yes;
        return;
    }
    // No must be set before SetValue, or a promise that resolves at once would have its Yes
    // overwritten.
    isDone = &No;
    bar->SetValue(0, plat::Ref<IEffect>(Recipe()->MonsterHealthDamageEffect()))->Then(this, [this] { isDone = &Yes; });
    // Remembered so that this bar being switched off later does not end the wait of another holder
    // given to the executor since.
    plat::Ref<IMonsterView> monster = occupant;
    // A bar switched off before it has finished moving still ends the wait.
    bar->Disabled().AddListener(this, [this, monster] {
        if (occupant == monster) isDone = &Yes;
    });
}

// ---- Stun

void StunRecipeExecutor::OnRecipe() {
    if (!occupant) return;
    PlayOn(Recipe()->RecipeFull(), RecipeObjectsOf(HasRecipe()));
    // Immunity has to go first, or the stun would meet a monster still marked as immune. It is not
    // restored here.
    occupant->SetImmuneToStun(false);
    occupant->Stun(StunCause::Recipe, true);
}

// ---- Disable skill

void DisableSkillRecipeExecutor::OnRecipe() {
    PlayOn(Recipe()->RecipeFull(), RecipeObjectsOf(HasRecipe()));
    plat::Ref<IOccupantCounter> counter = CounterOf(occupant);
    // isDone is left as it was, which is Yes unless an earlier firing is still waiting.
    if (!counter) return;
    // This comes before AtReturnStart because a missing effect makes the action run at once, and
    // its Yes must be the last value written.
    isDone = &No;
    plat::Ref<IEffector> effector = PlayOn(Recipe()->SkillIndicatorEffect(), ObjectOf(counter));
    AtReturnStart(effector, this, [this, counter] {
        counter->SetEnabled(false);
        isDone = &Yes;
    });
}

// ---- Titan crit

void TitanCritRecipeExecutor::OnPreRecipe() {
    // The crit areas are shown ahead of the recipe itself. An occupant that is not a titan still
    // gets the anticipation effect.
    if (plat::Ref<ITitanView> titan = plat::Cast<ITitanView>(occupant)) titan->ShowCrits();
    if (occupant) PlayOn(Recipe()->AnticipationEffect(), GameObjectRef(&occupant->GameObject()));
}

// The wait lasts until the titan's promise for the exposed areas resolves. Any other occupant gets
// the full effect and nothing to wait for.
void TitanCritRecipeExecutor::OnRecipe() {
    PlayOn(Recipe()->RecipeFull(), RecipeObjectsOf(HasRecipe()));
    plat::Ref<ITitanView> titan = plat::Cast<ITitanView>(occupant);
    if (!titan) {
        isDone = &Yes;
        return;
    }
    isDone = &No;
    titan->ExposeCritAreas(Recipe()->ExposeAll(), Recipe()->ExposeCount())->Then(this, [this] { isDone = &Yes; });
}

// ---- Silence

void SilenceRecipeExecutor::DoRecipeFull() {
    if (!occupant) return;
    int rangeChange = 0;
    if (plat::Ref<IMonsterView> monster = plat::Cast<IMonsterView>(occupant)) {
        // This is the change that brings the range to 1: a range of 3 gives 1 - 3 = -2, and a
        // range of 1 gives 0. An occupant that is not a monster keeps 0.
        rangeChange = 1 - monster->AttackRange();
        // A monster more than 1 away lies beyond the shortened range, so its attack is taken away
        // now instead of being left for later. At distance 1, or without a grid controller, the
        // flag stays as it is.
        if (gridController && gridController->GetDistance(plat::Ref<ITileOccupantView>(occupant)) > 1)
            monster->SetCanAttack(false);
    }
    occupant->SetAttackModifier(plat::New<Silence>(rangeChange));
    std::vector<plat::Ref<IIngredient>> icons;
    occupant->GetIngredients(icons);
    for (const auto& icon : icons)
        if (icon) PlayOn(Recipe()->RecipeFull(), GameObjectRef(&icon->GameObject()));
    plat::Ref<ITileOccupantSettings> settings = occupant->Settings();
    // The counter only shows the effect and is not switched off, unlike in
    // DisableSkillRecipeExecutor. An occupant without a skill gets no such effect.
    if (settings && settings->Skill()) PlayOn(Recipe()->SkillSilenceEffect(), ObjectOf(CounterOf(occupant)));
}

// ---- Vulnerability

void VulnerabilityRecipeExecutor::DoRecipeFull() {
    if (!occupant) return;
    const auto& recipe = Recipe();
    // A new modifier is made at each firing and kept, so that DoRefresh can compare it with the
    // one the occupant has by then.
    modifier =
        plat::New<StrengthModifier>(recipe->AttackBoostMultiplier(), plat::Ref<IEffect>(recipe->HitWeakEffect()));
    occupant->SetAttackModifier(modifier);
    PlayOn(recipe->VulnerabilityEffect(), GameObjectRef(&occupant->GameObject()));
}

void VulnerabilityRecipeExecutor::DoRefresh() {
    if (!occupant) return;
    // Only the mark this recipe set is taken away; a modifier another cause put there since stays.
    if (modifier && occupant->AttackModifier() == plat::Ref<IAttackModifier>(modifier))
        occupant->SetAttackModifier(nullptr);
    // Forgotten even if another modifier had taken its place, so a second refresh without a new
    // firing removes nothing.
    modifier = nullptr;
    const auto& recipe = Recipe();
    PlayOn(recipe->UnvulnerabilityEffect(), GameObjectRef(&occupant->GameObject()));
    PlayOn(recipe->RecipeRefreshEffect(), RecipeObjectsOf(HasRecipe()));
    UnmatchIcons(HasRecipe(), faceSettings ? faceSettings.Get().Get() : nullptr);
}

// ---- Skill charge

void SkillChargeRecipeExecutor::OnRecipe() {
    const plat::Ref<ISkillChargeIndicator>& indicator = occupant;
    // An indicator that is inactive in the hierarchy is not charged, and without the skills object
    // there is nowhere to send the charge.
    if (!indicator || !indicator->GameObject().ActiveInHierarchy() || !skills) return;
    // Each die adds at most 1, however often its face occurs in matchingFaces. Three dice showing
    // a listed face, one of them cursed, give 2.
    int count = 0;
    if (dice && dice.Get())
        for (const auto& die : *dice.Get()) {
            // A cursed die charges nothing, as it fills no icon.
            if (!die || die->State() == DiceState::Cursed) continue;
            plat::Ref<IFaceView> face = die->ResultFace();
            if (!face) continue;
            if (std::find(matchingFaces.begin(), matchingFaces.end(), face->Type()) != matchingFaces.end()) ++count;
        }
    SkillChargePayload payload;
    payload.dice = indicator->Dice();
    payload.execute = true;
    // The charge is sent as a new total, not as a step: 2 matching dice on an indicator at 4 give
    // 6.
    payload.chargeTo = count + indicator->Value();
    payload.activate = false;
    payload.animate = false;
    // The indicator's value is not written here; the change is left to whoever listens to this
    // signal.
    skills->SkillCharged().Dispatch(payload);
}

}  // namespace Harrowdel
