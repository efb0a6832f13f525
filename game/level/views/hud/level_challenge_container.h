// The place on the HUD where the level's challenge shows its own piece; it hides itself when the challenge has none.
#pragma once

#include "framework/engine/component.h"
#include "framework/engine/view_mediator.h"
#include "framework/io/resource_manager.h"
#include "game/data/board_records.h"
#include "platform/inject/inject.h"

namespace plat {
class RectTransform;
}

namespace Harrowdel {

class LevelChallengeContainer : public kestrel::engine::EngineComponent {
  public:
    // The container's first child, as a UI rectangle; null when it is none.
    plat::RectTransform* Root() const;
    bool ViewEnabled() const { return Enabled(); }
};

class LevelChallengeContainerMediator : public ViewMediator<LevelChallengeContainer> {
  public:
    plat::InjectOptional<ILevelChallenge> LevelChallenge;
    plat::InjectOptional<kestrel::io::IResourceManager> ResourceManager;

    void OnRegister() override;
};

}  // namespace Harrowdel
