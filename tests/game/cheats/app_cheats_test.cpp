// The development build's resume key: a short press of R resumes, one held half a second or longer restarts; and the
// progress reset that makes a level the next to play.
#include <gtest/gtest.h>

#include "game/cheats/app_cheats.h"
#include "tests/game/app/app_fakes.h"

namespace Harrowdel::testing {
namespace {

class ResumeKeyTest : public EngineTest {
  protected:
    ResumeKeyTest() {
        binder->Bind<kestrel::context::IAppState>().ToValue(plat::Ref<kestrel::context::IAppState>(appState));
        binder->Bind<kestrel::network::IUpdaterService>().ToValue(
            plat::Ref<kestrel::network::IUpdaterService>(updater));
        binder->Bind<ILoadingOverlay>().ToValue(plat::Ref<ILoadingOverlay>(overlay));
        binder->Bind<Cheat::AppResumeCheatController>().ToSingleton();
        controller = binder->GetInstance<Cheat::AppResumeCheatController>();
    }
    // Holds the key for this many frames of this length, then lets go.
    void Hold(int frames, float frameTime) {
        input.QueueKeyDown(plat::Key::R);
        input.BeginFrame();
        controller->Step(input, frameTime);
        for (int i = 1; i < frames; ++i) {
            input.BeginFrame();
            controller->Step(input, frameTime);
        }
        input.QueueKeyUp(plat::Key::R);
        input.BeginFrame();
        controller->Step(input, frameTime);
    }

    plat::Input input;
    plat::Ref<plat::InjectionBinder> binder = plat::New<plat::InjectionBinder>();
    plat::Ref<FakeAppState> appState = plat::New<FakeAppState>();
    plat::Ref<FakeUpdater> updater = plat::New<FakeUpdater>();
    plat::Ref<FakeOverlay> overlay = plat::New<FakeOverlay>();
    plat::Ref<Cheat::AppResumeCheatController> controller;
};

TEST_F(ResumeKeyTest, AShortPressResumesAndALongOneRestarts) {
    EXPECT_EQ(controller->DownTime(), -1.0f);
    Hold(3, 0.1f);
    EXPECT_EQ(controller->Restarts(), 0) << "0.2 s is under the threshold: a plain resume";
    EXPECT_EQ(controller->DownTime(), -1.0f);
    Hold(6, 0.1f);
    EXPECT_EQ(controller->Restarts(), 1) << "held past half a second: a resume with a refresh";
    // Frames without the key do nothing.
    input.BeginFrame();
    controller->Step(input, 1.0f);
    EXPECT_EQ(controller->Restarts(), 1);
}

TEST(EpisodeCheatList, TheLevelBecomesTheNextToPlayInTheCurrentMode) {
    Progression progression;
    progression.SetProgress(ProgressionMode::Normal, 30);
    auto level = plat::New<LevelMeta>();
    level->SetSagaMapNumber(12);
    Cheat::EpisodeCheatList::Reset({}, progression, *level);
    EXPECT_EQ(progression.GetTotalProgress(ProgressionMode::Normal), 11);
}

}  // namespace
}  // namespace Harrowdel::testing
