/*
 * Turns a moving clock into calls on playables. The director's Step advances and wraps its time,
 * then Timeline::Evaluate collects the clips active on each unmuted track and hands them to the
 * track's mixer with the bound target. The default mixer passes each clip on to its playable, and
 * AnimationPlayable samples an animation onto a game object.
 */
#include "platform/animation/timeline.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace plat {

// The smaller of the two ramps wins where they overlap. With start 2, duration 4, easeIn 1 and
// easeOut 2, time 2.5 gives 0.5 and time 5 gives (6 - 5) / 2 = 0.5. An ease of zero is skipped,
// which also avoids dividing by it.
float TimelineClip::WeightAt(float time) const {
    float weight = 1.0f;
    if (easeIn > 0.0f) weight = std::min(weight, (time - start) / easeIn);
    if (easeOut > 0.0f) weight = std::min(weight, (End() - time) / easeOut);
    return std::clamp(weight, 0.0f, 1.0f);
}

void TrackMixer::Mix(Object* target, std::span<const ActiveClip> clips) {
    for (const ActiveClip& active : clips)
        if (active.clip->playable) active.clip->playable->Process(target, active.localTime, active.weight);
}

float Timeline::Duration() const {
    // Negative means unset, so a duration set to 0 is still honoured.
    if (duration_ >= 0.0f) return duration_;
    float end = 0.0f;
    for (const TimelineTrack& track : tracks)
        for (const TimelineClip& clip : track.clips) end = std::max(end, clip.End());
    return end;
}

void Timeline::Evaluate(float time, const std::map<std::string, Ref<Object>, std::less<>>& bindings) const {
    static TrackMixer defaultMixer;
    std::vector<ActiveClip> active;
    for (const TimelineTrack& track : tracks) {
        if (track.muted) continue;
        auto bound = bindings.find(track.name);
        // An unbound track still reaches its mixer, with a null target, so mixers and playables
        // must cope with null.
        Object* target = bound != bindings.end() && bound->second ? bound->second.Get() : nullptr;
        active.clear();
        for (const TimelineClip& clip : track.clips) {
            // A clip ending exactly now still shows its last frame.
            if (time < clip.start || time > clip.End()) continue;
            // With start 2, clipIn 0.5 and speed 2, time 3 gives local time 0.5 + 1 * 2 = 2.5. The
            // entry points into the track's clips, so mixers must not keep it past the call.
            active.push_back({&clip, clip.clipIn + (time - clip.start) * clip.speed, clip.WeightAt(time)});
        }
        (track.mixer ? *track.mixer : defaultMixer).MixAt(target, time, active);
    }
}

void AnimationPlayable::Process(Object* target, float localTime, float weight) {
    if (!target || !clip_ || weight <= 0.0f) return;
    GameObject* object = dynamic_cast<GameObject*>(target);
    if (!object)
        if (auto* component = dynamic_cast<Component*>(target)) object = &component->GameObject();
    if (!object) return;
    const float length = clip_->Length();
    // A looping clip of length 2 at local time 5 samples at 1; other clips hold their last frame.
    // The length check keeps fmod from a zero divisor, which would give NaN.
    const float time = clip_->loop && length > 0.0f ? std::fmod(localTime, length) : std::min(localTime, length);
    clip_->Sample(*object, time);
}

void TimelineDirector::SetBinding(std::string_view track, const Ref<Object>& target) {
    bindings_.insert_or_assign(std::string(track), target);
}

Ref<Object> TimelineDirector::Binding(std::string_view track) const {
    auto found = bindings_.find(track);
    return found == bindings_.end() ? Ref<Object>() : found->second;
}

void TimelineDirector::Awake() {
    if (playOnAwake) Play();
}

void TimelineDirector::Play() {
    // Time is left as it is, so playing begins from wherever SetTime or a pause left it, and that
    // moment is applied at once.
    playing_ = true;
    Evaluate();
}

void TimelineDirector::Stop() {
    const bool was = playing_;
    playing_ = false;
    time_ = 0.0f;
    // Raised last, when the state is already reset, so a handler may call Play again. Stopping a
    // paused director raises nothing.
    if (was) stopped.Dispatch();
}

void TimelineDirector::Evaluate() {
    if (timeline) timeline->Evaluate(time_, bindings_);
}

void TimelineDirector::Step(float seconds) {
    if (!playing_ || !timeline) return;
    const float duration = timeline->Duration();
    time_ += seconds;
    if (time_ >= duration) {
        switch (wrap) {
            case TimelineWrap::Loop:
                // The overshoot is carried into the next round: 10.5 in a timeline of 10 continues
                // at 0.5.
                time_ = duration > 0.0f ? std::fmod(time_, duration) : 0.0f;
                break;
            case TimelineWrap::Hold:
                // The director stays playing here, so the end is applied again on every step and
                // stopped is not raised.
                time_ = duration;
                break;
            case TimelineWrap::None:
                time_ = duration;
                Evaluate();  // the last frame shows before the end
                playing_ = false;
                time_ = 0.0f;
                stopped.Dispatch();
                // Falling through to the Evaluate below would apply time 0 over the last frame.
                return;
        }
    }
    Evaluate();
}

void TimelineDirector::Update() {
    const plat::Time& time = Engine::Current().Time();
    Step(useUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
}

}  // namespace plat
