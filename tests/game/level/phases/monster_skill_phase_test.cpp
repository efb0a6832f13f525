// The monster skill phase on a real board: which monsters are due, the order of their executions, the merge of
// multi-execute executors of one class, the waits between executions, and the health invocations, which fire the
// monster's own skill once when its bars have fallen far enough.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/coroutine_starter.h"
#include "game/level/core/healer.h"
#include "game/level/monsters/monster_skill_executor.h"
#include "game/level/phases/monster_skill_phase.h"
#include "game/level/views/occupant_counter.h"
#include "tests/game/level/board/board_fixture.h"
#include "tests/game/level/phases/phase_fakes.h"

namespace Harrowdel::testing {
namespace {

using Log = std::vector<std::string>;

std::string NameOf(const plat::Ref<ITileOccupantView>& occupant) {
    return occupant->GameObject().Name();
}

// A counter that notes when its indicator lights.
class NotingCounter : public Free<OccupantCounter> {
  public:
    plat::Ref<IEffector> ActivateIndicator(plat::Ref<IEffect> effect) override {
        log->push_back("indicator " + NameOf(plat::Ref<ITileOccupantView>(owner)));
        return OccupantCounter::ActivateIndicator(effect);
    }
    Log* log = nullptr;
    plat::Ref<MonsterView> owner;
};

// An executor that notes each firing and is done when the test says so.
class NotingExecutor : public AbstractExecutor<MonsterSkill>, public virtual IMonsterSkillExecutor {
  public:
    void Execute() override {
        std::string line = label + " fires for";
        for (const auto& occupant : occupants) line += " " + NameOf(occupant);
        log->push_back(line);
    }
    void SetReady() override {}
    bool Done() const override { return *done; }
    bool Enableable() override { return true; }
    void SetOccupants(const std::vector<plat::Ref<ITileOccupantView>>& list) override { occupants = list; }
    plat::Ref<ITileOccupantView> Occupant() const override {
        return occupants.empty() ? plat::Ref<ITileOccupantView>() : occupants.front();
    }
    void SetOccupant(const plat::Ref<ITileOccupantView>& occupant) override { occupants = {occupant}; }
    plat::Ref<IMonsterSkill> SkillBase() const override { return plat::Cast<IMonsterSkill>(Executable()); }
    plat::Ref<IEffector> PlaySkillEffect(const plat::Ref<ITileOccupantView>&) override { return {}; }
    void DoEffect(const plat::Ref<IEffector>&) override {}
    bool MultiExecute() const override { return multi; }

    std::string label;
    bool multi = false;
    std::shared_ptr<bool> done = std::make_shared<bool>(true);
    Log* log = nullptr;
    std::vector<plat::Ref<ITileOccupantView>> occupants;
};
// Executor classes apart: a merge takes executors of exactly one class.
class PlainExecutor : public NotingExecutor {};
class SwarmExecutor : public NotingExecutor {};
class OtherSwarmExecutor : public NotingExecutor {};

// Makes a new executor for each request, as the level's provider does, of the class the test chose for the skill;
// the executors of one skill share whether they are done.
class SkillExecutors : public plat::Object, public MonsterSkillExecutorProvider {
  public:
    struct Kind {
        std::function<plat::Ref<NotingExecutor>()> make;
        std::string label;
        bool multi = false;
        std::shared_ptr<bool> done = std::make_shared<bool>(true);
        int made = 0;
    };
    plat::Ref<IMonsterSkillExecutor> Executor(const plat::Ref<IMonsterSkill>& skill,
                                              const plat::BindingName& = {}) override {
        auto found = kinds.find(skill.Peek());
        if (found == kinds.end()) return {};
        Kind& kind = found->second;
        plat::Ref<NotingExecutor> made = kind.make();
        made->label = kind.label;
        made->multi = kind.multi;
        made->done = kind.done;
        made->log = log;
        ++kind.made;
        made->SetExecutable(plat::Ref<IExecutable>(skill));
        return plat::Ref<IMonsterSkillExecutor>(made);
    }
    plat::Ref<IMonsterSkillExecutor> Executor(std::type_index) override { return {}; }
    plat::Ref<IMonsterSkillExecutor> Executor(std::type_index, const plat::BindingName&) override { return {}; }
    std::map<const IMonsterSkill*, Kind> kinds;
    Log* log = nullptr;
};

class NotingSorter : public plat::Object, public IOccupantSorter {
  public:
    void Return(const plat::Ref<ITileOccupantView>& occupant) override { log->push_back("back " + NameOf(occupant)); }
    void Sort(const plat::Ref<ITileOccupantView>&, bool) override {}
    void BringToFront(const plat::Ref<ITileOccupantView>& occupant) override {
        log->push_back("front " + NameOf(occupant));
    }
    int MaxOrder() const override { return 0; }
    Log* log = nullptr;
};

class MonsterSkillPhaseTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        sorter->log = &log;
        provider->log = &log;
        phase->activateSkillCharge = 1;
        executor->gameRecorder.Set(plat::Ref<IGameRecorder>(recorder));
        executor->gridController.Set(model);
        executor->occupantSorter.Set(plat::Ref<IOccupantSorter>(sorter));
        executor->monsterSkillProvider.Set(plat::Ref<MonsterSkillExecutorProvider>(provider));
        executor->SetExecutable(plat::Ref<IExecutable>(plat::Ref<IMonsterSkillPhase>(phase)));
        starter = plat::GameObject::Create("Starter")->AddComponent<kestrel::context::CoroutineStarter>();
    }

