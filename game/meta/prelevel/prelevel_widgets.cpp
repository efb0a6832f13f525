/*
 * Fills the pre-level widgets with numbers, sprites and on/off states, testing scene references
 * before use so that a design may leave some unset. PowerMeterValue turns the two powers into a
 * value from 0 to 1, SetPower hands it to Meter::MoveTo, and the meter turns it into a local x
 * that it tweens to or sets directly. Populate must come before SetAllowed(false), because it
 * makes the difficulty allowed again.
 */
#include "game/meta/prelevel/prelevel_widgets.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/reflect.h"
#include "platform/particles/particle_system.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/ease_codec.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

void SetSpriteByName(plat::Image& image, const std::string& sprite) {
    plat::render::SpriteLibrary* sprites = plat::render::SpriteLibrary::Current();
    image.SetSprite(sprites && !sprite.empty() ? sprites->Find(sprite) : plat::render::SpriteRef());
}

PLAT_REGISTER(LevelDifficultySelector, kestrel::engine::EngineComponent, recommendedLabel, difficultyLabel,
              scoreMultiplierContainer, scoreMultiplierLabel, snapTarget, dim, difficultyCalibrated, recommendedBase);
PLAT_REGISTER(Meter, kestrel::engine::EngineComponent, background, indicator, updateTween);
PLAT_REGISTER(PowerMeter, Meter, powerVisualCurve, teamPower, teamPowerContainer);
PLAT_REGISTER(AbilityContainer, kestrel::engine::EngineComponent, enabledParticles, abilityRequirement);
PLAT_REGISTER(PrelevelChallenge, kestrel::engine::EngineComponent, chest1, chest2, chest3);
PLAT_REGISTER(PrelevelChallengeMediator, plat::Component);

float PowerMeterValue(const plat::KeyedCurve& curve, int recommended, int team, float fixed) {
    // A positive fixed factor replaces the recommended power and scales with the team, so the
    // team's size cancels out: with 1.25 a team of 400 gets the reference 500, and every other
    // team above 0 the same relative -0.2.
    float reference = fixed > 0.0f ? static_cast<float>(team) * fixed : static_cast<float>(recommended);
    // A team of no power against a calibrated level, or a level of no strength: nothing to compare.
    if (!(reference > 0.0f)) return 0.5f;
    // The curve is read with the size of the gap alone, so both sides mirror each other. With a
    // recommended 1000, teams of 1200 and 800 both read it at 0.2; if it gives 0.1 there, the mark
    // goes to 0.6 and 0.4.
    float relative = (static_cast<float>(team) - reference) / reference;
    float offset = curve.Evaluate(std::fabs(relative));
    if (relative < 0.0f) offset = -offset;
    return std::clamp(offset + 0.5f, 0.0f, 1.0f);
}

void LevelDifficultySelector::Populate(int number, plat::Ref<ILevelDifficulty> difficulty,
                                       plat::Ref<ILevelStrength> strength, bool calibrated) {
    if (difficultyLabel) difficultyLabel->SetText(std::to_string(number));
    if (difficultyCalibrated) {
        difficultyCalibrated->SetEnabled(calibrated);
        if (recommendedBase) recommendedBase->SetActive(!calibrated);
    }
    // Read through the member from here on, since the parameter has been moved from. recommended_
    // is a copy taken now, while TeamPower() asks the strength on each call, so PowerDifference()
    // can change between calls.
    levelStrength_ = std::move(strength);
    recommended_ = levelStrength_ ? levelStrength_->RecommendedTeamPower() : 0;
    if (recommendedLabel) recommendedLabel->SetText(std::to_string(recommended_));
    levelDifficulty_ = std::move(difficulty);
    if (scoreMultiplierContainer && scoreMultiplierLabel && levelDifficulty_)
        scoreMultiplierLabel->SetText(fmt::format("{}", levelDifficulty_->ScoreMultiplier()));
    SetAllowed(true);
}

void LevelDifficultySelector::SetAllowed(bool allowed) {
    allowed_ = allowed;
    if (snapTarget) snapTarget->SetEnabled(allowed);
    if (dim) dim->SetActive(!allowed);
}

int LevelDifficultySelector::TeamPower() const {
    return levelStrength_ ? levelStrength_->TeamPower() : 0;
}

float Meter::GetPositionForValue(float value) const {
    float width = background ? background->Rect().width : 0.0f;
    return width * value - width / 2.0f;
}

void Meter::MoveTo(float value, bool animate, Progress progress, float delay) {
    // Set before the mark gets there, so Value() returns the target even while a tween is running.
    value_ = value;
    if (animate)
        AnimateTo(value, std::move(progress), delay);
    else
        SetTo(value, progress);
}

void Meter::AnimateTo(float value, Progress progress, float delay) {
    if (!indicator) return;
    plat::GameObject& mark = indicator->GameObject();
    plat::Tweens().Cancel(&mark);
    plat::Tween move = updateTween.MoveLocalX(mark, GetPositionForValue(value));
    if (delay >= 0.0f) move.SetDelay(delay);
    if (!progress) return;
    // Runs beside the move and passes on its own 0 to 1, not the meter's value. It is started on
    // the same object, so the next call's Cancel covers both; the callback is copied because the
    // tween outlives this call.
    plat::Tween counter = updateTween.Value(mark, this, [progress](float p) { progress(p); }, 0.0f, 1.0f);
    if (delay >= 0.0f) counter.SetDelay(delay);
}

void Meter::SetTo(float value, const Progress& progress) {
    if (indicator) {
        glm::vec3 position = indicator->LocalPosition();
        position.x = GetPositionForValue(value);
        indicator->SetLocalPosition(position);
    }
    if (progress) progress(1.0f);
}

void PowerMeter::SetPower(int recommended, int team, float fixed, bool animate, Progress progress, float delay) {
    MoveTo(PowerMeterValue(powerVisualCurve, recommended, team, fixed), animate, std::move(progress), delay);
}

void PowerMeter::SetPowerVisible(bool visible) {
    if (teamPowerContainer) teamPowerContainer->SetActive(visible);
}

// Appends to the icons already there, so a refill needs Clear() first.
void AbilityContainer::AddElement(const std::string& sprite) {
    if (!abilityRequirement) return;
    plat::Ref<plat::GameObject> object = plat::GameObject::CreateUi(sprite, abilityRequirement.Get());
    plat::Ref<plat::Image> image = object->AddComponent<plat::Image>();
    SetSpriteByName(*image, sprite);
    image->SetRaycastTarget(false);
    image->SetPreserveAspect(true);
}

void AbilityContainer::Clear() {
    if (abilityRequirement) abilityRequirement->DestroyChildren();
}

bool AbilityContainer::AbilityEnabled() const {
    return enabledParticles && enabledParticles->IsAlive();
}

void AbilityContainer::SetAbilityEnabled(bool enabled) {
    if (!enabledParticles) return;
    if (enabled)
        enabledParticles->Play(true);
    else
        enabledParticles->Stop(true);
}

void PrelevelChallenge::SetChest(int number, const std::string& sprite) {
    plat::Ref<plat::Image> chest = number == 1 ? chest1 : number == 2 ? chest2 : number == 3 ? chest3 : nullptr;
    if (!chest) return;
    // The sprite is set before the chest is activated, so it does not appear with its old picture.
    // A name the art lacks still activates it, with no sprite.
    if (!sprite.empty()) SetSpriteByName(*chest, sprite);
    chest->GameObject().SetActive(!sprite.empty());
}

}  // namespace Harrowdel
