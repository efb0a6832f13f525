/*
 * Moves charge from the firing die to a teammate in timed steps. While the player aims, Move and
 * Hold pass each new die through Valid to shift the indicator highlight and the outline.
 * ExecuteSkill empties the firing die, starts the effect and schedules OnCharge, which sends the
 * new charge value and schedules OnChargeCompleted, where the skill ends. The steps share dice and
 * target and look the target's indicator up again, so a missing indicator is handled at each of
 * them.
 */
#include "game/level/skills/charge_skill.h"

#include <algorithm>
#include <memory>

#include "framework/engine/sound_clip.h"
#include "game/level/skills/skill_numbers.h"
#include "game/level/skills/skill_texts.h"
#include "platform/core/reflect.h"
#include "platform/particles/particle_system.h"
#include "platform/tween/tween_engine.h"
#include "platform/tween/tween_kinds.h"

namespace Harrowdel {

PLAT_REGISTER(ChargeSkillLevel, PlayerSkillLevel, chargePercentage, chargeSfx, chargeFullSfx);
// The levels list is registered on the base template, so ChargeSkill adds no field of its own in
// the next line.
PLAT_REGISTER(GridTargetingSkillOf<ChargeSkillLevel>, GridTargetingSkill, levels);
PLAT_REGISTER(ChargeSkill, GridTargetingSkillOf<ChargeSkillLevel>);

std::string ChargeSkill::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("FortuneSkill");
}

std::string ChargeSkill::GetDescription(kestrel::ILangBase& lang, int level) const {
    const ChargeSkillLevel* stage = Stage(level);
    // A level without a record gives an empty text.
    if (!stage) return {};
    return lang.Get("FortuneSkillDescription", {Percent(stage->chargePercentage)});
}

std::string ChargeSkill::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    const ChargeSkillLevel* stage = Stage(level);
    const ChargeSkillLevel* previous = Stage(level - 1);
    // The gain needs two records, so a level with no record before it gets the "not available"
    // text. With shares of 0.25 and then 0.5, the text receives Percent(0.5) and Percent(0.25).
    if (!stage || !previous) return EvoNotAvailable(lang);
    return lang.Get("FortuneSkillDescriptionNextStep",
                    {Percent(stage->chargePercentage), Percent(stage->chargePercentage - previous->chargePercentage)});
}

bool ChargeSkillExecutor::Valid(const plat::Ref<IDiceView>& die) const {
    // The null test has to come first because the later tests dereference the die. The firing die
    // cannot charge itself, and a die without a skill has nothing to fill.
    if (!die || die == dice || !die->Skill() || !skillChargeIndicators) return false;
    plat::Ref<ISkillChargeIndicator> indicator = skillChargeIndicators->GetIndicator(die);
    // A full indicator rules the die out, so a charge is not spent where it would add nothing.
    return indicator && !indicator->Full();
}

bool ChargeSkillExecutor::ValidTarget(const plat::Ref<IDiceView>& die) {
    return Valid(die);
}

bool ChargeSkillExecutor::SkipUnhighlight() const {
    return Valid(target);
}

// The flag is ignored. The firing die is left out of the dice, yet its indicator is still added,
// since the second loop makes no such test.
void ChargeSkillExecutor::GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool) {
    result.clear();
    if (allDice)
        for (const auto& die : *allDice.Get())
            if (die && die != dice) result.push_back(plat::Ref<IHighlightable>(die));
    // Then every die's indicator, in the order of the team.
    if (allDice && skillChargeIndicators)
        for (const auto& die : *allDice.Get())
            if (auto indicator = skillChargeIndicators->GetIndicator(die))
                result.push_back(plat::Ref<IHighlightable>(indicator));
}

void ChargeSkillExecutor::Move(plat::Ref<IDiceView> value) {
    // HoldOrMove treats target as the die being left, and value is moved away in the next call, so
    // this step has to come before the base class is told.
    if (value != target) HoldOrMove(value);
    PlayerSkillExecutor::Move(std::move(value));
}

