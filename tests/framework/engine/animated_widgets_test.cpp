/*
 * Checks that a transform lock undoes what a moving and scaling parent does to its child, and that
 * disabling the lock clears what it held.
 */
#include "framework/engine/animated_widgets.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {
namespace {

class AnimatedWidgetsTest : public kestrel::engine::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LoadEmptyScene();
    }
};

TEST_F(AnimatedWidgetsTest, ALockHoldsWhatItWasSetToKeepAndLetsGoWhenDisabled) {
    auto parent = plat::GameObject::Create("Parent");
    auto object = plat::GameObject::Create("Locked");
    object->Transform().SetParent(&parent->Transform());
    object->Transform().SetPosition({1, 2, 0});
    auto lock = object->AddComponent<TransformLock>();
    lock->SetMode(TransformLock::Rotation);
    lock->SetMode(TransformLock::Position | TransformLock::Scale);
    EXPECT_TRUE(lock->LocksRotation());  // kept from the earlier mode
    // Without the lock the child would land at 5 + 2 * 1 = 7 and 5 + 2 * 2 = 9, with scale 2.
    // Running a frame must bring back 1, 2 and scale 1.
    parent->Transform().SetPosition({5, 5, 0});
    parent->Transform().SetLocalScale({2, 2, 2});
    Frame();
    EXPECT_NEAR(object->Transform().Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(object->Transform().Position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(object->Transform().LossyScale().x, 1.0f, 1e-5f);
    lock->SetEnabled(false);
    EXPECT_FALSE(lock->LocksPosition() || lock->LocksRotation() || lock->LocksScale());
}

}  // namespace
}  // namespace Harrowdel
