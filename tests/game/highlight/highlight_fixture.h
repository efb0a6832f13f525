// A scene with the dim camera and its overlay, a grid camera and a HUD camera over a camera canvas, and the
// highlighter over them, on a virtual clock of 1/60 s frames.
#pragma once

#include <gtest/gtest.h>

#include "game/effects/camera_effects.h"
#include "game/highlight/highlighter.h"
#include "platform/scene/engine.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace Harrowdel::testing {

// The dim a highlighter fades in: a camera canvas of the dim camera under `parent` (at the root without one), holding
// a full-screen image that the camera's overlay colours.
struct HighlightDim {
    plat::Ref<HighlighterDim> target;
    plat::Ref<FullScreenOverlay> overlay;
};
// Builds the canvas first, then the image inside it, and adds the overlay to the camera's own
// object. The caller keeps the two returned references: the dim goes to the highlighter, the
// overlay is what DimCamera works with.
inline HighlightDim MakeHighlightDim(DimCamera& camera, plat::Transform* parent) {
    auto canvasObject = plat::GameObject::CreateUi("DimCanvas", parent);
    auto canvas = canvasObject->AddComponent<plat::Canvas>();
    canvas->SetRenderMode(plat::CanvasRenderMode::Camera);
    canvas->SetWorldCamera(&camera.View());
    canvasObject->AddComponent<plat::CanvasScaler>();
    auto imageObject = plat::GameObject::CreateUi("HighlighterDim", &canvasObject->Transform());
    auto& rect = dynamic_cast<plat::RectTransform&>(imageObject->Transform());
    // Anchors on opposite corners with no extra size stretch the image over the whole canvas,
    // whatever the resolution.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    auto image = imageObject->AddComponent<plat::Image>();
    HighlightDim dim{imageObject->AddComponent<HighlighterDim>(),
                     camera.GameObject().AddComponent<FullScreenOverlay>()};
    dim.overlay->keepAlive = true;
    dim.overlay->colorShader = image;
    // Comes after the image has its parent, so the whole canvas moves to the layer in the dim
    // camera's mask; on another layer that camera would not draw it.
    Layers::Dim().Set(*canvasObject, true);
    return dim;
}

// The canvas a HUD camera lifts the raised parts of its canvases into.
inline plat::Ref<plat::GameObject> MakeHighlightCanvas() {
    // Render mode, world camera and layer are left open here. The HUD camera fills them in when it
    // takes the canvas for its raised objects.
    auto made = plat::GameObject::CreateUi("HighlightCanvas");
    made->AddComponent<plat::Canvas>();
    made->AddComponent<plat::CanvasScaler>();
    return made;
}

class HighlightFixture : public ::testing::Test {
  protected:
    // Builds from the bottom up: a running scene, then the cameras, then the list of cameras, and
    // last the highlighter that works on that list.
    HighlightFixture() {
        engine.Scenes().Register("test", [](plat::Scene&) {});
        engine.Scenes().LoadScene("test");
        Frames(1);

        auto dimObject = plat::GameObject::Create("DimCamera");
        dimCamera = dimObject->AddComponent<DimCamera>();
        // Depth 10 puts the dim after the grid at 1 and the HUD at 3. Clearing depth alone keeps
        // the colours those cameras have drawn, so the dim lies over them.
        dimCamera->depth = 10.0f;
        dimCamera->clearFlags = plat::render::ClearFlags::DepthOnly;
        dimCamera->cullingMask = 1u << Layers::Dim().Index();
        HighlightDim dim = MakeHighlightDim(*dimCamera, &dimObject->Transform());
        highlighterDim = dim.target;
        overlay = dim.overlay;

        auto gridObject = plat::GameObject::Create("GridCamera");
        gridCamera = gridObject->AddComponent<GridCamera>();
        // The clear flags keep their default, which paints a background colour; as the lowest
        // camera it has nothing beneath it to wipe.
        gridCamera->depth = 1.0f;
        gridCamera->cullingMask = 1u << Layers::Grid().Index();

        auto hudObject = plat::GameObject::Create("HudCamera");
        hudCamera = hudObject->AddComponent<HudCamera>();
        hudCamera->depth = 3.0f;
        hudCamera->clearFlags = plat::render::ClearFlags::DepthOnly;
        hudCamera->cullingMask = 1u << Layers::Hud().Index();
        hudCamera->highlightCanvasSource = &MakeHighlightCanvas;
        // Needs hudCamera, since MakeCanvas points the canvas at it.
        hud = MakeCanvas("HudCanvas");

        cameras =
            plat::New<Cameras>(plat::Ref<IDimCamera>(dimCamera.Get()),
                               std::vector<plat::Ref<IHighlightCamera>>{plat::Ref<IHighlightCamera>(gridCamera.Get()),
                                                                        plat::Ref<IHighlightCamera>(hudCamera.Get())});
        highlighter = plat::New<Highlighter>(cameras);
        highlighter->dimObject.Set(highlighterDim);
        // Called by hand once the cameras and the dim object are in place.
        highlighter->PostConstruct();
    }

    plat::Ref<plat::Canvas> MakeCanvas(const char* name) {
        auto object = plat::GameObject::CreateUi(name);
        auto canvas = object->AddComponent<plat::Canvas>();
        canvas->SetRenderMode(plat::CanvasRenderMode::Camera);
        canvas->SetWorldCamera(&hudCamera->View());
        object->AddComponent<plat::CanvasScaler>();
        Layers::Hud().Set(*object, true);
        return canvas;
    }
    // Copies the layer the parent has now, so the parent must have its layer before children are
    // added. The layer is what CameraFor goes by.
    plat::Ref<plat::GameObject> UiChild(const char* name, plat::GameObject& parent) {
        auto object = plat::GameObject::CreateUi(name, &parent.Transform());
        object->SetLayer(parent.Layer());
        return object;
    }
    // Without a parent the piece stays at the root. The layer is set for this object alone, so
    // children already below it would keep theirs.
    plat::Ref<plat::GameObject> GridPiece(const char* name, plat::GameObject* parent = nullptr) {
        auto object = plat::GameObject::Create(name);
        if (parent) object->Transform().SetParent(&parent->Transform());
        Layers::Grid().Set(*object, false);
        return object;
    }

    // Moves the clock before the engine reads it, so each frame sees a step of 1/60 s; Frames(60)
    // passes one second without waiting for it.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            now += 1.0 / 60.0;
            engine.Frame();
        }
    }

    // Declared before the engine, whose clock reads it through `this`, so it is initialised first
    // and destroyed last. The references below come after the engine and are therefore released
    // before it.
    double now = 0.0;
    plat::Engine engine{plat::EngineOptions{[this] { return now; }}};
    plat::Ref<DimCamera> dimCamera;
    plat::Ref<FullScreenOverlay> overlay;
    plat::Ref<HighlighterDim> highlighterDim;
    plat::Ref<GridCamera> gridCamera;
    plat::Ref<HudCamera> hudCamera;
    plat::Ref<plat::Canvas> hud;
    plat::Ref<Cameras> cameras;
    plat::Ref<Highlighter> highlighter;
};

}  // namespace Harrowdel::testing
