// Holding a die examines it: after a short hold it rises and spins above a dim with its skill's targets; a charged
// skill follows the finger with its arrow and fires when the finger lets go. Auto play fires skills through it too.
#pragma once

#include "framework/engine/target_framerate.h"
#include "framework/engine/toucher.h"
#include "game/dice/dice_info_dialog.h"
#include "game/dice/dice_view.h"
#include "game/highlight/highlighter.h"
#include "game/level/core/dice_builder.h"
#include "game/level/core/dice_container.h"
#include "game/level/core/dice_examiner.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/phase.h"
#include "game/level/core/player_skill.h"
#include "game/level/core/targeting.h"
#include "platform/inject/inject.h"
#include "platform/inject/view.h"

namespace Harrowdel {

class DiceExaminer : public plat::Object, public IDiceExaminer {
  public:
    plat::Inject<ITargeting> targeting;
    plat::Inject<IDiceTargeter> diceTargeter;
    plat::Inject<kestrel::touch::IToucher> toucher;
    plat::Inject<kestrel::engine::ITime> time;
    plat::Inject<IHighlighter> highlighter;
    plat::Inject<IGameRecorder> gameRecorder;
    plat::Inject<SkillExecutedSignal> skillExecuted;
    plat::InjectOptional<IDiceContainer> dices;
    plat::Inject<PlayerSkillExecutorProvider> skillExecutorProvider;
    plat::InjectOptional<kestrel::performance::ITargetFramerate> TargetFramerate;
    plat::InjectOptional<IDiceInfoDialog> DiceInfo;
    plat::Listen<PhaseLifecycleSignal> lifecycle{this, &DiceExaminer::OnPhase};

    void PostConstruct();

    void Update(float deltaTime) override;
    bool Blocked() const override { return blocked_; }
    void SetBlocked(bool blocked) override { blocked_ = blocked; }
    plat::Ref<plat::Promise<>> Examine(plat::Ref<IDiceView> die) override;
    plat::Ref<plat::Promise<>> Release() override;
    plat::Ref<IPlayerSkillExecutor> SkillExecutor() const override { return skillExecutor_; }
    plat::Ref<plat::Promise<>> WaitUntilReleased() const override { return waitUntilReleased_; }
    bool Examining() const { return active_; }

    // The dice targeter's callbacks.
    void Press(plat::Ref<IDiceView> target) override;
    void Move(plat::Ref<IDiceView> target) override;
    void Hold(plat::Ref<IDiceView> target, float) override { HoldStep(); }
    void Release(plat::Ref<IDiceView>, float) override {}

    // The toucher's callbacks.
    void OnTouchBegin(kestrel::touch::TouchInput input) override { touchStart_ = input.position; }
    void OnTouchMove(kestrel::touch::TouchInput input) override;
    void OnTouchEnd(kestrel::touch::TouchInput input, float dragDistance) override;

    void OnPhase(plat::Ref<IPhase> phase, PhaseLifecycle step);

  private:
    void HoldStep();
    void OpenDiceInfo();
    bool WithinDragLimit(const IDiceProperties& properties) const;
    bool Still(const IDiceProperties& properties) const;
    bool Targeting(const IDiceView& die) const;
    void OnDieState(plat::Ref<IDiceView> die, DiceState from, DiceState to);
    // Drops the pressed die and what was measured of its press.
    void Forget();
    plat::Ref<plat::Promise<>> Unhighlight(const plat::Ref<IDiceView>& die, bool clearArrow, bool skip);
    plat::Ref<plat::Promise<>> EndExamination(const plat::Ref<IDiceView>& die);
    void ClearArrow(const plat::Ref<IDiceView>& die);

    plat::Ref<IPlayerSkillExecutor> skillExecutor_;
    DiceState originalState_ = DiceState::Resting;
    bool active_ = false;
    bool rotate_ = false;
    bool examineEnabled_ = false;
    float holdTime_ = 0.0f;
    float examineTime_ = 0.0f;
    float touchMovement_ = 0.0f;
    glm::vec2 touchStart_{0.0f};
    plat::Ref<IDiceView> targetDice_;
    bool recordPos_ = false;
    plat::Ref<plat::Promise<>> waitUntilReleased_;
    bool blocked_ = false;
    // The dice info dialog shows the held die; the examination ends when it closes.
    bool infoOpen_ = false;
};

}  // namespace Harrowdel
