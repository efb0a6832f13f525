/*
 * Checks when a press on the map swiper counts as a swipe and who hears of it. The tests hand
 * pointer events straight to the swiper and move the clock between press and release, so no input
 * device or frame is involved. Listeners receive -1 for forward and 1 for backward, and their
 * presence also decides whether the image takes part in hit tests.
 */
#include <gtest/gtest.h>

#include "game/app/flows/map_swiper.h"
#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "platform/ui/ui_system.h"

namespace Harrowdel {
namespace {

struct Listener : plat::Object {
    std::vector<int> heard;
    void OnSwipe(int direction) { heard.push_back(direction); }
};

struct SwiperFixture : ::testing::Test {
    double now = 0.0;
    plat::Engine engine{{.realClock = [this] { return now; }}};
    plat::Input input;
    plat::Ref<plat::UiSystem> ui = plat::New<plat::UiSystem>(engine, input);
    plat::Ref<plat::Image> image;
    plat::Ref<MapSwiper> swiper;
    plat::Ref<Listener> listener = plat::New<Listener>();

    SwiperFixture() {
        engine.Scenes().Register("empty", [](plat::Scene&) {});
        engine.Scenes().LoadScene("empty");
        engine.Frame();
        // The width sets the swipe threshold: a tenth of 1080 is 108 pixels.
        ui->SetScreenSize({1080.0f, 1920.0f});
        auto object = plat::GameObject::Create("Swiper");
        image = object->AddComponent<plat::Image>();
        swiper = object->AddComponent<MapSwiper>();
    }
    // The callback is built anew on each call, yet equal object and method make equal callbacks,
    // so removal finds it and adding it again does not make the listener hear twice.
    void Listen() { swiper->AddListener(plat::Callback<int>(listener.Get(), &Listener::OnSwipe)); }
    // A press at x that is let go at x + dx after the given seconds.
    void Press(float x, float dx, double seconds) {
        plat::PointerEventData down;
        down.position = {x, 900.0f};
        swiper->OnPointerDown(down);
        // Only the clock moves between the two events; the swiper has to take the duration from it
        // without a frame.
        now += seconds;
        plat::PointerEventData up;
        up.position = {x + dx, 900.0f};
        swiper->OnPointerUp(up);
    }
};

TEST_F(SwiperFixture, HitTestedOnlyWhileSomebodyListens) {
    EXPECT_FALSE(image->RaycastTarget());
    Listen();
    EXPECT_TRUE(image->RaycastTarget());
    swiper->RemoveListener(plat::Callback<int>(listener.Get(), &Listener::OnSwipe));
    EXPECT_FALSE(image->RaycastTarget());
}

TEST_F(SwiperFixture, ShortSwipesOfATenthOfTheWidthTurn) {
    struct Case {
        float dx;
        double seconds;
        std::vector<int> heard;
    };
    const Case cases[] = {
        {-120.0f, 0.2, {-1}},  // left: forward
        {120.0f, 0.2, {1}},    // right: backward
        {-100.0f, 0.2, {}},    // under 108 pixels on a 1080 wide screen
        {-400.0f, 0.6, {}},    // held too long, however far
    };
    for (const Case& c : cases) {
        listener->heard.clear();
        // The listener is already registered after the first case, and each swipe must still
        // arrive once.
        Listen();
        Press(500.0f, c.dx, c.seconds);
        EXPECT_EQ(listener->heard, c.heard) << "dx " << c.dx << " after " << c.seconds;
    }
}

TEST_F(SwiperFixture, TapsAdvanceWhereTheSwiperSaysSo) {
    swiper->advanceWithClick = true;
    Listen();
    // No movement at all is far below the threshold, so the -1 comes from the click setting and
    // means forward, as a swipe to the left does.
    Press(500.0f, 0.0f, 0.1);
    EXPECT_EQ(listener->heard, std::vector<int>{-1});
}

TEST_F(SwiperFixture, RemovingTheLastListenerCancelsAPress) {
    Listen();
    plat::PointerEventData down;
    down.position = {500.0f, 900.0f};
    swiper->OnPointerDown(down);
    swiper->RemoveAllListeners();
    EXPECT_FALSE(swiper->IsPressing());
    // Listening again gives the release somebody to report to. It lies 400 pixels to the left with
    // no time passed, and would count as a swipe if the press had survived.
    Listen();
    plat::PointerEventData up;
    up.position = {100.0f, 900.0f};
    swiper->OnPointerUp(up);
    EXPECT_TRUE(listener->heard.empty());
}

// A listener that takes itself off while it hears the swipe, as a story page does, hears it once.
TEST_F(SwiperFixture, AListenerMayRemoveItselfWhileItHears) {
    struct Once : plat::Object {
        plat::Ref<MapSwiper> swiper;
        int heard = 0;
        void OnSwipe(int) {
            ++heard;
            // Changes the listener list while the swiper is going through it, so the dispatch must
            // tolerate a removal from inside a call.
            swiper->RemoveListener(plat::Callback<int>(this, &Once::OnSwipe));
        }
    };
    auto once = plat::New<Once>();
    once->swiper = swiper;
    swiper->AddListener(plat::Callback<int>(once.Get(), &Once::OnSwipe));
    // Registered after the listener that removes itself, so it would be the one skipped if the
    // removal shifted the list during the dispatch.
    Listen();
    Press(500.0f, -200.0f, 0.1);
    Press(500.0f, -200.0f, 0.1);
    EXPECT_EQ(once->heard, 1);
    EXPECT_EQ(listener->heard, (std::vector<int>{-1, -1}));
}

}  // namespace
}  // namespace Harrowdel
