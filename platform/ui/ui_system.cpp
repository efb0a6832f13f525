#include "platform/ui/ui_system.h"

#include <fmt/format.h>
#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/layout_marks.h"
#include "platform/scene/object_path.h"
#include "platform/scene/shape_stamps.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/mask.h"
#include "platform/ui/ui_raise.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_work.h"

namespace plat {

namespace {

UiSystem* current = nullptr;

// What the layout and pointer steps of a system carry from frame to frame.
struct StepState {
    std::vector<Ref<Canvas>> laidOut;  // the canvases of the last layout step
    bool changed = true;               // a canvas moved, came or went since the pointer's last hit test
    UiWorkCounts counts;
    // The root canvases as the last search found them, in hierarchy order, and the hierarchy's version then.
    std::vector<Ref<Canvas>> found;
    std::optional<unsigned long long> foundAt;
};

// The rectangle that a change at `rect` is laid out from: a child of a layout group is sized and placed by it, and
// what it asks for is part of the group's own sizes, so the change climbs from the child to the group for as long
// as a group holds the one below. A rectangle whose parent holds no group is sized by its anchors alone, and nothing
// above it reads what lies under it, so the layout of its subtree is the whole of the change's reach. A group that
// is switched off still counts: its switching marks its own object, and laying out a little more is harmless.
RectTransform& LayoutBranchOf(RectTransform& rect) {
    RectTransform* at = &rect;
    while (RectTransform* parent = at->ParentRect()) {
        if (!parent->GameObject().GetComponent<LayoutGroup>()) break;
        at = parent;
    }
    return *at;
}

// Walks a canvas's tree, inactive objects too (an object that went inactive marks itself, and its group must
// close the gap), and gathers the branches of the marked rectangles, each once.
void FindLayoutBranches(RectTransform& rect, const std::unordered_set<const Transform*>& marked,
                        std::vector<RectTransform*>& branches, std::unordered_set<const Transform*>& branchSet) {
    if (marked.contains(&rect)) {
        RectTransform& branch = LayoutBranchOf(rect);
        if (branchSet.insert(&branch).second) branches.push_back(&branch);
    }
    for (Transform* child : rect.Children())
        if (auto* childRect = dynamic_cast<RectTransform*>(child))
            FindLayoutBranches(*childRect, marked, branches, branchSet);
}

// Whether a branch lies inside another of the set, whose layout covers it.
bool InsideAnother(const RectTransform& branch, const std::unordered_set<const Transform*>& branches) {
    for (const Transform* at = branch.Parent(); at; at = at->Parent())
        if (branches.contains(at)) return true;
    return false;
}

std::unordered_map<const UiSystem*, StepState>& StepStates() {
    static std::unordered_map<const UiSystem*, StepState> states;
    return states;
}

// Whether the masks above a graphic let the point through.
bool InsideMasks(const GameObject& object, glm::vec3 worldPoint) {
    for (const Transform* at = &object.Transform(); at; at = at->Parent())
        for (const Ref<Mask>& mask : at->GameObject().GetComponents<Mask>())
            if (mask->IsActiveAndEnabled() && !mask->Contains(worldPoint)) return false;
    return true;
}

void CollectGraphics(const GameObject& root, std::vector<Ref<Graphic>>& out) {
    root.Walk(false, [&](const GameObject& object) {
        for (Ref<Graphic>& graphic : object.GetComponents<Graphic>())
            if (graphic->IsActiveAndEnabled()) out.push_back(std::move(graphic));
        return true;
    });
}

// The part of a rectangle, in canvas space, that the masks above it leave visible; false when none does.
bool VisibleArea(const RectTransform& rect, glm::vec2& low, glm::vec2& high) {
    auto corners = rect.WorldCorners();
    low = high = glm::vec2(corners[0]);
    for (const glm::vec3& corner : corners) {
        low = glm::min(low, glm::vec2(corner));
        high = glm::max(high, glm::vec2(corner));
    }
    // A row scrolled out of its list is not on screen.
    for (const Transform* at = rect.Parent(); at; at = at->Parent())
        for (const Ref<Mask>& mask : at->GameObject().GetComponents<Mask>()) {
            auto* maskRect = dynamic_cast<const RectTransform*>(at);
            if (!mask->IsActiveAndEnabled() || !maskRect) continue;
            auto maskCorners = maskRect->WorldCorners();
            glm::vec2 maskLow(maskCorners[0]), maskHigh(maskCorners[0]);
            for (const glm::vec3& corner : maskCorners) {
                maskLow = glm::min(maskLow, glm::vec2(corner));
                maskHigh = glm::max(maskHigh, glm::vec2(corner));
            }
            low = glm::max(low, maskLow);
            high = glm::min(high, maskHigh);
        }
    return high.x > low.x && high.y > low.y;
}

// The visible area of a rectangle; for one of no size of its own (a group that only holds its parts), the bounds of
// the visible parts that it shows below it.
bool ShownArea(const RectTransform& rect, glm::vec2& low, glm::vec2& high) {
    if (VisibleArea(rect, low, high)) return true;
    const glm::vec2 own = rect.Rect().Size();
    if (own.x > 0.0f && own.y > 0.0f) return false;  // masked away or off screen, not empty
    bool any = false;
    rect.GameObject().Walk(false, [&](const GameObject& part) {
        if (&part == &rect.GameObject()) return true;
        auto* partRect = dynamic_cast<const RectTransform*>(&part.Transform());
        if (!partRect || (!part.GetComponent<Graphic>() && !part.GetComponent<Text>())) return true;
        glm::vec2 partLow, partHigh;
        if (!VisibleArea(*partRect, partLow, partHigh)) return true;
        low = any ? glm::min(low, partLow) : partLow;
        high = any ? glm::max(high, partHigh) : partHigh;
        any = true;
        return true;
    });
    return any;
}

bool TakesTaps(const Ref<GameObject>& object) {
    return FindHandlerUp<IPointerClickHandler>(object) || FindHandlerUp<IPointerDownHandler>(object);
}

}  // namespace

UiSystem::UiSystem(Engine& engine, Input& input) : engine_(&engine), input_(&input) {
    current = this;
    engine.AddFrameStep(FramePhase::Input, this, &UiSystem::ProcessInput, 100);
    engine.AddFrameStep(FramePhase::Layout, this, &UiSystem::RebuildLayout);
    engine.AddFrameStep(FramePhase::UiMesh, this, &UiSystem::BuildMeshes);
}

UiSystem::~UiSystem() {
    StepStates().erase(this);
    if (current == this) current = nullptr;
}

UiSystem* UiSystem::Current() {
    return current;
}

Rect UiSystem::SafeArea() const {
    // Insets that meet or cross leave an empty area where they meet, never a negative one.
    float left = std::clamp(safeInsets_.x, 0.0f, screen_.x);
    float bottom = std::clamp(safeInsets_.y, 0.0f, screen_.y);
    float width = std::max(0.0f, screen_.x - left - std::max(0.0f, safeInsets_.z));
    float height = std::max(0.0f, screen_.y - bottom - std::max(0.0f, safeInsets_.w));
    return {left, bottom, width, height};
}

void UiSystem::SetInputEnabled(bool enabled) {
    if (inputEnabled_ == enabled) return;
    inputEnabled_ = enabled;
    // Switched on again, the pointer finds what it rests on anew.
    StepStates()[this].changed = true;
    if (!enabled) CancelPointer();
}

std::vector<Ref<Canvas>> UiSystem::Canvases() const {
    // The root canvases among those that woke, in hierarchy order: scene by scene, root by root, and depth first
    // under a root. The list stands until an object, a component or a scene comes, goes, moves or switches on or
    // off. Sorting orders may change at any time, so the sort runs on every call.
    StepState& state = StepStates()[this];
    if (state.foundAt != HierarchyVersion()) {
        const std::vector<Ref<Scene>> scenes = engine_->Scenes().AllScenes();
        // Where each canvas sits: its scene, then the sibling index of each object from its scene's root down.
        std::vector<std::pair<std::vector<int>, Ref<Canvas>>> placed;
        for (const Ref<Canvas>& canvas : Canvas::Woken()) {
            if (!canvas->IsActiveAndEnabled() || Canvas::Of(canvas->GameObject()) != canvas.Get()) continue;
            const Scene& scene = canvas->GameObject().OwnerScene();
            const auto sceneAt = std::find_if(scenes.begin(), scenes.end(),
                                              [&](const Ref<Scene>& held) { return held.Peek() == &scene; });
            if (sceneAt == scenes.end()) continue;
            std::vector<int> path;
            for (const Transform* at = &canvas->Transform(); at; at = at->Parent()) path.push_back(at->SiblingIndex());
            path.push_back(static_cast<int>(sceneAt - scenes.begin()));
            std::reverse(path.begin(), path.end());
            placed.emplace_back(std::move(path), canvas);
        }
        // No two objects share a place, so the order is whole.
        std::sort(placed.begin(), placed.end(),
                  [](const auto& left, const auto& right) { return left.first < right.first; });
        state.found.clear();
        for (auto& [path, canvas] : placed) state.found.push_back(std::move(canvas));
        state.foundAt = HierarchyVersion();
    }
    std::vector<Ref<Canvas>> canvases;
    canvases.reserve(state.found.size());
    for (const Ref<Canvas>& canvas : state.found)
        if (canvas) canvases.push_back(canvas);
    // By sorting order, and in the order found among equals.
    std::vector<std::size_t> order(canvases.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        int left = canvases[a]->SortingOrder(), right = canvases[b]->SortingOrder();
        return left != right ? left < right : a < b;
    });
    std::vector<Ref<Canvas>> sorted;
    sorted.reserve(order.size());
    for (std::size_t i : order) sorted.push_back(canvases[i]);
    return sorted;
}

