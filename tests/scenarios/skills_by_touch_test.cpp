// Each die's skill, at its first and its last evolution, picked up in the tray and aimed by touch at a front-row
// monster of a trial board whose dice start charged: what it does shows in the board's and the player's figures, the
// charge is spent, and the turn comes back to the roll. The regrowth heals a share of the blows of the turn, so a turn
// of monster blows comes first; the fortune fills another die's charge, so that die starts the turn empty.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "framework/engine/engine_services.h"
#include "framework/engine/screen_point.h"
#include "game/data/tile_occupant_settings.h"
#include "game/dice/dice_view.h"
#include "game/effects/effect_target.h"
#include "game/level/core/dice_container.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/hud_views.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/occupant_frame.h"
#include "game/level/core/targeting.h"
#include "platform/drive/scene_lookup.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/world/line_renderer.h"
#include "tests/scenarios/level_scenario.h"

namespace Harrowdel {
namespace {

// What a skill's cast must change: monsters' health and armour go down, shields come up on the player's bar, a
// monster is stunned, locks are given, a monster turns into a toad, the player's health comes up or a monster's skill
// countdown is pushed back, another die's charge comes up. A monster the stage cannot take is refused: the charge stays
// and nothing is cast.
enum class Shows { Hurt, Shield, Stun, Lock, Toad, Heal, Counter, Charge, Refused };

struct SkillCase {
    const char* die;
    int evolution;
    Shows shows;
    // The trial board and the tile aimed at: the goblin on the left of the area board's front row.
    const char* board = "AreaSkills";
    const char* tile = "Row13/[0, 13]";
    // A second die of the team, emptied of its charge, which the skill aims at in the tray instead of a tile.
    const char* teammate = nullptr;
    // The faces of a turn played before the cast, whose monster blows land on the player.
    const char* blowsFirst = nullptr;
    // The share the cast gives, when it is known: of the health lost this turn, healed back, or of the teammate's
    // full charge, rounded half to even.
    float share = 0.0f;
};

void PrintTo(const SkillCase& c, std::ostream* out) {
    *out << c.die << ":" << c.evolution;
}

// The figures a cast may change, read every frame.
struct Figures {
    int monsterPoints = 0;  // health and armour of the living monsters
    int stunned = 0;
    int toads = 0;
    int health = 0;
    int shields = 0;
    int locks = 0;
    int countdowns = 0;  // the skill countdowns of the living monsters
    int teammateCharge = 0;
    std::map<const void*, std::pair<int, int>> places;
    std::vector<int> each;  // health, armour and stun of each monster in board order

    bool operator==(const Figures&) const = default;
};

class SkillsByTouch : public LevelScenario, public ::testing::WithParamInterface<SkillCase> {
  protected:
    SkillsByTouch() : LevelScenario("skills-by-touch") {}

    plat::Ref<ISkillChargeIndicator> Indicator(const plat::Ref<IDiceView>& die) {
        return die ? Level().GetInstance<ISkillChargeIndicators>()->GetIndicator(die) : nullptr;
    }

