/*
 * Plans the hops of a rolled die, lays out the points of the aiming arrow, and loads the sounds
 * and the curse effect named by a die's settings. A roll is a chain that starts at a FirstBounce:
 * each hop builds its successor in ReBounce(), handing on the die, the result, the planned count
 * and a weakened force, until one returns null. The constructors do the planning, so peak, landing
 * point and duration are fixed before a hop is played, and Rotate() then only turns the transform
 * it is given. Settings are read from the die through MotionOf(), and random draws come from the
 * one global generator.
 */
#include "game/dice/dice_properties.h"

#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "framework/io/resource_manager.h"
#include "framework/util/random.h"
#include "game/dice/dice_mesh.h"
#include "game/dice/dice_view.h"
#include "game/effects/effector.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

// These are the field names, not the getters' names; readyFloatRange is the field behind
// ReadyFloatHeight().
PLAT_REGISTER(DiceProperties, plat::Object, rollDice, lockDice, unlockDice, bounceForce, upEasing, downEasing,
              moveRadius, rotateAngle, rotateSpeed, landingAngle, bounciness, bounceTime, bounces, lockingEffect,
              lockDelay, unlockDelay, lockDuration, lockEasing, unlockEasing, lockAlpha, lockStartDistance,
              examineThreshold, diceInfoThreshold, diceInfoDragThreshold, examineRotateSpeed, examineEasing,
              examineDuration, examinationHeight, dimColor, readyHeight, readyAngle, randomReadyAngle, readyDuration,
              readyEasing, readyFloatRange, readyFloatDuration, readyFloatEasing, readyLockedDuration,
              readyLockedEasing, readySwayAngle, readySwayAxis, readySwayDuration, readySwayEasing, curseEffect);
PLAT_REGISTER(DiceArrow, plat::Object, arrowCurvature, arrowSteepness, arrowSmoothness, arrowStartWidth, arrowEndWidth,
              startEffect);