namespace {

// The sorting order a graphic draws in: that of the nearest raised object holding it, else its canvas's.
int DrawnOrder(const GameObject& object, int canvasOrder) {
    for (const Transform* at = &object.Transform(); at; at = at->Parent())
        if (std::optional<int> raised = ui::RaisedOrder(at->GameObject())) return *raised;
    return canvasOrder;
}

}  // namespace

std::vector<Ref<Graphic>> UiSystem::RaycastAll(glm::vec2 screenPixels) const {
    // Each hit with the sorting order it draws in: its canvas's, or that of the raised object that holds it.
    struct Found {
        Ref<Graphic> graphic;
        int order;
        std::size_t seen;  // the place in canvas and hierarchy order, which breaks ties
    };
    std::vector<Found> found;
    std::vector<Ref<Canvas>> canvases = Canvases();
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        // A canvas seen through a camera is hit along the camera's ray; an overlay straight on.
        render::Camera* camera = (*canvas)->WorldCamera();
        if ((*canvas)->RenderMode() == CanvasRenderMode::World && !camera) continue;
        if ((*canvas)->RenderMode() == CanvasRenderMode::ScreenOverlay) camera = nullptr;
        render::Ray ray;
        if (camera) ray = camera->ScreenPointToRay(screenPixels);
        glm::vec3 flat((*canvas)->ScreenToCanvas(screenPixels), 0.0f);
        std::vector<Ref<Graphic>> graphics;
        CollectGraphics((*canvas)->GameObject(), graphics);
        for (auto graphic = graphics.rbegin(); graphic != graphics.rend(); ++graphic) {
            Graphic& g = **graphic;
            if (!g.RaycastTarget()) continue;
            glm::vec3 world = flat;
            glm::vec3 local;
            if (camera) {
                // Where the ray meets the graphic's plane; UI edge-on or behind the camera is missed.
                glm::vec3 normal = g.Transform().Forward();
                float facing = glm::dot(ray.direction, normal);
                if (std::fabs(facing) < 1e-6f) continue;
                float distance = glm::dot(g.Transform().Position() - ray.origin, normal) / facing;
                if (distance < 0.0f) continue;
                world = ray.At(distance);
                local = g.Transform().InverseTransformPoint(world);
            } else {
                // Overlay UI turned about y is hit where the line of sight along z meets its plane.
                local = g.Transform().InverseTransformPoint(world);
                glm::vec3 along = g.Transform().InverseTransformDirection({0.0f, 0.0f, 1.0f});
                if (std::fabs(along.z) > 1e-6f) local -= along * (local.z / along.z);
                world = g.Transform().TransformPoint(local);
            }
            if (!g.HitTest(glm::vec2(local))) continue;
            if (!InsideMasks(g.GameObject(), world)) continue;
            if (!GroupStateOf(g.GameObject()).blocksRaycasts) continue;
            found.push_back({*graphic, DrawnOrder(g.GameObject(), (*canvas)->SortingOrder()), found.size()});
        }
    }
    // A raised object is hit where it is drawn: above what its own canvas holds when raised over a dim, say.
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.order != b.order ? a.order > b.order : a.seen < b.seen; });
    std::vector<Ref<Graphic>> hits;
    hits.reserve(found.size());
    for (Found& hit : found) hits.push_back(std::move(hit.graphic));
    return hits;
}

