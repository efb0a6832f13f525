// The UI's draw pass: every canvas, in sorting order, walked in hierarchy order with its masks.
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/layout_marks.h"
#include "platform/scene/shape_stamps.h"
#include "platform/text/font_library.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/mask.h"
#include "platform/ui/ui_raise.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"

#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace plat {

namespace {

std::vector<std::pair<Ref<GameObject>, int>>& RaisedObjects() {
    static std::vector<std::pair<Ref<GameObject>, int>> raised;
    return raised;
}

// The next order in layer of each sorting layer during the pass under way, shared by its canvases.
std::map<int, int>* passOrders = nullptr;

// One object of a canvas's tree as the draw pass meets it: what it draws, the groups and mask on it, and where its
// subtree ends. Which objects, children and components a tree holds changes only with the shape of the canvas's
// subtree, so the walk is gathered once and kept while the canvas's shape stamp stands; what can change without it
// (activity, enabled flags, alphas, sprites) is read as the pass goes. A change elsewhere (an effect that comes and
// goes on the board, another canvas) leaves the walk alone.
struct DrawNode {
    const GameObject* object = nullptr;
    Ref<GameObject> held;     // tells a live object from a new one at the same address
    std::uint64_t stamp = 0;  // the object's shape stamp when it was gathered
    std::vector<Graphic*> graphics;
    std::vector<Text*> texts;  // those of the graphics that are texts
    std::vector<CanvasGroup*> groups;
    Mask* mask = nullptr;
    Image* maskImage = nullptr;  // the shape of a sprite mask
    std::uint32_t end = 0;       // one past the last node of the subtree
};

struct DrawWalk {
    Ref<GameObject> canvas;   // held, so that the key cannot name another object while the entry stands
    std::uint64_t stamp = 0;  // the canvas's shape stamp when it was gathered
    std::vector<DrawNode> nodes;
};

struct DrawWalks {
    std::optional<unsigned long long> version;
    std::unordered_map<const GameObject*, DrawWalk> trees;  // by canvas object
};

DrawWalks& Walks() {
    static DrawWalks walks;
    return walks;
}

constexpr std::uint32_t kNoNode = ~std::uint32_t(0);

// Gathers the subtree of `object` onto `nodes`. `was` is where the object stood in the canvas's previous walk, if it
// stood there: a subtree whose shape stamp has not moved since is taken over whole, so that a change deep in a
// large canvas gathers only the line down to it and what is new.
void Gather(const GameObject& object, std::vector<DrawNode>& old, std::uint32_t was, std::vector<DrawNode>& nodes) {
    const std::uint64_t stamp = ShapeStamp(object.Transform());
    const bool known = was != kNoNode && old[was].held && old[was].held.Peek() == &object;
    if (known && old[was].stamp == stamp) {
        const std::uint32_t end = old[was].end;
        const std::uint32_t from = std::uint32_t(nodes.size());
        for (std::uint32_t i = was; i < end; ++i) {
            nodes.push_back(std::move(old[i]));
            nodes.back().end = nodes.back().end - was + from;
        }
        return;
    }
    const std::size_t at = nodes.size();
    nodes.emplace_back();
    {
        DrawNode& node = nodes.back();
        node.object = &object;
        node.held = Ref<GameObject>(const_cast<GameObject*>(&object));
        node.stamp = stamp;
        for (const Ref<Graphic>& graphic : object.GetComponents<Graphic>()) {
            node.graphics.push_back(graphic.Get());
            if (auto* text = dynamic_cast<Text*>(graphic.Get())) node.texts.push_back(text);
        }
        if (object.GetComponent<CanvasGroup>())
            for (const Ref<CanvasGroup>& group : object.GetComponents<CanvasGroup>())
                node.groups.push_back(group.Get());
        if (Ref<Mask> mask = object.GetComponent<Mask>()) {
            node.mask = mask.Get();
            if (dynamic_cast<SpriteMask*>(mask.Get()))
                if (Ref<Image> image = object.GetComponent<Image>()) node.maskImage = image.Get();
        }
    }
    // The children of the previous walk, to be found again by object: they may have moved among their siblings.
    std::vector<std::pair<const GameObject*, std::uint32_t>> before;
    if (known)
        for (std::uint32_t child = was + 1; child < old[was].end; child = old[child].end)
            before.emplace_back(old[child].object, child);
    for (Transform* child : object.Transform().Children()) {
        std::uint32_t found = kNoNode;
        for (const auto& [previous, index] : before)
            if (previous == &child->GameObject()) {
                found = index;
                break;
            }
        Gather(child->GameObject(), old, found, nodes);
    }
    nodes[at].end = std::uint32_t(nodes.size());
}

// The walk of a canvas's tree, gathered again after its subtree changed shape.
const std::vector<DrawNode>& WalkOf(const GameObject& canvas) {
    DrawWalks& walks = Walks();
    if (walks.version != HierarchyVersion()) {
        // The walks of canvases that went are let go; the others stay while their stamps do.
        std::erase_if(walks.trees, [](const auto& entry) { return !entry.second.canvas; });
        walks.version = HierarchyVersion();
    }
    DrawWalk& walk = walks.trees[&canvas];
    const std::uint64_t stamp = ShapeStamp(canvas.Transform());
    if (walk.canvas.Peek() != &canvas || walk.stamp != stamp) {
        const bool same = walk.canvas && walk.canvas.Peek() == &canvas && !walk.nodes.empty();
        walk.canvas = Ref<GameObject>(const_cast<GameObject*>(&canvas));
        walk.stamp = stamp;
        std::vector<DrawNode> old = std::move(walk.nodes);
        walk.nodes.clear();
        Gather(canvas, old, same ? 0 : kNoNode, walk.nodes);
    }
    return walk.nodes;
}

std::uint32_t DrawNodeAt(const std::vector<DrawNode>& nodes, std::uint32_t at, UiDrawContext& context);

// A raised object draws in its own sorting layer, after what that layer already holds, and the walk then goes on
// where it was in its canvas's layer.
bool DrawRaised(const std::vector<DrawNode>& nodes, std::uint32_t at, UiDrawContext& context) {
    if (!passOrders || RaisedObjects().empty()) return false;
    std::optional<int> raised = ui::RaisedOrder(*nodes[at].object);
    if (!raised || *raised == context.sortingLayer) return false;
    const int layerBefore = context.sortingLayer;
    const int orderBefore = context.order;
    context.sortingLayer = *raised;
    context.order = (*passOrders)[*raised];
    DrawNodeAt(nodes, at, context);
    (*passOrders)[*raised] = context.order;
    context.sortingLayer = layerBefore;
    context.order = orderBefore;
    return true;
}

// Draws a node and its subtree, in hierarchy order; returns the node after the subtree. The node's parent is drawn,
// so its being active is its own flag (the canvas itself is tested in full by the caller).
std::uint32_t DrawNodeAt(const std::vector<DrawNode>& nodes, std::uint32_t at, UiDrawContext& context) {
    const DrawNode& node = nodes[at];
    if (!node.object->ActiveSelf()) return node.end;
    if (DrawRaised(nodes, at, context)) return node.end;
    float alphaBefore = context.alpha;
    int maskBefore = context.mask;
    for (CanvasGroup* group : node.groups)
        if (group->IsActiveAndEnabled())
            context.alpha = group->IgnoreParentGroups() ? group->Alpha() : context.alpha * group->Alpha();
    bool masking = node.mask && node.mask->IsActiveAndEnabled();
    if (context.alpha > 0.0f) {
        for (Graphic* graphic : node.graphics)
            if (graphic->IsActiveAndEnabled() && (!masking || node.mask->ShowGraphic())) graphic->Draw(context);
        if (masking) {
            auto& rect = dynamic_cast<RectTransform&>(node.object->Transform());
            plat::Rect area = rect.Rect();
            render::MaskItem item;
            item.transform = glm::translate(rect.LocalToWorld(), glm::vec3(area.x, area.y, 0.0f));
            item.size = area.Size();
            item.pivot = {0.0f, 0.0f};
            item.parent = context.mask;
            // A sprite mask takes the shape of its image.
            if (node.maskImage && node.maskImage->Sprite()) {
                item.texture = node.maskImage->Sprite()->texture.get();
                item.uv = node.maskImage->Sprite()->uv;
            }
            context.mask = context.list->AddMask(item);
        }
        for (std::uint32_t child = at + 1; child < node.end;) child = DrawNodeAt(nodes, child, context);
    }
    context.alpha = alphaBefore;
    context.mask = maskBefore;
    return node.end;
}

void DrawTree(const GameObject& canvas, UiDrawContext& context) {
    if (!canvas.ActiveInHierarchy()) return;
    const std::vector<DrawNode>& nodes = WalkOf(canvas);
    if (!nodes.empty()) DrawNodeAt(nodes, 0, context);
}

}  // namespace

