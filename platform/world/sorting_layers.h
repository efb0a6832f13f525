// Sorting layers: a named, ordered list that decides which renderers draw over which, before their order in layer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// The game's sorting layers, lowest first, as authored in a settings asset:
//
//     type: SortingLayerSettings
//     layers: [Default, Board, Units, Effects]
//
// A renderer names its layer; the layer's place in this list is its sort value, so "Units" draws over "Board".
struct SortingLayerSettings {
    std::vector<std::string> layers{"Default"};

    // The place of a named layer, or -1 when the list does not have it.
    int IndexOf(const std::string& name) const;

    // The settings the renderers sort by; a single "Default" layer until the game sets its own.
    static const SortingLayerSettings& Active();
    static void SetActive(std::shared_ptr<const SortingLayerSettings> settings);
    // Counts SetActive calls, so that renderers know when a cached sort value is stale.
    static std::uint32_t Version();
};

}  // namespace plat
