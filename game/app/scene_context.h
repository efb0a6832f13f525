// The game's scene contexts: every scene ("Splash", "Meta", "Main", "LoadingScreen", "FirstTimeFlow") has its own
// context, made by the scene's view when it loads and dropped with it, seeing every binding of the root. The scene
// launcher holds a scene's launch back until "StartPromise" has settled.
#pragma once

#include <vector>

#include "framework/core/context_view.h"
#include "game/app/app_root_context.h"
#include "game/data/board_records.h"
#include "game/dialogs/dialog_binder.h"
#include "game/effects/effect_binder.h"

namespace plat {
class Camera;
}

namespace Harrowdel {

// Launches a scene once "StartPromise" has settled, resolved or failed.
class SceneLauncher {
  public:
    // Cancels every running tween, so that none of the previous scene animates objects of the new one.
    SceneLauncher(kestrel::context::SceneContext& context, bool bindQuiter);

    void Prepare();
    // Runs the action when "StartPromise" settles (at once when it has); with a quitter, binds the game closer in the
    // scene and, with appExit, starts it.
    void Launch(bool appExit, plat::Callback<> launchAction = {});

    bool BindQuiter() const { return bindQuiter_; }

  private:
    kestrel::context::SceneContext* context_;
    bool bindQuiter_;
};

// The common base of the game's scene contexts; adds nothing to the framework's bindings.
class HarrowdelSceneContext : public kestrel::context::SceneContext {
  public:
    HarrowdelSceneContext(plat::Ref<kestrel::context::GameContextView> view, bool ingame = false)
        : SceneContext(std::move(view)) {
        (void)ingame;
    }
};

// The view of a game scene; a scene opened first makes the game's root.
class AbstractContextView : public kestrel::context::SceneContextView<AppRootContextView> {
  public:
    // The dialog templates that every gameplay scene registers.
    DialogHandle levelUpDialog;
    DialogHandle diceInfoDialog;
    DialogHandle energyShop;
    DialogHandle prompt;
    // Registered by the splash scene.
    DialogHandle facebookDisconnection;
    plat::Ref<plat::Camera> dimCamera;
    plat::Ref<plat::Camera> overlayCamera;
    plat::Ref<plat::Camera> hudCamera;
};

// The common bindings of the gameplay scenes (meta and level): their signals, dialogs, scene names, experience,
// the selected level and the player's dice.
class AbstractSceneContext : public HarrowdelSceneContext {
  public:
    explicit AbstractSceneContext(plat::Ref<kestrel::context::GameContextView> view);

  protected:
    void DoMapBindings() override;
    // Whether the scene loads the player's dice at start.
    virtual bool LoadDice() { return false; }
    // The dice that the scene needs loaded first.
    virtual std::vector<Harrowdel::Dice> DiceInUse() { return {}; }
    void BindSceneDice();

    DialogBinder dialogBinder{*this};
    EffectBinder effectBinder{*this};
    SceneLauncher sceneLauncher{*this, true};
};

}  // namespace Harrowdel
