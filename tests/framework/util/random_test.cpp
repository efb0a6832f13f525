#include <gtest/gtest.h>

#include <deque>

#include "framework/util/collections.h"
#include "framework/util/random.h"

namespace kestrel::util {
namespace {

// Answers the draws it was given, or the total when they run out.
struct ScriptedWeighted : IRandomWeighted {
    std::deque<float> draws;
    std::vector<float> totals;
    float Draw(float total) override {
        totals.push_back(total);
        if (draws.empty()) return total;
        float d = draws.front();
        draws.pop_front();
        return d;
    }
};

using Item = WeightedValue<char>;

TEST(RandomWeighted, WalkWithASummedTotal) {
    std::vector<Item> items{{1, 'a'}, {2, 'b'}, {3, 'c'}};
    struct Case {
        float draw;
        char picked;
    };
    for (Case c : {Case{0, 'a'}, Case{1, 'a'}, Case{1.5f, 'b'}, Case{3, 'b'}, Case{6, 'c'}}) {
        ScriptedWeighted random;
        random.draws = {c.draw};
        EXPECT_EQ(random.Random(items, -1, {}).Data(), c.picked) << c.draw;
        EXPECT_EQ(random.totals, std::vector<float>{6});
    }
}

TEST(RandomWeighted, FailuresAndEdges) {
    ScriptedWeighted random;
    std::vector<Item> none;
    EXPECT_THROW(random.Random(none, -1, {}), std::out_of_range);
    std::vector<Item> items{{1, 'a'}, {2, 'b'}};
    // A given total above the sum throws; the walk does not guess.
    random.draws = {3.5f};
    EXPECT_THROW(random.Random(items, 10.0f), std::out_of_range);
    // Everything excluded: total 0, draw 0 picks the first item.
    IWeightedValue* both[] = {&items[0], &items[1]};
    EXPECT_EQ(random.Random(items, -1, both).Data(), 'a');
    EXPECT_FALSE(items[0].Excluded());
}

TEST(RandomWeighted, ExclusionLowersTheTotalOnceAndClearsEveryMark) {
    std::vector<Item> items{{2, 'a'}, {2, 'b'}};
    items[0].SetExcluded(true);  // set by the caller as well: subtracted once, cleared by the pick
    ScriptedWeighted random;
    random.draws = {0.5f};
    IWeightedValue* twice[] = {&items[0], &items[0], nullptr};
    EXPECT_EQ(random.Random(items, 4.0f, twice).Data(), 'b');
    EXPECT_EQ(random.totals, std::vector<float>{4});
    EXPECT_FALSE(items[0].Excluded());

    ScriptedWeighted summed;
    summed.draws = {0.5f};
    IWeightedValue* first[] = {&items[0]};
    EXPECT_EQ(summed.Random(items, first).Data(), 'b');
    EXPECT_EQ(summed.totals, std::vector<float>{2});
}

// The sum of 0.1 and 0.2, walked down by the same weights, leaves a residue above the last weight.
TEST(RandomWeighted, DrawOfTheSummedTotalGoesToTheLastPositiveItem) {
    std::vector<Item> items{{0.1f, 'a'}, {0.2f, 'b'}, {0, 'z'}};
    ScriptedWeighted random;  // draws the total itself
    EXPECT_EQ(random.Random(items, -1, {}).Data(), 'b');
    ScriptedWeighted index;
    EXPECT_EQ(index.RandomIndex(items, -1, {}), 1);
}

TEST(RandomWeighted, IndexIsTheFirstPositionOfThePick) {
    auto a = std::make_shared<Item>(0, 'a');
    auto b = std::make_shared<Item>(1, 'b');
    std::vector<std::shared_ptr<Item>> items{a, b, a, b};
    ScriptedWeighted random;
    random.draws = {1.5f};  // reaches the second copy of b
    EXPECT_EQ(random.RandomIndex(items, -1, {}), 1);
}

TEST(Randomizer, RangesAndHits) {
    plat::Scope scope("test");
    plat::Scope::Use use(scope);
    auto randomizer = plat::New<Randomizer>();
    IRandomizer& r = *randomizer;
    EXPECT_FALSE(r.Hit(0));
    EXPECT_FALSE(r.Hit(-1));
    EXPECT_EQ(r.Range(3, 3), 3);
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(r.Hit(1));
        EXPECT_EQ(r.Range(0, 1), 0);
        int v = r.Range(-2, 3);
        EXPECT_TRUE(v >= -2 && v < 3);
        float f = r.Range(1.0f, 2.0f);
        EXPECT_TRUE(f >= 1.0f && f <= 2.0f);
    }
    std::vector<int> one{42};
    EXPECT_EQ(r.SelectFrom(one), 42);
    EXPECT_THROW(r.SelectFrom(std::vector<int>{}), std::out_of_range);
    RandomSource a(5), b(5);
    EXPECT_EQ(a.Next(), b.Next());
}

std::vector<std::uint64_t> PlayDraws(int count) {
    std::vector<std::uint64_t> draws;
    for (int i = 0; i < count; ++i) draws.push_back(PlayRandom().Next());
    return draws;
}

// A level's play repeats for the same run seed, level and start, whatever the rest of the game drew meanwhile; a
// retry, another level or another run deals afresh.
TEST(PlayRandom, SeededPerRunLevelAndStart) {
    SetRunSeed(7);
    SeedPlay("Level03");
    const auto first = PlayDraws(4);
    SeedPlay("Level03");
    const auto retry = PlayDraws(4);
    SeedPlay("Level07");
    const auto other = PlayDraws(4);

    SetRunSeed(7);
    GlobalRandom().Next();
    SeedPlay("Level03");
    GlobalRandom().Next();
    EXPECT_EQ(PlayDraws(4), first);
    SeedPlay("Level03");
    EXPECT_EQ(PlayDraws(4), retry);
    EXPECT_NE(retry, first);
    EXPECT_NE(other, first);

    SetRunSeed(8);
    SeedPlay("Level03");
    EXPECT_NE(PlayDraws(4), first);
}

TEST(PlayRandom, PlayRandomizerAndShuffleDrawFromThePlayGenerator) {
    plat::Scope scope("test");
    plat::Scope::Use use(scope);
    auto play = plat::New<PlayRandomizer>();
    PlayRandom().Seed(11);
    GlobalRandom().Seed(11);
    const int expected = RandomSource(11).Range(0, 1000);
    EXPECT_EQ(play->Range(0, 1000), expected);
    // The global generator was not drawn from: its next draw is still its first.
    EXPECT_EQ(GlobalRandom().Range(0, 1000), expected);

    std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8}, b = a;
    PlayRandom().Seed(3);
    Collections::Shuffle(a, PlayRandom());
    RandomSource same(3);
    Collections::Shuffle(b, same);
    EXPECT_EQ(a, b);
    EXPECT_EQ(PlayRandom().Next(), same.Next());
}

TEST(WeightedValue, CopyIsNotExcluded) {
    Item item(3, 'x');
    item.SetExcluded(true);
    EXPECT_EQ(item.Weight(), 0);
    Item copy(item);
    EXPECT_FALSE(copy.Excluded());
    EXPECT_EQ(copy.Weight(), 3);
    std::vector<Item> items{item, copy};
    EXPECT_EQ(TotalWeight(std::vector<Item*>{&item, &copy}), 3);
}

}  // namespace
}  // namespace kestrel::util
