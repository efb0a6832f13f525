#include "game/level/skills/screech.h"

#include <algorithm>

#include "framework/core/promise_all.h"
#include "framework/util/collections.h"
#include "game/level/skills/skill_texts.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(ScreechLevel, PlayerSkillLevel, extraStuns);
PLAT_REGISTER(GridTargetingSkillOf<ScreechLevel>, GridTargetingSkill, levels);
PLAT_REGISTER(Screech, GridTargetingSkillOf<ScreechLevel>, screechDelay);

bool StunnableBySkill(const plat::Ref<IMonsterView>& monster) {
    return monster && monster->CanBeStunned(StunCause::Skill) && !monster->Stunned();
}

std::string Screech::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("ScreechSkill");
}

std::string Screech::GetDescription(kestrel::ILangBase& lang, int level) const {
    const ScreechLevel* stage = Stage(level);
    if (!stage) return {};
    return lang.Get("ScreechSkillDescription", {stage->extraStuns});
}

std::string Screech::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    const ScreechLevel* stage = Stage(level);
    const ScreechLevel* previous = Stage(level - 1);
    if (level <= 2 || !stage || !previous) return EvoNotAvailable(lang);
    return lang.Get("ScreechSkillDescriptionNextStep", {stage->extraStuns, stage->extraStuns - previous->extraStuns});
}

bool ScreechExecutor::ValidTarget(const plat::Ref<ITileView>& tile) {
    if (!GridPlayerSkillExecutor::ValidTarget(tile) || tile->Empty()) return false;
    return StunnableBySkill(plat::Cast<IMonsterView>(tile->Occupant()));
}

void ScreechExecutor::GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeExtras) {
    GetValidTargets(result, includeExtras);
}

void ScreechExecutor::GetAffectedArea(Coordinate, AffectedArea& result) {
    GetTargetOccupantArea(result);
}

void ScreechExecutor::ExecuteSkill() {
    // Each stun plays the activate effect itself; the frame's single play is not used.
    if (targeter) targeter->Remove(plat::Ref<ITouchCallback<ITileView>>(this));
    ClearOutline();
    plat::Ref<ScreechExecutor> self(this);
    if (coroutineStarter)
        coroutineStarter->Start(ScreechRoutine(self));
    else
        AfterSkill();
}

plat::Routine ScreechExecutor::ScreechRoutine(plat::Ref<ScreechExecutor> self) {
    plat::Ref<IMonsterView> aimed =
        self->target && !self->target->Empty() ? plat::Cast<IMonsterView>(self->target->Occupant()) : nullptr;
    std::vector<plat::Ref<IMonsterView>> others;
    if (self->gridController) self->gridController->GetVisibleOccupants<IMonsterView>(others, &StunnableBySkill);
    std::vector<plat::Ref<IMonsterView>> stuns;
    if (aimed) stuns.push_back(aimed);
    others.erase(std::remove(others.begin(), others.end(), aimed), others.end());
    kestrel::util::Collections::Shuffle(others, kestrel::util::PlayRandom());
    const IScreechLevel* stage = self->GetLevel<IScreechLevel>();
    const int extra = stage ? stage->ExtraStuns() : 0;
    for (int i = 0; i < extra && !others.empty(); ++i) {
        stuns.push_back(others.front());
        others.erase(others.begin());
    }
    std::vector<plat::Ref<plat::Promise<>>> promises;
    for (std::size_t i = 0; i < stuns.size(); ++i) promises.push_back(plat::MakePromise<>());
    plat::Ref<kestrel::promise::All<>> all = kestrel::promise::All<>::Of(promises);
    all->Then(self.Get(), [self] { self->AfterSkill(); });
    for (std::size_t i = 0; i < stuns.size(); ++i) {
        if (i == 0)
            co_await plat::NextFrame();
        else
            co_await plat::WaitSeconds(self->Skill()->ScreechDelay());
        self->StunEffect(stuns[i], promises[i]);
    }
}

void ScreechExecutor::StunEffect(const plat::Ref<IMonsterView>& monster, const plat::Ref<plat::Promise<>>& promise) {
    if (!monster) {
        promise->Resolve();
        return;
    }
    if (dice) TargetOn(dice->GameObject(), monster->Effectee());
    plat::Ref<IEffector> effector = dice ? Skill()->ActivateSkill(GameObjectRef(&dice->GameObject())) : nullptr;
    OnEffectHit(effector, this, [monster] {
        // The monster may have died while the effect flew.
        if (monster && monster->Attached()) monster->Stun(StunCause::Skill, false);
    });
    OnEffectDone(effector, this, [promise] { promise->Resolve(); });
}

}  // namespace Harrowdel
