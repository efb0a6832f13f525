// The audio player and the background music, heard through the mixer's output rendered to a buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "framework/core/coroutine_starter.h"
#include "framework/engine/audio_player.h"
#include "framework/engine/engine_services.h"
#include "framework/engine/music.h"
#include "framework/engine/pointer_widgets.h"
#include "platform/render/image.h"
#include "platform/scene/engine.h"

namespace {

using namespace kestrel;
using namespace kestrel::audio;

constexpr int kRate = 48000;
constexpr int kFps = 50;
// 48000 / 50 = 960 samples a side for each game frame. The rates must divide evenly, or the sound
// would drift against the game clock.
constexpr std::size_t kFrameSamples = kRate / kFps;

// A clip of constant level on each side, so that every gain and seam shows as a plain number in the output.
plat::AudioClipPtr Level(std::string name, float left, float right, float seconds) {
    auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> samples(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[2 * i] = left;
        samples[2 * i + 1] = right;
    }
    return plat::AudioClip::FromSamples(std::move(name), kRate, 2, std::move(samples));
}

// Runs the engine, mixer and player on a clock the test moves itself, and collects all mixed sound
// in one buffer that is read back by time. The muted mixer setting does not silence what Render
// returns.
class AudioTest : public testing::Test {
  protected:
    void SetUp() override {
        // The engine reads the fixture's own time, so nothing advances between calls to Run.
        engine = std::make_unique<plat::Engine>(plat::EngineOptions{[this] { return now; }});
        mixer = std::make_unique<plat::Mixer>(plat::MixerSettings{.sampleRate = kRate, .mute = true});
        // The process id keeps test processes running side by side out of each other's files.
        folder = std::filesystem::temp_directory_path() / ("audio_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        preferences = std::make_shared<plat::Preferences>(folder / "preferences.json");
        auto starterObject = plat::GameObject::Create("Starter");
        starter = starterObject->AddComponent<context::CoroutineStarter>();
        starter->SetKeepAlive(true);
        time = plat::New<engine::EngineTime>();
    }
    void TearDown() override {
        // The player goes first, while the engine and mixer still exist. The folder goes last,
        // since the preferences live in it.
        player.Reset();
        engine.reset();
        std::filesystem::remove_all(folder);
    }
    void MakePlayer(MixerAsset asset = {}) {
        // Replaces any groups in the asset passed in. Both groups sit under Master at 0 dB, so a
        // clip is heard at its own level unless a test changes something.
        asset.groups = {{"Music", "Master", 0.0f}, {"Sfx", "Master", 0.0f}};
        AudioPlayerSettings settings{{{"Sfx"}, {"Music"}}, 8};
        audioMixer = plat::New<EngineAudioMixer>(*mixer, asset, settings.channels);
        permission = plat::New<SimplePlayPermission>(time, 0.1f);
        player =
            plat::New<AudioPlayer>(audioMixer, starter, settings, permission, AudioStorage{preferences, folder}, time);
        // One frame lets the new player start up. It also means the buffer is never empty when a
        // test begins: Now() is 0.02 after the first player is made.
        Run(1);
    }
    // Frames of the game, each followed by its share of mixed output.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Time moves first, then the game frame runs, then its sound is mixed, so a change
            // made by the game is heard in that same frame's 960 samples.
            now += 1.0 / kFps;
            engine->Frame();
            std::size_t at = output.size();
            output.resize(at + kFrameSamples * 2);
            // The span is taken after the resize, which may move the buffer, and covers just the
            // part added for this frame.
            mixer->Render(std::span<float>(output).subspan(at));
        }
    }
    // Rounds to whole frames, halves upwards: 0.05 s is 2.5 frames and runs 3.
    void RunSeconds(float seconds) { Run(static_cast<int>(std::lround(seconds * kFps))); }
    // Takes seconds since the start of the buffer and must stay below Now(), where the buffer
    // ends. That is why the tests read 0.01 s, or 480 samples, before it. The cast comes before
    // the doubling, so the index stays on a left sample.
    float Left(float atSecond) const { return output[static_cast<std::size_t>(atSecond * kRate) * 2]; }
    float Right(float atSecond) const { return output[static_cast<std::size_t>(atSecond * kRate) * 2 + 1]; }
    // Two samples, left and right, a frame.
    float Now() const { return static_cast<float>(output.size()) / 2.0f / kRate; }

