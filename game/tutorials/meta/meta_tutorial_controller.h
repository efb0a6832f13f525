// The meta tutorials' controller: at each meta start it starts the due meta tutorials (at most one normal tutorial,
// then every force-shown one, which waits for its own moment), admits one of them at a time as the active tutorial,
// and while one is active holds the dim's back action. It is the meta scene's tutorial state.
#pragma once

#include <memory>
#include <vector>

#include "framework/core/coroutine_starter.h"
#include "game/data/executor.h"
#include "game/data/feature_records.h"
#include "game/dialogs/tutorial_state.h"
#include "game/player/inventory.h"
#include "game/player/player.h"
#include "game/tutorials/meta/meta_tutorial.h"
#include "game/tutorials/meta/meta_tutorial_executor.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

using MetaTutorialExecutorProvider = IExecutorProvider<IMetaTutorialExecutor, IMetaTutorial>;
using MetaTutorialRecords = std::vector<plat::Ref<IMetaTutorial>>;

class IMetaTutorialController : public virtual ITutorialState {
  public:
    // Resolved with whether any tutorial started; false when the player or the tutorials could not be had.
    virtual plat::Ref<plat::Promise<bool>> StartTutorials() = 0;
    // The same, for the tutorials about side missions only, until the next StartTutorials.
    virtual plat::Ref<plat::Promise<bool>> StartSideMissionTutorials() = 0;
    // The admitted tutorial, or empty.
    virtual plat::Ref<IMetaTutorialExecutor> ActiveTutorial() const = 0;
};

class MetaTutorialController : public plat::Object, public virtual IMetaTutorialController {
  public:
    // The meta tutorial records of the catalogue, in its order.
    using RecordSource = std::function<MetaTutorialRecords(const plat::Ref<ITutorialsFeature>&)>;

    MetaTutorialController(plat::Ref<MetaTutorialExecutorProvider> tutorialExecutorProvider,
                           plat::Ref<plat::Promise<plat::Ref<ITutorialsFeature>>> availableTutorialsPromise,
                           plat::Ref<plat::Promise<SyncedPlayer>> playerPromise,
                           plat::Ref<kestrel::context::ICoroutineStarter> coroutineStarter, RecordSource records);
    // A tutorial still admitted when the scene goes gives its hold on the dim's back action back.
    ~MetaTutorialController() override;

    plat::Ref<plat::Promise<bool>> StartTutorials() override;
    plat::Ref<plat::Promise<bool>> StartSideMissionTutorials() override;
    plat::Ref<IMetaTutorialExecutor> ActiveTutorial() const override;
    bool TutorialActive() const override { return !triggeredTutorials_.empty(); }
    bool BackPressesLevelUp() const override {
        return !triggeredTutorials_.empty() && triggeredTutorials_.front()->BackPressesLevelUp();
    }

    // The two passes over the records, with the player at hand: whether any tutorial started.
    bool StartFrom(const MetaTutorialRecords& records);
    bool TutorialTriggered(const plat::Ref<IMetaTutorialExecutor>& executor);
    // Whether the executor's progress and player-level conditions hold for the player.
    bool ProgressRequirement(const IMetaTutorialExecutor& executor) const;
    void SetPlayer(std::shared_ptr<Player> player) { player_ = std::move(player); }

  private:
    plat::Ref<plat::Promise<bool>> Start();
    bool Activate(const plat::Ref<IMetaTutorial>& record, bool forceShow);
    plat::Routine TutorialRoutine(plat::Ref<IMetaTutorialExecutor> executor);
    void Release(const plat::Ref<IMetaTutorialExecutor>& executor);

    plat::Ref<MetaTutorialExecutorProvider> tutorialExecutorProvider_;
    plat::Ref<plat::Promise<plat::Ref<ITutorialsFeature>>> availableTutorialsPromise_;
    plat::Ref<plat::Promise<SyncedPlayer>> playerPromise_;
    plat::Ref<kestrel::context::ICoroutineStarter> coroutineStarter_;
    RecordSource records_;
    std::shared_ptr<Player> player_;
    std::vector<plat::Ref<IMetaTutorialExecutor>> triggeredTutorials_;
    bool sideMissionTutorialsOnly_ = false;
};

}  // namespace Harrowdel
