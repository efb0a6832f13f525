/*
 * Checks tween settings, the pulser and the adapter to the engine's tweens by running real tweens
 * frame by frame. The expected values rest on the engine fixture's frames of 0.1 seconds, so
 * delays and durations are chosen as multiples of that. Settings start a tween on an object, the
 * frames advance it, and the object's pose or the callback's values are then read back. The pulse
 * tests also cover the record of the original pose, which is shared with other holders and
 * restored when the last one lets go.
 */
#include "framework/util/tween_settings.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "framework/util/original_transform.h"
#include "framework/util/tween_lib.h"
#include "platform/ui/graphic.h"

namespace kestrel::util {
namespace {

using test::EngineFixture;

TEST(TweenSettings, TotalsAndCopies) {
    Tween settings(EaseType::easeOutCubic, 0.4f);
    settings.delay = 0.2f;
    EXPECT_FLOAT_EQ(settings.TotalDuration(), 0.6f);
    // The second argument replaces the delay; easing and duration come from the source.
    Tween copy(settings, 1.0f);
    EXPECT_EQ(copy.Easing(), EaseType::easeOutCubic);
    EXPECT_FLOAT_EQ(copy.Duration(), 0.4f);
    EXPECT_FLOAT_EQ(copy.Delay(), 1.0f);
    EXPECT_EQ(ToEngineEase(EaseType::easeOutQuad), plat::Ease::OutQuad);
    EXPECT_EQ(ToEngineEase(EaseType::easeInQuad), plat::Ease::InQuad);
    // An easing without an engine counterpart gives an empty optional, so callers have to handle
    // that case.
    EXPECT_EQ(ToEngineEase(EaseType::notUsed), std::nullopt);
}

TEST_F(EngineFixture, MoveStartsAfterTheDelayWithTheEasing) {
    auto object = plat::GameObject::Create("mover");
    Tween settings(EaseType::easeInQuad, 0.4f);
    settings.delay = 0.2f;
    settings.Move(*object, {10, 0, 0});
    // These two frames use up the 0.2 second delay, so the object has not moved yet.
    Frames(2);
    Near(object->Transform().Position(), {0, 0, 0});
    Frames(2);  // half the move: in-quad gives a quarter of the way
    Near(object->Transform().Position(), {2.5f, 0, 0});
    Frames(2);
    Near(object->Transform().Position(), {10, 0, 0});
}

TEST_F(EngineFixture, ScaleDelayMultiplierAndExplicitDurationStartingAtOnce) {
    auto a = plat::GameObject::Create("a");
    auto b = plat::GameObject::Create("b");
    Tween settings(EaseType::linear, 0.2f);
    settings.delay = 0.1f;
    // The type of the last argument picks the overload: the integer 3 multiplies the delay, 3 *
    // 0.1 s, while a float is a duration and drops the delay. Writing 3.0f here would change the
    // meaning.
    settings.Scale(*a, glm::vec3(3), 3);     // waits 0.3 s
    settings.Scale(*b, glm::vec3(3), 0.2f);  // no delay
    Frames(1);
    // Halfway through its 0.2 seconds, b has gone from 1 to 2 on its way to 3.
    Near(b->Transform().LocalScale(), glm::vec3(2));
    Near(a->Transform().LocalScale(), glm::vec3(1));
    Frames(2);
    Near(a->Transform().LocalScale(), glm::vec3(1));
    // The third frame ended the wait of 0.3 seconds; this one brings a to the middle of its move.
    Frames(1);
    Near(a->Transform().LocalScale(), glm::vec3(2));
}

// A dialog's dim and its group sit on one object: the group fades, and the dim keeps its own colour.
TEST_F(EngineFixture, AlphaCanvasFadesTheGroupNotAGraphicBesideIt) {
    auto object = plat::GameObject::CreateUi("badge");
    auto dim = object->AddComponent<plat::Image>();
    dim->SetColour({0, 0, 0, 0.5f});
    auto group = object->AddComponent<plat::CanvasGroup>();
    group->SetAlpha(0.0f);
    Tween settings(EaseType::linear, 0.2f);
    settings.delay = 0.1f;
    settings.AlphaCanvas(*group, 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    // With the frame before, 0.4 seconds have passed, more than the 0.1 of delay and 0.2 of fading
    // together.
    Frames(3);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(dim->Colour().w, 0.5f);
}

TEST_F(EngineFixture, CompletionPromiseResolvesAndStaleIdsAreInert) {
    auto object = plat::GameObject::Create("mover");
    Tween settings(EaseType::linear, 0.2f);
    plat::Tween first = settings.Move(*object, {1, 0, 0});
    plat::Ref<plat::Promise<>> done = TweenLibExtensions::PooledPromise(first);
    Frames(3);
    EXPECT_TRUE(done->IsResolved());
    // Started after the first tween has ended, so that it takes over the freed slot and the old id
    // becomes stale.
    plat::Tween second = settings.Move(*object, {2, 0, 0});
    plat::Ref<ITweenLib> lib = plat::New<TweenLibImpl>();
    lib->Cancel(first.Id());  // ended: must not touch the newer tween in its slot
    EXPECT_TRUE(lib->IsTweening(second.Id()));
    // The equal index proves that the slot was reused; the index alone therefore cannot tell the
    // two tweens apart.
    EXPECT_EQ(second.Id().index, first.Id().index);
    lib->Cancel(*object, second.Id());
    EXPECT_FALSE(lib->IsTweening(*object));
}

TEST_F(EngineFixture, PulseRepeatsAtAnAbsoluteScaleAndCancelRestoresThePose) {
    auto badge = plat::GameObject::Create("badge");
    // Starting at 2 separates an absolute pulse scale from a relative one: the peak expected below
    // is 1.5, not 3.
    badge->Transform().SetLocalScale(glm::vec3(2));
    TweenPulser pulser;
    pulser.numPulses = 1;
    pulser.pulseScale = 1.5f;
    pulser.singlePulseDuration = 0.2f;
    pulser.delayBetweenPulses = 0.1f;
    pulser.Pulse(*badge);
    // A second call on a pulsing object must not stack another tween on the first.
    pulser.Pulse(*badge);
    EXPECT_EQ(plat::Tweens().TweensOf(badge.Get()).size(), 1u);
    // 0.1 seconds of delay and 0.2 of growth end exactly at the peak.
    Frames(3);  // delay, then up to the pulse scale
    Near(badge->Transform().LocalScale(), glm::vec3(1.5f));
    Frames(3);  // back, completion, the next pulse begins
    EXPECT_TRUE(plat::Tweens().IsTweening(badge.Get()));
    Frames(2);
    pulser.Cancel(*badge);
    Near(badge->Transform().LocalScale(), glm::vec3(2));
    EXPECT_FALSE(pulser.IsPulsing(*badge));
    // Enough frames for a leftover completion to start another pulse, had the cancel missed it.
    Frames(10);
    EXPECT_FALSE(plat::Tweens().IsTweening(badge.Get()));
    Near(badge->Transform().LocalScale(), glm::vec3(2));
    // The record component stays on the object, but the pulser has given up its hold on it.
    EXPECT_FALSE(badge->GetComponent<kestrel::effects::OriginalTransform>()->HasTransformers());
}

TEST_F(EngineFixture, PulseAndAnotherHolderShareOneRecordRestoredByTheLast) {
    auto badge = plat::GameObject::Create("badge");
    badge->Transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    TweenPulser pulser;
    pulser.pulseScale = 1.5f;
    pulser.singlePulseDuration = 0.2f;
    pulser.Pulse(*badge);
    // Only the address matters: it identifies this holder to the record.
    int effect = 0;
    auto record = badge->GetOrAddComponent<kestrel::effects::OriginalTransform>();
    // The pulse already holds the record. No frame has run, so position and scale are still the
    // original ones.
    record->SetOriginals(&effect);
    EXPECT_EQ(badge->GetComponents<kestrel::effects::OriginalTransform>().size(), 1u);
    // Moved after the originals were taken, so a restore that came too early would put it back to
    // 1.
    badge->Transform().SetLocalPosition({4.0f, 0.0f, 0.0f});
    Frames(1);
    pulser.Cancel(*badge);  // the effect still holds the object
    EXPECT_EQ(badge->Transform().LocalPosition(), glm::vec3(4.0f, 0.0f, 0.0f));
    // The last holder lets go, and now both the position and the scale that the pulse had changed
    // return.
    record->Revert(&effect);
    EXPECT_EQ(badge->Transform().LocalPosition(), glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(badge->Transform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(EngineFixture, PulserGoneEndsItsPulseAtTheNextCompletion) {
    auto badge = plat::GameObject::Create("badge");
    {
        // The pulser dies at the end of this block while its tween still runs, so the completion
        // must cope with its absence and start no further pulse.
        TweenPulser pulser;
        pulser.singlePulseDuration = 0.1f;
        pulser.Pulse(*badge);
    }
    Frames(5);
    EXPECT_FALSE(plat::Tweens().IsTweening(badge.Get()));
}

TEST_F(EngineFixture, AdapterValueTweensEndExactlyAndStopWithTheirObject) {
    auto owner = plat::GameObject::Create("owner");
    plat::Ref<ITweenLib> lib = plat::New<TweenLibImpl>();
    std::vector<float> seen;
    glm::vec4 colour{0.0f};
    // The callbacks write to locals by reference, so those locals have to outlive the frames run
    // below.
    lib->Value(*owner, 2.0f, 4.0f, 0.4f, plat::Callback<float>(owner.Get(), [&](float v) { seen.push_back(v); }))
        .SetEase(plat::Ease::Linear);
    lib->Value(*owner, glm::vec4(1, 0, 0, 1), glm::vec4(0, 1, 0, 0), 0.2f,
               plat::Callback<glm::vec4>(owner.Get(), [&](glm::vec4 c) { colour = c; }));
    Frames(5);
    ASSERT_FALSE(seen.empty());
    // One frame is a quarter of 0.4 seconds: 2 + 0.25 * 2 = 2.5.
    EXPECT_NEAR(seen[0], 2.5f, 1e-4f);
    // Compared exactly, since the last call must deliver the target itself and not a rounded value
    // near it.
    EXPECT_EQ(seen.back(), 4.0f);
    EXPECT_EQ(colour, glm::vec4(0, 1, 0, 0));

    bool destroyed = false;
    glm::vec3 last{0.0f};
    lib->Value(*owner, glm::vec3(0), glm::vec3(1), 1.0f,
               plat::Callback<glm::vec3>(owner.Get(), [&](glm::vec3 v) { last = v; }))
        .OnOwnerDestroyed(owner.Get(), [&] { destroyed = true; });
    Frames(2);
    owner->DestroyImmediate();
    Frames(1);
    EXPECT_TRUE(destroyed);
    // The tween stops where it was; it does not jump to its end value when the owner goes.
    EXPECT_LT(last.x, 1.0f);
}

}  // namespace
}  // namespace kestrel::util
