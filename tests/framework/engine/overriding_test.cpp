/*
 * Checks values paired with a flag that decides whether they replace a default. GetValue answers
 * with the record's own value when the flag is set and with the default passed in otherwise,
 * whether that default is a plain value or another record.
 */
#include "framework/engine/overriding.h"

#include <gtest/gtest.h>

#include "platform/render/atlas.h"

namespace kestrel::engine {
namespace {

TEST(Overriding, FlagDecidesBetweenOwnValueAndDefault) {
    OverridingInt clear(false, 7);
    EXPECT_EQ(clear.GetValue(3), 3);
    EXPECT_EQ(clear.Value(), 7);

    // Constructing from a value alone stores it but leaves the flag clear, so the default 1 wins
    // over 2.5; Overridden sets value and flag together.
    OverridingFloat valueOnly(2.5f);
    EXPECT_FALSE(valueOnly.Override());
    EXPECT_EQ(valueOnly.GetValue(1.0f), 1.0f);
    valueOnly.Overridden(4.0f);
    EXPECT_TRUE(valueOnly.Override());
    EXPECT_EQ(valueOnly.GetValue(1.0f), 4.0f);

    OverridingColor color;
    EXPECT_EQ(color.Value(), (plat::Color{0, 0, 0, 0}));
    color.overriding = true;  // as designer data sets it
    EXPECT_EQ(color.GetValue(plat::Color{1, 1, 1, 1}), (plat::Color{0, 0, 0, 0}));
}

// Only the flag of the asking record counts: shared lends its 10 although its own flag is clear.
TEST(Overriding, DefaultRecordLendsItsValueWhateverItsFlag) {
    OverridingInt shared(false, 10);
    OverridingInt item(false, 2);
    EXPECT_EQ(item.GetValue(shared), 10);
    item.overriding = true;
    EXPECT_EQ(item.GetValue(shared), 2);
}

TEST(Overriding, ObjectFlagSetAnswersAbsentReference) {
    auto fallback = std::make_shared<plat::render::Sprite>();
    // Null is a valid override here, so the fallback must not step in for it.
    OverridingSprite sprite(true, nullptr);
    EXPECT_EQ(sprite.GetValue(fallback), nullptr);
    OverridingSprite clear;
    // The cast selects the overload that takes a record pointer; a missing record then yields
    // null.
    EXPECT_EQ(clear.GetValue(static_cast<const OverridingObject<plat::render::Sprite>*>(nullptr)), nullptr);
    OverridingSprite shared(false, fallback);
    EXPECT_EQ(clear.GetValue(&shared), fallback);
}

}  // namespace
}  // namespace kestrel::engine
