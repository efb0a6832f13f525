// Timeline tracks whose clips tween one transform property, or the colour of a graphic, canvas group or sprite,
// with the tweening library's easings. Each track builds one mixer that walks all its clips in order, the ended
// ones too, and writes one blended value to the bound object.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "framework/engine/overriding.h"
#include "framework/util/easing.h"
#include "platform/animation/timeline.h"
#include "platform/core/color.h"

namespace plat {
class CanvasGroup;
class GameObject;
class Graphic;
class SpriteRenderer;
class Transform;
}  // namespace plat

namespace kestrel::playables {

using util::EaseType;

class IClipTime {
  public:
    virtual ~IClipTime() = default;
    virtual double StartTime() const = 0;
    virtual double Duration() const = 0;
    virtual double EndTime() const = 0;
};

// What every clip behaviour answers about its place in track time.
struct ClipBehaviour {
    const IClipTime* ClipTime = nullptr;

    bool HasStarted(double trackTime) const { return trackTime >= ClipTime->StartTime(); }
    bool HasEnded(double trackTime) const { return trackTime >= ClipTime->EndTime(); }
    double NormalizedTime(double clipTime) const { return clipTime / ClipTime->Duration(); }
};

struct TweenBehaviour : ClipBehaviour {
    engine::OverridingFloat x;
    engine::OverridingFloat y;
    engine::OverridingFloat z;
    EaseType easing = EaseType::linear;
    // The value is an offset (a factor, for scale) on top of what came before.
    bool relative = false;
};

// A clip asset: its timeline clip gives the times.
class ClipAsset : public IClipTime {
  public:
    plat::TimelineClip timelineClip;

    double StartTime() const override { return timelineClip.start; }
    double Duration() const override { return timelineClip.duration; }
    double EndTime() const override { return timelineClip.End(); }
};

class TweenClip : public ClipAsset {
  public:
    TweenBehaviour template_;

    // The clip's behaviour in a built track.
    TweenBehaviour CreateBehaviour() const {
        TweenBehaviour behaviour = template_;
        behaviour.ClipTime = this;
        return behaviour;
    }
};

class TweenMixerBehaviour : public plat::TrackMixer {
  public:
    glm::vec3 startValue{0.0f};
    bool firstFrame = true;
    plat::Ref<plat::Transform> target;
    std::vector<TweenBehaviour> inputs;

    void MixAt(plat::Object* bound, float time, std::span<const plat::ActiveClip> clips) override;

    virtual glm::vec3 GetCurrentValue(plat::Transform& transform) = 0;
    virtual void SetValue(plat::Transform& transform, glm::vec3 blendedValue) = 0;
    virtual float DefaultValue() { return 0.0f; }
    virtual float Accumulate(float a, float b) { return a + b; }
    virtual float Tween(float from, float to, float ratioPassed, EaseType tweenType) {
        return util::TweenLibEasings::Tween(from, to, ratioPassed, tweenType);
    }
};

class TweenPositionMixerBehaviour : public TweenMixerBehaviour {
  public:
    glm::vec3 GetCurrentValue(plat::Transform& transform) override;
    void SetValue(plat::Transform& transform, glm::vec3 blendedValue) override;
};

// x and y of a rectangle's anchored position; z reads 0 and is not written.
class TweenAnchoredPositionMixerBehaviour : public TweenMixerBehaviour {
  public:
    glm::vec3 GetCurrentValue(plat::Transform& transform) override;
    void SetValue(plat::Transform& transform, glm::vec3 blendedValue) override;
};

class TweenRotationMixerBehaviour : public TweenMixerBehaviour {
  public:
    glm::vec3 GetCurrentValue(plat::Transform& transform) override;
    void SetValue(plat::Transform& transform, glm::vec3 blendedValue) override;
    // Eases to whichever of to and to -+ 360 lies nearest.
    float Tween(float from, float to, float ratioPassed, EaseType tweenType) override;
};

class TweenScaleMixerBehaviour : public TweenMixerBehaviour {
  public:
    glm::vec3 GetCurrentValue(plat::Transform& transform) override;
    void SetValue(plat::Transform& transform, glm::vec3 blendedValue) override;
    float DefaultValue() override { return 1.0f; }
    float Accumulate(float a, float b) override { return a * b; }
};

// A track of tween clips bound, by name, to a transform.
template <class M>
class TweenTrack {
  public:
    std::string name;
    std::vector<std::shared_ptr<TweenClip>> clips;

    // Gives every clip its timeline clip, then makes the mixer with one input per clip.
    plat::TimelineTrack CreateTrack() const {
        plat::TimelineTrack track;
        track.name = name;
        auto mixer = std::make_shared<M>();
        for (const auto& clip : clips) {
            if (!clip) continue;
            track.clips.push_back(clip->timelineClip);
            mixer->inputs.push_back(clip->CreateBehaviour());
        }
        track.mixer = std::move(mixer);
        return track;
    }
};

using TweenPositionTrack = TweenTrack<TweenPositionMixerBehaviour>;
using TweenAnchoredPositionTrack = TweenTrack<TweenAnchoredPositionMixerBehaviour>;
using TweenRotationTrack = TweenTrack<TweenRotationMixerBehaviour>;
using TweenScaleTrack = TweenTrack<TweenScaleMixerBehaviour>;

}  // namespace kestrel::playables

namespace kestrel::playables::color {

// The graphic, canvas group or sprite renderer a colour track drives.
class ColorTrackComponent {
  public:
    enum class Mode { Automatic = 0, Graphic = 1, CanvasGroup = 2, SpriteRenderer = 3 };

    ColorTrackComponent(plat::GameObject& gameObject, Mode mode);
    // Automatic takes a graphic, else a canvas group, else a sprite renderer.
    static plat::Object* GetControllerComponent(plat::GameObject& gameObject, Mode mode);

    plat::Object* ActualComponent() const;
    // Opaque white when there is none; a canvas group gives white with its alpha.
    plat::Color GetStartValue() const;
    // A canvas group takes only the alpha.
    void ApplyValue(plat::Color blendedValue);

    plat::Ref<plat::CanvasGroup> canvasGroup;
    plat::Ref<plat::Graphic> graphic;
    plat::Ref<plat::SpriteRenderer> sr;
};

struct ColorBehaviour : ClipBehaviour {
    plat::Color color;
    bool onlyAlpha = false;
    EaseType easing = EaseType::linear;
};

class ColorClip : public ClipAsset {
  public:
    ColorBehaviour template_;

    ColorBehaviour CreateBehaviour() const {
        ColorBehaviour behaviour = template_;
        behaviour.ClipTime = this;
        return behaviour;
    }
};

class ColorMixerBehaviour : public plat::TrackMixer {
  public:
    ColorTrackComponent::Mode componentMode = ColorTrackComponent::Mode::Automatic;
    std::unique_ptr<ColorTrackComponent> component;
    plat::Color startValue;
    bool firstFrame = true;
    std::vector<ColorBehaviour> inputs;

    void MixAt(plat::Object* bound, float time, std::span<const plat::ActiveClip> clips) override;

  private:
    ColorTrackComponent* Find(plat::GameObject& gameObject);
};

// A track of colour clips bound, by name, to a scene object.
class ColorTrack {
  public:
    std::string name;
    ColorTrackComponent::Mode componentMode = ColorTrackComponent::Mode::Automatic;
    std::vector<std::shared_ptr<ColorClip>> clips;

    plat::TimelineTrack CreateTrack() const;
};

}  // namespace kestrel::playables::color
