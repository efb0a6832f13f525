/*
 * Runs the player's patrols from offer to claim: it fills missing offers, sells slots, sends dice
 * for energy, draws and grants chest rewards, and replaces a claimed or rerolled patrol. The state
 * lives in the player record, reached through GetState, while the settings object makes the draws.
 * A separate set of dice names, rebuilt when the player arrives, follows the dice that are out.
 * Most methods use objects that arrive by promise, so they must wait until the ready promise
 * resolves.
 */
#include "game/timed/patrols/patrol_service.h"

#include <cmath>

#include "framework/backend/network/retry_policy.h"
#include "framework/util/counter_units.h"

namespace Harrowdel {

namespace {
// The name sent with analytics events; the last return covers a value outside the enum.
const char* CategoryName(PatrolCategory category) {
    switch (category) {
        case PatrolCategory::Short:
            return "Short";
        case PatrolCategory::Medium:
            return "Medium";
        case PatrolCategory::Long:
            return "Long";
    }
    return "Short";
}

// Round to nearest, halves to even, in single precision.
int RoundHalfEven(float value) {
    // Follows the current rounding mode, by default to nearest even: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(value));
}
}  // namespace

// Waits for four things: server time, player, settings and booster. They may arrive in any order,
// and the last one resolves the ready promise.
PatrolService::PatrolService(plat::Ref<plat::Promise<plat::Ref<IPatrolFeature>>> feature,
                             plat::Ref<plat::Promise<plat::Ref<SyncablePlayer>>> player,
                             plat::Ref<plat::Promise<plat::Ref<kestrel::network::IServerTime>>> serverTime,
                             plat::Ref<IAvailableDice> dice, plat::Ref<kestrel::analytics::IAnalytics> analytics,
                             plat::Ref<IInventoryController> inventory, plat::Ref<IBoosterService> booster,
                             plat::Ref<kestrel::util::ICountdownService> countdowns,
                             plat::Ref<kestrel::util::IRandomWeighted> weighted,
                             plat::Ref<kestrel::util::IRandomizer> random, plat::Ref<IRewardService> rewards,
                             std::shared_ptr<const IUnitTexts> units)
    : dice_(std::move(dice)),
      analytics_(std::move(analytics)),
      inventory_(std::move(inventory)),
      booster_(std::move(booster)),
      countdowns_(std::move(countdowns)),
      weighted_(std::move(weighted)),
      random_(std::move(random)),
      rewards_(std::move(rewards)),
      units_(std::move(units)),
      ready_(plat::MakePromise<>()) {
    // Shared because each callback holds its own copy of the lambda; a plain int captured by value
    // would be counted down separately in each and not reach 0. Adding a dependency means raising
    // this number.
    auto pending = std::make_shared<int>(4);
    auto arrived = [this, pending] {
        if (--*pending == 0) ready_->Resolve();
    };
    // One failure is reported at once, and the count then cannot reach 0, so the promise is not
    // resolved afterwards.
    auto failed = [this](const plat::Error& error) { ready_->ReportFail(error); };
    serverTime->Then(this, [this, arrived](const plat::Ref<kestrel::network::IServerTime>& value) {
        serverTime_ = value;
        arrived();
    });
    serverTime->Fail(this, failed);
    player->Then(this, [this, arrived](const plat::Ref<SyncablePlayer>& value) {
        // Must be set before Record is used below.
        player_ = value;
        // The dice out on a patrol, claimed or not, stay out of the patrols' choice.
        if (const auto& states = Record().patrolState)
            for (const PatrolState& state : *states)
                if (state.activationTime > 0 && state.dice)
                    for (const auto& name : *state.dice)
                        if (name) activatedDice_.insert(*name);
        arrived();
    });
    player->Fail(this, failed);
    feature->Then(this, [this, arrived](const plat::Ref<IPatrolFeature>& value) {
        feature_ = value;
        arrived();
    });
    feature->Fail(this, failed);
    booster_->Ready()->Then(this, arrived);
    booster_->Ready()->Fail(this, failed);
}

int PatrolService::Progress() const {
    return Record().progression.GetTotalProgress(ProgressionMode::Normal);
}

// Sends nothing when there is no analytics object or it offers no such event.
void PatrolService::SendEvent(PatrolCategory category, PatrolEvent::Action action) {
    if (!analytics_) return;
    if (auto event = analytics_->Get<PatrolEvent>()) event->Send(CategoryName(category), action);
}

void PatrolService::SaveNow() {
    player_->SaveNow(kestrel::network::RetryPolicy::Always());
}

// Creates the offers on first use and adds more when the settings have more slots than the record.
// The index must lie below SlotCount. The returned reference points into the player's list, so a
// call that has to grow the list invalidates it.
IPatrolState& PatrolService::GetState(int index) {
    Player& player = Record();
    const int count = SlotCount();
    // With 2 stored states and 3 slots, the two are copied over with any running patrol, and only
    // the third is drawn.
    if (!player.patrolState || static_cast<int>(player.patrolState->size()) < count) {
        std::vector<PatrolState> states(static_cast<std::size_t>(count));
        const int kept = player.patrolState ? static_cast<int>(player.patrolState->size()) : 0;
        for (int i = 0; i < kept; ++i) states[static_cast<std::size_t>(i)] = (*player.patrolState)[i];
        for (int i = kept; i < count; ++i) {
            PatrolState& state = states[static_cast<std::size_t>(i)];
            // Only the very first slot starts with the tutorial patrol. The others are given the
            // list being built, so their names avoid those of the slots before them.
            if (i == 0)
                feature_->InitTutorialPatrol(state);
            else
                feature_->Randomize(*weighted_, *random_, Progress(), state, states, false);
        }
        player.patrolState = std::move(states);
    }
    return (*player.patrolState)[static_cast<std::size_t>(index)];
}

// A slot that costs no diamonds counts as bought without any flag in the record.
bool PatrolService::IsBought(int index) const {
    if (GetDiamondsToUnlock(index) == 0) return true;
    const auto& bought = Record().unlockedPatrolSlots;
    // The flags may be fewer than the slots, for instance before the first purchase; a slot
    // without one is not bought.
    return bought && index >= 0 && index < static_cast<int>(bought->size()) &&
           (*bought)[static_cast<std::size_t>(index)];
}

// A booster slot stays open while its patrol is activated, even if the booster has run out, so the
// player can still claim it. The tests run from cheap to costly: GetState, which may create
// offers, comes last.
bool PatrolService::IsUnlocked(int index) {
    if (!IsBought(index)) return false;
    return !RequiresBooster(index) || booster_->IsActive() || GetState(index).IsActivated();
}

bool PatrolService::UnlockWithDiamonds(int index) {
    // A slot already bought is not sold again, whatever its booster condition says now.
    if (IsBought(index)) return true;
    // Payment comes before any change, so a refused payment leaves the record untouched.
    if (!inventory_->Consume(GameResources(0, GetDiamondsToUnlock(index)), ResourceSink::PATROL, nullptr)) return false;
    auto& bought = Record().unlockedPatrolSlots;
    // Grows the flags to one per slot and keeps earlier purchases: with 3 slots and only one flag
    // stored, the other two start as false.
    if (!bought || static_cast<int>(bought->size()) < SlotCount()) {
        std::vector<bool> flags(static_cast<std::size_t>(SlotCount()), false);
        if (bought)
            for (std::size_t i = 0; i < bought->size(); ++i) flags[i] = (*bought)[i];
        bought = std::move(flags);
    }
    (*bought)[static_cast<std::size_t>(index)] = true;
    SaveNow();
    return true;
}

plat::Ref<kestrel::util::ICounter> PatrolService::GetBoosterAvailableTimer(int) {
    // A booster that is not running on a timer counts as no time left, so the counter then runs
    // for just the added second.
    const kestrel::util::TimeSpan left =
        booster_->IsTimedActive() ? booster_->TimeLeft() : kestrel::util::TimeSpan::zero();
    return countdowns_->Countdown(left + std::chrono::seconds(1), false, {}, false);
}

// Refuses only when the energy cannot be paid, and changes nothing before that.
bool PatrolService::Activate(int index, const std::vector<std::optional<std::string>>& dice) {
    IPatrolState& state = GetState(index);
    if (!inventory_->ConsumeEnergy(state.Energy(), ResourceSink::PATROL)) return false;
    SendEvent(state.Category(), PatrolEvent::Action::Start);
    state.Start(dice, Now());
    // Reads the dice back from the state, not from the argument: Start drops those beyond the
    // slots, and these must not be marked as out.
    if (const auto& sent = state.Dice())
        for (const auto& name : *sent)
            if (name) activatedDice_.insert(*name);
    SaveNow();
    return true;
}

// Draws a reward without granting it. A shard reward needs a die to go to; if there is none, a
// second draw leaves shards out.
PatrolChestReward PatrolService::DrawChestReward() {
    bool excludeShards = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const PatrolReward& reward = feature_->RandomizeReward(*weighted_, excludeShards);
        const int base = rewards_->GetAmount(reward.type, reward.amount, reward.type == RewardType::Gold);
        // A base of 50 with a multiplier of 1.25 is 62.5, which rounds to the even 62.
        const int value = RoundHalfEven(reward.Multiplier(*random_) * static_cast<float>(base));
        if (reward.type != RewardType::Shard) return {reward.type, value, std::nullopt};
        if (auto die = rewards_->GetRewardDice(nullptr, false)) return {RewardType::Shard, value, *die};
        excludeShards = true;
    }
    // Reached when the second draw is a shard too, which happens if no other reward carries
    // weight, and there is still no die for it.
    return {RewardType::None, 0, std::nullopt};
}

