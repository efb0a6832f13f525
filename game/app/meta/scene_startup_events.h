// The start-up steps that prepare the meta scene itself: the scenes that came before go, the parameters handed over
// are applied, the main menu scrolls to its start and the map plays what it held back.
#pragma once

#include <string>

#include "framework/engine/level_loader.h"
#include "game/app/meta/meta_startup.h"
#include "game/app/meta/meta_ui.h"
#include "platform/inject/injection_binder.h"

namespace Harrowdel {

// Presets the menu's scroll (right end after the splash, left end after a level), then unloads "LoadingScreen"
// and "Splash", one after the other.
class SceneActivationStartup : public MetaStartupEvent {
  public:
    plat::Inject<std::string> SplashSceneName{"Splash"};
    plat::Inject<std::string> LoadingSceneName{"Loading"};
    plat::Inject<IMetaUICanvas> MetaUICanvas;

    // Resolved once the scene is gone; at once when it is not loaded. Never fails.
    plat::Ref<plat::Promise<>> Unload(const std::string& sceneName);

  protected:
    plat::Routine DoMetaStart() override;
};

// Applies, one after the other, the parameters that the previous scene handed to this one.
class SceneParamsStartup : public MetaStartupEvent {
  public:
    plat::Inject<plat::InjectionBinder> injector;
    plat::Inject<kestrel::engine::IEngineLevelLoader> levelLoader;

  protected:
    plat::Routine DoMetaStart() override;
};

// Scrolls the main menu to its left end.
class MetaScrollStartup : public MetaStartupEvent {
  public:
    plat::Inject<IMetaUICanvas> MetaUICanvas;

  protected:
    plat::Routine DoMetaStart() override;
};

// Lets the map play the animations it held back, and waits for them.
class MapAnimationStartup : public MetaStartupEvent {
  public:
    plat::Inject<IMapView> mapView;

  protected:
    plat::Routine DoMetaStart() override;
};

}  // namespace Harrowdel
