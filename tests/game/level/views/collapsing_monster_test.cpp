// The collapsing monster: it tips over away from the near edge, within its skill effect's time, and only once; its
// stones falling from a tall body leave a blow's flash on them to end; and the HUD scaler's shrink.
#include <gtest/gtest.h>

#include "game/effects/fracture_creator.h"
#include "game/effects/voronoi.h"
#include "game/level/views/collapsing_monster_view.h"
#include "game/level/views/health_bar_scaler.h"
#include "platform/tween/tween_kinds.h"
#include "platform/world/mesh_renderer.h"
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

TEST_F(CollapsingMonsterTest, AFlashOnAFallingStoneEndsWhenTheStoneLands) {
    // A body two cells tall, as a colossus of four cells stands, with a picture to cut into stones.
    auto view = Make(1);
    auto& body = view->bodyParts->Transform();
    body.SetLocalPosition({0.0f, 1.5f, 0.0f});
    plat::Ref<plat::SpriteRenderer> sprite = view->bodyParts->GetComponent<plat::SpriteRenderer>();
    plat::render::Sprite picture;
    picture.rect = {0, 0, 200, 200};
    picture.uv = {0, 0, 1, 1};
    picture.pixelsPerUnit = 100.0f;
    sprite->SetSprite(picture);
    auto stone = plat::GameObject::Create("Stone");
    stone->SetActive(false);
    stone->AddComponent<plat::MeshFilter>();
    stone->AddComponent<plat::MeshRenderer>();
    view->chunk = stone->AddComponent<FractureChunk>();
    view->chunkCount = 6;
    view->minPiecesToFallOff = 6;
    view->maxPiecesToFallOff = 6;
    view->FractureCreator.Set(plat::Ref<IFractureCreator>(
        plat::New<FractureCreator>([] { return std::make_shared<Voronoi::FortuneVoronoi>(); })));
    view->SetUp();
    ASSERT_GE(view->Chunks().size(), 2u);

    view->OnReachedGroundZero();
    // A blow lands while the stones fall: its flash runs on each of them for longer than their fall.
    auto ended = std::make_shared<int>(0);
    auto stones = view->Chunks();
    for (const auto& piece : stones)
        plat::tween::Value(plat::Tweens(), piece.Get(), 0.0f, 1.0f, 30.0f, [](float) {
        }).OnComplete(view.Get(), [ended] {
              ++*ended;
          }).OnOwnerDestroyed(view.Get(), [ended] { ++*ended; });
    Frames(100);
    EXPECT_TRUE(view->Chunks().empty()) << "every stone has landed and gone";
    EXPECT_EQ(*ended, int(stones.size())) << "a landed stone took a blow's flash with it unfinished";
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
