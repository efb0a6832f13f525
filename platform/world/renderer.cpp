/*
 * Holds what the drawing renderers share: the registry of enabled ones, the material slots and the
 * sorting layer lookup. Enabling appends to the registry, disabling nulls the slot, and Enabled()
 * closes the holes before handing out the list. Each material slot has a flag in owned_ that tells
 * whether it holds this renderer's own instance, so the two vectors must keep the same length.
 * FillSettings() gathers the results for an AddTo() override.
 */
#include "platform/world/renderer.h"

#include <algorithm>

#include "platform/core/codec.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/world/sorting_layers.h"

namespace plat {

namespace {
// Disabled renderers leave a hole, filled in before the next walk, so that disabling stays cheap and order holds.
std::size_t& Holes() {
    static std::size_t holes = 0;
    return holes;
}
// SharedMaterial() returns a reference, so the empty case needs a null pointer that outlives the
// call.
const std::shared_ptr<render::Material> kNoMaterial;
}  // namespace

Renderer::Renderer() {
    SetUpdates(false);
}

Renderer::~Renderer() {
    Unregister();
}

std::vector<Renderer*>& Renderer::Registry() {
    static std::vector<Renderer*> registry;
    return registry;
}

void Renderer::Compact() {
    if (Holes() == 0) return;
    auto& registry = Registry();
    std::size_t kept = 0;
    for (Renderer* r : registry) {
        if (!r) continue;
        // Unregister() writes through this index, so it must follow the move. From [A, null, C], C
        // goes to slot 1 and its index drops from 2 to 1; kept never passes the read position, so
        // no unread entry is overwritten.
        r->registryIndex_ = std::ptrdiff_t(kept);
        registry[kept++] = r;
    }
    registry.resize(kept);
    Holes() = 0;
}

std::vector<Renderer*> Renderer::Enabled() {
    Compact();
    // Returned by value, so enabling or disabling a renderer during the walk does not change the
    // caller's list.
    return Registry();
}

void Renderer::OnEnable() {
    // A negative index means not listed, so a repeated enable adds no second entry.
    if (registryIndex_ >= 0) return;
    registryIndex_ = std::ptrdiff_t(Registry().size());
    Registry().push_back(this);
}

void Renderer::OnDisable() {
    Unregister();
}

void Renderer::Unregister() {
    if (registryIndex_ < 0) return;
    Registry()[std::size_t(registryIndex_)] = nullptr;
    registryIndex_ = -1;
    ++Holes();
}

const std::shared_ptr<render::Material>& Renderer::SharedMaterial() const {
    return materials_.empty() ? kNoMaterial : materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<render::Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        owned_.push_back(false);
        return;
    }
    materials_.front() = std::move(material);
    // The new material belongs to the caller, so the next Material() call clones it again.
    owned_.front() = false;
}

const std::shared_ptr<render::Material>& Renderer::Material() {
    // Makes a null first slot, so that front() below is valid and the default shader's material
    // fills it.
    if (materials_.empty()) SetSharedMaterial(nullptr);
    if (!owned_.front()) {
        std::shared_ptr<render::Material> copy =
            materials_.front() ? materials_.front()->Clone() : render::Material::Make(DefaultShader());
        copy->SetName(copy->Name() + " (Instance)");
        materials_.front() = std::move(copy);
        owned_.front() = true;
    }
    return materials_.front();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<render::Material>> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
}

// Slots already owned are kept, so repeated calls return the same instances. With no slots the
// span is empty, as none is made here. The span views materials_ and must not be used after the
// materials are replaced.
std::span<const std::shared_ptr<render::Material>> Renderer::Materials() {
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        if (owned_[i]) continue;
        std::shared_ptr<render::Material> copy =
            materials_[i] ? materials_[i]->Clone() : render::Material::Make(DefaultShader());
        copy->SetName(copy->Name() + " (Instance)");
        materials_[i] = std::move(copy);
        owned_[i] = true;
    }
    return materials_;
}

int Renderer::SortingLayerValue() const {
    // The cached value holds only while both the layer settings' version and the name are
    // unchanged.
    if (resolvedVersion_ != SortingLayerSettings::Version() || resolvedLayerName_ != sortingLayerName) {
        int index = SortingLayerSettings::Active().IndexOf(sortingLayerName);
        if (index < 0) {
            Log(LogLevel::Warning, "{}: no sorting layer \"{}\"; it sorts as the first", Describe(), sortingLayerName);
            index = 0;
        }
        // The fallback is cached too, so an unknown name warns once and not on each draw, until
        // the name or the settings change.
        resolvedLayerName_ = sortingLayerName;
        resolvedLayerValue_ = index;
        resolvedVersion_ = SortingLayerSettings::Version();
    }
    return resolvedLayerValue_;
}

int Renderer::Layer() const {
    return GameObject().Layer();
}

bool Renderer::AddTo(render::DrawList&, const render::Camera*) {
    return false;
}

void Renderer::FillSettings(render::DrawSettings& settings) const {
    settings.material = SharedMaterial().get();
    settings.sortingLayer = SortingLayerValue();
    settings.orderInLayer = sortingOrder;
    settings.layer = Layer();
}

PLAT_REGISTER(Renderer, Component, sortingLayerName, sortingOrder);

}  // namespace plat
