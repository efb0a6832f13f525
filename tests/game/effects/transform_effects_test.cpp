// Position, rotate, scale, shake and towards played on scene objects.
#include "kinds_fixture.h"

namespace Harrowdel::testing {
namespace {

using L = EffectLifecycle;

class TransformEffectsTest : public KindsFixture {};

// Builds a fresh effect for each call: 0.5 seconds one unit up, a pause of 0.25, then 0.5 seconds
// back when `returnTrip` is set. Both moves are linear and relative to where the object stands, so
// the turning point is the start plus (0, 1, 0).
plat::Ref<PositionEffectInline> Raise(bool returnTrip) {
    auto raise = plat::New<PositionEffectInline>();
    raise->target = {0, 1, 0};
    raise->relative = true;
    raise->global = true;
    raise->duration = 0.5f;
    raise->easeTo = EaseType::linear;
    raise->returnTrip = returnTrip;
    raise->returnDelay = 0.25f;
    raise->returnDuration = 0.5f;
    raise->easeBack = EaseType::linear;
    return raise;
}

TEST_F(TransformEffectsTest, ReturnTripGoesThereTurnsComesBackAndRestores) {
    auto parent = plat::GameObject::Create("Parent");
    // The parent stands at height 5 so that world and local values differ: the piece starts at
    // world (1, 5, 0), peaks at (1, 6, 0) and must come home to local (1, 0, 0).
    parent->Transform().SetPosition({0, 5, 0});
    auto piece = plat::GameObject::Create("Piece");
    piece->Transform().SetParent(&parent->Transform(), false);
    piece->Transform().SetLocalPosition({1, 0, 0});
    auto raise = Raise(true);
    // The duration counts both moves and the pause between them: 0.5 + 0.25 + 0.5 = 1.25.
    EXPECT_FLOAT_EQ(raise->Duration(), 1.25f);
    plat::Ref<IEffector> effector = raise->Play(piece);
    Frames(5);
    Near(piece->Transform().Position(), {1, 6, 0});
    EXPECT_EQ(StepsOf(effector), (std::vector<L>{L::Start, L::ReturnStart}));
    Frames(3);
    Near(piece->Transform().Position(), {1, 6, 0}, 0.25f);  // the back move waits out its delay
    Frames(8);
    Near(piece->Transform().LocalPosition(), {1, 0, 0});
    EXPECT_EQ(StepsOf(effector), (std::vector<L>{L::Start, L::ReturnStart, L::ReturnEnd, L::End}));
    // The OriginalTransform component stays on the piece after the trip; what must be gone is the
    // effect's entry in it.
    EXPECT_FALSE(piece->GetComponent<OriginalTransform>()->HasTransformers());
    ExpectSettled(effector);
}

TEST_F(TransformEffectsTest, RotateAndScaleAddToTheCurrentValuesAndZeroTimeIsAtOnce) {
    auto piece = plat::GameObject::Create("Piece");
    piece->Transform().SetLocalScale({1.5f, 1, 1});
    auto turn = plat::New<RotateEffectInline>();
    turn->target = {0, 0, 90};
    turn->relative = true;
    turn->duration = 0.3f;
    // No duration is set on this one, so the scale runs with its default.
    auto grow = plat::New<ScaleEffectInline>();
    grow->target = {2, 2, 1};
    grow->relative = true;
    plat::Ref<IEffector> grown = grow->Play(piece);
    EXPECT_EQ(StepsOf(grown), (std::vector<L>{L::Start, L::End})) << "a 0-second scale ends inside Play";
    // A relative scale multiplies axis by axis: 1.5 * 2 = 3, 1 * 2 = 2 and 1 * 1 = 1. A sum would
    // have given (3.5, 3, 2).
    Near(piece->Transform().LocalScale(), {3, 2, 1});
    plat::Ref<IEffector> turned = turn->Play(piece);
    Frames(4);
    EXPECT_NEAR(piece->Transform().LocalEulerAngles().z, 90.0f, 1e-2f);
    ExpectSettled(turned);
}

TEST_F(TransformEffectsTest, StoppedTripLetsGoOfItsRecordSoTheNextTripStartsFromWhereItStopped) {
    auto piece = plat::GameObject::Create("Piece");
    auto raise = Raise(true);
    plat::Ref<IEffector> stopped = raise->Play(piece);
    Frames(2);
    stopped->Stop();
    EXPECT_EQ(StepsOf(stopped), (std::vector<L>{L::Start, L::Cancel}));
    ExpectSettled(stopped);
    auto record = piece->GetComponent<OriginalTransform>();
    EXPECT_FALSE(record->HasTransformers());
    const glm::vec3 stoppedAt = piece->Transform().Position();
    // The stop has to leave the piece clearly above its start at height 0, or the comparison at
    // the end could not tell a return to the stopping point from a return to the old start.
    EXPECT_GT(stoppedAt.y, 0.1f);

    plat::Ref<IEffector> again = raise->Play(piece);
    Frames(20);
    // The record was taken afresh where the stop left the piece, not the stale one from before.
    Near(piece->Transform().Position(), stoppedAt);
    ExpectSettled(again);
}

TEST_F(TransformEffectsTest, DestroyedObjectEndsThePlayWithoutRestoringTheOthers) {
    auto kept = plat::GameObject::Create("Kept");
    auto doomed = plat::GameObject::Create("Doomed");
    // One effector serves both objects, so its list of steps covers the pair.
    plat::Ref<IEffector> effector = Raise(true)->Play(GameObjects{kept, doomed});
    Frames(2);
    doomed->DestroyImmediate();
    Frames(20);
    ExpectSettled(effector);
    std::vector<L> steps = StepsOf(effector);
    // The loss comes on the way up. It ends the whole play, so not even the surviving object turns
    // back, yet its record must still be let go.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), L::ReturnStart), 0);
    EXPECT_FALSE(kept->GetComponent<OriginalTransform>()->HasTransformers());
}

TEST_F(TransformEffectsTest, ShakeRunsPastItsStopOnItsOwnRecordsAndRestores) {
    auto first = plat::GameObject::Create("First");
    first->Transform().SetPosition({2, 0, 0});
    auto second = plat::GameObject::Create("Second");
    auto shake = plat::New<ShakeEffectInline>();
    shake->position = {0.5f, 0.5f, 0};
    shake->rotation = {0, 0, 10};
    shake->smoothing = 0.5f;
    shake->duration = 1.0f;
    plat::Ref<IEffector> stopped = shake->Play(first);
    Frames(2);
    EXPECT_NE(first->Transform().Position(), glm::vec3(2, 0, 0));
    stopped->Stop();
    // The effector settles as soon as it is stopped, although the object goes on shaking.
    ExpectSettled(stopped);
    // The pooled player serves the next play while the first shake runs on.
    plat::Ref<IEffector> next = shake->Play(second);
    Frames(3);
    EXPECT_NE(first->Transform().Position(), glm::vec3(2, 0, 0)) << "a stop does not cut the shake short";
    Frames(10);
    // Exact equality, unlike the Near checks elsewhere: the shake must give back the starting
    // position with no rounding left over.
    EXPECT_EQ(first->Transform().Position(), glm::vec3(2, 0, 0));
    EXPECT_EQ(second->Transform().Position(), glm::vec3(0, 0, 0));
    // The first shake runs out long after its stop, and that must not add an End behind the
    // Cancel.
    EXPECT_EQ(StepsOf(stopped), (std::vector<L>{L::Start, L::Cancel}));
    EXPECT_EQ(StepsOf(next), (std::vector<L>{L::Start, L::End}));
    EXPECT_FALSE(first->GetComponent<OriginalTransform>()->HasTransformers());
    ExpectSettled(next);
}

TEST_F(TransformEffectsTest, TowardsLungesPartWayAndBackAndEndsWhenItsObjectIsDestroyed) {
    auto target = plat::GameObject::Create("Target");
    target->Transform().SetPosition({4, 0, 0});
    auto lunger = Aimed("Lunger", {0, 0, 0}, target);
    auto doomed = Aimed("Doomed", {0, 1, 0}, target);
    auto lunge = plat::New<TowardsEffectInline>();
    // A fraction of the gap, not a length: half of the 4 units to the target puts the turning
    // point at x = 2.
    lunge->distance = 0.5f;
    lunge->duration = 0.3f;
    lunge->returnTrip = true;
    lunge->returnDuration = 0.3f;
    plat::Ref<IEffector> effector = lunge->Play(GameObjects{lunger, doomed});
    // Both objects report both steps inside Play, before a frame has run, so here ReturnStart does
    // not mark the moment of turning back as it does for a position trip.
    EXPECT_EQ(StepsOf(effector), (std::vector<L>{L::Start, L::Start, L::ReturnStart, L::ReturnStart}));
    Frames(3);
    Near(lunger->Transform().Position(), {2, 0, 0});
    // Destroyed on the way back. Unlike the position trip above, the other object still has to
    // finish its own return before the play settles.
    doomed->DestroyImmediate();
    Frames(4);
    Near(lunger->Transform().Position(), {0, 0, 0});
    ExpectSettled(effector);
}

}  // namespace
}  // namespace Harrowdel::testing
