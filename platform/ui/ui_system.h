// The UI's share of the frame: canvas scaling and layout, pointer events, and the draw items of every canvas.
//
// One UiSystem serves an Engine. It registers its frame steps: pointer events after the host polled input, layout
// after LateUpdate, and the draw items when the host hands it a draw list. Hit testing goes over the raycast targets
// in reverse draw order: canvases by sorting order, and in hierarchy order within a canvas, so that a covered
// button is never pressed. Pointer up goes to the object that took the pointer down, wherever the pointer is then.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/callback.h"
#include "platform/core/object.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/pointer_events.h"

namespace plat {

class Engine;
class Input;
class Canvas;
class Graphic;
class GameObject;
class FontLibrary;
struct FontFamily;

namespace render {
class DrawList;
class Camera;
class Renderer;
class Texture;
}  // namespace render

// The render layer of UI draw items; the cameras that draw canvases see this layer only.
constexpr int kUiLayer = 5;  // namespace render

// One line of the tree dump: an object that shows, with its text and its rectangle on screen.
struct UiTreeEntry {
    std::string path;
    std::string text;           // the visible text on the object, markup taken out; empty when none
    glm::vec2 screenMin{0.0f};  // pixels from the bottom left
    glm::vec2 screenMax{0.0f};
    int depth = 0;
    bool interactable = false;  // has a pointer handler that would take a tap
};

class UiSystem : public Object {
  public:
    UiSystem(Engine& engine, Input& input);
    ~UiSystem() override;

    // The system of the running engine, or null.
    static UiSystem* Current();

    Input& InputDevice() const { return *input_; }
    glm::vec2 ScreenSize() const { return screen_; }
    void SetScreenSize(glm::vec2 pixels) { screen_ = pixels; }
    // What the device keeps for itself at the screen's edges (a notch, rounded corners, a home bar), in pixels:
    // left, bottom, right, top. The safe area is the screen less these, from the bottom left.
    glm::vec4 SafeInsets() const { return safeInsets_; }
    void SetSafeInsets(glm::vec4 pixels) { safeInsets_ = pixels; }
    Rect SafeArea() const;
    // The fonts that Text components lay out with; not owned.
    FontLibrary* Fonts() const { return fonts_; }
    void SetFonts(FontLibrary* fonts) { fonts_ = fonts; }

    // The global switch: while off, no UI element receives pointer events.
    bool InputEnabled() const { return inputEnabled_; }
    void SetInputEnabled(bool enabled);
    // How far, in pixels, a press moves before it becomes a drag.
    float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

    // Escape: "back". Raised in the input step of the frame the key went down, unless a text field has the keyboard
    // (Escape then cancels the typing only).
    Event<> back;
    // The object that takes typing, or none.
    const Ref<Object>& KeyboardFocus() const { return keyboardFocus_; }
    void SetKeyboardFocus(Ref<Object> focus) { keyboardFocus_ = std::move(focus); }

    // The canvases to draw and hit, in draw order.
    std::vector<Ref<Canvas>> Canvases() const;
    // The raycast targets under a screen point, topmost first.
    std::vector<Ref<Graphic>> RaycastAll(glm::vec2 screenPixels) const;
    // The object of the topmost raycast target under the point, or an empty Ref.
    Ref<GameObject> Raycast(glm::vec2 screenPixels) const;
    // The state of the pointer as the last input step left it.
    const PointerEventData& Pointer() const { return pointer_; }

    // The frame steps; public so that tests and the driver may run them on their own.
    void ProcessInput();
    void RebuildLayout();
    void BuildMeshes();
    // Adds every canvas's draw items to a list.
    void Draw(render::DrawList& list);
    // Points a camera at an overlay canvas: orthographic over the canvas, into its part of the screen.
    void ConfigureCamera(render::Camera& camera, const Canvas& canvas) const;
    // Draws the canvases with this renderer in the frame's Draw steps: camera and world canvases go into the draw
    // list first (order -1000), so that the game's cameras see them on their objects' layers; the overlay canvases,
    // on kUiLayer, are added after the game's cameras drew and drawn last (order 1000) by a camera of the UI's own,
    // from a list emptied of everything else. Null stops.
    void SetRenderer(render::Renderer* renderer);
    void AddDrawItems();
    void RenderOverlay();
    // Raised while the overlay is drawn, after the canvases' items went into the list and before the overlay camera
    // renders it: what listeners add (particles over the UI, on kUiLayer) draws with the overlay.
    Event<render::DrawList&> addingOverlayItems;
    // The texture of a glyph atlas page, uploaded as it changes; null without fonts.
    const render::Texture* GlyphPage(int page);