    // The envelope of both sides as a picture: left in red, right in blue.
    void SavePicture(const std::string& name) const {
        int width = 600, height = 200;
        plat::render::Image image(width, height, {255, 255, 255, 255});
        std::size_t frames = output.size() / 2;
        for (int x = 0; x < width; ++x) {
            // Each column shows a single sample, not the peak of its stretch, so a very short gap
            // may not appear in the picture.
            std::size_t frame = frames * static_cast<std::size_t>(x) / static_cast<std::size_t>(width);
            for (int side = 0; side < 2; ++side) {
                float value = std::fabs(output[frame * 2 + static_cast<std::size_t>(side)]);
                // A level of 0.5 is drawn 150 pixels up, in row 200 - 1 - 150 = 49. Levels above
                // about two thirds would leave the image and are held at the top row. Where both
                // sides are equal, blue covers red.
                int y = height - 1 - static_cast<int>(value * 300.0f);
                if (y < 0) y = 0;
                std::uint8_t* pixel = image.Data() + static_cast<std::ptrdiff_t>(y * width + x) * 4;
                pixel[0] = side == 0 ? 220 : 20;
                pixel[1] = 20;
                pixel[2] = side == 0 ? 20 : 220;
            }
        }
        // The picture is written only when this variable names a folder, so normal runs leave no
        // images behind.
        const char* out = std::getenv("HARROWDEL_AUDIO_PICTURES");
        if (out) image.SavePng(std::string(out) + "/" + name + ".png");
    }

    double now = 0.0;
    std::unique_ptr<plat::Engine> engine;
    std::unique_ptr<plat::Mixer> mixer;
    std::filesystem::path folder;
    std::shared_ptr<plat::Preferences> preferences;
    plat::Ref<context::CoroutineStarter> starter;
    plat::Ref<engine::ITime> time;
    plat::Ref<EngineAudioMixer> audioMixer;
    plat::Ref<SimplePlayPermission> permission;
    plat::Ref<AudioPlayer> player;
    std::vector<float> output;
};

