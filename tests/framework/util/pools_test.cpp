/*
 * Checks the reuse rules of three kinds of pool: collections come back empty, and instances are
 * handed out with the last returned first. Pool also tracks acquired instances, creates on demand
 * through its creator, and runs disabler and destroyer hooks, whose calls the test logs.
 */
#include <gtest/gtest.h>

#include "framework/util/pools.h"

namespace kestrel::util {
namespace {

TEST(CollectionPool, HandsOutEmptyListsWithTheAskedCapacity) {
    ListPool<int>::Init(2, 16);
    std::vector<int> list = ListPool<int>::Get(50);
    EXPECT_TRUE(list.empty());
    EXPECT_GE(list.capacity(), 50u);
    list.push_back(3);
    // Return empties the caller's own list.
    ListPool<int>::Return(list);
    EXPECT_TRUE(list.empty());
    std::vector<int> source{1, 2, 3};
    EXPECT_EQ(ListPool<int>::Get(source), source);
    EXPECT_TRUE(ListPool<int>::Get(std::vector<int>{}).empty());
    auto dict = DictionaryPool<int, int>::Get();
    EXPECT_TRUE(dict.empty());
}

TEST(Pool, AcquiresTheLastFreedAndCreatesOnDemand) {
    Pool<int> pool;
    EXPECT_THROW(pool.CreateInstances(0), std::logic_error);
    EXPECT_THROW(pool.Acquire(), std::runtime_error);
    int missing = 7;
    EXPECT_FALSE(pool.TryAcquire(missing));
    // A failed try overwrites the output with the default value.
    EXPECT_EQ(missing, 0);

    std::vector<int> disabled, destroyed;
    int made = 100;
    pool.SetCreator([&] { return made++; });
    pool.SetDisabler([&](int& v) { disabled.push_back(v); });
    pool.SetDestroyer([&](int& v) { destroyed.push_back(v); });
    // Added as already acquired: it counts towards Size but is not free, so the next Acquire has
    // to create 100.
    pool.Add(1, true);
    EXPECT_EQ(pool.Size(), 1);
    EXPECT_EQ(pool.FreeInstances(), 0);
    EXPECT_EQ(pool.Acquire(), 100);  // made on demand
    EXPECT_EQ(pool.Size(), 2);
    EXPECT_EQ(pool.FreeInstances(), 0);
    pool.Return(1);
    pool.Return(100);
    EXPECT_EQ(pool.Acquire(), 100);
    // The first 100 comes from its creation, since a new instance is disabled too; then follow the
    // two returns.
    EXPECT_EQ(disabled, (std::vector<int>{100, 1, 100}));
    pool.Clear();
    EXPECT_EQ(destroyed, (std::vector<int>{100, 1}));  // acquired ones too, the last added first
    EXPECT_EQ(pool.Size(), 0);
    EXPECT_EQ(pool.FreeInstances(), 0);
}

TEST(SimplePool, IsLastInFirstOut) {
    SimplePool<std::string> pool;
    EXPECT_EQ(pool.Add("a"), 1);
    EXPECT_EQ(pool.Add("b"), 2);
    EXPECT_EQ(pool.Get(), "b");
    std::string got;
    EXPECT_TRUE(pool.TryGet(got));
    EXPECT_EQ(got, "a");
    EXPECT_FALSE(pool.TryGet(got));
    EXPECT_THROW(pool.Get(), std::runtime_error);
}

}  // namespace
}  // namespace kestrel::util
