/*
 * Plays a ray that sweeps one column of the board, and builds the skill's texts from the stage's
 * damage. Aiming moves the target to the front tile of the picked column; ExecuteSkill then starts
 * DoRay, which charges, fills a shared Sweep and hands it to a tween. As the tip moves, HitRowsDue
 * sends the rows it has reached to Hit and keeps their promises in the Sweep. EndSweep hits what
 * is left and, once those promises settle, yields the phase and lets AfterSkill run.
 */
#include "game/level/skills/prismatic_ray.h"

#include <algorithm>
#include <cmath>

#include "framework/core/promise_all.h"
#include "framework/io/resource_manager.h"
#include "framework/util/random.h"
#include "game/localization/lang_base.h"
#include "platform/core/reflect.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"

namespace Harrowdel {

PLAT_REGISTER(PrismaticRayLevel, AreaAttackLevel);
PLAT_REGISTER(AreaAttackOf<PrismaticRayLevel>, AreaAttack, levels);
PLAT_REGISTER(PrismaticRay, AreaAttackOf<PrismaticRayLevel>, rayHit, ray, chargeParticles, dischargeParticles);

using kestrel::geom::Coordinate;

namespace {

// The text is chosen on the raw figures and the ends are then rounded down: 2.5 to 4.0 uses the
// range text with 2 and 4, while 3.0 to 3.0 uses the single text with 3.
std::string DescribeDamage(kestrel::ILangBase& lang, const PrismaticRayLevel* stage, const char* single,
                           const char* range) {
    if (!stage) return lang.Get("EvoNotAvailable");
    const kestrel::util::Range& damage = stage->epicenterDamage;
    const int min = static_cast<int>(std::floor(damage.min));
    if (damage.min != damage.max) return lang.Get(range, {min, static_cast<int>(std::floor(damage.max))});
    return lang.Get(single, {min});
}

// Parents a copy of the template to the die with its own local placement, turned toward the point and moved a
// little along its way, so that it sits on the die's edge facing the column.
void FaceFromDie(plat::Transform& particles, glm::vec3 toward) {
    // Turning comes first, since the move follows the new forward direction. The move adds to the
    // present position, so a caller that repeats this has to reset the position before.
    particles.LookAt(toward);
    particles.Translate(particles.Forward() * 1.5f, true);
}

}  // namespace

std::string PrismaticRay::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("PrismaticRaySkill");
}

std::string PrismaticRay::GetDescription(kestrel::ILangBase& lang, int level) const {
    return DescribeDamage(lang, Stage(level), "PrismaticRaySkillDescription", "PrismaticRaySkillDescriptionRange");
}

std::string PrismaticRay::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    return DescribeDamage(lang, Stage(level), "PrismaticRaySkillDescriptionNextStep",
                          "PrismaticRaySkillDescriptionNextStepRange");
}

void PrismaticRay::LoadResources(kestrel::io::IResourceManager& resources) {
    PlayerSkill::LoadResources(resources);
    // Empty handles are skipped here and again in DoRay, so a skill without one of these prefabs
    // still charges, sweeps and hits.
    if (!rayHit.Empty()) resources.LoadPrefab(rayHit);
    if (!ray.Empty()) resources.LoadPrefab(ray);
    if (!chargeParticles.Empty()) resources.LoadPrefab(chargeParticles);
    if (!dischargeParticles.Empty()) resources.LoadPrefab(dischargeParticles);
}

// With height 5, which is six rows, progress 0 gives 1, so the front row is due at once; 0.5 gives
// floor(2.5) + 1 = 3, and 1 gives 6. The clamp keeps a progress above 1 from asking for a row
// beyond the sweep.
int RowsDue(int height, float progress) {
    if (progress < 0.0f) return 0;
    // A little slack, so that a tip standing exactly on a row is not missed by rounding.
    const int reached = static_cast<int>(std::floor(static_cast<float>(height) * progress + 1e-4f)) + 1;
    return std::clamp(reached, 0, height + 1);
}

// One sweep down a column.
struct PrismaticRayExecutor::Sweep {
    int column = 0;
    int startRow = 0;
    // Steps from the first row to the last, one less than the number of rows.
    int height = 0;
    // Rows already hit, counted from startRow. It only grows during the sweep, which keeps a row
    // from being hit twice.
    int nextTile = 0;
    glm::vec3 start{};
    glm::vec3 end{};
    plat::Ref<plat::GameObject> marker;
    std::vector<plat::Ref<plat::ParticleSystem>> markerParticles;
    plat::Ref<plat::LineRenderer> line;
    plat::Ref<plat::ParticleSystem> discharge;
    std::vector<plat::Ref<plat::Promise<>>> hits;
};

