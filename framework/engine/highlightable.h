// Views whose scene objects can be raised above the highlight dim, and the HUD's pointer target.
#pragma once

#include <vector>

#include "framework/engine/component.h"

namespace Harrowdel {

class IHighlightable : public virtual kestrel::engine::IComponent {
  public:
    // Empties `result`, then adds the objects to raise (usually the view's own object).
    virtual void GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) = 0;
};

// The highlightable HUD element under the pointer.
class IHudTargeter {
  public:
    virtual ~IHudTargeter() = default;
    virtual plat::Ref<IHighlightable> Touched() const = 0;
    // Setting an element targets it at once; setting none clears two frames later unless set again before.
    virtual void SetTouched(plat::Ref<IHighlightable> touched) = 0;
};

}  // namespace Harrowdel
