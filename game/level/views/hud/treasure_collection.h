// The HUD strip of collected treasures: each new icon arrives at the front while the strip drops in from above, one
// after another; the end dialogs slide the whole strip away.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "framework/engine/view_mediator.h"
#include "framework/util/easing.h"
#include "game/effects/effect.h"
#include "game/level/core/hud_views.h"
#include "game/level/core/level_signals.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class TreasureCollection : public kestrel::engine::EngineComponent, public ITreasureCollection {
  public:
    kestrel::util::EaseType appearTween = kestrel::util::EaseType::easeOutQuad;
    float appearDuration = 0.3f;
    EffectHandle appearEffect;
    kestrel::util::EaseType hideAllTween = kestrel::util::EaseType::easeInQuad;
    float hideAllDuration = 0.3f;

    plat::Ref<plat::Promise<>> HideAll() override;
    bool ViewEnabled() const { return Enabled(); }
};

class TreasureCollectionMediator : public ViewMediator<TreasureCollection> {
  public:
    plat::Inject<TreasureSignal> Treasure;
    plat::Inject<LevelStartSignal> LevelStart;

    void OnRegister() override;
    std::size_t Waiting() const { return queue_.size(); }

  protected:
    void Update() override;

  private:
    void OnTreasure(plat::Ref<ITileOccupantView> occupant);
    void OnLevelStart();

    glm::vec2 original_{0.0f};
    std::deque<std::string> queue_;
    std::optional<std::string> currentTween_;
};

}  // namespace Harrowdel
