// Turns whose faces the script decides, on small trial boards, so that the sums come out as the rules give them:
// sword hits through armour and hearts, a critical die's second hit, hits kept for what falls in, shields from the
// defence, blows scaled by the level's force, and the heal of a four-of-a-kind.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "framework/engine/level_loader.h"
#include "game/data/dice_record.h"
#include "game/data/level_parameters.h"
#include "game/data/meta_recorder.h"
#include "game/data/rewards.h"
#include "game/data/tile_occupant_settings.h"
#include "game/level/board/dice/dice_results.h"
#include "game/level/core/battle_rules.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/grid_view.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/hideable_resource.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/outline_view.h"
#include "game/level/core/recipe.h"
#include "game/level/core/recipe_display.h"
#include "game/level/dialogs/level_end_dialogs.h"
#include "game/level/dialogs/level_up_dialog.h"
#include "game/level/dialogs/occupant_info_dialog.h"
#include "game/level/views/hud/hideable_resource.h"
#include "game/level/views/hud/locks_view.h"
#include "game/level/views/hud/resource_counters.h"
#include "game/level/views/hud/xp_container.h"
#include "game/level/views/hud/your_turn.h"
#include "game/level/views/monster_counter.h"
#include "game/player/sync/player_loader.h"
#include "platform/render/atlas.h"
#include "platform/world/sprite_renderer.h"
#include "tests/scenarios/level_scenario.h"
#include "tools/drive/fixed_roll.h"
#include "tools/drive/level_play.h"
#include "tools/drive/level_runs.h"

namespace Harrowdel {
namespace {

using kestrel::geom::Coordinate;

class FixedRolls : public LevelScenario {
  protected:
    FixedRolls() : LevelScenario("fixed-rolls") {}

    // Into the trial board, up to the first roll of the player. The team shows every face; the three common dice
    // that fill the tray show swords, shields and stars.
    void Enter(const std::string& board) {
        ASSERT_EQ(Play("level Trials/" + board + " Knight Wizard Orc\nwait Hud/HealthBar\n"), 0) << out_.str();
        ASSERT_TRUE(Until([this] { return RollAwaited(); }, 1800)) << "the first roll is not awaited";
    }

    // Rolls these faces, with criticals as asked, and plays the turn until the next roll is awaited; `each` is
    // called every frame on the way.
    template <class Each>
    void Turn(const std::string& faces, const std::string& critical, Each each) {
        ASSERT_EQ(Play(fmt::format("critical {}\nfaces {}\nkey space\n", critical, faces)), 0) << out_.str();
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
    void Turn(const std::string& faces, const std::string& critical = "never") {
        Turn(faces, critical, [] {});
    }

    // Records the texts that float up in the level from now on.
    std::shared_ptr<std::vector<std::string>> FloatingTexts() {
        auto texts = std::make_shared<std::vector<std::string>>();
        Level().GetInstance<AnimatedTextSignal>()->AddListener(
            listener_.Get(), [texts](AnimatedTextPayloadPtr payload, plat::Ref<plat::IPromise<>>) {
                if (payload) texts->push_back(payload->NumberValue());
            });
        return texts;
    }

    IGridController& Grid() { return *Level().GetInstance<IGridController>(); }
    IHealthBar& Bar() { return *Level().GetInstance<IHealthBar>(); }
    IBattleRules& Rules() { return *Level().GetInstance<IBattleRules>(); }

    // The first monster of this kind on the grid, or none.
    plat::Ref<IMonsterView> Monster(const std::string& identity) {
        plat::Ref<IMonsterView> found;
        Grid().ForEach<IMonsterView>([&](const plat::Ref<IMonsterView>& monster) {
            if (!found && monster->Settings() && monster->Settings()->Identity() == identity) found = monster;
        });
        return found;
    }
    int Living(const std::string& identity) {
        int count = 0;
        Grid().ForEach<IMonsterView>([&](const plat::Ref<IMonsterView>& monster) {
            count += !monster->Dead() && monster->Settings() && monster->Settings()->Identity() == identity;
        });
        return count;
    }

    plat::Ref<plat::Object> listener_ = plat::New<plat::Object>();
};

// A map level opens as a player first sees it: the board has come down, three rows of it and nobody stunned, all six
// dice have landed on a face, the "your turn" banner grows over the board (and again at the next roll), the count
// shows every monster, and the most threatening monster in the front row is outlined in the target's yellow.
TEST_F(FixedRolls, ALevelOpensOnThreeRowsUnstunnedSixRolledDiceTheBannerAndAMarkedTarget) {
    ASSERT_EQ(Play("level Level25 Knight Wizard Orc\n"), 0) << out_.str();
    // Each die's turns into the rolling state, counted frame by frame.
    std::map<const IDiceView*, int> rolls;
    std::map<const IDiceView*, bool> rolling;
    auto countRolls = [&] {
        for (const auto& die : Level().GetInstance<IGameRecorder>()->Dice()) {
            if (!die) continue;
            const bool now = die->State() == DiceState::Rolling;
            if (now && !rolling[die.Get()]) ++rolls[die.Get()];
            rolling[die.Get()] = now;
        }
    };
    bool bannerShown = false;
    ASSERT_TRUE(Until(
        [&] {
            countRolls();
            auto banner = plat::Cast<YourTurn>(Level().TryGetInstance<IYourTurn>());
            bannerShown =
                bannerShown || (banner && banner->image && banner->image->Enabled() && banner->animatedObject &&
                                banner->animatedObject->Transform().LocalScale().x > 0.5f);
            return RollAwaited();
        },
        1800))
        << "the first roll is not awaited";
    for (int frame = 0; frame < 30; ++frame) {
        Play("frames 1\n");
        countRolls();
        auto shown = plat::Cast<YourTurn>(Level().TryGetInstance<IYourTurn>());
        bannerShown = bannerShown || (shown && shown->image && shown->image->Enabled() && shown->animatedObject &&
                                      shown->animatedObject->Transform().LocalScale().x > 0.5f);
    }
    EXPECT_TRUE(bannerShown) << "the banner did not show at the roll";
    auto banner = plat::Cast<YourTurn>(Level().TryGetInstance<IYourTurn>());
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->Text(), "Your move!");

