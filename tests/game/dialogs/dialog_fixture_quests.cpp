// The fixture's quests, with their texts in the fixture's language: three quests on offer (a daily one ready to
// claim with 120 gold and 30 experience, one of the day's draws under way, a long step quest), the quest dialog, and a
// record of what the claims paid and when the record was saved.
#include "dialog_fixture.h"

#include "dialog_fixture_quests.h"
#include "game/quests/screens/quest_dialog.h"

namespace Harrowdel::testing {

void DialogsContext::BindQuestDialogs() {
    quests = plat::New<StubQuestService>();
    quests->player = std::make_shared<Player>();
    quests->Add({DailyQuestOf(true, 5, {RewardOf(RewardType::Gold, 120), RewardOf(RewardType::Experience, 30)}),
                 "ft/0",
                 lang->Get("GetFortuneTellerRewardQuestTitle"),
                 lang->Get("GetFortuneTellerRewardQuest"),
                 {5}},
                5);
    quests->Add({DailyQuestOf(false, 5, {RewardOf(RewardType::Diamond, 5)}),
                 "cl/0",
                 lang->Get("CompleteNewLevelQuestTitle"),
                 lang->Get("CompleteNewLevelQuest"),
                 {5}},
                2);
    auto steps = plat::New<PlayerLevelQuest>();
    for (int target : {5, 10, 20}) {
        QuestRewardGroup group;
        group.count = target;
        group.rewards = {RewardOf(RewardType::Diamond, 10), RewardOf(RewardType::Energy, 5)};
        steps->rewardGroups.push_back(group);
    }
    quests->Add({steps, "pl", lang->Get("ReachPlayerLevelQuestTitle1"), lang->ReachPlayerLevelQuest(5), {5, 10, 20}},
                3);
    playerChanges = plat::New<RecordingPlayerChanges>();
    playerChanges->quests = quests;
    Injection().Bind<IQuestService>().ToValue(plat::Ref<IQuestService>(quests));
    Injection().Bind<IPlayerModificationController>().ToValue(plat::Ref<IPlayerModificationController>(playerChanges));
    Injection().Bind<IQuestRewardCollector>().ToValue(plat::Ref<IQuestRewardCollector>(
        plat::New<QuestRewardCollector>(plat::Ref<IPlayerModificationController>(playerChanges), nullptr)));
    dialogs.BindDialog<IQuestDialog, QuestDialog, QuestDialogMediator, QuestDialogProxy>("Dialogs/Quests/QuestDialog");
}

}  // namespace Harrowdel::testing
