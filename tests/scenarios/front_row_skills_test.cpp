// Skills played whole on the front-row board, with their figures: a frost yeti (two by two) and two goblins hold the
// front row, a goblin stands at the back, blows are ten times their record and the locks stand at their maximum. The
// faces of each roll are decided, so that every gain and loss can be counted. The board's dice start empty; a test
// fills the charge of the die it casts, as the level's start does for a die that starts charged.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "game/data/tile_occupant_settings.h"
#include "game/dice/dice_view.h"
#include "game/level/core/battle_rules.h"
#include "game/level/core/dice_container.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/monster_view.h"
#include "platform/world/particle_renderer.h"
#include "tests/scenarios/level_scenario.h"

namespace Harrowdel {
namespace {

class FrontRowSkills : public LevelScenario {
  protected:
    FrontRowSkills() : LevelScenario("front-row-skills") {}

    void Enter(const std::string& team, const std::string& board = "FrontRowHold") {
        ASSERT_EQ(Play("level Trials/" + board + " " + team + "\nwait Hud/HealthBar\nframes 240\n"), 0) << out_.str();
        ASSERT_TRUE(Until([this] { return RollAwaited(); }, 1800)) << "the first roll is not awaited";
    }

    // Rolls these faces and plays the turn until the next roll is awaited; `each` is called every frame on the way.
    template <class Each>
    void Turn(const std::string& faces, Each each) {
        ASSERT_EQ(Play(fmt::format("critical never\nfaces {}\nkey space\n", faces)), 0) << out_.str();
        bool left = false;
        ASSERT_TRUE(Until(
            [&] {
                each();
                left = left || !InRollPhase();
                return left && RollAwaited();
            },
            3600))
            << "the turn after " << faces << " did not come back to the player";
    }
    void Turn(const std::string& faces) {
        Turn(faces, [] {});
    }

    // Drags the die onto the target and waits until the turn is the player's again; false when it never took its
    // charge.
    template <class Each>
    bool Cast(const std::string& die, const std::string& target, Each each) {
        plat::Ref<IDiceView> view = Die(die);
        EXPECT_EQ(Play(fmt::format("drag Main/DiceTray/{} \"{}\" 0.6\n", die, target)), 0) << out_.str();
        if (!Until(
                [&] {
                    each();
                    return !view->Charged();
                },
                600))
            return false;
        EXPECT_TRUE(Until(
            [&] {
                each();
                return RollAwaited();
            },
            3600))
            << "the turn did not come back after the cast";
        return true;
    }

    plat::Ref<ISkillChargeIndicator> Indicator(const std::string& die) {
        return Level().GetInstance<ISkillChargeIndicators>()->GetIndicator(Die(die));
    }

    // Fills the die's charge and lights it, as a die that starts charged is at the level's start.
    void ChargeFully(const std::string& die) {
        SkillChargePayload full;
        full.dice = Die(die);
        full.execute = true;
        full.chargeTo = Indicator(die)->Max();
        full.activate = true;
        Level().GetInstance<ISkillChargeIndicators>()->SkillCharged().Dispatch(full);
        Frames(10);
        ASSERT_TRUE(Die(die)->Charged());
    }

    // The tile under the monster's front foot.
    static std::string TileOf(const plat::Ref<IMonsterView>& monster) {
        const auto cell = monster->Lowest();
        return fmt::format("Main/Board/Rows/Row{}/[{}, {}]", cell.y, cell.x, cell.y);
    }
    plat::Ref<IMonsterView> Yeti() {
        auto yetis = Living("frost_yeti");
        return yetis.empty() ? nullptr : yetis.front();
    }

    IGridController& Grid() { return *Level().GetInstance<IGridController>(); }
    IHealthBar& Bar() { return *Level().GetInstance<IHealthBar>(); }
    IGameRecorder& Recorder() { return *Level().GetInstance<IGameRecorder>(); }

