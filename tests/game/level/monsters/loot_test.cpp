// Drawing an occupant's drop, its amount, and the reward factors that credit it.
#include <gtest/gtest.h>

#include "framework/util/random.h"
#include "game/level/monsters/loot.h"
#include "platform/core/log.h"
#include "tests/game/level/board/board_fixture.h"

namespace Harrowdel {
namespace {

plat::Ref<ResourceLoot> Gold(float min = 1.0f, float max = 1.0f) {
    auto gold = plat::New<ResourceLoot>();
    gold->amountMultiplier = kestrel::util::Range(min, max, 2);
    return gold;
}

// The level's parameters with chosen factors; `allow` false refuses every drop, as automatic play does.
class Parameters : public LevelParameters {
  public:
    Parameters(float levelType, RewardModifiers episode, RewardModifiers level, bool allow = true)
        : LevelParameters(plat::New<DefaultChallenge>(), levelType, episode, level), allow(allow) {}
    bool AllowLoot(const plat::Ref<ILoot>&) const override { return allow; }
    bool allow;
};

TEST(LootTest, TheDrawWalksAbsoluteChances) {
    std::vector<HasLoot> loots{HasLoot(Gold(), 0.3f, 10), HasLoot(Gold(), 0.5f, 0)};
    struct Case {
        float v;
        bool forced;
        const HasLoot* drawn;
    } cases[] = {
        {0.29f, false, &loots[0]},
        {0.3f, false, nullptr},  // exactly on the running sum goes on; the second entry has no amount
        {0.3f, true, &loots[0]},
        {0.9f, true, &loots[0]},
    };
    for (const auto& c : cases) EXPECT_EQ(Looter::Draw(loots, c.v, c.forced), c.drawn) << c.v << " " << c.forced;

    // Forced, with no entry that has an amount: the last one, and an error line.
    std::vector<HasLoot> empty{HasLoot(Gold(), 0.5f, 0), HasLoot(Gold(), 0.5f, 0)};
    int errors = plat::LoggedErrorCount();
    EXPECT_EQ(Looter::Draw(empty, 0.1f, true), &empty[1]);
    EXPECT_EQ(plat::LoggedErrorCount(), errors + 1);
    plat::ResetErrorCount();
}

TEST(LootTest, ADropsAmountComesFromItsRange) {
    for (int i = 0; i < 20; ++i) {
        auto drop = plat::New<LootCallback>(glm::vec3(0.0f), HasLoot(Gold(0.5f, 1.0f), 1.0f, 3), nullptr, true, 1.0f);
        EXPECT_GE(drop->Amount(), 2);
        EXPECT_LE(drop->Amount(), 3);
        EXPECT_EQ(drop->Source(), ResourceSource::LOOT);
    }
    auto least = plat::New<LootCallback>(glm::vec3(0.0f), HasLoot(Gold(0.0f, 0.0f), 1.0f, 3), nullptr, false, 2.0f);
    EXPECT_EQ(least->Amount(), 1);
    EXPECT_EQ(least->Source(), ResourceSource::LEVELREWARD);
    EXPECT_FLOAT_EQ(least->Multiplier(), 2.0f);

    auto bonus = plat::New<LootCallback>(glm::vec3(0.0f), HasLoot(Gold(), 1.0f, 5), nullptr, false, 1.0f);
    bonus->Recollect(glm::vec3(0.0f), 2.0f);
    EXPECT_EQ(bonus->Amount(), 10);
    EXPECT_EQ(bonus->Source(), ResourceSource::LEVELREWARDBONUS);
}

TEST(LootTest, ACollectorMultipliesEveryFactorAndHonoursTheLevel) {
    auto binder = plat::New<plat::InjectionBinder>();
    RewardModifiers episode;
    episode.gold = 2.0f;
    episode.diamonds = 2.0f;
    auto parameters = plat::New<Parameters>(1.2f, episode, RewardModifiers{});
    binder->Bind<ILevelParameters>().ToValue(plat::Ref<ILevelParameters>(parameters));
    auto collector = plat::New<ResourceLootCollector>();
    binder->Inject(*collector);

    auto gold = Gold();
    auto diamonds = Gold();
    diamonds->resource = ResourceType::Diamond;
    auto drop = plat::New<LootCallback>(glm::vec3(0.0f), HasLoot(gold, 1.0f, 3), collector, true, 1.5f);
    // The collector reads the drop it handles; showing it without a HUD or a text finishes at once.
    collector->Visualize(drop, glm::vec3(0.0f));
    EXPECT_TRUE(drop->Collected());
    EXPECT_EQ(collector->MultiplyAmount(3, *gold), 11);     // 1.5 x 3 x 2 x 1 x 1.2 = 10.8
    EXPECT_EQ(collector->MultiplyAmount(3, *diamonds), 9);  // the level type counts for gold only

    parameters->allow = false;
    auto refused = plat::New<LootCallback>(glm::vec3(0.0f), HasLoot(gold, 1.0f, 3), collector, true, 1.5f);
    auto fresh = plat::New<ResourceLootCollector>();
    binder->Inject(*fresh);
    fresh->Visualize(refused, glm::vec3(0.0f));
    // A refused drop is neither shown nor credited, and over at once, so that no dialog waits for it.
    EXPECT_TRUE(fresh->Done());
}

// A HUD counter whose slides and count-ups end when the test says.
struct Counter : plat::Object, IHideableSingleResource {
    int amount = 0;
    std::vector<std::string> steps;
    std::vector<plat::Ref<plat::Promise<bool>>> slides;
    std::vector<plat::Ref<plat::Promise<>>> adds;
    int Amount() const override { return amount; }
    void SetAmount(int value) override { amount = value; }
    void Change(int delta) override {
        amount += delta;
        steps.push_back("change");
    }
    bool visible = false;
    bool Visible() const override { return visible; }
    plat::Ref<plat::Promise<bool>> SetVisible(bool in) override {
        visible = in;
        steps.push_back(in ? "in" : "out");
        slides.push_back(plat::MakePromise<bool>());
        return slides.back();
    }
    plat::Ref<plat::Promise<>> Add(int value, glm::vec3) override {
        amount += value;
        steps.push_back("add");
        adds.push_back(plat::MakePromise<>());
        return adds.back();
    }
};

TEST(LootTest, AShownDropSlidesTheCounterInCountsItAndIsDoneOnceTheCounterHasLeft) {
    auto binder = plat::New<plat::InjectionBinder>();
    binder->Bind<ILevelParameters>().ToValue(
        plat::Ref<ILevelParameters>(plat::New<Parameters>(1.0f, RewardModifiers{}, RewardModifiers{})));
    auto counter = plat::New<Counter>();
    HideableResources::Set(ResourceType::Gold, counter.Get());
    auto collector = plat::New<ResourceLootCollector>();
    binder->Inject(*collector);
    auto drop = plat::New<LootCallback>(glm::vec3(0.0f), HasLoot(Gold(), 1.0f, 4), collector, false, 1.0f);
    collector->Collect(drop, true);
    EXPECT_EQ(counter->steps, std::vector<std::string>{"in"});
    counter->slides.back()->Resolve(true);
    EXPECT_EQ(counter->steps, (std::vector<std::string>{"in", "add"}));
    EXPECT_EQ(counter->amount, 4);
    counter->adds.back()->Resolve();
    EXPECT_EQ(counter->steps, (std::vector<std::string>{"in", "add", "out"}));
    EXPECT_FALSE(drop->Collected());
    counter->slides.back()->Resolve(false);
    EXPECT_TRUE(drop->Collected());

    // Credited without showing: the counter takes the amount at once, and the drop is not done.
    auto quiet = plat::New<LootCallback>(glm::vec3(0.0f), HasLoot(Gold(), 1.0f, 2), collector, false, 1.0f);
    collector->Collect(quiet, false);
    EXPECT_EQ(counter->amount, 6);
    EXPECT_FALSE(quiet->Collected());
    HideableResources::Clear(ResourceType::Gold, counter.Get());
}

// A drop draws neither from nor after the play generator: the same death gives the same drop whatever was drawn
// before it in the turn, and the draws after it are those there would have been without it.
class LooterTest : public Harrowdel::testing::BoardFixture {
  protected:
    struct Drop {
        const ILoot* loot;
        int amount;
        bool operator==(const Drop&) const = default;
    };
    // A fresh start of play; `drawnBefore` play draws; then the loot of an occupant on the cell, twice.
    std::vector<Drop> DropsAt(kestrel::geom::Coordinate cell, int drawnBefore) {
        kestrel::util::SetRunSeed(7);
        kestrel::util::SeedPlay("Loot");
        for (int i = 0; i < drawnBefore; ++i) kestrel::util::PlayRandom().Next();
        const kestrel::util::RandomSource before = kestrel::util::PlayRandom();
        auto settings = plat::MakePromise<plat::Ref<IRewardSettings>>();
        settings->Resolve(plat::Ref<IRewardSettings>(plat::New<RewardSettings>()));
        auto looter = plat::New<Looter>(nullptr, settings);
        plat::Ref<ITileOccupantView> occupant = Place(cell);
        occupant->SetLoot({HasLoot(gold, 0.5f, 10), HasLoot(diamonds, 0.5f, 10)});
        std::vector<Drop> drops;
        for (int i = 0; i < 2; ++i)
            for (const auto& drop : looter->Loot(occupant, true)) drops.push_back({drop->Loot().Get(), drop->Amount()});
        controller->RemoveOccupant(occupant);
        kestrel::util::RandomSource untouched = before;
        EXPECT_EQ(kestrel::util::PlayRandom().Next(), untouched.Next()) << "the loot drew from the play generator";
        return drops;
    }

    plat::Ref<ResourceLoot> gold = Gold(0.1f, 1.0f);
    plat::Ref<ResourceLoot> diamonds = [] {
        auto loot = Gold(0.1f, 1.0f);
        loot->resource = ResourceType::Diamond;
        return loot;
    }();
};

TEST_F(LooterTest, ADropDependsOnTheStartOfPlayAndTheCellNotOnEarlierDraws) {
    const std::vector<Drop> first = DropsAt({2, 5}, 0);
    ASSERT_EQ(first.size(), 2u);
    for (int drawn : {1, 5, 40}) EXPECT_EQ(DropsAt({2, 5}, drawn), first) << drawn << " draws before";
    // Other cells draw other drops: over a few cells, not all alike.
    bool differs = false;
    for (int x = 0; x < 5 && !differs; ++x) differs = DropsAt({x, 6}, 0) != first;
    EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace Harrowdel
