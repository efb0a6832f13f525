// A place on a screen where 3D dice stand among its widgets: the dice's bodies under this rectangle draw at its place
// in the hierarchy, so that what comes after it (the strip below the machine, a dialog opened on top) covers them
// as it covers any widget before it. The screen's camera looks along +z from a little in front of the canvas, so the
// bodies, many canvas units across, are drawn pushed back by `depth` to stay between its clip planes. A mask above
// the stage clips them as it clips its widgets (a scrolling strip's window).
#pragma once

#include <vector>

#include "platform/ui/graphic.h"

namespace plat::render {
class Material;
}

namespace Harrowdel {

class DiceStage : public plat::Graphic {
  public:
    float depth = 400.0f;

    DiceStage() { SetRaycastTarget(false); }
    void Draw(plat::UiDrawContext& context) override;
};

}  // namespace Harrowdel
