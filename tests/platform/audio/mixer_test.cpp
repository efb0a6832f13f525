// The mixer, driven by the test's own clock: levels, decibels, pitch, scheduling, loops, fades and the limiter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "platform/audio/mixer.h"

namespace plat {
namespace {

// At this rate the times used below are whole numbers of frames: 0.01 s is 480 and 0.1 s is 4800.
constexpr int kRate = 48000;

// One channel of a single value, so an output sample divided by that value is the gain applied to
// it.
AudioClipPtr Constant(float value, int frames, int rate = kRate) {
    return AudioClip::FromSamples("constant", rate, 1, std::vector<float>(static_cast<std::size_t>(frames), value));
}

// Frame i holds i / frames / 2, so a sample's value tells where in the clip it came from (and stays below the limiter).
AudioClipPtr Ramp(int frames, int rate = kRate) {
    std::vector<float> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[static_cast<std::size_t>(i)] = 0.5f * static_cast<float>(i) / static_cast<float>(frames);
    return AudioClip::FromSamples("ramp", rate, 1, std::move(samples));
}

// Writes the same value to both channels, interleaved, so frame i lies at 2i and 2i + 1. A
// fraction of a frame in the length is dropped.
AudioClipPtr Sine(float hertz, float amplitude, float seconds, int rate = kRate) {
    auto frames = static_cast<int>(seconds * static_cast<float>(rate));
    std::vector<float> samples(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        float value = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * hertz * static_cast<float>(i) /
                                           static_cast<float>(rate));
        samples[2 * static_cast<std::size_t>(i)] = value;
        samples[2 * static_cast<std::size_t>(i) + 1] = value;
    }
    return AudioClip::FromSamples("sine", rate, 2, std::move(samples));
}

// Mixes `frames` frames and returns the left channel.
std::vector<float> Left(Mixer& mixer, int frames) {
    std::vector<float> buffer(static_cast<std::size_t>(frames) * 2);
    mixer.Render(buffer);
    std::vector<float> left(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) left[static_cast<std::size_t>(i)] = buffer[2 * static_cast<std::size_t>(i)];
    return left;
}

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float sample : samples) peak = std::max(peak, std::fabs(sample));
    return peak;
}

// Counts a step from below zero to zero or above, once per cycle, so the count is frequency times
// duration. A tone that starts at zero has no negative sample before it, and that first rise is
// not counted.
int RisingZeroCrossings(const std::vector<float>& samples) {
    int count = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) count += samples[i - 1] < 0.0f && samples[i] >= 0.0f;
    return count;
}

// Play comes last, once the clip and group are set. The default group means that SfxVolume and
// SfxPitch act on sources started here.
SourceId Start(Mixer& mixer, AudioClipPtr clip, std::string_view group = "Sfx") {
    SourceId source = mixer.CreateSource();
    mixer.SetClip(source, std::move(clip));
    mixer.SetGroup(source, mixer.FindGroup(group));
    mixer.Play(source);
    return source;
}

struct MixerTest : testing::Test {
    // The tests pull the sound through Render, so this mixer's clock moves only as far as they
    // ask.
    Mixer mixer{MixerSettings{.sampleRate = kRate, .bufferFrames = 512, .mute = true}};

    // An exposed parameter's value; NaN, which no expectation matches, when there is no such parameter.
    float Parameter(std::string_view name) const {
        return mixer.GetFloat(name).value_or(std::numeric_limits<float>::quiet_NaN());
    }
};

TEST_F(MixerTest, LevelsFollowSourceVolumeAndGroupDecibelsThroughTheTree) {
    struct Case {
        float sourceVolume;
        float sfxDecibels;
        float masterDecibels;
        float expected;
    };
    // A gain of -6.0206 dB is one half, and gains multiply up the tree: 0.5 amplitude with both
    // groups at one half gives 0.125. At -80 dB and below the result is full silence.
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f, 0.5f},           {0.5f, 0.0f, 0.0f, 0.25f},  {1.0f, -6.0206f, 0.0f, 0.25f},
        {1.0f, -6.0206f, -6.0206f, 0.125f}, {1.0f, -80.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -90.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // A new mixer for each case keeps levels from carrying over. They are set before the first
        // render and apply from its first frame; a ramp down from full gain would lift the
        // measured peak.
        Mixer local(MixerSettings{.sampleRate = kRate, .mute = true});
        SourceId source = Start(local, Sine(440.0f, 0.5f, 0.2f));
        local.SetVolume(source, c.sourceVolume);
        local.SetFloat("SfxVolume", c.sfxDecibels);
        local.SetFloat("MasterVolume", c.masterDecibels);
        EXPECT_NEAR(Peak(Left(local, 4800)), c.expected, 0.002f)
            << "volume " << c.sourceVolume << ", Sfx " << c.sfxDecibels << " dB, Master " << c.masterDecibels;
    }
    EXPECT_NEAR(DecibelsToGain(-20.0f), 0.1f, 1e-6f);
    EXPECT_NEAR(GainToDecibels(0.5f), -6.0206f, 1e-3f);
    // The logarithm of zero has no finite value, so silence maps to the floor constant.
    EXPECT_EQ(GainToDecibels(0.0f), kSilentDecibels);
}

