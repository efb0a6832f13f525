// How a die moves: the per-die motion settings (rolling, locking, examining, the ready pose, sounds and the curse
// effect), the planned bounces of a roll, and the curved aiming arrow drawn from a die.
#pragma once

#include <memory>
#include <optional>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "framework/core/range.h"
#include "framework/engine/sound_clip.h"
#include "framework/io/resource_handle.h"
#include "game/effects/effect.h"
#include "platform/core/color.h"
#include "platform/tween/ease.h"
#include "platform/world/line_renderer.h"

namespace Harrowdel {

class IDiceView;

using SoundClipHandle = kestrel::io::ResourceHandle<kestrel::audio::SoundClip>;

// The settings as the rest of the game reads them. The bounces use only the motion values among
// them, through MotionOf() in the .cpp, and leave the up and down easings to whoever plays the
// hop.
class IDiceProperties {
  public:
    virtual ~IDiceProperties() = default;
    // The ranges are returned by reference to the settings object and hold no drawn value; the
    // caller draws, so two reads may give two different numbers.
    virtual const kestrel::util::Range& BounceForce() const = 0;
    virtual plat::Ease UpEasing() const = 0;
    virtual plat::Ease DownEasing() const = 0;
    virtual float MoveRadius() const = 0;
    virtual const kestrel::util::Range& RotateAngle() const = 0;
    virtual const kestrel::util::Range& RotateSpeed() const = 0;
    virtual const kestrel::util::Range& LandingAngle() const = 0;
    virtual float Bounciness() const = 0;
    virtual float BounceTime() const = 0;
    virtual const kestrel::util::Range& Bounces() const = 0;
    virtual plat::Ref<Effect> LockingEffect() const = 0;
    virtual float LockDelay() const = 0;
    virtual float UnlockDelay() const = 0;
    virtual plat::Ease LockEasing() const = 0;
    virtual plat::Ease UnlockEasing() const = 0;
    virtual float LockDuration() const = 0;
    virtual float LockAlpha() const = 0;
    virtual float LockStartDistance() const = 0;
    virtual float ExamineThreshold() const = 0;
    virtual float DiceInfoThreshold() const = 0;
    virtual float DiceInfoDragThreshold() const = 0;
    virtual float ExamineRotateSpeed() const = 0;
    virtual plat::Ease ExamineEasing() const = 0;
    virtual plat::Color DimColor() const = 0;
    virtual float ExamineDuration() const = 0;
    virtual float ExaminationHeight() const = 0;
    virtual const kestrel::util::Range& ReadyHeight() const = 0;
    virtual float ReadyDuration() const = 0;
    virtual plat::Ease ReadyEasing() const = 0;
    virtual glm::vec3 ReadyAngle() const = 0;
    virtual bool RandomReadyAngle() const = 0;
    virtual const kestrel::util::Range& ReadyFloatHeight() const = 0;
    virtual const kestrel::util::Range& ReadyFloatDuration() const = 0;
    virtual plat::Ease ReadyFloatEasing() const = 0;
    virtual float ReadyLockedDuration() const = 0;
    virtual plat::Ease ReadyLockedEasing() const = 0;
    virtual const kestrel::util::Range& ReadySwayAngle() const = 0;
    virtual const kestrel::util::Range& ReadySwayAxis() const = 0;
    virtual const kestrel::util::Range& ReadySwayDuration() const = 0;
    virtual plat::Ease ReadySwayEasing() const = 0;
    // The loaded sounds, or none for an empty handle.
    virtual std::shared_ptr<kestrel::audio::SoundClip> RollDice() const = 0;
    virtual std::shared_ptr<kestrel::audio::SoundClip> LockDice() const = 0;
    virtual std::shared_ptr<kestrel::audio::SoundClip> UnlockDice() const = 0;
    // The template of the curse shown on a cursed die; empty for none.
    virtual kestrel::io::PrefabHandle<>* CurseEffect() = 0;
    // Fetches the sounds and the curse template that are named but not loaded yet.
    virtual void LoadResources(kestrel::io::IResourceManager& resources) = 0;
};

// The settings as plain public fields, all of them listed in the .cpp's PLAT_REGISTER. A new
// setting takes a field, a getter in the interface, its override here and an entry in that list.
class DiceProperties : public plat::Object, public IDiceProperties {
  public:
    const kestrel::util::Range& BounceForce() const override { return bounceForce; }
    plat::Ease UpEasing() const override { return upEasing; }
    plat::Ease DownEasing() const override { return downEasing; }
    float MoveRadius() const override { return moveRadius; }
    const kestrel::util::Range& RotateAngle() const override { return rotateAngle; }
    const kestrel::util::Range& RotateSpeed() const override { return rotateSpeed; }
    const kestrel::util::Range& LandingAngle() const override { return landingAngle; }
    float Bounciness() const override { return bounciness; }
    float BounceTime() const override { return bounceTime; }
    const kestrel::util::Range& Bounces() const override { return bounces; }
    // Resolved through the handle on each call, as LoadResources() doesn't cover this effect.
    plat::Ref<Effect> LockingEffect() const override { return plat::Ref<Effect>(lockingEffect.Get()); }
    float LockDelay() const override { return lockDelay; }
    float UnlockDelay() const override { return unlockDelay; }
    plat::Ease LockEasing() const override { return lockEasing; }
    plat::Ease UnlockEasing() const override { return unlockEasing; }
    float LockDuration() const override { return lockDuration; }
    float LockAlpha() const override { return lockAlpha; }
    float LockStartDistance() const override { return lockStartDistance; }
    float ExamineThreshold() const override { return examineThreshold; }
    float DiceInfoThreshold() const override { return diceInfoThreshold; }
    float DiceInfoDragThreshold() const override { return diceInfoDragThreshold; }
    float ExamineRotateSpeed() const override { return examineRotateSpeed; }
    plat::Ease ExamineEasing() const override { return examineEasing; }
    plat::Color DimColor() const override { return dimColor; }
    float ExamineDuration() const override { return examineDuration; }
    float ExaminationHeight() const override { return examinationHeight; }
    const kestrel::util::Range& ReadyHeight() const override { return readyHeight; }
    float ReadyDuration() const override { return readyDuration; }
    plat::Ease ReadyEasing() const override { return readyEasing; }
    glm::vec3 ReadyAngle() const override { return readyAngle; }
    bool RandomReadyAngle() const override { return randomReadyAngle; }
    const kestrel::util::Range& ReadyFloatHeight() const override { return readyFloatRange; }
    const kestrel::util::Range& ReadyFloatDuration() const override { return readyFloatDuration; }
    plat::Ease ReadyFloatEasing() const override { return readyFloatEasing; }
    float ReadyLockedDuration() const override { return readyLockedDuration; }
    plat::Ease ReadyLockedEasing() const override { return readyLockedEasing; }
    const kestrel::util::Range& ReadySwayAngle() const override { return readySwayAngle; }
    const kestrel::util::Range& ReadySwayAxis() const override { return readySwayAxis; }
    const kestrel::util::Range& ReadySwayDuration() const override { return readySwayDuration; }
    plat::Ease ReadySwayEasing() const override { return readySwayEasing; }
    std::shared_ptr<kestrel::audio::SoundClip> RollDice() const override { return rollDice.Resource(); }
    std::shared_ptr<kestrel::audio::SoundClip> LockDice() const override { return lockDice.Resource(); }
    std::shared_ptr<kestrel::audio::SoundClip> UnlockDice() const override { return unlockDice.Resource(); }
    // Points into this object, so it must not be deleted or kept beyond the settings' life. It
    // isn't const because the caller gets the handle itself and not a copy.
    kestrel::io::PrefabHandle<>* CurseEffect() override { return curseEffect.Empty() ? nullptr : &curseEffect; }
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    SoundClipHandle rollDice;
    SoundClipHandle lockDice;
    SoundClipHandle unlockDice;
    // Height of the first hop in units of the die's vertical scale: a force of 1 lifts a die of
    // scale 2 by 2. It also stretches the hop's duration.
    kestrel::util::Range bounceForce{1.0f, 1.0f, 2};
    plat::Ease upEasing = plat::Ease::OutQuad;
    plat::Ease downEasing = plat::Ease::InQuad;
    // Upper end of the sideways drift drawn once for a roll; 0 keeps the die hopping straight up
    // and down.
    float moveRadius = 0.0f;
    // Degrees of the settling spin about the line of sight, which changes how the picture stands
    // but not which face is up.
    kestrel::util::Range rotateAngle;
    // Speed of the free spin in the first hop, drawn once and multiplied by the frame's time.
    kestrel::util::Range rotateSpeed;
    // Degrees of lean on landing, drawn separately for each of the two screen axes.
    kestrel::util::Range landingAngle;
    // Factor on the force from one hop to the next; above 1 the hops would grow.
    float bounciness = 0.5f;
    // Counts twice in a hop's duration: as the base time, and as the growth per bounce number.
    float bounceTime = 0.3f;
    // Total hops of a roll, the first and the last included: 2 goes from the first straight to the
    // last, 3 puts one middle hop between them.
    kestrel::util::Range bounces{2.0f, 3.0f, 0};
    EffectHandle lockingEffect;
    float lockDelay = 0.0f;
    float unlockDelay = 0.0f;
    float lockDuration = 0.2f;
    plat::Ease lockEasing = plat::Ease::OutQuad;
    plat::Ease unlockEasing = plat::Ease::OutQuad;
    float lockAlpha = 1.0f;
    float lockStartDistance = 0.0f;
    float examineThreshold = 0.35f;
    float diceInfoThreshold = 1.0f;
    float diceInfoDragThreshold = 0.05f;
    float examineRotateSpeed = 90.0f;
    plat::Ease examineEasing = plat::Ease::OutQuad;
    float examineDuration = 0.25f;
    float examinationHeight = 1.0f;
    plat::Color dimColor{0.0f, 0.0f, 0.0f, 0.5f};
    kestrel::util::Range readyHeight;
    glm::vec3 readyAngle{0.0f};
    bool randomReadyAngle = false;
    float readyDuration = 0.3f;
    plat::Ease readyEasing = plat::Ease::OutQuad;
    // Read through ReadyFloatHeight(), the one getter whose name differs from its field.
    kestrel::util::Range readyFloatRange;
    kestrel::util::Range readyFloatDuration;
    plat::Ease readyFloatEasing = plat::Ease::InOutSine;
    float readyLockedDuration = 0.3f;
    plat::Ease readyLockedEasing = plat::Ease::OutQuad;
    kestrel::util::Range readySwayAngle;
    kestrel::util::Range readySwayAxis;
    kestrel::util::Range readySwayDuration;
    plat::Ease readySwayEasing = plat::Ease::InOutSine;
    kestrel::io::PrefabHandle<> curseEffect;
};

using DicePropertiesHandle = kestrel::io::ResourceHandle<DiceProperties>;

// One hop of a rolled die. A roll is a chain: a first bounce, middle bounces, and a last one landing face up.
class Bounce {
  public:
    virtual ~Bounce() = default;
    // Whether the hop comes down again. When false, MoveDown() holds no landing point and must not
    // be used as one.
    virtual bool ReturnTrip() const { return true; }
    // The next, smaller bounce, or none once the die has landed.
    virtual std::shared_ptr<Bounce> ReBounce() = 0;
    // Turns the die for one tween update.
    virtual void Rotate(float deltaTime, plat::Transform& transform) = 0;
    // The peak and the landing point, in the same space as the die's OriginalPosition().
    virtual glm::vec3 MoveUp() const { return moveUp; }
    virtual glm::vec3 MoveDown() const { return moveDown; }
    // The middle and last hops spread their turn over this same span.
    float BounceDuration() const { return bounceDuration; }
    // The Euler angles (degrees, each in 0 to 360) that lay the die's face `result` up: facing the player, its
    // picture upright.
    glm::vec3 RotationOf(int result) const;

