// The team tutorials' conditions in the pre-level dialog: when each asks for the screen, and that a refused or
// unmet moment leaves it listening for the next one. A stand-in dialog raises the moments; the admission callback
// counts the requests and refuses them, so that nothing is shown.
#include <gtest/gtest.h>

#include "framework/core/coroutine_starter.h"
#include "game/dice/dice_view.h"
#include "game/meta/prelevel/prelevel_widgets.h"
#include "game/player/sync/syncable.h"
#include "game/tutorials/meta/team_tutorials.h"
#include "platform/core/resolved_promise.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "tests/game/dialogs/stub_dialog.h"

namespace Harrowdel {
namespace {

// Runs three tutorial scripts against a hand-built dialog and checks how many times each asks to
// be shown. A test builds a record and an executor, hands both to Activate, changes the state of
// the shared dialog and then dispatches one of its events, which leads the script to the callback
// that raises requests. No frame is run in between, so a script must be listening by the time
// Activate returns. The dialog, its difficulty selector and the counter live through all cases of
// a test, so each case resets the counter, sets the state it depends on and takes its executor's
// listeners off again.
struct Slot : plat::Object, IPrelevelDiceSlot {
    bool locked = false;
    plat::Event<> click;
    plat::Ref<IDiceView> shown;
    plat::Ref<IDiceView> Dice() const override { return shown; }
    plat::Ref<IAbilityContainer> Ability() const override { return {}; }
    plat::Transform* DicePosition() const override { return nullptr; }
    plat::GameObject* DiceArea() const override { return nullptr; }
    plat::Ref<plat::Image> Shadow() const override { return {}; }
    int LevelNum() const override { return 0; }
    plat::Event<>& OnClick() override { return click; }
    plat::Ref<plat::GameObject> Element() const override { return {}; }
    bool Locked() const override { return locked; }
};

// Only the recommended and the team power are adjustable, since those are the two figures the
// threshold cases vary. The rest are constants, with 1 for the multiplier so that it would leave a
// product unchanged.
struct Strength : plat::Object, ILevelStrength {
    int recommended = 0;
    int team = 0;
    float CriticalChance() const override { return 0; }
    int Health() const override { return 0; }
    int Defence() const override { return 0; }
    int Attack() const override { return 0; }
    float MonsterForceMultiplier() const override { return 1; }
    int TitanHitPoints() const override { return 0; }
    int TitanHitPointsMax() const override { return 0; }
    int RecommendedTeamPower() const override { return recommended; }
    int TeamPower() const override { return team; }
};

// A die's power is ten a level and one an evolution.
struct Powers : plat::Object, IStatCounter {
    // Already resolved, so a script that waits for the counter has nothing to wait for and can go
    // on without a frame being run.
    plat::Ref<plat::Promise<>> Ready() const override { return plat::ResolvedPromise(); }
    plat::Ref<IConfigurableLevelStrength> GetLevelStrength(int, const DiceViews&, const Elements*, float, bool,
                                                           float) override {
        return {};
    }
    float CalculateCriticalChance(int, const DiceViews&, const Elements*) override { return 0; }
    int GetAttackValue(const DiceViews&, const Elements*, bool) override { return 0; }
    int GetDefenceValue(const DiceViews&, const Elements*, bool) override { return 0; }
    int GetHealthValue(const DiceViews&, const Elements*, bool) override { return 0; }
    int GetAttackValue(const IDiceProgression&, int, int, bool) override { return 0; }
    int GetDefenceValue(const IDiceProgression&, int, int, bool) override { return 0; }
    int GetHealthValue(const IDiceProgression&, int, int, bool) override { return 0; }
    int GetPowerValue(const plat::Ref<IDiceView>&, int, int) override { return 0; }
    int GetPowerValue(const plat::Ref<IDiceView>&, const Elements*, bool) override { return 0; }
    // The one overload that gives different dice different powers: level 5 with evolution 1 makes
    // 5 * 10 + 1 = 51, level 1 with evolution 1 makes 11. If the strongest die were picked through
    // an overload that returns 0, all dice would tie, the first slot would win, and the case that
    // puts an Imp over slot 1 would fail.
    int GetPowerValue(const IDiceProgression&, int level, int evolution) override { return level * 10 + evolution; }
    int GetPowerValue(const Harrowdel::Dice&, const Elements*) override { return 0; }
    int GetTotalPowerScore(const std::vector<Harrowdel::Dice>&) override { return 0; }
    int GetMaxTotalPowerScore() override { return 0; }
};

// The pre-level dialog as far as the team tutorials read it: its options, slots and selected difficulty, and its
// open and power-updated events.
struct PrelevelDialog : testing::StubDialog, IPrelevelDialog {
    Harrowdel::PrelevelOptions options;
    // Handed out by value through DiceSlots, so a caller holds a snapshot. A test must fill the
    // list before the event on which the script reads it.
    std::vector<plat::Ref<IPrelevelDiceSlot>> slots;
    // Null until SetUp fills it in and null again after TearDown. Power writes through it, so it
    // can be called only between the two.
    plat::Ref<LevelDifficultySelector> selected;
    // Carries the type of the placed die and the index of the slot it was placed in.
    plat::Event<const std::string&, int> diceSelected;
    plat::Event<> powerUpdated;

