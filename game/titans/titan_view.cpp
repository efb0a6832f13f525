/*
 * Runs the titan as a monster whose body carries shield and critical areas, together with its
 * health bar and attack bonus. InitPosition collects the areas and gives them cells; hits then
 * look an area up by body cell to find multiplier and sound. A critical area that was hit is only
 * marked at first and changes once the mediator hears that the skill was executed. The mediator
 * also turns dice states into pulse changes and damage into floating numbers and recorded totals.
 * Code here that changes an area's kind must call UpdateRecipeVisibility afterwards, since the
 * recipe depends on the shields left.
 */
#include "game/titans/titan_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/core/sorting_setters.h"
#include "framework/util/collections.h"
#include "framework/util/direction.h"
#include "framework/util/random.h"
#include "game/dice/dice_state.h"
#include "game/dice/dice_view.h"
#include "game/effects/camera_effects.h"
#include "game/level/core/dice_builder.h"
#include "game/level/core/grid_view.h"
#include "game/level/core/recipe.h"
#include "game/level/core/targeting.h"
#include "game/level/core/time_scale.h"
#include "game/level/views/monster_status_indicator.h"
#include "game/localization/lang.h"
#include "game/titans/titan_target_area.h"
#include "game/titans/titan_target_pulser.h"
#include "platform/core/reflect.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/world/sprite_renderer.h"

