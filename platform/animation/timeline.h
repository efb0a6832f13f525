// Timelines: tracks of clips laid out in time, each track bound at run time to the object it drives.
//
// A clip holds a playable, which turns its local time and weight into effect on the track's target. A track's mixer
// gets every clip active at the current time with its weight; the default mixer hands each to its playable, and a
// custom mixer can blend them its own way. The director plays a timeline on its object, held, looped or stopped at
// the end.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/core/callback.h"
#include "platform/scene/component.h"

namespace plat {

class Playable {
  public:
    virtual ~Playable() = default;
    // Applies the clip at its local time (seconds from its start, scaled by its speed) with a weight in 0..1.
    virtual void Process(Object* target, float localTime, float weight) = 0;
};

struct TimelineClip {
    float start = 0.0f;
    float duration = 1.0f;
    float clipIn = 0.0f;  // local time at the clip's start
    float speed = 1.0f;
    float easeIn = 0.0f;  // seconds of weight rising from 0
    float easeOut = 0.0f;
    std::shared_ptr<Playable> playable;

    float End() const { return start + duration; }
    // The weight at a timeline time inside the clip.
    float WeightAt(float time) const;
};

struct ActiveClip {
    const TimelineClip* clip = nullptr;
    float localTime = 0.0f;
    float weight = 1.0f;
};

class TrackMixer {
  public:
    virtual ~TrackMixer() = default;
    // Called once per evaluation with the clips active now (possibly none).
    virtual void Mix(Object* target, std::span<const ActiveClip> clips);
    // The same with the timeline time, for mixers that also weigh clips already over; calls Mix by default.
    virtual void MixAt(Object* target, float time, std::span<const ActiveClip> clips) { Mix(target, clips); }
};

struct TimelineTrack {
    std::string name;  // what bindings are keyed by
    std::vector<TimelineClip> clips;
    std::shared_ptr<TrackMixer> mixer;  // the default mixer when empty
    bool muted = false;
};

class Timeline {
  public:
    std::vector<TimelineTrack> tracks;

    // The set duration, else the end of the last clip.
    float Duration() const;
    void SetDuration(float seconds) { duration_ = seconds; }
    // Applies every track at time to the targets bound by track name.
    void Evaluate(float time, const std::map<std::string, Ref<Object>, std::less<>>& bindings) const;

  private:
    float duration_ = -1.0f;
};

// Plays an animation clip on a bound scene object (or the object a component sits on).
class AnimationPlayable : public Playable {
  public:
    explicit AnimationPlayable(std::shared_ptr<const AnimationClip> clip) : clip_(std::move(clip)) {}
    void Process(Object* target, float localTime, float weight) override;

  private:
    std::shared_ptr<const AnimationClip> clip_;
};

enum class TimelineWrap { Hold, Loop, None };

class TimelineDirector : public Component {
  public:
    std::shared_ptr<const Timeline> timeline;
    TimelineWrap wrap = TimelineWrap::None;
    bool playOnAwake = false;
    bool useUnscaledTime = false;

    // Binds a track, by name, to the object it drives; a later call rebinds it.
    void SetBinding(std::string_view track, const Ref<Object>& target);
    Ref<Object> Binding(std::string_view track) const;
    void ClearBindings() { bindings_.clear(); }

    void Play();
    void Pause() { playing_ = false; }
    void Resume() { playing_ = true; }
    // Stops and goes back to time 0 without applying it.
    void Stop();
    bool IsPlaying() const { return playing_; }
    float Time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds; }
    // Applies the timeline at the current time.
    void Evaluate();

    // Raised when a timeline without wrap reaches its end, or Stop is called while it plays.
    Event<> stopped;

    // Advances by seconds; Update calls it with the frame's time.
    void Step(float seconds);

  protected:
    void Awake() override;
    void Update() override;

  private:
    std::map<std::string, Ref<Object>, std::less<>> bindings_;
    float time_ = 0.0f;
    bool playing_ = false;
};

}  // namespace plat
