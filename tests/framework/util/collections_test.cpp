/*
 * Checks the collection helpers on small literal containers whose right answers can be worked out
 * by hand, with much attention to the edges: empty input, indexes at or past the end, negative
 * arguments and ties. Random picks are made repeatable by a stub randomizer or by a seed. Several
 * cases reuse one container from call to call, so the order of their statements matters. Grids are
 * flat vectors in row order whose width travels as a separate argument.
 */
#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <set>

#include "framework/util/collections.h"

namespace kestrel::util {
namespace {

// Always answers the same index, clamped into the range asked for.
struct FixedRandomizer : IRandomizer {
    int answer = 0;
    bool top = false;
    bool Hit(float) override { return true; }
    float Value() override { return 0; }
    // max is exclusive: for the range 0 to 3 the stub answers 2 when top is set.
    int Range(int min, int max) override { return top ? max - 1 : min + answer; }
    float Range(float min, float) override { return min; }
};

TEST(ListExt, CheckedEndsAndDefaults) {
    std::vector<int> empty, list{1, 2, 3};
    EXPECT_THROW(First(empty), std::out_of_range);
    EXPECT_THROW(Last(empty), std::out_of_range);
    EXPECT_EQ(FirstOrDefault(empty), 0);
    EXPECT_EQ(LastOrDefault(std::vector<std::shared_ptr<int>>{}), nullptr);
    EXPECT_EQ(Last(list), 3);
    EXPECT_THROW(Random(empty), std::out_of_range);
    EXPECT_EQ(RandomOrDefault(static_cast<const std::vector<int>*>(nullptr)), 0);
}

TEST(ListExt, RandomCollectionsTakeDistinctElements) {
    std::vector<char> list{'a', 'b', 'c'};
    // The stale 'x' must vanish, because the call replaces the content of results instead of
    // adding to it.
    std::vector<char> results{'x'};
    FixedRandomizer first;
    GetRandomCollection(list, 2, results, &first);
    EXPECT_EQ(results, (std::vector<char>{'a', 'b'}));
    FixedRandomizer top;
    top.top = true;
    // Index 2 of three gives 'c'; with 'c' gone, the last of the remaining two is 'b', so no
    // element is drawn twice.
    GetRandomCollection(list, 2, results, &top);
    EXPECT_EQ(results, (std::vector<char>{'c', 'b'}));
    // Asking for 5 of 3 elements yields each of them once. No stub is passed, so the order is
    // unknown until sorted.
    GetRandomCollection(list, 5, results);
    std::ranges::sort(results);
    EXPECT_EQ(results, list);
    GetRandomCollection(list, 0, results);
    EXPECT_TRUE(results.empty());
}

TEST(ListExt, CheckedRanges) {
    std::vector<char> abc{'a', 'b', 'c'};
    EXPECT_EQ(GetRange(abc, 1, 2), (std::vector<char>{'b', 'c'}));
    EXPECT_TRUE(GetRange(std::vector<char>{}, 0, 0).empty());
    // A start equal to the size is refused when a count is given, even a count of 0, while the
    // open-ended call further down accepts it and returns nothing.
    EXPECT_THROW(GetRange(abc, 3, 0), std::invalid_argument);
    EXPECT_THROW(GetRange(abc, 2, 2), std::invalid_argument);
    EXPECT_THROW(GetRange(abc, -1, 1), std::out_of_range);
    EXPECT_THROW(GetRange(std::vector<char>{}, 0, 1), std::invalid_argument);
    EXPECT_TRUE(GetRange(abc, 3).empty());
    EXPECT_THROW(GetRange(abc, 4), std::out_of_range);

    std::vector<int> list{1, 2, 3};
    Resize(list, 5);
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 0, 0}));
    Resize(list, 1);
    EXPECT_EQ(list, std::vector<int>{1});
    EXPECT_THROW(Resize(list, -1), std::out_of_range);
    // The elements are gone although the call threw, so a caller that catches the exception holds
    // an empty list.
    EXPECT_TRUE(list.empty());
    std::vector<int> zeros{0, 0, 0};
    // The values written before the failure stay: indexes 1 and 2 hold 7 when the end of the
    // vector is hit.
    EXPECT_THROW(SetRange(zeros, 1, 5, 7), std::out_of_range);
    EXPECT_EQ(zeros, (std::vector<int>{0, 7, 7}));
}

