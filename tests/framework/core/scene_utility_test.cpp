/*
 * Checks small scene helpers: number ranges with rounding, a component that follows another
 * transform, one that keeps a single copy of an object, and components that pass sorting settings
 * to renderers and cameras. Apart from the range test, they share a fixture with an engine whose
 * frames are run by count. Some effects show at once and others only after a frame, so where
 * Frames is called is part of what is checked.
 */
#include <gtest/gtest.h>

#include "framework/core/follow_transform.h"
#include "framework/core/range.h"
#include "framework/core/sorting_setters.h"
#include "framework/util/random.h"
#include "platform/core/reflect.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/world/camera.h"
#include "platform/world/particle_renderer.h"
#include "platform/world/sprite_renderer.h"
#include "tests/framework/core/clocked_engine_test.h"

namespace {

using namespace kestrel::util;

TEST(Range, RoundingAndDraws) {
    Range range(1, 3, 0);
    std::set<int> seen;
    // Both ends can be drawn. If the three values are equally likely, the chance that 300 draws
    // miss a given one is (2/3)^300, practically zero.
    for (int i = 0; i < 300; ++i) seen.insert(range.RandomIntValue());
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(range.ToIntString(), "1-3");
    // The constructor keeps 2.5 although 0 decimals are asked for. MinInt turns it into 2 and
    // ToIntString into 3, so the two do not share one rounding rule.
    Range same(2.5f, 2.5f, 0);
    EXPECT_EQ(same.RandomIntValue(), 2);
    EXPECT_EQ(same.MinInt(), 2);
    EXPECT_EQ(Range(3.5f, 3.5f, 0).MaxInt(), 4);
    EXPECT_EQ(same.ToIntString(), "3");
    // Bounds of 1.9 and 3.7 allow draws from 1 to 3: they are cut, not rounded to 2 and 4.
    Range truncated(1.9f, 3.7f, 0);
    for (int i = 0; i < 100; ++i) {
        int v = truncated.RandomIntValue();
        EXPECT_TRUE(v >= 1 && v <= 3);
    }
    struct Case {
        float value;
        int decimals;
        float expected;
    };
    // SetMin rounds to the given decimals with halves away from zero, so -0.5 becomes -1 and 2.5
    // becomes 3. The float 2.675f lies slightly below 2.675 and must still give 2.68, so rounding
    // its exact binary value would not do.
    for (Case c : {Case{1.25f, 1, 1.3f}, Case{-0.5f, 0, -1.0f}, Case{2.5f, 0, 3.0f}, Case{-2.5f, 0, -3.0f},
                   Case{2.675f, 2, 2.68f}, Case{0.04f, 1, 0.0f}, Case{123.456f, 5, 123.456f}}) {
        Range r(0, 0, c.decimals);
        r.SetMin(c.value);
        EXPECT_EQ(r.Min(), c.expected) << c.value << " at " << c.decimals;
    }
    float draw = Range(0.5f, 0.75f, 2).RandomValue();
    EXPECT_TRUE(draw >= 0.5f && draw <= 0.75f);
}

using FollowTest = kestrel::test::ClockedEngineTest<60>;

TEST_F(FollowTest, MovesPartOfTheWayThenSnaps) {
    auto target = plat::GameObject::Create("Target");
    target->Transform().SetPosition({10.0f, 0.0f, 0.0f});
    auto follower = plat::GameObject::Create("Follower")->AddComponent<FollowTransform>();
    follower->target = plat::Ref<plat::Transform>(&target->Transform());
    // Half of the remaining distance is covered per frame: from 0 towards 10, the first frame
    // reaches 5.
    follower->followPosition.speed = 0.5f;
    Frames(1);
    EXPECT_FLOAT_EQ(follower->Transform().Position().x, 5.0f);
    // The eighth halving leaves 10/256, about 0.039, which is under the snap limit. Halving alone
    // would not give exactly 10 after 13 frames, so the exact comparison proves the snap.
    Frames(12);
    EXPECT_EQ(follower->Transform().Position().x, 10.0f);  // snapped once the rest was below 0.05

    // With all three axes switched off the follower stays put, even at speed 1, which otherwise
    // covers the whole way in one frame.
    follower->followPosition = {false, false, false, 1.0f, {}};
    target->Transform().SetPosition({0.0f, 3.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(follower->Transform().Position(), glm::vec3(10.0f, 0.0f, 0.0f));
    // The offset is added to the target's position: (0, 3, 0) plus (1, 0, 0) gives (1, 3, 0).
    follower->followPosition = {true, true, true, 1.0f, {1.0f, 0.0f, 0.0f}};
    Frames(1);
    EXPECT_EQ(follower->Transform().Position(), glm::vec3(1.0f, 3.0f, 0.0f));
}

struct Music : plat::Component {};
struct LoudMusic : Music {};
PLAT_REGISTER(Music, plat::Component);
// Naming Music as the base records the relation that the test with a derived copy relies on.
PLAT_REGISTER(LoudMusic, Music);

TEST_F(FollowTest, UniqueKeepsOneCopyAcrossReloads) {
    engine->Scenes().Register("Menu", [](plat::Scene&) {
        auto object = plat::GameObject::Create("Music");
        object->AddComponent<Music>();
        // Set after AddComponent has returned, so a read during the adding would still see the
        // default.
        object->AddComponent<Unique>()->keepAlive = true;
    });
    engine->Scenes().LoadScene("Menu");
    Frames(2);
    // The second load builds another Music object while the first has been kept alive, so one of
    // them has to go.
    engine->Scenes().LoadScene("Menu");
    Frames(2);
    int copies = 0;
    // The survivor may sit in the kept scene or in a loaded one, so both are counted; a root can
    // be an empty reference and is tested first.
    for (auto& root : engine->Scenes().KeptScene().RootObjects()) copies += root && root->GetComponent<Music>() ? 1 : 0;
    for (auto& scene : engine->Scenes().LoadedScenes())
        for (auto& root : scene->RootObjects()) copies += root && root->GetComponent<Music>() ? 1 : 0;
    EXPECT_EQ(copies, 1);
    EXPECT_FALSE(engine->Scenes().FindFirst<Unique>());
}

// A copy of a derived type already playing counts as a copy: the newcomer goes, the derived one stays.
TEST_F(FollowTest, UniqueAlsoYieldsToACopyOfADerivedType) {
    engine->Scenes().Register("Hall", [](plat::Scene&) {});
    engine->Scenes().LoadScene("Hall");
    Frames(1);
    auto playing = plat::GameObject::Create("LoudMusic");
    playing->AddComponent<LoudMusic>();
    auto newcomer = plat::GameObject::Create("Music");
    newcomer->AddComponent<Music>();
    newcomer->AddComponent<Unique>();
    Frames(2);
    // A reference to a destroyed object reads as false.
    EXPECT_FALSE(newcomer);
    EXPECT_TRUE(playing);
}

TEST_F(FollowTest, SortingSettingsReachTheRenderersAndTheCamera) {
    auto sprite = plat::GameObject::Create("Sprite");
    auto renderer = sprite->AddComponent<plat::SpriteRenderer>();
    auto setter = sprite->AddComponent<SortingLayerSetter>();
    setter->SetSortingLayerName("Hud");
    EXPECT_EQ(renderer->sortingLayerName, "Hud");  // at once
    setter->SetSortingOrder(4);
    EXPECT_EQ(renderer->sortingOrder, 4);
    EXPECT_FALSE(setter->IsDirty());
    // A change made directly on the renderer stands until the setter refreshes, which then writes
    // its own 4 over the 9.
    renderer->sortingOrder = 9;
    sprite->SetActive(false);
    sprite->SetActive(true);  // enabling refreshes
    EXPECT_EQ(renderer->sortingOrder, 4);

    auto sparks = plat::GameObject::Create("Sparks");
    auto particles = sparks->AddComponent<plat::ParticleSystemRenderer>();
    // The same setter also serves particle renderers.
    sparks->AddComponent<SortingLayerSetter>()->SetSortingLayerName("Dice");
    EXPECT_EQ(particles->sortingLayerName, "Dice");
    auto bare = plat::GameObject::Create("Bare")->AddComponent<SortingLayerSetter>();
    bare->SetSortingOrder(2);  // nothing to set: only the mark clears
    EXPECT_FALSE(bare->IsDirty());

    auto eye = plat::GameObject::Create("Eye");
    auto camera = eye->AddComponent<plat::Camera>();
    auto modes = eye->AddComponent<SetCameraSortingMode>();
    modes->transparencySortMode = plat::render::TransparencySortMode::Perspective;
    modes->opaqueSortMode = plat::render::OpaqueSortMode::NoDistanceSort;
    // Unlike the layer setter, this component does not act when its fields are set: the camera
    // keeps its defaults until a frame has run.
    EXPECT_EQ(camera->transparencySortMode, plat::render::TransparencySortMode::Default);
    Frames(1);
    EXPECT_EQ(camera->transparencySortMode, plat::render::TransparencySortMode::Perspective);
    // The modes must also reach the camera's view, not just the camera's own fields.
    EXPECT_EQ(camera->View().TransparencySort(), plat::render::TransparencySortMode::Perspective);
    EXPECT_EQ(camera->View().OpaqueSort(), plat::render::OpaqueSortMode::NoDistanceSort);
}

}  // namespace
