// The small settings records of the live features, each reached through the interface named after it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/engine/level_kinds.h"
#include "framework/io/resource_handle.h"
#include "framework/util/rlist_wrapper.h"
#include "framework/util/time_values.h"
#include "game/data/board_records.h"
#include "game/data/dice_progression.h"
#include "game/data/level_values.h"
#include "game/data/map_settings.h"
#include "game/data/runeward_live_feature.h"
#include "game/data/shop_catalogue.h"
#include "game/data/tournament_feature.h"
#include "game/localization/lang_base.h"
#include "platform/core/color.h"

namespace Harrowdel {

using kestrel::util::DateTime;
using kestrel::util::TimeSpan;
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
    virtual const DiceHandle& TutorialDiceHandle() const = 0;
    virtual const DiceHandle& GachaDiceHandle() const = 0;
    virtual const DiceHandle& CommonDiceHandle() const = 0;
    virtual const std::vector<DiceHandle>& DiceHandles() const = 0;
    virtual bool BlockInputBetweenRolls() const = 0;
    virtual int BackRowSkillChargeMod() const = 0;
    virtual const DiceHandle& Zadozeva() const = 0;
    virtual int TotalDiceCount() const = 0;
    virtual int GetCraftingCost(int evolution) const = 0;
    // The default progression tables, and the element records once LoadElements ran.
    virtual const IDiceProgression& Progression() const = 0;
    virtual plat::Ref<IElements> Elements() const = 0;
    virtual void LoadElements(kestrel::io::IResourceManager& resources) = 0;
};

class DiceFeature : public RunewardLiveFeature, public IDiceFeature {
  public:
    const DiceHandle& TutorialDiceHandle() const override { return tutorialDice; }
    const DiceHandle& GachaDiceHandle() const override { return gachaDice; }
    const DiceHandle& CommonDiceHandle() const override { return commonDice; }
    const std::vector<DiceHandle>& DiceHandles() const override { return dice; }
    bool BlockInputBetweenRolls() const override { return blockInputBetweenRolls; }
    int BackRowSkillChargeMod() const override { return backRowSkillChargeMod; }
    const DiceHandle& Zadozeva() const override { return zadozeva; }
    // The catalogue and Zadozeva.
    int TotalDiceCount() const override { return static_cast<int>(dice.size()) + 1; }
    // Evolutions 1 to 3 have a cost; any other costs nothing.
    int GetCraftingCost(int evolution) const override;
    const IDiceProgression& Progression() const override { return progression; }
    plat::Ref<IElements> Elements() const override;
    void LoadElements(kestrel::io::IResourceManager& resources) override;

    int craftingCost1 = 0;
    int craftingCost2 = 0;
    int craftingCost3 = 0;
    bool blockInputBetweenRolls = false;
    int backRowSkillChargeMod = 0;
    std::vector<DiceHandle> dice{};
    DiceHandle tutorialDice{};
    DiceHandle gachaDice{};
    DiceHandle commonDice{};
    DiceHandle zadozeva{};
    DiceProgression progression;
    ElementsHandle elements;
};

class ITutorialsFeature {
  public:
    virtual ~ITutorialsFeature() = default;
    // The catalogue of every tutorial (an AvailableTutorials asset, which the tutorials area defines).
    virtual plat::Ref<plat::Object> Tutorials() const = 0;
    virtual int FtueLevelCount() const = 0;
    virtual const std::vector<kestrel::io::PrefabHandle<>>& LevelFailTips() const = 0;
    virtual int MaxLevelFailTipsShown() const = 0;
    virtual int TipShowsForHide() const = 0;
    virtual bool ShouldShowLevelFailHelpDialog(LevelType type) const = 0;
};

