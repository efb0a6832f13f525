#include "game/data/journal_pages_check.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/doc/asset_database.h"

namespace Harrowdel {

std::vector<BundleProblem> CheckJournalPages(const std::vector<std::string>& keys,
                                             const std::function<plat::AssetDatabase*(const std::string&)>& bundle) {
    std::vector<BundleProblem> problems;
    // The normal map's levels: those of the episodes on the list that are neither hard nor the tutorial, in the
    // order of their keys, as the map shows them.
    std::vector<std::pair<std::string, std::size_t>> episodes;
    struct Journal {
        std::string key;
        const plat::Doc* doc;
    };
    std::vector<Journal> journals;
    for (const std::string& key : keys) {
        plat::AssetDatabase* folder = bundle(key);
        if (!folder) continue;
        for (const std::string& path : folder->Paths()) {
            const std::string type = folder->TypeNameOf(path);
            const plat::Doc& doc = folder->Document(path);
            if (type == "JournalFeature") journals.push_back({key, &doc});
            if (type != "EpisodeFeature" || key.ends_with("Nightmare") || key.ends_with("Tutorial")) continue;
            const plat::Doc* included = doc.Find("includeIntoEpisodeList");
            if (included && !included->IsNull() &&
                (included->GetKind() != plat::Doc::Kind::Bool || !included->AsBool()))
                continue;
            const plat::Doc* list = doc.Find("levels");
            if (list && list->IsList()) episodes.emplace_back(key, list->Size());
        }
    }
    std::sort(episodes.begin(), episodes.end());
    std::size_t levels = 0;
    for (const auto& episode : episodes) levels += episode.second;
    // The last episode's first level: the story's last page, which ends the story, lies on that episode, so that
    // the end comes after every episode the map has rather than in the middle of the campaign.
    const std::size_t lastEpisodeStart = episodes.empty() ? 1 : levels - episodes.back().second + 1;
    for (const Journal& journal : journals) {
        const plat::Doc* pages = journal.doc->Find("storyPages");
        if (!pages || !pages->IsList()) continue;
        const auto& entries = pages->AsList();
        for (const plat::Doc& page : entries) {
            const plat::Doc* level = page.IsMap() ? page.Find("level") : nullptr;
            if (!level || !level->IsNumber()) continue;  // told where the record's fields are checked
            const auto number = level->AsInt();
            if (number >= 1 && static_cast<std::size_t>(number) <= levels) {
                if (&page != &entries.back() || static_cast<std::size_t>(number) >= lastEpisodeStart) continue;
                problems.push_back(
                    {journal.key,
                     plat::DocError(level->Place(),
                                    fmt::format("the story's last page, which ends the story, is on level {}, before "
                                                "the map's last episode ({}, levels {} to {}): it ends the story while "
                                                "episodes lie ahead",
                                                number, episodes.back().first, lastEpisodeStart, levels))});
                continue;
            }
            problems.push_back(
                {journal.key,
                 plat::DocError(level->Place(), fmt::format("the story page is on level {}, which the map does not "
                                                            "have: its normal levels are 1 to {}",
                                                            number, levels))});
        }
    }
    return problems;
}

}  // namespace Harrowdel
