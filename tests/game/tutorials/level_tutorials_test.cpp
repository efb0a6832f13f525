// The level's tutorial phase over scripted tutorial executors: the your-turn banner keeps quiet while a tutorial is
// chosen or running, and a tutorial found finished without having run is written into the player's record.
#include <gtest/gtest.h>

#include <map>

#include "framework/core/coroutine_starter.h"
#include "game/data/episode_list.h"
#include "game/data/level_meta.h"
#include "game/data/meta_recorder.h"
#include "game/level/core/hud_views.h"
#include "game/player/sync/syncable.h"
#include "game/tutorials/level/level_tutorials.h"
#include "game/tutorials/tutorial.h"
#include "tests/game/level/phases/phase_fakes.h"
#include "tests/game/tutorials/tutorial_fixture.h"

namespace Harrowdel::testing {
namespace {

// An executor whose state the test sets by hand. Nothing here links the end of Activate to
// completed, so a tutorial whose routine has returned still counts as running until the test sets
// the flag or calls Complete.
struct ScriptedTutorial : plat::Object, IInGameTutorialExecutor {
    plat::Ref<::Harrowdel::InGameTutorial> record;
    bool completed = false;
    int activations = 0;

    plat::Ref<IExecutable> Executable() const override { return plat::Ref<IExecutable>(record); }
    void SetExecutable(const plat::Ref<IExecutable>&) override {}
    bool Completed() const override { return completed; }
    plat::Routine Activate() override {
        ++activations;
        co_return;
    }
    plat::Ref<ITutorial> TutorialBase() const override { return plat::Ref<ITutorial>(record); }
    void Complete() override { completed = true; }
    bool CanActivate() override { return true; }
    plat::Ref<IInGameTutorial> InGameTutorial() const override { return plat::Ref<IInGameTutorial>(record); }
    // Appends without looking for an existing entry and leaves completed alone. A tutorial written
    // twice would therefore show up as two entries, which is what the comparisons with a
    // one-element list rely on.
    void Complete(Player& player) override { player.completedTutorials.push_back(record->name); }
};

// Looks executors up by the address of the tutorial's ITutorial part. A tutorial that Add did not
// register gets a null reference, and the binding name plays no part in the lookup.
struct ScriptedTutorials : plat::Object, InGameTutorialExecutorProvider {
    std::map<const ITutorial*, plat::Ref<ScriptedTutorial>> executors;

    plat::Ref<IInGameTutorialExecutor> Executor(const plat::Ref<ITutorial>& tutorial,
                                                const plat::BindingName&) override {
        auto found = executors.find(tutorial.Peek());
        return found == executors.end() ? plat::Ref<IInGameTutorialExecutor>()
                                        : plat::Ref<IInGameTutorialExecutor>(found->second);
    }
    plat::Ref<IInGameTutorialExecutor> Executor(std::type_index) override { return {}; }
    plat::Ref<IInGameTutorialExecutor> Executor(std::type_index, const plat::BindingName&) override { return {}; }
};

struct Banner : kestrel::engine::EngineComponent, IYourTurn {
    Banner() { SetRequiresContext(false); }
    // Empty until SetSkip is first called. Skip() turns both empty and false into false, so a test
    // that must prove the banner was never touched looks at this field instead.
    std::optional<bool> skip;
    bool Skip() const override { return skip.value_or(false); }
    void SetSkip(bool value) override { skip = value; }
};

struct LevelRecorder : TargetRecorder {
    plat::Ref<LevelMeta> level = plat::New<LevelMeta>();
    plat::Ref<LevelMeta> Level() const override { return level; }
};

class LevelTutorialsTest : public SceneFixture {
  protected:
    // The catalogue and the executor map are handed over while still empty. The test keeps
    // references to the same objects, so what Add puts in later is seen by the phase without
    // wiring it again.
    void SetUp() override {
        starter = plat::GameObject::Create("Starter")->AddComponent<kestrel::context::CoroutineStarter>();
        banner = plat::GameObject::Create("Banner")->AddComponent<Banner>();
        signals->start.Set(plat::New<PhaseStartSignal>());
        // Record() dereferences the synced data, so a player has to be in place before any test
        // body runs.
        synced->Initialize(std::make_shared<Player>());
        tutorials->availableTutorials.Set(plat::Ref<IAvailableTutorials>(catalogue));
        tutorials->executorProvider.Set(plat::Ref<InGameTutorialExecutorProvider>(executors));
        tutorials->player.Set(plat::Ref<kestrel::sync::ISyncable<Player>>(synced));
        tutorials->gameRecorder.Set(plat::Ref<IGameRecorder>(recorder));
        tutorials->phases.Set(signals);
        tutorials->yourTurn.Set(plat::Ref<IYourTurn>(banner));
    }

