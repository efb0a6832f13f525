// How level code aims effects and places texts across the level's four cameras (grid, dice, HUD, overlay): the base
// of every view that can anchor a targeted effect, the coordinate service, the dice plane holder, the marker of the
// effect overlay, and the overlay view that finds dialogs and other components below it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>

#include "framework/engine/component.h"
#include "game/effects/effect_target.h"
#include "game/highlight/highlight_cameras.h"

namespace Harrowdel {

// A view that effects can start from: it fills the effect target on its own object.
class IEffectView : public virtual kestrel::engine::IComponent {
  public:
    virtual plat::Ref<EffectTarget> Target(kestrel::engine::IComponent& target) = 0;
    // The targets become `target` followed by `targets` in order (only `target` without a list).
    virtual plat::Ref<EffectTarget> Target(const GameObjectRef& target, const std::vector<GameObjectRef>* targets) = 0;
    virtual plat::Ref<EffectTarget> TargetWithCameras(const plat::Ref<kestrel::engine::ICamera>& from,
                                                      const plat::Ref<kestrel::engine::ICamera>& to,
                                                      const IHasPlane& plane, const GameObjectRef& target) = 0;
};

class EffectView : public kestrel::engine::EngineComponent, public virtual IEffectView {
  public:
    plat::Ref<EffectTarget> Target(kestrel::engine::IComponent& target) override;
    plat::Ref<EffectTarget> Target(const GameObjectRef& target, const std::vector<GameObjectRef>* targets) override;
    plat::Ref<EffectTarget> TargetWithCameras(const plat::Ref<kestrel::engine::ICamera>& from,
                                              const plat::Ref<kestrel::engine::ICamera>& to, const IHasPlane& plane,
                                              const GameObjectRef& target) override;
    bool ViewEnabled() const { return Enabled(); }
};

// Fills the effect target on `object` (added when missing), as EffectView does on its own object.
plat::Ref<EffectTarget> TargetOn(plat::GameObject& object, const GameObjectRef& target,
                                 const std::vector<GameObjectRef>* targets = nullptr);

// The plane the dice lie on; effects leaving the dice tray convert through it.
class TargetingPlanes {
  public:
    explicit TargetingPlanes(plat::Ref<HasPlane> dicePlane) : dicePlane_(std::move(dicePlane)) {}
    const plat::Ref<HasPlane>& DicePlane() const { return dicePlane_; }

  private:
    plat::Ref<HasPlane> dicePlane_;
};

// The layer floating texts and crossing effects are placed under.
class IEffectOverlay : public virtual kestrel::engine::IComponent {};

class EffectOverlay : public kestrel::engine::EngineComponent, public IEffectOverlay {
  public:
    bool ViewEnabled() const { return Enabled(); }
};

class ITargeting {
  public:
    virtual ~ITargeting() = default;
    virtual plat::Ref<IEffectOverlay> EffectOverlay() const = 0;
    virtual const TargetingPlanes& Planes() const = 0;
    virtual plat::Ref<IGridCamera> GridCamera() const = 0;
    virtual plat::Ref<IDiceCamera> DiceCamera() const = 0;
    virtual plat::Ref<IHudCamera> HudCamera() const = 0;
    virtual plat::Ref<IOverlayCamera> OverlayCamera() const = 0;
    // Each conversion carries the screen point of the first camera, depth included, to the second.
    virtual glm::vec3 GridToOverlay(glm::vec3 positionOnGrid) const = 0;
    virtual glm::vec3 GridToHud(glm::vec3 positionOnGrid) const = 0;
    virtual glm::vec2 GridToScreen(glm::vec3 positionOnGrid) const = 0;
    virtual glm::vec3 HudToGrid(glm::vec3 positionOnHud) const = 0;
    virtual glm::vec2 HudToScreen(glm::vec3 positionOnHud) const = 0;
};

class Targeting : public plat::Object, public ITargeting {
  public:
    Targeting(plat::Ref<IDiceCamera> diceCamera, plat::Ref<IHudCamera> hudCamera, plat::Ref<IGridCamera> gridCamera,
              plat::Ref<IOverlayCamera> overlayCamera, TargetingPlanes planes, plat::Ref<IEffectOverlay> effectOverlay);

    plat::Ref<IEffectOverlay> EffectOverlay() const override { return effectOverlay_; }
    const TargetingPlanes& Planes() const override { return planes_; }
    plat::Ref<IGridCamera> GridCamera() const override { return gridCamera_; }
    plat::Ref<IDiceCamera> DiceCamera() const override { return diceCamera_; }
    plat::Ref<IHudCamera> HudCamera() const override { return hudCamera_; }
    plat::Ref<IOverlayCamera> OverlayCamera() const override { return overlayCamera_; }
    glm::vec3 GridToOverlay(glm::vec3 positionOnGrid) const override;
    glm::vec3 GridToHud(glm::vec3 positionOnGrid) const override;
    glm::vec2 GridToScreen(glm::vec3 positionOnGrid) const override;
    glm::vec3 HudToGrid(glm::vec3 positionOnHud) const override;
    glm::vec2 HudToScreen(glm::vec3 positionOnHud) const override;

  private:
    plat::Ref<IDiceCamera> diceCamera_;
    plat::Ref<IHudCamera> hudCamera_;
    plat::Ref<IGridCamera> gridCamera_;
    plat::Ref<IOverlayCamera> overlayCamera_;
    TargetingPlanes planes_;
    plat::Ref<IEffectOverlay> effectOverlay_;
};

// The overlay of a scene: finds components below it by type, inactive ones too, and remembers what it found.
class IOverlay : public virtual kestrel::engine::IComponent {
  public:
    template <class T>
    plat::Ref<T> FindComponent() {
        plat::Ref<plat::Object> found = FindCached(std::type_index(typeid(T)), [this]() -> plat::Ref<plat::Object> {
            return this->GameObject().template GetComponentInChildren<T>(true);
        });
        return found ? plat::Cast<T>(found) : plat::Ref<T>();
    }

  protected:
    virtual plat::Ref<plat::Object> FindCached(std::type_index type,
                                               const std::function<plat::Ref<plat::Object>()>& search) = 0;
};

class Overlay : public kestrel::engine::EngineComponent, public IOverlay {
  public:
    bool ViewEnabled() const { return Enabled(); }

  protected:
    plat::Ref<plat::Object> FindCached(std::type_index type,
                                       const std::function<plat::Ref<plat::Object>()>& search) override;

  private:
    std::map<std::type_index, plat::Ref<plat::Object>> cache_;
};

}  // namespace Harrowdel
