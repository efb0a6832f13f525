/*
 * Computes attack, defence and health from a progression's level and evolution tables and folds
 * them into one power number. StatOf reads one stat of one die, TeamStat sums it over a team and
 * PowerOf combines all three; the public methods build on these. A favoured element doubles a
 * die's share. The class stores no results, so each call reads the tables again.
 */
#include "game/level/board/dice/stat_counter.h"

#include <algorithm>
#include <cmath>

namespace Harrowdel {

namespace {

// Selects the column StatOf reads, which keeps clamping and rounding the same for all three stats.
enum class Stat { Attack, Defence, Health };

// The smallest integer not below the float value.
int Ceil(float value) {
    return static_cast<int>(std::ceil(value));
}

// A null list favours no element, just as an empty one does.
bool Favoured(const IStatCounter::Elements* favoured, ElementType element) {
    return favoured && std::ranges::find(*favoured, element) != favoured->end();
}

// A level or evolution past the tables reads the last record; tables without records give 0.
int StatOf(const IDiceProgression& progression, int level, int evolution, bool normalized, Stat stat) {
    const auto& levels = progression.Levels();
    const auto& evolutions = progression.Evolutions();
    if (levels.empty()) return 0;
    // Levels count from 1 and records from 0. With 50 records, level 1 reads index 0 and level 50
    // index 49; level 0 is clamped to index 0 and level 60 to index 49.
    const DiceLevel& record = levels[std::clamp(level - 1, 0, static_cast<int>(levels.size()) - 1)];
    int base = stat == Stat::Attack ? record.Attack() : stat == Stat::Defence ? record.Defence() : record.Health();
    float multiplier = 1.0f;
    // Normalized stats leave evolution out, so the multiplier stays 1 and the level alone decides.
    // An empty evolution table has the same effect.
    if (!normalized && !evolutions.empty()) {
        const DiceEvolution& stage = evolutions[std::clamp(evolution - 1, 0, static_cast<int>(evolutions.size()) - 1)];
        multiplier = stat == Stat::Attack    ? stage.AttackMultiplier()
                     : stat == Stat::Defence ? stage.DefenceMultiplier()
                                             : stage.HealthMultiplier();
    }
    // Rounds up: base 15 with multiplier 1.5 is 22.5 and gives 23.
    return Ceil(static_cast<float>(base) * multiplier);
}

int TeamStat(const IStatCounter::DiceViews& dice, const IStatCounter::Elements* favoured, bool normalized, Stat stat) {
    float sum = 0.0f;
    for (const auto& die : dice) {
        // An empty slot in the team adds nothing.
        if (!die) continue;
        int value = StatOf(die->Progression(), die->Level(), std::max(die->Evolution(), 0), normalized, stat);
        // Doubles the value after it was rounded up, so 22.5 counts as 46 for a favoured die, not
        // 45.
        if (Favoured(favoured, die->Element())) value *= 2;
        sum += static_cast<float>(value);
    }
    return Ceil(sum);
}

int PowerOf(const IDiceProgression& progression, int level, int evolution, bool normalized) {
    return StatCounter::Power(StatOf(progression, level, evolution, normalized, Stat::Attack),
                              StatOf(progression, level, evolution, normalized, Stat::Defence),
                              StatOf(progression, level, evolution, normalized, Stat::Health));
}

}  // namespace

int StatCounter::Power(int attack, int defence, int health) {
    // Attack 20 and defence 10 give 32 with health 25, since 2.5 rounds to 2, and 34 with health
    // 35, since 3.5 rounds to 4. This relies on the default floating-point rounding mode.
    return attack + defence + static_cast<int>(std::nearbyint(static_cast<float>(health) / 10.0f));
}

int StatCounter::GetAttackValue(const DiceViews& dice, const Elements* favoured, bool normalized) {
    return TeamStat(dice, favoured, normalized, Stat::Attack);
}
int StatCounter::GetDefenceValue(const DiceViews& dice, const Elements* favoured, bool normalized) {
    return TeamStat(dice, favoured, normalized, Stat::Defence);
}
int StatCounter::GetHealthValue(const DiceViews& dice, const Elements* favoured, bool normalized) {
    return TeamStat(dice, favoured, normalized, Stat::Health);
}
int StatCounter::GetAttackValue(const IDiceProgression& progression, int level, int evolution, bool normalized) {
    return StatOf(progression, level, evolution, normalized, Stat::Attack);
}
int StatCounter::GetDefenceValue(const IDiceProgression& progression, int level, int evolution, bool normalized) {
    return StatOf(progression, level, evolution, normalized, Stat::Defence);
}
int StatCounter::GetHealthValue(const IDiceProgression& progression, int level, int evolution, bool normalized) {
    return StatOf(progression, level, evolution, normalized, Stat::Health);
}

int StatCounter::GetPowerValue(const plat::Ref<IDiceView>& die, int level, int evolution) {
    // A level or evolution below 1 stands for the die's own, so a caller can vary one of them and
    // pass 0 for the other.
    if (level < 1) level = die->Level();
    if (evolution < 1) evolution = std::max(die->Evolution(), 0);
    return PowerOf(die->Progression(), level, evolution, false);
}

int StatCounter::GetPowerValue(const plat::Ref<IDiceView>& die, const Elements* favoured, bool normalized) {
    int power = PowerOf(die->Progression(), die->Level(), std::max(die->Evolution(), 0), normalized);
    // Doubles the finished power, not the three stats. Attack 20, defence 10 and health 25 give 32
    // and then 64; doubling the stats first would give 40 + 20 + 5 = 65.
    return Favoured(favoured, die->Element()) ? power * 2 : power;
}

int StatCounter::GetPowerValue(const IDiceProgression& progression, int level, int evolution) {
    return PowerOf(progression, level, evolution, false);
}

int StatCounter::GetPowerValue(const Dice& dice, const Elements* favoured) {
    // Unlike a die view, a Dice record brings no progression of its own, so the shared one is
    // used. Without it the power is 0.
    const IDiceProgression* progression = availableDice->Progression();
    if (!progression) return 0;
    int power = PowerOf(*progression, dice.Level(), dice.Evolution(), false);
    return Favoured(favoured, availableDice->Element(dice.Type())) ? power * 2 : power;
}

int StatCounter::GetTotalPowerScore(const std::vector<Dice>& collected) {
    const IDiceProgression* progression = availableDice->Progression();
    if (!progression) return 0;
    int total = 0;
    for (const Dice& dice : collected) total += PowerOf(*progression, dice.Level(), dice.Evolution(), false);
    return total;
}

int StatCounter::GetMaxTotalPowerScore() {
    const IDiceProgression* progression = availableDice->Progression();
    if (!progression) return 0;
    // Table sizes work as level and evolution because both count from 1, so they land on the last
    // records. The maximum takes those records as the peak and counts every die of the game at it.
    int last = PowerOf(*progression, static_cast<int>(progression->Levels().size()),
                       static_cast<int>(progression->Evolutions().size()), false);
    return availableDice->TotalDiceCount() * last;
}

float StatCounter::CalculateCriticalChance(int totalStrength, int playerStrength) const {
    // Without in-game settings, a default-constructed CriticalHits supplies the parameters.
    static const CriticalHits defaults;
    const ICriticalHits& hits = settings ? settings->GetCriticalHits() : defaults;
    return CriticalChance(hits, static_cast<float>(totalStrength), static_cast<float>(playerStrength));
}

float StatCounter::CalculateCriticalChance(int totalStrength, const DiceViews& dice, const Elements* favoured) {
    return CalculateCriticalChance(totalStrength, GetAttackValue(dice, favoured, false));
}

plat::Ref<IConfigurableLevelStrength> StatCounter::GetLevelStrength(int totalStrength, const DiceViews& dice,
                                                                    const Elements* fortunesFavor,
                                                                    float forceMultiplier, bool normalized,
                                                                    float levelNormalizer) {
    int teamPower = 0;
    for (const auto& die : dice)
        if (die) teamPower += GetPowerValue(die, fortunesFavor, normalized);
    // A positive normalizer can raise the strength but never lower it. Team power 600 with
    // normalizer 0.5 gives 600 * 0.5 / 3 / 10 = 10; against a multiplier of 8 this sets the
    // multiplier to 10 and totalStrength to 100, while against 12 both stay as passed. The new
    // totalStrength affects only the critical chance below.
    if (levelNormalizer > 0.0f) {
        float n = static_cast<float>(teamPower) * levelNormalizer / 3.0f / 10.0f;
        if (n > forceMultiplier) {
            forceMultiplier = n;
            totalStrength = Ceil(n * 10.0f);
        }
    }
    int attack = GetAttackValue(dice, fortunesFavor, normalized);
    int defence = GetDefenceValue(dice, fortunesFavor, normalized);
    int health = GetHealthValue(dice, fortunesFavor, normalized);
    // Passes on the attack computed above, so the chance follows `normalized`; the overload that
    // takes dice reads the attack with evolution included.
    float critical = CalculateCriticalChance(totalStrength, attack);
    return plat::New<LevelStrength>(critical, attack, health, defence, forceMultiplier, teamPower);
}

}  // namespace Harrowdel
