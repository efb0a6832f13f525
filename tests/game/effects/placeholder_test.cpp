/*
 * Pins the inline combo name of four effect types: three put the type's name before "Effect",
 * while Component turns the order round and gives "effectComponent".
 */
#include <gtest/gtest.h>

#include "game/effects/effect_type.h"

namespace Harrowdel {
namespace {

TEST(EffectType, ComboInlineNames) {
    EXPECT_EQ(EffectTypeExtensions::GetComboInlineName(EffectType::Color), "colorEffect");
    EXPECT_EQ(EffectTypeExtensions::GetComboInlineName(EffectType::Location), "locationEffect");
    EXPECT_EQ(EffectTypeExtensions::GetComboInlineName(EffectType::EngineEvent), "engineEventEffect");
    EXPECT_EQ(EffectTypeExtensions::GetComboInlineName(EffectType::Component), "effectComponent");
}

}  // namespace
}  // namespace Harrowdel