Ref<GameObject> UiSystem::Raycast(glm::vec2 screenPixels) const {
    std::vector<Ref<Graphic>> hits = RaycastAll(screenPixels);
    if (hits.empty()) return {};
    return Ref<GameObject>(&hits.front()->GameObject());
}

void UiSystem::ProcessInput() {
    Input& input = *input_;
    if (input.KeyPressed(Key::Escape) && !keyboardFocus_) back.Dispatch();
    if (!inputEnabled_ || !input.Enabled()) return;

    glm::vec2 position = input.PointerPosition();
    if (input.PointerPressed()) position = input.PressPosition();
    glm::vec2 wheel = input.WheelDelta();
    // What lies under a resting pointer changes only with the canvases: the hit test runs again when the pointer
    // moved, pressed, released or scrolled, or a canvas was laid out, came or went since the last one.
    const bool retest = !havePosition_ || position != lastPosition_ || input.PointerPressed() ||
                        input.PointerReleased() || wheel != glm::vec2(0.0f) || StepStates()[this].changed;
    pointer_.delta = havePosition_ ? position - lastPosition_ : glm::vec2(0.0f);
    pointer_.position = position;
    lastPosition_ = position;
    havePosition_ = true;
    if (!retest) {
        ProcessDrag();
        return;
    }
    StepState& state = StepStates()[this];
    state.changed = false;
    ++state.counts.hitTests;

    Ref<GameObject> hit = Raycast(position);
    pointer_.pointerCurrent = hit;
    if (input.PointerPressed()) {
        UpdateHover(hit);
        ProcessPress(hit);
    }
    if (input.PointerReleased() && input.PointerPressed()) {
        // A tap inside one frame: the release happens where the pointer ended.
        position = input.PointerPosition();
        pointer_.delta = position - pointer_.position;
        pointer_.position = position;
        lastPosition_ = position;
        hit = Raycast(position);
        pointer_.pointerCurrent = hit;
    }
    UpdateHover(hit);
    ProcessDrag();
    if (input.PointerReleased()) ProcessRelease(hit);

    if (wheel != glm::vec2(0.0f)) {
        pointer_.scrollDelta = wheel;
        if (Ref<GameObject> target = FindHandlerUp<IScrollHandler>(hit))
            ExecuteOn<IScrollHandler>(*target, [&](IScrollHandler& h) { h.OnScroll(pointer_); });
        pointer_.scrollDelta = glm::vec2(0.0f);
    }
}

