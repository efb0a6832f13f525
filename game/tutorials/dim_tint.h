// The tutorials' dim as the board sees it: a sprite over the whole view, drawn by the dim camera between the board
// and the things raised above it, tinted each frame as the highlighter tints its dim graphic.
#pragma once

#include "framework/engine/component.h"

namespace plat {
class Graphic;
class SpriteRenderer;
}  // namespace plat

namespace Harrowdel {

class DimTint : public kestrel::engine::EngineComponent {
  public:
    // The graphic whose colour the highlighter fades.
    plat::Ref<plat::Graphic> source;
    bool RequiresContext() const override { return false; }

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    plat::Ref<plat::SpriteRenderer> sprite_;
};

}  // namespace Harrowdel
