/*
 * Checks the lookup between layer names and numbers in both directions, including unknown names
 * and numbers out of range.
 */
#include "platform/scene/layer_names.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace plat {
namespace {

TEST(LayerNamesTest, NamesAndNumbersBothWays) {
    EXPECT_EQ(LayerNames::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerNames::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerNames::NameToLayer("Nowhere"), -1);
    EXPECT_EQ(LayerNames::NameToLayer(""), -1);  // unnamed layers are not found by an empty name
    LayerNames::Define(30, "Scratch");
    EXPECT_EQ(LayerNames::NameToLayer("Scratch"), 30);
    EXPECT_EQ(LayerNames::LayerToName(30), "Scratch");
    // Defining an empty name clears the layer, so its former name is no longer found.
    LayerNames::Define(30, "");
    EXPECT_EQ(LayerNames::NameToLayer("Scratch"), -1);
    EXPECT_EQ(LayerNames::LayerToName(-1), "");
    EXPECT_EQ(LayerNames::LayerToName(32), "");
    // Reading layer 32 gives an empty name, but defining it throws.
    EXPECT_THROW(LayerNames::Define(32, "Beyond"), std::out_of_range);
}

}  // namespace
}  // namespace plat
