// Rendering order settings that designers put on an object: the sorting layer and order of its renderers, and the
// sort modes of its camera.
#pragma once

#include <string>

#include "platform/render/camera.h"
#include "platform/scene/component.h"

namespace kestrel::util {

// Gives the object's renderer, and its particle system's renderer, this sorting layer and order.
class SortingLayerSetter : public plat::Component {
  public:
    int sortingLayerId = 0;  // for the editor only

    const std::string& SortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name);
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);
    bool IsDirty() const { return isDirty_; }

    // Writes the settings onto the renderers that differ from them, then clears the dirty mark.
    void Refresh();

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
    bool isDirty_ = false;
};

// Sets the sort modes of the object's camera when it starts.
class SetCameraSortingMode : public plat::Component {
  public:
    plat::render::OpaqueSortMode opaqueSortMode = plat::render::OpaqueSortMode::Default;
    plat::render::TransparencySortMode transparencySortMode = plat::render::TransparencySortMode::Default;

  protected:
    void Start() override;
};

}  // namespace kestrel::util
