// One small item an occupant's info container lines up beside it: the skill countdown badge or a recipe icon.
#pragma once

#include "framework/engine/component.h"
#include "framework/io/resource_manager.h"

namespace Harrowdel {

class IInfoItem : public virtual kestrel::engine::IComponent {
  public:
    // The item's size along the container's row, in its local units.
    virtual float Width() = 0;
    virtual float Height() = 0;
    // A clear item lets the item after it keep a full gap even when the spacing is negative.
    virtual bool Clear() const = 0;
    virtual void LoadResources(kestrel::io::IResourceManager& resources) = 0;
    virtual void Unload() = 0;
};

}  // namespace Harrowdel
