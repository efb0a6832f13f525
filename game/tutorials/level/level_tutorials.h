// What the level's tutorial phase runs: it picks at most one due in-level tutorial at a time, runs its start and
// records its completion; and the level context's binding of every record class to its executor.
#pragma once

#include <memory>
#include <typeindex>
#include <vector>

#include "game/data/board_records.h"
#include "game/data/executor.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/hud_views.h"
#include "game/level/core/level_signals.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/tutorials/level/in_game_tutorial.h"
#include "platform/inject/injection_binder.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

class IMetaRecorder;
class IEpisodeList;
class IAvailableTutorials;

using InGameTutorialExecutorProvider = IExecutorProvider<IInGameTutorialExecutor, ITutorial>;

// The turn as the due test sees it: the turns started in the level and the phases started in this turn.
struct TutorialTurn {
    int turns = 0;
    std::vector<std::type_index> phases;
    bool Started(const plat::Ref<IPhase>& phase) const;
};

// Whether one in-level record may start now, the executor's own answer aside.
bool TutorialDue(const IInGameTutorial& tutorial, const TutorialTurn& turn);
// The in-level sense of the progress requirement.
bool TutorialEligible(const IInGameTutorial& tutorial, ProgressionMode mode, int mapNumber);

class LevelTutorials : public plat::Object {
  public:
    plat::InjectOptional<IAvailableTutorials> availableTutorials;
    plat::Inject<InGameTutorialExecutorProvider> executorProvider;
    // The level context's binder, to tell bound record classes from unbound ones.
    void SetBinder(plat::Ref<plat::InjectionBinder> value) { binder_ = std::move(value); }
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> player;
    plat::InjectOptional<IMetaRecorder> metaRecorder;
    plat::InjectOptional<IEpisodeList> episodes;
    plat::InjectOptional<IGameRecorder> gameRecorder;
    plat::InjectOptional<ILevelChallenge> challenge;
    plat::Inject<PhaseSignals> phases;
    plat::InjectOptional<kestrel::io::IResourceManager> resources;
    // The your-turn banner stays quiet while a tutorial is chosen or running.
    plat::InjectOptional<IYourTurn> yourTurn;

    // Takes the level's tutorials from the catalogue and starts following the turn.
    void OnLevelStart();
    // Records a finished tutorial, then chooses the next one due; true when one is chosen.
    bool Intercept();
    // Runs the chosen tutorial's start.
    plat::Routine Start();

    const plat::Ref<IInGameTutorialExecutor>& Active() const { return active_; }
    const TutorialTurn& Turn() const { return turn_; }

  protected:
    void OnDestroyed() override;

  private:
    void OnPhaseStart(plat::Ref<IPhase> phase);
    void RecordCompletion();
    Player* Record() const;
    plat::Ref<IInGameTutorialExecutor> ExecutorOf(const plat::Ref<IInGameTutorial>& tutorial);

    std::vector<plat::Ref<IInGameTutorial>> tutorials_;
    plat::Ref<IInGameTutorialExecutor> active_;
    plat::Ref<IInGameTutorialExecutor> chosen_;
    TutorialTurn turn_;
    bool started_ = false;
    plat::Ref<plat::InjectionBinder> binder_;
};

// Binds the state, the provider, every record class to its executor and the runner in the level context.
void BindLevelTutorials(plat::InjectionBinder& binder);

}  // namespace Harrowdel
