// Effects loaded from content play on real scene objects in the off-screen host; frames are captured midway.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/core/coroutine_starter.h"
#include "framework/engine/engine_services.h"
#include "game/effects/camera_effects.h"
#include "game/effects/combo_effect.h"
#include "game/effects/effect_provider.h"
#include "game/effects/effector.h"
#include "platform/doc/asset_database.h"
#include "platform/host/host.h"
#include "platform/render/image.h"
#include "platform/render/renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/graphic.h"
#include "tests/game/effects/host_stage.h"

namespace Harrowdel {
namespace {

using L = EffectLifecycle;

// Draws the scene for the captures: a coloured square per Block, through the scene's camera, and the tint
// overlays' colour over the whole view.
struct Block : plat::Component {
    plat::Color color;
    glm::vec2 size{1.0f};
};

// Awake only registers the draw step. The camera is assigned after AddComponent and Draw uses it
// unchecked, so it must be set before the first frame is drawn.
struct SceneDrawer : plat::Component {
    plat::Ref<kestrel::engine::EngineCamera> camera;
    void Awake() override { plat::Engine::Current().AddFrameStep(plat::FramePhase::Draw, this, &SceneDrawer::Draw); }
    void Draw() {
        auto& renderer = plat::Host::Current().Renderer();
        camera->backgroundColor = plat::Color{0.12f, 0.1f, 0.16f, 1.0f};
        auto& cam = camera->View();
        plat::Transform& t = camera->plat::Component::Transform();
        for (auto& root : GameObject().OwnerScene().RootObjects())
            for (auto& block : root->GetComponentsInChildren<Block>()) {
                plat::render::SpriteItem item;
                // Only the block's position is used, so its rotation and scale do not show in a
                // capture; the size comes from the component.
                item.transform = glm::translate(glm::mat4(1.0f), block->Transform().Position());
                item.size = block->size;
                item.color = {block->color.r, block->color.g, block->color.b, block->color.a};
                renderer.Items().AddSprite(item);
            }
        // The blocks are rendered before any veil is added, so that the tint passes below lie over
        // a finished picture.
        renderer.Render(cam);
        for (auto& root : GameObject().OwnerScene().RootObjects())
            for (auto& image : root->GetComponentsInChildren<plat::Image>()) {
                glm::vec4 c = image->Colour();
                // A copy of the camera, so that turning off clearing does not stick to the scene's
                // camera. With clearing on, this pass would wipe the blocks already drawn.
                plat::render::Camera screen = cam;
                screen.SetClear(plat::render::ClearFlags::Nothing);
                plat::render::SpriteItem veil;
                // Placed 5 units in front of the camera and moved along with it, so a shake cannot
                // uncover an edge. From z = -10 this is z = -5, nearer than the blocks at 0, and
                // 40 units far exceed the view's height of 8.
                veil.transform = glm::translate(glm::mat4(1.0f), t.Position() + glm::vec3(0, 0, 5));
                veil.size = {40.0f, 40.0f};
                veil.color = c;
                renderer.Items().AddSprite(veil);
                renderer.Render(screen);
            }
    }
};

class EffectContentTest : public testing::HostStageTest {
  protected:
    // Build is handed over as a callback and fills the members below, which the tests use without
    // checking them.
    EffectContentTest() {
        Open("fight", [this] { Build(); });
    }

