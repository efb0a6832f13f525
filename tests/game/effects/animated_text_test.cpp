// The floating text of the kit, from content: its figure, colour and badge, and its show effect rising with it in
// the off-screen host, captured midway.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "framework/core/coroutine_starter.h"
#include "framework/engine/auto_scale_text.h"
#include "framework/engine/engine_services.h"
#include "framework/util/tween_lib.h"
#include "game/effects/animated_text.h"
#include "game/effects/combo_effect.h"
#include "game/effects/effect_provider.h"
#include "game/effects/effector.h"
#include "game/effects/transform_effects.h"
#include "platform/content/template_instance.h"
#include "platform/doc/asset_database.h"
#include "platform/host/host.h"
#include "platform/render/image.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/engine.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "platform/world/sprite_library.h"
#include "tests/game/effects/kind_binding.h"
#include "tests/support/build_data.h"

namespace Harrowdel {
namespace {

namespace fs = std::filesystem;

fs::path DataDir() {
    return plat::testing::BuildDataDir();
}

using testing::BindKind;

TEST(AnimatedTextContent, ShowsItsFigureOnItsBadgeAndRisesWithItsEffect) {
    // The virtual clock ties time to frames instead of the machine's speed, so counting frames
    // gives exact moments of the effect.
    plat::Host host({.windowSize = {360, 640}, .offscreen = true, .virtualClock = true, .audio = false});
    if (fs::exists(DataDir() / "fonts")) host.LoadFonts(DataDir() / "fonts");
    plat::SpriteLibrary::SetSharedRoot(DataDir() / "art");
    plat::render::SpriteLibrary sprites(DataDir());  // the kit's sprites, by name, for content
    plat::AssetDatabase assets{HARROWDEL_CONTENT_DIR};
    // These live outside the scene's loader, which fills them by reference, because the test goes
    // on using them after the loader has returned.
    plat::Ref<AnimatedText> floating;
    plat::Ref<plat::InjectionBinder> binder;
    plat::Ref<EffectExecutorProvider> provider;
    host.Engine().Scenes().Register("board", [&](plat::Scene&) {
        auto root = plat::GameObject::Create("Root");
        auto starter = root->AddComponent<kestrel::context::CoroutineStarter>();
        auto canvas = plat::GameObject::CreateUi("Canvas");
        canvas->AddComponent<plat::Canvas>();
        canvas->AddComponent<plat::CanvasScaler>();
        plat::InstanceOptions options;
        options.parent = &canvas->Transform();
        auto object = plat::InstantiateTemplate(assets, "ui/animated_text", options);
        floating = object->GetComponent<AnimatedText>();

        binder = plat::New<plat::InjectionBinder>();
        binder->Bind<kestrel::context::ICoroutineStarter>().ToValue(starter);
        binder->Bind<kestrel::engine::ITime>().ToValue(plat::New<kestrel::engine::EngineTime>());
        binder->Bind<kestrel::util::ITweenLib>().ToValue(plat::New<kestrel::util::TweenLibImpl>());
        binder->Bind<ITweenContainer>().To<TweenContainer>();
        // The provider is built with the binder and then bound in it, so effects that play other
        // effects can be given the same provider.
        provider = plat::New<EffectExecutorProvider>(binder, nullptr);
        binder->Bind<IEffectExecutorProvider>().ToValue(provider);
        // A combo is played through its parts, so the position and scale kinds are bound along
        // with it.
        binder->Bind<ISingleEffectPlayer>(PlayerBindingName<ComboEffect>()).To<ComboEffect::Player<IComboEffect>>();
        BindKind<PositionEffect, PositionEffectInline, PositionEffectInline::Player>(*binder);
        BindKind<ScaleEffect, ScaleEffectInline, ScaleEffectInline::Player>(*binder);
        // The provider is held statically for all effects, so it must be set before any effect is
        // played and taken away again at the end of the test.
        Effect::SetPlayerProvider(plat::Ref<IEffectExecutorProvider>(provider));
    });
    host.Engine().Scenes().LoadScene("board");
    auto frame = [&] {
        host.PumpEvents();
        host.RenderFrame();
        host.Present();
    };
    frame();
    // Everything below uses the text without asking again, so a template that failed to load has
    // to stop the test here.
    ASSERT_TRUE(floating);

    EXPECT_EQ(floating->Value(), "+25");
    // Its badge and figure let a tap through to the button it floats over.
    // Centred on the canvas origin, its badge covers the screen's top left corner.
    for (const auto& hit : host.Ui().RaycastAll({30.0f, 20.0f}))
        EXPECT_FALSE(hit->GameObject().Transform().IsChildOf(floating->GameObject().Transform()))
            << hit->GameObject().Name() << " catches the tap";
    floating->SetValue("-12");
    floating->SetColor({0.95f, 0.3f, 0.25f, 1.0f});
    auto* value = floating->GameObject().FindChild("Value")->GetComponent<plat::Text>().Get();
    EXPECT_EQ(value->Content(), "-12");
    EXPECT_EQ(value->Colour(), glm::vec4(0.95f, 0.3f, 0.25f, 1.0f));
    EXPECT_TRUE(dynamic_cast<kestrel::ui::AutoScaleText*>(value)) << "a long figure shrinks onto its badge";
    auto background = floating->GameObject().FindChild("Background")->GetComponent<plat::Image>();
    // An empty sprite reference clears the badge, and the component stays so that another sprite
    // can be set.
    floating->SetBackground({});
    EXPECT_FALSE(background->SpriteSource());
    plat::render::SpriteRef badge = sprites.Find("tooltip");
    ASSERT_TRUE(badge);
    floating->SetBackground(badge);
    EXPECT_TRUE(background->SpriteSource() == badge);

    // Whoever shows it marks it animating until its effect completes.
    plat::Ref<IEffect> show = floating->ShowEffect();
    ASSERT_TRUE(show);
    EXPECT_NEAR(show->GetDuration(), 0.8f, 1e-5f);
    // The height is read before playing, since the later checks measure the rise from it.
    const float startY = floating->Transform().LocalPosition().y;
    // The flag belongs to the caller and not to the effect: it is raised before Play and lowered
    // in the completion callback, so the same pair is needed wherever the text is shown.
    floating->SetAnimating(true);
    plat::Ref<IEffector> effector = show->Play(plat::Ref<plat::GameObject>(&floating->GameObject()));
    effector->OnComplete(floating.Get(), [&] { floating->SetAnimating(false); });
    // Twelve frames at a sixtieth of a second make 0.2 s, a quarter of the effect's 0.8 s, so it
    // is seen while still moving.
    for (int i = 0; i < 12; ++i) frame();  // 0.2 s on the virtual clock
    EXPECT_TRUE(floating->Animating());
    EXPECT_GT(floating->Transform().LocalPosition().y, startY + 20.0f);
    EXPECT_GT(floating->Transform().LocalScale().x, 1.0f) << "still swollen";
    // The steps of a frame are written out here so that the screenshot falls between drawing and
    // presenting.
    host.PumpEvents();
    host.RenderFrame();
    plat::render::Image shot = host.Screenshot();
    host.Present();
    auto folder = fs::temp_directory_path() / "harrowdel-effects";
    // A folder left by an earlier run is no error for this call.
    fs::create_directories(folder);
    shot.SavePng((folder / "animated_text_midway.png").string());
    // Sixty more frames are a full second, well past the 0.6 s that remain, so the end values can
    // be checked.
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_FALSE(floating->Animating());
    // The whole rise is 140 units and stays after the effect, while the scale goes back to exactly
    // 1. Whoever shows the text again must therefore set its position first.
    EXPECT_NEAR(floating->Transform().LocalPosition().y, startY + 140.0f, 1e-3f);
    EXPECT_EQ(floating->Transform().LocalScale(), glm::vec3(1.0f));
    EXPECT_TRUE(effector->Promise()->IsResolved());

    // Shown at a counter in the top right corner, it swells and rises against the screen's edges, wholly seen on
    // every frame.
    auto* canvas = plat::Canvas::Of(floating->GameObject());
    ASSERT_TRUE(canvas);
    const plat::Rect screen = canvas->GameObject().GetComponent<plat::RectTransform>()->Rect();
    // Placed 20 units from the right edge and 90 from the top, the text has less room than its
    // swell and its rise of 140 need, so it has to be held back at both edges.
    floating->Transform().SetPosition(glm::vec3(screen.width - 20.0f, screen.height - 90.0f, 0.0f));
    floating->SetAnimating(true);
    // The same effect object is played a second time, and each run gets its own effector and its
    // own completion callback.
    plat::Ref<IEffector> cornered = show->Play(plat::Ref<plat::GameObject>(&floating->GameObject()));
    cornered->OnComplete(floating.Get(), [&] { floating->SetAnimating(false); });
    float widest = 0.0f;
    // The effect takes about 48 frames. The limit of 60 leaves some slack and ends the loop even
    // if completion never comes.
    for (int i = 0; i < 60 && floating->Animating(); ++i) {
        frame();
        // Corner 0 is the lower left and corner 2 the upper right, so these two are enough to test
        // all four edges. They are read after each frame because the text could stick out for just
        // a moment.
        const auto corners = floating->Transform().WorldCorners();
        widest = std::max(widest, corners[2].x - corners[0].x);
        // A failed check then names the frame it happened in.
        SCOPED_TRACE(i);
        EXPECT_GE(corners[0].x, -1e-3f);
        EXPECT_GE(corners[0].y, -1e-3f);
        EXPECT_LE(corners[2].x, screen.width + 1e-3f);
        EXPECT_LE(corners[2].y, screen.height + 1e-3f);
    }
    // Staying on the screen would be easy for a text that never grew, so this makes sure the swell
    // really took place.
    EXPECT_GT(widest, 250.0f) << "the swell was seen";
    // The provider and its binder belong to this test, so the static link to them is cut before
    // they go out of scope, and the text is let go while the host still exists.
    Effect::SetPlayerProvider(nullptr);
    floating.Reset();
}

}  // namespace
}  // namespace Harrowdel