    std::set<int> rows;
    Grid().ForEach<ITileOccupantView>([&](const plat::Ref<ITileOccupantView>& occupant) {
        if (!occupant->Dead()) rows.insert(occupant->Lowest().y);
    });
    int monsters = 0;
    Grid().ForEach<IMonsterView>([&](const plat::Ref<IMonsterView>& monster) {
        if (monster->Dead()) return;
        ++monsters;
        EXPECT_FALSE(monster->Stunned()) << monster->Settings()->Identity() << " landed stunned";
    });
    EXPECT_GT(monsters, 3);
    auto count = Scenes().FindFirst<MonsterCounter>();
    ASSERT_TRUE(count && count->counter);
    EXPECT_EQ(count->counter->Content(), std::to_string(monsters));
    const int front = Grid().Height() - 1;
    EXPECT_EQ(std::vector<int>(rows.begin(), rows.end()), (std::vector<int>{front - 2, front - 1, front}))
        << fmt::format("rows {} of {}, {} visible", rows, Grid().Height(), Grid().VisibleHeight());

    const auto& dice = Level().GetInstance<IGameRecorder>()->Dice();
    EXPECT_EQ(dice.size(), 6u);
    for (const auto& die : dice) {
        ASSERT_TRUE(die && die->Result());
        EXPECT_EQ(rolls[die.Get()], 1) << die->GameObject().Name() << " rolled other than once";
    }

    plat::Ref<IMonsterView> target = Level().GetInstance<IGameRecorder>()->Target();
    ASSERT_TRUE(target) << "no target at the level's start";
    EXPECT_GE(Rules().GetThreatLevel(target), 1);
    EXPECT_EQ(target->Lowest().y, Grid().Height() - 1) << "the target is not in the front row";
    std::vector<plat::Ref<IOutlineView>> outlines;
    Grid().Grid()->GetCurrentOutlines(outlines);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines.front()->Color(), glm::vec4(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f));
    Shot("level-opening");

    // The banner comes again at the next roll.
    auto shownNow = [&] {
        auto shown = plat::Cast<YourTurn>(Level().TryGetInstance<IYourTurn>());
        return shown && shown->image && shown->image->Enabled() && shown->animatedObject &&
               shown->animatedObject->Transform().LocalScale().x > 0.5f;
    };
    ASSERT_EQ(Play("frames 60\n"), 0);
    ASSERT_FALSE(shownNow()) << "the first banner stayed";
    ASSERT_EQ(Play("key space\n"), 0);
    bool left = false;
    ASSERT_TRUE(Until(
        [&] {
            left = left || !InRollPhase();
            return left && RollAwaited();
        },
        3600))
        << "the first turn did not come back to the player";
    EXPECT_TRUE(Until(shownNow, 60)) << "no banner at the second roll";
}

// With three locks, three taps lock three dice and spend them without a floating number; a fourth tap finds none
// left, leaves its die free and shakes the counter; a swipe then rolls the three free dice only.
TEST_F(FixedRolls, ThreeLocksLockThreeDiceTheFourthTapIsRefusedAndTheSwipeRollsTheRest) {
    ASSERT_NO_FATAL_FAILURE(Enter("SwordsAndShields"));
    IGameRecorder& recorder = *Level().GetInstance<IGameRecorder>();
    ASSERT_EQ(recorder.Locks(), 3);
    auto texts = FloatingTexts();
    auto locksView = plat::Cast<LocksView>(Level().GetInstance<ILocksView>());
    ASSERT_TRUE(locksView);
    const std::vector<plat::Ref<IDiceView>> dice(recorder.Dice().begin(), recorder.Dice().end());
    ASSERT_EQ(dice.size(), 6u);
    auto tap = [&](const plat::Ref<IDiceView>& die) {
        ASSERT_EQ(Play("tap DiceTray/" + die->GameObject().Name() + "\nframes 30\n"), 0) << out_.str();
    };
    auto named = [&](const std::string& name) {
        auto found = std::ranges::find_if(dice, [&](const auto& die) { return die->GameObject().Name() == name; });
        return found == dice.end() ? plat::Ref<IDiceView>() : *found;
    };
    for (const char* name : {"Knight", "Wizard", "Orc"}) {
        ASSERT_TRUE(named(name)) << name;
        ASSERT_NO_FATAL_FAILURE(tap(named(name)));
        EXPECT_TRUE(named(name)->Is(DiceState::Locked)) << name;
    }
    EXPECT_EQ(recorder.Locks(), 0);
    EXPECT_EQ(locksView->amount->Content(), "0");
    EXPECT_TRUE(texts->empty()) << fmt::format("locking floated {}", *texts);

    plat::Ref<IDiceView> fourth;
    for (const auto& die : dice)
        if (!die->Is(DiceState::Locked)) fourth = die;
    ASSERT_TRUE(fourth);
    const glm::vec3 rest = locksView->GameObject().Transform().LocalPosition();
    ASSERT_EQ(Play("tap DiceTray/" + fourth->GameObject().Name() + "\n"), 0) << out_.str();
    float shaken = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        Frames(1);
        shaken = std::max(shaken, glm::distance(locksView->GameObject().Transform().LocalPosition(), rest));
    }
    EXPECT_GT(shaken, 2.0f) << "the counter did not shake";
    EXPECT_EQ(std::ranges::count_if(dice, [](const auto& die) { return die->Is(DiceState::Locked); }), 3);
    EXPECT_EQ(recorder.Locks(), 0);

