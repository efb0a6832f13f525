// The Wyrdlot's die: its spin-down runs the three tweens of its settings at once and ends only when the longest has,
// and the stage in the machine's glass draws the die's body among the dialog's widgets, after what stands before it
// and under what comes after it, pushed back between the camera's clip planes.
#include <gtest/gtest.h>

#include <memory>

#include "game/dice/dice_stage.h"
#include "game/dice/dice_view.h"
#include "game/meta/gacha/gacha_dialog.h"
#include "platform/host/host.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh.h"
#include "platform/scene/engine.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"
#include "platform/world/mesh_renderer.h"

namespace Harrowdel {
namespace {

// Runs a real engine on an offscreen host, so the tests see the die as the game loop moves and
// draws it. The constructor registers Build as the scene's builder, loads the scene and runs one
// frame, after which the members below are filled. Time passes only through Frame, so a test
// decides exactly how far the tweens have come.
class GachaDiceTest : public ::testing::Test {
  protected:
    GachaDiceTest() {
        host.Engine().Scenes().Register("wyrdlot", [this](plat::Scene&) { Build(); });
        host.Engine().Scenes().LoadScene("wyrdlot");
        Frame();
    }
    void Frame() {
        host.PumpEvents();
        host.RenderFrame();
        host.Present();
    }
    // Counts in frames of a sixtieth of a second. Adding a half rounds to the nearest frame, since
    // 0.6 * 60 may come out just under 36 as a float and the cast alone would then drop a frame.
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) Frame();
    }

    static plat::Ref<plat::GameObject> Child(const std::string& name, plat::GameObject& parent) {
        return plat::GameObject::CreateUi(name, &parent.Transform());
    }

    void Build() {
        canvas = plat::GameObject::CreateUi("Canvas");
        canvas->AddComponent<plat::Canvas>();
        // The cast to a reference throws std::bad_cast if the canvas has any other transform, so a
        // broken setup fails here.
        dynamic_cast<plat::RectTransform&>(canvas->Transform()).SetSizeDelta({1080.0f, 1920.0f});
        // The order in which these three are created is their order under the canvas, which the
        // drawing test relies on: machine, die, strip.
        auto before = Child("Machine", *canvas);
        before->AddComponent<plat::Image>();
        auto stage = Child("Die", *canvas);
        diceStage = stage->AddComponent<DiceStage>();
        auto after = Child("Strip", *canvas);
        after->AddComponent<plat::Image>();

        auto die = plat::GameObject::Create("Wyrd");
        die->Transform().SetParent(&stage->Transform(), false);
        // The first test's end values come from these: height 100 * 0.5 = 50 and scale 90 * 0.8 =
        // 72.
        die->Transform().SetLocalPosition({0.0f, 100.0f, 0.0f});
        die->Transform().SetLocalScale(glm::vec3(90.0f));
        auto mesh = std::make_shared<plat::render::Mesh>(plat::render::Mesh::Cube(2.0f));
        die->AddComponent<plat::MeshFilter>()->sharedMesh = mesh;
        die->AddComponent<plat::MeshRenderer>();
        diceView = die->AddComponent<DiceView>();
        diceView->SetRequiresContext(false);

        auto dialogObject = Child("GachaDialog", *canvas);
        // The dialog's object stays switched off; the tests call the dialog's method directly and
        // it adds nothing to the draw list.
        dialogObject->SetActive(false);
        dialog = dialogObject->AddComponent<GachaDialog>();
        dialog->SetRequiresContext(false);
        // Three different lengths let a test look between their ends: the spin is done at 0.5 s,
        // the shrinking at 0.75 s and the sinking at 1 s.
        dialog->diceRotateSlowdown = kestrel::util::Tween(kestrel::util::EaseType::linear, 0.5f);
        dialog->diceRotateLower = kestrel::util::Tween(kestrel::util::EaseType::linear, 1.0f);
        dialog->diceScaleSmaller = kestrel::util::Tween(kestrel::util::EaseType::linear, 0.75f);
        dialog->diceRotateSlowAmount = 0.4f;
        dialog->diceLowerAmount = 0.5f;
        dialog->diceScaleAmount = 0.8f;
    }

    // Declared first, so it exists before the constructor's body loads the scene and is destroyed
    // after the references below it.
    plat::Host host{{.windowSize = {360, 640}, .offscreen = true, .virtualClock = true, .audio = false}};
    plat::Ref<plat::GameObject> canvas;
    plat::Ref<DiceStage> diceStage;
    plat::Ref<DiceView> diceView;
    plat::Ref<GachaDialog> dialog;
};

TEST_F(GachaDiceTest, TheSpinDownSlowsSinksAndShrinksTheDieAndEndsWithItsLongestTween) {
    std::vector<float> speeds;
    // The callback gets the factor, not the speed of 3. It writes to a local vector, which is
    // declared before the promise and so outlives it.
    plat::Ref<plat::Promise<>> done = dialog->SlowDiceRotate(plat::Ref<IDiceView>(diceView), 3.0f,
                                                             [&speeds](float speed) { speeds.push_back(speed); });
    plat::Transform& die = diceView->GameObject().Transform();
    Seconds(0.6f);
    ASSERT_FALSE(speeds.empty());
    EXPECT_FLOAT_EQ(speeds.back(), 0.4f) << "the spin's factor has reached its end value, whatever the start speed";
    EXPECT_GT(speeds.front(), 0.4f);
    // Read backwards the factors must not fall, so forwards they may only fall or stay equal.
    EXPECT_TRUE(std::is_sorted(speeds.rbegin(), speeds.rend())) << "the factor only falls";
    EXPECT_TRUE(done->IsPending()) << "the die is still sinking";
    // A linear fall from 100 to 50 over one second stands near 70 after 0.6 s.
    EXPECT_GT(die.LocalPosition().y, 50.0f);
    Seconds(0.25f);
    EXPECT_NEAR(die.LocalScale().x, 72.0f, 0.01f) << "shrunk to the share of its size it had at the start";
    EXPECT_TRUE(done->IsPending());
    Seconds(0.3f);
    EXPECT_NEAR(die.LocalPosition().y, 50.0f, 0.01f) << "sunk to the share of its height it had at the start";
    EXPECT_TRUE(done->IsResolved()) << "ended once the longest of the three has";
}

TEST_F(GachaDiceTest, TheStageDrawsTheDieBetweenTheWidgetsAroundItPushedBackByItsDepth) {
    diceStage->depth = 400.0f;
    plat::render::DrawList list;
    plat::UiSystem::Current()->Draw(list);
    auto records = list.Records();
    // The machine's image, the die's body and the strip's image, each its own item.
    ASSERT_EQ(records.size(), 3u);
    // Strict comparisons: with equal orders, nothing would fix which of the two is drawn on top.
    EXPECT_LT(records[0].orderInLayer, records[1].orderInLayer);
    EXPECT_LT(records[1].orderInLayer, records[2].orderInLayer);
    EXPECT_EQ(records[1].sortingLayer, records[0].sortingLayer);
    const glm::vec3 centre = diceView->GameObject().Transform().Position();
    // Accepts a distance of 300 to 500 behind the die's own position.
    EXPECT_NEAR(records[1].boundsCentre.z - centre.z, 400.0f, 100.0f) << "the body stands behind the canvas's plane";

    diceView->GameObject().SetActive(false);
    // A fresh list, so that the three records of the first drawing are not counted again.
    plat::render::DrawList hidden;
    plat::UiSystem::Current()->Draw(hidden);
    EXPECT_EQ(hidden.Records().size(), 2u) << "a hidden die draws nothing";
}

}  // namespace
}  // namespace Harrowdel
