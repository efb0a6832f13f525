// The number on a lock box or potion of the board: how many locks it gives when it breaks.
#pragma once

#include "platform/scene/component.h"

namespace plat {
class Text;
}

namespace Harrowdel {

class ITileOccupantView;

class LockPotionLabel : public plat::Component {
  public:
    // The item the label sits on (its occupant view); without one, the occupant the label's object belongs to.
    plat::Ref<ITileOccupantView> occupantView;
    // A text drawn in the world over the item.
    plat::Ref<plat::Text> label;

  protected:
    // The item's settings are in place when it wakes: "+" and the locks its skill gives; an item whose skill gives
    // no locks keeps the template's text.
    void Awake() override;
};

}  // namespace Harrowdel
