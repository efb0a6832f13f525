/*
 * Finds an object's root canvas, fits screen-bound canvases to the screen and works out what the
 * canvas groups above an object say about it. CanvasScaler::Apply sets the scale factor first and
 * then calls FitToScreen, which divides by it; the other order would size the canvas with the
 * previous factor. Two function-local statics outlive the calls: the list of woken canvases, which
 * Awake fills and Woken prunes, and the group lookup, emptied when the hierarchy version changes.
 */
#include "platform/ui/canvas.h"

#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/layout_marks.h"

#include <optional>
#include <unordered_map>
#include <vector>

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

// Walks to the very top and overwrites the result at each canvas it meets, so with nested canvases
// the outermost wins. The object itself counts too.
Canvas* Canvas::Of(const plat::GameObject& object) {
    Canvas* found = nullptr;
    for (const plat::Transform* at = &object.Transform(); at; at = at->Parent())
        if (Ref<Canvas> canvas = at->GameObject().GetComponent<Canvas>()) found = canvas.Get();
    return found;
}

namespace {

std::vector<Ref<Canvas>>& WokenCanvases() {
    static std::vector<Ref<Canvas>> woken;
    return woken;
}

}  // namespace

void Canvas::Awake() {
    WokenCanvases().emplace_back(this);
}

const std::vector<Ref<Canvas>>& Canvas::Woken() {
    std::erase_if(WokenCanvases(), [](const Ref<Canvas>& canvas) { return !canvas; });
    return WokenCanvases();
}

void Canvas::FitToScreen(glm::vec2 origin, glm::vec2 pixels) {
    if (renderMode_ == CanvasRenderMode::World) return;
    screenOrigin_ = origin;
    auto* rect = dynamic_cast<RectTransform*>(&Transform());
    if (!rect || scaleFactor_ <= 0.0f) return;
    // For example, 1080 by 1920 pixels at a factor of 2 give 540 by 960 units; with the pivot in
    // the middle, placing it at (270, 480) puts the lower left corner on the origin.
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

namespace {

// The canvas groups on an object and its ancestors, nearest holder first, each holder's groups together. Asked for
// by every button in every frame, they are found once and kept until the hierarchy changes; their settings are read
// afresh on every call.
const std::vector<std::vector<Ref<CanvasGroup>>>& GroupsAbove(const GameObject& object) {
    static std::unordered_map<const GameObject*, std::vector<std::vector<Ref<CanvasGroup>>>> found;
    // Empty at first, so the first call counts as a change whatever the version is.
    static std::optional<unsigned long long> foundAt;
    if (foundAt != HierarchyVersion()) {
        found.clear();
        foundAt = HierarchyVersion();
    }
    // An object with no groups above it still gets an entry, an empty one, so the walk up is not
    // repeated for it.
    auto [at, added] = found.try_emplace(&object);
    if (added)
        for (const Transform* holder = &object.Transform(); holder; holder = holder->Parent()) {
            std::vector<Ref<CanvasGroup>> groups = holder->GameObject().GetComponents<CanvasGroup>();
            if (!groups.empty()) at->second.push_back(std::move(groups));
        }
    return at->second;
}

}  // namespace

GroupState GroupStateOf(const GameObject& object) {
    GroupState state;
    for (const std::vector<Ref<CanvasGroup>>& holder : GroupsAbove(object)) {
        bool stop = false;
        for (const Ref<CanvasGroup>& group : holder) {
            // A group may have been destroyed since the lookup was filled. A disabled one is
            // skipped whole, so its ignore flag does not stop the walk either.
            if (!group || !group->IsActiveAndEnabled()) continue;
            state.alpha *= group->Alpha();
            state.interactable = state.interactable && group->Interactable();
            state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
            stop = stop || group->IgnoreParentGroups();
        }
        // Checked after the whole holder, so that all groups on one object count whatever their
        // order. With alpha 0.5 here, an ignoring group of 0.5 on the parent and 0 on the
        // grandparent, the result is 0.25.
        if (stop) break;
    }
    return state;
}

}  // namespace plat
