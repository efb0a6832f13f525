/*
 * Plays the gust, throws the struck front-row occupant back, deals collision damage and has the
 * cells of the dead refilled. ExecuteSkill decides when the blow starts and hands over to
 * MoveOccupant, which chains WindMove, Hit and Cascade through promises, so that each stage waits
 * for the one before. The vacated list is shared along that chain: CollisionDamage fills it and
 * Cascade reads it after the hits. The effect getters do not load anything, so LoadResources has
 * to run beforehand.
 */
#include "game/level/skills/wind.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/core/promise_util.h"
#include "framework/util/random.h"
#include "game/localization/lang_base.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(WindLevel, GridPlayerSkillLevel, damage);
PLAT_REGISTER(GridTargetingSkillOf<WindLevel>, GridTargetingSkill, levels);
PLAT_REGISTER(Wind, GridTargetingSkillOf<WindLevel>, windEffect, penetration, moveEffect0, moveTween0);

namespace {

using kestrel::promise::PromiseUtil;

// Whether two floats are the same value up to rounding.
bool NearlyEqual(float a, float b) {
    // The tolerance grows with the larger value: 3.0 and 3.000001 differ by about 1e-6, under the
    // limit of 3e-6. The tiny floor lets two zeros pass the strict comparison.
    float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) < std::max(1e-6f * scale, 8.0f * std::numeric_limits<float>::min());
}

// Returns null for a handle that is unset or not loaded yet, so asking for an effect during play
// does not trigger a load.
plat::Ref<Effect> Loaded(const EffectHandle& handle) {
    if (handle.IsEmpty() || !handle.IsLoaded()) return {};
    return plat::Ref<Effect>(handle.Get());
}

}  // namespace

plat::Ref<Effect> Wind::WindEffect() const {
    return Loaded(windEffect);
}

plat::Ref<Effect> Wind::MoveEffect0() const {
    return Loaded(moveEffect0);
}

std::string Wind::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("GustOfWindSkill");
}

// A level without a stage gives an empty text. Bounds of 3 and 3 use the single-number wording, 2
// and 4 the range wording. The casts drop fractions, so 2.9 shows as 2.
std::string Wind::GetDescription(kestrel::ILangBase& lang, int level) const {
    const WindLevel* stage = Stage(level);
    if (!stage) return {};
    const kestrel::util::Range& damage = stage->damage;
    if (NearlyEqual(damage.Min(), damage.Max()))
        return lang.Get("GustOfWindSkillDescription", {static_cast<int>(damage.Min())});
    return lang.Get("GustOfWindSkillDescriptionRange",
                    {static_cast<int>(damage.Min()), static_cast<int>(damage.Max())});
}

std::string Wind::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    const WindLevel* stage = Stage(level);
    if (!stage) return lang.Get("EvoNotAvailable");
    return lang.Get("GustOfWindSkillDescriptionNextStepRange",
                    {static_cast<int>(stage->damage.Min()), static_cast<int>(stage->damage.Max())});
}

void Wind::LoadResources(kestrel::io::IResourceManager& resources) {
    GridTargetingSkill::LoadResources(resources);
    // Get() is called for its loading and the result is dropped; WindEffect() returns the effect
    // once the handle reports itself loaded.
    if (!windEffect.IsEmpty() && !windEffect.IsLoaded()) windEffect.Get();
    if (!moveEffect0.IsEmpty() && !moveEffect0.IsLoaded()) moveEffect0.Get();
}

// ---- the executor ----

void WindExecutor::ListTargets(bool includeUntargetable) {
    std::vector<OccupantRef> front;
    gridController->GetFrontRow(front);
    // The second test picks the cells: an occupant two rows tall offers its front-row cells, and
    // the ones behind pass only when untargetable cells are asked for.
    ListOccupantTiles(
        front, [](const OccupantRef&) { return true; },
        [this, includeUntargetable](Coordinate cell) {
            return includeUntargetable || gridController->IsOnFrontRow(cell);
        });
}

