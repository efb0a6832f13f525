// The shared kit in the running game: a returning player's map and first level, with the frame rate, the click
// sounds, the dialogs' dim, the channel mutes kept over a restart, and the music that changes when a level begins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "framework/engine/audio_player.h"
#include "framework/engine/audio_source.h"
#include "framework/engine/layers.h"
#include "framework/engine/loading_overlay.h"
#include "framework/engine/music.h"
#include "framework/engine/music_settings.h"
#include "game/dialogs/options_dialog.h"
#include "game/dice/dice_view.h"
#include "game/highlight/highlighter.h"
#include "platform/device/preferences.h"
#include "platform/drive/scene_lookup.h"
#include "platform/input/input.h"
#include "platform/ui/scroll_rect.h"
#include "tests/scenarios/scenario_game.h"
#include "tests/support/assert_filled.h"

namespace {

using namespace Harrowdel;
using kestrel::audio::AudioSource;

class EngineKit : public ScenarioGame {
  protected:
    EngineKit() : ScenarioGame("engine-kit") {}

    void ReturnToTheMap() {
        WaitForLogin();
        ASSERT_EQ(Play(FirstWinScript("en")), 0) << out_.str();
        SettleOnMap();
        CountThroughTutorials();
        Record().progression.SetProgress(ProgressionMode::Normal, 0);
        Record().energy = 20;
        Save();
        Restart();
    }

