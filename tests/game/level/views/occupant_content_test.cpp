// The occupant templates as the game ships them: a monster with its frame, its paired bars and its badge, the
// frames of larger monsters, and an item's plain frame.
#include <gtest/gtest.h>

#include "game/level/views/monster_view.h"
#include "platform/content/template_instance.h"
#include "platform/doc/asset_database.h"
#include "platform/particles/particle_system.h"
#include "platform/world/particle_renderer.h"
#include "tests/game/level/views/views_fixture.h"

namespace Harrowdel::testing {
namespace {

class OccupantContentTest : public ViewsFixture {
  protected:
    // The occupant's template with its settings' frame under it, both made as the occupant creator makes them.
    plat::Ref<TileOccupantView> Make(const std::string& identity) {
        auto settings = live.LoadObject<TileOccupantSettings>(identity);
        plat::InstanceOptions inactive;
        inactive.activate = false;
        auto object = plat::InstantiateTemplate(assets, settings->prefab.Path(), inactive);
        inactive.parent = &object->Transform();
        auto frame = plat::InstantiateTemplate(assets, settings->frameHandle.Path(), inactive);
        for (auto& view : object->GetComponentsInChildren<kestrel::engine::EngineComponent>(true))
            view->SetRequiresContext(false);
        // Cutting the heart picture in halves needs the renderer's textures, which this test has none of.
        for (auto& row : object->GetComponentsInChildren<SimpleHealthbar>(true)) row->iconHalves = false;
        auto view = object->GetComponent<TileOccupantView>();
        view->SetSettings(settings);
        object->SetActive(true);
        frame->SetActive(true);
        return view;
    }
    plat::AssetDatabase assets{HARROWDEL_CONTENT_DIR};
    // The occupants' settings are live-feature records, with their own root.
    plat::AssetDatabase live{std::string(HARROWDEL_CONTENT_DIR) + "/LiveFeatures/occupants"};
};

TEST_F(OccupantContentTest, AMonsterWearsAFrameWithPairedBarsAndABadge) {
    auto view = Make("goblin_raider");
    auto monster = plat::Cast<MonsterView>(view);
    ASSERT_TRUE(monster);
    auto frame = view->OccupantFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(view->Width(), 1);
    auto health = plat::Cast<MonsterHealthBar>(frame->HealthBar());
    auto shield = plat::Cast<MonsterHealthBar>(frame->ShieldBar());
    ASSERT_TRUE(health && shield);
    EXPECT_TRUE(health->toggleBar == shield);
    EXPECT_TRUE(shield->toggleBar == health);
    // As the occupant creator sets a monster of health 3 and armour 1 up, at one point of damage an attack.
    for (auto [bar, max] : {std::pair{health, 3}, std::pair{shield, 1}}) {
        bar->SetStepsPerItem(1);
        bar->SetMax(max);
        bar->Initialize(max);
    }
    Frames(1);
    EXPECT_TRUE(shield->Shown());
    EXPECT_FALSE(health->Shown());
    frame->SetDamageSilently(true);
    view->Inflict(1);  // the armour goes, and the hearts show in its place
    EXPECT_EQ(monster->Armor(), 0);
    EXPECT_TRUE(health->Shown());
    EXPECT_TRUE(view->InfoContainer());
    EXPECT_TRUE(frame->InitializeCounter());  // the badge the frame holds
    EXPECT_EQ(monster->BodyRenderers().size(), 1u);
}

// The stars a stunned monster shows over its head have a sprite to draw them with, and circle close by.
TEST_F(OccupantContentTest, StunStarsAreDrawnAndStayOverTheHead) {
    plat::InstanceOptions inactive;
    inactive.activate = false;
    auto object = plat::InstantiateTemplate(assets, "templates/particles/stun", inactive);
    auto renderer = object->GetComponent<plat::ParticleSystemRenderer>();
    ASSERT_TRUE(renderer) << "nothing draws the stars";
    EXPECT_FALSE(renderer->sprite.empty());
    auto stars = object->GetComponent<plat::ParticleSystem>();
    ASSERT_TRUE(stars);
    stars->Simulate(2.0f);
    ASSERT_GT(stars->ParticleCount(), 0);
    for (const plat::Particle& star : stars->Particles()) EXPECT_LT(glm::length(star.position), 1.0f);
}

TEST_F(OccupantContentTest, LargerMonstersCoverTheirCellsAndItemsHaveNoBars) {
    struct Case {
        const char* identity;
        int width, height;
        bool bars;
    };
    for (Case c : {Case{"bog_crocodile", 2, 1, true}, Case{"forest_troll", 2, 2, true}, Case{"crate", 1, 1, false},
                   Case{"rock", 1, 1, false}}) {
        auto view = Make(c.identity);
        EXPECT_EQ(view->Width(), c.width) << c.identity;
        EXPECT_EQ(view->Height(), c.height) << c.identity;
        EXPECT_EQ(bool(view->OccupantFrame()->HealthBar()), c.bars) << c.identity;
    }
}

}  // namespace
}  // namespace Harrowdel::testing