    plat::Ref<IPrelevelDiceInput> DiceInput() override { return {}; }
    plat::Ref<plat::Button> StartGameButton() override { return {}; }
    std::vector<plat::Ref<IPrelevelDiceSlot>> DiceSlots() override { return slots; }
    // Returned by reference to the member, so a caller that keeps the reference sees the new
    // values after OpenFor assigns to options.
    const Harrowdel::PrelevelOptions& PrelevelOptions() const override { return options; }
    // This and the other ways of opening return a fresh promise that nothing here settles. The
    // tests do not open the dialog through them but dispatch OnOpen themselves.
    CloseActionPromise DirectOpenFromMap(std::string, plat::Ref<LevelMeta>, plat::Ref<IDicePositioner>, LevelType,
                                         Harrowdel::ResourceSink, bool, bool) override {
        return plat::MakePromise<std::string>();
    }
    CloseActionPromise DirectOpen(std::string, plat::Ref<LevelMeta>, plat::Ref<IDicePositioner>,
                                  plat::Ref<ILevelBalancer>, LevelType, Harrowdel::ResourceSink, PlayCost) override {
        return plat::MakePromise<std::string>();
    }
    CloseActionPromise DirectOpen(std::string, plat::Ref<LevelMeta>, plat::Ref<IDicePositioner>,
                                  plat::Ref<ILevelBalancer>, LevelType, Harrowdel::ResourceSink,
                                  std::shared_ptr<const IFortunesFavor>) override {
        return plat::MakePromise<std::string>();
    }
    CloseActionPromise DirectOpen(Harrowdel::PrelevelOptions) override { return plat::MakePromise<std::string>(); }
    CloseActionPromise OpenStandalone(Harrowdel::PrelevelOptions) override { return plat::MakePromise<std::string>(); }
    plat::Ref<IEnergyCostPopulator> EnergyCost() override { return {}; }
    bool DisableExamine() const override { return false; }
    void SetDisableExamine(bool) override {}
    bool AllowChangeDice() const override { return true; }
    void SetAllowChangeDice(bool) override {}
    plat::Ref<plat::GameObject> FortunesFavor() override { return {}; }
    bool SupportFortunesFavor() override { return false; }
    plat::Ref<kestrel::ui::HierarchyFlattener> HierarchyFlattener() override { return {}; }
    plat::Event<const std::string&, int>& OnDiceSelected() override { return diceSelected; }
    plat::Ref<LevelDifficultySelector> SelectedDifficulty() override { return selected; }
    plat::Event<>& OnPowerUpdated() override { return powerUpdated; }
    plat::Ref<plat::GameObject> PowerMeterObject() override { return {}; }

