// The dice box dialog: its view, mediator and proxy.
//
// The cards are made once, when the box is first loaded, one die per three frames; every opening waits until they
// all exist and then fills them from the player record. A summon from the box closes it with "DiceSummoned" and
// opens it again on the new die; in Select mode the caller receives the answer of that new opening.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/core/coroutine_starter.h"
#include "framework/io/resource_manager.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dice/dice_info_dialog.h"
#include "game/dice/dice_signals.h"
#include "game/level/core/dice_builder.h"
#include "game/meta/dice/box/dice_box_item.h"
#include "game/meta/dice/box/dice_box_organizer.h"
#include "game/meta/gacha/gacha_dialogs.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/social/social_service.h"

namespace plat {
class ScrollRect;
}

namespace Harrowdel {

class DiceBox : public DirectOpenDialog<DiceBoxArgs>, public virtual IDiceBox {
  public:
    plat::Ref<plat::ScrollRect> scrollRect;
    plat::Ref<plat::RectTransform> box;
    plat::Ref<plat::RectTransform> viewport;
    kestrel::io::PrefabHandle<> diceItemPrefab;
    plat::Ref<plat::Button> closeBox;
    float openTweenDuration = 0.35f;
    float lidClosedHeight = 0;
    float mobileHeightMod = 0;
    plat::Ref<DiceBoxOrganizer> organizer;

    plat::InjectOptional<IAvailableDice> AvailableDice;
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> SyncedPlayer;
    plat::InjectOptional<kestrel::context::IRootCoroutineStarter> CoroutineStarter;
    plat::InjectOptional<IStatCounter> StatCounter;
    plat::InjectOptional<kestrel::io::IResourceManager> Resources;
    plat::InjectOptional<IDiceBuilder> DiceBuilder;

    // IDiceBox.
    plat::Event<>& OnFullyOpen() override { return onFullyOpen_; }
    DiceEvent& OnSelectDice() override { return onSelectDice_; }
    DiceEvent& OnExamine() override { return onExamine_; }
    plat::Ref<plat::Promise<>> Ready() override { return ready_; }
    void SetDisableExamine(bool disable) override { disableExamine_ = disable; }
    bool DisableExamine() const { return disableExamine_; }
    void GetItems(DiceBoxItems& result, bool unlocked) override;
    void GetItems(DiceBoxItems& result) override;

    // Starts making the cards, once; later calls only return the same promise. Resolved at once.
    plat::Ref<plat::Promise<>> CreateDice();
    // Resolved when every card exists.
    plat::Ref<plat::Promise<>> Created() const { return created_; }
    bool CreationStarted() const { return creationStarted_; }
    const DiceBoxArgs& Args() const { return args_; }
    const std::vector<plat::Ref<DiceBoxItem>>& Items() const { return items_; }
    plat::Ref<DiceBoxItem> FindByName(const std::string& diceName) const;

    plat::Ref<plat::Promise<>> OpenLid(bool instant);
    void CloseLid();
    void Refresh(bool forceSort);
    void InitItem(DiceBoxItem& item, bool interactable, bool diceInUse);
    void CenterContentOn(DiceBoxItem& item, bool instant);
    void ClearSortingCache(const plat::Ref<IDiceBoxItem>& item);
    void RaiseFullyOpen() { onFullyOpen_.Dispatch(); }
    void RaiseSelect(const plat::Ref<IDiceView>& dice) { onSelectDice_.Dispatch(dice); }
    void RaiseExamine(const plat::Ref<IDiceView>& dice) { onExamine_.Dispatch(dice); }

    // The opening that follows a summon; its answer goes to the caller of the opening before it (Select mode).
    const CloseActionPromise& Reopened() const { return reopened_; }
    void SetReopened(CloseActionPromise promise) { reopened_ = std::move(promise); }
    // Opens the box again a frame from now and hands that opening's answer to `answer`.
    void Reopen(DiceBoxArgs args, CloseActionPromise answer);

    // The dialog's layer moves leave the dice on their own layer.
    std::function<bool(plat::GameObject&)> SetLayerPredicate() override;

  protected:
    void DoDirectOpen(DiceBoxArgs args) override;

  private:
    plat::Routine CreateRoutine();
    plat::Routine ActivateRoutine();
    void SetDialogHeight(float fraction);

    DiceBoxArgs args_;
    std::vector<plat::Ref<DiceBoxItem>> items_;
    plat::Ref<plat::Promise<>> ready_ = plat::MakePromise<>();
    plat::Ref<plat::Promise<>> created_ = plat::MakePromise<>();
    plat::Ref<plat::Promise<>> lid_;
    bool creationStarted_ = false;
    bool disableExamine_ = false;
    float fullHeight_ = -1;
    plat::Event<> onFullyOpen_;
    DiceEvent onSelectDice_;
    DiceEvent onExamine_;
    CloseActionPromise reopened_;
};

class DiceBoxMediator : public DialogMediator<DiceBox> {
  public:
    plat::InjectOptional<DiceEvolutionChangedSignal> EvolutionChanged;
    plat::InjectOptional<DiceShardsChangedSignal> DiceShardsChanged;
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> SyncedPlayer;
    plat::InjectOptional<IDiceInfoDialog> DiceInfoDialog;
    plat::InjectOptional<IGachaDialog> GachaDialog;
    plat::InjectOptional<IAvailableDice> AvailableDice;
    // The public profile's team power follows what was levelled, evolved or summoned here.
    plat::InjectOptional<ISocialService> SocialService;

    void OnRegister() override;
    void OnRemove() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;

    // Examines the card's die: info, summon (craft), hunt or select.
    void Examine(DiceBoxItem& item, bool craft, bool hunt, bool select);
    void UpdateAllItems();
    void UpdateItem(DiceBoxItem& item);
    bool IsFullyOpen() const { return isFullyOpen_; }

  protected:
    void OnOpen() override;
    void DoClose() override;

  private:
    void InitItems();
    void OnEvolutionChanged(std::string diceName);
    void Select(plat::Ref<DiceBoxItem> item);
    void AnnounceExamine(DiceBoxItem& item, bool examining);
    void AfterExamine(plat::Ref<DiceBoxItem> item, bool craft, bool hunt);
    const Player* Data() const;

    bool stacked_ = false;
    bool isFullyOpen_ = false;
};

class DiceBoxProxy : public DialogProxyOf<DiceBox, DiceBoxArgs>, public virtual IDiceBox {
  public:
    CloseActionPromise DirectOpen(DiceBoxArgs args) override;
    plat::Ref<plat::Promise<>> LoadDialog(bool async) override;

    plat::Event<>& OnFullyOpen() override { return Loaded().OnFullyOpen(); }
    DiceEvent& OnSelectDice() override { return Loaded().OnSelectDice(); }
    DiceEvent& OnExamine() override { return Loaded().OnExamine(); }
    plat::Ref<plat::Promise<>> Ready() override { return ready_; }
    void SetDisableExamine(bool disable) override { Loaded().SetDisableExamine(disable); }
    void GetItems(DiceBoxItems& result, bool unlocked) override { Loaded().GetItems(result, unlocked); }
    void GetItems(DiceBoxItems& result) override { Loaded().GetItems(result); }

  private:
    void Follow(CloseActionPromise from, CloseActionPromise to, DiceBoxMode mode);
    plat::Ref<plat::Promise<>> ready_ = plat::MakePromise<>();
};

}  // namespace Harrowdel