    // A skill of the priority run by executors of class X under the label.
    template <class X = PlainExecutor>
    plat::Ref<MonsterSkill> Skill(const std::string& label, int priority, bool multi = false) {
        auto skill = plat::New<MonsterSkill>();
        skill->priority = priority;
        SkillExecutors::Kind& kind = provider->kinds[skill.Get()];
        kind.make = [] { return plat::Ref<NotingExecutor>(plat::New<X>()); };
        kind.label = label;
        kind.multi = multi;
        return skill;
    }
    SkillExecutors::Kind& KindOf(const plat::Ref<MonsterSkill>& skill) { return provider->kinds.at(skill.Get()); }
    void SetDone(const plat::Ref<MonsterSkill>& skill, bool done) { *KindOf(skill).done = done; }

    // A named monster of 10 health and no armour carrying the skill, with an enabled counter at the countdown
    // (none for a negative one).
    plat::Ref<MonsterView> Monster(const std::string& name, int x, int y, plat::Ref<MonsterSkill> skill,
                                   int countdown) {
        plat::Ref<MonsterView> monster = PlaceMonster(Coordinate::Get(x, y), 10, 0);
        monster->GameObject().SetName(name);
        auto settings = plat::Cast<MonsterSettings>(monster->Settings());
        if (skill) {
            auto loaded = std::make_shared<kestrel::io::Resource<MonsterSkill>>();
            loaded->value = skill;
            settings->skillHandle.handle = "skills/" + name;
            settings->skillHandle.SetResourceContainer(loaded);
        }
        if (countdown >= 0) {
            auto object = plat::GameObject::Create("Counter");
            object->Transform().SetParent(&monster->OccupantFrame()->GameObject().Transform(), false);
            plat::Ref<NotingCounter> counter = object->AddComponent<NotingCounter>();
            counter->log = &log;
            counter->owner = monster;
            counter->SetCountDown(countdown);
            counter->SetEnabled(true);
            plat::Cast<OccupantFrame>(monster->OccupantFrame())->InitializeCounter();
        }
        return monster;
    }

    // Intercepts and, when the phase runs, runs it to its end within the frames; whether it ran.
    bool Run(int frames = 200) {
        log.clear();
        if (!executor->Intercept()) return false;
        run = starter->Start(executor->Start());
        for (int i = 0; i < frames && run->IsRunning(); ++i) Frames(1);
        return true;
    }
    bool Running() const { return run && run->IsRunning(); }

    Log log;
    plat::Ref<MonsterSkillPhase> phase = plat::New<MonsterSkillPhase>();
    plat::Ref<TargetRecorder> recorder = plat::New<TargetRecorder>();
    plat::Ref<NotingSorter> sorter = plat::New<NotingSorter>();
    plat::Ref<SkillExecutors> provider = plat::New<SkillExecutors>();
    plat::Ref<MonsterSkillPhaseExecutor> executor = plat::New<MonsterSkillPhaseExecutor>();
    plat::Ref<kestrel::context::CoroutineStarter> starter;
    plat::RoutineHandle run;
};

TEST_F(MonsterSkillPhaseTest, OnlyAttachedVisibleUnsilencedMonstersAtOrBelowTheThresholdFire) {
    auto skill = Skill("skill", 1);
    Monster("due", 0, 8, skill, 1);  // at the threshold
    Monster("early", 1, 8, skill, 2);
    Monster("none", 2, 8, skill, -1);  // no counter
    Monster("off", 3, 8, skill, 0)->OccupantFrame()->Counter()->SetEnabled(false);
    Monster("silenced", 4, 8, skill, 0)->SetAttackModifier(plat::New<Silence>(1));
    Monster("dying", 0, 7, skill, 0)->SetState(OccupantState::Dying);
    Monster("detached", 1, 7, skill, 0)->SetState(OccupantState::Detached);
    Monster("half row", 2, rows - 5, skill, 0);
    Monster("hidden", 3, 2, skill, 0);
    ASSERT_TRUE(Run());
    EXPECT_FALSE(Running());
    EXPECT_EQ(log, (Log{"front due", "indicator due", "skill fires for due", "back due"}));
    EXPECT_EQ(recorder->context, nullptr) << "the monster skill damage context is put back";

    phase->activateSkillCharge = 0;
    EXPECT_FALSE(Run()) << "nothing due: the phase does not run";
}

