// The kinds of effect and the steps a play reports.
#pragma once

#include <string>

namespace Harrowdel {

// The steps of one play, in the order of their values.
enum class EffectLifecycle {
    Start = 0,
    ReturnStart = 1,
    TargetingStart = 2,
    InvokeTarget = 3,
    Cancel = 4,
    End = 5,
    ReturnEnd = 6,
    TargetingSourceStart = 7,
    TargetingSourceEnd = 8,
    Finalize = 9,
};

// The effect kinds a combo item can hold inline.
enum class EffectType {
    None = 0,
    CameraShake = 1,
    CameraTint = 2,
    Color = 3,
    Activate = 4,
    Destroy = 5,
    Detach = 6,
    Event = 7,
    Light = 8,
    Location = 9,
    Particle = 10,
    Rotate = 11,
    Scale = 12,
    ShadowHide = 13,
    Shake = 14,
    SortingLayer = 15,
    ToTarget = 16,
    Towards = 17,
    ExplosionForce = 18,
    ToTargetParticle = 19,
    Sound = 20,
    Component = 21,
    Time = 22,
    ToTargetArc = 23,
    SiblingIndex = 24,
    EngineEvent = 25,
    ToTargetLine = 26,
    ExplosionTween = 27,
};

// The name of the value ("Color"), or "" for a value outside the enumeration.
std::string EffectTypeName(EffectType type);

struct EffectTypeExtensions {
    // The combo item field that holds the inline settings of a kind: "colorEffect", "effectComponent".
    static std::string GetComboInlineName(EffectType type);
};

}  // namespace Harrowdel
