// The level's stock of floating texts and targeters: made with the level into the very pools that play takes its
// copies from, so that the first number of play is one of them and no copy is built from its template then.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "framework/io/resource_manager.h"
#include "game/level/views/hud/animated_text_command.h"
#include "platform/doc/asset_database.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/game_object.h"
#include "platform/world/sprite_library.h"
#include "tests/platform/tween/tween_scene_fixture.h"

namespace Harrowdel {
namespace {

constexpr const char* kDamage = "templates/level/hud/damage_number";
constexpr const char* kSlash = "level/phases/effects/targeters/slash";
constexpr const char* kAxe = "effects/skills/targeters/axe";

class FloatingTextStockTest : public plat::test::TweenSceneFixture {
  protected:
    FloatingTextStockTest() {
        // The texts' pictures come from the built art.
        plat::SpriteLibrary::SetSharedRoot(std::filesystem::path(HARROWDEL_DATA_DIR) / "art");
        auto root = plat::GameObject::Create("Level");
        resources = root->AddComponent<kestrel::io::ResourceManager>();
        resources->SetPackagedAssets(&assets);
        holder = plat::GameObject::CreateUi("Texts", &root->Transform());
        stock = holder->AddComponent<FloatingTextStock>();
        stock->texts.emplace_back().SetPath(kDamage);
        stock->targeters.emplace_back().SetPath(kSlash);
        stock->skillTargeters.emplace_back().SetPath(kAxe);
    }

    plat::render::SpriteLibrary sprites{HARROWDEL_DATA_DIR, false};  // the pictures the templates name
    plat::AssetDatabase assets{HARROWDEL_CONTENT_DIR};
    plat::Ref<kestrel::io::ResourceManager> resources;
    plat::Ref<plat::GameObject> holder;
    plat::Ref<FloatingTextStock> stock;
};

TEST_F(FloatingTextStockTest, TheStockFillsThePoolsPlayTakesFromOnce) {
    EXPECT_EQ(stock->Fill(*resources, holder.Get()), 3 + 3 + 1);
    auto texts = resources->GetPool<plat::Ref<AnimatedText>>(kDamage);
    auto slashes = resources->GetPool<GameObjectRef>(kSlash);
    auto axes = resources->GetPool<GameObjectRef>(kAxe);
    ASSERT_TRUE(texts && slashes && axes) << "a pool of another type under the same name is refused";
    EXPECT_EQ(texts->FreeInstances(), 3);
    EXPECT_EQ(slashes->FreeInstances(), 3);
    EXPECT_EQ(axes->FreeInstances(), 1);
    EXPECT_EQ(holder->Transform().ChildCount(), 3) << "the texts wait under the holder, the targeters elsewhere";
    for (const auto& pool : {slashes, axes}) {
        std::vector<GameObjectRef> taken;
        while (pool->FreeInstances() > 0) taken.push_back(pool->Acquire());
        for (const GameObjectRef& copy : taken) {
            EXPECT_FALSE(copy->Transform().Parent()) << "a targeter waits at its scene's root, as used ones do";
            EXPECT_EQ(&copy->OwnerScene(), &holder->OwnerScene());
            EXPECT_FALSE(copy->ActiveSelf());
            pool->Return(copy);
        }
    }
    for (int i = 0; i < holder->Transform().ChildCount(); ++i)
        EXPECT_FALSE(holder->Transform().Child(i).GameObject().ActiveSelf()) << "stocked texts wait unseen";
    // A level that stocks again (a further stage) tops the pools up to the same count, no further.
    EXPECT_EQ(stock->Fill(*resources, holder.Get()), 0);
    EXPECT_EQ(texts->Size(), 3);
}

TEST_F(FloatingTextStockTest, TheFirstNumberOfPlayIsAStockedCopy) {
    stock->Fill(*resources, holder.Get());
    auto texts = resources->GetPool<plat::Ref<AnimatedText>>(kDamage);
    // Without their rise the copies show and go back at once: what matters here is where the copy comes from.
    for (const auto& text : holder->GetComponentsInChildren<AnimatedText>(true)) text->showEffect = {};
    AnimatedTextTemplate damage;
    damage.SetPath(kDamage);
    auto player = plat::New<AnimatedTextPlayer>(nullptr, plat::Ref<kestrel::io::IResourceManager>(resources), holder);
    auto done = plat::MakePromise<>();
    player->Show(std::make_shared<AnimatedTextSignalPayload>(damage, glm::vec3(0.0f), "7"), done);
    EXPECT_EQ(texts->Size(), 3) << "no copy was made in play";
    EXPECT_TRUE(done->IsResolved());
    EXPECT_EQ(texts->FreeInstances(), 3) << "the copy went back to its pool";
}

}  // namespace
}  // namespace Harrowdel
