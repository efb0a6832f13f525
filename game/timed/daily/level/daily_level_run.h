// A daily level's run: the parameters the events hub records for it, the strategies the level scene binds from
// them (the daily ender, the daily win dialog's mediator, the daily challenger) and the meta scene's pieces of its
// pre-level dialog (the balancer tuned by the slot, the team kept per favoured element, the favoured element).
#pragma once

#include <vector>

#include "framework/io/resource_manager.h"
#include "game/app/level/level_ender.h"
#include "game/data/daily_level_feature.h"
#include "game/data/level_parameters.h"
#include "game/dice/available_dice.h"
#include "game/level/board/level_challenges.h"
#include "game/level/core/level_balancer.h"
#include "game/level/dialogs/level_end_dialogs.h"
#include "game/localization/lang.h"
#include "game/player/inventory.h"
#include "game/quests/quest_service.h"

namespace Harrowdel {

// The parameters of a daily level: the slot played, its weekday entry, the reward die and when it was started.
// The special and recurring events' levels derive theirs from them.
class DailyLevelParameters : public LevelParameters {
  public:
    DailyLevelParameters(std::string title, int levelIndex, plat::Ref<ILevelChallenge> challenge,
                         IDailyLevel* dailyLevel, DailyLevelSlot levelSlot, const DiceHandle* rewardDice,
                         DateTime playTime);

    // Binds these parameters for the level scene and makes the win dialog the daily one.
    void InjectExtra(plat::Context& sceneContext) override;
    std::string LevelEnderType() const override { return "DailyLevelEnder"; }
    std::string Title() const override { return title; }
    int LevelIndex() const override { return levelIndex; }

    const DailyLevelSlot& Slot() const { return levelSlot; }
    // The weekday entry; owned by the daily-level feature record, which lives for the whole run.
    IDailyLevel* Level() const { return dailyLevel; }
    // The die a Shards slot pays, or none.
    const std::optional<DiceHandle>& RewardDice() const { return rewardDice; }
    DateTime PlayTime() const { return playTime; }

  private:
    std::string title;
    int levelIndex;
    DailyLevelSlot levelSlot;
    std::optional<DiceHandle> rewardDice;
    IDailyLevel* dailyLevel;
    DateTime playTime;
};

class IDailyLevelBalancer : public virtual ILevelBalancer {
  public:
    virtual float ForceMultiplier() const = 0;
    virtual void SetForceMultiplier(float value) = 0;
    virtual bool Normalized() const = 0;
    virtual void SetNormalized(bool value) = 0;
};

// Scales the level by the slot's force instead of the level's own.
class DailyLevelBalancer : public plat::Object, public IDailyLevelBalancer {
  public:
    plat::Inject<IStatCounter> StatCounter;

    plat::Ref<ILevelStrength> CalculateLevelStrength(const plat::Ref<LevelMeta>& level,
                                                     const std::vector<plat::Ref<IDiceView>>& dice,
                                                     const std::vector<ElementType>* fortuneFavors,
                                                     float extraStrengthMultiplier, float levelNormalizer) override;
    int NormalizedDiceLevel() const override { return -1; }
    float ForceMultiplier() const override { return forceMultiplier; }
    void SetForceMultiplier(float value) override { forceMultiplier = value; }
    bool Normalized() const override { return normalized; }
    void SetNormalized(bool value) override { normalized = value; }

  private:
    float forceMultiplier = 0.0f;
    bool normalized = false;
};

// Each favoured element's daily team is kept apart; days without one share the resource team.
class DailyLevelDicePositioner : public plat::Object, public IDicePositioner {
  public:
    explicit DailyLevelDicePositioner(ElementType fortunesFavor) : fortunesFavor(fortunesFavor) {}

    int GetPosition(const Dice& dice) const override;
    void SetPosition(Dice& dice, int slot) const override;
    // The team kind of the element; none for an element without one.
    static std::optional<DicePosition> TeamOf(ElementType element);

  private:
    ElementType fortunesFavor;
};

// The favoured element of a daily slot: none, or the one element.
class DailyLevelFortunesFavor : public IFortunesFavor {
  public:
    explicit DailyLevelFortunesFavor(ElementType element);

    bool Enabled() const override { return !elements.empty(); }
    void GetActive(std::vector<ElementType>& result) const override { result = elements; }
    bool IsActive(ElementType element) const override;

  private:
    std::vector<ElementType> elements;
};

// The default challenger without the golden chests of replays: a daily level is always a replay.
class DailyLevelChallenger : public DefaultChallenger {
  protected:
    void GetItemTransformations(std::vector<ItemTransformation>&) override {}
};

// Counts the daily quest with the slot number played, win or loss, and ends the level as an ordinary one. The
// progress waits in the player record when the quests cannot take it, for the next meta start to hand over.
class DailyLevelEnder : public LevelEnderDelegate {
  public:
    plat::Inject<ILevelParameters> levelParameters;
    plat::Inject<kestrel::sync::ISyncable<Harrowdel::Player>> player;
    // Its quest "dl" takes the highest slot number played.
    plat::Inject<IQuestService> questService;

    void EndLevel(bool win) override;

  private:
    bool CountQuest(int newProgress);
    void ParkProgress(int progress);
};

// The daily win dialog: marks the win in the weekday's ladder and pays the slot's reward as the dialog opens. After
// the treasures, or at once when the level left none, the reward waits in the bonus chest: a tap opens it, and its
// gold or diamonds fly into their counter, or its shards show with their die. No video is ever offered here.
class DailyLevelWinDialogMediator : public LevelWinDialogMediator {
  public:
    plat::Inject<DailyLevelParameters> DailyLevelParams;
    plat::InjectOptional<IRewardSettings> RewardSettings;
    plat::InjectOptional<AnimatedTextSignal> AnimatedText;
    plat::InjectOptional<IAvailableDice> AvailableDice;
    plat::InjectOptional<kestrel::io::IRootResourceManager> Resources;
    plat::InjectOptional<ILang> Lang;

    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;

    // What the win pays: the slot's kind, gold for a Shards slot without a die.
    static DailyLevelReward RewardKind(const DailyLevelParameters& parameters);
    // Drawn from MinReward inclusive to MaxReward exclusive (MinReward for an empty range); a Shards slot without a
    // die pays the shards as gold, times the shard-to-gold multiplier, truncated.
    static int RollAmount(const DailyLevelParameters& parameters, float shardToGold);
    int Amount() const { return amount; }
    // Whether the chest has been opened.
    bool Claimed() const { return claimed; }

  protected:
    void GetBonusReward() override;
    bool BonusWithoutTreasure() const override { return true; }

  private:
    void Claim();
    plat::Ref<plat::Promise<>> ShowBonus(DailyLevelReward kind);

    int amount = 0;
    bool claimed = false;
};

}  // namespace Harrowdel