bool PrismaticRayExecutor::ValidDistance(const plat::Ref<ITileView>& tile) {
    if (!tile || !tile->GridTile()) return false;
    // An empty tile has no occupant to measure to, so the base rule decides.
    if (tile->Empty()) return Base::ValidDistance(tile);
    // Measured to the occupant's nearest cell, also for one aimed at cell by cell.
    return gridController->GetDistance(tile->Occupant()) <= Skill()->MaxDistance();
}

// Only the column of the location counts. With a height of 8 and 6 visible rows this lists rows 7
// down to 2, the same rows DoRay sweeps; the bounds in both places have to change together.
void PrismaticRayExecutor::GetAffectedArea(Coordinate location, AffectedArea& result) {
    result.clear();
    std::vector<Coordinate>& column = result[1.0f];
    const int height = gridController->Height();
    for (int row = height - 1; row >= height - gridController->VisibleHeight(); --row)
        column.push_back(Coordinate::Get(location.x, row));
}

GameObjectRef PrismaticRayExecutor::modifyTarget(const plat::Ref<ITileView>& tile) {
    target = gridController->GetTile(Coordinate::Get(tile->Coordinate().x, gridController->Height() - 1));
    return GameObjectRef(&target->GameObject());
}

void PrismaticRayExecutor::ExecuteSkill() {
    ClearOutline();
    coroutineStarter->Start(DoRay());
}

// With nextTile 2 and 4 rows due, this hits startRow - 2 and startRow - 3. A call that brings no
// new row due does nothing, so the tween and EndSweep can both make it.
void PrismaticRayExecutor::HitRowsDue(Sweep& sweep, float progress) {
    const int due = RowsDue(sweep.height, progress);
    while (sweep.nextTile < due) {
        sweep.hits.push_back(Hit(Coordinate::Get(sweep.column, sweep.startRow - sweep.nextTile)));
        ++sweep.nextTile;
    }
}

plat::Routine PrismaticRayExecutor::DoRay() {
    // The routine keeps the executor alive until the ray has ended.
    plat::Ref<PrismaticRayExecutor> self(this);
    // Shared, because the tween's callbacks still use it after this routine has returned.
    auto sweep = std::make_shared<Sweep>();
    sweep->column = target->Coordinate().x;
    sweep->startRow = gridController->Height() - 1;
    const int endRow = gridController->Height() - gridController->VisibleHeight();
    sweep->height = sweep->startRow - endRow;
    plat::Ref<ITileView> startTile = gridController->GetTile(Coordinate::Get(sweep->column, sweep->startRow));
    plat::Ref<ITileView> endTile = gridController->GetTile(Coordinate::Get(sweep->column, endRow));
    sweep->start = startTile ? startTile->GameObject().Transform().Position() : glm::vec3{};
    // Without an end tile the tip stays at the start, yet the rows still fall due by progress.
    sweep->end = endTile ? endTile->GameObject().Transform().Position() : sweep->start;

    plat::GameObject& die = dice->GameObject();
    plat::Ref<plat::ParticleSystem> charge;
    if (!Skill()->ChargeParticles().Empty()) charge = Skill()->ChargeParticles().GetTyped(true, &die.Transform());
    if (charge) FaceFromDie(charge->GameObject().Transform(), sweep->start);

    // Waited out even without charge particles, so the ray's timing does not depend on them.
    co_await plat::WaitSeconds(kChargeTime);

    if (charge) {
        charge->Stop();
        // Runs beside this routine, so the last charge particles fade while the ray already
        // starts.
        coroutineStarter->Start(KillParticles({charge}, plat::Ref<plat::GameObject>(&charge->GameObject())));
    }
    if (!Skill()->DischargeParticles().Empty())
        sweep->discharge = Skill()->DischargeParticles().GetTyped(true, &die.Transform());
    if (sweep->discharge) FaceFromDie(sweep->discharge->GameObject().Transform(), sweep->start);
    if (!Skill()->Ray().Empty()) sweep->line = Skill()->Ray().GetTyped(true, nullptr);
    if (sweep->line) {
        sweep->line->SetPositionCount(2);
        sweep->line->SetPosition(0, die.Transform().Position());
        sweep->line->SetPosition(1, sweep->start);
    }
    if (!Skill()->RayHit().Empty()) {
        if (plat::Ref<plat::ParticleSystem> tip = Skill()->RayHit().GetTyped(true, nullptr)) {
            sweep->marker = plat::Ref<plat::GameObject>(&tip->GameObject());
            sweep->markerParticles = sweep->marker->GetComponentsInChildren<plat::ParticleSystem>(true);
            if (std::find(sweep->markerParticles.begin(), sweep->markerParticles.end(), tip) ==
                sweep->markerParticles.end())
                sweep->markerParticles.push_back(tip);
        }
    }
    // The tip moves even without its particles, so that the sweep keeps its pace.
    if (!sweep->marker) sweep->marker = plat::GameObject::Create("PrismaticRayTip");
    sweep->marker->Transform().SetPosition(sweep->start);
    sweep->nextTile = 0;

    // Rows fall due on the raw value, while the tip's place uses the clamped one and stays between
    // start and end. With height 5, a frame that jumps from 0.2 to 0.6 raises the rows due from 2
    // to 4 and hits both new rows.
    plat::tween::Value(plat::Tweens(), sweep->marker.Get(), 0.0f, 1.0f, kSweepTime, [this, sweep](float f) {
        HitRowsDue(*sweep, f);
        const float t = std::clamp(f, 0.0f, 1.0f);
        const glm::vec3 tip = sweep->start + (sweep->end - sweep->start) * t;
        sweep->marker->Transform().SetPosition(tip);
        if (sweep->line) {
            sweep->line->SetPosition(1, tip);
            sweep->line->textureOffset = -2.0f * f;
        }
        if (sweep->discharge) {
            plat::Transform& discharge = sweep->discharge->GameObject().Transform();
            // FaceFromDie moves the particles 1.5 from where they stand, so without this reset the
            // offset would add up from frame to frame.
            discharge.SetLocalPosition({0.0f, 0.0f, 0.0f});
            FaceFromDie(discharge, tip);
        }
    }).OnComplete(this, [this, sweep] { EndSweep(sweep); });
}

