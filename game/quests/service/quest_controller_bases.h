// The controller bases each quest type's controller derives from (Q is the quest's record class). The base answers
// the gates every quest shares (the sister-shard set, the required progress) and leaves the kind's own rule, texts
// and progress to the concrete controller.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/data/meta_settings.h"
#include "game/localization/lang.h"
#include "game/player/player.h"
#include "game/player/syncable_interfaces.h"
#include "game/quests/quest_controller.h"
#include "game/quests/quest_records.h"
#include "platform/core/resolved_promise.h"
#include "platform/inject/injection_binder.h"

namespace Harrowdel {

// The player record as the controllers read it: the synced record's data, or none before it has loaded.
using QuestPlayer = kestrel::sync::ISyncable<Player>;

template <class Q>
class QuestController : public kestrel::context::ExecutorBase<IQuest, Q>, public virtual IQuestController {
  public:
    int ModifyProgress(int progress) override { return progress; }
    bool IsOpen(bool sisterShardQuestsUnlocked) override {
        const auto& quest = this->Data();
        if (!quest) return false;
        if (quest->SisterShardQuest() && !sisterShardQuestsUnlocked) return false;
        const auto& required = quest->RequiredProgress();
        if (required.Override() && PlayerProgress() < required.Value()) return false;
        return Open();
    }
    plat::Ref<IQuest> SelectQuest() override { return plat::Ref<IQuest>(this->Data()); }
    plat::Ref<plat::Promise<>> Ready() override { return plat::ResolvedPromise(); }
    void GetLinkToAction(const plat::Ref<IQuest>&, std::optional<std::string>& text, QuestLinkAction& action) override {
        text.reset();
        action = nullptr;
    }

    plat::InjectOptional<QuestPlayer> player;
    plat::Inject<ILang> lang;

  protected:
    virtual bool Open() = 0;

    // The record, or none before it has loaded.
    const Player* PlayerRecord() const {
        if (!player) return nullptr;
        return player->Data().get();
    }
    // Levels completed in normal mode.
    int PlayerProgress() const {
        const Player* record = PlayerRecord();
        return record ? record->progression.GetTotalProgress(ProgressionMode::Normal) : 0;
    }
    // The stored progress of the quest.
    int QuestProgress() const {
        const Player* record = PlayerRecord();
        const auto& quest = this->Data();
        return record && quest ? record->quests.GetProgress(quest->QuestId()) : 0;
    }
};

template <class Q>
class DailyQuestController : public QuestController<Q>, public virtual IDailyQuestController {
  public:
    plat::Inject<IMetaSettings> metaSettings;
};

template <class Q>
class ProgressQuestController : public QuestController<Q>, public virtual IProgressQuestController {
  public:
    int GetVisualCount(int defaultCount) override { return defaultCount; }
    int GetVisualProgress(int defaultProgress) override { return defaultProgress; }

  protected:
    bool Open() override { return true; }
};

template <class Q>
class UniqueQuestController : public ProgressQuestController<Q>, public virtual IUniqueQuestController {
  public:
    // The record's own title and description keys; step and size play no part.
    std::string GetTitle(int, int) override { return this->lang->Get(this->Data()->Title()); }
    std::string GetDescription(int, int) override { return this->lang->Get(this->Data()->Description()); }

    plat::Inject<IQuestService> questService;

  protected:
    // Enough required quests claimed (a required id that names no quest counts as claimed), and the die owned.
    bool Open() override {
        const auto& quest = this->Data();
        int claimed = 0;
        for (int i = 0; i < quest->RequiredQuestCount(); ++i) {
            auto required = questService->GetQuest(quest->GetRequiredQuestId(i), true);
            if (questService->IsClaimed(required)) ++claimed;
        }
        if (claimed < quest->MinRequiredQuests()) return false;
        if (auto dice = quest->RequiredDice()) {
            const Player* record = this->PlayerRecord();
            return record && record->HasDice(*dice);
        }
        return true;
    }
};

template <class Q>
class SubQuestController : public QuestController<Q>, public virtual ISubQuestController {
  public:
    using QuestController<Q>::IsOpen;
    // The parent's required progress, then the sub-quest's own rule.
    bool IsOpen(const plat::Ref<IQuest>& parent) override {
        if (parent) {
            const auto& required = parent->RequiredProgress();
            if (required.Override() && this->PlayerProgress() < required.Value()) return false;
        }
        return this->Open();
    }
};

template <class Q>
class IngameQuestController : public kestrel::context::ExecutorBase<IQuest, Q>, public virtual IIngameQuestController {
  public:
    plat::Inject<IQuestService> questService;

  protected:
    // Adds 1 to the quest this controller counts for.
    void Count() {
        if (const auto& quest = this->Data()) questService->Progress(quest->QuestId());
    }
};

}  // namespace Harrowdel