    std::vector<plat::Ref<IMonsterView>> Living(const std::string& identityPrefix = "") {
        std::vector<plat::Ref<IMonsterView>> found;
        Grid().ForEach<IMonsterView>([&](const plat::Ref<IMonsterView>& monster) {
            if (!monster->Dead() && monster->Settings() && monster->Settings()->Identity().starts_with(identityPrefix))
                found.push_back(monster);
        });
        return found;
    }
    std::vector<plat::Ref<IMonsterView>> FrontRow() {
        std::vector<plat::Ref<IMonsterView>> found;
        for (const auto& monster : Living())
            if (Grid().GetDistance(plat::Ref<ITileOccupantView>(monster)) == 1) found.push_back(monster);
        return found;
    }
};

// Spiral and lightning faces charge every indicator that is not full by one a die, when the wave reaches it; with the
// locks at their maximum, the locks phase then gives each die that is not charged one more. The fixture sets the
// hound five short of full: the first turn takes it four up, the second fills it, up to the maximum and no further,
// and the die glows. Let go off the board it keeps the charge; let go on a monster it casts and the charge is spent.
TEST_F(FrontRowSkills, AChargedDieGlowsWithItsMotesNotPlainSquares) {
    ASSERT_NO_FATAL_FAILURE(Enter("Hellhound:2"));
    ASSERT_NO_FATAL_FAILURE(ChargeFully("Hellhound"));
    Frames(60);
    Shot("charged-glow");
    std::vector<plat::Ref<plat::ParticleSystemRenderer>> glows;
    for (const auto& scene : Scenes().LoadedScenes())
        for (const auto& root : scene->RootObjects())
            for (const auto& renderer : root->GetComponentsInChildren<plat::ParticleSystemRenderer>())
                if (renderer->sprite == "fx/particle_glow") glows.push_back(renderer);
    ASSERT_FALSE(glows.empty()) << "no glow around the charged die";
    for (const auto& glow : glows) EXPECT_TRUE(glow->ShowsSprite()) << glow->GameObject().Path() << " draws squares";
}

TEST_F(FrontRowSkills, ChargeFacesFillTheIndicatorOneADieAndTheChargeGoesOnlyWithACast) {
    ASSERT_NO_FATAL_FAILURE(Enter("GreenSlime:1 Witch:3 Hellhound:1"));
    plat::Ref<ISkillChargeIndicator> hound = Indicator("Hellhound");
    plat::Ref<ISkillChargeIndicator> slime = Indicator("GreenSlime");
    ASSERT_TRUE(hound && slime);
    ASSERT_EQ(hound->Value(), 0) << "the board's dice start empty";
    ASSERT_FALSE(Die("Hellhound")->Charged());
    const int max = hound->Max();
    ASSERT_GE(max, 5);
    SkillChargePayload set;
    set.dice = Die("Hellhound");
    set.execute = true;
    set.chargeTo = max - 5;
    Level().GetInstance<ISkillChargeIndicators>()->SkillCharged().Dispatch(set);
    Frames(10);
    ASSERT_EQ(hound->Value(), max - 5);

    // Each value the hound's indicator and the slime's take on the way.
    std::vector<int> hounds{hound->Value()};
    std::vector<int> slimes{slime->Value()};
    auto record = [&] {
        if (hound->Value() != hounds.back()) hounds.push_back(hound->Value());
        if (slime->Value() != slimes.back()) slimes.push_back(slime->Value());
    };
    // Spirals on the slime and the witch, lightning on the hound; the three common dice show none, and the witch
    // starts full.
    Turn("Spiral Spiral Lightning Shield Shield Shield", record);
    EXPECT_EQ(hounds, (std::vector<int>{max - 5, max - 2, max - 1})) << "three charge faces, then the turn's one";
    EXPECT_EQ(slimes, (std::vector<int>{0, 3, 4}));
    EXPECT_FALSE(Die("Hellhound")->Charged());
    Turn("Spiral Spiral Lightning Shield Shield Shield", record);
    Shot("charge_full");
    EXPECT_EQ(hounds.back(), max) << "the indicator stops at its maximum";
    EXPECT_LE(*std::ranges::max_element(hounds), max);
    EXPECT_TRUE(Die("Hellhound")->Charged()) << "a full indicator lights the die";

    // Off the board: nothing is cast and the charge stays.
    ASSERT_EQ(Play("drag Main/DiceTray/Hellhound Hud/HealthBar 0.6\n"), 0) << out_.str();
    Frames(240);
    EXPECT_TRUE(Die("Hellhound")->Charged());
    EXPECT_EQ(hound->Value(), max);
    for (const auto& monster : FrontRow()) EXPECT_FALSE(monster->Stunned());
    EXPECT_TRUE(RollAwaited());

    // On a goblin of the front row: the growl is cast and the charge is spent.
    ASSERT_TRUE(Cast("Hellhound", TileOf(FrontRow().back()), [] {})) << "the growl did not take its charge";
    EXPECT_EQ(hound->Value(), 0);
    for (const auto& monster : FrontRow()) EXPECT_TRUE(monster->Stunned());
}

// The growl stuns the whole front row, and its one lock is given past the maximum; the stunned row strikes nothing in
// the turn that follows.
TEST_F(FrontRowSkills, TheGrowlStunsTheFrontRowWhichSkipsItsBlowsAndGivesALockPastTheMaximum) {
    ASSERT_NO_FATAL_FAILURE(Enter("Hellhound:2"));
    ASSERT_NO_FATAL_FAILURE(ChargeFully("Hellhound"));
    ASSERT_EQ(Recorder().Locks(), 3);
    ASSERT_EQ(Recorder().MaxLocks(), 3);
    const std::vector<plat::Ref<IMonsterView>> front = FrontRow();
    ASSERT_EQ(front.size(), 3u) << "the yeti and two goblins";
    // A goblin is aimed at; the stun covers the row whatever is aimed.
    ASSERT_TRUE(Cast("Hellhound", TileOf(front.back()), [] {})) << "the growl did not take its charge";
    Shot("growl_stunned");
    EXPECT_EQ(Recorder().Locks(), 4) << "the maximum plus one";
    for (const auto& monster : front) EXPECT_TRUE(monster->Stunned()) << monster->Settings()->Identity();
    for (const auto& monster : Living())
        if (std::ranges::find(front, monster) == front.end())
            EXPECT_FALSE(monster->Stunned()) << "behind the front row";

    // No shield face: only the front row could strike, and it skips its blows.
    const int health = Bar().Health();
    int least = health;
    Turn("Star Star Star Sword Sword Sword", [&] { least = std::min(least, Bar().Health()); });
    EXPECT_EQ(least, health) << "a stunned monster struck";
}

// The phoenix's rebirth at its last stage, on the board of twenty-fold blows: shields of twice the defence at once; if
// any are left when the turn's shields would go, they go and half of full health comes back, rounded up; if the blows
// break them all first, the pending rebirth fails and nothing is healed. The fixture wounds the player first, deep
// enough for the heal to show whole, or shallow enough to outlive the blows.
struct RebirthCase {
    const char* what;
    const char* faces;
    int wound;
    bool survives;
};

void PrintTo(const RebirthCase& c, std::ostream* out) {
    *out << c.what;
}

class Rebirths : public FrontRowSkills, public ::testing::WithParamInterface<RebirthCase> {};

TEST_P(Rebirths, GrantTwiceTheDefenceInShieldsAndHealOnlyIfSomeLastTheTurn) {
    const RebirthCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Enter("Phoenix:5", "FrontRowFury"));
    ASSERT_NO_FATAL_FAILURE(ChargeFully("Phoenix"));
    const int defence = Level().GetInstance<IBattleRules>()->Defence();
    ASSERT_GT(defence, 0);
    const int max = Bar().Max();
    Bar().Modify(c.wound);
    Frames(30);
    const int wounded = Bar().Health();
    ASSERT_EQ(wounded, max - c.wound);