class TutorialsFeature : public RunewardLiveFeature, public ITutorialsFeature {
  public:
    plat::Ref<plat::Object> Tutorials() const override { return tutorials; }
    int FtueLevelCount() const override { return ftueLevelCount; }
    const std::vector<kestrel::io::PrefabHandle<>>& LevelFailTips() const override { return levelFailTips; }
    int MaxLevelFailTipsShown() const override { return maxLevelFailTipsShown; }
    int TipShowsForHide() const override { return tipShowsForHide; }
    bool ShouldShowLevelFailHelpDialog(LevelType type) const override;

    plat::Ref<plat::Object> tutorials;
    int ftueLevelCount = 0;
    std::vector<LevelType> helpDialogLevelTypes{};
    std::vector<kestrel::io::PrefabHandle<>> levelFailTips{};
    int maxLevelFailTipsShown = 0;
    int tipShowsForHide = 0;
};

enum class FeatureId { RecoveryCodeSend = 0, LocalNotifications = 1 };

// Where a feature may run: per platform, with the major OS versions it is kept off on.
struct FeatureState {
    FeatureId feature = FeatureId::RecoveryCodeSend;
    bool iPhone = true;
    bool iPad = true;
    std::string excludedIOSVersions;
    bool android = true;
    std::string excludedAndroidVersions;
};

// The device as the feature switches see it; Current() is this build's.
struct DevicePlatform {
    bool ios = false;
    bool android = false;
    bool iPhone = false;
    bool iPad = false;
    int majorOSVersion = 0;

    static DevicePlatform Current();
};

class IEnabledFeature {
  public:
    virtual ~IEnabledFeature() = default;
    virtual void Init() = 0;
    virtual bool IsEnabled(FeatureId feature) const = 0;
};

class EnabledFeature : public RunewardLiveFeature, public IEnabledFeature {
  public:
    void Init() override { Init(DevicePlatform::Current()); }
    bool IsEnabled(FeatureId feature) const override { return IsEnabled(feature, DevicePlatform::Current()); }
    // Builds the current platform's map of excluded versions; throws on a piece that is not an integer and on a
    // feature listed twice with versions.
    void Init(const DevicePlatform& device);
    bool IsEnabled(FeatureId feature, const DevicePlatform& device) const;

    std::vector<FeatureState> settings{};

  private:
    std::optional<std::map<FeatureId, std::vector<int>>> iosVersions_;
    std::optional<std::map<FeatureId, std::vector<int>>> androidVersions_;
};

// One row of the player-level table.
class IPlayerLevel {
  public:
    virtual ~IPlayerLevel() = default;
    virtual int RequiredExperience() const = 0;
    virtual int MaxEnergy() const = 0;
    virtual int MaxDiceLevel() const = 0;
    virtual int EnergyIncrease() const = 0;
    virtual int FreeGachaRolls() const = 0;
    virtual int DiceSlots() const = 0;
    virtual int EnergyRefreshSpeed() const = 0;
};

// Authored under the keys listed in feature_records.cpp; the requirement's key keeps its designers' spelling.
struct PlayerLevel : IPlayerLevel {
    int requiredExperience = 0;
    int maxEnergy = 0;
    int maxDiceLevel = 0;
    int energyIncrease = 0;
    int freeGachaRolls = 0;
    int diceSlots = 0;
    int energyRefreshSpeed = 0;

    int RequiredExperience() const override { return requiredExperience; }
    void SetRequiredExperience(int value) { requiredExperience = value; }
    int MaxEnergy() const override { return maxEnergy; }
    void SetMaxEnergy(int value) { maxEnergy = value; }
    int MaxDiceLevel() const override { return maxDiceLevel; }
    int EnergyIncrease() const override { return energyIncrease; }
    int FreeGachaRolls() const override { return freeGachaRolls; }
    int DiceSlots() const override { return diceSlots; }
    int EnergyRefreshSpeed() const override { return energyRefreshSpeed; }
};

// A change of player level by an experience addition: from, to, the experience left within the level reached,
// the energy before the change (only when the level rose) and the row reached (only from an addition made).
struct ExperienceLevelUpInfo {
    int fromLevel = 0;
    int toLevel = 0;
    int xpReminded = 0;
    int originalEnergy = 0;
    const IPlayerLevel* playerLevel = nullptr;

