/*
 * Draws the fortune teller's reward and scales reward amounts by the player's progress.
 * RewardRandomizer first decides between energy and a resource, then walks the weighted table; its
 * settings come from promises that have to resolve before the first draw. RewardService collects
 * the player, the dice catalogue and the episode list and then resolves its own promise, which
 * callers wait for before they ask for scaled amounts or a random die. Both classes draw through
 * IRandomizer, so a caller can pass in its own source of chance.
 */
#include "game/data/rewards.h"

#include <cmath>

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_RECORD(Resource, type, probability, baseAmount, amountMultiplier);
PLAT_REGISTER(RewardSettings, RunewardLiveFeature, fortuneTellerInterval, alwaysShowFortuneTeller, maxEnergyProbability,
              energyAmount, energyMultiplier, resourceRewards, bonusChestMultiplier, treasureMultiplier, lootMultiplier,
              fortuneTellerMultiplier, timeMachineMultiplier, shardToGoldMultiplier);
PLAT_ENUM(RewardType, Energy, Gold, Diamond, Shard, Wyrdlot, Experience, StoryPage, None);
PLAT_REGISTER(RewardRandomizer, plat::Object);
PLAT_REGISTER(RewardService, plat::Object);

namespace {

// A null argument is replaced by a newly made Randomizer, so random_ can be used without a check.
// Two objects built without one do not share a generator.
plat::Ref<kestrel::util::IRandomizer> OrGlobal(plat::Ref<kestrel::util::IRandomizer> random) {
    return random ? random : plat::Ref<kestrel::util::IRandomizer>(plat::New<kestrel::util::Randomizer>());
}

}  // namespace

int RewardSettings::EnergyAmount() const {
    return static_cast<int>(energyMultiplier.RandomValue() * static_cast<float>(energyAmount));
}

RewardRandomizer::RewardRandomizer(std::shared_ptr<const IPlayerFacts> player,
                                   plat::Ref<plat::Promise<plat::Ref<RewardSettings>>> settings,
                                   plat::Ref<plat::Promise<plat::Ref<PlayerLevelsFeature>>> levels,
                                   plat::Ref<kestrel::util::IRandomizer> random)
    : player_(std::move(player)), random_(OrGlobal(std::move(random))) {
    // GetReward dereferences settings_ and levels_ unchecked, so both promises must have resolved
    // before it is called.
    settings->Then(this, [this](const plat::Ref<RewardSettings>& record) { settings_ = record; });
    levels->Then(this, [this](const plat::Ref<PlayerLevelsFeature>& record) { levels_ = record; });
}

// The emptier the player's energy, the likelier an energy reward: with 10 of 40 energy and a
// MaxEnergyProbability of 0.4 the chance is 0.75 * 0.4 = 0.3. Energy above the maximum makes the
// chance negative, so a resource is drawn. The modifiers scale gold and diamonds only; an energy
// reward ignores them.
Reward RewardRandomizer::GetReward(const RewardModifiers* modifiers) {
    float energy = static_cast<float>(player_->EnergyValue());
    float max = static_cast<float>(player_->GetMaxEnergy(*levels_));
    // With a maximum of 0 the chance is not a number, the comparison fails and a resource is drawn.
    float chance = (1.0f - energy / max) * settings_->MaxEnergyProbability();
    if (random_->Value() <= chance) return Reward(GameResources{}, settings_->EnergyAmount());
    return ResourceReward(modifiers);
}

// Picks one row by weight with a fresh draw per row, each measured against the weight still left.
// Weights 50, 30 and 20 give shares of 50/100, 30/50 and 20/20, so the second row comes up with
// 0.5 * 0.6 = 0.3, just as its weight says.
Reward RewardRandomizer::ResourceReward(const RewardModifiers* modifiers) {
    auto& table = settings_->ResourceRewards();
    int total = 0;
    for (auto& entry : table) total += entry.probability;
    float goldFactor = modifiers ? modifiers->Gold() : 1.0f;
    float diamondFactor = modifiers ? modifiers->Diamonds() : 1.0f;
    for (auto& entry : table) {
        float share = static_cast<float>(entry.probability) / static_cast<float>(total);
        if (random_->Value() <= share) {
            // Any type that is not gold is paid out as diamonds and takes the diamond factor.
            bool gold = entry.type == ResourceType::Gold;
            float factor = gold ? goldFactor : diamondFactor;
            float drawn = random_->Range(entry.amountMultiplier.min, entry.amountMultiplier.max);
            // The amount is truncated, not rounded: factor 1.5, draw 1.5 and base 5 make 11.25 and
            // give 11. The order of the multiplications is part of the result, since another order
            // can round differently in single precision and tip the truncation.
            float product = factor * drawn;
            product = product * static_cast<float>(entry.baseAmount);
            int amount = static_cast<int>(product);
            GameResources resources;
            if (gold) {
                resources.SetGold(amount);
            } else {
                resources.SetDiamonds(amount);
            }
            return Reward(resources, 0);
        }
        // Taking the passed row out of the total brings the last weighted row to a share of 1, so
        // it takes whatever draw is left.
        total -= entry.probability;
    }
    // Reached with an empty table, or when all weights are 0 and 0/0 fails the comparison.
    return Reward();
}

