// The quests counted as a level plays: each quest on offer at level start gets its in-level controller, which hears
// the level's signals and adds to the quest at once. The level's context owns the controllers for its lifetime.
#pragma once

#include <vector>

#include "game/data/available_dice.h"
#include "game/level/core/dice_builder.h"
#include "game/level/core/level_signals.h"
#include "game/quests/service/quest_controller_bases.h"
#include "platform/inject/injection_binder.h"
#include "platform/inject/view.h"

namespace Harrowdel {

// Counts destroyed occupants.
template <class Q>
class DefeatOccupantIngameController : public IngameQuestController<Q> {
  public:
    plat::Listen<OccupantDestroyedSignal> occupantDestroyed{this, &DefeatOccupantIngameController::Destroyed};

  protected:
    virtual void OnOccupantDestroyed(const plat::Ref<ITileOccupantView>& occupant,
                                     const std::vector<plat::Ref<ITileOccupantView>>& replacements) = 0;

  private:
    void Destroyed(const plat::Ref<ITileOccupantView>& occupant,
                   const std::vector<plat::Ref<ITileOccupantView>>& replacements) {
        if (occupant) OnOccupantDestroyed(occupant, replacements);
    }
};

// A defeat quest offered without a sub-quest: every monster.
class DefeatOccupantIngameBaseController : public DefeatOccupantIngameController<DefeatOccupantQuest> {
  protected:
    void OnOccupantDestroyed(const plat::Ref<ITileOccupantView>& occupant,
                             const std::vector<plat::Ref<ITileOccupantView>>& replacements) override;
};

// The sub-quest's occupants, once per matching entry; with requireRecipe only kills by a recipe or a skill.
class DefeatOccupantIngameSubController : public DefeatOccupantIngameController<DefeatOccupantSubQuest> {
  protected:
    void OnOccupantDestroyed(const plat::Ref<ITileOccupantView>& occupant,
                             const std::vector<plat::Ref<ITileOccupantView>>& replacements) override;
};

// Any occupant that a player's skill destroyed.
class DefeatWithSkillsIngameController : public DefeatOccupantIngameController<DefeatWithSkillsQuest> {
  protected:
    void OnOccupantDestroyed(const plat::Ref<ITileOccupantView>& occupant,
                             const std::vector<plat::Ref<ITileOccupantView>>& replacements) override;
};

// Occupants of the quest's type: monsters, or traps.
class DefeatEnemyIngameProgressQuestController : public DefeatOccupantIngameController<DefeatEnemyProgressQuest> {
  protected:
    void OnOccupantDestroyed(const plat::Ref<ITileOccupantView>& occupant,
                             const std::vector<plat::Ref<ITileOccupantView>>& replacements) override;
};

// Skills of the target die and element.
class UseSkillsIngameController : public IngameQuestController<UseSkillsQuest> {
  public:
    plat::InjectOptional<IAvailableDice> availableDice;
    plat::Listen<SkillExecutedSignal> skillExecuted{this, &UseSkillsIngameController::OnSkill};

    void OnSkill(const plat::Ref<IDiceView>& die);
};

// One skill of the required die; the quest never goes above 1.
class UseSkillsUniqueQuestIngameController : public IngameQuestController<UseSkillUniqueQuest> {
  public:
    plat::Listen<SkillExecutedSignal> skillExecuted{this, &UseSkillsUniqueQuestIngameController::OnSkill};

    void OnSkill(const plat::Ref<IDiceView>& die);
};

// Made at level start, once the quest service is ready: the in-level controller of every quest on offer, kept for
// the level's lifetime.
class IngameQuestService : public plat::Object, public IIngameQuestService {
  public:
    plat::Inject<IQuestService> questService;
    plat::Inject<IngameQuestControllerProvider> controllers;

    void PostConstruct();
    const std::vector<plat::Ref<IIngameQuestController>>& Controllers() const { return controllers_; }

  private:
    void StartQuests();

    std::vector<plat::Ref<IIngameQuestController>> controllers_;
};

}  // namespace Harrowdel
