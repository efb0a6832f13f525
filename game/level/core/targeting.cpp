/*
 * Fills effect targets on game objects, converts positions between cameras and remembers
 * components found below an overlay. An effect view hands its own object to TargetOn, the shared
 * way to get a filled target. The conversions share one path: the first camera projects the point
 * to the screen and, where a world position is wanted, the second camera takes that screen point
 * back into its own world.
 */
#include "game/level/core/targeting.h"

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(EffectView, kestrel::engine::EngineComponent);
PLAT_REGISTER(EffectOverlay, kestrel::engine::EngineComponent);
PLAT_REGISTER(Overlay, kestrel::engine::EngineComponent);

// An object keeps one EffectTarget that is reused, so a second call on the same object retargets
// the component handed out by the first.
plat::Ref<EffectTarget> TargetOn(plat::GameObject& object, const GameObjectRef& target,
                                 const std::vector<GameObjectRef>* targets) {
    plat::Ref<EffectTarget> effectTarget = object.GetComponent<EffectTarget>();
    if (!effectTarget) effectTarget = object.AddComponent<EffectTarget>();
    effectTarget->Reset();
    effectTarget->SetTargets(target, targets);
    return effectTarget;
}

plat::Ref<EffectTarget> EffectView::Target(kestrel::engine::IComponent& target) {
    return Target(GameObjectRef(&target.GameObject()), nullptr);
}

plat::Ref<EffectTarget> EffectView::Target(const GameObjectRef& target, const std::vector<GameObjectRef>* targets) {
    return TargetOn(GameObject(), target, targets);
}

plat::Ref<EffectTarget> EffectView::TargetWithCameras(const plat::Ref<kestrel::engine::ICamera>& from,
                                                      const plat::Ref<kestrel::engine::ICamera>& to,
                                                      const IHasPlane& plane, const GameObjectRef& target) {
    plat::Ref<EffectTarget> effectTarget = Target(target, nullptr);
    // Target has just reset the component, so the cameras and the plane have to be given after it.
    effectTarget->TargetWithCameras(from, to, plane, true);
    return effectTarget;
}

Targeting::Targeting(plat::Ref<IDiceCamera> diceCamera, plat::Ref<IHudCamera> hudCamera,
                     plat::Ref<IGridCamera> gridCamera, plat::Ref<IOverlayCamera> overlayCamera, TargetingPlanes planes,
                     plat::Ref<IEffectOverlay> effectOverlay)
    : diceCamera_(std::move(diceCamera)),
      hudCamera_(std::move(hudCamera)),
      gridCamera_(std::move(gridCamera)),
      overlayCamera_(std::move(overlayCamera)),
      planes_(std::move(planes)),
      effectOverlay_(std::move(effectOverlay)) {}

glm::vec3 Targeting::GridToOverlay(glm::vec3 positionOnGrid) const {
    return overlayCamera_->ScreenToWorldPoint(gridCamera_->WorldToScreenPoint(positionOnGrid));
}

glm::vec3 Targeting::GridToHud(glm::vec3 positionOnGrid) const {
    return hudCamera_->ScreenToWorldPoint(gridCamera_->WorldToScreenPoint(positionOnGrid));
}

glm::vec2 Targeting::GridToScreen(glm::vec3 positionOnGrid) const {
    // The depth is dropped here, so the result is not enough to convert back to a world position.
    return glm::vec2(gridCamera_->WorldToScreenPoint(positionOnGrid));
}

glm::vec3 Targeting::HudToGrid(glm::vec3 positionOnHud) const {
    return gridCamera_->ScreenToWorldPoint(hudCamera_->WorldToScreenPoint(positionOnHud));
}

glm::vec2 Targeting::HudToScreen(glm::vec3 positionOnHud) const {
    return glm::vec2(hudCamera_->WorldToScreenPoint(positionOnHud));
}

plat::Ref<plat::Object> Overlay::FindCached(std::type_index type,
                                            const std::function<plat::Ref<plat::Object>()>& search) {
    auto cached = cache_.find(type);
    if (cached != cache_.end()) {
        // A destroyed component tests false: look again.
        if (cached->second) return cached->second;
        cache_.erase(cached);
    }
    plat::Ref<plat::Object> found = search();
    // An empty result is stored too, but it tests false on the next call, is erased and searched
    // for again. A component added later is therefore still found.
    cache_[type] = found;
    return found;
}

}  // namespace Harrowdel