void WindExecutor::ExecuteSkill() {
    // The gust replaces the family's aim-and-activate: the die only aims when the gust travels to the occupant.
    OccupantRef occupant = TakeAimedOccupant();
    if (!occupant) return;
    plat::Ref<Effect> gust = Skill() ? Skill()->WindEffect() : plat::Ref<Effect>();
    if (!gust) {
        MoveOccupant(occupant);
        return;
    }
    GameObjectRef dieObject(&dice->GameObject());
    if (plat::Cast<ITargetingEffect>(gust)) {
        TargetOn(dice->GameObject(), GameObjectRef(&occupant->GameObject()));
        plat::Ref<IEffector> played = gust->Play(dieObject);
        // The blow starts once, when the gust reaches the occupant; a gust that never gets there ends the skill
        // when it is over.
        auto started = std::make_shared<bool>(false);
        played->When(EffectLifecycle::InvokeTarget).Once(this, [this, started, occupant] {
            if (*started) return;
            *started = true;
            MoveOccupant(occupant);
        });
        played->Promise()->Then(this, [this, started, occupant] {
            if (*started) return;
            *started = true;
            MoveOccupant(occupant);
        });
    } else {
        // This effect does not travel to a target, so there is no arrival to wait for and the blow
        // starts when it ends.
        gust->Play(dieObject)->Promise()->Then(this, [this, occupant] { MoveOccupant(occupant); });
    }
}

// What stands behind is looked up before the move. The lists live in shared pointers because the
// callbacks run after this method has returned.
void WindExecutor::MoveOccupant(const OccupantRef& occupant) {
    ClearOutline();
    auto aboves = std::make_shared<std::vector<OccupantRef>>();
    auto vacated = std::make_shared<std::vector<Coordinate>>();
    GetOccupantsAbove(occupant, *aboves);
    // Rows are numbered downwards, so a smaller y is farther back: a mover at y 7 and an obstacle
    // at y 5 give 2. Nothing behind gives 0.
    int distance = aboves->empty() ? 0 : occupant->Location().y - FindLowest(*aboves);
    if (occupantSorter) occupantSorter->BringToFront(occupant);
    WindMove(distance, occupant)->Then(this, [this, occupant, aboves, vacated] {
        Hit(occupant, *aboves, vacated)->Then(this, [this, occupant, vacated](bool died) {
            Cascade(*vacated)->Then(this, [this, occupant, died] {
                if (!died && occupantSorter) occupantSorter->Return(occupant);
                AfterSkill();
            });
        });
    });
}

void WindExecutor::GetOccupantsAbove(const OccupantRef& occupant, std::vector<OccupantRef>& result) const {
    result.clear();
    std::vector<Coordinate> footprint;
    occupant->GetAllLocation(footprint);
    std::vector<Coordinate> behind;
    Coordinate::GetAdjacent(footprint, behind, kestrel::geom::Direction::Up);
    // Only the cells of the row directly behind: the footprint's own upper cells are not behind it.
    std::erase_if(behind, [&](Coordinate cell) {
        return std::find(footprint.begin(), footprint.end(), cell) != footprint.end();
    });
    CollectOccupantsAbove(std::move(behind), result);
}

// Steps back row by row until a row holds someone or GetTargetRow() has been searched. With a
// height of 8 that last row is 5: a one-cell mover on row 7 has rows 6 and 5 searched, one
// covering rows 6 and 7 just row 5.
void WindExecutor::CollectOccupantsAbove(std::vector<Coordinate> cells, std::vector<OccupantRef>& result) const {
    while (!cells.empty()) {
        int lowestRow = std::numeric_limits<int>::min();
        for (Coordinate cell : cells) {
            lowestRow = std::max(lowestRow, cell.y);
            plat::Ref<ITileView> tile = gridController->GetTile(cell);
            if (!tile || tile->Empty()) continue;
            OccupantRef occupant = tile->Occupant();
            // An occupant spanning two of the cells is added once, so it is hit once. The row is
            // finished before returning, so two neighbours side by side are both hit.
            if (occupant && std::find(result.begin(), result.end(), occupant) == result.end())
                result.push_back(occupant);
        }
        if (!result.empty() || lowestRow <= GetTargetRow()) return;
        for (Coordinate& cell : cells) cell = cell.GetAdjacent(kestrel::geom::Direction::Up);
    }
}

int WindExecutor::FindLowest(const std::vector<OccupantRef>& occupants) const {
    if (occupants.empty()) return GetTargetRow() - 1;
    int lowest = std::numeric_limits<int>::max();
    for (const OccupantRef& occupant : occupants) lowest = std::min(lowest, occupant->Lowest().y);
    return lowest;
}

