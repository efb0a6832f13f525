#include "game/data/feature_records.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_RECORD(ProgressRequirement, level, mode);

PLAT_REGISTER(SkillFeature, RunewardLiveFeature);
PLAT_REGISTER(DiceFeature, RunewardLiveFeature, craftingCost1, craftingCost2, craftingCost3, blockInputBetweenRolls,
              backRowSkillChargeMod, dice, tutorialDice, gachaDice, commonDice, zadozeva);
PLAT_REGISTER(DailyLevelFeature, RunewardLiveFeature, levelPool, refreshTime);
PLAT_REGISTER(TutorialsFeature, RunewardLiveFeature, ftueLevelCount, maxLevelFailTipsShown, tipShowsForHide);
PLAT_REGISTER(EnabledFeature, RunewardLiveFeature);
PLAT_REGISTER(PlayerLevelsFeature, RunewardLiveFeature, energyToXpRatio);
PLAT_REGISTER(CalendarFeature, RunewardLiveFeature);
PLAT_REGISTER(BlacklistFeature, RunewardLiveFeature, blacklistedNamesGlobal, blacklistedNamesChina);
PLAT_REGISTER(QuestFeature, RunewardLiveFeature, numAdditionalQuests, numSisterShardRandomQuests);
PLAT_REGISTER(IAPCatalogFeature, RunewardLiveFeature);
PLAT_REGISTER(HardCurrencyShopFeature, RunewardLiveFeature, outOfGoldDiamondToGoldRate);
PLAT_REGISTER(EnergySettings, RunewardLiveFeature, refillPrice, increaseAmount, increasePrice, adCooldown);
PLAT_REGISTER(MetaSettingsFeature, RunewardLiveFeature, languagesGlobal, languagesChina, enableFbInvites,
              ratingDialogDelay, rateDismissLimit, chinaFestivalEnabled, interstitialInterval, interstitialProbability,
              chinaPrivacyUrl, wikiUrl, discordUrl, underpoweredTeamLimit, liveFeatureTestNumber, gachaLevel,
              questsLevel, journalLevel, calendarLevel, tournamentLevel, fortuneTellerLevel, timeMachineLevel,
              dailyLevelLevel, diceBagLevel, resourcesLevel, patrolLevel, shopLevel, bulletinLevel, playerProfileLevel,
              interstitialLevel, guildLevel, sisterDieLevel);
PLAT_REGISTER(OccupantsFeature, RunewardLiveFeature);
PLAT_REGISTER(RewardSettings, RunewardLiveFeature, fortuneTellerInterval, alwaysShowFortuneTeller, maxEnergyProbability,
              energyAmount, bonusChestMultiplier, treasureMultiplier, lootMultiplier, fortuneTellerMultiplier,
              timeMachineMultiplier, shardToGoldMultiplier);
PLAT_REGISTER(Tips, RunewardLiveFeature);
PLAT_REGISTER(GachaSettingsFeature, RunewardLiveFeature);
PLAT_REGISTER(RecurringEventFeature, RunewardLiveFeature);
PLAT_REGISTER(ShardShopFeature, RunewardLiveFeature);
PLAT_REGISTER(TournamentFeature, RunewardLiveFeature);
PLAT_REGISTER(HardModeFeature, RunewardLiveFeature);
PLAT_REGISTER(BoosterFeature, RunewardLiveFeature);
PLAT_REGISTER(JournalFeature, RunewardLiveFeature);
PLAT_REGISTER(MapFeature, RunewardLiveFeature);
PLAT_REGISTER(NotificationsFeature, RunewardLiveFeature, requiredLevel, sleepTimeStart, sleepTimeEnd,
              dailyRewardRemainderTime, dailyRewardQuickRemainderDelay);
PLAT_REGISTER(LangFeature, RunewardLiveFeature);
PLAT_REGISTER(SideMissionsFeature, RunewardLiveFeature);
PLAT_REGISTER(DialogsFeature, RunewardLiveFeature);
PLAT_REGISTER(PatrolFeature, RunewardLiveFeature);
PLAT_REGISTER(AutoPlayFeature, RunewardLiveFeature, specialActivationProb, doubleSpeedMultiplier, progressRequirement);
PLAT_REGISTER(ChallengeModeFeature, RunewardLiveFeature);
PLAT_REGISTER(AvatarFeature, RunewardLiveFeature);
PLAT_REGISTER(TitansFeature, RunewardLiveFeature);
PLAT_REGISTER(BannerFeature, RunewardLiveFeature);
PLAT_REGISTER(GuildFeature, RunewardLiveFeature);

}  // namespace Harrowdel
