// The packaged audio and resource assets load and play: the mixer's groups, the music settings, the click sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "framework/engine/audio_player.h"
#include "framework/engine/engine_services.h"
#include "framework/engine/music_settings.h"
#include "framework/engine/pointer_widgets.h"
#include "framework/engine/resource_assets.h"
#include "platform/core/log.h"
#include "platform/doc/asset_database.h"
#include "platform/scene/engine.h"
#include "tests/support/build_data.h"

namespace {

using namespace kestrel::audio;

// Root shared by the asset database, the clips' content folder and the directory scans below, so
// all of them look at the same build.
std::filesystem::path DataDir() {
    return plat::testing::BuildDataDir();
}

class ContentTest : public testing::Test {
  protected:
    void SetUp() override {
        // The skip returns before anything is created. GoogleTest still runs TearDown after a
        // skipped SetUp, where resetting the two empty pointers does nothing.
        if (!std::filesystem::exists(DataDir() / "ResourceAssets.yaml")) GTEST_SKIP() << "content is not built";
        engine = std::make_unique<plat::Engine>();
        assets = std::make_unique<plat::AssetDatabase>(DataDir());
        // The folder is set on the class, not on one clip, so it has to be in place before a test
        // first asks for a clip's audio.
        SoundClip::SetContentFolder(DataDir());
    }
    void TearDown() override {
        assets.reset();
        engine.reset();
    }
    // The mixer outlives the engine, whose audio sources hold on to it, as the host's does.
    std::unique_ptr<plat::Mixer> mixer =
        std::make_unique<plat::Mixer>(plat::MixerSettings{.sampleRate = 48000, .mute = true});
    // Declared after the mixer on purpose: members are destroyed in reverse order, so the engine
    // goes first even where TearDown has not reset it.
    std::unique_ptr<plat::Engine> engine;
    std::unique_ptr<plat::AssetDatabase> assets;
};

TEST_F(ContentTest, MixerAssetGivesTheChannelsAndTheirParameters) {
    // The local reference hides the fixture's pointer of the same name, hence the explicit this.
    plat::Mixer& mixer = *this->mixer;
    auto asset = assets->LoadRecord<MixerAsset>("Audio/Mixer");
    std::vector<AudioChannelDef> channels{{"Sfx"}, {"Music"}};
    auto wrapper = plat::New<EngineAudioMixer>(mixer, *asset, channels);
    // The wrapper has to hand out the very group the mixer finds by that name, since playing
    // through any other would miss the group's settings.
    EXPECT_EQ(wrapper->GetMixerGroup("Sfx"), mixer.FindGroup("Sfx"));
    // Two of the parameters are a channel's name followed by Volume. MasterVolume belongs to no
    // channel in the list and must be there all the same.
    for (const char* name : {"SfxVolume", "MusicVolume", "MasterVolume"})
        EXPECT_TRUE(wrapper->GetFloat(name).has_value()) << name;
    // NaN equals nothing, so an absent parameter fails this check instead of passing on a default.
    EXPECT_FLOAT_EQ(wrapper->GetFloat("MusicVolume").value_or(std::nanf("")), -4.0f);
    EXPECT_TRUE(wrapper->FindSnapshot("Dialog"));
    // The asset has no Voice group, so a channel list that asks for one stops the wrapper from
    // being made at all.
    std::vector<AudioChannelDef> voice{{"Voice"}};
    EXPECT_THROW(plat::New<EngineAudioMixer>(mixer, *asset, voice), std::runtime_error);
    EXPECT_EQ(plat::LoggedErrorCount(), 1);  // the missing group is also logged
    // The error was expected. Left in the count, it would break tests that compare the total, such
    // as the one below that wants 0.
    plat::ResetErrorCount();
}

TEST_F(ContentTest, ResourceAssetsNameMusicForEveryPlaceAndTheClickSound) {
    auto resources = Harrowdel::ResourceAssets::Load(*assets);
    auto settings = resources->LoadMusicSettings();
    ASSERT_TRUE(settings);

    // The order matters at the end: the last entry, Normal Adventure music without an episode
    // track, is compared again below through all.back().
    std::vector<std::shared_ptr<Music>> all{
        settings->GetSplashMusic(),
        settings->GetFTUEMusic(),
        settings->GetMetaMusic(Harrowdel::ProgressionMode::Normal),
        settings->GetMetaMusic(Harrowdel::ProgressionMode::Hard),
        settings->GetLevelMusic(Harrowdel::ProgressionMode::Hard, {Harrowdel::LevelType::Sagamap, {}}),
        settings->GetLevelMusic(Harrowdel::ProgressionMode::Normal, {Harrowdel::LevelType::Titan, {}}),
        settings->GetLevelMusic(Harrowdel::ProgressionMode::Normal, {Harrowdel::LevelType::Adventure, {}})};
    // Each slot has a track of its own.
    std::set<std::string> files;
    for (const auto& music : all) {
        ASSERT_TRUE(music);
        ASSERT_TRUE(music->Main());
        EXPECT_GT(music->Main()->Length(), 10.0f);
        // The set drops repeated names, so its size equals the list's only if no two of the seven
        // slots share a file.
        files.insert(music->main->file);
    }
    EXPECT_EQ(files.size(), all.size());
    auto episode = std::make_shared<Music>();
    // An Adventure level's own track wins over the general one. The Music object is empty because
    // only its identity is compared.
    EXPECT_EQ(settings->GetLevelMusic(Harrowdel::ProgressionMode::Normal, {Harrowdel::LevelType::Adventure, episode}),
              episode);
    // A Sagamap level ignores the episode track it is given, and in Normal mode plays the same
    // track as an Adventure level without one.
    EXPECT_EQ(settings->GetLevelMusic(Harrowdel::ProgressionMode::Normal, {Harrowdel::LevelType::Sagamap, episode}),
              all.back());
    auto click = assets->LoadRecord<SoundClip>(Harrowdel::Button2::DefaultSoundPath);
    ASSERT_TRUE(click->Clip());
    EXPECT_LT(click->Clip()->Length(), 0.5f);
    auto system = resources->GetEventSystem(*assets);
    ASSERT_TRUE(system);
    EXPECT_TRUE(system->GetComponent<Harrowdel::InputSystem>());
}

}  // namespace

