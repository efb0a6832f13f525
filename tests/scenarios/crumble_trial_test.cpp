// The trial board of a monster that breaks and crumbles, of hearts mended by halves and of stunned monsters' stars: a
// rubble golem between a sipping leech and two goblins, one behind the other, played with decided faces.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "game/level/core/dice_container.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/occupant_frame.h"
#include "game/level/views/collapsing_monster_view.h"
#include "game/level/views/health_bar_scaler.h"
#include "game/level/views/monster_view.h"
#include "game/level/views/simple_health_bar.h"
#include "platform/particles/particle_system.h"
#include "tests/scenarios/level_scenario.h"

namespace Harrowdel {
namespace {

class CrumbleTrial : public LevelScenario {
  protected:
    CrumbleTrial() : LevelScenario("crumble-trial") {}

    void Enter() {
        ASSERT_EQ(Play("level Trials/Crumble Hellhound:2 Knight Wizard\nwait Hud/HealthBar\nframes 240\n"), 0)
            << out_.str();
        ASSERT_TRUE(Until([this] { return RollAwaited(); }, 1800)) << "the first roll is not awaited";
    }
    // Marks the monster as the dice's target, rolls these faces and plays the turn until the next roll is awaited;
    // `each` runs every frame.
    template <class Each>
    void Turn(const plat::Ref<IMonsterView>& target, const std::string& faces, Each each) {
        if (target) Level().GetInstance<IGameRecorder>()->SetTarget(target, true);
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
    // Fills the die's charge, drags it onto the tile and waits until the turn is the player's again.
    void Cast(const std::string& die, const plat::Ref<IMonsterView>& at) {
        plat::Ref<IDiceView> view = Die(die);
        ASSERT_TRUE(view && at) << die;
        SkillChargePayload full;
        full.dice = Die(die);
        full.execute = true;
        full.chargeTo = Level().GetInstance<ISkillChargeIndicators>()->GetIndicator(Die(die))->Max();
        full.activate = true;
        Level().GetInstance<ISkillChargeIndicators>()->SkillCharged().Dispatch(full);
        Frames(10);
        ASSERT_TRUE(Die(die)->Charged());
        const auto cell = at->Lowest();
        ASSERT_EQ(Play(fmt::format("drag Main/DiceTray/{} \"Main/Board/Rows/Row{}/[{}, {}]\" 0.6\n", die, cell.y,
                                   cell.x, cell.y)),
                  0)
            << out_.str();
        ASSERT_TRUE(Until([&] { return !view->Charged(); }, 600)) << "the skill did not take its charge";
        ASSERT_TRUE(Until([this] { return RollAwaited(); }, 3600)) << "the turn did not come back after the cast";
    }
    // The living monster of this kind nearest the front, or none.
    plat::Ref<IMonsterView> Monster(const std::string& identity) {
        plat::Ref<IMonsterView> found;
        std::vector<plat::Ref<IMonsterView>> visible;
        Level().GetInstance<IGridController>()->GetVisibleOccupants<IMonsterView>(visible);
        for (const auto& monster : visible)
            if (monster && !monster->Dead() && monster->Settings() && monster->Settings()->Identity() == identity)
                return monster;
        return found;
    }
    static plat::Ref<SimpleHealthbar> Hearts(const plat::Ref<IMonsterView>& monster) {
        auto rows = monster->OccupantFrame()->GameObject().GetComponentsInChildren<SimpleHealthbar>(true);
        return rows.empty() ? plat::Ref<SimpleHealthbar>() : rows.front();
    }
    // Left and right edges of what the renderer draws, in its parent's space.
    static std::pair<float, float> Edges(plat::SpriteRenderer& renderer) {
        const plat::render::Sprite* sprite = renderer.Sprite();
        EXPECT_TRUE(sprite);
        const float width = sprite ? sprite->WorldSize().x : 0.0f;
        const float left =
            renderer.GameObject().Transform().LocalPosition().x - (sprite ? sprite->pivot.x : 0.0f) * width;
        return {left, left + width};
    }
};

TEST_F(CrumbleTrial, TheGolemBreaksAndCrumblesTheLeechMendsByHalvesAndAStunnedGoblinShowsItsStars) {
    ASSERT_NO_FATAL_FAILURE(Enter());
    // The golem came down onto the front row and broke: its body gave way to its stones.
    auto golem = plat::Cast<CollapsingMonsterView>(Monster("rubble_golem"));
    ASSERT_TRUE(golem) << "the golem is a collapsing monster";
    ASSERT_FALSE(golem->Chunks().empty());
    EXPECT_TRUE(golem->Chunks().front()->ActiveSelf()) << "the stones show";
    EXPECT_FALSE(golem->BodyParts()->GetComponent<plat::SpriteRenderer>()->IsActiveAndEnabled())
        << "the body is hidden";
    Shot("crumble-broken");
    // The player's bar was measured against its limiters once laid out, and clears the locks at full size.
    auto bar = Scenes().FindFirst<HealthBarScaler>();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->Refreshed());
    EXPECT_FLOAT_EQ(bar->GameObject().Transform().LocalScale().x, 1.0f);

