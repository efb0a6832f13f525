/*
 * Casts rays by asking each enabled collider in turn and sorting the contacts, and holds the one
 * gravity value that bodies read as they integrate. Raycast is RaycastAll cut to its first hit, so
 * both agree on filters and ties.
 */
#include "platform/physics/physics.h"

#include <algorithm>

#include "platform/scene/game_object.h"

namespace plat::physics {

namespace {
glm::vec3 gravity{0.0f, -9.81f, 0.0f};
}  // namespace

std::vector<RaycastHit> RaycastAll(const Ray& ray, const RaycastOptions& options) {
    Ray unit = ray;
    // The colliders take the ray parameter as a distance, which is true only for a unit direction.
    // The direction passed in may have any length but zero.
    unit.direction = glm::normalize(ray.direction);
    std::vector<std::pair<RaycastHit, std::size_t>> found;
    // A copy: a collider may be enabled or disabled by what reads the hits.
    const std::vector<Collider*> colliders = Collider::Active();
    for (Collider* collider : colliders) {
        if (!collider->IsActiveAndEnabled()) continue;
        if (!(options.layerMask & LayerBit(collider->Layer()))) continue;
        if (collider->IsTrigger() && !options.hitTriggers) continue;
        if (auto contact = collider->Cast(unit, options.maxDistance))
            found.push_back(
                {{Ref<Collider>(collider), contact->distance, contact->point, contact->normal}, found.size()});
    }
    // std::sort may reorder equal items, so each hit carries its place in the enabling order to
    // settle ties.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first.distance != b.first.distance ? a.first.distance < b.first.distance : a.second < b.second;
    });
    std::vector<RaycastHit> hits;
    hits.reserve(found.size());
    for (auto& entry : found) hits.push_back(std::move(entry.first));
    return hits;
}

std::optional<RaycastHit> Raycast(const Ray& ray, const RaycastOptions& options) {
    std::vector<RaycastHit> hits = RaycastAll(ray, options);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

Ray ScreenPointToRay(const render::Camera& camera, glm::vec2 screenPoint) {
    const render::Ray ray = camera.ScreenPointToRay(screenPoint);
    return {ray.origin, ray.direction};
}

glm::vec3 Gravity() {
    return gravity;
}

void SetGravity(glm::vec3 value) {
    // Bodies read this at each step, so a change acts from their next one.
    gravity = value;
}

}  // namespace plat::physics
