// Area attacks: a charged die aimed at a tile (the epicentre) deals damage that spreads along the eight grid
// directions, falling off tile by tile. The records say how much the epicentre takes and how much each direction
// loses per tile; the executor walks the grid, previews the area while the player aims, hooks its attack onto the
// skill's activate effect, deals the hits ring by ring and hands the turn back once the board has settled.
//
// Damage is authored in health-bar steps: one step is the dice team's attack, so a skill grows with its team.
#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/coroutine_starter.h"
#include "framework/core/range.h"
#include "framework/util/direction.h"
#include "framework/util/random.h"
#include "framework/util/rlist_wrapper.h"
#include "game/effects/effector.h"
#include "game/effects/state_effects.h"
#include "game/level/core/battle_rules.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/phase.h"
#include "game/level/skills/grid_skill_executor.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

// What every area attack asset shares.
class IAreaAttack : public virtual IGridTargetingSkill {
  public:
    // Only a tile with a monster on it may be aimed at.
    virtual bool RequireMonster() const = 0;
    // The preview covers every cell of a monster (without sub-targets) that stands on a preview tile.
    virtual bool TargetMonster() const = 0;
    // Seconds of game time waited after each ring of hits.
    virtual float DamageDelay() const = 0;
    // A monster reached on several tiles takes the damage of each; otherwise it is hit once.
    virtual bool DamageEachTile() const = 0;
};

class AreaAttack : public GridTargetingSkill, public virtual IAreaAttack {
  public:
    std::string GetSkillName(kestrel::ILangBase&) const override { return {}; }
    std::string GetDescription(kestrel::ILangBase&, int) const override { return {}; }
    std::string GetDescriptionNextStep(kestrel::ILangBase&, int) const override { return {}; }
    std::vector<const IPlayerSkillLevel*> Levels() const override { return {}; }

    bool RequireMonster() const override { return requireMonster; }
    bool TargetMonster() const override { return targetMonster; }
    float DamageDelay() const override { return damageDelay; }
    bool DamageEachTile() const override { return damageEachTile; }

    bool requireMonster = false;
    bool targetMonster = false;
    bool damageEachTile = false;
    float damageDelay = 0.0f;
};

// How much damage one direction loses per tile.
struct DamageReduction {
    DamageReduction() = default;
    DamageReduction(kestrel::geom::Direction dir, kestrel::util::Range range)
        : direction(std::string(kestrel::geom::ToString(dir))), reduction(range), enabled(true) {}

    // The direction named exactly (case matters); none for any other text.
    std::optional<kestrel::geom::Direction> Direction() const { return kestrel::geom::ParseDirection(direction); }
    const kestrel::util::Range& Reduction() const { return reduction; }
    bool Enabled() const { return enabled; }
    bool UseEpicenter() const { return useEpicenter; }

    std::string direction;
    // Steps taken off per tile; a negative reduction makes the damage grow along the ray.
    kestrel::util::Range reduction;
    bool enabled = false;
    // Every tile of the direction takes a fresh epicentre roll instead of a falling value.
    bool useEpicenter = false;
};

using DamagetReductionWrapper = kestrel::util::RListWrapper<DamageReduction>;

// The stage record of an area attack.
class IAreaAttackLevel : public virtual IGridPlayerSkillLevel {
  public:
    virtual const kestrel::util::Range& EpicenterDamage() const = 0;
    virtual const std::vector<DamageReduction>& DamageReductions() const = 0;
    // The first reduction naming the direction, or null.
    virtual const DamageReduction* GetReduction(kestrel::geom::Direction direction) const = 0;
    virtual bool ValidDirection(kestrel::geom::Direction direction) const = 0;
    virtual int LimitDamageRange() const = 0;
};

struct AreaAttackLevel : GridPlayerSkillLevel, virtual IAreaAttackLevel {
    const kestrel::util::Range& EpicenterDamage() const override { return epicenterDamage; }
    const std::vector<DamageReduction>& DamageReductions() const override { return damageReductions.list; }
    const DamageReduction* GetReduction(kestrel::geom::Direction direction) const override;
    bool ValidDirection(kestrel::geom::Direction direction) const override;
    int LimitDamageRange() const override { return limitDamageRange; }

    // Steps at the epicentre.
    kestrel::util::Range epicenterDamage;
    DamagetReductionWrapper damageReductions;
    // The farthest distance from the epicentre, in tiles, that damage and preview reach.
    int limitDamageRange = 0;
};

// One planned hit of an attack.
struct AreaAttackDamage {
    AreaAttackDamage(plat::Ref<ITileView> tile, int damage, int distance)
        : tile(std::move(tile)), damage(damage), distance(distance) {}
    AreaAttackDamage(const AreaAttackDamage& existing, int addedDamage)
        : tile(existing.tile), damage(existing.damage + addedDamage), distance(existing.distance) {}