void UiSystem::UpdateHover(const Ref<GameObject>& hit) {
    std::vector<Ref<GameObject>> chain;
    if (hit)
        for (Transform* at = &hit->Transform(); at; at = at->Parent()) chain.emplace_back(&at->GameObject());
    auto contains = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& object) {
        return std::find(list.begin(), list.end(), object) != list.end();
    };
    std::vector<Ref<GameObject>> old = std::move(hovered_);
    hovered_ = chain;
    pointer_.pointerEnter = hit;
    for (const Ref<GameObject>& object : old)
        if (object && !contains(chain, object))
            ExecuteOn<IPointerExitHandler>(*object, [&](IPointerExitHandler& h) { h.OnPointerExit(pointer_); });
    for (auto at = chain.rbegin(); at != chain.rend(); ++at)
        if (*at && !contains(old, *at))
            ExecuteOn<IPointerEnterHandler>(**at, [&](IPointerEnterHandler& h) { h.OnPointerEnter(pointer_); });
}

void UiSystem::ProcessPress(const Ref<GameObject>& hit) {
    pointer_.pressPosition = pointer_.position;
    pointer_.eligibleForClick = true;
    pointer_.dragging = false;
    pointer_.used = false;
    pointer_.delta = glm::vec2(0.0f);

    Ref<GameObject> pressed = FindHandlerUp<IPointerDownHandler>(hit);
    if (pressed)
        ExecuteOn<IPointerDownHandler>(*pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(pointer_); });
    else
        pressed = FindHandlerUp<IPointerClickHandler>(hit);
    pointer_.pointerPress = pressed;

    pointer_.pointerDrag = FindHandlerUp<IDragHandler>(hit);
    if (pointer_.pointerDrag)
        ExecuteOn<IInitializePotentialDragHandler>(
            *pointer_.pointerDrag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(pointer_); });
}

