/*
 * Lifts chosen objects above a dimmed picture by moving them to a twin layer that a copy of their
 * camera draws. Each raise records what it changes: the layer, and on a canvas also the parent,
 * the sibling index and the transform, so that Unhighlight can put it back. Camera copies and
 * highlight canvases are cached by name and switched off between uses. The remaining cameras find
 * the topmost overlay camera and switch the dimming, and CameraFor picks the highlight camera by
 * an object's layer.
 */
#include "game/highlight/highlight_cameras.h"

#include <fmt/format.h>

#include "framework/util/object_ext.h"
#include "framework/util/original_transform.h"
#include "framework/util/pools.h"
#include "game/effects/camera_effects.h"
#include "platform/core/reflect.h"
#include "platform/scene/rect_transform.h"

namespace Harrowdel {

using kestrel::engine::EngineCamera;

void HighlightCamera::Highlight(IHighlightable& highlightable) {
    auto objects = kestrel::util::ListPool<plat::Ref<plat::GameObject>>::Get(8);
    highlightable.GetHighlightGameObjects(objects);
    for (const auto& object : objects)
        if (object) Highlight(*object);
}

void HighlightCamera::Highlight(plat::GameObject& object) {
    // Made on the first raise and shared by later ones until Unhighlight drops it.
    if (!highlighterCamera_) highlighterCamera_ = CloneHighlightCamera();
    // A layer without a twin falls back to its own index, so the object keeps being drawn by the
    // copy.
    Raise(object, layer_->Highlight() ? layer_->Highlight()->Index() : layer_->Index());
}

// Walks the whole subtree, because a layer belongs to a single object and children do not follow
// their parent. Each object's layer is recorded before it is changed.
void HighlightCamera::Raise(plat::GameObject& object, int twin) {
    originalLayers_[plat::Ref<plat::GameObject>(&object)] = object.Layer();
    object.SetLayer(twin);
    for (plat::Transform* child : object.Transform().Children()) Raise(child->GameObject(), twin);
}

plat::Ref<EngineCamera> HighlightCamera::CloneHighlightCamera() {
    std::string name = fmt::format("{0} (Highlight)", GameObject().Name());
    // A reference into the cache, so the assignment below also stores the new copy there.
    plat::Ref<EngineCamera>& copy = cameraCache_[name];
    if (!copy) {
        auto object = plat::GameObject::Create(name, &GameObject().OwnerScene());
        copy = object->AddComponent<EngineCamera>();
        // Takes over this camera's settings first; the mask and the clear flags are then changed
        // on the copy, and doing it the other way round would overwrite them.
        copy->CopyFrom(*this);
        const plat::Transform& source = plat::Component::Transform();
        object->Transform().SetLocalPosition(source.LocalPosition());
        object->Transform().SetLocalRotation(source.LocalRotation());
        object->Transform().SetLocalScale(source.LocalScale());
        int twin = layer_->Highlight() ? layer_->Highlight()->Index() : layer_->Index();
        // The copy draws a single layer. The double remainder keeps the shift within 0 to 31 even
        // for a negative index: 33 gives 1 and a mask of 2, while -1 gives 31.
        copy->cullingMask = 1u << (((twin % 32) + 32) % 32);
        // It draws the raised objects over the dimmed picture: a camera that clears first (the grid's, which paints
        // the backdrop's colour) would wipe the dimmed board and the dim itself, leaving the raised tile alone on
        // black.
        if (copy->clearFlags == plat::render::ClearFlags::Color) copy->clearFlags = plat::render::ClearFlags::DepthOnly;
    }
    // A copy from the cache was switched off by the last Unhighlight.
    copy->GameObject().SetActive(true);
    return copy;
}

void HighlightCamera::Unhighlight() {
    // Objects destroyed while they were raised are skipped.
    for (const auto& [object, layer] : originalLayers_)
        if (object) object->SetLayer(layer);
    originalLayers_.clear();
    if (highlighterCamera_) {
        highlighterCamera_->GameObject().SetActive(false);
        // The cached copy goes back to this camera's depth, so a depth set during the highlight
        // does not carry over to the next one.
        highlighterCamera_->depth = depth;
    }
    // Drops only this reference; the cache keeps the copy for the next highlight.
    highlighterCamera_.Reset();
}

// Besides the layer, an object on a canvas needs a canvas drawn by the copied camera, so it is
// moved there. The base call comes first because it makes the camera that this canvas is attached
// to.
void CanvasHighlightCamera::Highlight(plat::GameObject& object) {
    HighlightCamera::Highlight(object);
    plat::Ref<plat::Canvas> source = object.GetComponentInParent<plat::Canvas>(true);
    // The first object raised decides the canvas; later ones join it until Unhighlight.
    if (!highlightCanvas_) {
        std::string key = fmt::format("{0}(Highlight)", source ? source->GameObject().Name() : object.Name());
        plat::Ref<plat::Canvas>& cached = canvasCache_[key];
        if (!cached) {
            plat::Ref<plat::GameObject> made = highlightCanvasSource ? highlightCanvasSource() : nullptr;
            // The layers have already been changed at this point, and Unhighlight still restores
            // them.
            if (!made) throw std::logic_error("a canvas camera raises objects only with a highlight canvas source");
            made->SetName(key);
            cached = made->GetOrAddComponent<plat::Canvas>();
            const Layer* twin = HighlightableLayer().Highlight();
            (twin ? *twin : HighlightableLayer()).Set(*made, true);
        }
        highlightCanvas_ = cached;
        highlightCanvas_->GameObject().SetActive(true);
        // Placed as its source canvas is right away, before any layout pass, so that raised objects keep their place.
        if (source) {
            highlightCanvas_->SetScaleFactor(source->ScaleFactor());
            highlightCanvas_->SetScreenOrigin(source->ScreenOrigin());
            kestrel::util::CopyValuesTo(source->Transform(), highlightCanvas_->Transform(), false);
        }
    }
    highlightCanvas_->SetRenderMode(plat::CanvasRenderMode::Camera);
    highlightCanvas_->SetWorldCamera(&HighlighterCamera()->View());
    auto* rect = dynamic_cast<plat::RectTransform*>(&object.Transform());
    if (!rect) throw std::invalid_argument(fmt::format("\"{}\" on a canvas has no rectangle", object.Name()));
    plat::Transform* parent = rect->Parent();
    // Recorded before the move, which changes both the parent and the sibling index.
    originalParents_.push_back(Placement{plat::Ref<plat::RectTransform>(rect), rect->SiblingIndex(),
                                         parent ? plat::Ref<plat::GameObject>(&parent->GameObject()) : nullptr});
    // The transform is also recorded while the object still sits under its old parent.
    object.GetOrAddComponent<kestrel::effects::OriginalTransform>()->SetOriginals(false, &object);
    rect->SetParent(&highlightCanvas_->Transform(), true);
}

void CanvasHighlightCamera::Unhighlight() {
    HighlightCamera::Unhighlight();
    // Last raised first, so that siblings raised one after another get their former order back.
    for (auto placement = originalParents_.rbegin(); placement != originalParents_.rend(); ++placement) {
        // Destroyed in the meantime, so there is nothing to put back.
        if (!placement->rect) continue;
        plat::RectTransform& rect = *placement->rect;
        rect.SetParent(placement->parent ? &placement->parent->Transform() : nullptr, true);
        // With siblings A at 0 and B at 1, raising A records 0; B then slides to 0 and records 0
        // too. Going backwards, B returns to 0 first and A is then put in front of it.
        rect.SetSiblingIndex(placement->siblingIndex);
        if (auto original = rect.GameObject().GetComponent<kestrel::effects::OriginalTransform>()) {
            // Runs after the parent and the index are back, so the recorded values apply under the
            // parent they were taken from.
            original->Revert(&rect.GameObject());
            // Removed at once, so the next raise adds a fresh component and records anew.
            original->DestroyImmediate();
        }
    }
    originalParents_.clear();
    if (highlightCanvas_) highlightCanvas_->GameObject().SetActive(false);
    highlightCanvas_.Reset();
}

// Searches the direct children in order, each with its subtree, and takes the first camera found.
// Without one it returns itself, so the caller always gets a camera.
plat::Camera& OverlayCamera::TopCamera() {
    for (plat::Transform* child : plat::Component::Transform().Children())
        if (auto camera = child->GameObject().GetComponentInChildren<EngineCamera>(true)) return *camera;
    return *this;
}

// Null when the object carries no overlay; callers have to test for it.
IFullScreenOverlay* DimCamera::Overlay() {
    auto overlay = GameObject().GetComponent<IFullScreenOverlay>();
    return overlay ? overlay.Get() : nullptr;
}

// Also false when a parent is inactive, even after SetEnabled(true).
bool DimCamera::Enabled() const {
    return GameObject().ActiveInHierarchy();
}

void DimCamera::SetEnabled(bool enabled) {
    // The overlay is cleared before the object is switched off, so no old dimming is left for the
    // next time.
    if (!enabled)
        if (IFullScreenOverlay* overlay = Overlay()) overlay->Clear();
    GameObject().SetActive(enabled);
}

// The first camera whose highlightable layer matches wins, and the result is empty when none does.
// The object's present layer counts, so an object already raised to a twin layer no longer matches
// by its former one.
plat::Ref<IHighlightCamera> Cameras::CameraFor(const plat::GameObject& highlightable) const {
    for (const auto& camera : highlightCameras_)
        if (camera && camera->HighlightableLayer().Index() == highlightable.Layer()) return camera;
    return {};
}

PLAT_REGISTER(GridCamera, kestrel::engine::EngineCamera);
PLAT_REGISTER(DiceCamera, kestrel::engine::EngineCamera);
PLAT_REGISTER(HudCamera, kestrel::engine::EngineCamera);
PLAT_REGISTER(OverlayCamera, kestrel::engine::EngineCamera);
PLAT_REGISTER(DimCamera, kestrel::engine::EngineCamera);

}  // namespace Harrowdel
