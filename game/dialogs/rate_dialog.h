// Two small meta dialogs: the request to rate the game in the store, and a message from the game's makers with a gold
// and diamond reward to claim.
#pragma once

#include <string>

#include "framework/backend/platform/integration.h"
#include "framework/engine/loading_overlay.h"
#include "framework/engine/toucher.h"
#include "game/data/meta_settings.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/player/inventory.h"
#include "game/player/player.h"
#include "game/player/sync/resource_container.h"
#include "game/player/sync/syncable.h"
#include "platform/core/color.h"
#include "platform/device/url_opener.h"

namespace Harrowdel {

class IRateDialog : public virtual IDirectOpenDialog<> {};

class RateDialog : public DirectOpenDialog<>, public IRateDialog {
  public:
    plat::Ref<plat::Button> rateButton;
};

class RateDialogMediator : public DialogMediator<RateDialog> {
  public:
    // The record that remembers each showing and the rating; a scene without it only shows the dialog.
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> Player;
    // Gives the store page that the rate button opens.
    plat::InjectOptional<kestrel::integration::IIntegration> Integration;

    // Each new dialog view records the player's normal-mode progress in rateReminderLevels.
    void OnRegister() override;

  protected:
    void OnBackButtonPressed() override { Close(); }
    // Every close saves the record, with the next deferred write.
    void DoClose() override;

  private:
    void Rate();
    plat::UrlOpener urls_;
};

class RateDialogProxy : public DialogProxyOf<RateDialog>, public IRateDialog {};

class IMessageEventDialog : public virtual IDirectOpenDialog<MetaMessage> {};

class MessageEventDialog : public DirectOpenDialog<MetaMessage>, public IMessageEventDialog {
  public:
    plat::Ref<plat::Text> eventTitle;
    plat::Ref<plat::Text> eventDescription;
    plat::Ref<plat::GameObject> gold;
    plat::Ref<plat::GameObject> diamonds;
    plat::Ref<plat::Text> goldAmount;
    plat::Ref<plat::Text> diamondsAmount;
    plat::Ref<plat::Image> goldIcon;
    plat::Ref<plat::Image> diamondsIcon;

    plat::Ref<plat::Button> ClaimButton() { return BottomButton(); }
    // The shown amounts, read back from their texts.
    int Gold() const;
    int Diamonds() const;
    void SetGold(int amount) { SetAmount(amount, goldAmount, gold); }
    void SetDiamonds(int amount) { SetAmount(amount, diamondsAmount, diamonds); }
    const MetaMessage& Message() const { return message_; }
    // The amount as a decimal number; its row shows only above 0.
    static void SetAmount(int amount, const plat::Ref<plat::Text>& text, const plat::Ref<plat::GameObject>& row);

  protected:
    void DoDirectOpen(MetaMessage message) override;
    void OnEnable() override;

  private:
    MetaMessage message_;
};

class MessageEventDialogMediator : public DialogMediator<MessageEventDialog> {
  public:
    static constexpr const char* CloseAction = "CLAIMED";
    // The resource bar whose counters the claimed reward flies into; none outside the meta screen. It takes no
    // taps from the show until the dialog has closed.
    plat::InjectOptional<IResourceContainer> Resources;
    // Takes the claimed reward; a scene without the player's services shows the message only.
    plat::InjectOptional<IInventoryController> Inventory;

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
    int Claims() const { return claims_; }

  protected:
    void DoClose() override;

  private:
    void Claim();
    // The counter's animated add of the amount from the source; nothing to wait for below 1 or without a counter.
    static plat::Ref<plat::Promise<>> ClaimSingle(const plat::Ref<ISingleResource>& counter, int amount,
                                                  const plat::Ref<plat::Image>& source);
    int claims_ = 0;
};

class MessageEventDialogProxy : public DialogProxyOf<MessageEventDialog, MetaMessage>, public IMessageEventDialog {};

}  // namespace Harrowdel
