/*
 * Pulls one occupant along the die's aiming line and removes it from the board, and holds the
 * skill's settings, texts and the curve of that line. SwallowExecutor lists what may be swallowed,
 * then passes through ExecuteSkill, DrawIn and SwallowWhole, each waiting on promises from the
 * step before. The line is shared state: SetPoints lays the curve, and DrawInRoutine then consumes
 * it from the far end, so the curve must be complete before the pull begins.
 */
#include "game/level/skills/swallow.h"

#include <algorithm>
#include <memory>

#include "framework/core/promise_util.h"
#include "framework/io/resource_manager.h"
#include "game/level/core/monster_view.h"
#include "game/localization/lang_base.h"
#include "platform/core/reflect.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

PLAT_REGISTER(SwallowLevel, GridPlayerSkillLevel, targetMaxHealth);
PLAT_REGISTER(GridTargetingSkillOf<SwallowLevel>, GridTargetingSkill, levels);
PLAT_REGISTER(Swallow, GridTargetingSkillOf<SwallowLevel>, swallowables, drawInEffect, swallowEffect, swallowSpeed);
PLAT_REGISTER(ToadTongue, DiceArrow);

namespace {

using kestrel::promise::PromiseUtil;

// Does not load anything itself: an effect that LoadResources has not brought in comes back as
// null, just like an empty handle.
plat::Ref<Effect> Loaded(const EffectHandle& handle) {
    if (handle.IsEmpty() || !handle.IsLoaded()) return {};
    return plat::Ref<Effect>(handle.Get());
}

// Moves the occupant's picture along the line from its far end back to the die, one point a step, shortening the
// line behind it.
plat::Routine DrawInRoutine(plat::Ref<plat::LineRenderer> line, plat::Ref<ITileOccupantView> occupant, float speed,
                            plat::Ref<plat::Promise<>> done) {
    // Seconds per point: a speed of 30 gives about 0.033. A speed of zero or less gives a step of
    // 0 instead of a division by zero.
    const float step = speed > 0.0f ? 1.0f / speed : 0.0f;
    // Three points are visited as 2, 1, 0 while the count falls to zero. The line and the occupant
    // are checked again on each pass because either may disappear during the wait.
    while (line.IsReadable() && line->PositionCount() > 0) {
        int last = line->PositionCount() - 1;
        if (occupant.IsReadable()) occupant->GameObject().Transform().SetPosition(line->GetPosition(last));
        line->SetPositionCount(last);
        co_await plat::WaitSeconds(step);
    }
    // Resolved even if the line vanished midway; otherwise DrawIn would wait forever.
    done->Resolve();
}

}  // namespace

plat::Ref<Effect> Swallow::DrawInEffect() const {
    return Loaded(drawInEffect);
}

plat::Ref<Effect> Swallow::SwallowEffect() const {
    return Loaded(swallowEffect);
}

bool Swallow::IsSwallowable(const plat::Ref<ITileOccupantSettings>& occupant) const {
    const ITileOccupantSettings* wanted = occupant.IsReadable() ? occupant.Get() : nullptr;
    for (const TileOccupantSettingsHandle& handle : swallowables) {
        auto settings = handle.Resource();
        // Both sides are pointers to the same interface type, so kinds are matched by identity,
        // not by comparing their contents.
        const ITileOccupantSettings* listed =
            settings ? static_cast<const ITileOccupantSettings*>(settings.Get()) : nullptr;
        if (listed == wanted) return true;
    }
    return false;
}

std::string Swallow::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("SwallowSkill");
}

std::string Swallow::GetDescription(kestrel::ILangBase& lang, int level) const {
    const SwallowLevel* stage = Stage(level);
    if (!stage) return {};
    // A limit below 2 uses the text without a number; from 2 upwards the limit is quoted.
    if (stage->targetMaxHealth < 2) return lang.Get("SwallowSkillDescription");
    return lang.Get("SwallowSkillDescriptionAdvanced", {stage->targetMaxHealth});
}

std::string Swallow::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    const SwallowLevel* stage = Stage(level);
    const SwallowLevel* previous = Stage(level - 1);
    if (!stage || !previous) return lang.Get("EvoNotAvailable");
    // Quotes the new limit and its gain: going from 3 to 5 passes 5 and 2.
    return lang.Get("SwallowSkillDescriptionNextStep",
                    {stage->targetMaxHealth, stage->targetMaxHealth - previous->targetMaxHealth});
}

void Swallow::LoadResources(kestrel::io::IResourceManager& resources) {
    GridTargetingSkill::LoadResources(resources);
    if (!drawInEffect.IsEmpty() && !drawInEffect.IsLoaded()) drawInEffect.Get();
    if (!swallowEffect.IsEmpty() && !swallowEffect.IsLoaded()) swallowEffect.Get();
    for (TileOccupantSettingsHandle& handle : swallowables)
        if (!handle.Empty()) resources.Load(handle);
}

