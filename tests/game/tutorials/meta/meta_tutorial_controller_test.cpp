// The meta tutorial controller on the real frame loop: which tutorials a start call starts, which one is admitted,
// and the dim's back action that an admitted tutorial holds until its routine ends or the controller goes.
#include "game/tutorials/meta/meta_tutorial_controller.h"

#include <gtest/gtest.h>

#include <map>

#include "game/dialogs/background_dimming.h"
#include "game/player/sync/syncable.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {
namespace {

// A record with switches for what a real tutorial would work out. The script reads canActivate and
// levelUpOnBack through Data(), so changing them on the record also changes scripts already made
// from it.
struct Record : MetaTutorial {
    bool sideMission = false;
    bool canActivate = true;
    bool levelUpOnBack = false;
    bool IsSideMissionTutorial() const override { return sideMission; }
};

// A script in its simplest form: a normal one asks for admission when handed the callback, a force-shown one when
// the test says its moment has come.
struct Script : AbstractExecutor<Record>, IMetaTutorialExecutor {
    // Kept after SetOnTriggered returns, so a test can ask for admission again at any later
    // moment.
    MetaTutorialTriggered onTriggered;
    bool completed = false;
    // Holds the answer a normal script got while being handed the callback. A force-shown one
    // leaves it false even when admitted, because there the answer goes to the test that called
    // Trigger.
    bool admitted = false;
    int activations = 0;

    // Dereferences the record without a check, so SetExecutable has to come before nearly every
    // other call on the script.
    const Record& Data() const { return *TypeExecutable(); }
    bool Completed() const override { return completed; }
    plat::Ref<ITutorial> TutorialBase() const override { return plat::Ref<ITutorial>(TypeExecutable()); }
    void Complete() override { completed = true; }
    bool CanActivate() override { return Data().canActivate; }
    // Returns at once without setting completed. The tutorial then stays active until the test
    // sets the flag and lets frames pass.
    plat::Routine Activate() override {
        ++activations;
        co_return;
    }
    void SetOnTriggered(MetaTutorialTriggered callback) override {
        // Stored before the request below, since Trigger calls the stored callback.
        onTriggered = std::move(callback);
        if (!Data().forceShow) admitted = Trigger();
    }
    // Asks the controller for admission with the script itself as the candidate; true means it is
    // now the active tutorial.
    bool Trigger() { return onTriggered(plat::Ref<IMetaTutorialExecutor>(this)); }
    ::Harrowdel::RequireProgress RequireProgress() const override { return Data().requireProgress; }
    ::Harrowdel::RequireProgress RequirePlayerLevel() const override { return Data().requirePlayerLevel; }
    bool BlockStartup() const override { return false; }
    bool BlockResources() const override { return false; }
    bool BackPressesLevelUp() const override { return Data().levelUpOnBack; }
};

// A fresh script for every resolution, as the meta scene's bindings give; the test keeps each one made.
struct Provider : plat::Object, MetaTutorialExecutorProvider {
    // In order of resolution, which Started() passes on and the order checks depend on.
    std::vector<plat::Ref<Script>> made;
    std::string unresolvable;
    plat::Ref<IMetaTutorialExecutor> Executor(const plat::Ref<IMetaTutorial>& record,
                                              const plat::BindingName& = {}) override {
        // Thrown before a script exists, so a failed resolution leaves no trace in made.
        if (record->TutorialName() == unresolvable) throw plat::InjectionError("no such collaborator");
        auto script = plat::New<Script>();
        script->SetExecutable(plat::Ref<IExecutable>(record));
        made.push_back(script);
        return plat::Ref<IMetaTutorialExecutor>(script);
    }
    plat::Ref<IMetaTutorialExecutor> Executor(std::type_index) override { return {}; }
    plat::Ref<IMetaTutorialExecutor> Executor(std::type_index, const plat::BindingName&) override { return {}; }
    // Searches from the newest back, because repeated starts leave several scripts of one name.
    // Gives a null reference when there is none.
    plat::Ref<Script> Last(const std::string& name) const {
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            if ((*it)->Data().name == name) return *it;
        return {};
    }
};

plat::Ref<Record> MakeRecord(std::string name, bool forceShow = false) {
    auto record = plat::New<Record>();
    record->name = std::move(name);
    record->forceShow = forceShow;
    return record;
}

class MetaTutorialControllerTest : public testing::Test {
  protected:
    void SetUp() override {
        // The block count is static and outlives a test, so it is cleared here and again in
        // TearDown to keep one test's hold out of the next.
        BackgroundDimming::SetBlockBackAction(0);
        // The engine reads its time from the fixture, so time moves only when Frames moves it.
        engine = std::make_unique<plat::Engine>(plat::EngineOptions{[this] { return now; }});
        root = plat::GameObject::Create("Meta");
        starter = root->AddComponent<kestrel::context::CoroutineStarter>();
        player = std::make_shared<Player>();
        // Both promises start unresolved. A test that goes through StartTutorials or the side
        // mission pass settles them itself.
        synced = plat::MakePromise<SyncedPlayer>();
        features = plat::MakePromise<plat::Ref<ITutorialsFeature>>();
        // The last argument reads records when it is called, not now, so a test may assign them
        // after SetUp. It ignores the feature it is given, which is why a null feature will do.
        controller = plat::New<MetaTutorialController>(provider, features, synced,
                                                       plat::Ref<kestrel::context::ICoroutineStarter>(starter),
                                                       [this](const plat::Ref<ITutorialsFeature>&) { return records; });
        // Hands over the player directly, which lets StartFrom work while the synced promise is
        // still pending.
        controller->SetPlayer(player);
    }
    void TearDown() override {
        // The controller's reference is dropped while the engine still stands, and the count is
        // cleared last so that nothing released on the way is left in it.
        controller = {};
        engine.reset();
        BackgroundDimming::SetBlockBackAction(0);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // Time moves before the frame runs, so each frame already sees its own 0.1 step.
            now += 0.1;
            engine->Frame();
        }
    }
    // Names of the scripts that were activated, in the order they were made and not in the order
    // of the records. A script that was resolved but not activated is left out.
    std::vector<std::string> Started() const {
        std::vector<std::string> names;
        for (auto& script : provider->made)
            if (script->activations > 0) names.push_back(script->Data().name);
        return names;
    }

