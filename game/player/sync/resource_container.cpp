#include "game/player/sync/resource_container.h"

namespace Harrowdel {

plat::Ref<plat::Promise<>> ISingleResource::AddFrom(int delta, glm::vec3) {
    Change(delta);
    auto done = plat::MakePromise<>();
    done->Resolve();
    return done;
}

plat::Ref<plat::Promise<>> IEnergyContainer::SetVisibility(bool, bool) {
    auto done = plat::MakePromise<>();
    done->Resolve();
    return done;
}

plat::Ref<plat::Promise<>> IEnergyContainer::AddEnergy(int, glm::vec3, std::function<void()> onComplete) {
    if (onComplete) onComplete();
    auto done = plat::MakePromise<>();
    done->Resolve();
    return done;
}

}  // namespace Harrowdel