    // Options for a level of that type, with that team-relative difficulty.
    void OpenFor(LevelType type, float teamRelativeDifficulty) {
        // The whole options object is replaced, so no value of an earlier case carries over into
        // the next one.
        options = Harrowdel::PrelevelOptions("Level", nullptr, nullptr, nullptr, type, ResourceSink::LEVELUP,
                                             std::nullopt, nullptr, 0, true, nullptr, teamRelativeDifficulty);
    }
};

class TeamTutorialsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The engine reads its time through this callback. Nothing in these tests advances now, so
        // the clock stands at zero throughout.
        engine = std::make_unique<plat::Engine>(plat::EngineOptions{[this] { return now; }});
        root = plat::GameObject::Create("Meta");
        // The starter runs the executors' activation coroutines, so it must exist before the first
        // call of Activate.
        starter = root->AddComponent<kestrel::context::CoroutineStarter>();
        auto selector = plat::GameObject::Create("Difficulty");
        dialog->selected = selector->AddComponent<LevelDifficultySelector>();
        // The selector is created bare, without a context around it, so it is told not to require
        // one. The dice views further down are set up in the same way.
        dialog->selected->SetRequiresContext(false);
    }
    void TearDown() override {
        // The dialog is a fixture member and outlives this method. Without the reset it would
        // still hold a scene component after the engine is gone.
        dialog->selected = {};
        engine.reset();
    }
    // Activates the script for the record; from then on every request for the screen is counted and refused.
    template <class E>
    void Activate(const plat::Ref<E>& executor, const plat::Ref<MetaTutorial>& record) {
        record->forceShow = true;
        // The record, the dialog and the callback are all in place before the coroutine starts,
        // because activation may use them as soon as it runs. Services that only one script needs,
        // such as the stat counter, must be set by the test before it calls this method.
        executor->SetExecutable(plat::Ref<IExecutable>(record));
        executor->prelevelDialog.Set(plat::Ref<IPrelevelDialog>(dialog));
        // Returning false refuses the request. A script that keeps listening after a refusal
        // therefore raises the counter again at the next event, and this is how the tests tell one
        // request from two.
        executor->SetOnTriggered([this](const plat::Ref<IMetaTutorialExecutor>&) {
            ++requests;
            return false;
        });
        // Returns with the coroutine started. The tests dispatch straight afterwards, so the
        // script has to reach its listening state within this call.
        starter->Start(executor->Activate());
    }
    void Power(int recommended, int team) {
        auto strength = plat::New<Strength>();
        strength->recommended = recommended;
        strength->team = team;
        // Populate gives the one shared selector a new strength object, so a case that skipped
        // this call would be judged on the figures of the case before it.
        dialog->selected->Populate(1, nullptr, plat::Ref<ILevelStrength>(strength), false);
    }

    double now = 0.0;
    std::unique_ptr<plat::Engine> engine;
    plat::Ref<plat::GameObject> root;
    plat::Ref<kestrel::context::CoroutineStarter> starter;
    plat::Ref<PrelevelDialog> dialog = plat::New<PrelevelDialog>();
    // Google Test makes a new fixture for each test, but the cases inside a test share this
    // counter and have to set it back to zero themselves.
    int requests = 0;
};