    void Build() {
        auto root = plat::GameObject::Create("Root");
        starter = root->AddComponent<kestrel::context::CoroutineStarter>();
        auto cameraObject = plat::GameObject::Create("Camera");
        // The camera's rest position. The tests compare with exactly this value after a shake, so
        // a change here has to be made there too.
        cameraObject->Transform().SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<kestrel::engine::EngineCamera>();
        camera->orthographic = true;
        camera->orthographicSize = 4.0f;
        auto drawer = root->AddComponent<SceneDrawer>();
        drawer->camera = camera;
        auto ground = plat::GameObject::Create("Ground");
        ground->Transform().SetPosition({0, -2.5f, 0});
        auto slab = ground->AddComponent<Block>();
        slab->color = {0.35f, 0.3f, 0.25f, 1};
        slab->size = {8.0f, 1.5f};
        monster = plat::GameObject::Create("Monster");
        auto body = monster->AddComponent<Block>();
        body->color = {0.3f, 0.75f, 0.4f, 1};
        body->size = {1.6f, 1.6f};
        shakeable = monster->AddComponent<CameraShakeable>();
        // The z factor is not zero, so a z offset of 0 in the test shows the lock at work and not
        // a shake multiplied away.
        shakeable->shakeMultiplier = {2.0f, 1.0f, 0.5f};

        binder = plat::New<plat::InjectionBinder>();
        binder->Bind<kestrel::context::ICoroutineStarter>().ToValue(starter);
        // Made without a scene-change signal. The provider takes the binder first and is then
        // bound in it, so the binder has to exist before both steps.
        provider = plat::New<EffectExecutorProvider>(binder, nullptr);
        binder->Bind<IEffectExecutorProvider>().ToValue(provider);
        binder->Bind<ISingleEffectPlayer>(PlayerBindingName<ComboEffect>()).To<ComboEffect::Player<IComboEffect>>();
        // The shake and its inline kind are looked up under different binding names but share one
        // player class, so both need a line here.
        binder->Bind<ISingleEffectPlayer>(PlayerBindingName<CameraShakeEffect>()).To<CameraShakeEffectInline::Player>();
        binder->Bind<ISingleEffectPlayer>(PlayerBindingName<CameraShakeEffectInline>())
            .To<CameraShakeEffectInline::Player>();
        binder->Bind<ISingleEffectPlayer>(PlayerBindingName<CameraTintEffect>()).To<CameraTintEffectInline::Player>();
        // Set on the class, not on one effect, so combos loaded from content later find this
        // provider without being handed it.
        Effect::SetPlayerProvider(plat::Ref<IEffectExecutorProvider>(provider));
    }

