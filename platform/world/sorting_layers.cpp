/*
 * Keeps the process-wide sorting layer list in one function-local static and raises a version
 * number with each replacement, so that a reader can compare numbers instead of searching the
 * names again.
 */
#include "platform/world/sorting_layers.h"

#include <algorithm>

#include "platform/core/codec.h"
#include "platform/core/reflect.h"

namespace plat {

namespace {
struct ActiveLayers {
    std::shared_ptr<const SortingLayerSettings> settings = std::make_shared<SortingLayerSettings>();
    std::uint32_t version = 1;
};
ActiveLayers& Current() {
    static ActiveLayers active;
    return active;
}
}  // namespace

int SortingLayerSettings::IndexOf(const std::string& name) const {
    auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? -1 : int(it - layers.begin());
}

const SortingLayerSettings& SortingLayerSettings::Active() {
    return *Current().settings;
}

void SortingLayerSettings::SetActive(std::shared_ptr<const SortingLayerSettings> settings) {
    // A null argument puts the default list back, so Active() has an object to return.
    Current().settings = settings ? std::move(settings) : std::make_shared<SortingLayerSettings>();
    ++Current().version;
}

std::uint32_t SortingLayerSettings::Version() {
    return Current().version;
}

PLAT_RECORD(SortingLayerSettings, layers);

}  // namespace plat
