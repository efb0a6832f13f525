#include "game/data/map_pages_check.h"

#include <algorithm>
#include <optional>

#include "game/data/map_settings.h"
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

// The level nodes of a page template's path, or nothing when the template holds no path.
std::optional<std::size_t> LevelNodes(const plat::Doc& node) {
    if (const plat::Doc* components = node.Find("components"))
        for (const plat::Doc& component : components->AsList()) {
            const plat::Doc* type = component.Find(plat::AssetDatabase::typeKey);
            if (!type || !type->IsString() || type->AsString() != "PagePath") continue;
            const plat::Doc* nodes = component.Find("levelNodes");
            return nodes && nodes->IsList() ? nodes->Size() : 0;
        }
    if (const plat::Doc* children = node.Find("children"))
        for (const plat::Doc& child : children->AsList())
            if (auto found = LevelNodes(child)) return found;
    return std::nullopt;
}

bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::vector<BundleProblem> CheckMapPages(plat::AssetDatabase& packaged, const std::vector<std::string>& keys,
                                         const std::function<plat::AssetDatabase*(const std::string&)>& bundle) {
    std::vector<BundleProblem> problems;
    int perPage = MapSettings{}.levelsPerPage;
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
            const plat::Doc* settings = map.Find("settings");
            const plat::Doc* count = settings ? settings->Find("levelsPerPage") : nullptr;
            if (!count || !count->IsNumber()) continue;
            if (count->AsInt() < 1) {
                problems.push_back({key, plat::DocError(count->Place(), "a map page holds at least one level")});
                continue;
            }
            perPage = static_cast<int>(count->AsInt());
        }
    }
    const std::size_t size = static_cast<std::size_t>(perPage);
    auto levelName = [](const plat::Doc& level) { return level.IsString() ? level.AsString() : std::string(); };
    // The levels [first, first + shown) of an episode on one page: each needs a level node of the page's path.
    auto checkPage = [&](const std::string& key, const plat::Doc& page, const plat::Doc::List& levels,
                         std::size_t first, std::size_t shown) {
        const std::string path = PagePath(page);
        if (path.empty() || !packaged.Exists(path) || !packaged.IsTemplate(path)) return;  // told elsewhere
        std::optional<std::size_t> nodes;
        try {
            nodes = LevelNodes(plat::ResolveTemplate(packaged, path));
        } catch (const plat::DocError&) {
            return;  // the template's own fault, told where it is checked
        }
        for (std::size_t i = nodes.value_or(0); i < shown; ++i)
            problems.push_back(
                {key, plat::DocError(levels[first + i].Place(),
                                     fmt::format("the level \"{}\" is on no map page: its page \"{}\" has {} level "
                                                 "node(s) for the {} levels it shows",
                                                 levelName(levels[first + i]), path, nodes.value_or(0), shown))});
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
            for (std::size_t first = 0; first < count; first += size) {
                const std::size_t shown = std::min(size, count - first);
                if (tutorialPage < tutorialList.size()) {
                    checkPage(episode.key, tutorialList[tutorialPage++], levels, first, shown);
                    continue;
                }
                for (std::size_t i = first; i < count; ++i)
                    problems.push_back(
                        {episode.key,
                         plat::DocError(levels[i].Place(),
                                        fmt::format("the level \"{}\" is on no map page: the tutorial map's {} "
                                                    "page(s) are taken; name another in the map's tutorialPages",
                                                    levelName(levels[i]), tutorialList.size()))});
                break;
            }
            continue;
        }
        const plat::Doc* pageList = doc.Find("pages");
        const auto& pages = pageList && pageList->IsList() ? pageList->AsList() : none;
        const std::size_t needed = (count + size - 1) / size;
        for (std::size_t j = 0; j < pages.size(); ++j) {
            const plat::Doc& page = pages[j];
            if (j >= needed) {
                problems.push_back(
                    {episode.key,
                     plat::DocError(page.Place(),
                                    fmt::format("the map page \"{}\" shows no level: the episode's {} levels fill "
                                                "{} page(s) of {}",
                                                PagePath(page), count, needed, perPage))});
                continue;
            }
            checkPage(episode.key, page, levels, j * size, std::min(size, count - j * size));
        }
        for (std::size_t i = pages.size() * size; i < count; ++i)
            problems.push_back(
                {episode.key,
                 plat::DocError(
                     levels[i].Place(),
                     fmt::format("the level \"{}\" is on no map page: the episode's {} page(s) hold {} levels, {} to a "
                                 "page; name another page in its pages",
                                 levelName(levels[i]), pages.size(), pages.size() * size, perPage))});
    }
    for (std::size_t j = tutorialPage; j < tutorialList.size(); ++j)
        problems.push_back({tutorialKey, plat::DocError(tutorialList[j].Place(),
                                                        fmt::format("the map page \"{}\" shows no level: the tutorial "
                                                                    "episodes fill {} page(s)",
                                                                    PagePath(tutorialList[j]), tutorialPage))});
    return problems;
}

}  // namespace Harrowdel
