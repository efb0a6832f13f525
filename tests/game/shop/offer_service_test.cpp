/*
 * Runs OfferService against a clock, a frame counter and a save counter held by the fixture, and
 * checks what it writes into player.offers. A test first arranges feature, player and time, then
 * calls Start, which makes the first selection. To see time pass it moves the clock, raises the
 * frame and asks again. CountingLogics reads the cooldowns the service has recorded, so one
 * selection affects the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "game/shop/offers/offer_service.h"
#include "tests/game/fixed_server_time.h"

namespace Harrowdel::Offers {
namespace {

using kestrel::util::kTicksPerDay;
using kestrel::util::TimeSpan;

// Every enabled offer of a group off cooldown is selectable; a grant counts itself and its undo.
struct CountingLogics : IOfferLogicProvider, IGroupLogic, IOfferLogic {
    int granted = 0;
    // SetUp points this at the fixture's player; while it is null no cooldown is looked at.
    const Player* player = nullptr;
    IGroupLogic& Get(const OfferGroup&) override { return *this; }
    IOfferLogic& Get(const Offer&) override { return *this; }
    bool IsSelectable(const OfferGroup& group) override {
        // A recorded cooldown blocks its group whatever its date, so a group comes back only after
        // the service has removed the expired entry. Entries without an id are passed over.
        return !player || std::ranges::none_of(player->offers.cooldowns,
                                               [&](const auto& each) { return each.id && *each.id == group.id; });
    }
    void GetSelectableOffers(const OfferGroup& group, std::vector<std::shared_ptr<const Offer>>& result,
                             std::string& dice) override {
        group.GetOffers(result, false);
        dice.clear();
    }
    std::shared_ptr<const IOfferContents> GetFixedContents(const Offer& offer, const std::string&) override {
        return std::make_shared<OfferContents>(offer.contents);
    }
    bool IsSelectable(const Offer&) override { return true; }
    std::string GetDice(const Offer&) override { return {}; }
    bool IsDiceStillValid(const Offer&, const std::string&, int) override { return true; }
    bool CanBeRemovedIfDiceIsNotValid() override { return false; }
    std::function<void()> AddToInventory(const Offer&, const std::string&) override {
        ++granted;
        // The undo holds this object's address, so it must run while the logics still exist.
        return [this] { --granted; };
    }
};

std::shared_ptr<OfferGroup> Group(const std::string& id, const std::string& offerId) {
    auto group = std::make_shared<OfferGroup>();
    group->id = id;
    auto offer = std::make_shared<Offer>();
    offer->id = offerId;
    offer->iap = std::make_shared<IAPInfo>();
    offer->iap->ingameId = "offer." + offerId;
    group->offers.push_back(offer);
    return group;
}

// A day number, not a time; At turns it into ticks.
const std::int64_t kDayD = 738000;

// The hour may have a fraction and is cut to whole seconds before it becomes ticks: 1.5 gives 5400
// seconds.
plat::DateTime At(std::int64_t day, double hour) {
    return {day * kTicksPerDay + static_cast<std::int64_t>(hour * 3600) * kestrel::util::kTicksPerSecond,
            plat::DateTime::Kind::Utc};
}

struct Service : ::testing::Test {
    plat::Ref<OfferFeature> feature = plat::New<OfferFeature>();
    plat::Ref<testing::FixedServerTime> time = plat::New<testing::FixedServerTime>(At(kDayD, 12));
    Player player;
    CountingLogics logics;
    // The service reads this through a callback. Tests raise it along with the clock, so that the
    // next call falls in a new frame.
    int frame = 0;
    int saves = 0;
    // Declared after the clock, logics and counters it refers to: members are built in order and
    // destroyed in reverse, so these outlive the fixture's hold on the service.
    plat::Ref<OfferService> made =
        plat::New<OfferService>(*time, logics, [this] { return frame; }, [this] { ++saves; });
    OfferService& service = *made;

    void SetUp() override {
        feature->requiredProgress = 12;
        feature->discardThreshold = TimeSpan(3600 * kestrel::util::kTicksPerSecond);
        feature->groups = {Group("gold", "gold_small"), Group("dice", "shards")};
        // Exactly the required progress, so the player just qualifies and 11 is enough to fail.
        player.progression.SetProgress(ProgressionMode::Normal, 12);
        logics.player = &player;
    }
    // Not called by SetUp, because tests must change the feature and the player before the first
    // selection.
    void Start() { service.Start(player, plat::Ref<IOfferFeature>(feature)); }
};

TEST_F(Service, ATimedSetSeenOnItsThirdDayShowsItsFirstEntryUntilTheEndOfTheFifth) {
    auto set = std::make_shared<OfferSet>();
    set->id = "spring";
    set->startsAt = At(kDayD, 0);
    set->entries = {"gold_small", "dice"};
    set->durations = {3, 2};
    feature->timedSets = {set};
    // Weight 0 on both groups keeps the pool from adding offers, so the one offer found comes from
    // the timed set.
    feature->groups[0]->weight = 0;
    feature->groups[0]->optionalSettings = {"weight"};
    feature->groups[1]->weight = 0;
    feature->groups[1]->optionalSettings = {"weight"};
    player.offers.hasHadOffersBefore = true;
    time->now = At(kDayD + 2, 12);
    Start();
    OfferInstances offers;
    service.GetCurrentOffers(offers);
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0]->Offer()->id, "gold_small");
    // endsAt holds the start of the last day, not the moment the offer ends. Chosen on day D+2 for
    // three days, it covers D+2, D+3 and D+4, so D+4 is stored. TimeLeft runs to the end of that
    // day: from noon on D+2 to midnight at D+5 is two and a half days.
    EXPECT_EQ(player.offers.currentOffers[0]->endsAt.ticks, At(kDayD + 4, 0).ticks);
    EXPECT_EQ(offers[0]->TimeLeft().count(), 5 * kTicksPerDay / 2);
    EXPECT_TRUE(offers[0]->CanBeShown());
    // The set is recorded as used although it is not one-shot. Starting and reading in the same
    // frame saves once.
    EXPECT_EQ(player.offers.usedSets, std::vector<std::string>{"spring"});
    EXPECT_EQ(saves, 1);
    // It is gone once its last day has passed.
    time->now = At(kDayD + 5, 0);
    ++frame;
    service.GetCurrentOffers(offers);
    EXPECT_TRUE(offers.empty());
}

TEST_F(Service, TheFirstOfferRunsAtLeastTheMinimumAndClosesThePoolForTheDay) {
    feature->minFirstOfferTime = TimeSpan(6 * 3600 * kestrel::util::kTicksPerSecond);
    feature->firstTimeSet.entries = {"gold_small", "shards"};
    feature->firstTimeSet.target = PlatformRegionVar::Any;
    // Two hours are left of day D, less than the minimum of six, so the last day moves to D+1 and
    // the offer runs for 26 hours.
    time->now = At(kDayD, 22);
    Start();
    ASSERT_EQ(player.offers.currentOffers.size(), 1u) << "the pool waits for the next day";
    EXPECT_EQ(player.offers.currentOffers[0]->endsAt.ticks, At(kDayD + 1, 0).ticks);
    // The stored day is the last one blocked, so the pool opens again on D+1.
    EXPECT_EQ(player.offers.poolBlockedUntil.ticks, At(kDayD, 0).ticks);
    EXPECT_TRUE(player.offers.hasHadOffersBefore);
}

TEST_F(Service, APlayerBelowTheRequiredProgressLosesTheOffersAndStartsOver) {
    player.offers.hasHadOffersBefore = true;
    // These values differ from those of a fresh player, so the checks below prove a reset; -1
    // means that no entry of the first-time set has been taken.
    player.offers.firstTimeSetIndex = 3;
    player.offers.purchased = {"gold_small"};
    player.progression.SetProgress(ProgressionMode::Normal, 11);
    Start();
    EXPECT_FALSE(player.offers.hasHadOffersBefore);
    EXPECT_EQ(player.offers.firstTimeSetIndex, -1);
    EXPECT_TRUE(player.offers.purchased.empty());
}

TEST_F(Service, UndoingARepeatPurchaseKeepsTheFirstInTheBoughtList) {
    player.offers.hasHadOffersBefore = true;
    Start();
    ASSERT_EQ(player.offers.currentOffers.size(), 1u);
    OfferInstances offers;
    service.GetCurrentOffers(offers);
    // Either group may have been drawn, so the test takes the offer it finds and compares with its
    // id instead of naming one.
    std::shared_ptr<const Offer> offer = offers.front()->Offer();
    std::function<void()> first = service.AddOfferToInventory(*offer, "");
    // The second purchase adds no duplicate to the list, so its undo must not remove the id that
    // the first one put there. The grants themselves are counted and undone one by one.
    std::function<void()> second = service.AddOfferToInventory(*offer, "");
    EXPECT_EQ(player.offers.purchased, std::vector<std::string>{offer->id});
    EXPECT_EQ(logics.granted, 2);
    second();
    EXPECT_EQ(player.offers.purchased, std::vector<std::string>{offer->id});
    EXPECT_EQ(logics.granted, 1);
    first();
    EXPECT_TRUE(player.offers.purchased.empty());
    // Undoing the purchase that added the id also clears the mark on the current entry.
    EXPECT_FALSE(player.offers.currentOffers[0]->hasBeenPurchased);
    EXPECT_EQ(logics.granted, 0);
}

TEST_F(Service, CooldownsShorterThanADayAreNotKeptAndLongerOnesEndAfterTheirLastDay) {
    player.offers.hasHadOffersBefore = true;
    feature->defaultGroupCooldown = TimeSpan(kTicksPerDay / 2);
    for (auto& group : feature->groups) {
        group->cooldown = TimeSpan(2 * kTicksPerDay);
        // The offer's own cooldown is half a day and the group's two days, so only the group's may
        // be recorded.
        group->offers[0]->cooldown = TimeSpan(kTicksPerDay / 2);
        group->offers[0]->optionalSettings = {"cooldown"};
    }
    feature->groups[0]->optionalSettings = {"cooldown"};
    feature->groups[1]->optionalSettings = {"cooldown"};
    Start();
    ASSERT_EQ(player.offers.cooldowns.size(), 1u) << "the offer's half day is not recorded";
    // Read from the record, because either group may have been drawn.
    std::string group = *player.offers.cooldowns[0].id;
    // Two days from day D make D+2 the last day on cooldown: the entry is still there at 23:00 on
    // D+2 and gone at midnight of D+3.
    EXPECT_EQ(player.offers.cooldowns[0].lastDayOnCooldown.ticks, At(kDayD + 2, 0).ticks);
    // The date is compared as well as the id. Once the entry is gone the same group may be chosen
    // again and get a new, later cooldown, which must not count as the old one.
    auto onCooldown = [&] {
        return std::ranges::any_of(player.offers.cooldowns, [&](const auto& each) {
            return *each.id == group && each.lastDayOnCooldown.ticks == At(kDayD + 2, 0).ticks;
        });
    };
    time->now = At(kDayD + 2, 23);
    ++frame;
    service.Refresh();
    EXPECT_TRUE(onCooldown());
    time->now = At(kDayD + 3, 0);
    ++frame;
    service.Refresh();
    EXPECT_FALSE(onCooldown());
}

TEST_F(Service, NothingIsAnsweredBeforeTheServiceIsReady) {
    OfferInstances offers;
    // Start has not been called, so the service throws instead of answering with an empty list.
    EXPECT_THROW(service.GetCurrentOffers(offers), std::logic_error);
    EXPECT_THROW(service.Refresh(), std::logic_error);
}

}  // namespace
}  // namespace Harrowdel::Offers