namespace Harrowdel {

PLAT_REGISTER(TitanHealthBar, MonsterHealthBarBase, hpContainer, hpFill, max);
PLAT_REGISTER(TitanView, MonsterView, Lang, targetAreaContainer, damageNumber, critNumber, damageNumberColor,
              critNumberColor, shieldNumberColor, damageIncrease, targetAreaHighlighters, statusIndicatorParent,
              startCameraShakeAmplitude, stepCameraShakeAmplitude, effectIncreaseMaxSteps, targetAreaPulser,
              damageVarianceMultiplier, exposeReturnTime, afterHitReturnTime, enableCritSound, enableShieldSound,
              hitCritSound, hitShieldSound, hitSound, shuffleSound);
PLAT_REGISTER(TitanMediator, plat::Component, NumberSignal, Targeting, SkillExecutedSignal, TitanRecorder, Dice,
              TimeChanger);

namespace {

// Without an engine the frame is 0, so PlayOnce then treats all calls as falling in the same
// frame.
int CurrentFrame() {
    return plat::Engine::Exists() ? plat::Engine::Current().Time().FrameCount() : 0;
}

// A payload that is a recipe executor marks damage from a recipe, which ignores the areas and does
// not count as a skill hit.
bool IsRecipe(const plat::Ref<plat::Object>& payload) {
    return payload && plat::Cast<IRecipeExecutor>(payload);
}

}  // namespace

// --- TitanAttackStatus ---

int TitanAttackStatus::ModifyAttackStrength(int value) const {
    // The bonus is linear in the counter: an increase of 0.1 at counter 3 gives 1.3, so an attack
    // of 50 becomes 65.
    const float multiplier = damageIncrease_ * static_cast<float>(attackCounter_) + 1.0f;
    return static_cast<int>(std::nearbyint(multiplier * static_cast<float>(value)));
}

// --- TitanHealthBar ---

void TitanHealthBar::SetMax(int value) {
    // Only the drawing follows; the current value and the listeners are left alone until the next
    // change.
    max = value;
    Redraw();
}

// A value above max raises max with it: at a max of 100, setting 120 makes both 120. An equal
// value does nothing, so listeners hear nothing. The promise is already resolved, as this bar
// changes at once and ignores duration and effect.
plat::Ref<plat::Promise<>> TitanHealthBar::SetValue(int value, float, plat::Ref<IEffect>) {
    if (value > current_) {
        if (value > max) max = value;
        Change(std::min(max, value));
    } else if (value < current_) {
        Change(value);
    }
    return plat::ResolvedPromise();
}

void TitanHealthBar::SetValueInstant(int value) {
    Change(value);
}

void TitanHealthBar::Initialize(int value) {
    initialValue_ = max;
    // Starting from 0 makes listeners see the first change as going from 0 to the value. Max must
    // be set before this, because Change cuts the value to it.
    current_ = 0;
    Change(value);
}

// Cuts the value at max but not at zero, and redraws before it tells the listeners, so they see
// the bar up to date. They are told even when the value stays the same.
void TitanHealthBar::Change(int value) {
    const int from = current_;
    current_ = std::min(value, max);
    Redraw();
    listeners_.Dispatch(from, current_);
}

void TitanHealthBar::Redraw() {
    if (!hpContainer || !hpFill) return;
    const glm::vec2 full = hpContainer->size;
    // 50 of 200 gives 0.25. A max of zero or less counts as empty, which also avoids dividing by
    // it.
    const float share = current_ < 1 || max <= 0
                            ? 0.0f
                            : std::clamp(static_cast<float>(current_) / static_cast<float>(max), 0.0f, 1.0f);
    hpFill->size = {full.x * share, hpFill->size.y};
    hpFill->SetShown(share > 0.0f);
    // The fill drawn about its centre, moved so that it empties towards the left.
    plat::Transform& fill = hpFill->GameObject().Transform();
    glm::vec3 at = fill.LocalPosition();
    // With a full width of 4 and a share of 0.25 the fill is 1 wide and sits at -1.5, so its left
    // edge stays at -2, the container's own.
    at.x = -full.x * (1.0f - share) * 0.5f;
    fill.SetLocalPosition(at);
}

void TitanHealthBar::UpdateSortingLayers() {
    plat::Ref<kestrel::util::SortingLayerSetter> setter =
        GameObject().GetComponent<kestrel::util::SortingLayerSetter>();
    if (!setter) return;
    if (hpContainer) {
        hpContainer->sortingLayerName = setter->SortingLayerName();
        hpContainer->sortingOrder = setter->SortingOrder();
    }
    if (hpFill) {
        hpFill->sortingLayerName = setter->SortingLayerName();
        // One order above the container, so the fill is drawn over it.
        hpFill->sortingOrder = setter->SortingOrder() + 1;
    }
}

// --- TitanView ---

void TitanView::Init() {
    attackCameraShake_.Reset();
    if (plat::Ref<IEffect> support = AttackSupportEffect()) {
        // Only the first shake found in the effect is kept, and IncreaseDamage later strengthens
        // that one.
        auto shakes = support->Filter<ModifiableCameraShakeEffect>();
        if (!shakes.empty()) attackCameraShake_ = shakes.front();
    }
    // The shake is a shared asset: the last fight's strength must not carry into this one.
    if (attackCameraShake_) attackCameraShake_->SetAmplitude(startCameraShakeAmplitude);
}

void TitanView::InitPosition(glm::vec2 tileSize) {
    MonsterView::InitPosition(tileSize);
    targetAreas_.clear();
    disabledTargetAreas_.clear();
    targetAreas_.reserve(9);
    disabledTargetAreas_.reserve(9);
    if (targetAreaContainer) {
        const glm::vec3 scale = GameObject().Transform().LocalScale();
        // The areas live in the titan's scaled space, so the tile size is divided by the scale: a
        // tile of 1 under a scale of 0.5 is 2 units there. A zero scale counts as 1 to avoid
        // dividing by zero.
        const glm::vec2 areaTile{tileSize.x / (scale.x != 0.0f ? scale.x : 1.0f),
                                 tileSize.y / (scale.y != 0.0f ? scale.y : 1.0f)};
        // The areas count their cells from the centre of the top-left one.
        targetAreaContainer->SetLocalPosition({-areaTile.x * static_cast<float>(Width() - 1) * 0.5f,
                                               areaTile.y * static_cast<float>(Height() - 1) * 0.5f, 0.0f});
        // Areas that are switched off are collected too and switched on. Init has to come before
        // the drawing of cells below, which starts from the cell it reads.
        for (const auto& area : targetAreaContainer->GameObject().GetComponentsInChildren<TitanTargetArea>(true)) {
            area->GameObject().SetActive(true);
            area->Init(areaTile, targetAreaPulser ? targetAreaPulser.Get() : nullptr);
            targetAreas_.push_back(area);
        }
    }
    // Each area gets a cell of its own, drawn on every axis that its designer did not fix.
    const int width = std::max(1, Width());
    const int height = std::max(1, Height());
    auto& random = kestrel::util::PlayRandom();
    for (std::size_t i = 0; i < targetAreas_.size(); ++i) {
        TitanTargetArea& area = *targetAreas_[i];
        const Coordinate authored = area.Offset();
        const bool bothFixed = area.fixedHorizontalStartPos && area.fixedVerticalStartPos;
        Coordinate offset = authored;
        // The limit ends the search when no free cell is left; the last draw then stands even if
        // it is taken. An area fixed on both axes keeps its cell without a check, as a new draw
        // could not change it.
        for (int attempt = 0; attempt < 1000; ++attempt) {
            offset = {area.fixedHorizontalStartPos ? authored.x : random.Range(0, width),
                      area.fixedVerticalStartPos ? authored.y : random.Range(0, height)};
            if (bothFixed) break;
            bool taken = false;
            // Only earlier areas are compared, because later ones still hold the cell they were
            // designed with.
            for (std::size_t j = 0; j < i; ++j)
                if (targetAreas_[j]->Offset() == offset) taken = true;
            if (!taken) break;
        }
        area.SetOffset(offset);
    }
    status_ = plat::New<TitanAttackStatus>(damageIncrease, Lang ? Lang->OccupantTitanBuff() : std::string());
    AddStatus(status_);
    UpdateRecipeVisibility();
}

// A hit lands on the aimed cell alone, not on the whole body, because each cell may hold a
// different area.
void TitanView::GetTargetLocations(Coordinate target, std::vector<Coordinate>& result) const {
    result.clear();
    result.push_back(target);
}

plat::Transform* TitanView::StatusIndicatorParent() {
    return statusIndicatorParent ? statusIndicatorParent.Get() : MonsterView::StatusIndicatorParent();
}

plat::Ref<OccupantSpawnSettings> TitanView::SpawnSettings() {
    auto titan = plat::Cast<ITitanSettings>(Settings());
    return titan ? titan->SpawnSettings() : nullptr;
}

// Takes a grid cell and turns it into a body cell before comparing. The first match wins if two
// areas share a cell, as the circular types may. Destroyed areas are not in this list, so their
// cells count as plain body.
plat::Ref<TitanTargetArea> TitanView::AreaAt(Coordinate coordinate) const {
    const Coordinate offset = GetOffset(coordinate);
    for (const auto& area : targetAreas_)
        if (area && area->Offset() == offset) return area;
    return {};
}

// A plain cell multiplies by 1, a shield by 0 and a critical area by its own factor: 100 damage
// with a variance of 1.25 on a factor of 2 gives 250. The cast drops any fraction. Recipe damage
// keeps the factor 1 wherever it lands.
int TitanView::GetTotalDamage(int initialDamage, Coordinate target, const plat::Ref<plat::Object>& extraPayload) {
    int multiplier = 1;
    if (!IsRecipe(extraPayload))
        if (plat::Ref<TitanTargetArea> area = AreaAt(target)) multiplier = area->DamageMultiplier();
    const float variance =
        kestrel::util::PlayRandom().Range(damageVarianceMultiplier.Min(), damageVarianceMultiplier.Max());
    return static_cast<int>(variance * static_cast<float>(initialDamage) * static_cast<float>(multiplier));
}

void TitanView::DamageInflicted(Coordinate target, const plat::Ref<ITileView>& targetTile, int totalDamage,
                                const plat::Ref<plat::Object>& extraPayload) {
    // Damage with no target cell or from a recipe is not a skill hit: it touches no area and plays
    // none of the hit sounds.
    const bool skill = !(target == Coordinate::NONE) && !IsRecipe(extraPayload);
    plat::Ref<TitanTargetArea> area;
    if (skill) {
        area = AreaAt(target);
        if (!area)
            PlayOnce(hitSound, lastHit_);
        else if (area->CritArea())
            PlayOnce(hitCritSound, lastHitCrit_);
        else
            PlayOnce(hitShieldSound, lastHitShield_);
        if (area) {
            area->Hit();
            // A new hit restarts the wait, so the pulse stays off until the last hit's look is
            // over, not the first's.
            if (hitTargetWaitRoutine_) StopRoutine(hitTargetWaitRoutine_);
            animatingHitTargets_ = true;
            hitTargetWaitRoutine_ = StartRoutine(HitWait());
        }
    }
    glm::vec3 offset(0.0f);
    // Each damage call uses up one stored offset, in order; once they run out, the number appears
    // without an offset.
    if (!hitPointOffsets_.empty()) {
        offset = hitPointOffsets_.front();
        hitPointOffsets_.erase(hitPointOffsets_.begin());
    }
    const int heart = SingleHeartDamage();
    const bool crit = area && area->CritArea();
    // Listeners get damage in units of a single heart: 250 with a heart of 10 is passed on as 25.
    // A heart of zero or less leaves the damage undivided.
    onDamage_.Dispatch(targetTile, offset, heart > 0 ? totalDamage / heart : totalDamage, skill, crit);
    // The area is only marked here and stays critical, so further hits of the same skill still get
    // its multiplier. HandleDamagedCritAreas acts on the mark.
    if (crit && !area->permanent) area->SetDamaged(true);
}

plat::Routine TitanView::HitWait() {
    co_await plat::WaitSeconds(afterHitReturnTime);
    animatingHitTargets_ = false;
}

plat::Routine TitanView::MovingCritsWait() {
    co_await plat::WaitSeconds(afterHitReturnTime);
    movingCrits_ = false;
}

void TitanView::HandleDamagedCritAreas() {
    // Walked backwards because erasing shifts only the entries behind the index, which have been
    // visited already.
    for (int i = static_cast<int>(targetAreas_.size()) - 1; i >= 0; --i) {
        plat::Ref<TitanTargetArea> area = targetAreas_[static_cast<std::size_t>(i)];
        if (!area || !area->CritArea() || !area->Damaged()) continue;
        if (area->destroyOnHit) {
            // A destroyed area moves to the disabled list, from which RecoverDestroyedShields can
            // draw it again. Its critical kind and its damage mark stay set until then.
            disabledTargetAreas_.push_back(area);
            area->RemoveCrit();
            targetAreas_.erase(targetAreas_.begin() + i);
            continue;
        }
        area->EnableShieldArea();
        area->SetDamaged(false);
        // Areas that move by themselves take their step in UpdateTargetAreas, so they are not
        // moved a second time here.
        if (!area->autoMove) MoveTargetArea(*area);
        movingCrits_ = true;
        PlayOnce(enableShieldSound, lastEnableShield_);
    }
    // The flag holds back the pulse, and this routine is what clears it after the wait.
    if (movingCrits_) StartRoutine(MovingCritsWait());
    UpdateRecipeVisibility();
}

void TitanView::ResumeCritPulseAfterSkill() {
    if (!targetAreaPulser || !GameObject().ActiveInHierarchy()) return;
    // Only one routine may wait, or skills in quick succession would each restart the pulse.
    if (resumePulseRoutine_) StopRoutine(resumePulseRoutine_);
    resumePulseRoutine_ = StartRoutine(ResumePulseWhenStill());
}

plat::Routine TitanView::ResumePulseWhenStill() {
    // The pulse waits for the hit areas' looks and the areas' steps to end.
    while (animatingHitTargets_ || movingCrits_) co_await plat::NextFrame();
    resumePulseRoutine_ = {};
    targetAreaPulser->StartPulsing();
}

void TitanView::ResumeCritPulse() {
    if (targetAreaPulser) targetAreaPulser->StartPulsing();
}

void TitanView::ShowCrits() {
    if (targetAreaPulser) targetAreaPulser->ShowTween();
}

plat::Ref<IHighlightable> TitanView::GetHighlightables(Coordinate coordinate) {
    const Coordinate offset = GetOffset(coordinate);
    for (const auto& highlighter : targetAreaHighlighters) {
        if (!highlighter || highlighter->Offset() != offset) continue;
        plat::Ref<TitanTargetArea> area = AreaAt(coordinate);
        // The area is looked up at the time of the call, since areas move while highlighters stay
        // on their cells. A cell without an area raises the highlighter's parts alone.
        highlighter->SetHighlighted(area ? plat::Ref<plat::GameObject>(&area->GameObject()) : nullptr);
        return highlighter;
    }
    return {};
}

// Tries the area's directions in random order and takes the first that stays on the body and,
// except for the circular types, ends on a free cell. If none fits, the area stays put without a
// sound; a vertical mover on a titan one cell high is such a case.
void TitanView::MoveTargetArea(TitanTargetArea& area) {
    std::vector<kestrel::geom::Direction> directions;
    area.AddMovementDirections(directions, Width(), Height());
    kestrel::util::Collections::Shuffle(directions, kestrel::util::PlayRandom());
    const Coordinate from = area.Offset();
    for (kestrel::geom::Direction direction : directions) {
        const Coordinate to{from.x + kestrel::geom::X(direction), from.y + kestrel::geom::Y(direction)};
        if (to.x < 0 || to.y < 0 || to.x >= Width() || to.y >= Height()) continue;
        if (!area.MoveToOccupied()) {
            bool taken = false;
            for (const auto& other : targetAreas_)
                if (other && other.Get() != &area && other->Offset() == to) taken = true;
            if (taken) continue;
        }
        area.MoveTo(to, 0.4f);
        PlayOnce(shuffleSound, lastShuffle_);
        return;
    }
}

// Returns the longest wait any area needs, not the sum: one area that slides and another that
// recovers give 0.5. Half a second covers the slide of 0.4 in MoveTargetArea.
float TitanView::UpdateTargetAreas() {
    float wait = 0.0f;
    for (const auto& area : targetAreas_) {
        if (!area) continue;
        // The turn is counted before the recovery test below, so the test includes the turn now
        // starting.
        area->OnTurnStart();
        if (area->autoMove) {
            MoveTargetArea(*area);
            wait = std::max(wait, 0.5f);
        }
        if (area->AutoRecoverShield() && area->CritArea()) {
            area->EnableShieldArea();
            wait = std::max(wait, 0.3f);
        }
    }
    UpdateRecipeVisibility();
    return wait;
}

// Turns one randomly chosen area to the other kind. Permanent areas and those already of the
// wanted kind are no candidates; false means none was left, which callers use to stop their loops.
bool TitanView::ToggleTargetArea(bool toCrit, bool playSound) {
    std::vector<TitanTargetArea*> candidates;
    for (const auto& area : targetAreas_)
        if (area && !area->permanent && area->CritArea() != toCrit) candidates.push_back(area.Get());
    if (candidates.empty()) return false;
    TitanTargetArea& chosen = *candidates[static_cast<std::size_t>(
        kestrel::util::PlayRandom().Range(0, static_cast<int>(candidates.size())))];
    if (toCrit) {
        chosen.EnableCritArea(nullptr);
        if (playSound) PlayOnce(enableCritSound, lastEnableCrit_);
    } else {
        chosen.EnableShieldArea();
        if (playSound) PlayOnce(enableShieldSound, lastEnableShield_);
    }
    UpdateRecipeVisibility();
    return true;
}

// The promise resolves after exposeReturnTime, not when the areas turn, so a caller can wait for
// the look to be seen.
plat::Ref<plat::IPromise<>> TitanView::ExposeCritAreas(bool all, int count) {
    auto done = plat::MakePromise<>();
    StartRoutine(ExposeRoutine(all, count, done));
    return done;
}

plat::Routine TitanView::ExposeRoutine(bool all, int count, plat::Ref<plat::Promise<>> done) {
    if (all) {
        // Unlike ToggleTargetArea, this takes permanent areas too, and areas already critical
        // start their turn count again.
        for (const auto& area : targetAreas_)
            if (area) area->EnableCritArea(nullptr);
        if (!targetAreas_.empty()) PlayOnce(enableCritSound, lastEnableCrit_);
        UpdateRecipeVisibility();
    } else {
        // Stops early when shields run out: a count of 3 with two shields exposes two. Only the
        // first one asks for the sound.
        for (int i = 0; i < count; ++i)
            if (!ToggleTargetArea(true, i == 0)) break;
    }
    co_await plat::WaitSeconds(exposeReturnTime);
    done->Resolve();
    ResumeCritPulse();
}

void TitanView::RecoverExposedShields(int count) {
    for (int i = 0; i < count; ++i)
        if (!ToggleTargetArea(false, i == 0)) break;
}

// Brings back up to count destroyed areas, drawn at random; each leaves the disabled list at once,
// so it cannot be drawn twice.
void TitanView::RecoverDestroyedShields(int count) {
    for (int i = 0; i < count && !disabledTargetAreas_.empty(); ++i) {
        const int index = kestrel::util::PlayRandom().Range(0, static_cast<int>(disabledTargetAreas_.size()));
        plat::Ref<TitanTargetArea> area = disabledTargetAreas_[static_cast<std::size_t>(index)];
        disabledTargetAreas_.erase(disabledTargetAreas_.begin() + index);
        area->GameObject().SetActive(true);
        // The area was removed while critical, so its kind must be set back first; ResetToShield
        // only makes it visible again.
        area->EnableShieldArea();
        area->ResetToShield();
        // The mark from the destroying hit is still set; left there, the area would be handled as
        // hit as soon as it turned critical again.
        area->SetDamaged(false);
        targetAreas_.push_back(area);
    }
    UpdateRecipeVisibility();
}

void TitanView::IncreaseDamage(int amount) {
    // The status is created in InitPosition; before that there is nothing to raise.
    if (!status_) return;
    status_->SetAttackCounter(status_->AttackCounter() + amount);
    RefreshStatusIndicator();
    // The shake stops growing at effectIncreaseMaxSteps while the damage bonus goes on: with a
    // start of 0.2, a step of 0.1 and 5 steps, a counter of 7 gives 0.7.
    if (attackCameraShake_)
        attackCameraShake_->SetAmplitude(
            startCameraShakeAmplitude +
            stepCameraShakeAmplitude * static_cast<float>(std::min(status_->AttackCounter(), effectIncreaseMaxSteps)));
}

bool TitanView::IsShield(Coordinate coordinate) {
    plat::Ref<TitanTargetArea> area = AreaAt(coordinate);
    return area && !area->CritArea();
}

// Returns false on a plain or already critical cell, and onComplete is then dropped without being
// called, so the caller must go on by itself.
bool TitanView::ExposeShield(Coordinate coordinate, std::function<void()> onComplete) {
    plat::Ref<TitanTargetArea> area = AreaAt(coordinate);
    if (!area || area->CritArea()) return false;
    area->EnableCritArea(std::move(onComplete));
    PlayOnce(enableCritSound, lastEnableCrit_);
    UpdateRecipeVisibility();
    return true;
}

void TitanView::RecoverShield(Coordinate coordinate) {
    plat::Ref<TitanTargetArea> area = AreaAt(coordinate);
    if (!area || !area->CritArea()) return;
    area->EnableShieldArea();
    // Without this, an area hit and then recovered would carry its old mark into its next critical
    // phase.
    area->SetDamaged(false);
    PlayOnce(enableShieldSound, lastEnableShield_);
    UpdateRecipeVisibility();
}

bool TitanView::IsPermanentShield(Coordinate coordinate) {
    plat::Ref<TitanTargetArea> area = AreaAt(coordinate);
    return area && area->permanent;
}

int TitanView::CritAreaCount() const {
    return static_cast<int>(std::count_if(targetAreas_.begin(), targetAreas_.end(),
                                          [](const auto& area) { return area && area->CritArea(); }));
}

int TitanView::ShieldAreaCount() const {
    return TargetAreaCount() - CritAreaCount();
}

// Counts what ToggleTargetArea could turn critical, so permanent shields are left out.
int TitanView::ExposableCritAreaCount() const {
    return static_cast<int>(std::count_if(targetAreas_.begin(), targetAreas_.end(), [](const auto& area) {
        return area && !area->CritArea() && !area->permanent;
    }));
}

// The counterpart for turning back: critical areas that are not permanent.
int TitanView::RecoverableShieldAreaCount() const {
    return static_cast<int>(std::count_if(targetAreas_.begin(), targetAreas_.end(), [](const auto& area) {
        return area && area->CritArea() && !area->permanent;
    }));
}

// The recipe is usable only while at least one shield that is not permanent remains. The block is
// set on each call, but the ingredients are touched only when the answer changes.
void TitanView::UpdateRecipeVisibility() {
    bool usable = false;
    for (const auto& area : targetAreas_)
        if (area && !area->CritArea() && !area->permanent) usable = true;
    SetRecipeBlocked(!usable);
    if (usable == recipeVisible_) return;
    recipeVisible_ = usable;
    std::vector<plat::Ref<IIngredient>> ingredients;
    GetIngredients(ingredients);
    // Hiding waits for the first ingredient's match effect, so the ingredients do not vanish under
    // it; showing has no delay.
    const float delay =
        !usable && !ingredients.empty() && ingredients.front() ? ingredients.front()->MatchEffectDuration() : 0.0f;
    for (const auto& ingredient : ingredients)
        if (ingredient) ingredient->SetVisible(usable, delay);
}

// Several areas may ask for the same sound in one frame; only the first request plays. Each sound
// has its own last frame, so different sounds do not silence each other.
void TitanView::PlayOnce(const EffectHandle& sound, int& lastFrame) {
    if (!sound) return;
    const int frame = CurrentFrame();
    if (frame == lastFrame) return;
    lastFrame = frame;
    sound->Play(plat::Ref<plat::GameObject>(&GameObject()));
}

// --- TitanMediator ---

void TitanMediator::OnRegister() {
    MonsterMediator<TitanView>::OnRegister();
    view->Init();
    SkillExecutedSignal->AddListener(this, &TitanMediator::OnSkillExecuted);
    if (Dice && *Dice)
        for (const auto& dice : **Dice)
            if (dice) dice->DiceStateChange().AddListener(this, &TitanMediator::OnDiceStateChange);
    view->OnDamage().AddListener(this, &TitanMediator::OnDamage);
}

void TitanMediator::OnRemove() {
    SkillExecutedSignal->RemoveListener(this, &TitanMediator::OnSkillExecuted);
    MonsterMediator<TitanView>::OnRemove();
}

void TitanMediator::OnSkillExecuted(plat::Ref<IDiceView>) {
    // The order matters: handling the areas may set the moving flag that the resumed pulse then
    // waits for.
    view->HandleDamagedCritAreas();
    view->ResumeCritPulseAfterSkill();
}

void TitanMediator::OnDiceStateChange(plat::Ref<IDiceView>, DiceState from, DiceState to) {
    // Tested first, so a die going straight from Examined to Skilling does not restart the pulse
    // here; OnSkillExecuted does that once the skill is done. Examining swells the pictures and so
    // halts the pulse.
    if (to == DiceState::Skilling) {
        skillLaunched_ = true;
    } else if (to == DiceState::Examined) {
        view->ShowCrits();
    } else if (from == DiceState::Examined) {
        if (skillLaunched_)
            skillLaunched_ = false;
        else
            view->ResumeCritPulse();
    }
}

void TitanMediator::OnDamage(plat::Ref<ITileView> targetTile, glm::vec3 offset, int totalDamage, bool skill,
                             bool crit) {
    // The offset counts only when there is no tile to place the number on; it is then added to the
    // titan's own position.
    glm::vec3 position =
        targetTile ? targetTile->Transform()->Position() : view->GameObject().Transform().Position() + offset;
    if (Targeting) position = Targeting->GridToOverlay(position);
    const AnimatedTextTemplate& text = crit ? view->critNumber : view->damageNumber;
    // A hit that is not critical and does 0 damage takes the shield colour, any other amount the
    // normal one.
    const plat::Color color =
        crit ? view->critNumberColor : (totalDamage != 0 ? view->damageNumberColor : view->shieldNumberColor);
    NumberSignal->Dispatch(std::make_shared<AnimatedTextSignalPayload>(
        text, position, std::to_string(totalDamage), plat::Ref<kestrel::engine::ITransform>(), color));
    // The recorder gets the same figure that is shown, already divided by the heart size.
    if (TitanRecorder) TitanRecorder->AddDamage(totalDamage, skill, crit);
    // Once the titan has no health left, double speed is turned off.
    if (view->FullHealth() <= 0 && TimeChanger) TimeChanger->DisableDoubleSpeed(true);
}

}  // namespace Harrowdel
