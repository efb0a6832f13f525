/*
 * Turns what happens in a level into quest progress. IngameQuestService waits for the quest
 * service to be ready, then asks it for the active quests and has the provider make a controller
 * for each, by the pairs that BindLevelSpecific sets up. From then on the controllers hear the
 * level's signals, drop those that don't fit their quest and call Count for the rest.
 */
#include "game/quests/level/ingame_quests.h"

#include "framework/core/game_context.h"
#include "game/dice/dice_view.h"
#include "game/level/core/occupant_view.h"
#include "game/quests/service/quest_binder.h"

namespace Harrowdel {

void DefeatOccupantIngameBaseController::OnOccupantDestroyed(const plat::Ref<ITileOccupantView>& occupant,
                                                             const std::vector<plat::Ref<ITileOccupantView>>&) {
    if (occupant->GetOccupantType() == OccupantType::Monster) Count();
}

void DefeatOccupantIngameSubController::OnOccupantDestroyed(const plat::Ref<ITileOccupantView>& occupant,
                                                            const std::vector<plat::Ref<ITileOccupantView>>&) {
    const auto& quest = Data();
    if (!quest) return;
    if (quest->requireRecipe) {
        // A death without a context can't show what caused it, so with requireRecipe set it
        // doesn't count.
        plat::Ref<IDamageContext> death = occupant->DeathContext();
        if (!death || !(death->Recipe() || death->PlayerSkill())) return;
    }
    const std::string& identity = occupant->Identity();
    for (const auto& entry : quest->occupants)
        if (entry.Identity() == identity) Count();
}

void DefeatWithSkillsIngameController::OnOccupantDestroyed(const plat::Ref<ITileOccupantView>& occupant,
                                                           const std::vector<plat::Ref<ITileOccupantView>>&) {
    plat::Ref<IDamageContext> death = occupant->DeathContext();
    if (death && death->PlayerSkill()) Count();
}

void DefeatEnemyIngameProgressQuestController::OnOccupantDestroyed(const plat::Ref<ITileOccupantView>& occupant,
                                                                   const std::vector<plat::Ref<ITileOccupantView>>&) {
    if (Data() && occupant->GetOccupantType() == Data()->OccupantType()) Count();
}

void UseSkillsIngameController::OnSkill(const plat::Ref<IDiceView>& die) {
    const auto& quest = Data();
    if (!quest || !die) return;
    std::string name = die->Name();
    // An empty target die or NoElement leaves that filter out. The element is looked up through
    // the optional availableDice, so a quest with a target element counts nothing where that isn't
    // injected.
    if (!quest->targetDice.Empty() && quest->targetDice.DiceName() != name) return;
    if (quest->targetElement != ElementType::NoElement) {
        if (!availableDice || availableDice->Element(name) != quest->targetElement) return;
    }
    Count();
}

void UseSkillsUniqueQuestIngameController::OnSkill(const plat::Ref<IDiceView>& die) {
    const auto& quest = Data();
    if (!quest || !die) return;
    auto required = quest->RequiredDice();
    if (!required || *required != die->Name()) return;
    // Progress is read before counting, so a second skill of the die adds nothing once the first
    // is recorded.
    if (questService->GetProgress(quest->QuestId()) != 0) return;
    Count();
}

void IngameQuestService::PostConstruct() {
    questService->Ready()->Then(this, &IngameQuestService::StartQuests);
}

void IngameQuestService::StartQuests() {
    ActiveQuests active;
    questService->GetActiveQuests(active);
    // A quest for which the provider gives no controller is passed over; the others are held in
    // controllers_, which keeps them alive to hear the signals.
    for (const auto& group : active)
        for (const auto& quest : group.quests)
            if (auto controller = (*controllers)(quest)) controllers_.push_back(controller);
}

void QuestBinder::BindLevelSpecific(kestrel::context::GameContext& context) {
    // Each To is paired with the For after it. One controller serves both the monster and the trap
    // quests, since it takes the occupant type from the quest.
    context.BindExecutor<IIngameQuestController, IQuest>(false)
        .To<DefeatOccupantIngameBaseController>()
        .For<DefeatOccupantQuest>()
        .To<DefeatOccupantIngameSubController>()
        .For<DefeatOccupantSubQuest>()
        .To<DefeatWithSkillsIngameController>()
        .For<DefeatWithSkillsQuest>()
        .To<UseSkillsIngameController>()
        .For<UseSkillsQuest>()
        .To<DefeatEnemyIngameProgressQuestController>()
        .For<DefeatMonstersProgressQuest>()
        .To<DefeatEnemyIngameProgressQuestController>()
        .For<DefeatTrapsProgressQuest>()
        .To<UseSkillsUniqueQuestIngameController>()
        .For<UseSkillUniqueQuest>();
}

}  // namespace Harrowdel