void ChargeSkillExecutor::Hold(plat::Ref<IDiceView> value, float holdTime) {
    if (value != target) HoldOrMove(value);
    PlayerSkillExecutor::Hold(std::move(value), holdTime);
}

// Takes the highlight off the old target before judging the new die. Going from a valid die to a
// full one therefore clears the first indicator, hides the outline and highlights nothing.
void ChargeSkillExecutor::HoldOrMove(const plat::Ref<IDiceView>& die) {
    if (firing || !skillChargeIndicators) return;
    if (Valid(target))
        if (auto indicator = skillChargeIndicators->GetIndicator(target)) indicator->RequestHighlight(false, true);
    if (!Valid(die)) {
        if (diceOutliner) diceOutliner->HideOutline();
        return;
    }
    if (auto indicator = skillChargeIndicators->GetIndicator(die)) indicator->RequestHighlight(true, true);
    if (diceOutliner) diceOutliner->ShowOutline(die);
}

int ChargeSkillExecutor::ChargeResult(const ISkillChargeIndicator& indicator) const {
    const IChargeSkillLevel* stage = GetLevel<IChargeSkillLevel>();
    // Without a level record the share is zero and the result equals the indicator's present
    // value.
    float share = stage ? stage->ChargePercentage() : 0.0f;
    return ChargeResult(indicator.Value(), indicator.Max(), share);
}

int ChargeSkillExecutor::ChargeResult(int value, int max, float share) {
    // With value 3 and share 0.25, a maximum of 10 adds 2.5, rounded to 2, and gives 5; a maximum
    // of 14 adds 3.5, rounded to 4, and gives 7. The sum may pass the maximum, which OnCharge
    // relies on to tell a full charge.
    return value + RoundHalfEven(share * static_cast<float>(max));
}

void ChargeSkillExecutor::PlaySound(const SoundClipPtr& sound) {
    if (!sound || !audioPlayer) return;
    if (plat::AudioClipPtr clip = sound->Clip()) audioPlayer->Play(clip, "Sfx");
}

