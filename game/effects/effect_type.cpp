/*
 * Turns effect kinds into text: a table gives the name for a value, and the combo field name is
 * built from that name.
 */
#include "game/effects/effect_type.h"

#include <array>
#include <cctype>

#include "platform/core/codec.h"

namespace Harrowdel {

PLAT_ENUM(EffectLifecycle, Start, ReturnStart, TargetingStart, InvokeTarget, Cancel, End, ReturnEnd,
          TargetingSourceStart, TargetingSourceEnd, Finalize);
PLAT_ENUM(EffectType, None, CameraShake, CameraTint, Color, Activate, Destroy, Detach, Event, Light, Location, Particle,
          Rotate, Scale, ShadowHide, Shake, SortingLayer, ToTarget, Towards, ExplosionForce, ToTargetParticle, Sound,
          Component, Time, ToTargetArc, SiblingIndex, EngineEvent, ToTargetLine, ExplosionTween);

std::string EffectTypeName(EffectType type) {
    // The position in this table is the enum's numeric value, so a new kind needs its name at the
    // matching index and a larger size.
    static const std::array<const char*, 28> names = {
        "None",         "CameraShake",  "CameraTint",    "Color",          "Activate",
        "Destroy",      "Detach",       "Event",         "Light",          "Location",
        "Particle",     "Rotate",       "Scale",         "ShadowHide",     "Shake",
        "SortingLayer", "ToTarget",     "Towards",       "ExplosionForce", "ToTargetParticle",
        "Sound",        "Component",    "Time",          "ToTargetArc",    "SiblingIndex",
        "EngineEvent",  "ToTargetLine", "ExplosionTween"};
    // A negative value wraps to a huge index and so also ends in "".
    auto index = static_cast<std::size_t>(type);
    return index < names.size() ? names[index] : "";
}

std::string EffectTypeExtensions::GetComboInlineName(EffectType type) {
    // The general rule would give "componentEffect" here.
    if (type == EffectType::Component) return "effectComponent";
    std::string name = EffectTypeName(type);
    // "ToTarget" becomes "toTargetEffect"; the empty name of an unknown value is skipped and
    // yields plain "Effect".
    if (!name.empty()) name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    return name + "Effect";
}

}  // namespace Harrowdel
