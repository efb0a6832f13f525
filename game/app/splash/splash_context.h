// The splash scene's context: its view and mediator, the dialogs the start-up may open, the overlay and its camera,
// and the player-state migrations, filled once "StartPromise" resolves.
#pragma once

#include "game/app/scene_context.h"
#include "game/dialogs/dialog_binder.h"
#include "game/effects/effect_binder.h"

namespace Harrowdel::Splash {

class SplashContextView : public AbstractContextView {
  public:
    DialogHandle recoveryDialog;
    DialogHandle facebookDialog;
    DialogHandle appleDialog;
    DialogHandle deleteAccount;

  protected:
    plat::Ref<kestrel::context::SceneContext> CreateContext() override;
};

class SplashContext : public HarrowdelSceneContext {
  public:
    explicit SplashContext(plat::Ref<SplashContextView> view);

  protected:
    void DoMapBindings() override;
    void DoLaunch() override;

  private:
    plat::Ref<SplashContextView> view_;
    DialogBinder dialogBinder{*this};
    EffectBinder effectBinder{*this};
    SceneLauncher sceneLauncher{*this, true};
};

}  // namespace Harrowdel::Splash