    bool didLevelUp() const { return fromLevel < toLevel; }
};

class IPlayerLevelsFeature {
  public:
    virtual ~IPlayerLevelsFeature() = default;
    // Level n >= 1 reads row min(LevelCount, n) - 1, n <= 0 the first; throws std::out_of_range on an empty table.
    virtual const PlayerLevel& GetLevel(int level) const = 0;
    virtual int GetMinimumLevelForDiceSlot(int diceSlot) const = 0;
    virtual int GetRequiredExperience(int level) const = 0;
    virtual int EnergyToXpRatio() const = 0;
    virtual int LevelCount() const = 0;
};

class PlayerLevelsFeature : public RunewardLiveFeature, public IPlayerLevelsFeature {
  public:
    const PlayerLevel& GetLevel(int level) const override;
    int GetMinimumLevelForDiceSlot(int diceSlot) const override;
    int GetRequiredExperience(int level) const override { return GetLevel(level).RequiredExperience(); }
    int EnergyToXpRatio() const override { return energyToXpRatio; }
    int LevelCount() const override { return static_cast<int>(levels.size()); }

    int energyToXpRatio = 0;
    std::vector<PlayerLevel> levels{};
};

// The reward calendar's records are in game/data/calendar_feature.h.

class IEnergySettings {
  public:
    virtual ~IEnergySettings() = default;
    virtual int RefillPrice() const = 0;
    virtual int IncreaseAmount() const = 0;
    virtual int IncreasePrice() const = 0;
    virtual TimeSpan GetRefillInterval(float singleEnergyRefreshSeconds) const = 0;
    virtual TimeSpan GetRefillInterval(float singleEnergyRefreshSeconds, float modifier) const = 0;
    virtual TimeSpan TimeUntilNextRefill(DateTime now, DateTime lastUpdate, float singleEnergyRefreshSeconds,
                                         float modifier) const = 0;
    virtual TimeSpan GetAdCooldownLeft(TimeSpan sinceLastView) const = 0;
};

class EnergySettings : public RunewardLiveFeature, public IEnergySettings {
  public:
    int RefillPrice() const override { return refillPrice; }
    int IncreaseAmount() const override { return increaseAmount; }
    int IncreasePrice() const override { return increasePrice; }
    TimeSpan GetRefillInterval(float singleEnergyRefreshSeconds) const override {
        return GetRefillInterval(singleEnergyRefreshSeconds, 1.0f);
    }
    TimeSpan GetRefillInterval(float singleEnergyRefreshSeconds, float modifier) const override;
    // A refill that is due reads 0.01 seconds, never zero.
    TimeSpan TimeUntilNextRefill(DateTime now, DateTime lastUpdate, float singleEnergyRefreshSeconds,
                                 float modifier) const override;
    TimeSpan GetAdCooldownLeft(TimeSpan sinceLastView) const override;

    int refillPrice = 0;
    int increaseAmount = 0;
    int increasePrice = 0;
    TimeSpanVar adCooldown{};
};

class IOccupantsFeature {
  public:
    virtual ~IOccupantsFeature() = default;
};

class OccupantsFeature : public RunewardLiveFeature, public IOccupantsFeature {
  public:
};

class ITips {
  public:
    virtual ~ITips() = default;
    // A tip key for a level, or null; a key from the level's own list is added to alreadySeen, and a level that
    // only uses its own list takes them out again once all were seen.
    virtual std::optional<std::string> GetTip(int totalProgress, int targetLevel, std::vector<std::string>& alreadySeen,
                                              bool includeBuyToRemoveAdsTip, bool includeEndGameTips) = 0;
    // The key at that place of the feature's first translation, or null.
    virtual std::optional<std::string> GetTip(int index) = 0;
    // The enter or exit key of tutorial level 1 to 5, or null.
    virtual std::optional<std::string> GetTutorialTip(int level, bool enter) = 0;
};

