/*
 * Checks that OrderedMap keeps insertion order through JSON both ways, and that lists of flags
 * convert.
 */
#include <gtest/gtest.h>

#include "platform/core/ordered_map.h"
#include "platform/doc/json.h"

namespace {

using plat::OrderedMap;

TEST(OrderedMapTest, KeepsInsertionOrderThroughDocuments) {
    OrderedMap<std::string, int> map;
    map["b"] = 1;
    map["a"] = 2;
    map["b"] += 5;
    EXPECT_EQ(plat::ToJson(map), R"({"b":6,"a":2})");
    // Erasing keeps the order of the rest, and a new key goes last.
    map.erase("b");
    map["c"] = 3;
    EXPECT_EQ(plat::ToJson(map), R"({"a":2,"c":3})");

    OrderedMap<int, int> read;
    plat::FromJson(R"({"10": 1, "3": 2})", read);
    // Integer keys also stay in text order, not sorted.
    EXPECT_EQ(read.begin()->first, 10);
    EXPECT_EQ(plat::ToJson(read), R"({"10":1,"3":2})");
    EXPECT_THROW(plat::FromJson(R"({"x": 1})", read), plat::DocError);
}

TEST(OrderedMapTest, ListsOfFlagsReadAndWrite) {
    // vector<bool> yields proxies, not bool references, so it needs its own check.
    std::vector<bool> flags;
    plat::FromJson("[true, false, true]", flags);
    EXPECT_EQ(flags, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(plat::ToJson(flags), "[true,false,true]");
}

}  // namespace