namespace ui {

void Raise(const GameObject& object, int sortingOrder) {
    auto& raised = RaisedObjects();
    std::erase_if(raised, [](const auto& entry) { return !entry.first; });
    for (auto& [held, order] : raised)
        if (held.Peek() == &object) {
            order = sortingOrder;
            return;
        }
    raised.emplace_back(Ref<GameObject>(const_cast<GameObject*>(&object)), sortingOrder);
}

void Lower(const GameObject& object) {
    std::erase_if(RaisedObjects(),
                  [&object](const auto& entry) { return !entry.first || entry.first.Peek() == &object; });
}

std::optional<int> RaisedOrder(const GameObject& object) {
    for (const auto& [held, order] : RaisedObjects())
        if (held.Peek() == &object) return order;
    return std::nullopt;
}

}  // namespace ui

void UiSystem::BuildMeshes() {
    if (!fonts_) return;
    // Laying text out here, rather than while drawing, keeps the draw pass free of shaping and rasterising. The
    // texts are found on the draw pass's kept walk of each canvas, in hierarchy order.
    for (const Ref<Canvas>& canvas : FrameCanvases()) {
        if (!canvas->GameObject().ActiveInHierarchy()) continue;
        const std::vector<DrawNode>& nodes = WalkOf(canvas->GameObject());
        for (std::uint32_t at = 0; at < nodes.size();) {
            const DrawNode& node = nodes[at];
            if (!node.object->ActiveSelf()) {
                at = node.end;
                continue;
            }
            for (Text* text : node.texts)
                if (text->IsActiveAndEnabled()) text->Layout();
            ++at;
        }
    }
}