class Tips : public RunewardLiveFeature, public ITips {
  public:
    enum class Category {
        Beginner = 0,
        BeginnerExtra = 1,
        AlwaysAvailable = 2,
        Episode1 = 3,
        Episode2 = 4,
        Episode3 = 5,
        Episode3Exclusive = 6,
        Episode5Exclusive = 7,
        Episode7 = 8,
    };
    static constexpr int kCategoryCount = 9;

    struct LevelSettings {
        LevelSettings() = default;
        explicit LevelSettings(int forLevel) : level(forLevel) {}
        int level = 0;
        bool onlyUseSpecific = false;
        std::vector<std::string> specific{};
        std::vector<Category> categories{};
    };

    struct ProgressSettings {
        int startLevel = 0;
        // Negative: no upper end.
        int endLevel = -1;
        Category category = Category::Beginner;
    };

    std::optional<std::string> GetTip(int totalProgress, int targetLevel, std::vector<std::string>& alreadySeen,
                                      bool includeBuyToRemoveAdsTip, bool includeEndGameTips) override;
    std::optional<std::string> GetTip(int index) override;
    std::optional<std::string> GetTutorialTip(int level, bool enter) override;

    // The keys of the first language of the feature's translations, in authored order.
    std::vector<std::string> FirstTranslationKeys() const;
    int KeysInSharedPool() const { return keysInSharedPool_; }

    std::string categoryTipPrefix;
    std::vector<LevelSettings> levels{};
    std::vector<std::string> tutorialTipsEnter{};
    std::vector<std::string> tutorialTipsExit{};
    std::vector<ProgressSettings> progress{};
    std::string buyToRemoveAds;

  private:
    void BuildKeyLists();
    std::optional<std::string> FromSharedPool(int totalProgress, bool includeBuyToRemoveAdsTip,
                                              bool includeEndGameTips) const;

    std::optional<std::map<Category, std::vector<std::string>>> tips_;
    std::optional<std::vector<std::string>> endGameTips_;
    int keysInSharedPool_ = 0;
};

class IGachaSettings;
class GachaSettings;

// The Wyrdlot's settings per market; this edition rolls with the China set.
class IGachaSettingsFeature {
  public:
    virtual ~IGachaSettingsFeature() = default;
    // The set the gacha rolls with; null when the record names none.
    virtual const IGachaSettings* NormalGachaSettings() const = 0;
    // The set of the tournaments' gacha; null when the record names none.
    virtual const IGachaSettings* TournamentGachaSettings() const = 0;
};

class GachaSettingsFeature : public RunewardLiveFeature, public IGachaSettingsFeature {
  public:
    const IGachaSettings* NormalGachaSettings() const override;
    const IGachaSettings* TournamentGachaSettings() const override;

    plat::Ref<GachaSettings> global;
    plat::Ref<GachaSettings> china;
    plat::Ref<GachaSettings> tournament;
};

class IShardOffer {
  public:
    virtual ~IShardOffer() = default;
    virtual int Shards() const = 0;
    virtual bool Free() const = 0;
};

// One offer of the daily shard shop: how many shards of the day's die it sells, and whether they cost nothing.
struct ShardOffer : IShardOffer {
    int shards = 0;
    bool free = false;

    int Shards() const override { return shards; }
    bool Free() const override { return free; }
};

using ShardOfferWrapper = kestrel::util::RListWrapper<ShardOffer>;

class IShardShopFeature {
  public:
    virtual ~IShardShopFeature() = default;
    // The price of one shard in diamonds.
    virtual float DiamondsPerShard() const = 0;
    // The configured offers, in order.
    virtual std::vector<const IShardOffer*> Offers() const = 0;
    virtual const kestrel::io::PrefabHandle<>& ShopBannerPrefab() const = 0;
    virtual const kestrel::io::PrefabHandle<>& FreeShardsBannerPrefab() const = 0;
};

