// Animation clips: keyed curves that write fields of an object and its children by name, and events that call
// methods by name at set times.
//
// A curve names a child path ("" for the animated object itself, else "Arm/Hand") and a property:
//   localPosition.x, position.y, localEulerAngles.z, localScale.x    the transform, one component each
//   anchoredPosition.x, sizeDelta.y                                  a UI rectangle
//   color.r .. color.a, alpha                                        the first colour or alpha target (a graphic,
//                                                                    a canvas group)
//   active                                                           the object's active flag (on above 0.5)
//   Type.field, Type.field.x                                         a listed field of a component: float, int,
//                                                                    bool, vectors and colours
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/method_registry.h"
#include "platform/scene/game_object.h"
#include "platform/tween/ease.h"

namespace plat {

struct ClipCurve {
    std::string path;
    std::string property;
    KeyedCurve curve;
};

struct AnimationEvent {
    float time = 0.0f;
    std::string function;
    MethodArgument argument;
};

class AnimationClip {
  public:
    std::string name;
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<AnimationEvent> events;
    // Seconds; below 0 the last key or event sets it.
    float length = -1.0f;

    float Length() const;

    // Writes every curve's value at time into the object's tree.
    void Sample(GameObject& root, float time) const;
    // Calls the events with from < time <= to on the components of root.
    void FireEvents(GameObject& root, float from, float to) const;

    void AddCurve(std::string path, std::string property, KeyedCurve curve) {
        curves.push_back({std::move(path), std::move(property), std::move(curve)});
    }
};

// Writes one animated property of an object; false when the object has nothing of that name.
bool WriteAnimatedProperty(GameObject& target, std::string_view property, float value);

// Calls an event's method on every component of the object that lists it; false when none does.
bool SendAnimationEvent(GameObject& target, const AnimationEvent& event);

}  // namespace plat