void UiSystem::ProcessDrag() {
    if (!pointer_.pointerDrag || !input_->PointerHeld()) {
        if (!input_->PointerReleased()) return;
        if (!pointer_.pointerDrag) return;
    }
    if (!pointer_.dragging) {
        if (glm::length(pointer_.position - pointer_.pressPosition) < dragThreshold_) return;
        ExecuteOn<IBeginDragHandler>(*pointer_.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(pointer_); });
        pointer_.dragging = true;
    }
    // A drag of another object takes the press away: that object is released and will not click.
    if (pointer_.pointerPress && pointer_.pointerPress != pointer_.pointerDrag) {
        Ref<GameObject> press = pointer_.pointerPress;
        ExecuteOn<IPointerUpHandler>(*press, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
        pointer_.eligibleForClick = false;
        pointer_.pointerPress.Reset();
    }
    if (pointer_.pointerDrag)
        ExecuteOn<IDragHandler>(*pointer_.pointerDrag, [&](IDragHandler& h) { h.OnDrag(pointer_); });
}

void UiSystem::ProcessRelease(const Ref<GameObject>& hit) {
    if (Ref<GameObject> press = pointer_.pointerPress) {
        ExecuteOn<IPointerUpHandler>(*press, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
        Ref<GameObject> clicked = FindHandlerUp<IPointerClickHandler>(hit);
        if (clicked == press && pointer_.eligibleForClick)
            ExecuteOn<IPointerClickHandler>(*press, [&](IPointerClickHandler& h) { h.OnPointerClick(pointer_); });
    }
    if (pointer_.pointerDrag && pointer_.dragging)
        ExecuteOn<IEndDragHandler>(*pointer_.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(pointer_); });
    pointer_.pointerPress.Reset();
    pointer_.pointerDrag.Reset();
    pointer_.dragging = false;
    pointer_.eligibleForClick = false;
}

