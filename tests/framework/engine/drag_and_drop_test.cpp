// Picking up, dragging past the start threshold and dropping over a surface, and leaving the surface.
#include <gtest/gtest.h>

#include "framework/engine/drag_and_drop.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace {

using kestrel::touch::DragAndDrop;
using kestrel::touch::TouchInput;
using kestrel::touch::TouchPhase;

// A camera 10 units wide over 100 pixels, a board collider filling the left half of its view and a 1-unit piece.
class DragAndDropTest : public testing::Test {
  protected:
    void SetUp() override {
        engine = std::make_unique<plat::Engine>();
        // With 10 units across 100 pixels and the camera at x 0, pixel x shows world x = (x - 50)
        // / 10. Pixel 30 is -2, where the piece stands, and pixel 80 is 3.
        plat::Camera::SetScreenPixels({100, 100});
        auto eye = plat::GameObject::Create("Camera");
        eye->Transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = eye->AddComponent<plat::Camera>();
        camera->orthographic = true;
        auto board = plat::GameObject::Create("Board");
        // Five units wide around -2.5, the board spans x from -5 to 0, which is pixels 0 to 50.
        // Touches beyond pixel 50 are off it.
        board->Transform().SetPosition({-2.5f, 0.0f, 0.0f});
        boardCollider = board->AddComponent<plat::BoxCollider>();
        boardCollider->SetSize({5.0f, 10.0f, 0.1f});
        auto piece = plat::GameObject::Create("Piece");
        // At z -1 the piece stands between the camera at -10 and the board at 0, so one ray meets
        // both.
        piece->Transform().SetPosition({-2.0f, 0.0f, -1.0f});
        pieceCollider = piece->AddComponent<plat::BoxCollider>();

        dnd.setCamera(camera);
        dnd.setSurface(boardCollider);
        dnd.setDraggables({pieceCollider});
        dnd.setStartTreshold(5.0f);
        // The three callbacks report the pick-up, each drag step and the drop. The last two keep
        // their positions so the tests can check where the piece was sent.
        dnd.setCallbacks([this](plat::Transform&, glm::vec3) { ++pickedUp; },
                         [this](plat::Transform&, glm::vec3 at) { drags.push_back(at); },
                         [this](plat::Transform&, glm::vec3 at) { drops.push_back(at); });
    }
    void TearDown() override { engine.reset(); }
    // Each call stands for the same finger. The test of a second finger builds its own TouchInput
    // with other numbers.
    void Touch(glm::vec2 pixels, TouchPhase phase) { dnd.update(TouchInput{0, 1, pixels, {}, phase}); }

    std::unique_ptr<plat::Engine> engine;
    plat::Ref<plat::Camera> camera;
    plat::Ref<plat::BoxCollider> boardCollider;
    plat::Ref<plat::BoxCollider> pieceCollider;
    DragAndDrop dnd;
    int pickedUp = 0;
    std::vector<glm::vec3> drags;
    std::vector<glm::vec3> drops;
};

TEST_F(DragAndDropTest, NothingIsDraggedOrDroppedWithinTheStartThreshold) {
    Touch({30, 50}, TouchPhase::Began);
    // Picking up is reported as soon as the finger lands on the piece, before it has moved at all.
    EXPECT_EQ(pickedUp, 1);
    EXPECT_EQ(dnd.Current(), &pieceCollider->Transform());
    // The offset is 4 by 3 pixels, so the distance is exactly 5. The threshold itself does not yet
    // start a drag.
    Touch({34, 53}, TouchPhase::Moved);  // 5 pixels away
    Touch({30, 50}, TouchPhase::Ended);
    EXPECT_TRUE(drags.empty());
    EXPECT_TRUE(drops.empty());
    EXPECT_EQ(dnd.Current(), nullptr);

    Touch({30, 50}, TouchPhase::Began);
    // Six pixels is past the threshold, so this move both starts the drag and reports its first
    // position, (36 - 50) / 10 = -1.4.
    Touch({36, 50}, TouchPhase::Moved);
    EXPECT_TRUE(dnd.IsDragging());
    // Another finger is ignored while one holds the piece.
    dnd.update(TouchInput{1, 7, {10, 10}, {}, TouchPhase::Ended});
    Touch({30, 50}, TouchPhase::Moved);  // back within 5 pixels: still dragging
    Touch({20, 50}, TouchPhase::Ended);
    // The two moves each gave a drag. The ignored finger and the release added none.
    ASSERT_EQ(drags.size(), 2u);
    EXPECT_NEAR(drags[0].x, -1.4f, 1e-4f);
    EXPECT_NEAR(drags[1].x, -2.0f, 1e-4f);
    ASSERT_EQ(drops.size(), 1u);
    // The drop uses the release's own position, pixel 20, and not that of the last move at pixel
    // 30.
    EXPECT_NEAR(drops[0].x, -3.0f, 1e-4f);
}