    Figures Read(const plat::Ref<IDiceView>& teammate = {}) {
        Figures figures;
        if (auto indicator = Indicator(teammate)) figures.teammateCharge = indicator->Value();
        auto grid = Level().GetInstance<IGridController>();
        grid->ForEach<IMonsterView>([&](const plat::Ref<IMonsterView>& monster) {
            if (monster->Dead()) return;
            figures.monsterPoints += monster->Health() + monster->Armor();
            figures.stunned += monster->Stunned();
            if (auto frame = monster->OccupantFrame())
                if (auto counter = frame->Counter()) figures.countdowns += counter->CountDown();
            if (monster->Settings() && monster->Settings()->Identity().starts_with("hex_toad")) ++figures.toads;
            figures.places[monster.Get()] = {monster->Location().x, monster->Location().y};
            figures.each.insert(figures.each.end(), {monster->Health(), monster->Armor(), int(monster->Stunned())});
        });
        auto bar = Level().GetInstance<IHealthBar>();
        figures.health = bar->Health();
        figures.shields = bar->NumShields();
        figures.locks = Level().GetInstance<IGameRecorder>()->Locks();
        return figures;
    }
};

TEST_P(SkillsByTouch, TheCastChangesWhatItsSkillDoesAndHandsTheTurnBack) {
    const SkillCase& c = GetParam();
    const std::string team = c.teammate ? fmt::format("{}:{} {}:1", c.die, c.evolution, c.teammate)
                                        : fmt::format("{}:{}", c.die, c.evolution);
    ASSERT_EQ(Play(fmt::format("level Trials/{} {}\nwait Hud/HealthBar\nframes 240\n", c.board, team)), 0)
        << out_.str();
    ASSERT_TRUE(Until([this] { return RollAwaited(); }, 1800)) << "the first roll is not awaited";
    plat::Ref<IDiceView> die = Die(c.die);
    ASSERT_TRUE(die);
    ASSERT_TRUE(die->Charged()) << "the board's dice start charged";
    if (c.shows == Shows::Heal && !c.blowsFirst) Level().GetInstance<IHealthBar>()->Modify(40);
    int lost = 0;
    if (c.blowsFirst) {
        // No shield face: the front row's blows land, and the turn comes back with them counted.
        const int full = Level().GetInstance<IHealthBar>()->Health();
        ASSERT_EQ(Play(fmt::format("critical never\nfaces {}\nkey space\n", c.blowsFirst)), 0) << out_.str();
        bool left = false;
        ASSERT_TRUE(Until(
            [&] {
                left = left || !InRollPhase();
                return left && RollAwaited();
            },
            3600))
            << "the turn of blows did not come back";
        lost = full - Level().GetInstance<IHealthBar>()->Health();
        ASSERT_GT(lost, 0) << "no blow landed";
        ASSERT_TRUE(die->Charged()) << "the roll kept the charge";
    }
    plat::Ref<IDiceView> teammate;
    if (c.teammate) {
        teammate = Die(c.teammate);
        ASSERT_TRUE(teammate && Indicator(teammate));
        SkillChargePayload empty;
        empty.dice = teammate;
        empty.execute = true;
        empty.chargeTo = 0;
        empty.activate = true;
        Level().GetInstance<ISkillChargeIndicators>()->SkillCharged().Dispatch(empty);
        Frames(30);
        ASSERT_FALSE(teammate->Charged());
        ASSERT_EQ(Indicator(teammate)->Value(), 0);
    }
    const Figures before = Read(teammate);

    // The goblin on the left of the front row, or the teammate in the tray.
    const std::string aim =
        c.teammate ? fmt::format("Main/DiceTray/{}", c.teammate) : fmt::format("Main/Board/Rows/{}", c.tile);
    ASSERT_EQ(Play(fmt::format("drag Main/DiceTray/{} \"{}\" 0.6\n", c.die, aim)), 0) << out_.str();
    Figures most = before;
    Figures least = before;
    auto track = [&] {
        const Figures now = Read(teammate);
        most.teammateCharge = std::max(most.teammateCharge, now.teammateCharge);
        most.shields = std::max(most.shields, now.shields);
        most.stunned = std::max(most.stunned, now.stunned);
        most.toads = std::max(most.toads, now.toads);
        most.health = std::max(most.health, now.health);
        most.locks = std::max(most.locks, now.locks);
        most.countdowns = std::max(most.countdowns, now.countdowns);
        least.monsterPoints = std::min(least.monsterPoints, now.monsterPoints);
    };
    if (c.shows == Shows::Refused) {
        Frames(300);
        EXPECT_TRUE(die->Charged()) << "the charge stays";
        EXPECT_TRUE(RollAwaited());
        EXPECT_TRUE(Read() == before) << "nothing was cast";
        return;
    }
    ASSERT_TRUE(Until(
        [&] {
            track();
            return !die->Charged();
        },
        600))
        << "the skill did not take its charge";
    ASSERT_TRUE(Until(
        [&] {
            track();
            return RollAwaited();
        },
        3600))
        << "the turn did not come back to the roll";
    Frames(30);
    track();
    Shot(fmt::format("skill_{}_{}", c.die, c.evolution));
    switch (c.shows) {
        case Shows::Hurt:
            EXPECT_LT(least.monsterPoints, before.monsterPoints) << "no monster lost health or armour";
            break;
        case Shows::Shield:
            EXPECT_GT(most.shields, before.shields) << "no shields came up";
            break;
        case Shows::Stun:
            EXPECT_GT(most.stunned, before.stunned) << "no monster was stunned";
            break;
        case Shows::Lock:
            EXPECT_GT(most.locks, before.locks) << "no locks were given";
            break;
        case Shows::Toad:
            EXPECT_GT(most.toads, before.toads) << "no monster turned into a toad";
            break;
        case Shows::Heal:
            EXPECT_GT(most.health, before.health) << "the player was not healed";
            if (c.share > 0.0f)
                EXPECT_EQ(most.health - before.health, int(std::ceil(c.share * float(lost))))
                    << "of " << lost << " lost this turn";
            break;
        case Shows::Counter:
            EXPECT_GT(most.countdowns, before.countdowns) << "no skill countdown was pushed back";
            break;
        case Shows::Charge:
            EXPECT_EQ(most.teammateCharge, int(std::nearbyint(c.share * float(Indicator(teammate)->Max()))))
                << "the teammate's charge of " << Indicator(teammate)->Max();
            EXPECT_EQ(before.monsterPoints, Read().monsterPoints) << "the board was not touched";
            break;
        case Shows::Refused:
            break;
    }
}

// A charged die held and dragged towards a monster draws its aim from the die itself: the line's first point stands
// by the die on the screen, the last under the finger, and every point between shows on the screen.
class AimLine : public SkillsByTouch {};

TEST_P(AimLine, TheAimRisesFromTheDieToTheFingerOnTheScreen) {
    const SkillCase& c = GetParam();
    ASSERT_EQ(Play(fmt::format("level Trials/{} {}:{}\nwait Hud/HealthBar\nframes 240\n", c.board, c.die, c.evolution)),
              0)
        << out_.str();
    ASSERT_TRUE(Until([this] { return RollAwaited(); }, 1800)) << "the first roll is not awaited";
    plat::Ref<IDiceView> die = Die(c.die);
    ASSERT_TRUE(die && die->Charged());
    auto targeting = Level().GetInstance<ITargeting>();
    ASSERT_TRUE(targeting && targeting->DiceCamera());
    kestrel::engine::ICamera& camera = *targeting->DiceCamera();
    const glm::vec2 screen(targeting->DiceCamera()->Camera().TargetSize());
    const glm::vec2 pressed(kestrel::engine::ScreenPointOf(camera, die->GameObject()));
    std::optional<plat::FoundObject> tile = plat::SceneLookup(Scenes()).Find(fmt::format("Main/Board/Rows/{}", c.tile));
    ASSERT_TRUE(tile);
    const glm::vec2 to = tile->screenRect.Center();

    plat::Input& input = host_->Input();
    input.QueuePointerMove(pressed);
    input.QueuePointerDown(pressed);
    Frames(36);
    for (int i = 1; i <= 20; ++i) {
        input.QueuePointerMove(glm::mix(pressed, to, float(i) / 20.0f));
        Frames(1);
    }
    Frames(6);
    Shot(fmt::format("aim_{}", c.die));
    // The held die stands lifted above the tray.
    const glm::vec2 from(kestrel::engine::ScreenPointOf(camera, die->GameObject()));
    plat::Ref<plat::LineRenderer> line = die->ArrowRenderer();
    ASSERT_TRUE(line && line->PositionCount() > 1) << "no aim is drawn";
    std::vector<glm::vec2> points;
    for (int i = 0; i < line->PositionCount(); ++i) {
        glm::vec3 at = line->GetPosition(i);
        if (!line->useWorldSpace) at = line->Transform().TransformPoint(at);
        points.emplace_back(camera.WorldToScreenPoint(at));
    }
    EXPECT_LT(glm::distance(points.front(), from), 0.12f * screen.x)
        << "the aim starts at " << points.front().x << ", " << points.front().y << ", the die shows at " << from.x
        << ", " << from.y;
    EXPECT_LT(glm::distance(points.back(), to), 0.08f * screen.x)
        << "the aim ends at " << points.back().x << ", " << points.back().y << ", the finger is at " << to.x << ", "
        << to.y;
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_TRUE(points[i].x >= 0.0f && points[i].y >= 0.0f && points[i].x <= screen.x && points[i].y <= screen.y)
            << "point " << i << " of the aim is off the screen at " << points[i].x << ", " << points[i].y;
    input.QueuePointerUp(to);
    Frames(240);
}

INSTANTIATE_TEST_SUITE_P(Dice, AimLine, ::testing::Values(SkillCase{"Cyclops", 1, Shows::Hurt}),
                         [](const auto& info) { return std::string(info.param.die); });

// A skill whose effect is launched among the dice at a counter on the HUD: the naga's coil at the locks counter, the
// phoenix's feather at the health bar. Every frame of its flight the effect shows on the screen, and it ends where
// the counter shows.
class FlightToHud : public SkillsByTouch {};

TEST_P(FlightToHud, TheEffectFliesOnScreenFromTheDieToItsCounter) {
    const SkillCase& c = GetParam();
    ASSERT_EQ(Play(fmt::format("level Trials/{} {}:{}\nwait Hud/HealthBar\nframes 240\n", c.board, c.die, c.evolution)),
              0)
        << out_.str();
    ASSERT_TRUE(Until([this] { return RollAwaited(); }, 1800)) << "the first roll is not awaited";
    plat::Ref<IDiceView> die = Die(c.die);
    ASSERT_TRUE(die && die->Charged());
    auto targeting = Level().GetInstance<ITargeting>();
    ASSERT_TRUE(targeting && targeting->DiceCamera() && targeting->HudCamera());
    const plat::GameObject& aimedAt = c.shows == Shows::Lock ? Level().GetInstance<ILocksView>()->GameObject()
                                                             : Level().GetInstance<IHealthBar>()->GameObject();
    const glm::vec2 screen(targeting->DiceCamera()->Camera().TargetSize());
    ASSERT_GT(screen.x, 0.0f);

    // The flying copy is the active object below the die, other than the die, that carries an aim of its own.
    auto flying = [&]() -> const plat::GameObject* {
        const plat::GameObject* found = nullptr;
        die->GameObject().Walk(false, [&](const plat::GameObject& object) {
            if (&object != &die->GameObject() && object.GetComponent<EffectTarget>()) found = &object;
            return !found;
        });
        return found;
    };
    ASSERT_EQ(Play(fmt::format("drag Main/DiceTray/{} \"Main/Board/Rows/{}\" 0.6\n", c.die, c.tile)), 0) << out_.str();
    std::vector<glm::vec2> flight;
    ASSERT_TRUE(Until(
        [&] {
            if (const plat::GameObject* now = flying()) {
                flight.emplace_back(kestrel::engine::ScreenPointOf(*targeting->DiceCamera(), *now));
                if (flight.size() % 4 == 1) Shot(fmt::format("flight_{}_{:03}", c.die, flight.size()));
            }
            return RollAwaited() && !die->Charged();
        },
        3600))
        << "the turn did not come back to the roll";
    ASSERT_GE(flight.size(), 10u) << "nothing flew";
    for (std::size_t i = 0; i < flight.size(); ++i) {
        const glm::vec2 at = flight[i];
        EXPECT_TRUE(at.x >= 0.0f && at.x <= screen.x && at.y >= 0.0f && at.y <= screen.y)
            << "frame " << i << " of the flight shows it at " << at.x << ", " << at.y << " off a screen of " << screen.x
            << " by " << screen.y;
    }
    const glm::vec2 counter(kestrel::engine::ScreenPointOf(*targeting->HudCamera(), aimedAt));
    EXPECT_LT(glm::distance(flight.back(), counter), 0.08f * screen.x)
        << "the flight ends at " << flight.back().x << ", " << flight.back().y << ", the counter shows at " << counter.x
        << ", " << counter.y;
}

INSTANTIATE_TEST_SUITE_P(Dice, FlightToHud,
                         ::testing::Values(SkillCase{"Naga", 1, Shows::Lock}, SkillCase{"Phoenix", 1, Shows::Shield}),
                         [](const auto& info) { return std::string(info.param.die); });

// Every die with a skill, at the first and the last evolution. The growl gives locks only from its second stage; the
// toad's first stage swallows only weaker monsters than the goblin; the heckle takes a monster with a skill countdown.
std::vector<SkillCase> Cases() {
    const std::pair<const char*, Shows> dice[] = {
        {"Cyclops", Shows::Hurt},    {"EvilEye", Shows::Hurt},
        {"Fairy", Shows::Heal},      {"FireElemental", Shows::Shield},
        {"Griffin", Shows::Hurt},    {"Harpy", Shows::Stun},
        {"Hydra", Shows::Hurt},      {"Knight", Shows::Shield},
        {"Kraken", Shows::Stun},     {"Mermaid", Shows::Hurt},
        {"Naga", Shows::Lock},       {"Orc", Shows::Hurt},
        {"Panda", Shows::Hurt},      {"Phoenix", Shows::Shield},
        {"RedDragon", Shows::Hurt},  {"Salamander", Shows::Hurt},
        {"SeaSerpent", Shows::Hurt}, {"SkeletonArcher", Shows::Hurt},
        {"Spider", Shows::Stun},     {"Unicorn", Shows::Shield},
        {"Vampire", Shows::Hurt},    {"WindSpirit", Shows::Hurt},
        {"Witch", Shows::Toad},      {"Wizard", Shows::Hurt},
        {"Yeti", Shows::Hurt},
    };
    std::vector<SkillCase> cases;
    for (const auto& [die, shows] : dice)
        for (int evolution : {1, 5}) cases.push_back({die, evolution, shows});
    cases.push_back({"Hellhound", 1, Shows::Stun});
    cases.push_back({"Hellhound", 5, Shows::Lock});
    cases.push_back({"GiantToad", 1, Shows::Refused});
    cases.push_back({"GiantToad", 5, Shows::Hurt});
    // The slime's regrowth after a turn of blows from the front row, and the fortune aimed at a knight in the tray.
    for (int evolution : {1, 5}) {
        SkillCase regrowth{"GreenSlime", evolution, Shows::Heal};
        regrowth.blowsFirst = "Sword Star Star Sword Sword Sword";
        regrowth.share = evolution == 1 ? 0.25f : 0.5f;
        cases.push_back(regrowth);
        SkillCase fortune{"Zadozeva", evolution, Shows::Charge};
        fortune.teammate = "Knight";
        fortune.share = evolution == 1 ? 0.25f : 0.75f;
        cases.push_back(fortune);
    }
    // The storm caller, whose bolt counts down, on the casters' board.
    for (int evolution : {1, 5})
        cases.push_back({"Imp", evolution, Shows::Counter, "MonsterSkillsCasters", "Row5/[0, 5]"});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Dice, SkillsByTouch, ::testing::ValuesIn(Cases()), [](const auto& info) {
    return std::string(info.param.die) + "_" + std::to_string(info.param.evolution);
});

}  // namespace
}  // namespace Harrowdel
