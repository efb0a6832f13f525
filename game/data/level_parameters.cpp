/*
 * Computes the strength figures of a level, holds the choices a level is started with, and
 * multiplies loot rewards by them. A strength is either a set of stored numbers or a view that
 * recomputes from the selected level and a shared dice list on each read. Both get the recommended
 * team power from one function, so they agree for the same multiplier. The parameters take the
 * positioner, strength and difficulty they are given into their own scope before storing them. The
 * flag for the selected level's multipliers, fixed at construction, decides where the reward
 * calculation finds its episode and level modifiers.
 */
#include "game/data/level_parameters.h"

#include <cmath>

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(DefaultLevelParameters, plat::Object);

int RecommendedTeamPowerFor(float monsterForceMultiplier) {
    float product = monsterForceMultiplier * 30.0f;
    // Ties follow the current rounding mode, to even by default: 0.75 gives 22.5 and so 22, while
    // 1.25 gives 37.5 and so 38.
    return static_cast<int>(std::nearbyint(product));
}

// The recommended power is derived here once. Setting the force multiplier later leaves it as it
// is, so a caller that wants both changed sets both.
LevelStrength::LevelStrength(float criticalChance, int attack, int health, int defence, float monsterForceMultiplier,
                             int teamPower)
    : criticalChance_(criticalChance),
      attack_(attack),
      health_(health),
      defence_(defence),
      monsterForceMultiplier_(monsterForceMultiplier),
      teamPower_(teamPower),
      recommendedTeamPower_(RecommendedTeamPowerFor(monsterForceMultiplier)) {}

// A null list is replaced by an empty one, because the readers dereference the list unchecked; the
// team power is then 0.
LazyLevelStrength::LazyLevelStrength(plat::Ref<IMetaRecorder> metaRecorder, plat::Ref<IStatCounter> statCounter,
                                     std::shared_ptr<const IStatCounter::DiceViews> dice)
    : metaRecorder_(std::move(metaRecorder)),
      statCounter_(std::move(statCounter)),
      dice_(dice ? std::move(dice) : std::make_shared<const IStatCounter::DiceViews>()) {}

float LazyLevelStrength::MonsterForceMultiplier() const {
    auto& selected = metaRecorder_->SelectedLevel();
    // With no selected level, or one without its meta, the multiplier is 0, and the recommended
    // team power becomes 0 as well.
    return selected && selected->levelMeta ? selected->levelMeta->ForceMultiplier() : 0.0f;
}

float LazyLevelStrength::CriticalChance() const {
    // The scaled strength is rounded up before the stat counter sees it: 12.1 is passed as 13.
    float scaled = MonsterForceMultiplier() * static_cast<float>(IStatCounter::BaseStrength);
    return statCounter_->CalculateCriticalChance(static_cast<int>(std::ceil(scaled)), *dice_, &elements_);
}

int LazyLevelStrength::Health() const {
    return statCounter_->GetHealthValue(*dice_, &elements_, false);
}

int LazyLevelStrength::Defence() const {
    return statCounter_->GetDefenceValue(*dice_, &elements_, false);
}

int LazyLevelStrength::Attack() const {
    return statCounter_->GetAttackValue(*dice_, &elements_, false);
}

int LazyLevelStrength::RecommendedTeamPower() const {
    return RecommendedTeamPowerFor(MonsterForceMultiplier());
}

int LazyLevelStrength::TeamPower() const {
    int power = 0;
    for (auto& die : *dice_) power += statCounter_->GetPowerValue(die, &elements_, false);
    return power;
}

LevelParameters::LevelParameters(plat::Ref<ILevelChallenge> challenge, float levelTypeRewardMultiplier,
                                 bool useSelectedLevelMultiplier, std::optional<RewardModifiers> episodeRewardModifier,
                                 std::optional<RewardModifiers> levelRewardModifier)
    : levelTypeRewardMultiplier_(levelTypeRewardMultiplier),
      useSelectedLevelMultiplier_(useSelectedLevelMultiplier),
      episodeRewardModifier_(std::move(episodeRewardModifier)),
      levelRewardModifier_(std::move(levelRewardModifier)),
      challenge_(std::move(challenge)) {}

// Passes false for the selection flag, so rewards use the two modifiers given here and ignore the
// selected level's.
LevelParameters::LevelParameters(plat::Ref<ILevelChallenge> challenge, float levelTypeRewardMultiplier,
                                 std::optional<RewardModifiers> episodeRewardModifier,
                                 std::optional<RewardModifiers> levelRewardModifier)
    : LevelParameters(std::move(challenge), levelTypeRewardMultiplier, false, std::move(episodeRewardModifier),
                      std::move(levelRewardModifier)) {}

namespace {

// Moves what a Ref holds into the scope of the parameters, so that it lives as long as they do.
template <class T>
void KeepWith(plat::Object& owner, const plat::Ref<T>& held) {
    if (!held) return;
    // A held value that is not a plat::Object has no scope to move and is kept by the Ref alone.
    if (plat::Object* object = plat::AsObject(held.Get())) owner.OwnerScope().Take(*object);
}

}  // namespace

void LevelParameters::SetDicePositioner(plat::Ref<IDicePositioner> positioner) {
    // Must come before the move below, which may leave the argument empty.
    KeepWith(*this, positioner);
    dicePositioner_ = std::move(positioner);
}

void LevelParameters::SetLevelStrength(plat::Ref<ILevelStrength> strength) {
    KeepWith(*this, strength);
    levelStrength_ = std::move(strength);
}

void LevelParameters::SetDifficulty(plat::Ref<ILevelDifficulty> difficulty) {
    KeepWith(*this, difficulty);
    difficulty_ = std::move(difficulty);
}

DefaultLevelParameters::DefaultLevelParameters()
    : LevelParameters(plat::Ref<ILevelChallenge>(plat::New<DefaultChallenge>(true)), 1.0f, true, std::nullopt,
                      std::nullopt) {}

MonkeyLevelParameters::MonkeyLevelParameters()
    : LevelParameters(plat::Ref<ILevelChallenge>(plat::New<DefaultChallenge>(true)), 1.0f, true, std::nullopt,
                      std::nullopt) {}

// Rounds up once, after all factors. An amount of 5 with collector 1.5, episode 1.5 and level 1 is
// 11.25, so 12 diamonds; for gold with a level type factor of 2 it is 22.5, so 23, where rounding
// before that factor would give 24.
int MultiplyReward(const ILevelParameters& parameters, const std::optional<SelectedLevel>& selected,
                   float collectorMultiplier, int amount, ResourceType type) {
    // Stands in for a missing modifier with factors of 1, and has to outlive the two pointers.
    const RewardModifiers none;
    const RewardModifiers* episode = &none;
    const RewardModifiers* level = &none;
    if (parameters.UseSelectedLevelMultiplier()) {
        if (selected && selected->episode) episode = &selected->episode->RewardModifiers();
        if (selected && selected->levelMeta) level = &selected->levelMeta->RewardModifiers();
    } else {
        // The accessor returns a reference into the parameters, so the pointer stays valid after
        // the if statement ends.
        if (const auto& modifier = parameters.EpisodeRewardModifier()) episode = &*modifier;
        if (const auto& modifier = parameters.LevelRewardModifier()) level = &*modifier;
    }
    float value = collectorMultiplier * static_cast<float>(amount) * episode->GetMultiplierFor(type) *
                  level->GetMultiplierFor(type);
    if (type == ResourceType::Gold) value *= parameters.LevelTypeRewardMultiplier();
    return static_cast<int>(std::ceil(value));
}

}  // namespace Harrowdel
