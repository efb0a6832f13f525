// Two services over all the level's dice: the highlighter lights the rolled faces one after another, and the
// interaction switch allows or blocks locking, rolling and examining, for all dice or only for some.
#pragma once

#include "framework/engine/audio_player.h"
#include "game/dice/dice_view.h"
#include "game/level/core/dice_examiner.h"
#include "game/level/core/dice_highlighter.h"
#include "game/level/core/dice_lifter.h"
#include "game/level/core/dice_locker.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/phase.h"
#include "game/level/core/swipe_roller.h"
#include "game/level/core/touch_targeting.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class DiceHighlighter : public plat::Object, public IDiceHighlighter {
  public:
    plat::Inject<IExecutionOrder> executionOrder;
    plat::Inject<LevelDiceViews> dice;
    plat::InjectOptional<kestrel::audio::IAudioPlayer> audioPlayer;

    plat::Routine Highlight() override;
    plat::Routine Highlight(float individualDelay, float delayAfter) override;
};

class DiceInteraction : public plat::Object, public IDiceInteraction {
  public:
    plat::Inject<IDiceLocker> locker;
    plat::Inject<ISwipeRoller> roller;
    plat::Inject<IDiceExaminer> examiner;
    plat::Inject<IDiceTargeter> diceTargeter;
    plat::Inject<IDiceLifter> diceLifter;

    void Locking(bool enabled, bool exclusive, const std::vector<plat::Ref<IDiceView>>& dice) override;
    void Rolling(bool enabled, bool exclusive, const std::vector<plat::Ref<IDiceView>>& dice) override;
    void Examining(bool enabled, bool exclusive, const std::vector<plat::Ref<IDiceView>>& dice) override;
    bool Blocked() const override { return diceTargeter->Blocked(); }
    void SetBlocked(bool blocked) override { diceTargeter->SetBlocked(blocked); }
    plat::Ref<IDiceLifter> DiceLifter() const override { return diceLifter.Get(); }

  private:
    // Only the given dice reach the receiver while exclusive; otherwise it gives up those dice.
    void Route(plat::Ref<ITouchCallback<IDiceView>> receiver, bool exclusive,
               const std::vector<plat::Ref<IDiceView>>& dice);
};

}  // namespace Harrowdel