namespace {

// Every baked track, looped by the player: it lasts long enough not to weary, and its seam keeps sounding.
TEST_F(ContentTest, BakedMusicLoopsWithoutAGap) {
    // Has to match the sample rate the fixture gives the mixer, or the windows below would not
    // last 10 ms.
    constexpr int rate = 48000;
    plat::Mixer& mixer = *this->mixer;
    auto asset = assets->LoadRecord<MixerAsset>("Audio/Mixer");
    AudioPlayerSettings settings{{{"Sfx"}, {"Music"}}, 4};
    auto wrapper = plat::New<EngineAudioMixer>(mixer, *asset, settings.channels);
    auto starterObject = plat::GameObject::Create("Starter");
    auto starter = starterObject->AddComponent<kestrel::context::CoroutineStarter>();
    auto time = plat::New<kestrel::engine::EngineTime>();
    auto player =
        plat::New<AudioPlayer>(wrapper, starter, settings, plat::New<DummyPlayPermission>(), AudioStorage{}, time);
    int tracks = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DataDir() / "Audio/Music")) {
        // Records are named without the file extension, so the stem is joined to the folder's name
        // to get the asset path.
        std::string path = "Audio/Music/" + entry.path().stem().string();
        SCOPED_TRACE(path);
        auto clip = assets->LoadRecord<Music>(path)->Main();
        ASSERT_TRUE(clip);
        auto handle = player->PlayOnLoop(clip, "Music");
        ++tracks;

        // Loudness of every 10 ms window across the first seam.
        float length = clip->Length();
        EXPECT_GE(length, 45.0f);
        // An assertion rather than an expectation, because the length also sets how much is
        // rendered: just under 120 s means at most about 12,100 windows.
        ASSERT_LT(length, 120.0f);
        // 10 ms at 48000 Hz is 480 frames, and two channels make 960 samples.
        std::vector<float> block(static_cast<std::size_t>(rate / 100) * 2);
        float quietest = 1.0f;
        // Renders one second more than the track lasts. A 60 s track gives 6100 windows, so the
        // seam at 60 s is well inside.
        int windows = static_cast<int>((length + 1.0f) * 100.0f);
        for (int i = 0; i < windows; ++i) {
            // No engine frame runs in this loop. Rendering alone moves the music on, so the repeat
            // cannot depend on something restarting the clip once a frame.
            mixer.Render(block);
            float sum = 0.0f;
            for (float sample : block) sum += sample * sample;
            float rms = std::sqrt(sum / static_cast<float>(block.size()));
            // Only windows starting within half a second of the seam count, so a quiet passage
            // elsewhere is allowed. For a 60 s track these are the ones from 59.51 s to 60.49 s.
            if (std::fabs(static_cast<float>(i) / 100.0f - length) < 0.5f) quietest = std::min(quietest, rms);
        }
        // A second past its end the track still counts as playing, which a clip played once would
        // not.
        EXPECT_TRUE(handle.IsPlaying());
        EXPECT_GT(quietest, 0.01f) << "the loop falls silent at its seam";
        // The tracks share one mixer, so one left running would cover a silent seam in the next.
        handle.Stop();
    }
    // The music settings test wants seven different files, so fewer tracks than that could not
    // fill its slots.
    EXPECT_GE(tracks, 7);
}

