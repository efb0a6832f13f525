// The scene's touch source: it follows one finger (or the mouse), holds its state for the frame, and hands it to
// the consumers that poll it; blockers silence it.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "framework/engine/component.h"
#include "framework/engine/engine_services.h"
#include "platform/inject/inject.h"

namespace kestrel::touch {

using engine::TouchPhase;

struct TouchInput {
    int index = 0;
    int fingerId = 0;
    glm::vec2 position{0.0f};
    // The position minus the source's previous position; zero when the touch begins.
    glm::vec2 delta{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class IOnTouchBegin {
  public:
    virtual ~IOnTouchBegin() = default;
    virtual void OnTouchBegin(TouchInput input) = 0;
};
// Called in the moved and stationary phases.
class IOnTouchMove {
  public:
    virtual ~IOnTouchMove() = default;
    virtual void OnTouchMove(TouchInput input) = 0;
};
// Called in the ended and cancelled phases with the path length travelled.
class IOnTouchEnd {
  public:
    virtual ~IOnTouchEnd() = default;
    virtual void OnTouchEnd(TouchInput input, float dragDistance) = 0;
};

using OnLongPress = std::function<void()>;

class LongPress {
  public:
    LongPress(plat::Ref<engine::ICamera> camera, float threshold, OnLongPress callback,
              std::vector<plat::Ref<plat::GameObject>> expectedObjects)
        : Callback(std::move(callback)),
          Camera(std::move(camera)),
          Threshold(threshold),
          ExpectedObjects(std::move(expectedObjects)) {}
    void TimePassed(float deltaTime) { pressTime += deltaTime; }
    bool Ready() const { return Threshold <= pressTime; }

    float pressTime = 0.0f;
    OnLongPress Callback;
    plat::Ref<engine::ICamera> Camera;
    float Threshold;
    std::vector<plat::Ref<plat::GameObject>> ExpectedObjects;
};

class IToucher {
  public:
    virtual ~IToucher() = default;
    virtual float DragDistance() const = 0;
    virtual glm::vec2 CurrentPos() const = 0;
    virtual bool Block() const = 0;
    // Adds a blocker and forgets the held touch; the tracked finger stays tracked.
    virtual void SetBlock(const void* blocker) = 0;
    virtual void UnBlock(const void* blocker) = 0;
    virtual void LongPress(plat::Ref<engine::ICamera> camera, float threshold, OnLongPress callback,
                           std::vector<plat::Ref<plat::GameObject>> expectedObjects) = 0;
    // Hands the held touch to the callback of its phase; any callback may be null.
    virtual void Touch(IOnTouchBegin* begin, IOnTouchMove* move, IOnTouchEnd* end,
                       std::optional<touch::LongPress> longPress) = 0;
    virtual void Touch(IOnTouchBegin* begin, IOnTouchMove* move, IOnTouchEnd* end) = 0;
    virtual bool IsTouching(engine::ICamera& camera, engine::IComponent& component) = 0;
    virtual bool IsTouching(engine::ICamera& camera, const std::vector<plat::Ref<plat::GameObject>>& gameObjects) = 0;
};

class Toucher : public plat::Component, public IToucher {
  public:
    plat::InjectOptional<engine::IInput> Input;
    plat::InjectOptional<engine::IPhysics> Physics;
    plat::InjectOptional<engine::ITime> Time;

    float DragDistance() const final { return dragDistance_; }
    glm::vec2 CurrentPos() const final { return currentPos_; }
    bool Block() const final { return !blockers_.empty(); }
    void SetBlock(const void* blocker) final;
    void UnBlock(const void* blocker) final;
    void LongPress(plat::Ref<engine::ICamera> camera, float threshold, OnLongPress callback,
                   std::vector<plat::Ref<plat::GameObject>> expectedObjects) final;
    void Touch(IOnTouchBegin* begin, IOnTouchMove* move, IOnTouchEnd* end,
               std::optional<touch::LongPress> longPress) final;
    void Touch(IOnTouchBegin* begin, IOnTouchMove* move, IOnTouchEnd* end) final {
        Touch(begin, move, end, std::nullopt);
    }
    bool IsTouching(engine::ICamera& camera, engine::IComponent& component) final;
    bool IsTouching(engine::ICamera& camera, const std::vector<plat::Ref<plat::GameObject>>& gameObjects) final;

    const std::optional<touch::TouchInput>& TouchInput() const { return touchInput_; }

  protected:
    void LateUpdate() override;

  private:
    engine::IInput& InputDevice();
    std::optional<touch::TouchInput> ReadTouch(engine::IInput& input);
    std::optional<touch::TouchInput> ReadMouse(engine::IInput& input);
    void Grow(glm::vec2 position);

    std::optional<int> fingerId_;
    TouchPhase previousPhase_ = TouchPhase::Ended;
    std::optional<touch::TouchInput> touchInput_;
    std::vector<const void*> blockers_;
    std::optional<touch::LongPress> longPress_;
    float dragDistance_ = 0.0f;
    glm::vec2 startPos_{0.0f};
    glm::vec2 currentPos_{0.0f};
    plat::Ref<engine::EngineInput> ownInput_;
};

}  // namespace kestrel::touch
