// The flung spider web: each time it is enabled it spins a fresh web (a spiral over sixteen spokes), draws it as a
// mesh of thin ribbons and simulates it as Verlet points held by distance constraints, so that it sags and swings
// while its anchors are carried outwards. The object needs a mesh filter, a mesh renderer and a particle system
// below it for the dissolve.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "game/level/core/web.h"
#include "game/level/views/web_geometry.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/component.h"

namespace plat::render {
struct Mesh;
}

namespace Harrowdel {

class Web : public plat::Component, public IWeb {
  public:
    static constexpr int kAnchorCount = 16;
    static constexpr float kDisappearSeconds = 2.0f;
    static constexpr int kDisappearParticles = 1000;

    // Acceleration in world space.
    glm::vec3 gravity{0.0f, -4.0f, 0.0f};
    int substeps = 4;
    int revolutions = 5;
    // Half the side of the square the anchors are placed on, and the web's radius.
    float squareWidth = 1.28f;
    // The ribbons' width in world units while the web is whole; the renderer draws with a ribbon material of it.
    float lineThickness = 0.025f;

    float AnchorScale() const override { return anchorScale_; }
    void SetAnchorScale(float scale) override { anchorScale_ = scale; }
    plat::Ref<plat::Transform> Plane() const override { return planeTransform_; }
    void SetPlane(plat::Ref<plat::Transform> plane) override { planeTransform_ = std::move(plane); }
    void Zero() override;
    void Disappear() override;

    // Whether the dissolve has run to its end; the object goes once its last motes have faded.
    bool Dissolved() const { return dissolved_; }
    // Relaxes and integrates the points over dt, in substeps.
    void Simulate(float dt);

    const LogicalWeb& Logical() const { return web_; }
    std::span<const VerletPoint> Points() const { return points_; }
    std::span<const VerletConstraint> Constraints() const { return constraints_; }
    std::span<const glm::vec3> Anchors() const { return anchors_; }
    std::span<const int> AnchorIndices() const { return anchorIndices_; }
    const std::shared_ptr<plat::render::Mesh>& Mesh() const { return mesh_; }
    float GlobalConstraintStiffness() const { return globalConstraintStiffness_; }
    int ParticlesEmitted() const { return emitted_; }

  protected:
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

  private:
    void Spin();
    void Dissolve(float f);

    float anchorScale_ = 1.0f;
    plat::Ref<plat::Transform> planeTransform_;
    float previousDT_ = 1.0f;
    float globalConstraintStiffness_ = 1.0f;
    LogicalWeb web_;
    std::vector<VerletPoint> points_;
    std::vector<VerletConstraint> constraints_;
    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> anchors_;
    std::vector<int> anchorIndices_;
    std::shared_ptr<plat::render::Mesh> mesh_;

    // The dissolve under way.
    plat::Ref<plat::ParticleSystem> particles_;
    float startThickness_ = 0.0f;
    int emitted_ = 0;
    bool dissolved_ = false;
};

}  // namespace Harrowdel
