/*
 * Mixers that drive a transform or a colour from the clips of a timeline track. Each takes the
 * start value on its first successful call, then works out the result anew from that value and the
 * track time by running through its inputs in list order, each building on the result of those
 * before. The transform mixers share MixAt and differ in how they read and write the value, and
 * rotation also in how it tweens. The colour mixer reaches its target through ColorTrackComponent,
 * which hides whether a graphic, a canvas group or a sprite is behind it.
 */
#include "framework/engine/timeline_tracks.h"

#include <cmath>

#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/world/sprite_renderer.h"

namespace kestrel::playables {

void TweenMixerBehaviour::MixAt(plat::Object* bound, float time, std::span<const plat::ActiveClip>) {
    target = dynamic_cast<plat::Transform*>(bound);
    if (!target) return;
    if (firstFrame) {
        startValue = GetCurrentValue(*target);
        firstFrame = false;
    }
    // Starts from the stored value rather than the present one; otherwise the result of the last
    // call would be tweened again and the motion would depend on the frame rate.
    glm::vec3 acc = startValue;
    const float d = DefaultValue();
    const double trackTime = time;
    // Marks the axes that some started input overrides; only these are written, so the others stay
    // free for whatever else moves them.
    bool driven[3] = {false, false, false};
    for (const TweenBehaviour& input : inputs) {
        // Ended inputs still take part, since their end value is what later inputs build on.
        if (!input.HasStarted(trackTime)) continue;
        const engine::OverridingFloat* axes[3] = {&input.x, &input.y, &input.z};
        const bool ended = input.HasEnded(trackTime);
        const auto ratio = static_cast<float>(input.NormalizedTime(trackTime - input.ClipTime->StartTime()));
        for (int axis = 0; axis < 3; ++axis) {
            if (!axes[axis]->Override()) continue;
            driven[axis] = true;
            const float v = axes[axis]->Value();
            float& value = acc[axis];
            // From a start of 0, an ended clip to 10 followed by one to 20 at half its time gives
            // 15 with a linear easing. A relative input tweens from the default value instead and
            // is then combined with the running value.
            if (!input.relative)
                value = ended ? v : Tween(value, v, ratio, input.easing);
            else
                value = Accumulate(value, ended ? v : Tween(d, v, ratio, input.easing));
        }
    }
    // Read again so that undriven axes are written back with their present values.
    glm::vec3 current = GetCurrentValue(*target);
    for (int axis = 0; axis < 3; ++axis)
        if (driven[axis]) current[axis] = acc[axis];
    SetValue(*target, current);
}

glm::vec3 TweenPositionMixerBehaviour::GetCurrentValue(plat::Transform& transform) {
    return transform.LocalPosition();
}
void TweenPositionMixerBehaviour::SetValue(plat::Transform& transform, glm::vec3 blendedValue) {
    transform.SetLocalPosition(blendedValue);
}

// A transform that is no RectTransform reads as zero and is not written; z is not used.
glm::vec3 TweenAnchoredPositionMixerBehaviour::GetCurrentValue(plat::Transform& transform) {
    auto* rect = dynamic_cast<plat::RectTransform*>(&transform);
    return rect ? glm::vec3(rect->AnchoredPosition(), 0.0f) : glm::vec3(0.0f);
}
void TweenAnchoredPositionMixerBehaviour::SetValue(plat::Transform& transform, glm::vec3 blendedValue) {
    if (auto* rect = dynamic_cast<plat::RectTransform*>(&transform))
        rect->SetAnchoredPosition({blendedValue.x, blendedValue.y});
}

glm::vec3 TweenRotationMixerBehaviour::GetCurrentValue(plat::Transform& transform) {
    return transform.LocalEulerAngles();
}
void TweenRotationMixerBehaviour::SetValue(plat::Transform& transform, glm::vec3 blendedValue) {
    transform.SetLocalEulerAngles(blendedValue);
}

// Turns the short way by also trying the target a full turn lower and higher. From 350 to 10 the
// candidates are -350, 10 and 370, and 370 wins with a turn of 20 degrees. At exactly half a turn
// the shifted target is kept: from 0 to 180 it goes to -180.
float TweenRotationMixerBehaviour::Tween(float from, float to, float ratioPassed, EaseType tweenType) {
    const float below = to - 360.0f;
    const float above = to + 360.0f;
    float nearest = std::abs(below - from) < std::abs(above - from) ? below : above;
    if (std::abs(to - from) < std::abs(nearest - from)) nearest = to;
    return TweenMixerBehaviour::Tween(from, nearest, ratioPassed, tweenType);
}

glm::vec3 TweenScaleMixerBehaviour::GetCurrentValue(plat::Transform& transform) {
    return transform.LocalScale();
}
void TweenScaleMixerBehaviour::SetValue(plat::Transform& transform, glm::vec3 blendedValue) {
    transform.SetLocalScale(blendedValue);
}

}  // namespace kestrel::playables

