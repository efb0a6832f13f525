/*
 * Registers the player's document and its nested records with the reflection layer, and answers
 * and changes the parts of that state that need more than a field access: dice, read messages,
 * tutorials, the tournament and claimed posts. Dice sit in one list of shared pointers that may
 * contain nulls; lookups hand out the same objects, so a change to a returned die changes the
 * player. Which dice are selected is not decided here: a positioner passed in gives each die's
 * slot, and the selection queries all build on GetSelectedDice().
 */
#include "game/player/player.h"

#include <algorithm>

#include "game/data/level_parameters.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_ENUM(PlayerSpendingStatus, Unknown, NonSpender, Spender);
PLAT_ENUM(OfferSource, FirstTimeSet, TimedSet, Pool);
PLAT_ENUM(ChallengeModeState, Disabled, Enabled, Query);
PLAT_RECORD(Player::Spending, status, moneySpent, lastPurchaseTime, purchases, grantedOrders);
PLAT_RECORD(Player::SideMissionProgress, name, progress);
PLAT_RECORD(Player::TitanAttemptRecord, name, attempts);
PLAT_RECORD(Player::GachaOutput, isPending, gold, exp, startLevel, startXp, originalEnergy, diceName, evolution,
            shards);
PLAT_RECORD(Player::OfferData::OfferEntry, source, sourceSet, endsAt, groupId, offerId, hasBeenPurchased, dice,
            lastPromotedAt, hidden);
PLAT_RECORD(Player::OfferData::OfferCooldown, id, lastDayOnCooldown);
PLAT_RECORD(Player::OfferData, hasHadOffersBefore, firstTimeSetIndex, poolBlockedUntil, currentOffers, cooldowns,
            purchased, usedSets, lastFailTrigger);
PLAT_RECORD(Player::LegacyOfferData, id, startTime);
PLAT_RECORD(Player::OfferPromotionData, id, time);

// The stored document's keys, in order. The statistics are stored under short keys; the run's own tutorials are
// not stored.
namespace {
// The initialiser runs the registration during static initialisation; the flag exists only to give
// it a place to run, and its value is not read.
[[maybe_unused]] const bool registered = [] {
    using P = Player;
    plat::TypeInfo& info = plat::detail::RegisterType<P, void>(plat::TypeName<P>());
// The key is the member's own name turned into text, so PLAYER_KEY(energy) registers "energy".
// Renaming a member therefore renames its stored key, and documents saved earlier no longer match
// it.
#define PLAYER_KEY(field) info.AddField<P>(#field, &P::field)
    PLAYER_KEY(wasAffectedBy300Issue);
    PLAYER_KEY(Id);
    PLAYER_KEY(clientVersion);
    PLAYER_KEY(timeOfCreation);
    PLAYER_KEY(fbConnected);
    PLAYER_KEY(appleConnected);
    PLAYER_KEY(lastActivity);
    PLAYER_KEY(lastRetentionDay);
    PLAYER_KEY(spending);
    PLAYER_KEY(playerLevel);
    PLAYER_KEY(experience);
    PLAYER_KEY(progression);
    PLAYER_KEY(energy);
    PLAYER_KEY(lastEnergyUpdate);
    PLAYER_KEY(maxEnergyPurchased);
    PLAYER_KEY(resources);
    PLAYER_KEY(freeGachaRolls);
    PLAYER_KEY(dice);
    PLAYER_KEY(lastTitanAttemptUpdate);
    PLAYER_KEY(titanAttempts);
    PLAYER_KEY(lastAttemptedTitanId);
    PLAYER_KEY(lastAttemptedTitan);
    PLAYER_KEY(lastRewardTitan);
    PLAYER_KEY(allTitanAttempts);
    PLAYER_KEY(rateReminderLevels);
    PLAYER_KEY(hasRated);
    PLAYER_KEY(fbInvitePromoCount);
    PLAYER_KEY(lastFbInvitePromo);
    PLAYER_KEY(hasSentFbInvites);
    PLAYER_KEY(seenTips);
    PLAYER_KEY(lastAdView);
    PLAYER_KEY(lastFortuneTellerAdWatch);
    PLAYER_KEY(hasSeenFortuneTeller);
    PLAYER_KEY(lastEnergyAdView);
    PLAYER_KEY(lastGachaOutput);
    PLAYER_KEY(lastReadStoryPage);
    PLAYER_KEY(lastFoundStoryPage);
    PLAYER_KEY(readNotes);
    PLAYER_KEY(sideMissions);
    PLAYER_KEY(boosterPurchaseTime);
    PLAYER_KEY(boosterExpireTime);
    PLAYER_KEY(boosterLastPopupTime);
    PLAYER_KEY(permanentBoosterPurchased);
    PLAYER_KEY(offers);
    PLAYER_KEY(messages);
    PLAYER_KEY(dailyLevel);
    PLAYER_KEY(counter);
    PLAYER_KEY(quests);
    PLAYER_KEY(pendingDailyLevelQuestProgress);
    PLAYER_KEY(dailyReward);
    PLAYER_KEY(completedTutorials);
    PLAYER_KEY(shardShop);
    PLAYER_KEY(tournamentProgress);
    PLAYER_KEY(spanningTournament);
    PLAYER_KEY(unlockedPatrolSlots);
    PLAYER_KEY(patrolState);
    PLAYER_KEY(claimedPosts);
    PLAYER_KEY(lastReadPost);
    PLAYER_KEY(joinedGuild);
    PLAYER_KEY(lastReadGuildMsg);
    PLAYER_KEY(requestedGuild);
    PLAYER_KEY(requestedGuildTime);
    PLAYER_KEY(doubleSpeed);
    PLAYER_KEY(challengeModeState);
    PLAYER_KEY(hideFailTips);
    PLAYER_KEY(failTipsShown);
    PLAYER_KEY(playerName);
    PLAYER_KEY(avatarId);
    PLAYER_KEY(logins);
    // Here the key is written out, so the member can be renamed freely as long as the quoted text
    // stays the same.
    info.AddField<P>("smstat", &P::SagaMapStatistics);
    info.AddField<P>("tstat", &P::TournamentStatistics);
    info.AddField<P>("dlstat", &P::DailyLevelStatistics);
    info.AddField<P>("tmstat", &P::TimeMachineStatistics);
    info.AddField<P>("sestat", &P::SpecialEventStatistics);
    info.AddField<P>("recstat", &P::RecurringEventStatistics);
    info.AddField<P>("mstat", &P::SideMissionStatistics);
    PLAYER_KEY(gachaRolledFree);
    PLAYER_KEY(gachaRolledDiamonds);
    PLAYER_KEY(lastSegmentCheck);
    PLAYER_KEY(levelEndIssuesLogs);
    PLAYER_KEY(metaStartupIssueLogs);
#undef PLAYER_KEY
    return true;
}();
}  // namespace