// Every named sound effect has its baked file, and is short.
TEST_F(ContentTest, EverySoundEffectLoadsAndIsShort) {
    int sounds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(DataDir() / "Audio/Sfx")) {
        std::string path = "Audio/Sfx/" + entry.path().stem().string();
        SCOPED_TRACE(path);
        auto clip = assets->LoadRecord<SoundClip>(path)->Clip();
        ASSERT_TRUE(clip) << "no baked file";
        EXPECT_GT(clip->Length(), 0.02f);
        EXPECT_LT(clip->Length(), 3.0f);
        ++sounds;
    }
    // Without this an empty folder would pass, as the loop would check nothing.
    EXPECT_GT(sounds, 0);
    EXPECT_EQ(plat::LoggedErrorCount(), 0);
}

// A clip decoded ahead gives what reading it at first use gives; a streamed one stays streamed, and a file that
// cannot be read still fails at first use, once.
TEST_F(ContentTest, PreparedClipsMatchTheirFilesAndFailAtFirstUse) {
    auto made = [](std::string file, bool streamed) {
        auto clip = std::make_shared<SoundClip>();
        clip->file = std::move(file);
        clip->streamed = streamed;
        return clip;
    };
    auto read = made("sound/sfx/combo.ogg", false);
    auto prepared = made("sound/sfx/combo.ogg", false);
    auto streamed = made("sound/sfx/combo.ogg", true);
    auto missing = made("sound/sfx/no_such_clip.ogg", false);
    // Reading this clip now takes it out of the work PrepareLoaded finds below and gives the
    // samples to compare with.
    ASSERT_TRUE(read->Clip());
    // The other three are alive and unread: the streamed one is left to stream.
    EXPECT_EQ(SoundClip::PrepareLoaded(), 2);
    // Nothing is left to do, and the unreadable clip, which counted as one of the two above, is
    // not tried again.
    EXPECT_EQ(SoundClip::PrepareLoaded(), 0);

    auto early = prepared->Clip();
    ASSERT_TRUE(early);
    EXPECT_FALSE(early->IsStreamed());
    EXPECT_EQ(early->SampleCount(), read->Clip()->SampleCount());
    EXPECT_TRUE(std::ranges::equal(early->Samples(), read->Clip()->Samples()));
    // Later calls give the same object, so the audio is not decoded anew for each use.
    EXPECT_EQ(prepared->Clip(), early);
    ASSERT_TRUE(streamed->Clip());
    EXPECT_TRUE(streamed->Clip()->IsStreamed());

    // Both calls give null but only one error is logged, so a broken clip played over and over
    // does not flood the log.
    EXPECT_FALSE(missing->Clip());
    EXPECT_FALSE(missing->Clip());
    EXPECT_EQ(plat::LoggedErrorCount(), 1);
    plat::ResetErrorCount();
}

}  // namespace