    // Registers the tutorial on both sides: the catalogue, from which the phase learns of it, and
    // the executor map, from which it gets the script. With one of them missing the tutorial could
    // not run.
    plat::Ref<ScriptedTutorial> Add(const std::string& name) {
        auto record = plat::New<InGameTutorial>();
        record->name = name;
        catalogue->tutorials.push_back(record);
        auto executor = plat::New<ScriptedTutorial>();
        executor->record = record;
        // The key goes through an ITutorial reference because Executor looks up that same pointer,
        // and with several bases it need not equal the address of the record itself.
        executors->executors[plat::Ref<ITutorial>(record).Peek()] = executor;
        return executor;
    }

    // The phase's run: its interception and, when it intercepts, its routine to the end.
    bool RunPhase() {
        if (!tutorials->Intercept()) return false;
        auto run = starter->Start(tutorials->Start());
        // Ten frames are the limit, so a routine that never ends cannot hang the test. The answer
        // is true even then, as it tells of the interception and not of the end.
        for (int i = 0; i < 10 && run->IsRunning(); ++i) Frames(1);
        return true;
    }

    // A reference to the live record, so it shows whatever the phase has written so far.
    Player& Record() { return *synced->Data(); }

    plat::Ref<kestrel::context::CoroutineStarter> starter;
    plat::Ref<Banner> banner;
    plat::Ref<PhaseSignals> signals = plat::New<PhaseSignals>();
    plat::Ref<kestrel::sync::Syncable<Player>> synced = plat::New<kestrel::sync::Syncable<Player>>();
    plat::Ref<AvailableTutorials> catalogue = plat::New<AvailableTutorials>();
    plat::Ref<ScriptedTutorials> executors = plat::New<ScriptedTutorials>();
    plat::Ref<LevelRecorder> recorder = plat::New<LevelRecorder>();
    plat::Ref<LevelTutorials> tutorials = plat::New<LevelTutorials>();
};

TEST_F(LevelTutorialsTest, TheBannerKeepsQuietFromTheChoiceOfATutorialUntilItHasCompleted) {
    plat::Ref<ScriptedTutorial> roll = Add("RollTutorial");
    // Called after Add, so the level starts with the tutorial already in the catalogue.
    tutorials->OnLevelStart();
    EXPECT_TRUE(RunPhase());
    EXPECT_EQ(roll->activations, 1);
    EXPECT_EQ(banner->skip, true);
    // Still running: the phase stays out and the banner quiet.
    EXPECT_FALSE(RunPhase());
    EXPECT_EQ(banner->skip, true);
    // The activation did not complete the tutorial, so this stands for the player finishing it.
    // The next run intercepts nothing, yet it is the one that lifts the quiet and writes the name
    // into the record.
    roll->completed = true;
    EXPECT_FALSE(RunPhase());
    EXPECT_EQ(banner->skip, false);
    EXPECT_EQ(Record().completedTutorials, std::vector<std::string>{"RollTutorial"});
}

TEST_F(LevelTutorialsTest, ALevelThatSkipsTutorialsLeavesTheBannerAlone) {
    Add("RollTutorial");
    // Set before the level starts, with a tutorial available, so that the silence below comes from
    // the level's setting and not from an empty catalogue.
    recorder->level->SetSkipTutorials(true);
    tutorials->OnLevelStart();
    EXPECT_FALSE(RunPhase());
    EXPECT_FALSE(banner->skip.has_value());
}

TEST_F(LevelTutorialsTest, ATutorialFoundFinishedWithoutRunningIsRecordedOnceAndDropped) {
    plat::Ref<ScriptedTutorial> locking = Add("LockingTutorial");
    tutorials->OnLevelStart();
    // Completed after the level start but before the phase has run once, so the phase meets a
    // finished tutorial with no activation behind it.
    locking->completed = true;
    EXPECT_FALSE(RunPhase());
    // The second run is what proves the dropping: were the tutorial still held, its name could be
    // appended again.
    EXPECT_FALSE(RunPhase());
    EXPECT_EQ(locking->activations, 0);
    EXPECT_EQ(Record().completedTutorials, std::vector<std::string>{"LockingTutorial"});
}

}  // namespace
}  // namespace Harrowdel::testing
