// The level's gold and diamond counters as loot sees them: hidden until a drop flies their way, they slide in,
// take the amount and slide out again. The counter of each resource in the loaded level registers itself here.
#pragma once

#include <glm/glm.hpp>

#include "game/data/level_values.h"
#include "game/player/sync/resource_container.h"
#include "platform/core/promise.h"

namespace Harrowdel {

class IHideableSingleResource : public virtual ISingleResource {
  public:
    // Slides the counter in at once, or out after its hide delay; resolves with the new state, at once when the
    // counter already is in it.
    virtual plat::Ref<plat::Promise<bool>> SetVisible(bool visible) = 0;
    // Whether the counter is in, or on its way in.
    virtual bool Visible() const = 0;
    // The counter's own fly-in and count-up from the source point; resolves when the amount has landed.
    virtual plat::Ref<plat::Promise<>> Add(int amount, glm::vec3 sourcePosition) = 0;
};

class HideableResources {
  public:
    // The counter of the resource in the loaded level, or none.
    static plat::Ref<IHideableSingleResource> Find(ResourceType resource);
    static void Set(ResourceType resource, IHideableSingleResource* counter);
    // Leaves the slot only when the counter still holds it.
    static void Clear(ResourceType resource, IHideableSingleResource* counter);
};

}  // namespace Harrowdel
