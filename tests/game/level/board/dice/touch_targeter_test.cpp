// Who hears what of a touch: presses, moves onto other objects, holds, releases, explicit registrations, blocking.
#include "game/level/board/dice/touch_targeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "step_time.h"

namespace Harrowdel {
namespace {

using kestrel::touch::TouchInput;
using kestrel::touch::TouchPhase;
using testing::StepTime;

struct Pad : plat::Component {};

// Writes every call as a line: "press A", "hold A 0.04", "release - 120", "blocked 1".
class Recorder : public plat::Object,
                 public IOnTouchBegin<Pad>,
                 public IOnTouchMove<Pad>,
                 public IOnTouchHold<Pad>,
                 public IOnTouchEnd<Pad>,
                 public IOnBlocked<Pad> {
  public:
    std::vector<std::string> calls;
    std::function<void()> onPress;

    void Press(plat::Ref<Pad> target) override {
        calls.push_back("press " + Name(target));
        if (onPress) onPress();
    }
    void Move(plat::Ref<Pad> target) override { calls.push_back("move " + Name(target)); }
    void Hold(plat::Ref<Pad> target, float time) override {
        calls.push_back("hold " + Name(target) + " " + std::to_string(std::lround(time * 100)));
    }
    void Release(plat::Ref<Pad> target, float distance) override {
        calls.push_back("release " + Name(target) + " " + std::to_string(static_cast<int>(distance)));
    }
    void SetBlocked(bool blocked) override { calls.push_back("blocked " + std::to_string(blocked)); }

  private:
    static std::string Name(const plat::Ref<Pad>& pad) { return pad ? pad->GameObject().Name() : "-"; }
};

class CameraComponent : public kestrel::engine::EngineCamera {};

// An orthographic camera 10 units wide over 100 pixels looking at two pads side by side: A on the left half of the
// screen, B on the right.
class TouchTargeterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = std::make_unique<plat::Engine>();
        plat::Camera::SetScreenPixels({100, 100});
        auto eye = plat::GameObject::Create("Camera");
        eye->Transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = eye->AddComponent<CameraComponent>();
        camera->orthographic = true;
        MakePad("A", -2.5f);
        MakePad("B", 2.5f);
        overlay = plat::New<OverlaySignal>();
        targeter = plat::New<TouchTargeter<Pad>>(plat::Ref<kestrel::touch::IToucher>(), camera,
                                                 plat::New<kestrel::engine::EnginePhysics>(), time, overlay);
        targeter->Add(general);
    }
    void TearDown() override { engine.reset(); }

    void MakePad(const std::string& name, float x) {
        auto object = plat::GameObject::Create(name);
        object->Transform().SetPosition({x, 0.0f, 0.0f});
        object->AddComponent<plat::BoxCollider>()->SetSize({4.0f, 4.0f, 1.0f});
        pads.push_back(object->AddComponent<Pad>());
    }

    static TouchInput At(float x, TouchPhase phase = TouchPhase::Moved) {
        return TouchInput{0, 1, {x, 50.0f}, {}, phase};
    }

    std::unique_ptr<plat::Engine> engine;
    plat::Ref<CameraComponent> camera;
    std::vector<plat::Ref<Pad>> pads;
    plat::Ref<StepTime> time = plat::New<StepTime>();
    plat::Ref<OverlaySignal> overlay;
    plat::Ref<TouchTargeter<Pad>> targeter;
    plat::Ref<Recorder> general = plat::New<Recorder>();
};

