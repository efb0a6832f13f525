// The field lists of particle systems and their settings, so that effects come from content.
#include "platform/core/codec.h"
#include "platform/particles/particle_system.h"
#include "platform/tween/ease_codec.h"

namespace plat {

namespace {
// Codec<Color> works on Color while ColorRange holds glm::vec4, so these two carry the channels
// across, with alpha as w.
glm::vec4 ToVec(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
Color ToColor(glm::vec4 v) {
    return Color{v.x, v.y, v.z, v.w};
}
}  // namespace

// A number, or {min, max} for a random pick between them.
template <>
struct Codec<FloatRange> {
    static std::string Name() { return "a number or {min, max}"; }
    static void Read(const Doc& doc, FloatRange& value, ReadContext& context) {
        if (KeepOnNull(doc, context)) return;
        if (doc.IsNumber()) {
            // One number sets both ends, and FloatRange::Pick then returns it without drawing from
            // the generator.
            value = FloatRange(static_cast<float>(doc.AsFloat()));
            return;
        }
        const Doc* min = doc.Find("min");
        const Doc* max = doc.Find("max");
        // The size check refuses extra keys: min, max and a third entry fail although both ends
        // are there. The ends are not compared, so min may exceed max.
        if (!doc.IsMap() || !min || !max || doc.Size() != 2)
            throw DocError(doc.Place(), fmt::format("expected {}", Name()));
        value = FloatRange(static_cast<float>(min->AsFloat()), static_cast<float>(max->AsFloat()));
    }
    static void Write(Doc& doc, const FloatRange& value, WriteContext&) {
        // Equal ends go back to the short form: {min: 2, max: 2} is written as 2 and reads back as
        // the same range.
        if (value.min == value.max) {
            doc = Doc(static_cast<double>(value.min));
            return;
        }
        doc = Doc::MakeMap();
        doc.Set("min", Doc(static_cast<double>(value.min)));
        doc.Set("max", Doc(static_cast<double>(value.max)));
    }
    static void Copy(FloatRange& to, const FloatRange& from, CloneContext&) { to = from; }
};

// A colour, {min, max} colours for a random blend, or {gradient} for a random point of one.
template <>
struct Codec<ColorRange> {
    static std::string Name() { return "a colour, {min, max} or {gradient}"; }
    static void Read(const Doc& doc, ColorRange& value, ReadContext& context) {
        if (KeepOnNull(doc, context)) return;
        // Only a map can mean a range or a gradient. Every other form goes to the colour codec and
        // becomes a range with equal ends.
        if (!doc.IsMap()) {
            Color color;
            Codec<Color>::Read(doc, color, context);
            value = ColorRange(ToVec(color));
            return;
        }
        // The gradient must be the only key. Beside min or max it falls through to the check
        // below, which throws because an end is absent or the size is not two.
        if (const Doc* gradient = doc.Find("gradient"); gradient && doc.Size() == 1) {
            Gradient g;
            Codec<Gradient>::Read(*gradient, g, context);
            value = ColorRange(std::move(g));
            return;
        }
        const Doc* min = doc.Find("min");
        const Doc* max = doc.Find("max");
        if (!min || !max || doc.Size() != 2) throw DocError(doc.Place(), fmt::format("expected {}", Name()));
        Color low;
        Color high;
        Codec<Color>::Read(*min, low, context);
        Codec<Color>::Read(*max, high, context);
        value = ColorRange(ToVec(low), ToVec(high));
    }
    static void Write(Doc& doc, const ColorRange& value, WriteContext& context) {
        // The gradient is tested first because Pick prefers it too; min and max have no effect
        // then and are not written.
        if (value.gradient) {
            doc = Doc::MakeMap();
            Doc written;
            Codec<Gradient>::Write(written, *value.gradient, context);
            doc.Set("gradient", std::move(written));
        } else if (value.min == value.max) {
            Codec<Color>::Write(doc, ToColor(value.min), context);
        } else {
            doc = Doc::MakeMap();
            Doc low;
            Doc high;
            Codec<Color>::Write(low, ToColor(value.min), context);
            Codec<Color>::Write(high, ToColor(value.max), context);
            doc.Set("min", std::move(low));
            doc.Set("max", std::move(high));
        }
    }
    // Both ranges share one gradient through the shared_ptr; it points to const, so neither can
    // change it for the other.
    static void Copy(ColorRange& to, const ColorRange& from, CloneContext&) { to = from; }
};

PLAT_RECORD(GradientColorKey, time, color);
PLAT_RECORD(GradientAlphaKey, time, alpha);
PLAT_RECORD(Gradient, colorKeys, alphaKeys);
PLAT_RECORD(Burst, time, count, cycles, interval);
PLAT_ENUM(EmitterShape, Point, Circle, Box);
PLAT_ENUM(SimulationSpace, Local, World);
// Lists the settings only. The living particles, the clock, the attractor and the sub-emitters are
// running state and stay out, so sub-emitters and attractors are set from code.
PLAT_REGISTER(ParticleSystem, Component, duration, looping, playOnAwake, prewarm, startLifetime, startSpeed, startSize,
              startRotation, startColor, gravityModifier, simulationSpace, maxParticles, useUnscaledTime, rateOverTime,
              rateMultiplier, bursts, shape, radius, boxSize, direction, colorOverLifetime, sizeOverLifetime,
              forceOverLifetime, drag);

}  // namespace plat