TEST_F(AudioTest, MuteVolumeAndPitchShowInTheOutput) {
    MakePlayer();
    auto tone = Level("tone", 0.5f, 0.5f, 0.4f);

    auto handle = player->Play(tone, "Music");
    RunSeconds(0.1f);
    EXPECT_NEAR(Left(Now() - 0.01f), 0.5f, 1e-4f);

    // -6.0206 dB is a factor of 10^(-6.0206 / 20) = 0.5, which halves the tone from 0.5 to 0.25.
    player->SetVolume("Music", -6.0206f);
    RunSeconds(0.05f);
    EXPECT_NEAR(Left(Now() - 0.01f), 0.25f, 1e-3f);
    player->SetVolume("Music", 5.0f);  // clamped to the normal volume
    EXPECT_FLOAT_EQ(player->GetCurrentVolume("Music"), 0.0f);

    player->SetMute("Music", true);
    RunSeconds(0.05f);
    // A gain of -80 dB alone would still leave 0.5 * 0.0001 = 0.00005, so the exact zero shows
    // that muting gives real silence.
    EXPECT_EQ(Left(Now() - 0.01f), 0.0f);
    EXPECT_FLOAT_EQ(player->GetCurrentVolume("Music"), -80.0f);
    player->SetVolume("Music", -3.0f);  // ignored while muted
    EXPECT_FLOAT_EQ(player->GetCurrentVolume("Music"), -80.0f);
    EXPECT_EQ(preferences->GetString(AudioPlayer::PersistedDataKey), "Music");
    player->SetMute("Music", false);
    // Back to the level from before the mute. The -3 asked for in between was dropped, not kept
    // for later.
    EXPECT_FLOAT_EQ(player->GetCurrentVolume("Music"), 0.0f);
    EXPECT_EQ(preferences->GetString(AudioPlayer::PersistedDataKey), "");

    // At pitch 2 a 0.4 s clip is over in 0.2 s of output.
    handle.Stop();
    // Lets the stopped tone die away, so the count below sees the fast clip alone.
    RunSeconds(0.1f);
    float start = Now();
    auto fast = player->Play(Level("fast", 0.5f, 0.5f, 0.4f), "Sfx");
    fast.SetPitch(2.0f);
    EXPECT_NEAR(fast.Duration(), 0.2f, 1e-4f);
    RunSeconds(0.5f);
    std::size_t sounding = 0;
    // Counts left samples above half of the clip's level. Divided by the rate, that is how long
    // the clip was really heard.
    for (std::size_t i = static_cast<std::size_t>(start * kRate); i < output.size() / 2; ++i)
        sounding += output[i * 2] > 0.25f ? 1 : 0;
    EXPECT_NEAR(static_cast<float>(sounding) / kRate, 0.2f, 0.002f);
    // The clip has played out, and the handle ends with it.
    EXPECT_FALSE(fast.IsValid());
    SavePicture("mute_volume_pitch");
}

TEST_F(AudioTest, IntroRunsIntoTheLoopWithoutAGap) {
    MakePlayer();
    float start = Now();
    // 0.37 s is no whole number of frames of the game, so the seams fall inside a mixed buffer.
    auto handle = player->PlayOnLoop(Level("intro", 0.25f, 0.25f, 0.37f), Level("main", 0.5f, 0.5f, 0.23f), "Music");
    // The intro takes 0.37 s and the remaining 1.13 s holds four full passes of the 0.23 s loop,
    // so the join and several loop seams are all covered.
    RunSeconds(1.5f);
    // The start time has been through a float. One sample more keeps a rounding down from landing
    // on the silence before the intro, which would count as a gap.
    std::size_t first = static_cast<std::size_t>(start * kRate) + 1;
    std::size_t introEnd = first, gaps = 0;
    for (std::size_t i = first; i < output.size() / 2; ++i) {
        float value = output[i * 2];
        // Silence is 0, the intro 0.25 and the loop 0.5, so 0.2 and 0.3 tell the three apart. The
        // last sample below 0.3 marks the end of the intro, and any dip in the loop would push
        // that mark later as well.
        if (value < 0.2f) ++gaps;
        if (value < 0.3f) introEnd = i;
    }
    EXPECT_EQ(gaps, 0u);
    EXPECT_NEAR(static_cast<float>(introEnd + 1 - first) / kRate, 0.37f, 0.0005f);
    EXPECT_TRUE(handle.IsPlaying());
    // A looping sound has no pitch to report, and asking for it throws while the handle is still
    // playing.
    EXPECT_THROW(handle.Pitch(), std::logic_error);
    SavePicture("loop_seam");
}

