// Locks and unlocks dice in the roll phase: a tap on a die toggles its lock, each lock costs one of the level's
// locks, an unlock gives it back, and the end of a roll unlocks every die without giving anything back.
#pragma once

#include <vector>

#include "framework/engine/audio_player.h"
#include "game/dice/dice_view.h"
#include "game/level/core/dice_lifter.h"
#include "game/level/core/dice_locker.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/hud_views.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/phase.h"
#include "game/level/core/touch_targeting.h"
#include "platform/inject/inject.h"
#include "platform/inject/view.h"
#include "platform/tween/tween_engine.h"

namespace Harrowdel {

class DiceLocker : public plat::Object,
                   public IDiceLocker,
                   public Harrowdel::IOnTouchBegin<IDiceView>,
                   public Harrowdel::IOnTouchMove<IDiceView>,
                   public Harrowdel::IOnTouchEnd<IDiceView> {
  public:
    plat::Inject<IGameRecorder> gameRecorder;
    plat::Inject<IDiceSwayer> diceSwayer;
    plat::Inject<IDiceTargeter> diceTargeter;
    plat::InjectOptional<ILocksView> locks;
    plat::InjectOptional<kestrel::audio::IAudioPlayer> audioPlayer;
    plat::Listen<PhaseLifecycleSignal> lifecycle{this, &DiceLocker::OnPhase};
    plat::Listen<RollEndSignal> rollEnd{this, &DiceLocker::OnRollEnd};

    bool Blocked() const override { return blocked_; }
    void SetBlocked(bool blocked) override { blocked_ = blocked; }
    void Lock(plat::Ref<IDiceView> die) override;
    void Unlock(plat::Ref<IDiceView> die) override;
    void ToggleLock(plat::Ref<IDiceView> die) override;

    void Press(plat::Ref<IDiceView> target) override;
    void Move(plat::Ref<IDiceView> target) override;
    void Release(plat::Ref<IDiceView> target, float distance) override;

    void OnPhase(plat::Ref<IPhase> phase, PhaseLifecycle step);
    void OnRollEnd(const std::vector<plat::Ref<IDiceView>>& dice);

  private:
    bool CanLock() const;
    void ChangeState(const plat::Ref<IDiceView>& die, DiceState unlockedState);
    void ShowRefusal(const plat::Ref<IDiceView>& die);
    // Fades and scales the die's lock view in (lock) or out; resolves with the die once done.
    plat::Ref<plat::Promise<>> LockTween(const plat::Ref<IDiceView>& die, bool lock, bool rotationFollows);
    void OnLockedDieState(plat::Ref<IDiceView> die, DiceState from, DiceState to);
    bool Animating(const plat::Ref<IDiceView>& die) const;
    void NotEnoughLocks();
    void Play(const std::shared_ptr<kestrel::audio::SoundClip>& sound);

    plat::Ref<IDiceView> locking_;
    std::vector<std::pair<plat::Ref<IDiceView>, plat::TweenId>> currentLockTweens_;
    bool blocked_ = false;
};

}  // namespace Harrowdel
