/*
 * Drives the height, tilt and sway of dice with tweens. The lifter listens to each registered die
 * and turns a new state into a vertical move; once a die has floated up, the swayer takes over and
 * chains sway after sway until it is stopped. Both keep their tween ids per die, since both move
 * the same transform: a vertical move cancels the old one and the sway before it starts. The end
 * of a move also resolves the die's pending state promise, so code waiting for the state change
 * can go on.
 */
#include "game/level/board/dice/dice_lifter.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "framework/util/random.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"

namespace Harrowdel {

// Draws points in the cube from -1 to 1 and keeps the first one within the sphere. The sphere
// fills about 52% of the cube, so about two draws do on average.
glm::vec3 RandomInsideUnitSphere() {
    auto& random = kestrel::util::GlobalRandom();
    while (true) {
        glm::vec3 point(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
        if (glm::dot(point, point) <= 1.0f) return point;
    }
}

// Adds an empty entry for a die seen for the first time. The reference points into a vector, so it
// holds only until an entry for another new die is added.
DiceSwayer::Entry& DiceSwayer::EntryOf(const plat::Ref<IDiceView>& die) {
    for (Entry& entry : swayTweens_)
        if (entry.die == die) return entry;
    return swayTweens_.emplace_back(Entry{die, {}});
}

bool DiceSwayer::Swaying(const plat::Ref<IDiceView>& die) const {
    for (const Entry& entry : swayTweens_)
        if (entry.die == die)
            return std::ranges::any_of(entry.tweens, [](plat::TweenId id) { return plat::Tweens().IsRunning(id); });
    return false;
}

// Also drops the listener that Sway adds, so Sway, which calls this first, stays subscribed once.
// A die that is no longer readable only has its tweens cancelled.
void DiceSwayer::Stop(plat::Ref<IDiceView> die) {
    Entry& entry = EntryOf(die);
    for (plat::TweenId id : entry.tweens) plat::Tweens().Cancel(id);
    entry.tweens.clear();
    if (die.IsReadable()) die->DiceStateChange().RemoveListener(this, &DiceSwayer::OnDiceState);
}

void DiceSwayer::OnDiceState(plat::Ref<IDiceView> die, DiceState, DiceState to) {
    if (to == DiceState::Rolling) Stop(die);
}

void DiceSwayer::Sway(plat::Ref<IDiceView> die, std::optional<float> previousAngle) {
    if (!die) return;
    Stop(die);
    die->DiceStateChange().AddListener(this, &DiceSwayer::OnDiceState);
    plat::Ref<IDiceProperties> properties = die->Properties();
    if (!properties) return;
    auto& random = kestrel::util::GlobalRandom();
    float a = properties->ReadySwayAngle().RandomValue();
    float b = properties->ReadySwayAxis().RandomValue();
    // Only the sign of s counts below, and the first sway draws it at random. With a = 10, u = 0.5
    // and a previous angle of 8 the new angle is -5, and the next one turns the positive way
    // again.
    float s = previousAngle ? *previousAngle : random.Range(-a, a);
    float u = random.Range(0.0f, 1.0f);
    float t = properties->ReadySwayDuration().RandomValue();
    glm::vec3 tilt(random.Range(-b, b), random.Range(-b, b), 0.0f);
    glm::vec3 axis = plat::EulerToQuat(tilt) * RandomInsideUnitSphere();
    // A point almost at the centre has no usable direction, and normalizing it would divide by
    // nearly zero, so the up axis stands in.
    if (glm::dot(axis, axis) < 1e-10f) axis = {0.0f, 1.0f, 0.0f};
    float f = properties->ReadyFloatHeight().RandomValue();

    plat::Transform& transform = die->GameObject().Transform();
    glm::vec3 position = transform.LocalPosition();
    glm::vec3 down(position.x, position.y - f * transform.LocalScale().y, position.z);
    plat::Tween dip = plat::tween::MoveLocal(plat::Tweens(), transform, down, t);
    dip.SetEase(properties->ReadyFloatEasing()).SetPingPong(1);

    // Successive sways turn the other way: this one's angle has the opposite sign of the one before.
    float angle = -(s >= 0.0f ? 1.0f : -1.0f) * a * u;
    plat::Tween tilted = plat::tween::RotateAround(plat::Tweens(), transform, glm::normalize(axis), angle, t);
    tilted.SetEase(plat::Ease::Linear).SetPingPong(1);
    tilted.OnComplete(this, [this, die, angle] { Sway(die, angle); });

    Entry& entry = EntryOf(die);
    entry.tweens.push_back(dip.Id());
    entry.tweens.push_back(tilted.Id());
}

DiceLifter::Entry& DiceLifter::EntryOf(const plat::Ref<IDiceView>& die) {
    for (Entry& entry : verticalTweens_)
        if (entry.die == die) return entry;
    return verticalTweens_.emplace_back(Entry{die, {}});
}

bool DiceLifter::VerticalMovement() const {
    return std::ranges::any_of(verticalTweens_, [](const Entry& entry) {
        return std::ranges::any_of(entry.tweens, [](plat::TweenId id) { return plat::Tweens().IsRunning(id); });
    });
}

// Unregistering first leaves one listener on a die that is registered twice.
void DiceLifter::Register(plat::Ref<IDiceView> die) {
    Unregister(die);
    die->DiceStateChange().AddListener(this, &DiceLifter::OnDiceState);
}

void DiceLifter::Unregister(plat::Ref<IDiceView> die) {
    die->DiceStateChange().RemoveListener(this, &DiceLifter::OnDiceState);
    diceSwayer->Stop(die);
}

// States without a case, such as Resting and Skilling, start and cancel no move.
void DiceLifter::OnDiceState(plat::Ref<IDiceView> die, DiceState from, DiceState to) {
    if (from == to) return;
    switch (to) {
        case DiceState::Locked:
        case DiceState::Cursed:
            SitDown(die, from);
            break;
        case DiceState::Ready:
            Float(die, from);
            break;
        case DiceState::Rolling:
            Cancel(die);
            break;
        case DiceState::Examined:
            Rise(die, from);
            break;
        default:
            break;
    }
}

namespace {

// A die without motion settings does not move; whoever waits for its state change goes on at once.
void SettleAtOnce(IDiceView& die) {
    if (plat::Ref<plat::Promise<>> state = die.StatePromise())
        if (state->IsPending()) state->Resolve();
}

}  // namespace

// The sway starts only after the move has ended, because both tween the local position and
// VerticalMove stops any sway begun earlier. A die back from an examination moves with the
// examination's easing and duration.
void DiceLifter::Float(const plat::Ref<IDiceView>& die, DiceState from) {
    plat::Ref<IDiceProperties> properties = die->Properties();
    if (!properties) return SettleAtOnce(*die);
    bool examined = from == DiceState::Examined;
    plat::Ease ease = examined ? properties->ExamineEasing() : properties->ReadyEasing();
    float duration = examined ? properties->ExamineDuration() : properties->ReadyDuration();
    glm::vec3 rotation = properties->RandomReadyAngle() ? RandomInsideUnitSphere() * 90.0f : properties->ReadyAngle();
    VerticalMove(die, properties->ReadyHeight().RandomValue(), rotation, ease, duration, true)->Then(this, [this, die] {
        diceSwayer->Sway(die);
    });
}

void DiceLifter::SitDown(const plat::Ref<IDiceView>& die, DiceState from) {
    plat::Ref<IDiceProperties> properties = die->Properties();
    if (!properties) return SettleAtOnce(*die);
    bool examined = from == DiceState::Examined;
    plat::Ease ease = examined ? properties->ExamineEasing() : properties->ReadyLockedEasing();
    float duration = examined ? properties->ExamineDuration() : properties->ReadyLockedDuration();
    VerticalMove(die, 0.0f, glm::vec3(0.0f), ease, duration, true);
}

// No turn is asked for: the rotation is zero and the resting angle is off, so the die keeps the
// tilt it had when the move stopped its sway.
void DiceLifter::Rise(const plat::Ref<IDiceView>& die, DiceState from) {
    plat::Ref<IDiceProperties> properties = die->Properties();
    if (!properties) return SettleAtOnce(*die);
    float height = properties->ExaminationHeight();
    if (from == DiceState::Locked) height += properties->ReadyHeight().RandomValue();
    VerticalMove(die, height, glm::vec3(0.0f), properties->ExamineEasing(), properties->ExamineDuration(), false);
}

void DiceLifter::Cancel(const plat::Ref<IDiceView>& die) {
    CancelVertical(die);
    diceSwayer->Stop(die);
}

void DiceLifter::CancelVertical(const plat::Ref<IDiceView>& die) {
    Entry& entry = EntryOf(die);
    for (plat::TweenId id : entry.tweens) plat::Tweens().Cancel(id);
    entry.tweens.clear();
}

plat::Ref<plat::Promise<>> DiceLifter::VerticalMove(const plat::Ref<IDiceView>& die, float height, glm::vec3 rotation,
                                                    plat::Ease ease, float duration, bool toRestingAngle) {
    auto promise = plat::MakePromise<>();
    CancelVertical(die);
    diceSwayer->Stop(die);
    plat::Transform& transform = die->GameObject().Transform();
    Entry& entry = EntryOf(die);
    if (toRestingAngle)
        entry.tweens.push_back(
            plat::tween::Rotate(plat::Tweens(), transform, die->RestingAngle(), duration).SetEase(ease).Id());
    // A zero rotation means no turn of its own, not a turn to the zero angle.
    if (glm::dot(rotation, rotation) >= 1e-10f)
        entry.tweens.push_back(plat::tween::Rotate(plat::Tweens(), transform, rotation, duration).SetEase(ease).Id());
    // Heights count from the die's own place: the tray has a back and a front row.
    glm::vec3 position = transform.LocalPosition();
    // With an original y of 1, a height of 2 and a scale of 0.5 the target is y = 2, wherever the
    // die is now, so moves cut short do not add up.
    glm::vec3 target(position.x, die->OriginalPosition().y + height * transform.LocalScale().y, position.z);
    plat::Tween move = plat::tween::MoveLocal(plat::Tweens(), transform, target, duration);
    // The state promise is fetched on arrival, not at the start, and only a pending one is
    // resolved.
    move.SetEase(ease).OnComplete(this, [this, die, promise] {
        CancelVertical(die);
        promise->Resolve();
        if (plat::Ref<plat::Promise<>> state = die->StatePromise())
            if (state->IsPending()) state->Resolve();
    });
    entry.tweens.push_back(move.Id());
    return promise;
}

}  // namespace Harrowdel