TEST(ListExt, SearchesAndCounts) {
    std::vector<int> list{1, 2, 1, 1};
    // Counting from index 1 sees 2, 1, 1 and finds two hits. A start equal to the size counts 0, a
    // negative one throws.
    EXPECT_EQ(CountInstances(list, 1, 1), 2);
    EXPECT_EQ(CountInstances(list, [](int v) { return v > 1; }), 1);
    EXPECT_EQ(CountInstances(list, 1, 4), 0);
    EXPECT_THROW(CountInstances(list, 1, -1), std::out_of_range);
    EXPECT_EQ(LastIndexOf_NoAlloc(list, 1), 3);
    EXPECT_EQ(IndexOf_NoAlloc(list, 9), -1);
    EXPECT_FALSE(ContainsAny(list, std::vector<int>{}));
    EXPECT_TRUE(ContainsAny(list, std::vector<int>{5, 2}));
    std::vector<std::string> fruit{"apple", "avocado", "banana"};
    // The first element of each key wins: "avocado" shares its 'a' with "apple" and is dropped.
    EXPECT_EQ(DistinctBy(fruit, [](const std::string& s) { return s[0]; }),
              (std::vector<std::string>{"apple", "banana"}));
    std::vector<int> values;
    AddNotNull(values, std::optional<int>());
    AddNotNull(values, std::optional<int>(4));
    EXPECT_EQ(values, std::vector<int>{4});
}

TEST(ListExt, ArraysAndDictionaries) {
    std::array<std::shared_ptr<int>, 3> fresh;
    // Without a value each slot gets an object of its own; with one, the slots share that same
    // pointer.
    Populate(fresh);
    EXPECT_NE(fresh[0], fresh[1]);
    auto shared = std::make_shared<int>(1);
    Populate(fresh, shared);
    EXPECT_EQ(fresh[2], shared);
    std::map<std::string, std::vector<int>> lists;
    std::map<std::string, std::set<int>> sets;
    for (int i = 0; i < 2; ++i) {
        // The first call creates the container under the key. The second 5 is kept by the vector
        // and absorbed by the set.
        AddUnder(lists, "k", 5);
        AddUnder(sets, "k", 5);
    }
    EXPECT_EQ(lists["k"], (std::vector<int>{5, 5}));
    EXPECT_EQ(sets["k"].size(), 1u);
    std::map<std::string, int> dict{{"zero", 0}};
    EXPECT_EQ(GetValueOrDefault(dict, "missing", 7), 7);
    EXPECT_EQ(GetValueOrDefault(dict, "missing"), 0);
    // A stored 0 is a real value, so the fallback 7 must not replace it.
    EXPECT_EQ(GetValueOrDefault(dict, "zero", 7), 0);
}

TEST(Collections, SeededShuffleRepeatsAndMovesElements) {
    std::vector<int> a(20), b(20);
    std::iota(a.begin(), a.end(), 0);
    std::iota(b.begin(), b.end(), 0);
    Collections::Shuffle(a, 42);
    Collections::Shuffle(b, 42);
    EXPECT_EQ(a, b);
    std::vector<int> sorted(a);
    // Sorting a copy recovers the starting order 0 to 19, which shows that the shuffle really
    // moved something.
    std::ranges::sort(sorted);
    EXPECT_NE(a, sorted);
    Collections::Shuffle(b, 43);
    EXPECT_NE(a, b);
    std::vector<int> one{1};
    Collections::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{1});
    EXPECT_EQ(Collections::RandomOrDefault(std::vector<int>{}), 0);
    EXPECT_EQ(Collections::RandomOrDefault(std::vector<int>{9}, 3), 9);
}

// The generator's first draws for seed 0 are fixed: the level order of a tournament period depends on them.
TEST(Collections, SubtractiveGeneratorIsFixedPerSeed) {
    SubtractiveRandom random(0);
    std::vector<int> draws;
    for (int i = 0; i < 5; ++i) draws.push_back(random.Next(100));
    SubtractiveRandom again(0);
    for (int d : draws) EXPECT_EQ(again.Next(100), d);
    for (int d : draws) EXPECT_TRUE(d >= 0 && d < 100);
}

