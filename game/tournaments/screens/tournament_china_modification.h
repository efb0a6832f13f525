// The part of the tournament's dialogs that the China edition leaves out: each block chosen on the dialog is made
// invisible and deaf to touches, and what stands below it moves up into its place; the container then shrinks by
// what was taken out. Applied once per dialog, and only in the China edition.
#pragma once

#include <vector>

#include "framework/engine/component.h"
#include "platform/core/object.h"
#include "platform/scene/routine.h"

namespace plat {
class CanvasGroup;
class RectTransform;
}  // namespace plat

namespace Harrowdel {

struct ChinaHiddenBlock {
    // Optional: the block whose height the rects below move up by.
    plat::Ref<plat::RectTransform> rect;
    plat::Ref<plat::CanvasGroup> canvasGroup;
    std::vector<plat::Ref<plat::RectTransform>> toMove;
};

class TournamentPrelevelChinaModification : public kestrel::engine::EngineComponent {
  public:
    std::vector<ChinaHiddenBlock> toHide;
    // Optional: shrinks by the heights taken out.
    plat::Ref<plat::RectTransform> container;

    // Starts hiding, once; outside the China edition it does nothing. `china` stands for the edition's switch.
    void Apply(bool china);
    void Apply();
    bool Applied() const { return applied_; }

  private:
    plat::Routine Hide();

    bool applied_ = false;
};

}  // namespace Harrowdel