    // May be empty; the hop is then planned around the origin with a scale of 1 and the default
    // motion.
    plat::Ref<IDiceView> Dice() const { return dice; }
    // Drawn or given when the chain starts and copied from hop to hop, so each hop can tell
    // whether it is the last.
    int PlannedBounces() const { return bounces; }
    int Result() const { return result; }
    int Number() const { return bounce; }
    float Force() const { return bounceForce; }
    // The drift as drawn for the whole roll. It isn't reduced along the chain; planning divides it
    // by the hop's number instead.
    float HorizontalMove() const { return horizontalMove; }

  protected:
    // A bounce of a die towards `result`: the planned count, this bounce's number from 1, its force and drift.
    Bounce(int result, int bounces, int bounce, plat::Ref<IDiceView> dice, float force, float horizontal);
    // Draws the planned count from Bounces and the force from BounceForce.
    Bounce(int result, int bounce, plat::Ref<IDiceView> dice, float horizontal);
    // The bounce after `previous`: one further, with the force times Bounciness.
    explicit Bounce(const Bounce& previous, int);

    plat::Ref<IDiceView> dice;
    int bounces = 0;
    int result = 0;
    // Never 0 in a chain: the first hop passes 1 and each successor adds one. Planning divides by
    // it.
    int bounce = 1;
    float bounceForce = 0.0f;
    float bounceDuration = 0.0f;
    glm::vec3 moveUp{0.0f};
    // Twice as far from home sideways as moveUp and in the same direction, so the peak lies
    // midway.
    glm::vec3 moveDown{0.0f};
    float horizontalMove = 0.0f;

