#include "game/level/skills/heckle.h"

#include <algorithm>

#include "framework/core/promise_all.h"
#include "framework/util/collections.h"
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
    if (level <= 3 || !stage || !previous) return EvoNotAvailable(lang);
    return lang.Get("HeckleSkillDescription" + std::to_string(previous->extraIncreases) + "NextStep",
                    {stage->countdownIncrease, stage->countdownIncrease - previous->countdownIncrease});
}

void Heckle::LoadResources(kestrel::io::IResourceManager& resources) {
    GridTargetingSkill::LoadResources(resources);
    if (!increaseCountdownEffect.IsEmpty() && !increaseCountdownEffect.IsLoaded()) increaseCountdownEffect.Get();
}

plat::Ref<Effect> Heckle::IncreaseCountdownEffect() const {
    if (!increaseCountdownEffect.IsLoaded()) return {};
    return plat::Ref<Effect>(increaseCountdownEffect.Get());
}

bool HeckleExecutor::ValidTarget(const plat::Ref<ITileView>& tile) {
    if (!GridPlayerSkillExecutor::ValidTarget(tile) || tile->Empty()) return false;
    return Heckleable(plat::Cast<IMonsterView>(tile->Occupant()));
}

void HeckleExecutor::GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeExtras) {
    GetValidTargets(result, includeExtras);
}

void HeckleExecutor::GetAffectedArea(Coordinate, AffectedArea& result) {
    GetTargetOccupantArea(result);
}

void HeckleExecutor::ExecuteSkill() {
    if (targeter) targeter->Remove(plat::Ref<ITouchCallback<ITileView>>(this));
    plat::Ref<HeckleExecutor> self(this);
    if (coroutineStarter)
        coroutineStarter->Start(HeckleRoutine(self));
    else
        AfterSkill();
}

plat::Routine HeckleExecutor::HeckleRoutine(plat::Ref<HeckleExecutor> self) {
    self->ClearOutline();
    plat::Ref<IMonsterView> aimed =
        self->target && !self->target->Empty() ? plat::Cast<IMonsterView>(self->target->Occupant()) : nullptr;
    const IHeckleLevel* stage = self->GetLevel<IHeckleLevel>();
    const int increase = stage ? stage->CountdownIncrease() : 0;
    std::vector<plat::Ref<IMonsterView>> candidates;
    if (self->gridController) self->gridController->GetVisibleOccupants<IMonsterView>(candidates, &Heckleable);

    std::vector<HeckleData> heckles;
    if (aimed) heckles.push_back({aimed, increase});
    candidates.erase(std::remove(candidates.begin(), candidates.end(), aimed), candidates.end());
    kestrel::util::Collections::Shuffle(candidates, kestrel::util::PlayRandom());
    const int extra = stage ? stage->ExtraIncreases() : 0;
    for (int i = 0; i < extra && !candidates.empty(); ++i) {
        heckles.push_back({candidates.front(), increase});
        candidates.erase(candidates.begin());
    }
    std::vector<plat::Ref<plat::Promise<>>> promises;
    for (std::size_t i = 0; i < heckles.size(); ++i) promises.push_back(plat::MakePromise<>());
    kestrel::promise::All<>::Of(promises)->Then(self.Get(), [self] { self->AfterSkill(); });
    for (std::size_t i = 0; i < heckles.size(); ++i) {
        if (i == 0)
            co_await plat::NextFrame();
        else
            co_await plat::WaitSeconds(self->Skill()->HeckleDelay());
        self->HeckleEffect(heckles[i], promises[i]);
    }
}

void HeckleExecutor::HeckleEffect(const HeckleData& heckle, const plat::Ref<plat::Promise<>>& promise) {
    plat::Ref<IOccupantCounter> counter = CounterOf(heckle.monster);
    if (!counter) {
        promise->Resolve();
        return;
    }
    GameObjectRef counterObject(&counter->GameObject());
    if (dice) TargetOn(dice->GameObject(), counterObject);
    plat::Ref<IEffector> effector = dice ? Skill()->ActivateSkill(GameObjectRef(&dice->GameObject())) : nullptr;
    const int increase = heckle.increase;
    OnEffectDone(effector, this, [this, counter, counterObject, increase, promise] {
        Play(plat::Ref<IEffect>(Skill()->IncreaseCountdownEffect()), counterObject)
            ->Then(this, [counter, increase, promise] {
                // The counter stays readable after its monster has gone; the change then shows nowhere.
                if (counter.IsReadable()) counter->SetCountDown(counter->CountDown() + increase);
                promise->Resolve();
            });
    });
}

}  // namespace Harrowdel
