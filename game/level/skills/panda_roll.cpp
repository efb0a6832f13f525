/*
 * Runs the whole roll in one coroutine: Roll picks a tile, decides the damage, flies the ball
 * along a curve, and lands with a stun chance and a blow, over and over until the targets run out.
 * The valid tiles and the distinct monsters on them are gathered once at the start, and
 * RemoveFromTargets keeps the two lists in step as monsters die. Damage promises are collected and
 * awaited only after the last jump. The flight changes the game's time scale, which has to be put
 * back after each jump and before the turn is handed on.
 */
#include "game/level/skills/panda_roll.h"

#include <algorithm>
#include <cmath>

#include "framework/core/promise_util.h"
#include "framework/io/resource_manager.h"
#include "game/localization/lang_base.h"
#include "platform/core/reflect.h"
#include "platform/scene/routine.h"
#include "platform/tween/ease_codec.h"

namespace Harrowdel {

PLAT_RECORD(PandaRollJump, effect, effects, duration, bezierCP0, bezierCP1, bezierCPAltitude, sameTargetAdjust,
            timeScale, delayAfterJump);
PLAT_REGISTER(PandaRollLevel, GridPlayerSkillLevel, damage, extraTargets, stunProbabilityMain, stunProbabilityExtra);
PLAT_REGISTER(GridTargetingSkillOf<PandaRollLevel>, GridTargetingSkill, levels);
PLAT_REGISTER(PandaRoll, GridTargetingSkillOf<PandaRollLevel>, projectile, firstJump, subsequentJump, lastJump, pawMark,
              lastHit, newTargetPreference);

namespace {

// Never starts a load; an effect that LoadResources has not brought in yet comes back empty.
plat::Ref<Effect> Loaded(const EffectHandle& handle) {
    if (handle.IsEmpty() || !handle.IsLoaded()) return {};
    return plat::Ref<Effect>(handle.Get());
}

void Load(EffectHandle& handle) {
    if (!handle.IsEmpty() && !handle.IsLoaded()) handle.Get();
}

// A cubic curve: t = 0 gives exactly p0 and t = 1 exactly p3, while p1 and p2 only pull it off the
// straight line.
glm::vec3 Bezier(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t) {
    float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

// How long a paw mark or the last burst stays before it is cleared away.
constexpr float kMarkSeconds = 1.5f;

}  // namespace

plat::Ref<Effect> PandaRollJump::Effect() const {
    return Loaded(effect);
}

plat::Ref<Effect> PandaRollJump::EffectFromIndex(int index) const {
    // An index outside the list, or an entry that is not loaded, falls back to the common effect:
    // with two entries, index 2 gives Effect().
    if (index >= 0 && index < static_cast<int>(effects.size()))
        if (plat::Ref<Harrowdel::Effect> own = Loaded(effects[std::size_t(index)])) return own;
    return Effect();
}

void PandaRollJump::LoadResources(kestrel::io::IResourceManager&) {
    Load(effect);
    for (EffectHandle& handle : effects) Load(handle);
}

std::string PandaRoll::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("PandaRollSkill");
}

std::string PandaRoll::GetDescription(kestrel::ILangBase& lang, int level) const {
    const PandaRollLevel* stage = Stage(level);
    if (!stage) return {};
    // A range of one value gets the text with a single number: 2 to 4 shows both, 3 to 3 shows
    // just 3.
    if (stage->MinDamage() < stage->MaxDamage())
        return lang.Get("PandaRollSkillDescription2", {stage->MinDamage(), stage->MaxDamage()});
    return lang.Get("PandaRollSkillDescription", {stage->MinDamage()});
}

std::string PandaRoll::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    const PandaRollLevel* stage = Stage(level);
    // Levels up to 3 have no next-step text, even where a record exists.
    if (level <= 3 || !stage) return lang.Get("EvoNotAvailable");
    return lang.Get("PandaRollSkillDescriptionNextStep", {stage->MinDamage(), stage->MaxDamage()});
}

