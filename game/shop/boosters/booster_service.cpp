/*
 * Answers what booster the player has and grants new ones by writing to the shared player record.
 * The constructor collects the settings, the record and the meta settings, and the ready promise
 * resolves with the last of them. The queries compare two stored times with the server clock, and
 * permanent ownership overrides the timed form. An activation that changes something remembers the
 * old values, writes the new ones, raises the change event and returns an action that puts the old
 * values back and raises the event again.
 */
#include "game/shop/boosters/booster_service.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace Harrowdel {

namespace {
constexpr const char* kCalendarTutorial = "CalendarTutorial";
}

BoosterService::BoosterService(plat::Ref<kestrel::network::IServerTime> serverTime,
                               plat::Ref<plat::Promise<plat::Ref<IBoosterFeature>>> feature,
                               plat::Ref<plat::Promise<plat::Ref<kestrel::sync::ISyncable<Player>>>> player,
                               plat::Ref<plat::Promise<plat::Ref<IMetaSettings>>> metaSettings)
    : serverTime_(std::move(serverTime)), ready_(plat::MakePromise<>()) {
    // Counts down the three arrivals, whose order does not matter. Each callback stores its value
    // before it counts, so whoever waits on the ready promise finds the three fields set.
    auto pending = std::make_shared<int>(3);
    auto arrived = [this, pending] {
        if (--*pending == 0) ready_->Resolve();
    };
    feature->Then(this, [this, arrived](const plat::Ref<IBoosterFeature>& value) {
        feature_ = value;
        arrived();
    });
    player->Then(this, [this, arrived](const plat::Ref<kestrel::sync::ISyncable<Player>>& record) {
        player_ = record->Data();
        arrived();
    });
    metaSettings->Then(this, [this, arrived](const plat::Ref<IMetaSettings>& value) {
        metaSettings_ = value;
        arrived();
    });
}

Player& BoosterService::Record() const {
    return *player_;
}

void BoosterService::CheckReady(const char* operation) const {
    if (!IsReady() || !player_)
        throw std::logic_error(fmt::format("{0}: the booster service is not ready.", operation));
}

bool BoosterService::IsPurchasable() const {
    if (!IsReady() || !player_ || Record().permanentBoosterPurchased) return false;
    // Finishing the calendar tutorial is enough by itself. Otherwise the progress must be above
    // the calendar's level, not equal to it: for level 20 a progress of 20 is refused and 21
    // passes.
    if (Record().IsTutorialCompleted(kCalendarTutorial)) return true;
    const ProgressRequirement& calendar = metaSettings_->CalendarLevel();
    return Record().progression.GetTotalProgress(calendar.mode) > calendar.level;
}

bool BoosterService::IsPermanentActive() const {
    return IsReady() && player_ && Record().permanentBoosterPurchased;
}

bool BoosterService::IsTimedActive() const {
    if (IsPermanentActive() || !player_) return false;
    const DateTime now = serverTime_->CurrentTime();
    // The start is inclusive and the end exclusive: at the very tick of expiry the booster is
    // over. A server clock earlier than the purchase time also gives no booster.
    return Record().boosterPurchaseTime.ticks <= now.ticks && Record().boosterExpireTime.ticks > now.ticks;
}

kestrel::util::TimeSpan BoosterService::TimeLeft() const {
    if (!IsTimedActive()) return kestrel::util::TimeSpan::zero();
    return kestrel::util::TimeSpan{Record().boosterExpireTime.ticks - serverTime_->CurrentTime().ticks};
}

UndoAction BoosterService::ActivateOrExtend() {
    CheckReady("ActivateOrExtend");
    return ActivateOrExtend(feature_->DurationInDays());
}

// The division drops the time of day, so adding one day gives the coming midnight. For 3 days
// bought on day 10 at 18:00, that is the start of day 11, and the booster ends at the start of day
// 14; bought at exactly 00:00 of day 10 it ends then too.
DateTime BoosterService::FirstExpiry(DateTime now, int duration) {
    const std::int64_t nextMidnight = (now.ticks / DateTime::TicksPerDay + 1) * DateTime::TicksPerDay;
    return DateTime{nextMidnight + std::int64_t{duration} * DateTime::TicksPerDay, now.kind};
}

UndoAction BoosterService::ActivateOrExtend(int duration) {
    CheckReady("ActivateOrExtend");
    std::shared_ptr<Player> record = player_;
    plat::Ref<BoosterService> self(this);
    auto changed = [self] {
        if (self) self->boosterStateChanged_.Dispatch();
    };
    if (IsTimedActive()) {
        const DateTime expiry = record->boosterExpireTime;
        record->boosterExpireTime.ticks += std::int64_t{duration} * DateTime::TicksPerDay;
        boosterStateChanged_.Dispatch();
        return [record, expiry, changed] {
            record->boosterExpireTime = expiry;
            changed();
        };
    }
    const DateTime now = serverTime_->CurrentTime();
    const DateTime purchase = record->boosterPurchaseTime;
    const DateTime expiry = record->boosterExpireTime;
    record->boosterPurchaseTime = now;
    record->boosterExpireTime = FirstExpiry(now, duration);
    boosterStateChanged_.Dispatch();
    return [record, purchase, expiry, changed] {
        record->boosterPurchaseTime = purchase;
        record->boosterExpireTime = expiry;
        changed();
    };
}

UndoAction BoosterService::ActivatePermanentBooster() {
    CheckReady("ActivatePermanentBooster");
    // With nothing changed there is nothing to undo: a real undo here would take away a permanent
    // booster granted earlier.
    if (player_->permanentBoosterPurchased) return [] {};
    std::shared_ptr<Player> record = player_;
    plat::Ref<BoosterService> self(this);
    record->permanentBoosterPurchased = true;
    boosterStateChanged_.Dispatch();
    return [record, self] {
        record->permanentBoosterPurchased = false;
        if (self) self->boosterStateChanged_.Dispatch();
    };
}

}  // namespace Harrowdel
