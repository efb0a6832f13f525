// The game's root and its first scene's context. The root holds what lives for the whole run: the device
// preferences, the text lookup in the language they name (Chinese unless chosen otherwise), and the restart. The
// start scene's context installs the dialogs and registers the language dialog.
#pragma once

#include <filesystem>
#include <memory>

#include "framework/backend/network/game_server.h"
#include "framework/core/context_view.h"
#include "game/dialogs/dialog_binder.h"

namespace plat {
class AssetDatabase;
class Preferences;
}  // namespace plat

namespace Harrowdel {

class Lang;

// What the root needs from the start-up; set before the first scene loads.
struct GameRootSetup {
    plat::AssetDatabase* assets = nullptr;
    std::filesystem::path preferencesFile;
};

// The text lookup in the language the preferences name, else in the default language.
plat::Ref<Lang> MakeLang(const plat::Preferences& preferences);

// A refreshing resume restarts the game from its first scene with a new root.
class AppRestart : public plat::Object, public IAppResumeController {
  public:
    void Resume(bool doRefresh) override;
    int Restarts() const { return restarts_; }

  private:
    int restarts_ = 0;
};

class GameRootView : public kestrel::context::RootContextView {
  public:
    static void Configure(GameRootSetup setup);
    static const GameRootSetup& Setup();

  protected:
    plat::Ref<kestrel::context::RootContext> CreateContext() override;
};

class GameRootContext : public kestrel::context::RootContext {
  public:
    using RootContext::RootContext;

  protected:
    void DoMapBindings() override;
};

// The view on the start scene's root object.
class StartSceneView : public kestrel::context::SceneContextView<GameRootView> {
  protected:
    plat::Ref<kestrel::context::SceneContext> CreateContext() override;
};

class StartSceneContext : public kestrel::context::SceneContext {
  public:
    using SceneContext::SceneContext;

  protected:
    void DoMapBindings() override;

  private:
    DialogBinder dialogs_{*this};
};

}  // namespace Harrowdel
