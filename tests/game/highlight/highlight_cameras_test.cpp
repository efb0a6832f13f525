/*
 * Checks what raising does to cameras, layers, parents and sibling order, and that returning
 * undoes it. HighlightFixture supplies the scene; the tests call Highlight and Unhighlight on its
 * grid and HUD cameras directly and step no frame in between, so the effects have to show at once.
 * While something is raised, HighlighterCamera answers a second camera that draws the twin layer,
 * and the HUD camera also has a canvas that holds the raised objects. The last two tests raise
 * nothing and cover how cameras are found.
 */
#include "game/highlight/highlight_cameras.h"

#include "framework/util/original_transform.h"
#include "highlight_fixture.h"

namespace Harrowdel::testing {
namespace {

using CamerasTest = HighlightFixture;

// The world renderer draws the enabled camera components by depth: the scene's cameras, and a highlight copy only
// while it raises something.
TEST_F(CamerasTest, TheWorldRendererSeesTheCamerasAndTheCopyWhileItRaises) {
    // Collects the list anew at each call, so one lambda serves before, during and after raising.
    // The vectors are compared element by element, which makes the drawing order part of the
    // check.
    auto drawn = [] {
        std::vector<const plat::Camera*> cameras;
        for (auto& camera : plat::Camera::AllEnabled()) cameras.push_back(camera.Get());
        return cameras;
    };
    const plat::Camera* grid = gridCamera.Get();
    const plat::Camera* hudView = hudCamera.Get();
    const plat::Camera* dim = dimCamera.Get();
    EXPECT_EQ(drawn(), (std::vector<const plat::Camera*>{grid, hudView, dim}));

    auto piece = GridPiece("Piece");
    gridCamera->Highlight(*piece);
    const plat::Camera* copy = gridCamera->HighlighterCamera().Get();
    // The copy shares the grid camera's depth of 1, so the tie has to resolve with the copy after
    // its original and still before the HUD at 3.
    EXPECT_EQ(drawn(), (std::vector<const plat::Camera*>{grid, copy, hudView, dim}));
    EXPECT_EQ(copy->View().CullingMask(), 1u << Layers::Grid().Highlight()->Index());

    gridCamera->Unhighlight();
    EXPECT_EQ(drawn(), (std::vector<const plat::Camera*>{grid, hudView, dim}));
}

TEST_F(CamerasTest, RaisingMovesTheWholeSubtreeToTheTwinAndReturnsEachToItsOwnLayer) {
    auto piece = GridPiece("Piece");
    auto a = GridPiece("A", piece.Get());
    auto b = GridPiece("B", a.Get());
    auto c = plat::GameObject::Create("C");
    c->Transform().SetParent(&b->Transform());
    // Unlike the pieces above it, this one is not on the grid's layer. Giving the whole subtree
    // the grid's layer on return would pass for the other three and fail here.
    c->SetLayer(3);  // a child on a layer of its own
    gridCamera->Highlight(*piece);
    int twin = Layers::Grid().Highlight()->Index();
    for (auto& object : {piece, a, b, c}) EXPECT_EQ(object->Layer(), twin) << object->Name();

    auto copy = gridCamera->HighlighterCamera();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GameObject().Name(), "GridCamera (Highlight)");
    // The copy stands at the root and not below the grid camera.
    EXPECT_EQ(copy->GameObject().Transform().Parent(), nullptr);
    EXPECT_EQ(copy->cullingMask, 1u << twin);
    EXPECT_EQ(copy->depth, 1.0f);
    // The grid's camera paints its backdrop first; its copy must not, or it wipes the dimmed board around the piece.
    ASSERT_EQ(gridCamera->clearFlags, plat::render::ClearFlags::Color);
    EXPECT_EQ(copy->clearFlags, plat::render::ClearFlags::DepthOnly);

    gridCamera->Unhighlight();
    for (auto& object : {piece, a, b}) EXPECT_EQ(object->Layer(), Layers::Grid().Index()) << object->Name();
    EXPECT_EQ(c->Layer(), 3);
    EXPECT_FALSE(gridCamera->HighlighterCamera());
    // The local reference still reaches the copy after the grid camera has stopped answering it:
    // the object is switched off, not destroyed, so the next highlight can bring the same one
    // back.
    EXPECT_FALSE(copy->GameObject().ActiveSelf());