TEST_F(AudioTest, MusicCrossfadesFromOneTrackToTheNext) {
    MakePlayer();
    auto background = plat::New<BackgroundMusic>(player, starter, time);
    // Track A sounds on the left, track B on the right.
    auto a = std::make_shared<Music>();
    auto b = std::make_shared<Music>();
    auto clipA = Level("a", 0.5f, 0.0f, 3.0f);
    auto clipB = Level("b", 0.0f, 0.5f, 3.0f);
    a->main = std::make_shared<SoundClip>();
    b->main = std::make_shared<SoundClip>();
    a->main->SetClip(clipA);
    b->main->SetClip(clipB);
    // Track B ends up at 0.5 * 0.8 = 0.4, which shows that a track's own volume is applied on top
    // of the fade.
    b->volume = 0.8f;

    background->Play(a, 0.0f);
    RunSeconds(0.5f);
    EXPECT_NEAR(Left(Now() - 0.01f), 0.5f, 1e-3f);
    EXPECT_EQ(background->CurrentMusic(), a);

    float fadeStart = Now();
    background->Play(b, 1.0f);
    RunSeconds(1.2f);
    EXPECT_EQ(background->CurrentMusic(), b);
    // Halfway through a straight one-second fade each track is at half of its own level: 0.25 for
    // A and 0.2 for B.
    EXPECT_NEAR(Left(fadeStart + 0.5f), 0.25f, 0.02f);
    EXPECT_NEAR(Right(fadeStart + 0.5f), 0.2f, 0.02f);
    EXPECT_EQ(Left(Now() - 0.01f), 0.0f);
    EXPECT_NEAR(Right(Now() - 0.01f), 0.4f, 1e-3f);
    // Compares points 0.05 s apart inside the fade, so a jump back or a flat stretch in either
    // track fails even if the midpoint is right.
    for (float t = fadeStart + 0.05f; t < fadeStart + 0.95f; t += 0.1f) {
        EXPECT_GT(Left(t), Left(t + 0.05f));
        EXPECT_LT(Right(t), Right(t + 0.05f));
    }
    SavePicture("crossfade");
}

TEST_F(AudioTest, MuteChoiceComesBackFromPreferencesOrTheLegacyFile) {
    // Set before the player is made, because it takes up the stored choice as it starts.
    preferences->SetString(AudioPlayer::PersistedDataKey, "Music");
    MakePlayer();
    EXPECT_TRUE(player->IsMute("Music"));
    EXPECT_FALSE(player->IsMute("Sfx"));
    EXPECT_FLOAT_EQ(player->GetCurrentVolume("Music"), -80.0f);
    EXPECT_EQ(preferences->GetString(AudioPlayer::PersistedDataKey), "Music");
    player->SetMute("Sfx", true);
    EXPECT_EQ(preferences->GetString(AudioPlayer::PersistedDataKey), "Music,Sfx");
    // A second Preferences object reads the file itself, so this checks that the choice reached
    // the disk and not just memory.
    EXPECT_EQ(plat::Preferences(folder / "preferences.json").GetString(AudioPlayer::PersistedDataKey), "Music,Sfx");

    std::vector<std::pair<std::string, bool>> notices;
    auto listener = plat::New<plat::Object>();
    player->MuteStateChanged().AddListener(listener.Get(),
                                           [&notices](std::string id, bool muted) { notices.emplace_back(id, muted); });
    player->ResetPersistedAudioData();
    EXPECT_FALSE(player->IsMute("Music"));
    EXPECT_EQ(preferences->GetString(AudioPlayer::PersistedDataKey), "");
    // One notice for each of the two channels that were muted.
    EXPECT_EQ(notices.size(), 2u);

    // A legacy file wins over the preference and is deleted.
    player.Reset();
    // The file and the preference name different channels, so the result shows which one was used.
    // The temporary stream closes at the end of this statement, before the new player looks for
    // the file.
    std::ofstream(folder / "audio.json") << R"({"mute": ["Sfx"]})";
    preferences->SetString(AudioPlayer::PersistedDataKey, "Music");
    MakePlayer();
    EXPECT_TRUE(player->IsMute("Sfx"));
    EXPECT_FALSE(player->IsMute("Music"));
    EXPECT_FALSE(std::filesystem::exists(folder / "audio.json"));
    EXPECT_EQ(preferences->GetString(AudioPlayer::PersistedDataKey), "Sfx");
}