TEST_F(DragAndDropTest, LeavingTheSurfaceDropsHoldsOrFollowsTheClosestPoint) {
    struct Case {
        DragAndDrop::BoundsBehaviour behaviour;
        float dragX;  // where the drag off the board, at pixel 80, goes
        bool dropped;
    };
    // The Drop case leaves the loop body before dragX is read, so its 0 is only a filler.
    for (Case c : {Case{DragAndDrop::BoundsBehaviour::Drop, 0.0f, true},
                   Case{DragAndDrop::BoundsBehaviour::HoldStill, -1.0f, false},
                   // The plane of the board's face, met by the touch's ray.
                   Case{DragAndDrop::BoundsBehaviour::FindClosestPoint, 3.0f, false}}) {
        SCOPED_TRACE(static_cast<int>(c.behaviour));
        // The cases share one fixture, so the records of the one before have to go before anything
        // is counted.
        drags.clear();
        drops.clear();
        dnd.setBehaviour(c.behaviour);
        Touch({30, 50}, TouchPhase::Began);
        Touch({40, 50}, TouchPhase::Moved);
        Touch({80, 50}, TouchPhase::Moved);
        ASSERT_EQ(drops.size(), c.dropped ? 1u : 0u);
        if (c.dropped) {
            // The piece lands at pixel 40, the last point on the board, and not where the finger
            // left it. It is let go at once, without waiting for the release.
            EXPECT_NEAR(drops[0].x, -1.0f, 1e-4f);
            EXPECT_EQ(dnd.Current(), nullptr);
            continue;
        }
        ASSERT_EQ(drags.size(), 2u);
        // HoldStill reports the last point on the board again, while FindClosestPoint goes on to
        // 3, past the board's edge at 0.
        EXPECT_NEAR(drags[1].x, c.dragX, 1e-3f);
        // Replacing the behaviour ends the drag where it last was.
        dnd.setBehaviour(c.behaviour);
        // No Ended touch is sent in these cases, so this drop is also what frees the piece for the
        // next case's Began.
        ASSERT_EQ(drops.size(), 1u);
        EXPECT_NEAR(drops[0].x, c.dragX, 1e-3f);
    }
}

TEST_F(DragAndDropTest, ResolverChoosesAmongOverlappingPiecesAndARectangleSurfaceHitsAtTheRayOrigin) {
    auto other = plat::GameObject::Create("Other");
    // Same x and y as the first piece but another depth, so the ray through pixel 30 meets both.
    other->Transform().SetPosition({-2.0f, 0.0f, -2.0f});
    auto otherCollider = other->AddComponent<plat::BoxCollider>();
    dnd.setDraggables({pieceCollider, nullptr, otherCollider});
    std::size_t offered = 0;
    dnd.setConflictResolver([&offered](const std::vector<plat::Transform*>& candidates) {
        offered = candidates.size();
        return candidates.back();
    });
    Touch({30, 50}, TouchPhase::Began);
    // The null entry in the list is passed over, so the resolver sees just the two real pieces.
    EXPECT_EQ(offered, 2u);
    EXPECT_EQ(dnd.Current(), &other->Transform());
    // Released without moving, so no drop is recorded and the count at the end of the test starts
    // from 0.
    Touch({30, 50}, TouchPhase::Ended);

    // The rectangle is in fractions of the view: half its width is pixels 0 to 50, the same area
    // the board covers.
    dnd.setSurface(plat::Rect{0.0f, 0.0f, 0.5f, 1.0f});
    Touch({30, 50}, TouchPhase::Began);
    Touch({40, 50}, TouchPhase::Moved);
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_NEAR(drags[0].x, -1.0f, 1e-4f);
    // A rectangle has no depth to hit, so the point lies where the ray starts, on the camera's
    // near plane.
    EXPECT_NEAR(drags[0].z, -10.0f + camera->nearClipPlane, 1e-3f);
    Touch({60, 50}, TouchPhase::Moved);  // off the rectangle under Drop
    // The test never sets a behaviour, so dropping at the edge is what a new DragAndDrop does by
    // itself.
    EXPECT_EQ(drops.size(), 1u);
}

}  // namespace