void PandaRoll::LoadResources(kestrel::io::IResourceManager& resources) {
    GridTargetingSkill::LoadResources(resources);
    firstJump.LoadResources(resources);
    subsequentJump.LoadResources(resources);
    lastJump.LoadResources(resources);
    for (auto* handle : {&projectile, &pawMark, &lastHit})
        if (!handle->Empty()) resources.LoadPrefab(*handle);
}

// ---- the executor ----

bool PandaRollExecutor::ValidTarget(const plat::Ref<ITileView>& tile) {
    if (!tile || !tile->GridTile() || tile->Empty()) return false;
    MonsterRef monster = plat::Cast<IMonsterView>(tile->Occupant());
    // Armour alone is enough, so a monster at 0 health with armour left can still be aimed at.
    return monster && (monster->Health() >= 1 || monster->Armor() > 0);
}

std::vector<plat::Ref<ITileView>> PandaRollExecutor::ValidTiles() {
    std::vector<plat::Ref<ITileView>> tiles;
    GetValidTiles(tiles, false);
    return tiles;
}

void PandaRollExecutor::GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeExtras) {
    GetValidTargets(result, includeExtras);
}

void PandaRollExecutor::GetAffectedArea(Coordinate coordinate, AffectedArea& result) {
    result.clear();
    if (!target || target->Empty()) return;
    std::vector<Coordinate> cells;
    target->Occupant()->GetTargetLocations(coordinate, cells);
    result[1.0f] = cells;
}

void PandaRollExecutor::ExecuteSkill() {
    // Roll reads the die's position without a test, and without a starter it could not run; either
    // way the skill ends here so that the turn is not left hanging.
    if (!coroutineStarter || !dice) {
        AfterSkill();
        return;
    }
    coroutineStarter->Start(Roll());
}

void PandaRollExecutor::SetTimeScale(float scale) {
    // A paused game keeps its stop.
    if (time && time->TimeScale() > 0.0f) time->SetTimeScale(scale);
}

plat::Ref<plat::GameObject> PandaRollExecutor::Spawn(kestrel::io::PrefabHandle<>& handle, glm::vec3 at) {
    // Missing or unloaded prefabs give an empty reference, so callers test the result and the roll
    // goes on without that visual.
    if (handle.Empty() || !handle.Loaded()) return {};
    if (!container) container = plat::GameObject::Create("PandaSkillContainer");
    plat::Ref<plat::GameObject> made = handle.Get(true, &container->Transform());
    if (made) made->Transform().SetPosition(at);
    return made;
}

void PandaRollExecutor::RemoveFromTargets(const MonsterRef& monster, std::vector<plat::Ref<ITileView>>& valid,
                                          std::vector<MonsterRef>& monsters) {
    if (monster.IsReadable()) {
        std::vector<Coordinate> cells;
        monster->GetAllLocation(cells);
        // Goes from the back so that erasing one tile does not shift those still to be looked at.
        // All the tiles a monster covers go, not just the one that was hit.
        for (std::size_t i = valid.size(); i-- > 0;)
            if (std::find(cells.begin(), cells.end(), valid[i]->Coordinate()) != cells.end())
                valid.erase(valid.begin() + std::ptrdiff_t(i));
    }
    std::erase(monsters, monster);
}

