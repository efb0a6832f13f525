// Canvases, their scaler and canvas groups.
//
// A canvas is the root of a UI tree. A screen overlay canvas spans the screen area in canvas units: its lower-left
// corner is the world origin and one world unit is one canvas unit, ScaleFactor() pixels wide. A camera canvas is
// the same tree drawn by a camera; a world canvas sits in the scene like any object. Canvases draw by sorting order,
// and within one canvas in hierarchy order.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/layout_math.h"

namespace plat {

namespace render {
class Camera;
}

enum class CanvasRenderMode { ScreenOverlay, Camera, World };

class Canvas : public Component {
  public:
    using Requires = plat::Requires<RectTransform>;

    CanvasRenderMode RenderMode() const { return renderMode_; }
    void SetRenderMode(CanvasRenderMode mode) { renderMode_ = mode; }
    // Higher orders draw later, on top, and are hit first.
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // The camera that draws a camera canvas; not owned.
    render::Camera* WorldCamera() const { return camera_; }
    void SetWorldCamera(render::Camera* camera) { camera_ = camera; }
    // Pixels per canvas unit, as the scaler set it.
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float scale) { scaleFactor_ = scale; }
    // Sprite pixels that make one canvas unit at a scale factor of 1.
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float pixels) { referencePixelsPerUnit_ = pixels; }
    // Lower left of the canvas on screen, in pixels.
    glm::vec2 ScreenOrigin() const { return screenOrigin_; }
    void SetScreenOrigin(glm::vec2 origin) { screenOrigin_ = origin; }
    // Screen pixels to canvas units (world space for overlay and camera canvases) and back.
    glm::vec2 ScreenToCanvas(glm::vec2 pixels) const { return (pixels - screenOrigin_) / scaleFactor_; }
    glm::vec2 CanvasToScreen(glm::vec2 point) const { return point * scaleFactor_ + screenOrigin_; }

    // The root canvas of an object, or null.
    static Canvas* Of(const plat::GameObject& object);
    // Every canvas that has woken and not yet gone, in the order they woke; the UI finds its canvases here rather
    // than by walking the scenes. Destroyed ones read as null until the next call lets them go.
    static const std::vector<Ref<Canvas>>& Woken();
    // Places a screen or camera canvas over a part of the screen at its scale factor: its rectangle becomes that
    // part's size in canvas units, its lower left corner the world origin. World canvases keep their own placement.
    void FitToScreen(glm::vec2 origin, glm::vec2 pixels);

  protected:
    void Awake() override;

  private:
    CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenOverlay;
    int sortingOrder_ = 0;
    render::Camera* camera_ = nullptr;
    float scaleFactor_ = 1.0f;
    float referencePixelsPerUnit_ = 100.0f;
    glm::vec2 screenOrigin_{0.0f};
};

// Sizes its canvas to the screen: a reference resolution, a match mode, and the aspect range the layout holds in.
class CanvasScaler : public Component {
  public:
    using Requires = plat::Requires<Canvas>;

    glm::vec2 ReferenceResolution() const { return reference_; }
    void SetReferenceResolution(glm::vec2 reference) { reference_ = reference; }
    ScreenMatchMode MatchMode() const { return mode_; }
    void SetMatchMode(ScreenMatchMode mode) { mode_ = mode; }
    float Match() const { return match_; }
    void SetMatch(float match) { match_ = match; }
    // Width over height; outside this range the canvas is narrowed or shortened and centred.
    float MinAspect() const { return minAspect_; }
    float MaxAspect() const { return maxAspect_; }
    void SetMinAspect(float aspect) { minAspect_ = aspect; }
    void SetMaxAspect(float aspect) { maxAspect_ = aspect; }
    void SetAspectRange(float minAspect, float maxAspect) {
        minAspect_ = minAspect;
        maxAspect_ = maxAspect;
    }

    // Sizes and places the canvas for a screen of this many pixels.
    void Apply(glm::vec2 screenPixels);

  private:
    glm::vec2 reference_{1080.0f, 1920.0f};
    ScreenMatchMode mode_ = ScreenMatchMode::Expand;
    float match_ = 0.0f;
    float minAspect_ = 9.0f / 21.0f;
    float maxAspect_ = 3.0f / 4.0f;
};

// Fades and switches off the interaction of a whole subtree. Alpha tweens and animation clips fade it through
// ITweenAlpha.
class CanvasGroup : public Component, public ITweenAlpha {
  public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha); }
    float TweenAlpha() const override { return alpha_; }
    void SetTweenAlpha(float alpha) override { SetAlpha(alpha); }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // Off: the subtree lets the pointer through to what lies behind.
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    // On: the groups above this one have no say.
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

  private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

// What the enabled canvas groups from an object upwards say about it.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject& object);

}  // namespace plat
