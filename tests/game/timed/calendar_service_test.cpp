// The progress calendar over a player record and a server clock that stands still where the test puts it: which
// slot is today's and collectable from day to day and from one week's calendar to the next, how a calendar's
// rewards fill its slots, what the booster pays, and that a collection is paid once whatever its save does.
#include <gtest/gtest.h>

#include "framework/util/countdown.h"
#include "game/data/meta_settings.h"
#include "game/shop/boosters/booster_service.h"
#include "game/timed/calendar/calendar_service.h"
#include "platform/core/resolved_promise.h"
#include "tests/game/fixed_server_time.h"

namespace {

using namespace Harrowdel;
using plat::DateTime;

// T is named by the caller where the promise must carry an interface, as in
// Resolved<IBoosterFeature>, since the ref passed in is of the concrete class.
template <class T>
plat::Ref<plat::Promise<plat::Ref<T>>> Resolved(plat::Ref<T> value) {
    auto promise = plat::MakePromise<plat::Ref<T>>();
    promise->Resolve(value);
    return promise;
}

// A record whose saves succeed or fail as the test says.
struct Record : kestrel::sync::Syncable<Player> {
    // Read at each save, so a test can switch it between two collections.
    bool failSaves = false;
    int saves = 0;
    plat::Ref<plat::Promise<>> SaveNow(kestrel::network::RetryPolicyPtr) override {
        // Counted before the outcome is chosen, so failed saves count as well; the record in
        // memory is left as it is either way.
        ++saves;
        auto result = plat::MakePromise<>();
        if (failSaves)
            result->ReportFail(plat::Error(std::runtime_error("offline")));
        else
            result->Resolve();
        return result;
    }
};

// Pays into the record as the game's controller does, without the bars.
struct Grants : plat::Object, IPlayerModificationController {
    plat::Ref<Record> record;
    // Goes through the record on each call, so record must be set before the first grant.
    Player& P() { return *record->Data(); }
    void Add(int gold, int diamonds, ResourceSource) override {
        P().resources.SetGold(P().resources.Gold() + gold);
        P().resources.SetDiamonds(P().resources.Diamonds() + diamonds);
    }
    bool Consume(int, int, ResourceSink) override { return false; }
    ExperienceLevelUpInfo AddExperience(int) override { return {}; }
    std::shared_ptr<IPlayerModification> AddDice(const std::string&, int, int) override { return nullptr; }
    void AddShards(const std::string& dice, int, ResourceSource source) override {
        // Only the die is remembered, and only for a daily reward; the number of shards is
        // dropped.
        if (source == ResourceSource::DAILYREWARD) P().dailyReward.Dice.push_back(dice);
    }
    void RollGacha(bool) override {}
    void AddFreeHunts(int hunts) override { P().freeGachaRolls += hunts; }
    void CollectDailyReward(kestrel::util::DateTime, int) override {}
    void AddEnergy(int energy, ResourceSource) override { P().energy += energy; }
    void ConsumeEnergy(int, ResourceSink) override {}
    plat::Ref<plat::Promise<>> SaveNow() override { return plat::ResolvedPromise(); }
};

// Amounts as given; the episode's multiplier is the reward service's own matter.
struct Amounts : plat::Object, IRewardService {
    std::optional<std::string> die = "Phoenix";
    // Returned unchanged, so that any doubling a test sees comes from the booster.
    int GetAmount(RewardType, int baseAmount, bool) const override { return baseAmount; }
    int GetQuestAmount(RewardType, int baseAmount, bool) const override { return baseAmount; }
    plat::Ref<plat::Promise<>> Ready() const override { return plat::ResolvedPromise(); }
    std::optional<std::string> GetRewardDice(const IDiceHandle*, bool) const override { return die; }
};

DailyReward Reward(RewardType type, int amount, int loopAddition = 0) {
    DailyReward reward;
    reward.rewardType = type;
    reward.amount = amount;
    reward.loopAddition = loopAddition;
    return reward;
}

// Wires the calendar and booster services to one clock, one record and one set of grants. The
// features are held by reference, so a test that edits week or moves the clock changes what the
// running calendar answers. The fixture's name hides the game's Calendar class, which is why that
// one is written in full.
class Calendar : public ::testing::Test {
  protected:
    Calendar() {
        At(10, 9);
        record->Initialize(std::make_shared<Player>());
        grants->record = record;
        // Seven rewards for a calendarSize of 7, so nothing is cut or repeated unless a test
        // changes the list.
        week->rewards = {Reward(RewardType::Gold, 100), Reward(RewardType::Diamond, 5), Reward(RewardType::Energy, 10),
                         Reward(RewardType::Gold, 250), Reward(RewardType::Shard, 5),   Reward(RewardType::Diamond, 10),
                         Reward(RewardType::Wyrdlot, 1)};
        feature->calendarSize = 7;
        feature->defaultCalendar = week;
        // week comes first and second follows it; the rewards of second may still be filled in
        // below because the list holds references.
        feature->calendars = {week, second};
        second->rewards = {Reward(RewardType::Diamond, 20)};
        boosterFeature->duration = 7;
        boosters = plat::New<BoosterService>(clock, Resolved<IBoosterFeature>(boosterFeature), PlayerPromise(),
                                             Resolved<IMetaSettings>(settings));
        // The countdown wants a std::shared_ptr while the clock is counted by its own Ref. The
        // deleter therefore deletes nothing and only holds a Ref in its capture, which keeps the
        // clock alive as long as the countdown needs it.
        calendar = plat::New<ProgressCalendarService>(
            Resolved<ICalendarFeature>(feature), Resolved<kestrel::network::IServerTime>(clock), PlayerPromise(),
            amounts, boosters, grants,
            plat::New<kestrel::util::CountdownService>(
                std::shared_ptr<kestrel::util::IServerClock>(clock.Get(),
                                                             [keep = clock](kestrel::util::IServerClock*) {}),
                [] { return 0.0; }));
    }
    plat::Ref<plat::Promise<plat::Ref<kestrel::sync::ISyncable<Player>>>> PlayerPromise() {
        return Resolved<kestrel::sync::ISyncable<Player>>(plat::Ref<kestrel::sync::ISyncable<Player>>(record));
    }
    Player& player() { return *record->Data(); }
    void At(int day, int hour) { clock->now = DateTime::FromCivil(2026, 3, day, hour, 0, 0); }
    // Collects today's slot as the dialog does; whether the service took it.
    bool CollectToday() {
        std::vector<DailyReward> slots = calendar->GetRewards();
        // Asked before Collect, which changes the answer; 0 stands for collectable and -1 for not.
        const int day = calendar->CanCollect() ? 0 : -1;
        int slot = 0;
        // The service counts slots from 1 and the vector from 0, hence slots[slot - 1] below.
        for (int i = 1; i <= static_cast<int>(slots.size()); ++i)
            if (calendar->IsToday(i)) slot = i;
        auto done = calendar->Collect(slot, slots[slot - 1], amounts->die);
        return day == 0 && done->IsResolved();
    }

