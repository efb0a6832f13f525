// Six dice of the real content on a running engine, built by the level's dice builder, with the level's rolling
// services bound around them. The host runs off screen on a virtual clock; the frame time the services read is the
// test's.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/io/resource_manager.h"
#include "game/dice/available_dice.h"
#include "game/dice/dice_mesh.h"
#include "game/level/board/dice/dice_builder.h"
#include "game/level/board/dice/dice_results.h"
#include "game/level/board/dice/swipe_rollers.h"
#include "game/level/board/dice/touch_targeter.h"
#include "game/level/core/phase_kinds.h"
#include "platform/host/host.h"
#include "platform/inject/injection_binder.h"
#include "platform/inject/view.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_driver.h"
#include "platform/world/sprite_library.h"
#include "step_time.h"

namespace Harrowdel::testing {

// Builds a running engine with an injection context and hands derived fixtures the binder, the
// dice builder and the rolling services bound around them. SetUp binds everything with an empty
// dice list; MakeDice later fills that same list, so services and tests look at the same dice. A
// derived fixture runs this SetUp first, makes its dice, then binds and fetches the service under
// test. Time has two sources: Frames advances the host, while services that ask for the bound
// clock read the StepTime. Roll signals are recorded in rollStarts and rollEnds for the tests to
// compare.
class RollPhase : public Phase, public IRollPhase {};

class DiceFixture : public ::testing::Test {
  protected:
    // Members are built before this body runs, so the host and engine are usable here. The scene
    // gets an empty setup function and must be registered under its name before it can be loaded
    // by it.
    DiceFixture() {
        plat::SpriteLibrary::SetSharedRoot(std::filesystem::path(HARROWDEL_DATA_DIR) / "art");
        host.SetDrawing(false);
        engine.Scenes().Register("test", [](plat::Scene&) {});
        engine.Scenes().LoadScene("test");
        Frames(1);
    }

    void SetUp() override {
        auto root = plat::GameObject::Create("Root");
        // The views the builder makes join this context.
        auto contextView = root->AddComponent<plat::ContextView>();
        // The context needs the view to exist and the view then gets the context back. Both links
        // stand before Start, and the binder is taken from the context after that. It is a raw
        // pointer into the context, which the fixture's own reference keeps alive.
        context = plat::New<plat::Context>(plat::Ref<plat::Object>(contextView));
        contextView->SetContext(context);
        context->Start();
        binder = &context->Injection();
        resources = root->AddComponent<kestrel::io::ResourceManager>();
        // Must come before the first Load below, which reads the packaged content. The manager
        // gets a pointer to the fixture's asset database, not one of its own.
        resources->SetPackagedAssets(&assets);
        binder->Bind<kestrel::io::IResourceManager>().ToValue(plat::Ref<kestrel::io::IResourceManager>(resources));
        kestrel::io::ResourceHandle<FaceSettings> faces;
        faces.SetPath("dice/face_settings");
        binder->Bind<IFaceSettings>().ToValue(plat::Ref<IFaceSettings>(resources->Load(faces)));
        // No one keeps a handle on these three promises, so they stay pending: the catalogue can
        // be injected but never receives records.
        auto catalogue = plat::New<AvailableDice>(plat::MakePromise<plat::Ref<IDiceFeature>>(),
                                                  plat::MakePromise<std::shared_ptr<const IPlayerFacts>>(),
                                                  plat::MakePromise<plat::Ref<IMetaSettings>>());
        binder->Bind<IAvailableDice>().ToValue(plat::Ref<IAvailableDice>(catalogue));
        binder->Bind<DiceBuilder>().ToSingleton();
        builder = binder->GetInstance<DiceBuilder>();

        binder->Bind<kestrel::engine::ITime>().ToValue(plat::Ref<kestrel::engine::ITime>(time));
        // Binds the shared list itself while it is still empty. Tests may clear or refill it, but
        // must not put another vector in its place, or services holding the bound one would keep
        // seeing the old dice.
        binder->Bind<LevelDiceViews>().ToValue(dice);
        // Kept by its concrete type as well as bound by interface, so that tests can ask the very
        // targeter the services use whether it is blocked.
        diceTargeter = plat::New<DiceTargeter>(nullptr, nullptr, nullptr, time);
        binder->Bind<IDiceTargeter>().ToValue(plat::Ref<IDiceTargeter>(diceTargeter));
        binder->Bind<IGridTargeter>().ToValue(
            plat::Ref<IGridTargeter>(plat::New<GridTargeter>(nullptr, nullptr, nullptr, time, nullptr)));
        binder->Bind<IHudTouchTargeter>().ToValue(plat::Ref<IHudTouchTargeter>(
            plat::New<TouchTargeter<IHighlightable>>(nullptr, nullptr, nullptr, time, nullptr)));
        binder->Bind<DialogCountSignal>().ToSingleton();
        binder->Bind<IDialogStack>().To<DialogStack>().ToSingleton();
        binder->Bind<IResultForcer>().To<ResultForcer>().ToSingleton();
        binder->Bind<RollStartSignal>().ToSingleton();
        binder->Bind<RollEndSignal>().ToSingleton();
        binder->Bind<PhaseLifecycleSignal>().ToSingleton();
        // The signals are singletons, so these listeners hear what the services dispatch. Each end
        // signal appends the size of its dice list: {6} means one finished roll that reported six
        // dice.
        binder->GetInstance<RollStartSignal>()->AddListener(listener.Get(), [this] { ++rollStarts; });
        binder->GetInstance<RollEndSignal>()->AddListener(
            listener.Get(), [this](const std::vector<plat::Ref<IDiceView>>& all) { rollEnds.push_back(all.size()); });
    }

