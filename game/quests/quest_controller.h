// What a quest does lives in the controller bound to the quest's type: whether it is open, which variant is offered,
// how its progress is computed, its texts and its shortcut. A controller is an executor made afresh for each request
// with the quest as its data.
#pragma once

#include <optional>
#include <string>

#include "framework/core/executor_binding.h"
#include "game/quests/quest_model.h"
#include "game/quests/quest_service.h"

namespace Harrowdel {

class IQuestController : public virtual kestrel::context::IExecutor<IQuest> {
  public:
    // The value the quest service is about to store; a controller may cap or transform it.
    virtual int ModifyProgress(int progress) = 0;
    // Open to the player now: the sister-shard gate, the quest's required progress, then the kind's own rule.
    virtual bool IsOpen(bool sisterShardQuestsUnlocked) = 0;
    // The quest to offer today: the quest itself, or one of its open sub-quests; empty when none is open.
    virtual plat::Ref<IQuest> SelectQuest() = 0;
    virtual plat::Ref<plat::Promise<>> Ready() = 0;
    // The texts of a step: step is its 1-based number, size its target count.
    virtual std::string GetTitle(int step, int size) = 0;
    virtual std::string GetDescription(int step, int size) = 0;
    virtual void GetLinkToAction(const plat::Ref<IQuest>& quest, std::optional<std::string>& text,
                                 QuestLinkAction& action) = 0;
};

class IDailyQuestController : public virtual IQuestController {};
class IUniqueQuestController : public virtual IQuestController {};

class IProgressQuestController : public virtual IQuestController {
  public:
    virtual int CalculateProgress(const std::string& questId) = 0;
    // The numbers the bar shows, by default the step's count and the stored progress.
    virtual int GetVisualCount(int defaultCount) = 0;
    virtual int GetVisualProgress(int defaultProgress) = 0;
};

class ISubQuestController : public virtual IQuestController {
  public:
    virtual bool IsOpen(const plat::Ref<IQuest>& parent) = 0;
    using IQuestController::IsOpen;
};

class IDefeatOccupantSubQuestController : public virtual ISubQuestController {};
class IPlayWithDiceSubQuestController : public virtual ISubQuestController {};

// Counts a quest inside a level as the level's signals arrive.
class IIngameQuestController : public virtual kestrel::context::IExecutor<IQuest> {};

using QuestControllerProvider = kestrel::context::ExecutorFunc<IQuestController, IQuest>;
using IngameQuestControllerProvider = kestrel::context::ExecutorFunc<IIngameQuestController, IQuest>;

}  // namespace Harrowdel
