// What keeps the quests in step while the map is up: a die that levels up or evolves, or a player level gained,
// refreshes them, and the dialogs' opening and closing frame the progress that the toasts announce afterwards.
#pragma once

#include <string>

#include "framework/engine/level_loader.h"
#include "game/dialogs/dialog_stack.h"
#include "game/dice/dice_signals.h"
#include "game/level/core/level_end_dialogs.h"
#include "game/quests/quest_service.h"
#include "game/quests/screens/quest_toasts.h"
#include "platform/core/object.h"

namespace Harrowdel {

// Hears the first scene left after its making, once, and hands it to the scene's sniffer.
class QuestSniffer : public plat::Object, public IQuestSniffer {
  public:
    QuestSniffer(plat::Ref<IQuestService> questService, plat::Ref<kestrel::engine::IEngineLevelLoader> levelLoader);
    bool SceneLeft() const { return sceneLeft_; }

  protected:
    virtual void DoSceneChange(const std::string& sceneName) = 0;
    // The quests are asked again only once the service can answer.
    void RefreshQuests();

    plat::Ref<IQuestService> questService_;

  private:
    void OnExitScene(const std::string& sceneName);

    plat::Ref<kestrel::engine::IEngineLevelLoader> levelLoader_;
    bool sceneLeft_ = false;
};

// The map's sniffer. Made with the map's scene and listening to its signals and dialog stack, it stops at the first
// scene the map gives way to, so the map's last moments neither refresh the quests nor replace the snapshot that the
// progress service took as the map was left.
class MetaQuestSniffer : public QuestSniffer {
  public:
    MetaQuestSniffer(plat::Ref<DiceSignals> diceSignals, plat::Ref<PlayerLevelSignal> playerLevel,
                     plat::Ref<IDialogStack> dialogStack, plat::Ref<IToasterContainer> toasterContainer,
                     plat::Ref<IQuestProgressDelta> progressDelta, plat::Ref<IQuestService> questService,
                     plat::Ref<kestrel::engine::IEngineLevelLoader> levelLoader);
    // Whether the progress at the first of the open dialogs is held for the toasts after the last one.
    bool HoldsSnapshot() const { return holdsSnapshot_; }

  protected:
    void DoSceneChange(const std::string& sceneName) override;

  private:
    void OnDialogsChange();
    void OnEvolutionChanged(const std::string&) { RefreshQuests(); }
    void OnPlayerLevel(int) { RefreshQuests(); }

    plat::Ref<DiceSignals> diceSignals_;
    plat::Ref<PlayerLevelSignal> playerLevel_;
    plat::Ref<IDialogStack> dialogStack_;
    plat::Ref<IToasterContainer> toasterContainer_;
    plat::Ref<IQuestProgressDelta> progressDelta_;
    bool holdsSnapshot_ = false;
};

}  // namespace Harrowdel
