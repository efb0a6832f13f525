/*
 * Supplies the texts and effects of a skill whose stages each carry a number of locks, and carries
 * the skill out. LoadResources has to run before the effect getters can return anything, because
 * they do no loading themselves. In play, ExecuteSkill waits for the activation effect,
 * StunFrontRow then stuns and waits for the hit effects, and GrantLocks records the locks and
 * calls AfterSkill. Each step starts the next from a promise or callback, so the skill ends only
 * at the end of that chain.
 */
#include "game/level/skills/growl.h"

#include "framework/core/promise_all.h"
#include "game/level/skills/screech.h"
#include "game/level/skills/skill_texts.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(GrowlLevel, PlayerSkillLevel, locks);
PLAT_REGISTER(Growl, AreaAttack, levels, targetEffect, targetLocksEffect);

namespace {

// Gives an empty reference for a handle that is not loaded yet, so asking for an effect during
// play does not call Get() on it.
plat::Ref<Effect> Loaded(const EffectHandle& handle) {
    if (!handle.IsLoaded()) return {};
    return plat::Ref<Effect>(handle.Get());
}

}  // namespace

std::string Growl::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("GrowlSkill");
}

std::string Growl::GetDescription(kestrel::ILangBase& lang, int level) const {
    const GrowlLevel* stage = Stage(level);
    if (!stage) return {};
    // Zero and one have texts of their own without a number; from two on the count is passed in.
    if (stage->locks == 0) return lang.Get("GrowlSkillDescription0");
    if (stage->locks == 1) return lang.Get("GrowlSkillDescription1");
    return lang.Get("GrowlSkillDescriptionMany", {stage->locks});
}

std::string Growl::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    const GrowlLevel* stage = Stage(level);
    const GrowlLevel* previous = Stage(level - 1);
    // Level 1 has no stage before it, as Stage(0) is null, so it ends here.
    if (!stage || !previous) return EvoNotAvailable(lang);
    // Going from 1 lock to 3 passes 3 and 2, the new total and the gain. From 0 the two would be
    // equal, so the other text takes the total alone.
    if (previous->locks != 0)
        return lang.Get("GrowlSkillDescription1NextStep", {stage->locks, stage->locks - previous->locks});
    return lang.Get("GrowlSkillDescription0NextStep", {stage->locks});
}

void Growl::LoadResources(kestrel::io::IResourceManager& resources) {
    GridTargetingSkill::LoadResources(resources);
    // The result is dropped on purpose: the call is made so that the handle is loaded when Loaded
    // asks later.
    if (!targetEffect.IsEmpty() && !targetEffect.IsLoaded()) targetEffect.Get();
    if (!targetLocksEffect.IsEmpty() && !targetLocksEffect.IsLoaded()) targetLocksEffect.Get();
}

plat::Ref<Effect> Growl::TargetMonsterEffect() const {
    return Loaded(targetEffect);
}
plat::Ref<Effect> Growl::TargetLocksEffect() const {
    return Loaded(targetLocksEffect);
}

// An occupied tile in reach; an occupant is measured as a whole, whatever its target areas.
bool GrowlExecutor::ValidDistance(const plat::Ref<ITileView>& tile) {
    if (!tile || !tile->GridTile() || tile->Empty() || !gridController || !Skill()) return false;
    plat::Ref<ITileOccupantView> occupant = tile->Occupant();
    int distance = occupant ? gridController->GetDistance(occupant) : gridController->GetDistance(tile);
    // The limit is inclusive: a target exactly at MaxDistance() can still be aimed at.
    return distance <= Skill()->MaxDistance();
}

void GrowlExecutor::GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeExtras) {
    GetValidTargets(result, includeExtras);
}

// Ignores the aimed coordinate and lists the whole row at Height() - 1 under one key. On a grid 5
// wide and 7 high that is (0, 6) to (4, 6).
void GrowlExecutor::GetAffectedArea(Coordinate, AffectedArea& result) {
    result.clear();
    if (!gridController) return;
    std::vector<Coordinate>& front = result[1.0f];
    for (int x = 0; x < gridController->Width(); ++x) front.push_back(Coordinate::Get(x, gridController->Height() - 1));
}

void GrowlExecutor::ExecuteSkill() {
    if (dice) skillEffector = Skill()->ActivateSkill(GameObjectRef(&dice->GameObject()));
    OnEffectDone(skillEffector, this, [this] { StunFrontRow(); });
}

void GrowlExecutor::StunFrontRow() {
    std::vector<plat::Ref<IMonsterView>> monsters;
    if (gridController) gridController->GetFrontRow<IMonsterView>(monsters, &StunnableBySkill);
    std::vector<plat::Ref<plat::Promise<>>> hits;
    plat::Ref<Effect> hit = Skill()->TargetMonsterEffect();
    for (const auto& monster : monsters) {
        // The stun takes hold at once; what waits for the hit effects is the granting of locks.
        monster->Stun(StunCause::Skill, false);
        hits.push_back(Play(plat::Ref<IEffect>(hit), GameObjectRef(&monster->GameObject())));
    }
    // The callback keeps this reference, so the executor stays alive until the hit effects are
    // over.
    plat::Ref<GrowlExecutor> self(this);
    kestrel::promise::All<>::Of(hits)->Then(this, [self] { self->GrantLocks(); });
}

void GrowlExecutor::GrantLocks() {
    const IGrowlLevel* stage = GetLevel<IGrowlLevel>();
    // A missing stage counts as zero locks, and the skill still runs on to its end.
    const int gained = stage ? stage->Locks() : 0;
    plat::Ref<IEffect> effect = gained >= 1 && locks ? plat::Ref<IEffect>(Skill()->TargetLocksEffect()) : nullptr;
    GameObjectRef counter = locks ? GameObjectRef(&locks->GameObject()) : GameObjectRef();
    Play(effect, counter)->Then(this, [this, gained] {
        // Locks are granted as a negative use: a gain of 2 is passed as -2.
        if (gained > 0 && gameRecorder) gameRecorder->UseLocks(-gained, true, true);
        ClearOutline();
        AfterSkill();
    });
}

}  // namespace Harrowdel
