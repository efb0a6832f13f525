// The quests on offer as the quest screens list them: one entry for each quest shown (a daily or progress quest,
// or the sub-quest offered under it), in the screen order, the claimable ones first and the earlier one on a tie.
#pragma once

#include <vector>

namespace Harrowdel {

class IQuestService;
struct QuestEntry;

std::vector<QuestEntry> ActiveQuestEntries(IQuestService& service);

}  // namespace Harrowdel