void PrismaticRayExecutor::EndSweep(std::shared_ptr<Sweep> sweep) {
    for (auto& particles : sweep->markerParticles)
        if (particles) particles->Stop();
    if (sweep->discharge) sweep->discharge->Stop();
    if (sweep->line) sweep->line->GameObject().Destroy();
    // Whatever rows the tip passed without a hit are hit now, so that every row is hit once.
    HitRowsDue(*sweep, 1.0f);
    coroutineStarter->Start(KillParticles(sweep->markerParticles, sweep->marker));
    if (sweep->discharge)
        coroutineStarter->Start(
            KillParticles({sweep->discharge}, plat::Ref<plat::GameObject>(&sweep->discharge->GameObject())));
    // Gathered after the last HitRowsDue, so that the list is complete. Hit resolves its promise
    // however the damage ends, so a failed hit does not hold up the end of the skill.
    kestrel::promise::All<>::Of(sweep->hits)->Then(this, [this] {
        phaseYielded->Dispatch(::Harrowdel::Resume(this, [this] { AfterSkill(); }), {});
    });
}

// The list and parent are taken by value, since they must last across the frames waited. Entries
// already gone count as finished, and an empty list, as for a marker made without particles,
// destroys the parent without waiting.
plat::Routine PrismaticRayExecutor::KillParticles(std::vector<plat::Ref<plat::ParticleSystem>> particles,
                                                  plat::Ref<plat::GameObject> parent) {
    auto alive = [&particles] {
        return std::any_of(particles.begin(), particles.end(),
                           [](const plat::Ref<plat::ParticleSystem>& system) { return system && system->IsAlive(); });
    };
    while (alive()) co_await plat::NextFrame();
    if (parent) parent->Destroy();
}

// Gives an already resolved promise when there is no occupant, no level, or an occupant with
// neither full health nor armour. It works on one cell, so an occupant two rows tall is hit twice,
// each time with its own roll.
plat::Ref<plat::Promise<>> PrismaticRayExecutor::Hit(Coordinate cell) {
    auto done = plat::MakePromise<>();
    plat::Ref<ITileOccupantView> occupant = gridController->GetOccupant(cell);
    const IAreaAttackLevel* level = AreaLevel();
    if (!occupant || !level || (occupant->FullHealth() == 0 && occupant->Armor() == 0)) {
        done->Resolve();
        return done;
    }
    const int steps = level->EpicenterDamage().RandomIntValue(kestrel::util::PlayRandom());
    const int damage = battleRules->BarStepsToDamage(static_cast<float>(steps));
    gridController->DamageOccupantP(occupant, cell, damage, false, true)->Finally(this, [done] {
        if (done->IsPending()) done->Resolve();
    });
    // The stun follows in the same call and does not wait for the damage to settle.
    occupant->Stun(StunCause::Skill, false);
    return done;
}

}  // namespace Harrowdel