TEST_F(MixerTest, AGroupVolumeChangeRampsOverOneBlockInsteadOfClicking) {
    Start(mixer, Constant(0.5f, 48000));
    // This first block settles the group at full gain, which gives the next block something to
    // ramp down from.
    EXPECT_FLOAT_EQ(Left(mixer, 100)[99], 0.5f);
    mixer.SetFloat("SfxVolume", kSilentDecibels);
    // The block is the 100 frames asked for, and frame i gets a gain of 1 - (i + 1) / 100: 0.99 at
    // frame 0, 0.5 at frame 49 and exactly 0 at frame 99.
    std::vector<float> out = Left(mixer, 100);
    EXPECT_NEAR(out[0], 0.495f, 1e-5f);
    EXPECT_NEAR(out[49], 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(out[99], 0.0f);
    EXPECT_FLOAT_EQ(Left(mixer, 100)[0], 0.0f);
}

TEST_F(MixerTest, ExposedParametersReadBackAndClearToTheirAuthoredValue) {
    // Adding a group also exposes its volume and pitch under names built from its own, here
    // VoiceVolume and VoicePitch. The -3 dB given here is the authored value that ClearFloat goes
    // back to.
    GroupId voice = mixer.AddGroup("Voice", mixer.FindGroup("Sfx"), -3.0f);
    EXPECT_EQ(mixer.GroupName(voice), "Voice");
    EXPECT_TRUE(mixer.SetFloat("VoiceVolume", -12.0f));
    EXPECT_TRUE(mixer.SetFloat("VoicePitch", 5.0f));
    EXPECT_EQ(mixer.GetFloat("VoiceVolume"), -12.0f);
    // The pitch of 5 was accepted but held to the maximum.
    EXPECT_EQ(mixer.GetFloat("VoicePitch"), kMaxPitch);
    EXPECT_TRUE(mixer.ClearFloat("VoiceVolume"));
    EXPECT_EQ(mixer.GetFloat("VoiceVolume"), -3.0f);
    EXPECT_EQ(mixer.GetFloat("MusicVolume"), 0.0f);
    EXPECT_FALSE(mixer.GetFloat("Voice").has_value());
    EXPECT_FALSE(mixer.SetFloat("NoSuchVolume", 1.0f));
    // Group names must be unique, since parameters are found through them, and Music already
    // exists.
    EXPECT_THROW(mixer.AddGroup("Music"), std::invalid_argument);
}

TEST_F(MixerTest, SnapshotsMoveParametersOnTheSampleClock) {
    mixer.AddSnapshot("Duck", {{"MusicVolume", -20.0f}, {"SfxPitch", 0.5f}, {"MasterVolume", -4.0f}});
    EXPECT_TRUE(mixer.HasSnapshot("Duck"));
    EXPECT_FALSE(mixer.TransitionToSnapshot("Missing", 1.0f));
    ASSERT_TRUE(mixer.TransitionToSnapshot("Duck", 1.0f));
    // Half of the one-second transition: the music is halfway from 0 to -20 dB, moving in decibels
    // and not in gain, and the pitch halfway from 1 to 0.5.
    Left(mixer, kRate / 2);
    EXPECT_NEAR(Parameter("MusicVolume"), -10.0f, 1e-4f);
    EXPECT_NEAR(Parameter("SfxPitch"), 0.75f, 1e-6f);
    // Set directly, a parameter leaves the transition; the others go on.
    mixer.SetFloat("MasterVolume", 0.0f);
    // The extra 512 frames carry the clock past the transition's end, so the targets are compared
    // after it has finished.
    Left(mixer, kRate / 2 + 512);
    EXPECT_FLOAT_EQ(Parameter("MusicVolume"), -20.0f);
    EXPECT_FLOAT_EQ(Parameter("SfxPitch"), 0.5f);
    EXPECT_FLOAT_EQ(Parameter("MasterVolume"), 0.0f);

    mixer.AddSnapshot("Normal", {{"MusicVolume", 0.0f}});
    // With no duration the values are in place at once, before another block is rendered.
    mixer.TransitionToSnapshot("Normal", 0.0f);
    EXPECT_FLOAT_EQ(Parameter("MusicVolume"), 0.0f);
}

TEST_F(MixerTest, PitchOfSourceAndGroupMultiplyAndChangeSpeedAndLength) {
    // 440 Hz for 0.5 s: at pitch 2 it sounds an octave up and lasts half as long.
    SourceId source = Start(mixer, Sine(440.0f, 0.5f, 0.5f));
    mixer.SetPitch(source, 2.0f);
    // Pitch 2 turns 440 Hz into 880 Hz, which is 88 cycles in 0.1 s.
    std::vector<float> tenth = Left(mixer, 4800);
    EXPECT_NEAR(RisingZeroCrossings(tenth), 88, 1);
    // At double speed the half second lasts 12000 output frames, and 4800 + 7200 reaches that end
    // exactly.
    Left(mixer, 7200);
    EXPECT_FALSE(mixer.IsPlaying(source));

    SourceId both = Start(mixer, Sine(440.0f, 0.5f, 0.5f));
    mixer.SetPitch(both, 1.5f);
    // The two pitches multiply to 3, giving 1320 Hz, or 132 cycles in 0.1 s.
    mixer.SetFloat("SfxPitch", 2.0f);
    EXPECT_NEAR(RisingZeroCrossings(Left(mixer, 4800)), 132, 1);

    mixer.SetPitch(both, 7.0f);
    EXPECT_EQ(mixer.Pitch(both), kMaxPitch);
}

TEST_F(MixerTest, ClipsAtAnotherRateAndNegativePitchAreResampled) {
    // A clip at half the output rate lasts its own length, not half of it.
    SourceId slow = Start(mixer, Constant(0.25f, 2400, kRate / 2));
    // The 2400 frames at 24000 Hz last 0.1 s, which is 4800 output frames. The checks stand ten
    // frames to either side of that end.
    std::vector<float> out = Left(mixer, 6000);
    EXPECT_FLOAT_EQ(out[4790], 0.25f);
    EXPECT_FLOAT_EQ(out[4810], 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(slow));

    // Negative pitch plays from the end back to the start.
    SourceId backwards = Start(mixer, Ramp(1000));
    // Play has already been called, but nothing is rendered yet, so the reversed source still
    // starts at the last frame, 0.5 * 999 / 1000 = 0.4995.
    mixer.SetPitch(backwards, -1.0f);
    out = Left(mixer, 1200);
    EXPECT_NEAR(out[0], 0.4995f, 0.001f);
    EXPECT_NEAR(out[499], 0.25f, 0.001f);
    EXPECT_FLOAT_EQ(out[1100], 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(backwards));
}

TEST_F(MixerTest, ScheduledStartsAreExactOnTheSampleClock) {
    // Moves the clock off zero, so that a start given as an absolute sample can be told from one
    // counted from now.
    Left(mixer, 300);
    ASSERT_EQ(mixer.ClockSample(), 300);
    SourceId source = mixer.CreateSource();
    mixer.SetClip(source, Constant(0.5f, 48000));
    mixer.PlayScheduled(source, 1000);
    EXPECT_TRUE(mixer.IsPlaying(source)) << "a source waiting for its start counts as playing";
    EXPECT_TRUE(mixer.IsWaiting(source));
    // The clock stands at 300, so sample 1000 falls at frame 700 of this block, and the remaining
    // 300 frames are played.
    std::vector<float> out = Left(mixer, 1000);
    EXPECT_FLOAT_EQ(out[699], 0.0f);
    EXPECT_FLOAT_EQ(out[700], 0.5f);
    EXPECT_FALSE(mixer.IsWaiting(source));
    EXPECT_EQ(mixer.SamplePosition(source), 300);
    EXPECT_NEAR(mixer.Time(source), 300.0f / kRate, 1e-6f);

    // A delay counts from now; a start in the past begins at once.
    SourceId delayed = mixer.CreateSource();
    mixer.SetClip(delayed, Constant(0.25f, 48000));
    mixer.PlayDelayed(delayed, 0.01f);
    // Stopped so that only the delayed source is heard, starting 0.01 s or 480 frames into the
    // next block.
    mixer.Stop(source);
    out = Left(mixer, 1000);
    EXPECT_FLOAT_EQ(out[479], 0.0f);
    EXPECT_FLOAT_EQ(out[480], 0.25f);
    mixer.Stop(delayed);
    mixer.PlayScheduled(delayed, 5);
    EXPECT_FLOAT_EQ(Left(mixer, 1)[0], 0.25f);
}

TEST_F(MixerTest, LoopingWrapsAndCanBeSwitchedOffMidPlay) {
    SourceId source = Start(mixer, Ramp(100));
    mixer.SetLoop(source, true);
    // Two and a half passes of 100 frames: output frame 149 is clip frame 49, worth 0.5 * 49 / 100
    // = 0.245, and playback stands at clip frame 50.
    std::vector<float> out = Left(mixer, 250);
    EXPECT_NEAR(out[149], 0.245f, 1e-5f);
    EXPECT_EQ(mixer.SamplePosition(source), 50);
    EXPECT_TRUE(mixer.IsPlaying(source));

    // Switched off, it ends after the current pass.
    mixer.SetLoop(source, false);
    // The 50 frames left of the pass are heard, then silence. A source that ends by itself goes
    // back to position 0.
    out = Left(mixer, 100);
    EXPECT_NEAR(out[49], 0.495f, 1e-5f);
    EXPECT_FLOAT_EQ(out[50], 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(source));
    EXPECT_EQ(mixer.SamplePosition(source), 0);
}

TEST_F(MixerTest, FadesRampLinearlyAndMayStopAtTheEnd) {
    SourceId source = Start(mixer, Constant(0.5f, 48000));
    // The fade takes 480 frames, so the volume is one half at frame 239 and zero at frame 479,
    // where the source stops.
    mixer.FadeTo(source, 0.0f, 0.01f, true);
    std::vector<float> out = Left(mixer, 1000);
    EXPECT_NEAR(out[0], 0.5f, 0.002f);
    EXPECT_NEAR(out[239], 0.25f, 0.002f);
    EXPECT_NEAR(out[479], 0.0f, 1e-6f);
    EXPECT_FALSE(mixer.IsPlaying(source));

    // A fade in that is not asked to stop leaves the source playing at its target.
    SourceId rising = Start(mixer, Constant(0.5f, 48000));
    mixer.SetVolume(rising, 0.0f);
    mixer.FadeTo(rising, 0.8f, 0.01f);
    out = Left(mixer, 1000);
    EXPECT_NEAR(out[239], 0.2f, 0.002f);
    EXPECT_NEAR(out[900], 0.4f, 1e-6f);
    // Volume reads back the level the fade has reached, not the 0 set before it.
    EXPECT_FLOAT_EQ(mixer.Volume(rising), 0.8f);
    EXPECT_TRUE(mixer.IsPlaying(rising));
}

TEST_F(MixerTest, TheMasterLimiterPreventsClippingAndLeavesQuietMixesAlone) {
    // Four equal tones in phase add up to a peak of 3.6, so the limiter has to come down to about
    // 0.28 to stay within 1.
    for (int i = 0; i < 4; ++i) Start(mixer, Sine(220.0f, 0.9f, 0.2f));
    std::vector<float> buffer(4800 * 2);
    mixer.Render(buffer);
    float peak = 0.0f;
    for (float sample : buffer) peak = std::max(peak, std::fabs(sample));
    EXPECT_LE(peak, 1.0f);
    // Guards against a limiter that turns the mix down much further than it needs to.
    EXPECT_GT(peak, 0.8f);
    EXPECT_LT(mixer.LimiterGain(), 0.5f);

    Mixer quiet(MixerSettings{.sampleRate = kRate, .mute = true});
    Start(quiet, Constant(0.4f, 4800));
    Start(quiet, Constant(0.4f, 4800));
    std::vector<float> out = Left(quiet, 100);
    // The sum of 0.8 is below full scale and must pass unchanged, with the limiter at a gain of 1.
    EXPECT_FLOAT_EQ(out[50], 0.8f);
    EXPECT_FLOAT_EQ(quiet.LimiterGain(), 1.0f);
}

TEST_F(MixerTest, ManySourcesMixAndStaleHandlesAreIgnored) {
    std::vector<SourceId> sources;
    for (int i = 0; i < 80; ++i) sources.push_back(Start(mixer, Constant(0.005f, 4800)));
    EXPECT_EQ(mixer.SourceCount(), 80);
    EXPECT_NEAR(Left(mixer, 10)[5], 0.4f, 1e-4f);

    SourceId old = sources.front();
    mixer.DestroySource(old);
    SourceId reused = mixer.CreateSource();
    // A new source must not get the id of a destroyed one, or calls through the old handle would
    // reach it.
    EXPECT_NE(reused, old);
    EXPECT_FALSE(mixer.Exists(old));
    EXPECT_FALSE(mixer.IsPlaying(old));
    mixer.SetVolume(old, 0.3f);
    mixer.Play(old);
    // The volume and play calls made through the stale id had no effect on the new source.
    EXPECT_EQ(mixer.Volume(reused), 1.0f);
    EXPECT_FALSE(mixer.IsPlaying(reused));
    EXPECT_EQ(mixer.SourceCount(), 80);
}

TEST(SilentMixer, WithoutADeviceTheHostClockDrivesPlayback) {
    // SDL reads the variable when its audio starts, so it is set before the mixer is built and
    // removed right after, to leave later tests in this process alone. The mixer counts the dummy
    // driver as having no device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Mixer mixer(MixerSettings{.sampleRate = kRate});
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_FALSE(mixer.HasDevice());

    SourceId shot = Start(mixer, Constant(0.5f, kRate * 3 / 4));
    SourceId later = mixer.CreateSource();
    mixer.SetClip(later, Constant(0.5f, kRate));
    mixer.PlayDelayed(later, 1.0f);
    // Sixty frames of a sixtieth of a second each: the fractions add up to exactly one second.
    for (int frame = 0; frame < 30; ++frame) mixer.Advance(1.0f / 60.0f);
    EXPECT_TRUE(mixer.IsPlaying(shot));
    for (int frame = 0; frame < 30; ++frame) mixer.Advance(1.0f / 60.0f);
    EXPECT_EQ(mixer.ClockSample(), kRate);
    EXPECT_FALSE(mixer.IsPlaying(shot));
    EXPECT_TRUE(mixer.IsPlaying(later));
    mixer.Advance(0.25f);
    // The delayed source began at sample 48000, so a further 0.25 s puts it at frame 12000.
    EXPECT_EQ(mixer.SamplePosition(later), kRate / 4);
}

// A clock that jumps ten days, as a device asleep that long: the looped music is where ten days of play put it, a
// sound that was due ends, and a fade under way still ends at its own sample. (Stepped sample by sample, the jump
// took minutes.)
TEST(SilentMixer, ATenDayJumpOfTheClockMovesEverySourceOnAtOnce) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Mixer mixer(MixerSettings{.sampleRate = kRate});
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_FALSE(mixer.HasDevice());

    constexpr int kLoopFrames = 48007;  // prime, so that the loop's remainder tells the true count
    SourceId music = Start(mixer, Constant(0.1f, kLoopFrames));
    mixer.SetLoop(music, true);
    SourceId shot = Start(mixer, Constant(0.5f, kRate / 2));
    // Looped, so that only the fade can stop it and not the end of its clip.
    SourceId fading = Start(mixer, Constant(0.5f, kRate * 2));
    mixer.SetLoop(fading, true);
    mixer.FadeTo(fading, 0.0f, 0.5f, true);

    constexpr std::int64_t kSeconds = 10 * 86400;
    // A float holds 864000 exactly. The same time in samples is 41472000000, beyond 32 bits, which
    // is why the counts here are 64-bit.
    mixer.Advance(static_cast<float>(kSeconds));
    const std::int64_t samples = kSeconds * kRate;
    EXPECT_EQ(mixer.ClockSample(), samples);
    EXPECT_TRUE(mixer.IsPlaying(music));
    // The jump is 863874 whole loops and 882 frames more.
    EXPECT_EQ(mixer.SamplePosition(music), samples % kLoopFrames);
    EXPECT_FALSE(mixer.IsPlaying(shot));
    EXPECT_FALSE(mixer.IsPlaying(fading)) << "the fade stopped it at its end";
}

}  // namespace
}  // namespace plat