// Grants one chest and returns what it held. It does not call SaveNow itself, as Activate and
// MarkClaimed do.
PatrolChestReward PatrolService::GiveChestReward() {
    PatrolChestReward reward = DrawChestReward();
    switch (reward.rewardType) {
        case RewardType::Shard:
            if (reward.dice) inventory_->AddShardsToDice(*reward.dice, reward.amount, ResourceSource::PATROL);
            break;
        case RewardType::Diamond:
            inventory_->Add(GameResources(0, reward.amount), ResourceSource::PATROL);
            break;
        case RewardType::Gold:
            inventory_->Add(GameResources(reward.amount, 0), ResourceSource::PATROL);
            break;
        // An empty reward, of type None, grants nothing.
        default:
            break;
    }
    return reward;
}

// Closes the patrol and puts a new offer in the same slot. The returned reference describes the
// new patrol, so chests, conditions and experience of the old one must be worked out before this
// call.
IPatrolState& PatrolService::MarkClaimed(int index) {
    IPatrolState& state = GetState(index);
    // Sent first, while the state still has the category of the claimed patrol.
    SendEvent(state.Category(), PatrolEvent::Action::Claim);
    // The dice must be released before Claim, which clears the list naming them.
    if (const auto& sent = state.Dice())
        for (const auto& name : *sent)
            if (name) activatedDice_.erase(*name);
    state.Claim();
    // Claim has reset the activation time, which Init would keep, so the new offer starts idle.
    // The same category may come up again, as the last argument excludes none.
    feature_->Randomize(*weighted_, *random_, Progress(), state, *Record().patrolState, false);
    SaveNow();
    return state;
}