    int shields = 0;
    ASSERT_TRUE(Cast("Phoenix", TileOf(Yeti()), [&] { shields = std::max(shields, Bar().NumShields()); }))
        << "the rebirth did not take its charge";
    EXPECT_EQ(shields, 2 * defence);
    EXPECT_EQ(Bar().Health(), wounded) << "nothing is healed at the cast";

    int lowest = wounded;
    int most = wounded;
    bool broken = false;
    Turn(c.faces, [&] {
        lowest = std::min(lowest, Bar().Health());
        most = std::max(most, Bar().Health());
        broken = broken || (Bar().NumShields() == 0 && Bar().Health() < wounded);
    });
    Frames(120);
    Shot(fmt::format("rebirth_{}", c.what));
    EXPECT_TRUE(Bar().GameObject().ActiveInHierarchy()) << "the health bar is still shown";
    if (c.survives) {
        EXPECT_EQ(lowest, wounded) << "the shields took every blow";
        EXPECT_EQ(Bar().Health(), std::min(max, wounded + int(std::ceil(0.5f * float(max)))));
    } else {
        EXPECT_TRUE(broken) << "the blows broke through";
        EXPECT_LT(Bar().Health(), wounded);
        EXPECT_EQ(most, wounded) << "a broken rebirth heals nothing";
    }
    EXPECT_EQ(Bar().NumShields(), 0) << "the turn's shields are gone at the next roll";
}

// Neither roll shows four of a kind, which would heal on its own.
INSTANTIATE_TEST_SUITE_P(
    FrontRowSkills, Rebirths,
    ::testing::Values(RebirthCase{"shields_last", "Shield Shield Shield Sword Sword Star", 60, true},
                      RebirthCase{"shields_break", "Lightning Sword Sword Sword Star Star", 10, false}),
    [](const auto& info) { return std::string(info.param.what); });

// The hex on the two-by-two yeti, at the witch's first evolution, which turns one more monster: a two-by-two toad
// takes the yeti's place and nothing drops; when the toad's hex wears off, the yeti comes back where it stood with the
// health, armour and countdown it had when it was hexed.
TEST_F(FrontRowSkills, AHexedYetiBecomesABigToadWithoutLootAndComesBackAsItWas) {
    ASSERT_NO_FATAL_FAILURE(Enter("Witch:3"));
    ASSERT_TRUE(Die("Witch")->Charged()) << "the witch's first evolution starts charged";
    std::vector<plat::Ref<IMonsterView>> yetis = Living("frost_yeti");
    ASSERT_EQ(yetis.size(), 1u);
    plat::Ref<IMonsterView> yeti = yetis.front();
    ASSERT_EQ(yeti->Width(), 2);
    ASSERT_EQ(yeti->Height(), 2);
    ASSERT_TRUE(yeti->HasSkillCounter());
    // Figures of its own, that a fresh yeti would not have.
    yeti->SetHealth(yeti->Health() - 3);
    yeti->SetArmor(yeti->Armor() - 1);
    yeti->SetSkillCountDown(yeti->SkillCountDown() + 1);
    const int health = yeti->Health();
    const int armor = yeti->Armor();
    const int countdown = yeti->SkillCountDown();
    const auto at = yeti->Location();
    const int loot = Recorder().Loot().Gold();
    const int diamonds = Recorder().Loot().Diamonds();

    ASSERT_TRUE(Cast("Witch", TileOf(yeti), [] {})) << "the hex did not take its charge";
    Shot("hex_big_toad");
    EXPECT_TRUE(yeti->Dead());
    std::vector<plat::Ref<IMonsterView>> toads = Living("hex_toad");
    EXPECT_EQ(toads.size(), 2u) << "the yeti and one goblin drawn at random";
    auto big = std::ranges::find_if(toads, [&](const auto& toad) { return toad->Location() == at; });
    ASSERT_NE(big, toads.end()) << "no toad where the yeti stood";
    EXPECT_EQ((*big)->Settings()->Identity(), "hex_toad_big");
    EXPECT_EQ((*big)->Width(), 2);
    EXPECT_EQ((*big)->Height(), 2);
    EXPECT_EQ(Recorder().Loot().Gold(), loot) << "the hexed yeti drops nothing";
    EXPECT_EQ(Recorder().Loot().Diamonds(), diamonds);

    // Shields only, so that no sword strikes the toad; the yeti is caught the frame it stands again.
    plat::Ref<IMonsterView> back;
    int backHealth = 0, backArmor = 0, backCountdown = 0;
    for (int turn = 0; turn < 6 && !back; ++turn)
        Turn("Shield Shield Shield Shield Shield Shield", [&] {
            if (back) return;
            for (const auto& monster : Living("frost_yeti")) {
                back = monster;
                backHealth = monster->Health();
                backArmor = monster->Armor();
                backCountdown = monster->SkillCountDown();
            }
        });
    Shot("hex_yeti_back");
    ASSERT_TRUE(back) << "the yeti never came back";
    EXPECT_TRUE(Living("hex_toad").empty());
    EXPECT_EQ(back->Location(), at);
    EXPECT_EQ(backHealth, health);
    EXPECT_EQ(backArmor, armor);
    EXPECT_EQ(backCountdown, countdown);
    EXPECT_EQ(Recorder().Loot().Gold(), loot) << "the toad drops nothing either";
}

// The dragon's burst at its first evolution, aimed at the goblin on the second tile of the front row: three bar steps
// there, and each step outward one fewer, up to one tile away. The goblin falls; the yetis beside it take two steps,
// the yeti two tiles away nothing, and the goblin behind takes two and falls into the gap before the die is back.
TEST_F(FrontRowSkills, ABurstTakesStepsThatShrinkOutwardAndTheBoardSettlesBeforeTheDieReturns) {
    ASSERT_NO_FATAL_FAILURE(Enter("RedDragon:3", "BurstRow"));
    ASSERT_TRUE(Die("RedDragon")->Charged()) << "the dragon's first evolution starts charged";
    auto rules = Level().GetInstance<IBattleRules>();
    std::vector<plat::Ref<IMonsterView>> yetis = Living("yeti");
    std::ranges::sort(yetis, [](const auto& a, const auto& b) { return a->Location().x < b->Location().x; });
    ASSERT_EQ(yetis.size(), 3u);
    plat::Ref<IMonsterView> aimed, behind;
    for (const auto& goblin : Living("goblin_raider"))
        (Grid().GetDistance(plat::Ref<ITileOccupantView>(goblin)) == 1 ? aimed : behind) = goblin;
    ASSERT_TRUE(aimed && behind);
    auto points = [](const plat::Ref<IMonsterView>& monster) { return monster->Health() + monster->Armor(); };
    std::vector<int> before;
    for (const auto& yeti : yetis) before.push_back(points(yeti));
    const int behindBefore = points(behind);
    ASSERT_LE(points(aimed), rules->BarStepsToDamage(3.0f)) << "the burst fells the goblin";
    ASSERT_GT(behindBefore, rules->BarStepsToDamage(2.0f)) << "the goblin behind outlives it";

    // Where the goblin behind stands, and whether it is at rest, the frame the die comes back from its skill.
    plat::Ref<IDiceView> dragon = Die("RedDragon");
    bool skilling = false;
    int distanceAtReturn = -1;
    OccupantState stateAtReturn{};
    ASSERT_TRUE(Cast("RedDragon", TileOf(aimed), [&] {
        if (dragon->State() == DiceState::Skilling) skilling = true;
        if (skilling && distanceAtReturn < 0 && dragon->State() != DiceState::Skilling) {
            distanceAtReturn = Grid().GetDistance(plat::Ref<ITileOccupantView>(behind));
            stateAtReturn = behind->State();
        }
    })) << "the burst did not take its charge";
    ASSERT_TRUE(skilling);
    EXPECT_TRUE(aimed->Dead());
    EXPECT_EQ(distanceAtReturn, 1) << "it fell into the gap before the die came back";
    EXPECT_EQ(stateAtReturn, OccupantState::Stopped);
    Shot("burst_row");
    EXPECT_EQ(before[0] - points(yetis[0]), rules->BarStepsToDamage(2.0f));
    EXPECT_EQ(before[1] - points(yetis[1]), rules->BarStepsToDamage(2.0f));
    EXPECT_EQ(before[2] - points(yetis[2]), 0) << "two tiles away";
    EXPECT_EQ(behindBefore - points(behind), rules->BarStepsToDamage(2.0f));
}

// A leaping toad in the front row with two goblins in line behind it: when its countdown runs out it springs back over
// both, they each come one row forward into the cells it left, and the turn comes back to the player.
TEST_F(FrontRowSkills, AFrontRowToadLeapsOverTheTwoBehindItWhichAdvanceAndTheTurnGoesOn) {
    ASSERT_NO_FATAL_FAILURE(Enter("Knight:1", "ToadLeap"));
    std::vector<plat::Ref<IMonsterView>> toads = Living("leaping_toad");
    ASSERT_EQ(toads.size(), 1u);
    plat::Ref<IMonsterView> toad = toads.front();
    auto distance = [this](const plat::Ref<IMonsterView>& monster) {
        return Grid().GetDistance(plat::Ref<ITileOccupantView>(monster));
    };
    ASSERT_EQ(distance(toad), 1);
    // The goblins in the toad's column, nearest first.
    std::vector<plat::Ref<IMonsterView>> behind;
    for (const auto& goblin : Living("goblin_raider"))
        if (goblin->Location().x == toad->Location().x) behind.push_back(goblin);
    std::ranges::sort(behind, [&](const auto& a, const auto& b) { return distance(a) < distance(b); });
    ASSERT_EQ(behind.size(), 2u);
    ASSERT_EQ(distance(behind[0]), 2);
    ASSERT_EQ(distance(behind[1]), 3);
    const auto column = toad->Location().x;

    // Shields only, so that no sword strikes the toad, until it leaves the front row.
    int turns = 0;
    while (distance(toad) == 1 && turns < 4) {
        ASSERT_NO_FATAL_FAILURE(Turn("Shield Shield Shield Shield Shield Shield"));
        ++turns;
    }
    Shot("toad_leapt");
    EXPECT_EQ(turns, 2) << "the leap's countdown";
    EXPECT_FALSE(toad->Dead());
    EXPECT_EQ(distance(toad), 3) << "two rows behind the front row";
    EXPECT_EQ(toad->Location().x, column);
    EXPECT_EQ(distance(behind[0]), 1) << "the goblins came forward";
    EXPECT_EQ(distance(behind[1]), 2);
    EXPECT_TRUE(RollAwaited());
    // And the game goes on: another turn plays through.
    ASSERT_NO_FATAL_FAILURE(Turn("Shield Shield Shield Shield Shield Shield"));
}

}  // namespace
}  // namespace Harrowdel