  private:
    // Must run last in each constructor, since it reads the die, the bounce number, the force and
    // the drift. It also draws a new random direction, so running it again would move the landing
    // point.
    void Plan();
};

// A hop that spins the die freely about a random axis, at a speed drawn from its motion.
class SpinningBounce : public Bounce {
  public:
    void Rotate(float deltaTime, plat::Transform& transform) override;
    // As drawn, not of unit length; Rotate() normalizes it.
    glm::vec3 RotateAxis() const { return rotateAxis; }
    float RotateForce() const { return rotateForce; }

  protected:
    // Starts a chain at bounce 1, drawing the drift, the count, the force, the spin's speed and
    // its axis. It is protected, as only a derived hop says what comes next.
    SpinningBounce(int result, plat::Ref<IDiceView> dice);

  private:
    glm::vec3 rotateAxis{0.0f, 1.0f, 0.0f};
    float rotateForce = 0.0f;
};

// The first hop of a roll.
class FirstBounce : public SpinningBounce, public std::enable_shared_from_this<FirstBounce> {
  public:
    // Here `result` is only carried along: the first hop spins freely, and the turn towards the
    // face begins with the next one.
    FirstBounce(int result, plat::Ref<IDiceView> dice) : SpinningBounce(result, std::move(dice)) {}
    // Each call builds a new hop with fresh draws, so it belongs once at the end of this one.
    std::shared_ptr<Bounce> ReBounce() override;
};

// A later hop: turns the die towards its result, tilted while it still bounces.
class MidBounce : public Bounce {
  public:
    explicit MidBounce(const Bounce& previous);
    // For a pose that is already decided: target and resting angle are the same, with no tilt.
    MidBounce(const Bounce& previous, glm::quat target);
    std::shared_ptr<Bounce> ReBounce() override;
    void Rotate(float deltaTime, plat::Transform& transform) override;
    // Where this hop's turn ends, landing tilt included.
    glm::quat TargetAngle() const { return targetAngle; }
    // The same pose without the tilt: result up and settling spin applied. A following last hop
    // takes it as its target.
    glm::quat RestingAngle() const { return restingAngle; }

