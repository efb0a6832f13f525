// The quests on offer as the quest screens list them: one entry for each quest shown (a daily or progress quest,
// or the sub-quest offered under it) that has a step or tier to show, in the screen order, the claimable ones first
// and the earlier one on a tie.
#pragma once

#include <vector>

namespace Harrowdel {

class IQuestService;
struct QuestEntry;

std::vector<QuestEntry> ActiveQuestEntries(IQuestService& service);
// The base quests that can be claimed among the entries.
int ClaimableQuestCount(const std::vector<QuestEntry>& entries);

}  // namespace Harrowdel
