// Tween settings that designers set on views and data (easing, duration, delay), with one starter per kind of
// tween that applies them to the tween engine's tween and returns its handle.
#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "framework/util/easing.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/canvas.h"

namespace kestrel::util {

// The tween engine's curve for a stored easing value; none for 0 (the engine's default stays). Kinds the engine
// does not draw (shake, punch, the loop styles and keyed curves) ease linearly.
std::optional<plat::Ease> ToEngineEase(EaseType easing);

class ITween {
  public:
    virtual ~ITween() = default;
    virtual EaseType Easing() const = 0;
    virtual float Duration() const = 0;
    virtual float TotalDuration() const = 0;
    virtual float Delay() const = 0;
    virtual plat::Tween AlphaCanvas(plat::CanvasGroup& group, float to) const = 0;
    virtual plat::Tween Color(plat::GameObject& object, glm::vec4 to) const = 0;
    virtual plat::Tween Color(plat::RectTransform& rect, glm::vec4 to) const = 0;
    virtual plat::Tween Rotate(plat::GameObject& object, glm::vec3 eulerAngles) const = 0;
    virtual plat::Tween RotateX(plat::GameObject& object, float angle) const = 0;
    virtual plat::Tween RotateY(plat::GameObject& object, float angle) const = 0;
    virtual plat::Tween RotateZ(plat::GameObject& object, float angle) const = 0;
    virtual plat::Tween RotateAround(plat::GameObject& object, glm::vec3 axis, float degrees) const = 0;
    virtual plat::Tween Value(plat::GameObject& object, float from, float to) const = 0;
    virtual plat::Tween Value(plat::GameObject& object, glm::vec3 from, glm::vec3 to) const = 0;
    virtual plat::Tween Value(plat::GameObject& object, glm::vec4 from, glm::vec4 to) const = 0;
    virtual plat::Tween Move(plat::GameObject& object, glm::vec3 to) const = 0;
    virtual plat::Tween Move(plat::GameObject& object, glm::vec3 to, float duration) const = 0;
    virtual plat::Tween Move(plat::RectTransform& rect, glm::vec2 to) const = 0;
    virtual plat::Tween Move(plat::RectTransform& rect, glm::vec2 to, float duration) const = 0;
    virtual plat::Tween MoveX(plat::GameObject& object, float to) const = 0;
    virtual plat::Tween MoveY(plat::GameObject& object, float to) const = 0;
    virtual plat::Tween MoveZ(plat::GameObject& object, float to) const = 0;
    virtual plat::Tween MoveZ(plat::GameObject& object, float to, float duration) const = 0;
    virtual plat::Tween MoveLocal(plat::GameObject& object, glm::vec3 to) const = 0;
    virtual plat::Tween MoveLocalX(plat::GameObject& object, float to) const = 0;
    virtual plat::Tween MoveLocalY(plat::GameObject& object, float to) const = 0;
    virtual plat::Tween Scale(plat::RectTransform& rect, glm::vec3 to) const = 0;
    virtual plat::Tween Scale(plat::GameObject& object, glm::vec3 to, int delayMultiplier) const = 0;
    virtual plat::Tween Scale(plat::GameObject& object, glm::vec3 to, float duration) const = 0;
    virtual plat::Tween MoveAlongSpline(plat::GameObject& object, std::vector<glm::vec3> points,
                                        bool constantSpeed) const = 0;
};

// Settings held as a field; the starters use the run's tween engine.
class Tween : public ITween {
  public:
    EaseType easing = EaseType::notUsed;
    float duration = 0.0f;
    float delay = 0.0f;

    Tween() = default;
    Tween(EaseType easing, float duration) : easing(easing), duration(duration) {}
    Tween(const ITween& other, float delay) : easing(other.Easing()), duration(other.Duration()), delay(delay) {}

    void Update(float newDuration, EaseType newEasing, float newDelay) {
        duration = newDuration;
        easing = newEasing;
        delay = newDelay;
    }

