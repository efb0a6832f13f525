#include "game/main/start_scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/log.h"
#include "platform/host/host.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"

namespace Harrowdel {

namespace {

constexpr float kTapMark = 36.0f;  // pixels across the touch mark at 540 wide

std::shared_ptr<plat::render::Texture> LoadTexture(const std::filesystem::path& path) {
    return plat::render::Texture::FromImage(plat::render::Image::LoadPng(path.string()));
}

}  // namespace

void SplashView::Awake() {
    cover_ = LoadTexture(coverImage);
    logo_ = LoadTexture(logoImage);
    white_ = plat::Host::Current().Renderer().WhiteTexture();
    plat::Engine::Current().AddFrameStep(plat::FramePhase::Draw, this, &SplashView::Draw);
}

void SplashView::OnDestroy() {
    if (plat::Engine::Exists()) plat::Engine::Current().RemoveFrameSteps(this);
}

void SplashView::Update() {
    const plat::Input& input = plat::Host::Current().Input();
    if (!input.PointerPressed()) return;
    tap_ = input.PressPosition();
    tapped_ = true;
    ++taps_;
    if (plat::Ref<plat::GameObject> mark = GameObject().FindChild("Tap")) mark->SetActive(true);
    plat::Log(plat::LogLevel::Debug, "touch {} at {:.0f},{:.0f}", taps_, tap_.x, tap_.y);
}

void SplashView::Place(std::string_view child, glm::vec2 origin, glm::vec2 size) {
    plat::Transform* found = child.empty() ? &Transform() : Transform().Find(child);
    if (!found) return;
    auto& rect = static_cast<plat::RectTransform&>(*found);
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({0.0f, 0.0f});
    rect.SetPivot({0.0f, 0.0f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(origin);
}

void SplashView::Draw() {
    plat::Host& host = plat::Host::Current();
    glm::vec2 screen = host.ScreenPixels();
    if (screen.x <= 0 || screen.y <= 0) return;
    plat::render::Renderer& renderer = host.Renderer();
    plat::render::DrawList& items = renderer.Items();

    // The cover fills the screen, cropped rather than stretched.
    glm::vec2 coverSize(cover_->Width(), cover_->Height());
    float fill = std::max(screen.x / coverSize.x, screen.y / coverSize.y);
    glm::vec2 drawnCover = coverSize * fill;
    glm::vec2 coverOrigin = (screen - drawnCover) * 0.5f;
    plat::render::SpriteItem cover;
    cover.texture = cover_.get();
    cover.size = drawnCover;
    cover.pivot = {0.0f, 0.0f};
    cover.transform = glm::translate(glm::mat4(1.0f), glm::vec3(coverOrigin, 0.0f));
    cover.orderInLayer = 0;
    items.AddSprite(cover);

    // The logo spans most of the width, centred in the upper third.
    glm::vec2 logoSize(logo_->Width(), logo_->Height());
    glm::vec2 drawnLogo = logoSize * (screen.x * 0.84f / logoSize.x);
    glm::vec2 logoOrigin{(screen.x - drawnLogo.x) * 0.5f, screen.y * 0.78f - drawnLogo.y * 0.5f};
    plat::render::SpriteItem logo;
    logo.texture = logo_.get();
    logo.size = drawnLogo;
    logo.pivot = {0.0f, 0.0f};
    logo.transform = glm::translate(glm::mat4(1.0f), glm::vec3(logoOrigin, 0.0f));
    logo.orderInLayer = 1;
    items.AddSprite(logo);

    float mark = kTapMark * screen.x / 540.0f;
    if (tapped_) {
        plat::render::SpriteItem ring;
        ring.texture = white_.get();
        ring.size = {mark, mark};
        ring.color = {0.89f, 0.68f, 0.0f, 0.9f};
        ring.transform = glm::translate(glm::mat4(1.0f), glm::vec3(tap_, 0.0f));
        ring.transform = glm::rotate(ring.transform, 0.785398f, glm::vec3(0, 0, 1));
        ring.orderInLayer = 2;
        items.AddSprite(ring);
    }

    // The root spans the screen, so that its children's rectangles are screen pixels.
    Place("", {0.0f, 0.0f}, screen);
    Place("Cover", coverOrigin, drawnCover);
    Place("Logo", logoOrigin, drawnLogo);
    Place("Tap", tap_ - glm::vec2(mark * 0.5f), {mark, mark});

    // One camera in screen pixels, origin at the bottom left.
    plat::render::Camera camera;
    camera.SetOrthographicSize(screen.y * 0.5f);
    camera.SetPose({screen.x * 0.5f, screen.y * 0.5f, -10.0f}, glm::quat(1, 0, 0, 0));
    camera.SetBackground({0.09f, 0.075f, 0.13f, 1.0f});
    renderer.Render(camera);
}

void BuildStartScene(const std::filesystem::path& dataDir) {
    plat::Ref<plat::GameObject> root = plat::GameObject::CreateUi("Splash");
    plat::GameObject::CreateUi("Cover", &root->Transform());
    plat::GameObject::CreateUi("Logo", &root->Transform());
    plat::Ref<plat::GameObject> tap = plat::GameObject::CreateUi("Tap", &root->Transform());
    tap->SetActive(false);
    plat::Ref<SplashView> view = root->AddComponent<SplashView>();
    view->coverImage = dataDir / "art/splash/splash_cover.png";
    view->logoImage = dataDir / "art/splash/logo.png";
}

}  // namespace Harrowdel