    plat::AssetDatabase assets{HARROWDEL_CONTENT_DIR};
    plat::Ref<kestrel::context::CoroutineStarter> starter;
    plat::Ref<kestrel::engine::EngineCamera> camera;
    plat::Ref<plat::GameObject> monster;
    plat::Ref<CameraShakeable> shakeable;
    plat::Ref<plat::InjectionBinder> binder;
    plat::Ref<EffectExecutorProvider> provider;
};

// Derives from plat::Object so that it can also be passed as the owner of the listeners that fill
// it.
struct Log : plat::Object {
    std::vector<std::string> lines;
};

std::string Describe(const plat::Ref<IEffect>& effect, L step) {
    // Indexed by the numeric value of the step, so the order must match the declaration of
    // EffectLifecycle.
    static const char* names[] = {"Start", "ReturnStart", "TargetingStart",       "InvokeTarget",       "Cancel",
                                  "End",   "ReturnEnd",   "TargetingSourceStart", "TargetingSourceEnd", "Finalize"};
    std::string kind = dynamic_cast<ComboEffect*>(effect.Peek())               ? "combo"
                       : dynamic_cast<CameraTintEffectInline*>(effect.Peek())  ? "tint"
                       : dynamic_cast<CameraShakeEffectInline*>(effect.Peek()) ? "shake"
                                                                               : "?";
    return kind + " " + names[static_cast<int>(step)];
}

TEST_F(EffectContentTest, HeavyHitPlaysItsItemsInOrderAndShakesTheMonster) {
    auto combo = assets.LoadObject<ComboEffect>("effects/heavy_hit");
    EXPECT_NEAR(combo->Duration(), 1.0f, 1e-5f);  // shake 0-0.4, flash 0.1-0.6, then the rumble to 1.0
    auto log = plat::New<Log>();
    plat::Ref<IEffector> effector = combo->Play(monster);
    // Attached after Play(), yet the log is expected to begin with "combo Start": steps already
    // taken are passed on to a new listener.
    effector->ForEach(log.Get(), [&](const plat::Ref<IEffect>& effect, L step, const GameObjectRef&) {
        log->lines.push_back(Describe(effect, step));
    });
    int completions = 0;
    effector->OnComplete(log.Get(), [&] { ++completions; });

    // Asking another speed rebuilds the shared timeline; the running play keeps its own schedule.
    EXPECT_NEAR(combo->GetDuration(2.0f), 0.55f, 1e-5f);  // durations shrink, the delay does not
    Frames(14);                                           // 0.23 s: the shake and the flash are both under way
    EXPECT_TRUE(shakeable->Shaking());
    EXPECT_NE(monster->Transform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(monster->Transform().LocalPosition().z, 0.0f) << "z is locked";
    EXPECT_NE(camera->plat::Component::Transform().LocalPosition(), glm::vec3(0, 0, -10)) << "the camera shakes too";
    plat::render::Image midway = Capture("heavy_hit_midway.png");
    EXPECT_EQ(midway.Width(), 360);

    // With the 14 frames before, this makes 74 frames or about 1.23 s, past the combo's end at 1.0
    // s.
    Frames(60);
    EXPECT_EQ(log->lines, (std::vector<std::string>{"combo Start", "shake Start", "tint Start", "shake End",
                                                    "shake Start", "tint End", "shake End", "combo End"}))
        << "the rumble starts once the impact shake has ended, while the flash still runs; the combo ends last";
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(effector->Promise()->IsResolved());
    // Compared exactly, without a tolerance: a shake has to take its whole offset back, or small
    // remainders would add up over many hits.
    EXPECT_EQ(monster->Transform().LocalPosition(), glm::vec3(0.0f)) << "the monster is back at rest";
    EXPECT_EQ(camera->plat::Component::Transform().LocalPosition(), glm::vec3(0, 0, -10));
    EXPECT_FALSE(shakeable->Shaking());
    EXPECT_TRUE(provider->ActiveEffects().empty());
    Capture("heavy_hit_after.png");
}

// Whether an effect, or any effect within it, tints the whole view.
bool Tints(const plat::Ref<IEffect>& effect) {
    if (dynamic_cast<CameraTintEffect*>(effect.Peek()) || dynamic_cast<CameraTintEffectInline*>(effect.Peek()))
        return true;
    // Goes down through nested combos and stops at the first tint. Disabled items are searched as
    // well, and the recursion ends only if no combo contains itself.
    if (auto combo = plat::Cast<ComboEffect>(effect))
        for (const ComboItem& item : combo->effects)
            if (Tints(item.Effect())) return true;
    return false;
}

// A blow that the shields take whole must not flash the view red: the monsters' strike only shakes it, and the red
// flash is the health bar's, which plays it for a hit that lowers health.
TEST_F(EffectContentTest, AMonstersStrikeShakesTheViewAndLeavesTheRedFlashToTheHealthBar) {
    auto strike = assets.LoadObject<ComboEffect>("effects/occupant/monster_strike");
    // A strike that failed to load holds no tint either, so without this the next check would say
    // nothing about the content.
    ASSERT_TRUE(strike);
    EXPECT_FALSE(Tints(plat::Ref<IEffect>(strike)));
    // The counter-check: shows that Tints does recognise a tint in loaded content, which gives the
    // false result above its meaning.
    EXPECT_TRUE(Tints(plat::Ref<IEffect>(assets.LoadObject<CameraTintEffect>("effects/hurt_flash"))));
}

TEST_F(EffectContentTest, StoppedMidwayOrWithItsObjectDestroyedNothingStaysPending) {
    auto combo = assets.LoadObject<ComboEffect>("effects/heavy_hit");
    plat::Ref<IEffector> stopped = combo->Play(monster);
    // Eight frames are about 0.13 s, so the shake from 0 and the flash from 0.1 are both running
    // when the stop comes.
    Frames(8);
    stopped->Stop();
    // No frame runs between the stop and these checks, so the positions and the active list must
    // be restored within Stop() itself.
    EXPECT_TRUE(stopped->Promise()->IsResolved());
    EXPECT_TRUE(provider->ActiveEffects().empty());
    EXPECT_EQ(monster->Transform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_FALSE(shakeable->Shaking());

    plat::Ref<IEffector> orphan = combo->Play(monster);
    Frames(5);
    // About 0.08 s into the play, in the middle of the first shake, the object being shaken
    // disappears.
    monster->DestroyImmediate();
    // Together with the five frames before, 75 frames or 1.25 s, beyond the combo's full length of
    // 1.0 s.
    Frames(70);
    EXPECT_TRUE(orphan->Promise()->IsResolved());
    EXPECT_TRUE(provider->ActiveEffects().empty());
    // The camera outlives the monster and was shaken as well, so it has to return to rest even
    // though the play lost its object.
    EXPECT_EQ(camera->plat::Component::Transform().LocalPosition(), glm::vec3(0, 0, -10));
}

}  // namespace
}  // namespace Harrowdel

namespace Harrowdel {
PLAT_REGISTER(Block, plat::Component);
}
