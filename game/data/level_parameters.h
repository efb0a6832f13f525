// The per-run choices the meta game hands to the level scene (level flavour, team, strength, difficulty, reward
// multipliers, the strategy types the scene binds), the level strength that scales a level's monsters against the
// team, and the small mutable state of one running level.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/data/dice_record.h"
#include "game/data/meta_recorder.h"
#include "platform/core/color.h"

namespace plat {
class Context;
}

namespace Harrowdel {

class ILevelStrength {
  public:
    virtual ~ILevelStrength() = default;
    virtual float CriticalChance() const = 0;
    virtual int Health() const = 0;
    virtual int Defence() const = 0;
    virtual int Attack() const = 0;
    virtual float MonsterForceMultiplier() const = 0;
    virtual int TitanHitPoints() const = 0;
    virtual int TitanHitPointsMax() const = 0;
    virtual int RecommendedTeamPower() const = 0;
    virtual int TeamPower() const = 0;
};

class IConfigurableLevelStrength : public virtual ILevelStrength {
  public:
    virtual void SetMonsterForceMultiplier(float value) = 0;
    virtual void SetTitanHitPoints(int value) = 0;
    virtual void SetTitanHitPointsMax(int value) = 0;
    virtual void SetCriticalChance(float value) = 0;
    virtual void SetRecommendedTeamPower(int value) = 0;
    virtual void SetAttack(int value) = 0;
};

// The recommended team power of a force multiplier: 30 times it, rounded half to even.
int RecommendedTeamPowerFor(float monsterForceMultiplier);

// A level strength computed once by the stat counter.
class LevelStrength : public plat::Object, public IConfigurableLevelStrength {
  public:
    LevelStrength(float criticalChance, int attack, int health, int defence, float monsterForceMultiplier,
                  int teamPower);
    float CriticalChance() const override { return criticalChance_; }
    int Health() const override { return health_; }
    int Defence() const override { return defence_; }
    int Attack() const override { return attack_; }
    float MonsterForceMultiplier() const override { return monsterForceMultiplier_; }
    int TitanHitPoints() const override { return titanHitPoints_; }
    int TitanHitPointsMax() const override { return titanHitPointsMax_; }
    int RecommendedTeamPower() const override { return recommendedTeamPower_; }
    int TeamPower() const override { return teamPower_; }
    void SetMonsterForceMultiplier(float value) override { monsterForceMultiplier_ = value; }
    void SetTitanHitPoints(int value) override { titanHitPoints_ = value; }
    void SetTitanHitPointsMax(int value) override { titanHitPointsMax_ = value; }
    void SetCriticalChance(float value) override { criticalChance_ = value; }
    void SetRecommendedTeamPower(int value) override { recommendedTeamPower_ = value; }
    void SetAttack(int value) override { attack_ = value; }
    void SetTeamPower(int value) { teamPower_ = value; }

  private:
    float criticalChance_;
    int attack_;
    int health_;
    int defence_;
    float monsterForceMultiplier_;
    int teamPower_;
    int titanHitPoints_ = 0;
    int titanHitPointsMax_ = 0;
    int recommendedTeamPower_;
};

// A level strength that asks the stat counter on every read, for the selected level and the dice as they are now:
// it reads the level's shared dice list, which the tray fills after the strength may first have been asked for.
class LazyLevelStrength : public plat::Object, public ILevelStrength {
  public:
    LazyLevelStrength(plat::Ref<IMetaRecorder> metaRecorder, plat::Ref<IStatCounter> statCounter,
                      std::shared_ptr<const IStatCounter::DiceViews> dice);
    float CriticalChance() const override;
    int Health() const override;
    int Defence() const override;
    int Attack() const override;
    float MonsterForceMultiplier() const override;
    int TitanHitPoints() const override { return 0; }
    int TitanHitPointsMax() const override { return 0; }
    int RecommendedTeamPower() const override;
    int TeamPower() const override;