    double now = 0.0;
    std::unique_ptr<plat::Engine> engine;
    plat::Ref<plat::GameObject> root;
    plat::Ref<kestrel::context::CoroutineStarter> starter;
    plat::Ref<Provider> provider = plat::New<Provider>();
    std::shared_ptr<Player> player;
    plat::Ref<plat::Promise<SyncedPlayer>> synced;
    plat::Ref<plat::Promise<plat::Ref<ITutorialsFeature>>> features;
    MetaTutorialRecords records;
    plat::Ref<MetaTutorialController> controller;
};

TEST_F(MetaTutorialControllerTest, OneCallStartsTheFirstDueNormalTutorialAndEveryDueForceShownOne) {
    auto blocked = MakeRecord("Blocked");
    blocked->canActivate = false;
    auto done = MakeRecord("Done");
    player->completedTutorials.push_back("Done");
    // Blocked falls out through canActivate and Done through the player's list. First then takes
    // the single normal place, so Second is left over, while both force-shown ones start.
    records = {MakeRecord("WaitA", true), blocked, done, MakeRecord("First"), MakeRecord("Second"),
               MakeRecord("WaitB", true)};
    EXPECT_TRUE(controller->StartFrom(records));
    // First stands ahead of WaitA although WaitA comes earlier in the records: the normal tutorial
    // is resolved before the force-shown ones.
    EXPECT_EQ(Started(), (std::vector<std::string>{"First", "WaitA", "WaitB"}));
    EXPECT_EQ(controller->ActiveTutorial(), plat::Ref<IMetaTutorialExecutor>(provider->Last("First")))
        << "a normal tutorial is admitted inside the start call";
}

TEST_F(MetaTutorialControllerTest, AScriptThatCannotBeMadeHereIsPassedOverAndTheOthersStart) {
    provider->unresolvable = "Broken";
    // Broken is a normal tutorial at the head of the list, so its failure must neither end the
    // search nor use up the normal place, which goes to Normal.
    records = {MakeRecord("Broken"), MakeRecord("Normal"), MakeRecord("Waiting", true)};
    EXPECT_TRUE(controller->StartFrom(records));
    EXPECT_EQ(Started(), (std::vector<std::string>{"Normal", "Waiting"}));
}