void UiSystem::Draw(render::DrawList& list) {
    // Called on its own, outside the frame's steps: the canvases may have changed since the layout.
    frameCanvasesAt_ = -1;
    DrawCanvases(list, true, true);
}

void UiSystem::DrawCanvases(render::DrawList& list, bool overlay, bool others) {
    // Canvases of one sorting order follow each other whole, as they are hit: a later one's items come after every
    // item of an earlier one instead of interleaving with them.
    std::map<int, int> nextOrder;
    for (const Ref<Canvas>& canvas : FrameCanvases()) {
        bool isOverlay = canvas->RenderMode() == CanvasRenderMode::ScreenOverlay;
        if (isOverlay ? !overlay : !others) continue;
        UiDrawContext context;
        context.list = &list;
        context.system = this;
        context.sortingLayer = canvas->SortingOrder();
        context.order = nextOrder[context.sortingLayer];
        // Overlay items sit on the UI's own layer; canvases that a game camera draws keep their object's layer.
        context.layer = isOverlay ? kUiLayer : canvas->GameObject().Layer();
        passOrders = &nextOrder;
        DrawTree(canvas->GameObject(), context);
        passOrders = nullptr;
        nextOrder[context.sortingLayer] = context.order;
    }
}

void UiSystem::ConfigureCamera(render::Camera& camera, const Canvas& canvas) const {
    auto* rect = dynamic_cast<RectTransform*>(&canvas.Transform());
    glm::vec2 units = rect ? rect->Size() : screen_;
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(units.y * 0.5f);
    camera.SetPose(glm::vec3(units * 0.5f, -100.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    camera.SetClipPlanes(0.1f, 1000.0f);
    glm::vec2 origin = canvas.ScreenOrigin();
    glm::vec2 pixels = units * canvas.ScaleFactor();
    if (screen_.x > 0.0f && screen_.y > 0.0f)
        camera.SetViewport({origin.x / screen_.x, origin.y / screen_.y, pixels.x / screen_.x, pixels.y / screen_.y});
    camera.SetScreenSize(glm::ivec2(screen_));
    camera.SetCullingMask(1u << kUiLayer);
    camera.SetClear(render::ClearFlags::DepthOnly);
    camera.SetDepth(1000.0f + static_cast<float>(canvas.SortingOrder()));
}

void UiSystem::SetRenderer(render::Renderer* renderer) {
    if (renderer_) {
        engine_->RemoveFrameSteps(this);
        engine_->AddFrameStep(FramePhase::Input, this, &UiSystem::ProcessInput, 100);
        engine_->AddFrameStep(FramePhase::Layout, this, &UiSystem::RebuildLayout);
        engine_->AddFrameStep(FramePhase::UiMesh, this, &UiSystem::BuildMeshes);
    }
    renderer_ = renderer;
    if (!renderer_) return;
    if (!overlayCamera_) overlayCamera_ = std::make_unique<render::Camera>();
    engine_->AddFrameStep(FramePhase::Draw, this, &UiSystem::AddDrawItems, -1000);
    engine_->AddFrameStep(FramePhase::Draw, this, &UiSystem::RenderOverlay, 1000);
}

void UiSystem::AddDrawItems() {
    if (renderer_) DrawCanvases(renderer_->Items(), false, true);
}

void UiSystem::RenderOverlay() {
    if (!renderer_) return;
    // Overlay canvases share one space; the first one's scaler decides the camera. The world's cameras have drawn,
    // so the list starts again with the overlay alone: nothing of the world can show twice through this camera.
    for (const Ref<Canvas>& canvas : FrameCanvases())
        if (canvas->RenderMode() == CanvasRenderMode::ScreenOverlay) {
            renderer_->ClearItems();
            DrawCanvases(renderer_->Items(), true, false);
            addingOverlayItems.Dispatch(renderer_->Items());
            ConfigureCamera(*overlayCamera_, *canvas);
            renderer_->Render(*overlayCamera_);
            return;
        }
}

const render::Texture* UiSystem::GlyphPage(int page) {
    if (!fonts_ || page < 0) return nullptr;
    GlyphAtlas& atlas = fonts_->Atlas();
    if (page >= static_cast<int>(atlas.Pages().size())) return nullptr;
    if (glyphPages_.size() < atlas.Pages().size()) glyphPages_.resize(atlas.Pages().size());
    AtlasPage& source = atlas.Page(page);
    auto& texture = glyphPages_[static_cast<std::size_t>(page)];
    if (!texture) {
        texture = render::Texture::Create(source.width, source.height, render::TextureFormat::Alpha8);
        texture->Update(0, 0, source.width, source.height, source.pixels.data());
        source.ClearDirty();
    } else if (!source.dirty.Empty()) {
        const PixelRect& dirty = source.dirty;
        texture->Update(dirty.x, dirty.y, dirty.width, dirty.height,
                        source.pixels.data() + static_cast<std::size_t>(dirty.y) * source.width + dirty.x,
                        source.width);
        source.ClearDirty();
    }
    return texture.get();
}

}  // namespace plat