void UiSystem::CancelPointer() {
    if (pointer_.pointerPress) {
        Ref<GameObject> press = pointer_.pointerPress;
        ExecuteOn<IPointerUpHandler>(*press, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
    }
    if (pointer_.pointerDrag && pointer_.dragging)
        ExecuteOn<IEndDragHandler>(*pointer_.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(pointer_); });
    pointer_.pointerPress.Reset();
    pointer_.pointerDrag.Reset();
    pointer_.dragging = false;
    pointer_.eligibleForClick = false;
    UpdateHover({});
}

const std::vector<Ref<Canvas>>& UiSystem::FrameCanvases() {
    const int frame = engine_->Time().FrameCount();
    if (frameCanvasesAt_ != frame) {
        frameCanvases_ = Canvases();
        frameCanvasesAt_ = frame;
    }
    return frameCanvases_;
}

void UiSystem::RebuildLayout() {
    // Input and the frame's updates may have changed the canvases since the last search.
    frameCanvasesAt_ = -1;
    StepState& state = StepStates()[this];
    const std::vector<Ref<Canvas>>& canvases = FrameCanvases();
    if (canvases != state.laidOut) {
        state.laidOut = canvases;
        state.changed = true;
    }
    // A root canvas covers the screen with or without a scaler; without one it keeps its own scale factor. A new
    // size marks the canvas.
    for (const Ref<Canvas>& canvas : canvases) {
        if (Ref<CanvasScaler> scaler = canvas->GameObject().GetComponent<CanvasScaler>()) {
            scaler->Apply(screen_);
        } else if (screen_.x > 0.0f && screen_.y > 0.0f) {
            canvas->FitToScreen({0.0f, 0.0f}, screen_);
        }
    }
    // The marks are lowered before the layout: what the layout itself moves marks the tree again, and the next
    // frame's layout, which then moves nothing, shows that it has settled.
    const LayoutMarks marks = TakeLayoutMarks();
    std::unordered_set<const Transform*> walked;
    std::vector<RectTransform*> branches;
    std::unordered_set<const Transform*> branchSet;
    for (const Ref<Canvas>& canvas : canvases) {
        auto* rect = dynamic_cast<RectTransform*>(&canvas->Transform());
        if (!rect) continue;
        const Transform* tree = LayoutTreeOf(*rect);
        if (!marks.trees.contains(tree)) continue;
        ++state.counts.layouts;
        state.changed = true;
        // A nested canvas shares its tree with the canvas around it, whose walk has found its marks already.
        if (walked.insert(tree).second) FindLayoutBranches(*rect, marks.rects, branches, branchSet);
    }
    for (RectTransform* branch : branches)
        if (!InsideAnother(*branch, branchSet) && branch->GameObject().ActiveInHierarchy())
            LayoutRebuilder::Rebuild(*branch);
}

UiWorkCounts WorkCounts(const UiSystem& ui) {
    return StepStates()[&ui].counts;
}

std::vector<UiTreeEntry> UiSystem::Tree() const {
    std::vector<UiTreeEntry> entries;
    for (const Ref<Canvas>& canvas : Canvases()) {
        if (canvas->RenderMode() == CanvasRenderMode::World) continue;
        int baseDepth = 0;
        for (Transform* at = canvas->Transform().Parent(); at; at = at->Parent()) ++baseDepth;
        canvas->GameObject().Walk(false, [&](const GameObject& object) {
            GroupState group = GroupStateOf(object);
            if (group.alpha <= 0.0f) return true;
            auto* rect = dynamic_cast<RectTransform*>(&object.Transform());
            if (!rect) return true;
            Ref<GameObject> self(const_cast<GameObject*>(&object));
            Ref<Text> text = object.GetComponent<Text>();
            bool shows = text || object.GetComponent<Graphic>();
            if (!shows) return true;
            UiTreeEntry entry;
            entry.path = object.Path();
            if (text && text->IsActiveAndEnabled()) entry.text = text->VisibleText();
            glm::vec2 low, high;
            if (!VisibleArea(*rect, low, high)) return true;
            entry.screenMin = canvas->CanvasToScreen(low);
            entry.screenMax = canvas->CanvasToScreen(high);
            int depth = 0;
            for (Transform* at = object.Transform().Parent(); at; at = at->Parent()) ++depth;
            entry.depth = depth - baseDepth;
            entry.interactable = group.interactable && TakesTaps(self);
            entries.push_back(std::move(entry));
            return true;
        });
    }
    return entries;
}

