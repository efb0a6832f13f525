// A shine band that sweeps over a graphic: a horizontal strip, transparent at its outer rows and at the graphic's
// alpha in its middle, placed by a phase from -1 (two rect heights below the middle) to 1 (two above).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/promise.h"
#include "platform/render/render_types.h"
#include "platform/scene/routine.h"
#include "platform/ui/graphic.h"

namespace Harrowdel {

class Shine : public plat::Graphic {
  public:
    Shine();

    int overflow = 0;
    float defaultDuration = 1.0f;
    bool updwards = true;

    float Phase() const { return phase_; }
    // Clamped to -1..1.
    void SetPhase(float phase);
    float Thickness() const { return thickness_; }
    // At least 0.01; a new thickness rebuilds the whole mesh.
    void SetThickness(float thickness);

    // Sweeps start only while the component is active and enabled; a new sweep ends the running one first.
    void Animate() { Animate(defaultDuration, 0.0f, updwards); }
    void Animate(float delay) { Animate(defaultDuration, delay, updwards); }
    void Animate(float duration, float delay, bool upwards);
    // The same, with a promise of the sweep's end (or of its replacement); resolved at once while inactive.
    plat::Ref<plat::Promise<>> AnimateP() { return AnimateP(defaultDuration, 0.0f, updwards); }
    plat::Ref<plat::Promise<>> AnimateP(float delay) { return AnimateP(defaultDuration, delay, updwards); }
    plat::Ref<plat::Promise<>> AnimateP(float duration, float delay, bool increase);

    // The eight corners of the last build, bottom row first, left before right.
    const std::vector<plat::render::Vertex>& Vertices() const { return vertices_; }
    // How often the corners were made anew (not just moved).
    int Rebuilds() const { return rebuilds_; }
    // Builds the corners for the current rectangle, colour and phase.
    void BuildMesh();
    void Draw(plat::UiDrawContext& context) override;

  protected:
    void OnDestroy() override;

  private:
    void StartSweep(float duration, float delay, bool upwards);
    plat::Routine Sweep(float duration, float delay, bool upwards);

    float phase_ = -1.0f;
    float thickness_ = 1.0f;
    plat::RoutineHandle animationHandle_;
    bool sweeping_ = false;
    plat::Ref<plat::Promise<>> animationPromise_;
    glm::vec4 appliedColor_{-1.0f};
    bool recreateMesh_ = true;
    std::vector<plat::render::Vertex> vertices_;
    int rebuilds_ = 0;
};

// A 0..1 channel as a byte: clamped, times 255, halves rounded to even.
std::uint8_t ChannelToByte(float channel);

}  // namespace Harrowdel