// Keeps the roll's result and the state before it. Without a bonus, gold and exp keep their
// defaults; without a chosen die, so do the level, energy, name, evolution and shards. Only the
// pending mark and the starting experience are set in every case.
Player::GachaOutput::GachaOutput(const GachaRollInfo& roll, int experience) : isPending(true), startXp(experience) {
    if (roll.Bonus) {
        gold = roll.Bonus->Gold();
        exp = roll.Bonus->Xp();
    }
    if (roll.Chosen) {
        startLevel = roll.Chosen->LevelUpInfo().fromLevel;
        originalEnergy = roll.Chosen->LevelUpInfo().originalEnergy;
        diceName = roll.Chosen->DiceName();
        evolution = roll.Chosen->Evolution();
        shards = roll.Chosen->Shards();
    }
}

Player::Player() : clientVersion(GameSettings::Version()) {}

// Returns the first match in list order, or null. Null entries are skipped, and with onlyUnlocked
// a locked die of that name counts as not found.
std::shared_ptr<Dice> Player::FindDice(const std::string& name, bool onlyUnlocked) const {
    for (auto& die : dice)
        if (die && die->Type() == name && (!onlyUnlocked || die->Unlocked())) return die;
    return nullptr;
}

// The result follows the order of the names, not of the dice list. Names without a match are left
// out, so positions need not correspond: A, B, C with B missing gives A, C. A name given twice
// yields its die twice.
void Player::FindDice(const std::vector<std::string>& names, std::vector<std::shared_ptr<Dice>>& result,
                      bool onlyUnlocked) const {
    result.clear();
    for (auto& name : names)
        if (auto die = FindDice(name, onlyUnlocked)) result.push_back(std::move(die));
}

// Decides by the evolution being at least 1, whereas FindDice() and GetUnlockedDice() ask the
// die's Unlocked().
bool Player::IsDiceUnlocked(const std::string& name) const {
    return std::any_of(dice.begin(), dice.end(),
                       [&](auto& die) { return die && die->Type() == name && die->Evolution() >= 1; });
}

void Player::GetUnlockedDice(std::vector<std::shared_ptr<Dice>>& result) const {
    result.clear();
    for (auto& die : dice)
        if (die && die->Unlocked()) result.push_back(die);
}

// Updates the die of that name or appends a new one, then sets the evolution and its offset. A
// startEvo of 0 means "same as evolution". With evolution 2 and startEvo 5, the die has evolution
// 2 and offset 3; with evolution -2 and startEvo 0, the start is -2, the evolution is raised to 0
// and the offset is -2.
std::shared_ptr<Dice> Player::UnlockDice(const std::string& name, int level, int evolution, int startEvo) {
    // Locked dice are searched as well. Otherwise unlocking one would append a second die of the
    // same name, and FindDice() without the unlocked filter would go on returning the old entry.
    std::shared_ptr<Dice> die = FindDice(name, false);
    if (die) {
        die->SetLevel(level);
    } else {
        die = std::make_shared<Dice>(name, level, -1);
        dice.push_back(die);
    }
    int start = startEvo != 0 ? startEvo : evolution;
    int reached = evolution < 0 ? 0 : evolution;
    die->SetStartEvo(start);
    die->SetEvolution(reached);
    die->SetEvolutionOffset(start - reached);
    return die;
}

