// The rules of the dialog before a level that hold without a screen: the options a caller opens it with, the power
// meter's mark, the recommended difficulty, the critter warning, the map's challenge question, and the presses over
// the team's slots.
#include <gtest/gtest.h>

#include <vector>

#include "game/meta/challenge/challenge_mode_prompt.h"
#include "game/meta/prelevel/prelevel_mediator.h"
#include "game/meta/prelevel/prelevel_slots.h"
#include "game/meta/prelevel/prelevel_widgets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {
namespace {

// Checks the dialog's decisions as plain calls, most of them from tables in which each row names
// its rule. The options tests cover defaults, copying and the display of a level's favour. Free
// functions then turn team power, dice counts and map progress into a meter value, an index, a
// warning or an offer. The last part sends pointer events to a PrelevelDiceInput and compares the
// whole list of events it raised, so an extra event fails a test as surely as a missing one.
PrelevelOptions Options(LevelType type, plat::Ref<LevelMeta> level = plat::New<LevelMeta>()) {
    return PrelevelOptions("Level 1", level, nullptr, nullptr, type, ResourceSink::PLAY);
}

TEST(PrelevelOptionsTest, AnEmptyListOfDifficultiesOffersThePlainOne) {
    PrelevelOptions options("Level 1", plat::New<LevelMeta>(), nullptr, nullptr, LevelType::Tournament,
                            ResourceSink::PLAYTOURNAMENT, std::shared_ptr<const IFortunesFavor>(), {});
    // ASSERT, because the lines below read the first element.
    ASSERT_EQ(options.Difficulties().size(), 1u);
    EXPECT_FLOAT_EQ(options.Difficulties()[0]->DifficultyMultiplier(), 1.0f);
    EXPECT_FLOAT_EQ(options.Difficulties()[0]->ScoreMultiplier(), 1.0f);
    // The shorter forms keep the defaults of the full one.
    EXPECT_EQ(options.NormalizedDiceLevel(), -1);
    EXPECT_LT(options.TeamRelativeDifficulty(), 0.0f);
    EXPECT_TRUE(options.AllowChangeDice());
    EXPECT_FALSE(options.Cost().has_value());
    // One check for three flags: it fails if any of them starts out set.
    EXPECT_FALSE(options.BlockNonFavoredElements || options.BlockFavoredElements || options.UseHardModeVisuals);
}

TEST(PrelevelOptionsTest, TheDialogsCopyDoesNotFollowTheCallersLaterChanges) {
    PrelevelOptions mine = Options(LevelType::Sagamap);
    // The copy is made before the changes, so it must keep the values it was given then.
    PrelevelOptions copy = mine;
    mine.SetAllowChangeDice(false);
    mine.BlockNonFavoredElements = true;
    EXPECT_TRUE(copy.AllowChangeDice());
    EXPECT_FALSE(copy.BlockNonFavoredElements);
}

TEST(PrelevelOptionsTest, OnlySomeKindsOfLevelShowTheirFavour) {
    auto level = plat::New<LevelMeta>();
    struct Case {
        LevelType type;
        bool shows;
    };
    const Case cases[] = {{LevelType::Sagamap, true},         {LevelType::Tournament, true},
                          {LevelType::DailyEvent, true},      {LevelType::Adventure, true},
                          {LevelType::Titan, true},           {LevelType::Tutorial, false},
                          {LevelType::TimeMachine, false},    {LevelType::SpecialEvent, false},
                          {LevelType::RecurringEvent, false}, {LevelType::Test, false}};
    // One level serves every case, so only the type can change the answer. The number printed on
    // failure is the type's enumerator value.
    for (const Case& c : cases) EXPECT_EQ(Options(c.type, level).SupportFortunesFavor(), c.shows) << int(c.type);

    // An off favour shows on no level; the options' own favour wins over the level's.
    auto off = std::make_shared<FortunesFavor>();
    off->enabled = false;
    // A Sagamap level does show its favour in the table above, so the refusal here comes from the
    // disabled favour passed in.
    PrelevelOptions withOwn("Level 1", level, nullptr, nullptr, LevelType::Sagamap, ResourceSink::PLAY,
                            std::shared_ptr<const IFortunesFavor>(off));
    EXPECT_FALSE(withOwn.SupportFortunesFavor());
}

TEST(PowerMeterTest, TheMarkComparesTheTeamWithTheReference) {
    // The curve is 0.1 + 0.5x, so it gives 0.1 at 0, 0.2 at 0.2, 0.35 at 0.5 and 0.6 at 1. The
    // expected values below are built from these.
    plat::KeyedCurve curve = plat::KeyedCurve::Line(0.0f, 0.1f, 1.0f, 0.6f);
    struct Case {
        const char* what;
        int recommended;
        int team;
        // -1 stands for a level that is not calibrated; a positive factor replaces the recommended
        // power by the team's own power times that factor.
        float fixed;
        float value;
    };
    // A weaker team's mark is 0.5 less the curve at its shortfall. 50 against 100 falls short by
    // 0.5, giving 0.5 - 0.35 = 0.15. With the factor 1.25 a team of 80 is measured against 100 and
    // not against itself: the shortfall is 0.2 and the mark 0.3. A team of 0 would land at 0.5 -
    // 0.6, so it is held at 0. With a factor, a team of 0 makes the reference 0 as well, and the
    // mark stays in the middle.
    const Case cases[] = {
        {"an even team sits at the middle plus the curve at 0", 100, 100, -1, 0.6f},
        {"a far stronger team stops at the right end", 100, 1000, -1, 1.0f},
        {"a far weaker team stops at the left end", 100, 0, -1, 0.0f},
        {"half the power mirrors the curve to the left", 100, 50, -1, 0.5f - 0.35f},
        {"a calibrated level compares the team with itself times the factor", 100, 80, 1.25f, 0.5f - 0.2f},
        {"no reference leaves the mark in the middle", 0, 50, -1, 0.5f},
        {"a calibrated level against a team of no power too", 100, 0, 1.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PowerMeterValue(curve, c.recommended, c.team, c.fixed), c.value, 1e-4f) << c.what;
}

TEST(DifficultyChoiceTest, TheNearestRecommendationWinsAndTheFirstOfEquals) {
    EXPECT_EQ(NearestDifficulty({100}, {40}), 0);
    // The distances are 20, 20 and 60; the tie goes to the lower index.
    EXPECT_EQ(NearestDifficulty({80, 120, 160}, {100, 100, 100}), 0);
    // The distances are 40, 10 and 60, so the middle one wins.
    EXPECT_EQ(NearestDifficulty({60, 110, 160}, {100, 100, 100}), 1);
    // With nothing to choose from, the answer is -1, which must not be used as an index.
    EXPECT_EQ(NearestDifficulty({}, {}), -1);
}

TEST(CritterWarningTest, ACritterCountsOnlyWhenAnOwnedDieCouldTakeItsPlace) {
    struct Case {
        const char* what;
        int available;
        // One entry per slot of the team, in the same order as the list of unique dice below.
        std::vector<bool> unlocked;
        std::vector<bool> unique;
        bool warns;
    };
    // A warning needs two things at once: an unlocked slot without a unique die, and more owned
    // dice than are already placed. In the second row 2 are owned and 1 plays, so one is free for
    // the open slot. In the third row 1 is owned and plays, so the open slot has no candidate.
    const Case cases[] = {
        {"every open slot holds a unique die",
         5,
         {true, true, true, false, false, false},
         {true, true, true, false, false, false},
         false},
        {"one open critter slot and one owned die left out",
         2,
         {true, true, false, false, false, false},
         {true, false, false, false, false, false},
         true},
        {"every owned die already plays",
         1,
         {true, true, false, false, false, false},
         {true, false, false, false, false, false},
         false},
        {"no die owned at all",
         0,
         {true, true, true, true, true, true},
         {false, false, false, false, false, false},
         false},
        {"critters only in locked slots",
         3,
         {true, false, false, false, false, false},
         {true, false, false, false, false, false},
         false},
    };
    for (const Case& c : cases) EXPECT_EQ(HasReplaceableCritter(c.available, c.unlocked, c.unique), c.warns) << c.what;
}

TEST(ChallengeOfferTest, OnlyTheNextNormalLevelFromTheStartLevelFollowsTheAnswer) {
    using S = ChallengeModeState;
    struct Case {
        const char* what;
        S state;
        LevelType type;
        bool hard;
        int progress;
        int number;
        ChallengeOffer offer;
    };
    // The next level is progress + 1, so progress 9 with level 10 qualifies while progress 12 with
    // level 10 is a replay. Being next is not enough: level 4 after progress 3 lies below the
    // start level and opens plainly.
    const Case cases[] = {
        {"an open question on the next level asks", S::Query, LevelType::Sagamap, false, 9, 10, ChallengeOffer::Ask},
        {"a replay is never asked", S::Query, LevelType::Sagamap, false, 12, 10, ChallengeOffer::Plain},
        {"below the start level nothing is asked", S::Query, LevelType::Sagamap, false, 3, 4, ChallengeOffer::Plain},
        {"the hard map is never tailored", S::Enabled, LevelType::Sagamap, true, 9, 10, ChallengeOffer::Plain},
        {"a yes tailors the next levels", S::Enabled, LevelType::Sagamap, false, 20, 21, ChallengeOffer::Challenge},
        {"a yes leaves replays plain", S::Enabled, LevelType::Sagamap, false, 20, 5, ChallengeOffer::Plain},
        {"a no opens plainly", S::Disabled, LevelType::Sagamap, false, 9, 10, ChallengeOffer::Plain},
        {"tutorial levels are not map levels", S::Query, LevelType::Tutorial, false, 9, 10, ChallengeOffer::Plain},
    };
    // The last argument is the start level, 10. It is included, as the first row asks on level 10
    // itself.
    for (const Case& c : cases)
        EXPECT_EQ(OfferFor(c.state, c.type, c.hard, c.progress, c.number, 10), c.offer) << c.what;
}

// The dice input over six containers, on a clock the test moves.
class DiceInputTest : public testing::Test {
  protected:
    void SetUp() override {
        engine.Scenes().Register("input", [](plat::Scene&) {});
        engine.Scenes().LoadScene("input");
        engine.Frame();
        root = plat::GameObject::Create("Dialog");
        input = root->AddComponent<PrelevelDiceInput>();
        // Press times are read from the test's own value, so a hold can be timed without running
        // frames.
        input->clock = [this] { return now; };
        for (int i = 0; i < 6; ++i) {
            plat::Ref<plat::GameObject> container = plat::GameObject::Create("Container");
            container->Transform().SetParent(&root->Transform(), false);
            // Each container carries its slot number on its pointer, and the events report that
            // number.
            container->AddComponent<PrelevelDicePointer>()->slot = i;
            containers.push_back(container);
        }
        // Every event goes into one list as text, which keeps the order between the different
        // kinds.
        input->OnClick().AddListener(input.Get(), [this](int i) { events.push_back("click " + std::to_string(i)); });
        input->OnHold().AddListener(input.Get(), [this](int i) { events.push_back("hold " + std::to_string(i)); });
        input->OnCancel().AddListener(input.Get(), [this](int i) { events.push_back("cancel " + std::to_string(i)); });
        input->OnSwap().AddListener(input.Get(), [this](int a, int b) {
            events.push_back("swap " + std::to_string(a) + " " + std::to_string(b));
        });
    }
    // Goes by the order of creation, so it still finds the same container after a test has moved
    // it among its siblings.
    plat::GameObject& C(int i) { return *containers[i]; }

    double clock = 0;
    // Reads the clock above, which is separate from the time used for the presses. As the engine
    // is declared before the references, it outlives them.
    plat::Engine engine{plat::EngineOptions{[this] { return clock; }}};
    float now = 0;
    plat::Ref<plat::GameObject> root;
    plat::Ref<PrelevelDiceInput> input;
    std::vector<plat::Ref<plat::GameObject>> containers;
    std::vector<std::string> events;
};

TEST_F(DiceInputTest, AQuickTapIsAClickAndALongPressAnExamination) {
    input->OnPointerDown(C(1));
    now = 0.1f;
    input->OnPointerUp(C(1));
    // This press starts at 0.1, so the steps below see it held for 0.2 s and then for 0.6 s.
    input->OnPointerDown(C(2));
    now = 0.3f;
    // True means that the press is still waiting to become a hold; false means that there is
    // nothing more to wait for.
    EXPECT_TRUE(input->HoldStep());
    now = 0.7f;
    EXPECT_FALSE(input->HoldStep());
    // The examination ends the press, as its handler does, so the release raises nothing.
    input->CancelInput();
    input->OnPointerUp(C(2));
    EXPECT_EQ(events, (std::vector<std::string>{"click 1", "hold 2"}));
}

TEST_F(DiceInputTest, LeavingADieAndComingBackCancelsTwiceAndNeverClicks) {
    input->OnPointerDown(C(3));
    input->OnPointerExit(C(3));
    input->OnPointerEnter(C(3));
    // The press has lasted only 0.1 s, which is a click in the test above, so the time cannot
    // explain the missing click or the end of the hold.
    now = 0.1f;
    EXPECT_FALSE(input->HoldStep());  // having left, the press is no longer a hold
    input->OnPointerUp(C(3));
    // Leaving raises nothing by itself, as the swap in the next test shows; the two cancels come
    // from the return and from the release.
    EXPECT_EQ(events, (std::vector<std::string>{"cancel 3", "cancel 3"}));
    EXPECT_EQ(input->Pressed(), -1);
}

TEST_F(DiceInputTest, ADragOntoAnotherSlotSwapsAndOntoNothingCancels) {
    input->OnPointerDown(C(0));
    input->OnPointerExit(C(0));
    input->OnPointerEnter(C(4));
    // The release arrives on the container that was pressed, so the target has to be remembered
    // from the last one entered.
    input->OnPointerUp(C(0));
    input->OnPointerDown(C(5));
    input->OnPointerExit(C(5));
    input->OnPointerUp(C(5));
    // The swap names the pressed slot first and the target second. The press on 5 entered no other
    // slot, so its release cancels.
    EXPECT_EQ(events, (std::vector<std::string>{"swap 0 4", "cancel 5"}));
}

TEST_F(DiceInputTest, AnInputThatIsOffOrAlreadyPressedIgnoresNewPresses) {
    input->SetInteractable(false);
    input->OnPointerDown(C(0));
    // The press before this was ignored, so the release has nothing to end and raises nothing.
    input->OnPointerUp(C(0));
    input->SetInteractable(true);
    input->OnPointerDown(C(1));
    input->OnPointerDown(C(2));  // a second finger
    // The release comes on slot 2, but the event carries slot 1: any release ends the one press
    // under way, and the pressed slot decides the number.
    input->OnPointerUp(C(2));
    EXPECT_EQ(events, (std::vector<std::string>{"click 1"}));
}

}  // namespace
TEST_F(DiceInputTest, GatheredAreasKeepTheirPointersSlotAndOthersGoByTheirPlace) {
    input->Flat = true;
    // Moves container 4 to the first place, so that its slot and its place among the siblings
    // differ. The click must still report 4.
    C(4).Transform().SetSiblingIndex(0);
    // This area has no PrelevelDicePointer, so its number has to come from its sibling index,
    // which is set to 2 below.
    plat::Ref<plat::GameObject> bare = plat::GameObject::Create("Bare");
    bare->Transform().SetParent(&root->Transform(), false);
    bare->Transform().SetSiblingIndex(2);
    input->OnPointerDown(C(4));
    input->OnPointerUp(C(4));
    input->OnPointerDown(*bare);
    input->OnPointerUp(*bare);
    EXPECT_EQ(events, (std::vector<std::string>{"click 4", "click 2"}));
}

}  // namespace Harrowdel
