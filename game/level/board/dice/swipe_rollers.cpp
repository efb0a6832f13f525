/*
 * Turns a swipe, a released space bar or a direct call into a roll and follows it until the dice
 * have landed. Move decides whether the finger left its die soon enough, and Release starts Roll
 * when the distance suffices and nothing blocks it. Roll draws the faces first, then sends each
 * die through its own chain of bounce tweens, and OnRollComplete settles the dice once the chains
 * have resolved. The flags rolling_, ignoreNextRoll_ and tempBlock_ concern one touch and are
 * cleared on release, while rollBlocked_ and enabled_ hold until they are set again.
 */
#include "game/level/board/dice/swipe_rollers.h"

#include <algorithm>

#include "framework/core/promise_all.h"
#include "game/level/board/dice/dice_roll_settings.h"
#include "game/level/core/phase_kinds.h"
#include "platform/core/reflect.h"
#include "platform/host/host.h"
#include "platform/input/input.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"

namespace Harrowdel {

PLAT_REGISTER(KeyRoller, kestrel::engine::EngineComponent);

namespace {

// Locked is left out, which is how a locked die keeps its face through a roll.
const std::vector<DiceState> kRollable{DiceState::Ready, DiceState::Resting, DiceState::Cursed};

bool IsRollPhase(const plat::Ref<IPhase>& phase) {
    return static_cast<bool>(plat::Cast<IRollPhase>(phase));
}

}  // namespace

float AbstractSwipeRoller::SwipeThreshold() const {
    return settings ? settings->swipeThreshold : kSwipeThreshold;
}

float AbstractSwipeRoller::PressTimeThreshold() const {
    return settings ? settings->pressTimeThreshold : kPressTimeThreshold;
}

// Gives true for any states when the roller has no level dice, and also for an empty list.
bool AbstractSwipeRoller::Is(const std::vector<DiceState>& states) const {
    const DiceViews* dice = LevelDice();
    if (!dice) return true;
    return std::ranges::all_of(*dice, [&](const auto& die) { return die->Is(states); });
}

DiceViews AbstractSwipeRoller::Rollables() const {
    DiceViews result;
    if (const DiceViews* dice = LevelDice())
        for (const auto& die : *dice)
            if (die && die->Is(kRollable)) result.push_back(die);
    return result;
}

void AbstractSwipeRoller::Press(plat::Ref<IDiceView> target) {
    interactionBeganDice_ = target;
    // Every touch starts its own press clock: one that sets out beside the dice (on the tray's frame) would
    // otherwise go on with the time of earlier touches that rolled nothing, and never roll once that passed the
    // threshold.
    pressTime_ = 0.0f;
    if (target) DoTouchBegin(target);
}

void AbstractSwipeRoller::DoTouchBegin(plat::Ref<IDiceView>) {
    pressTime_ = 0.0f;
    if (!ignoreNextRoll_) return;
    // A touch marked to be ignored is forgiven once the dice are idle again.
    if (const DiceViews* dice = LevelDice())
        for (auto it = dice->rbegin(); it != dice->rend(); ++it)
            if ((*it)->Is(DiceState::Locked) || (*it)->Is(DiceState::Ready)) {
                ignoreNextRoll_ = false;
                break;
            }
}

void AbstractSwipeRoller::DoTouchMove(plat::Ref<IDiceView> target) {
    pressTime_ += time->DeltaTime();
    if (!rolling_) {
        // While the finger is still on the pressed die nothing is decided, but the clock above
        // keeps running.
        if (target && interactionBeganDice_ && target == interactionBeganDice_) {
            rolling_ = false;
            return;
        }
        // With a threshold of 0.2 and reports 0.05 s apart, leaving the die on the third report
        // (0.15) makes a roll and on the fifth (0.25) does not. A threshold of 0 or less accepts
        // any time, which MetaDiceRoller relies on. Once rolling_ is set, later moves no longer
        // test the clock.
        float threshold = PressTimeThreshold();
        rolling_ = threshold <= 0.0f || pressTime_ < threshold;
        if (!rolling_) return;
    }
    if (ignoreNextRoll_) return;
    // A die that is busy (in the air, examined, attacking) makes this touch no roll.
    if (const DiceViews* dice = LevelDice())
        for (auto it = dice->rbegin(); it != dice->rend(); ++it)
            if (!(*it)->Is(std::vector<DiceState>{DiceState::Ready, DiceState::Locked, DiceState::Cursed})) {
                ignoreNextRoll_ = true;
                break;
            }
}

void AbstractSwipeRoller::Release(plat::Ref<IDiceView> target, float distance) {
    // The distance must exceed the threshold; one exactly equal to it does not roll. DoTouchEnd
    // has to run before the resets below because it reads rolling_.
    if (!ignoreNextRoll_ && !rollBlocked_ && !tempBlock_ && enabled_ && CanRoll() && distance > SwipeThreshold())
        DoTouchEnd(target);
    ignoreNextRoll_ = false;
    tempBlock_ = false;
    rolling_ = false;
    interactionBeganDice_ = {};
}

void AbstractSwipeRoller::DoTouchEnd(plat::Ref<IDiceView>) {
    pressTime_ = 0.0f;
    if (rolling_) (void)Roll(true);
    rolling_ = false;
}

// Returns a promise for the landing of all rolled dice. `real` decides whether the level's start
// and end signals go out; OnRoll listeners are told either way. The blocks and the enabled flag
// are not checked here, so a direct caller must do that.
plat::Ref<plat::Promise<>> AbstractSwipeRoller::Roll(bool real) {
    plat::Ref<plat::Object> self(this);
    if (TargetFramerate) TargetFramerate->RequestHighLimit(self, true);
    std::vector<plat::Ref<plat::Promise<>>> landed;
    // Holds off touches on the dice until OnRollComplete lifts the block.
    diceTargeter->SetBlocked(true);
    real_ = real;
    // Must come before the draw below, since the forcer works by replacing the results that are
    // about to be rolled. A roller without a forcer drops the script, which is cleared further
    // down and so lasts for one roll.
    if (forceRoll_)
        if (IResultForcer* forcer = Forcer()) (void)forcer->Force(*forceRoll_);

    // Taken once and kept for the landing: as soon as a die is Rolling, Rollables would no longer
    // return it.
    DiceViews rolled = Rollables();
    for (const auto& die : rolled) {
        // A tween still moving the die would compete with its bounce.
        plat::Tweens().Cancel(&die->GameObject());
        die->Result()->Roll();
    }
    // Sent after the draw but before any state changes, so listeners can already read the new
    // faces.
    if (real_)
        if (RollStartSignal* start = StartSignal()) start->Dispatch();

    std::vector<std::shared_ptr<kestrel::audio::SoundClip>> sounds;
    for (const auto& die : rolled) {
        die->SetState(DiceState::Rolling);
        std::shared_ptr<Bounce> bounce =
            firstBounce_ ? firstBounce_ : std::make_shared<FirstBounce>(die->Result()->Result(), die);
        // Entered before the tweens start, because Rolling() is true exactly while this list has
        // entries.
        bounces_.emplace_back(die, bounce);
        landed.push_back(BounceTweens(die, bounce));
        if (plat::Ref<IDiceProperties> properties = die->Properties())
            if (std::shared_ptr<kestrel::audio::SoundClip> sound = properties->RollDice())
                if (std::ranges::find(sounds, sound) == sounds.end()) sounds.push_back(sound);
    }
    // Dice that share a roll sound play it once.
    if (audioPlayer)
        for (const auto& sound : sounds) audioPlayer->Play(sound->Clip(), "Sfx", 0.0f);
    forceRoll_.reset();

    plat::Ref<kestrel::promise::All<>> all = kestrel::promise::All<>::Of(landed);
    all->Then(this, [this, rolled] { OnRollComplete(rolled); });
    return all;
}

// Plays one bounce as two moves of half its duration each: 0.6 s gives 0.3 up and 0.3 down. A
// bounce without a return trip ends after the first move. The returned promise covers this bounce
// and those that follow it.
plat::Ref<plat::Promise<>> AbstractSwipeRoller::BounceTweens(plat::Ref<IDiceView> die, std::shared_ptr<Bounce> bounce) {
    auto promise = plat::MakePromise<>();
    plat::Transform& transform = die->GameObject().Transform();
    plat::Ref<IDiceProperties> properties = die->Properties();
    float half = bounce->BounceDuration() * 0.5f;
    auto rotate = [this, bounce, die](float) {
        if (die.IsReadable()) bounce->Rotate(time->DeltaTime(), die->GameObject().Transform());
    };
    // A die destroyed in the air counts as landed, so that the roll still ends.
    auto lost = [this, die, promise] { Ready(die, promise); };

    plat::Tween up = plat::tween::MoveLocal(plat::Tweens(), transform, bounce->MoveUp(), half);
    if (properties) up.SetEase(properties->UpEasing());
    up.OnUpdate(this, rotate).OnOwnerDestroyed(this, lost);
    if (!bounce->ReturnTrip()) {
        up.OnComplete(this, [this, die, promise] { Ready(die, promise); });
        return promise;
    }
    plat::Tween down = plat::tween::MoveLocal(plat::Tweens(), transform, bounce->MoveDown(), half);
    if (properties) down.SetEase(properties->DownEasing());
    // Both moves are created together, so the delay keeps the second one waiting until the first
    // is through.
    down.SetDelay(half).OnUpdate(this, rotate).OnOwnerDestroyed(this, lost);
    down.OnComplete(this, [this, die, bounce, promise] {
        std::shared_ptr<Bounce> next = bounce->ReBounce();
        if (!next) {
            Ready(die, promise);
            return;
        }
        // The chain's last bounce calls Ready with its own promise; each earlier promise then
        // resolves in turn, back to the one Roll is waiting for.
        BounceTweens(die, next)->Then(this, [promise] { promise->Resolve(); });
    });
    return promise;
}

void AbstractSwipeRoller::Ready(const plat::Ref<IDiceView>& die, const plat::Ref<plat::Promise<>>& promise) {
    // A die lost in the air can report through both of its tweens; the first report counts and the
    // second stops here.
    if (!promise->IsPending()) return;
    // Done for a destroyed die too, or Rolling() would stay true.
    std::erase_if(bounces_, [&](const auto& entry) { return entry.first == die; });
    if (die.IsReadable()) die->SetState(DiceState::Rolled);
    promise->Resolve();
}

// Settles rotation and state before anything is dispatched, so listeners find the dice Resting or
// Cursed and no longer Rolled. The end signal carries all the level's dice, not just those that
// rolled, and OnRoll listeners get null from a roller without level dice.
void AbstractSwipeRoller::OnRollComplete(const DiceViews& rolled) {
    for (const auto& die : rolled) {
        if (!die.IsReadable()) continue;
        die->Result()->SetRotation(die->GameObject().Transform().LocalEulerAngles());
        die->SetState(die->Cursed() ? DiceState::Cursed : DiceState::Resting);
    }
    diceTargeter->SetBlocked(false);
    const DiceViews* dice = LevelDice();
    if (real_)
        if (RollEndSignal* end = EndSignal()) end->Dispatch(dice ? *dice : DiceViews{});
    onRoll_.Dispatch(dice);
    if (TargetFramerate) TargetFramerate->RequestHighLimit(plat::Ref<plat::Object>(this), false);
}

void BatchSwipeRoller::PostConstruct() {
    dialogs->DialogsChange().AddListener(this, &BatchSwipeRoller::OnDialog);
}

// Closing the dialog does not lift the block, so a touch during which one opened and closed still
// cannot roll. The next release lifts it.
void BatchSwipeRoller::OnDialog() {
    if (dialogs->IsAnyDialogOpen()) dialogBlock_ = true;
}

// The grid and HUD targeters tell every press, also one that found nothing of theirs under the finger: only a
// press that lands on a tile or a HUD element keeps the touch from rolling.
void BatchSwipeRoller::Press(plat::Ref<ITileView> tile) {
    if (tile) tempBlock_ = true;
}

void BatchSwipeRoller::Press(plat::Ref<IHighlightable> element) {
    if (element) tempBlock_ = true;
}

void BatchSwipeRoller::Release(plat::Ref<IDiceView> target, float distance) {
    AbstractSwipeRoller::Release(target, distance);
    // Cleared after the base call, which reads it through CanRoll.
    dialogBlock_ = false;
}

void BatchSwipeRoller::DoTouchEnd(plat::Ref<IDiceView> target) {
    AbstractSwipeRoller::DoTouchEnd(target);
}

void BatchSwipeRoller::Listen(bool enabled) {
    diceTargeter->Toggle(plat::Ref<ITouchCallback<IDiceView>>(this), enabled);
    gridTargeter->Toggle(plat::Ref<ITouchCallback<ITileView>>(this), enabled);
    hudTargeter->Toggle(plat::Ref<ITouchCallback<IHighlightable>>(this), enabled);
}

// Any step other than Start or Resume, and any other phase, stops the listening. An inactive
// roller leaves everything as it was.
void BatchSwipeRoller::OnPhase(plat::Ref<IPhase> phase, PhaseLifecycle lifecycle) {
    if (!active_) return;
    bool enabled = IsRollPhase(phase) && (lifecycle == PhaseLifecycle::Start || lifecycle == PhaseLifecycle::Resume);
    SetEnabled(enabled);
    Listen(enabled);
    ForgetPressedDie();
}

// Does the same as a starting roll phase, but without asking whether the roller is active.
void BatchSwipeRoller::AwaitRoll() {
    SetEnabled(true);
    Listen(true);
    ForgetPressedDie();
}

MetaDiceRoller::MetaDiceRoller(std::vector<plat::Ref<IDiceView>> dice, std::shared_ptr<Bounce> bounce)
    : AbstractSwipeRoller(std::move(bounce)), rollDice_(std::move(dice)) {}

// Needs diceTargeter, so call it after injection.
void MetaDiceRoller::Register() {
    diceTargeter->Add(plat::Ref<ITouchCallback<IDiceView>>(this), rollDice_);
}

void KeyRoller::OnPhase(plat::Ref<IPhase> phase, PhaseLifecycle step) {
    // The key rolls only while a roll phase waits for the player, as a swipe does.
    rollPhase_ = IsRollPhase(phase) && (step == PhaseLifecycle::Start || step == PhaseLifecycle::Resume);
}

// Rolls on the first update that finds the key up after it was held. A block or the end of the
// roll phase drops the press, but a key still held afterwards counts as pressed again. As Roll
// blocks the targeter, the key cannot start a second roll while dice are in the air.
void KeyRoller::Update() {
    plat::Input& keys = input ? *input : plat::Host::Current().Input();
    if (SwipeRoller->RollBlocked() || DiceTargeter->Blocked() || !rollPhase_) {
        pressed_ = false;
    } else if (keys.KeyHeld(plat::Key::Space)) {
        pressed_ = true;
    } else if (pressed_) {
        pressed_ = false;
        (void)SwipeRoller->Roll(true);
    }
}

}  // namespace Harrowdel