    // The dice of these names, slot by slot, each showing a random face and Ready.
    void MakeDice(const std::vector<std::string>& names) {
        // The prefab and its prototype view are loaded before the builder copies from them. The
        // last argument of Create turns the cache off, so a name given four times yields four
        // separate dice. Dice are appended; a caller wanting a fresh set clears the list first.
        for (const std::string& name : names) {
            DiceHandle handle("dice/" + name);
            resources->LoadPrefab(handle);
            plat::Ref<IDiceView> prototype = handle.PrototypeObject()->GetComponent<IDiceView>();
            prototype->Load(*resources, false, false, true, false);
            plat::Ref<IDiceView> die = builder->Create(handle, 1, 1, false);
            die->SetState(DiceState::Ready);
            dice->push_back(die);
        }
        Frames(1);
    }

    // Advances the host only; the delta that services read from the bound clock stays as the test
    // set it.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            host.RenderFrame();
        }
    }
    // Runs frames until the predicate holds; false after 300 of them.
    bool FramesUntil(const std::function<bool()>& done) {
        // The predicate is asked before each frame, so one that already holds costs no frame. It
        // is asked once more for the return value, so it must give the same answer when repeated.
        for (int i = 0; i < 300 && !done(); ++i) Frames(1);
        return done();
    }

    // Which face number of the die lies up, towards the player, by its face views' directions.
    static int FaceUp(IDiceView& die) {
        // A face counts as up when its rotated direction lies within about 18 degrees of the top
        // (cosine 0.95). Neighbouring faces of a cube are 90 degrees apart, so no two can pass
        // together. Spin about the viewing axis does not matter. A die caught between faces gives
        // 0, which equals no result from 1 to 6.
        glm::quat rotation = die.GameObject().Transform().Rotation();
        for (int n = 1; n <= 6; ++n) {
            glm::vec3 direction = rotation * glm::normalize(die.Face(n)->GameObject().Transform().LocalPosition());
            if (glm::dot(direction, kDiceTop) > 0.95f) return n;
        }
        return 0;
    }

    // Off screen on a virtual clock; frames of the host's frame length.
    plat::Host host{{.windowSize = {360, 640}, .offscreen = true, .virtualClock = true, .audio = false}};
    // Refers into the host, so it must stay declared after it.
    plat::Engine& engine = host.Engine();
    plat::AssetDatabase assets{HARROWDEL_CONTENT_DIR};
    plat::Ref<kestrel::io::ResourceManager> resources;
    plat::Ref<plat::Context> context;
    plat::InjectionBinder* binder = nullptr;
    plat::Ref<StepTime> time = plat::New<StepTime>();
    // One vector behind a shared pointer, created here so that SetUp can bind it before any die
    // exists.
    LevelDiceViews dice = std::make_shared<std::vector<plat::Ref<IDiceView>>>();
    plat::Ref<DiceBuilder> builder;
    plat::Ref<DiceTargeter> diceTargeter;
    // Derives from both Phase and IRollPhase, so listeners can tell it from a plain Phase when its
    // lifecycle is dispatched.
    plat::Ref<IPhase> rollPhase = plat::New<RollPhase>();
    // Owns the fixture's listeners.
    plat::Ref<plat::Object> listener = plat::New<plat::Object>();
    int rollStarts = 0;
    std::vector<std::size_t> rollEnds;
};

}  // namespace Harrowdel::testing
