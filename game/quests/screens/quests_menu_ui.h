// The main menu's quest widget: one row with the quest that sorts first (a claimable one when there is any), a badge
// when more can be claimed, and the two buttons that open the quest dialog. The shown quest can be claimed, or its
// shortcut taken, straight from the menu.
#pragma once

#include "framework/engine/view_mediator.h"
#include "framework/io/resource_manager.h"
#include "game/data/available_dice.h"
#include "game/data/rewards.h"
#include "game/dialogs/background_dimming.h"
#include "game/dialogs/meta_ui_canvas.h"
#include "game/localization/lang.h"
#include "game/meta/core/main_menu.h"
#include "game/player/sync/player_modifications.h"
#include "game/quests/quest_service.h"
#include "game/quests/screens/quest_container.h"
#include "game/quests/screens/quest_dialog.h"
#include "game/quests/screens/quest_reward_collector.h"
#include "platform/core/callback.h"
#include "platform/inject/inject.h"

namespace plat {
class Button;
}

namespace Harrowdel {

class ShardMeter;

class IQuestsMenuUI {
  public:
    virtual ~IQuestsMenuUI() = default;
    // Raised after a quest was claimed from the widget.
    virtual plat::Event<>& OnClaimed() = 0;
    virtual plat::Ref<plat::Button> QuestButton() const = 0;
    virtual plat::Ref<plat::Button> ContentButton() const = 0;
    // The claim button of the row shown; none without a row.
    virtual plat::Ref<plat::Button> ClaimButton() const = 0;
    virtual plat::Ref<plat::Transform> ScrollTarget() const = 0;
};

class QuestsMenuUI : public BlurAware, public IQuestsMenuUI, public IMainMenuElement {
  public:
    plat::Ref<plat::Transform> scrollTarget;
    plat::Ref<plat::Button> questButton;
    plat::Ref<plat::Button> contentButton;
    plat::Ref<QuestContainer> questContainer;
    plat::Ref<UnlockableFeature> unlockableFeature;
    plat::Ref<HudNotification> hudNotification;
    plat::Ref<ShardMeter> shardMeter;
    // Where claimed free rolls of the Wyrdlot show.
    plat::Ref<FreeHuntReward> freeHunt;

    plat::Event<>& OnClaimed() override { return onClaimed_; }
    void NotifyClaimed() { onClaimed_.Dispatch(); }
    plat::Ref<plat::Button> QuestButton() const override { return questButton; }
    plat::Ref<plat::Button> ContentButton() const override { return contentButton; }
    plat::Ref<plat::Button> ClaimButton() const override;
    plat::Ref<plat::Transform> ScrollTarget() const override { return scrollTarget; }
    IUnlockableFeature* Unlockable() override { return unlockableFeature.Peek(); }
    bool DoBlur(IDialog& dialog) override { return true; }
    void Clear();

  private:
    plat::Event<> onClaimed_;
};

class QuestsMenuUIMediator : public ViewMediator<QuestsMenuUI> {
  public:
    plat::InjectOptional<kestrel::io::IResourceManager> Resources;
    plat::InjectOptional<ILang> Lang;
    plat::InjectOptional<IRewardService> RewardService;
    plat::InjectOptional<IAvailableDice> AvailableDice;
    // Optional so that the map runs before quests are bound; the screens then stay empty.
    plat::InjectOptional<IQuestService> QuestService;
    plat::InjectOptional<IQuestRewardCollector> RewardCollector;
    plat::InjectOptional<IMetaUICanvas> MetaCanvas;
    plat::InjectOptional<IPlayerModificationController> PlayerController;
    plat::InjectOptional<IQuestDialog> QuestDialog;

    void OnRegister() override;

  protected:
    void OnDestroy() override;

  private:
    void StartWidget();
    void UpdateQuest(bool reset);
    void UpdateQuestNoReset() { UpdateQuest(false); }
    void OpenDialog();
    void SetButtonsInteractable(bool interactable);
    void OnRowClicked(const plat::Ref<QuestComponent>& row);
    void AfterClaim(const plat::Ref<QuestComponent>& row);
    void Refill(const plat::Ref<QuestComponent>& row);

    bool subscribed_ = false;
    bool claiming_ = false;
};

}  // namespace Harrowdel
