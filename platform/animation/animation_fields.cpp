// The field lists of the animation assets and components, so that controllers, clips and animators come from
// content.
#include "platform/animation/animator.h"
#include "platform/animation/timeline.h"
#include "platform/core/codec.h"
#include "platform/tween/ease_codec.h"

namespace plat {

// An event's argument: absent, a whole number, a number with a fraction, or text.
template <>
struct Codec<MethodArgument> {
    static std::string Name() { return "a number or a text"; }
    // The kind of number in the document picks the stored type: 3 becomes an int and 3.5 a float.
    // Kinds other than null, numbers and text throw with their place in the document.
    static void Read(const Doc& doc, MethodArgument& value, ReadContext&) {
        switch (doc.GetKind()) {
            case Doc::Kind::Null:
                value = std::monostate{};
                break;
            case Doc::Kind::Int:
                value = static_cast<int>(doc.AsInt());
                break;
            case Doc::Kind::Float:
                value = static_cast<float>(doc.AsFloat());
                break;
            case Doc::Kind::String:
                value = doc.AsString();
                break;
            default:
                throw DocError(doc.Place(), fmt::format("expected {}", Name()));
        }
    }
    // The reverse of Read. An alternative other than int, float or string is written as null, so
    // it reads back as no argument.
    static void Write(Doc& doc, const MethodArgument& value, WriteContext&) {
        if (auto* i = std::get_if<int>(&value))
            doc = Doc(static_cast<std::int64_t>(*i));
        else if (auto* f = std::get_if<float>(&value))
            doc = Doc(static_cast<double>(*f));
        else if (auto* s = std::get_if<std::string>(&value))
            doc = Doc(*s);
        else
            doc = Doc();  // objects are bound at run time
    }
    static void Copy(MethodArgument& to, const MethodArgument& from, CloneContext&) { to = from; }
};

PLAT_RECORD(ClipCurve, path, property, curve);
PLAT_RECORD(AnimationEvent, time, function, argument);
PLAT_RECORD(AnimationClip, name, loop, length, curves, events);

PLAT_ENUM(AnimatorParameterType, Trigger, Bool, Int, Float);
PLAT_ENUM(ConditionMode, If, IfNot, Greater, Less, Equals, NotEquals);
// defaultValue is one number for every type; Animator::ResetParameters turns it into a starting
// value, and triggers ignore it.
PLAT_RECORD(AnimatorParameter, name, type, defaultValue);
PLAT_RECORD(AnimatorCondition, parameter, mode, threshold);
// from and to hold state names, and a from of "*" matches whichever state is current. List order
// in the controller matters, because Animator::Step takes the first transition that holds.
PLAT_RECORD(AnimatorTransition, from, to, conditions, hasExitTime, exitTime, canTransitionToSelf);
PLAT_RECORD(AnimatorState, name, clip, speed, cycleOffset, loop);
PLAT_RECORD(AnimatorController, parameters, states, transitions, defaultState);
// Only settings are listed. The current state and the parameter values are run-time data that the
// animator rebuilds from its controller.
PLAT_REGISTER(Animator, Component, controller, speed, keepStateOnDisable);

PLAT_ENUM(TimelineWrap, Hold, Loop, None);
PLAT_REGISTER(TimelineDirector, Component, wrap, playOnAwake, useUnscaledTime);

}  // namespace plat
