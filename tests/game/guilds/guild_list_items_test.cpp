#include "game/guilds/screens/guild_list_items.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Harrowdel {
namespace {

TEST(GuildProfilePowerModalTest, TheSliderSpansNothingToTheHighestPowerOnItsCurve) {
    const int max = 12000;
    const float exponent = 2.0f;
    const float lowest = std::pow(1.0f / float(max + 1), 1.0f / exponent);
    EXPECT_EQ(GuildProfilePowerModal::PowerAt(lowest, exponent, max), 0);
    EXPECT_EQ(GuildProfilePowerModal::PowerAt(1.0f, exponent, max), max);
    EXPECT_EQ(GuildProfilePowerModal::PowerAt(0.5f, exponent, max), 3000) << "half the travel is a quarter";
    for (int power : {0, 1500, 3000, 11999})
        EXPECT_NEAR(
            GuildProfilePowerModal::PowerAt(GuildProfilePowerModal::PositionOf(power, exponent, max), exponent, max),
            power, 1)
            << power;
}

}  // namespace
}  // namespace Harrowdel