void ToadTongue::SetPoints(plat::LineRenderer& line, glm::vec3 from, glm::vec3 to) {
    const int count = line.PositionCount();
    if (count <= 0) return;
    const float c = std::clamp(arrowCurvature, 0.0f, 1.0f);
    // The control point of a quadratic Bezier curve. Curvature sets how far along the way it lies,
    // so 0.5 between x 0 and x 4 gives 2, while its height is the steepness itself, not an offset
    // from either end.
    const glm::vec3 control(from.x + (to.x - from.x) * c, arrowSteepness, from.z + (to.z - from.z) * c);
    for (int i = 0; i < count; ++i) {
        // Starts at 1/count, not 0: four points get 0.25, 0.5, 0.75 and 1. The last point
        // therefore always sits on the target, even when only one is left.
        float t = std::clamp(float(i + 1) / float(count), 0.0f, 1.0f);
        glm::vec3 a = glm::mix(from, control, t);
        glm::vec3 b = glm::mix(control, to, t);
        line.SetPosition(i, glm::mix(a, b, t));
    }
}

// ---- the executor ----

bool SwallowExecutor::IsSwallowable(const OccupantRef& occupant) {
    if (!occupant.IsReadable()) return false;
    if (plat::Cast<IItemView>(occupant)) return true;
    if (auto monster = plat::Cast<IMonsterView>(occupant)) {
        const ISwallowLevel* stage = GetLevel<ISwallowLevel>();
        // The stage's limit is converted from bar steps to damage and is inclusive: if it comes to
        // 6, a monster with 6 health qualifies and one with 7 does not. Monsters that start with
        // less than 1 health are kept out of this test.
        if (monster->InitialHealth() >= 1 && stage && battleRules &&
            monster->Health() <= battleRules->BarStepsToDamage(float(stage->TargetMaxHealth())))
            return true;
        if (monster->NightmareException()) return true;
        if (monster->GetOccupantType() == OccupantType::Trap) return true;
    }
    // Also reached by monsters that failed the tests above, so a listed kind can be swallowed at
    // any health.
    return Skill() && Skill()->IsSwallowable(occupant->Settings());
}

void SwallowExecutor::ListTargets(bool includeUntargetable) {
    if (!dice) return;
    std::vector<OccupantRef> visible;
    gridController->GetVisibleOccupants(visible);
    ListOccupantTiles(
        visible, [this](const OccupantRef& occupant) { return IsSwallowable(occupant); },
        [this, includeUntargetable](Coordinate cell) {
            // Cells out of view are accepted only when untargetable ones are asked for.
            return includeUntargetable || gridController->IsVisible(cell, false);
        });
}

void SwallowExecutor::ExecuteSkill() {
    // The tongue replaces the family's aim-and-activate.
    OccupantRef occupant = TakeAimedOccupant();
    if (!occupant) return;
    if (occupantSorter) occupantSorter->BringToFront(occupant);
    // Lays the line afresh between the die and the occupant, so the pull starts at the occupant's
    // own position.
    plat::Ref<IDiceArrow> arrow = dice->Arrow();
    plat::Ref<plat::LineRenderer> line = dice->ArrowRenderer();
    if (arrow && line)
        arrow->SetPoints(*line, dice->GameObject().Transform().Position(),
                         occupant->GameObject().Transform().Position());
    plat::Ref<Effect> activate = Skill() ? Skill()->ActivateEffect() : plat::Ref<Effect>();
    Play(activate, GameObjectRef(&dice->GameObject()))->Then(this, [this, occupant] { DrawIn(occupant); });
}

void SwallowExecutor::DrawIn(const OccupantRef& occupant) {
    auto pulled = plat::MakePromise<>();
    plat::Ref<plat::LineRenderer> line = dice->ArrowRenderer();
    // Without a line or a coroutine starter the pull counts as finished at once, and the
    // swallowing goes ahead without it.
    if (line && coroutineStarter)
        coroutineStarter->Start(DrawInRoutine(line, occupant, Skill()->SwallowSpeed(), pulled));
    else
        pulled->Resolve();
    plat::Ref<plat::Promise<>> drawn = Play(Skill()->DrawInEffect(), GameObjectRef(&occupant->GameObject()));
    // Waits for both the pull and its effect, whichever takes longer: 60 points at 30 a second
    // keep it waiting at least about two seconds.
    PromiseUtil::All({pulled, drawn})->Then(this, [this, occupant] { SwallowWhole(occupant); });
}

void SwallowExecutor::SwallowWhole(const OccupantRef& occupant) {
    plat::Ref<plat::Promise<>> gulp = Play(Skill()->SwallowEffect(), GameObjectRef(&dice->GameObject()));
    // Nothing takes its place.
    occupant->SetTransformTo(std::nullopt);
    plat::Ref<plat::Promise<>> gone;
    if (occupant->Collectable()) {
        gridController->CollectOccupant(occupant);
        // Collecting hands back no promise here, so a resolved one stands in and both branches can
        // be awaited alike.
        gone = PromiseUtil::Success();
    } else {
        gone = PromiseUtil::Done(
            gridController->DamageOccupantP(occupant, Coordinate::NONE, occupant->FullHealth(), true, true));
    }
    // The picture is shrunk to nothing only after the gulp and the removal are over. The occupant
    // may have been destroyed by then, hence the check.
    PromiseUtil::All({gulp, gone})->Then(this, [this, occupant] {
        if (occupant.IsReadable()) occupant->GameObject().Transform().SetLocalScale(glm::vec3(0.0f));
        if (!phaseYield) {
            AfterSkill();
            return;
        }
        phaseYield->Dispatch(Resume(this, [this] { AfterSkill(); }), plat::Ref<IPhase>());
    });
}

}  // namespace Harrowdel