    // One sword on the leech, no shields: it sips from the player and mends half a heart, which its row shows as a
    // heart that is half full and half empty, its two parts meeting on the heart's place.
    auto leech = Monster("sipping_leech");
    ASSERT_TRUE(leech);
    const int health = leech->Health();
    ASSERT_NO_FATAL_FAILURE(Turn(leech, "Sword Star Star Star Star Star", [] {}));
    const int heart = leech->SingleHeartDamage();
    EXPECT_GT(leech->Health(), health - heart) << "half a heart mended";
    EXPECT_LT(leech->Health(), health) << "after a heart lost";
    plat::Ref<SimpleHealthbar> hearts = Hearts(leech);
    ASSERT_TRUE(hearts);
    plat::SpriteRenderer* rest = hearts->PartialRendererB();
    ASSERT_TRUE(rest && rest->GameObject().ActiveSelf()) << "a partial heart shows";
    plat::SpriteRenderer& part = *hearts->Renderers()[3];
    auto [partLeft, partRight] = Edges(part);
    auto [restLeft, restRight] = Edges(*rest);
    const float place = part.GameObject().Transform().LocalPosition().x;
    EXPECT_NEAR(partRight, restLeft, 0.02f) << "the two parts meet";
    EXPECT_NEAR((partLeft + restRight) / 2.0f, place, 0.02f) << "and make one heart on its place";
    auto [fullLeft, fullRight] = Edges(*hearts->Renderers()[0]);
    EXPECT_NEAR((fullLeft + fullRight) / 2.0f, hearts->Renderers()[0]->GameObject().Transform().LocalPosition().x,
                0.02f)
        << "a full heart stands on its place too";
    EXPECT_EQ(rest->sortingLayerName, part.sortingLayerName);
    EXPECT_EQ(rest->sortingOrder, part.sortingOrder) << "the empty part draws where the heart draws";
    Shot("crumble-half-heart");

    // The hound's growl stuns the front row: the stars of the in-game settings circle over each stunned head.
    ASSERT_NO_FATAL_FAILURE(Cast("Hellhound", Monster("goblin_raider")));
    for (const char* kind : {"goblin_raider", "sipping_leech", "rubble_golem"}) {
        auto monster = Monster(kind);
        ASSERT_TRUE(monster) << kind;
        EXPECT_TRUE(monster->Stunned()) << kind;
        auto view = plat::Cast<MonsterView>(monster);
        ASSERT_TRUE(view && !view->StunnedParticlesContainers().empty()) << kind;
        const auto& stars = view->StunnedParticlesContainers().front();
        EXPECT_TRUE(stars->ActiveInHierarchy()) << kind;
        EXPECT_FALSE(stars->GetComponentsInChildren<plat::ParticleSystem>(false).empty()) << kind << " shows no stars";
    }
    Shot("crumble-stunned");

    // The golem's fuse burns down, a turn at a time: it tips over, its stones fall and fade, and it is gone.
    bool collapsed = false;
    int frames = 0;
    for (int turn = 0; turn < 4 && !collapsed; ++turn)
        ASSERT_NO_FATAL_FAILURE(Turn(nullptr, "Star Star Star Star Star Star", [&] {
            if (!golem->Collapsed()) return;
            collapsed = true;
            if (++frames == 12) Shot("crumble-collapsing");
        }));
    EXPECT_TRUE(collapsed);
    EXPECT_FALSE(golem->pivot) << "the stones went with the pivot";
    EXPECT_TRUE(golem->Dead());
}

}  // namespace
}  // namespace Harrowdel
