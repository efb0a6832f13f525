// Every moving, exploding and colouring kind loaded from content and played on real objects in the off-screen host;
// frames are captured midway through an arrow's flight and a hit flash.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/core/coroutine_starter.h"
#include "framework/engine/engine_services.h"
#include "framework/util/tween_lib.h"
#include "game/effects/appearance_effects.h"
#include "game/effects/effect_provider.h"
#include "game/effects/effector.h"
#include "game/effects/explosion_effects.h"
#include "game/effects/order_effects.h"
#include "game/effects/shadow_effects.h"
#include "game/effects/to_target_effects.h"
#include "game/effects/transform_effects.h"
#include "platform/content/template_instance.h"
#include "platform/doc/asset_database.h"
#include "platform/host/host.h"
#include "platform/render/image.h"
#include "platform/render/renderer.h"
#include "platform/scene/engine.h"
#include "platform/world/camera.h"
#include "platform/world/line_renderer.h"
#include "platform/world/sprite_library.h"
#include "platform/world/sprite_renderer.h"
#include "tests/game/effects/host_stage.h"
#include "tests/game/effects/kind_binding.h"

namespace Harrowdel {
namespace {

using L = EffectLifecycle;

// Plays effects loaded from content on coloured squares in an off-screen scene, then compares the
// objects, the recorded lifecycle steps and a few pixels with the expected results. The fixture's
// constructor opens the scene with Build, which makes the objects, binds what the players need and
// installs the provider for loaded effects. A test then plays an effect, advances frames and
// checks that its promise is resolved and the provider holds no active effect. That last check
// covers the whole provider, so overlapping plays must have ended before it.
struct Listener : plat::Object {};

class KindsContentTest : public testing::HostStageTest {
  protected:
    KindsContentTest() {
        // Particles name their images in content, so the baked art is where sprites are looked up.
        plat::SpriteLibrary::SetSharedRoot(std::filesystem::path(HARROWDEL_DATA_DIR) / "art");
        // Build fills the members declared at the end of the class, which are empty references
        // until it has run. The tests use the archer and the provider before they advance a frame,
        // so the scene has to be built by then.
        Open("board", [this] { Build(); });
    }

    template <class E, class I, class P>
    void BindKind() {
        // The testing:: prefix is needed: inside the class the plain name finds this member, which
        // hides the free template and takes no arguments.
        testing::BindKind<E, I, P>(*binder);
    }

    // A plain square sprite.
    plat::Ref<plat::GameObject> Square(const std::string& name, glm::vec3 at, float side, plat::Color color) {
        auto object = plat::GameObject::Create(name);
        object->Transform().SetPosition(at);
        auto sprite = object->AddComponent<plat::SpriteRenderer>();
        plat::render::Sprite plain;
        plain.name = "plain";
        // The texture is white, so the tint set below is the colour that shows. The flash test
        // reads that same field back.
        plain.texture = host.Renderer().WhiteTexture();
        plain.rect = {0, 0, 1, 1};
        plain.uv = {0, 0, 1, 1};
        // The sprite is one pixel wide, so one over the side makes it side units wide: for the
        // ground, 1/9 pixel per unit gives 9 units. The side must not be zero.
        plain.pixelsPerUnit = 1.0f / side;
        sprite->SetSprite(plain);
        sprite->color = color;
        return object;
    }

