/*
 * Runs a skill that sweeps one row of the board from left to right, and supplies its texts and
 * prefabs. Listing the targets fills a tile list that the distance check and the affected area
 * then read, so it must come before aiming. Firing waits for an optional charge effect, then hit
 * and move alternate cell by cell through tween callbacks. One shared sweep record carries the
 * spawned objects and the freed cells through these callbacks until the end, where both paths lead
 * to AfterSkill.
 */
#include "game/level/skills/evil_eye.h"

#include <algorithm>
#include <cmath>

#include "framework/io/resource_manager.h"
#include "framework/util/random.h"
#include "game/effects/effector.h"
#include "game/effects/targeting_effect.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/occupant_frame.h"
#include "game/localization/lang_base.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(EvilEyeLevel, GridPlayerSkillLevel, coundownMod, damageRange);
PLAT_REGISTER(GridTargetingSkillOf<EvilEyeLevel>, GridTargetingSkill, levels);
PLAT_REGISTER(EvilEye, GridTargetingSkillOf<EvilEyeLevel>, increaseCountdownEffect, targetMoveTween, targetPrefab,
              laserStartOffset, laserPrefab, loadingPrefab, firePrefab);

using kestrel::geom::Coordinate;

namespace {

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundEven(float value) {
    return static_cast<int>(std::nearbyint(value));
}

// Each prefab is optional. An empty handle is skipped here, and the executor tests for it again
// before it spawns anything.
void LoadTemplate(kestrel::io::IResourceManager& resources, kestrel::io::PrefabHandle<>& handle) {
    if (!handle.Empty()) resources.LoadPrefab(handle);
}

}  // namespace

std::string EvilEye::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("EvilEyeSkill");
}

// A real range wins over the other two texts: 2 to 4 with a modifier of 1 passes {2, 4, 1}. With
// equal bounds the modifier decides: 3 to 3 passes {3} for a modifier of 0 and {3, 1} for a
// modifier of 1.
std::string EvilEye::GetDescription(kestrel::ILangBase& lang, int level) const {
    const EvilEyeLevel* stage = Stage(level);
    if (!stage) return {};
    const kestrel::util::Range& range = stage->damageRange;
    int min = RoundEven(range.min);
    if (range.min < range.max)
        return lang.Get("EvilEyeSkillDescriptionAdvanced2", {min, RoundEven(range.max), stage->coundownMod});
    if (stage->coundownMod < 1) return lang.Get("EvilEyeSkillDescription", {min});
    return lang.Get("EvilEyeSkillDescriptionAdvanced", {min, stage->coundownMod});
}

// The values are those of the given level itself, not the gain over the level before it. With
// equal bounds only the countdown modifier is shown.
std::string EvilEye::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    const EvilEyeLevel* stage = Stage(level);
    if (!stage) return lang.Get("EvoNotAvailable");
    const kestrel::util::Range& range = stage->damageRange;
    if (!(range.min < range.max)) return lang.Get("EvilEyeSkillDescriptionNextStep", {stage->coundownMod});
    return lang.Get("EvilEyeSkillDescriptionAdvancedNextStep",
                    {RoundEven(range.min), RoundEven(range.max), stage->coundownMod});
}

plat::Ref<Effect> EvilEye::IncreaseCountdownEffect() const {
    return increaseCountdownEffect.IsEmpty() ? plat::Ref<Effect>() : plat::Ref<Effect>(increaseCountdownEffect.Get());
}

// The cast of a null pointer gives null, so a missing activate effect and one of another kind both
// return an empty reference.
plat::Ref<Effect> EvilEye::LaserTargetingEffect() const {
    plat::Ref<Effect> effect = ActivateEffect();
    return dynamic_cast<ITargetingEffect*>(effect.Peek()) ? effect : plat::Ref<Effect>();
}

