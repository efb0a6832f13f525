#include "game/data/map_pages_check.h"

#include <algorithm>
#include <optional>

#include "game/data/map_page_levels.h"
#include "platform/doc/asset_database.h"
#include "platform/doc/template.h"

namespace Harrowdel {
namespace {

// A page written as its template's path, or as a handle {handle: ...}.
std::string PagePath(const plat::Doc& page) {
    if (page.IsString()) return page.AsString();
    const plat::Doc* handle = page.IsMap() ? page.Find("handle") : nullptr;
    return handle && handle->IsString() ? handle->AsString() : std::string();
}

bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::vector<BundleProblem> CheckMapPages(plat::AssetDatabase& packaged, const std::vector<std::string>& keys,
                                         const std::function<plat::AssetDatabase*(const std::string&)>& bundle) {
    std::vector<BundleProblem> problems;
    struct Episode {
        std::string key;
        plat::AssetDatabase* folder;
        std::string path;
    };
    std::vector<Episode> episodes;
    // The tutorial map's pages, which the tutorial episodes' levels fill in turn, and the bundle that names them.
    std::string tutorialKey;
    const plat::Doc* tutorialPages = nullptr;
    for (const std::string& key : keys) {
        plat::AssetDatabase* folder = bundle(key);
        if (!folder) continue;
        for (const std::string& path : folder->Paths()) {
            const std::string type = folder->TypeNameOf(path);
            if (type == "EpisodeFeature") episodes.push_back({key, folder, path});
            if (type != "MapFeature") continue;
            const plat::Doc& map = folder->Document(path);
            if (const plat::Doc* pages = map.Find("tutorialPages"); pages && pages->IsList()) {
                tutorialKey = key;
                tutorialPages = pages;
            }
        }
    }
    auto levelName = [](const plat::Doc& level) { return level.IsString() ? level.AsString() : std::string(); };
    // How many levels a page takes: its template's level nodes. A page without any is told at its line; a template
    // that is missing or cannot be read is told where it is checked, and nothing is known of the levels after it.
    auto nodesOf = [&](const std::string& key, const plat::Doc& page) -> std::optional<std::size_t> {
        const std::string path = PagePath(page);
        if (path.empty() || !packaged.Exists(path) || !packaged.IsTemplate(path)) return std::nullopt;
        std::optional<std::size_t> nodes;
        try {
            nodes = PageLevelNodes(packaged, path);
        } catch (const plat::DocError&) {
            return std::nullopt;
        }
        if (nodes.value_or(0) == 0)
            problems.push_back(
                {key, plat::DocError(page.Place(),
                                     fmt::format("the map page \"{}\" has no level node: a page shows as many levels "
                                                 "as its path has level nodes",
                                                 path))});
        return nodes.value_or(0);
    };
    // The tutorial episodes in the order the map shows them; each starts on the next page of the tutorial map.
    std::sort(episodes.begin(), episodes.end(), [](const Episode& a, const Episode& b) { return a.key < b.key; });
    static const plat::Doc::List none;
    const plat::Doc::List& tutorialList = tutorialPages ? tutorialPages->AsList() : none;
    std::size_t tutorialPage = 0;
    for (const Episode& episode : episodes) {
        const plat::Doc& doc = episode.folder->Document(episode.path);
        const plat::Doc* included = doc.Find("includeIntoEpisodeList");
        // Episodes off the map (the trial boards) have no map pages. A flag of the wrong type is told where the
        // episode's fields are checked.
        if (included && !included->IsNull() && (included->GetKind() != plat::Doc::Kind::Bool || !included->AsBool()))
            continue;
        const plat::Doc* levelList = doc.Find("levels");
        if (!levelList || !levelList->IsList()) continue;
        const auto& levels = levelList->AsList();
        const std::size_t count = levels.size();
        if (EndsWith(episode.key, "Tutorial")) {
            // A tutorial episode's own pages are its book's; its levels are on the tutorial map's pages.
            std::size_t placed = 0;
            bool known = true;
            while (placed < count && tutorialPage < tutorialList.size()) {
                const std::optional<std::size_t> nodes = nodesOf(tutorialKey, tutorialList[tutorialPage++]);
                if (!nodes) {
                    known = false;
                    break;
                }
                placed += std::min(*nodes, count - placed);
            }
            if (known)
                for (std::size_t i = placed; i < count; ++i)
                    problems.push_back(
                        {episode.key,
                         plat::DocError(levels[i].Place(),
                                        fmt::format("the level \"{}\" is on no map page: the tutorial map's {} "
                                                    "page(s) are taken; name another in the map's tutorialPages",
                                                    levelName(levels[i]), tutorialList.size()))});
            continue;
        }
        const plat::Doc* pageList = doc.Find("pages");
        const auto& pages = pageList && pageList->IsList() ? pageList->AsList() : none;
        std::size_t placed = 0;
        bool known = true;
        for (const plat::Doc& page : pages) {
            if (placed >= count) {
                problems.push_back(
                    {episode.key,
                     plat::DocError(page.Place(), fmt::format("the map page \"{}\" shows no level: the episode's {} "
                                                              "levels fill the pages before it",
                                                              PagePath(page), count))});
                continue;
            }
            const std::optional<std::size_t> nodes = nodesOf(episode.key, page);
            if (!nodes) {
                known = false;
                continue;
            }
            placed += std::min(*nodes, count - placed);
        }
        if (!known) continue;
        for (std::size_t i = placed; i < count; ++i)
            problems.push_back(
                {episode.key,
                 plat::DocError(levels[i].Place(),
                                fmt::format("the level \"{}\" is on no map page: the episode's {} page(s) hold {} "
                                            "levels, one for each of their level nodes; name another page in its "
                                            "pages",
                                            levelName(levels[i]), pages.size(), placed))});
    }
    for (std::size_t j = tutorialPage; j < tutorialList.size(); ++j)
        problems.push_back({tutorialKey, plat::DocError(tutorialList[j].Place(),
                                                        fmt::format("the map page \"{}\" shows no level: the tutorial "
                                                                    "episodes fill {} page(s)",
                                                                    PagePath(tutorialList[j]), tutorialPage))});
    return problems;
}

}  // namespace Harrowdel