namespace kestrel::playables::color {

// At most one of the three references is set; with none, ActualComponent returns null and Find
// discards the object.
ColorTrackComponent::ColorTrackComponent(plat::GameObject& gameObject, Mode mode) {
    plat::Object* found = GetControllerComponent(gameObject, mode);
    if (auto* g = dynamic_cast<plat::Graphic*>(found))
        graphic = plat::Ref<plat::Graphic>(g);
    else if (auto* group = dynamic_cast<plat::CanvasGroup*>(found))
        canvasGroup = plat::Ref<plat::CanvasGroup>(group);
    else if (auto* sprite = dynamic_cast<plat::SpriteRenderer*>(found))
        sr = plat::Ref<plat::SpriteRenderer>(sprite);
}

plat::Object* ColorTrackComponent::GetControllerComponent(plat::GameObject& gameObject, Mode mode) {
    switch (mode) {
        case Mode::Automatic:
            // The order settles which one is driven when the object has several; the explicit
            // modes below do not fall back to another kind.
            if (auto g = gameObject.GetComponent<plat::Graphic>()) return g.Get();
            if (auto group = gameObject.GetComponent<plat::CanvasGroup>()) return group.Get();
            if (auto sprite = gameObject.GetComponent<plat::SpriteRenderer>()) return sprite.Get();
            return nullptr;
        case Mode::Graphic:
            if (auto found = gameObject.GetComponent<plat::Graphic>()) return found.Get();
            return nullptr;
        case Mode::CanvasGroup:
            if (auto found = gameObject.GetComponent<plat::CanvasGroup>()) return found.Get();
            return nullptr;
        case Mode::SpriteRenderer:
            if (auto found = gameObject.GetComponent<plat::SpriteRenderer>()) return found.Get();
            return nullptr;
    }
    return nullptr;
}

plat::Object* ColorTrackComponent::ActualComponent() const {
    if (graphic) return graphic.Get();
    if (canvasGroup) return canvasGroup.Get();
    if (sr) return sr.Get();
    return nullptr;
}

plat::Color ColorTrackComponent::GetStartValue() const {
    // A canvas group has no colour of its own, so white stands in and only the alpha counts;
    // ApplyValue likewise passes on just the alpha.
    if (canvasGroup) return plat::Color{1.0f, 1.0f, 1.0f, canvasGroup->Alpha()};
    if (graphic) {
        glm::vec4 c = graphic->Colour();
        return plat::Color{c.x, c.y, c.z, c.w};
    }
    if (sr) return sr->color;
    return plat::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

void ColorTrackComponent::ApplyValue(plat::Color blendedValue) {
    if (graphic)
        graphic->SetColour({blendedValue.r, blendedValue.g, blendedValue.b, blendedValue.a});
    else if (canvasGroup)
        canvasGroup->SetAlpha(blendedValue.a);
    else if (sr)
        sr->color = blendedValue;
}

ColorTrackComponent* ColorMixerBehaviour::Find(plat::GameObject& gameObject) {
    // The component found is kept between calls and looked up again once its reference has gone
    // empty.
    if (component && component->ActualComponent()) return component.get();
    auto made = std::make_unique<ColorTrackComponent>(gameObject, componentMode);
    // A failed lookup is not remembered, so a component added later is found on a following call.
    if (!made->ActualComponent()) return nullptr;
    component = std::move(made);
    return component.get();
}

void ColorMixerBehaviour::MixAt(plat::Object* bound, float time, std::span<const plat::ActiveClip>) {
    auto* gameObject = dynamic_cast<plat::GameObject*>(bound);
    ColorTrackComponent* found = gameObject ? Find(*gameObject) : nullptr;
    if (!found) return;
    // Reached only with a component found, so the start value is never taken from a missing
    // target.
    if (firstFrame) {
        startValue = found->GetStartValue();
        firstFrame = false;
    }
    plat::Color working = startValue;
    const double trackTime = time;
    for (const ColorBehaviour& input : inputs) {
        if (!input.HasStarted(trackTime)) continue;
        const plat::Color& to = input.color;
        if (input.HasEnded(trackTime)) {
            // With onlyAlpha the colour channels reached so far are kept for the inputs that
            // follow.
            working = input.onlyAlpha ? plat::Color{working.r, working.g, working.b, to.a} : to;
            continue;
        }
        const auto ratio = static_cast<float>(input.NormalizedTime(trackTime - input.ClipTime->StartTime()));
        working.a = util::TweenLibEasings::Tween(working.a, to.a, ratio, input.easing);
        if (!input.onlyAlpha) {
            working.r = util::TweenLibEasings::Tween(working.r, to.r, ratio, input.easing);
            working.g = util::TweenLibEasings::Tween(working.g, to.g, ratio, input.easing);
            working.b = util::TweenLibEasings::Tween(working.b, to.b, ratio, input.easing);
        }
    }
    // Applied even when no input has started, which puts the start value back, for instance after
    // the time has moved to before the first clip.
    found->ApplyValue(working);
}

plat::TimelineTrack ColorTrack::CreateTrack() const {
    plat::TimelineTrack track;
    track.name = name;
    auto mixer = std::make_shared<ColorMixerBehaviour>();
    mixer->componentMode = componentMode;
    for (const auto& clip : clips) {
        // Skips an empty entry for both lists, so that clips and mixer inputs stay in step by
        // index.
        if (!clip) continue;
        track.clips.push_back(clip->timelineClip);
        mixer->inputs.push_back(clip->CreateBehaviour());
    }
    track.mixer = std::move(mixer);
    return track;
}

}  // namespace kestrel::playables::color