TEST_F(TouchTargeterTest, AGestureIsPressMoveHoldsAndAReleaseOnTheLastTargetFound) {
    targeter->OnTouchBegin(At(25, TouchPhase::Began));
    targeter->OnTouchMove(At(26));
    targeter->OnTouchMove(At(27));
    targeter->OnTouchMove(At(75));  // onto B: the hold time starts again
    targeter->OnTouchMove(At(76));
    targeter->OnTouchMove(At(50));  // between the pads: on nothing
    targeter->OnTouchEnd(At(50, TouchPhase::Ended), 120.0f);
    EXPECT_EQ(general->calls, (std::vector<std::string>{"press A", "move A", "hold A 2", "hold A 4", "move B",
                                                        "hold B 2", "move -", "release - 120"}));
    EXPECT_FALSE(targeter->Touched());

    // A touch that begins on nothing is a press on none and no move.
    general->calls.clear();
    targeter->OnTouchBegin(At(50, TouchPhase::Began));
    targeter->OnTouchMove(At(25));
    targeter->OnTouchEnd(At(25, TouchPhase::Ended), 25.0f);
    EXPECT_EQ(general->calls, (std::vector<std::string>{"press -", "move A", "release A 25"}));
}

TEST_F(TouchTargeterTest, ExplicitRegistrationsTakeOverUntilRemoved) {
    auto special = plat::New<Recorder>();
    auto other = plat::New<Recorder>();
    targeter->Add(special, {pads[0], pads[1]});
    targeter->Add(other, {pads[1]});

    targeter->OnTouchBegin(At(25, TouchPhase::Began));  // A: only its own list
    targeter->OnTouchEnd(At(25, TouchPhase::Ended), 0.0f);
    targeter->OnTouchBegin(At(50, TouchPhase::Began));  // nothing: every list, in the order they were made
    EXPECT_EQ(special->calls, (std::vector<std::string>{"press A", "move A", "release A 0", "press -", "press -"}));
    EXPECT_EQ(other->calls, (std::vector<std::string>{"press -"}));
    EXPECT_TRUE(general->calls.empty());
    targeter->OnTouchEnd(At(50, TouchPhase::Ended), 0.0f);

    // Removing with a target still removes the callback from every list; then the general callbacks hear again.
    targeter->Remove(special, pads[0]);
    targeter->Toggle(other, false);
    targeter->OnTouchBegin(At(75, TouchPhase::Began));
    EXPECT_EQ(general->calls, (std::vector<std::string>{"press B", "move B"}));
    EXPECT_EQ(special->calls.size(), 7u);  // the release on nothing, once per list
}

TEST_F(TouchTargeterTest, BlockingSilencesAllButTheExclusiveReleaseHandler) {
    auto exclusive = plat::New<Recorder>();
    targeter->OnTouchBegin(At(25, TouchPhase::Began));
    overlay->Dispatch(true);
    EXPECT_FALSE(targeter->Touched());
    targeter->OnTouchMove(At(75));
    targeter->OnTouchEnd(At(75, TouchPhase::Ended), 80.0f);
    targeter->SetExclusiveTouchEndHandler(exclusive);
    targeter->OnTouchBegin(At(25, TouchPhase::Began));
    targeter->OnTouchEnd(At(25, TouchPhase::Ended), 5.0f);
    overlay->Dispatch(false);
    EXPECT_EQ(general->calls, (std::vector<std::string>{"press A", "move A", "blocked 1", "blocked 0"}));
    EXPECT_EQ(exclusive->calls, (std::vector<std::string>{"release A 5"}));
}

TEST_F(TouchTargeterTest, ACallbackMayChangeTheRegistrationsWhileTold) {
    auto late = plat::New<Recorder>();
    general->onPress = [&] {
        targeter->Remove(general);
        targeter->Add(late);
    };
    auto second = plat::New<Recorder>();
    targeter->Add(second);
    targeter->OnTouchBegin(At(25, TouchPhase::Began));
    // The press went to the list as it stood; the move to the changed one.
    EXPECT_EQ(general->calls, (std::vector<std::string>{"press A"}));
    EXPECT_EQ(second->calls, (std::vector<std::string>{"press A", "move A"}));
    EXPECT_EQ(late->calls, (std::vector<std::string>{"move A"}));
}

}  // namespace
}  // namespace Harrowdel
