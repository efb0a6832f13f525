/*
 * Takes the camera-based highlighter from the first raise to the last return and checks the state
 * left after each step. A highlight moves objects to the highlight layer of their own layer, turns
 * on the dim camera and the dim object and fades the overlay in; Unhighlight fades it out and then
 * puts everything back. Both answer with a promise that settles when the fade ends, or sooner if
 * another call cuts the fade short. The tests step time with Frames, so what is checked before the
 * next such call was done inside the highlighter call itself.
 */
#include "game/highlight/highlighter.h"

#include "highlight_fixture.h"

namespace Harrowdel::testing {
namespace {

using HighlighterTest = HighlightFixture;

// At 60 frames a second the 0.5 s fade takes 30 frames, so the waits of 33 and 35 frames leave a
// few to spare.
const Dim kDim(0.5f, plat::Ease::Linear, plat::Color{0.0f, 0.0f, 0.0f, 0.7f});

// An empty object to pass where a click listener, a Then callback or a lock asks for its owner.
struct Owner : plat::Object {};

TEST_F(HighlighterTest, FadesInRaisesAndFadesOutBeforeReturning) {
    EXPECT_FALSE(highlighterDim->GameObject().ActiveSelf());  // put away once injected
    auto piece = GridPiece("Piece");
    auto button = UiChild("Button", hud->GameObject());
    auto shown = highlighter->Highlight(kDim, {piece, button});
    EXPECT_TRUE(highlighter->Highlighting());
    EXPECT_TRUE(dimCamera->Enabled());
    EXPECT_TRUE(highlighterDim->GameObject().ActiveSelf());
    EXPECT_EQ(piece->Layer(), Layers::Grid().Highlight()->Index());
    EXPECT_EQ(button->Layer(), Layers::Hud().Highlight()->Index());
    // The copies draw after the dim: their own depth plus the dim camera's.
    auto gridCopy = gridCamera->HighlighterCamera();
    // 11 is the grid camera's own depth of 1 plus 10 for the dim camera; the hud copy's 13 is 3
    // plus the same 10, so the two copies keep their order.
    EXPECT_EQ(gridCopy->depth, 11.0f);
    EXPECT_EQ(hudCamera->HighlighterCamera()->depth, 13.0f);
    EXPECT_TRUE(shown->IsPending());
    Frames(33);
    EXPECT_TRUE(shown->IsResolved());
    EXPECT_NEAR(overlay->ColorShader()->Colour().w, 0.7f, 1e-5f);

    auto gone = highlighter->Unhighlight();
    // 10 of the 30 frames leave the fade-out a third done, which is when an early return to the
    // old layer would show.
    Frames(10);
    EXPECT_TRUE(gone->IsPending());
    EXPECT_EQ(piece->Layer(), Layers::Grid().Highlight()->Index());  // raised until the fade ends
    Frames(25);
    EXPECT_TRUE(gone->IsResolved());
    EXPECT_EQ(piece->Layer(), Layers::Grid().Index());
    // The parent is checked along with the layers: a button with its layer restored but left under
    // another transform would be lost to the hud.
    EXPECT_EQ(button->Transform().Parent(), &hud->Transform());
    EXPECT_FALSE(highlighter->Highlighting());
    EXPECT_FALSE(dimCamera->Enabled());
    EXPECT_FALSE(highlighterDim->GameObject().ActiveSelf());
    EXPECT_EQ(gridCopy->depth, 1.0f);  // set back for the next time
}

TEST_F(HighlighterTest, UnhighlightWithNothingOrAtOnce) {
    // With nothing lit there is no fade to wait for, so the promise comes back settled whether or
    // not a duration is given.
    EXPECT_TRUE(highlighter->Unhighlight()->IsResolved());
    EXPECT_TRUE(highlighter->Unhighlight(0.3f)->IsResolved());
    auto piece = GridPiece("Piece");
    highlighter->Highlight(kDim, {piece});
    // Zero seconds skips the fade: with no frame run in between, the layer is back and the camera
    // off when the call returns.
    auto gone = highlighter->Unhighlight(0.0f);
    EXPECT_TRUE(gone->IsResolved());
    EXPECT_EQ(piece->Layer(), Layers::Grid().Index());
    EXPECT_FALSE(dimCamera->Enabled());
}

TEST_F(HighlighterTest, AFadeOutTakesTheDimsDurationWhateverDurationIsAsked) {
    auto piece = GridPiece("Piece");
    // 0.2 s is 12 frames, so the 14 frames that follow finish the fade-in. The fade-out is then
    // seen pending after 6 frames and settled after 14, where the 3 s asked for would need 180.
    highlighter->Highlight(kDim.Copy(0.2f), {piece});
    Frames(14);
    auto gone = highlighter->Unhighlight(3.0f);
    Frames(6);
    EXPECT_TRUE(gone->IsPending());
    EXPECT_EQ(piece->Layer(), Layers::Grid().Highlight()->Index());
    Frames(8);
    EXPECT_TRUE(gone->IsResolved());
    EXPECT_EQ(piece->Layer(), Layers::Grid().Index());
}

TEST_F(HighlighterTest, ASecondHighlightReturnsTheFirstKeepsTheDimAndDropsItsListeners) {
    auto first = GridPiece("First");
    auto second = GridPiece("Second");
    auto owner = plat::New<Owner>();
    int taps = 0;
    auto shown = highlighter->Highlight(kDim, {first});
    highlighter->AddClickListener(owner.Get(), [&taps] { ++taps; });
    Frames(5);
    // Only 5 of the 30 frames have run, so the first fade is still under way when this call takes
    // over without an Unhighlight between.
    auto again = highlighter->Highlight(kDim, {second});
    // The first fade was dropped by the return: its promise settles all the same.
    EXPECT_TRUE(shown->IsResolved());
    EXPECT_EQ(first->Layer(), Layers::Grid().Index());
    EXPECT_EQ(second->Layer(), Layers::Grid().Highlight()->Index());
    EXPECT_TRUE(dimCamera->Enabled());
    EXPECT_TRUE(highlighterDim->GameObject().ActiveSelf());
    plat::PointerEventData event;
    highlighterDim->OnPointerClick(event);
    EXPECT_EQ(taps, 0);
    // The same tap now counts, which shows that the zero above came from the dropped listener and
    // not from a dim that ignores clicks.
    highlighter->AddClickListener(owner.Get(), [&taps] { ++taps; });
    highlighterDim->OnPointerClick(event);
    EXPECT_EQ(taps, 1);
    Frames(35);
    EXPECT_TRUE(again->IsResolved());

    // So is a fade-out dropped by a highlight that comes before it ends.
    auto gone = highlighter->Unhighlight();
    Frames(3);
    highlighter->Highlight(kDim, {first});
    EXPECT_TRUE(gone->IsResolved());
}

TEST_F(HighlighterTest, AHighlightBegunWhenTheLastEndsKeepsItsDimAndListeners) {
    auto piece = GridPiece("Piece");
    auto owner = plat::New<Owner>();
    int taps = 0;
    highlighter->Highlight(kDim, {piece});
    Frames(35);
    plat::Ref<plat::Promise<>> next;
    // The callback has run by the time this statement ends, since a zero-second return settles
    // within the call. The new highlight therefore starts right on the end of the old one, whose
    // clean-up must not switch off the dim or drop the listener just added.
    highlighter->Unhighlight(0.0f)->Then(owner.Get(), [&] {
        next = highlighter->HighlightNothing(Dim(0.0f, plat::Ease::Linear, plat::Color{0, 0, 0, 0.4f}));
        highlighter->AddClickListener(owner.Get(), [&taps] { ++taps; });
    });
    ASSERT_TRUE(next);
    EXPECT_TRUE(highlighter->Highlighting());
    EXPECT_TRUE(dimCamera->Enabled());
    EXPECT_TRUE(highlighterDim->GameObject().ActiveSelf());
    plat::PointerEventData event;
    highlighterDim->OnPointerClick(event);
    EXPECT_EQ(taps, 1);
    Frames(2);
    EXPECT_TRUE(next->IsResolved());
}

TEST_F(HighlighterTest, AZeroSecondHighlightBegunInTheLastFadesCompletionStillCompletes) {
    auto piece = GridPiece("Piece");
    auto owner = plat::New<Owner>();
    plat::Ref<plat::Promise<>> next;
    // The callback runs in the frame that completes the first fade, so the new highlight begins
    // inside that completion. The piece is still raised then; it has to be returned and raised
    // again, and end up on the highlight layer.
    highlighter->Highlight(kDim, {piece})->Then(owner.Get(), [&] {
        next = highlighter->Highlight(Dim(0.0f, plat::Ease::Linear, plat::Color{0, 0, 0, 0.2f}), {piece});
    });
    Frames(35);
    ASSERT_TRUE(next);
    Frames(2);
    EXPECT_TRUE(next->IsResolved());
    EXPECT_EQ(piece->Layer(), Layers::Grid().Highlight()->Index());
}

TEST_F(HighlighterTest, WithoutADimObjectNothingIsRaisedAndTheLockIsAdvisory) {
    // Built without a dim object, so Highlight settles at once and leaves the piece on its own
    // layer.
    auto bare = plat::New<Highlighter>(cameras);
    auto piece = GridPiece("Piece");
    EXPECT_TRUE(bare->Highlight(kDim, {piece})->IsResolved());
    EXPECT_EQ(piece->Layer(), Layers::Grid().Index());

    auto me = plat::New<Owner>();
    auto other = plat::New<Owner>();
    highlighter->Lock(me.Get(), true);
    EXPECT_TRUE(highlighter->Locked());
    // An owner other than the one that locked can unlock: the owner is not matched on release.
    highlighter->Lock(other.Get(), false);
    EXPECT_FALSE(highlighter->Locked());
}

// An object on a layer that no camera of the scene raises stays under the dim; the others rise, the dim fades in
// and out, and the loose object keeps its layer throughout.
TEST_F(HighlighterTest, AnObjectNoCameraRaisesStaysUnderTheDim) {
    auto loose = plat::GameObject::Create("Loose");
    loose->SetLayer(Layers::Dice().Index());  // the scene has no dice camera
    auto piece = GridPiece("Piece");
    auto shown = highlighter->Highlight(kDim, {loose, piece});
    EXPECT_EQ(loose->Layer(), Layers::Dice().Index());
    EXPECT_EQ(piece->Layer(), Layers::Grid().Highlight()->Index());
    Frames(33);
    EXPECT_TRUE(shown->IsResolved());
    auto gone = highlighter->Unhighlight(0.0f);
    EXPECT_TRUE(gone->IsResolved());
    EXPECT_EQ(loose->Layer(), Layers::Dice().Index());
    EXPECT_EQ(piece->Layer(), Layers::Grid().Index());

    // Nothing raisable at all still shows and settles the dim.
    auto alone = highlighter->Highlight(kDim, {plat::GameObject::Create("Default")});
    // The dim camera comes on even though the only object given stays where it is, and the promise
    // still waits for the fade.
    EXPECT_TRUE(dimCamera->Enabled());
    Frames(33);
    EXPECT_TRUE(alone->IsResolved());
}

TEST_F(HighlighterTest, HighlightWithoutADimIsATransparentTapCatcher) {
    auto piece = GridPiece("Piece");
    auto shown = highlighter->Highlight({piece});
    EXPECT_TRUE(highlighterDim->GameObject().ActiveSelf());
    Frames(2);
    EXPECT_TRUE(shown->IsResolved());
    // Alpha 0 leaves the picture unchanged while the dim object, being active, is there to take
    // the taps.
    EXPECT_EQ(overlay->ColorShader()->Colour().w, 0.0f);
}

}  // namespace
}  // namespace Harrowdel::testing
