/*
 * Checks the camera component from its settings to the render camera it yields: which cameras
 * count as enabled and in what order, copying, conversion between screen and world, and reading
 * fields from YAML. Tests set public fields and the object's transform, then read the outcome
 * through View() or the conversion methods. The screen's pixel size is set on the class and not on
 * one camera, so the test that changes it sets it again at its end.
 */
#include "platform/world/camera.h"

#include <gtest/gtest.h>

#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/doc/yaml.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace plat {
namespace {

class CameraTest : public ::testing::Test {
  protected:
    // The depth is set after the component has been added, so AllEnabled() has to sort by the
    // current depth and not by the one at the time of enabling.
    Ref<Camera> Make(const char* name, float depth) {
        Ref<GameObject> object = GameObject::Create(name);
        Ref<Camera> camera = object->AddComponent<Camera>();
        camera->depth = depth;
        return camera;
    }
    // The clock stands still at 0.0, so nothing here can depend on time.
    Engine engine{EngineOptions{[] { return 0.0; }}};
};

TEST_F(CameraTest, AllEnabledIsByDepthAndLeavesOutDisabledAndInactive) {
    Ref<Camera> hud = Make("Hud", 5);
    Ref<Camera> board = Make("Board", -1);
    Ref<Camera> dice = Make("Dice", 5);  // same depth as the hud: after it, as enabled later
    Ref<Camera> off = Make("Off", 0);
    Ref<Camera> hidden = Make("Hidden", 1);
    off->SetEnabled(false);
    hidden->GameObject().SetActive(false);

    std::vector<Ref<Camera>> all = Camera::AllEnabled();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], board);
    EXPECT_EQ(all[1], hud);
    EXPECT_EQ(all[2], dice);
    // While no object is tagged, the first enabled camera by depth is the main one. The tag then
    // wins over depth, as the next check shows.
    EXPECT_EQ(Camera::Main(), board);
    dice->GameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), dice);

    hud->GameObject().DestroyImmediate();
    // Its depth of 0 puts it between the board at -1 and the dice at 5, so it takes the index the
    // destroyed hud had.
    off->SetEnabled(true);
    all = Camera::AllEnabled();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1], off);
}

TEST_F(CameraTest, CopyFromTakesEverySettingAndThePose) {
    Ref<Camera> from = Make("From", 3);
    from->orthographic = true;
    from->orthographicSize = 7;
    from->fieldOfView = 30;
    from->nearClipPlane = 1;
    from->farClipPlane = 50;
    from->clearFlags = render::ClearFlags::DepthOnly;
    from->backgroundColor = Color{0.1f, 0.2f, 0.3f, 1};
    from->cullingMask = 1u << 8;
    from->rect = {0.1f, 0.2f, 0.5f, 0.5f};
    from->Transform().SetPosition({1, 2, 3});
    from->Transform().SetRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
    Ref<Camera> to = Make("To", 0);
    to->CopyFrom(*from);

    // The values are compared on the render cameras, so this also checks that the public fields
    // reach them.
    const render::Camera& a = from->View();
    const render::Camera& b = to->View();
    EXPECT_EQ(b.Depth(), 3);
    EXPECT_TRUE(b.Orthographic());
    EXPECT_EQ(b.OrthographicSize(), 7);
    EXPECT_EQ(b.FieldOfView(), 30);
    EXPECT_EQ(b.FarClip(), 50);
    EXPECT_EQ(b.Clear(), render::ClearFlags::DepthOnly);
    EXPECT_EQ(b.CullingMask(), 1u << 8);
    EXPECT_EQ(b.Viewport(), a.Viewport());
    EXPECT_EQ(b.Background(), a.Background());
    EXPECT_NEAR(glm::distance(b.Position(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    // The dot product of two unit quaternions is 1 when they hold the same rotation.
    EXPECT_NEAR(glm::dot(b.Rotation(), a.Rotation()), 1.0f, 1e-5f);
}

TEST_F(CameraTest, ConvertsThroughItsObjectsPoseAndViewport) {
    Camera::SetScreenPixels({200, 100});
    Ref<Camera> camera = Make("Cam", 0);
    camera->Transform().SetPosition({10, 0, -5});
    camera->fieldOfView = 60;
    camera->rect = {0.5f, 0, 0.5f, 1};  // the right half: 100 x 100 pixels

    // The point lies 10 straight ahead of the camera at z -5, so it falls in the middle of the
    // viewport: x = 100 + 100 / 2 = 150 and y = 50. The z returned is the distance ahead.
    glm::vec3 centre = camera->WorldToScreenPoint({10, 0, 5});
    EXPECT_NEAR(centre.x, 150, 1e-3f);
    EXPECT_NEAR(centre.y, 50, 1e-3f);
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    // Going to the world at a distance of 4 and back must give the same pixel, at a point off the
    // centre where an error in the field of view or viewport would show.
    glm::vec3 back = camera->ScreenToWorldPoint({120, 80, 4});
    glm::vec3 again = camera->WorldToScreenPoint(back);
    EXPECT_NEAR(again.x, 120, 1e-3f);
    EXPECT_NEAR(again.y, 80, 1e-3f);
    render::Ray ray = camera->ScreenPointToRay({150, 50});
    EXPECT_NEAR(glm::distance(ray.direction, glm::vec3(0, 0, 1)), 0.0f, 1e-5f);

    // Moving the object moves the view: no separate camera pose to keep in step.
    camera->Transform().SetPosition({0, 0, -5});
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 5}).x, 150, 1e-3f);
    Camera::SetScreenPixels({540, 960});
}

TEST_F(CameraTest, ReadsItsAuthoredFields) {
    Ref<Camera> camera = Make("Authored", 0);
    ReadContext context;
    // ReadFields() finds the members through the type description of Camera, so the keys are the
    // names of its fields. Enum values are given by name and colours as hex text.
    ReadFields(*TypeOf<Camera>(), ParseYaml(R"(
orthographic: true
orthographicSize: 4.5
depth: 2
clearFlags: DepthOnly
backgroundColor: "#2B1D14"
cullingMask: 33
rect: [0, 0.5, 1, 0.5]
)"),
               static_cast<Object*>(camera.Get()), context);
    EXPECT_TRUE(camera->orthographic);
    EXPECT_EQ(camera->orthographicSize, 4.5f);
    EXPECT_EQ(camera->clearFlags, render::ClearFlags::DepthOnly);
    // 33 is 32 + 1, so layers 0 and 5.
    EXPECT_EQ(camera->cullingMask, 33u);
    EXPECT_EQ(camera->rect, glm::vec4(0, 0.5f, 1, 0.5f));
    EXPECT_EQ(camera->backgroundColor.ToHex(), "#2B1D14");
}

}  // namespace
}  // namespace plat
