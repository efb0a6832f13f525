// The tween engine behind an injectable interface, completion promises, and a repeating scale pulse.
//
// ITweenLib covers what the game's services use of the engine; ids are the engine's generation ids, so an id of a
// tween that has ended does nothing, even after a newer tween took its slot.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "framework/util/easing.h"
#include "platform/core/promise.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_kinds.h"

namespace kestrel::util {

class ITweenLib {
  public:
    virtual ~ITweenLib() = default;
    virtual void CancelAll(bool callComplete = false) = 0;
    // Every tween of the object.
    virtual void Cancel(plat::GameObject& object, bool callComplete = false) = 0;
    // The object's tween with that id, without its completion.
    virtual void Cancel(plat::GameObject& object, plat::TweenId id) = 0;
    virtual void Cancel(plat::TweenId id, bool callComplete = false) = 0;
    virtual bool IsTweening(const plat::GameObject& object) const = 0;
    virtual bool IsTweening(plat::TweenId id) const = 0;
    virtual void Pause(plat::TweenId id) = 0;
    virtual void Pause(plat::GameObject& object) = 0;
    virtual void PauseAll() = 0;
    virtual void Resume(plat::TweenId id) = 0;
    virtual void Resume(plat::GameObject& object) = 0;
    virtual void ResumeAll() = 0;
    virtual plat::Tween Alpha(plat::GameObject& object, float to, float time) = 0;
    virtual plat::Tween Color(plat::GameObject& object, glm::vec4 to, float time) = 0;
    virtual plat::Tween Move(plat::GameObject& object, glm::vec3 to, float time) = 0;
    virtual plat::Tween MoveLocal(plat::GameObject& object, glm::vec3 to, float time) = 0;
    virtual plat::Tween MoveX(plat::GameObject& object, float to, float time) = 0;
    virtual plat::Tween MoveY(plat::GameObject& object, float to, float time) = 0;
    virtual plat::Tween MoveZ(plat::GameObject& object, float to, float time) = 0;
    virtual plat::Tween MoveLocalY(plat::GameObject& object, float to, float time) = 0;
    virtual plat::Tween Rotate(plat::GameObject& object, glm::vec3 eulerTo, float time) = 0;
    virtual plat::Tween RotateZ(plat::GameObject& object, float to, float time) = 0;
    virtual plat::Tween RotateAround(plat::GameObject& object, glm::vec3 axis, float degrees, float time) = 0;
    virtual plat::Tween Scale(plat::GameObject& object, glm::vec3 to, float time) = 0;
    // A call after delay seconds, tied to object.
    virtual plat::Tween DelayedCall(plat::GameObject& object, float delay, plat::Callback<> call) = 0;
    // A value from one end to the other, handed to update every step; the tween belongs to object.
    virtual plat::Tween Value(plat::GameObject& object, float from, float to, float time,
                              plat::Callback<float> update) = 0;
    virtual plat::Tween Value(plat::GameObject& object, glm::vec3 from, glm::vec3 to, float time,
                              plat::Callback<glm::vec3> update) = 0;
    // A colour, channel by channel.
    virtual plat::Tween Value(plat::GameObject& object, glm::vec4 from, glm::vec4 to, float time,
                              plat::Callback<glm::vec4> update) = 0;
};

// Forwards each operation to the run's tween engine; holds no state.
class TweenLibImpl : public plat::Object, public ITweenLib {
  public:
    void CancelAll(bool callComplete = false) override;
    void Cancel(plat::GameObject& object, bool callComplete = false) override;
    void Cancel(plat::GameObject& object, plat::TweenId id) override;
    void Cancel(plat::TweenId id, bool callComplete = false) override;
    bool IsTweening(const plat::GameObject& object) const override;
    bool IsTweening(plat::TweenId id) const override;
    void Pause(plat::TweenId id) override;
    void Pause(plat::GameObject& object) override;
    void PauseAll() override;
    void Resume(plat::TweenId id) override;
    void Resume(plat::GameObject& object) override;
    void ResumeAll() override;
    plat::Tween Alpha(plat::GameObject& object, float to, float time) override;
    plat::Tween Color(plat::GameObject& object, glm::vec4 to, float time) override;
    plat::Tween Move(plat::GameObject& object, glm::vec3 to, float time) override;
    plat::Tween MoveLocal(plat::GameObject& object, glm::vec3 to, float time) override;
    plat::Tween MoveX(plat::GameObject& object, float to, float time) override;
    plat::Tween MoveY(plat::GameObject& object, float to, float time) override;
    plat::Tween MoveZ(plat::GameObject& object, float to, float time) override;
    plat::Tween MoveLocalY(plat::GameObject& object, float to, float time) override;
    plat::Tween Rotate(plat::GameObject& object, glm::vec3 eulerTo, float time) override;
    plat::Tween RotateZ(plat::GameObject& object, float to, float time) override;
    plat::Tween RotateAround(plat::GameObject& object, glm::vec3 axis, float degrees, float time) override;
    plat::Tween Scale(plat::GameObject& object, glm::vec3 to, float time) override;
    plat::Tween DelayedCall(plat::GameObject& object, float delay, plat::Callback<> call) override;
    plat::Tween Value(plat::GameObject& object, float from, float to, float time,
                      plat::Callback<float> update) override;
    plat::Tween Value(plat::GameObject& object, glm::vec3 from, glm::vec3 to, float time,
                      plat::Callback<glm::vec3> update) override;
    plat::Tween Value(plat::GameObject& object, glm::vec4 from, glm::vec4 to, float time,
                      plat::Callback<glm::vec4> update) override;
};

namespace TweenLibExtensions {
// A promise resolved when the tween completes; it takes the tween's one completion slot.
plat::Ref<plat::Promise<>> Promise(plat::Tween tween);
// Promises are objects of their own here, so the pooled form is the plain one.
inline plat::Ref<plat::Promise<>> PooledPromise(plat::Tween tween) {
    return Promise(tween);
}
}  // namespace TweenLibExtensions

class ITweenPulser {
  public:
    virtual ~ITweenPulser() = default;
    virtual void Pulse(plat::GameObject& object) = 0;
    virtual void Cancel(plat::GameObject& object) = 0;
    virtual void Cancel() = 0;
};

// Pulses objects to an absolute uniform scale and back, again and again until cancelled. A copy of the settings
// starts with no pulses of its own.
class TweenPulser : public ITweenPulser {
  public:
    int numPulses = 1;
    float pulseScale = 1.2f;
    float singlePulseDuration = 0.2f;
    float delayBetweenPulses = 0.0f;
    EaseType easeType = EaseType::linear;

    TweenPulser();
    TweenPulser(const TweenPulser& other);
    TweenPulser& operator=(const TweenPulser& other);
    ~TweenPulser() override;

    // Does nothing while the object pulses already.
    void Pulse(plat::GameObject& object) override;
    // Ends the object's pulse without completion and restores its recorded pose.
    void Cancel(plat::GameObject& object) override;
    // Cancels every pulsing object, the last first.
    void Cancel() override;
    bool IsPulsing(const plat::GameObject& object) const;

  private:
    struct State;
    void StartPulse(plat::GameObject& object);
    std::shared_ptr<State> state_;
};

}  // namespace kestrel::util