    // The copy is made once and reused; a piece destroyed while raised is skipped on return.
    gridCamera->Highlight(*a);
    EXPECT_EQ(gridCamera->HighlighterCamera(), copy);
    // Destroyed at once and not at the end of a frame, so that Unhighlight meets an object that is
    // already gone.
    b->DestroyImmediate();
    gridCamera->Unhighlight();
    EXPECT_EQ(a->Layer(), Layers::Grid().Index());
}

TEST_F(CamerasTest, CanvasObjectsGoUnderOneHighlightCanvasAndComeBackInTheirFormerOrder) {
    auto other = MakeCanvas("OtherCanvas");
    auto panel = UiChild("Panel", hud->GameObject());
    auto first = UiChild("First", *panel);
    auto second = UiChild("Second", *panel);
    auto third = UiChild("Third", *panel);
    auto elsewhere = UiChild("Elsewhere", other->GameObject());
    // An offset of its own makes the pose check count: without it, a change of parent that lost
    // the anchored position could go unnoticed.
    dynamic_cast<plat::RectTransform&>(second->Transform()).SetAnchoredPosition({40, 50});
    glm::vec3 before = second->Transform().Position();

    // Two siblings raised one after the other, and an object of another canvas.
    hudCamera->Highlight(*first);
    hudCamera->Highlight(*second);
    hudCamera->Highlight(*elsewhere);
    auto highlightCanvas = hudCamera->HighlightCanvas();
    ASSERT_TRUE(highlightCanvas);
    EXPECT_EQ(highlightCanvas->GameObject().Name(), "HudCanvas(Highlight)");
    EXPECT_EQ(highlightCanvas->RenderMode(), plat::CanvasRenderMode::Camera);
    EXPECT_EQ(highlightCanvas->WorldCamera(), &hudCamera->HighlighterCamera()->View());
    EXPECT_EQ(highlightCanvas->GameObject().Layer(), Layers::Hud().Highlight()->Index());
    for (auto& object : {first, second, elsewhere})
        EXPECT_EQ(object->Transform().Parent(), &highlightCanvas->Transform()) << object->Name();
    // Third alone stays behind, at index 0. Appending the returned objects would give Third,
    // First, Second, so the checks after Unhighlight need the former indices 0 and 1 to be
    // restored.
    EXPECT_EQ(panel->Transform().ChildCount(), 1);
    EXPECT_NEAR(glm::distance(second->Transform().Position(), before), 0.0f, 1e-4f);

    hudCamera->Unhighlight();
    ASSERT_EQ(panel->Transform().ChildCount(), 3);
    EXPECT_EQ(&panel->Transform().Child(0), &first->Transform());
    EXPECT_EQ(&panel->Transform().Child(1), &second->Transform());
    EXPECT_EQ(&panel->Transform().Child(2), &third->Transform());
    EXPECT_EQ(elsewhere->Transform().Parent(), &other->Transform());
    EXPECT_NEAR(glm::distance(second->Transform().Position(), before), 0.0f, 1e-4f);
    // The component that belongs to the raised state must not stay on an object that is back in
    // place.
    EXPECT_FALSE(second->GetComponent<kestrel::effects::OriginalTransform>());
    EXPECT_FALSE(highlightCanvas->GameObject().ActiveSelf());
    EXPECT_EQ(first->Layer(), Layers::Hud().Index());

    // A second highlight reuses the canvas and the copy.
    hudCamera->Highlight(*third);
    EXPECT_EQ(hudCamera->HighlightCanvas(), highlightCanvas);
    hudCamera->Unhighlight();
}

TEST_F(CamerasTest, CameraForPicksByLayerAndDimCameraClearsItsOverlayBeforeGoingDark) {
    auto piece = GridPiece("Piece");
    auto button = UiChild("Button", hud->GameObject());
    auto loose = plat::GameObject::Create("Loose");
    // The casts bring both sides to the same interface pointer, since a base class part may lie at
    // another address than the whole object.
    EXPECT_EQ(cameras->CameraFor(*piece).Peek(), static_cast<IHighlightCamera*>(gridCamera.Get()));
    EXPECT_EQ(cameras->CameraFor(*button).Peek(), static_cast<IHighlightCamera*>(hudCamera.Get()));
    // No camera in the list answers for this object's layer, and the result is an empty reference,
    // which callers have to test for.
    EXPECT_FALSE(cameras->CameraFor(*loose));

    EXPECT_EQ(dimCamera->Overlay(), static_cast<IFullScreenOverlay*>(overlay.Get()));
    overlay->Add(std::make_shared<Tint>(1.0f, plat::Color{0, 0, 0, 0.5f}));
    dimCamera->SetEnabled(true);
    EXPECT_EQ(overlay->Items().size(), 1u);  // enabling leaves the overlay alone
    dimCamera->SetEnabled(false);
    EXPECT_TRUE(overlay->Items().empty());
    EXPECT_FALSE(dimCamera->Enabled());
}

TEST_F(CamerasTest, OverlayCameraFindsItsTopCameraBelowItselfElseAnswersItsOwn) {
    auto object = plat::GameObject::Create("OverlayCamera");
    auto overlayCamera = object->AddComponent<OverlayCamera>();
    EXPECT_EQ(&overlayCamera->TopCamera(), overlayCamera.Get());
    auto holder = plat::GameObject::Create("Holder");
    holder->Transform().SetParent(&object->Transform());
    auto topObject = plat::GameObject::Create("Top");
    topObject->Transform().SetParent(&holder->Transform());
    // Switched off and two levels down, so the search has to go through the whole subtree and
    // include inactive objects.
    topObject->SetActive(false);
    auto top = topObject->AddComponent<kestrel::engine::EngineCamera>();
    EXPECT_EQ(&overlayCamera->TopCamera(), top.Get());
    EXPECT_EQ(&overlayCamera->HighlightableLayer(), &Layers::OverlayTop());
    EXPECT_EQ(&overlayCamera->GetLayer(), &Layers::Overlay());
}

}  // namespace
}  // namespace Harrowdel::testing
