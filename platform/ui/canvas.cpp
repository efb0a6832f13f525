#include "platform/ui/canvas.h"

#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"

namespace plat {

PLAT_ENUM(CanvasRenderMode, ScreenOverlay, Camera, World);
PLAT_ENUM(ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink);
PLAT_REGISTER(Canvas, Component, PLAT_PROPERTY(renderMode, RenderMode, SetRenderMode),
              PLAT_PROPERTY(sortingOrder, SortingOrder, SetSortingOrder),
              PLAT_PROPERTY(referencePixelsPerUnit, ReferencePixelsPerUnit, SetReferencePixelsPerUnit));
PLAT_REGISTER(CanvasScaler, Component, PLAT_PROPERTY(referenceResolution, ReferenceResolution, SetReferenceResolution),
              PLAT_PROPERTY(matchMode, MatchMode, SetMatchMode), PLAT_PROPERTY(match, Match, SetMatch),
              PLAT_PROPERTY(minAspect, MinAspect, SetMinAspect), PLAT_PROPERTY(maxAspect, MaxAspect, SetMaxAspect));
PLAT_REGISTER(CanvasGroup, Component, PLAT_PROPERTY(alpha, Alpha, SetAlpha),
              PLAT_PROPERTY(interactable, Interactable, SetInteractable),
              PLAT_PROPERTY(blocksRaycasts, BlocksRaycasts, SetBlocksRaycasts),
              PLAT_PROPERTY(ignoreParentGroups, IgnoreParentGroups, SetIgnoreParentGroups));

Canvas* Canvas::Of(const plat::GameObject& object) {
    Canvas* found = nullptr;
    for (const plat::Transform* at = &object.Transform(); at; at = at->Parent())
        if (Ref<Canvas> canvas = at->GameObject().GetComponent<Canvas>()) found = canvas.Get();
    return found;
}

void Canvas::FitToScreen(glm::vec2 origin, glm::vec2 pixels) {
    if (renderMode_ == CanvasRenderMode::World) return;
    screenOrigin_ = origin;
    auto* rect = dynamic_cast<RectTransform*>(&Transform());
    if (!rect || scaleFactor_ <= 0.0f) return;
    glm::vec2 units = pixels / scaleFactor_;
    if (rect->SizeDelta() != units) rect->SetSizeDelta(units);
    if (rect->Pivot() != glm::vec2(0.5f)) rect->SetPivot(glm::vec2(0.5f));
    // Set only when they differ: this runs every frame, and each set marks the whole tree's placement and layout
    // for work again.
    const glm::vec3 centre(units * 0.5f, 0.0f);
    if (rect->LocalPosition() != centre) rect->SetLocalPosition(centre);
    const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
    if (rect->LocalRotation() != upright) rect->SetLocalRotation(upright);
    if (rect->LocalScale() != glm::vec3(1.0f)) rect->SetLocalScale(glm::vec3(1.0f));
}

void CanvasScaler::Apply(glm::vec2 screenPixels) {
    Ref<Canvas> canvas = GameObject().GetComponent<Canvas>();
    if (!canvas || canvas->RenderMode() == CanvasRenderMode::World) return;
    ScreenArea area = ClampAspect(screenPixels, minAspect_, maxAspect_);
    canvas->SetScaleFactor(CanvasScaleFactor(area.size, reference_, mode_, match_));
    canvas->FitToScreen(area.origin, area.size);
}

GroupState GroupStateOf(const GameObject& object) {
    GroupState state;
    for (const Transform* at = &object.Transform(); at; at = at->Parent()) {
        const GameObject& holder = at->GameObject();
        bool stop = false;
        for (const Ref<CanvasGroup>& group : holder.GetComponents<CanvasGroup>()) {
            if (!group->IsActiveAndEnabled()) continue;
            state.alpha *= group->Alpha();
            state.interactable = state.interactable && group->Interactable();
            state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
            stop = stop || group->IgnoreParentGroups();
        }
        if (stop) break;
    }
    return state;
}

}  // namespace plat