void EvilEye::LoadResources(kestrel::io::IResourceManager& resources) {
    PlayerSkill::LoadResources(resources);
    // Get is called only to make the handle load; its result is dropped.
    if (!increaseCountdownEffect.IsEmpty() && !increaseCountdownEffect.IsLoaded()) increaseCountdownEffect.Get();
    LoadTemplate(resources, targetPrefab);
    LoadTemplate(resources, laserPrefab);
    LoadTemplate(resources, loadingPrefab);
    LoadTemplate(resources, firePrefab);
}

// One sweep along a row: what the eye has passed and what it has freed.
struct EvilEyeExecutor::Sweep {
    // Stays null when the skill has no level record; the hits then deal 0 and leave countdowns
    // alone.
    const IEvilEyeLevel* level = nullptr;
    plat::Ref<plat::LineRenderer> laser;
    plat::Ref<plat::GameObject> eye;
    plat::Ref<plat::ParticleSystem> eyeParticles;
    plat::Ref<plat::ParticleSystem> loading;
    plat::Ref<plat::ParticleSystem> fire;
    // Occupants already hit, so that one covering several cells of the row has its countdown
    // raised only once.
    std::vector<plat::Ref<ITileOccupantView>> affected;
    // Every cell of the killed occupants, without duplicates, including cells outside the swept
    // row.
    std::vector<Coordinate> vacated;
};

void EvilEyeExecutor::Ready(const plat::Ref<IDiceView>& die) {
    Base::Ready(die);
    // The list itself is thrown away; the call is made because it refills targets.
    std::vector<plat::Ref<IHighlightable>> listed;
    GetTargets(listed, false);
}

// Lists cells rather than occupants, so a large occupant can be aimed at through any listed cell.
// If it covers four cells and two lie outside the visible rows, false lists two and true all four,
// provided they have tiles.
void EvilEyeExecutor::GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeUntargetable) {
    result.clear();
    targets.clear();
    std::vector<plat::Ref<ITileOccupantView>> occupants;
    gridController->GetVisibleOccupants(occupants);
    for (const auto& occupant : occupants) {
        if (occupant->FullHealth() < 1) continue;
        std::vector<Coordinate> cells;
        occupant->GetAllLocation(cells);
        for (Coordinate cell : cells) {
            plat::Ref<ITileView> tile = gridController->GetTile(cell);
            if (!tile || std::find(targets.begin(), targets.end(), tile) != targets.end()) continue;
            if (includeUntargetable || gridController->IsVisible(cell, false)) targets.push_back(tile);
        }
    }
    for (const auto& tile : targets) result.push_back(plat::Ref<IHighlightable>(tile));
}

bool EvilEyeExecutor::ValidDistance(const plat::Ref<ITileView>& tile) {
    if (!tile || std::find(targets.begin(), targets.end(), tile) == targets.end()) return false;
    if (tile->Empty()) return Base::ValidDistance(tile);
    // Measured to the occupant and not to the tile, so each cell of a large occupant gives the
    // same answer.
    return gridController->GetDistance(tile->Occupant()) <= Skill()->MaxDistance();
}

// Gives the whole row whichever column is aimed at: (2, 3) on a board five wide yields (0, 3) to
// (4, 3). The sweep does not read this area; it walks the row itself.
void EvilEyeExecutor::GetAffectedArea(Coordinate coordinate, AffectedArea& result) {
    result.clear();
    plat::Ref<ITileView> tile = gridController->GetTile(coordinate);
    if (!tile || std::find(targets.begin(), targets.end(), tile) == targets.end()) return;
    std::vector<Coordinate>& row = result[1.0f];
    for (int x = 0; x < gridController->Width(); ++x) row.push_back(Coordinate::Get(x, coordinate.y));
}

// The shot is fired at once without a charge effect, otherwise from the routine once the particles
// have died.
void EvilEyeExecutor::ExecuteSkill() {
    Base::ExecuteSkill();
    ClearOutline();
    plat::Ref<plat::ParticleSystem> loading;
    if (!Skill()->LoadingPrefab().Empty()) loading = Skill()->LoadingPrefab().GetTyped(true, nullptr);
    if (!loading) {
        Shoot({});
        return;
    }
    loading->GameObject().Transform().SetPosition(dice->GameObject().Transform().Position());
    loading->GameObject().SetLayer(dice->GameObject().Layer(), true);
    coroutiner->Start(ParticlesRoutine(loading, [this, loading] { Shoot(loading); }));
}