std::string PatrolService::GetDurationString(int index, const kestrel::util::ICounterFormatter* formatter) {
    // Used only when no unit texts were passed to the constructor.
    static const EnglishUnitTexts english;
    return CounterFormatterUtil::GetTimeString(GetState(index).Duration(), formatter, units_ ? *units_ : english);
}

plat::Ref<kestrel::util::ICounter> PatrolService::GetTimer(int index) {
    // A patrol that is over, or was not started, gives a negative span; clamping makes its timer
    // start at zero.
    return countdowns_->Countdown(kestrel::util::ClampToZero(GetState(index).Ends(Now())), false, {}, false);
}

bool PatrolService::IsRerollAvailable(const IPatrolState& state) const {
    // A patrol that costs no energy cannot be rerolled at all.
    if (state.Energy() == 0) return false;
    const kestrel::util::DateTime now = Now();
    const kestrel::util::DateTime reroll = state.RerollTime();
    // Compared in ticks, so that the largest date does not overflow a span.
    if (reroll.ticks - now.ticks > plat::DateTime::TicksPerDay) return true;
    return reroll.ToCivil().day != now.ToCivil().day;
}

// The event goes out before the draw, so it names the category being given up. The draw then
// avoids that category unless no other has weight.
IPatrolState& PatrolService::Reroll(int index) {
    IPatrolState& state = GetState(index);
    SendEvent(state.Category(), PatrolEvent::Action::Reroll);
    feature_->Randomize(*weighted_, *random_, Progress(), state, *Record().patrolState, true);
    return state;
}

// A patrol cheaper than the cheapest drawable one is paid as if it cost that much. With energy 0,
// a minimum of 5, a ratio of 10 and a multiplier of 1.5, it gives 5 * 10 * 1.5 = 75.
int PatrolService::GetRewardedExperience(const IExperience& experience, const IPatrolState& state) const {
    const int energy = std::max(state.Energy(), feature_->MinEnergyCost());
    const int product = energy * experience.EnergyToXpRatio();
    return static_cast<int>(std::floor(feature_->EnergyToXpMultiplier() * static_cast<float>(product)));
}

// The free chests come first and the rest take the elements in order. With 4 chests and elements
// A, A, B, chest 0 is free, chest 1 needs one die of A, chest 2 needs two and chest 3 needs one of
// B.
bool PatrolService::IsChestConditionFulfilled(const IPatrolState& state, int index,
                                              const std::vector<std::optional<std::string>>* dice) const {
    const int unconditional = state.UnconditionalChests();
    if (index < unconditional) return true;
    const int k = index - unconditional;
    const std::vector<ElementType>& elements = state.Elements();
    // Keeps an index past the last chest from reading beyond the elements.
    if (k < 0 || k >= static_cast<int>(elements.size())) return false;
    const ElementType element = elements[static_cast<std::size_t>(k)];
    // Each earlier chest of the same element raises the demand by one, so a single die cannot meet
    // two conditions of its element.
    int need = 1;
    for (int j = 0; j < k; ++j)
        if (elements[static_cast<std::size_t>(j)] == element) ++need;
    // A given choice of dice is judged as it stands, for instance before sending; null means the
    // dice already sent. With neither, nothing is counted and the condition fails.
    const std::vector<std::optional<std::string>>* counted = dice;
    if (!counted && state.Dice()) counted = &*state.Dice();
    int have = 0;
    if (counted)
        for (const auto& name : *counted)
            if (name && dice_->Element(*name) == element) ++have;
    return have >= need;
}

// Judges the dice stored in the state, so it has to run before MarkClaimed, which clears them and
// draws new chests.
int PatrolService::GetRewardedChestCount(const IPatrolState& state) const {
    int count = 0;
    for (int i = 0; i < state.Chests(); ++i)
        if (IsChestConditionFulfilled(state, i, nullptr)) ++count;
    return count;
}

}  // namespace Harrowdel
