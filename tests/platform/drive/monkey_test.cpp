#include <gtest/gtest.h>

#include <sstream>

#include "platform/drive/driver.h"
#include "platform/host/host.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace plat {
namespace {

TEST(Monkey, AScreenThatNeverChangesIsAFindingOncePerStretch) {
    Host host({.windowSize = {180, 320}, .offscreen = true, .virtualClock = true, .audio = false});
    std::ostringstream out;
    Driver driver(host, out);
    // Nothing loaded answers any touch: the same screen for 200 frames, two stretches of 90.
    MonkeyOutcome outcome = driver.RunMonkey(
        200, MonkeySettings{.seed = 7, .stuckFrames = 90, .stuckRealTime = std::chrono::milliseconds(0)});
    EXPECT_EQ(outcome.findings, 2) << out.str();
    EXPECT_NE(out.str().find("the screen has not changed for"), std::string::npos);
    EXPECT_EQ(driver.ExitStatus(), 1);
}

TEST(Monkey, AChangingScreenIsNoFinding) {
    Host host({.windowSize = {180, 320}, .offscreen = true, .virtualClock = true, .audio = false});
    std::ostringstream out;
    Driver driver(host, out);
    // A scene of its own every 40 frames: what is loaded counts as what is shown.
    int frame = 0;
    MonkeySettings settings{.seed = 7, .stuckFrames = 90, .stuckRealTime = std::chrono::milliseconds(0)};
    for (const char* name : {"A", "B"}) host.Engine().Scenes().Register(name, [](Scene&) {});
    settings.afterFrame = [&]() -> std::string {
        if (++frame % 40 == 0) host.Engine().Scenes().LoadScene(frame % 80 == 0 ? "A" : "B");
        return {};
    };
    MonkeyOutcome outcome = driver.RunMonkey(400, settings);
    EXPECT_EQ(outcome.findings, 0) << out.str();
    EXPECT_EQ(outcome.frames, 400);
}

// A screen that only a small button or a swipe leaves must not hold the monkey: touches spread over the whole
// screen seldom find the one and the wandering of a held touch never makes the other.
TEST(Monkey, FindsASmallButtonAndSwipes) {
    Host host({.windowSize = {180, 320}, .offscreen = true, .virtualClock = true, .audio = false});
    std::ostringstream out;
    Driver driver(host, out);
    Ref<GameObject> canvasObject = GameObject::CreateUi("Canvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>();
    // A twentieth of the screen's width on each side, in a corner: a four-hundredth of the screen.
    Ref<GameObject> buttonObject = GameObject::CreateUi("Button", &canvasObject->Transform());
    auto& rect = dynamic_cast<RectTransform&>(buttonObject->Transform());
    rect.SetAnchorMin({0.9f, 0.9f});
    rect.SetAnchorMax({0.95f, 0.95f});
    rect.SetSizeDelta({0, 0});
    buttonObject->AddComponent<Image>();
    Ref<Button> button = buttonObject->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener(canvasObject.Get(), [&] { ++clicks; });
    // Strokes a swipe detector would take: a sixth of the width within half a second.
    Input& input = host.Input();
    int swipes = 0;
    int frame = 0;
    int downFrame = 0;
    glm::vec2 downAt(0.0f);
    MonkeySettings settings{.seed = 5, .stuckFrames = 0};
    settings.afterFrame = [&]() -> std::string {
        ++frame;
        if (input.PointerPressed()) {
            downFrame = frame;
            downAt = input.PointerPosition();
        }
        if (input.PointerReleased() && frame - downFrame <= 30 &&
            glm::length(input.PointerPosition() - downAt) >= 180.0f / 6.0f)
            ++swipes;
        return {};
    };
    driver.RunMonkey(1200, settings);
    EXPECT_GE(clicks, 5) << out.str();
    EXPECT_GE(swipes, 5) << out.str();
}

TEST(Monkey, StopsWhenTheGameQuitsAndRunsItsQuit) {
    Host host({.windowSize = {180, 320}, .offscreen = true, .virtualClock = true, .audio = false});
    std::ostringstream out;
    Driver driver(host, out);
    int quits = 0;
    struct Listener : Object {
        int* count = nullptr;
        void OnQuit() { ++*count; }
    };
    Ref<Listener> listener = New<Listener>();
    listener->count = &quits;
    host.quitting.AddListener(listener.Get(), &Listener::OnQuit);
    int frame = 0;
    MonkeySettings settings{.seed = 3, .stuckFrames = 0};
    // The caller's check sees every frame; what it reports is a finding.
    settings.afterFrame = [&]() -> std::string {
        if (++frame == 50) host.Engine().RequestQuit();
        return frame == 10 ? "a negative balance" : "";
    };
    MonkeyOutcome outcome = driver.RunMonkey(1000, settings);
    EXPECT_TRUE(outcome.quit);
    EXPECT_FALSE(outcome.closed) << "only the game quit";
    EXPECT_EQ(outcome.frames, 50);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(outcome.findings, 1);
    EXPECT_NE(out.str().find("monkey: frame 10: a negative balance"), std::string::npos) << out.str();
}

TEST(Monkey, AnEndOfTheProcessEndsTheRun) {
    Host host({.windowSize = {180, 320}, .offscreen = true, .virtualClock = true, .audio = false});
    std::ostringstream out;
    Driver driver(host, out);
    int frame = 0;
    // As an interrupt signal arrives: the host, not the game, is asked to quit.
    MonkeySettings settings{.seed = 3, .stuckFrames = 0};
    settings.afterFrame = [&]() -> std::string {
        if (++frame == 20) host.RequestQuit();
        return {};
    };
    MonkeyOutcome outcome = driver.RunMonkey(1000, settings);
    EXPECT_TRUE(outcome.closed);
    EXPECT_EQ(outcome.frames, 20);
}

}  // namespace
}  // namespace plat
