/*
 * Checks region sets, the screen-shape rule, the integer curve, labels, and two components that
 * act by themselves once their object wakes. The plain tests call values and static functions
 * directly, with no engine. The scene test builds objects in the fixture's engine and lets a frame
 * pass before it looks at them.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "framework/engine/platform_region.h"
#include "framework/engine/small_components.h"

namespace Harrowdel {
namespace {

TEST(PlatformRegionTest, SetsMatchEveryBitOfTheAskedEdition) {
    PlatformRegionVar china(PlatformRegionVar::China);
    EXPECT_TRUE(china.Matches(PlatformRegionVar::ChinaAndroid));
    EXPECT_TRUE(china.Matches(PlatformRegionVar::China));
    EXPECT_FALSE(china.Matches(PlatformRegionVar::Android));
    // Asking for no bits leaves none that could be missing, so the empty request matches.
    EXPECT_TRUE(china.Matches(0));
    EXPECT_TRUE(china.MatchesCurrent());
    EXPECT_FALSE(PlatformRegionVar(PlatformRegionVar::Global).MatchesCurrent());
    EXPECT_TRUE(PlatformRegionVar(PlatformRegionVar::Any).Matches(PlatformRegionVar::IOS));
}

TEST(PlatformRegionTest, OnlyTallNarrowScreensCount) {
    EXPECT_FALSE(MobileAdjustmentCondition::IsFulfilledFor(true, false, 1080, 1920));  // 0.5625
    // The ratio is width over height, so a taller screen gives a smaller number.
    EXPECT_TRUE(MobileAdjustmentCondition::IsFulfilledFor(true, false, 1080, 2160));   // 0.5
    EXPECT_FALSE(MobileAdjustmentCondition::IsFulfilledFor(false, true, 1080, 2400));  // no notched phones here
}

TEST(SmallComponentsTest, IntCurveCutsTowardsZeroAndLabelsNeedText) {
    kestrel::engine::IntCurve curve;
    curve.curve = plat::KeyedCurve::Line(0.0f, 0.0f, 10.0f, 29.0f);
    EXPECT_EQ(curve.Evaluate(1), 2);  // 2.9
    // At 1 this line gives -2.9. Flooring would make it -3, which the positive case cannot tell
    // from cutting.
    curve.curve = plat::KeyedCurve::Line(0.0f, 0.0f, 10.0f, -29.0f);
    EXPECT_EQ(curve.Evaluate(1), -2);
    EXPECT_FALSE(LabeledField("").HasLabel());
    EXPECT_TRUE(LabeledField("Hand Layer").HasLabel());
}

struct Marker : plat::Component {};

class SmallComponentsSceneTest : public kestrel::engine::test::EngineFixture {};

TEST_F(SmallComponentsSceneTest, EnableOnAwakeAndDestroyImmediately) {
    auto object = plat::GameObject::Create("Holder");
    // Made inactive first, so the enabler does not wake before its list is filled.
    object->SetActive(false);
    auto other = object->AddComponent<Marker>();
    other->SetEnabled(false);
    auto enabler = object->AddComponent<EnableOnAwake>();
    enabler->behaviours = {other};
    auto doomed = plat::GameObject::Create("Doomed");
    doomed->AddComponent<kestrel::engine::DestroyImmediately>();
    Frame();
    EXPECT_FALSE(doomed);
    object->SetActive(true);
    EXPECT_TRUE(other->Enabled());
}

}  // namespace
}  // namespace Harrowdel
