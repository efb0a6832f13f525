/*
 * Mixes playing sources into a block of stereo samples, or moves them on unheard, with both paths
 * sharing the same stepping code. Mix() serves the device callback and Render(), and Skip() serves
 * Advance(); each moves running snapshot ramps, resolves group gains and pitches, runs MixSource()
 * on the sources that are not stopped, and then moves the sample clock. The public methods mostly
 * take the state's mutex, look up a handle or group, and change fields that the next block picks
 * up. Handles carry a slot and a generation, so a stale one finds nothing. The mutex is not
 * recursive, so a method that holds it must not call another that locks it.
 */
#include "platform/audio/mixer.h"

#include <cmath>
#include <mutex>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/limiter.h"
#include "platform/core/log.h"

namespace plat {

// Twenty decibels are a factor of ten in amplitude: -20 gives 0.1 and 20 gives 10. At the silence
// threshold the result is a true zero, not the 0.0001 that the formula would give.
float DecibelsToGain(float decibels) {
    if (decibels <= kSilentDecibels) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

// Zero and negative gains are caught first because they have no usable logarithm. Very small gains
// are raised to the floor: 0.00001 would be -100 and returns -80.
float GainToDecibels(float gain) {
    if (gain <= 0.0f) return kSilentDecibels;
    return std::max(20.0f * std::log10(gain), kSilentDecibels);
}

namespace {

// Counted in frames, not samples: a stereo window holds twice as many floats. At 48000 frames a
// second it covers about 85 ms.
constexpr int kStreamWindow = 4096;

// A group's id is its index in State::groups. Groups are only ever appended, so an id stays valid
// for the mixer's life.
struct MixGroup {
    std::string name;
    GroupId parent = -1;
    float volume = 0.0f;  // decibels
    // The volume given to AddGroup(), kept apart from the current one so that ClearFloat() can go
    // back to it.
    float authoredVolume = 0.0f;
    float pitch = 1.0f;
};

// Play goes through Waiting too, even for an immediate start. The block in which the start time
// falls switches the source to Playing.
enum class Mode { Stopped, Waiting, Playing };

// Values are kept by parameter name and matched to groups only when a transition starts, so a
// snapshot may be added before its groups are.
struct Snapshot {
    std::string name;
    std::vector<std::pair<std::string, float>> values;
};

// One parameter on its way to a snapshot's value.
struct Ramp {
    GroupId group = 0;
    bool volume = true;
    // Decibels for a volume, a plain factor for a pitch. The start value is taken when the
    // transition begins.
    float from = 0.0f;
    float to = 0.0f;
};

struct Source {
    // Survives reuse of the slot and goes up on each destruction, which is how an old handle is
    // told from the slot's new owner.
    std::uint32_t generation = 1;
    bool alive = false;
    AudioClipPtr clip;
    std::unique_ptr<OggReader> reader;  // streamed clips only
    std::vector<float> window;          // decoded frames of a streamed clip around the position
    // The window covers clip frames from windowStart up to, but not including, windowStart +
    // windowFrames. A windowFrames of 0 makes the next read seek.
    std::int64_t windowStart = 0;
    int windowFrames = 0;
    GroupId group = Mixer::kMaster;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    Mode mode = Mode::Stopped;
    // A value of the sample clock, looked at only while the mode is Waiting.
    std::int64_t startAt = 0;
    // In frames of the clip, with a fraction, since the step per output frame is seldom whole.
    // Between blocks it stays at 0 or above and below the clip's length.
    double position = 0.0;
    float fadeTarget = 0.0f;
    // Output frames still to go in the fade; 0 means no fade is running.
    std::int64_t fadeLeft = 0;
    bool stopAfterFade = false;
    float appliedGain = -1.0f;  // the group gain at the end of the last block; negative before the first
};

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

// Lives on the heap behind Mixer's pointer, so the address that the device callback captures stays
// the same until destruction.
struct Mixer::State {
    explicit State(const MixerSettings& settings) : settings(settings), limiter(settings.sampleRate) {}

    // Holds the rate that was asked for. The sampleRate below is the one in force, which the
    // device may have changed.
    MixerSettings settings;
    int sampleRate = 48000;
    // Held for a whole block by Mix() and Skip(), so a change made through the public methods
    // falls between two blocks and not inside one.
    mutable std::mutex mutex;
    std::vector<MixGroup> groups;
    std::vector<Source> sources;
    // Zero-based indexes into sources, whereas handles hold the index plus one.
    std::vector<std::uint32_t> freeSlots;
    int live = 0;
    std::int64_t clock = 0;
    // The part of a frame that Advance() could not use yet, between 0 and 1.
    double carry = 0.0;
    Limiter limiter;
    // Rebuilt by ResolveGroups() in each block before the sources run, and indexed by group id.
    std::vector<float> groupGain;
    std::vector<float> groupPitch;
    std::unique_ptr<AudioDevice> device;
    std::vector<Snapshot> snapshots;
    std::vector<Ramp> ramps;
    std::int64_t rampFrames = 0;
    std::int64_t rampDone = 0;

    // The low 32 bits are the slot plus one and the high 32 bits the generation. Handle
    // 0x100000001 is slot 0 in generation 1; once that source is destroyed the slot is at
    // generation 2, and the old handle gives null. Call with the mutex held, and do not keep the
    // pointer past it, because CreateSource() may move the vector.
    Source* Find(SourceId id) {
        std::uint32_t index = static_cast<std::uint32_t>(id & 0xffffffffu);
        std::uint32_t generation = static_cast<std::uint32_t>(id >> 32);
        if (index == 0 || index > sources.size()) return nullptr;
        Source& source = sources[index - 1];
        return source.alive && source.generation == generation ? &source : nullptr;
    }
    const Source* Find(SourceId id) const { return const_cast<State*>(this)->Find(id); }

    bool ValidGroup(GroupId group) const { return group >= 0 && group < static_cast<GroupId>(groups.size()); }

    // Gain and pitch of every group, through its parents up to the master.
    void ResolveGroups() {
        groupGain.resize(groups.size());
        groupPitch.resize(groups.size());
        for (std::size_t i = 0; i < groups.size(); ++i) {
            float gain = 1.0f;
            float pitch = 1.0f;
            GroupId at = static_cast<GroupId>(i);
            // Ends because AddGroup() accepts only a parent that exists already, so each step goes
            // to a lower index until the master's -1. A group at -20 dB under a master at -20 dB
            // gets 0.1 * 0.1 = 0.01. One silent ancestor makes the whole branch silent.
            while (at >= 0) {
                const MixGroup& group = groups[static_cast<std::size_t>(at)];
                gain *= DecibelsToGain(group.volume);
                pitch *= group.pitch;
                at = group.parent;
            }
            groupGain[i] = gain;
            groupPitch[i] = pitch;
        }
    }

    // Rewinds and drops a fade, but leaves the clip, loop flag, pitch and volume alone; a volume
    // caught in mid-fade stays where it was. The negative applied gain lets the next start begin
    // at the group's gain without a ramp.
    static void StopSource(Source& source) {
        source.mode = Mode::Stopped;
        source.position = 0.0;
        source.fadeLeft = 0;
        source.appliedGain = -1.0f;
    }

    // One frame of a streamed clip, decoding the next window when the position leaves the current one.
    void StreamFrame(Source& source, std::int64_t frame, float* out) {
        int channels = source.clip->Channels();
        if (frame < source.windowStart || frame >= source.windowStart + source.windowFrames) {
            source.window.resize(static_cast<std::size_t>(kStreamWindow) * static_cast<std::size_t>(channels));
            // With a full first window of frames 0 to 4095, asking for frame 4096 moves frame 4095
            // to slot 0, reads up to 4095 more behind it and sets windowStart to 4095, so the
            // wanted frame is in slot 1.
            if (source.windowFrames > 0 && frame == source.windowStart + source.windowFrames) {
                // Sequential: keep the last frame so that interpolation across the seam needs no seek.
                std::copy_n(source.window.begin() + static_cast<std::ptrdiff_t>(source.windowFrames - 1) * channels,
                            channels, source.window.begin());
                int got = source.reader->Read(source.window.data() + channels, kStreamWindow - 1);
                source.windowStart = frame - 1;
                source.windowFrames = 1 + got;
            } else {
                // After a jump, a loop back to the start, a new clip or an unheard stretch, the
                // reader is not where it is needed, so it must seek before reading.
                source.reader->Seek(frame);
                source.windowStart = frame;
                source.windowFrames = source.reader->Read(source.window.data(), kStreamWindow);
            }
        }
        std::int64_t at = frame - source.windowStart;
        for (int channel = 0; channel < channels; ++channel) {
            // If the reader returned fewer frames than the clip's length promised, the wanted
            // frame may lie outside the window; it is then silent instead of read from old data.
            out[channel] = at >= 0 && at < source.windowFrames
                               ? source.window[static_cast<std::size_t>(at * channels + channel)]
                               : 0.0f;
        }
    }

    // Expects a frame from 0 up to the clip's last one. MixSource() ensures this by wrapping or
    // stopping as soon as the position leaves the clip.
    void ReadFrame(Source& source, std::int64_t frame, float* out) {
        if (source.reader) {
            StreamFrame(source, frame, out);
            return;
        }
        int channels = source.clip->Channels();
        std::span<const float> samples = source.clip->Samples();
        for (int channel = 0; channel < channels; ++channel) {
            out[channel] = samples[static_cast<std::size_t>(frame * channels + channel)];
        }
    }

    // Without `out` nothing is heard: the source moves on, fades, loops and ends as it would, but no sample is read, so
    // a stream decodes nothing (it seeks to where it is when it is heard again).
    void MixSource(Source& source, float* out, int frames) {
        int begin = 0;
        if (source.mode == Mode::Waiting) {
            // The start lies in a later block, so the source stays in Waiting. With the clock at
            // 10240 and a block of 1024 frames, a start at 10740 gives begin 500, while a start
            // before 10240 gives 0.
            if (source.startAt >= clock + frames) return;
            begin = static_cast<int>(std::max<std::int64_t>(0, source.startAt - clock));
            source.mode = Mode::Playing;
        }
        const AudioClip* clip = source.clip.get();
        // Nothing to play, or a stream whose reader could not be opened by SetClip(). Stopping
        // here keeps IsPlaying() from staying true forever.
        if (!clip || clip->SampleCount() == 0 || (clip->IsStreamed() && !source.reader)) {
            StopSource(source);
            return;
        }
        double total = static_cast<double>(clip->SampleCount());
        // Clip frames per output frame: a 44100 Hz clip on a 48000 Hz output at pitch 1 steps by
        // 0.91875. The signs of source and group pitch multiply, so two negative ones play
        // forwards.
        double step = static_cast<double>(clip->SampleRate()) / sampleRate *
                      static_cast<double>(source.pitch * groupPitch[static_cast<std::size_t>(source.group)]);
        // Streams decode forwards only.
        if (source.reader) step = std::fabs(step);
        // Starting backwards from 0 would leave the clip after one frame, so the position goes to
        // the largest value below the end. With 1000 frames that lies in frame 999.
        if (step < 0.0 && source.position <= 0.0) source.position = std::nextafter(total, 0.0);
        // A group volume that changed since the last block is ramped across this one, so that it does not click.
        float gain = groupGain[static_cast<std::size_t>(source.group)];
        // On the first block after a start there is no earlier gain to ramp from, so the gain is
        // constant across it.
        float startGain = source.appliedGain < 0.0f ? gain : source.appliedGain;
        float gainStep = (gain - startGain) / static_cast<float>(frames - begin);
        source.appliedGain = gain;
        bool stereo = clip->Channels() == 2;
        std::int64_t last = clip->SampleCount() - 1;
        for (int i = begin; i < frames; ++i) {
            // Unheard and no longer fading, the rest of the block moves the position in one step: a long jump of the
            // clock costs a step a block, not one a sample.
            if (!out && source.fadeLeft == 0) {
                // The same arithmetic as the per-frame path below, for all the frames left. At 900
                // of 1000 with step 1 and 600 frames to go, the position reaches 1500, and a
                // looping source ends up at 500.
                source.position += step * static_cast<double>(frames - i);
                if (source.position >= total || source.position < 0.0) {
                    if (!source.loop) {
                        StopSource(source);
                        return;
                    }
                    source.position = std::fmod(source.position, total);
                    if (source.position < 0.0) source.position += total;
                }
                return;
            }
            bool endOfFade = false;
            if (source.fadeLeft > 0) {
                // Dividing the remaining distance by the remaining frames gives a straight line:
                // from 1 to 0 in 4 frames the volume goes 0.75, 0.5, 0.25, 0. The last frame is
                // then set to the exact target, so rounding does not linger.
                source.volume += (source.fadeTarget - source.volume) / static_cast<float>(source.fadeLeft);
                if (--source.fadeLeft == 0) {
                    source.volume = source.fadeTarget;
                    endOfFade = source.stopAfterFade;
                }
            }
            auto frame = static_cast<std::int64_t>(source.position);
            double fraction = source.position - static_cast<double>(frame);
            // The frame to interpolate towards. Past the last one, a loop blends into its first
            // frame and a single pass holds the last frame.
            std::int64_t next = frame < last ? frame + 1 : (source.loop ? 0 : frame);
            if (out) {
                float a[2] = {0.0f, 0.0f};
                float b[2] = {0.0f, 0.0f};
                ReadFrame(source, frame, a);
                // On a whole position the second frame has no weight, so the read, which for a
                // stream might decode a window, is spared.
                if (fraction > 0.0) ReadFrame(source, next, b);
                auto mixFraction = static_cast<float>(fraction);
                float left = a[0] + (b[0] - a[0]) * mixFraction;
                float right = stereo ? a[1] + (b[1] - a[1]) * mixFraction : left;
                // The + 1 makes the ramp reach the new gain exactly on the block's last frame,
                // where the next block takes over. From 1 to 0.5 over 4 frames it gives 0.875,
                // 0.75, 0.625, 0.5.
                float level = source.volume * (startGain + gainStep * static_cast<float>(i - begin + 1));
                float* sample = out + static_cast<std::ptrdiff_t>(2) * i;
                sample[0] += left * level;
                sample[1] += right * level;
            }
            // Checked after mixing, so the frame that reaches the fade's target is still part of
            // the output.
            if (endOfFade) {
                StopSource(source);
                return;
            }
            source.position += step;
            if (source.position >= total || source.position < 0.0) {
                if (!source.loop) {
                    StopSource(source);
                    return;
                }
                // Keeps the overshoot, so that loops do not drift: 1000.5 of 1000 goes on at 0.5.
                // The remainder keeps its sign when running backwards, so -0.5 needs the length
                // added and becomes 999.5.
                source.position = std::fmod(source.position, total);
                if (source.position < 0.0) source.position += total;
            }
        }
    }

    float& Parameter(const Ramp& ramp) {
        MixGroup& group = groups[static_cast<std::size_t>(ramp.group)];
        return ramp.volume ? group.volume : group.pitch;
    }

    // Snapshot transitions move once a block; the per-block gain ramp smooths the steps.
    void AdvanceRamps(int frames) {
        if (ramps.empty()) return;
        // The end is capped so that progress stops at 1 however long the block is. A ramp of 48000
        // frames is about 2 percent done after a block of 1024. TransitionToSnapshot() keeps
        // rampFrames at 1 or more, so the division holds.
        rampDone = std::min(rampDone + frames, rampFrames);
        float progress = static_cast<float>(rampDone) / static_cast<float>(rampFrames);
        for (const Ramp& ramp : ramps) Parameter(ramp) = ramp.from + (ramp.to - ramp.from) * progress;
        if (rampDone == rampFrames) ramps.clear();
    }

    void StopRamp(GroupId group, bool volume) {
        std::erase_if(ramps, [&](const Ramp& ramp) { return ramp.group == group && ramp.volume == volume; });
    }

    // Sources add to the buffer, so it is cleared first, and the limiter runs last because it has
    // to see their sum. The clock moves only at the end, since MixSource() takes it as the time of
    // the block's first frame.
    void Mix(std::span<float> out) {
        std::lock_guard lock(mutex);
        std::fill(out.begin(), out.end(), 0.0f);
        int frames = static_cast<int>(out.size() / 2);
        AdvanceRamps(frames);
        ResolveGroups();
        for (Source& source : sources) {
            if (source.alive && source.mode != Mode::Stopped) MixSource(source, out.data(), frames);
        }
        limiter.Process(out);
        clock += frames;
    }

    // Whether a skip may take any length at once: no group ramps, and no source fading. Only those step as a device's
    // blocks would.
    bool Steady() {
        std::lock_guard lock(mutex);
        if (!ramps.empty()) return false;
        for (const Source& source : sources)
            if (source.alive && source.mode != Mode::Stopped && source.fadeLeft > 0) return false;
        return true;
    }

    // The clock and every source move on by `frames` with nothing heard: no sample is read or mixed.
    void Skip(int frames) {
        std::lock_guard lock(mutex);
        AdvanceRamps(frames);
        ResolveGroups();
        for (Source& source : sources) {
            if (source.alive && source.mode != Mode::Stopped) MixSource(source, nullptr, frames);
        }
        clock += frames;
    }
};

Mixer::Mixer(MixerSettings settings) : state_(std::make_unique<State>(settings)) {
    state_->sampleRate = settings.sampleRate;
    // Pushed directly because AddGroup() insists on an existing parent, and the root has none.
    // This must come first so that its index equals kMaster.
    state_->groups.push_back(MixGroup{"Master", -1});
    AddGroup("Music");
    AddGroup("Sfx");
    if (!settings.mute) {
        state_->device = AudioDevice::Open(settings.sampleRate, settings.bufferFrames,
                                           [state = state_.get()](std::span<float> out) { state->Mix(out); });
    }
    if (state_->device) {
        // The device's actual rate replaces the requested one. Steps, fades and the limiter depend
        // on it, so it is settled before the device starts.
        state_->sampleRate = state_->device->SampleRate();
        state_->limiter = Limiter(state_->sampleRate);
        state_->device->Start();
    }
}

// The device goes first, so that its thread never sees a half-destroyed mixer.
Mixer::~Mixer() {
    state_->device.reset();
}

bool Mixer::HasDevice() const {
    return state_->device != nullptr;
}
int Mixer::SampleRate() const {
    return state_->sampleRate;
}

GroupId Mixer::AddGroup(std::string name, GroupId parent, float volumeDecibels) {
    std::lock_guard lock(state_->mutex);
    if (!state_->ValidGroup(parent)) throw std::invalid_argument(fmt::format("mixer group {}: no parent", name));
    // Names must be unique because parameters are addressed by group name; a second group of the
    // same name could never be reached that way.
    for (const MixGroup& group : state_->groups) {
        if (group.name == name) throw std::invalid_argument(fmt::format("mixer group {} exists already", name));
    }
    state_->groups.push_back(MixGroup{std::move(name), parent, volumeDecibels, volumeDecibels, 1.0f});
    return static_cast<GroupId>(state_->groups.size() - 1);
}

GroupId Mixer::FindGroup(std::string_view name) const {
    std::lock_guard lock(state_->mutex);
    for (std::size_t i = 0; i < state_->groups.size(); ++i) {
        if (state_->groups[i].name == name) return static_cast<GroupId>(i);
    }
    return -1;
}

std::string Mixer::GroupName(GroupId group) const {
    std::lock_guard lock(state_->mutex);
    return state_->ValidGroup(group) ? state_->groups[static_cast<std::size_t>(group)].name : std::string();
}

void Mixer::SetGroupVolume(GroupId group, float decibels) {
    std::lock_guard lock(state_->mutex);
    if (!state_->ValidGroup(group)) return;
    // A ramp left running would overwrite the new value at the next block. Ramps on other
    // parameters go on.
    state_->StopRamp(group, true);
    state_->groups[static_cast<std::size_t>(group)].volume = decibels;
}

float Mixer::GroupVolume(GroupId group) const {
    std::lock_guard lock(state_->mutex);
    return state_->ValidGroup(group) ? state_->groups[static_cast<std::size_t>(group)].volume : kSilentDecibels;
}

void Mixer::SetGroupPitch(GroupId group, float pitch) {
    std::lock_guard lock(state_->mutex);
    if (!state_->ValidGroup(group)) return;
    state_->StopRamp(group, false);
    state_->groups[static_cast<std::size_t>(group)].pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
}

float Mixer::GroupPitch(GroupId group) const {
    std::lock_guard lock(state_->mutex);
    return state_->ValidGroup(group) ? state_->groups[static_cast<std::size_t>(group)].pitch : 1.0f;
}

namespace {

// The group and whether the parameter is its volume (else its pitch), or null.
template <class Groups>
auto* ParameterGroup(Groups& groups, std::string_view parameter, bool& volume) {
    for (auto& group : groups) {
        // A matching prefix is not enough, and the search goes on if the rest is not a parameter:
        // with groups Music and MusicVolume, the name MusicVolumeVolume fails on the first and
        // finds the second. The volume flag is written only on a match.
        if (parameter.size() < group.name.size() || parameter.substr(0, group.name.size()) != group.name) continue;
        std::string_view rest = parameter.substr(group.name.size());
        if (rest == "Volume" || rest == "Pitch") {
            volume = rest == "Volume";
            return &group;
        }
    }
    return static_cast<decltype(&groups[0])>(nullptr);
}

}  // namespace

bool Mixer::SetFloat(std::string_view parameter, float value) {
    std::lock_guard lock(state_->mutex);
    bool volume = false;
    MixGroup* group = ParameterGroup(state_->groups, parameter, volume);
    if (!group) return false;
    // The group's offset from the start of the vector is its id.
    state_->StopRamp(static_cast<GroupId>(group - state_->groups.data()), volume);
    if (volume) {
        group->volume = value;
    } else {
        group->pitch = std::clamp(value, kMinPitch, kMaxPitch);
    }
    return true;
}

std::optional<float> Mixer::GetFloat(std::string_view parameter) const {
    std::lock_guard lock(state_->mutex);
    bool volume = false;
    const MixGroup* group = ParameterGroup(state_->groups, parameter, volume);
    if (!group) return std::nullopt;
    return volume ? group->volume : group->pitch;
}

bool Mixer::ClearFloat(std::string_view parameter) {
    std::lock_guard lock(state_->mutex);
    bool volume = false;
    MixGroup* group = ParameterGroup(state_->groups, parameter, volume);
    if (!group) return false;
    state_->StopRamp(static_cast<GroupId>(group - state_->groups.data()), volume);
    if (volume) {
        group->volume = group->authoredVolume;
    } else {
        group->pitch = 1.0f;
    }
    return true;
}

void Mixer::AddSnapshot(std::string name, std::vector<std::pair<std::string, float>> values) {
    std::lock_guard lock(state_->mutex);
    // Replaces a snapshot of the same name. A transition already running from the old one is
    // unaffected, as its ramps hold copies of the values.
    std::erase_if(state_->snapshots, [&](const Snapshot& snapshot) { return snapshot.name == name; });
    state_->snapshots.push_back(Snapshot{std::move(name), std::move(values)});
}

bool Mixer::HasSnapshot(std::string_view name) const {
    std::lock_guard lock(state_->mutex);
    return std::any_of(state_->snapshots.begin(), state_->snapshots.end(),
                       [&](const Snapshot& snapshot) { return snapshot.name == name; });
}

bool Mixer::TransitionToSnapshot(std::string_view name, float seconds) {
    std::lock_guard lock(state_->mutex);
    auto snapshot = std::find_if(state_->snapshots.begin(), state_->snapshots.end(),
                                 [&](const Snapshot& candidate) { return candidate.name == name; });
    if (snapshot == state_->snapshots.end()) return false;
    // Ends an earlier transition where it stands. Parameters that the new snapshot does not name
    // keep the value they had reached.
    state_->ramps.clear();
    for (const auto& [parameter, value] : snapshot->values) {
        bool volume = false;
        MixGroup* group = ParameterGroup(state_->groups, parameter, volume);
        if (!group) {
            Log(LogLevel::Warning, "Snapshot {} names the unknown mixer parameter {}", snapshot->name, parameter);
            continue;
        }
        float target = volume ? value : std::clamp(value, kMinPitch, kMaxPitch);
        state_->ramps.push_back(Ramp{static_cast<GroupId>(group - state_->groups.data()), volume,
                                     volume ? group->volume : group->pitch, target});
    }
    // Half a second at 48000 gives 24000 frames. The minimum of 1 prevents a division by zero and
    // lets the single step below finish a transition of no length.
    state_->rampFrames = std::max<std::int64_t>(1, std::llround(std::max(seconds, 0.0f) * state_->sampleRate));
    state_->rampDone = 0;
    // A transition of no length takes effect at once, not at the next block.
    if (seconds <= 0.0f) state_->AdvanceRamps(1);
    return true;
}

SourceId Mixer::CreateSource() {
    std::lock_guard lock(state_->mutex);
    std::uint32_t index;
    if (!state_->freeSlots.empty()) {
        index = state_->freeSlots.back();
        state_->freeSlots.pop_back();
    } else {
        state_->sources.emplace_back();
        index = static_cast<std::uint32_t>(state_->sources.size() - 1);
    }
    Source& source = state_->sources[index];
    std::uint32_t generation = source.generation;
    // Resets a reused slot to the defaults of a new source, all but its generation, which must
    // carry on for old handles to keep failing.
    source = Source{};
    source.generation = generation;
    source.alive = true;
    ++state_->live;
    // The index is stored plus one, so no handle can equal 0, the value for no source.
    return (static_cast<SourceId>(generation) << 32) | (index + 1);
}

void Mixer::DestroySource(SourceId id) {
    std::unique_ptr<OggReader> reader;  // closed outside the lock
    // Taken after the reader is declared: locals are destroyed in reverse order, so the mutex is
    // released before the reader closes and closing does not hold up the mix.
    std::lock_guard lock(state_->mutex);
    Source* source = state_->Find(id);
    if (!source) return;
    reader = std::move(source->reader);
    source->alive = false;
    source->clip.reset();
    ++source->generation;
    state_->freeSlots.push_back(static_cast<std::uint32_t>((id & 0xffffffffu) - 1));
    --state_->live;
}

bool Mixer::Exists(SourceId id) const {
    std::lock_guard lock(state_->mutex);
    return state_->Find(id) != nullptr;
}

int Mixer::SourceCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->live;
}

void Mixer::SetClip(SourceId id, AudioClipPtr clip) {
    // Opened before the lock is taken, so that a slow open does not stall the mix. If it fails,
    // the clip is still set and the source stops at its first block.
    std::unique_ptr<OggReader> reader;
    if (clip && clip->IsStreamed()) {
        try {
            reader = clip->OpenReader();
        } catch (const AudioError& error) {
            Log(LogLevel::Error, "Cannot stream clip '{}': {}", clip->Name(), error.what());
        }
    }
    std::lock_guard lock(state_->mutex);
    Source* source = state_->Find(id);
    if (!source) return;
    // The old reader lands in the local variable and closes after the lock is released.
    std::swap(source->reader, reader);
    source->clip = std::move(clip);
    // Forgets the decoded frames of the old clip. Otherwise, positions inside the old window would
    // play its samples.
    source->windowFrames = 0;
    source->windowStart = 0;
    State::StopSource(*source);
}

AudioClipPtr Mixer::Clip(SourceId id) const {
    std::lock_guard lock(state_->mutex);
    const Source* source = state_->Find(id);
    return source ? source->clip : nullptr;
}

void Mixer::SetGroup(SourceId id, GroupId group) {
    std::lock_guard lock(state_->mutex);
    Source* source = state_->Find(id);
    // An unknown group becomes the master, because MixSource() indexes the group tables with this
    // value unchecked.
    if (source) source->group = state_->ValidGroup(group) ? group : kMaster;
}

GroupId Mixer::Group(SourceId id) const {
    std::lock_guard lock(state_->mutex);
    const Source* source = state_->Find(id);
    return source ? source->group : -1;
}

void Mixer::SetVolume(SourceId id, float volume) {
    std::lock_guard lock(state_->mutex);
    Source* source = state_->Find(id);
    if (!source) return;
    source->volume = Clamp01(volume);
    // Otherwise the fade would pull the volume on towards its own target. A stop that was due at
    // the fade's end is dropped as well.
    source->fadeLeft = 0;
}

float Mixer::Volume(SourceId id) const {
    std::lock_guard lock(state_->mutex);
    const Source* source = state_->Find(id);
    return source ? source->volume : 0.0f;
}

void Mixer::SetPitch(SourceId id, float pitch) {
    std::lock_guard lock(state_->mutex);
    Source* source = state_->Find(id);
    // Pitch 0 is allowed: the position then stands still, and the source stays playing without
    // reaching its end.
    if (source) source->pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
}

float Mixer::Pitch(SourceId id) const {
    std::lock_guard lock(state_->mutex);
    const Source* source = state_->Find(id);
    return source ? source->pitch : 1.0f;
}

void Mixer::SetLoop(SourceId id, bool loop) {
    std::lock_guard lock(state_->mutex);
    Source* source = state_->Find(id);
    if (source) source->loop = loop;
}

bool Mixer::Loop(SourceId id) const {
    std::lock_guard lock(state_->mutex);
    const Source* source = state_->Find(id);
    return source && source->loop;
}

void Mixer::Play(SourceId id) {
    // ClockSample() releases the mutex before PlayScheduled() takes it. If a block runs in
    // between, the start is already past and falls at the top of the next block.
    PlayScheduled(id, ClockSample());
}

void Mixer::PlayDelayed(SourceId id, float seconds) {
    auto delay = static_cast<std::int64_t>(std::llround(std::max(seconds, 0.0f) * static_cast<float>(SampleRate())));
    PlayScheduled(id, ClockSample() + delay);
}

void Mixer::PlayScheduled(SourceId id, std::int64_t clockSample) {
    std::lock_guard lock(state_->mutex);
    Source* source = state_->Find(id);
    if (!source) return;
    // Playing a source that plays already starts it again from the beginning.
    if (source->mode != Mode::Stopped) source->position = 0.0;
    source->mode = Mode::Waiting;
    source->startAt = clockSample;
}

void Mixer::Stop(SourceId id) {
    std::lock_guard lock(state_->mutex);
    Source* source = state_->Find(id);
    if (source) State::StopSource(*source);
}

bool Mixer::IsPlaying(SourceId id) const {
    std::lock_guard lock(state_->mutex);
    const Source* source = state_->Find(id);
    return source && source->mode != Mode::Stopped;
}

bool Mixer::IsWaiting(SourceId id) const {
    std::lock_guard lock(state_->mutex);
    const Source* source = state_->Find(id);
    // A source stays in Waiting mode until a block picks it up, so the clock is compared too:
    // right after Play() this is false, although IsPlaying() is true.
    return source && source->mode == Mode::Waiting && source->startAt > state_->clock;
}

std::int64_t Mixer::SamplePosition(SourceId id) const {
    std::lock_guard lock(state_->mutex);
    const Source* source = state_->Find(id);
    return source ? static_cast<std::int64_t>(source->position) : 0;
}

void Mixer::SetSamplePosition(SourceId id, std::int64_t frame) {
    std::lock_guard lock(state_->mutex);
    Source* source = state_->Find(id);
    if (!source) return;
    std::int64_t end = source->clip ? source->clip->SampleCount() : 0;
    // Limited to the clip's last frame, so that playback does not start out of range; with no clip
    // or an empty one it is 0.
    source->position = static_cast<double>(std::clamp<std::int64_t>(frame, 0, std::max<std::int64_t>(end - 1, 0)));
}

float Mixer::Time(SourceId id) const {
    std::lock_guard lock(state_->mutex);
    const Source* source = state_->Find(id);
    if (!source || !source->clip) return 0.0f;
    // Uses the clip's own rate, not the output's or the pitch: frame 22050 of a 44100 Hz clip is
    // 0.5 seconds.
    return static_cast<float>(source->position / source->clip->SampleRate());
}

void Mixer::FadeTo(SourceId id, float volume, float seconds, bool stopAtEnd) {
    std::lock_guard lock(state_->mutex);
    Source* source = state_->Find(id);
    if (!source) return;
    auto frames = static_cast<std::int64_t>(std::llround(std::max(seconds, 0.0f) * state_->sampleRate));
    source->fadeTarget = Clamp01(volume);
    source->stopAfterFade = stopAtEnd;
    // Starts from the current volume and replaces a running fade. The count goes down only while
    // the source plays, so a fade set on a stopped or waiting source begins with its first frame.
    source->fadeLeft = frames;
    if (frames == 0) {
        source->volume = source->fadeTarget;
        if (stopAtEnd) State::StopSource(*source);
    }
}

std::int64_t Mixer::ClockSample() const {
    std::lock_guard lock(state_->mutex);
    return state_->clock;
}

double Mixer::ClockTime() const {
    std::lock_guard lock(state_->mutex);
    return static_cast<double>(state_->clock) / state_->sampleRate;
}

void Mixer::Advance(float seconds) {
    if (state_->device || seconds <= 0.0f) return;
    // Carries the fraction over, so that short calls do not lose time: 1/64 second at 44100 Hz is
    // 689.0625 frames, which moves 689 now and adds an extra frame on every sixteenth call.
    double frames = static_cast<double>(seconds) * state_->sampleRate + state_->carry;
    auto whole = static_cast<std::int64_t>(frames);
    state_->carry = frames - static_cast<double>(whole);
    // The output goes nowhere, so nothing is read or decoded; blocks keep the size a device would ask for, so that
    // fades and volume ramps step as they would be heard.
    // Without fades or ramps under way, the blocks' size changes nothing, and a long jump of the clock (a device
    // that slept for days) goes in a few long blocks.
    constexpr std::int64_t kLongestSkip = std::int64_t{1} << 30;
    while (whole > 0) {
        // Asked again for each block, so small steps last only as long as needed. With a buffer of
        // 1024, a fade of 2000 frames takes two small blocks, and the rest can go in one.
        const std::int64_t block = state_->Steady() ? kLongestSkip : state_->settings.bufferFrames;
        auto chunk = static_cast<int>(std::min<std::int64_t>(whole, block));
        state_->Skip(chunk);
        whole -= chunk;
    }
}

void Mixer::Render(std::span<float> interleavedStereo) {
    // With a device running, its callback already moves the clock, and a second caller would take
    // blocks out of what is heard.
    if (state_->device) throw std::logic_error("the sound device drives this mixer");
    state_->Mix(interleavedStereo);
}

float Mixer::LimiterGain() const {
    std::lock_guard lock(state_->mutex);
    return state_->limiter.Gain();
}

}  // namespace plat
