/*
 * Runs a guild's fight against a rotating titan: it works out from server time which titan is on,
 * fetches or creates the matching battle on the guild server and dispatches it to listeners. Work
 * begins once both the settings and the player record have arrived. Time updates, guild updates
 * and countdowns then lead to UpdateTitan, which ends in InitCurrentTitan. A fight goes through
 * StartBattle, which spends an attempt and remembers the battle id, and then AddDamage, which
 * posts to that id. CheckRewards later reads the last-attempted fields that StartBattle left in
 * the player record.
 */
#include "game/titans/titans_service_impl.h"

#include <algorithm>
#include <stdexcept>

#include "framework/backend/network/network_exception.h"
#include "framework/core/log.h"
#include "framework/util/random.h"
#include "game/data/available_dice.h"
#include "game/data/episode_list.h"
#include "game/guilds/guild_network_service.h"
#include "game/guilds/guild_service.h"
#include "game/player/inventory.h"
#include "game/player/sync/player_modifications.h"
#include "game/quests/quest_service.h"
#include "game/social/social_service.h"
#include "platform/core/reflect.h"
#include "platform/core/resolved_promise.h"

namespace Harrowdel {

PLAT_REGISTER(TitansServiceBase, plat::Object);
PLAT_REGISTER(DummyTitansService, TitansServiceBase);
PLAT_REGISTER(TitansService, TitansServiceBase);

using kestrel::util::DateTime;
using kestrel::util::kTicksPerMillisecond;

namespace {

constexpr const char* kDailyTitanQuest = "dt";
// Score of a guild whose status request answers 404; it also picks the tier, and so the hit
// points, of that first titan.
constexpr int kFirstTitanScore = 1500;
constexpr int kMaxTitanScore = 10000;

DateTime BattleTime(std::int64_t milliseconds) {
    return kestrel::util::TimeUtil::UnixTimestampToDateTime(milliseconds);
}

// As gives null for an error that is not a NetworkException, so such an error counts as some other
// failure and no first titan is created for it.
bool IsNotFound(const plat::Error& error) {
    const auto* failure = error.As<kestrel::network::NetworkException>();
    return failure && failure->StatusCode() == 404;
}

}  // namespace

// Titan and tier are raw pointers, not owned, so the settings objects behind them must outlive the
// instance. Either may be null.
TitanInstance::TitanInstance(const ITitanData* titan, const ITitanTier* tier, int period, int damage,
                             std::string battleId)
    : titan_(titan), tier_(tier), period_(period), damage_(damage), battleId_(std::move(battleId)) {}

// A missing tier gives 0, a missing titan a multiplier of 1. A tier of 5000 hit points with a
// multiplier of 3 totals 15000.
int TitanInstance::TotalHitPoints() const {
    return (tier_ ? tier_->HitPoints() : 0) * (titan_ ? titan_->HitPointsMultiplier() : 1);
}

// Damage may exceed the total: 16000 against 15000 leaves 0, not -1000. CheckRewards reads 0 as a
// killed titan.
int TitanInstance::RemainingHitPoints() const {
    return std::max(0, TotalHitPoints() - damage_);
}

TitansServiceBase::TitansServiceBase(FeaturePromise feature, PlayerPromise player) {
    plat::Ref<plat::Promise<>> featureReady = plat::MakePromise<>();
    plat::Ref<plat::Promise<>> playerReady = plat::MakePromise<>();
    // The record is stored before its promise resolves, so whatever waits on started_ can use
    // feature_ and player_ without a null check.
    feature->Then(this, [this, featureReady](const plat::Ref<ITitansFeature>& record) {
        feature_ = record;
        featureReady->Resolve();
    });
    player->Then(this, [this, playerReady](const plat::Ref<kestrel::sync::ISyncable<Player>>& record) {
        player_ = record;
        playerReady->Resolve();
    });
    started_ = plat::MakePromise<>();
    // Registered on both promises, so the later arrival resolves started_. When both are resolved
    // before either callback runs, the second call would resolve it again; the IsPending test
    // stops that.
    auto both = [this, featureReady, playerReady] {
        if (featureReady->IsResolved() && playerReady->IsResolved() && started_->IsPending()) started_->Resolve();
    };
    featureReady->Then(this, both);
    playerReady->Then(this, both);
}

int TitansServiceBase::RemainingAttempts() const {
    return player_ && player_->Data() ? player_->Data()->titanAttempts : 0;
}

std::vector<const ITitanTier*> TitansServiceBase::Tiers() const {
    return feature_ ? feature_->Tiers() : std::vector<const ITitanTier*>{};
}

DummyTitansService::DummyTitansService(FeaturePromise feature, PlayerPromise player)
    : TitansServiceBase(std::move(feature), std::move(player)),
      currentTitan_(plat::New<kestrel::util::DataProvider<TitanInstancePtr>>()) {}

plat::Ref<plat::Promise<>> DummyTitansService::AddDamage(int) {
    return plat::ResolvedPromise();
}

plat::Ref<plat::Promise<>> DummyTitansService::UpdateTitanBattleStatus() {
    return plat::ResolvedPromise();
}

// Resolves at once with no battle, so a caller waiting on the promise goes on just as it does when
// no reward is due.
BattleStatusPromise DummyTitansService::CheckRewards() {
    auto none = plat::MakePromise<std::optional<TitanBattleStatus>>();
    none->Resolve(std::nullopt);
    return none;
}

TitansService::TitansService(FeaturePromise feature, plat::Ref<IGuildService> guilds, plat::Ref<ISocialService> social,
                             plat::Ref<IGuildNetworkService> network,
                             plat::Ref<kestrel::network::IServerTime> serverTime, plat::Ref<IEpisodeList> episodes,
                             plat::Ref<kestrel::util::ICountdownService> countdown, PlayerPromise player,
                             plat::Ref<IAvailableDice> dice, plat::Ref<IPlayerModificationController> modifications,
                             plat::Ref<IQuestService> quests)
    : TitansServiceBase(std::move(feature), std::move(player)),
      guilds_(std::move(guilds)),
      social_(std::move(social)),
      network_(std::move(network)),
      serverTime_(std::move(serverTime)),
      episodes_(std::move(episodes)),
      countdown_(std::move(countdown)),
      dice_(std::move(dice)),
      modifications_(std::move(modifications)),
      quests_(std::move(quests)),
      currentTitanProvider_(plat::New<kestrel::util::DataProvider<TitanInstancePtr>>()) {
    // Begin and all it sets off use feature_ unchecked and may reach Record, which throws without
    // a player, hence the wait on started_.
    started_->Then(this, [this] { Begin(); });
}

void TitansService::Begin() {
    if (feature_->Episode()) episodes_->RegisterEpisode(feature_->Episode());
    serverTime_->Synchronized().AddListener(this, &TitansService::OnServerTimeUpdated);
    if (serverTime_->IsSynchronized() && Now().ticks != 0)
        guilds_->CurrentGuild().AddListener(this, &TitansService::OnGuildUpdated);
    // A new guild has its own battles. Without a current titan the early return in UpdateTitan
    // cannot apply, so the new guild's battle is fetched even within the same period. With the
    // last attempt cleared, CheckRewards does not ask for a battle of the former guild.
    guilds_->OnGuildJoin().AddListener(this, [this] {
        ResetTitan();
        ResetLastAttemptedTitan();
    });
}

DateTime TitansService::Now() const {
    return serverTime_->CurrentTime();
}

// Returns the live record, so writes through the reference change the player's data.
Player& TitansService::Record() const {
    if (!player_ || !player_->Data()) throw std::logic_error("the titans service has no player yet");
    return *player_->Data();
}

// An empty id stands for no guild; UpdateTitan and CreateFirstTitan stop on it before sending a
// request.
std::string TitansService::GuildId() const {
    const GuildRef& guild = guilds_->CurrentGuild().Data();
    return guild ? guild->Id() : std::string();
}

// HasDispatched is tested first, so a time update that comes before the guild is known does
// nothing.
void TitansService::OnServerTimeUpdated() {
    if (guilds_->CurrentGuild().HasDispatched() && guilds_->CurrentGuild().Data()) UpdateTitan();
}

// A clock at 0 ticks counts as not set yet; a period worked out from it would belong to the wrong
// moment.
void TitansService::OnGuildUpdated(const GuildRef& guild) {
    if (guild && Now().ticks != 0) UpdateTitan();
}

// Nothing is dispatched here: listeners hear of a change when InitCurrentTitan next runs.
void TitansService::ResetTitan() {
    currentTitan_ = {};
}

void TitansService::ResetLastAttemptedTitan() {
    Record().lastAttemptedTitan = std::string();
    Record().lastAttemptedTitanId = std::string();
}

// False until the first dispatch and again after ResetTitan. The status is worked out from the
// clock on each call, so it turns false when the titan's time ends even though currentTitan_ is
// still set.
bool TitansService::TitanActive() const {
    return currentTitanProvider_->HasDispatched() && currentTitan_ && currentTitan_->Titan() &&
           currentTitan_->Titan()->Timing().GetStatus(Now()) == EventStatus::Active;
}

int TitansService::ScoreAfter(const TitanBattleStatus& previous) const {
    int score = 0;
    // Damage equal to the hit points is already a kill. With 10000 hit points and 7000 damage the
    // penalty is worked out for 3000 left.
    if (previous.dmg < previous.hp) {
        score = feature_->GetScorePenaltyAfterLosing(previous.clanScore, previous.hp, previous.hp - previous.dmg);
    } else {
        int ignored = 0;
        // Looked up at the battle's creation time, not now, because the multiplier has to be that
        // of the titan fought. The floor of 1 below keeps the division from meeting a zero.
        const ITitanData* titan = feature_->GetCurrentTitan(BattleTime(previous.createdTime), ignored);
        int multiplier = titan ? std::max(1, titan->HitPointsMultiplier()) : 1;
        // Time from creation to the last hit, per unit of multiplier: 7200000 ms with a multiplier
        // of 3 counts as 2400000 ms, so a titan with more hit points is not judged by the longer
        // fight it needs.
        std::int64_t milliseconds = (previous.lastDMG - previous.createdTime) / multiplier;
        score = feature_->GetScoreAfterWinning(previous.clanScore, TimeSpan(milliseconds * kTicksPerMillisecond));
    }
    return std::clamp(score, 0, kMaxTitanScore);
}

// Brings currentTitan_ in line with the titan of this moment. The server's latest battle decides
// how: one of the same period is adopted, one of another period is scored and followed by a new
// battle, and a 404 leads to CreateFirstTitan.
void TitansService::UpdateTitan() {
    int period = 0;
    const ITitanData* titan = feature_->GetCurrentTitan(Now(), period);
    if (!titan) return;
    // Both are compared because the same titan comes round again in a later period. When nothing
    // has changed, repeated calls cost no request.
    if (currentTitan_ && currentTitan_->Titan() == titan && currentTitan_->Period() == period) return;
    const std::string guildId = GuildId();
    if (guildId.empty()) return;
    network_->GetLatestBattleStatus(guildId, feature_->PeriodType())
        ->Then(this,
               [this, titan, period, guildId](const TitanBattleStatus& previous) {
                   // The battle of this period already exists on the server, so its damage and
                   // score are taken over and none is created.
                   if (previous.period == period) {
                       InitCurrentTitan(previous);
                       return;
                   }
                   // The outcome of the old battle sets the strength of the new one: the new score
                   // picks the tier, and the tier gives the hit points.
                   const int score = ScoreAfter(previous);
                   const ITitanTier* tier = feature_->GetTier(score);
                   const int hitPoints = (tier ? tier->HitPoints() : 0) * titan->HitPointsMultiplier();
                   network_->CreateTitan(guildId, feature_->PeriodType(), period, hitPoints, score)
                       ->Then(this,
                              [this, previous](const TitanBattleStatus& created) {
                                  // The report must come first. It uses currentTitan_, which is
                                  // still the old battle here; after InitCurrentTitan it would
                                  // show the new titan.
                                  ReportTitanBattle(previous);
                                  InitCurrentTitan(created);
                              })
                       .Fail(this, [this](const plat::Error&) { RetryLater(); });
               })
        .Fail(this, [this](const plat::Error& error) {
            // A guild that has never fought a titan of this series gets its first one.
            if (IsNotFound(error)) CreateFirstTitan();
        });
}

// Looks the titan up again, since the clock has moved on while the status request was running.
// With no earlier battle there is nothing to score or report.
void TitansService::CreateFirstTitan() {
    int period = 0;
    const ITitanData* titan = feature_->GetCurrentTitan(Now(), period);
    const ITitanTier* tier = feature_->GetTier(kFirstTitanScore);
    const std::string guildId = GuildId();
    if (!titan || guildId.empty()) return;
    const int hitPoints = (tier ? tier->HitPoints() : 0) * titan->HitPointsMultiplier();
    network_->CreateTitan(guildId, feature_->PeriodType(), period, hitPoints, kFirstTitanScore)
        ->Then(this, [this](const TitanBattleStatus& created) { InitCurrentTitan(created); })
        .Fail(this, [this](const plat::Error&) { RetryLater(); });
}

// Cancelling the earlier counter leaves at most one retry pending. The retry goes through
// UpdateTitan instead of repeating the creation, so a battle that has appeared on the server
// meanwhile is adopted.
void TitansService::RetryLater() {
    if (retryCounter_) retryCounter_->Cancel();
    retryCounter_ = countdown_->Countdown(feature_->RetryDelay(), true);
    retryCounter_->OnComplete(this, [this] { UpdateTitan(); });
}

// Builds the current titan from the server's status, then the attempts and the countdowns. The
// dispatch stays last, so that listeners find all of these up to date.
void TitansService::InitCurrentTitan(const TitanBattleStatus& status) {
    clanScore_ = status.clanScore;
    int period = 0;
    const ITitanData* titan = feature_->GetCurrentTitan(Now(), period);
    const ITitanTier* tier = feature_->GetTier(status.clanScore);
    currentTitan_ = plat::New<TitanInstance>(titan, tier, period, status.dmg, status.id);
    InitAttempts();
    // A countdown left over from the previous titan would otherwise still fire and call
    // UpdateTitan.
    if (counterNextStart_) counterNextStart_->Cancel();
    if (counterCurrentEnd_) counterCurrentEnd_->Cancel();
    // Stays null when the titan is not running at this moment.
    counterCurrentEnd_ = {};
    const DateTime now = Now();
    if (titan && titan->Timing().GetStatus(now) == EventStatus::Active)
        counterCurrentEnd_ = countdown_->Countdown(titan->Timing().GetTimeToEnd(now) + std::chrono::seconds(1), true);
    // The extra second makes UpdateTitan run when the next titan is already on. Woken a moment too
    // early, it would find the old titan and period and return without setting a new countdown.
    if (const ITitanData* next = feature_->GetNextTitan(now)) {
        counterNextStart_ = countdown_->Countdown(next->Timing().GetTimeToStart(now) + std::chrono::seconds(1), true);
        counterNextStart_->OnComplete(this, [this] { UpdateTitan(); });
    }
    currentTitanProvider_->Dispatch(TitanInstancePtr(currentTitan_));
}

// Credits the attempts regained since the last update and arms the countdown for the next one.
// Safe to repeat, because the credited time is taken off the stored timestamp.
void TitansService::InitAttempts() {
    if (attemptRechargeCounter_) attemptRechargeCounter_->Cancel();
    attemptRechargeCounter_ = {};
    if (!currentTitan_ || !currentTitan_->Titan()) return;
    Player& player = Record();
    const DateTime now = Now();
    const int max = feature_->MaxAttempts();
    // The last update lies before this turn of the titan, so the attempts are filled up. No
    // countdown is needed when they are full.
    if (player.lastTitanAttemptUpdate.ticks < currentTitan_->Titan()->Timing().GetCurrentPeriodStart(now).ticks) {
        player.titanAttempts = max;
        return;
    }
    const std::int64_t recharge = feature_->AttemptRechargeTime().count();
    if (recharge <= 0) {
        player.titanAttempts = max;
        return;
    }
    // With a recharge of 100 ticks and 250 gone by, n is 2 and rest is 50: two attempts are added,
    // the timestamp moves on by 200 and the countdown runs for the remaining 50.
    const std::int64_t since = now.ticks - player.lastTitanAttemptUpdate.ticks;
    const std::int64_t n = since / recharge;
    const std::int64_t rest = since % recharge;
    // The sum is capped in 64 bits before the cast, so a very long absence cannot overflow the
    // int.
    player.titanAttempts = static_cast<int>(std::min<std::int64_t>(player.titanAttempts + n, max));
    // Moves by whole recharges, not to now; otherwise the time already waited for the next attempt
    // would be lost on each call.
    player.lastTitanAttemptUpdate.ticks += n * recharge;
    attemptRechargeCounter_ = countdown_->Countdown(TimeSpan(recharge - rest), true);
    // Grants the attempt and stamps it with the present, so InitAttempts finds no full recharge to
    // credit and simply arms the next countdown.
    attemptRechargeCounter_->OnComplete(this, [this] {
        Player& record = Record();
        record.titanAttempts = std::min(record.titanAttempts + 1, feature_->MaxAttempts());
        record.lastTitanAttemptUpdate = Now();
        InitAttempts();
    });
}

// Gives the caller a counter of its own for the time left, so cancelling it does not stop the
// recharge here. With no recharge running it starts at 0.
plat::Ref<kestrel::util::ICounter> TitansService::CreateAttemptRechargeCounter() {
    const std::int64_t remaining = attemptRechargeCounter_ ? attemptRechargeCounter_->RemainingMS() : 0;
    return countdown_->Countdown(TimeSpan(std::max<std::int64_t>(0, remaining) * kTicksPerMillisecond));
}

const ITitanData* TitansService::GetTitanByIndex(int index) const {
    return feature_ ? feature_->GetTitan(index) : nullptr;
}

// The attempt has to be spent before InitAttempts runs, which then sets the recharge going.
void TitansService::StartBattle() {
    Player& player = Record();
    // At full attempts the recharge starts with this battle. An old timestamp would let
    // InitAttempts credit past time and hand the attempt straight back: with a maximum of 3, the 2
    // left would become 3 again.
    if (player.titanAttempts >= feature_->MaxAttempts()) player.lastTitanAttemptUpdate = Now();
    player.titanAttempts = std::max(player.titanAttempts - 1, 0);
    ++attemptsDoneDuringThisSession_;
    InitAttempts();
    if (currentTitan_) {
        startedTitanBattleId_ = currentTitan_->BattleId();
        player.lastAttemptedTitanId = currentTitan_->BattleId();
        // Name and period together mark one appearance of a titan, for example "Ember" and 12 give
        // "Ember12". CheckRewards compares this text with lastRewardTitan, while the battle id
        // serves for the server request.
        player.lastAttemptedTitan = (currentTitan_->Titan() ? currentTitan_->Titan()->TitanName() : std::string()) +
                                    std::to_string(currentTitan_->Period());
    }
    quests_->SetProgress(kDailyTitanQuest, 1, true);
}

// Adds the damage locally at once, then lets the server's total replace it. The promise fails when
// there is no guild or no battle was started.
plat::Ref<plat::Promise<>> TitansService::AddDamage(int damage) {
    auto done = plat::MakePromise<>();
    // A fight started in a battle that has since been replaced adds to that battle only.
    const bool current = currentTitan_ && currentTitan_->BattleId() == startedTitanBattleId_;
    if (current) currentTitan_->SetDamage(currentTitan_->Damage() + damage);
    const GuildRef guild = guilds_->CurrentGuild().Data();
    if (!guild || startedTitanBattleId_.empty()) {
        done->ReportFail(plat::Error(std::runtime_error("no battle to post the damage to")));
        return done;
    }
    // Copied, because another StartBattle may change the member before the answer arrives.
    const std::string battleId = startedTitanBattleId_;
    network_->AddTitanDamage(guild->Id(), battleId, damage)
        ->Then(this,
               [this, done, damage, battleId, guild](const TitanBattleStatus& status) {
                   // The server's total includes hits by other members: a local 1200 may become
                   // 1500. The id test keeps a late answer from overwriting a newer battle.
                   if (currentTitan_ && currentTitan_->BattleId() == status.id) {
                       currentTitan_->SetDamage(status.dmg);
                       currentTitanProvider_->Dispatch(TitanInstancePtr(currentTitan_));
                   }
                   social_->UpdateTitanScore(damage, battleId);
                   network_->PostGuildActivity(guild->Id(), guild->RequiredPower(), guild->MemberCount(),
                                               guild->Closed());
                   done->Resolve();
               })
        .Fail(this, [done](const plat::Error& error) { done->ReportFail(error); });
    return done;
}

plat::Ref<plat::Promise<>> TitansService::UpdateTitanBattleStatus() {
    // The first call sends no request and only sets the flag; later calls fetch the damage from
    // the server.
    if (!updateBattleStatus_) {
        updateBattleStatus_ = true;
        return plat::ResolvedPromise();
    }
    auto done = plat::MakePromise<>();
    const std::string guildId = GuildId();
    if (guildId.empty()) {
        done->Resolve();
        return done;
    }
    network_->GetLatestBattleStatus(guildId, feature_->PeriodType())
        ->Then(this,
               [this, done](const TitanBattleStatus& status) {
                   // A status of another battle is ignored here; moving to a new battle is left to
                   // UpdateTitan.
                   if (currentTitan_ && currentTitan_->BattleId() == status.id) {
                       currentTitan_->SetDamage(status.dmg);
                       currentTitanProvider_->Dispatch(TitanInstancePtr(currentTitan_));
                   }
                   done->Resolve();
               })
        .Fail(this, [done](const plat::Error& error) { done->ReportFail(error); });
    return done;
}

// Resolves with the last attempted battle if its reward is due, otherwise with nullopt. A failed
// request also gives nullopt, so callers need no failure path.
BattleStatusPromise TitansService::CheckRewards() {
    auto result = plat::MakePromise<std::optional<TitanBattleStatus>>();
    if (!currentTitan_) {
        result->Resolve(std::nullopt);
        return result;
    }
    const Player& player = Record();
    const bool alive = currentTitan_->RemainingHitPoints() > 0;
    const bool lastIsCurrent = player.lastAttemptedTitanId && *player.lastAttemptedTitanId == currentTitan_->BattleId();
    const bool rewarded = player.lastAttemptedTitan && player.lastRewardTitan && !player.lastAttemptedTitan->empty() &&
                          *player.lastAttemptedTitan == *player.lastRewardTitan;
    const bool blank = !player.lastAttemptedTitanId || player.lastAttemptedTitanId->empty();
    // Nothing is due if that appearance was already rewarded, if no battle was attempted, or if
    // the attempted titan is the current one, still alive and still running.
    if (rewarded || blank || (lastIsCurrent && alive && TitanActive())) {
        result->Resolve(std::nullopt);
        return result;
    }
    const std::string guildId = GuildId();
    network_->GetBattleStatus(guildId, *player.lastAttemptedTitanId)
        ->Then(this,
               [this, result, lastIsCurrent, alive](const TitanBattleStatus& status) {
                   // Only a titan that survived its time waits for the reward delay; a killed one,
                   // or one from an earlier battle, is handed out at once.
                   if (lastIsCurrent && alive && currentTitan_ && currentTitan_->Titan()) {
                       // The battle's period numbers the whole rotation; its titan's timing counts its own turns.
                       const int titans = std::max(1, feature_->TitanCount());
                       // With 3 titans in the rotation, period 7 is turn 7 / 3 = 2 of this titan.
                       const DateTime end =
                           currentTitan_->Titan()->Timing().GetEndTime(currentTitan_->Period() / titans, 1);
                       if (Now().ticks <= end.ticks + feature_->RewardDelay().count()) {
                           result->Resolve(std::nullopt);
                           return;
                       }
                   }
                   result->Resolve(status);
               })
        .Fail(this, [result](const plat::Error&) { result->Resolve(std::nullopt); });
    return result;
}

// Pays the reward into the player's account and returns a copy that names the die chosen for
// shards. Other reward types come back unchanged.
TitanReward TitansService::GiveTitanChestReward(const TitanReward& reward, ElementType rewardElement) {
    TitanReward paid = reward;
    switch (reward.rewardType) {
        case RewardType::Gold:
            modifications_->Add(reward.amount, 0, ResourceSource::TITAN);
            break;
        case RewardType::Diamond:
            modifications_->Add(0, reward.amount, ResourceSource::TITAN);
            break;
        case RewardType::Shard: {
            std::vector<const DiceHandle*> candidates;
            const auto byElement = dice_->DiceByElement();
            auto found = byElement.find(rewardElement);
            const Player& player = Record();
            if (found != byElement.end())
                for (const DiceHandle* handle : found->second) {
                    // Leaves out one special die and those owned dice that need no more shards. A
                    // die the player does not own yet stays a candidate.
                    if (!handle || handle->DiceName() == dice_->ZadozevaDiceHandle().DiceName()) continue;
                    const std::string name = handle->DiceName();
                    if (auto owned = player.FindDice(name, true))
                        if (dice_->ShardsToMaxAll(name, owned->Level(), owned->Evolution(), owned->Shards()) < 1)
                            continue;
                    candidates.push_back(handle);
                }
            // With no die left to receive shards nothing is paid, and the empty name tells the
            // caller so.
            if (candidates.empty()) {
                paid.dice.clear();
                break;
            }
            // The result is used as an index, so the upper bound has to be exclusive.
            const DiceHandle* chosen = candidates[static_cast<std::size_t>(
                kestrel::util::GlobalRandom().Range(0, static_cast<int>(candidates.size())))];
            modifications_->AddShards(chosen->DiceName(), reward.amount, ResourceSource::TITAN);
            paid.dice = chosen->DiceName();
            break;
        }
        default:
            break;
    }
    return paid;
}

// The tier follows the score of the current battle, so it is a forecast: ScoreAfter may still move
// the score before the next titan is created.
void TitansService::GetNextTitanData(const ITitanData*& data, const ITitanTier*& tier) const {
    data = feature_ ? feature_->GetNextTitan(Now()) : nullptr;
    tier = feature_ ? feature_->GetTier(clanScore_) : nullptr;
}

// Uses the titan still in memory, or rebuilds it from the status when there is none, as after a
// start or a guild change. The lookup then takes the battle's creation time, since the titan on
// now is a different one.
void TitansService::ReportTitanBattle(const TitanBattleStatus& status) {
    TitanInstancePtr report(currentTitan_);
    if (!report) {
        int period = 0;
        const DateTime created = BattleTime(status.createdTime);
        const ITitanData* titan = feature_->GetCurrentTitan(created, period);
        report = TitanInstancePtr(
            plat::New<TitanInstance>(titan, feature_->GetTier(status.clanScore), period, status.dmg, status.id));
    }
    // Members are refreshed first, so the report goes out with current profiles. The guild is read
    // again afterwards, as the player may have left it meanwhile.
    guilds_->RefreshGuildMembers()->Then(this, [this, report] {
        const GuildRef& guild = guilds_->CurrentGuild().Data();
        if (guild) social_->PostTitanReport(report, guild->MemberProfiles());
    });
}

}  // namespace Harrowdel
