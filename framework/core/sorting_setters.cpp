/*
 * Copies sorting settings from components onto the renderers or camera of the same object. The
 * layer and order setters store a value and push it out at once through Refresh, which enabling
 * also triggers; Update refreshes only while the dirty mark is set. The camera modes are copied
 * once, at start, so later field changes do not reach the camera.
 */
#include "framework/core/sorting_setters.h"

#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/world/camera.h"
#include "platform/world/particle_renderer.h"
#include "platform/world/renderer.h"

namespace kestrel::util {

PLAT_REGISTER(SortingLayerSetter, plat::Component, sortingLayerId,
              PLAT_PROPERTY(sortingLayerName, SortingLayerName, SetSortingLayerName),
              PLAT_PROPERTY(sortingOrder, SortingOrder, SetSortingOrder));
PLAT_REGISTER(SetCameraSortingMode, plat::Component, opaqueSortMode, transparencySortMode);

namespace {
void Apply(plat::Renderer& renderer, const std::string& layer, int order) {
    if (renderer.sortingLayerName == layer && renderer.sortingOrder == order) return;
    renderer.sortingLayerName = layer;
    renderer.sortingOrder = order;
}
}  // namespace

void SortingLayerSetter::SetSortingLayerName(std::string name) {
    sortingLayerName_ = std::move(name);
    isDirty_ = true;
    Refresh();
}

void SortingLayerSetter::SetSortingOrder(int order) {
    sortingOrder_ = order;
    isDirty_ = true;
    Refresh();
}

void SortingLayerSetter::Refresh() {
    // A setter may run before the component has an object; the mark is cleared all the same, and
    // OnEnable sets it again to write the stored values.
    if (HasGameObject()) {
        if (auto renderer = GameObject().GetComponent<plat::Renderer>())
            Apply(*renderer, sortingLayerName_, sortingOrder_);
        // If both lookups yield the same component, Apply finds it already up to date here.
        if (auto particles = GameObject().GetComponent<plat::ParticleSystemRenderer>())
            Apply(*particles, sortingLayerName_, sortingOrder_);
    }
    isDirty_ = false;
}

void SortingLayerSetter::OnEnable() {
    isDirty_ = true;
    Refresh();
}

void SortingLayerSetter::Update() {
    if (isDirty_) Refresh();
}

void SetCameraSortingMode::Start() {
    if (auto camera = GameObject().GetComponent<plat::Camera>()) {
        camera->opaqueSortMode = opaqueSortMode;
        camera->transparencySortMode = transparencySortMode;
    }
}

}  // namespace kestrel::util
