/*
 * Picks the meta tutorials that suit the player, runs each as a coroutine and lets one at a time
 * hold the screen. A start waits for the player, then for the tutorials, and goes through the
 * records in two passes, with Activate deciding on each. A started script asks for the screen
 * later through its trigger callback, and gives it back once it has completed. The list of
 * triggered tutorials and the global count that blocks the back action change together, so
 * whatever touches one must touch the other.
 */
#include "game/tutorials/meta/meta_tutorial_controller.h"

#include <algorithm>

#include "framework/core/log.h"
#include "game/dialogs/background_dimming.h"

namespace Harrowdel {

// A requirement that is switched off passes whatever the value. With a threshold of 12, a value of
// 13 passes the plain form but not the exact one, while 12 passes both.
bool IsRequirementMet(const IRequireProgress& requirement, int value) {
    if (!requirement.Require()) return true;
    if (requirement.RequireExactly()) return value == requirement.RequireAtLevel();
    return value >= requirement.RequireAtLevel();
}

MetaTutorialController::MetaTutorialController(
    plat::Ref<MetaTutorialExecutorProvider> tutorialExecutorProvider,
    plat::Ref<plat::Promise<plat::Ref<ITutorialsFeature>>> availableTutorialsPromise,
    plat::Ref<plat::Promise<SyncedPlayer>> playerPromise,
    plat::Ref<kestrel::context::ICoroutineStarter> coroutineStarter, RecordSource records)
    : tutorialExecutorProvider_(std::move(tutorialExecutorProvider)),
      availableTutorialsPromise_(std::move(availableTutorialsPromise)),
      playerPromise_(std::move(playerPromise)),
      coroutineStarter_(std::move(coroutineStarter)),
      records_(std::move(records)) {}

// Takes off just this controller's share of the count, leaving what others may have added.
MetaTutorialController::~MetaTutorialController() {
    // The routines of the admitted tutorials stop with the scene before they could give the hold back.
    if (!triggeredTutorials_.empty())
        BackgroundDimming::SetBlockBackAction(BackgroundDimming::BlockBackAction() -
                                              static_cast<int>(triggeredTutorials_.size()));
}

// Clearing the flag lets adventure tutorials through along with the rest; it does not shut them
// out.
plat::Ref<plat::Promise<bool>> MetaTutorialController::StartTutorials() {
    sideMissionTutorialsOnly_ = false;
    return Start();
}

plat::Ref<plat::Promise<bool>> MetaTutorialController::StartSideMissionTutorials() {
    sideMissionTutorialsOnly_ = true;
    return Start();
}

// The front is the sole entry, as TutorialTriggered refuses a second. A tutorial that has started
// but not yet been given the screen is not reported here.
plat::Ref<IMetaTutorialExecutor> MetaTutorialController::ActiveTutorial() const {
    return triggeredTutorials_.empty() ? plat::Ref<IMetaTutorialExecutor>() : triggeredTutorials_.front();
}

// A start that cannot have the player or the tutorials answers false, so that the start-up goes on.
plat::Ref<plat::Promise<bool>> MetaTutorialController::Start() {
    auto result = plat::MakePromise<bool>();
    // The meta scene starts once the start requirements have settled, the player among them; a player still
    // pending then never came, and nothing is started for nobody.
    if (!playerPromise_ || !availableTutorialsPromise_ || playerPromise_->IsPending()) {
        result->Resolve(false);
        return result;
    }
    auto fail = [result](const plat::Error&) {
        kestrel::debug::Log::Warning("[MetaTutorialController] No meta tutorials: the player or the tutorials failed.");
        result->Resolve(false);
    };
    // Each start listens under its own result, so that a second start before the promises settle keeps the first.
    plat::Ref<MetaTutorialController> self(this);
    playerPromise_->Fail(result.Get(), fail);
    // The player is stored before the tutorials are awaited, because Activate reads it. An empty
    // one lets the start go on, but ProgressRequirement then refuses each record and the answer is
    // false.
    playerPromise_->Then(result.Get(), [self, result, fail](const SyncedPlayer& synced) {
        self->player_ = synced ? synced->Data() : nullptr;
        self->availableTutorialsPromise_->Fail(result.Get(), fail);
        self->availableTutorialsPromise_->Then(
            result.Get(), [self, result](const plat::Ref<ITutorialsFeature>& feature) {
                bool started = false;
                // An exception must not escape before the result is resolved, or the caller would
                // wait on it for good; started stays false in that case.
                try {
                    started = self->StartFrom(self->records_ ? self->records_(feature) : MetaTutorialRecords{});
                } catch (const std::exception& e) {
                    kestrel::debug::Log::Error(std::string("[MetaTutorialController] Starting the tutorials failed: ") +
                                               e.what());
                }
                result->Resolve(started);
            });
    });
    return result;
}

// The first pass stops at the first ordinary record that starts, so the order of the records is
// their priority; the second starts each forceShow record that qualifies. Given ordinary A
// (refused), ordinary B, forceShow C and ordinary D, B and C start and D is left for a later
// start.
bool MetaTutorialController::StartFrom(const MetaTutorialRecords& records) {
    bool started = false;
    for (const auto& record : records) {
        if (Activate(record, false)) {
            started = true;
            break;
        }
    }
    for (const auto& record : records)
        if (Activate(record, true)) started = true;
    return started;
}

bool MetaTutorialController::Activate(const plat::Ref<IMetaTutorial>& record, bool forceShow) {
    if (!record) return false;
    if (sideMissionTutorialsOnly_ && !record->IsSideMissionTutorial()) return false;
    // Each record belongs to exactly one of the two passes, so the second cannot start again what
    // the first has started.
    if (record->ForceShow() != forceShow) return false;
    // A script whose collaborators this scene lacks cannot run here; the other tutorials still can.
    plat::Ref<IMetaTutorialExecutor> executor;
    try {
        executor = tutorialExecutorProvider_->Executor(record);
    } catch (const std::exception& e) {
        kestrel::debug::Log::Warning("[MetaTutorialController] " + record->TutorialName() + " cannot run: " + e.what());
        return false;
    }
    if (!executor) return false;
    // A completed meta tutorial never comes back, whatever its record says about showing always.
    if (player_ &&
        std::ranges::find(player_->completedTutorials, record->TutorialName()) != player_->completedTutorials.end())
        return false;
    if (!executor->CanActivate()) return false;
    if (!ProgressRequirement(*executor)) return false;
    // True means that the routine was started, not that the tutorial has the screen; that is
    // settled when it triggers.
    coroutineStarter_->Start(TutorialRoutine(executor));
    return true;
}

// Both the progress, counted in the mode the requirement names, and the player's level must pass.
// Without a player nothing does.
bool MetaTutorialController::ProgressRequirement(const IMetaTutorialExecutor& executor) const {
    if (!player_) return false;
    ::Harrowdel::RequireProgress progress = executor.RequireProgress();
    return IsRequirementMet(progress, player_->progression.GetTotalProgress(progress.RequireMode())) &&
           IsRequirementMet(executor.RequirePlayerLevel(), player_->playerLevel);
}

plat::Routine MetaTutorialController::TutorialRoutine(plat::Ref<IMetaTutorialExecutor> executor) {
    // The callback is set before Activate, since the script may ask for the screen while
    // activating. The captured reference keeps the controller alive for as long as the callback
    // exists.
    executor->SetOnTriggered([this, keep = plat::Ref<MetaTutorialController>(this)](
                                 const plat::Ref<IMetaTutorialExecutor>& which) { return TutorialTriggered(which); });
    co_await executor->Activate();
    co_await plat::WaitUntil(this, [executor] { return executor->Completed(); });
    Release(executor);
}

// A tutorial may complete without having been given the screen; it is then not in the list, and
// the count must stay as it is.
void MetaTutorialController::Release(const plat::Ref<IMetaTutorialExecutor>& executor) {
    auto found = std::ranges::find(triggeredTutorials_, executor);
    if (found == triggeredTutorials_.end()) return;
    triggeredTutorials_.erase(found);
    BackgroundDimming::SetBlockBackAction(BackgroundDimming::BlockBackAction() - 1);
}

// While one tutorial holds the screen any further request gets false, even from the holder itself,
// so the count rises once per admission and Release lowers it once.
bool MetaTutorialController::TutorialTriggered(const plat::Ref<IMetaTutorialExecutor>& executor) {
    if (!triggeredTutorials_.empty() || !executor) return false;
    BackgroundDimming::SetBlockBackAction(BackgroundDimming::BlockBackAction() + 1);
    triggeredTutorials_.push_back(executor);
    return true;
}

}  // namespace Harrowdel
