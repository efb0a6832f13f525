/*
 * Keeps one table of 32 names for the whole process, which Define writes and both lookups read, so
 * a renamed layer shows in the next lookup.
 */
#include "platform/scene/layer_names.h"

#include <array>
#include <stdexcept>

namespace plat {

namespace {
std::array<std::string, 32>& Table() {
    // Layer 5 is the UI's own (kUiLayer).
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> defaults;
        defaults[0] = "Default";
        defaults[5] = "UI";
        return defaults;
    }();
    return names;
}
}  // namespace

int LayerNames::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so without this the first of them would match.
    if (name.empty()) return -1;
    const auto& names = Table();
    // When two layers share a name, the lower number wins.
    for (int i = 0; i < 32; ++i)
        if (names[std::size_t(i)] == name) return i;
    return -1;
}

const std::string& LayerNames::LayerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < 32 ? Table()[std::size_t(layer)] : none;
}

void LayerNames::Define(int layer, std::string name) {
    if (layer < 0 || layer >= 32) throw std::out_of_range("render layer " + std::to_string(layer) + " is not 0..31");
    Table()[std::size_t(layer)] = std::move(name);
}

}  // namespace plat
