// Ogg Vorbis decoding of a tone made by sox: whole clips, streamed clips, and damaged data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/audio/mixer.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// The tone is made once for the whole suite and shared by the tests, which only read it.
class OggDecodeTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The process id in the name keeps test runs at the same time out of each other's files.
        directory_ = fs::temp_directory_path() / fmt::format("ogg_decode_{}", ::getpid());
        fs::create_directories(directory_);
        tone_ = directory_ / "tone.ogg";
        // The output is half a second of 440 Hz in stereo at 44100 Hz, which later checks count
        // on. Messages from sox are dropped, so its exit status alone tells whether it worked.
        std::string command = fmt::format("sox -n -r 44100 -c 2 '{}' synth 0.5 sine 440 2>/dev/null", tone_.string());
        ASSERT_EQ(std::system(command.c_str()), 0) << "sox is needed to make the test tone";
    }
    static void TearDownTestSuite() { fs::remove_all(directory_); }

    static std::vector<float> LeftChannel(Mixer& mixer, int frames) {
        std::vector<float> buffer(static_cast<std::size_t>(frames) * 2);
        mixer.Render(buffer);
        std::vector<float> left;
        for (std::size_t i = 0; i < buffer.size(); i += 2) left.push_back(buffer[i]);
        return left;
    }

    // A new mixer for each call lets two clips be compared from the same starting state. It runs
    // at the tone's own rate, so no resampling comes between the decoder and the result.
    static std::vector<float> Play(AudioClipPtr clip, bool loop, int frames) {
        Mixer mixer(MixerSettings{.sampleRate = 44100, .mute = true});
        SourceId source = mixer.CreateSource();
        mixer.SetClip(source, std::move(clip));
        mixer.SetLoop(source, loop);
        mixer.SetVolume(source, 0.5f);
        mixer.Play(source);
        return LeftChannel(mixer, frames);
    }

    static inline fs::path directory_;
    static inline fs::path tone_;
};

TEST_F(OggDecodeTest, AWholeClipDecodesToTheToneThatWasEncoded) {
    AudioClipPtr clip = AudioClip::Load(tone_);
    EXPECT_EQ(clip->Name(), "tone");
    EXPECT_EQ(clip->SampleRate(), 44100);
    EXPECT_EQ(clip->Channels(), 2);
    // Counts frames, not single values: 0.5 s at 44100 Hz is 22050, while Samples holds two values
    // for each.
    EXPECT_EQ(clip->SampleCount(), 22050);
    EXPECT_NEAR(clip->Length(), 0.5f, 1e-6f);
    EXPECT_FALSE(clip->IsStreamed());

    std::span<const float> samples = clip->Samples();
    float peak = 0.0f;
    int crossings = 0;
    // Starts at the second frame, because each left sample is compared with the one two places
    // before it.
    for (std::size_t i = 2; i < samples.size(); i += 2) {
        peak = std::max(peak, std::fabs(samples[i]));
        crossings += samples[i - 2] < 0.0f && samples[i] >= 0.0f;
        EXPECT_NEAR(samples[i], samples[i + 1], 0.02f) << "both channels carry the same tone";
    }
    EXPECT_GT(peak, 0.6f);
    EXPECT_LE(peak, 1.0f);
    EXPECT_NEAR(crossings, 220, 2) << "440 Hz over half a second";

    std::ifstream file(tone_, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    AudioClipPtr fromMemory = AudioClip::Decode("tone", bytes);
    ASSERT_EQ(fromMemory->Samples().size(), samples.size());
    // Loading from a path and decoding the same bytes from memory must give identical samples, not
    // just close ones.
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), fromMemory->Samples().begin()));
}

TEST_F(OggDecodeTest, AStreamedClipPlaysLikeTheDecodedOneAcrossWindowsAndLoops) {
    AudioClipPtr stream = AudioClip::OpenStream(tone_);
    EXPECT_TRUE(stream->IsStreamed());
    EXPECT_EQ(stream->SampleCount(), 22050);
    // 1.2 s of a 0.5 s loop crosses many decoding windows and two loop seams.
    std::vector<float> streamed = Play(stream, true, 52920);
    std::vector<float> decoded = Play(AudioClip::Load(tone_), true, 52920);
    ASSERT_EQ(streamed.size(), decoded.size());
    float worst = 0.0f;
    for (std::size_t i = 0; i < decoded.size(); ++i) worst = std::max(worst, std::fabs(streamed[i] - decoded[i]));
    EXPECT_LT(worst, 1e-4f);
    // Two silent outputs would also match, so this checks that the stream is heard after a loop
    // seam. It takes two neighbouring samples, as a single one may lie on a zero crossing.
    EXPECT_GT(std::fabs(streamed[30000]) + std::fabs(streamed[30001]), 0.0f);
}

// Time that passes unheard (no device) decodes nothing, yet a stream heard afterwards carries on from where the clock
// has taken it, across the loop's seam, just as a clip decoded whole does.
TEST_F(OggDecodeTest, AStreamSkippedUnheardResumesWhereTheClockTookIt) {
    auto played = [&](AudioClipPtr clip) {
        Mixer mixer(MixerSettings{.sampleRate = 44100, .mute = true});
        SourceId source = mixer.CreateSource();
        mixer.SetClip(source, std::move(clip));
        mixer.SetLoop(source, true);
        mixer.Play(source);
        mixer.Advance(0.3f);
        mixer.Advance(0.3f);  // past the end of the 0.5 s clip: looped
        // 0.6 s is 26460 frames, and taking off one full pass of 22050 leaves 4410.
        EXPECT_EQ(mixer.SamplePosition(source), 26460 - 22050);
        return LeftChannel(mixer, 4000);
    };
    std::vector<float> streamed = played(AudioClip::OpenStream(tone_));
    std::vector<float> decoded = played(AudioClip::Load(tone_));
    float worst = 0.0f, peak = 0.0f;
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        worst = std::max(worst, std::fabs(streamed[i] - decoded[i]));
        peak = std::max(peak, std::fabs(streamed[i]));
    }
    EXPECT_LT(worst, 1e-4f);
    // The streamed result must be audible as well as equal, since two silences would pass the
    // check above.
    EXPECT_GT(peak, 0.5f);
}

TEST_F(OggDecodeTest, DamagedOrMissingDataIsAnAudioError) {
    std::vector<std::uint8_t> junk(4000, 0x5a);
    EXPECT_THROW(AudioClip::Decode("junk", junk), AudioError);
    EXPECT_THROW(AudioClip::Load(directory_ / "absent.ogg"), AudioError);
    EXPECT_THROW(AudioClip::OpenStream(directory_ / "absent.ogg"), AudioError);

    std::ifstream file(tone_, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Keeps the start of the file and cuts it off partway through.
    bytes.resize(bytes.size() / 3);
    // A cut file still opens (its length is unknown) or fails cleanly; it never crashes.
    try {
        AudioClipPtr cut = AudioClip::Decode("cut", bytes);
        // If the cut file does open, it may not claim more frames than the whole tone has.
        EXPECT_LE(cut->SampleCount(), 22050);
    } catch (const AudioError& error) {
        // Refusal is accepted only as an AudioError; an exception not derived from it would leave
        // the test and fail it.
        SUCCEED() << "refused: " << error.what();
    }
}

}  // namespace
}  // namespace plat
