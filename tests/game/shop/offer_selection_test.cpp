/*
 * Calls the selection functions of OfferSelector directly, over a small feature built by hand and
 * a clock that the tests set. Make gathers pointers to the player, feature, cache, logics and
 * clock into a Dependencies, and the functions fill a Result from it. What one selection leaves
 * for the next lives in player.offers and, for timed sets, in the index passed by reference, so
 * the tests edit these between calls. The offers get their standing from OpenLogics, which closes
 * the group "empty" and lets the rest through.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/shop/offers/offer_selector.h"
#include "tests/game/fixed_server_time.h"

namespace Harrowdel::Offers {
namespace {

using namespace OfferSelector;
using kestrel::util::kTicksPerDay;

// Every enabled offer of a group is selectable, unless the group is closed; an offer's die is its contents' name.
struct OpenLogics : IOfferLogicProvider, IGroupLogic, IOfferLogic {
    // Ids of the groups that answer not selectable and hand out no offers; a test can change the
    // list between calls.
    std::vector<std::string> closedGroups;
    // One object plays provider, group logic and offer logic, so its state holds for all groups
    // and offers alike.
    IGroupLogic& Get(const OfferGroup&) override { return *this; }
    IOfferLogic& Get(const Offer&) override { return *this; }
    bool IsSelectable(const OfferGroup& group) override {
        return std::ranges::find(closedGroups, group.id) == closedGroups.end();
    }
    void GetSelectableOffers(const OfferGroup& group, std::vector<std::shared_ptr<const Offer>>& result,
                             std::string& dice) override {
        group.GetOffers(result, false);
        // Clearing after the fill leaves the list empty for a closed group, whatever GetOffers put
        // there.
        if (std::ranges::find(closedGroups, group.id) != closedGroups.end()) result.clear();
        dice.clear();
    }
    std::shared_ptr<const IOfferContents> GetFixedContents(const Offer& offer, const std::string&) override {
        return std::make_shared<OfferContents>(offer.contents);
    }
    bool IsSelectable(const Offer&) override { return true; }
    // DICE_NONE is turned into an empty name, so an offer without a die reports "" and not the
    // constant.
    std::string GetDice(const Offer& offer) override {
        return offer.contents.dice == DICE_NONE ? std::string() : offer.contents.dice;
    }
    bool IsDiceStillValid(const Offer&, const std::string&, int) override { return true; }
    bool CanBeRemovedIfDiceIsNotValid() override { return false; }
    std::function<void()> AddToInventory(const Offer&, const std::string&) override {
        return [] {};
    }
};

std::shared_ptr<OfferGroup> Group(const std::string& id, std::vector<std::string> offerIds) {
    auto group = std::make_shared<OfferGroup>();
    group->id = id;
    for (const std::string& offerId : offerIds) {
        auto offer = std::make_shared<Offer>();
        offer->id = offerId;
        offer->iap = std::make_shared<IAPInfo>();
        offer->iap->ingameId = "offer." + offerId;
        group->offers.push_back(offer);
    }
    return group;
}

// A whole number of days in ticks, so it falls on midnight UTC and adding half a day gives noon.
const plat::DateTime kDayD{738000 * kTicksPerDay, plat::DateTime::Kind::Utc};

struct Selection : ::testing::Test {
    plat::Ref<OfferFeature> feature = plat::New<OfferFeature>();
    plat::Ref<testing::FixedServerTime> time = plat::New<testing::FixedServerTime>(kDayD);
    Player player;
    OpenLogics logics;
    // Owns the cache that the last Dependencies points to. Each Make replaces it, so a
    // Dependencies from an earlier Make must not be used after a later one.
    std::unique_ptr<OfferCache> cache;

    void SetUp() override {
        feature->groups = {Group("gold", {"gold_small", "gold_big"}), Group("dice", {"shards"}),
                           Group("empty", {"nothing"})};
        logics.closedGroups = {"empty"};
    }
    // The cache is built anew on each call, after the test has made its changes to the feature.
    // Only the address of limits is kept, so the list must outlive the selection; null means that
    // no list of groups is given.
    Dependencies Make(const std::vector<std::string>* limits = nullptr) {
        cache = std::make_unique<OfferCache>(*feature);
        return {&player, &player.offers, &*feature, cache.get(), &logics, &*time, limits};
    }
    // Entries are appended, so the order of the calls is the order in currentOffers, which decides
    // the result for timed sets. Without a sourceSet the entry belongs to no set.
    void AddCurrent(const std::string& offerId, const char* sourceSet = nullptr) {
        auto entry = std::make_shared<Player::OfferData::OfferEntry>();
        entry->offerId = offerId;
        if (sourceSet) entry->sourceSet = sourceSet;
        player.offers.currentOffers.push_back(entry);
    }
};

TEST_F(Selection, ATimedSetShowsTheEntryOfTheDayUntilItsLastDay) {
    auto set = std::make_shared<OfferSet>();
    set->id = "spring";
    set->startsAt = kDayD;
    set->entries = {"gold_small", "dice"};
    // The durations follow the entries by position: gold_small holds days 0 to 2, the group "dice"
    // holds days 3 and 4, and day 5 lies past the end. A group entry yields one of its offers,
    // here "shards".
    set->durations = {3, 2};
    feature->timedSets = {set};
    const struct {
        int day;
        const char* offer;
        // The full length of the entry, not what remains of it: day 2 is the last of three and
        // still expects 3.
        int days;
    } cases[] = {{-1, nullptr, 0}, {0, "gold_small", 3}, {2, "gold_small", 3},
                 {3, "shards", 2}, {4, "shards", 2},     {5, nullptr, 0}};
    for (const auto& each : cases) {
        time->now = {kDayD.ticks + each.day * kTicksPerDay + kTicksPerDay / 2, plat::DateTime::Kind::Utc};
        Result result;
        // Starts as true so that the check below proves the selection wrote false.
        result.triggerCooldown = true;
        int index = 0;
        bool selected = SelectFromTimedSet(Make(), index, result);
        EXPECT_EQ(selected, each.offer != nullptr) << "day " << each.day;
        // A failed EXPECT does not end the test, so this keeps a wrong answer from reading an
        // offer that is not there.
        if (!selected || !each.offer) continue;
        EXPECT_EQ(result.offer->id, each.offer) << "day " << each.day;
        EXPECT_EQ(result.duration.count(), each.days * kTicksPerDay) << "day " << each.day;
        EXPECT_EQ(result.set, set);
        EXPECT_FALSE(result.triggerCooldown) << "the set decides the cooldowns";
    }
}

TEST_F(Selection, ATimedSetWithAVisibleOfferIsSkippedAndOneShotSetsServeOnce) {
    auto used = std::make_shared<OfferSet>();
    used->id = "once";
    used->oneShot = true;
    used->startsAt = kDayD;
    used->entries = {"gold_big"};
    auto spring = std::make_shared<OfferSet>();
    spring->id = "spring";
    spring->startsAt = kDayD;
    spring->entries = {"gold_small"};
    feature->timedSets = {used, spring};
    player.offers.usedSets = {"once"};
    // The first current entry from the set decides: it is bought, so the visible later one does not count.
    AddCurrent("shards", "spring");
    player.offers.currentOffers.back()->hasBeenPurchased = true;
    AddCurrent("gold_big", "spring");
    Result result;
    int index = 0;
    ASSERT_TRUE(SelectFromTimedSet(Make(), index, result));
    // The search passed over "once" at place 0, because it is one-shot and listed in usedSets, and
    // left the place of "spring" in index.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(result.offer->id, "gold_small");
    // Now the first entry from "spring" is visible, so that set is skipped too and none remains.
    // The index goes back to 0 because the call above moved it.
    player.offers.currentOffers.front()->hasBeenPurchased = false;
    index = 0;
    EXPECT_FALSE(SelectFromTimedSet(Make(), index, result));
}

TEST_F(Selection, TheFirstTimeSetTakesEachEntryOnceEvenWhenItGivesNothing) {
    feature->firstTimeSet.target = PlatformRegionVar::Any;
    feature->firstTimeSet.entries = {"gold_small", "empty", "gold"};
    // An offer named directly is not checked against the current offers; a group's offer is, and the group gives
    // only its first.
    AddCurrent("gold_small");
    // Traced by call: "gold_small" comes although it is current, "empty" is closed, "gold" offers
    // its first, gold_small, which is current and refused, and the fourth call finds no entry
    // left.
    const char* expected[] = {"gold_small", nullptr, nullptr, nullptr};
    for (int i = 0; i < 4; ++i) {
        Result result;
        bool selected = SelectFromFirstTimeSet(Make(), result);
        EXPECT_EQ(selected, expected[i] != nullptr) << i;
        if (selected && expected[i]) EXPECT_EQ(result.offer->id, expected[i]) << i;
        // The index names the last entry taken and moves on even if that entry gave nothing, so a
        // fruitless entry is not tried again. The fourth call leaves it at 2.
        if (i < 3) EXPECT_EQ(player.offers.firstTimeSetIndex, i);
    }
    EXPECT_EQ(player.offers.firstTimeSetIndex, 2);
}

TEST_F(Selection, ThePoolTakesOnlyTheLimitedGroupsAndNeverAnOfferAlreadyCurrent) {
    std::vector<std::string> limits = {"gold"};
    AddCurrent("gold_small");
    // One offer of the group is drawn: the current one is refused, and the group is not tried again.
    int selected = 0;
    // With even odds between the two offers about 20 of 40 draws succeed. The bounds of 5 and 35
    // are wide enough that chance hardly ever breaks them, yet they catch a pool that retries
    // until it succeeds or never draws gold_big.
    for (int i = 0; i < 40; ++i) {
        Result result;
        if (!SelectFromPool(Make(&limits), result)) continue;
        ++selected;
        EXPECT_EQ(result.offer->id, "gold_big");
        EXPECT_EQ(result.duration.count(), 0) << "an offer without a duration leaves it to the service";
    }
    EXPECT_GT(selected, 5);
    EXPECT_LT(selected, 35);
    AddCurrent("gold_big");
    Result result;
    // Both offers of "gold" are current now, so the result no longer depends on the draw.
    EXPECT_FALSE(SelectFromPool(Make(&limits), result));
    // A group of weight 0 is never tried.
    feature->groups[1]->weight = 0;
    feature->groups[1]->optionalSettings = {"weight"};
    EXPECT_FALSE(SelectFromPool(Make(), result));
}

TEST_F(Selection, SpenderStatusOfTheOfferWinsOverItsGroupsAndADieWithoutUseIsRefused) {
    Result result;
    result.group = feature->groups[0];
    result.offer = feature->groups[0]->offers[0];
    // Offer and group both name spenderStatus among their settings, but only the offer's is set to
    // spenders only, so a refusal shows that the offer's value was used.
    feature->groups[0]->offers[0]->spenderStatus = OfferSpenderStatus::SpendersOnly;
    feature->groups[0]->offers[0]->optionalSettings = {"spenderStatus"};
    feature->groups[0]->optionalSettings = {"spenderStatus"};
    // Holds a pointer to the player, so the status changes in the loop are seen without another
    // Make.
    Dependencies dependencies = Make();
    for (auto [status, accepted] : {std::pair{PlayerSpendingStatus::Unknown, false},
                                    {PlayerSpendingStatus::NonSpender, false},
                                    {PlayerSpendingStatus::Spender, true}}) {
        player.spending.status = status;
        EXPECT_EQ(Validate(dependencies, result), accepted) << static_cast<int>(status);
    }
    // Contents for a die that grant neither shards nor an evolution make no offer.
    result.dice = "Owl";
    // The loop left the player a spender, so the die alone causes this refusal.
    EXPECT_FALSE(Validate(dependencies, result));
    feature->groups[0]->offers[0]->contents.shards = 5;
    EXPECT_TRUE(Validate(dependencies, result));
}

}  // namespace
}  // namespace Harrowdel::Offers