    plat::Ref<ITileView> tile;
    int damage = 0;
    int distance = 0;
};

// A concrete area attack whose stages are records of type L.
template <class L>
class AreaAttackOf : public AreaAttack {
  public:
    std::vector<const IPlayerSkillLevel*> Levels() const override {
        std::vector<const IPlayerSkillLevel*> result;
        for (const auto& level : levels.list) result.push_back(&level);
        return result;
    }
    // The record of a stage numbered from 1, or null outside the list.
    const L* Stage(int stage) const {
        if (stage < 1 || stage > levels.Count()) return nullptr;
        return &levels.list[static_cast<std::size_t>(stage - 1)];
    }

    kestrel::util::RListWrapper<L> levels;
};

// Whether the effect is a damage moment of an activate effect.
bool IsDamageEvent(IEventEffect& effect);
// The number of damage moments of the effect; 0 for none.
int CountDamagePhases(const plat::Ref<IEffect>& effect);
// A number in its shortest decimal form: 2 for 2.0, 1.5 for 1.5.
std::string ShortNumber(float value);
// The value rounded to the nearest whole number, halves to the even neighbour.
int RoundEven(float value);
// Plays the recipient entries of a targeting effect, in list order, on the object; nothing for another effect.
void PlayRecipientEffects(const plat::Ref<IEffect>& effect, const plat::Ref<plat::GameObject>& object);

// A dealt hit whose end an attack waits for.
struct PendingHit {
    plat::Ref<ITileOccupantView> occupant;
    plat::Ref<plat::IPromise<bool>> killed;
    // The hit has not shown yet, or it killed and the occupant has not left its tiles.
    bool Waiting() const;
};

// The executor frame of every area attack; I is IAreaAttack or an interface deriving from it.
template <class I>
class AreaAttackExecutor : public GridPlayerSkillExecutor<I> {
  public:
    using Base = GridPlayerSkillExecutor<I>;
    using Coordinate = kestrel::geom::Coordinate;
    using Direction = kestrel::geom::Direction;
    using AttackCallback = std::function<void(const plat::Ref<IEffector>&, const plat::Ref<ITileView>&, bool)>;

    plat::Inject<PhaseYieldSignal> phaseYielded;
    plat::Inject<IBattleRules> battleRules;
    plat::Inject<kestrel::context::ICoroutineStarter> coroutineStarter;
    int damagePhasesExecuted = 0;

