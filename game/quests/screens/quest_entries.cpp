/*
 * Turns the service's active quest groups into the sorted list of entries the screens show, and
 * counts the claimable ones. Entries are filtered and built first, then put in order through a
 * list of indices by the service's comparer. The count works on any entry list, whatever its
 * order.
 */
#include "game/quests/screens/quest_entries.h"

#include <algorithm>

#include "game/quests/quest_model.h"
#include "game/quests/quest_service.h"

namespace Harrowdel {

std::vector<QuestEntry> ActiveQuestEntries(IQuestService& service) {
    std::vector<QuestEntry> entries;
    ActiveQuests active;
    service.GetActiveQuests(active);
    for (const ActiveQuestGroup& group : active) {
        if (!plat::Cast<IDailyQuest>(group.baseQuest) && !plat::Cast<IProgressQuest>(group.baseQuest)) continue;
        for (const plat::Ref<IQuest>& quest : group.quests) {
            // A quest whose step or tier cannot be resolved has nothing to show or pay: it is left out.
            if (!service.GetRewardGroup(quest)) continue;
            entries.push_back(service.CreateQuestEntry(group.baseQuest, quest));
        }
    }
    auto comparer = service.Comparer();
    // Equal quests keep the order they are offered in.
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Only indices move while sorting, so the comparer reads intact entries; they are moved out
    // once the order is final.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (comparer(entries[a].subQuest, entries[b].subQuest)) return true;
        if (comparer(entries[b].subQuest, entries[a].subQuest)) return false;
        return a < b;
    });
    std::vector<QuestEntry> sorted;
    sorted.reserve(entries.size());
    for (std::size_t i : order) sorted.push_back(std::move(entries[i]));
    return sorted;
}

// Sub-quests under one base count once: three claimable entries, two of them sharing a base, give
// 2. Entries without a base share one null key.
int ClaimableQuestCount(const std::vector<QuestEntry>& entries) {
    std::vector<const IQuest*> counted;
    for (const QuestEntry& entry : entries) {
        const IQuest* base = entry.baseQuest ? entry.baseQuest.Get() : nullptr;
        if (!entry.claimable || std::find(counted.begin(), counted.end(), base) != counted.end()) continue;
        counted.push_back(base);
    }
    return static_cast<int>(counted.size());
}

}  // namespace Harrowdel
