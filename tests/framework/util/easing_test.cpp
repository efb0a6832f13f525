/*
 * Checks Tween's value between a start and an end at chosen ratios, with attention to ratios
 * beyond 1, unlisted types and the ends of curves.
 */
#include <gtest/gtest.h>

#include "framework/util/easing.h"

namespace kestrel::util {
namespace {

using TweenLibEasings::Tween;
using enum EaseType;

TEST(Easing, ValuesAtChosenRatios) {
    struct Case {
        EaseType type;
        float ratio;
        float expected;
    };
    // The rows run from 0 to 10. At ratio 1.5 linear overshoots to 15 while easeSpring is held at
    // 10; a type outside the enum gives 5 at the half, as linear would.
    const Case cases[] = {
        {easeOutQuad, 0.5f, 7.5f},
        {easeInQuad, 0.5f, 2.5f},
        {notUsed, 0.25f, 10},
        {linear, 1.5f, 15},
        {easeSpring, 1.5f, 10},
        {pingPong, 0.5f, 5},
        {static_cast<EaseType>(99), 0.5f, 5},
        {easeInOutBack, 0.5f, 5},
        {easeInOutQuad, 0.5f, 5},
        {easeInOutCubic, 0.75f, 9.375f},
        {easeOutBounce, 1, 10},
        {easeInBounce, 0, 0},
        {easeInOutSine, 0.5f, 5},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Tween(0, 10, c.ratio, c.type), c.expected, 1e-5f) << static_cast<int>(c.type);
}

TEST(Easing, EndsOfTheSpecialCurves) {
    // The exponential curves are not pinned at their ends.
    EXPECT_FLOAT_EQ(Tween(0, 1, 0, easeInExpo), 1.0f / 1024);
    EXPECT_FLOAT_EQ(Tween(0, 1, 1, easeOutExpo), 1 - 1.0f / 1024);
    EXPECT_FLOAT_EQ(Tween(0, 1, 0, easeInOutExpo), 1.0f / 2048);
    for (EaseType elastic : {easeInElastic, easeOutElastic, easeInOutElastic}) {
        EXPECT_EQ(Tween(0, 1, 0, elastic), 0.0f);
        EXPECT_EQ(Tween(0, 1, 1, elastic), 1.0f);
    }
    // 4/11 is where the first bounce lands at 1, and 6/11 is the lowest point of the next, at
    // 0.75.
    EXPECT_NEAR(Tween(0, 1, 0.36363637f, easeOutBounce), 1, 1e-5f);
    EXPECT_NEAR(Tween(0, 1, 0.54545456f, easeOutBounce), 0.75f, 1e-5f);
    EXPECT_THROW(Tween(0, 1, 0.5f, easeShake), std::logic_error);
    EXPECT_THROW(Tween(0, 1, 0.5f, punch), std::logic_error);
    // From 350 to 10 the short way is 20 degrees upward, so half is 360, not wrapped to 0.
    EXPECT_FLOAT_EQ(TweenLibEasings::Clerp(350, 10, 0.5f), 360);
}

}  // namespace
}  // namespace kestrel::util