class ShardShopFeature : public RunewardLiveFeature, public IShardShopFeature {
  public:
    float DiamondsPerShard() const override { return diamondsPerShard; }
    std::vector<const IShardOffer*> Offers() const override;
    const kestrel::io::PrefabHandle<>& ShopBannerPrefab() const override { return shopBannerPrefab; }
    const kestrel::io::PrefabHandle<>& FreeShardsBannerPrefab() const override { return freeShardsBannerPrefab; }

    float diamondsPerShard = 1.0f;
    kestrel::io::PrefabHandle<> shopBannerPrefab;
    kestrel::io::PrefabHandle<> freeShardsBannerPrefab;
    ShardOfferWrapper offers;
};

// The tournaments' record is in game/data/tournament_feature.h.

class IHardModeFeature {
  public:
    virtual ~IHardModeFeature() = default;
    // Completed normal levels that unlock hard mode.
    virtual int RequiredProgress() const = 0;
    // Whether a switch to hard mode is stored in the player record or lasts for this run only.
    virtual bool PersistentToggle() const = 0;
};

class HardModeFeature : public RunewardLiveFeature, public IHardModeFeature {
  public:
    int RequiredProgress() const override { return requiredProgress; }
    bool PersistentToggle() const override { return persistentToggle; }

    int requiredProgress = 0;
    bool persistentToggle = false;
};

// The days that the 3.1.0 issue hit, and what the players who played then are given back; read by the player-state
// migration only.
struct Compensation310 {
    DateTime issueStart;
    DateTime issueEnd;
    int extraDays = 0;
    bool compensateRewards = false;
    bool compensateDays = false;
};

class IBoosterFeature {
  public:
    virtual ~IBoosterFeature() = default;
    // The timed booster's product.
    virtual const std::shared_ptr<IAPInfo>& Product() const = 0;
    // The days one purchase of the timed booster adds.
    virtual int DurationInDays() const = 0;
    // The fewest days between two automatic offers of the booster.
    virtual int AutoOpenCooldownInDays() const = 0;
    // The record of this edition and platform.
    virtual const Compensation310& CompensationFor310Issue() const = 0;
    virtual const kestrel::io::PrefabHandle<>& ShopBannerPrefab() const = 0;
    virtual const kestrel::io::PrefabHandle<>& PermaShopBannerPrefab() const = 0;
    // The permanent booster's product.
    virtual const std::shared_ptr<IAPInfo>& PermaBoostProduct() const = 0;
};

class BoosterFeature : public RunewardLiveFeature, public IBoosterFeature {
  public:
    const std::shared_ptr<IAPInfo>& Product() const override { return product; }
    int DurationInDays() const override { return duration; }
    int AutoOpenCooldownInDays() const override { return autoOpenCooldown; }
    // This edition is the channel edition on Android.
    const Compensation310& CompensationFor310Issue() const override { return androidChina; }
    const kestrel::io::PrefabHandle<>& ShopBannerPrefab() const override { return shopBannerPrefab; }
    const kestrel::io::PrefabHandle<>& PermaShopBannerPrefab() const override { return permaShopBannerPrefab; }
    const std::shared_ptr<IAPInfo>& PermaBoostProduct() const override { return permaBoostProduct; }

    std::shared_ptr<IAPInfo> product;
    kestrel::io::PrefabHandle<> shopBannerPrefab;
    kestrel::io::PrefabHandle<> permaShopBannerPrefab;
    int duration = 7;
    int autoOpenCooldown = 0;
    Compensation310 iosGlobal;
    Compensation310 androidGlobal;
    Compensation310 iosChina;
    Compensation310 androidChina;
    std::shared_ptr<IAPInfo> permaBoostProduct;
};

class IJournalFeature {
  public:
    virtual ~IJournalFeature() = default;
    virtual int StoryPageCount() const = 0;
    // The page of the first entry at that level, or -1.
    virtual int StoryPageIndexAtLevel(int level) const = 0;
};