    kestrel::audio::AudioPlayer& Audio() {
        return dynamic_cast<kestrel::audio::AudioPlayer&>(*Root().GetInstance<kestrel::audio::IAudioPlayer>());
    }
    kestrel::audio::IBackgroundMusic& Music() { return *Root().GetInstance<kestrel::audio::IBackgroundMusic>(); }
    // The sources of the audio player that hold a clip of this name and are out of their pool.
    std::vector<plat::Ref<AudioSource>> Sounding(const std::string& clip) {
        std::vector<plat::Ref<AudioSource>> found;
        for (plat::Transform* child : Audio().Container()->Transform().Children()) {
            auto source = child->GameObject().GetComponent<AudioSource>();
            if (child->GameObject().ActiveSelf() && source && source->Clip() && source->Clip()->Name() == clip)
                found.push_back(source);
        }
        return found;
    }
    // The source that plays the main clip of the music in front.
    plat::Ref<AudioSource> MusicLoop() {
        auto music = Music().CurrentMusic();
        if (!music || !music->Main()) return {};
        for (plat::Transform* child : Audio().Container()->Transform().Children()) {
            auto source = child->GameObject().GetComponent<AudioSource>();
            if (child->GameObject().ActiveSelf() && source && source->Clip() == music->Main()) return source;
        }
        return {};
    }
    int Rate() { return host_->Engine().Time().TargetFrameRate(); }
    glm::vec2 Centre(const std::string& query) {
        auto found = driver_->Lookup().Find(query);
        EXPECT_TRUE(found) << query;
        return found ? glm::vec2(found->screenRect.x + found->screenRect.width / 2,
                                 found->screenRect.y + found->screenRect.height / 2)
                     : glm::vec2(0.0f);
    }
    // A finger put down at `from`, moved through `through` in order a step a frame, and lifted at the last point.
    void Stroke(glm::vec2 from, const std::vector<glm::vec2>& through, int framesEach = 4) {
        plat::Input& input = host_->Input();
        input.QueuePointerMove(from);
        input.QueuePointerDown(from);
        driver_->Frame();
        glm::vec2 at = from;
        for (glm::vec2 to : through) {
            for (int i = 1; i <= framesEach; ++i) {
                input.QueuePointerMove(glm::mix(at, to, float(i) / float(framesEach)));
                driver_->Frame();
            }
            at = to;
        }
        input.QueuePointerUp(at);
        driver_->Frame();
    }
};

TEST_F(EngineKit, RatesClicksDimMutesAndTheMusicOfALevel) {
    ReturnToTheMap();
    auto settings = Root().GetInstance<std::shared_ptr<kestrel::audio::IMusicSettings>>();

    // At rest on the map: 30 frames a second, and music.
    Frames(60);
    EXPECT_EQ(Rate(), 30);
    EXPECT_TRUE(Music().IsPlaying());
    ASSERT_TRUE(MusicLoop());

    // The menu strip asks for 60 while it scrolls and lets go once it has stood still for 0.1 s.
    glm::vec2 strip = Centre("Menu");
    plat::Input& input = host_->Input();
    input.QueuePointerMove(strip);
    input.QueuePointerDown(strip);
    driver_->Frame();
    bool high = false;
    for (int i = 1; i <= 12; ++i) {
        input.QueuePointerMove(strip - glm::vec2(20.0f * float(i), 0.0f));
        driver_->Frame();
        high = high || Rate() == 60;
    }
    EXPECT_TRUE(high) << "while the strip moves";
    input.QueuePointerUp(strip - glm::vec2(240.0f, 0.0f));
    driver_->Frame();
    // The strip glides on after the finger lifts; the rate falls a tenth of a second after its last move.
    auto scroll = driver_->Lookup().Find("Menu")->object->GetComponent<plat::ScrollRect>();
    ASSERT_TRUE(scroll);
    const plat::Time& stripClock = host_->Engine().Time();
    glm::vec2 lastPosition = scroll->NormalizedPosition();
    float lastMove = stripClock.UnscaledTime();
    ASSERT_TRUE(Until(
        [&] {
            if (scroll->NormalizedPosition() != lastPosition) {
                lastPosition = scroll->NormalizedPosition();
                lastMove = stripClock.UnscaledTime();
            }
            return Rate() == 30;
        },
        600))
        << "once the strip has stopped";
    const float still = stripClock.UnscaledTime() - lastMove;
    EXPECT_GE(still, 0.09f) << "the rate fell while the strip still moved";
    EXPECT_LE(still, 0.2f) << "the rate stayed high long after the strip stopped";

    // A click sounds at a quarter of full volume; a press that slides off and back clicks nothing.
    Frames(30);
    std::size_t before = Sounding("button_press").size();
    ASSERT_EQ(Play("tap Options\n"), 0) << out_.str();
    auto clicks = Sounding("button_press");
    ASSERT_EQ(clicks.size(), before + 1) << "one click";
    EXPECT_FLOAT_EQ(clicks.back()->Volume(), 0.25f);
    ASSERT_TRUE(Until([this] { return Open<OptionsDialog>(); }, 120)) << out_.str();
    Shot("kit-options");

    // A tap on the dialog's dim, beside the dialog, acts as the back button.
    ASSERT_EQ(Play("frames 30\n"), 0);
    driver_->TapAt({12.0f, 12.0f});
    ASSERT_TRUE(Until([this] { return !Open<OptionsDialog>(); }, 120)) << "the dim's tap closed the dialog";
    Frames(60);

    glm::vec2 options = Centre("Options");
    Frames(30);
    auto earlier = Sounding("button_press");
    bool clicked = false;
    auto watch = [&] {
        for (const auto& source : Sounding("button_press"))
            clicked = clicked || std::find(earlier.begin(), earlier.end(), source) == earlier.end();
    };
    Stroke(options, {options + glm::vec2(0.0f, 300.0f), options});
    for (int i = 0; i < 30; ++i) {
        watch();
        driver_->Frame();
    }
    EXPECT_FALSE(clicked) << "slid off and back: no click sound";
    EXPECT_FALSE(Open<OptionsDialog>()) << "slid off and back: no click";

    // Music, then sound, muted in the options: both stay silent after a restart, kept in that order.
    ASSERT_EQ(Play("tap Options\nwait OptionsDialog\nframes 30\ntap Audio/Music/Track\nframes 10\ntap "
                   "Audio/Sound/Track\nframes 10\n"),
              0)
        << out_.str();
    EXPECT_TRUE(Audio().IsMute("Music"));
    EXPECT_TRUE(Audio().IsMute("Sfx"));
    EXPECT_EQ(plat::Preferences(plat::Preferences::DefaultFile()).GetString("AudioPlayer.PersistedData"), "Music,Sfx");
    Relaunch();
    ASSERT_EQ(Play("wait Login/Play\ntap Login/Play\n"), 0) << out_.str();
    SettleOnMap();
    Frames(10);
    EXPECT_TRUE(Audio().IsMute("Music"));
    EXPECT_TRUE(Audio().IsMute("Sfx"));
    EXPECT_EQ(Audio().GetCurrentVolume("Music"), -80.0f);
    EXPECT_EQ(Audio().GetCurrentVolume("Sfx"), -80.0f);
    EXPECT_EQ(plat::Preferences(plat::Preferences::DefaultFile()).GetString("AudioPlayer.PersistedData"), "Music,Sfx");

    // A server wait stops the game's time while the spinner turns once a second; Escape presses an error's button.
    auto overlay = Root().GetInstance<ILoadingOverlay>();
    auto waiting = plat::New<plat::Object>();
    overlay->Show(waiting);
    Frames(3);
    const plat::Time& clock = host_->Engine().Time();
    EXPECT_EQ(clock.TimeScale(), 0.0f);
    auto spinner = Scenes().FindFirst<LoadingSpinner>();
    ASSERT_TRUE(spinner && spinner->GameObject().ActiveInHierarchy());
    auto angle = [&] { return spinner->Transform().LocalEulerAngles().z; };
    float from = angle();
    float start = clock.UnscaledTime();
    Frames(10);
    float turned = std::fmod(from - angle() + 720.0f, 360.0f);  // the spinner turns clockwise
    EXPECT_NEAR(turned, std::fmod(360.0f * (clock.UnscaledTime() - start), 360.0f), 6.0f);
    Shot("kit-wait");
    bool pressed = false;
    auto failing = plat::New<plat::Object>();
    overlay->Show(failing, true, std::string("The server did not answer."), std::nullopt, [&] { pressed = true; });
    ASSERT_EQ(Play("frames 5\nkey Escape\nframes 5\n"), 0) << out_.str();
    EXPECT_TRUE(pressed) << "Escape pressed the error's button";
    overlay->Hide(waiting);
    Frames(2);
    EXPECT_FALSE(overlay->IsVisible());
    EXPECT_EQ(clock.TimeScale(), 1.0f);
    ASSERT_EQ(Play("frames 30\n"), 0) << out_.str();
    EXPECT_FALSE(driver_->Lookup().Find("Are you sure you want to exit the game?"))
        << "the Escape was the error's button's, not a wish to leave the game";

    // Entering a level cuts the map's music at once and sounds the way in; the level's music fades in over 1 s.
    ASSERT_EQ(Play("tap \"1\"\nwait PrelevelDialog\nframes 60\n"), 0) << out_.str();
    ASSERT_TRUE(Music().IsPlaying());
    ASSERT_EQ(Play("tap Play\n"), 0) << out_.str();
    EXPECT_FALSE(Music().IsPlaying()) << "the map's music stopped at once";
    EXPECT_FALSE(Sounding("dice_roll").empty()) << "the way into the level sounds";
    ASSERT_TRUE(Until(
        [&] {
            return Music().CurrentMusic() && Music().CurrentMusic() != settings->GetMetaMusic(ProgressionMode::Normal);
        },
        1200))
        << out_.str();
    plat::Ref<AudioSource> loop;
    ASSERT_TRUE(Until([&] { return (loop = MusicLoop()) && loop->Volume() > 0.0f; }, 120));
    float began = clock.UnscaledTime() - clock.UnscaledDeltaTime();
    float half = -1.0f;
    ASSERT_TRUE(Until(
        [&] {
            if (half < 0.0f && loop->Volume() >= 0.5f * Music().CurrentMusic()->Volume()) half = clock.UnscaledTime();
            return loop->Volume() >= Music().CurrentMusic()->Volume() - 1e-4f;
        },
        240));
    float full = clock.UnscaledTime();
    EXPECT_NEAR(full - began, 1.0f, 0.15f) << "faded in over a second";
    EXPECT_NEAR(half - began, 0.5f, 0.15f) << "evenly";

    // The dice roll at 60 frames a second, and the level rests at 30 again.
    ASSERT_EQ(Play("wait Hud/HealthBar\nframes 60\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Rate() == 30; }, 600));
    plat::Input& keys = host_->Input();  // the relaunched host's
    // A die held down is examined: the screen dims and the die stays bright above it; letting go restores it.
    auto die = Scenes().FindFirst<DiceView>();
    ASSERT_TRUE(die);
    auto place = driver_->Lookup().Place(die->GameObject());
    ASSERT_FILLED(place);
    glm::vec2 at(place->screenRect.x + place->screenRect.width / 2, place->screenRect.y + place->screenRect.height / 2);
    auto highlighter = SceneService<IHighlighter>();
    ASSERT_TRUE(highlighter);
    // The dice come into the tray first; a press before they rest is let go and made again.
    bool examined = false;
    for (int attempt = 0; attempt < 5 && !examined; ++attempt) {
        Frames(30);
        keys.QueuePointerMove(at);
        keys.QueuePointerDown(at);
        driver_->Frame();
        examined = Until([&] { return highlighter->Highlighting(); }, 90);
        if (!examined) {
            keys.QueuePointerUp(at);
            driver_->Frame();
        }
    }
    EXPECT_TRUE(examined) << "held: the die is examined";
    Frames(20);
    EXPECT_EQ(die->GameObject().Layer(), Layers::Dice().Highlight()->Index()) << "raised above the dim";
    Shot("kit-examine");
    keys.QueuePointerUp(at);
    driver_->Frame();
    EXPECT_TRUE(Until([&] { return !highlighter->Highlighting(); }, 180)) << "let go: the dim lifts";
    EXPECT_EQ(die->GameObject().Layer(), Layers::Dice().Index());
    Frames(30);

    // The space bar rolls once the turn waits for the player: pressed again until a roll begins.
    bool rolledHigh = false;
    for (int attempt = 0; attempt < 20 && !rolledHigh; ++attempt) {
        keys.QueueKeyDown(plat::Key::Space);
        driver_->Frame();
        keys.QueueKeyUp(plat::Key::Space);
        for (int i = 0; i < 15 && !rolledHigh; ++i) {
            driver_->Frame();
            rolledHigh = Rate() == 60;
        }
    }
    EXPECT_TRUE(rolledHigh) << "while the dice roll";
    Shot("kit-roll");
    EXPECT_TRUE(Until([this] { return Rate() == 30; }, 900)) << "after the roll";
}

}  // namespace
