// A development build's small helpers beside the menus: the app-resume controller that resumes on a key, the
// level-up dialog's mediator variant, and the progress reset to one level.
#pragma once

#include <vector>

#include "framework/core/coroutine_starter.h"
#include "game/app/app_resume_controller.h"
#include "game/data/episode.h"
#include "game/data/level_meta.h"
#include "game/data/progression.h"
#include "game/level/dialogs/level_up_dialog.h"
#include "platform/input/input.h"

namespace Harrowdel::Cheat {

// The app-resume controller with a key: holding R and letting go resumes the game, with a refresh when it was held
// half a second or longer. Nothing starts the key routine by itself; a developer's build may.
class AppResumeCheatController : public AppResumeController {
  public:
    static constexpr float RefreshTreshold = 0.5f;
    static constexpr plat::Key RefreshKey = plat::Key::R;

    plat::InjectOptional<kestrel::context::IRootCoroutineStarter> RootCoroutineStarter;

    // One frame of the key routine, from the frame's input and its scaled time.
    void Step(const plat::Input& input, float deltaTime);
    // Steps every frame for as long as the controller lives.
    plat::Routine KeyRoutine();
    float DownTime() const { return downTime_; }

  private:
    // How long the key has been held, -1 while it is up.
    float downTime_ = -1.0f;
};

// The level-up dialog's mediator in a development build; it adds nothing to its base.
class LevelUpDialogCheatMediator : public LevelUpDialogMediator {};

// Progress set so that a level is the next to play.
class EpisodeCheatList {
  public:
    // The progression's progress in its current mode becomes the level's map number less one.
    static void Reset(const std::vector<plat::Ref<IEpisode>>& episodes, Progression& progression,
                      const LevelMeta& level);
};

}  // namespace Harrowdel::Cheat
