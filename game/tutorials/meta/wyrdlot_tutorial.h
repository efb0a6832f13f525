// The Wyrdlot tutorial: from the map to the first free roll, back to the map, into the pre-level dialog, the new die
// into the first team slot, and the start of the next level. It owns the screen until the start button is pressed.
#pragma once

#include "game/data/episode_list.h"
#include "game/dialogs/meta_ui_canvas.h"
#include "game/meta/core/main_menu.h"
#include "game/meta/core/map_types.h"
#include "game/meta/dice/box/dice_box.h"
#include "game/meta/gacha/gacha_dialogs.h"
#include "game/meta/prelevel/prelevel_dialog.h"
#include "game/tutorials/meta/meta_tutorial_executor.h"

namespace Harrowdel {

class WyrdlotTutorialExecutor : public MetaTutorialExecutor<IWyrdlotTutorial> {
  public:
    plat::Inject<IGachaButton> gachaButton;
    plat::Inject<IDiceBox> diceBox;
    plat::Inject<IPrelevelDialog> prelevelDialog;
    plat::Inject<IHighlighter> highlighter;
    plat::Inject<IEpisodeList> episodes;
    plat::Inject<IMetaUICanvas> metaCanvas;
    plat::Inject<IMapView> sagamap;
    plat::Inject<IMainMenuContents> mainMenuContents;

    bool BlockResources() const override { return true; }
    bool BlockStartup() const override { return true; }
    plat::GameObject* HandTarget() override { return handTarget_.Peek(); }

  protected:
    plat::Routine DoActivate() override;
    void OnHandCreated(const plat::Ref<ITutorialHand>& hand) override;

  private:
    void Tutor();
    void OnGacha(const plat::Ref<IGachaDialog>& gacha);
    void HoldGachaOpen();
    void OnGachaOpen();
    void OnGachaReady();
    void PointAtRoll();
    void OnBuy();
    void OnGachaReset();
    void ReturnToMap();
    void OnLevelButton();
    void OnPrelevelOpen();
    void OnFirstSlot();
    void OnBoxOpen();
    void OnBoxFullyOpen();
    void OnDiceSelected(plat::Ref<IDiceView> dice);
    void StartLevel();
    void OnStart();
    void ResetHand(plat::GameObject* target, const Layer* layer, bool wave);
    bool FirstSlotIsSettled() const;
    // The object behind a button, or null.
    static plat::GameObject* ObjectOf(const plat::Ref<plat::Button>& button);

    plat::Ref<plat::GameObject> handTarget_;
    float handRotation_ = 0.0f;
    bool gachaReady_ = false;
    bool pressTextGone_ = false;
    // The roll may be pressed while the press text still goes, before the hand comes to it; the spin then runs free.
    bool rollPressed_ = false;
    // The dialog's close is listened to only once the roll has reset it; a player who rolled before never loads it.
    bool closeListened_ = false;
    // The map's level text and dim are put away, once, when the level is pressed or its dialog opens.
    bool mapLeft_ = false;
    plat::Ref<IGachaDialog> gacha_;
    plat::Ref<plat::Button> levelButton_;
    plat::Ref<IPrelevelDiceSlot> firstSlot_;
};

}  // namespace Harrowdel
