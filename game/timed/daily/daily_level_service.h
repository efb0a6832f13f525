// The daily levels: one ladder of difficulty slots per weekday of the server's UTC time, played on a level that
// the player has already completed, drawn afresh each day and kept for the rest of the day once started. The
// player climbs each weekday's ladder one won slot at a time, and a win rests the day's level for the refresh
// time. Nothing is reset by a clock: every state is derived from the server time and the player record when asked.
#pragma once

#include <vector>

#include "framework/backend/identity/server_time.h"
#include "framework/util/countdown.h"
#include "game/data/available_dice.h"
#include "game/data/daily_level_feature.h"
#include "game/player/player.h"
#include "game/player/sync/player_loader.h"
#include "game/timed/daily/completed_level_picker.h"

namespace Harrowdel {

using DailyLevelFeaturePromise = plat::Promise<plat::Ref<IDailyLevelFeature>>;
using ServerTimePromise = plat::Promise<plat::Ref<kestrel::network::IServerTime>>;

// Monday after Sunday and Saturday before Sunday; a value outside the week gives Monday for both.
DayOfWeek GetNext(DayOfWeek day);
DayOfWeek GetPrevious(DayOfWeek day);
// The English name of the weekday, Sunday to Saturday.
const char* DayName(DayOfWeek day);

// What the level scene asks of the daily levels: today's weekday and progress.
class IDailyLevelStatus {
  public:
    virtual ~IDailyLevelStatus() = default;
    // The weekday entry of the server's day.
    virtual IDailyLevel* Today() = 0;
    // Today's record in the player's attempts, created when missing. The reference lasts until the next call
    // that may add a weekday's record.
    virtual DailyLevelAttempt& GetAttempt() = 0;
    // Today's state: never No.
    virtual DailyLevelPlayable Playable() = 0;
    // Whether today's level can still be played before midnight.
    virtual bool TodayAvailable() = 0;
    // The weekday's number of slots won in order.
    virtual int GetProgress(const IDailyLevel& level) = 0;
    virtual DateTime Now() const = 0;
};

class IDailyLevelService : public virtual IDailyLevelStatus {
  public:
    // Settles once the feature record, the server time, the player record and the level picker have settled,
    // whether each succeeded or not.
    virtual plat::Ref<plat::Promise<>> Ready() const = 0;
    // The seven weekday entries in the order they are shown, the level to play next first. The same list is
    // refilled on each call.
    virtual const std::vector<IDailyLevel*>& SortedLevels() = 0;
    // The level to play today: the one started today, else a new draw from the completed levels.
    virtual plat::Ref<LevelMeta> GetLevel() = 0;
    // Today's slot at today's progress; throws std::out_of_range once every slot is won.
    virtual const DailyLevelSlot& GetNextSlot() = 0;
    // The gold range a slot's badge shows; (largest, smallest) integer without a resource loot entry.
    virtual void GetGoldReward(const IDailyLevelSlot& slot, const IDailyLevel& level, int& min, int& max) = 0;
    // The countdown to the next change of that weekday's entry.
    virtual plat::Ref<kestrel::util::ICounter> RegisterCounter(const IDailyLevel& level) = 0;
    virtual plat::Ref<IDailyLevelFeature> DailyLevelFeature() const = 0;
    // Records a started daily level: its map number and slot, today, now. Does not save.
    virtual void Start(int level, int difficulty) = 0;
    // The die whose shards a Shards slot pays today, or null; may differ on each call.
    virtual const DiceHandle* GetRewardDice() = 0;
};

class DailyLevelStatus : public plat::Object, public virtual IDailyLevelStatus {
  public:
    DailyLevelStatus(plat::Ref<SyncablePlayerPromise> playerPromise, plat::Ref<DailyLevelFeaturePromise> featurePromise,
                     plat::Ref<ServerTimePromise> serverTimePromise);

    IDailyLevel* Today() override;
    DailyLevelAttempt& GetAttempt() override;
    DailyLevelAttempt& GetAttempt(const IDailyLevel& level);
    DailyLevelPlayable Playable() override;
    bool TodayAvailable() override;
    int GetProgress(const IDailyLevel& level) override;
    DateTime Now() const override;

  protected:
    PlayerDailyLevel& Record();

    plat::Ref<kestrel::sync::ISyncable<Player>> player;
    plat::Ref<IDailyLevelFeature> feature;
    plat::Ref<kestrel::network::IServerTime> serverTime;
};

class DailyLevelService : public DailyLevelStatus, public IDailyLevelService {
  public:
    DailyLevelService(plat::Ref<kestrel::util::ICountdownService> countdowns, plat::Ref<ICompletedLevelPicker> picker,
                      plat::Ref<IAvailableDice> availableDice, plat::Ref<SyncablePlayerPromise> playerPromise,
                      plat::Ref<DailyLevelFeaturePromise> featurePromise,
                      plat::Ref<ServerTimePromise> serverTimePromise);

    plat::Ref<plat::Promise<>> Ready() const override { return ready; }
    const std::vector<IDailyLevel*>& SortedLevels() override;
    plat::Ref<LevelMeta> GetLevel() override;
    const DailyLevelSlot& GetNextSlot() override;
    void GetGoldReward(const IDailyLevelSlot& slot, const IDailyLevel& level, int& min, int& max) override;
    plat::Ref<kestrel::util::ICounter> RegisterCounter(const IDailyLevel& level) override;
    plat::Ref<IDailyLevelFeature> DailyLevelFeature() const override { return feature; }
    void Start(int level, int difficulty) override;
    const DiceHandle* GetRewardDice() override;

  private:
    plat::Ref<kestrel::util::ICountdownService> countdowns;
    plat::Ref<ICompletedLevelPicker> picker;
    plat::Ref<IAvailableDice> availableDice;
    plat::Ref<plat::Promise<>> ready = plat::MakePromise<>();
    std::vector<IDailyLevel*> sorted;
};

}  // namespace Harrowdel
