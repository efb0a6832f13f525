// The scene shown until the game's own scenes exist: the splash cover and the logo, and a mark where the player
// last touched, so that a window's clicks and the driver's taps can be seen to arrive.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/scene/component.h"

namespace plat::render {
class Texture;
}

namespace Harrowdel {

// Draws the cover filling the screen and the logo across its upper part, and keeps the RectTransforms of "Cover",
// "Logo" and "Tap" on the pixels they cover. "Tap" is activated by the first touch.
class SplashView : public plat::Component {
  public:
    std::filesystem::path coverImage;
    std::filesystem::path logoImage;

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Draw();
    void Place(std::string_view child, glm::vec2 origin, glm::vec2 size);

    std::shared_ptr<plat::render::Texture> cover_;
    std::shared_ptr<plat::render::Texture> logo_;
    std::shared_ptr<plat::render::Texture> white_;
    glm::vec2 tap_{0.0f};
    bool tapped_ = false;
    int taps_ = 0;
};

// Makes the start scene's objects in the scene being built.
void BuildStartScene(const std::filesystem::path& dataDir);

}  // namespace Harrowdel
