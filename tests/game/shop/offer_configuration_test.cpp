/*
 * Checks how offer configuration is read and drawn from. One part builds a feature in memory, lets
 * OfferCache index it and asks for offers, groups and weights, including what the cache refuses to
 * index. The fixture is made anew for each test, so a test may change the feature before building
 * a cache from it. The rest works without that fixture: offer sets that map a day offset to an
 * entry, dice weights, the weighted random pick, and the content check, which reads YAML files
 * written to a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

#include "game/shop/offers/offer_cache.h"
#include "game/shop/offers/random_picker.h"
#include "platform/doc/asset_database.h"
#include "platform/doc/content_check.h"

namespace Harrowdel::Offers {
namespace {

std::shared_ptr<IAPInfo> Product(const std::string& ingameId) {
    auto product = std::make_shared<IAPInfo>();
    product->ingameId = ingameId;
    return product;
}

std::shared_ptr<Offer> MakeOffer(const std::string& id, bool enabled = true, bool withProduct = true) {
    auto offer = std::make_shared<Offer>();
    offer->id = id;
    offer->enabled = enabled;
    // The product id is the offer id behind "offer.", which the lookup by product below relies on.
    // Without a product iap stays null and the cache leaves the offer out.
    if (withProduct) offer->iap = Product("offer." + id);
    return offer;
}

// Two groups: "gold" with an enabled offer, a disabled one and one without a product; "dice" with one weighted offer.
struct Configuration : ::testing::Test {
    plat::Ref<OfferFeature> made = plat::New<OfferFeature>();
    OfferFeature& feature = *made;
    void SetUp() override {
        feature.defaultGroupWeight = 3;
        feature.defaultOfferWeight = 4;
        auto gold = std::make_shared<OfferGroup>();
        gold->id = "gold";
        gold->offers = {MakeOffer("gold_small"), MakeOffer("gold_old", false), MakeOffer("gold_unsold", true, false)};
        auto dice = std::make_shared<OfferGroup>();
        dice->id = "dice";
        dice->weight = 9;
        dice->optionalSettings = {"weight"};
        auto shards = MakeOffer("shards");
        shards->weight = 7;
        shards->optionalSettings = {"weight"};
        dice->offers = {shards};
        feature.groups = {gold, dice};
    }
};

TEST_F(Configuration, CacheFindsOffersByIdAndProductWithDisabledOnlyWhenAsked) {
    OfferCache cache(feature);
    std::shared_ptr<const OfferGroup> group;
    std::shared_ptr<const Offer> offer;
    EXPECT_TRUE(cache.TryGetOffer("gold_small", false, group, offer));
    EXPECT_EQ(group->id, "gold");
    // A miss also empties offer, which still held gold_small from the lookup before.
    EXPECT_FALSE(cache.TryGetOffer("gold_old", false, group, offer));
    EXPECT_EQ(offer, nullptr);
    EXPECT_TRUE(cache.TryGetOfferByIapid("offer.gold_old", true, group, offer));
    EXPECT_EQ(offer->id, "gold_old");
    EXPECT_TRUE(cache.IdExists("gold_old"));
    // An offer without a product does not exist at all.
    EXPECT_FALSE(cache.IdExists("gold_unsold"));
    EXPECT_FALSE(cache.TryGetOffer("gold_unsold", true, group, offer));
    std::vector<std::shared_ptr<const Offer>> offers;
    cache.GetOffers(offers, true);
    // Enabled offers come first, across the groups, and the disabled one after them: gold_small,
    // shards, gold_old. So offers[1] is the one from dice.
    ASSERT_EQ(offers.size(), 3u);
    EXPECT_EQ(offers.back()->id, "gold_old");
    EXPECT_EQ(cache.GetGroupForOffer(*offers[1])->id, "dice");
}

TEST_F(Configuration, WeightsFallBackToTheFeatureDefaultsWhenTheSettingIsNotListed) {
    // A value in the field counts only when its key is listed.
    feature.groups[0]->weight = 50;
    OfferCache cache(feature);
    EXPECT_EQ(cache.GetWeight(*cache.GetGroup("gold")), 3);
    EXPECT_EQ(cache.GetWeight(*cache.GetGroup("dice")), 9);
    EXPECT_EQ(cache.GetWeight(*cache.GetOffer("gold_small", false)), 4);
    EXPECT_EQ(cache.GetWeight(*cache.GetOffer("shards", false)), 7);
    // Starts at a different value from the one expected, which shows that the call writes to
    // status even when it returns false.
    OfferSpenderStatus status = OfferSpenderStatus::SpendersOnly;
    feature.groups[0]->optionalSettings = {"spenderStatus"};
    EXPECT_FALSE(feature.groups[0]->GetSpenderStatus(status));
    EXPECT_EQ(status, OfferSpenderStatus::NonSpendersOnly);
    PlatformRegionVar region;
    EXPECT_FALSE(feature.groups[0]->offers[0]->GetRegion(region));
    EXPECT_EQ(region.value, PlatformRegionVar::Any);
}

TEST_F(Configuration, CacheRefusesUnknownIdsSharedIdsAndProductsThatAreNoOffers) {
    OfferCache cache(feature);
    EXPECT_THROW(
        {
            try {
                // The message is checked here and the exception thrown on, since EXPECT_THROW
                // looks only at its type.
                cache.GetOffer("missing", true);
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "[OfferCache] Offer 'missing' not found.");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_THROW(cache.GetGroup("missing"), std::runtime_error);
    // Groups and offers share one set of ids, so an offer may not carry a group's id.
    feature.groups[1]->offers[0]->id = "gold";
    // The braces matter: OfferCache(feature) as a statement would declare a variable named
    // feature.
    EXPECT_THROW(OfferCache{feature}, std::runtime_error);
    // Puts the id right again, so the next refusal can only come from the product, whose id lacks
    // the "offer." the others start with.
    feature.groups[1]->offers[0]->id = "shards";
    feature.groups[1]->offers[0]->iap = Product("diamonds_60");
    EXPECT_THROW(OfferCache{feature}, std::runtime_error);
}

TEST(OfferSets, EntriesSpanTheirDurationsInWholeDays) {
    OfferSet set;
    EXPECT_EQ(set.GetEntry(0), nullptr);
    EXPECT_EQ(set.GetDuration(0), -1);
    set.entries = {"a", "b"};
    set.durations = {3, 2};
    EXPECT_EQ(set.TotalDuration(), 5);
    const struct {
        int offset;
        const char* entry;
        int duration;
    } cases[] = {{0, "a", 3}, {2, "a", 3}, {3, "b", 2}, {4, "b", 2}, {5, nullptr, -1}, {-1, nullptr, -1}};
    // Entry a covers offsets 0 to 2 and b covers 3 and 4; 5 lies past the total of five days and
    // -1 before the start, so both give null and -1.
    for (const auto& each : cases) {
        const std::string* entry = set.GetEntry(each.offset);
        EXPECT_EQ(entry != nullptr, each.entry != nullptr) << each.offset;
        if (entry && each.entry) EXPECT_EQ(*entry, each.entry) << each.offset;
        EXPECT_EQ(set.GetDuration(each.offset), each.duration) << each.offset;
    }
    // Durations 0 and 1, and none at all, are one day each.
    set.entries = {"a", "b", "c"};
    // Three entries thus make a total of 3, and offset 2 lands on c, the one whose duration is
    // missing.
    set.durations = {0, 1};
    EXPECT_EQ(set.TotalDuration(), 3);
    EXPECT_EQ(*set.GetEntry(2), "c");
    EXPECT_EQ(set.GetDuration(2), 1);
}

TEST(OfferFeatureRecord, DiceWeightIsZeroForADieNotListed) {
    plat::Ref<OfferFeature> feature = plat::New<OfferFeature>();
    feature->diceWeights = {{"Panda", 5}, {"Panda", 8}};
    // Of two entries for one die the first counts: 5, neither 8 nor the sum.
    EXPECT_EQ(feature->GetDiceWeight("Panda"), 5);
    EXPECT_EQ(feature->GetDiceWeight("Owl"), 0);
}

TEST(RandomPicker, EveryDrawTakesTheCandidateWhoseWeightCoversIt) {
    std::vector<int> weights = {5, 0, 1, 1};
    auto weightOf = std::function<int(const int&)>([](const int& weight) { return weight; });
    // Sorted by weight: 0 (index 1), 1 (index 2), 1 (index 3), 5 (index 0); the sum is 7.
    std::map<int, int> counts;
    // A fixed seed keeps the draws, and so the counts, the same on each run.
    kestrel::util::RandomSource random(42);
    for (int i = 0; i < 7000; ++i) ++counts[RandomPicker::PickRandomIndex(weights, weightOf, random)];
    EXPECT_EQ(counts[1], 0) << "a weight of 0 is never drawn while others weigh more";
    // With a weight sum of 7, 7000 draws should give about 1000 for each weight of 1 and 5000 for
    // the 5; the limits leave room for chance.
    EXPECT_GT(counts[2], 700);
    EXPECT_GT(counts[3], 700);
    EXPECT_GT(counts[0], 4500);
    // Of two equal weights both are taken, the second as often as the first.
    std::vector<int> even = {1, 1};
    counts.clear();
    for (int i = 0; i < 2000; ++i) ++counts[RandomPicker::PickRandomIndex(even, weightOf, random)];
    EXPECT_GT(counts[1], 800);
    EXPECT_GT(counts[0], 800);
    // With nothing to weigh the first is taken; with nothing at all the pick fails.
    std::vector<int> zeros = {0, 0};
    EXPECT_EQ(RandomPicker::PickRandomIndex(zeros, weightOf, random), 0);
    EXPECT_THROW(RandomPicker::PickRandomIndex(std::vector<int>{}, weightOf, random), std::invalid_argument);
}

TEST(OfferContentCheck, NamesTheFileAndLineOfASharedIdAndOfAnUnknownSetEntry) {
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "offer_content_check";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // check reads it. The shared id stands on its sixth line.
    std::ofstream(dir / "offers.yaml") << "type: OfferFeature\n"
                                          "groups:\n"
                                          "  - id: gold\n"
                                          "    offers:\n"
                                          "      - {id: gold_small}\n"
                                          "      - {id: gold}\n"
                                          "firstTimeSet: {id: first, entries: [gold_small]}\n";
    std::ofstream(dir / "sets.yaml") << "type: OfferFeature\n"
                                        "groups:\n"
                                        "  - {id: gold, offers: [{id: gold_small}]}\n"
                                        "timedSets:\n"
                                        "  - {id: spring, entries: [gold]}\n"
                                        "  - {id: summer, entries: [gold_small, nowhere]}\n";
    plat::AssetDatabase assets(dir);
    std::vector<plat::DocError> errors = plat::CheckContent(assets);
    std::string all;
    // Joined into one text so that the order in which the errors arrive does not matter, and
    // printed whole when a search fails.
    for (const plat::DocError& error : errors) all += std::string(error.what()) + "\n";
    EXPECT_NE(all.find("offers.yaml:6"), std::string::npos) << all;
    EXPECT_NE(all.find("\"gold\" is used twice"), std::string::npos) << all;
    EXPECT_NE(all.find("sets.yaml:6"), std::string::npos) << all;
    EXPECT_NE(all.find("\"nowhere\" names no group or offer"), std::string::npos) << all;
}

}  // namespace
}  // namespace Harrowdel::Offers
