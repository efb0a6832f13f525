/*
 * Runs the ready-made tweens for transforms on objects in a live engine, advancing it frame by
 * frame. The tests check the resulting positions, rotations and scales, then what becomes of
 * running tweens when the time scale is zero, their object is destroyed or their scene goes away.
 */
#include <gtest/gtest.h>

#include "platform/scene/engine.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "tests/platform/tween/tween_scene_fixture.h"

namespace plat {
namespace {

using EngineFixture = test::TweenSceneFixture;

TEST_F(EngineFixture, DelayedMoveTakesItsStartWhenTheDelayEnds) {
    Ref<GameObject> object = GameObject::Create("mover");
    // The start is read when the delay ends, so the move runs from 6 to 10 and stands at 8 half
    // way. A start read at this call would miss the change on the next line.
    tween::Move(Tweens(), object->Transform(), {10, 0, 0}, 0.4f).SetDelay(0.2f);
    object->Transform().SetPosition({6, 0, 0});  // moved during the delay
    Frames(4);                                   // delay, then half the move
    Near(object->Transform().Position(), {8, 0, 0});
    Frames(2);
    Near(object->Transform().Position(), {10, 0, 0});
    EXPECT_FALSE(Tweens().IsTweening(object.Get()));
}

TEST_F(EngineFixture, TwoRotationsAtOnceAddUp) {
    Ref<GameObject> object = GameObject::Create("die");
    tween::RotateAround(Tweens(), object->Transform(), {0, 1, 0}, 90.0f, 0.5f);
    // Steps of the two tweens interleave, and turns about different axes do not commute. The total
    // is still the exact product below if this tween, with true, multiplies its steps on the left
    // and the other on the right.
    tween::RotateAround(Tweens(), object->Transform(), {1, 0, 0}, 90.0f, 0.5f, true);
    Frames(6);
    const glm::quat expected = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)) *
                               glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(object->Transform().Rotation(), expected)), 1.0f, 1e-4f);
}

TEST_F(EngineFixture, RealTimeTweensRunAtTimeScaleZeroAndSceneLoadCancelsAll) {
    Ref<GameObject> object = GameObject::Create("ui");
    engine.Time().SetTimeScale(0.0f);
    tween::ScaleX(Tweens(), object->Transform(), 2.0f, 0.2f).SetRealTime();
    Tween frozen = tween::MoveY(Tweens(), object->Transform(), 5.0f, 0.2f);
    Frames(3);
    EXPECT_NEAR(object->Transform().LocalScale().x, 2.0f, 1e-5f);
    EXPECT_EQ(object->Transform().Position().y, 0.0f);
    EXPECT_TRUE(frozen.IsRunning());
    engine.Time().SetTimeScale(1.0f);
    engine.Scenes().LoadScene("b");
    // One frame of game time would take the 0.2 s tween half way at most, so its end here comes
    // from the scene load and not from running out.
    Frames(1);
    EXPECT_FALSE(frozen.IsRunning());
    EXPECT_EQ(Tweens().Count(), 0);
}

TEST_F(EngineFixture, ObjectDestroyedMidTweenIsNotTouched) {
    Ref<GameObject> object = GameObject::Create("gone");
    Tween tween = tween::MoveAlong(Tweens(), object->Transform(),
                                   Spline({{0, 0, -1}, {0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}}), 1.0f);
    Frames(2);
    // The Ref keeps the handle usable after Destroy, and the frames that follow step the engine
    // with the tween's owner already gone.
    object->Destroy();
    Frames(2);
    EXPECT_FALSE(tween.IsRunning());
}

TEST_F(EngineFixture, AdditiveSceneUnloadedUnderRunningTweens) {
    engine.Scenes().Register("overlay", [](Scene&) { GameObject::Create("panel"); });
    engine.Scenes().LoadScene("overlay", LoadMode::Additive);
    Frames(1);
    Ref<GameObject> panel = engine.Scenes().SceneByName("overlay")->Find("panel");
    ASSERT_TRUE(panel);
    struct Watch : Object {
        int destroyed = 0;
        int completed = 0;
    };
    // Made in the root scope, so the counters do not belong to the overlay scene and can still be
    // read after it unloads.
    Ref<Watch> watch = NewIn<Watch>(Scope::Root());
    Watch* w = watch.Get();
    tween::Scale(Tweens(), panel->Transform(), {2, 2, 2}, 1.0f)
        .OnComplete(w, [w] { ++w->completed; })
        .OnOwnerDestroyed(w, [w] { ++w->destroyed; });
    Frames(2);
    engine.Scenes().UnloadSceneAsync("overlay");
    // Twelve more frames go past the tween's 1 s length, so a tween that survived the unload would
    // have completed and been counted.
    Frames(12);
    EXPECT_EQ(w->destroyed, 1);
    EXPECT_EQ(w->completed, 0);
    EXPECT_EQ(Tweens().Count(), 0);
}

}  // namespace
}  // namespace plat