// Weak is a team power below the share of the recommended power; the tutorial runs when weak differs from
// minNotMax, never for tournaments, titans or a team-relative difficulty, and keeps listening after each update.
TEST_F(TeamTutorialsTest, TeamPowerAsksOnlyForATeamOnTheChosenSideOfTheThreshold) {
    struct Case {
        bool minNotMax;
        LevelType type;
        float teamRelative;
        int team;
        bool asks;
    };
    // The pairs at 799 and 800 mirror each other: minNotMax false asks at 799 only, true asks at
    // 800 only. The later rows use a power of 1, plainly weak, so that the level type or the
    // difficulty alone decides. The last row is the strong side, where even a team-relative
    // difficulty of 0.01 is enough to keep the script quiet.
    const Case cases[] = {
        {false, LevelType::Sagamap, 0.0f, 799, true},   {false, LevelType::Sagamap, 0.0f, 800, false},
        {true, LevelType::Sagamap, 0.0f, 799, false},   {true, LevelType::Sagamap, 0.0f, 800, true},
        {false, LevelType::Adventure, 0.0f, 1, true},   {false, LevelType::Tournament, 0.0f, 1, false},
        {false, LevelType::Titan, 0.0f, 1, false},      {false, LevelType::Sagamap, 0.5f, 1, false},
        {true, LevelType::Sagamap, 0.01f, 5000, false},
    };
    for (const Case& c : cases) {
        requests = 0;
        auto record = plat::New<TeamPowerTutorial>();
        record->minNotMax = c.minNotMax;
        // With 1000 recommended the threshold is 800. 0.8f is slightly more than 0.8: multiplied
        // in float the product rounds to exactly 800, but in double it stays a little above, and a
        // team of 800 would then count as weak and fail its two cases.
        record->relativePower = 0.8f;
        auto executor = plat::New<TeamPowerTutorialExecutor>();
        Activate(executor, record);
        // Set after activation on purpose of the check: the Tournament case is activated while the
        // options still say Adventure and must stay quiet, so the script has to look at the
        // options when the event comes.
        dialog->OpenFor(c.type, c.teamRelative);
        Power(1000, c.team);
        // Dispatched twice because one request would not show that the script still listens after
        // the refusal: a case that asks must reach 2, any other stays at 0.
        dialog->powerUpdated.Dispatch();
        dialog->powerUpdated.Dispatch();
        EXPECT_EQ(requests, c.asks ? 2 : 0)
            << c.minNotMax << " " << static_cast<int>(c.type) << " " << c.teamRelative << " " << c.team;
        // The next case dispatches on the same event. A listener left behind by this executor
        // would add its requests to that case's count.
        dialog->powerUpdated.RemoveListenersOf(executor.Get());
    }
}

// Only the first listed slot decides: locked, the tutorial waits whatever the others are; open, it asks at every
// opening until admitted.
TEST_F(TeamTutorialsTest, TwoDiceSlotsAsksOnlyWhenTheFirstListedSlotIsOpen) {
    struct Case {
        std::vector<std::int32_t> indices;
        std::vector<bool> locked;
        bool asks;
    };
    // In the first row slot 2 is open and slot 3 locked, and it asks; swapping the two locks
    // silences it. Index 5 lies past the end of four slots, and an empty list names no slot at
    // all: both must pass without a request instead of reading outside the list.
    const Case cases[] = {
        {{2, 3}, {false, false, false, true}, true},
        {{2, 3}, {false, false, true, false}, false},
        {{3}, {false, false, false, false}, true},
        {{5}, {false, false, false, false}, false},
        {{}, {false}, false},
    };
    for (const Case& c : cases) {
        requests = 0;
        // The slots are rebuilt for each case before activation, since the lists differ in length
        // and leftovers would shift the meaning of the indices.
        dialog->slots.clear();
        for (bool locked : c.locked) {
            auto slot = plat::New<Slot>();
            slot->locked = locked;
            dialog->slots.push_back(plat::Ref<IPrelevelDiceSlot>(slot));
        }
        auto record = plat::New<TwoDiceSlotsTutorial>();
        record->slotIndices = c.indices;
        auto executor = plat::New<TwoDiceSlotsTutorialExecutor>();
        Activate(executor, record);
        dialog->OnOpen().Dispatch();
        dialog->OnOpen().Dispatch();
        EXPECT_EQ(requests, c.asks ? 2 : 0) << ::testing::PrintToString(c.indices);
        dialog->OnOpen().RemoveListenersOf(executor.Get());
    }
}