    plat::Ref<Harrowdel::testing::FixedServerTime> clock = plat::New<Harrowdel::testing::FixedServerTime>();
    plat::Ref<Record> record = plat::New<Record>();
    plat::Ref<Grants> grants = plat::New<Grants>();
    plat::Ref<Amounts> amounts = plat::New<Amounts>();
    plat::Ref<Harrowdel::Calendar> week = plat::New<Harrowdel::Calendar>();
    plat::Ref<Harrowdel::Calendar> second = plat::New<Harrowdel::Calendar>();
    plat::Ref<CalendarFeature> feature = plat::New<CalendarFeature>();
    plat::Ref<BoosterFeature> boosterFeature = plat::New<BoosterFeature>();
    plat::Ref<MetaSettingsFeature> settings = plat::New<MetaSettingsFeature>();
    plat::Ref<BoosterService> boosters;
    plat::Ref<ProgressCalendarService> calendar;
};

TEST_F(Calendar, OneSlotADayAndTheNextWeeksCalendarAfterTheSeventh) {
    ASSERT_TRUE(calendar->Ready()->IsResolved());
    EXPECT_TRUE(calendar->CanCollect(1));
    EXPECT_FALSE(calendar->CanCollect(2));
    EXPECT_TRUE(CollectToday());
    // A collected slot stays today's until midnight, and is passed at the same time.
    EXPECT_TRUE(calendar->IsToday(1));
    EXPECT_TRUE(calendar->HasPassed(1));
    EXPECT_FALSE(calendar->CanCollect(1));
    EXPECT_FALSE(CollectToday()) << "one slot a day";
    // Midnight is enough for the next slot; no full day since 09:00 has to go by.
    At(11, 0);
    EXPECT_TRUE(calendar->CanCollect(2));
    EXPECT_FALSE(calendar->HasPassed(2));
    // A missed day resets nothing: the next collection is slot 2 still.
    At(13, 8);
    EXPECT_TRUE(calendar->IsToday(2));
    // Six days, the 13th to the 18th, fill slots 2 to 7 and with the one on the 10th make 7.
    for (int day = 13; day <= 18; ++day) {
        At(day, 12);
        EXPECT_TRUE(CollectToday()) << day;
    }
    // The seventh collection today: the week stays on screen, full, for the rest of the day.
    EXPECT_EQ(player().dailyReward.CollectedCount, 7);
    EXPECT_TRUE(calendar->Full());
    EXPECT_EQ(calendar->CurrentSlot(), 7);
    EXPECT_EQ(calendar->CurrentCalendarIndex(), 0);
    for (int day = 1; day <= 7; ++day) EXPECT_TRUE(calendar->HasPassed(day)) << day;
    // One entry, because the week has a single shard slot, the fifth.
    EXPECT_EQ(player().dailyReward.Dice, std::vector<std::string>{"Phoenix"});
    At(19, 0);
    // The change of calendar comes with the new day, not with the seventh collection.
    EXPECT_EQ(calendar->CurrentCalendarIndex(), 1);
    EXPECT_TRUE(calendar->IsToday(1));
    EXPECT_EQ(calendar->CurrentCalendar().Get(), static_cast<ICalendar*>(second.Get()));
    EXPECT_TRUE(player().dailyReward.Dice.empty()) << "a new calendar forgets the last one's shard dice";
}

TEST_F(Calendar, ACalendarsRewardsAreCutOrRepeatedToItsSizeAndSpecialDaysReplaceTheirSlot) {
    // Five rewards for seven slots: slots 6 and 7 start over at the first and second.
    week->rewards = {Reward(RewardType::Gold, 100, 50), Reward(RewardType::Diamond, 0, 2), Reward(RewardType::Gold, 3),
                     Reward(RewardType::Gold, 4), Reward(RewardType::Gold, 5)};
    SpecialDailyReward special;
    special.rewardType = RewardType::Wyrdlot;
    special.amount = 2;
    special.day = 3;
    SpecialDailyReward outside = special;
    // Days 8 and 0 lie outside slots 1 to 7; such a reward is ignored and does not make the list
    // longer.
    outside.day = 8;
    SpecialDailyReward none = special;
    none.day = 0;
    week->specialRewards = {special, outside, none};
    std::vector<DailyReward> slots = calendar->GetRewards();
    ASSERT_EQ(slots.size(), 7u);
    EXPECT_EQ(slots[1].Amount(), 1) << "an amount of 0 reads as 1";
    // Day 3 is index 2; its 3 gold give way to the special reward.
    EXPECT_EQ(slots[2].Type(), RewardType::Wyrdlot);
    EXPECT_EQ(slots[5].Type(), RewardType::Gold);
    EXPECT_EQ(slots[5].Amount(), 150) << "slot 6 repeats reward 1 with one loop addition";
    EXPECT_EQ(slots[6].Amount(), 3) << "slot 7 repeats reward 2, read as 1, plus 2";
    for (int extra = 0; extra < 4; ++extra) week->rewards.push_back(Reward(RewardType::Energy, 9));
    EXPECT_EQ(calendar->GetRewards().size(), 7u) << "9 rewards for 7 slots: the last two are dropped";
}

TEST_F(Calendar, TheBoosterDoublesWhatASlotPays) {
    int paid = 0;
    // Read ahead of the booster and holding plain amounts: slot 1 says 100, and the doubling is
    // applied when it is paid.
    std::vector<DailyReward> slots = calendar->GetRewards();
    boosters->ActivateOrExtend();
    ASSERT_TRUE(boosters->IsActive());
    EXPECT_EQ(calendar->GetAmount(RewardType::Gold, slots[0].Amount()), 200);
    // paid gets the amount after doubling, which must match what reaches the wallet.
    ASSERT_TRUE(calendar->Collect(1, slots[0], std::nullopt, &paid)->IsResolved());
    EXPECT_EQ(paid, 200);
    EXPECT_EQ(player().resources.Gold(), 200);
}

TEST_F(Calendar, ACollectionIsPaidOnceWhenItsSaveFails) {
    record->failSaves = true;
    std::vector<DailyReward> slots = calendar->GetRewards();
    // The grant comes before the save, so a failed save leaves the 100 gold in the record though
    // the promise fails.
    auto first = calendar->Collect(1, slots[0], std::nullopt);
    EXPECT_TRUE(first->IsFailed());
    EXPECT_EQ(player().resources.Gold(), 100);
    EXPECT_EQ(player().dailyReward.CollectedCount, 1) << "the grant and the collection stay together in memory";
    record->failSaves = false;
    // Saving would work again now, so this fails on the slot: the day's collection is already
    // counted.
    auto retry = calendar->Collect(1, slots[0], std::nullopt);
    EXPECT_TRUE(retry->IsFailed()) << "the slot is no longer collectable";
    EXPECT_EQ(player().resources.Gold(), 100);
    // One save in all: the refused retry never got as far as saving.
    EXPECT_EQ(record->saves, 1);
}

}  // namespace
