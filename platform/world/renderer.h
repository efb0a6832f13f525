// The base of everything a camera draws from the scene: its materials, its sorting layer and order, and the list of
// renderers that are enabled on active objects.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace plat {

// A renderer draws on its object's layer (GameObject::Layer), which each camera tests against its culling mask.
// Materials come one per sub-mesh. SharedMaterial() is the material as handed in, shared with other renderers;
// Material() gives this renderer its own copy, made on the first call, so that changing it changes nothing else (the
// copy then no longer batches with the original). SharedMaterial() after that returns the copy.
class Renderer : public Component {
  public:
    Renderer();
    ~Renderer() override;

    // Authored: the sorting layer by name (see SortingLayerSettings) and the order within it; higher draws later.
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    const std::shared_ptr<render::Material>& SharedMaterial() const;
    // Sets the first material and drops this renderer's copy of it.
    void SetSharedMaterial(std::shared_ptr<render::Material> material);
    // This renderer's own copy of the first material, made on the first call (from a new material of the renderer's
    // kind when it has none).
    const std::shared_ptr<render::Material>& Material();
    std::span<const std::shared_ptr<render::Material>> SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<render::Material>> materials);
    // Copies of every material, made where not made yet.
    std::span<const std::shared_ptr<render::Material>> Materials();
    // Whether the material at an index is this renderer's own copy.
    bool HasOwnMaterial(std::size_t index = 0) const { return index < owned_.size() && owned_[index]; }

    // The sort value of the sorting layer; an unknown name sorts as the first layer.
    int SortingLayerValue() const;
    int Layer() const;

    // A hidden renderer stays enabled, and keeps its place in the draw order, but draws nothing. Hiding is not a
    // change of the hierarchy, so a view that comes and goes often (an icon row) can use it in place of switching
    // its objects off. Copies of an object start shown.
    bool Shown() const { return shown_; }
    void SetShown(bool shown) { shown_ = shown; }

    // Adds this renderer's items to a draw list. The viewer is the camera that draws it first (for geometry that faces
    // the camera), or null. Returns whether anything was added.
    virtual bool AddTo(render::DrawList& list, const render::Camera* viewer = nullptr);

    // The renderers that are enabled on active objects, in the order they became so (the order ties draw in).
    static std::vector<Renderer*> Enabled();
    // Calls fn for each of them; cheaper than Enabled() in the frame.
    template <class F>
    static void ForEachEnabled(F&& fn) {
        Compact();
        for (Renderer* r : Registry()) fn(*r);
    }

  protected:
    // The built-in shader of a material made for a renderer that has none.
    virtual render::ShaderKind DefaultShader() const { return render::ShaderKind::Sprite; }
    // Fills the settings every item shares: the first material, sorting layer and order, layer.
    void FillSettings(render::DrawSettings& settings) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    static std::vector<Renderer*>& Registry();
    static void Compact();
    void Unregister();

    std::vector<std::shared_ptr<render::Material>> materials_;
    std::vector<bool> owned_;
    std::ptrdiff_t registryIndex_ = -1;
    mutable std::string resolvedLayerName_;
    mutable int resolvedLayerValue_ = 0;
    mutable std::uint32_t resolvedVersion_ = 0;
    bool shown_ = true;
};

}  // namespace plat
