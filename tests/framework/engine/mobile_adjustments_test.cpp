/*
 * Checks the components that rescale, inset or switch objects according to screen shape and
 * region. Each test builds a small hierarchy, applies the adjustment by a direct call or by
 * activating the object, and then reads the resulting parents, offsets and active flags. The
 * screen size is static state shared by all cameras, so the fixture sets a tall one before each
 * test and puts another back afterwards.
 */
#include "framework/engine/mobile_adjustments.h"

#include "engine_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/world/camera.h"

namespace Harrowdel {
namespace {

class MobileAdjustmentsTest : public kestrel::engine::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LoadEmptyScene();
        // A height of twice the width counts as tall; 1080 x 1920, about 1.78 times, does not.
        plat::Camera::SetScreenPixels({1080, 2160});
    }
    void TearDown() override {
        plat::Camera::SetScreenPixels({540, 960});
        EngineFixture::TearDown();
    }
};

// The children start as Kept 0, A 1, B 2. A is the first to move, so the wrapper takes index 1 and
// Kept stays a direct child at 0.
TEST_F(MobileAdjustmentsTest, ScalingWrapsTheChildrenButTheExcludedOneAtTheFirstMovedIndex) {
    auto root = plat::GameObject::CreateUi("Dialog");
    auto kept = plat::GameObject::CreateUi("Kept", &root->Transform());
    kept->AddComponent<ExcludeFromMobileScaling>();
    auto a = plat::GameObject::CreateUi("A", &root->Transform());
    auto b = plat::GameObject::CreateUi("B", &root->Transform());
    plat::Transform* wrapper = ScaleForMobile::ApplyTo(root->Transform(), true, 0.02f);
    ASSERT_NE(wrapper, &root->Transform());
    EXPECT_EQ(wrapper->GameObject().Name(), "ScalingWrapper");
    EXPECT_EQ(wrapper->SiblingIndex(), 1);
    EXPECT_EQ(kept->Transform().Parent(), &root->Transform());
    EXPECT_EQ(a->Transform().Parent(), wrapper);
    EXPECT_EQ(b->Transform().Parent(), wrapper);
    // The requested 0.02 is raised to the lower limit of 0.1.
    EXPECT_FLOAT_EQ(wrapper->LocalScale().x, 0.1f);

    ScaleForMobile::Scale scale;
    // Until overwrite is set, the default of 0.85 applies; the object's own scale is used after
    // that, with the same lower limit.
    EXPECT_FLOAT_EQ(scale.Value(), 0.85f);
    scale.overwrite = true;
    scale.scale = 0.02f;
    EXPECT_FLOAT_EQ(scale.Value(), 0.1f);
    // A has no children to wrap, so the call returns A's own transform even though wrapping was
    // asked for.
    EXPECT_EQ(ScaleForMobile::ApplyTo(a->Transform(), true, 1.0f), &a->Transform());
}

TEST_F(MobileAdjustmentsTest, ResizingInsetsAWrapperAtTheEndAndOnlyOnTallScreens) {
    auto root = plat::GameObject::CreateUi("Panel");
    auto kept = plat::GameObject::CreateUi("Kept", &root->Transform());
    kept->AddComponent<ExcludeFromMobileResizing>();
    auto a = plat::GameObject::CreateUi("A", &root->Transform());
    // Activation triggers the adjustment, so the condition and the insets are filled in while the
    // object is inactive.
    root->SetActive(false);
    auto resize = root->AddComponent<ResizeForMobile>();
    resize->condition.lowAspectRatio = true;
    resize->wrapChildren = true;
    resize->top = 40.0f;
    resize->left = 10.0f;
    root->SetActive(true);
    plat::RectTransform* wrapper = resize->Adjusted();
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->GameObject().Name(), "ResizingWrapper");
    EXPECT_EQ(wrapper->SiblingIndex(), 1);  // last, once A has moved into it
    EXPECT_EQ(a->Transform().Parent(), wrapper);
    // The left inset of 10 moves the lower corner right and the top inset of 40 moves the upper
    // corner down; the unset sides stay at 0.
    EXPECT_EQ(wrapper->OffsetMin(), glm::vec2(10.0f, 0.0f));
    EXPECT_EQ(wrapper->OffsetMax(), glm::vec2(0.0f, -40.0f));

    // 1080 x 1920 is not tall enough; an object shown only on tall screens goes.
    plat::Camera::SetScreenPixels({1080, 1920});
    EXPECT_FALSE(MobileAdjustmentCondition::IsFulfilledFor(true, true, 1080, 1920));
    auto onlyTall = plat::GameObject::CreateUi("OnlyTall");
    onlyTall->SetActive(false);
    onlyTall->AddComponent<ActivateForMobile>()->condition.lowAspectRatio = true;
    onlyTall->SetActive(true);
    // The component turns its object off again during activation, so the flag is already false
    // when SetActive(true) returns.
    EXPECT_FALSE(onlyTall->ActiveSelf());
}

// The tests run as the China edition, so China and Any act while Global leaves both objects as
// they were.
TEST_F(MobileAdjustmentsTest, RegionSwitchingActsOnlyForThisEdition) {
    for (auto [set, acts] : {std::pair{PlatformRegionVar::China, true}, std::pair{PlatformRegionVar::Global, false},
                             std::pair{PlatformRegionVar::Any, true}}) {
        auto on = plat::GameObject::Create("On");
        auto off = plat::GameObject::Create("Off");
        // On starts inactive and Off active, the opposite of what the component produces, so an
        // unwanted switch shows as clearly as a missing one.
        on->SetActive(false);
        auto holder = plat::GameObject::Create("Holder");
        holder->SetActive(false);
        auto region = holder->AddComponent<ActivateForRegionOrPlatform>();
        region->target = PlatformRegionVar(set);
        // The empty entry must be skipped without disturbing the switching of the others.
        region->toActivate = {on, nullptr};
        region->toDeactivate = {off};
        holder->SetActive(true);
        EXPECT_EQ(on->ActiveSelf(), acts) << set;
        EXPECT_EQ(off->ActiveSelf(), !acts) << set;
    }
}

}  // namespace
}  // namespace Harrowdel