// Takes its arguments by value because they must outlive the caller while the routine is
// suspended. The particles have to die out by themselves or be stopped beforehand, since the turn
// waits for them.
plat::Routine EvilEyeExecutor::ParticlesRoutine(plat::Ref<plat::ParticleSystem> particles, std::function<void()> then) {
    while (particles && particles->IsAlive()) co_await plat::NextFrame();
    then();
}

void EvilEyeExecutor::Shoot(plat::Ref<plat::ParticleSystem> loading) {
    auto sweep = std::make_shared<Sweep>();
    sweep->loading = loading;
    // The row must be read before target is replaced: from the next line on, target is the
    // leftmost tile and no longer the one aimed at.
    const Coordinate first = Coordinate::Get(0, target->Coordinate().y);
    target = gridController->GetTile(first);
    plat::GameObject& die = dice->GameObject();
    const glm::vec3 start = target->GameObject().Transform().Position() + Skill()->LaserStartOffset();

    if (!Skill()->TargetPrefab().Empty()) sweep->eyeParticles = Skill()->TargetPrefab().GetTyped(true, nullptr);
    // The eye is moved even without its particles, so that the sweep keeps its pace.
    sweep->eye = sweep->eyeParticles ? plat::Ref<plat::GameObject>(&sweep->eyeParticles->GameObject())
                                     : plat::GameObject::Create("EvilEyeTarget");
    sweep->eye->SetLayer(target->GameObject().Layer(), true);
    sweep->eye->Transform().SetPosition(start);

    if (!Skill()->FirePrefab().Empty()) sweep->fire = Skill()->FirePrefab().GetTyped(true, nullptr);
    if (sweep->fire) {
        plat::Transform& fire = sweep->fire->GameObject().Transform();
        // The prefab is spawned without a parent, so its own local position serves as an offset
        // from the die: a die at (2, 1, 0) and an offset of (0, 0.5, 0) give (2, 1.5, 0).
        fire.SetPosition(die.Transform().Position() + fire.LocalPosition());
        sweep->fire->GameObject().SetLayer(die.Layer(), true);
    }
    if (!Skill()->LaserPrefab().Empty()) sweep->laser = Skill()->LaserPrefab().GetTyped(true, &die.Transform());
    if (sweep->laser) {
        plat::Transform& laser = sweep->laser->GameObject().Transform();
        sweep->laser->GameObject().SetLayer(die.Layer(), true);
        laser.SetLocalPosition({0.0f, 0.0f, 0.0f});
        // glm takes w first, so this is the identity rotation.
        laser.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        laser.SetLocalScale({1.0f, 1.0f, 1.0f});
        sweep->laser->SetPositionCount(2);
        // Point 0 stays at the die; point 1 is moved along with the eye on each tween update.
        sweep->laser->SetPosition(0, die.Transform().Position());
        sweep->laser->SetPosition(1, start);
    }
    sweep->level = GetLevel<IEvilEyeLevel>();
    MoveTarget(sweep, first);
}