class JournalFeature : public RunewardLiveFeature, public IJournalFeature {
  public:
    // Text keys, formatted with a two-digit page or note number.
    static constexpr const char* STORY_PAGE_TITLE_FORMAT = "Journal_Story_Title_{0:00}";
    static constexpr const char* STORY_PAGE_BODY_FORMAT = "Journal_Story_Text_{0:00}";
    static constexpr const char* NOTE_TITLE_FORMAT = "Journal_Note_Title_{0:00}";
    static constexpr const char* NOTE_BODY_FORMAT = "Journal_Note_Text_{0:00}";

    struct Entry {
        int level = 0;
        int page = 0;
    };

    int StoryPageCount() const override { return static_cast<int>(storyPages.size()); }
    int StoryPageIndexAtLevel(int level) const override;

    std::vector<Entry> storyPages{};
};

class IMapFeature {
  public:
    virtual ~IMapFeature() = default;
    virtual const IMapSettings& Settings() const = 0;
    virtual const kestrel::io::PrefabHandle<>& LevelButton() const = 0;
    // The tutorial map's pages, in order. Every other episode names its own pages (IEpisode::Pages).
    virtual const std::vector<kestrel::io::PrefabHandle<>>& TutorialPages() const = 0;
};

class MapFeature : public RunewardLiveFeature, public IMapFeature {
  public:
    const IMapSettings& Settings() const override { return settings; }
    const kestrel::io::PrefabHandle<>& LevelButton() const override { return levelButton; }
    const std::vector<kestrel::io::PrefabHandle<>>& TutorialPages() const override { return tutorialPages; }

    MapSettings settings{};
    kestrel::io::PrefabHandle<> levelButton{};
    std::vector<kestrel::io::PrefabHandle<>> tutorialPages{};
};

class ILangFeature {
  public:
    virtual ~ILangFeature() = default;
};

class LangFeature : public RunewardLiveFeature, public ILangFeature {
  public:
};

// A record of bundles that only deliver assets; nothing binds one.
class AssetFeature : public RunewardLiveFeature {};

// The side missions' record is in game/data/side_missions_feature.h.

class IDialogsFeature {
  public:
    virtual ~IDialogsFeature() = default;
    virtual const kestrel::io::PrefabHandle<>& PendingPurchase() const = 0;
    virtual const kestrel::io::PrefabHandle<>& FBInvitePromo() const = 0;
};

class DialogsFeature : public RunewardLiveFeature, public IDialogsFeature {
  public:
    const kestrel::io::PrefabHandle<>& PendingPurchase() const override { return pendingPurchase; }
    const kestrel::io::PrefabHandle<>& FBInvitePromo() const override { return fbInvitePromo; }

    kestrel::io::PrefabHandle<> pendingPurchase{};
    kestrel::io::PrefabHandle<> fbInvitePromo{};
};

// The patrols' record is in game/timed/patrols/patrol_feature.h.

class IAutoPlayFeature {
  public:
    virtual ~IAutoPlayFeature() = default;
    virtual const ProgressRequirement& UnlockRequirement() const = 0;
    virtual float SpecialActivationProb() const = 0;
    virtual bool IsAutoPlayBlockedFor(LevelType type) const = 0;
    virtual bool IsDoubleSpeedBlockedFor(LevelType type) const = 0;
    virtual float DoubleSpeedMultiplier() const = 0;
};

class AutoPlayFeature : public RunewardLiveFeature, public IAutoPlayFeature {
  public:
    const ProgressRequirement& UnlockRequirement() const override { return progressRequirement; }
    float SpecialActivationProb() const override { return specialActivationProb; }
    bool IsAutoPlayBlockedFor(LevelType type) const override;
    bool IsDoubleSpeedBlockedFor(LevelType type) const override;
    float DoubleSpeedMultiplier() const override { return doubleSpeedMultiplier; }

    float specialActivationProb = 0.25f;
    float doubleSpeedMultiplier = 2;
    ProgressRequirement progressRequirement{};
    std::vector<LevelType> autoPlayBlocked{};
    std::vector<LevelType> doubleSpeedBlocked{};
};