TEST_F(MetaTutorialControllerTest, WithNoNormalTutorialDueTheForceShownOnesStillStart) {
    records = {MakeRecord("Waiting", true)};
    EXPECT_TRUE(controller->StartFrom(records));
    // The start answered true with nothing admitted: a force-shown script is running but has not
    // yet asked.
    EXPECT_FALSE(controller->TutorialActive());
    records = {};
    EXPECT_FALSE(controller->StartFrom(records));
}

TEST_F(MetaTutorialControllerTest, ProgressConditionsHoldAtTheirLevelOrExactlyAtIt) {
    struct Case {
        RequireProgress condition;
        int value;
        bool met;
    };
    // The leading flag asks for exact equality. With it, 12 is met by 12 but not by 11 or 13;
    // without it, 12 is a minimum, so 13 passes and 11 fails. A default condition is met even at
    // 0.
    const Case cases[] = {
        {{true, 12, ProgressionMode::Normal}, 12, true},   {{true, 12, ProgressionMode::Normal}, 11, false},
        {{true, 12, ProgressionMode::Normal}, 13, false},  {{false, 12, ProgressionMode::Normal}, 13, true},
        {{false, 12, ProgressionMode::Normal}, 11, false}, {{}, 0, true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsRequirementMet(c.condition, c.value), c.met) << c.value;

    // The player's total progress in the condition's own mode, and the player's level.
    player->progression.SetProgress(ProgressionMode::Hard, 3);
    player->playerLevel = 2;
    auto hard = MakeRecord("Hard");
    // Hard progress of exactly 3 is already met, so the first refusal comes from the player level
    // alone: 2 is below the minimum of 3. Raising it to 3 meets both conditions.
    hard->requireProgress = RequireProgress(true, 3, ProgressionMode::Hard);
    hard->requirePlayerLevel = RequireProgress(false, 3, ProgressionMode::Normal);
    records = {hard};
    EXPECT_FALSE(controller->StartFrom(records)) << "player level 2 of 3";
    player->playerLevel = 3;
    EXPECT_TRUE(controller->StartFrom(records));
}

TEST_F(MetaTutorialControllerTest, TheSideMissionPassConsidersOnlySideMissionTutorialsUntilTheNextNormalStart) {
    auto side = MakeRecord("Side");
    side->sideMission = true;
    auto sideWaiting = MakeRecord("SideWaiting", true);
    sideWaiting->sideMission = true;
    records = {MakeRecord("Normal"), MakeRecord("Waiting", true), side, sideWaiting};
    auto record = plat::New<kestrel::sync::Syncable<Player>>();
    record->Initialize(player);
    // Both promises are settled before the pass is asked for, so its answer is there at once and
    // no frame has to run.
    synced->Resolve(SyncedPlayer(record));
    features->Resolve({});

    auto sidePass = controller->StartSideMissionTutorials();
    ASSERT_TRUE(sidePass->IsResolved());
    EXPECT_TRUE(std::get<0>(sidePass->Result()));
    EXPECT_EQ(Started(), (std::vector<std::string>{"Side", "SideWaiting"}));

    // Forgets the first pass's scripts, so Started() tells only of the next start. The side
    // scripts are also marked complete, which leaves Normal and Waiting as the ones due.
    provider->made.clear();
    player->completedTutorials = {"Side", "SideWaiting"};
    controller->StartTutorials();
    EXPECT_EQ(Started(), (std::vector<std::string>{"Normal", "Waiting"}));
}

TEST_F(MetaTutorialControllerTest, StartsWithoutAPlayerOrTutorialsAnswerFalseSoTheStartUpGoesOn) {
    records = {MakeRecord("Normal")};
    auto pending = controller->StartTutorials();
    // A failed player sync must come out as a resolved false, not as a failure of the start's own
    // promise. The features promise stays pending, so the answer cannot depend on it.
    synced->ReportFail(plat::Error(std::runtime_error("offline")));
    ASSERT_TRUE(pending->IsResolved());
    EXPECT_FALSE(std::get<0>(pending->Result()));
    EXPECT_TRUE(Started().empty());
}

TEST_F(MetaTutorialControllerTest, OneTutorialAtATimeIsAdmittedAndHoldsTheBackActionUntilItsRoutineEnds) {
    records = {MakeRecord("Normal"), MakeRecord("Waiting", true)};
    controller->StartFrom(records);
    auto normal = provider->Last("Normal");
    auto waiting = provider->Last("Waiting");
    // The admission inside StartFrom took one hold. The refused request below must not add a
    // second, or the count would never return to 0 when Normal ends.
    EXPECT_EQ(BackgroundDimming::BlockBackAction(), 1);
    EXPECT_FALSE(waiting->Trigger()) << "refused while another is active";
    EXPECT_EQ(BackgroundDimming::BlockBackAction(), 1);

    normal->completed = true;
    // Completion is noticed by the controller's routine on the frame loop, so setting the flag
    // alone releases nothing; frames have to pass.
    Frames(2);
    EXPECT_FALSE(controller->TutorialActive());
    EXPECT_EQ(controller->ActiveTutorial(), plat::Ref<IMetaTutorialExecutor>());
    EXPECT_EQ(BackgroundDimming::BlockBackAction(), 0);
    EXPECT_TRUE(waiting->Trigger()) << "its moment comes again once the screen is free";
    EXPECT_TRUE(controller->TutorialActive());

    // The normal one done, a second start resolves a fresh script for the still waiting one: both wait for the
    // same moment, and only the first to ask is admitted.
    ASSERT_TRUE(controller->TutorialActive());
    player->completedTutorials.push_back("Normal");
    // Ends the script's own run without entering Waiting in the player's list. The tutorial
    // therefore remains due, and the next start makes a new script for it.
    waiting->completed = true;
    Frames(2);
    controller->StartFrom(records);
    auto fresh = provider->Last("Waiting");
    ASSERT_NE(fresh, waiting);
    // Puts the old script back into its waiting state, so its refusal below happens while it is
    // uncompleted and the fresh one is active.
    waiting->completed = false;
    EXPECT_TRUE(fresh->Trigger());
    EXPECT_FALSE(waiting->Trigger());
    EXPECT_EQ(BackgroundDimming::BlockBackAction(), 1);
}

// A die's info card turns the back press into a level-up only under the tutorial that teaches it, not under any
// guidance that happens to be running.
TEST_F(MetaTutorialControllerTest, TheBackPressLevelsUpOnlyUnderTheTutorialThatAsksForIt) {
    EXPECT_FALSE(controller->BackPressesLevelUp()) << "no tutorial";
    controller->StartFrom({MakeRecord("Guidance")});
    ASSERT_TRUE(controller->TutorialActive());
    EXPECT_FALSE(controller->BackPressesLevelUp());
    // Guidance has to end first, because LevelUp could not be admitted while another tutorial is
    // active.
    provider->Last("Guidance")->completed = true;
    Frames(2);

    auto levelUp = MakeRecord("LevelUp");
    levelUp->levelUpOnBack = true;
    controller->StartFrom({levelUp});
    EXPECT_TRUE(controller->BackPressesLevelUp());
    provider->Last("LevelUp")->completed = true;
    Frames(2);
    EXPECT_FALSE(controller->BackPressesLevelUp()) << "done, the back press is the card's own again";
}

TEST_F(MetaTutorialControllerTest, TheBackActionHoldOfATutorialStillActiveGoesWithTheScene) {
    auto scene = std::make_unique<plat::Scope>("Meta");
    {
        // Makes the scene's scope the current one while the controller is created. The local
        // reference ends with this block, yet the hold is still counted afterwards, so the
        // controller's life hangs on the scope.
        plat::Scope::Use use(*scene);
        auto sceneController = plat::New<MetaTutorialController>(
            plat::New<Provider>(), features, synced, plat::Ref<kestrel::context::ICoroutineStarter>(starter),
            [](const plat::Ref<ITutorialsFeature>&) { return MetaTutorialRecords{}; });
        sceneController->SetPlayer(player);
        sceneController->StartFrom({MakeRecord("Normal")});
        ASSERT_TRUE(sceneController->TutorialActive());
    }
    ASSERT_EQ(BackgroundDimming::BlockBackAction(), 1);
    scene.reset();  // a scene change: the tutorial's routine stops before it could complete
    EXPECT_EQ(BackgroundDimming::BlockBackAction(), 0);
    // The coroutine starter belongs to the fixture and outlives the scene, so these frames check
    // that nothing left on it trips over the controller that is gone.
    Frames(2);
}

}  // namespace
}  // namespace Harrowdel