// The strongest die is the first of the highest power; the tutorial asks when a die of another type is placed over
// it, and listens to the placements once however often the dialog opens, never with a team-relative difficulty.
TEST_F(TeamTutorialsTest, RemovedBestDiceAsksOnlyWhenAnotherDieReplacesTheStrongest) {
    auto player = std::make_shared<Player>();
    // Kraken and Golem differ only in type and in the last number, and the cases treat Kraken as
    // the strongest. This pins the tie rule: of equal powers the earlier die counts.
    player->dice = {std::make_shared<Dice>("Imp", 1, 1, 0), std::make_shared<Dice>("Kraken", 5, 1, 1),
                    std::make_shared<Dice>("Golem", 5, 1, 2)};
    auto synced = plat::New<kestrel::sync::Syncable<Player>>();
    synced->Initialize(player);
    auto playerPromise = plat::MakePromise<SyncedPlayer>();
    // Resolved before any executor sees it, so waiting for the player needs no frame. All cases
    // share this one promise and player.
    playerPromise->Resolve(SyncedPlayer(synced));
    dialog->slots.clear();
    // The slots follow the order of the player's dice, so index 1 is where Kraken, the strongest,
    // stands.
    for (const char* type : {"Imp", "Kraken", "Golem"}) {
        auto slot = plat::New<Slot>();
        auto view = plat::GameObject::Create(type)->AddComponent<DiceView>();
        view->SetRequiresContext(false);
        slot->shown = plat::Ref<IDiceView>(view);
        dialog->slots.push_back(plat::Ref<IPrelevelDiceSlot>(slot));
    }
    struct Case {
        float teamRelative;
        int opens;
        const char* placed;
        int slot;
        int requests;
    };
    // Two openings and one placement must give one request, since a listener added at each opening
    // would give two. The other rows each break one condition: the same type put back, slot 2 or 0
    // instead of 1, slot 7 beyond the three slots, a team-relative difficulty, and a placement
    // before the dialog has opened.
    const Case cases[] = {
        {0.0f, 2, "Imp", 1, 1}, {0.0f, 1, "Kraken", 1, 0}, {0.0f, 1, "Imp", 2, 0}, {0.0f, 1, "Golem", 0, 0},
        {0.0f, 1, "Imp", 7, 0}, {0.5f, 1, "Imp", 1, 0},    {0.0f, 0, "Imp", 1, 0},
    };
    for (const Case& c : cases) {
        requests = 0;
        auto feature = plat::MakePromise<plat::Ref<IDiceFeature>>();
        feature->Resolve(plat::Ref<IDiceFeature>(plat::New<DiceFeature>()));
        auto executor = plat::New<RemovedBestDiceTutorialExecutor>();
        executor->statCounter.Set(plat::Ref<IStatCounter>(plat::New<Powers>()));
        executor->diceFeature.Set(feature);
        executor->playerPromise.Set(playerPromise);
        Activate(executor, plat::New<RemovedBestDiceTutorial>());
        dialog->OpenFor(LevelType::Sagamap, c.teamRelative);
        for (int i = 0; i < c.opens; ++i) dialog->OnOpen().Dispatch();
        // One placement per case, so the count shows directly how many times the script listens to
        // this event.
        dialog->diceSelected.Dispatch(c.placed, c.slot);
        EXPECT_EQ(requests, c.requests) << c.teamRelative << " " << c.opens << " " << c.placed << " " << c.slot;
        dialog->OnOpen().RemoveListenersOf(executor.Get());
        // Both events need clearing, because the script listens to the openings and, once the
        // dialog has opened, to the placements as well.
        dialog->diceSelected.RemoveListenersOf(executor.Get());
    }
}

}  // namespace
}  // namespace Harrowdel
