// The quest dialog: every quest on offer as a row, the claimable ones first, each with its claim button or its
// shortcut. A claim pays the row's rewards into the map's bars and folds the row away, or shows the quest's next
// step in its place.
#pragma once

#include <string>
#include <vector>

#include "framework/io/resource_manager.h"
#include "game/data/available_dice.h"
#include "game/data/rewards.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/direct_open_dialog.h"
#include "game/dialogs/meta_ui_canvas.h"
#include "game/localization/lang.h"
#include "game/player/sync/player_modifications.h"
#include "game/quests/quest_service.h"
#include "game/quests/screens/quest_container.h"
#include "game/quests/screens/quest_reward_collector.h"
#include "platform/inject/inject.h"

namespace plat {
class ContentSizeFitter;
class VerticalLayoutGroup;
}  // namespace plat

namespace Harrowdel {

class FreeHuntReward;
class ShardMeter;

class IQuestDialog : public virtual IDirectOpenDialog<> {};

class QuestDialog : public DirectOpenDialog<>, public IQuestDialog {
  public:
    plat::Ref<QuestContainer> questContainer;
    plat::Ref<plat::ContentSizeFitter> contentSizeFitter;
    plat::Ref<plat::VerticalLayoutGroup> verticalLayoutGroup;
    plat::Ref<ShardMeter> shardMeter;
    // Where claimed free rolls of the Wyrdlot show.
    plat::Ref<FreeHuntReward> freeHunt;

    // Off, the rows stay where they stand while one of them animates.
    void SetLayoutsEnabled(bool enabled);
};

// What both quest screens show on a reward icon: the amount paid, and a shard's die badge.
QuestRewardAmountProvider QuestRewardAmounts(plat::Ref<IRewardService> rewards);
QuestRewardSpriteProvider QuestRewardSprites(plat::Ref<IAvailableDice> dice,
                                             plat::Ref<kestrel::io::IResourceManager> resources);

class QuestDialogMediator : public DialogMediator<QuestDialog> {
  public:
    plat::InjectOptional<kestrel::io::IResourceManager> Resources;
    plat::InjectOptional<IRewardService> RewardService;
    plat::InjectOptional<IAvailableDice> AvailableDice;
    // Optional so that the map runs before quests are bound; the screens then stay empty.
    plat::InjectOptional<IQuestService> QuestService;
    plat::InjectOptional<IPlayerModificationController> PlayerController;
    plat::InjectOptional<IMetaUICanvas> MetaCanvas;
    plat::InjectOptional<IQuestRewardCollector> RewardCollector;
    plat::InjectOptional<ILang> Lang;

    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;

  protected:
    void OnOpen() override;
    void OnBackButtonPressed() override;

  private:
    void Populate();
    void OnRowClicked(const plat::Ref<QuestComponent>& row);
    void Claim(const plat::Ref<QuestComponent>& row);
    void AfterClaim(const plat::Ref<QuestComponent>& row);
    void Refill(const plat::Ref<QuestComponent>& row);
    void BlockInput(bool block);

    bool firstTime_ = true;
    bool claiming_ = false;
};

class QuestDialogProxy : public DialogProxyOf<QuestDialog>, public IQuestDialog {};

}  // namespace Harrowdel
