// The dice box dialog: its view, mediator and proxy.
//
// The cards are made once, when the box is first loaded, one die per three frames; every opening waits until they
// all exist and then fills them from the player record. Each owned die stands live in its card, turning slowly: the
// box draws the dice over its cards with a shader that cuts them off at the edges of the scrolling window, and hands
// a die its own shader back while the dice info card borrows it. A summon from the box closes it with "DiceSummoned"
// and opens it again on the new die; in Select mode the caller receives the answer of that new opening.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "framework/core/coroutine_starter.h"
#include "framework/io/resource_manager.h"
#include "framework/util/tween_settings.h"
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
class Camera;
class MeshRenderer;
class ScrollRect;
namespace render {
class CustomShader;
class DrawList;
class Material;
}  // namespace render
}  // namespace plat

namespace Harrowdel {

class DiceBox : public DirectOpenDialog<DiceBoxArgs>, public virtual IDiceBox {
  public:
    plat::Ref<plat::ScrollRect> scrollRect;
    plat::Ref<plat::RectTransform> box;
    plat::Ref<plat::RectTransform> viewport;
    kestrel::io::PrefabHandle<> diceItemPrefab;
    // The local scale of every die in its card: the body is two units across.
    glm::vec3 diceScale{56.0f, 56.0f, 56.0f};
    plat::Ref<plat::Button> closeBox;
    // The lid's opening: easing, duration and delay.
    kestrel::util::Tween openTween{kestrel::util::EaseType::easeOutQuad, 0.35f};
    // The camera that draws the Dice layer where the dialogs draw through an overlay camera; it takes that camera's
    // place when the box starts. Where the dialogs are the screen's own overlay (the map) it stays off, and the box
    // adds its dice to the overlay's drawing above its cards.
    plat::Ref<plat::Camera> diceCamera;
    float lidClosedHeight = 0;
    // The window whose place on the screen the dice shader clips to, and the screen height its values are measured
    // against when the box's canvas gives none.
    plat::Ref<plat::RectTransform> diceViewport;
    float screenHeight = 1920;
    float mobileHeightMod = 0;
    plat::Ref<DiceBoxOrganizer> organizer;

    // The program the dice draw with while they sit in the box: the die's own, cut off above and below the window
    // ("_Center" and "_Size", parts of the screen's height), except while "_Disable" is 1. Made on the first frame
    // the box draws.
    std::shared_ptr<const plat::render::CustomShader> diceShader;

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
    // Marks a die as examined (its materials draw unclipped with the die's own shader) or back in the box.
    void Examine(IDiceView& dice, bool examine);
    // The materials the box draws a die's renderer with, made once per renderer from the die's own.
    const std::vector<std::shared_ptr<plat::render::Material>>& CachedMaterials(plat::MeshRenderer& renderer);
    // The window's centre and half height as parts of the screen's height, measured at most once a frame; a window
    // of no height gives a centre off the screen and a size of 0.
    glm::vec2 ShaderValues();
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
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void DoDirectOpen(DiceBoxArgs args) override;

  private:
    plat::Routine CreateRoutine();
    plat::Routine ActivateRoutine();
    void SetDialogHeight(float fraction);
    void RefreshMaterials(DiceBoxItem& item);
    // The mesh renderers of a die, collected once it has any.
    const std::vector<plat::Ref<plat::MeshRenderer>>& DiceRenderers(plat::Component& dice);
    void RefreshMaterial(plat::render::Material& material, glm::vec2 values);
    void AddDiceItems(plat::render::DrawList& list);

    // For each die's renderer: the die's materials it was made from and the box's copies of them.
    struct CachedMaterialList {
        std::vector<const plat::render::Material*> sources;
        std::vector<std::shared_ptr<plat::render::Material>> materials;
    };
    std::map<plat::MeshRenderer*, std::pair<plat::Ref<plat::MeshRenderer>, CachedMaterialList>> cachedDiceMaterials;
    std::map<plat::Component*, std::pair<plat::Ref<plat::Component>, std::vector<plat::Ref<plat::MeshRenderer>>>>
        diceRenderers_;
    std::vector<std::vector<const plat::render::Material*>> drawn_;
    glm::vec2 shaderValues_{0.0f};
    long long shaderValuesFrame_ = -1;
    bool drawing_ = false;
    bool shaderFailed_ = false;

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