std::string UiSystem::TreeText() const {
    std::string out;
    for (const UiTreeEntry& entry : Tree()) {
        out += fmt::format("{:{}}{} [{:.0f},{:.0f} {:.0f}x{:.0f}]", "", entry.depth * 2, entry.path, entry.screenMin.x,
                           entry.screenMin.y, entry.screenMax.x - entry.screenMin.x,
                           entry.screenMax.y - entry.screenMin.y);
        if (!entry.text.empty()) out += fmt::format(" \"{}\"", entry.text);
        if (entry.interactable) out += " tap";
        out += '\n';
    }
    return out;
}

std::optional<UiSystem::Found> UiSystem::Find(std::string_view pathOrText) const {
    // Every canvas and every canvas nested in one is searched, in draw order. Where a name or a text repeats on
    // canvases of their own (a dialog stacked over another of its kind), the one drawn last, on top, is meant; on
    // one canvas the first match in the hierarchy is taken, so that a level's number on the map is not mistaken for
    // the same number on a badge of the same canvas. A match that takes taps wins over one that does not.
    std::optional<Found> top, topTapped;
    const Canvas* topCanvas = nullptr;
    const Canvas* topTappedCanvas = nullptr;
    for (const Ref<Canvas>& canvas : Canvases()) {
        canvas->GameObject().Walk(false, [&](const GameObject& object) {
            bool pathMatch = PathIs(object, pathOrText);
            Ref<Text> text = object.GetComponent<Text>();
            bool textMatch = text && text->IsActiveAndEnabled() && text->VisibleText() == pathOrText;
            if (!pathMatch && !textMatch) return true;
            auto* rect = dynamic_cast<RectTransform*>(&object.Transform());
            if (!rect) return true;
            glm::vec2 low, high;
            if (!ShownArea(*rect, low, high)) return true;
            Ref<GameObject> self(const_cast<GameObject*>(&object));
            Found found{self, canvas->CanvasToScreen((low + high) * 0.5f), canvas->CanvasToScreen(low),
                        canvas->CanvasToScreen(high)};
            // The nearest canvas up from the match: the nested one it is drawn with.
            const Canvas* own = object.GetComponentInParent<Canvas>(true).Get();
            if (TakesTaps(self)) {
                if (!topTapped || own != topTappedCanvas) {
                    topTapped = found;
                    topTappedCanvas = own;
                }
            } else if (!top || own != topCanvas) {
                top = found;
                topCanvas = own;
            }
            return true;
        });
    }
    return topTapped ? topTapped : top;
}

std::optional<UiSystem::Found> UiSystem::Place(const GameObject& object) const {
    Canvas* canvas = object.ActiveInHierarchy() ? Canvas::Of(object) : nullptr;
    auto* rect = dynamic_cast<const RectTransform*>(&object.Transform());
    if (!canvas || !canvas->IsActiveAndEnabled() || canvas->RenderMode() == CanvasRenderMode::World || !rect)
        return std::nullopt;
    if (GroupStateOf(object).alpha <= 0.0f) return std::nullopt;
    glm::vec2 low, high;
    if (!VisibleArea(*rect, low, high)) return std::nullopt;
    return Found{Ref<GameObject>(const_cast<GameObject*>(&object)), canvas->CanvasToScreen((low + high) * 0.5f),
                 canvas->CanvasToScreen(low), canvas->CanvasToScreen(high)};
}

}  // namespace plat