plat::Ref<plat::Promise<>> WindExecutor::WindMove(int distance, const OccupantRef& mover) {
    glm::vec2 home = mover->LocalPosition();
    mover->SetState(OccupantState::Stopped);
    // A gap of 0 or 1 still counts as one row: with a penetration of 0.5 the reach is 0.5, and a
    // distance of 2 gives 1.0.
    float rows = distance < 2 ? 1.0f : static_cast<float>(distance);
    float reach = Skill() ? Skill()->Penetration() * rows : 0.0f;
    auto flown = plat::MakePromise<>();
    const kestrel::util::ITween& tween = Skill()->MoveTween0();
    // Local y points up the board, against the row numbers, so adding reach moves the mover back.
    // Its destruction also resolves the promise; otherwise All would keep waiting and the skill
    // would not finish.
    tween.MoveLocal(mover->GameObject(), glm::vec3(home.x, home.y + reach, 0.0f))
        .OnComplete(flown.Get(), [flown] { flown->Resolve(); })
        .OnOwnerDestroyed(flown.Get(), [flown] { flown->Resolve(); });
    plat::Ref<plat::Promise<>> effect = Play(Skill()->MoveEffect0(), GameObjectRef(&mover->GameObject()));
    auto done = plat::MakePromise<>();
    PromiseUtil::All({flown, effect})->Then(this, [done, mover, home] {
        // Back to its own place: the gust moved only the picture.
        mover->SetLocalPosition(home);
        done->Resolve();
    });
    return done;
}

plat::Ref<plat::Promise<bool>> WindExecutor::Hit(const OccupantRef& mover, const std::vector<OccupantRef>& aboves,
                                                 const std::shared_ptr<std::vector<Coordinate>>& vacated) {
    auto result = plat::MakePromise<bool>();
    // With nobody behind there is no damage, and this is the mover's only stun. After a collision
    // CollisionDamage has already stunned a surviving mover, and the check avoids a repeat.
    auto finish = [mover, result](bool died) {
        if (!mover->Stunned()) mover->Stun(StunCause::Skill, true);
        result->Resolve(died);
    };
    if (aboves.empty()) {
        finish(false);
        return result;
    }
    std::vector<plat::Ref<plat::Promise<>>> hits;
    for (const OccupantRef& above : aboves) hits.push_back(PromiseUtil::Done(CollisionDamage(above, vacated)));
    plat::Ref<plat::Promise<bool>> own = CollisionDamage(mover, vacated);
    auto moverDied = std::make_shared<bool>(false);
    // Attached ahead of the handler that Done adds below, so that the flag is written before
    // finish reads it.
    own->Then(this, [moverDied](bool died) { *moverDied = died; });
    hits.push_back(PromiseUtil::Done(own));
    PromiseUtil::All(hits)->Then(this, [finish, moverDied] { finish(*moverDied); });
    return result;
}

// Resolves to whether the occupant died. One whose full health is zero or less is left alone: no
// damage, no stun, and false.
plat::Ref<plat::Promise<bool>> WindExecutor::CollisionDamage(const OccupantRef& occupant,
                                                             const std::shared_ptr<std::vector<Coordinate>>& vacated) {
    if (occupant->FullHealth() <= 0) return PromiseUtil::Success(false);
    const IWindLevel* stage = GetLevel<IWindLevel>();
    int multiple = stage ? stage->Damage().RandomIntValue(kestrel::util::PlayRandom()) : 0;
    // An attack of 120 and a drawn multiple of 3 deal 360. Without a level or rules the damage is
    // 0, yet the hit is still sent.
    int damage = (battleRules ? battleRules->Attack() : 0) * multiple;
    auto result = plat::MakePromise<bool>();
    plat::Ref<plat::IPromise<bool>> dealt =
        gridController->DamageOccupantP(occupant, Coordinate::NONE, damage, true, true);
    dealt->Then(this, [occupant, vacated, result](bool dead) {
        if (dead) {
            std::vector<Coordinate> cells;
            occupant->GetAllLocation(cells);
            vacated->insert(vacated->end(), cells.begin(), cells.end());
        } else {
            occupant->Stun(StunCause::Skill, true);
        }
        result->Resolve(dead);
    });
    return result;
}

// Without deaths the cascader is not called, but the phase signal is still dispatched and the
// skill waits for its resume. With no signal the promise resolves at once.
plat::Ref<plat::Promise<>> WindExecutor::Cascade(const std::vector<Coordinate>& vacated) {
    if (!vacated.empty() && cascader) cascader->Vacated(vacated, false);
    auto resumed = plat::MakePromise<>();
    if (!phaseYield) {
        resumed->Resolve();
        return resumed;
    }
    phaseYield->Dispatch(Resume(resumed.Get(), [resumed] { resumed->Resolve(); }), plat::Ref<IPhase>());
    return resumed;
}

}  // namespace Harrowdel
