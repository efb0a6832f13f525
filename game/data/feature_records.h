// The small settings records of the live features, each reached through the interface named after it.
#pragma once

#include <string>
#include <vector>

#include "framework/engine/level_kinds.h"
#include "framework/util/time_values.h"
#include "game/data/runeward_live_feature.h"

namespace Harrowdel {

using kestrel::util::TimeSpanVar;

// A number of completed levels in a mode; never met when the level is negative.
struct ProgressRequirement {
    int level = 0;
    ProgressionMode mode = ProgressionMode::Normal;
};

class ISkillFeature {
  public:
    virtual ~ISkillFeature() = default;
};

class SkillFeature : public RunewardLiveFeature, public ISkillFeature {
  public:
};

class IDiceFeature {
  public:
    virtual ~IDiceFeature() = default;
};

class DiceFeature : public RunewardLiveFeature, public IDiceFeature {
  public:
    int craftingCost1 = 0;
    int craftingCost2 = 0;
    int craftingCost3 = 0;
    bool blockInputBetweenRolls = false;
    int backRowSkillChargeMod = 0;
    std::vector<std::string> dice{};
    std::string tutorialDice{};
    std::string gachaDice{};
    std::string commonDice{};
    std::string zadozeva{};
};

class IDailyLevelFeature {
  public:
    virtual ~IDailyLevelFeature() = default;
};

class DailyLevelFeature : public RunewardLiveFeature, public IDailyLevelFeature {
  public:
    float levelPool = 0.0f;
    TimeSpanVar refreshTime{};
};

class ITutorialsFeature {
  public:
    virtual ~ITutorialsFeature() = default;
};

class TutorialsFeature : public RunewardLiveFeature, public ITutorialsFeature {
  public:
    int ftueLevelCount = 0;
    int maxLevelFailTipsShown = 0;
    int tipShowsForHide = 0;
};

class IEnabledFeature {
  public:
    virtual ~IEnabledFeature() = default;
};

class EnabledFeature : public RunewardLiveFeature, public IEnabledFeature {
  public:
};

class IPlayerLevelsFeature {
  public:
    virtual ~IPlayerLevelsFeature() = default;
};

class PlayerLevelsFeature : public RunewardLiveFeature, public IPlayerLevelsFeature {
  public:
    int energyToXpRatio = 0;
};

class ICalendarFeature {
  public:
    virtual ~ICalendarFeature() = default;
    // TODO(events): the operations of this record arrive with its area.
};

class CalendarFeature : public RunewardLiveFeature, public ICalendarFeature {
  public:
};

class IBlacklistFeature {
  public:
    virtual ~IBlacklistFeature() = default;
};

class BlacklistFeature : public RunewardLiveFeature, public IBlacklistFeature {
  public:
    std::vector<std::string> blacklistedNamesGlobal{};
    std::vector<std::string> blacklistedNamesChina{};
};

class IQuestFeature {
  public:
    virtual ~IQuestFeature() = default;
};

class QuestFeature : public RunewardLiveFeature, public IQuestFeature {
  public:
    int numAdditionalQuests = 0;
    int numSisterShardRandomQuests = 0;
};

class IIAPCatalogFeature {
  public:
    virtual ~IIAPCatalogFeature() = default;
};

class IAPCatalogFeature : public RunewardLiveFeature, public IIAPCatalogFeature {
  public:
};

class IHardCurrencyPriceSettings {
  public:
    virtual ~IHardCurrencyPriceSettings() = default;
};

class HardCurrencyShopFeature : public RunewardLiveFeature, public IHardCurrencyPriceSettings {
  public:
    float outOfGoldDiamondToGoldRate = 0.0f;
};

class IEnergySettings {
  public:
    virtual ~IEnergySettings() = default;
};

class EnergySettings : public RunewardLiveFeature, public IEnergySettings {
  public:
    int refillPrice = 0;
    int increaseAmount = 0;
    int increasePrice = 0;
    TimeSpanVar adCooldown{};
};

class IMetaSettings {
  public:
    virtual ~IMetaSettings() = default;
};

class MetaSettingsFeature : public RunewardLiveFeature, public IMetaSettings {
  public:
    std::vector<std::string> languagesGlobal{};
    std::vector<std::string> languagesChina{};
    bool enableFbInvites = false;
    float ratingDialogDelay = 0.0f;
    int rateDismissLimit = 0;
    bool chinaFestivalEnabled = false;
    int interstitialInterval = 0;
    float interstitialProbability = 0.0f;
    std::string chinaPrivacyUrl{};
    std::string wikiUrl{};
    std::string discordUrl{};
    float underpoweredTeamLimit = 0.0f;
    int liveFeatureTestNumber = 0;
    ProgressRequirement gachaLevel{};
    ProgressRequirement questsLevel{};
    ProgressRequirement journalLevel{};
    ProgressRequirement calendarLevel{};
    ProgressRequirement tournamentLevel{};
    ProgressRequirement fortuneTellerLevel{};
    ProgressRequirement timeMachineLevel{};
    ProgressRequirement dailyLevelLevel{};
    ProgressRequirement diceBagLevel{};
    ProgressRequirement resourcesLevel{};
    ProgressRequirement patrolLevel{};
    ProgressRequirement shopLevel{};
    ProgressRequirement bulletinLevel{};
    ProgressRequirement playerProfileLevel{};
    ProgressRequirement interstitialLevel{};
    ProgressRequirement guildLevel{};
    ProgressRequirement sisterDieLevel{};
};

class IOccupantsFeature {
  public:
    virtual ~IOccupantsFeature() = default;
};

class OccupantsFeature : public RunewardLiveFeature, public IOccupantsFeature {
  public:
};

class IRewardSettings {
  public:
    virtual ~IRewardSettings() = default;
};

class RewardSettings : public RunewardLiveFeature, public IRewardSettings {
  public:
    int fortuneTellerInterval = 0;
    bool alwaysShowFortuneTeller = true;
    float maxEnergyProbability = 0.0f;
    int energyAmount = 0;
    float bonusChestMultiplier = 0.0f;
    float treasureMultiplier = 1;
    float lootMultiplier = 1;
    float fortuneTellerMultiplier = 1;
    float timeMachineMultiplier = 1;
    float shardToGoldMultiplier = 1;
};

class ITips {
  public:
    virtual ~ITips() = default;
    // TODO(tutorials): the operations of this record arrive with its area.
};

class Tips : public RunewardLiveFeature, public ITips {
  public:
};

class IGachaSettingsFeature {
  public:
    virtual ~IGachaSettingsFeature() = default;
};

class GachaSettingsFeature : public RunewardLiveFeature, public IGachaSettingsFeature {
  public:
};

class IRecurringEventFeature {
  public:
    virtual ~IRecurringEventFeature() = default;
    // TODO(events): the operations of this record arrive with its area.
};

class RecurringEventFeature : public RunewardLiveFeature, public IRecurringEventFeature {
  public:
};

class IShardShopFeature {
  public:
    virtual ~IShardShopFeature() = default;
    // TODO(gacha): the operations of this record arrive with its area.
};

class ShardShopFeature : public RunewardLiveFeature, public IShardShopFeature {
  public:
};

class ITournamentFeature {
  public:
    virtual ~ITournamentFeature() = default;
    // TODO(tournaments): the operations of this record arrive with its area.
};

class TournamentFeature : public RunewardLiveFeature, public ITournamentFeature {
  public:
};

class IHardModeFeature {
  public:
    virtual ~IHardModeFeature() = default;
    // TODO(meta): the operations of this record arrive with its area.
};

class HardModeFeature : public RunewardLiveFeature, public IHardModeFeature {
  public:
};

class IBoosterFeature {
  public:
    virtual ~IBoosterFeature() = default;
    // TODO(offers): the operations of this record arrive with its area.
};

class BoosterFeature : public RunewardLiveFeature, public IBoosterFeature {
  public:
};

class IJournalFeature {
  public:
    virtual ~IJournalFeature() = default;
};

class JournalFeature : public RunewardLiveFeature, public IJournalFeature {
  public:
};

class IMapFeature {
  public:
    virtual ~IMapFeature() = default;
};

class MapFeature : public RunewardLiveFeature, public IMapFeature {
  public:
};

class INotificationsFeature {
  public:
    virtual ~INotificationsFeature() = default;
};

class NotificationsFeature : public RunewardLiveFeature, public INotificationsFeature {
  public:
    int requiredLevel = 0;
    int sleepTimeStart = 0;
    int sleepTimeEnd = 0;
    TimeSpanVar dailyRewardRemainderTime{};
    TimeSpanVar dailyRewardQuickRemainderDelay{};
};

class ILangFeature {
  public:
    virtual ~ILangFeature() = default;
};

class LangFeature : public RunewardLiveFeature, public ILangFeature {
  public:
};

class ISideMissionsFeature {
  public:
    virtual ~ISideMissionsFeature() = default;
    // TODO(events): the operations of this record arrive with its area.
};

class SideMissionsFeature : public RunewardLiveFeature, public ISideMissionsFeature {
  public:
};

class IDialogsFeature {
  public:
    virtual ~IDialogsFeature() = default;
};

class DialogsFeature : public RunewardLiveFeature, public IDialogsFeature {
  public:
};

class IPatrolFeature {
  public:
    virtual ~IPatrolFeature() = default;
    // TODO(patrols): the operations of this record arrive with its area.
};

class PatrolFeature : public RunewardLiveFeature, public IPatrolFeature {
  public:
};

class IAutoPlayFeature {
  public:
    virtual ~IAutoPlayFeature() = default;
};

class AutoPlayFeature : public RunewardLiveFeature, public IAutoPlayFeature {
  public:
    float specialActivationProb = 0.25f;
    float doubleSpeedMultiplier = 2;
    ProgressRequirement progressRequirement{};
};

class IChallengeModeFeature {
  public:
    virtual ~IChallengeModeFeature() = default;
    // TODO(meta): the operations of this record arrive with its area.
};

class ChallengeModeFeature : public RunewardLiveFeature, public IChallengeModeFeature {
  public:
};

class IAvatarFeature {
  public:
    virtual ~IAvatarFeature() = default;
    // TODO(social): the operations of this record arrive with its area.
};

class AvatarFeature : public RunewardLiveFeature, public IAvatarFeature {
  public:
};

class ITitansFeature {
  public:
    virtual ~ITitansFeature() = default;
    // TODO(guilds): the operations of this record arrive with its area.
};

class TitansFeature : public RunewardLiveFeature, public ITitansFeature {
  public:
};

class IBannerFeature {
  public:
    virtual ~IBannerFeature() = default;
    // TODO(guilds): the operations of this record arrive with its area.
};

class BannerFeature : public RunewardLiveFeature, public IBannerFeature {
  public:
};

class IGuildFeature {
  public:
    virtual ~IGuildFeature() = default;
    // TODO(guilds): the operations of this record arrive with its area.
};

class GuildFeature : public RunewardLiveFeature, public IGuildFeature {
  public:
};

}  // namespace Harrowdel