class IChallengeModeFeature {
  public:
    virtual ~IChallengeModeFeature() = default;
    // The lowest map level number at which the question is asked and the tailored strength applies.
    virtual int ChallengeStartLevel() const = 0;
    // The strength normaliser of a level played in challenge mode.
    virtual float ChallengeMultiplier() const = 0;
    // The question's text keys; the prompt shows its own fixed keys.
    virtual const std::string& Prompt1TitleKey() const = 0;
    virtual const std::string& Prompt1DescriptionKey() const = 0;
    virtual const std::string& Prompt1ButtonYesKey() const = 0;
    virtual const std::string& Prompt1ButtonNoKey() const = 0;
    virtual const std::string& Prompt2TitleKey() const = 0;
    virtual const std::string& Prompt2DescriptionKey() const = 0;
    virtual const std::string& Prompt2ButtonYesKey() const = 0;
    virtual const std::string& Prompt2ButtonNoKey() const = 0;
};

class ChallengeModeFeature : public RunewardLiveFeature, public IChallengeModeFeature {
  public:
    int ChallengeStartLevel() const override { return challengeStartLevel; }
    float ChallengeMultiplier() const override { return challengeMultiplier; }
    const std::string& Prompt1TitleKey() const override { return prompt1TitleKey; }
    const std::string& Prompt1DescriptionKey() const override { return prompt1DescriptionKey; }
    const std::string& Prompt1ButtonYesKey() const override { return prompt1ButtonYesKey; }
    const std::string& Prompt1ButtonNoKey() const override { return prompt1ButtonNoKey; }
    const std::string& Prompt2TitleKey() const override { return prompt2TitleKey; }
    const std::string& Prompt2DescriptionKey() const override { return prompt2DescriptionKey; }
    const std::string& Prompt2ButtonYesKey() const override { return prompt2ButtonYesKey; }
    const std::string& Prompt2ButtonNoKey() const override { return prompt2ButtonNoKey; }

    int challengeStartLevel = 0;
    float challengeMultiplier = 0.0f;
    std::string prompt1TitleKey;
    std::string prompt1DescriptionKey;
    std::string prompt1ButtonYesKey;
    std::string prompt1ButtonNoKey;
    std::string prompt2TitleKey;
    std::string prompt2DescriptionKey;
    std::string prompt2ButtonYesKey;
    std::string prompt2ButtonNoKey;
};

// The avatar collection's record is in game/social/avatar_feature.h.

// The titans' record is in game/data/titans_feature.h.

// The parts of a guild banner, each under the id a guild record stores.
struct BannerSprite {
    // The baked image of the pattern.
    std::string sprite;
    std::string id;
};

struct BannerColor {
    plat::Color color;
    std::string id;
};

// An icon: its line image and an optional fill image, shown only when named.
struct BannerIcon {
    std::string icon;
    std::string fill;
    std::string id;
};

class IBannerFeature {
  public:
    virtual ~IBannerFeature() = default;
    virtual const kestrel::util::RListWrapper<BannerSprite>& Patterns() const = 0;
    virtual const kestrel::util::RListWrapper<BannerColor>& PrimaryColors() const = 0;
    virtual const kestrel::util::RListWrapper<BannerColor>& SecondaryColors() const = 0;
    virtual const kestrel::util::RListWrapper<BannerColor>& IconColors() const = 0;
    virtual const kestrel::util::RListWrapper<BannerIcon>& Icons() const = 0;
    // The part under the id; the list's first for an id it does not hold.
    virtual const BannerSprite& GetPattern(const std::string& id) const = 0;
    virtual const BannerColor& GetPrimaryColor(const std::string& id) const = 0;
    virtual const BannerColor& GetSecondaryColor(const std::string& id) const = 0;
    virtual const BannerColor& GetIconColor(const std::string& id) const = 0;
    virtual const BannerIcon& GetIcon(const std::string& id) const = 0;
    // The id of a part drawn at random (GlobalRandom).
    virtual std::string RandomPattern() const = 0;
    virtual std::string RandomPrimaryColor() const = 0;
    virtual std::string RandomSecondaryColor() const = 0;
    virtual std::string RandomIcon() const = 0;
    virtual std::string RandomIconColor() const = 0;
};

