/*
 * Turns the patrol settings into concrete offers, names, durations and chest rewards. Randomize
 * marks which weighted types may be drawn, lets IRandomWeighted pick one, then draws elements and
 * a name and writes the result through IPatrolState::Init. RandomizeReward marks and draws in the
 * same way on the reward list. The marks live in the setting entries themselves, so each draw sets
 * them anew for the whole list, and neither method can be const.
 */
#include "game/timed/patrols/patrol_feature.h"

#include <algorithm>
#include <limits>

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_RECORD(PatrolUnlockCondition, diamonds, activeBooster);
PLAT_RECORD(PatrolType, category, dice, chests, elements, energy);
PLAT_RECORD(PatrolReward, type, amount, amountMultiplier);
PLAT_RECORD(WeightedPatrol, weight, value);
PLAT_RECORD(WeightedReward, weight, value);
PLAT_RECORD(LocalizationKeyGroup, prefix, minLevel, maxLevel, weight, category, count);
PLAT_REGISTER(PatrolFeature, RunewardLiveFeature, powerRequirementMultiplier, energyToXpMultiplier, slots,
              tutorialPatrol, tutorialElements, tutorialName, patrolTypes, patrolDurations, rewards,
              localizationKeyGroups);

float PatrolReward::Multiplier(kestrel::util::IRandomizer& random) const {
    return random.Range(amountMultiplier.min, amountMultiplier.max);
}

// The upper bound is exclusive, so a count of 3 gives suffixes 0 to 2. The max keeps the range
// from being empty when count is 0 or less; the suffix is then 0.
std::string LocalizationKeyGroup::RandomKey(kestrel::util::IRandomizer& random) const {
    return prefix + std::to_string(random.Range(0, std::max(1, count)));
}

// An empty list of types yields the largest int.
int PatrolFeature::MinEnergyCost() const {
    int least = std::numeric_limits<int>::max();
    for (const WeightedPatrol& entry : patrolTypes) least = std::min(least, entry.value.energy);
    return least;
}

int PatrolFeature::SlotDiamondCost(int index) const {
    return index >= 0 && index < PatrolSlotCount() ? slots[static_cast<std::size_t>(index)].diamonds : 0;
}

bool PatrolFeature::SlotRequiresBooster(int index) const {
    return index >= 0 && index < PatrolSlotCount() && slots[static_cast<std::size_t>(index)].activeBooster;
}

// A category without an entry lasts zero ticks. The minutes are widened to 64 bits first because
// at 10,000,000 ticks a second even 4 minutes, 2,400,000,000 ticks, exceed a 32-bit int.
kestrel::util::TimeSpan PatrolFeature::Duration(PatrolCategory category) const {
    const auto at = static_cast<std::size_t>(category);
    const std::int64_t minutes = at < patrolDurations.size() ? patrolDurations[at] : 0;
    return kestrel::util::TimeSpan(minutes * 60 * plat::DateTime::TicksPerSecond);
}

// The only offer with a fixed name and elements. Its reroll time is the largest date, which
// IsRerollAvailable treats as open to a reroll if the patrol costs energy.
void PatrolFeature::InitTutorialPatrol(IPatrolState& state) const {
    state.Init(tutorialPatrol.category, tutorialName, tutorialPatrol.energy, tutorialPatrol.chests, tutorialPatrol.dice,
               tutorialElements, Duration(tutorialPatrol.category),
               kestrel::util::DateTime{plat::DateTime::MaxTicks, plat::DateTime::Kind::Utc});
}

void PatrolFeature::Randomize(kestrel::util::IRandomWeighted& weighted, kestrel::util::IRandomizer& random,
                              int progress, IPatrolState& result, const std::vector<PatrolState>& currentPatrols,
                              bool excludePreviousCategory) {
    bool anyLeft = false;
    for (WeightedPatrol& entry : patrolTypes) {
        // Compares with the category result still holds, which Init overwrites at the end; the
        // marks must therefore be set first.
        entry.SetExcluded(excludePreviousCategory && entry.value.category == result.Category());
        anyLeft = anyLeft || entry.Weight() > 0.0f;
    }
    // Every type has the current category: a reroll then draws among them all rather than from nothing.
    if (!anyLeft)
        for (WeightedPatrol& entry : patrolTypes) entry.SetExcluded(false);
    const PatrolType type = weighted.Random(patrolTypes, kestrel::util::IRandomWeighted::Excluded{}).value;
    std::vector<ElementType> elements;
    // Gives values 1 to 5. Repeats are allowed, and a repeated element asks for one more matching
    // die at each further chest.
    for (int i = 0; i < type.elements; ++i) elements.push_back(static_cast<ElementType>(random.Range(1, 6)));
    std::sort(elements.begin(), elements.end());
    // Drawn before Init, so when result is itself among currentPatrols its old name still counts
    // as in use.
    std::string name = RandomizeName(random, progress, type.category, currentPatrols);
    result.Init(type.category, std::move(name), type.energy, type.chests, type.dice, std::move(elements),
                Duration(type.category), kestrel::util::DateTime{});
}

std::string PatrolFeature::RandomizeName(kestrel::util::IRandomizer& random, int progress, PatrolCategory category,
                                         const std::vector<PatrolState>& currentPatrols) const {
    if (localizationKeyGroups.empty()) return tutorialName;
    // Only groups of this category whose level range holds the progress add to the total; the walk
    // below must use the same test.
    float total = 0.0f;
    for (const LocalizationKeyGroup& group : localizationKeyGroups)
        if (group.Available(category, progress)) total += group.Weight();
    const LocalizationKeyGroup* taken = nullptr;
    const LocalizationKeyGroup* candidate = nullptr;
    // Walks the groups, taking each weight off r until it fits. With weights 2 and 3 and r = 3.5,
    // the first group leaves 1.5, which fits the second.
    float r = random.Range(0.0f, total);
    for (const LocalizationKeyGroup& group : localizationKeyGroups) {
        if (!group.Available(category, progress)) continue;
        candidate = &group;
        if (r <= group.Weight()) {
            taken = &group;
            break;
        }
        r -= group.Weight();
    }
    // Rounding can leave r just above the last weight; the last available group then serves. With
    // none available, the first group of the list does, whatever its category.
    if (!taken) taken = candidate ? candidate : &localizationKeyGroups.front();
    auto inUse = [&](const std::string& key) {
        // States not filled yet have an empty name and are passed over.
        return std::any_of(currentPatrols.begin(), currentPatrols.end(),
                           [&](const PatrolState& state) { return !state.name.empty() && state.name == key; });
    };
    std::string key = taken->RandomKey(random);
    // At most five redraws, so the loop ends even when the group has no unused name; the last key
    // is then kept although it is in use.
    for (int retry = 0; retry < 5 && inUse(key); ++retry) key = taken->RandomKey(random);
    return key;
}

// If nothing but shards carries weight, the exclusion is lifted and a shard can still come back,
// so a caller that asked for none has to cope with one.
const PatrolReward& PatrolFeature::RandomizeReward(kestrel::util::IRandomWeighted& weighted, bool excludeShards) {
    bool anyLeft = false;
    for (WeightedReward& entry : rewards) {
        entry.SetExcluded(excludeShards && entry.value.type == RewardType::Shard);
        anyLeft = anyLeft || entry.Weight() > 0.0f;
    }
    if (!anyLeft)
        for (WeightedReward& entry : rewards) entry.SetExcluded(false);
    return weighted.Random(rewards, kestrel::util::IRandomWeighted::Excluded{}).value;
}

}  // namespace Harrowdel