void ChargeSkillExecutor::ExecuteSkill() {
    plat::Ref<ISkillChargeIndicator> own = skillChargeIndicators ? skillChargeIndicators->GetIndicator(dice) : nullptr;
    plat::Ref<ISkillChargeIndicator> aimed =
        skillChargeIndicators ? skillChargeIndicators->GetIndicator(target) : nullptr;

    // The firing die's charge drops at once; its glow fades over a second and goes out.
    if (own) own->ChargeTo(0, skillChargeIndicators->ChargeNumber(), true);
    plat::Ref<plat::ParticleSystem> glow = dice->ChargedParticles();
    // The rate is read before the fade starts, so that each tween step scales the original value
    // and putOut can restore it. A rate of 4 is 2 halfway through.
    const float rate = glow ? glow->rateMultiplier : 1.0f;
    if (glow)
        plat::tween::Value(plat::Tweens(), glow.Get(), 1.0f, 0.0f, 1.0f, [glow, rate](float f) {
            if (glow) glow->rateMultiplier = rate * f;
        });
    // The glow goes out after two seconds, or when the skill ends if that comes first, so the die cannot fire
    // again; whichever comes first puts it out, once.
    plat::Ref<IDiceView> firing = dice;
    // The signal, the die and the glow are captured as local references, so putOut reads no member
    // of the executor when it runs later.
    plat::Ref<SkillChargedSignal> charged = skillCharged.Get();
    // putOut is copied into two callbacks. The flag lives on the heap so that both copies see the
    // same one; a bool captured by value would let the charge be cleared twice.
    auto out = std::make_shared<bool>(false);
    auto putOut = [glow, rate, firing, charged, out] {
        if (*out) return;
        *out = true;
        // The fade ends at a multiplier of zero, so the saved rate has to be put back or the
        // particle system would stay at zero.
        if (glow) glow->rateMultiplier = rate;
        SkillChargePayload payload;
        payload.dice = firing;
        payload.execute = true;
        payload.chargeTo = 0;
        payload.activate = true;
        payload.animate = false;
        if (charged) charged->Dispatch(payload);
    };
    executePromise->Then(this, putOut);
    plat::Tweens().DelayedCall(dice->GameObject(), 2.0f, &dice->GameObject(), putOut);

    if (highlighter) {
        std::vector<plat::Ref<plat::GameObject>> objects{GameObjectRef(&dice->GameObject()),
                                                         GameObjectRef(&target->GameObject())};
        if (aimed) objects.push_back(GameObjectRef(&aimed->GameObject()));
        // Half-transparent black stands in when the die has no properties.
        plat::Color dim = dice->Properties() ? dice->Properties()->DimColor() : plat::Color{0.0f, 0.0f, 0.0f, 0.5f};
        highlighter->Highlight(Dim(0.0f, plat::Ease(0), dim), objects);
    }
    // The delayed steps read target again, so touch callbacks for this executor are removed before
    // they are scheduled.
    if (targeter) targeter->Remove(plat::Ref<ITouchCallback<IDiceView>>(this));
    TargetOn(dice->GameObject(), GameObjectRef(&target->GameObject()));
    if (const IChargeSkillLevel* stage = GetLevel<IChargeSkillLevel>()) PlaySound(stage->ChargeSfx());
    plat::Ref<Effect> activate = Skill()->ActivateEffect();
    Skill()->ActivateSkill(GameObjectRef(&dice->GameObject()));

    // The charge should be complete one second before the effect's duration is over, so the fill
    // animation is taken off the delay. With an effect of 3 seconds and a fill of 0.5, travel is
    // 2, OnCharge runs at 1.5 and the fill ends at 2.
    float travel = activate ? std::max(activate->Duration() - 1.0f, 0.0f) : 0.0f;
    float fill = aimed ? aimed->GetAnimDuration(ChargeResult(*aimed)) : 0.0f;
    plat::Tweens().DelayedCall(dice->GameObject(), travel - fill, this, [this] { OnCharge(); });
}

void ChargeSkillExecutor::OnCharge() {
    if (diceOutliner) diceOutliner->HideOutline();
    plat::Ref<ISkillChargeIndicator> aimed =
        skillChargeIndicators ? skillChargeIndicators->GetIndicator(target) : nullptr;
    // With no indicator to fill, completion is called directly, because AfterSkill is reached
    // through it.
    if (!aimed) {
        OnChargeCompleted(false);
        return;
    }
    int result = ChargeResult(*aimed);
    bool full = result >= aimed->Max();
    // The duration is asked for before the payload goes out, while the dispatch cannot yet have
    // changed the indicator.
    plat::Tweens().DelayedCall(dice->GameObject(), aimed->GetAnimDuration(result), this,
                               [this, full] { OnChargeCompleted(full); });
    SkillChargePayload payload;
    payload.dice = target;
    payload.execute = true;
    payload.chargeTo = result;
    payload.activate = true;
    payload.animate = true;
    // No null test is needed here: aimed is set only when skillChargeIndicators exists.
    skillChargeIndicators->SkillCharged().Dispatch(payload);
}

// Common end of both paths out of OnCharge. The dimming put up by ExecuteSkill is taken down here,
// after AfterSkill.
void ChargeSkillExecutor::OnChargeCompleted(bool full) {
    if (full)
        if (const IChargeSkillLevel* stage = GetLevel<IChargeSkillLevel>()) PlaySound(stage->ChargeFullSfx());
    if (skillChargeIndicators)
        if (auto aimed = skillChargeIndicators->GetIndicator(target)) aimed->RequestHighlight(false, false);
    AfterSkill();
    if (highlighter) highlighter->Unhighlight();
}

}  // namespace Harrowdel