    // The objects that show, in draw order.
    std::vector<UiTreeEntry> Tree() const;
    std::string TreeText() const;
    // An object by path (whole, or its trailing part after a '/') or by its visible text, on any canvas, nested ones
    // too; where several match, the topmost that takes taps, else the topmost. An object of no size of its own is
    // found where the parts it holds show. Its screen centre in pixels.
    struct Found {
        Ref<GameObject> object;
        glm::vec2 screenCentre{0.0f};
        glm::vec2 screenMin{0.0f};  // the visible part, in pixels from the bottom left
        glm::vec2 screenMax{0.0f};
    };
    std::optional<Found> Find(std::string_view pathOrText) const;
    // Where this object shows on screen, inside its masks; none when it is not on a shown canvas, is faded out or
    // is masked away.
    std::optional<Found> Place(const GameObject& object) const;

  private:
    // The canvases as the layout found them in this frame: the meshes and the drawing that follow it in the same
    // frame use the same list rather than searching every scene again. Searched afresh in a frame without layout.
    const std::vector<Ref<Canvas>>& FrameCanvases();
    void DrawCanvases(render::DrawList& list, bool overlay, bool others);
    void ProcessPress(const Ref<GameObject>& hit);
    void ProcessRelease(const Ref<GameObject>& hit);
    void ProcessDrag();
    void UpdateHover(const Ref<GameObject>& hit);
    void CancelPointer();

    Engine* engine_;
    std::vector<Ref<Canvas>> frameCanvases_;
    int frameCanvasesAt_ = -1;
    Input* input_;
    FontLibrary* fonts_ = nullptr;
    glm::vec2 screen_{1080.0f, 1920.0f};
    glm::vec4 safeInsets_{0.0f};
    bool inputEnabled_ = true;
    float dragThreshold_ = 10.0f;
    PointerEventData pointer_;
    std::vector<Ref<GameObject>> hovered_;  // the hit object and its ancestors, deepest first
    glm::vec2 lastPosition_{0.0f};
    bool havePosition_ = false;
    std::vector<std::shared_ptr<render::Texture>> glyphPages_;
    Ref<Object> keyboardFocus_;
    render::Renderer* renderer_ = nullptr;
    std::unique_ptr<render::Camera> overlayCamera_;
};

// Sends an event to one object's enabled handlers of interface H; returns whether any took it.
template <class H, class F>
bool ExecuteOn(const GameObject& object, F&& call);
// Finds the nearest object, from this one upwards, with an enabled handler of interface H.
template <class H>
Ref<GameObject> FindHandlerUp(const Ref<GameObject>& from);

}  // namespace plat

#include "platform/scene/game_object.h"

namespace plat {

template <class H, class F>
bool ExecuteOn(const GameObject& object, F&& call) {
    bool any = false;
    for (const Ref<Component>& component : object.GetComponents<Component>()) {
        if (!component || !component->IsActiveAndEnabled()) continue;
        if (H* handler = dynamic_cast<H*>(component.Peek())) {
            call(*handler);
            any = true;
        }
    }
    return any;
}

template <class H>
Ref<GameObject> FindHandlerUp(const Ref<GameObject>& from) {
    if (!from) return {};
    for (Transform* at = &from->Transform(); at; at = at->Parent()) {
        GameObject& object = at->GameObject();
        for (const Ref<Component>& component : object.GetComponents<Component>())
            if (component && component->IsActiveAndEnabled() && dynamic_cast<H*>(component.Peek()))
                return Ref<GameObject>(&object);
    }
    return {};
}

}  // namespace plat