    // Builds the scene first, then the binder, then the provider that draws on it. The starter and
    // both pool objects must exist before they are bound, because they are bound as ready values.
    void Build() {
        auto root = plat::GameObject::Create("Root");
        starter = root->AddComponent<kestrel::context::CoroutineStarter>();
        auto cameraObject = plat::GameObject::Create("Camera");
        cameraObject->Transform().SetPosition({0, 0, -10});
        auto camera = cameraObject->AddComponent<plat::Camera>();
        camera->orthographic = true;
        // Half the height of the view, which is therefore 8 units tall. The pixel check on the
        // overlapping pieces divides by that 8, so the two change together.
        camera->orthographicSize = 4.0f;
        Square("Ground", {0, -2.6f, 1}, 9.0f, {0.32f, 0.27f, 0.22f, 1});
        archer = Square("Archer", {-2.2f, -1.4f, 0}, 1.0f, {0.35f, 0.55f, 0.85f, 1});
        monster = Square("Monster", {2.2f, -1.2f, 0}, 1.5f, {0.3f, 0.72f, 0.38f, 1});
        // The monster's eye, coloured with it by a flash over its children.
        auto eye = Square("Eye", {2.5f, -0.9f, -0.1f}, 0.3f, {0.95f, 0.95f, 0.85f, 1});
        eye->Transform().SetParent(&monster->Transform(), true);

        particlePool = plat::GameObject::Create("~ParticleEffectPool");
        linePool = plat::GameObject::Create("~LineRenderers");
        binder = plat::New<plat::InjectionBinder>();
        binder->Bind<kestrel::context::ICoroutineStarter>().ToValue(starter);
        binder->Bind<kestrel::engine::ITime>().ToValue(plat::New<kestrel::engine::EngineTime>());
        binder->Bind<kestrel::util::ITweenLib>().ToValue(plat::New<kestrel::util::TweenLibImpl>());
        // Bound to a type, where the services above are bound to finished objects.
        binder->Bind<ITweenContainer>().To<TweenContainer>();
        // Two plain game objects are bound here, so each carries a name taken from a type. Without
        // the names the particle pool and the line pool could not be told apart.
        binder->Bind<plat::GameObject>(plat::BindingName::Of<ParticleEffect>()).ToValue(particlePool);
        binder->Bind<plat::GameObject>(plat::BindingName::Of<plat::LineRenderer>()).ToValue(linePool);
        provider = plat::New<EffectExecutorProvider>(binder, nullptr);
        testing::BindMovingKinds(*binder);
        // These four kinds are not part of BindMovingKinds. The line kind also relies on the line
        // pool bound above.
        BindKind<ToTargetLineEffect, ToTargetLineEffectInline, ToTargetLineEffectInline::Player>();
        BindKind<ShadowHideEffect, ShadowHideEffectInline, ShadowHideEffectInline::Player>();
        BindKind<SortingLayerEffect, SortingLayerEffectInline, SortingLayerEffectInline::Player>();
        BindKind<SiblingIndexEffect, SiblingIndexEffectInline, SiblingIndexEffectInline::Player>();
        // The provider is set on the Effect class, not on an asset, so it is shared state: the
        // Build of the next test replaces it with a provider over its own binder.
        Effect::SetPlayerProvider(plat::Ref<IEffectExecutorProvider>(provider));
    }
    // A projectile at the archer, aimed at the monster.
    plat::Ref<plat::GameObject> Arrow() {
        // Starts from where the archer stands at the time of the call: with the archer at (-2.2,
        // -1.4, 0) the arrow begins at (-1.9, -1.1, -0.2), a little in front of the other pieces.
        auto arrow = Square("Arrow", archer->Transform().Position() + glm::vec3(0.3f, 0.3f, -0.2f), 0.3f,
                            {0.95f, 0.8f, 0.3f, 1});
        arrow->AddComponent<EffectTarget>()->SetTargets(monster);
        return arrow;
    }
    std::vector<L> StepsOf(const plat::Ref<IEffector>& effector) {
        std::vector<L> steps;
        // The recorded steps belong to the concrete Effector, not to the interface that Play
        // returns, hence the cast.
        for (const auto& step : plat::Cast<Effector>(effector)->Steps()) steps.push_back(step.Lifecycle());
        return steps;
    }
    // The play ends with its steps in order and lets go of its players.
    void ExpectPlayed(const plat::Ref<IEffector>& effector, const std::vector<L>& steps, const std::string& path) {
        EXPECT_TRUE(effector->Promise()->IsResolved()) << path;
        // The whole list is compared, so a missing, repeated or swapped step fails, and the path
        // in the message tells which effect it was.
        EXPECT_EQ(StepsOf(effector), steps) << path;
        EXPECT_TRUE(provider->ActiveEffects().empty()) << path;
    }

