/*
 * Checks the quest records of a set of bundles and collects the problems, each with the place in
 * the source it belongs to. CheckQuests first counts the episodes over the given bundles, then
 * runs a QuestChecker on each one and last looks for references to unique quests that don't exist.
 * The checker loads each record, compares its quests' ids and titles with one another and passes
 * each quest to the checks of its sub-quests, steps and episode counts. Records that fail to load
 * are passed over here.
 */
#include "game/quests/quest_check.h"

#include <charconv>
#include <map>
#include <set>

#include <fmt/format.h>

#include "game/quests/quest_feature.h"
#include "platform/doc/asset_database.h"

namespace Harrowdel {

namespace {

// The number has to fill the whole text and fit an int: "12" and "-3" pass, while "12a", "+3" and
// the empty text don't.
bool IsInteger(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// The key whose step number titles each step of the progress quests that have one title per step.
const char* SteppedTitle(const IQuest& quest) {
    // CheckSteps appends the step number to the key, so step 2 of an EvolveDiceQuest needs a text
    // under "EvolveDiceQuest2". Null means the quest has no titles by step, and that check is left
    // out.
    if (dynamic_cast<const CompleteEpisodeQuest*>(&quest)) return "CompleteEpisodeQuestTitle";
    if (dynamic_cast<const CompleteHardEpisodeQuest*>(&quest)) return "CompleteHardEpisodeQuestTitle";
    if (dynamic_cast<const PlayerLevelQuest*>(&quest)) return "ReachPlayerLevelQuestTitle";
    if (dynamic_cast<const EvolveDiceQuest*>(&quest)) return "EvolveDiceQuest";
    if (dynamic_cast<const LevelUpDiceQuest*>(&quest)) return "LevelUpDiceAmountQuestTitle";
    if (dynamic_cast<const LevelUpDiceToLevelQuest*>(&quest)) return "LevelUpDiceQuestTitle";
    if (dynamic_cast<const InviteFriendsQuest*>(&quest)) return "InviteFriendsQuestTitle";
    if (dynamic_cast<const TitanTierQuest*>(&quest)) return "TitanTierQuestTitle";
    return nullptr;
}

// The title keys a daily quest can be offered under: its own, or one per sub-quest.
std::vector<std::string> DailyTitles(const plat::Ref<Quest>& quest) {
    if (auto q = plat::Cast<PlayEventLevelQuest>(quest)) return {q->titleKey};
    if (auto q = plat::Cast<PlaySideMissionLevelQuest>(quest)) return {q->titleKey};
    if (auto q = plat::Cast<PlayWithSisterQuest>(quest)) return {q->titleKey};
    if (auto q = plat::Cast<UseSkillsQuest>(quest)) return {q->titleKey};
    if (auto q = plat::Cast<DefeatOccupantQuest>(quest)) {
        // Without sub-quests the quest goes by one shared key. Otherwise a sub-quest's own key
        // wins over the one built from its id: id "Rat" gives "DefeatQuestTitleRat".
        if (q->subQuests.empty()) return {"DefeatEnemiesQuestTitle"};
        std::vector<std::string> titles;
        for (const auto& sub : q->subQuests)
            if (sub)
                titles.push_back(sub->overrideTitleKey.empty() ? "DefeatQuestTitle" + sub->id : sub->overrideTitleKey);
        return titles;
    }
    if (auto q = plat::Cast<UniqueQuest>(quest)) return {q->title};
    return {};
}

// The episodes of the normal and the hard map, as the episode list sorts them in.
struct EpisodeCounts {
    int normal = 0;
    int hard = 0;
};

EpisodeCounts CountEpisodes(const std::vector<std::string>& keys,
                            const std::function<plat::AssetDatabase*(const std::string&)>& bundle) {
    EpisodeCounts counts;
    for (const std::string& key : keys) {
        plat::AssetDatabase* folder = bundle(key);
        if (!folder) continue;
        for (const std::string& path : folder->Paths()) {
            if (folder->TypeNameOf(path) != "EpisodeFeature") continue;
            const plat::Doc* listed = folder->Document(path).Find("includeIntoEpisodeList");
            // An episode whose flag is absent, false or not a bool stays out of both counts.
            if (!listed || listed->GetKind() != plat::Doc::Kind::Bool || !listed->AsBool()) continue;
            // The end of the bundle key tells the map: "Nightmare" is the hard one, "Tutorial"
            // counts for neither, and the rest are normal.
            if (key.ends_with("Nightmare"))
                ++counts.hard;
            else if (!key.ends_with("Tutorial"))
                ++counts.normal;
        }
    }
    return counts;
}

// Checks one bundle. It holds references to the folder and to hasText, so both must outlive it;
// CheckQuests makes one for a single Check call and then drops it.
class QuestChecker {
  public:
    QuestChecker(std::string key, plat::AssetDatabase& folder, const std::function<bool(const std::string&)>& hasText,
                 EpisodeCounts episodes)
        : key_(std::move(key)), folder_(folder), hasText_(hasText), episodes_(episodes) {}

    void Check(std::vector<BundleProblem>& problems) {
        std::vector<std::string> records;
        for (const std::string& path : folder_.Paths()) {
            std::string type = folder_.TypeNameOf(path);
            if (type == "QuestFeature") records.push_back(path);
        }
        for (const std::string& record : records) CheckRecord(record, problems);
    }

  private:
    void Tell(std::vector<BundleProblem>& problems, const plat::SourcePlace& place, std::string message) {
        problems.push_back({key_, plat::DocError(place, message)});
    }

    // The file that holds the quest, found among the folder's files.
    std::string PathOf(const Quest& quest) {
        // The map from object to file is built on the first call. It is keyed by address, so a
        // quest is found only if the folder gives the same object here as the record refers to. A
        // quest not among the folder's files yields an empty path.
        if (paths_.empty())
            for (const std::string& path : folder_.Paths()) {
                try {
                    if (auto object = folder_.LoadObject<plat::Object>(path)) paths_[object.Get()] = path;
                } catch (const std::exception&) {
                    // told where the file is loaded
                }
            }
        auto found = paths_.find(&quest);
        return found == paths_.end() ? std::string() : found->second;
    }

    // Falls back step by step: the field's place, the place of the quest's document, then the
    // record itself. The result refers into the document or to recordPlace_, so it should not be
    // kept beyond the record being checked.
    const plat::SourcePlace& PlaceOf(const Quest& quest, const char* field = nullptr) {
        std::string path = PathOf(quest);
        if (path.empty()) return recordPlace_;
        const plat::Doc& doc = folder_.Document(path);
        if (field)
            if (const plat::Doc* found = doc.Find(field)) return found->Place();
        return doc.Place();
    }

    void CheckRecord(const std::string& path, std::vector<BundleProblem>& problems) {
        plat::Ref<QuestFeature> feature;
        try {
            feature = folder_.LoadObject<QuestFeature>(path);
        } catch (const std::exception&) {
            return;  // told where the record is loaded
        }
        // Set before the first quest is checked, since PlaceOf falls back to it.
        recordPlace_ = folder_.Document(path).Place();
        // Both maps start empty for each record, so ids and titles are compared within one record
        // only. The first leads from an id to the file of the first quest that has it, the second
        // from a title to that quest's id.
        std::map<std::string, std::string> ids;
        std::map<std::string, std::string> titles;
        for (const plat::Ref<Quest>& quest : feature->Quests()) {
            std::string id;
            try {
                id = quest->QuestId();
            } catch (const std::exception& error) {
                Tell(problems, PlaceOf(*quest), fmt::format("the quest has no id: {}", error.what()));
                // Without an id the quest can't be compared or named, so its other checks are
                // skipped.
                continue;
            }
            const plat::SourcePlace& place = PlaceOf(*quest);
            if (id.empty() || id.find(IQuest::SubQuestDelim) != std::string::npos)
                Tell(problems, place, fmt::format("the quest id \"{}\" is empty or holds a \"/\"", id));
            if (auto [at, added] = ids.emplace(id, PathOf(*quest)); !added)
                Tell(problems, place, fmt::format("the quest id \"{}\" is the id of {} too", id, at->second));
            CheckSubQuests(*quest, problems);
            CheckSteps(*quest, problems);
            CheckEpisodeSteps(*quest, problems);
            for (const std::string& title : DailyTitles(quest)) {
                if (title.empty()) continue;
                if (!hasText_(title)) Tell(problems, place, fmt::format("the title key \"{}\" has no text", title));
                // The id comparison lets the sub-quests of one quest share a title; only two
                // quests with different ids and the same title are a problem.
                if (auto [at, added] = titles.emplace(title, id); !added && at->second != id)
                    Tell(problems, place,
                         fmt::format("the title \"{}\" is the title of the quest \"{}\" too: one of the rows would "
                                     "be hidden",
                                     title, at->second));
            }
        }
    }

    void CheckSubQuests(const Quest& quest, std::vector<BundleProblem>& problems) {
        std::vector<std::string> subIds;
        // A null sub-quest enters as an empty id, which the loop below reports.
        if (auto* q = dynamic_cast<const DefeatOccupantQuest*>(&quest))
            for (const auto& sub : q->subQuests) subIds.push_back(sub ? sub->id : std::string());
        if (auto* q = dynamic_cast<const PlayWithDiceQuest*>(&quest))
            for (const auto& sub : q->subQuests) {
                subIds.push_back(sub ? sub->id : std::string());
                if (sub && sub->dice.Empty())
                    Tell(problems, PlaceOf(quest, "subQuests"),
                         fmt::format("the sub-quest \"{}\" names no die", sub->id));
            }
        std::set<std::string> seen;
        for (const std::string& id : subIds) {
            if (id.empty() || IsInteger(id) || id.find(IQuest::SubQuestDelim) != std::string::npos)
                Tell(problems, PlaceOf(quest, "subQuests"),
                     fmt::format("the sub id \"{}\" is empty, a number or holds a \"/\"", id));
            if (!seen.insert(id).second)
                Tell(problems, PlaceOf(quest, "subQuests"), fmt::format("the sub id \"{}\" is given twice", id));
        }
    }

    void CheckSteps(const Quest& quest, std::vector<BundleProblem>& problems) {
        const plat::SourcePlace& place = PlaceOf(quest, "rewardGroups");
        int steps = quest.RewardGroupsCount();
        if (steps == 0) Tell(problems, place, "the quest has no reward step");
        if (const char* title = SteppedTitle(quest))
            for (int step = 1; step <= steps; ++step)
                if (!hasText_(title + std::to_string(step)))
                    Tell(problems, place,
                         fmt::format("step {} has no title: the texts hold no \"{}{}\"", step, title, step));
        bool inverted =
            dynamic_cast<const IProgressQuest*>(&quest) && dynamic_cast<const IProgressQuest&>(quest).Inverted();
        bool progress = dynamic_cast<const IProgressQuest*>(&quest) != nullptr;
        int previous = 0;
        for (int i = 0; i < steps; ++i) {
            const QuestRewardGroup& group = quest.rewardGroups[static_cast<std::size_t>(i)];
            if (group.count < 1) Tell(problems, place, fmt::format("step {} needs no progress", i + 1));
            // With three steps a tier quest passes with counts 3, 2, 1, while 4, 2, 1 is told at
            // step 1 and 3, 3, 1 at step 2. Other progress quests must climb, so 5, 10, 10 is told
            // at step 3. Quests without progress have no order between their steps.
            if (inverted) {
                // Counted down from one past the last step: each step's count lower, none above the step count.
                if (group.count > steps || (i > 0 && group.count >= previous))
                    Tell(problems, place,
                         fmt::format("step {} of a tier quest counts {}: tiers count down from at most {}", i + 1,
                                     group.count, steps));
            } else if (progress && i > 0 && group.count <= previous) {
                Tell(problems, place,
                     fmt::format("step {} counts {}, no more than the step before", i + 1, group.count));
            }
            // Taken over even after a complaint, so each step is measured against its direct
            // neighbour: 5, 3, 4 in a climbing quest is told at step 2 only.
            previous = group.count;
            if (group.rewards.empty()) Tell(problems, place, fmt::format("step {} pays nothing", i + 1));
            for (const QuestReward& reward : group.rewards) {
                // A story page is judged by the step count alone; its amount and die are not
                // looked at.
                if (reward.rewardType == RewardType::StoryPage) {
                    if (steps > 1) Tell(problems, place, "a story page is paid only by a quest of one step");
                    continue;
                }
                if (reward.rewardType == RewardType::None || reward.amount < 1)
                    Tell(problems, place, fmt::format("a reward of step {} pays nothing", i + 1));
                if (reward.rewardType == RewardType::Shard && reward.dice.Empty())
                    Tell(problems, place, fmt::format("the shards of step {} name no die", i + 1));
            }
        }
    }

    // The place of a step's count, else of the quest's steps.
    const plat::SourcePlace& StepPlace(const Quest& quest, std::size_t step) {
        // Narrows the place as far as the document allows: the step's count, else the step, else
        // the quest's rewardGroups or what PlaceOf falls back to. The step is an index from 0, and
        // the range test covers a document list shorter than the loaded groups.
        const plat::SourcePlace& steps = PlaceOf(quest, "rewardGroups");
        std::string path = PathOf(quest);
        if (path.empty()) return steps;
        const plat::Doc* groups = folder_.Document(path).Find("rewardGroups");
        if (!groups || !groups->IsList() || step >= groups->AsList().size()) return steps;
        const plat::Doc& group = groups->AsList()[step];
        if (const plat::Doc* count = group.Find("count")) return count->Place();
        return group.Place();
    }

    // An episode quest counts the episodes won before the one the player is in, so the map's last episode is never
    // counted: a step that needs every episode of its map is never reached.
    void CheckEpisodeSteps(const Quest& quest, std::vector<BundleProblem>& problems) {
        int episodes = 0;
        if (dynamic_cast<const CompleteEpisodeQuest*>(&quest)) {
            episodes = episodes_.normal;
        } else if (dynamic_cast<const CompleteHardEpisodeQuest*>(&quest)) {
            episodes = episodes_.hard;
        } else {
            return;
        }
        for (std::size_t i = 0; i < quest.rewardGroups.size(); ++i) {
            const int count = quest.rewardGroups[i].count;
            // With 10 episodes a step of 9 can be reached and one of 10 is told. With no episodes
            // counted, any step of 0 or more is told.
            if (count >= episodes)
                Tell(problems, StepPlace(quest, i),
                     fmt::format("step {} counts {} episodes, which no player reaches: the map has {}, and its last "
                                 "is never counted",
                                 i + 1, count, episodes));
        }
    }

    std::string key_;
    plat::AssetDatabase& folder_;
    const std::function<bool(const std::string&)>& hasText_;
    std::map<const plat::Object*, std::string> paths_;  // identities only, of the folder's loaded objects
    // Place of the record being checked, replaced by CheckRecord for each one.
    plat::SourcePlace recordPlace_;
    EpisodeCounts episodes_;
};

}  // namespace

// A reference by id to a unique quest, as a record outside the quest bundle writes it: a map whose only key is
// "questId".
void FindQuestIdReferences(const plat::Doc& doc, std::vector<const plat::Doc*>& found) {
    // Walks the whole document and gives the caller pointers into it, so they are valid only while
    // the document stays loaded and unchanged.
    if (doc.IsList()) {
        for (const plat::Doc& item : doc.AsList()) FindQuestIdReferences(item, found);
    } else if (doc.IsMap()) {
        // A map with further keys next to "questId" isn't taken as a reference, though its values
        // are still searched. The value's kind isn't tested here; CheckQuestIdReferences does
        // that.
        if (doc.Size() == 1 && doc.AsMap().front().first == "questId") found.push_back(&doc.AsMap().front().second);
        for (const auto& [name, value] : doc.AsMap()) FindQuestIdReferences(value, found);
    }
}

// Every unique quest named by id names one that the quest record lists among its unique quests.
void CheckQuestIdReferences(const std::vector<std::string>& keys,
                            const std::function<plat::AssetDatabase*(const std::string&)>& bundle,
                            std::vector<BundleProblem>& problems) {
    // The ids are gathered from all bundles before a reference is looked at, because a reference
    // may stand in a bundle that comes before the one with the record.
    std::set<std::string> unique;
    for (const std::string& key : keys) {
        plat::AssetDatabase* folder = bundle(key);
        if (!folder) continue;
        for (const std::string& path : folder->Paths()) {
            if (folder->TypeNameOf(path) != "QuestFeature") continue;
            // If a record fails to load, its ids are missing from the set, and references to them
            // are told below as unknown.
            try {
                for (const UniqueQuestContainer& container : folder->LoadObject<QuestFeature>(path)->uniqueQuests)
                    unique.insert(container.QuestId());
            } catch (const std::exception&) {
                // told where the record is loaded
            }
        }
    }
    for (const std::string& key : keys) {
        plat::AssetDatabase* folder = bundle(key);
        if (!folder) continue;
        for (const std::string& path : folder->Paths()) {
            std::vector<const plat::Doc*> found;
            FindQuestIdReferences(folder->Document(path), found);
            for (const plat::Doc* id : found) {
                if (!id->IsString()) {
                    problems.push_back({key, plat::DocError(id->Place(), "a quest's id is a text")});
                } else if (!unique.contains(id->AsString())) {
                    problems.push_back({key, plat::DocError(id->Place(), fmt::format("no unique quest of the quest "
                                                                                     "record has the id \"{}\"",
                                                                                     id->AsString()))});
                }
            }
        }
    }
}

std::vector<BundleProblem> CheckQuests(const std::vector<std::string>& keys,
                                       const std::function<plat::AssetDatabase*(const std::string&)>& bundle,
                                       const std::function<bool(const std::string&)>& hasText) {
    std::vector<BundleProblem> problems;
    // Counted over the whole set of bundles before the checkers run, because a quest's bundle need
    // not hold the episodes its steps count.
    const EpisodeCounts episodes = CountEpisodes(keys, bundle);
    for (const std::string& key : keys)
        if (plat::AssetDatabase* folder = bundle(key)) QuestChecker(key, *folder, hasText, episodes).Check(problems);
    // Runs once for the whole set, not per bundle, so its problems come after those of the
    // checkers.
    CheckQuestIdReferences(keys, bundle, problems);
    return problems;
}

}  // namespace Harrowdel
