// The main menu's entry to the Wyrdlot: it opens the gacha dialog and, while a free roll waits and there is
// something to win, shows its badge and makes its icon pulse.
#pragma once

#include "framework/engine/component.h"
#include "framework/engine/view_mediator.h"
#include "game/dialogs/dialog_stack.h"
#include "game/gacha/gacha_service.h"
#include "game/meta/gacha/gacha_dialogs.h"
#include "game/player/sync/syncable.h"
#include "platform/inject/inject.h"
#include "platform/tween/tween_engine.h"

namespace Harrowdel {

class GachaButton : public kestrel::engine::EngineComponent, public IGachaButton {
  public:
    plat::Button* button = nullptr;
    plat::RectTransform* icon = nullptr;
    // Carries the menu's pulsing badge.
    plat::GameObject* hudNotification = nullptr;
    plat::GameObject* freeGachaParticles = nullptr;
    float freeGachaIconScale = 1.15f;
    float freeGachaIconPulse = 0.6f;
    plat::Inject<IGachaDialog> GachaDialog;

    plat::Ref<plat::Button> Button() override { return button; }
    plat::Ref<plat::Promise<plat::Ref<IGachaDialog>>> GetGacha() override;
    // Badge, effect and pulse for whether a free roll can be used now.
    void SetFreeGachaIndicator(bool available);
    bool IndicatorOn() const { return indicatorOn_; }

  private:
    bool indicatorOn_ = false;
    plat::Tween pulse_;
};

class GachaButtonMediator : public ViewMediator<GachaButton> {
  public:
    plat::Inject<IDialogStack> DialogStack;
    plat::Inject<IGachaService> GachaService;
    plat::Inject<kestrel::sync::ISyncable<Player>> Player;

    void OnRegister() override;
    void UpdateIndicator();
    void Open();

  private:
    bool gachaReady = false;
};

}  // namespace Harrowdel
