/*
 * Drives the test scene's click counter and its spinning die. The counter rewrites its label after
 * each click from an unchanged format. The die builds two meshes and a camera once, advances its
 * rotation in Update, and draws itself in a frame step registered with the engine, which must be
 * removed again before the component goes.
 */
#include "game/main/test_scene_views.h"

#include "platform/core/codec.h"
#include "platform/host/host.h"
#include "platform/render/draw_list.h"
#include "platform/render/renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(ClickCounter, plat::Component, button, label, format, count);
PLAT_REGISTER(TurningDie, plat::Component, strip, bodyColor, degreesPerSecond, layer);

void ClickCounter::Awake() {
    if (button) button->onClick.AddListener(this, &ClickCounter::OnClick);
    Show();
}

void ClickCounter::OnClick() {
    ++count;
    Show();
}

void ClickCounter::Show() {
    if (!label) return;
    std::string text = format;
    // Only the first "{}" is replaced, in a copy, so the format serves again: "Hits {}" with count
    // 3 shows "Hits 3". A format without it is shown as it stands.
    if (auto at = text.find("{}"); at != std::string::npos) text.replace(at, 2, std::to_string(count));
    label->SetText(std::move(text));
}

void TurningDie::Awake() {
    body_ = plat::render::Mesh::Cube(0.94f);
    bodyMaterial_ = plat::render::Material::Make(plat::render::ShaderKind::Lit, "die body");
    bodyMaterial_->SetColor("_Color", plat::render::Color{bodyColor.x, bodyColor.y, bodyColor.z, bodyColor.w});
    faces_ = plat::render::Mesh::Cube(1.0f);
    faceMaterial_ = plat::render::Material::Make(plat::render::ShaderKind::Lit, "die faces");
    if (strip) {
        // Face i takes the i-th sixth of the strip.
        const plat::render::Rect& uv = strip.sprite->uv;
        // Needs four vertices per face, in the strip's order. With uv.x 0 and width 0.6, face 2
        // runs from 2/6 * 0.6 = 0.2 to 3/6 * 0.6 = 0.3.
        for (std::size_t face = 0; face < 6; ++face)
            for (std::size_t corner = 0; corner < 4; ++corner) {
                plat::render::Vertex& vertex = faces_.vertices[face * 4 + corner];
                vertex.uv = {uv.x + (float(face) + vertex.uv.x) / 6.0f * uv.width, uv.y + vertex.uv.y * uv.height};
            }
        faceMaterial_->SetTexture("_MainTex", strip.sprite->texture);
    }
    camera_.SetOrthographic(false);
    camera_.SetFieldOfView(30.0f);
    camera_.SetClipPlanes(0.1f, 20.0f);
    camera_.SetPose({0.0f, 0.0f, -3.8f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    camera_.SetClear(plat::render::ClearFlags::DepthOnly);
    // The mask is set once but Draw reads the layer each frame, so a layer changed after Awake
    // would leave the die unseen. The shift needs a layer from 0 to 31.
    camera_.SetCullingMask(1u << layer);
    turn_ = glm::quat(glm::radians(glm::vec3(25.0f, 35.0f, 0.0f)));
    plat::Engine::Current().AddFrameStep(plat::FramePhase::Draw, this, &TurningDie::Draw, 1100);
}

void TurningDie::OnDestroy() {
    if (plat::Engine::Exists()) plat::Engine::Current().RemoveFrameSteps(this);
}

void TurningDie::Update() {
    float seconds = plat::Engine::Current().Time().DeltaTime();
    // The new turn is multiplied on the left, so the die spins about fixed axes, not its own;
    // normalizing stops rounding errors from adding up.
    turn_ = glm::normalize(glm::quat(glm::radians(degreesPerSecond * seconds)) * turn_);
}

void TurningDie::Draw() {
    if (!IsActiveAndEnabled() || !plat::Host::Exists()) return;
    plat::Canvas* canvas = plat::Canvas::Of(GameObject());
    auto* rect = dynamic_cast<plat::RectTransform*>(&Transform());
    if (!canvas || !rect) return;
    plat::Host& host = plat::Host::Current();
    glm::vec2 screen = host.ScreenPixels();
    // A screen without size would make the viewport divide by zero.
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    std::array<glm::vec3, 4> corners = rect->WorldCorners();
    glm::vec2 low = canvas->CanvasToScreen(glm::vec2(corners[0])), high = canvas->CanvasToScreen(glm::vec2(corners[2]));
    // Fractions of the screen: from (480, 270) to (960, 810) on 1920 x 1080 gives 0.25, 0.25,
    // 0.25, 0.5.
    camera_.SetViewport({low.x / screen.x, low.y / screen.y, (high.x - low.x) / screen.x, (high.y - low.y) / screen.y});
    camera_.SetScreenSize(glm::ivec2(screen));
    plat::render::Renderer& renderer = host.Renderer();
    plat::render::MeshItem item;
    item.layer = layer;
    item.transform = glm::mat4_cast(turn_);
    item.mesh = &body_;
    item.material = bodyMaterial_.get();
    renderer.Items().AddMesh(item);
    item.mesh = &faces_;
    item.material = faceMaterial_.get();
    item.orderInLayer = 1;
    renderer.Items().AddMesh(item);
    renderer.Render(camera_);
}

}  // namespace Harrowdel
