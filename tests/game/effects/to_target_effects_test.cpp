// Flights, arcs, particle beams and instant placements to the objects' targets.
#include "kinds_fixture.h"

namespace Harrowdel::testing {
namespace {

using L = EffectLifecycle;

class ToTargetEffectsTest : public KindsFixture {};

// Builds a flight whose stops are given as fractions of the line from start to target: 0 is the
// start, 1 the target. Linear easing on the three axes makes the position proportional to time, so
// tests can compute it.
plat::Ref<ToTargetEffectInline> Flight(std::vector<float> distances, float duration = 1.0f) {
    auto flight = plat::New<ToTargetEffectInline>();
    flight->duration = duration;
    for (float distance : distances) {
        ToTargetWaypoint stop;
        stop.distance = distance;
        stop.easingX = stop.easingY = stop.easingZ = EaseType::linear;
        flight->waypoints.push_back(stop);
    }
    return flight;
}

TEST_F(ToTargetEffectsTest, FlightReachesItsStopsOnTimeAndReportsEachArrivalForEveryObject) {
    auto target = plat::GameObject::Create("Target");
    target->Transform().SetPosition({10, 0, 0});
    GameObjects shots{Aimed("A", {0, 0, 0}, target), Aimed("B", {0, 0, 0}, target), Aimed("C", {0, 0, 0}, target)};
    plat::Ref<IEffector> effector = Flight({0.5f, 1.0f})->Play(shots);
    // Half of the one-second flight: with linear easing the shot is at 0.5 of the way to x = 10,
    // which is 5.
    Frames(5);
    Near(shots[0]->Transform().Position(), {5, 0, 0});
    EXPECT_EQ(Count(effector, L::InvokeTarget), 0);
    Frames(6);
    Near(shots[2]->Transform().Position(), {10, 0, 0});
    // Three shots arrive at the target and each arrival reports three objects, 3 x 3 = 9. The stop
    // at 0.5 adds nothing, or the total would be 18.
    EXPECT_EQ(Count(effector, L::InvokeTarget), 9) << "every arrival reports all three objects";
    EXPECT_EQ(StepsOf(effector).back(), L::End);
    ExpectSettled(effector);
}

TEST_F(ToTargetEffectsTest, StopsPastTheTargetOrBehindTheStartStayOnTheLineAndAxesCanBeLocked) {
    auto target = plat::GameObject::Create("Target");
    target->Transform().SetPosition({4, 3, 0});
    auto over = Aimed("Over", {0, 0, 0}, target);
    Flight({1.5f}, 0.2f)->Play(over);
    auto back = Aimed("Back", {0, 0, 0}, target);
    auto behind = Flight({-0.5f}, 0.2f);
    behind->waypoints[0].easingY = EaseType::easeInQuad;  // three axis tweens
    behind->Play(back);
    auto level = Aimed("Level", {0, 1, 0}, target);
    auto locked = Flight({1.0f}, 0.2f);
    locked->lockY = true;
    locked->Play(level);
    Frames(4);
    // A distance of 1.5 is held at the target; carried on along the line it would end at (6, 4.5,
    // 0).
    Near(over->Transform().Position(), {4, 3, 0});
    // A negative distance is not held at the start: -0.5 of (4, 3, 0) lies behind it at (-2, -1.5,
    // 0).
    Near(back->Transform().Position(), {-2, -1.5f, 0});
    // With y locked the object keeps its starting height of 1 and takes just x from the target.
    Near(level->Transform().Position(), {4, 1, 0});
}

TEST_F(ToTargetEffectsTest, FlightsEndWhenTheirObjectIsDestroyedOrTheyHaveNoStops) {
    auto target = plat::GameObject::Create("Target");
    auto doomed = Aimed("Doomed", {0, 5, 0}, target);
    plat::Ref<IEffector> destroyed = Flight({0.5f, 1.0f})->Play(doomed);
    Frames(2);
    doomed->DestroyImmediate();
    Frames(1);
    ExpectSettled(destroyed);

    auto still = Aimed("Still", {0, 5, 0}, target);
    // Without stops the flight ends inside Play, before any frame runs, yet it still reports the
    // target and moves the object from (0, 5, 0) onto it at the origin.
    plat::Ref<IEffector> empty = Flight({})->Play(still);
    EXPECT_EQ(StepsOf(empty), (std::vector<L>{L::Start, L::InvokeTarget, L::End}));
    Near(still->Transform().Position(), {0, 0, 0});
    ExpectSettled(empty);

    auto instant = Aimed("Instant", {0, 5, 0}, target);
    // A duration of zero also completes within Play and gives the same three steps.
    plat::Ref<IEffector> placed = Flight({1.0f}, 0.0f)->Play(instant);
    EXPECT_EQ(StepsOf(placed), (std::vector<L>{L::Start, L::InvokeTarget, L::End}));
}

TEST_F(ToTargetEffectsTest, ArcRisesToItsSteepnessAtHalfTimeAndLandsOnceForAll) {
    auto target = plat::GameObject::Create("Target");
    target->Transform().SetPosition({4, 0, 0});
    auto hop = plat::New<ToTargetArcEffectInline>();
    hop->duration = 1.0f;
    hop->steepness = 2.0f;
    hop->ease = hop->easeUp = hop->easeDown = EaseType::linear;
    GameObjects shots{Aimed("A", {0, 0, 0}, target), Aimed("B", {0, 0, 0}, target)};
    plat::Ref<IEffector> effector = hop->Play(shots);
    Frames(5);
    // At half time the arc is halfway along x and at its peak, whose height equals the steepness
    // of 2.
    Near(shots[0]->Transform().Position(), {2, 2, 0}, 0.05f);
    Frames(6);
    Near(shots[1]->Transform().Position(), {4, 0, 0});
    // The landing is reported once per object, so two shots give 2. A flight, which reports the
    // whole group at each arrival, would give 4.
    EXPECT_EQ(Count(effector, L::InvokeTarget), 2);
    ExpectSettled(effector);

    auto doomed = Aimed("Doomed", {0, 0, 0}, target);
    plat::Ref<IEffector> destroyed = hop->Play(doomed);
    Frames(2);
    doomed->DestroyImmediate();
    Frames(1);
    ExpectSettled(destroyed);
}

TEST_F(ToTargetEffectsTest, BeamSpansFromTheLaunchPointToTheTargetAndGoesAtTheEnd) {
    auto target = plat::GameObject::Create("Target");
    target->Transform().SetPosition({0, 0, 6});
    auto caster = Aimed("Caster", {0, 0, 0}, target);
    auto hand = plat::GameObject::Create("Hand");
    hand->Transform().SetParent(&caster->Transform(), false);
    hand->Transform().SetLocalPosition({0, 0, 2});
    // This marker makes the hand the launch point, so the beam starts at z = 2 and not at the
    // caster's origin.
    hand->AddComponent<TargetingEffectOrigin>()->type = TargetingEffectOrigin::Type::Skill;
    auto beamTemplate = plat::GameObject::Create("Beam");
    auto system = beamTemplate->AddComponent<plat::ParticleSystem>();
    system->shape = plat::EmitterShape::Box;
    beamTemplate->SetActive(false);
    auto beam = plat::New<ToTargetParticleEffectInline>();
    beam->duration = 0.5f;
    beam->particleSystem = system;
    plat::Ref<IEffector> effector = beam->Play(caster);
    Frames(1);
    auto placed = hand->Transform().Child(0).GameObject().GetComponent<plat::ParticleSystem>();
    ASSERT_TRUE(placed);
    // The beam is centred between hand and target: (2 + 6) / 2 = 4. Its z scale is a tenth of the
    // length for this box emitter: 6 - 2 = 4 gives 0.4.
    Near(placed->Transform().Position(), {0, 0, 4});
    Near(placed->Transform().LossyScale(), {1, 1, 0.4f});
    Frames(6);
    // The reference turns false because the placed copy was destroyed when the beam ended.
    EXPECT_FALSE(placed);
    ExpectSettled(effector);
}

TEST_F(ToTargetEffectsTest, InstantPlacementEndsInsidePlayAlsoWithoutObjects) {
    auto target = plat::GameObject::Create("Target");
    target->Transform().SetPosition({1, 2, 3});
    auto shot = Aimed("Shot", {0, 0, 0}, target);
    auto instant = plat::New<InstantToTargetEffectInline>();
    plat::Ref<IEffector> effector = instant->Play(shot);
    // No frame has run since Play, so the placement and the settling both happened inside the
    // call. With no objects there is no target report, just Start and End.
    Near(shot->Transform().Position(), {1, 2, 3});
    ExpectSettled(effector);
    EXPECT_EQ(StepsOf(instant->Play(GameObjects{})), (std::vector<L>{L::Start, L::End}));
}

}  // namespace
}  // namespace Harrowdel::testing
