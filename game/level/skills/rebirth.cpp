/*
 * Adds shield points once the activate effect ends, and later turns surviving shields into a heal.
 * Grant registers for two phases, OnPhase adds this executor as an interceptor to the phase that
 * starts, and Intercept does the healing and resolves a promise when it is through. The pending_
 * flag ties these steps together: Grant sets it, OnPhase does nothing without it, and Intercept
 * clears it.
 */
#include "game/level/skills/rebirth.h"

#include <memory>

#include "framework/io/resource_manager.h"
#include "game/level/skills/skill_numbers.h"
#include "game/level/skills/skill_texts.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(RebirthLevel, PlayerSkillLevel, gainArmor, gainHealth);
// The stage list sits in the shared base of skills with records of this kind.
PLAT_REGISTER(PlayerSkillOf<RebirthLevel>, PlayerSkill, levels);
PLAT_REGISTER(Rebirth, PlayerSkillOf<RebirthLevel>, gainHealthEffect, gainArmorEffect, rebirthPending, sustainAudio,
              failureAudio);

namespace {

// Gives a null reference for a handle that is not loaded, so asking for an effect here does not
// start a load in the middle of play.
plat::Ref<Effect> Loaded(const EffectHandle& handle) {
    if (!handle.IsLoaded()) return {};
    return plat::Ref<Effect>(handle.Get());
}

}  // namespace

std::string Rebirth::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("RebirthSkill");
}

// The shields granted are part of the key: "RebirthSkillDescription2".
std::string Rebirth::GetDescription(kestrel::ILangBase& lang, int level) const {
    const RebirthLevel* stage = Stage(level);
    if (!stage) return {};
    return lang.Get("RebirthSkillDescription" + std::to_string(stage->gainArmor), {Percent(stage->gainHealth)});
}

std::string Rebirth::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    const RebirthLevel* stage = Stage(level);
    const RebirthLevel* previous = Stage(level - 1);
    if (!stage || !previous) return EvoNotAvailable(lang);
    // The key uses the shields of the previous stage, while the numbers show the new share and its
    // growth in percentage points: from 0.25 to 0.5 they are 50 and "25".
    return lang.Get("RebirthSkillDescription" + std::to_string(previous->gainArmor) + "NextStep",
                    {Percent(stage->gainHealth), FloatText((stage->gainHealth - previous->gainHealth) * 100.0f)});
}

void Rebirth::LoadResources(kestrel::io::IResourceManager& resources) {
    PlayerSkill::LoadResources(resources);
    // The result of Get() is dropped; the call is made for the loading, because Loaded() hands out
    // nothing for a handle that is still unloaded.
    if (!gainHealthEffect.IsEmpty() && !gainHealthEffect.IsLoaded()) gainHealthEffect.Get();
    if (!gainArmorEffect.IsEmpty() && !gainArmorEffect.IsLoaded()) gainArmorEffect.Get();
    if (!rebirthPending.Empty() && !rebirthPending.Loaded()) resources.LoadPrefab(rebirthPending);
}

plat::Ref<Effect> Rebirth::GainHealthEffect() const {
    return Loaded(gainHealthEffect);
}
plat::Ref<Effect> Rebirth::GainArmorEffect() const {
    return Loaded(gainArmorEffect);
}
plat::Ref<plat::GameObject> Rebirth::RebirthPending() {
    if (rebirthPending.Empty() || !rebirthPending.Loaded()) return {};
    return rebirthPending.PrototypeObject();
}

void RebirthExecutor::ExecuteSkill() {
    DefensiveSkillExecutor::ExecuteSkill();
    GameObjectRef bar = healthBar ? GameObjectRef(&healthBar->GameObject()) : GameObjectRef();
    // Aiming needs both the bar and the die. Without either, the effect still plays and Grant
    // still follows it.
    if (bar && dice) TargetAtHud(plat::Ref<IEffect>(Skill()->ActivateEffect()), *dice, bar, targeting.Get());
    OnEffectDone(PlayActivate(), this, [this] { Grant(); });
}

void RebirthExecutor::Grant() {
    const IRebirthLevel* stage = GetLevel<IRebirthLevel>();
    if (healthBar && stage) {
        GameObjectRef bar(&healthBar->GameObject());
        if (plat::Ref<Effect> armor = Skill()->GainArmorEffect()) armor->Play(bar);
        // A whole multiple needs no rounding: a defence of 30 and a stage value of 2 give 60
        // points. Without battle rules the result is 0.
        int points = (battleRules ? battleRules->Defence() : 0) * stage->GainArmor();
        auto* sustain = Skill()->SustainAudio().get();
        auto* failure = Skill()->FailureAudio().get();
        auto decorator = std::make_shared<HealthBarDecorator>(Skill()->RebirthPending(),
                                                              sustain ? sustain->Clip() : plat::AudioClipPtr(),
                                                              failure ? failure->Clip() : plat::AudioClipPtr());
        healthBar->AddShields(points, true, decorator);
    }
    if (phases) {
        // The phase signals hold this executor until a phase takes it, or until the scene ends with them.
        pending_ = true;
        plat::Ref<RebirthExecutor> self(this);
        auto onPhase = [self](plat::Ref<IPhase> phase) { self->OnPhase(phase); };
        phases->OnStart<IShieldsDeactivationPhase>(phases.Get().Get(), onPhase, true);
        phases->OnStart<IWinPhase>(phases.Get().Get(), onPhase, true);
    }
    // The skill's own turn ends here and does not wait for the heal, which belongs to a later
    // phase.
    AfterSkill();
}

void RebirthExecutor::OnPhase(const plat::Ref<IPhase>& phase) {
    // Whichever phase comes first takes the rebirth; the other registration then finds nothing to do.
    if (!pending_ || !phase) return;
    phase->Add(plat::Ref<PhaseInterceptor>(this));
}

// Every path has to resolve the promise, since the phase is held until then. With no bar, or less
// than one shield point left, it is resolved before returning and nothing is healed.
plat::Ref<plat::IPromise<>> RebirthExecutor::Intercept() {
    auto done = plat::MakePromise<>();
    pending_ = false;
    if (!healthBar || healthBar->NumShields() < 1) {
        done->Resolve();
        return done;
    }
    // The shields stay only if the level data is present and says that player armor stacks.
    if (!levelMeta || !levelMeta->StackPlayerArmor()) healthBar->ResetShields(false);
    plat::Ref<RebirthExecutor> self(this);
    Play(plat::Ref<IEffect>(Skill()->GainHealthEffect()), GameObjectRef(&healthBar->GameObject()))
        ->Then(this, [self, done] {
            // Stage and bar are looked up again because the effect has run in between. The promise
            // is resolved below even if either is gone.
            const IRebirthLevel* stage = self->GetLevel<IRebirthLevel>();
            if (stage && self->healthBar) {
                // Modify takes healing as a negative amount. A share of 0.25 with a maximum of 50
                // is 12.5, rounded up to 13, so Modify receives -13.
                int heal = CeilPoints(stage->GainHealth(), self->healthBar->Max());
                if (heal > 0) self->healthBar->Modify(-heal);
            }
            done->Resolve();
        });
    return done;
}

}  // namespace Harrowdel
