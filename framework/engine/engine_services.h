// The engine's global services behind small injectable interfaces: the clock, raw input, physics and cameras.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "framework/engine/accelerometer.h"
#include "framework/engine/transform.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "platform/world/camera.h"

namespace plat {
class Input;
enum class Key;
}  // namespace plat

namespace kestrel::engine {

class ITime {
  public:
    virtual ~ITime() = default;
    virtual float DeltaTime() const = 0;
    virtual float RealtimeSinceStartup() const = 0;
    virtual float FixedTime() const = 0;
    virtual float UnscaledDeltaTime() const = 0;
    virtual float TimeScale() const = 0;
    virtual void SetTimeScale(float scale) = 0;
    virtual float FixedDeltaTime() const = 0;
    virtual float TimeSinceLevelLoad() const = 0;
};

// Reads the clock of the running engine.
class EngineTime : public plat::Object, public ITime {
  public:
    float DeltaTime() const override;
    float RealtimeSinceStartup() const override;
    float FixedTime() const override;
    float UnscaledDeltaTime() const override;
    float TimeScale() const override;
    void SetTimeScale(float scale) override;
    float FixedDeltaTime() const override;
    float TimeSinceLevelLoad() const override;
};

// The engine's numbering of a touch's phase.
enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One finger of this frame.
struct EngineTouch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// The back key of the whole application. Whatever covers the game and answers the back key itself (the loading
// overlay) claims it: while claimed, and for the rest of the frame in which the last claim ends, the game's readers
// of the back key (through EngineInput) see it neither held nor going down nor coming up, so one press is answered
// once, whichever reader's turn comes first in the frame.
class BackKey {
  public:
    static void Claim();
    static void Release();
    static bool Claimed();
};

// The pointer as the engine reports it; the desktop has a mouse and no touch screen.
class IInput {
  public:
    virtual ~IInput() = default;
    virtual bool MultiTouchEnabled() const = 0;
    virtual void SetMultiTouchEnabled(bool enabled) = 0;
    virtual bool TouchSupported() const = 0;
    virtual int TouchCount() const = 0;
    // This frame's touches in the engine's order.
    virtual std::vector<EngineTouch> Touches() const = 0;
    // One of this frame's touches; an index outside them throws std::out_of_range.
    virtual EngineTouch GetTouch(int index) const;
    virtual glm::vec3 MousePosition() const = 0;
    virtual bool GetMouseButton(int button) const = 0;
    virtual bool GetMouseButtonDown(int button) const = 0;
    virtual bool GetMouseButtonUp(int button) const = 0;
    // Whether the key is held.
    virtual bool GetKey(plat::Key key) const = 0;
    // The device's last acceleration, in units of gravity; zero where there is no accelerometer.
    virtual glm::vec3 Acceleration() const = 0;
    // Empties the list, making it when the caller has none, and appends this frame's acceleration events in the
    // order they were measured.
    virtual void GetAccelerationEvents(std::optional<std::vector<AccelerationEvent>>& events) const = 0;
    // The escape key; the back key of a phone arrives as escape.
    virtual bool BackButton() const = 0;
    virtual bool BackButtonUp() const = 0;
    // Whether the back key went down in this frame.
    virtual bool BackButtonDown() const = 0;
};

class EngineInput : public plat::Object, public IInput {
  public:
    // The host's input when none is given; a desktop's accelerometer, which reads zero, when none is given.
    explicit EngineInput(plat::Input* input = nullptr, const IAccelerometer* accelerometer = nullptr);
    bool MultiTouchEnabled() const override { return multiTouch_; }
    void SetMultiTouchEnabled(bool enabled) override { multiTouch_ = enabled; }
    bool TouchSupported() const override;
    int TouchCount() const override { return 0; }
    std::vector<EngineTouch> Touches() const override { return {}; }
    glm::vec3 MousePosition() const override;
    bool GetMouseButton(int button) const override;
    bool GetMouseButtonDown(int button) const override;
    bool GetMouseButtonUp(int button) const override;
    bool GetKey(plat::Key key) const override;
    glm::vec3 Acceleration() const override;
    void GetAccelerationEvents(std::optional<std::vector<AccelerationEvent>>& events) const override;
    bool BackButton() const override;
    bool BackButtonUp() const override;
    bool BackButtonDown() const override;

  private:
    plat::Input& Real() const;
    const IAccelerometer& Accelerometer() const;
    plat::Input* input_;
    const IAccelerometer* accelerometer_;
    bool multiTouch_ = false;
};

class IPhysics {
  public:
    virtual ~IPhysics() = default;
    // The nearest hit without a distance limit, on every layer.
    virtual std::optional<plat::RaycastHit> Raycast(const plat::Ray& ray) const = 0;
    virtual std::vector<plat::RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction) const = 0;
    virtual std::vector<plat::RaycastHit> RaycastAll(const plat::Ray& ray, float maxDistance) const = 0;
    virtual glm::vec3 Gravity() const = 0;
    virtual void SetGravity(glm::vec3 gravity) = 0;
};

class EnginePhysics : public plat::Object, public IPhysics {
  public:
    std::optional<plat::RaycastHit> Raycast(const plat::Ray& ray) const override;
    std::vector<plat::RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction) const override;
    std::vector<plat::RaycastHit> RaycastAll(const plat::Ray& ray, float maxDistance) const override;
    glm::vec3 Gravity() const override;
    void SetGravity(glm::vec3 gravity) override;
};

class ICamera {
  public:
    virtual ~ICamera() = default;
    // The camera component that the world renderer draws; its fields are the settings.
    virtual plat::Camera& Camera() = 0;
    virtual plat::Ref<ITransform> Transform() = 0;
    virtual glm::vec3 ScreenToWorldPoint(glm::vec3 screen) = 0;
    virtual glm::vec3 WorldToScreenPoint(glm::vec3 world) = 0;
    virtual plat::Ray ScreenPointToRay(glm::vec3 screen) = 0;
};

// The base of the game's camera components: the platform's camera, so that the world renderer draws it, offered to
// services through ICamera.
class EngineCamera : public plat::Camera, public virtual ICamera {
  public:
    plat::Camera& Camera() final { return *this; }
    plat::Ref<ITransform> Transform() final;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) final;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) final;
    plat::Ray ScreenPointToRay(glm::vec3 screen) final;

  private:
    plat::Ref<EngineTransform> wrapped_;
};

}  // namespace kestrel::engine
