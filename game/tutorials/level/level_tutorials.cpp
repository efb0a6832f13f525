/*
 * Chooses and runs the tutorials of a level, one at a time. OnLevelStart filters the catalogue
 * into a list of candidates and listens to the phase signal, which keeps the turn count and the
 * phases of the turn up to date. Intercept then records a finished tutorial and picks the next one
 * due, and Start must follow to make that choice the active one and run it. A tutorial may finish
 * after its start routine has ended, so completion is looked for in both places. The bindings at
 * the end map record classes to executors.
 */
#include "game/tutorials/level/level_tutorials.h"

#include <algorithm>

#include "game/data/episode_list.h"
#include "game/data/level_meta.h"
#include "game/data/meta_recorder.h"
#include "game/level/core/phase_kinds.h"
#include "game/tutorials/level/notice_tutorials.h"
#include "game/tutorials/level/scripted_roll_tutorials.h"
#include "game/tutorials/level/skill_and_info_tutorials.h"
#include "game/tutorials/tutorial.h"
#include "platform/core/log.h"

namespace Harrowdel {

namespace {
// typeid on a reference gives the class of the object itself, so phases are compared by exact
// class: a phase derived from the one a record names does not count as that phase.
std::type_index TypeOf(const IPhase& phase) {
    return std::type_index(typeid(phase));
}
}  // namespace

bool TutorialTurn::Started(const plat::Ref<IPhase>& phase) const {
    if (!phase.IsReadable()) return false;
    return std::find(phases.begin(), phases.end(), TypeOf(*phase.Get())) != phases.end();
}

// A record without a requirement fits any mode and map. Otherwise the mode must be equal and the
// map number must pass; OnLevelStart hands in 0 when there is no level.
bool TutorialEligible(const IInGameTutorial& tutorial, ProgressionMode mode, int mapNumber) {
    const IRequireProgress& require = tutorial.RequireProgress();
    if (!require.Require()) return true;
    return mode == require.RequireMode() && require.Holds(mapNumber);
}

// An unset phase sets no limit. With a minimum of 2 turns, a record is held back during turn 1 and
// can come up from turn 2 on, provided its phase limits hold too.
bool TutorialDue(const IInGameTutorial& tutorial, const TutorialTurn& turn) {
    if (plat::Ref<IPhase> after = tutorial.MustBeAfter(); after.IsReadable() && !turn.Started(after)) return false;
    if (plat::Ref<IPhase> before = tutorial.MustBeBefore(); before.IsReadable() && turn.Started(before)) return false;
    return turn.turns >= tutorial.MinTurnCount();
}

Player* LevelTutorials::Record() const {
    if (!player.Get()) return nullptr;
    const std::shared_ptr<Player>& data = player->Data();
    return data.get();
}

void LevelTutorials::OnLevelStart() {
    tutorials_.clear();
    active_.Reset();
    chosen_.Reset();
    turn_ = {};
    // The flag keeps a second level start from adding the listener again, which would count each
    // turn twice. The early returns below come after this, so turns are followed even when no
    // tutorials are taken.
    if (!started_) phases->Start()->AddListener(this, &LevelTutorials::OnPhaseStart);
    started_ = true;
    plat::Ref<LevelMeta> level = gameRecorder.Get() ? gameRecorder->Level() : plat::Ref<LevelMeta>();
    if (level && level->SkipTutorials()) return;
    if (challenge.Get() && !challenge->TutorialsEnabled()) return;
    if (!availableTutorials.Get()) return;
    Player* record = Record();
    // The mode of the level being played: the tutorial episode's levels count in the tutorial mode.
    ProgressionMode mode = record ? record->progression.GetMode() : ProgressionMode::Normal;
    if (metaRecorder.Get()) {
        const auto& selected = metaRecorder->SelectedLevel();
        if (selected && selected->type == LevelType::Tutorial) mode = ProgressionMode::Tutorial;
    }
    const int mapNumber = level ? level->SagaMapNumber() : 0;
    std::vector<plat::Ref<ITutorial>> all;
    availableTutorials->GetInGameTutorials(all);
    for (const auto& each : all) {
        plat::Ref<IInGameTutorial> tutorial = plat::Cast<IInGameTutorial>(each);
        if (!tutorial || !TutorialEligible(*tutorial, mode, mapNumber)) continue;
        // Without a player record nothing counts as completed, so the tutorial stays a candidate.
        if (!tutorial->ShowAlways() && record && record->IsTutorialCompleted(tutorial->TutorialName())) continue;
        // Resources are loaded only for tutorials that passed the filters. The name record means
        // the tutorial's data inside this statement, not the player.
        if (auto record = plat::Cast<Tutorial>(tutorial); record && resources.Get())
            record->LoadResources(*resources.Get());
        tutorials_.push_back(tutorial);
    }
}

void LevelTutorials::OnPhaseStart(plat::Ref<IPhase> phase) {
    if (!phase.IsReadable()) return;
    if (dynamic_cast<const IStartPhase*>(phase.Get())) {
        ++turn_.turns;
        // Cleared before the start phase is added below, so the new turn's list begins with the
        // start phase itself. After a start and one more phase it holds two entries.
        turn_.phases.clear();
    }
    turn_.phases.push_back(TypeOf(*phase.Get()));
}

// The lookup uses the record's own class, the same key BindScript binds under. Without a binder
// the check is left out and the provider is asked directly.
plat::Ref<IInGameTutorialExecutor> LevelTutorials::ExecutorOf(const plat::Ref<IInGameTutorial>& tutorial) {
    const ITutorial& data = *tutorial.Get();
    // A record class without an executor (this edition binds none for some) never starts.
    if (binder_ && !binder_->HasBinding(std::type_index(typeid(data)))) return {};
    return executorProvider->Executor(plat::Ref<ITutorial>(tutorial));
}

// Does nothing while the active tutorial is unfinished, so it can be called at any point. A
// finished one leaves the list even if it is to be shown always; it comes back at the next level
// start.
void LevelTutorials::RecordCompletion() {
    if (!active_ || !active_->Completed()) return;
    plat::Ref<IInGameTutorial> tutorial = active_->InGameTutorial();
    Player* record = Record();
    if (tutorial && record && !record->IsTutorialCompleted(tutorial->TutorialName())) active_->Complete(*record);
    std::erase(tutorials_, tutorial);
    active_.Reset();
}

bool LevelTutorials::Intercept() {
    // A level without tutorials leaves everything as it is, the banner included.
    plat::Ref<LevelMeta> level = gameRecorder.Get() ? gameRecorder->Level() : plat::Ref<LevelMeta>();
    if (level && level->SkipTutorials()) return false;
    RecordCompletion();
    // A tutorial still running keeps the next from being chosen, and the banner's skip flag stays
    // as it was.
    if (active_) return false;
    Player* record = Record();
    std::vector<std::pair<plat::Ref<IInGameTutorial>, plat::Ref<IInGameTutorialExecutor>>> due;
    // Walks a copy, because the body erases from the list itself.
    for (const auto& tutorial : std::vector(tutorials_)) {
        if (!TutorialDue(*tutorial, turn_)) continue;
        plat::Ref<IInGameTutorialExecutor> executor = ExecutorOf(tutorial);
        if (!executor) {
            // A record without an executor is dropped here, so later passes do not ask for it
            // again.
            std::erase(tutorials_, tutorial);
            continue;
        }
        if (executor->Completed()) {
            // Finished without having run as the chosen one (the player did what it teaches): recorded and dropped.
            const std::string& name = tutorial->TutorialName();
            if (!tutorial->ShowAlways() && record && !record->IsTutorialCompleted(name)) {
                record->completedTutorials.push_back(name);
                std::erase(tutorials_, tutorial);
            }
            // A completed tutorial is not offered again in this pass, even when it was not
            // recorded and stays in the list.
            continue;
        }
        if (executor->CanActivate()) due.emplace_back(tutorial, executor);
    }
    chosen_.Reset();
    if (!due.empty()) {
        // The highest priority wins; among equals, the first in the catalogue.
        auto best = due.begin();
        // The strict comparison keeps the earlier of two equals: priorities 1, 3, 3 give the
        // second entry.
        for (auto it = due.begin(); it != due.end(); ++it)
            if (it->first->Priority() > best->first->Priority()) best = it;
        chosen_ = best->second;
    }
    // Also set when nothing was chosen, so that a skip left from an earlier choice is lifted.
    if (yourTurn.Get()) yourTurn->SetSkip(chosen_.IsReadable());
    return chosen_.IsReadable();
}

plat::Routine LevelTutorials::Start() {
    active_ = chosen_;
    chosen_.Reset();
    if (!active_) co_return;
    // A reference of its own, because Intercept can run while Activate is suspended and reset the
    // active one once it is completed.
    plat::Ref<IInGameTutorialExecutor> running = active_;
    co_await running->Activate();
    // Catches a tutorial that finished within its start; one that goes on longer is recorded by a
    // later Intercept.
    RecordCompletion();
}

void LevelTutorials::OnDestroyed() {
    // Undoes the listener added at level start, so that no phase signal reaches a destroyed
    // runner.
    phases->Start()->RemoveListener(this, &LevelTutorials::OnPhaseStart);
    plat::Object::OnDestroyed();
}

namespace {
template <class Record, class Executor>
void BindScript(plat::InjectionBinder& binder) {
    binder.Bind(typeid(Record)).template To<Executor>();
}
}  // namespace

void BindLevelTutorials(plat::InjectionBinder& binder) {
    plat::Ref<plat::InjectionBinder> self(&binder);
    binder.Bind<InGameTutorialExecutorProvider>().ToValue(plat::Ref<InGameTutorialExecutorProvider>(
        plat::New<SingletonExecutorProvider<IInGameTutorialExecutor, ITutorial>>(self)));
    BindScript<LevelStartTutorial, LevelStartTutorialExecutor>(binder);
    BindScript<DontDieTutorial, DontDieTutorialExecutor>(binder);
    BindScript<LockingReminderTutorial, LockingReminderTutorialExecutor>(binder);
    BindScript<SymbolDistributionTutorial, SymbolDistributionTutorialExecutor>(binder);
    BindScript<CriticalHitTutorial, CriticalHitTutorialExecutor>(binder);
    BindScript<ComboTutorial, ComboTutorialExecutor>(binder);
    BindScript<RollTutorial, RollTutorialExecutor>(binder);
    BindScript<LockingTutorial, LockingTutorialExecutor>(binder);
    BindScript<RangedEnemyTutorial, RangedEnemyTutorialExecutor>(binder);
    BindScript<RecipeTutorial, RecipeTutorialExecutor>(binder);
    BindScript<TargetingTutorial, TargetingTutorialExecutor>(binder);
    BindScript<StunTutorial, StunTutorialExecutor>(binder);
    BindScript<SkillTutorial, SkillTutorialExecutor>(binder);
    BindScript<OccupantInfoTutorial, OccupantInfoTutorialExecutor>(binder);
    binder.Bind<LevelTutorials>()
        .ToProvider([self] {
            // Built by hand because the runner needs the binder itself, which it gets before its
            // other members are injected. ExecutorOf uses it to tell which records have an
            // executor.
            auto tutorials = plat::New<LevelTutorials>();
            tutorials->SetBinder(self);
            self->Inject(tutorials);
            return tutorials;
        })
        .ToSingleton();
}

}  // namespace Harrowdel