class BannerFeature : public RunewardLiveFeature, public IBannerFeature {
  public:
    const kestrel::util::RListWrapper<BannerSprite>& Patterns() const override { return patterns; }
    const kestrel::util::RListWrapper<BannerColor>& PrimaryColors() const override { return primaryColors; }
    const kestrel::util::RListWrapper<BannerColor>& SecondaryColors() const override { return secondaryColors; }
    const kestrel::util::RListWrapper<BannerColor>& IconColors() const override { return iconColors; }
    const kestrel::util::RListWrapper<BannerIcon>& Icons() const override { return icons; }
    const BannerSprite& GetPattern(const std::string& id) const override;
    const BannerColor& GetPrimaryColor(const std::string& id) const override;
    const BannerColor& GetSecondaryColor(const std::string& id) const override;
    const BannerColor& GetIconColor(const std::string& id) const override;
    const BannerIcon& GetIcon(const std::string& id) const override;
    std::string RandomPattern() const override;
    std::string RandomPrimaryColor() const override;
    std::string RandomSecondaryColor() const override;
    std::string RandomIcon() const override;
    std::string RandomIconColor() const override;

    kestrel::util::RListWrapper<BannerSprite> patterns;
    kestrel::util::RListWrapper<BannerColor> primaryColors;
    kestrel::util::RListWrapper<BannerColor> secondaryColors;
    kestrel::util::RListWrapper<BannerColor> iconColors;
    kestrel::util::RListWrapper<BannerIcon> icons;
};

class IGuildFeature {
  public:
    virtual ~IGuildFeature() = default;
    // Diamonds that creating a guild costs; the create dialog charges them.
    virtual int CreateGuildPrice() const = 0;
    virtual int MaxGuildPlayers() const = 0;
    // Seconds between chat refreshes, slow and fast, and the fast ones before the slow phase.
    virtual int ChatRefreshInterval() const = 0;
    virtual int ChatRefreshFastInterval() const = 0;
    virtual int ChatRefreshFastCount() const = 0;
    virtual const std::vector<std::string>& Rules() const = 0;
    virtual const std::string& RulesTitle() const = 0;
    virtual TimeSpan RankingsCacheDuration() const = 0;
    // How long a member has been away, in the current language; empty for a short absence without its own text.
    virtual std::string GetInactivityText(DateTime lastActivity, DateTime now, kestrel::ILangBase& lang) const = 0;
};

class GuildFeature : public RunewardLiveFeature, public IGuildFeature {
  public:
    int CreateGuildPrice() const override { return createGuildPrice; }
    int MaxGuildPlayers() const override { return maxGuildPlayers; }
    int ChatRefreshInterval() const override { return chatRefreshInterval; }
    int ChatRefreshFastInterval() const override { return chatRefreshFastInterval; }
    int ChatRefreshFastCount() const override { return chatRefreshFastCount; }
    const std::vector<std::string>& Rules() const override { return rules; }
    const std::string& RulesTitle() const override { return rulesTitle; }
    TimeSpan RankingsCacheDuration() const override { return rankingsCache; }
    std::string GetInactivityText(DateTime lastActivity, DateTime now, kestrel::ILangBase& lang) const override;

    int createGuildPrice = 0;
    int maxGuildPlayers = 0;
    int chatRefreshInterval = 0;
    int chatRefreshFastInterval = 0;
    int chatRefreshFastCount = 0;
    std::vector<std::string> rules;
    std::string rulesTitle;
    std::string defaultActivityText;
    bool limitMinToOneHour = false;
    std::string shortTimeText;
    bool allLanguagesHaveSingularForms = false;
    std::vector<std::string> languagesWithSingularForms;
    TimeSpanVar rankingsCache;
};

}  // namespace Harrowdel