    EaseType Easing() const final { return easing; }
    float Duration() const final { return duration; }
    float TotalDuration() const final { return duration + delay; }
    float Delay() const final { return delay; }

    // Eases by the engine's default, whatever easing says.
    plat::Tween AlphaCanvas(plat::CanvasGroup& group, float to) const final;
    plat::Tween Color(plat::GameObject& object, glm::vec4 to) const final;
    plat::Tween Color(plat::RectTransform& rect, glm::vec4 to) const final;
    plat::Tween Rotate(plat::GameObject& object, glm::vec3 eulerAngles) const final;
    plat::Tween RotateX(plat::GameObject& object, float angle) const final;
    plat::Tween RotateY(plat::GameObject& object, float angle) const final;
    plat::Tween RotateZ(plat::GameObject& object, float angle) const final;
    plat::Tween RotateAround(plat::GameObject& object, glm::vec3 axis, float degrees) const final;
    // A value tween whose update the caller sets on the handle.
    plat::Tween Value(plat::GameObject& object, float from, float to) const final;
    plat::Tween Value(plat::GameObject& object, glm::vec3 from, glm::vec3 to) const final;
    plat::Tween Value(plat::GameObject& object, glm::vec4 from, glm::vec4 to) const final;
    // The same with an update callback that names its owner; the tween belongs to object.
    template <class T, class O, class F>
    plat::Tween Value(plat::GameObject& object, O* owner, F&& onUpdate, T from, T to) const {
        return Apply(
            plat::tween::Value(plat::Tweens(), owner, from, to, duration, std::forward<F>(onUpdate)).SetOwner(&object));
    }
    plat::Tween Move(plat::GameObject& object, glm::vec3 to) const final;
    plat::Tween Move(plat::GameObject& object, glm::vec3 to, float time) const final;
    plat::Tween Move(plat::GameObject& object, plat::Transform& toward) const;
    plat::Tween Move(plat::RectTransform& rect, glm::vec2 to) const final;
    plat::Tween Move(plat::RectTransform& rect, glm::vec2 to, float time) const final;
    plat::Tween MoveX(plat::GameObject& object, float to) const final;
    plat::Tween MoveY(plat::GameObject& object, float to) const final;
    plat::Tween MoveZ(plat::GameObject& object, float to) const final;
    plat::Tween MoveZ(plat::GameObject& object, float to, float time) const final;
    plat::Tween MoveLocal(plat::GameObject& object, glm::vec3 to) const final;
    plat::Tween MoveLocalX(plat::GameObject& object, float to) const final;
    plat::Tween MoveLocalX(plat::GameObject& object, float to, float time) const;
    plat::Tween MoveLocalY(plat::GameObject& object, float to) const final;
    plat::Tween Scale(plat::RectTransform& rect, glm::vec3 to) const final;
    // Starts after delay times the multiplier.
    plat::Tween Scale(plat::GameObject& object, glm::vec3 to, int delayMultiplier) const final;
    // Starts at once, whatever delay says.
    plat::Tween Scale(plat::GameObject& object, glm::vec3 to, float time) const final;
    plat::Tween ScaleX(plat::GameObject& object, float to) const;
    plat::Tween ScaleY(plat::GameObject& object, float to) const;
    plat::Tween MoveAlongSpline(plat::GameObject& object, std::vector<glm::vec3> points,
                                bool constantSpeed) const final;

  protected:
    // Sets easing and delay on a started tween.
    plat::Tween Apply(plat::Tween tween) const;
    plat::Tween ApplyEase(plat::Tween tween) const;
};

// Settings with one more number, which callers scale by.
class FloatTween : public Tween {
  public:
    float value = 0.0f;

    float FloatValue() const { return value; }
    glm::vec3 Multiply(glm::vec3 vector) const { return vector * value; }
};

}  // namespace kestrel::util