plat::Routine PandaRollExecutor::Roll() {
    // The routine keeps its executor alive until the roll is over.
    plat::Ref<PandaRollExecutor> self(this);
    ClearOutline();
    const IPandaRollLevel* stage = GetLevel<IPandaRollLevel>();
    plat::Ref<IPandaRoll> skill = Skill();
    // A paused game reads as 0, which must not be restored later as the normal speed, so 1 is kept
    // in its place.
    priorTimeScale = time && time->TimeScale() > 0.0f ? time->TimeScale() : 1.0f;
    // The added 1 is the aimed tile itself, which the first pass uses.
    const int maxTargets =
        (randomizer && stage ? randomizer->Range(stage->MinExtraTargets(), stage->MaxExtraTargets()) : 0) + 1;

    std::vector<plat::Ref<ITileView>> valid = ValidTiles();
    std::vector<MonsterRef> monsters;
    // The tile list holds a large monster once per valid cell, and this list holds it once. A draw
    // among tiles therefore favours large monsters: one on four of six valid tiles has four of the
    // six entries.
    for (const auto& tile : valid)
        if (MonsterRef monster = plat::Cast<IMonsterView>(tile->Occupant());
            monster && std::find(monsters.begin(), monsters.end(), monster) == monsters.end())
            monsters.push_back(monster);

    std::vector<plat::Ref<plat::IPromise<bool>>> damages;
    std::vector<plat::Ref<plat::GameObject>> marks;
    glm::vec3 position = dice->GameObject().Transform().Position();
    plat::Ref<plat::GameObject> ball = Spawn(skill->Projectile(), position);
    plat::Ref<ITileView> previous;

    for (int i = 0; i < maxTargets; ++i) {
        plat::Ref<ITileView> tile;
        if (i == 0) {
            tile = target;
        } else {
            if (valid.empty()) continue;
            tile = valid[std::size_t(randomizer->Range(0, int(valid.size())))];
            // A repeat of the last tile is drawn again at most once, and only when the preference
            // hits. The second draw may give the same tile, so repeats stay possible.
            if (valid.size() > 1 && tile == previous && randomizer->Hit(skill->NewTargetPreference()))
                tile = valid[std::size_t(randomizer->Range(0, int(valid.size())))];
        }
        MonsterRef monster = tile ? plat::Cast<IMonsterView>(gridController->GetOccupant(tile->Coordinate())) : nullptr;
        if (!monster || monster->Is(OccupantState::Detached) || monster->FullHealth() <= 0) {
            // A failed pick still uses up one pass of the loop. Removing the monster keeps later
            // passes from drawing it again.
            RemoveFromTargets(monster, valid, monsters);
            continue;
        }
        const int attack = battleRules ? battleRules->Attack() : 0;
        // The upper bound is excluded, as the index draws above show, hence the + 1: damage 2 to 4
        // rolls 2, 3 or 4.
        const int damage = stage ? randomizer->Range(stage->MinDamage(), stage->MaxDamage() + 1) : 0;
        // Worked out before the flight because the choice of jump depends on it. A roll of 2 with
        // attack 10 makes 20, which kills a monster with 15 health and 5 armour.
        const bool willDie = damage * attack >= monster->Health() + monster->Armor();

        const PandaRollJump* jump = &skill->FirstJump();
        plat::Ref<Effect> flightEffect = jump->Effect();
        if (i > 0) {
            // The last jump is also used early, when the only monster left is about to die, since
            // the loop then ends for want of tiles. The first pass keeps the first jump even if it
            // is the only one.
            if (i == maxTargets - 1 || (monsters.size() == 1 && willDie)) {
                jump = &skill->LastJump();
                flightEffect = jump->Effect();
            } else {
                jump = &skill->SubsequentJump();
                // The second target is pass 1 and takes entry 0 of the effects.
                flightEffect = jump->EffectFromIndex(i - 1);
            }
        }

        // The arc: lifted off the straight line at both control points.
        glm::vec3 goal = tile->GameObject().Transform().Position();
        // Landing on the spot the ball already occupies would give a flight of no length, so the
        // goal is moved by sameTargetAdjust in a random direction in the plane.
        if (glm::dot(goal - position, goal - position) < 1e-10f) {
            float angle = glm::radians(randomizer->Range(0.0f, 360.0f));
            goal += glm::vec3(std::sin(angle), std::cos(angle), 0.0f) * jump->sameTargetAdjust;
        }
        const glm::vec3 lift(0.0f, 1.0f, 0.0f);
        const glm::vec3 d = goal - position;
        // From x = 0 to x = 4 with bezierCP0 at 0.25 and an altitude of 2, this point lies at x =
        // 1, raised by 2.
        const glm::vec3 p1 = position + d * std::clamp(jump->bezierCP0, 0.0f, 1.0f) + lift * jump->bezierCPAltitude;
        const glm::vec3 p2 = position + d * std::clamp(jump->bezierCP1, 0.0f, 1.0f) + lift * jump->bezierCPAltitude;
        const glm::vec3 start = position;
        if (flightEffect && ball) {
            float own = flightEffect->GetDuration();
            // Fits the effect to the jump: one of 2 seconds over a jump of 0.5 gets a factor of 4.
            flightEffect->Play(jump->duration > 0.0f ? own / jump->duration : 1.0f, GameObjectRef(ball));
        }
        float elapsed = 0.0f;
        while (elapsed < jump->duration) {
            co_await plat::NextFrame();
            // Capped at the duration, so the last frame evaluates the curve at its end and does
            // not overshoot the goal.
            elapsed = std::min(jump->duration, elapsed + (time ? time->DeltaTime() : 1.0f / 60.0f));
            position = Bezier(start, p1, p2, goal, jump->duration > 0.0f ? elapsed / jump->duration : 1.0f);
            if (ball.IsReadable()) ball->Transform().SetPosition(position);
            // The curve is read at elapsed seconds, not at the fraction of the jump.
            float scale = jump->timeScale.IsEmpty() ? 1.0f : jump->timeScale.Evaluate(elapsed);
            // The floor matters because SetTimeScale refuses to act once the scale is 0; a curve
            // reaching 0 could not be undone afterwards.
            SetTimeScale(std::max(scale, 0.1f));
        }
        // Also covers a jump of no duration, where the loop never runs; the next jump starts from
        // here.
        position = goal;
        SetTimeScale(priorTimeScale);

        // The landing.
        const float chance = i == 0 ? stage->StunProbabilityMain() : stage->StunProbabilityExtra();
        // The monster is checked again because the flight took time. A chance of 1 or more stuns
        // without a draw.
        if (monster->Attached() && !monster->Stunned() && monster->CanBeStunned(StunCause::Skill) &&
            (chance >= 1.0f || randomizer->Hit(chance)))
            monster->Stun(StunCause::Skill, false);
        damages.push_back(gridController->DamageOccupantP(plat::Ref<ITileOccupantView>(monster), tile->Coordinate(),
                                                          damage * attack, true, true));
        // Taken out on the prediction, as the damage promise may still be pending when the next
        // tile is drawn.
        if (willDie) RemoveFromTargets(monster, valid, monsters);
        if (plat::Ref<plat::GameObject> mark = Spawn(skill->PawMark(), goal)) marks.push_back(mark);

        // Leaves before the delay, so no pause follows the final landing.
        if (valid.empty()) break;
        if (jump->delayAfterJump > 0.0f) co_await plat::WaitSeconds(jump->delayAfterJump);
        previous = tile;
    }

    if (plat::Ref<plat::GameObject> burst = Spawn(skill->LastHit(), position)) marks.push_back(burst);
    // Every landing's damage settles before the turn goes on.
    while (!damages.empty()) {
        // Taking them from the back is enough, since all must settle and their order does not
        // matter.
        if (damages.back()->IsPending()) {
            co_await plat::NextFrame();
            continue;
        }
        damages.pop_back();
    }
    if (ball.IsReadable()) ball->Destroy();
    SetTimeScale(priorTimeScale);
    if (phaseYielded)
        phaseYielded->Dispatch(Resume(this, [this] { AfterSkill(); }), plat::Ref<IPhase>());
    else
        AfterSkill();
    // The turn has already been handed on, so this wait holds up nobody; the reference taken at
    // the top keeps the executor alive through it.
    co_await plat::WaitSeconds(kMarkSeconds);
    for (const auto& mark : marks)
        if (mark.IsReadable()) mark->Destroy();
}

}  // namespace Harrowdel
