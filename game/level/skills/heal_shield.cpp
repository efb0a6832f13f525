/*
 * Builds the texts of a skill that heals and shields, and runs its three parts side by side: the
 * heal, the shields and the activation effect. Each part sets its own flag and calls
 * FinishWhenAllDone, which ends the skill at whichever call finds all three set. The parts may
 * therefore finish in any order.
 */
#include "game/level/skills/heal_shield.h"

#include <functional>

#include "game/level/skills/skill_numbers.h"
#include "game/level/skills/skill_texts.h"
#include "platform/core/reflect.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

PLAT_REGISTER(HealShieldLevel, PlayerSkillLevel, heal, shields);
// The stage list sits in the shared base of skills with records of this kind.
PLAT_REGISTER(PlayerSkillOf<HealShieldLevel>, PlayerSkill, levels);
PLAT_REGISTER(HealShield, PlayerSkillOf<HealShieldLevel>, healDelay, shieldDelay);

namespace {

// Takes the action by value because a coroutine keeps its parameters across the wait; a reference
// to the caller's function could be gone by then.
plat::Routine AfterDelay(float seconds, std::function<void()> action) {
    if (seconds > 0.0f) co_await plat::WaitSeconds(seconds);
    action();
}

}  // namespace

std::string HealShield::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("FairyDustSkill");
}

std::string HealShield::GetDescription(kestrel::ILangBase& lang, int level) const {
    const HealShieldLevel* stage = Stage(level);
    if (!stage) return {};
    return lang.Get("FairyDustSkillDescription", {Percent(stage->heal)});
}

std::string HealShield::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    const HealShieldLevel* stage = Stage(level);
    const HealShieldLevel* previous = Stage(level - 1);
    if (!stage || !previous) return EvoNotAvailable(lang);
    return lang.Get("FairyDustSkillDescriptionNextStep", {Percent(stage->heal), Percent(stage->heal - previous->heal)});
}

void HealShieldExecutor::ExecuteSkill() {
    DefensiveSkillExecutor::ExecuteSkill();
    // The flags are cleared before any part starts, since without a starter the heal and the
    // shields run inside this very call.
    healed = false;
    shielded = false;
    animated = false;
    finished_ = false;
    AimAtHealthBar();
    plat::Ref<IEffector> effector = PlayActivate();

    // The routines hold the executor: the examiner lets go of it only when the skill has ended.
    plat::Ref<HealShieldExecutor> self(this);
    auto heal = [self] {
        const IHealShieldLevel* stage = self->GetLevel<IHealShieldLevel>();
        if (stage && self->healthBar) {
            int points = CeilPoints(stage->Heal(), self->healthBar->Max());
            if (points > 0) self->healthBar->Modify(-points);
        }
        // Set even when no points were healed; otherwise the skill would never end.
        self->healed = true;
        self->FinishWhenAllDone();
    };
    auto shield = [self] {
        const IHealShieldLevel* stage = self->GetLevel<IHealShieldLevel>();
        if (stage && self->healthBar && self->battleRules) {
            // Shields are a share of the defence from the battle rules, not of the maximum health
            // as the heal is.
            int points = CeilPoints(stage->Shields(), self->battleRules->Defence());
            if (points > 0) self->healthBar->AddShields(points, false);
        }
        self->shielded = true;
        self->FinishWhenAllDone();
    };
    const float healDelay = Skill()->HealDelay();
    const float shieldDelay = Skill()->ShieldDelay();
    if (coroutineStarter) {
        // Both routines start now, so the delays run side by side: with 0.5 and 1.2 the shields
        // come 1.2 seconds after the start, not 1.7.
        coroutineStarter->Start(AfterDelay(healDelay, heal));
        coroutineStarter->Start(AfterDelay(shieldDelay, shield));
    } else {
        // Without a starter nothing can wait, so both delays are skipped.
        heal();
        shield();
    }
    OnEffectDone(effector, this, [this] {
        animated = true;
        FinishWhenAllDone();
    });
}

void HealShieldExecutor::FinishWhenAllDone() {
    // If the effect ends first, this returns twice more, until the heal and the shields have both
    // set their flags.
    if (finished_ || !healed || !shielded || !animated) return;
    // Set before AfterSkill so that a further call cannot end the skill twice.
    finished_ = true;
    AfterSkill();
}

}  // namespace Harrowdel
