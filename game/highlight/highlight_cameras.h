// The cameras of a scene that raise objects above the highlight dim, the dim camera itself, and the set of them
// that finds the raising camera for an object by its render layer.
//
// Raising moves an object and its descendants to the twin of their layer, which only a copy of the raising camera
// draws; the copy sits at the scene root with the source's local pose and draws after the dim. Canvas cameras also
// move the object under a highlight canvas that the copy draws, and put it back where it was.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/engine/engine_services.h"
#include "framework/engine/highlightable.h"
#include "framework/engine/layers.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"

namespace Harrowdel {

class IFullScreenOverlay;

class IHighlightCamera : public virtual kestrel::engine::ICamera {
  public:
    virtual const Layer& HighlightableLayer() const = 0;
    virtual void Highlight(IHighlightable& highlightable) = 0;
    virtual void Highlight(plat::GameObject& object) = 0;
    virtual void Unhighlight() = 0;
    // The active copy, or empty while nothing is raised.
    virtual plat::Ref<kestrel::engine::EngineCamera> HighlighterCamera() const = 0;
};

class IGridCamera : public virtual IHighlightCamera {};
class IDiceCamera : public virtual IHighlightCamera {};
class IHudCamera : public virtual IHighlightCamera {};
class IOverlayCamera : public virtual IHighlightCamera {
  public:
    virtual plat::Camera& TopCamera() = 0;
    virtual const Layer& TopLayer() const = 0;
    virtual const Layer& GetLayer() const = 0;
};

class IDimCamera : public virtual kestrel::engine::ICamera {
  public:
    // The overlay on the camera's object, looked up on every call; null when there is none.
    virtual IFullScreenOverlay* Overlay() = 0;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
};

class HighlightCamera : public kestrel::engine::EngineCamera, public virtual IHighlightCamera {
  public:
    explicit HighlightCamera(const Layer& layer) : layer_(&layer) {}
    const Layer& HighlightableLayer() const override { return *layer_; }
    plat::Ref<kestrel::engine::EngineCamera> HighlighterCamera() const override { return highlighterCamera_; }
    void Highlight(IHighlightable& highlightable) override;
    void Highlight(plat::GameObject& object) override;
    void Unhighlight() override;
    // The layers the raised objects had, each object apart.
    const std::unordered_map<plat::Ref<plat::GameObject>, int>& OriginalLayers() const { return originalLayers_; }

  protected:
    // The copy of this camera that draws the twin layer only: made once, then reused.
    virtual plat::Ref<kestrel::engine::EngineCamera> CloneHighlightCamera();

  private:
    void Raise(plat::GameObject& object, int twin);

    const Layer* layer_;
    std::unordered_map<plat::Ref<plat::GameObject>, int> originalLayers_;
    plat::Ref<kestrel::engine::EngineCamera> highlighterCamera_;
    std::map<std::string, plat::Ref<kestrel::engine::EngineCamera>> cameraCache_;
};

// Makes a highlight canvas; the scene context gives one that instantiates the application's template.
using HighlightCanvasSource = std::function<plat::Ref<plat::GameObject>()>;

class CanvasHighlightCamera : public HighlightCamera {
  public:
    using HighlightCamera::Highlight;
    using HighlightCamera::HighlightCamera;
    void Highlight(plat::GameObject& object) override;
    void Unhighlight() override;
    HighlightCanvasSource highlightCanvasSource;
    plat::Ref<plat::Canvas> HighlightCanvas() const { return highlightCanvas_; }

  private:
    struct Placement {
        plat::Ref<plat::RectTransform> rect;
        int siblingIndex = 0;
        plat::Ref<plat::GameObject> parent;
    };
    std::vector<Placement> originalParents_;  // in raising order
    plat::Ref<plat::Canvas> highlightCanvas_;
    std::map<std::string, plat::Ref<plat::Canvas>> canvasCache_;
};

class GridCamera : public HighlightCamera, public IGridCamera {
  public:
    GridCamera() : HighlightCamera(Layers::Grid()) {}
};

class DiceCamera : public HighlightCamera, public IDiceCamera {
  public:
    DiceCamera() : HighlightCamera(Layers::Dice()) {}
};

class HudCamera : public CanvasHighlightCamera, public IHudCamera {
  public:
    HudCamera() : CanvasHighlightCamera(Layers::Hud()) {}
};

class OverlayCamera : public CanvasHighlightCamera, public IOverlayCamera {
  public:
    OverlayCamera() : CanvasHighlightCamera(Layers::OverlayTop()) {}
    // The first camera below this camera's object (inactive ones too), else this one's own.
    plat::Camera& TopCamera() override;
    const Layer& TopLayer() const override { return Layers::OverlayTop(); }
    const Layer& GetLayer() const override { return Layers::Overlay(); }
};

class DimCamera : public kestrel::engine::EngineCamera, public IDimCamera {
  public:
    IFullScreenOverlay* Overlay() override;
    bool Enabled() const override;
    // Disabling clears the overlay first, then the camera's object goes inactive.
    void SetEnabled(bool enabled) override;
};

class Cameras : public plat::Object {
  public:
    Cameras(plat::Ref<IDimCamera> dimCamera, std::vector<plat::Ref<IHighlightCamera>> highlightCameras)
        : dimCamera_(std::move(dimCamera)), highlightCameras_(std::move(highlightCameras)) {}
    const plat::Ref<IDimCamera>& DimCamera() const { return dimCamera_; }
    // The first camera whose layer is the object's current layer, or empty.
    plat::Ref<IHighlightCamera> CameraFor(const plat::GameObject& highlightable) const;

  private:
    plat::Ref<IDimCamera> dimCamera_;
    std::vector<plat::Ref<IHighlightCamera>> highlightCameras_;
};

}  // namespace Harrowdel
