// A sprite on a scene object: an atlas region drawn as a quad at the object's pose, whole or nine-sliced.
#pragma once

#include <string>

#include "platform/core/color.h"
#include "platform/render/atlas.h"
#include "platform/world/renderer.h"

namespace plat {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public Renderer {
  public:
    // The baked image, "<folder>/<image>", looked up in SpriteLibrary::Shared() when first drawn.
    std::string sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;
    // Simple draws the sprite at its own size; Sliced stretches it to `size` keeping its borders.
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    glm::vec2 size{1.0f, 1.0f};

    // Draws this sprite (from any atlas) in place of the named one; `sprite` then only names it.
    void SetSprite(const render::Sprite& value);
    // The sprite that draws, resolving the name when it changed; null when there is none.
    const render::Sprite* Sprite();

    bool AddTo(render::DrawList& list, const render::Camera* viewer = nullptr) override;

  protected:
    // The sprite's atlas loads when the renderer comes on, with the scene or the object that brings it, rather than
    // in the middle of the first frame that draws it.
    void OnEnable() override;

  private:
    render::Sprite resolved_;
    std::string resolvedName_;
    bool hasSprite_ = false;
    bool failed_ = false;
};

}  // namespace plat
