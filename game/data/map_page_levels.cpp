/*
 * Counts the level nodes of a page template by a depth-first search for its first PagePath
 * component; the path overload resolves the template, then searches the result.
 */
#include "game/data/map_page_levels.h"

#include "platform/doc/asset_database.h"
#include "platform/doc/template.h"

namespace Harrowdel {

std::optional<std::size_t> PageLevelNodes(const plat::Doc& node) {
    if (const plat::Doc* components = node.Find("components"))
        for (const plat::Doc& component : components->AsList()) {
            const plat::Doc* type = component.Find(plat::AssetDatabase::typeKey);
            if (!type || !type->IsString() || type->AsString() != "PagePath") continue;
            const plat::Doc* nodes = component.Find("levelNodes");
            // A path without a list of nodes counts as 0 and ends the search, unlike nullopt,
            // which sends the caller on to the next child.
            return nodes && nodes->IsList() ? nodes->Size() : 0;
        }
    if (const plat::Doc* children = node.Find("children"))
        for (const plat::Doc& child : children->AsList())
            if (auto found = PageLevelNodes(child)) return found;
    return std::nullopt;
}

std::optional<std::size_t> PageLevelNodes(plat::AssetDatabase& assets, const std::string& path) {
    return PageLevelNodes(plat::ResolveTemplate(assets, path));
}

}  // namespace Harrowdel
