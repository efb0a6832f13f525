#include "game/data/short_ids_check.h"

#include <map>

#include "game/data/tile_occupant_settings.h"
#include "platform/core/reflect.h"
#include "platform/doc/asset_database.h"

namespace Harrowdel {
namespace {

// Whether a record of the named type is an occupant's settings.
bool IsOccupant(const std::string& typeName) {
    const plat::TypeInfo* occupant = plat::TypeOf<TileOccupantSettings>();
    for (const plat::TypeInfo* at = plat::TypeRegistry::Find(typeName); at; at = at->Base())
        if (at == occupant) return true;
    return false;
}

}  // namespace

std::vector<BundleProblem> CheckShortIds(const std::vector<std::string>& keys,
                                         const std::function<plat::AssetDatabase*(const std::string&)>& bundle) {
    std::vector<BundleProblem> problems;
    // Each short id with the bundle file and line that took it first.
    std::map<std::string, std::string> taken;
    for (const std::string& key : keys) {
        plat::AssetDatabase* folder = bundle(key);
        if (!folder) continue;
        for (const std::string& path : folder->Paths()) {
            if (!IsOccupant(folder->TypeNameOf(path))) continue;
            const plat::Doc* id = folder->Document(path).Find("shortId");
            // A missing or mistyped id is told where the record's fields are checked.
            if (!id || !id->IsString() || id->AsString().empty()) continue;
            const plat::SourcePlace& place = id->Place();
            auto [first, fresh] = taken.emplace(
                id->AsString(), fmt::format("{}/{}:{}", key, place.file ? *place.file : path, place.line));
            if (!fresh)
                problems.push_back(
                    {key, plat::DocError(place, fmt::format("the short id \"{}\" is taken twice: first at {}",
                                                            id->AsString(), first->second))});
        }
    }
    return problems;
}

}  // namespace Harrowdel
