/*
 * Sends the die out to hit one occupant and brings it back, and supplies the skill's texts and
 * return effect. ExecuteSkill records the die's pose in a temporary object and starts the activate
 * effect, whose callbacks lead through Blow and GoHome to Landed. Blow leaves its promise in a
 * field that Landed reads to decide how the skill ends, so Blow has to run before GoHome.
 */
#include "game/level/skills/stomp.h"

#include "framework/util/random.h"
#include "game/localization/lang_base.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

using StompBase = AreaAttackOf<StompLevel>;
PLAT_REGISTER(StompLevel, AreaAttackLevel);
PLAT_REGISTER(StompBase, AreaAttack, levels);
PLAT_REGISTER(Stomp, StompBase, returnEffect, rotateToTween, rotateBackTween);

std::string Stomp::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("StompSkill");
}

std::string Stomp::GetDescription(kestrel::ILangBase& lang, int level) const {
    const StompLevel* record = Stage(level);
    if (!record) return {};
    return lang.Get("StompSkillDescription", {record->EpicenterDamage().RandomIntValue()});
}

std::string Stomp::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    // The step's text quotes the stage before it.
    const StompLevel* previous = Stage(level - 1);
    if (!previous) return lang.Get("EvoNotAvailable");
    return lang.Get("StompSkillDescriptionNextStep", {previous->EpicenterDamage().RandomIntValue()});
}

void Stomp::LoadResources(kestrel::io::IResourceManager& resources) {
    AreaAttack::LoadResources(resources);
    // The result is dropped because the call is made for its loading; an effect that is already
    // loaded is not requested again.
    if (!returnEffect.IsEmpty() && !returnEffect.IsLoaded()) returnEffect.Get();
}

// An empty handle gives a null reference, which GoHome takes to mean that the die lands at once.
plat::Ref<Effect> Stomp::ReturnEffect() const {
    if (returnEffect.IsEmpty()) return {};
    return plat::Ref<Effect>(returnEffect.Get());
}

void StompExecutor::ExecuteSkill() {
    if (targeter) targeter->Remove(plat::Ref<ITouchCallback<ITileView>>(this));
    ClearOutline();
    plat::GameObject& die = dice->GameObject();
    // Home marks the die's resting place.
    auto homeObject = plat::GameObject::Create("Home");
    homeObject->AddComponent<EffectTarget>();
    plat::Transform& homeTransform = homeObject->Transform();
    // Sharing the die's parent and copying its local pose makes the marker coincide with the die.
    // This must come before the effect starts, while the die is still at rest.
    homeTransform.SetParent(die.Transform().Parent(), false);
    homeTransform.SetLocalPosition(die.Transform().LocalPosition());
    homeTransform.SetLocalRotation(die.Transform().LocalRotation());
    homeTransform.SetLocalScale(die.Transform().LocalScale());
    home = GameObjectRef(homeObject.Get());

    // The occupant is kept now because Blow runs later from a callback. It stays null when there
    // is no target.
    victim = target ? target->Occupant() : plat::Ref<ITileOccupantView>();
    if (victim) {
        TargetOn(die, GameObjectRef(&victim->GameObject()));
        Skill()->RotateToTween().Rotate(die, victim->GameObject().Transform().EulerAngles());
    }
    if (plat::Ref<plat::GameObject> shadow = dice->Shadow()) shadow->SetActive(false);

    plat::Ref<Effect> effect = Skill()->ActivateEffect();
    skillEffector = effect ? effect->Play(GameObjectRef(&die)) : plat::Ref<IEffector>();
    // With no effect playing there are no callbacks to wait for, so the blow and the return run
    // directly and the skill still reaches its end.
    if (!skillEffector) {
        Blow();
        GoHome();
        return;
    }
    skillEffector->When(EffectLifecycle::InvokeTarget).Once(this, [this] { Blow(); });
    // An effect without a target moment still lands its blow as it ends.
    skillEffector->OnComplete(this, [this] {
        Blow();
        GoHome();
    });
}

// Can be reached twice in one firing, at the target moment and again on completion; the struck
// flag turns the second call into a no-op.
void StompExecutor::Blow() {
    if (struck) return;
    struck = true;
    const IAreaAttackLevel* level = AreaLevel();
    // A victim that has left the board meanwhile takes no damage. The blow promise then stays
    // null, and Landed ends the skill without waiting.
    if (!victim || !victim->Attached() || !level) return;
    // The roll multiplies the team's attack: an attack of 3 and a roll of 2 deal 6.
    const int damage = battleRules->Attack() * level->EpicenterDamage().RandomIntValue(kestrel::util::PlayRandom());
    blow = gridController->DamageOccupantP(victim, target->Coordinate(), damage);
}

void StompExecutor::GoHome() {
    plat::GameObject& die = dice->GameObject();
    if (home) {
        TargetOn(die, home);
        Skill()->RotateBackTween().Rotate(die, home->Transform().EulerAngles());
    }
    plat::Ref<Effect> back = Skill()->ReturnEffect();
    plat::Ref<IEffector> returning = back ? back->Play(GameObjectRef(&die)) : plat::Ref<IEffector>();
    if (!returning) {
        Landed();
        return;
    }
    returning->OnComplete(this, [this] { Landed(); });
}

void StompExecutor::Landed() {
    // The marker has to last until here, since the return effect and the turn back both aim at it.
    if (home) home->Destroy();
    home = {};
    // The die casts its shadow again once it is back.
    if (plat::Ref<plat::GameObject> shadow = dice->Shadow()) shadow->SetActive(true);
    if (!blow) {
        AfterSkill();
        return;
    }
    // The blow's real outcome decides whether the board must settle before the skill ends.
    blow->Then(this, [this](bool fatal) {
        if (!fatal) {
            AfterSkill();
            return;
        }
        phaseYielded->Dispatch(::Harrowdel::Resume(this, &StompExecutor::AfterSkill), {});
    });
}

}  // namespace Harrowdel
