// The whole persistent state of one player: one object whose members are the keys of one JSON document, kept on
// the game server. The keys, their order and their forms are listed in player.cpp.
#pragma once

#include "platform/core/codec.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/util/time_values.h"
#include "game/data/dice_record.h"
#include "game/data/game_settings.h"
#include "game/data/player_facts.h"
#include "game/data/progression.h"
#include "game/data/resources.h"
#include "game/gacha/gacha_roll.h"
#include "game/player/player_records.h"
#include "game/quests/journal_records.h"
#include "game/timed/patrol_state.h"
#include "game/tournaments/tournament_progress.h"
#include "platform/core/ordered_map.h"

namespace Harrowdel {

enum class PlayerSpendingStatus { Unknown = 0, NonSpender = 1, Spender = 2 };
enum class OfferSource { FirstTimeSet = 0, TimedSet = 1, Pool = 2 };
// Whether the player plays levels with the challenge mode. The record keeps it, so it is declared here; the
// challenge mode's question and offer (game/meta/challenge) sit above the player and read and write it.
enum class ChallengeModeState { Disabled = 0, Enabled = 1, Query = 2 };

using NullableText = std::optional<std::string>;

class Player : public IPlayerFacts {
  public:
    struct Spending {
        PlayerSpendingStatus status = PlayerSpendingStatus::Unknown;
        int moneySpent = 0;
        DateTime lastPurchaseTime;
        plat::OrderedMap<std::string, int> purchases;
        // The paid orders whose goods this record already holds while the server has not yet confirmed them. A
        // record saved in that window, and loaded again after the game was stopped, is known by these to carry the
        // grant, so the order is confirmed without granting it a second time.
        std::vector<std::string> grantedOrders;
    };
    struct SideMissionProgress {
        NullableText name;
        int progress = 0;
    };
    struct TitanAttemptRecord {
        NullableText name;
        int attempts = 0;
    };
    struct GachaOutput {
        bool isPending = false;
        int gold = 0;
        int exp = 0;
        int startLevel = 0;
        int startXp = 0;
        int originalEnergy = 0;
        NullableText diceName;
        int evolution = 0;
        int shards = 0;

        GachaOutput() = default;
        // The roll's result, pending until its reward screen was shown; experience is the amount before the roll.
        GachaOutput(const GachaRollInfo& roll, int experience);
    };
    struct OfferData {
        struct OfferEntry {
            OfferSource source = OfferSource::FirstTimeSet;
            NullableText sourceSet;
            DateTime endsAt;
            NullableText groupId;
            NullableText offerId;
            bool hasBeenPurchased = false;
            NullableText dice;
            DateTime lastPromotedAt;
            bool hidden = false;
        };
        struct OfferCooldown {
            NullableText id;
            DateTime lastDayOnCooldown;
        };
        bool hasHadOffersBefore = false;
        int firstTimeSetIndex = -1;
        DateTime poolBlockedUntil;
        // Shared: an instance and an undo action hold their entry by identity after it leaves the list.
        std::vector<std::shared_ptr<OfferEntry>> currentOffers;
        std::vector<OfferCooldown> cooldowns;
        std::vector<std::string> purchased;
        std::vector<std::string> usedSets;
        DateTime lastFailTrigger;
    };
    // Declared with the record and held by no member.
    struct LegacyOfferData {
        NullableText id;
        plat::WideInt startTime = 0;
    };
    struct OfferPromotionData {
        NullableText id;
        plat::WideInt time = 0;
    };
    using TournamentScore = Harrowdel::TournamentScore;

    Player();