TEST_F(AudioTest, SameClipWithinTheCooldownIsRefusedAndStaleHandlesAnswerDefaults) {
    MakePlayer();
    auto click = Level("click", 0.1f, 0.1f, 0.05f);
    auto other = Level("other", 0.1f, 0.1f, 0.05f);
    auto first = player->Play(click, "Sfx");
    EXPECT_TRUE(first.IsValid());
    // Same clip, same moment: the answer is an invalid handle, not an exception. Another clip
    // passes, since the cooldown is kept for each clip.
    EXPECT_FALSE(player->Play(click, "Sfx").IsValid());
    EXPECT_TRUE(player->Play(other, "Sfx").IsValid());
    RunSeconds(0.2f);
    EXPECT_FALSE(first.IsValid());
    // A handle whose sound is over reports volume 0 and pitch 1, so callers need not check it
    // before reading.
    EXPECT_EQ(first.Volume(), 0.0f);
    EXPECT_EQ(first.Pitch(), 1.0f);
    // The pooled one-shot plays again under a new id; the old handle stays dead.
    auto again = player->Play(click, "Sfx");
    EXPECT_TRUE(again.IsValid());
    EXPECT_GT(again.Id(), first.Id());
    // Stopping through the old handle must not touch the newer sound.
    first.Stop();
    EXPECT_TRUE(again.IsPlaying());
    // A missing clip gives an invalid handle, while an unknown channel name throws.
    EXPECT_FALSE(player->Play(nullptr, "Sfx").IsValid());
    EXPECT_THROW(player->Play(click, "Voice"), std::out_of_range);
}

TEST_F(AudioTest, LoopFadesInToItsCapAndOutAtOneVolumePerFadeTime) {
    MakePlayer();
    auto handle = player->PlayOnLoop(Level("hum", 0.5f, 0.5f, 0.5f), "Sfx", 2.0f);
    handle.SetMaxVolume(0.5f);
    RunSeconds(1.0f);
    // Halfway through the two-second fade the volume is half of the cap, 0.25, and not half of
    // full volume.
    EXPECT_NEAR(handle.Volume(), 0.25f, 0.02f);
    RunSeconds(1.1f);
    EXPECT_NEAR(handle.Volume(), 0.5f, 1e-4f);
    // The fade time is for a drop from full volume to silence. From 0.5 the loop reaches 0.2 after
    // 0.3 s and is gone after 0.5 s, well before the full second.
    handle.Stop(1.0f);
    RunSeconds(0.3f);
    EXPECT_NEAR(handle.Volume(), 0.2f, 0.03f);
    RunSeconds(0.3f);
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(player->ActiveCount(), 0);

    // Silent during its start delay, a loop stopped with a fade stops at once.
    auto late = player->PlayOnLoop(Level("late", 0.5f, 0.5f, 0.5f), "Sfx", 1.0f, 2.0f);
    Run(1);
    late.Stop(1.0f);
    Run(1);
    EXPECT_FALSE(late.IsValid());
}

TEST_F(AudioTest, StoppingAChannelLeavesTheOthersAndTemporaryMuteRestoresOnce) {
    MakePlayer();
    auto music = player->PlayOnLoop(Level("m", 0.3f, 0.3f, 0.5f), "Music");
    auto sfx = player->PlayOnLoop(Level("s", 0.3f, 0.3f, 0.5f), "Sfx");
    player->Stop("Sfx");
    // Checked without running a frame: a stop without a fade ends the handle at once.
    EXPECT_FALSE(sfx.IsValid());
    EXPECT_TRUE(music.IsValid());

    // NaN, which no expectation matches, if the parameter were missing.
    auto master = [&] { return audioMixer->GetFloat("MasterVolume").value_or(std::nanf("")); };
    auto first = player->MuteAllTemporarily();
    auto second = player->MuteAllTemporarily();
    EXPECT_FLOAT_EQ(master(), -80.0f);
    // Restoring through one handle lifts the mute even though the other has not been restored.
    first.Restore();
    EXPECT_FLOAT_EQ(master(), 0.0f);
    // A value that no restore would set, so a second effect of the same handle would show up as 0
    // instead of -10.
    audioMixer->SetFloat("MasterVolume", -10.0f);
    first.Restore();
    EXPECT_FLOAT_EQ(master(), -10.0f);

    player->StopAll();
    EXPECT_EQ(player->ActiveCount(), 0);
    EXPECT_FALSE(music.IsValid());
    // Loops need two idle sources; the pool grows to give them.
    while (player->IdleSourceCount() > 1) player->Play(Level("fill", 0.0f, 0.0f, 1.0f), "Sfx");
    EXPECT_TRUE(player->PlayOnLoop(Level("grow", 0.1f, 0.1f, 0.5f), "Sfx").IsValid());
}

