// The meta scene "Meta": its context binds the main menu, the map and the start-up events in their running order,
// and runs the start-up once "StartPromise" has settled.
#pragma once

#include "framework/core/context_view.h"
#include "game/app/meta/meta_startup.h"

namespace Harrowdel {

// Told by the tournament reward step that the start-up has passed it; the tournament menu listens.
class TournamentRewardStartupSignal : public plat::Signal<> {};

// TODO(step6): derive from AbstractContextView once the game's scene contexts land.
class MetaContextView : public kestrel::context::SceneContextView<kestrel::context::RootContextView> {
  protected:
    plat::Ref<kestrel::context::SceneContext> CreateContext() override;
};

// TODO(step6): derive from AbstractSceneContext (common bindings first, LoadDice true, the account dialog, the
// recovery code field) and launch through its scene launcher with the back-button exit on.
class MetaContext : public kestrel::context::SceneContext {
  public:
    explicit MetaContext(plat::Ref<kestrel::context::GameContextView> view)
        : SceneContext(std::move(view)), startupBinder_(*this) {}

  protected:
    void DoMapBindings() override;
    void DoLaunch() override;

  private:
    void BindStartupEvents();

    MetaStartupBinder startupBinder_;
};

}  // namespace Harrowdel
