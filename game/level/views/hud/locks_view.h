// The locks counter: follows the dice-locked signal, floats the locks gained and warns when none is left.
#pragma once

#include "framework/engine/view_mediator.h"
#include "game/effects/animated_text.h"
#include "game/effects/effect.h"
#include "game/effects/effector.h"
#include "game/level/core/hud_views.h"
#include "game/level/core/level_signals.h"
#include "platform/inject/inject.h"

namespace plat {
class Text;
}

namespace Harrowdel {

// Other code can work through ILocksView, while the mediator below gets the concrete view.
class LocksView : public kestrel::engine::EngineComponent, public ILocksView {
  public:
    // Injected as optional, so it may be absent and must be tested before a dispatch.
    plat::InjectOptional<AnimatedTextSignal> NumberSignal;
    AnimatedTextTemplate lockIncreaseNumber;
    plat::Ref<plat::Text> amount;
    EffectHandle notEnoughLocksEffect;

    int Locks() const override { return counterValue_; }
    void SetLocks(int value) override;
    // diff is added to the present count, where SetLocks takes the new total.
    void ModifyLocks(int diff, bool display) override;
    void NotEnoughLocks() override;
    plat::Ref<plat::GameObject> TutorialTarget() override;
    void GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) override;
    bool ViewEnabled() const { return Enabled(); }

  private:
    plat::Ref<IEffector> effector_;
    // Backs Locks(), so readers get the count from here and not from the amount text.
    int counterValue_ = 0;
};

class LocksMediator : public HighlightableMediator<LocksView> {
  public:
    plat::Inject<LevelLoadedSignal> LevelInitSignal;
    plat::Inject<DiceLockedSignal> DiceLocked;

    void OnRegister() override;

  protected:
    // Virtual, so a derived mediator can replace the reaction to a loaded level.
    virtual void OnLevelLoaded(plat::Ref<IEpisode> episode, plat::Ref<LevelMeta> level, std::shared_ptr<Player> player);

  private:
    // Takes the same pair of values as ModifyLocks.
    void OnDiceLocked(int diff, bool display);
};

}  // namespace Harrowdel
