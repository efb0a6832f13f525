/*
 * Answers 2D ray casts by running 3D ones in the plane z = 0 and dropping z from the results. The
 * public casts differ only in the limit and layer mask they hand to the shared Cast. Gravity is
 * kept apart from them and has no effect on a cast.
 */
#include "framework/engine/engine_physics2d.h"

#include <limits>

#include "platform/core/reflect.h"
#include "platform/scene/layer_names.h"

namespace kestrel::engine {

PLAT_REGISTER(EnginePhysics2D, plat::Object);

namespace {

// The 2D world's own gravity; bodies of the 3D world fall by theirs.
glm::vec2 gravity2D{0.0f, -9.81f};

// The negated comparison also turns away a NaN distance. The direction is normalized, so its
// length doesn't stretch the reach: from (0, 0) along (3, 4), a distance of 10 ends at (6, 8).
std::vector<RaycastHit2D> Cast(glm::vec2 origin, glm::vec2 direction, float distance, plat::LayerMask mask) {
    std::vector<RaycastHit2D> hits;
    // A cast without a direction has no line to follow, and a negative distance none to cover.
    if (direction == glm::vec2(0.0f) || !(distance >= 0.0f)) return hits;
    plat::Ray ray{glm::vec3(origin, 0.0f), glm::vec3(glm::normalize(direction), 0.0f)};
    plat::RaycastOptions options;
    options.maxDistance = distance;
    options.layerMask = mask;
    for (const plat::RaycastHit& hit : plat::physics::RaycastAll(ray, options))
        hits.push_back({hit.collider, hit.distance, glm::vec2(hit.point), glm::vec2(hit.normal)});
    return hits;
}

}  // namespace

plat::LayerMask EnginePhysics2D::SingleLayerMask(int layer) {
    // Keeps the shift within 32 bits: layer 33 selects the same bit as layer 1.
    return plat::LayerBit(layer & 31);
}

std::vector<RaycastHit2D> EnginePhysics2D::RaycastAll(glm::vec2 origin, glm::vec2 direction) const {
    return Cast(origin, direction, std::numeric_limits<float>::infinity(), plat::kAllLayers);
}

std::vector<RaycastHit2D> EnginePhysics2D::RaycastAll(glm::vec2 origin, glm::vec2 direction, float distance,
                                                      int layerMask) const {
    return Cast(origin, direction, distance, static_cast<plat::LayerMask>(layerMask));
}

std::optional<RaycastHit2D> EnginePhysics2D::Raycast(glm::vec2 origin, glm::vec2 direction, float distance,
                                                     std::string_view layerName) const {
    auto hits = Cast(origin, direction, distance, SingleLayerMask(plat::LayerNames::NameToLayer(layerName)));
    if (hits.empty()) return std::nullopt;
    // Relies on the hits being ordered nearest first.
    return hits.front();
}

glm::vec2 EnginePhysics2D::Gravity() const {
    return gravity2D;
}
void EnginePhysics2D::SetGravity(glm::vec2 gravity) {
    // Held once for the program, so every EnginePhysics2D instance sees the change.
    gravity2D = gravity;
}

}  // namespace kestrel::engine
