// The pieces of the toolkit's test scene (content/scenes/ui_test_scene.yaml) that are not UI widgets: a counter that
// answers the button and a die turning on a camera of its own. Its particles are the shared UiParticles.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/component.h"

namespace plat {
class Button;
class Text;
}  // namespace plat

namespace Harrowdel {

// Counts the clicks of a button into a text: "{}" in the format stands for the count.
class ClickCounter : public plat::Component {
  public:
    plat::Ref<plat::Button> button;
    plat::Ref<plat::Text> label;
    std::string format = "{}";
    int count = 0;

  protected:
    void Awake() override;

  private:
    void OnClick();
    void Show();
};

// A lit die turning inside its RectTransform's part of the screen: a strip of six face images side by side (the
// bake's die_strip_*) over a solid body, which fills the faces' rounded corners. It draws after the UI, through its
// own perspective camera that sees only its layer.
class TurningDie : public plat::Component {
  public:
    plat::render::SpriteRef strip;  // faces for +x, -x, +y, -y, +z, -z from left to right
    glm::vec4 bodyColor{0.80f, 0.74f, 0.62f, 1.0f};
    glm::vec3 degreesPerSecond{40.0f, 65.0f, 0.0f};
    int layer = 8;

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Draw();
    plat::render::Mesh body_;
    plat::render::Mesh faces_;
    std::shared_ptr<plat::render::Material> bodyMaterial_;
    std::shared_ptr<plat::render::Material> faceMaterial_;
    plat::render::Camera camera_;
    glm::quat turn_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Harrowdel
