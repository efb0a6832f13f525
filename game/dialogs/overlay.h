// The overlay view of a scene: the parent of its dialogs.
#pragma once

#include <map>
#include <typeindex>

#include "framework/engine/component.h"

namespace Harrowdel {

class IOverlay {
  public:
    virtual ~IOverlay() = default;
    virtual plat::Transform& OverlayTransform() = 0;
    // The first T below the overlay, cached by type; empty when there is none.
    template <class T>
    plat::Ref<T> FindComponent() {
        plat::Ref<plat::Object> found = FindCached(typeid(T), [this]() -> plat::Ref<plat::Object> {
            plat::Ref<T> found = OverlayTransform().GameObject().template GetComponentInChildren<T>(true);
            return found ? plat::Ref<plat::Object>(plat::AsObject(found.Peek())) : plat::Ref<plat::Object>();
        });
        return plat::Cast<T>(found);
    }

  protected:
    virtual plat::Ref<plat::Object> FindCached(std::type_index type,
                                               const std::function<plat::Ref<plat::Object>()>& search) = 0;
};

class Overlay : public kestrel::engine::EngineComponent, public IOverlay {
  public:
    // On: the overlay leaves the scene's canvas for the scene's root as it wakes, so that each dialog under it stays
    // a canvas of its own, fitted to the screen and drawn and hit at its own sorting order over the scene's canvas.
    bool standAlone = false;

    plat::Transform& OverlayTransform() override { return GameObject().Transform(); }

  protected:
    void Awake() override;
    plat::Ref<plat::Object> FindCached(std::type_index type,
                                       const std::function<plat::Ref<plat::Object>()>& search) override;

  private:
    std::map<std::type_index, plat::Ref<plat::Object>> cache_;
};

}  // namespace Harrowdel
