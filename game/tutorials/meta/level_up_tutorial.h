// The level-up tutorial: from the main menu's dice button into the dice box, onto the first owned die, into its
// info dialog and onto the level-up button; once the box is closed the map scrolls back to the chosen level.
#pragma once

#include "game/data/meta_recorder.h"
#include "game/dialogs/meta_ui_canvas.h"
#include "game/dice/dice_info_dialog.h"
#include "game/meta/core/main_menu.h"
#include "game/meta/core/map_types.h"
#include "game/meta/dice/box/dice_box.h"
#include "game/meta/gacha/gacha_dialogs.h"
#include "game/tutorials/meta/meta_tutorial_executor.h"

namespace Harrowdel {

class LevelUpTutorialExecutor : public MetaTutorialExecutor<ILevelUpTutorial> {
  public:
    plat::Inject<IDiceInfoDialog> diceInfo;
    plat::Inject<IHighlighter> highlighter;
    plat::Inject<IMetaUICanvas> metaUICanvas;
    plat::Inject<IDiceBox> diceBox;
    plat::Inject<IMapView> mapView;
    plat::Inject<IMetaRecorder> metaRecorder;
    plat::Inject<IMainMenuContents> mainMenuContents;
    // The main menu's gacha button, kept from taps while the player is led to the dice.
    plat::InjectOptional<IGachaButton> gachaButton;

    bool BlockResources() const override { return true; }
    bool BlockStartup() const override { return true; }
    bool BackPressesLevelUp() const override { return true; }
    bool CanActivate() override { return true; }
    plat::GameObject* HandTarget() override { return handTarget_.Peek(); }

  protected:
    plat::Routine DoActivate() override;
    void OnHandCreated(const plat::Ref<ITutorialHand>& hand) override;

  private:
    void Tutor();
    void OnDiceButton();
    void OnBoxOpen();
    void OnBoxFullyOpen();
    void OnExamine(plat::Ref<IDiceView> dice);
    void OnInfoOpen();
    void OnLevelUp();
    void OnBoxClose();
    void Finish();
    void SetGachaInteractable(bool interactable);
    void ResetHand(plat::GameObject* target, const Layer* layer, bool wave);

    plat::Ref<plat::GameObject> handTarget_;
    plat::Ref<IDiceBoxItem> item_;  // the card the lesson leads to
    float rotation_ = 0.0f;
    plat::Ref<plat::Button> diceButton_;
    plat::Ref<plat::Button> levelUp_;
    plat::Ref<plat::Promise<>> textGone_;  // the text's hide once the card is opened
};

}  // namespace Harrowdel