TEST_F(AudioTest, WaitAndPlayStartsACrossfadeBeforeThePassEnds) {
    MakePlayer();
    auto background = plat::New<BackgroundMusic>(player, starter, time);
    auto a = std::make_shared<Music>();
    a->main = std::make_shared<SoundClip>();
    a->main->SetClip(Level("a", 0.5f, 0.0f, 4.0f));
    auto b = std::make_shared<Music>();
    b->main = std::make_shared<SoundClip>();
    b->main->SetClip(Level("b", 0.0f, 0.5f, 4.0f));
    background->Play(a, 0.0f);
    // One second of A's four has passed, which leaves three when the wait is asked for.
    RunSeconds(1.0f);
    float asked = Now();
    background->WaitAndPlay(b, 0.5f);
    // Runs half a second beyond the end of A's pass, when the crossfade is over and a looping A
    // would be heard again.
    RunSeconds(3.5f);
    // B starts 0.5 s before A's pass would end, three seconds after the call; A no longer loops.
    EXPECT_EQ(Right(asked + 2.4f), 0.0f);
    // The two readings lie on either side of the expected start at 2.5 s.
    EXPECT_GT(Right(asked + 2.7f), 0.0f);
    EXPECT_NEAR(Right(Now() - 0.01f), 0.5f, 1e-3f);
    EXPECT_EQ(Left(Now() - 0.01f), 0.0f);
    // A null track and a track without a main clip are both turned away.
    EXPECT_THROW(background->Play(nullptr, 0.0f), std::invalid_argument);
    EXPECT_THROW(background->Play(std::make_shared<Music>(), 0.0f), std::invalid_argument);
    SavePicture("wait_and_play");
}

TEST_F(AudioTest, ButtonClicksAtAQuarterAndNotAfterSlidingOff) {
    MakePlayer();
    auto object = plat::GameObject::Create("Button");
    auto button = object->AddComponent<Harrowdel::Button2>();
    button->buttonSound = std::make_shared<SoundClip>();
    button->buttonSound->SetClip(Level("click", 0.8f, 0.8f, 0.3f));
    int clicks = 0;
    auto owner = plat::New<plat::Object>();
    button->onClick.AddListener(owner.Get(), [&clicks] { ++clicks; });
    plat::PointerEventData event;

    // Leaving the button cancels the press, and coming back before the release does not revive it:
    // neither a click nor a sound follows.
    button->OnPointerDown(event);
    button->OnPointerExit(event);
    button->OnPointerEnter(event);
    button->OnPointerClick(event);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(player->ActiveCount(), 0);

    button->OnPointerDown(event);
    button->OnPointerClick(event);
    EXPECT_EQ(clicks, 1);
    RunSeconds(0.1f);
    // The 0.8 clip is heard at 0.8 * 0.25 = 0.2. The button was not handed a player, yet its sound
    // arrives in this one.
    EXPECT_NEAR(Left(Now() - 0.01f), 0.2f, 1e-3f);

    // The 0.3 s click sound has to finish first, or it would still be counted as active after the
    // disabled press.
    RunSeconds(0.3f);
    button->SetInteractable(false);
    button->OnPointerDown(event);
    button->OnPointerClick(event);
    EXPECT_EQ(player->ActiveCount(), 0);
}

}  // namespace
