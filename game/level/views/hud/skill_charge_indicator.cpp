/*
 * Shows a die's skill charge as "value/max" and animates changes with a counting, pulsing label
 * and a temporary highlight. The mediator sets colours and timing on registration, and on level
 * init decides whether the indicator is shown, sets its maximum and dispatches any initial charge.
 * ChargeTo and ChargeBy clamp their target and meet in Charge, which stores the new value at once
 * and lets the label follow. Highlights are counted, so overlapping requests share one colour
 * change.
 */
#include "game/level/views/hud/skill_charge_indicator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/util/tween_settings.h"
#include "game/data/episode.h"
#include "game/data/level_meta.h"
#include "game/data/level_parameters.h"
#include "game/dice/dice_view.h"
#include "game/dice/player_skill.h"
#include "platform/core/reflect.h"
#include "platform/render/sprite_library.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(SkillChargeIndicator, kestrel::engine::EngineComponent, type, ingredient, recipe, label, isInBackRow,
              matchSprite);

namespace {

glm::vec4 ToVec(plat::Color c) {
    return glm::vec4(c.r, c.g, c.b, c.a);
}

int RoundHalfEven(float value) {
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace

// The count is whole so that the last pulse finishes exactly when the charge does. Halves go to
// the even neighbour: 1.25 seconds with pulses of 0.5 is 2.5, which gives 2. A charge shorter than
// one pulse still gets one.
int SkillChargeIndicator::PulseCount(float duration, float pulseDuration) {
    if (pulseDuration <= 0.0f) return 1;
    return std::max(1, RoundHalfEven(duration / pulseDuration));
}

void SkillChargeIndicator::InitValues(int max) {
    value_ = 0;
    max_ = max;
    ShowLabel(0);
}

void SkillChargeIndicator::ShowLabel(int value) {
    if (label) label->SetText(std::to_string(value) + "/" + std::to_string(max_));
}

// The colours are also stored, because the end of a highlight returns to them.
void SkillChargeIndicator::SetColors(glm::vec4 mainColor, glm::vec4 outlineColor) {
    mainColor_ = mainColor;
    outlineColor_ = outlineColor;
    ApplyColors(mainColor, outlineColor, false);
}

void SkillChargeIndicator::ApplyColors(glm::vec4 main, glm::vec4 outline, bool animate) {
    if (!label) return;
    // Colour tweens are owned by the label's object, so this cancels the previous fade by that
    // owner; the charge tween is registered under the indicator's object instead.
    plat::Tweens().Cancel(&label->GameObject());
    if (!animate) {
        label->SetColour(main);
        label->SetOutlineColour(outline);
        return;
    }
    // Starting from the colours on screen lets a fade that interrupts another continue without a
    // jump.
    glm::vec4 fromMain = label->Colour();
    glm::vec4 fromOutline = label->OutlineColour();
    plat::Ref<plat::Text> text = label;
    plat::tween::Value(plat::Tweens(), this, 0.0f, 1.0f, 0.2f, [text, fromMain, fromOutline, main, outline](float t) {
        if (!text) return;
        text->SetColour(fromMain + (main - fromMain) * t);
        text->SetOutlineColour(fromOutline + (outline - fromOutline) * t);
    }).SetOwner(&label->GameObject());
}

// The time grows with the distance up to a cap: 6 points at 4 a second would take 1.5 seconds, but
// a cap of 1 makes it 1. A rate of zero or less cannot be divided by and uses the cap itself.
float SkillChargeIndicator::GetAnimDuration(int toValue) const {
    int target = std::clamp(toValue, 0, std::max(max_, 0));
    float distance = static_cast<float>(std::abs(target - value_));
    if (distance == 0.0f) return 0.0f;
    if (animParams.chargePerSecond <= 0.0f) return animParams.chargeMaxDuration;
    return std::min(distance / animParams.chargePerSecond, animParams.chargeMaxDuration);
}

plat::Ref<plat::Promise<>> SkillChargeIndicator::ChargeTo(int amount, plat::Ref<IAnimatedText>, bool animate) {
    // The inner max keeps the upper bound from falling below zero, which std::clamp does not
    // allow. The animated text argument is not used.
    return Charge(std::clamp(amount, 0, std::max(max_, 0)), animate);
}

plat::Ref<plat::Promise<>> SkillChargeIndicator::ChargeBy(int amount, plat::Ref<IAnimatedText>, bool animate) {
    // The sum starts from value_, which is already the target of a charge still animating. With a
    // maximum of 8, adding 2 twice in a row to 3 gives 7.
    return Charge(std::clamp(value_ + amount, 0, std::max(max_, 0)), animate);
}

plat::Ref<plat::Promise<>> SkillChargeIndicator::Charge(int to, bool animate) {
    // The duration must be computed before value_ changes, or the distance would be zero and
    // nothing would animate.
    float duration = GetAnimDuration(to);
    int start = value_;
    value_ = to;
    plat::Ref<plat::Promise<>> done = plat::MakePromise<>();
    // Here the returned promise is already resolved, and no highlight is requested.
    if (!animate || duration <= 0.0f) {
        ShowLabel(to);
        done->Resolve();
        return done;
    }
    // This request is paired with the release on completion; without that, the label would stay in
    // its highlight colours.
    RequestHighlight(true, true);
    int pulses = PulseCount(duration, animParams.chargePulseDuration);
    float pulseScale = animParams.chargePulseScale;
    plat::tween::Value(plat::Tweens(), this, 0.0f, 1.0f, duration,
                       [this, start, to, pulses, pulseScale](float t) {
                           if (label) {
                               // The sine is zero at t = 0 and, with a whole number of pulses,
                               // practically zero at t = 1, so the label starts and ends at its
                               // normal size. The absolute value turns each half wave into a
                               // swell.
                               float swell = std::abs(std::sin(pulses * t * std::numbers::pi_v<float>)) * pulseScale;
                               label->GameObject().Transform().SetLocalScale(glm::vec3(1.0f + swell));
                           }
                           // From 2 to 6, the label reads 4 at the halfway point. Clamping t keeps
                           // the number between start and target.
                           float shown = start + std::clamp(t, 0.0f, 1.0f) * static_cast<float>(to - start);
                           ShowLabel(RoundHalfEven(shown));
                       })
        .SetOwner(&GameObject())
        .OnComplete(this,
                    [this, to, done]() {
                        RequestHighlight(false, true);
                        if (label) label->GameObject().Transform().SetLocalScale(glm::vec3(1.0f));
                        ShowLabel(to);
                        done->Resolve();
                    })
        // A charge cut short by the indicator's end still lets its waiter go on.
        .OnOwnerDestroyed(this, [done]() {
            if (done->IsPending()) done->Resolve();
        });
    return done;
}

// Only the change from 0 to 1 applies white with a black outline, and only the change from 1 to 0
// restores the stored colours. With two overlapping requests, the second one and the first release
// leave the label alone. A surplus release is held at zero and changes no colour.
void SkillChargeIndicator::RequestHighlight(bool highlight, bool animate) {
    int before = highlightRequestCount_;
    highlightRequestCount_ += highlight ? 1 : -1;
    if (highlightRequestCount_ < 0) highlightRequestCount_ = 0;
    bool first = highlight && before == 0;
    bool last = !highlight && before == 1;
    if (!first && !last) return;
    if (first)
        ApplyColors(glm::vec4(1.0f), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), animate);
    else
        ApplyColors(mainColor_, outlineColor_, animate);
}

void SkillChargeIndicator::GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) {
    result.clear();
    result.emplace_back(&GameObject());
}

