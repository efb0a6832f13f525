/*
 * Answers the level's combat questions from the level strength, the grid and the monsters' views:
 * how hard a blow lands, who can strike, how threatening a monster is and which one to target. It
 * keeps no results between calls, so an answer follows the grid as it stands. Threat builds on
 * CanAttack, and target choice builds on threat: FindTarget keeps the current target while it
 * matches the front row's highest threat, and otherwise has NextTarget search the eligible
 * monsters.
 */
#include "game/level/board/battle_rules.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "game/level/core/healer.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/occupant_frame.h"

namespace Harrowdel {

using kestrel::geom::Coordinate;

namespace {

// The next integer up of a single-precision value.
int Ceil(float value) {
    // Single precision matters before the rounding: 10 times 1.1f is exactly 11 as a float and
    // stays 11, while the same product in double lies just above 11 and would become 12.
    return static_cast<int>(std::ceil(value));
}

// A null list contains nothing, so callers can pass an absent ignore list straight through.
bool Contains(const IBattleRules::Monsters* list, const plat::Ref<IMonsterView>& monster) {
    return list && std::find(list->begin(), list->end(), monster) != list->end();
}

}  // namespace

int BattleRules::MonsterAttackStrength(const plat::Ref<IMonsterView>& monster, bool ignoreStatuses) {
    const int strength = ignoreStatuses ? monster->UnmodifiedAttackStrength() : monster->AttackStrength();
    const float product = ForceMultiplier() * static_cast<float>(strength);
    return Ceil(product);
}

// Rounds once, at the very end: attack 25, modifier 0.5 and multiplier 1.5 give 18.75 and so 19,
// where rounding up after each product would give 20. Without a modifier the factor is 1.
int BattleRules::Damage(const plat::Ref<IMonsterView>& monster, float multiplier) {
    plat::Ref<IAttackModifier> modifier = monster->AttackModifier();
    const float factor = modifier.IsReadable() ? modifier->AttackMultiplier() : 1.0f;
    const float scaled = factor * static_cast<float>(Attack());
    const float damage = scaled * multiplier;
    return Ceil(damage);
}

int BattleRules::AttackRange(const plat::Ref<IMonsterView>& monster) {
    plat::Ref<IAttackModifier> modifier = monster->AttackModifier();
    return monster->AttackRange() + (modifier.IsReadable() ? modifier->RangeModifier() : 0);
}

bool BattleRules::IsShielded(const plat::Ref<IMonsterView>& monster) {
    plat::Ref<IAttackModifier> modifier = monster->AttackModifier();
    return modifier.IsReadable() && modifier->Shielded();
}

// With attack 5, half a step is 2.5 points and becomes 2; with attack 7 it is 3.5 and becomes 4.
int BattleRules::BarStepsToDamage(float steps) const {
    const float points = static_cast<float>(Attack()) * steps;
    // The default rounding mode sends halves to the even neighbour.
    return static_cast<int>(std::nearbyint(static_cast<double>(points)));
}

// Keeps the fraction, so it reverses BarStepsToDamage only up to that method's rounding. Attack
// must not be zero for a finite result.
float BattleRules::DamageToBarSteps(int damage) const {
    return static_cast<float>(damage) / static_cast<float>(Attack());
}

// ignoreSkill drops only the test for a skill that fires instead of the blow; strength, stun and
// reach still count.
bool BattleRules::CanAttack(const plat::Ref<IMonsterView>& monster, bool ignoreSkill, bool includeStunned) {
    if (monster->Dead()) return false;
    if (monster->AttackStrength() == 0) return false;
    if (!includeStunned && monster->Stunned()) return false;
    if (!ignoreSkill && monster->Attached()) {
        plat::Ref<MonsterSkill> skill = monster->Skill();
        if (skill.IsReadable() && gridController->IsVisible(monster->Location(), false) && !monster->Silenced() &&
            !skill->ActivateOnDestroy()) {
            // Stays false without a frame or a counter, so such a monster is not held back by its
            // skill.
            bool counterRunning = false;
            if (plat::Ref<IOccupantFrame> frame = monster->OccupantFrame(); frame.IsReadable())
                if (plat::Ref<IOccupantCounter> counter = frame->Counter(); counter.IsReadable())
                    counterRunning = counter->Enabled();
            // A skill that fires this turn in place of the attack keeps the monster from striking.
            if (monster->SkillCountDown() <= skillPhase->ActivateSkillCharge() && counterRunning &&
                skill->ReplaceAttack())
                return false;
        }
    }
    // Distance 1 is in reach even if a modifier has pushed the range below 1; beyond that, range 3
    // covers distance 3 but not 4.
    const int distance = gridController->GetDistance(plat::Ref<ITileOccupantView>(monster));
    return distance == 1 || AttackRange(monster) >= distance;
}

// A base of 2 stays 2 without attack strength, becomes 3 with it and 4 if the monster could also
// strike now. A stun costs the last point; a skill about to fire does not.
int BattleRules::GetThreatLevel(const plat::Ref<IMonsterView>& monster) {
    const int base = monster->BaseThreatLevel();
    if (monster->AttackStrength() < 1) return base;
    return base + 1 + (CanAttack(monster, true, false) ? 1 : 0);
}

int BattleRules::MaxThreatLevel() {
    int level = 0;
    gridController->ForFrontRow<IMonsterView>(
        [&](const plat::Ref<IMonsterView>& monster) { level = std::max(level, GetThreatLevel(monster)); });
    return level;
}

IBattleRules::Monsters BattleRules::GetAttackers(bool ignoreSkill, bool includeStunned) {
    Monsters attackers;
    gridController->GetOccupants<IMonsterView>(attackers, [&](const plat::Ref<IMonsterView>& monster) {
        return gridController->IsVisible(plat::Ref<ITileOccupantView>(monster), false) &&
               CanAttack(monster, ignoreSkill, includeStunned);
    });
    return attackers;
}

// A monster without cells yields INT_MAX and sorts behind the others.
int BattleRules::Leftest(const plat::Ref<IMonsterView>& monster) {
    std::vector<Coordinate> cells;
    monster->GetAllLocation(cells);
    int left = INT_MAX;
    for (const Coordinate& cell : cells) left = std::min(left, cell.x);
    return left;
}

IBattleRules::Monsters BattleRules::EligibleTargets() {
    Monsters front;
    gridController->GetFrontRow<IMonsterView>(front);
    Monsters eligible;
    for (const auto& monster : front)
        if (!IsShielded(monster) && !monster->Dead()) eligible.push_back(monster);
    // NextTarget takes the first match in this order, so the sort decides between equal threats.
    std::sort(eligible.begin(), eligible.end(), [](const plat::Ref<IMonsterView>& a, const plat::Ref<IMonsterView>& b) {
        return Leftest(a) < Leftest(b);
    });
    return eligible;
}

plat::Ref<IMonsterView> BattleRules::FindTarget(int currentTargetColumn, const Monsters* ignoreAsTargets,
                                                int minThreatLevel) {
    plat::Ref<IMonsterView> current;
    gridController->ForFrontRow<IMonsterView>([&](const plat::Ref<IMonsterView>& monster) {
        if (monster->Location().x == currentTargetColumn) current = monster;
    });
    // This maximum also counts monsters that EligibleTargets leaves out, so it can lie above the
    // threat of every candidate.
    const int maxThreat = MaxThreatLevel();
    if (current.IsReadable() && !current->Dead() && !Contains(ignoreAsTargets, current) &&
        GetThreatLevel(current) == maxThreat)
        return current;
    // Lowering the threshold bridges that gap: with a shielded monster at 5 and the best eligible
    // one at 3, thresholds 5 and 4 find nothing and 3 can succeed. It does not bring in weaker
    // monsters, since NextTarget accepts only the top threat among its candidates.
    for (int threshold = maxThreat; threshold >= minThreatLevel; --threshold)
        if (plat::Ref<IMonsterView> next = NextTarget(currentTargetColumn, ignoreAsTargets, threshold);
            next.IsReadable())
            return next;
    return {};
}

plat::Ref<IMonsterView> BattleRules::NextTarget(int currentTarget, const Monsters* ignoreAsTargets,
                                                int minThreatLevel) {
    Monsters all = EligibleTargets();
    if (ignoreAsTargets) std::erase_if(all, [&](const auto& monster) { return Contains(ignoreAsTargets, monster); });
    if (all.empty()) return {};
    int top = INT_MIN;
    std::vector<int> threats;
    threats.reserve(all.size());
    for (const auto& monster : all) {
        threats.push_back(GetThreatLevel(monster));
        top = std::max(top, threats.back());
    }
    auto pick = [&](auto onSide) -> plat::Ref<IMonsterView> {
        for (std::size_t i = 0; i < all.size(); ++i)
            if (onSide(all[i]->Location().x) && threats[i] == top && threats[i] >= minThreatLevel) return all[i];
        return {};
    };
    // The right side goes first. With equal threats in columns 0, 2 and 5 and the current column
    // 3, column 5 wins; without it, column 0 does, because the left side is also scanned from its
    // far end. A monster in the current column is on neither side.
    if (auto right = pick([&](int x) { return x > currentTarget; }); right.IsReadable()) return right;
    return pick([&](int x) { return x < currentTarget; });
}

}  // namespace Harrowdel
