/*
 * Works out the point a targeted effect heads for, finds marked origin objects and keeps track of
 * tweens. SetTargets and TargetWithCameras fill an EffectTarget; TargetPosition turns that state
 * into a point, going through screen space from one camera to the other when both are set.
 * TweenContainer groups tween ids by object so that Stop can cancel them together.
 */
#include "game/effects/effect_target.h"

#include <cmath>

#include "framework/engine/engine_services.h"
#include "framework/engine/screen_point.h"
#include "platform/core/codec.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {

PLAT_RECORD(Plane, normal, distance);
PLAT_REGISTER(HasPlane, plat::Component, x, z);
PLAT_REGISTER(EffectTarget, plat::Component, plane, switchCamerasOnStart, offset);
PLAT_ENUM(TargetingEffectOrigin::Type, None, Skill, Attack);
PLAT_REGISTER(TargetingEffectOrigin, plat::Component, type, useAsFallback);

// The plane holds the points where dot(normal, p) + distance is 0. With normal (0,1,0) and
// distance -2, a ray from height 5 pointing down has facing -1 and along 3, so it hits at height
// 2. A nearly parallel ray gives nothing, which also avoids dividing by almost zero, and so does a
// plane behind the origin.
std::optional<glm::vec3> Plane::Raycast(glm::vec3 origin, glm::vec3 direction) const {
    float facing = glm::dot(normal, direction);
    if (std::fabs(facing) < 1e-6f) return std::nullopt;
    float along = -(glm::dot(normal, origin) + distance) / facing;
    if (along < 0.0f) return std::nullopt;
    return origin + direction * along;
}

Plane HasPlane::GetPlane() const {
    return Plane::Through(Transform().Up(), Transform().Position());
}

Plane HasPlane::GetOffsetPlane(glm::vec3 offset) const {
    return Plane::Through(Transform().Up(), Transform().Position() + offset);
}

// The plane keeps its old value: TargetPosition reads it only when both cameras are set, and
// TargetWithCameras sets all three together.
void EffectTarget::Reset() {
    switchCamerasOnStart = false;
    toCamera.Reset();
    fromCamera.Reset();
    targetGameObjects.clear();
    offset = glm::vec3(0.0f);
}

// The first entry is the one TargetPosition aims at, so target goes in front even when it is
// empty. The list is cleared first, so more must not point to this object's own list.
void EffectTarget::SetTargets(const GameObjectRef& target, const std::vector<GameObjectRef>* more) {
    targetGameObjects.clear();
    targetGameObjects.push_back(target);
    if (more) targetGameObjects.insert(targetGameObjects.end(), more->begin(), more->end());
}

void EffectTarget::Copy(const EffectTarget& other) {
    targetGameObjects = other.targetGameObjects;
    toCamera = other.toCamera;
    fromCamera = other.fromCamera;
    plane = other.plane;
    switchCamerasOnStart = other.switchCamerasOnStart;
    offset = other.offset;
}

void EffectTarget::TargetWithCameras(const plat::Ref<kestrel::engine::ICamera>& from,
                                     const plat::Ref<kestrel::engine::ICamera>& to, const IHasPlane& holder,
                                     bool switchOnStart) {
    fromCamera = from;
    toCamera = to;
    // The plane is taken once, here; later moves of the holder do not change it.
    plane = holder.GetPlane();
    switchCamerasOnStart = switchOnStart;
}

glm::vec3 EffectTarget::TargetPosition() {
    // Without a usable first target the effect aims at its own position.
    if (targetGameObjects.empty() || !targetGameObjects.front().IsReadable()) return Transform().Position();
    plat::GameObject& target = *targetGameObjects.front();
    if (!fromCamera || !toCamera) return target.Transform().Position();
    if (switchCamerasOnStart) {
        // The effect object moves into the target's camera space: where the other camera sees it on the plane,
        // under the target, at unit scale.
        glm::vec3 seen = kestrel::engine::ScreenPointOf(*toCamera, GameObject());
        plat::Ray back = fromCamera->ScreenPointToRay(seen);
        // A ray that misses the plane falls back to the world origin.
        glm::vec3 placed = plane.Raycast(back.origin, back.direction).value_or(glm::vec3(0.0f));
        // The parent is set first, so that the position and unit scale written next are the final
        // ones whatever parenting does to the transform.
        Transform().SetParent(&target.Transform());
        Transform().SetPosition(placed);
        Transform().SetLocalScale(glm::vec3(1.0f));
        return target.Transform().Position();
    }
    // Where the target shows on screen, then where the other camera sees that point on the plane.
    glm::vec3 screen = kestrel::engine::ScreenPointOf(*fromCamera, target);
    plat::Ray ray = toCamera->ScreenPointToRay(screen);
    return plane.Raycast(ray.origin, ray.direction).value_or(glm::vec3(0.0f));
}

GameObjectRef TargetingEffectOrigin::FindOrigin(const plat::Transform& from, Type type) {
    if (type == Type::None) return {};
    GameObjectRef fallback;
    GameObjectRef found;
    const plat::GameObject& root = from.GameObject();
    root.Walk(true, [&](const plat::GameObject& object) {
        // The starting object itself is passed over, even if it carries a marker.
        if (&object == &root) return true;
        for (const auto& marker : object.GetComponents<TargetingEffectOrigin>()) {
            if (marker->type == type) {
                found = GameObjectRef(const_cast<plat::GameObject*>(&object));
                return false;
            }
            // A marker of another type can stand in: asking for Attack may give a Skill marker's
            // object. A later fallback replaces an earlier one, and an exact match wins over both.
            if (marker->useAsFallback) fallback = GameObjectRef(const_cast<plat::GameObject*>(&object));
        }
        return true;
    });
    return found ? found : fallback;
}

void TweenContainer::Add(const GameObjectRef& go, const plat::Tween& tween) {
    for (auto& entry : tweens_) {
        if (entry.object == go) {
            // Ended tweens leave stale ids; they are pruned as the list grows.
            std::erase_if(entry.ids, [](plat::TweenId id) { return !plat::Tween(&plat::Tweens(), id).IsRunning(); });
            // Added after the pruning, so the new id is kept even if its tween is not running yet.
            entry.ids.push_back(tween.Id());
            return;
        }
    }
    tweens_.push_back(Entry{go, {tween.Id()}});
}

void TweenContainer::Stop() {
    // The list is moved out first, so a tween added while the cancelling runs lands in the fresh
    // list and is not cancelled with the old ones.
    auto tweens = std::move(tweens_);
    tweens_.clear();
    for (auto& entry : tweens) {
        if (!entry.object) continue;
        for (plat::TweenId id : entry.ids) plat::Tweens().Cancel(id);
    }
}

std::size_t TweenContainer::Count() const {
    std::size_t count = 0;
    // Ended tweens still count until the next Add for their object prunes them.
    for (const auto& entry : tweens_) count += entry.ids.size();
    return count;
}

}  // namespace Harrowdel