namespace {

// A uniform point inside the unit sphere, by rejection.
glm::vec3 InsideUnitSphere() {
    // About half of the cube's volume lies in the sphere, so this takes two tries on average, and
    // the number of draws from the global generator varies from call to call.
    auto& random = kestrel::util::GlobalRandom();
    for (;;) {
        glm::vec3 p{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

// fmod keeps the sign of its input, hence the second step: -370 becomes -10 and then 350, while
// 450 becomes 90 at once.
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

// The motion numbers a bounce reads of its die; a die without settings hops once, straight, without spin.
struct Motion {
    kestrel::util::Range bounces{1.0f, 1.0f, 0};
    kestrel::util::Range bounceForce{1.0f, 1.0f, 0};
    float bounciness = 0.5f;
    float bounceTime = 0.3f;
    float moveRadius = 0.0f;
    kestrel::util::Range rotateSpeed;
    kestrel::util::Range rotateAngle;
    kestrel::util::Range landingAngle;
};

// Copies the settings, so a Motion stays usable whatever later happens to the die. A missing die
// and a die without properties both give the defaults above.
Motion MotionOf(const plat::Ref<IDiceView>& dice) {
    Motion motion;
    plat::Ref<IDiceProperties> properties = dice ? dice->Properties() : plat::Ref<IDiceProperties>();
    if (!properties) return motion;
    motion.bounces = properties->Bounces();
    motion.bounceForce = properties->BounceForce();
    motion.bounciness = properties->Bounciness();
    motion.bounceTime = properties->BounceTime();
    motion.moveRadius = properties->MoveRadius();
    motion.rotateSpeed = properties->RotateSpeed();
    motion.rotateAngle = properties->RotateAngle();
    motion.landingAngle = properties->LandingAngle();
    return motion;
}

}  // namespace

// Handles that are empty or already loaded are passed over, so calling this again costs little.
// The locking effect is not loaded here; LockingEffect() goes through its own handle.
void DiceProperties::LoadResources(kestrel::io::IResourceManager& resources) {
    for (SoundClipHandle* sound : {&rollDice, &lockDice, &unlockDice})
        if (!sound->Empty() && !sound->Loaded()) resources.Load<kestrel::audio::SoundClip>(*sound);
    if (!curseEffect.Empty() && !curseEffect.Loaded()) resources.LoadPrefab(curseEffect);
}

// ---- Bounces

Bounce::Bounce(int result, int bounces, int bounce, plat::Ref<IDiceView> dice, float force, float horizontal)
    : dice(std::move(dice)),
      bounces(bounces),
      result(result),
      bounce(bounce),
      bounceForce(force),
      horizontalMove(horizontal) {
    Plan();
}

Bounce::Bounce(int result, int bounce, plat::Ref<IDiceView> dice, float horizontal)
    : dice(std::move(dice)), result(result), bounce(bounce), horizontalMove(horizontal) {
    // The parameter of the same name has been moved from by now, so the member must be read.
    Motion motion = MotionOf(this->dice);
    bounces = motion.bounces.RandomIntValue();
    bounceForce = motion.bounceForce.RandomValue();
    Plan();
}

// The unnamed int only sets this constructor apart from the copy constructor, which would repeat
// the same hop with the same number. With a bounciness of 0.5 the force runs 1, 0.5, 0.25 along
// the chain.
Bounce::Bounce(const Bounce& previous, int)
    : dice(previous.dice),
      bounces(previous.bounces),
      result(previous.result),
      bounce(previous.bounce + 1),
      bounceForce(previous.bounceForce * MotionOf(previous.dice).bounciness),
      horizontalMove(previous.horizontalMove) {
    Plan();
}

void Bounce::Plan() {
    float time = MotionOf(dice).bounceTime;
    // Later hops are shorter through their force, though their number lengthens them a little:
    // with a time of 0.3, force 1 at hop 1 gives 0.39, and force 0.5 at hop 2 gives 0.24.
    bounceDuration = time * bounceForce * (time * static_cast<float>(bounce) + 1.0f);
    glm::vec3 r = InsideUnitSphere();
    // Half the drift goes to the peak and the whole to the landing, so a hop lands at most
    // horizontalMove / bounce from home: a drift of 1 allows 0.5 on hop 2. The division needs a
    // bounce number of at least 1.
    float share = horizontalMove / static_cast<float>(bounce) * 0.5f;
    float dx = r.x * share;
    float dz = r.z * share;
    glm::vec3 home = dice ? dice->OriginalPosition() : glm::vec3(0.0f);
    float height = dice ? dice->GameObject().Transform().LocalScale().y : 1.0f;
    // A die hops up from its own place and lands back on it: the tray holds two rows, so the floor under a die is
    // the height of its place, not the tray's middle.
    moveUp = {home.x + dx, home.y + bounceForce * height, home.z + dz};
    // Measured from the die's home and not from the previous landing, so the drifts of a chain
    // don't add up.
    moveDown = {home.x + 2.0f * dx, home.y, home.z + 2.0f * dz};
}

namespace {

// The turn that lays face direction `d` (of unit length, in the die's space) up: the face towards the player, its
// picture upright on the screen, as the body draws it.
glm::quat FaceUpTurn(glm::vec3 d) {
    // The face direction may be slightly off the body's axis, so the picture's up is taken from
    // the nearest axis and then made perpendicular to d. If nothing is left of it, the shortest
    // turn brings the face up without fixing how its picture stands.
    glm::vec3 up = DicePictureUp(NearestDiceAxis(d));
    up -= glm::dot(up, d) * d;
    if (glm::length(up) <= 0.00001f) return glm::rotation(d, kDiceTop);
    up = glm::normalize(up);
    // Both matrices hold right-handed, perpendicular unit axes built the same way, so the
    // transpose of `own` is its inverse. The product takes d to kDiceTop and up to kDiceScreenUp.
    glm::mat3 own(glm::cross(up, d), up, d);
    glm::mat3 seen(glm::cross(kDiceScreenUp, kDiceTop), kDiceScreenUp, kDiceTop);
    return glm::normalize(glm::quat_cast(seen * glm::transpose(own)));
}

}  // namespace

glm::vec3 Bounce::RotationOf(int face) const {
    glm::vec3 d(0.0f);
    if (dice)
        if (plat::Ref<IFaceView> view = dice->Face(face)) d = view->GameObject().Transform().LocalPosition();
    float length = glm::length(d);
    // No die, no such face, or a face at the die's centre gives no direction; the answer is then
    // the zero rotation.
    if (length <= 0.00001f) return glm::vec3(0.0f);
    glm::vec3 euler = plat::QuatToEuler(FaceUpTurn(d / length));
    return {Wrap360(euler.x), Wrap360(euler.y), Wrap360(euler.z)};
}

// The die is passed on by copy because MotionOf() reads it in the same argument list, whose
// evaluation order is unspecified; moving it could empty it first.
SpinningBounce::SpinningBounce(int result, plat::Ref<IDiceView> dice)
    : Bounce(result, 1, dice, kestrel::util::GlobalRandom().Range(0.0f, MotionOf(dice).moveRadius)) {
    rotateForce = MotionOf(this->dice).rotateSpeed.RandomValue();
    rotateAxis = InsideUnitSphere();
}

void SpinningBounce::Rotate(float deltaTime, plat::Transform& transform) {
    // The axis is a random point in the sphere, of any length up to 1. One too near the centre
    // can't be normalized, and the die then doesn't spin.
    if (glm::length(rotateAxis) <= 0.00001f) return;
    transform.Rotate(glm::normalize(rotateAxis), rotateForce * deltaTime, true);
}

std::shared_ptr<Bounce> FirstBounce::ReBounce() {
    if (bounces == 2) return std::make_shared<LastBounce>(*this);
    return std::make_shared<MidBounce>(*this);
}

// The start is the die's rotation at this moment, so build the hop once the previous one has
// stopped turning the die.
MidBounce::MidBounce(const Bounce& previous) : Bounce(previous, 0) {
    glm::quat rest = plat::EulerToQuat(RotationOf(result));
    Motion motion = MotionOf(dice);
    if (dice) startAngle = dice->GameObject().Transform().Rotation();
    // The settling turn spins the die about the axis it is seen along, so it never tips the result away; the tilt
    // of a die still in the air leans it about the two axes across the screen.
    float spin = motion.rotateAngle.RandomValue();
    float tiltAcross = motion.landingAngle.RandomValue();
    float tiltUp = motion.landingAngle.RandomValue();
    // Multiplying from the left turns the die about the fixed screen axes after it has been laid
    // face up.
    restingAngle = glm::angleAxis(glm::radians(spin), kDiceTop) * rest;
    glm::vec3 across = glm::cross(kDiceScreenUp, kDiceTop);
    targetAngle = glm::angleAxis(glm::radians(tiltAcross), across) *
                  glm::angleAxis(glm::radians(tiltUp), kDiceScreenUp) * restingAngle;
}

// Draws no new spin or tilt, so the die settles into the pose the previous hop had already chosen.
MidBounce::MidBounce(const Bounce& previous, glm::quat target) : Bounce(previous, 0) {
    if (dice) startAngle = dice->GameObject().Transform().Rotation();
    targetAngle = target;
    restingAngle = target;
}

std::shared_ptr<Bounce> MidBounce::ReBounce() {
    if (bounce >= bounces) return nullptr;
    // With three hops planned, the middle one is number 2, and 2 + 1 == 3 makes the next one the
    // last.
    if (bounce + 1 == bounces) return std::make_shared<LastBounce>(*this);
    // The next hop, not a copy of this one.
    return std::make_shared<MidBounce>(static_cast<const Bounce&>(*this));
}

void MidBounce::Rotate(float deltaTime, plat::Transform& transform) {
    time += deltaTime;
    // Clamped, so a late update stops on the target; a hop without duration goes there at once.
    float t = bounceDuration > 0.0f ? std::min(1.0f, time / bounceDuration) : 1.0f;
    transform.SetRotation(glm::slerp(startAngle, targetAngle, t));
}

LastBounce::LastBounce(const MidBounce& previous) : MidBounce(previous, previous.RestingAngle()) {}

LastBounce::LastBounce(const FirstBounce& previous) : MidBounce(previous) {}

// ---- Arrow

void DiceArrow::Initialize(plat::LineRenderer& line, glm::vec3 start) {
    // The points all start in one place, so the line has no length until SetPoints() spreads them.
    line.SetPositionCount(arrowSmoothness);
    line.SetWidth(arrowStartWidth, arrowEndWidth);
    for (int i = 0; i < arrowSmoothness; ++i) line.SetPosition(i, start);
}

void DiceArrow::Begin(plat::LineRenderer& line) {
    if (plat::Ref<Effect> effect = StartEffect()) effect->Play(plat::Ref<plat::GameObject>(&line.GameObject()));
}

void DiceArrow::SetPoints(plat::LineRenderer& line, glm::vec3 from, glm::vec3 to) {
    if (arrowSmoothness < 1) return;
    float c = std::clamp(arrowCurvature, 0.0f, 1.0f);
    // The control point of a quadratic curve. Its height is arrowSteepness itself, not an offset
    // from the ends; with both ends at 0 and a steepness of 1 the curve peaks at 0.5.
    glm::vec3 control{from.x + (to.x - from.x) * c, arrowSteepness, from.z + (to.z - from.z) * c};
    line.SetPositionCount(arrowSmoothness);
    for (int i = 0; i < arrowSmoothness; ++i) {
        // Starts one step along the curve, not on `from`, and ends exactly on `to`: 12 points give
        // 1/12 up to 1, and a single point lies on `to`.
        float t = std::clamp(static_cast<float>(i + 1) / static_cast<float>(arrowSmoothness), 0.0f, 1.0f);
        glm::vec3 a = glm::mix(from, control, t);
        glm::vec3 b = glm::mix(control, to, t);
        line.SetPosition(i, glm::mix(a, b, t));
    }
}

void DiceArrow::LoadResources(kestrel::io::IResourceManager&) {
    // The start effect is an effect asset, loaded by its handle on first use; touching it keeps the first aim smooth.
    startEffect.Get();
}

}  // namespace Harrowdel