    // Effects and templates load from the content directory, while sprite images come from the art
    // folder under the data directory.
    plat::AssetDatabase assets{HARROWDEL_CONTENT_DIR};
    plat::Ref<kestrel::context::CoroutineStarter> starter;
    plat::Ref<plat::GameObject> archer;
    plat::Ref<plat::GameObject> monster;
    plat::Ref<plat::GameObject> particlePool;
    plat::Ref<plat::GameObject> linePool;
    plat::Ref<plat::InjectionBinder> binder;
    // Kept as the concrete type, because the tests read its list of active effects.
    plat::Ref<EffectExecutorProvider> provider;
};

// Chains two effects: the arrow's InvokeTarget step starts the flash on the monster. The frame
// counts pick moments inside the flight and the flash, so they depend on the durations set in
// content.
TEST_F(KindsContentTest, ArrowRisesOverTheBoardAndLandsAsTheMonsterFlashes) {
    auto flight = assets.LoadObject<ToTargetEffect>("effects/arrow_flight");
    auto flash = assets.LoadObject<ColorEffect>("effects/hit_flash");
    auto arrow = Arrow();
    const float startY = arrow->Transform().Position().y;
    plat::Ref<IEffector> shot = flight->Play(arrow);
    plat::Ref<IEffector> hit;
    auto listener = plat::New<Listener>();
    // Subscribed after Play has returned, so this relies on InvokeTarget coming in a later frame.
    // The handler writes to a local by reference, and the listener has to stay alive until the
    // arrow lands.
    shot->When(L::InvokeTarget).Once(listener.Get(), [&] { hit = flash->Play(monster); });
    Frames(14);
    // The arrow starts at y -1.1 and the monster stands at -1.2, so a straight flight would sink
    // slightly. Being above -0.6 shows that the path is an arc.
    EXPECT_GT(arrow->Transform().Position().y, startY + 0.5f) << "the arrow is over the top of its flight";
    Capture("arrow_midway.png");
    Frames(24);
    ASSERT_TRUE(hit);
    // The distance includes depth, so the arrow must also have moved from z -0.2 to the monster's
    // 0.
    EXPECT_NEAR(glm::distance(arrow->Transform().Position(), monster->Transform().Position()), 0.0f, 1e-3f);
    EXPECT_EQ(StepsOf(shot), (std::vector<L>{L::Start, L::InvokeTarget, L::End}));
    Frames(4);
    // The monster's own red is 0.3, so a value above 0.8 can come only from the flash.
    EXPECT_GT(monster->GetComponent<plat::SpriteRenderer>()->color.r, 0.8f) << "hot red midway through the flash";
    Capture("hit_flash_midway.png");
    Frames(40);
    const plat::Color restored = monster->GetComponent<plat::SpriteRenderer>()->color;
    // 0.72 is the green given to the monster in Build: the flash has to return to the colour it
    // found.
    EXPECT_NEAR(restored.g, 0.72f, 1e-4f);
    // The monster and its eye, each through its own sprite.
    ExpectPlayed(hit, {L::Start, L::ReturnStart, L::ReturnStart, L::ReturnEnd, L::ReturnEnd, L::End}, "flash");
    ExpectPlayed(shot, {L::Start, L::InvokeTarget, L::End}, "arrow");
}

// Three checks share the scene: shadows at two heights, a timed change of drawing order, and a
// lasting move among siblings. The same left and right pieces serve the last two, so their order
// matters.
TEST_F(KindsContentTest, ThrownDiceCastShadowsOnTheGroundAndALiftedPieceDrawsOverItsNeighbourForAWhile) {
    if (!std::filesystem::exists(std::filesystem::path(HARROWDEL_DATA_DIR) / "art/board/images.json"))
        GTEST_SKIP() << "the art is not baked";
    plat::SpriteLibrary::SetSharedRoot(std::filesystem::path(HARROWDEL_DATA_DIR) / "art");
    // Two dice from content, one high above the board and one just over it.
    std::vector<plat::Ref<SimpleShadow>> shadows;
    for (glm::vec3 at : {glm::vec3(-1.2f, 1.6f, 0), glm::vec3(1.2f, -0.9f, 0)}) {
        auto die = plat::InstantiateTemplate(assets, "effects/casters/thrown-die");
        die->Transform().SetPosition(at);
        die->Transform().SetLocalScale({0.6f, 0.6f, 1});
        // The offset is in the die's own space, which is scaled by 0.6, so the shadow hangs 0.36
        // units below the die. The lookup relies on the template having a child called Shadow.
        die->FindChild("Shadow")->Transform().SetLocalPosition({0, -0.6f, 0.1f});
        shadows.push_back(die->FindChild("Shadow")->GetComponent<SimpleShadow>());
    }
    // The shadows need frames to wake and place themselves before their positions mean anything.
    Frames(2);
    for (auto& shadow : shadows)
        EXPECT_NEAR(shadow->Transform().Position().y, SimpleShadow::GROUND_LEVEL, 1e-4f) << "on the ground";
    // World scale is compared, since it takes in the scale of the die. The first die is the high
    // one, so its shadow must be both smaller and fainter.
    EXPECT_LT(shadows[0]->Transform().LossyScale().x, shadows[1]->Transform().LossyScale().x);
    EXPECT_LT(shadows[0]->GameObject().GetComponent<plat::SpriteRenderer>()->color.a,
              shadows[1]->GameObject().GetComponent<plat::SpriteRenderer>()->color.a);
    Capture("shadows.png");

    // The high die's shadow fades out and back as content says.
    auto hide = assets.LoadObject<ShadowHideEffect>("effects/shadow_hide");
    // Played on the die, not on the shadow itself: the effect has to find the shadow below the
    // object it is given.
    plat::Ref<IEffector> hidden = hide->Play(GameObjectRef(&shadows[0]->Transform().Parent()->GameObject()));
    Frames(60);
    ExpectPlayed(hidden, {L::Start, L::End}, "shadow_hide");
    // Full opacity again after the play shows that the way back ran, although the steps report
    // just a start and an end.
    EXPECT_NEAR(shadows[0]->Opacity(), 1.0f, 1e-4f);

    // Two overlapping pieces: the lifted one draws over its neighbour while the effect lasts.
    auto left = Square("Left", {-0.3f, 2.6f, 0}, 1.0f, {0.85f, 0.3f, 0.25f, 1});
    auto right = Square("Right", {0.3f, 2.6f, 0}, 1.0f, {0.25f, 0.45f, 0.85f, 1});
    left->GetComponent<plat::SpriteRenderer>()->sortingOrder = 1;
    // The pieces span x -0.8 to 0.2 and -0.2 to 0.8, so they overlap around 0. With orders 1 and 2
    // the right, blue one normally covers the left, red one.
    right->GetComponent<plat::SpriteRenderer>()->sortingOrder = 2;
    auto lift = assets.LoadObject<SortingLayerEffect>("effects/lift_to_top");
    plat::Ref<IEffector> lifted = lift->Play(left);
    Frames(5);
    // 21 is above the neighbour's 2, which puts the red piece on top. The order must be back at 1
    // once the effect has ended.
    EXPECT_EQ(left->GetComponent<plat::SpriteRenderer>()->sortingOrder, 21);
    plat::render::Image during = Capture("lift_midway.png");
    Frames(40);
    EXPECT_EQ(left->GetComponent<plat::SpriteRenderer>()->sortingOrder, 1);
    plat::render::Image after = Capture("lift_after.png");
    ExpectPlayed(lifted, {L::Start, L::End}, "lift_to_top");
    // Where the two overlap, the red piece shows during the lift and the blue one after it.
    auto pixel = [](const plat::render::Image& image, int x, int y) {
        // Pixels lie row after row with four bytes each: in an image 100 wide, (3, 2) starts at
        // byte (2 * 100 + 3) * 4 = 812. Index 0 is red and index 2 is blue. The pointer is valid
        // only while the image lives.
        return image.Data() +
               (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width()) + static_cast<std::size_t>(x)) *
                   4;
    };
    // Picks the middle of the overlap, world (0, 2.6). The view is 8 units tall and rows count
    // down from the top, so at a height of 400 the row is 200 - 130 = 70.
    int x = during.Width() / 2, y = during.Height() / 2 - static_cast<int>(2.6f / 8.0f * during.Height());
    EXPECT_GT(pixel(during, x, y)[0], pixel(during, x, y)[2]) << "red over blue mid-effect";
    EXPECT_LT(pixel(after, x, y)[0], pixel(after, x, y)[2]) << "blue over red afterwards";

