/*
 * Turns taps on dice into lock changes and shows them by fading a lock over the die. Press, Move
 * and Release decide whether a touch is a tap on one die; ToggleLock checks whether the change is
 * allowed; ChangeState books the lock, starts the fade, sets the new state and plays the sound.
 * The end of a roll goes straight to ChangeState, past those checks. While a die has an entry in
 * currentLockTweens_, a tap on it is ignored.
 */
#include "game/level/board/dice/dice_locker.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "game/dice/dice_mesh.h"
#include "game/level/core/phase_kinds.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/world/renderer.h"

namespace Harrowdel {

namespace {

// The lock lies on the die's top, whichever face is up: in front of the die as the player sees it, upright, at the
// distance the die's template gives it.
void PlaceLock(plat::Transform& lock, const plat::Transform& die) {
    float lift = glm::length(lock.Position() - die.Position());
    lock.SetPosition(die.Position() + kDiceTop * lift);
    lock.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace

// Each event that passes the first check sets the registration anew: a start or resume of a roll
// phase adds the locker to the targeter, while another step, or a step of another phase, takes it
// off.
void DiceLocker::OnPhase(plat::Ref<IPhase> phase, PhaseLifecycle step) {
    plat::Ref<LevelMeta> level = gameRecorder->Level();
    if (level && level->DisableLocking()) return;
    bool enabled = plat::Cast<IRollPhase>(phase) && (step == PhaseLifecycle::Start || step == PhaseLifecycle::Resume);
    diceTargeter->Toggle(plat::Ref<ITouchCallback<IDiceView>>(this), enabled);
}

void DiceLocker::Press(plat::Ref<IDiceView> target) {
    if (target) locking_ = target;
}

// Leaving the pressed die drops it for good; coming back before the release does not make it a tap
// again.
void DiceLocker::Move(plat::Ref<IDiceView> target) {
    if (locking_ && !(target && target == locking_)) locking_ = {};
}

void DiceLocker::Release(plat::Ref<IDiceView> target, float) {
    if (target && locking_ && target == locking_ && !Animating(target)) ToggleLock(target);
}

bool DiceLocker::Animating(const plat::Ref<IDiceView>& die) const {
    return std::ranges::any_of(currentLockTweens_, [&](const auto& entry) { return entry.first == die; });
}

void DiceLocker::Lock(plat::Ref<IDiceView> die) {
    if (!die->Is(DiceState::Locked)) ToggleLock(die);
}

void DiceLocker::Unlock(plat::Ref<IDiceView> die) {
    if (die->Is(DiceState::Locked)) ToggleLock(die);
}

// Keeps one die free: of five dice, 3 < 4 allows a fourth lock and 4 < 4 refuses a fifth. The
// signed cast matters with no dice, where the limit is -1 instead of a huge unsigned number.
bool DiceLocker::CanLock() const {
    const auto& dice = gameRecorder->Dice();
    auto locked = std::ranges::count_if(dice, [](const auto& die) { return die->Is(DiceState::Locked); });
    return locked < static_cast<std::ptrdiff_t>(dice.size()) - 1;
}

void DiceLocker::NotEnoughLocks() {
    if (locks) locks->NotEnoughLocks();
}

void DiceLocker::Play(const std::shared_ptr<kestrel::audio::SoundClip>& sound) {
    if (sound && audioPlayer) audioPlayer->Play(sound->Clip(), "Sfx", 0.0f);
}

// Lock and Unlock come through here as well, so the block, the curse and the blank face stop them
// too.
void DiceLocker::ToggleLock(plat::Ref<IDiceView> die) {
    if (!die || blocked_ || die->Is(DiceState::Cursed)) return;
    if (die->Is(std::vector<FaceType>{FaceType::Empty})) {
        if (gameRecorder->Locks() != 0)
            ShowRefusal(die);
        else
            NotEnoughLocks();
        return;
    }
    // A locked die always unlocks; a free one locks while a lock is left and another die stays free.
    const bool locked = die->Is(DiceState::Locked);
    if (!locked && gameRecorder->Locks() == 0)
        NotEnoughLocks();
    else if (locked || (gameRecorder->Locks() >= 1 && CanLock()))
        ChangeState(die, DiceState::Ready);
    // Otherwise every other die but one is locked: the last one stays free, without a word.
}

// A die showing the blank face flashes its lock in and out: it cannot be locked, and nothing is spent.
void DiceLocker::ShowRefusal(const plat::Ref<IDiceView>& die) {
    diceSwayer->Stop(die);
    plat::Ref<IDiceProperties> properties = die->Properties();
    if (!properties) return;
    plat::tween::Rotate(plat::Tweens(), die->GameObject().Transform(), die->RestingAngle(), properties->LockDuration())
        .SetEase(properties->LockEasing());
    LockTween(die, true, true)->Then(this, [this, die] {
        LockTween(die, false, true)->Then(this, [this, die] {
            // The sway resumes only after both fades, and only if the die is still Ready, as its
            // state may have changed meanwhile.
            if (die->Is(DiceState::Ready)) diceSwayer->Sway(die);
        });
    });
}

// unlockedState counts only for a die that is locked. A player's unlock passes Ready and gives the
// lock back; the roll's end passes Resting, which skips UseLocks, so two locked dice leave two
// locks spent.
void DiceLocker::ChangeState(const plat::Ref<IDiceView>& die, DiceState unlockedState) {
    DiceState before = die->State();
    bool wasLocked = before == DiceState::Locked;
    DiceState next = wasLocked ? unlockedState : DiceState::Locked;
    locking_ = {};
    if (next != DiceState::Resting) gameRecorder->UseLocks(before == DiceState::Ready ? 1 : -1, false, true);
    (void)LockTween(die, next == DiceState::Locked, true);
    die->SetState(next);
    plat::Ref<IDiceProperties> properties = die->Properties();
    if (next == DiceState::Locked) {
        die->DiceStateChange().AddListener(this, &DiceLocker::OnLockedDieState);
        if (properties) Play(properties->LockDice());
    } else if (wasLocked) {
        die->DiceStateChange().RemoveListener(this, &DiceLocker::OnLockedDieState);
        if (properties) Play(properties->UnlockDice());
    }
}

// Locking fades from 0 to LockAlpha and scales to 1; unlocking fades back to 0 and scales to
// LockStartDistance. A die without properties or a lock view gets a promise already resolved, so
// callers can chain on it either way.
plat::Ref<plat::Promise<>> DiceLocker::LockTween(const plat::Ref<IDiceView>& die, bool lock, bool rotationFollows) {
    auto promise = plat::MakePromise<>();
    plat::Ref<IDiceProperties> properties = die->Properties();
    plat::Ref<DiceLock> view = die->Lock();
    if (!properties || !view) {
        promise->Resolve();
        return promise;
    }
    float delay = lock ? properties->LockDelay() : properties->UnlockDelay();
    plat::Ease ease = lock ? properties->LockEasing() : properties->UnlockEasing();
    glm::vec3 scale = lock ? glm::vec3(1.0f) : glm::vec3(properties->LockStartDistance());
    float from = lock ? 0.0f : properties->LockAlpha();
    float to = lock ? properties->LockAlpha() : 0.0f;

    plat::Transform& lockTransform = view->GameObject().Transform();
    plat::Transform& dieTransform = die->GameObject().Transform();
    PlaceLock(lockTransform, dieTransform);
    plat::tween::Scale(plat::Tweens(), lockTransform, scale, properties->LockDuration()).SetDelay(delay).SetEase(ease);

    plat::Ref<DiceLock> lockView = view;
    plat::Tween fade = plat::tween::Value<float>(
        plat::Tweens(), this, from, to, properties->LockDuration(), [die, lockView, rotationFollows](float alpha) {
            if (!die.IsReadable() || !lockView.IsReadable()) return;
            // With rotationFollows the lock is placed again at each step and stays on a moving
            // die; without it the lock fades where it was.
            if (rotationFollows) PlaceLock(lockView->GameObject().Transform(), die->GameObject().Transform());
            for (const auto& renderer : lockView->GameObject().GetComponentsInChildren<plat::Renderer>(true))
                if (const auto& material = renderer->Material())
                    material->SetColor("_Color", plat::render::Color(1.0f, 1.0f, 1.0f, alpha));
        });
    fade.SetDelay(delay);
    if (lock)
        fade.OnStart(this, [lockView] {
            if (lockView.IsReadable()) lockView->GameObject().SetActive(true);
        });
    fade.OnComplete(this, [this, die, lockView, lock, properties, promise] {
        if (!lock && lockView.IsReadable()) lockView->GameObject().SetActive(false);
        if (plat::Ref<Effect> effect = properties->LockingEffect())
            effect->Play(plat::Ref<plat::GameObject>(&die->GameObject()));
        // The entry goes before the promise resolves: ShowRefusal starts its second fade from that
        // promise, and erasing later could remove the entry of the new fade.
        std::erase_if(currentLockTweens_, [&](const auto& entry) { return entry.first == die; });
        promise->Resolve();
    });
    std::erase_if(currentLockTweens_, [&](const auto& entry) { return entry.first == die; });
    currentLockTweens_.emplace_back(die, fade.Id());
    return promise;
}

// A die that returns from Skilling to Examined is left alone, since its lock faded when the
// examination began.
void DiceLocker::OnLockedDieState(plat::Ref<IDiceView> die, DiceState from, DiceState to) {
    // The lock fades while the locked die is examined, and comes back when the examination returns it.
    if (to == DiceState::Examined && from != DiceState::Skilling)
        (void)LockTween(die, false, false);
    else if (from == DiceState::Examined && to == DiceState::Locked)
        (void)LockTween(die, true, true);
}

// The locked dice are copied first, so state listeners run by ChangeState cannot disturb the walk
// over the recorder's list.
void DiceLocker::OnRollEnd(const std::vector<plat::Ref<IDiceView>>&) {
    std::vector<plat::Ref<IDiceView>> locked;
    for (const auto& die : gameRecorder->Dice())
        if (die->Is(DiceState::Locked)) locked.push_back(die);
    for (const auto& die : locked) {
        currentLockTweens_.clear();
        ChangeState(die, DiceState::Resting);
    }
}

}  // namespace Harrowdel
