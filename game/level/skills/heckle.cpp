/*
 * Builds the texts of a skill that lengthens monsters' countdowns and supplies the steps that its
 * staggered base class calls for. Takes filters the monsters, ExtraTargets gives the number of
 * further ones, and ActOn handles one monster and resolves the promise it was handed. In ActOn the
 * activation effect comes first, then the effect on the counter, and the countdown changes last.
 */
#include "game/level/skills/heckle.h"

#include "game/level/core/occupant_frame.h"
#include "game/level/skills/skill_texts.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(HeckleLevel, PlayerSkillLevel, countdownIncrease, extraIncreases);
PLAT_REGISTER(GridTargetingSkillOf<HeckleLevel>, GridTargetingSkill, levels);
PLAT_REGISTER(Heckle, GridTargetingSkillOf<HeckleLevel>, heckleDelay, increaseCountdownEffect);

namespace {

// A monster whose skill comes on a countdown.
bool Heckleable(const plat::Ref<IMonsterView>& monster) {
    return monster && monster->GetOccupantType() == OccupantType::Monster && monster->HasSkillCounter();
}

// Null at any link of the chain gives null, so ActOn has a single case to check.
plat::Ref<IOccupantCounter> CounterOf(const plat::Ref<IMonsterView>& monster) {
    plat::Ref<IOccupantFrame> frame = monster ? monster->OccupantFrame() : nullptr;
    return frame ? frame->Counter() : nullptr;
}

}  // namespace

std::string Heckle::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("HeckleSkill");
}

// The number of extra monsters is part of the key: "HeckleSkillDescription2".
std::string Heckle::GetDescription(kestrel::ILangBase& lang, int level) const {
    const HeckleLevel* stage = Stage(level);
    if (!stage) return {};
    return lang.Get("HeckleSkillDescription" + std::to_string(stage->extraIncreases), {stage->countdownIncrease});
}

std::string Heckle::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    const HeckleLevel* stage = Stage(level);
    const HeckleLevel* previous = Stage(level - 1);
    // Levels up to 3 get the fallback text even though levels 2 and 3 have a stage before them;
    // comparisons start at level 4.
    if (level <= 3 || !stage || !previous) return EvoNotAvailable(lang);
    // The key follows the previous stage's extras while the numbers compare both stages. With 1
    // extra before and an increase going from 2 to 3, the key is "HeckleSkillDescription1NextStep"
    // with 3 and 1.
    return lang.Get("HeckleSkillDescription" + std::to_string(previous->extraIncreases) + "NextStep",
                    {stage->countdownIncrease, stage->countdownIncrease - previous->countdownIncrease});
}

void Heckle::LoadResources(kestrel::io::IResourceManager& resources) {
    GridTargetingSkill::LoadResources(resources);
    if (!increaseCountdownEffect.IsEmpty() && !increaseCountdownEffect.IsLoaded()) increaseCountdownEffect.Get();
}

plat::Ref<Effect> Heckle::IncreaseCountdownEffect() const {
    // Does not load here; the effect is there only after LoadResources has fetched it.
    if (!increaseCountdownEffect.IsLoaded()) return {};
    return plat::Ref<Effect>(increaseCountdownEffect.Get());
}

bool HeckleExecutor::Takes(const plat::Ref<IMonsterView>& monster) const {
    return Heckleable(monster);
}

// Without a stage there are no extras, and the monster aimed at is the only one.
int HeckleExecutor::ExtraTargets() const {
    const IHeckleLevel* stage = GetLevel<IHeckleLevel>();
    return stage ? stage->ExtraIncreases() : 0;
}

void HeckleExecutor::ActOn(const plat::Ref<IMonsterView>& monster, const plat::Ref<plat::Promise<>>& promise) {
    plat::Ref<IOccupantCounter> counter = CounterOf(monster);
    if (!counter) {
        // The promise must be resolved on this path too, or whoever waits for this monster would
        // wait forever.
        promise->Resolve();
        return;
    }
    GameObjectRef counterObject(&counter->GameObject());
    // The aim is set for each monster before the activation effect starts, because each call has a
    // different counter as its target.
    if (dice) TargetOn(dice->GameObject(), counterObject);
    plat::Ref<IEffector> effector = dice ? Skill()->ActivateSkill(GameObjectRef(&dice->GameObject())) : nullptr;
    const IHeckleLevel* stage = GetLevel<IHeckleLevel>();
    // The increase is fixed here, but the countdown is read after both effects. If it falls from 2
    // to 1 meanwhile, an increase of 3 gives 4, not 5.
    const int increase = stage ? stage->CountdownIncrease() : 0;
    OnEffectDone(effector, this, [this, counter, counterObject, increase, promise] {
        Play(plat::Ref<IEffect>(Skill()->IncreaseCountdownEffect()), counterObject)
            ->Then(this, [counter, increase, promise] {
                // The counter stays readable after its monster has gone; the change then shows nowhere.
                if (counter.IsReadable()) counter->SetCountDown(counter->CountDown() + increase);
                // Outside the check, so a counter that is no longer readable does not hold up the
                // promise.
                promise->Resolve();
            });
    });
}

}  // namespace Harrowdel
