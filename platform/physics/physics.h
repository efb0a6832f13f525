// Ray casts against colliders, for touch targeting, and the gravity that bodies fall by.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/render/camera.h"

namespace plat {

struct RaycastHit {
    Ref<plat::Collider> collider;
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

// Which layers a cast sees: bit n for layer n.
using LayerMask = std::uint32_t;
constexpr LayerMask kAllLayers = 0xffffffffu;
constexpr LayerMask LayerBit(int layer) {
    return LayerMask(1) << layer;
}

struct RaycastOptions {
    float maxDistance = std::numeric_limits<float>::infinity();
    LayerMask layerMask = kAllLayers;
    bool hitTriggers = true;
};

namespace physics {

// Every collider that the ray meets, nearest first; ties keep the order the colliders were enabled in.
std::vector<RaycastHit> RaycastAll(const Ray& ray, const RaycastOptions& options = {});
// The nearest hit, if any.
std::optional<RaycastHit> Raycast(const Ray& ray, const RaycastOptions& options = {});

// The ray from a camera's near plane through a screen point, in pixels of its target from the bottom left.
Ray ScreenPointToRay(const render::Camera& camera, glm::vec2 screenPoint);

// The acceleration of bodies that use gravity; (0, -9.81, 0) to begin with.
glm::vec3 Gravity();
void SetGravity(glm::vec3 gravity);

}  // namespace physics
}  // namespace plat
