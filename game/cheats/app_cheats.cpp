/*
 * Development helpers: a key press timed frame by frame into an app resume, and a progress reset.
 * KeyRoutine feeds Step once a frame, and Step keeps the held time between calls.
 */
#include "game/cheats/app_cheats.h"

#include "platform/core/reflect.h"
#include "platform/host/host.h"
#include "platform/scene/engine.h"

namespace Harrowdel::Cheat {

PLAT_REGISTER(AppResumeCheatController, AppResumeController);
PLAT_REGISTER(LevelUpDialogCheatMediator, LevelUpDialogMediator);

void AppResumeCheatController::Step(const plat::Input& input, float deltaTime) {
    if (input.KeyPressed(RefreshKey)) downTime_ = 0.0f;
    if (downTime_ < 0.0f) return;
    if (input.KeyHeld(RefreshKey)) {
        downTime_ += deltaTime;
        return;
    }
    // Decided on release: a hold of 0.3 s resumes without a refresh, one of 0.6 s with it.
    const bool refresh = downTime_ >= RefreshTreshold;
    downTime_ = -1.0f;
    Resume(refresh);
}

plat::Routine AppResumeCheatController::KeyRoutine() {
    plat::Ref<AppResumeCheatController> self(this);
    while (true) {
        co_await plat::NextFrame();
        if (!plat::Host::Exists()) continue;
        Step(plat::Host::Current().Input(), plat::Engine::Current().Time().DeltaTime());
    }
}

void EpisodeCheatList::Reset(const std::vector<plat::Ref<IEpisode>>&, Progression& progression,
                             const LevelMeta& level) {
    // For map number 12 the progress becomes 11, in the current mode only.
    progression.SetProgress(progression.GetMode(), level.SagaMapNumber() - 1);
}

}  // namespace Harrowdel::Cheat
