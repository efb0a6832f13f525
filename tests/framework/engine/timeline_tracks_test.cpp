// Timeline tracks that tween a transform property or a colour, clips that have ended included.
#include <gtest/gtest.h>

#include "framework/engine/timeline_tracks.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace {

using namespace kestrel::playables;
using kestrel::engine::OverridingFloat;

// Gives each test an engine of its own, made before the test creates its objects. The objects are
// local to the test body, so their references are gone before TearDown drops the engine.
class TimelineTracksTest : public testing::Test {
  protected:
    void SetUp() override { engine = std::make_unique<plat::Engine>(); }
    void TearDown() override { engine.reset(); }

    template <class C>
    static std::shared_ptr<C> Clip(float start, float duration) {
        auto clip = std::make_shared<C>();
        clip->timelineClip.start = start;
        clip->timelineClip.duration = duration;
        return clip;
    }
    // Evaluates the one track bound to target at each time.
    static void At(const plat::Timeline& timeline, plat::Object& target, float time) {
        // The name must equal the one each track is built with, here "t" throughout; it is how the
        // timeline finds the object to change. The time is passed in directly, so a test can jump
        // past the end of a clip without running the frames between.
        std::map<std::string, plat::Ref<plat::Object>, std::less<>> bindings{{"t", plat::Ref<plat::Object>(&target)}};
        timeline.Evaluate(time, bindings);
    }
    std::unique_ptr<plat::Engine> engine;
};

TEST_F(TimelineTracksTest, AbsoluteClipCarriesOnlyItsAxisAndHoldsItOnceEnded) {
    auto object = plat::GameObject::Create("Card");
    object->Transform().SetLocalPosition({2.0f, 3.0f, 0.0f});
    auto clip = Clip<TweenClip>(0.0f, 1.0f);
    // Only x is marked as overriding, so y and z stay outside the tween.
    clip->template_.x = OverridingFloat(true, 5.0f);
    TweenPositionTrack track{"t", {clip}};
    plat::Timeline timeline;
    timeline.tracks.push_back(track.CreateTrack());
    At(timeline, object->Transform(), 0.5f);
    // Halfway from 2 to 5 is 2 + 0.5 x 3 = 3.5.
    EXPECT_EQ(object->Transform().LocalPosition(), glm::vec3(3.5f, 3.0f, 0.0f));
    object->Transform().SetLocalPosition({4.0f, 7.0f, 1.0f});  // moved by something else meanwhile
    At(timeline, object->Transform(), 2.0f);
    // The clip ended at 1, yet x is still written with its end value. The 7 and 1 set from outside
    // survive because the track leaves the other axes alone.
    EXPECT_EQ(object->Transform().LocalPosition(), glm::vec3(5.0f, 7.0f, 1.0f));
}

TEST_F(TimelineTracksTest, RelativeScalesMultiplyAndRotationTurnsTheShortWay) {
    auto object = plat::GameObject::Create("Die");
    object->Transform().SetLocalScale({1.5f, 1.0f, 1.0f});
    TweenScaleTrack scale{"t", {}};
    // Two clips run one after the other, from 0 to 1 and from 1 to 2, each asking for twice the
    // scale.
    for (float start : {0.0f, 1.0f}) {
        auto clip = Clip<TweenClip>(start, 1.0f);
        clip->template_.relative = true;
        clip->template_.x = OverridingFloat(true, 2.0f);
        scale.clips.push_back(clip);
    }
    plat::Timeline grow;
    grow.tracks.push_back(scale.CreateTrack());
    At(grow, object->Transform(), 0.5f);
    // A relative scale is a factor on the starting value, so the 1.5 that the object began with is
    // multiplied by 1.5 and gives 2.25.
    EXPECT_FLOAT_EQ(object->Transform().LocalScale().x, 1.5f * 1.5f);  // 1 eased halfway to 2
    At(grow, object->Transform(), 3.0f);
    // Both clips have ended and their factors multiply: 1.5 x 2 x 2 = 6. The second clip counts
    // although no evaluation fell inside it.
    EXPECT_EQ(object->Transform().LocalScale(), glm::vec3(6.0f, 1.0f, 1.0f));

    auto spinner = plat::GameObject::Create("Spinner");
    // From 350 to 10 the short way is 20 degrees, with its middle at 0. Mixing the plain numbers
    // would give 180.
    spinner->Transform().SetLocalEulerAngles({0.0f, 0.0f, 350.0f});
    auto turn = Clip<TweenClip>(0.0f, 1.0f);
    turn->template_.z = OverridingFloat(true, 10.0f);
    TweenRotationTrack rotation{"t", {turn}};
    plat::Timeline timeline;
    timeline.tracks.push_back(rotation.CreateTrack());
    At(timeline, spinner->Transform(), 0.5f);
    float z = spinner->Transform().LocalEulerAngles().z;
    EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), 0.0f, 1e-3f);  // through 0, not back through 180
}

TEST_F(TimelineTracksTest, ColourTrackFindsItsComponentByMode) {
    auto panel = plat::GameObject::Create("Panel");
    auto group = panel->AddComponent<plat::CanvasGroup>();
    group->SetAlpha(1.0f);
    auto fade = Clip<color::ColorClip>(0.0f, 1.0f);
    fade->template_.color = plat::Color{1.0f, 0.0f, 0.0f, 0.0f};
    // Automatic mode picks the component by itself. The panel has only a canvas group, which takes
    // just the alpha of the colour: halfway from 1 to 0.
    color::ColorTrack track{"t", color::ColorTrackComponent::Mode::Automatic, {fade}};
    plat::Timeline timeline;
    timeline.tracks.push_back(track.CreateTrack());
    At(timeline, *panel, 0.5f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);

    auto label = plat::GameObject::Create("Label");
    auto graphic = label->AddComponent<plat::Graphic>();
    graphic->SetColour({0.0f, 0.0f, 1.0f, 1.0f});
    auto alphaOnly = Clip<color::ColorClip>(0.0f, 1.0f);
    // Copies the same red, clear target, so a wrongly written colour would show against the blue
    // of the graphic.
    alphaOnly->template_ = fade->template_;
    alphaOnly->template_.onlyAlpha = true;
    color::ColorTrack labelTrack{"t", color::ColorTrackComponent::Mode::Automatic, {alphaOnly}};
    plat::Timeline labelTimeline;
    labelTimeline.tracks.push_back(labelTrack.CreateTrack());
    At(labelTimeline, *label, 2.0f);
    // Past the end the alpha has reached 0 while the blue is kept.
    EXPECT_EQ(graphic->Colour(), glm::vec4(0.0f, 0.0f, 1.0f, 0.0f));

    // Wrong mode or no component at all: nothing happens.
    for (auto mode : {color::ColorTrackComponent::Mode::SpriteRenderer, color::ColorTrackComponent::Mode::Graphic}) {
        color::ColorTrack other{"t", mode, {fade}};
        plat::Timeline otherTimeline;
        otherTimeline.tracks.push_back(other.CreateTrack());
        // Set back to full each time, since the automatic track left it at 0.5 and any write by
        // this track must show.
        group->SetAlpha(1.0f);
        At(otherTimeline, *panel, 0.5f);
        EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    }
}

}  // namespace
