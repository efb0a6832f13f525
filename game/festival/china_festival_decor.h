// Seasonal dressing for the scenes after the splash: an object that is removed, or given another sprite or colour,
// depending on whether the festival of the meta settings covers today's server date.
#pragma once

#include "framework/backend/identity/server_time.h"
#include "framework/engine/component.h"
#include "game/data/meta_settings.h"
#include "platform/core/color.h"
#include "platform/inject/inject.h"
#include "platform/inject/injection_binder.h"
#include "platform/render/sprite_library.h"

namespace Harrowdel::ChinaFestival {

class ChinaFestivalDecor : public kestrel::engine::EngineComponent, public plat::IPostConstruct {
  public:
    // The festival state in which the decor acts.
    enum class Execution { NotActive = 0, Active = 1 };
    enum class Mode { Destroy = 0, Replace = 1 };

    plat::Inject<kestrel::network::IServerTime> ServerTime;
    plat::Inject<IMetaSettings> MetaSettings;

    Execution execution = Execution::Active;
    Mode mode = Mode::Destroy;
    plat::render::SpriteRef originalSprite;
    plat::Color originalColor;
    bool changeBothSpriteAndColor = false;

    // Checks the festival once, when the services are in.
    void PostConstruct() override;
    // Removes the object, or sets the configured sprite or colour on its image or sprite renderer.
    void Execute();
};

}  // namespace Harrowdel::ChinaFestival
