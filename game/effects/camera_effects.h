// Effects on the whole view: the camera shake, which jolts every camera and every shakeable object; the camera tint,
// which fades a full-screen colour in (and out); and the per-camera stacks that play queued items of one kind, the
// shake stack and the full-screen colour overlay of the dim camera.
#pragma once

#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "framework/core/coroutine_starter.h"
#include "framework/engine/component.h"
#include "framework/engine/engine_services.h"
#include "game/effects/effect.h"
#include "game/effects/effect_player.h"
#include "game/effects/routine_effect_player.h"
#include "platform/core/color.h"
#include "platform/inject/inject.h"
#include "platform/scene/routine.h"
#include "platform/ui/graphic.h"

namespace Harrowdel {

class CameraEffect : public Effect {};

class CameraEffectInline : public EffectInline {
  public:
    float duration = 0.0f;
};

class CameraShakeEffectInline : public CameraEffectInline {
  public:
    class Player;
    float shakeAmplitude = 0.0f;
    float decreasePhaseStart = 0.0f;
    bool lockX = false;
    bool lockY = false;
    bool lockZ = false;
    // The speed only changes the reported duration: a shake always runs its own duration of game time.
    float GetDuration(float speed = 1.0f) override { return duration / speed; }
};

class CameraShakeEffect : public CameraEffect {
  public:
    InlineEffect<CameraShakeEffectInline> cameraShakeEffect = InlineEffect<CameraShakeEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return cameraShakeEffect.value; }
};

class ModifiableCameraShakeEffectInline : public CameraShakeEffectInline {
  public:
    void SetAmplitude(float amplitude) { shakeAmplitude = amplitude; }
};

// A shake asset whose amplitude can be changed while the game runs; later plays shake with the new amplitude.
class ModifiableCameraShakeEffect : public CameraEffect {
  public:
    InlineEffect<ModifiableCameraShakeEffectInline> cameraShakeEffect =
        InlineEffect<ModifiableCameraShakeEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return cameraShakeEffect.value; }
    void SetAmplitude(float amplitude) { cameraShakeEffect->SetAmplitude(amplitude); }
};

class CameraTintEffectInline : public CameraEffectInline {
  public:
    class Player;
    plat::Color tintColor;
    bool tintReturn = false;
    float returnDuration = 0.0f;
    float GetDuration(float speed = 1.0f) override { return (duration + (tintReturn ? returnDuration : 0.0f)) / speed; }
};

class CameraTintEffect : public CameraEffect {
  public:
    InlineEffect<CameraTintEffectInline> cameraTintEffect = InlineEffect<CameraTintEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return cameraTintEffect.value; }
};

// Marks an object that camera shakes move along with the cameras.
class CameraShakeable : public kestrel::engine::EngineComponent {
  public:
    CameraShakeable();
    ~CameraShakeable() override;
    // How many exist, in any scene: a shake looks for them only when there are some.
    static int Count();

    glm::vec3 shakeMultiplier{1.0f};
    bool Shaking() const { return shaking_; }
    void SetShaking(bool shaking) { shaking_ = shaking; }
    glm::vec3 ShakeMultiplier() const { return shakeMultiplier; }
    bool RequiresContext() const override { return false; }

  private:
    bool shaking_ = false;
};

// One queued item of a camera stack.
class CameraEffectItem {
  public:
    CameraEffectItem(float duration, std::function<void()> onComplete)
        : duration(duration), onComplete(std::move(onComplete)) {}
    virtual ~CameraEffectItem() = default;
    const std::function<void()>& OnComplete() const { return onComplete; }
    bool Done() const { return time >= duration; }

    float time = 0.0f;
    float duration = 0.0f;
    std::function<void()> onComplete;
};

class Shake : public CameraEffectItem {
  public:
    Shake(float duration, float amplitude, float decreasePhaseStart)
        : CameraEffectItem(duration, nullptr), shakeAmplitude(amplitude), decreasePhaseStart(decreasePhaseStart) {}
    glm::vec3 CurrentDelta() const { return currentDelta; }
    glm::vec3 GetOriginalPosition(const plat::render::Camera* camera) const;
    glm::vec3 GetCurrentPosition(const plat::render::Camera* camera) const {
        return GetOriginalPosition(camera) + currentDelta;
    }
    void SetOriginalPosition(const plat::render::Camera* camera, glm::vec3 position) {
        originalPositions[camera] = position;
    }
    // Advances the shake; the offset keeps full size until decreasePhaseStart, then falls to zero at the end.
    glm::vec3 Update(float deltaTime);
    // Ends the shake as its last update would.
    void Finish() {
        time = duration;
        currentDelta = glm::vec3(0.0f);
    }