TEST(Collections, ExtremesAndSets) {
    std::vector<std::pair<char, int>> keyed{{'a', 3}, {'b', 7}, {'c', 7}};
    auto key = [](const auto& p) { return p.second; };
    // 'b' and 'c' tie at 7 and the earlier one is returned; FindMin below breaks its tie the same
    // way.
    EXPECT_EQ(Collections::FindMax(keyed, key).first, 'b');
    EXPECT_EQ(Collections::FindMaxValue(keyed, key), 7);
    std::vector<std::pair<char, int>> low{{'a', 5}, {'b', 2}, {'c', 2}};
    EXPECT_EQ(Collections::FindMin(low, key).first, 'b');
    try {
        Collections::FindMin(std::vector<std::pair<char, int>>{}, key);
        // Reached only if no exception came, which would otherwise let the case pass unnoticed.
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Collection was empty!");
    }
    EXPECT_TRUE(Collections::HaveSameElements(std::vector{1, 2}, std::vector{2, 1}));
    EXPECT_FALSE(Collections::HaveSameElements(std::vector{1, 2}, std::vector{1, 2, 2}));
    // Equal sizes and shared values are enough: how often a value occurs is not compared.
    EXPECT_TRUE(Collections::HaveSameElements(std::vector{1, 1, 2}, std::vector{1, 2, 2}));
    EXPECT_EQ(&Collections::Empty<int>(), &Collections::Empty<int>());
    EXPECT_EQ(Collections::Merge('a', std::vector{'b', 'c'}), (std::vector{'a', 'b', 'c'}));
}

TEST(Collections, SumsAndProducts) {
    using D = std::map<std::string, int>;
    EXPECT_EQ(Sum::Dictionary(D{{"x", 1}, {"y", 2}}, D{{"y", 3}}), (D{{"x", 1}, {"y", 5}}));
    EXPECT_EQ(Sum::Values(D{{"x", 1}, {"y", 2}}, D{{"y", 3}}), 6);
    // The later dictionaries are summed before multiplying: x is 2 * (10 + 1) = 22. Keys lacking
    // on either side, y and z, drop out.
    EXPECT_EQ(Multiply::Dictionary(D{{"x", 2}, {"y", 3}}, D{{"x", 10}}, D{{"x", 1}, {"z", 4}}), (D{{"x", 22}}));
}

TEST(MatrixUtil, RowsAndColumns) {
    const std::vector<char> grid{'a', 'b', 'c', 'd', 'e', 'f'};
    std::function<char()> n = [] { return 'N'; };
    using namespace MatrixUtil;
    EXPECT_EQ(AddColumn(grid, 3, 1, n), (std::vector<char>{'a', 'N', 'b', 'c', 'd', 'N', 'e', 'f'}));
    // Index 3 equals the width and appends a column; RemoveColumn rejects the same index, as no
    // such column exists.
    EXPECT_EQ(AddColumn(grid, 3, 3, n), (std::vector<char>{'a', 'b', 'c', 'N', 'd', 'e', 'f', 'N'}));
    EXPECT_EQ(RemoveColumn(grid, 3, 1), (std::vector<char>{'a', 'c', 'd', 'f'}));
    EXPECT_EQ(AddRow(grid, 3, 0, n), (std::vector<char>{'N', 'N', 'N', 'a', 'b', 'c', 'd', 'e', 'f'}));
    EXPECT_EQ(AddRow(grid, 3, 2, n), (std::vector<char>{'a', 'b', 'c', 'd', 'e', 'f', 'N', 'N', 'N'}));
    EXPECT_EQ(RemoveRow(grid, 3, 0), (std::vector<char>{'d', 'e', 'f'}));
    EXPECT_THROW(RemoveColumn(grid, 3, 3), std::out_of_range);
    EXPECT_THROW(AddRow(grid, 3, -1, n), std::out_of_range);
    std::vector<char> moved = grid;
    // Cells pushed over the edge come back on the other side: each row turns from a, b, c into c,
    // a, b.
    Move(moved, 3, 0, 0, {1, 0});
    EXPECT_EQ(moved, (std::vector<char>{'c', 'a', 'b', 'f', 'd', 'e'}));
    moved = grid;
    Move(moved, 3, 0, 0, {0, 1});
    EXPECT_EQ(moved, (std::vector<char>{'d', 'e', 'f', 'a', 'b', 'c'}));
    EXPECT_TRUE(IsWithin(grid, 3, 0, 0));
    EXPECT_FALSE(IsWithin(grid, 3, 3, 0));
    // Six cells at width 3 make two rows, so row 2 is already outside.
    EXPECT_FALSE(IsWithin(grid, 3, 0, 2));
}

}  // namespace
}  // namespace kestrel::util