    void GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeExtras) override {
        std::vector<plat::Ref<ITileView>> tiles;
        this->GetValidTiles(tiles, includeExtras, true);
        // An area attack offers nothing unless some candidate holds a monster.
        const bool anyMonster = std::any_of(tiles.begin(), tiles.end(), [](const plat::Ref<ITileView>& tile) {
            return tile && static_cast<bool>(plat::Cast<IMonsterView>(tile->Occupant()));
        });
        if (!anyMonster) tiles.clear();
        this->SetHighlightables(tiles, result);
    }

    // The number of damage moments of the skill's activate effect, counted anew on each call.
    int DamagePhases() const {
        const auto& skill = this->Skill();
        return skill ? CountDamagePhases(plat::Ref<IEffect>(skill->ActivateEffect())) : 0;
    }

    // The die's record as an area attack record; null when the die has none.
    const IAreaAttackLevel* AreaLevel() const { return this->template GetLevel<IAreaAttackLevel>(); }

  protected:
    void GetAffectedArea(Coordinate location, AffectedArea& result) override {
        result.clear();
        const IAreaAttackLevel* level = AreaLevel();
        AppendDamageToAffectedArea(result, 1.0f, location);
        if (!level) return;
        const float max = level->EpicenterDamage().Max();
        if (max <= 0.0f) return;
        for (Direction direction : kestrel::geom::directions::All) {
            if (!level->ValidDirection(direction)) continue;
            const float reduction = level->GetReduction(direction)->Reduction().Min();
            float value = max - reduction;
            Coordinate current = location;
            // A reduction of 0 or less never ends the ray by value: the range limit and the grid do.
            while (value > 0.0f) {
                if (!this->gridController->IsVisible(current, true)) break;
                const Coordinate next = current.GetAdjacent(direction);
                if (location.Distance(next) > level->LimitDamageRange()) break;
                AppendDamageToAffectedArea(result, value / max, next);
                current = next;
                value -= reduction;
            }
        }
    }

    void AppendDamageToAffectedArea(AffectedArea& area, float fraction, Coordinate cell) {
        std::vector<Coordinate>& cells = area[fraction];
        plat::Ref<IMonsterView> monster = this->gridController->template GetOccupantAt<IMonsterView>(cell);
        if (monster && this->Skill()->TargetMonster() && !monster->HasSubTargets()) {
            std::vector<Coordinate> covered;
            monster->GetAllLocation(covered);
            cells.insert(cells.end(), covered.begin(), covered.end());
            return;
        }
        cells.push_back(cell);
    }

    bool ValidTarget(const plat::Ref<ITileView>& tile) override {
        if (!tile || !tile->GridTile()) return false;
        if (!Base::ValidTarget(tile)) return false;
        if (this->Skill()->RequireMonster() && !plat::Cast<IMonsterView>(tile->Occupant())) return false;
        AffectedArea area;
        GetAffectedArea(this->gridController->GetLocation(tile), area);
        for (const auto& [fraction, cells] : area) {
            if (fraction <= 0.1f) continue;
            for (Coordinate cell : cells) {
                plat::Ref<ITileView> covered = this->gridController->GetTile(cell);
                if (covered && plat::Cast<IMonsterView>(covered->Occupant())) return true;
            }
        }
        return false;
    }

    void ExecuteSkill() override {
        Base::ExecuteSkill();
        InvokeAttack(this->skillEffector, this->target, MemberAttack(), true);
    }

    // Hooks the attack onto the playing effect: once per damage event as it ends, or, without damage events, once at
    // the first target moment. An effect that ends without reaching either still attacks once as it completes, and
    // a skill without an effect attacks at once, so the skill always ends.
    void InvokeAttack(const plat::Ref<IEffector>& effector, const plat::Ref<ITileView>& tile, AttackCallback attack,
                      bool cascade) {
        if (!effector) {
            attack(effector, tile, cascade);
            return;
        }
        auto attacked = std::make_shared<bool>(false);
        const int phases = DamagePhases();
        if (phases > 0) {
            effector
                ->template When<IEventEffect>([](IEventEffect& event) { return IsDamageEvent(event); },
                                              {EffectLifecycle::End})
                .Do(this, [attack, effector, tile, cascade, attacked] {
                    *attacked = true;
                    attack(effector, tile, cascade);
                });
        } else {
            effector->When(EffectLifecycle::InvokeTarget).Once(this, [attack, effector, tile, cascade, attacked] {
                *attacked = true;
                attack(effector, tile, cascade);
            });
        }
        effector->OnComplete(this, [attack, effector, tile, cascade, attacked, phases] {
            if (*attacked) return;
            // No damage moment was reached: every missing phase attacks now.
            *attacked = true;
            for (int i = 0; i < std::max(1, phases); ++i) attack(effector, tile, cascade);
        });
    }

    // One damage phase: roll, plan one hit per monster of the area and start dealing them.
    void Attack(const plat::Ref<IEffector>& effector, const plat::Ref<ITileView>& tile, bool cascade) {
        const int phases = DamagePhases();
        this->ClearOutline();
        const IAreaAttackLevel* level = AreaLevel();
        std::vector<AreaAttackDamage> plan;
        if (level && tile) {
            const Coordinate epicentre = this->gridController->GetLocation(tile);
            const float steps =
                static_cast<float>(level->EpicenterDamage().RandomIntValue(kestrel::util::PlayRandom()));
            if (plat::Cast<IMonsterView>(tile->Occupant())) {
                const int damage = battleRules->BarStepsToDamage(steps) / std::max(1, phases);
                plan.emplace_back(tile, damage, 0);
            }
            for (Direction direction : kestrel::geom::directions::All)
                DealDamageToDirection(direction, epicentre, epicentre, plan, *level, steps);
        }
        coroutineStarter->Start(DamageRoutine(effector, plan, cascade));
    }

    // Plans the ray's tiles from `previous` outward; false once the ray has ended.
    bool DealDamageToDirection(Direction direction, Coordinate epicentre, Coordinate previous,
                               std::vector<AreaAttackDamage>& plan, const IAreaAttackLevel& level, float steps) {
        for (;;) {
            const Coordinate next = previous.GetAdjacent(direction);
            const int distance = epicentre.Distance(next);
            if (distance > level.LimitDamageRange()) return false;
            const DamageReduction* reduction = level.GetReduction(direction);
            if (!reduction || !reduction->Enabled()) return false;
            steps =
                reduction->UseEpicenter()
                    ? static_cast<float>(level.EpicenterDamage().RandomIntValue(kestrel::util::PlayRandom()))
                    : steps - static_cast<float>(reduction->Reduction().RandomIntValue(kestrel::util::PlayRandom()));
            const int damage = battleRules->BarStepsToDamage(steps);
            if (damage < 1) return false;
            // Damage reaches the visible rows and the half row behind them, no further.
            if (this->gridController->GetDistance(next) > this->gridController->VisibleHeight() + 1) return false;
            plat::Ref<ITileView> tile = this->gridController->GetTile(next);
            if (!tile) return false;
            if (plat::Ref<IMonsterView> monster = this->gridController->template GetOccupantAt<IMonsterView>(next)) {
                const int existing = FindExisting(plan, monster);
                if (existing < 0 || (this->Skill()->DamageEachTile() && monster->HasSubTargets())) {
                    plan.emplace_back(tile, damage, distance);
                } else if (this->Skill()->DamageEachTile()) {
                    auto& hit = plan[static_cast<std::size_t>(existing)];
                    hit = AreaAttackDamage(hit, damage);
                }
            }
            previous = next;
        }
    }

    static int FindExisting(const std::vector<AreaAttackDamage>& plan, const plat::Ref<IMonsterView>& monster) {
        const plat::Ref<ITileOccupantView> occupant(monster);
        for (std::size_t i = 0; i < plan.size(); ++i)
            if (plan[i].tile && plan[i].tile->Occupant().Identity() == occupant.Identity()) return static_cast<int>(i);
        return -1;
    }

    static int CompareDist(const AreaAttackDamage& a, const AreaAttackDamage& b) { return a.distance - b.distance; }

    // Deals the planned hits ring by ring, waits for the killed to leave the board, and yields the phase after the
    // last damage phase.
    plat::Routine DamageRoutine(plat::Ref<IEffector> effector, std::vector<AreaAttackDamage> plan, bool cascade) {
        // The routine keeps its executor alive: the examiner may let go of it while the hits are still due.
        plat::Ref<AreaAttackExecutor> self(this);
        (void)effector;
        // Nearest ring first; hits of one ring keep their planned order.
        for (std::size_t i = 1; i < plan.size(); ++i)
            for (std::size_t j = i; j > 0 && CompareDist(plan[j - 1], plan[j]) > 0; --j)
                std::swap(plan[j - 1], plan[j]);
        std::vector<PendingHit> hits;
        for (std::size_t i = 0; i < plan.size(); ++i) {
            const AreaAttackDamage& hit = plan[i];
            plat::Ref<IMonsterView> monster = hit.tile ? plat::Cast<IMonsterView>(hit.tile->Occupant()) : nullptr;
            if (!monster || monster->State() == OccupantState::Detached) continue;
            const plat::Ref<ITileOccupantView> occupant(monster);
            const Coordinate cell = hit.tile->Coordinate();
            const int healthBefore = monster->Health();
            onExecute(occupant, monster->GetTotalDamage(hit.damage, cell, {}), healthBefore);
            // The real outcome decides: an occupant whose damage is drawn again may survive a predicted kill.
            hits.push_back({occupant, this->gridController->DamageOccupantP(occupant, cell, hit.damage)});
            const bool ringEnds = i + 1 == plan.size() || plan[i + 1].distance != hit.distance;
            if (ringEnds && this->Skill()->DamageDelay() > 0.0f)
                co_await plat::WaitSeconds(this->Skill()->DamageDelay());
        }
        while (std::any_of(hits.begin(), hits.end(), [](const PendingHit& hit) { return hit.Waiting(); }))
            co_await plat::NextFrame();
        ++damagePhasesExecuted;
        if (DamagePhases() > damagePhasesExecuted) co_return;
        while (cascade && !ReadyToYield()) co_await plat::NextFrame();
        if (cascade) phaseYielded->Dispatch(::Harrowdel::Resume(this, &AreaAttackExecutor::Resume), {});
    }

    // Continues after the yielded phase resumed: the skill ends.
    virtual void Resume() { this->AfterSkill(); }
    // Called just before each hit; nothing in the frame.
    virtual void onExecute(const plat::Ref<ITileOccupantView>& occupant, int damage, int healthBefore) {
        (void)occupant;
        (void)damage;
        (void)healthBefore;
    }
    // Whether the skill may yield the phase now.
    virtual bool ReadyToYield() { return true; }

    // The front-row tiles, columns from 0 upwards, that pass the target test, each once, with the tiles of wide
    // occupants when extras are asked for. Unlike the frame's list it is not emptied without a monster.
    void FrontRowTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeExtras) {
        result.clear();
        std::vector<plat::Ref<ITileView>> tiles;
        const int front = this->gridController->Height() - 1;
        for (int x = 0; x < this->gridController->Width(); ++x) {
            plat::Ref<ITileView> tile = this->gridController->GetTile(Coordinate::Get(x, front));
            if (!ValidTarget(tile)) continue;
            if (std::find(tiles.begin(), tiles.end(), tile) == tiles.end()) tiles.push_back(tile);
            if (includeExtras) this->AddExtrasToTiles(tiles, tile);
        }
        for (const auto& tile : tiles) result.push_back(plat::Ref<IHighlightable>(tile));
    }

    AttackCallback MemberAttack() {
        return [this](const plat::Ref<IEffector>& effector, const plat::Ref<ITileView>& tile, bool cascade) {
            Attack(effector, tile, cascade);
        };
    }
};

}  // namespace Harrowdel