  private:
    plat::Ref<IMetaRecorder> metaRecorder_;
    plat::Ref<IStatCounter> statCounter_;
    std::shared_ptr<const IStatCounter::DiceViews> dice_;
    // Favoured elements: none, so no die's value is doubled.
    IStatCounter::Elements elements_;
};

class ILevelDifficulty {
  public:
    virtual ~ILevelDifficulty() = default;
    // The extra strength multiplier of the level, and the factor of its score.
    virtual float DifficultyMultiplier() const = 0;
    virtual float ScoreMultiplier() const = 0;
};

class IDicePositioner {
  public:
    virtual ~IDicePositioner() = default;
    // The die's slot in the team this positioner manages, -1 when it is not in it.
    virtual int GetPosition(const Dice& dice) const = 0;
    virtual void SetPosition(Dice& dice, int slot) const = 0;
};

class ILevelParameters {
  public:
    virtual ~ILevelParameters() = default;
    virtual plat::Ref<IDicePositioner> DicePositioner() const = 0;
    virtual void SetDicePositioner(plat::Ref<IDicePositioner> positioner) = 0;
    virtual plat::Ref<ILevelStrength> GetLevelStrength() const = 0;
    virtual void SetLevelStrength(plat::Ref<ILevelStrength> strength) = 0;
    virtual plat::Ref<ILevelDifficulty> Difficulty() const = 0;
    virtual void SetDifficulty(plat::Ref<ILevelDifficulty> difficulty) = 0;
    // Adds level-scene bindings of derived parameters.
    virtual void InjectExtra(plat::Context& sceneContext) = 0;
    // The strategy types the level scene binds, as registered type names.
    virtual std::string LevelEnderType() const = 0;
    virtual std::string DiceRollerType() const = 0;
    virtual std::string LooterType() const = 0;
    virtual plat::Ref<ILevelChallenge> Challenge() const = 0;
    // The title shown in the pause menu; empty for none.
    virtual std::string Title() const = 0;
    virtual int LevelIndex() const = 0;
    virtual const kestrel::io::SpriteHandle* Background() const = 0;
    virtual const kestrel::io::SpriteHandle* BlurredBackground() const = 0;
    virtual const kestrel::io::SpriteHandle* DiceBackground() const = 0;
    virtual bool SendAnalytics() const = 0;
    virtual float LevelTypeRewardMultiplier() const = 0;
    virtual const std::optional<RewardModifiers>& EpisodeRewardModifier() const = 0;
    virtual const std::optional<RewardModifiers>& LevelRewardModifier() const = 0;
    virtual bool UseSelectedLevelMultiplier() const = 0;
    virtual float TimeScale() const = 0;
    virtual std::string StartCommandType() const = 0;
    virtual std::string DiceBuilderType() const = 0;
    virtual std::vector<OccupantOverride>& OccupantOverrides() = 0;
    virtual bool AllowLoot(const plat::Ref<ILoot>& loot) const = 0;
    virtual const std::vector<Harrowdel::Dice>& Dice() const = 0;
    virtual void SetDice(std::vector<Harrowdel::Dice> dice) = 0;
    virtual plat::Color TileColor() const = 0;
    // The statistics a finished level counts into are the player record's, which the game data cannot see: the
    // level ender picks them by the selected level's type (StatisticsOf), one type for each kind of parameters.
    virtual bool DisableInitialCharge() const = 0;
};

// The parameters of a normal map level; events, side missions, tournaments and titans derive their own.
class LevelParameters : public plat::Object, public ILevelParameters {
  public:
    LevelParameters(plat::Ref<ILevelChallenge> challenge, float levelTypeRewardMultiplier,
                    bool useSelectedLevelMultiplier, std::optional<RewardModifiers> episodeRewardModifier,
                    std::optional<RewardModifiers> levelRewardModifier);
    LevelParameters(plat::Ref<ILevelChallenge> challenge, float levelTypeRewardMultiplier,
                    std::optional<RewardModifiers> episodeRewardModifier,
                    std::optional<RewardModifiers> levelRewardModifier);

