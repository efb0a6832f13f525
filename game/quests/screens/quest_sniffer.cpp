#include "game/quests/screens/quest_sniffer.h"

namespace Harrowdel {

QuestSniffer::QuestSniffer(plat::Ref<IQuestService> questService,
                           plat::Ref<kestrel::engine::IEngineLevelLoader> levelLoader)
    : questService_(std::move(questService)), levelLoader_(std::move(levelLoader)) {
    if (levelLoader_) levelLoader_->ExitScene().AddListener(this, &QuestSniffer::OnExitScene);
}

void QuestSniffer::OnExitScene(const std::string& sceneName) {
    if (sceneLeft_) return;
    sceneLeft_ = true;
    levelLoader_->ExitScene().RemoveListener(this, &QuestSniffer::OnExitScene);
    DoSceneChange(sceneName);
}

void QuestSniffer::RefreshQuests() {
    if (!questService_) return;
    auto ready = questService_->Ready();
    if (ready && ready->IsResolved()) questService_->Refresh();
}

MetaQuestSniffer::MetaQuestSniffer(plat::Ref<DiceSignals> diceSignals, plat::Ref<PlayerLevelSignal> playerLevel,
                                   plat::Ref<IDialogStack> dialogStack, plat::Ref<IToasterContainer> toasterContainer,
                                   plat::Ref<IQuestProgressDelta> progressDelta, plat::Ref<IQuestService> questService,
                                   plat::Ref<kestrel::engine::IEngineLevelLoader> levelLoader)
    : QuestSniffer(std::move(questService), std::move(levelLoader)),
      diceSignals_(std::move(diceSignals)),
      playerLevel_(std::move(playerLevel)),
      dialogStack_(std::move(dialogStack)),
      toasterContainer_(std::move(toasterContainer)),
      progressDelta_(std::move(progressDelta)) {
    if (dialogStack_) dialogStack_->DialogsChange().AddListener(this, &MetaQuestSniffer::OnDialogsChange);
    if (diceSignals_) {
        diceSignals_->EvolutionChanged().AddListener(this, &MetaQuestSniffer::OnEvolutionChanged);
        diceSignals_->LevelChanged().AddListener(this, &MetaQuestSniffer::RefreshQuests);
    }
    if (playerLevel_) playerLevel_->AddListener(this, &MetaQuestSniffer::OnPlayerLevel);
}

// The progress as the first dialog opens, and the toasts of what moved once the last one has closed.
void MetaQuestSniffer::OnDialogsChange() {
    if (!progressDelta_) return;
    const bool open = dialogStack_->IsAnyDialogOpen();
    if (open && !holdsSnapshot_) {
        holdsSnapshot_ = true;
        progressDelta_->TakeSnapshot();
    } else if (!open && holdsSnapshot_) {
        holdsSnapshot_ = false;
        if (toasterContainer_) toasterContainer_->RequestUpdate(progressDelta_->GetProgressDelta());
    }
}

// The dialog stack goes too: the dialogs that close as the map unloads would otherwise toast into a scene that is
// going, or a dialog that opens then would overwrite the snapshot taken as the map was left.
void MetaQuestSniffer::DoSceneChange(const std::string&) {
    if (diceSignals_) {
        diceSignals_->EvolutionChanged().RemoveListener(this, &MetaQuestSniffer::OnEvolutionChanged);
        diceSignals_->LevelChanged().RemoveListener(this, &MetaQuestSniffer::RefreshQuests);
    }
    if (playerLevel_) playerLevel_->RemoveListener(this, &MetaQuestSniffer::OnPlayerLevel);
    if (dialogStack_) dialogStack_->DialogsChange().RemoveListener(this, &MetaQuestSniffer::OnDialogsChange);
    holdsSnapshot_ = false;
}

}  // namespace Harrowdel