    bool wasAffectedBy300Issue = false;
    NullableText Id;
    AppVersion clientVersion;
    DateTime timeOfCreation;
    bool fbConnected = false;
    bool appleConnected = false;
    DateTime lastActivity;
    int lastRetentionDay = 0;
    Spending spending;
    int playerLevel = 1;
    int experience = 0;
    Harrowdel::Progression progression;
    int energy = 0;
    // Server milliseconds from which energy regenerates.
    plat::WideInt lastEnergyUpdate = 0;
    bool maxEnergyPurchased = false;
    GameResources resources;
    int freeGachaRolls = 0;
    // Shared, so that a die held by a modification or an undo stays the player's while the list changes.
    std::vector<std::shared_ptr<Harrowdel::Dice>> dice;
    DateTime lastTitanAttemptUpdate;
    int titanAttempts = 0;
    NullableText lastAttemptedTitanId;
    NullableText lastAttemptedTitan;
    NullableText lastRewardTitan;
    std::vector<TitanAttemptRecord> allTitanAttempts;
    std::vector<int> rateReminderLevels;
    bool hasRated = false;
    int fbInvitePromoCount = 0;
    DateTime lastFbInvitePromo;
    bool hasSentFbInvites = false;
    std::vector<std::string> seenTips;
    plat::WideInt lastAdView = 0;
    DateTime lastFortuneTellerAdWatch;
    bool hasSeenFortuneTeller = false;
    plat::WideInt lastEnergyAdView = 0;
    GachaOutput lastGachaOutput;
    int lastReadStoryPage = -1;
    int lastFoundStoryPage = -1;
    std::vector<JournalNoteType> readNotes;
    std::vector<SideMissionProgress> sideMissions;
    DateTime boosterPurchaseTime;
    DateTime boosterExpireTime;
    DateTime boosterLastPopupTime;
    bool permanentBoosterPurchased = false;
    OfferData offers;
    std::vector<PlayerMessage> messages;
    PlayerDailyLevel dailyLevel;
    PlayerCounter counter;
    PlayerQuests quests;
    int pendingDailyLevelQuestProgress = 0;
    DailyRewardCollected dailyReward;
    std::vector<std::string> completedTutorials;
    // Not stored: tutorials completed in this run only.
    std::vector<std::string> CompletedTempTutorials;
    ShardPurchases shardShop;
    Harrowdel::TournamentProgress tournamentProgress;
    SpanningTournamentProgress spanningTournament;
    std::optional<std::vector<bool>> unlockedPatrolSlots;
    std::optional<std::vector<PatrolState>> patrolState;
    std::optional<std::vector<std::string>> claimedPosts;
    DateTime lastReadPost;
    DateTime joinedGuild;
    DateTime lastReadGuildMsg;
    NullableText requestedGuild;
    DateTime requestedGuildTime;
    bool doubleSpeed = false;
    ChallengeModeState challengeModeState = ChallengeModeState::Disabled;
    bool hideFailTips = false;
    std::optional<plat::OrderedMap<std::string, int>> failTipsShown;
    NullableText playerName;
    NullableText avatarId;
    int logins = 0;
    PlayerStatistics SagaMapStatistics;
    PlayerStatistics TournamentStatistics;
    PlayerStatistics DailyLevelStatistics;
    PlayerStatistics TimeMachineStatistics;
    PlayerStatistics SpecialEventStatistics;
    PlayerStatistics RecurringEventStatistics;
    PlayerStatistics SideMissionStatistics;
    int gachaRolledFree = 0;
    int gachaRolledDiamonds = 0;
    DateTime lastSegmentCheck;
    std::optional<std::vector<std::string>> levelEndIssuesLogs;
    std::optional<std::vector<std::string>> metaStartupIssueLogs;

    // The first die of that type, in list order; with onlyUnlocked, an owned one only.
    std::shared_ptr<Harrowdel::Dice> FindDice(const std::string& name, bool onlyUnlocked) const override;
    void FindDice(const std::vector<std::string>& names, std::vector<std::shared_ptr<Harrowdel::Dice>>& result,
                  bool onlyUnlocked) const;
    bool HasDice(const std::string& name) const { return FindDice(name, true) != nullptr; }
    bool IsDiceUnlocked(const std::string& name) const;
    void GetUnlockedDice(std::vector<std::shared_ptr<Harrowdel::Dice>>& result) const;
    // Finds or appends the die, sets its level and its evolutions; shards stay.
    std::shared_ptr<Harrowdel::Dice> UnlockDice(const std::string& name, int level, int evolution, int startEvo);
    // The dice the positioner puts in its team, by slot.
    void GetSelectedDice(const IDicePositioner& positioner,
                         std::vector<std::shared_ptr<Harrowdel::Dice>>& result) const;
    void GetSelectedDiceNames(const IDicePositioner& positioner, std::vector<std::string>& result) const;
    bool IsDiceSelected(const IDicePositioner& positioner, const std::string& name) const;
    bool IsAnyDiceSelected(const IDicePositioner& positioner, const std::vector<std::string>& names) const;
    bool HasReadMessage(const std::string& messageId, int index) const override;
    bool HasReadMessage(const std::string& messageId) const;
    void MarkMessageAsRead(const std::string& messageId, int index, const std::string& action);
    bool IsTutorialCompleted(const std::string& tutorialId) const;
    // A fresh run of the same tournament: one more attempt, the best score kept.
    Harrowdel::TournamentProgress& ResetTournament();
    bool IsPostClaimed(const std::string& postId) const;
    void MarkPostClaimed(const std::string& postId);
    int GetMaxEnergy(const IPlayerLevelsFeature& levels) const override;
    void ResetProgress() { progression.Reset(); }

    // What the game data reads.
    int PlayerLevelValue() const override { return playerLevel; }
    int EnergyValue() const override { return energy; }
    int LoginCount() const override { return logins; }
    const Harrowdel::Progression& ProgressionValue() const override { return progression; }
    const std::vector<std::shared_ptr<Harrowdel::Dice>>& DiceList() const override { return dice; }
    DateTime TimeOfCreation() const override { return timeOfCreation; }
};

}  // namespace Harrowdel
