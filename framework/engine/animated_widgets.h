// Motion on interface objects: a scale pulse, a floating bob with its shadow, a shader-driven reveal, a mask that turns
// while it shrinks to close and grows to open, a lock on an object's world placement, and a scale by the place on
// screen for items that move across it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/util/tween_lib.h"
#include "framework/util/tween_settings.h"
#include "platform/core/promise.h"
#include "platform/scene/component.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/graphic.h"

namespace plat {
class Text;
namespace render {
class Material;
class Renderer;
}  // namespace render
}  // namespace plat

namespace Harrowdel {

class Pulser : public plat::Component, public kestrel::util::ITweenPulser {
  public:
    bool autoPlay = false;
    kestrel::util::TweenPulser settings;

    void Pulse(plat::GameObject& gameObject) override { settings.Pulse(gameObject); }
    void Cancel(plat::GameObject& gameObject) override { settings.Cancel(gameObject); }
    void Pulse() { settings.Pulse(GameObject()); }
    void Cancel() override { settings.Cancel(); }

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

class FloatingAnimation : public plat::Component {
  public:
    plat::Ref<plat::Image> shadow;
    kestrel::util::Tween tween;
    float yMovement = 20.0f;
    float shadowScale = 0.8f;
    float shadowAlpha = 0.6f;

    // One step of the bob at t (0 rest, 1 top; unclamped for overshooting easings).
    void Step(float t);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    glm::vec3 startPos_{0.0f};
    glm::vec3 shadowStartScale_{1.0f};
    float shadowStartAlpha_ = 1.0f;
};

// The reveal effect over the built-in sprite program: a pixel shows once its distance from the start point along
// the direction, in viewport units, is below _Reveal; _RevealFade softens the edge.
std::shared_ptr<plat::render::Material> MakeRevealMaterial(plat::render::Renderer& renderer);

class UIRevealAnimator : public plat::Component {
  public:
    std::shared_ptr<plat::render::Material> revealMaterial;
    glm::vec2 revealStart{0.0f, 0.0f};
    glm::vec2 revealDir{1.0f, 0.0f};
    float reveal = 0.0f;  // 0 hidden .. 1 shown; driven by an animation

    float RevealMultiplier() const { return revealMultiplier_; }
    glm::vec3 StartCorner() const { return startCorner_; }
    glm::vec3 EndCorner() const { return endCorner_; }
    // Measures the rect again (after the layout placed it).
    void Measure();

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    float revealMultiplier_ = 0.0f;
    glm::vec3 startCorner_{0.0f};
    glm::vec3 endCorner_{0.0f};
};

class IMaskedTransition {
  public:
    virtual ~IMaskedTransition() = default;
    virtual plat::Ref<plat::Promise<>> Close() = 0;
    virtual void DirectClose() = 0;
    virtual void Open(float delay) = 0;
    virtual void Open() = 0;
    virtual bool IsOpen() const = 0;
};

// The mask programs over the built-in sprite program: the sprite's shape cut out of a dark cover; the alpha one keeps
// the shape's soft edge, the other cuts it at half coverage.
std::shared_ptr<plat::render::Material> MakeMaskMaterial(plat::render::Renderer& renderer, bool useAlpha);

class MaskedTransition : public plat::Component, public IMaskedTransition {
  public:
    plat::Ref<plat::Image> maskImage;
    plat::Ref<plat::RectTransform> animatedMask;
    std::shared_ptr<plat::render::Material> alphaMat;
    std::shared_ptr<plat::render::Material> noAlphaMat;
    float scale = 0.0f;
    bool useAlpha = false;
    float inRotation = 360.0f;
    float inDuration = 1.0f;
    plat::Ease inRotationEasing = plat::Ease::Linear;
    plat::Ease inScalingEasing = plat::Ease::Linear;
    float outRotation = 360.0f;
    float outDuration = 1.0f;
    float outDelay = 0.0f;
    plat::Ease outRotationEasing = plat::Ease::Linear;
    plat::Ease outScalingEasing = plat::Ease::Linear;

    plat::Ref<plat::Promise<>> Close() override { return Close(inDuration); }
    void DirectClose() override { Close(0.0f); }
    void Open(float delay) override;
    void Open() override { Open(outDelay); }
    bool IsOpen() const override { return open_; }

  private:
    plat::Ref<plat::Promise<>> Close(float duration);
    bool open_ = true;
};

class TransformLock : public plat::Component {
  public:
    enum Mode { Position = 2, Rotation = 4, Scale = 8 };
    void SetMode(int mode);
    bool LocksPosition() const { return position_.has_value(); }
    bool LocksRotation() const { return rotation_.has_value(); }
    bool LocksScale() const { return scale_.has_value(); }

  protected:
    void LateUpdate() override;
    void OnDisable() override;

  private:
    std::optional<glm::vec3> position_;
    std::optional<glm::quat> rotation_;
    std::optional<glm::vec3> scale_;
};

class ScaleByScreenPos : public plat::Component {
  public:
    plat::Ref<plat::RectTransform> target;
    bool vertical = false;
    float targetRelativePos = 0.5f;
    float maxRelativeDist = 0.8f;
    float targetScale = 1.0f;
    float maxDistScale = 0.9f;
    plat::Ease curve = plat::Ease::InOutQuad;
    float movementScale = 1500.0f;

  protected:
    void Awake() override;
    void Update() override;

  private:
    glm::vec2 startlocalp_{0.0f};
    plat::Ref<plat::Transform> originalParent_;
};

// The viewport point (0..1 from the lower left) of a world point of a canvas's tree: through the canvas's camera,
// or for an overlay canvas through its place on screen.
glm::vec3 CanvasViewportPoint(const plat::Transform& member, glm::vec3 world);

}  // namespace Harrowdel
