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

// A small phone's screen, drawn off screen on a virtual clock, with the driver that plays it and what it writes.
struct Screen {
    Host host{HostOptions{.windowSize = {180, 320}, .offscreen = true, .virtualClock = true, .audio = false}};
    std::ostringstream out;
    Driver driver{host, out};
};

// A canvas over the whole screen.
Ref<GameObject> ScreenCanvas() {
    Ref<GameObject> canvasObject = GameObject::CreateUi("Canvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<CanvasScaler>();
    return canvasObject;
}

// Places an object by its anchors, fractions of its parent, with no size of its own beyond them.
void Stretch(GameObject& object, glm::vec2 from, glm::vec2 to) {
    auto& rect = dynamic_cast<RectTransform&>(object.Transform());
    rect.SetAnchorMin(from);
    rect.SetAnchorMax(to);
    rect.SetSizeDelta({0, 0});
}

// A button placed by its anchors, counting its clicks.
Ref<GameObject> CountingButton(const std::string& name, Transform& parent, glm::vec2 from, glm::vec2 to, int& clicks) {
    Ref<GameObject> object = GameObject::CreateUi(name, &parent);
    Stretch(*object, from, to);
    object->AddComponent<Image>();
    Ref<Button> button = object->AddComponent<Button>();
    button->onClick.AddListener(object.Get(), [&clicks] { ++clicks; });
    return object;
}

TEST(Monkey, AScreenThatNeverChangesIsAFindingOncePerStretch) {
    Screen screen;
    auto& [host, out, driver] = screen;
    // Nothing loaded answers any touch: the same screen for 200 frames, two stretches of 90.
    MonkeyOutcome outcome = driver.RunMonkey(
        200, MonkeySettings{.seed = 7, .stuckFrames = 90, .stuckRealTime = std::chrono::milliseconds(0)});
    EXPECT_EQ(outcome.findings, 2) << out.str();
    EXPECT_NE(out.str().find("the screen has not changed for"), std::string::npos);
    EXPECT_EQ(driver.ExitStatus(), 1);
}

TEST(Monkey, AChangingScreenIsNoFinding) {
    Screen screen;
    auto& [host, out, driver] = screen;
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

// The count is the frames played: a press, which needs a frame for its lift, or a key, which takes a frame before
// the next command, never runs past it, whatever the seed and however few frames are asked.
TEST(Monkey, PlaysExactlyTheFramesAsked) {
    Screen screen;
    auto& [host, out, driver] = screen;
    for (std::uint64_t seed = 1; seed <= 40; ++seed)
        for (int frames : {1, 2, 3, 17}) {
            MonkeyOutcome outcome = driver.RunMonkey(frames, MonkeySettings{.seed = seed, .stuckFrames = 0});
            EXPECT_EQ(outcome.frames, frames) << "seed " << seed;
        }
}

// A screen that only a small button or a swipe leaves must not hold the monkey: touches spread over the whole
// screen seldom find the one and the wandering of a held touch never makes the other.
TEST(Monkey, FindsASmallButtonAndSwipes) {
    Screen screen;
    auto& [host, out, driver] = screen;
    Ref<GameObject> canvasObject = ScreenCanvas();
    // A twentieth of the screen's width on each side, in a corner: a four-hundredth of the screen.
    int clicks = 0;
    CountingButton("Button", canvasObject->Transform(), {0.9f, 0.9f}, {0.95f, 0.95f}, clicks);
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

// A control kept off is never clicked, though the monkey's touches land on it, whether the control itself or what
// holds it is named; its neighbour still is.
TEST(Monkey, NeverClicksAControlKeptOff) {
    struct Case {
        std::vector<std::string> keepOff;
        bool deleteClicks;
    };
    for (const Case& c :
         {Case{{}, true}, Case{{"Dialog/Danger/Delete"}, false}, Case{{"Danger"}, false}, Case{{"Dele"}, true}}) {
        Screen screen;
        Ref<GameObject> canvasObject = ScreenCanvas();
        Ref<GameObject> dialog = GameObject::CreateUi("Dialog", &canvasObject->Transform());
        // The one to keep off sits in a holder of its own, the size of the screen.
        Ref<GameObject> danger = GameObject::CreateUi("Danger", &dialog->Transform());
        for (const Ref<GameObject>& holder : {dialog, danger}) Stretch(*holder, {0.0f, 0.0f}, {1.0f, 1.0f});
        // Side by side, each half of the screen: a swipe or wandering touch often ends on the other.
        int clicks[2] = {0, 0};
        CountingButton("Delete", danger->Transform(), {0.0f, 0.0f}, {0.5f, 1.0f}, clicks[0]);
        CountingButton("Cancel", dialog->Transform(), {0.5f, 0.0f}, {1.0f, 1.0f}, clicks[1]);
        MonkeySettings settings{.seed = 9, .stuckFrames = 0};
        settings.keepOff = c.keepOff;
        screen.driver.RunMonkey(1000, settings);
        EXPECT_EQ(clicks[0] > 0, c.deleteClicks) << ::testing::PrintToString(c.keepOff) << ": " << clicks[0];
        EXPECT_GT(clicks[1], 0) << ::testing::PrintToString(c.keepOff);
    }
}

// A dialog over a screen full of buttons: its backdrop takes every tap on what it covers, so aiming at the covered
// buttons would only ever close it, and its small button would be lost among them.
TEST(Monkey, AimsAtWhatADialogLeavesUncovered) {
    Screen screen;
    auto& [host, out, driver] = screen;
    Ref<GameObject> canvasObject = ScreenCanvas();
    int covered = 0;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 5; ++column)
            CountingButton("Level", canvasObject->Transform(), {column * 0.2f, row * 0.125f},
                           {column * 0.2f + 0.1f, row * 0.125f + 0.06f}, covered);
    int backdrop = 0;
    int play = 0;
    CountingButton("Backdrop", canvasObject->Transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, backdrop);
    CountingButton("Play", canvasObject->Transform(), {0.05f, 0.9f}, {0.15f, 0.95f}, play);
    driver.RunMonkey(2000, MonkeySettings{.seed = 4, .stuckFrames = 0});
    EXPECT_EQ(covered, 0);
    EXPECT_GT(backdrop, 0);
    EXPECT_GE(play, 10) << "the backdrop took " << backdrop;
}

// The aimed taps lean to a favoured control, named by its path or by what holds it, among many like it; without
// one they spread evenly.
TEST(Monkey, LeansToTheControlsFavoured) {
    struct Case {
        std::vector<std::string> favour;
        bool leans;
    };
    for (const Case& c : {Case{{}, false}, Case{{"Map/Seven"}, true}, Case{{"Seven"}, true}, Case{{"Seve"}, false}}) {
        Screen screen;
        Ref<GameObject> canvasObject = ScreenCanvas();
        Ref<GameObject> map = GameObject::CreateUi("Map", &canvasObject->Transform());
        Stretch(*map, {0.0f, 0.0f}, {1.0f, 1.0f});
        // Twelve small buttons, the eighth favoured; the others only count.
        int clicks[12] = {};
        for (int i = 0; i < 12; ++i) {
            const int column = i % 4, row = i / 4;
            const glm::vec2 at(column * 0.25f + 0.1f, row * 0.3f + 0.1f);
            CountingButton(i == 7 ? "Seven" : "Other", map->Transform(), at, at + glm::vec2(0.05f, 0.03f), clicks[i]);
        }
        MonkeySettings settings{.seed = 6, .stuckFrames = 0};
        settings.favour = c.favour;
        screen.driver.RunMonkey(3000, settings);
        int others = 0;
        for (int i = 0; i < 12; ++i) others += i == 7 ? 0 : clicks[i];
        // Leaning, half the aimed taps go to it; else one in twelve.
        const std::string what = ::testing::PrintToString(c.favour) + ": " + std::to_string(clicks[7]) + " of " +
                                 std::to_string(clicks[7] + others);
        if (c.leans)
            EXPECT_GT(clicks[7], others / 2) << what;
        else
            EXPECT_LT(clicks[7], others / 4) << what;
        EXPECT_GT(others, 0) << what;
    }
}

TEST(Monkey, StopsWhenTheGameQuitsAndRunsItsQuit) {
    Screen screen;
    auto& [host, out, driver] = screen;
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
    Screen screen;
    auto& [host, out, driver] = screen;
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