    plat::Ref<IDicePositioner> DicePositioner() const final { return dicePositioner_; }
    // The positioner, strength and difficulty are often made by the dialog before the level, in the scope of the
    // scene it is shown over; the parameters outlive that scene, so they take what they are given into their own.
    void SetDicePositioner(plat::Ref<IDicePositioner> positioner) final;
    plat::Ref<ILevelStrength> GetLevelStrength() const final { return levelStrength_; }
    void SetLevelStrength(plat::Ref<ILevelStrength> strength) final;
    plat::Ref<ILevelDifficulty> Difficulty() const final { return difficulty_; }
    void SetDifficulty(plat::Ref<ILevelDifficulty> difficulty) final;
    void InjectExtra(plat::Context&) override {}
    std::string LevelEnderType() const override { return "LevelEnder"; }
    std::string DiceRollerType() const override { return "SwipeRollerWithAutoPlay"; }
    std::string LooterType() const override { return "Looter"; }
    plat::Ref<ILevelChallenge> Challenge() const final { return challenge_; }
    std::string Title() const override { return {}; }
    int LevelIndex() const override { return -1; }
    const kestrel::io::SpriteHandle* Background() const override { return nullptr; }
    const kestrel::io::SpriteHandle* BlurredBackground() const override { return nullptr; }
    const kestrel::io::SpriteHandle* DiceBackground() const override { return nullptr; }
    bool SendAnalytics() const override { return true; }
    float LevelTypeRewardMultiplier() const final { return levelTypeRewardMultiplier_; }
    const std::optional<RewardModifiers>& EpisodeRewardModifier() const final { return episodeRewardModifier_; }
    const std::optional<RewardModifiers>& LevelRewardModifier() const final { return levelRewardModifier_; }
    bool UseSelectedLevelMultiplier() const final { return useSelectedLevelMultiplier_; }
    float TimeScale() const override { return 1.0f; }
    std::string StartCommandType() const override { return "LevelSceneStartCommand"; }
    std::string DiceBuilderType() const override { return "DiceBuilder"; }
    std::vector<OccupantOverride>& OccupantOverrides() override { return occupantOverrides_; }
    bool AllowLoot(const plat::Ref<ILoot>&) const override { return true; }
    const std::vector<Harrowdel::Dice>& Dice() const final { return dice_; }
    void SetDice(std::vector<Harrowdel::Dice> dice) final { dice_ = std::move(dice); }
    plat::Color TileColor() const override { return plat::Color{0.0f, 0.0f, 0.0f, 0.0f}; }
    bool DisableInitialCharge() const override { return false; }

  private:
    float levelTypeRewardMultiplier_;
    bool useSelectedLevelMultiplier_;
    std::optional<RewardModifiers> episodeRewardModifier_;
    std::optional<RewardModifiers> levelRewardModifier_;
    plat::Ref<ILevelChallenge> challenge_;
    std::vector<OccupantOverride> occupantOverrides_;
    plat::Ref<ILevelStrength> levelStrength_;
    plat::Ref<ILevelDifficulty> difficulty_;
    plat::Ref<IDicePositioner> dicePositioner_;
    std::vector<Harrowdel::Dice> dice_;
};

// The root's parameters for a level selected without any: tutorials on, reward multipliers from the selection.
class DefaultLevelParameters : public LevelParameters {
  public:
    DefaultLevelParameters();
};

// A level that plays itself: the auto-play roller alone rolls, nothing drops, no analytics go out, and a loss loads
// the level again at once. Nothing in the game constructs them; a development run may.
class MonkeyLevelParameters : public LevelParameters {
  public:
    MonkeyLevelParameters();

    bool AllowLoot(const plat::Ref<ILoot>&) const override { return false; }
    std::string LevelEnderType() const override { return "MonkeyLevelEnder"; }
    std::string DiceRollerType() const override { return "MonkeyRoller"; }
    bool SendAnalytics() const override { return false; }
};

// The reward multiplication of the resource loot collector: the amount times the collector's multiplier and the
// episode and level multipliers of the resource, times the level type's for gold, rounded up.
int MultiplyReward(const ILevelParameters& parameters, const std::optional<SelectedLevel>& selected,
                   float collectorMultiplier, int amount, ResourceType type);

// The player's health and locks in one running level.
class LevelPlayState {
  public:
    int PlayerHealth() const { return playerHealth; }
    void SetPlayerHealth(int value) { playerHealth = value; }
    int MaxLocks() const { return maxLocks; }
    void SetMaxLocks(int value) { maxLocks = value; }
    int UsableLocks() const { return usableLocks; }
    void SetUsableLocks(int value) { usableLocks = value; }

    int playerHealth = 0;
    int maxLocks = 0;
    int usableLocks = 0;
};

}  // namespace Harrowdel
