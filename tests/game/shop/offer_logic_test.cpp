/*
 * Checks how an offer is chosen for a player and what granting it does. The fixture holds a player
 * record, a dice catalogue and an offer feature, and Make hands all three to a freshly made logic.
 * Group logics then pick offers by comparing the shards a die lacks with the shards in each pack,
 * while the base logic adjusts contents, grants them and returns an undo. The last test sends such
 * logics through OfferCache and OfferSelector to see that a failing offer does not end the
 * selection.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/player/inventory.h"
#include "game/player/sync/syncable.h"
#include "game/shop/offers/offer_logics.h"
#include "game/shop/offers/offer_selector.h"
#include "platform/core/log.h"
#include "platform/core/resolved_promise.h"
#include "tests/game/fixed_server_time.h"
#include "tests/support/idle_dice_catalogue.h"

namespace Harrowdel::Offers {
namespace {

// A player record that saves nowhere.
struct HeldPlayer : kestrel::sync::Syncable<Player> {
    plat::Ref<plat::Promise<>> SaveNow(kestrel::network::RetryPolicyPtr) override { return plat::ResolvedPromise(); }
};

// A catalogue of named dice with the shards each still takes, its evolution costs and start evolutions.
class Catalogue : public plat::Object, public testing::IdleDiceCatalogue {
  public:
    // Shards each die can still take, counted from none held; a die not listed counts as 100.
    std::map<std::string, int> needed;
    std::map<int, int> evolutionCosts;
    std::map<std::string, ElementType> elements;

    void AddDie(const std::string& name, ElementType element) {
        handles.emplace_back("dice/" + name);
        elements[name] = element;
    }
    const DiceHandle* Find(const std::string& name) const override {
        for (const DiceHandle& handle : handles)
            if (handle.DiceName() == name) return &handle;
        return nullptr;
    }
    int ShardsToMaxAll(const std::string& name, int, int, int shards) const override {
        auto found = needed.find(name);
        // The need less what is at hand, never below 0: with 10 needed, 4 held leave 6 and 25 held
        // leave 0. Level and evolution play no part here.
        return std::max((found == needed.end() ? 100 : found->second) - shards, 0);
    }
    int ShardsToMaxEvo(const std::string& name, int evo, int shards) const override {
        return evo >= Dice::MaxEvolution ? 0 : ShardsToMaxAll(name, 0, evo, shards);
    }
    int CostOfEvo(const std::string&, int evo) const override {
        auto found = evolutionCosts.find(evo);
        return found == evolutionCosts.end() ? 0 : found->second;
    }
    ElementType Element(const std::string& name) const override {
        auto found = elements.find(name);
        return found == elements.end() ? ElementType::NoElement : found->second;
    }
};

std::shared_ptr<Offer> MakeOffer(const std::string& id, OfferContents contents) {
    auto offer = std::make_shared<Offer>();
    offer->id = id;
    offer->iap = std::make_shared<IAPInfo>();
    offer->iap->ingameId = "offer." + id;
    offer->contents = std::move(contents);
    return offer;
}

// Calls pass bare numbers, so the order counts: Contents(50, 100, 0, "Stone", 25, 0) is 50 gold,
// 100 diamonds and 25 shards of Stone.
OfferContents Contents(int gold, int diamonds, int wyrdlots, const std::string& dice, int shards, int evolution) {
    OfferContents contents;
    contents.gold = gold;
    contents.diamonds = diamonds;
    contents.wyrdlots = wyrdlots;
    contents.dice = dice;
    contents.shards = shards;
    contents.evolution = evolution;
    return contents;
}

struct Logics : ::testing::Test {
    plat::Ref<HeldPlayer> player = plat::New<HeldPlayer>();
    plat::Ref<Catalogue> catalogue = plat::New<Catalogue>();
    plat::Ref<OfferFeature> feature = plat::New<OfferFeature>();

    template <class L>
    plat::Ref<L> Make() {
        // The logic gets these three through its fields, so they are set before it is used.
        // Inventory stays unset; a test that grants an offer has to set it.
        auto logic = plat::New<L>();
        logic->Player.Set(plat::Ref<kestrel::sync::ISyncable<Player>>(player));
        logic->AvailableDice.Set(plat::Ref<IAvailableDice>(catalogue));
        logic->Feature.Set(plat::Ref<IOfferFeature>(feature));
        return logic;
    }
    void SetUp() override { player->Initialize(std::make_shared<Player>()); }
    Player& Record() { return *player->Data(); }
    std::shared_ptr<Dice> Own(const std::string& name, int level, int evolution, int shards) {
        auto die = std::make_shared<Dice>(name, level, evolution, -1);
        die->SetShards(shards);
        Record().dice.push_back(die);
        return die;
    }
};

TEST_F(Logics, ShardsAnOwnedDieCannotUseArePaidAsDiamonds) {
    catalogue->AddDie("Stone", ElementType::Earth);
    catalogue->needed["Stone"] = 10;
    Own("Stone", 3, 2, 0);
    auto logic = Make<BaseOfferLogic>();
    auto offer = MakeOffer("stone_shards", Contents(50, 100, 0, "Stone", 25, 0));
    // Stone can take only 10 of the 25 shards; the other 15 become diamonds one for one, 100 + 15
    // = 115. Gold is untouched.
    auto fixed = logic->GetFixedContents(*offer, "Stone");
    EXPECT_EQ(fixed->Shards(), 10);
    EXPECT_EQ(fixed->Diamonds(), 115);
    EXPECT_EQ(fixed->Gold(), 50);
    // A die not owned takes the contents as they stand.
    auto locked = logic->GetFixedContents(*offer, "Wave");
    EXPECT_EQ(locked->Shards(), 25);
    EXPECT_EQ(locked->Diamonds(), 100);
}

TEST_F(Logics, TheOwnedDiceLogicOffersTheSmallestPackThatReachesTheNextEvolution) {
    catalogue->AddDie("Stone", ElementType::Earth);
    catalogue->evolutionCosts = {{3, 20}, {4, 40}, {5, 80}};
    // The offers name no die, only <Owned>; Stone is the single die owned and weighted, so the
    // choice does not depend on chance.
    feature->diceWeights = {{"Stone", 1}};
    Own("Stone", 5, 2, 30);
    auto group = std::make_shared<OfferGroup>();
    group->id = "owned";
    // Listed as 20, 60, 30, so taking the first pack that is large enough would give s60 instead
    // of s30.
    group->offers = {MakeOffer("s20", Contents(0, 0, 0, "<Owned>", 20, 0)),
                     MakeOffer("s60", Contents(0, 0, 0, "<Owned>", 60, 0)),
                     MakeOffer("s30", Contents(0, 0, 0, "<Owned>", 30, 0))};
    auto logic = Make<OwnedDiceGroupLogic>();
    std::vector<std::shared_ptr<const Offer>> result;
    std::string dice;
    logic->GetSelectableOffers(*group, result, dice);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0]->id, "s30") << "20 for evolution 3 leaves 10, 30 short of the 40 of evolution 4";
    EXPECT_EQ(dice, "Stone");
    // The player's level holds the next evolution back.
    logic->evo3 = 9;
    // One level below the 9 that evolution 3 now asks for. The earlier s30 must also leave result,
    // so the logic may not just append to the list it is given.
    Record().playerLevel = 8;
    logic->GetSelectableOffers(*group, result, dice);
    EXPECT_TRUE(result.empty());
}

TEST_F(Logics, ThePandaIsOfferedItselfFirstAndThenTheShardsItStillNeeds) {
    catalogue->AddDie("Panda", ElementType::Earth);
    catalogue->evolutionCosts = {{3, 50}, {4, 100}, {5, 200}};
    auto group = std::make_shared<OfferGroup>();
    group->id = "panda";
    group->offers = {MakeOffer("die", Contents(2000, 0, 0, "Panda", 0, 2)),
                     MakeOffer("small", Contents(0, 0, 0, "Panda", 20, 0)),
                     MakeOffer("large", Contents(0, 0, 0, "Panda", 60, 0))};
    auto logic = Make<PandaGroupLogic>();
    std::vector<std::shared_ptr<const Offer>> result;
    std::string dice;
    // No Panda is owned yet, so the shard packs are held back and only the die itself is offered.
    logic->GetSelectableOffers(*group, result, dice);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0]->id, "die");
    EXPECT_EQ(dice, "Panda");

    // At evolution 2 with 10 shards, evolution 3 costs 50 and 40 are missing: small with 20 falls
    // short, large with 60 covers it.
    Own("Panda", 1, 2, 10);
    logic->GetSelectableOffers(*group, result, dice);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0]->id, "large") << "40 more shards reach evolution 3";
    // With large gone no pack is left that reaches 40; small is not offered in its place.
    Record().offers.purchased = {"large"};
    logic->GetSelectableOffers(*group, result, dice);
    EXPECT_TRUE(result.empty()) << "an offer is bought once";
}

TEST_F(Logics, AGrantTakesBackExactlyWhatItGaveAndShardsReachADieNotOwned) {
    catalogue->AddDie("Wave", ElementType::Water);
    auto promise = plat::MakePromise<SyncedPlayer>();
    auto levels = plat::MakePromise<plat::Ref<PlayerLevelsFeature>>();
    // The shared_ptr gets a deleter that does nothing, because the fixture's Ref already owns the
    // catalogue. The controller gets no server time, and its levels never arrive; this grant needs
    // neither.
    auto inventory =
        plat::New<InventoryController>(promise, levels, plat::Ref<kestrel::network::IServerTime>(),
                                       std::shared_ptr<const IAvailableDice>(catalogue.Get(), [](auto*) {}));
    // The controller was built on an open promise and gets its player only here, so this comes
    // before the grant.
    promise->Resolve(SyncedPlayer(player));
    auto logic = Make<BaseOfferLogic>();
    logic->Inventory.Set(plat::Ref<IInventoryController>(inventory));
    Record().resources = GameResources(100, 10);
    auto offer = MakeOffer("wave_shards", Contents(500, 20, 0, "Wave", 15, 0));
    // Adds 500 gold to 100 and 20 diamonds to 10; the undo has to take off the same amounts,
    // shards included.
    std::function<void()> undo = logic->AddToInventory(*offer, "Wave");
    EXPECT_EQ(Record().resources.Gold(), 600);
    EXPECT_EQ(Record().resources.Diamonds(), 30);
    std::shared_ptr<Dice> wave = Record().FindDice("Wave", false);
    ASSERT_TRUE(wave) << "the shards make the die's record";
    EXPECT_EQ(wave->Shards(), 15);
    undo();
    EXPECT_EQ(Record().resources.Gold(), 100);
    EXPECT_EQ(Record().resources.Diamonds(), 10);
    EXPECT_EQ(wave->Shards(), 0);
}

TEST_F(Logics, ASelectorWithoutCandidatesSkipsTheOfferInsteadOfStoppingTheSelection) {
    auto logic = Make<BaseOfferLogic>();
    auto offer = MakeOffer("owned_only", Contents(0, 0, 0, "<Owned>", 10, 0));
    EXPECT_THROW(logic->GetDice(*offer), std::runtime_error);

    // The pool goes on to the next group.
    struct Provider : IOfferLogicProvider {
        plat::Ref<BaseGroupLogic> group;
        plat::Ref<BaseOfferLogic> offer;
        IGroupLogic& Get(const OfferGroup&) override { return *group; }
        IOfferLogic& Get(const Offer&) override { return *offer; }
    } provider;
    provider.group = Make<BaseGroupLogic>();
    provider.offer = logic;
    auto empty = std::make_shared<OfferGroup>();
    empty->id = "owned";
    empty->offers = {offer};
    auto gold = std::make_shared<OfferGroup>();
    gold->id = "gold";
    gold->offers = {MakeOffer("gold_small", Contents(100, 0, 0, "<None>", 0, 0))};
    feature->groups = {empty, gold};
    OfferCache cache(*feature);
    auto time = plat::New<testing::FixedServerTime>(plat::DateTime{738000 * kestrel::util::kTicksPerDay});
    // Limits the selection to the group whose only offer cannot find a die, so nothing is left to
    // select.
    const std::vector<std::string> onlyOwned{"owned"};
    // Holds addresses, so the record, cache, provider and list above have to outlive its use.
    OfferSelector::Dependencies dependencies{&Record(), &Record().offers, feature.Get(), &cache,
                                             &provider, time.Get(),       &onlyOwned};
    OfferSelector::Result result;
    EXPECT_FALSE(OfferSelector::SelectFromPool(dependencies, result));
    EXPECT_EQ(plat::LoggedErrorCount(), 1) << "the offer without a die is logged";
    plat::ResetErrorCount();
    dependencies.groupLimits = nullptr;
    // Without the limit both groups are in play. The selection is repeated because a single round
    // might reach gold without trying the diceless group first.
    for (int attempt = 0; attempt < 8; ++attempt) {
        ASSERT_TRUE(OfferSelector::SelectFromPool(dependencies, result));
        EXPECT_EQ(result.offer->id, "gold_small");
    }
    // A round that tries the diceless offer logs an error again; the count is cleared so that it
    // does not carry over into later tests.
    plat::ResetErrorCount();
}

}  // namespace
}  // namespace Harrowdel::Offers