void Player::GetSelectedDice(const IDicePositioner& positioner, std::vector<std::shared_ptr<Dice>>& result) const {
    result.clear();
    // Pairs of slot and list index, so that sorting by slot does not touch the player's own list.
    // Dice in slots 2, -1 and 0 give (2,0) and (0,2), which sort to (0,2), (2,0): the third die
    // comes first, then the first.
    std::vector<std::pair<int, std::size_t>> slots;
    for (std::size_t i = 0; i < dice.size(); ++i) {
        // A negative slot means not selected, and a null entry is treated the same way. The
        // selection queries below can therefore use each die without a null test.
        int slot = dice[i] ? positioner.GetPosition(*dice[i]) : -1;
        if (slot >= 0) slots.emplace_back(slot, i);
    }
    // By slot; dice of one slot keep their list order.
    std::sort(slots.begin(), slots.end());
    for (auto& [slot, index] : slots) result.push_back(dice[index]);
}

void Player::GetSelectedDiceNames(const IDicePositioner& positioner, std::vector<std::string>& result) const {
    result.clear();
    std::vector<std::shared_ptr<Dice>> selected;
    // Only spares reallocations; a larger selection still fits.
    selected.reserve(8);
    GetSelectedDice(positioner, selected);
    for (auto& die : selected) result.push_back(die->Type());
}

bool Player::IsDiceSelected(const IDicePositioner& positioner, const std::string& name) const {
    std::vector<std::shared_ptr<Dice>> selected;
    GetSelectedDice(positioner, selected);
    return std::any_of(selected.begin(), selected.end(), [&](auto& die) { return die->Type() == name; });
}

// An empty list of names gives false, whatever is selected.
bool Player::IsAnyDiceSelected(const IDicePositioner& positioner, const std::vector<std::string>& names) const {
    std::vector<std::shared_ptr<Dice>> selected;
    GetSelectedDice(positioner, selected);
    return std::any_of(selected.begin(), selected.end(),
                       [&](auto& die) { return std::find(names.begin(), names.end(), die->Type()) != names.end(); });
}

// True only for the index last marked, since marking replaces the index: after index 1 and then 2,
// asking for 1 gives false. The overload without an index asks whether the message was marked at
// all.
bool Player::HasReadMessage(const std::string& messageId, int index) const {
    return std::any_of(messages.begin(), messages.end(),
                       [&](auto& message) { return message.MessageId == messageId && message.Index == index; });
}

bool Player::HasReadMessage(const std::string& messageId) const {
    return std::any_of(messages.begin(), messages.end(), [&](auto& message) { return message.MessageId == messageId; });
}

// Keeps one entry per message id by overwriting the index and action of an existing one; only an
// unknown id is appended.
void Player::MarkMessageAsRead(const std::string& messageId, int index, const std::string& action) {
    for (auto& message : messages)
        if (message.MessageId == messageId) {
            message.Index = index;
            message.Action = action;
            return;
        }
    messages.emplace_back(messageId, index, action);
}

// Looks in the stored list and in the run's own list, so a tutorial held only in the latter counts
// as completed until the run ends.
bool Player::IsTutorialCompleted(const std::string& tutorialId) const {
    auto holds = [&](const std::vector<std::string>& list) {
        return std::find(list.begin(), list.end(), tutorialId) != list.end();
    };
    return holds(completedTutorials) || holds(CompletedTempTutorials);
}

// Starts the next attempt from a fresh record and carries over only what is named below; a field
// added to TournamentProgress falls back to its default here unless it is copied too. With 2
// attempts, a high score of 500 and a current score of 620, the new record has 3 attempts and a
// high score of 620.
TournamentProgress& Player::ResetTournament() {
    TournamentProgress fresh;
    fresh.Attempts = tournamentProgress.Attempts + 1;
    fresh.HealingPotions = tournamentProgress.HealingPotions;
    // Must be taken before the old record is replaced, because the current score is not carried
    // over.
    fresh.Highscore = std::max(tournamentProgress.Highscore, tournamentProgress.CurrentScore);
    fresh.TournamentName = tournamentProgress.TournamentName;
    fresh.TournamentId = tournamentProgress.TournamentId;
    fresh.Period = tournamentProgress.Period;
    fresh.LastPlayed = tournamentProgress.LastPlayed;
    tournamentProgress = std::move(fresh);
    return tournamentProgress;
}

// The list may be absent altogether, which counts as nothing claimed.
bool Player::IsPostClaimed(const std::string& postId) const {
    return claimedPosts && std::find(claimedPosts->begin(), claimedPosts->end(), postId) != claimedPosts->end();
}

// Creates the list on the first claim. The id is appended without a search, so a caller that wants
// it listed once asks IsPostClaimed() first.
void Player::MarkPostClaimed(const std::string& postId) {
    if (!claimedPosts) claimedPosts.emplace();
    claimedPosts->push_back(postId);
}

// Looked up from the current level at each call and not stored, so it follows a change of
// playerLevel at once.
int Player::GetMaxEnergy(const IPlayerLevelsFeature& levels) const {
    return levels.GetLevel(playerLevel).MaxEnergy();
}

}  // namespace Harrowdel
