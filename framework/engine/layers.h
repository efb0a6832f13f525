// The named render layers of the game's views, each raisable one with a highlight twin drawn above the dim.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/game_object.h"

namespace Harrowdel {

class Layer {
  public:
    static constexpr std::string_view HighlightPostfix = "Highlight";

    // Registers itself, and then its twin "<name>Highlight" when `highlight`.
    Layer(std::string name, bool highlight, bool real);
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    const std::string& LayerName() const { return name_; }
    bool Real() const { return real_; }
    // The engine's number of the layer of this name, asked on every call; -1 when the engine has none.
    int Index() const;
    // The twin, or null.
    const Layer* Highlight() const { return highlight_.get(); }
    bool IsHighlightLayer() const;
    // The twin when `highlight` (null for a layer without one), else this layer.
    const Layer* GetLayer(bool highlight) const { return highlight ? Highlight() : this; }
    void Set(plat::GameObject& gameObject, bool children) const;
    // The object and its descendants where the predicate accepts them; a rejected object keeps its subtree as is.
    void SetRecursive(plat::GameObject& gameObject,
                      const std::function<bool(plat::GameObject&)>& predicate = nullptr) const;

  private:
    std::string name_;
    bool real_;
    std::unique_ptr<Layer> highlight_;
};

// The registry, filled on first use and fixed afterwards.
class Layers {
  public:
    static const Layer& None();
    static const Layer& Overlay();
    static const Layer& OverlayTop();
    static const Layer& Grid();
    static const Layer& Dice();
    static const Layer& Hud();
    static const Layer& Dim();

    // Every layer in construction order, twins right after their layers.
    static std::span<const Layer* const> All();
    static void AddLayer(const Layer& layer);
    // The first real layer of this engine number, or null.
    static const Layer* GetLayer(int index);
    // The first real layer of exactly this name, or null.
    static const Layer* GetLayer(std::string_view layerName);

  private:
    struct Registry;
    static Registry& Get();
};

// Marks a text field as holding a layer name; only the scene editor reads it.
struct LayerAttribute {
    LayerAttribute() = default;
    explicit LayerAttribute(std::string label) : label(std::move(label)) {}
    std::string label;
};

}  // namespace Harrowdel

namespace kestrel::engine {
// Marks a field as a layer choice in the scene editor; it marks none in the game.
struct LayerAttribute {};
}  // namespace kestrel::engine
