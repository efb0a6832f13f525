/*
 * Tests delayed triggering of animators and name lookup in a sprite collection. One Play call on
 * the parent object reaches its own animator and the child's, and each fires after the delay set
 * beside it, or without one if there is none. The engine's clock is advanced by hand, so the
 * delays are exact.
 */
#include "framework/core/delayed_animation.h"

#include <gtest/gtest.h>

#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace {

using namespace kestrel::util;

TEST(DelayedAnimations, EachAnimatorFiresAfterItsOwnDelay) {
    double now = 0.0;
    auto engine = std::make_unique<plat::Engine>(plat::EngineOptions{[&] { return now; }});
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            now += 0.1;
            engine->Frame();
        }
    };
    auto controller = std::make_shared<plat::AnimatorController>();
    controller->parameters.push_back({"Pop", plat::AnimatorParameterType::Trigger, 0.0f});
    auto root = plat::GameObject::Create("Occupant");
    auto slow = root->AddComponent<plat::Animator>();
    slow->SetController(controller);
    // Equal bounds leave no spread, so the delay is 0.5 s.
    root->AddComponent<DelayedAnimation>()->delay = Range(0.5f, 0.5f, 1);
    auto child = plat::GameObject::Create("Shadow");
    child->Transform().SetParent(&root->Transform());
    auto fast = child->AddComponent<plat::Animator>();
    fast->SetController(controller);
    auto player = root->AddComponent<DelayedAnimations>();
    frames(1);
    player->Play(nullptr, "Pop");
    frames(1);
    // After one frame, 0.1 s, just the child without a delay has fired. Six more frames reach 0.7
    // s, past the parent's 0.5 s.
    EXPECT_TRUE(fast->GetBool("Pop"));
    EXPECT_FALSE(slow->GetBool("Pop"));
    frames(6);
    EXPECT_TRUE(slow->GetBool("Pop"));
    engine.reset();
}

TEST(SpriteCollection, LooksUpByName) {
    SpriteCollection collection;
    for (const char* name : {"die_fire", "die_water", "icon_fire"})
        collection.sprites.push_back(std::make_shared<plat::render::Sprite>(plat::render::Sprite{name}));
    EXPECT_EQ(collection.Get("die_water")->name, "die_water");
    // Get needs the full name: "die" finds nothing although two names begin with it.
    EXPECT_FALSE(collection.Get("die"));
    EXPECT_EQ(collection.GetAllStartingWith("die_").size(), 2u);
    EXPECT_EQ(collection.GetAllEndingWith("_fire").size(), 2u);
    EXPECT_EQ(collection.GetAll().size(), 3u);
}

}  // namespace