TEST_F(MonsterSkillPhaseTest, HigherPrioritiesFireFirstAndOneMultiExecuteClassFiresOnceForAll) {
    Monster("low", 0, 8, Skill("low", 1), 0);
    Monster("high", 1, 8, Skill("high", 5), 0);
    Monster("middle", 2, 8, Skill("middle", 3), 0);
    // Two skills on executors of one multi-execute class, one on another class: the first two merge into the
    // execution of the higher priority, the third stays apart although its class is multi-execute too.
    Monster("bat", 3, 8, Skill<SwarmExecutor>("swarm", 2, true), 0);
    Monster("rat", 4, 8, Skill<SwarmExecutor>("swarm too", 4, true), 0);
    Monster("toad", 0, 7, Skill<OtherSwarmExecutor>("other", 0, true), 0);
    ASSERT_TRUE(Run());
    Log fired;
    for (const auto& line : log)
        if (line.find(" fires for ") != std::string::npos) fired.push_back(line);
    EXPECT_EQ(fired, (Log{"high fires for high", "swarm too fires for rat bat", "middle fires for middle",
                          "low fires for low", "other fires for toad"}));
    // Both counters of the merged execution light before it fires.
    auto at = std::find(log.begin(), log.end(), "swarm too fires for rat bat");
    ASSERT_GE(at - log.begin(), 4);
    EXPECT_EQ(Log(at - 4, at), (Log{"front rat", "indicator rat", "front bat", "indicator bat"}));
}

TEST_F(MonsterSkillPhaseTest, BlockingSkillsHoldTheNextOneAndTheEndWaitsForEverySkill) {
    auto slow = Skill("slow", 5);
    slow->blockOtherSkills = true;
    auto quick = Skill("quick", 3);
    auto last = Skill("last", 1);
    last->waitForPrevious = true;
    Monster("a", 0, 8, slow, 0);
    Monster("b", 1, 8, quick, 0);
    Monster("c", 2, 8, last, 0);
    SetDone(slow, false);
    SetDone(quick, false);
    ASSERT_TRUE(Run(30));
    EXPECT_EQ(log, (Log{"front a", "indicator a", "slow fires for a"})) << "the slow skill blocks the others";
    SetDone(slow, true);
    for (int i = 0; i < 10; ++i) Frames(1);
    // The quick skill does not block; the last one waits for the quick one to be done.
    EXPECT_EQ(log.back(), "back b");
    EXPECT_TRUE(Running());
    SetDone(quick, true);
    for (int i = 0; i < 10; ++i) Frames(1);
    EXPECT_EQ(log.back(), "back c");
    EXPECT_FALSE(Running());
}

TEST_F(MonsterSkillPhaseTest, AHealthInvocationFiresTheMonstersOwnSkillOnceWhenItsBarsAndCountdownAllow) {
    auto own = Skill<SwarmExecutor>("own", 2, true);
    auto invoked = Skill("invoked", 9);  // gives only the wait and the drawing-order flag
    invoked->skipSort = true;
    auto invocation = [&](const plat::Ref<MonsterView>& monster) {
        HealthSkillInvocation at;
        at.healthPercentage = 0.5f;
        at.armorPercentage = 1.0f;
        at.skill = invoked;
        plat::Cast<MonsterSettings>(monster->Settings())->healthSkillInvocations = {at};
    };
    auto ogre = Monster("ogre", 0, 8, own, 3);
    auto troll = Monster("troll", 1, 8, own, 3);
    invocation(ogre);
    invocation(troll);
    phase->activateSkillCharge = 2;
    ogre->SetHealth(6);
    troll->SetHealth(6);
    EXPECT_FALSE(Run()) << "6 of 10 is above half";

    ogre->SetHealth(5);
    troll->SetHealth(5);
    ASSERT_TRUE(Run());
    EXPECT_EQ(log, Log{}) << "the collecting step's countdown rule holds for invocations: 3 is above 2";

    phase->activateSkillCharge = 3;
    SetDone(own, false);
    ASSERT_TRUE(Run(30));
    // The skills fire as due skills, then one health execution serves both monsters: each monster's invocation
    // sets the own skill off for the two of them, with no indicator and no bringing to the front.
    EXPECT_EQ(log, (Log{"front ogre", "indicator ogre", "front troll", "indicator troll", "own fires for ogre troll",
                        "back ogre", "back troll", "own fires for ogre troll", "own fires for ogre troll"}));
    EXPECT_EQ(KindOf(invoked).made, 0) << "the invocation's skill is never set off";
    EXPECT_TRUE(Running()) << "the health execution waits for its executor";
    SetDone(own, true);
    for (int i = 0; i < 5; ++i) Frames(1);
    EXPECT_FALSE(Running());

    ogre->SetSkillCountDown(5);
    troll->SetSkillCountDown(5);
    EXPECT_FALSE(Run()) << "an invocation fires once for the level";
}

}  // namespace
}  // namespace Harrowdel::testing
