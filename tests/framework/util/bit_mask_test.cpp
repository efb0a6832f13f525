/*
 * Checks bit masks, text checksums, the search for registered types, and a list wrapper with its
 * reading from documents. The tests share no state and need no engine. For the wrapper they mainly
 * tell apart what reaches its own list and what is a separate copy.
 */
#include <gtest/gtest.h>

#include "framework/util/bit_mask.h"
#include "framework/util/rlist_wrapper.h"
#include "platform/core/doc.h"

namespace kestrel::util {
namespace {

// Each value has a bit of its own, so China and Europe together make 3 without touching America's
// 4.
enum class Region { None = 0, China = 1, Europe = 2, America = 4 };

TEST(BitMaskUtil, SetOperations) {
    EXPECT_TRUE(BitMaskUtil::MaskContains(0b0110, 0b0010));
    // Containing needs every asked bit, and the lowest one is missing here.
    EXPECT_FALSE(BitMaskUtil::MaskContains(0b0110, 0b0011));
    EXPECT_TRUE(BitMaskUtil::MaskContains(0b0110, 0));
    EXPECT_FALSE(BitMaskUtil::MaskContainsAny(0b0110, 0b1001));
    EXPECT_EQ(BitMaskUtil::Remove(0b0111, 0b0010), 0b0101);
    EXPECT_EQ(BitMaskUtil::Add(0b0100, 0b0001), 0b0101);
    Region both = BitMaskUtil::Add(Region::China, Region::Europe);
    EXPECT_TRUE(BitMaskUtil::MaskContains(both, Region::Europe));
    EXPECT_FALSE(BitMaskUtil::MaskContainsAny(both, Region::America));
}

TEST(Checksum, IsTheBase64OfTheDigest) {
    std::string sum = Checksum::ForString("abc");
    EXPECT_EQ(sum, "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
    EXPECT_EQ(Checksum::ForString("abc"), sum);
    // Base64 writes three bytes as four characters, so 32 bytes need eleven groups, the last one
    // padded.
    EXPECT_EQ(sum.size(), 44u);
}

TEST(TypeUtil, ListsRegisteredTypes) {
    // Starts with a null entry to show that the search replaces what the list held instead of
    // adding to it.
    std::vector<const plat::TypeInfo*> types{nullptr};
    TypeUtil::GetTypes(types, [](const plat::TypeInfo& t) { return t.Name() == "TimeSpanVar"; });
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0]->Name(), "TimeSpanVar");
}

struct Level {
    int damage = 0;
};

TEST(RListWrapper, CheckedIndicesAndSharedLists) {
    RListWrapper<Level> empty;
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_THROW(empty[0], std::out_of_range);
    RListWrapper<int> ints(std::vector<int>{1, 2, 3, 4, 5});
    EXPECT_EQ(ints[4], 5);
    EXPECT_THROW(ints[5], std::out_of_range);
    EXPECT_THROW(ints[-1], std::out_of_range);
    // A search without a hit returns a default value, which for int cannot be told from a found 0.
    EXPECT_EQ(ints.Find([](int v) { return v > 9; }), 0);
    // Converts to a reference to the wrapper's own list, so adding here changes its count.
    std::vector<int>& own = ints;
    own.push_back(6);
    EXPECT_EQ(ints.Count(), 6);
    // The converted list is separate: adding to it leaves the wrapper at six.
    auto copy = ints.GetAs<long>();
    copy.push_back(7);
    EXPECT_EQ(ints.Count(), 6);
    int sum = 0;
    for (int v : ints) sum += v;
    EXPECT_EQ(sum, 21);

    struct Base {
        virtual ~Base() = default;
    };
    struct Derived : Base {};
    RListWrapper<std::shared_ptr<Base>> records(
        std::vector<std::shared_ptr<Base>>{std::make_shared<Derived>(), nullptr});
    // The null entry is carried over and counted, not taken for a failed cast.
    EXPECT_EQ(records.GetAs<std::shared_ptr<Derived>>().size(), 2u);
    records.list.push_back(std::make_shared<Base>());
    // One record of another type fails the whole conversion.
    EXPECT_THROW(records.GetAs<std::shared_ptr<Derived>>(), std::bad_cast);
}

TEST(RListWrapper, ReadsPlainListsAndTheListField) {
    plat::ReadContext context;
    RListWrapper<int> wrapper;
    plat::Doc list = plat::Doc::MakeList();
    list.Push(plat::Doc(std::int64_t{3}));
    plat::Codec<RListWrapper<int>>::Read(list, wrapper, context);
    EXPECT_EQ(wrapper.list, std::vector<int>{3});
    plat::Doc map = plat::Doc::MakeMap();
    map.Set("list", list);
    // The map keeps the list as it was when set, so the 4 does not reach it. Reading also replaces
    // the earlier content, or the result would be 3 twice.
    list.Push(plat::Doc(std::int64_t{4}));
    plat::Codec<RListWrapper<int>>::Read(map, wrapper, context);
    EXPECT_EQ(wrapper.list, std::vector<int>{3});
    // A map without the list field is refused instead of being read as empty.
    EXPECT_THROW(plat::Codec<RListWrapper<int>>::Read(plat::Doc::MakeMap(), wrapper, context), plat::DocError);
}

}  // namespace
}  // namespace kestrel::util
