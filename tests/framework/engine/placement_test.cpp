// Original transforms shared by several effects, and the frame rate asked for by requesters.
#include <gtest/gtest.h>

#include "framework/engine/target_framerate.h"
#include "framework/util/original_transform.h"
#include "platform/scene/engine.h"

namespace {

using kestrel::effects::OriginalTransform;
using kestrel::performance::TargetFramerate;

// Each test gets an engine of its own. It is destroyed in TearDown, after the test body's local
// references have gone out of scope.
class PlacementTest : public testing::Test {
  protected:
    void SetUp() override { engine = std::make_unique<plat::Engine>(); }
    void TearDown() override { engine.reset(); }
    std::unique_ptr<plat::Engine> engine;
};

TEST_F(PlacementTest, OnlyTheLastTransformerRestoresWhatWasFirstRecorded) {
    auto object = plat::GameObject::Create("Piece");
    object->Transform().SetLocalPosition({1.0f, 2.0f, 0.0f});
    auto original = object->AddComponent<OriginalTransform>();
    int a = 0, b = 0, stranger = 0;
    // The address of a serves only as an identity key. This first call records position (1, 2, 0)
    // and scale 1.
    original->SetOriginals(&a);
    object->Transform().SetLocalPosition({5.0f, 5.0f, 0.0f});
    original->SetOriginals(&b);  // records nothing: A holds it
    object->Transform().SetLocalScale(glm::vec3(2.0f));

    // A key that never recorded changes nothing, so both holders remain.
    original->Revert(&stranger);
    EXPECT_EQ(original->Transformers().size(), 2u);
    // b still holds the record, so a only withdraws and the object stays at (5, 5, 0).
    original->Revert(&a);
    EXPECT_EQ(object->Transform().LocalPosition(), glm::vec3(5.0f, 5.0f, 0.0f));
    // Puts back the position alone and keeps b registered. The result is what was recorded for a,
    // not the (5, 5, 0) in force when b joined.
    original->RevertLocation(&b);
    EXPECT_EQ(object->Transform().LocalPosition(), glm::vec3(1.0f, 2.0f, 0.0f));
    EXPECT_TRUE(original->HasTransformers());
    // The last holder leaves, so the scale goes from 2 back to 1.
    original->Revert(&b);
    EXPECT_EQ(object->Transform().LocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(original->HasTransformers());
}

TEST_F(PlacementTest, WorldModeReturnsToTheWorldPositionAndResetRecordsAgain) {
    auto parent = plat::GameObject::Create("Parent");
    parent->Transform().SetPosition({10.0f, 0.0f, 0.0f});
    auto child = plat::GameObject::Create("Child");
    child->Transform().SetParent(&parent->Transform(), false);
    auto original = child->AddComponent<OriginalTransform>();
    int a = 0;
    // Passing false records the world position, here 10 from the parent plus 0 for the child. A
    // local record would bring the detached child back to 0 instead.
    original->SetOriginals(false, &a);
    child->Transform().SetParent(nullptr, false);
    original->Revert(&a);
    EXPECT_EQ(child->Transform().Position(), glm::vec3(10.0f, 0.0f, 0.0f));

    original->SetOriginals(&a);
    original->SetOriginals(&a);
    child->Transform().SetLocalPosition({3.0f, 0.0f, 0.0f});
    // One reset clears the holder although it registered twice, and takes the current (3, 0, 0) as
    // the new original.
    OriginalTransform::Reset(*child);
    EXPECT_FALSE(original->HasTransformers());
    EXPECT_EQ(original->LocalPosition(), glm::vec3(3.0f, 0.0f, 0.0f));
}

TEST_F(PlacementTest, SixtyFramesWhileAnyLiveRequesterAsks) {
    std::vector<int> applied;
    auto rate = plat::New<TargetFramerate>([&applied](int value) { applied.push_back(value); });
    // Construction must already have applied 30, since back() needs a non-empty vector.
    EXPECT_EQ(applied.back(), 30);
    auto dice = plat::New<plat::Object>();
    auto scroll = plat::New<plat::Object>();
    rate->RequestHighLimit(dice, true);
    // Asking twice counts once: the single withdrawal below is enough to remove dice.
    rate->RequestHighLimit(dice, true);
    rate->RequestHighLimit(scroll, true);
    EXPECT_EQ(applied.back(), 60);
    rate->RequestHighLimit(dice, false);
    EXPECT_EQ(applied.back(), 60);
    // A requester destroyed without withdrawing is dropped at the next change.
    scroll->Destroy();
    rate->RequestHighLimit(plat::New<plat::Object>(), false);  // no change: nothing applied, nothing dropped
    EXPECT_EQ(rate->RequesterCount(), 1);
    // A real change, so the destroyed scroll is dropped here. Only dice is left, and its
    // withdrawal brings the rate back to 30.
    rate->RequestHighLimit(dice, true);
    rate->RequestHighLimit(dice, false);
    EXPECT_EQ(rate->RequesterCount(), 0);
    EXPECT_EQ(applied.back(), 30);
    rate->RequestHighLimit(dice, true);
    rate->ClearRequesters();
    EXPECT_EQ(applied.back(), 30);

    rate->RequestHighLimit(dice, true);
    rate->SetEnabled(false);
    EXPECT_EQ(applied.back(), 30);
    std::size_t count = applied.size();
    // While disabled, requests neither apply a rate nor stay on record, so enabling again starts
    // with no requesters at 30.
    rate->RequestHighLimit(scroll, true);
    rate->RequestHighLimit(dice, true);
    EXPECT_EQ(applied.size(), count);
    rate->SetEnabled(true);
    EXPECT_EQ(rate->RequesterCount(), 0);
    EXPECT_EQ(applied.back(), 30);
}

}  // namespace