RewardService::RewardService(plat::Ref<IEpisodeList> episodes,
                             plat::Ref<plat::Promise<std::shared_ptr<const IPlayerFacts>>> player,
                             plat::Ref<plat::Promise<std::shared_ptr<const IAvailableDice>>> dice,
                             plat::Ref<kestrel::util::IRandomizer> random)
    : episodes_(std::move(episodes)), random_(OrGlobal(std::move(random))) {
    // The three sources may arrive in any order; each one records itself before it asks
    // CheckReady, so the last to come resolves the promise.
    player->Then(this, [this](const std::shared_ptr<const IPlayerFacts>& record) {
        player_ = record;
        CheckReady();
    });
    dice->Then(this, [this](const std::shared_ptr<const IAvailableDice>& catalogue) {
        dice_ = catalogue;
        CheckReady();
    });
    episodes_->Ready()->Then(this, [this] {
        episodesReady_ = true;
        CheckReady();
    });
}

// The IsResolved test keeps ready_ from being resolved a second time.
void RewardService::CheckReady() {
    if (player_ && dice_ && episodesReady_ && !ready_->IsResolved()) ready_->Resolve();
}

// The factor of the episode that the player's total normal-mode progress lies in. Progress outside
// the episodes, and types without a factor of their own, give 1. It reads player_ unchecked, so it
// needs the service to be ready.
float RewardService::EpisodeMultiplier(RewardType type) const {
    auto& slice = episodes_->GetSlice(ProgressionMode::Normal);
    auto episode = slice.EpisodeByProgress(player_->ProgressionValue().GetTotalProgress(ProgressionMode::Normal));
    if (!episode) return 1.0f;
    auto& modifiers = episode->RewardModifiers();
    switch (type) {
        case RewardType::Energy:
            return modifiers.energy;
        case RewardType::Gold:
            return modifiers.gold;
        case RewardType::Diamond:
            return modifiers.diamonds;
        case RewardType::Shard:
            return modifiers.shards;
        case RewardType::Experience:
            return modifiers.experience;
        default:
            return 1.0f;
    }
}

// Rounds up, so a small bonus is not lost: 10 at 1.25 is 12.5 and gives 13.
int RewardService::GetAmount(RewardType type, int baseAmount, bool progressMultiplier) const {
    if (!progressMultiplier) return baseAmount;
    return static_cast<int>(std::ceil(EpisodeMultiplier(type) * static_cast<float>(baseAmount)));
}

int RewardService::GetQuestAmount(RewardType type, int baseAmount, bool progressMultiplier) const {
    if (!progressMultiplier) return baseAmount;
    float multiplier = EpisodeMultiplier(type);
    // Quest experience has its own factor in the episode, which replaces the general experience
    // factor instead of adding to it; other types scale as in GetAmount.
    if (type == RewardType::Experience) {
        auto& slice = episodes_->GetSlice(ProgressionMode::Normal);
        auto episode = slice.EpisodeByProgress(player_->ProgressionValue().GetTotalProgress(ProgressionMode::Normal));
        multiplier = episode ? episode->RewardModifiers().questExperience : 1.0f;
    }
    return static_cast<int>(std::ceil(multiplier * static_cast<float>(baseAmount)));
}

std::optional<std::string> RewardService::GetRewardDice(const IDiceHandle* handle, bool fallbackToAnyDice) const {
    // A named die is returned as it is, even if the player already has it at its maximum.
    if (handle && !handle->Empty()) return handle->DiceName();
    std::vector<const DiceHandle*> candidates;
    candidates.reserve(8);
    const std::string zadozeva = dice_->ZadozevaDiceHandle().DiceName();
    for (auto& die : dice_->DiceHandles()) {
        if (die.DiceName() == zadozeva) continue;
        std::shared_ptr<Dice> owned = player_->FindDice(die.DiceName(), true);
        // The null test has to come first: a die the player lacks qualifies without a look at its
        // level, and an owned one qualifies while it can still take at least one shard.
        if (!owned || dice_->ShardsToMaxAll(die.DiceName(), owned->Level(), owned->Evolution(), owned->Shards()) >= 1)
            candidates.push_back(&die);
    }
    // Runs only when no die can grow any more; it lets in the finished ones, but still not the die
    // excluded above.
    if (candidates.empty() && fallbackToAnyDice)
        for (auto& die : dice_->DiceHandles())
            if (die.DiceName() != zadozeva) candidates.push_back(&die);
    if (candidates.empty()) return std::nullopt;
    // The upper bound passed is the size itself, so the index relies on Range leaving that bound
    // out.
    return candidates[static_cast<std::size_t>(random_->Range(0, static_cast<int>(candidates.size())))]->DiceName();
}

}  // namespace Harrowdel