void SkillChargeIndicator::GetIngredients(std::vector<plat::Ref<IIngredient>>& result) {
    result.clear();
    if (ingredient) result.emplace_back(ingredient);
}

std::vector<GameObjectRef> SkillChargeIndicator::RecipeObjects() {
    std::vector<GameObjectRef> objects;
    if (ingredient) objects.emplace_back(&ingredient->GameObject());
    return objects;
}

plat::Ref<IRecipe> SkillChargeIndicator::GetRecipe() {
    return recipe;
}

void SkillChargeIndicatorMediator::OnRegister() {
    ViewMediator<SkillChargeIndicator>::OnRegister();
    SkillChargeIndicator& view = *View();
    plat::Transform& transform = view.GameObject().Transform();
    // The first child stays hidden until OnLevelReady finds a die with a skill to show.
    if (transform.ChildCount() > 0) transform.Child(0).GameObject().SetActive(false);
    if (InGameSettings) {
        // These defaults choose the colours when there is no recorder or no selected level.
        LevelType levelType = LevelType::Sagamap;
        int episode = 0;
        if (MetaRecorder)
            if (const auto& level = MetaRecorder->SelectedLevel()) {
                levelType = level->type;
                if (const auto& selected = level->episode) episode = selected->EpisodeNum();
            }
        SkillChargeColors colors = InGameSettings->GetSkillChargeColors(view.isInBackRow, levelType, episode);
        view.SetColors(ToVec(colors.main), ToVec(colors.outline));
        view.animParams = InGameSettings->SkillChargeAnimParams();
    }
    LevelInit->AddListener(this, &SkillChargeIndicatorMediator::OnLevelReady);
}

void SkillChargeIndicatorMediator::OnLevelReady(plat::Ref<LevelMeta> level) {
    SkillChargeIndicator& view = *View();
    plat::Ref<IDiceView> die = view.Dice();
    // The indicator applies only to a unique die that has a skill; otherwise its whole object is
    // switched off.
    if (!die || !die->Unique() || !die->Skill()) {
        view.GameObject().SetActive(false);
        return;
    }
    plat::Transform& transform = view.GameObject().Transform();
    if (transform.ChildCount() > 0) transform.Child(0).GameObject().SetActive(true);
    int max = die->FullCharge();
    if (view.isInBackRow && DiceFeature) max += DiceFeature->BackRowSkillChargeMod();
    // This zeroes the value and sets the limit that charges are clamped to, so it must come before
    // the initial charge is dispatched.
    view.InitValues(max);

    int initial = die->SkillLevel() ? die->SkillLevel()->IntialCharge() : 0;
    if (level) {
        const auto& predefined = level->Dice();
        auto slot = static_cast<std::size_t>(view.type);
        // A level's own initial charge replaces the die's only when positive: with 2 on the die, a
        // level value of 3 gives 3 and a level value of 0 keeps 2. The size check covers levels
        // that list fewer dice.
        if (slot < predefined.size() && predefined[slot].InitialCharge() > 0)
            initial = predefined[slot].InitialCharge();
    }
    bool disabled =
        MetaRecorder && MetaRecorder->LevelParameters() && MetaRecorder->LevelParameters()->DisableInitialCharge();
    // Leaving here keeps the label at zero out of the maximum.
    if (initial < 1 || disabled) return;
    // The charge goes out as a signal carrying the die, not as a direct call on the view.
    ChargeSignal->Dispatch(SkillChargePayload{die, true, initial, true, false, {}});
}

}  // namespace Harrowdel
