/*
 * Maps each resource type to at most one counter by raw pointer, without owning it, so a counter
 * must be cleared before it is destroyed.
 */
#include "game/level/core/hideable_resource.h"

#include <map>

namespace Harrowdel {

namespace {

std::map<ResourceType, IHideableSingleResource*>& Slots() {
    static std::map<ResourceType, IHideableSingleResource*> slots;
    return slots;
}

}  // namespace

plat::Ref<IHideableSingleResource> HideableResources::Find(ResourceType resource) {
    auto found = Slots().find(resource);
    if (found == Slots().end() || !found->second) return {};
    return plat::Ref<IHideableSingleResource>(found->second);
}

void HideableResources::Set(ResourceType resource, IHideableSingleResource* counter) {
    Slots()[resource] = counter;
}

void HideableResources::Clear(ResourceType resource, IHideableSingleResource* counter) {
    auto found = Slots().find(resource);
    // If a new counter calls Set before the old one calls Clear, the pointers differ and the new
    // entry stays.
    if (found != Slots().end() && found->second == counter) Slots().erase(found);
}

}  // namespace Harrowdel