    float shakeAmplitude;
    float decreasePhaseStart;
    std::map<const plat::render::Camera*, glm::vec3> originalPositions;
    glm::vec3 currentDelta{0.0f};
};

class Tint : public CameraEffectItem {
  public:
    Tint(float duration, plat::Color startColor, plat::Color targetColor, std::function<void()> onComplete)
        : CameraEffectItem(duration, std::move(onComplete)), targetColor(targetColor), startColor(startColor) {}
    Tint(float duration, plat::Color targetColor) : Tint(duration, plat::Color{0, 0, 0, 0}, targetColor, nullptr) {}
    plat::Color StartColor() const { return startColor; }
    void SetStartColor(plat::Color color) { startColor = color; }
    plat::Color CurrentColor() const { return currentColor; }
    // Plays back the way it came over the new duration.
    void Revert(float newDuration);
    plat::Color Update(float deltaTime);

    plat::Color targetColor;
    plat::Color startColor;
    plat::Color currentColor;
};

// A stack of queued items of one kind on one camera: the first item plays, done items leave, and the component
// sleeps (disabled) once empty unless it keeps alive.
template <class T>
class CameraEffectComponent : public kestrel::engine::EngineComponent {
  public:
    virtual void Add(std::shared_ptr<T> item) = 0;
    virtual bool KeepAlive() const { return false; }
    const std::vector<std::shared_ptr<T>>& Items() const { return items; }
    plat::render::Camera* Camera() const;
    bool RequiresContext() const override { return false; }

  protected:
    virtual void DoUpdate(T& item) = 0;
    void Update() override;
    std::vector<std::shared_ptr<T>> items;
};

class CameraShake : public CameraEffectComponent<Shake> {
  public:
    void Add(std::shared_ptr<Shake> shake) override;

  protected:
    void DoUpdate(Shake& shake) override;
};

class IFullScreenOverlay {
  public:
    virtual ~IFullScreenOverlay() = default;
    virtual void Add(std::shared_ptr<Tint> tint) = 0;
    // Hides the image, drops queued tints without their completion and forgets OnClick.
    virtual void Clear() = 0;
    virtual const std::function<void()>& OnClick() const = 0;
    virtual void SetOnClick(std::function<void()> action) = 0;
};

// The colour fades of a camera on a full-screen image: the dim camera's and the highlighter's.
class FullScreenOverlay : public CameraEffectComponent<Tint>, public IFullScreenOverlay {
  public:
    plat::Ref<plat::Graphic> colorShader;
    bool keepAlive = false;

    void Add(std::shared_ptr<Tint> tint) override;
    bool KeepAlive() const override { return keepAlive; }
    void Clear() override;
    const std::function<void()>& OnClick() const override { return onClick_; }
    void SetOnClick(std::function<void()> action) override { onClick_ = std::move(action); }
    const plat::Ref<plat::Graphic>& ColorShader() const { return colorShader; }
    // Bound to a tap on the overlay image.
    void OnFullScreenClick();

  protected:
    void DoUpdate(Tint& tint) override;

  private:
    std::function<void()> onClick_;
};

class CameraShakeEffectInline::Player : public RoutineEffectPlayer<CameraShakeEffectInline> {
  protected:
    plat::Ref<plat::Promise<>> DoPlay() override;
    void DoStop() override;

  private:
    // What one play holds: its shake and the objects it moved, so late work never touches another play's.
    struct Play {
        std::shared_ptr<Shake> shake;
        std::unordered_map<plat::Ref<CameraShakeable>, glm::vec3> originals;
        std::unordered_map<plat::Ref<CameraShakeable>, glm::vec2> originalRects;
        bool cleared = false;
    };
    plat::Routine ShakeRoutine(std::shared_ptr<Play> play, plat::Ref<CameraShakeEffectInline> settings,
                               plat::Ref<plat::Promise<>> promise);
    static void Clear(Play& play);

    std::shared_ptr<Play> current_;
};

class CameraTintEffectInline::Player : public RoutineEffectPlayer<CameraTintEffectInline> {
  protected:
    plat::Ref<plat::Promise<>> DoPlay() override;
    void DoStop() override;

  private:
    plat::Routine TintRoutine(plat::Ref<CameraTintEffectInline> settings, plat::Ref<plat::Promise<>> promise,
                              plat::Ref<plat::GameObject> camera, plat::Ref<plat::Graphic> image);
    void Clear();

    plat::Ref<plat::GameObject> tintCamera_;
};

// The engine cameras of the loaded scenes that are enabled and active.
std::vector<plat::Ref<kestrel::engine::EngineCamera>> EnabledCameras();

}  // namespace Harrowdel
