// The collapsing monster: it tips over away from the near edge, within its skill effect's time, and only once; and
// the HUD scaler's shrink.
#include <gtest/gtest.h>

#include "game/level/views/collapsing_monster_view.h"
#include "game/level/views/health_bar_scaler.h"
#include "tests/game/level/views/views_fixture.h"

namespace Harrowdel::testing {
namespace {

class CollapsingMonsterTest : public ViewsFixture {
  protected:
    plat::Ref<CollapsingMonsterView> Make(int column) {
        auto settings = plat::New<MonsterSettings>();
        auto object = plat::GameObject::Create("Boulder");
        object->SetActive(false);
        auto body = plat::GameObject::Create("Body");
        body->Transform().SetParent(&object->Transform(), false);
        auto bodySprite = body->AddComponent<plat::SpriteRenderer>();
        auto renderers = object->AddComponent<MonsterViewRenderers>();
        renderers->renderers.push_back(bodySprite);
        auto pivot = plat::GameObject::Create("Pivot");
        pivot->Transform().SetParent(&object->Transform(), false);
        plat::Ref<CollapsingMonsterView> view = object->AddComponent<Free<CollapsingMonsterView>>();
        view->bodyParts = body;
        view->pivot = pivot;
        view->crumbleDuration = 0.5f;
        view->rotateTime = 0.5f;
        view->fallTime = 1.0f;
        view->fadeDelay = 0.5f;
        view->fadeTime = 0.5f;
        view->SetSettings(settings);
        object->SetActive(true);
        view->SetLocation({column, 3});
        return view;
    }
};

TEST_F(CollapsingMonsterTest, ItTipsAwayFromTheNearEdgeWithinTheEffectAndCollapsesOnce) {
    for (auto [column, sign] : {std::pair{1, -1.0f}, std::pair{2, 1.0f}}) {
        auto view = Make(column);
        auto pivot = view->pivot;
        auto effect = plat::New<ManualEffectInline>();
        effect->duration = 2.5f;
        view->OnExecuteSkill(nullptr, effect);
        Frames(10);  // the tip-over takes (2.5 - 0.5) * 0.5 = 1 s
        float z = pivot->Transform().LocalEulerAngles().z;
        EXPECT_NEAR(sign > 0 ? z : 360.0f - z, 90.0f, 0.5f) << column;
        EXPECT_TRUE(pivot);
        Frames(11);  // the fade ends 2 s after the start, and the pivot goes with it
        EXPECT_FALSE(pivot);
        EXPECT_TRUE(view->Collapsed());
        view->OnExecuteSkill(nullptr, effect);  // a second skill finds nothing left to collapse
        Frames(2);
    }
}

TEST_F(CollapsingMonsterTest, NoCrumbleTimeLeavesTheMonsterStanding) {
    auto view = Make(3);
    view->crumbleDuration = 0.0f;
    auto effect = plat::New<ManualEffectInline>();
    view->OnExecuteSkill(nullptr, effect);
    EXPECT_FALSE(view->Collapsed());
}

TEST(HealthBarScaler, ShrinksByTheWiderOverlap) {
    using Span = HealthBarScaler::Span;
    EXPECT_FLOAT_EQ(HealthBarScaler::ScaleFor({0.2f, 0.8f}, {0.0f, 0.3f}, {0.7f, 0.7f}), 1.0f - 0.1f / 0.6f);
    EXPECT_FLOAT_EQ(HealthBarScaler::ScaleFor({0.2f, 0.8f}, {0.0f, 0.1f}, {0.9f, 1.0f}), 1.0f);
    // An overlap wider than the rectangle is not bounded below.
    EXPECT_LE(HealthBarScaler::ScaleFor(Span{0.4f, 0.5f}, Span{0.0f, 0.9f}, Span{0.9f, 1.0f}), 0.0f);
}

}  // namespace
}  // namespace Harrowdel::testing