  protected:
    glm::quat targetAngle{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat restingAngle{1.0f, 0.0f, 0.0f, 0.0f};
    // The die's rotation when the hop was built. Turning blends from here and not from the current
    // rotation, so the frame rate doesn't change the path.
    glm::quat startAngle{1.0f, 0.0f, 0.0f, 0.0f};
    // Time turned so far. Nothing resets it, so a hop object serves for one hop only.
    float time = 0.0f;
};

// The landing hop: after a middle bounce it ends exactly face up.
class LastBounce : public MidBounce {
  public:
    // Takes over the middle hop's resting angle, which removes the tilt and keeps its spin.
    explicit LastBounce(const MidBounce& previous);
    // For a roll of two hops. There is no resting angle to take over, so spin and tilt are drawn
    // here and TargetAngle() includes the landing tilt.
    explicit LastBounce(const FirstBounce& previous);
    std::shared_ptr<Bounce> ReBounce() override { return nullptr; }
};

// Lifts a die and leaves it up there.
class HalfBounce : public SpinningBounce {
  public:
    // The 1 only fills the result: this hop spins freely and has no successor, so the die is never
    // turned to that face, though Result() still reports it.
    explicit HalfBounce(plat::Ref<IDiceView> dice) : SpinningBounce(1, std::move(dice)) {}
    bool ReturnTrip() const override { return false; }
    // Hides the planned landing point, which is computed for this hop as well.
    glm::vec3 MoveDown() const override { return glm::vec3(0.0f); }
    std::shared_ptr<Bounce> ReBounce() override { return nullptr; }
};

// The look of the aiming arrow and the drawing of it. The line belongs to the caller and is passed
// to each call that draws.
class IDiceArrow {
  public:
    virtual ~IDiceArrow() = default;
    virtual float ArrowCurvature() const = 0;
    virtual float ArrowSteepness() const = 0;
    virtual int ArrowSmoothness() const = 0;
    virtual float ArrowStartWidth() const = 0;
    virtual float ArrowEndWidth() const = 0;
    // A curve from `from` bending up to the steepness and ending at `to`; nothing below one point.
    virtual void SetPoints(plat::LineRenderer& line, glm::vec3 from, glm::vec3 to) = 0;
    // Gives the line its points and widths, every point at `start`.
    virtual void Initialize(plat::LineRenderer& line, glm::vec3 start) = 0;
    virtual void LoadResources(kestrel::io::IResourceManager& resources) = 0;
    // Plays the start effect on the line's game object, or does nothing if there is none.
    virtual void Begin(plat::LineRenderer& line) = 0;
    virtual plat::Ref<Effect> StartEffect() const = 0;
};

// Keeps no reference to a line, so one set of arrow settings can serve several lines.
class DiceArrow : public plat::Object, public IDiceArrow {
  public:
    float ArrowCurvature() const override { return arrowCurvature; }
    float ArrowSteepness() const override { return arrowSteepness; }
    int ArrowSmoothness() const override { return arrowSmoothness; }
    float ArrowStartWidth() const override { return arrowStartWidth; }
    float ArrowEndWidth() const override { return arrowEndWidth; }
    void SetPoints(plat::LineRenderer& line, glm::vec3 from, glm::vec3 to) override;
    void Initialize(plat::LineRenderer& line, glm::vec3 start) override;
    void LoadResources(kestrel::io::IResourceManager& resources) override;
    void Begin(plat::LineRenderer& line) override;
    plat::Ref<Effect> StartEffect() const override { return plat::Ref<Effect>(startEffect.Get()); }

    // Where the bend lies between start and end, seen from above: 0 over the start, 1 over the
    // end. SetPoints() clamps it, while the getter returns it as stored.
    float arrowCurvature = 0.5f;
    // Height of the curve's control point in the line's own coordinates. The curve is drawn
    // towards it but passes below it when both ends are lower.
    float arrowSteepness = 1.0f;
    // Number of points on the line. Below 1, SetPoints() returns without touching the line.
    int arrowSmoothness = 12;
    // The widths are handed over in Initialize() only; a later change shows once that runs again.
    float arrowStartWidth = 0.1f;
    float arrowEndWidth = 0.05f;
    EffectHandle startEffect;
};

using DiceArrowHandle = kestrel::io::ResourceHandle<DiceArrow>;

}  // namespace Harrowdel