    std::map<const IDiceView*, bool> rolled, locked;
    for (const auto& die : dice) locked[die.Get()] = die->Is(DiceState::Locked);
    ASSERT_EQ(Play("swipe DiceTray/" + fourth->GameObject().Name() + " right\n"), 0) << out_.str();
    ASSERT_TRUE(Until(
        [&] {
            for (const auto& die : dice) rolled[die.Get()] = rolled[die.Get()] || die->Is(DiceState::Rolling);
            return !InRollPhase();
        },
        600))
        << "the swipe did not roll";
    for (const auto& die : dice) EXPECT_EQ(rolled[die.Get()], !locked[die.Get()]) << die->GameObject().Name();
}

// A tap on another monster of the front row makes it the player's target, outlined yellow in place of the first;
// a finger held on it opens its info only once 0.35 s have passed.
TEST_F(FixedRolls, ATapMarksAFrontRowMonsterAndAHoldOfAThirdOfASecondOpensItsInfo) {
    ASSERT_EQ(Play("level Level25 Knight Wizard Orc\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return RollAwaited(); }, 1800)) << "the first roll is not awaited";
    IGameRecorder& recorder = *Level().GetInstance<IGameRecorder>();
    const plat::Ref<IMonsterView> first = recorder.Target();
    ASSERT_TRUE(first);
    plat::Ref<IMonsterView> other;
    Grid().ForEach<IMonsterView>([&](const plat::Ref<IMonsterView>& monster) {
        if (!monster->Dead() && monster->Lowest().y == Grid().Height() - 1 && !(monster == first)) other = monster;
    });
    ASSERT_TRUE(other);
    const kestrel::geom::Coordinate at = other->Location();
    const std::string cell = fmt::format("\"[{}, {}]\"", at.x, at.y);
    ASSERT_EQ(Play("tap " + cell + "\nframes 30\n"), 0) << out_.str();
    EXPECT_TRUE(recorder.Target() == other) << "the tap did not move the target";
    EXPECT_TRUE(recorder.PlayerTargeted());
    std::vector<plat::Ref<IOutlineView>> outlines;
    Grid().Grid()->GetCurrentOutlines(outlines);
    ASSERT_EQ(outlines.size(), 1u) << "the first target kept its outline";
    EXPECT_EQ(outlines.front()->Color(), glm::vec4(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f));
    EXPECT_FALSE(Open<OccupantInfoDialog>());

    ASSERT_EQ(Play("hold " + cell + " 0.25\nframes 30\n"), 0) << out_.str();
    EXPECT_FALSE(Open<OccupantInfoDialog>()) << "a quarter of a second opened the info";
    ASSERT_EQ(Play("hold " + cell + " 0.45\n"), 0) << out_.str();
    EXPECT_TRUE(Until([this] { return Open<OccupantInfoDialog>(); }, 120)) << "the hold opened no info";
}

TEST_F(FixedRolls, FacesThatNoDieCanShowAreRefusedAndTheRollStaysTheGames) {
    EXPECT_EQ(Drive::FixNextRoll({"Sword"}), "no level is running");
    ASSERT_NO_FATAL_FAILURE(Enter("SwordsAndShields"));
    EXPECT_EQ(Drive::FixNextRoll({"Hammer"}), "\"Hammer\" is not a face");
    EXPECT_EQ(Drive::FixNextRoll({"Sword", "Sword", "Sword", "Sword", "Sword", "Sword", "Sword"}),
              "7 faces for 6 dice");
    // The fourth die is a common one, which shows no lightning; faces are named in any case.
    EXPECT_EQ(Drive::FixNextRoll({"lightning", "LIGHTNING", "Lightning"}), "");
    EXPECT_NE(Drive::FixNextRoll({"Sword", "Sword", "Sword", "Lightning"}), "");
    // The refusal takes back what the earlier call decided: the next roll is the game's own.
    for (const auto& die : Level().GetInstance<IGameRecorder>()->Dice())
        EXPECT_FALSE(plat::Cast<DecidedDiceResult>(die->Result())) << die->GameObject().Name();
}

// The sums board: one armoured sentry (three hearts under two shields, a blow of three) alone in the front row, a
// goblin raider (three hearts) behind it, blows at 1.25 times their strength.
struct SwordCase {
    const char* what;
    const char* faces;
    const char* critical;
    int sentriesLeft;
    int goblinHits;  // hits the goblin took, once it stands in front
};

void PrintTo(const SwordCase& c, std::ostream* out) {
    *out << c.what;
}

class SwordHits : public FixedRolls, public ::testing::WithParamInterface<SwordCase> {};

TEST_P(SwordHits, StrikeThroughArmourThenHeartsAndKeepWhatIsLeftForTheNextInLine) {
    const SwordCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Enter("SwordsAndShields"));
    plat::Ref<IMonsterView> sentry = Monster("armoured_sentry");
    plat::Ref<IMonsterView> goblin = Monster("goblin_raider");
    ASSERT_TRUE(sentry && goblin);
    // Hearts and shields hold one sword's damage each.
    const int heart = Rules().Damage(sentry, 1.0f);
    ASSERT_GT(heart, 0);
    ASSERT_EQ(sentry->SingleHeartDamage(), heart);
    ASSERT_EQ(sentry->Armor(), 2 * heart);
    ASSERT_EQ(sentry->Health(), 3 * heart);
    const int goblinFull = goblin->Health();
    Turn(c.faces, c.critical);
    Shot(fmt::format("sword_hits_{}", c.what));
    EXPECT_EQ(Living("armoured_sentry"), c.sentriesLeft) << c.what;
    EXPECT_EQ(goblinFull - goblin->Health(), c.goblinHits * heart) << c.what;
    if (c.sentriesLeft == 1) {
        EXPECT_EQ(sentry->Armor(), 0) << "the shields go first";
        EXPECT_EQ(sentry->Health(), heart) << "then the hearts, one a hit";
    } else {
        EXPECT_EQ(Grid().GetDistance(plat::Ref<ITileOccupantView>(goblin)), 1) << "the goblin fell in front";
    }
}

INSTANTIATE_TEST_SUITE_P(FixedRolls, SwordHits,
                         ::testing::Values(SwordCase{"four", "Sword Sword Sword Sword Shield Shield", "never", 1, 0},
                                           SwordCase{"five", "Sword Sword Sword Sword Sword Shield", "never", 0, 0},
                                           SwordCase{"six", "Sword Sword Sword Sword Sword Sword", "never", 0, 1},
                                           SwordCase{"four_and_a_critical", "Sword Sword Sword Sword Shield Shield",
                                                     "next", 0, 0}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(FixedRolls, ShieldsComeFromTheDefenceTakeTheScaledBlowAndTheRestGoAtTurnEnd) {
    ASSERT_NO_FATAL_FAILURE(Enter("SwordsAndShields"));
    plat::Ref<IMonsterView> sentry = Monster("armoured_sentry");
    ASSERT_TRUE(sentry);
    // Strength 3 at 1.25 rounds up.
    ASSERT_EQ(Rules().MonsterAttackStrength(sentry, false), 4);
    const int defence = Rules().Defence();
    ASSERT_GT(defence, 0);

    // No shield: the blow reaches the hearts whole.
    const int full = Bar().Health();
    Turn("Lightning Lightning Lightning Star Star Sword");
    EXPECT_EQ(Bar().Health(), full - 4);
    EXPECT_EQ(Bar().NumShields(), 0);

    // Three shields: three times the defence, the blow takes its four, and what is left goes when the turn ends.
    int most = 0;
    int afterBlow = -1;
    const int before = Bar().Health();
    Turn("Lightning Lightning Lightning Shield Shield Shield", "never", [&] {
        const int shields = Bar().NumShields();
        most = std::max(most, shields);
        if (most > 0 && shields < most && afterBlow < 0) afterBlow = shields;
    });
    EXPECT_EQ(most, 3 * defence);
    EXPECT_EQ(afterBlow, 3 * defence - 4);
    EXPECT_EQ(Bar().Health(), before) << "the shields took the whole blow";
    EXPECT_EQ(Bar().NumShields(), 0) << "the shields left over are gone at the next roll";
}

TEST_F(FixedRolls, FourStarsHealAQuarterOfFullHealthRoundedUpAndSaySo) {
    // Two sentries that strike for thirty each.
    ASSERT_NO_FATAL_FAILURE(Enter("ArmourHits"));
    const int max = Bar().Max();
    Turn("Lightning Lightning Lightning Star Star Sword");
    const int wounded = Bar().Health();
    ASSERT_LE(wounded, max - 30) << "the sentries struck";
    auto texts = FloatingTexts();
    int most = wounded;
    Turn("Star Star Star Star Shield Shield", "never", [&] { most = std::max(most, Bar().Health()); });
    EXPECT_NE(std::ranges::find(*texts, "Four of a kind!"), texts->end()) << "the combo says what it is";
    EXPECT_EQ(most, std::min(max, wounded + int(std::ceil(0.25f * float(max)))));
}

TEST_F(FixedRolls, AHitThroughTheShieldsShowsItsWholeNumberAndTheTrailingBarCatchesUpInTheHealthPhase) {
    // Two sentries that strike for thirty each against one shield die.
    ASSERT_NO_FATAL_FAILURE(Enter("ArmourHits"));
    const int shields = Rules().Defence();
    ASSERT_GT(shields, 30);
    ASSERT_LT(shields, 60);
    auto texts = FloatingTexts();
    const int before = Bar().Health();
    int pending = 0;
    Turn("Lightning Lightning Lightning Shield Star Sword", "never",
         [&] { pending = std::max(pending, Bar().PendingDamage()); });
    // The first blow stays in the shields and shows there; the second breaks through and shows whole.
    EXPECT_EQ(std::ranges::count(*texts, "30"), 2);
    EXPECT_EQ(Bar().Health(), before - (60 - shields));
    EXPECT_EQ(pending, 60 - shields) << "the trailing bar held the old health";
    EXPECT_EQ(Bar().PendingDamage(), 0) << "the health phase let it catch up";
}

// The faces of a roll that fills every ingredient of `full` and matches another monster's recipe in part, with one
// more face of its own where the rest gives it none; that monster goes into `partial`. The dice left show shields or
// stars, so that no four of a kind heals.
std::string FillOneMatchAnother(IGridController& grid, const plat::Ref<IMonsterView>& full,
                                plat::Ref<IMonsterView>& partial) {
    auto ingredientsOf = [](const plat::Ref<IMonsterView>& monster) {
        std::vector<plat::Ref<IIngredient>> ingredients;
        if (auto holder = plat::Cast<IHasRecipe>(monster)) holder->GetIngredients(ingredients);
        return ingredients;
    };
    // The three dice of the team show every face, the three common dice no lightning.
    std::vector<FaceType> faces(6, FaceType::Empty);
    std::vector<bool> taken(6, false);
    auto place = [&](FaceType type) {
        for (std::size_t i = 0; i < faces.size(); ++i)
            if (!taken[i] && (type != FaceType::Lightning || i < 3)) {
                faces[i] = type;
                taken[i] = true;
                return true;
            }
        return false;
    };
    for (const auto& ingredient : ingredientsOf(full))
        if (!place(ingredient->Type())) return {};
    // How many of these ingredients the faces fill, one face an ingredient.
    auto filled = [&](const std::vector<plat::Ref<IIngredient>>& ingredients) {
        std::vector<FaceType> left = faces;
        std::size_t count = 0;
        for (const auto& ingredient : ingredients)
            if (auto face = std::ranges::find(left, ingredient->Type()); face != left.end()) {
                left.erase(face);
                ++count;
            }
        return count;
    };
    auto partly = [&](const std::vector<plat::Ref<IIngredient>>& ingredients) {
        const std::size_t count = filled(ingredients);
        return count > 0 && count < ingredients.size();
    };
    partial = {};
    grid.ForEach<IMonsterView>([&](const plat::Ref<IMonsterView>& monster) {
        if (partial || monster == full) return;
        const auto ingredients = ingredientsOf(monster);
        if (ingredients.size() < 2) return;
        if (partly(ingredients)) partial = monster;
        if (partial || filled(ingredients) > 0) return;
        for (const auto& ingredient : ingredients)
            if (ingredient->Type() != FaceType::Sword && place(ingredient->Type())) {
                if (partly(ingredients)) partial = monster;
                return;
            }
    });
    for (std::size_t i = 0; i < faces.size(); ++i) {
        if (taken[i]) continue;
        faces[i] = std::ranges::count(faces, FaceType::Star) < 3 ? FaceType::Star : FaceType::Shield;
    }
    static const char* kNames[] = {"Sword", "Shield", "Star", "Lightning"};
    std::string script;
    for (FaceType face : faces) script += std::string(kNames[static_cast<int>(face)]) + " ";
    return script;
}

// The recipe trials: a roll fills one monster's recipe and one ingredient of another's; the wave fires the full
// recipe and takes the partial match back. On the first board the iron knight's recipe breaks its armour; on the
// second, where no other recipe could go off, the frost whelp's critical hit strikes for one and a half bar steps,
// which the level's attack turns into points (six at an attack of four).
struct RecipeCase {
    const char* board;
    const char* monster;
    enum { BreaksArmour, StrikesOneAndAHalfSteps } does;
};

void PrintTo(const RecipeCase& c, std::ostream* out) {
    *out << c.board << ":" << c.monster;
}

class RecipeWaves : public FixedRolls, public ::testing::WithParamInterface<RecipeCase> {};

TEST_P(RecipeWaves, TheWaveFiresTheFullRecipeAndUnmatchesThePartialOne) {
    const RecipeCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Enter(c.board));
    plat::Ref<IMonsterView> monster = Monster(c.monster);
    ASSERT_TRUE(monster);
    plat::Ref<IMonsterView> partial;
    const std::string script = FillOneMatchAnother(Grid(), monster, partial);
    ASSERT_FALSE(script.empty()) << "too many ingredients";
    ASSERT_TRUE(partial) << "no monster to match in part";
    ASSERT_EQ(script.find("Sword"), std::string::npos) << "a sword would strike too: " << script;
    const int points = monster->Health() + monster->Armor();
    if (c.does == RecipeCase::BreaksArmour) ASSERT_GT(monster->Armor(), 0);

    bool full = false;
    bool partlyMatched = false;
    int least = points;
    Turn(script, "never", [&] {
        if (auto holder = plat::Cast<IHasRecipe>(monster); holder && !full && holder->RecipeFull()) {
            full = true;
            Shot(fmt::format("recipe_full_{}", c.monster));
        }
        if (auto holder = plat::Cast<IHasRecipe>(partial)) partlyMatched = partlyMatched || holder->PartlyMatched();
        // Before the monsters' turn, in which nothing else strikes the monster.
        least = std::min(least, monster->Health() + monster->Armor());
    });
    Shot(fmt::format("recipe_wave_{}", c.monster));
    EXPECT_TRUE(full) << "the recipe was filled by " << script;
    if (c.does == RecipeCase::BreaksArmour) {
        EXPECT_EQ(monster->Armor(), 0) << "its full recipe broke the armour";
    } else {
        const int attack = Rules().Attack();
        EXPECT_EQ(Rules().BarStepsToDamage(1.5f), int(std::nearbyint(1.5f * float(attack))));
        EXPECT_EQ(points - least, Rules().BarStepsToDamage(1.5f)) << "at an attack of " << attack;
    }
    EXPECT_TRUE(partlyMatched) << "the other monster was matched in part by " << script;
    for (const auto& ingredient : [&] {
             std::vector<plat::Ref<IIngredient>> ingredients;
             if (auto holder = plat::Cast<IHasRecipe>(partial)) holder->GetIngredients(ingredients);
             return ingredients;
         }())
        EXPECT_FALSE(ingredient->Matched()) << "the partial match is taken back";
}

INSTANTIATE_TEST_SUITE_P(FixedRolls, RecipeWaves,
                         ::testing::Values(RecipeCase{"RecipesA", "iron_knight", RecipeCase::BreaksArmour},
                                           RecipeCase{"CriticalRecipe", "frost_whelp",
                                                      RecipeCase::StrikesOneAndAHalfSteps}),
                         [](const auto& info) { return std::string(info.param.board); });

// The game held up for half a minute again and again while a full recipe plays out (a device that froze it, or put
// it away while a dialog kept the pause menu off): the time it did not run is no time the recipe took, and the wave
// is not called stuck when the game goes on.
TEST_F(FixedRolls, AFullRecipeIsNotCalledStuckForTheTimeTheGameWasAway) {
    ASSERT_NO_FATAL_FAILURE(Enter("RecipesA"));
    plat::Ref<IMonsterView> monster = Monster("iron_knight");
    ASSERT_TRUE(monster);
    plat::Ref<IMonsterView> partial;
    const std::string script = FillOneMatchAnother(Grid(), monster, partial);
    ASSERT_FALSE(script.empty()) << "too many ingredients";
    const int errors = plat::LoggedErrorCount();
    // From the frame the recipe phase takes the full recipe on, a stall in each of the next frames.
    int away = 0;
    Turn(script, "never", [&] {
        plat::Ref<IRecipeExecutor> executor = monster->ActiveRecipe();
        if (!executor || !executor->Completed() || away >= 6) return;
        ++away;
        host_->AdvanceClock(30.0);
    });
    EXPECT_EQ(away, 6) << "the recipe was not full for long enough";
    EXPECT_EQ(plat::LoggedErrorCount(), errors) << out_.str();
}

// A returning player at level 3 with 120 of the 150 experience the next level asks wins a level that cost five
// energy, ten experience each: the bar runs through the level-up and ends at 20 of the 200 that level 5 asks, and
// the level-up dialog follows.
TEST_F(FixedRolls, AWinsExperienceRunsThroughALevelUpAndItsDialogFollows) {
    ASSERT_EQ(Play("allow \"[PlayerLoader] Player state not found from server\"\nwait Login/Play\ntap Login/Play\n"), 0)
        << out_.str();
    ASSERT_TRUE(Until([this] {
        return (Scenes().IsLoaded("FirstTimeFlow") || Scenes().IsLoaded("Meta")) &&
               Root().GetInstance<SyncablePlayerPromise>()->IsResolved();
    }));
    ASSERT_NO_FATAL_FAILURE(CountThroughTutorials());
    Record().playerLevel = 3;
    Record().experience = 120;
    ASSERT_NO_FATAL_FAILURE(Save());
    ASSERT_NO_FATAL_FAILURE(Restart());

    std::vector<Drive::PlayableLevel> found = Drive::FindLevel(Root(), "Trials/SwordsAndShields");
    ASSERT_EQ(found.size(), 1u);
    auto parameters = plat::New<LevelParameters>(plat::Ref<ILevelChallenge>(plat::New<DefaultChallenge>(false)), 1.0f,
                                                 true, std::nullopt, std::nullopt);
    parameters->SetDice({Dice("Knight", 1, 1, 0), Dice("Wizard", 1, 1, 1), Dice("Orc", 1, 1, 2)});
    auto meta = Root().GetInstance<IMetaRecorder>();
    meta->SelectLevel(LevelType::Sagamap, found.front().level, parameters, 5, found.front().episode);
    meta->SetIsEnteringLevel(true);
    Root().GetInstance<kestrel::engine::IEngineLevelLoader>()->Load("LoadingScreen", false);
    ASSERT_TRUE(Until([this] { return RollAwaited(); }, 3600)) << "the level's first roll is not awaited";

    // Six swords: the sentry falls and the goblin that falls in takes the sixth; six more finish it.
    Turn("Sword Sword Sword Sword Sword Sword");
    ASSERT_EQ(Play("faces Sword Sword Sword Sword Sword Sword\nkey space\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Open<LevelWinDialog>(); }, 3600)) << "the level was not won";
    std::vector<std::string> shown;
    bool levelUp = false;
    for (int step = 0; step < 60 && !levelUp; ++step) {
        for (int frame = 0; frame < 30 && !levelUp; ++frame) {
            Frames(1);
            if (auto bar = Scenes().FindFirst<XpContainer>(); bar && bar->experienceText)
                if (shown.empty() || shown.back() != bar->experienceText->Content())
                    shown.push_back(bar->experienceText->Content());
            levelUp = static_cast<bool>(Open<LevelUpDialog>());
        }
        if (!levelUp) Drive::TapStageWin(*host_, *driver_);
    }
    Shot("win_level_up");
    EXPECT_TRUE(levelUp) << "no level-up dialog";
    EXPECT_NE(std::ranges::find(shown, "20/200 XP"), shown.end()) << fmt::format("{}", fmt::join(shown, ", "));
    EXPECT_EQ(Record().playerLevel, 4);
    EXPECT_EQ(Record().experience, 20);
}

// A player with 100 gold fells a purse goblin, which drops exactly 100: the level's counter shows the new amount
// less the particles still flying, 161 at the first of the 40 landings and 200 at the last.
TEST_F(FixedRolls, AHundredGoldOntoAHundredCountsUpAsItsFortyParticlesLand) {
    ASSERT_EQ(ResourceParticleCount(100), 40);
    ASSERT_EQ(Play("allow \"[PlayerLoader] Player state not found from server\"\nwait Login/Play\ntap Login/Play\n"), 0)
        << out_.str();
    ASSERT_TRUE(Until([this] {
        return (Scenes().IsLoaded("FirstTimeFlow") || Scenes().IsLoaded("Meta")) &&
               Root().GetInstance<SyncablePlayerPromise>()->IsResolved();
    }));
    Record().resources.SetGold(100);
    ASSERT_NO_FATAL_FAILURE(Save());
    ASSERT_NO_FATAL_FAILURE(Enter("GoldPurse"));
    // The level's own counter, to which the drops fly.
    auto hud = plat::Cast<HideableSingleResource>(HideableResources::Find(ResourceType::Gold));
    ASSERT_TRUE(hud && hud->counter && hud->counter->label);
    plat::Ref<SingleResource> gold = hud->counter;
    ASSERT_EQ(gold->label->Content(), "100");
    std::vector<std::string> shown{gold->label->Content()};
    // Three swords fell the purse goblin; the raider behind it keeps the level going.
    Turn("Sword Sword Sword Shield Shield Shield", "never", [&] {
        if (shown.back() != gold->label->Content()) shown.push_back(gold->label->Content());
    });
    // The particles fly on after the turn has come back, and a quick turn may come back before the drop has reached
    // the inventory.
    for (int frame = 0;
         frame < 600 && (gold->Amount() == 100 || gold->label->Content() != std::to_string(gold->Amount())); ++frame) {
        Frames(1);
        if (shown.back() != gold->label->Content()) shown.push_back(gold->label->Content());
        if (frame == 20) Shot("gold_purse");
    }
    ASSERT_GE(shown.size(), 3u) << fmt::format("{}", fmt::join(shown, ", "));
    EXPECT_EQ(shown[1], "161") << fmt::format("{}", fmt::join(shown, ", "));
    EXPECT_EQ(shown.back(), "200");
    EXPECT_EQ(gold->Amount(), 200);
}

// A coin goblin drops three gold; the reward settings multiply drops by 1.5, the level's parameters give the episode
// a gold factor of 2, the level one of 1, and the kind of level 1.2: 10.8, credited as 11. The eleven fly to the
// level's counter; they are the level's until it is left, and in the player's gold once the pause menu leaves for
// the map.
TEST_F(FixedRolls, AThreeGoldDropComesToElevenAndReachesTheInventoryWhenThePauseMenuLeaves) {
    ASSERT_EQ(Play("allow \"[PlayerLoader] Player state not found from server\"\nwait Login/Play\ntap Login/Play\n"), 0)
        << out_.str();
    ASSERT_TRUE(Until([this] {
        return (Scenes().IsLoaded("FirstTimeFlow") || Scenes().IsLoaded("Meta")) &&
               Root().GetInstance<SyncablePlayerPromise>()->IsResolved();
    }));
    ASSERT_NO_FATAL_FAILURE(CountThroughTutorials());
    ASSERT_NO_FATAL_FAILURE(Save());
    ASSERT_NO_FATAL_FAILURE(Restart());
    plat::Ref<IRewardSettings> settings;
    Root().GetInstance<plat::Promise<plat::Ref<IRewardSettings>>>()->Then(
        listener_.Get(), [&settings](const plat::Ref<IRewardSettings>& value) { settings = value; });
    auto rewards = plat::Cast<RewardSettings>(settings);
    ASSERT_TRUE(rewards);
    rewards->lootMultiplier = 1.5f;

    std::vector<Drive::PlayableLevel> found = Drive::FindLevel(Root(), "Trials/GoldDrop");
    ASSERT_EQ(found.size(), 1u);
    auto parameters = plat::New<LevelParameters>(plat::Ref<ILevelChallenge>(plat::New<DefaultChallenge>(false)), 1.2f,
                                                 false, RewardModifiers{2.0f, 1.0f}, RewardModifiers{1.0f, 1.0f});
    parameters->SetDice({Dice("Knight", 1, 1, 0), Dice("Wizard", 1, 1, 1), Dice("Orc", 1, 1, 2)});
    auto meta = Root().GetInstance<IMetaRecorder>();
    meta->SelectLevel(LevelType::Sagamap, found.front().level, parameters, 0, found.front().episode);
    meta->SetIsEnteringLevel(true);
    Root().GetInstance<kestrel::engine::IEngineLevelLoader>()->Load("LoadingScreen", false);
    ASSERT_TRUE(Until([this] { return RollAwaited(); }, 3600)) << "the level's first roll is not awaited";

    const int owned = Record().resources.Gold();
    auto hud = plat::Cast<HideableSingleResource>(HideableResources::Find(ResourceType::Gold));
    ASSERT_TRUE(hud && hud->counter && hud->counter->label);
    plat::Ref<SingleResource> counter = hud->counter;
    const int shown = counter->Amount();
    auto texts = FloatingTexts();
    // Three swords fell the coin goblin; the raider behind it keeps the level going.
    Turn("Sword Sword Sword Shield Shield Shield");
    for (int frame = 0; frame < 600 && counter->label->Content() != std::to_string(shown + 11); ++frame) {
        Frames(1);
        if (frame == 20) Shot("gold_drop_eleven");
    }
    EXPECT_NE(std::ranges::find(*texts, "11"), texts->end()) << fmt::format("{}", fmt::join(*texts, ", "));
    EXPECT_EQ(counter->Amount(), shown + 11);
    EXPECT_EQ(counter->label->Content(), std::to_string(shown + 11)) << "the counter took the eleven in";
    EXPECT_EQ(Level().GetInstance<IGameRecorder>()->Loot().Gold(), 11) << "the level's loot";
    EXPECT_EQ(Record().resources.Gold(), owned) << "not the player's until the level is left";

    ASSERT_EQ(Play("key escape\nwait BackToMap\nframes 30\ntap BackToMap\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Scenes().IsLoaded("Meta") && Map(); }, 3600)) << out_.str();
    EXPECT_EQ(Record().resources.Gold(), owned + 11) << "leaving by the pause menu brought the loot home";
}

// The first monsters a player meets are moss slimes, which are armoured: their row shows a shield, not hearts, until
// the armour is gone. A slime is squat, so it sits down in its frame rather than floating above an empty plate, and
// that row stands on its crown, above its face, where it can be seen: there it lies on the slime's own colours, so the
// shield is drawn larger than a heart.
TEST_F(FixedRolls, TheFirstSlimesSitInTheirFramesWithTheirShieldOnTheirCrown) {
    ASSERT_EQ(Play("level Level03 Knight\n"), 0) << out_.str();
    ASSERT_TRUE(Until([&] { return RollAwaited(); }, 1800)) << "the first roll is not awaited";
    int slimes = 0;
    Grid().ForEach<IMonsterView>([&](const plat::Ref<IMonsterView>& monster) {
        plat::GameObject& object = monster->GameObject();
        if (object.Name() != "MossSlime" || monster->BodyRenderers().empty()) return;
        ++slimes;
        plat::SpriteRenderer& body = *monster->BodyRenderers().front();
        const plat::render::Sprite* art = body.Sprite();
        plat::Transform* shield = object.Transform().Find("OccupantFrame/Bars/Shield");
        plat::Transform* health = object.Transform().Find("OccupantFrame/Bars/Health");
        ASSERT_TRUE(art && shield && health && shield->ChildCount() > 0);
        // The body's feet are at its sprite's pivot; its top is the rest of its height above them.
        const float scale = body.GameObject().Transform().LossyScale().y;
        const float feet = body.GameObject().Transform().Position().y;
        const float height = art->WorldSize().y * scale;
        const float top = feet + (1.0f - art->pivot.y) * height;
        const float plate = object.Transform().Position().y;  // the middle of the frame, on its ground shadow
        EXPECT_LE(feet, plate) << "the slime floats above its frame";
        auto icon = shield->Child(0).GameObject().GetComponent<plat::SpriteRenderer>();
        ASSERT_TRUE(icon);
        EXPECT_TRUE(icon->Shown()) << "the armour's shield is not shown";
        const float shieldWidth = icon->Sprite()->WorldSize().x * icon->GameObject().Transform().LossyScale().x;
        for (int i = 0; i < health->ChildCount(); ++i)
            if (auto heart = health->Child(i).GameObject().GetComponent<plat::SpriteRenderer>()) {
                EXPECT_FALSE(heart->Shown()) << "hearts show beside the armour";
                // It stands on the slime's own body, so it is drawn larger than a heart, which stands clear of it.
                const float heartWidth =
                    heart->Sprite()->WorldSize().x * heart->GameObject().Transform().LossyScale().x;
                EXPECT_GE(shieldWidth, 1.4f * heartWidth) << "the shield is no larger than a heart";
            }
        // On the crown, above the eyes, which lie at about half the picture's height above the feet.
        EXPECT_GE((shield->Position().y - feet) / (top - feet), 0.55f)
            << "the shield lies on the slime's face: " << feet << " " << top << " " << shield->Position().y;
    });
    EXPECT_GE(slimes, 1) << "the level holds no moss slime";
}

}  // namespace
}  // namespace Harrowdel
