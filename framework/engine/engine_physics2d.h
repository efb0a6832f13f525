// Ray casts of the 2D world behind an injectable interface. The 2D world is the plane z = 0 of the scene: a cast
// runs along that plane and meets the enabled colliders that reach into it.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/physics/physics.h"

namespace kestrel::engine {

struct RaycastHit2D {
    plat::Ref<plat::Collider> collider;
    // From the cast's origin, in world units.
    float distance = 0.0f;
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f};
};

class IPhysics2D {
  public:
    virtual ~IPhysics2D() = default;
    // Every hit without a distance limit, on every layer, nearest first.
    virtual std::vector<RaycastHit2D> RaycastAll(glm::vec2 origin, glm::vec2 direction) const = 0;
    virtual std::vector<RaycastHit2D> RaycastAll(glm::vec2 origin, glm::vec2 direction, float distance,
                                                 int layerMask) const = 0;
    // The nearest hit on the one layer of that name. The layer's number counts modulo 32, so a name that names no
    // layer (-1) casts against layer 31.
    virtual std::optional<RaycastHit2D> Raycast(glm::vec2 origin, glm::vec2 direction, float distance,
                                                std::string_view layerName) const = 0;
    virtual glm::vec2 Gravity() const = 0;
    virtual void SetGravity(glm::vec2 gravity) = 0;
};

class EnginePhysics2D : public plat::Object, public IPhysics2D {
  public:
    std::vector<RaycastHit2D> RaycastAll(glm::vec2 origin, glm::vec2 direction) const override;
    std::vector<RaycastHit2D> RaycastAll(glm::vec2 origin, glm::vec2 direction, float distance,
                                         int layerMask) const override;
    std::optional<RaycastHit2D> Raycast(glm::vec2 origin, glm::vec2 direction, float distance,
                                        std::string_view layerName) const override;
    glm::vec2 Gravity() const override;
    void SetGravity(glm::vec2 gravity) override;

    // The mask of the single layer that a layer number selects: bit (layer mod 32).
    static plat::LayerMask SingleLayerMask(int layer);
};

}  // namespace kestrel::engine