    // The piece moves to the end of its row for good.
    auto row = plat::GameObject::Create("Row");
    left->Transform().SetParent(&row->Transform(), true);
    right->Transform().SetParent(&row->Transform(), true);
    plat::Ref<IEffector> moved = assets.LoadObject<SiblingIndexEffect>("effects/to_front")->Play(left);
    // Left joined the row first and so had index 0. It is at the end, index 1, without a frame
    // having passed.
    EXPECT_EQ(left->Transform().SiblingIndex(), 1);
    ExpectPlayed(moved, {L::Start, L::End}, "to_front");
}

// Runs a table of effects one after another in the same scene. Each case must have ended within
// its frames before the next one begins, because the check wants an empty provider.
TEST_F(KindsContentTest, EveryKindPlaysFromContentAndReportsItsStepsInOrder) {
    // The three templates stay inactive, as they serve only as patterns for the effects to use and
    // should not run in the scene themselves.
    auto beamTemplate = plat::InstantiateTemplate(assets, "effects/parts/beam", {.activate = false});
    auto sparksTemplate = plat::InstantiateTemplate(assets, "effects/parts/sparks", {.activate = false});
    auto chainTemplate = plat::InstantiateTemplate(assets, "effects/parts/chain", {.activate = false});
    auto hand = plat::GameObject::Create("Hand");
    hand->Transform().SetParent(&archer->Transform(), false);
    hand->Transform().SetLocalPosition({0.4f, 0.4f, 0});
    hand->AddComponent<TargetingEffectOrigin>()->type = TargetingEffectOrigin::Type::Skill;
    // Archer and monster aim at each other, so a targeted kind can be played on either of them.
    archer->AddComponent<EffectTarget>()->SetTargets(monster);
    monster->AddComponent<EffectTarget>()->SetTargets(archer);
    auto crate = Square("Crate", {0, -1.5f, 0}, 0.8f, {0.6f, 0.45f, 0.25f, 1});
    // Puts three pieces at x -0.25, 0 and 0.25 under the crate, for the two cases played on it.
    for (int i = 0; i < 3; ++i) {
        auto piece = Square("Piece", {i * 0.25f - 0.25f, -1.5f, -0.1f}, 0.2f, {0.7f, 0.5f, 0.3f, 1});
        piece->Transform().SetParent(&crate->Transform(), true);
        // Kinematic bodies are not moved by gravity or forces, so the pieces stay in place while
        // the earlier cases run.
        piece->AddComponent<plat::Rigidbody>()->SetKinematic(true);
    }

    struct Case {
        std::string path;
        // Says how the effect is started, so that a case can use a standing object or make a fresh
        // one when its turn comes.
        std::function<plat::Ref<IEffector>(const plat::Ref<IEffect>&)> play;
        std::vector<L> steps;
        int frames = 60;
    };
    // The returned function holds its own reference to the object, so it stays usable after this
    // call. The arrow cases do without it, since they need a new arrow made at play time.
    auto on = [](plat::Ref<plat::GameObject> object) {
        return [object](const plat::Ref<IEffect>& effect) { return effect->Play(object); };
    };
    const std::vector<L> plain{L::Start, L::End};
    // For kinds that report both ends of the way back. Lunge and ember glow report only its start,
    // so they spell out their own lists.
    const std::vector<L> trip{L::Start, L::ReturnStart, L::ReturnEnd, L::End};
    std::vector<Case> cases = {
        {"effects/recoil", on(archer), trip},
        {"effects/spin", on(archer), plain},
        {"effects/pop", on(archer), trip},
        {"effects/wobble", on(monster), plain},
        {"effects/lunge", on(monster), {L::Start, L::ReturnStart, L::End}},
        {"effects/lob",
         [&](const plat::Ref<IEffect>& e) { return e->Play(Arrow()); },
         {L::Start, L::InvokeTarget, L::End}},
        {"effects/chain_line", on(archer), {L::Start, L::InvokeTarget, L::End}},
        {"effects/drain_beam", on(archer), plain},
        {"effects/blink_to_target", [&](const plat::Ref<IEffect>& e) { return e->Play(Arrow()); }, plain},
        {"effects/shatter_fling", on(crate), plain},
        {"effects/crate_burst", on(crate), plain},
        {"effects/ember_glow", on(archer), {L::Start, L::ReturnStart, L::End}},
        {"effects/spark_burst", on(monster), plain},
    };
    for (const Case& c : cases) {
        auto effect = assets.LoadObject<Effect>(c.path);
        // A cast to a kind that does not fit gives null, so each template part is set only on the
        // effect that takes it. This must happen before the play begins.
        if (auto beam = plat::Cast<ToTargetParticleEffect>(effect))
            beam->toTarget->particleSystem = beamTemplate->GetComponent<plat::ParticleSystem>();
        if (auto sparks = plat::Cast<ParticleEffect>(effect))
            sparks->particleEffect->prefab = sparksTemplate->GetComponent<plat::ParticleSystem>();
        if (auto chain = plat::Cast<ToTargetLineEffect>(effect))
            chain->ToTargetLine->line = chainTemplate->GetComponent<plat::LineRenderer>();
        plat::Ref<IEffector> effector = c.play(effect->Self());
        Frames(c.frames);
        ExpectPlayed(effector, c.steps, c.path);
    }
    // Free lines are counted for the template they were made from. One chain was played, so one
    // line must be waiting for reuse.
    EXPECT_EQ(ToTargetLineEffectInline::Player::FreeLines(*chainTemplate->GetComponent<plat::LineRenderer>()), 1)
        << "the chain went back to its pool after retracting";
}

// Plays each effect twice on an arrow, once stopped and once with its object destroyed under it.
// Steps are not compared here; what matters is that the promise settles and no player stays
// active.
TEST_F(KindsContentTest, StoppedMidwayOrWithTheirObjectDestroyedNothingStaysPending) {
    auto beamTemplate = plat::InstantiateTemplate(assets, "effects/parts/beam", {.activate = false});
    auto sparksTemplate = plat::InstantiateTemplate(assets, "effects/parts/sparks", {.activate = false});
    auto chainTemplate = plat::InstantiateTemplate(assets, "effects/parts/chain", {.activate = false});
    const std::vector<std::string> paths = {"effects/arrow_flight", "effects/lob",           "effects/recoil",
                                            "effects/wobble",       "effects/lunge",         "effects/hit_flash",
                                            "effects/pop",          "effects/shatter_fling", "effects/chain_line",
                                            "effects/drain_beam",   "effects/spark_burst",   "effects/ember_glow"};
    for (const std::string& path : paths) {
        auto effect = assets.LoadObject<Effect>(path);
        if (auto beam = plat::Cast<ToTargetParticleEffect>(effect))
            beam->toTarget->particleSystem = beamTemplate->GetComponent<plat::ParticleSystem>();
        if (auto sparks = plat::Cast<ParticleEffect>(effect))
            sparks->particleEffect->prefab = sparksTemplate->GetComponent<plat::ParticleSystem>();
        if (auto chain = plat::Cast<ToTargetLineEffect>(effect))
            chain->ToTargetLine->line = chainTemplate->GetComponent<plat::LineRenderer>();
        // An arrow has a sprite and a target, so it can stand in as the object for these different
        // kinds.
        auto stoppedArrow = Arrow();
        plat::Ref<IEffector> stopped = effect->Play(stoppedArrow);
        Frames(3);
        stopped->Stop();
        // Checked with no frame in between: Stop itself has to settle the promise, and it resolves
        // rather than rejects.
        EXPECT_TRUE(stopped->Promise()->IsResolved()) << path;

        auto doomed = Arrow();
        plat::Ref<IEffector> orphan = effect->Play(doomed);
        Frames(3);
        doomed->DestroyImmediate();
        // Leaves time for what the destroyed object's play still had running. The empty provider
        // checked next covers the stopped play as well.
        Frames(60);
        EXPECT_TRUE(orphan->Promise()->IsResolved()) << path;
        EXPECT_TRUE(provider->ActiveEffects().empty()) << path;
        // Removes the surviving arrow, so that arrows do not pile up in the scene from path to
        // path.
        stoppedArrow->DestroyImmediate();
    }
}

}  // namespace
}  // namespace Harrowdel
