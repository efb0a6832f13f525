// The story-page badge's flight on the tween clock: lift and flight start with the call, the change follows its
// delay, and the badge is gone before its completion is heard.
#include <gtest/gtest.h>

#include "game/meta/map/level_story_indicator.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_driver.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace Harrowdel {
namespace {

kestrel::util::Tween Timed(float duration, float delay = 0.0f) {
    kestrel::util::Tween tween;
    tween.duration = duration;
    tween.delay = delay;
    return tween;
}

class StoryIndicatorTest : public ::testing::Test {
  protected:
    StoryIndicatorTest() {
        plat::TweenDriver::Install(engine);
        engine.Scenes().Register("test", [](plat::Scene&) {});
        engine.Scenes().LoadScene("test");
        Frames(1);
        canvas = plat::GameObject::CreateUi("Canvas");
        canvas->AddComponent<plat::Canvas>();
        auto page = plat::GameObject::CreateUi("Page", &canvas->Transform());
        button = plat::GameObject::CreateUi("Button", &page->Transform());
        button->Transform().SetPosition({200.0f, 300.0f, 0.0f});
        journal = plat::GameObject::CreateUi("Journal", &canvas->Transform());
        journal->Transform().SetPosition({900.0f, 1700.0f, 0.0f});
        plat::GameObject::CreateUi("Other", &canvas->Transform());
    }
    plat::Ref<LevelStoryIndicator> MakeIndicator(float delayFromStart) {
        auto object = plat::GameObject::CreateUi("StoryIndicator", &button->Transform());
        object->Transform().SetLocalPosition(glm::vec3(0.0f));
        auto indicator = object->AddComponent<LevelStoryIndicator>();
        indicator->SetRequiresContext(false);
        indicator->image = object->AddComponent<plat::Image>().Get();
        indicator->liftDistance = {0.0f, 60.0f};
        indicator->liftRotation = {0.0f, 0.0f, 10.0f};
        indicator->liftScale = 1.4f;
        indicator->liftMoveTween = indicator->liftRotateTween = indicator->liftScaleTween = Timed(0.2f);
        indicator->delayFromStart = delayFromStart;
        indicator->rotationChange = 30.0f;
        indicator->changeOutTween = indicator->changeInTween = Timed(0.1f);
        indicator->flyRotation = {0.0f, 0.0f, 90.0f};
        indicator->flyScale = 0.5f;
        indicator->flyAlpha = 0.2f;
        indicator->flyMoveTween = indicator->flyRotateTween = indicator->flyScaleTween = indicator->flyAlphaTween =
            Timed(0.4f, 0.6f);
        return indicator;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            now += 0.05;
            engine.Frame();
        }
    }
    static float Turn(const plat::GameObject& object) { return object.Transform().EulerAngles().z; }

    double now = 0.0;
    plat::Engine engine{plat::EngineOptions{.realClock = [this] { return now; }}};
    plat::Ref<plat::GameObject> canvas, button, journal;
};

TEST_F(StoryIndicatorTest, LiftsChangesAfterItsDelayThenFliesAndIsGoneBeforeTheCallback) {
    auto indicator = MakeIndicator(0.3f);
    plat::Ref<plat::GameObject> object(&indicator->GameObject());
    int completions = 0;
    bool goneWhenHeard = false;
    indicator->AnimateTo(journal->Transform(), [&] {
        ++completions;
        goneWhenHeard = !object;
    });
    // Above everything on the canvas, where it stood.
    EXPECT_EQ(object->Transform().Parent(), &canvas->Transform());
    EXPECT_EQ(canvas->Transform().ChildCount() - 1, object->Transform().SiblingIndex());
    EXPECT_EQ(object->Transform().Position(), glm::vec3(200.0f, 300.0f, 0.0f));
    // The three lift tweens and the four flight tweens at once, and the change waiting on its delay.
    EXPECT_EQ(plat::Tweens().TweensOf(object.Get()).size(), 8u);

    Frames(5);  // 0.25 s: lifted, not changed yet, not flying yet
    EXPECT_NEAR(object->Transform().Position().y, 360.0f, 0.01f);
    EXPECT_NEAR(Turn(*object), 10.0f, 0.01f);
    EXPECT_FLOAT_EQ(indicator->image->TweenAlpha(), 1.0f);

    Frames(5);  // 0.5 s: shrunk out and turned by the change
    EXPECT_NEAR(Turn(*object), 40.0f, 0.01f);
    EXPECT_FLOAT_EQ(indicator->image->TweenAlpha(), 1.0f);

    Frames(6);  // 0.8 s: flying and fading
    EXPECT_LT(indicator->image->TweenAlpha(), 1.0f);
    EXPECT_GT(object->Transform().Position().x, 200.0f);
    EXPECT_EQ(completions, 0);

    Frames(6);  // 1.1 s: arrived
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(goneWhenHeard);
    EXPECT_EQ(plat::Tweens().TweensOf(object.Get()).size(), 0u);
    Frames(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(StoryIndicatorTest, AChangeWithoutDelayStartsWithTheLiftAndPlaysItsBurst) {
    auto indicator = MakeIndicator(0.0f);
    auto burstObject = plat::GameObject::Create("Burst");
    burstObject->Transform().SetParent(&indicator->GameObject().Transform(), false);
    auto burst = burstObject->AddComponent<plat::ParticleSystem>();
    burst->playOnAwake = false;
    burst->Stop();
    indicator->ps = burst.Get();
    indicator->AnimateTo(journal->Transform(), {});
    EXPECT_FALSE(burst->IsPlaying());
    // The shrinking of the change started with the call.
    EXPECT_EQ(plat::Tweens().TweensOf(&indicator->GameObject()).size(), 8u);
    Frames(3);  // 0.15 s: changed, with its burst
    EXPECT_TRUE(burst->IsPlaying());

    // Without a callback it still goes.
    plat::Ref<plat::GameObject> object(&indicator->GameObject());
    Frames(20);
    EXPECT_FALSE(object);
}

}  // namespace
}  // namespace Harrowdel