// Called once per column, so an occupant two cells wide can be damaged twice, with a separate roll
// each time.
void EvilEyeExecutor::HitCell(Sweep& sweep, Coordinate coordinate) {
    plat::Ref<ITileView> tile = gridController->GetTile(coordinate);
    if (!tile || tile->Empty()) return;
    plat::Ref<ITileOccupantView> occupant = tile->Occupant();
    if (!occupant || occupant->FullHealth() <= 0) return;
    const bool first = std::find(sweep.affected.begin(), sweep.affected.end(), occupant) == sweep.affected.end();
    const int countdownMod = sweep.level ? sweep.level->CountdownMod() : 0;
    // Comes before the damage, while the occupant and its counter are still in place.
    if (countdownMod > 0 && first && occupant->HasSkillCounter() &&
        occupant->GetOccupantType() == OccupantType::Monster) {
        plat::Ref<IOccupantFrame> frame = occupant->OccupantFrame();
        plat::Ref<IOccupantCounter> counter = frame ? frame->Counter() : plat::Ref<IOccupantCounter>();
        if (counter) {
            Play(Skill()->IncreaseCountdownEffect(), plat::Ref<plat::GameObject>(&counter->GameObject()))
                ->Then(this, [counter, countdownMod] {
                    // The counter is read when the effect has finished, not at the hit, so changes
                    // made meanwhile are kept: 2 at that moment with a modifier of 1 becomes 3.
                    if (counter) counter->SetCountDown(counter->CountDown() + countdownMod);
                });
        }
    }
    // A roll of 2 with an attack of 15 deals 30.
    int steps = sweep.level ? sweep.level->DamageRange().RandomIntValue(kestrel::util::PlayRandom()) : 0;
    if (gridController->DamageOccupant(occupant, coordinate, steps * battleRules->Attack(), true, true)) {
        std::vector<Coordinate> cells;
        occupant->GetAllLocation(cells);
        for (Coordinate cell : cells)
            if (std::find(sweep.vacated.begin(), sweep.vacated.end(), cell) == sweep.vacated.end())
                sweep.vacated.push_back(cell);
    }
    if (first) sweep.affected.push_back(occupant);
}

// Hits the cell, then travels to the next and calls itself on arrival. On a board five wide it
// hits x = 0 to 4 and ends the sweep after x = 4.
void EvilEyeExecutor::MoveTarget(std::shared_ptr<Sweep> sweep, Coordinate coordinate) {
    HitCell(*sweep, coordinate);
    if (coordinate.x >= gridController->Width() - 1) {
        EndSweep(sweep);
        return;
    }
    const Coordinate next = Coordinate::Get(coordinate.x + 1, coordinate.y);
    plat::Ref<ITileView> tile = gridController->GetTile(next);
    // Without a tile there is no position to travel to, so the sweep goes on to the next column at
    // once instead of stalling.
    if (!tile || !sweep->eye) {
        MoveTarget(sweep, next);
        return;
    }
    Skill()
        ->TargetMoveTween()
        .Move(*sweep->eye, tile->GameObject().Transform().Position())
        .OnUpdate(this,
                  [sweep](float) {
                      if (sweep->laser && sweep->eye) sweep->laser->SetPosition(1, sweep->eye->Transform().Position());
                  })
        .OnComplete(this, [this, sweep, next] { MoveTarget(sweep, next); });
}

// The laser goes at once, but the eye is kept until its last particles have faded, because they
// live on that object.
void EvilEyeExecutor::EndSweep(std::shared_ptr<Sweep> sweep) {
    if (sweep->laser) sweep->laser->GameObject().Destroy();
    auto finish = [this, sweep] {
        if (sweep->eye) sweep->eye->Destroy();
        if (sweep->loading) sweep->loading->GameObject().Destroy();
        if (sweep->fire) sweep->fire->GameObject().Destroy();
        Finish(sweep->vacated);
    };
    if (sweep->eyeParticles) {
        // Must precede the wait, which lasts as long as the particles are alive.
        sweep->eyeParticles->Stop();
        coroutiner->Start(ParticlesRoutine(sweep->eyeParticles, finish));
        return;
    }
    finish();
}

// Without kills the skill ends directly. Otherwise the cells are reported before the phase yields,
// and AfterSkill is passed along to run when control returns.
void EvilEyeExecutor::Finish(const std::vector<Coordinate>& vacated) {
    if (vacated.empty()) {
        AfterSkill();
        return;
    }
    cascader->Vacated(vacated, false);
    phaseYield->Dispatch(Resume(this, [this] { AfterSkill(); }), plat::Ref<IPhase>());
}

}  // namespace Harrowdel
