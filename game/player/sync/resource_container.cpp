/*
 * Default behaviour for bars without a presentation: no animation is awaited, so each call returns
 * a promise that is already resolved.
 */
#include "game/player/sync/resource_container.h"
#include "platform/core/resolved_promise.h"

namespace Harrowdel {

plat::Ref<plat::Promise<>> ISingleResource::AddFrom(int delta, glm::vec3) {
    Change(delta);
    return plat::ResolvedPromise();
}

plat::Ref<plat::Promise<>> IEnergyContainer::SetVisibility(bool, bool) {
    return plat::ResolvedPromise();
}

// Amount goes unused because the record already holds it; the check matters because calling an
// empty std::function throws.
plat::Ref<plat::Promise<>> IEnergyContainer::AddEnergy(int, glm::vec3, std::function<void()> onComplete) {
    if (onComplete) onComplete();
    return plat::ResolvedPromise();
}

plat::Ref<plat::Promise<>> IXpContainer::CollectHeld(std::shared_ptr<XpModifier>, glm::vec3, ExperienceLevelUpInfo) {
    return plat::ResolvedPromise();
}

}  // namespace Harrowdel
