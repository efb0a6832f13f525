/*
 * Builds the layer registry on first use and finds layers in it by number or name. Get() first
 * defines the missing project names in the platform, then constructs the layers, and each
 * constructor appends itself and then its twin to one shared list. All() fills the registry before
 * it hands out that list, and both lookups go through All(), so they work even as the first call.
 */
#include "framework/engine/layers.h"

#include "framework/util/object_ext.h"
#include "platform/scene/layer_names.h"

namespace Harrowdel {

namespace {
// The project's render layers beyond the engine's own (0 "Default", 5 "UI").
void DefineProjectLayers() {
    int number = 8;
    for (const char* name : {"Overlay", "OverlayTop", "OverlayTopHighlight", "Grid", "GridHighlight", "Dice",
                             "DiceHighlight", "Hud", "HudHighlight", "Dim", "DimHighlight"}) {
        // The number advances even past a name that is already defined, so "Grid" is offered 11
        // whether or not "Overlay" existed.
        if (plat::LayerNames::NameToLayer(name) < 0) plat::LayerNames::Define(number, name);
        ++number;
    }
}
}  // namespace

struct Layers::Registry {
    std::unique_ptr<Layer> none, overlay, overlayTop, grid, dice, hud, dim;
};

namespace {
// Every constructed layer; apart from the registry so that layers can append to it while the registry fills.
std::vector<const Layer*>& List() {
    static std::vector<const Layer*> list;
    return list;
}
}  // namespace

Layer::Layer(std::string name, bool highlight, bool real) : name_(std::move(name)), real_(real) {
    // AddLayer must not go through Get(): the registry's static is still being initialised here,
    // and entering it again is undefined.
    Layers::AddLayer(*this);
    if (highlight) highlight_ = std::make_unique<Layer>(name_ + std::string(HighlightPostfix), false, true);
}

int Layer::Index() const {
    return plat::LayerNames::NameToLayer(name_);
}

bool Layer::IsHighlightLayer() const {
    return name_.ends_with(HighlightPostfix);
}

void Layer::Set(plat::GameObject& gameObject, bool children) const {
    kestrel::util::SetLayer(gameObject, Index(), children);
}

void Layer::SetRecursive(plat::GameObject& gameObject, const std::function<bool(plat::GameObject&)>& predicate) const {
    kestrel::util::SetLayerRecursive(gameObject, Index(), predicate);
}

Layers::Registry& Layers::Get() {
    static Registry registry = [] {
        DefineProjectLayers();
        Registry r;
        // Not real, so both lookups pass over it.
        r.none = std::make_unique<Layer>("None", false, false);
        r.overlay = std::make_unique<Layer>("Overlay", false, true);
        r.overlayTop = std::make_unique<Layer>("OverlayTop", true, true);
        r.grid = std::make_unique<Layer>("Grid", true, true);
        r.dice = std::make_unique<Layer>("Dice", true, true);
        r.hud = std::make_unique<Layer>("Hud", true, true);
        r.dim = std::make_unique<Layer>("Dim", true, true);
        // The layers live on the heap, so moving the registry out leaves the addresses in the list
        // valid.
        return r;
    }();
    return registry;
}

const Layer& Layers::None() {
    return *Get().none;
}
const Layer& Layers::Overlay() {
    return *Get().overlay;
}
const Layer& Layers::OverlayTop() {
    return *Get().overlayTop;
}
const Layer& Layers::Grid() {
    return *Get().grid;
}
const Layer& Layers::Dice() {
    return *Get().dice;
}
const Layer& Layers::Hud() {
    return *Get().hud;
}
const Layer& Layers::Dim() {
    return *Get().dim;
}

// Constructing a further Layer may move the list's storage and invalidate the span.
std::span<const Layer* const> Layers::All() {
    Get();
    return List();
}

void Layers::AddLayer(const Layer& layer) {
    List().push_back(&layer);
}

const Layer* Layers::GetLayer(int index) {
    for (const Layer* layer : All())
        if (layer->Real() && layer->Index() == index) return layer;
    return nullptr;
}

const Layer* Layers::GetLayer(std::string_view layerName) {
    for (const Layer* layer : All())
        if (layer->Real() && layer->LayerName() == layerName) return layer;
    return nullptr;
}

}  // namespace Harrowdel
