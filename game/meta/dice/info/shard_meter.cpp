/*
 * Shows a die's shards against a target and animates new ones coming in. Collect runs the whole
 * sequence: it sets the count from before the gain, plays the show effect, lets Increase count up,
 * waits while interrupted, then hides the meter and resolves its promise. Increase reads its start
 * and target back from the amount text, so SetAmount must have written that text beforehand.
 * CurrentState supplies count and target from the player's record and the die's prototype.
 */
#include "game/meta/dice/info/shard_meter.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "framework/engine/audio_player.h"
#include "framework/engine/particle_helpers.h"
#include "game/data/available_dice.h"
#include "game/dice/dice_signals.h"
#include "game/dice/dice_view.h"
#include "game/effects/effect_component.h"
#include "game/effects/effector.h"
#include "game/localization/lang.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "platform/core/reflect.h"
#include "platform/particles/particle_system.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_ENUM(ShardMeterContext, Unknown, Gacha);
PLAT_REGISTER(ShardMeter, kestrel::engine::EngineComponent, context, fill, increaseTween, diceName, increaseAmount,
              amount, max, fullParticles, filledEffect, fillLoop, toggle);

namespace {

// A number read from the amount text, trimmed; the fallback when there is none.
int ReadNumber(std::string_view text, int fallback) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text has to be a number: "12" is read, while "12a", an empty text or a
    // value too large for an int gives the fallback.
    if (error != std::errc() || end != text.data() + text.size()) return fallback;
    return value;
}

}  // namespace

IShowHide* ShardMeter::Toggle() {
    return toggle ? static_cast<IShowHide*>(toggle.Get()) : nullptr;
}

void ShardMeter::OnEnable() {
    EngineComponent::OnEnable();
    kestrel::engine::SwitchParticles(fullParticles, false);
}

std::string ShardMeter::DiceName() const {
    return diceName ? diceName->Content() : std::string();
}

void ShardMeter::SetDiceName(const std::string& text) {
    if (diceName) diceName->SetText(text);
}

// Setting the flag only makes a later end of filling wait; clearing it releases a Collect that is
// already waiting before its hide.
void ShardMeter::SetInterrupt(bool interrupt) {
    interrupted = interrupt;
    if (interrupt || !untilHidden) return;
    auto waiting = untilHidden;
    // Cleared before resolving, so that a handler which starts another wait gets a new promise and
    // not the one being resolved.
    untilHidden = {};
    waiting->Resolve();
}

bool ShardMeter::SetAmount(int value, int shardsToMax) {
    // The tween calls this on every step, and steps that round to the same number stop here
    // without touching the widgets.
    if (appliedAmount && *appliedAmount == value && shardsToMax == maxShards) return value >= maxShards;
    appliedAmount = value;
    maxShards = shardsToMax;
    // A target below 1 means nothing is left to gather: it counts as full, which also avoids
    // dividing by zero.
    float ratio = shardsToMax < 1 ? 1.0f : std::min(1.0f, static_cast<float>(value) / static_cast<float>(shardsToMax));
    // Any positive share starts above 0.15 so that a small count is still visible: 5 of 10 gives
    // 0.5 * 0.85 + 0.15 = 0.575. Only zero or less leaves the bar empty.
    if (fill) fill->SetFillAmount(ratio > 0.0f ? ratio * 0.85f + 0.15f : 0.0f);
    if (amount) {
        // Increase parses this text, splitting it at the slash; changing the format means changing
        // the parsing too.
        amount->SetText(std::to_string(value) + " / " + std::to_string(shardsToMax));
        amount->GameObject().SetActive(shardsToMax > 0);
    }
    if (max) max->GameObject().SetActive(shardsToMax < 1);
    // Started only while inactive, so further steps beyond the target do not start the particles
    // again.
    if (fullParticles && value >= shardsToMax && !fullParticles->GameObject().ActiveInHierarchy())
        kestrel::engine::SwitchParticles(fullParticles, true);
    return ratio >= 1.0f;
}

// A die without a record counts as locked, with level, evolution and shards at 0. The target is
// the next evolution's cost, then the next level's if that is below 1, and finally the figure from
// AvailableDice if there is still none.
std::pair<int, int> ShardMeter::CurrentState(const std::string& name) const {
    // The type is qualified because the member named Dice hides it inside this class.
    std::shared_ptr<Harrowdel::Dice> record;
    if (Player && Player->Data()) record = Player->Data()->FindDice(name, false);
    const int evolution = record ? record->Evolution() : 0;
    const int level = record ? record->Level() : 0;
    const bool unlocked = record && record->Unlocked();
    int target = 0;
    const DiceHandle* handle = Dice ? Dice->Find(name) : nullptr;
    plat::Ref<IDiceView> prototype;
    if (handle)
        if (plat::Ref<plat::GameObject> object = const_cast<DiceHandle*>(handle)->PrototypeObject())
            prototype = object->GetComponent<IDiceView>();
    if (prototype) {
        target = prototype->GetShardCostToNextEvo(unlocked, evolution);
        if (target < 1) target = prototype->GetShardCostToNextLevel(level);
    }
    if (target < 1 && AvailableDice) target = AvailableDice->ShardsToMaxAll(name, level, evolution, 0);
    return {record ? record->Shards() : 0, target};
}

void ShardMeter::SetAmount(const std::string& name) {
    auto [current, target] = CurrentState(name);
    SetAmount(current, target);
}

plat::Ref<plat::Promise<>> ShardMeter::Increase(int n) {
    kestrel::audio::SoundHandle loop;
    if (AudioPlayer && fillLoop) loop = AudioPlayer->PlayOnLoop(fillLoop, "Sfx", 0.0f, increaseTween.Delay());
    std::string text = amount ? amount->Content() : std::string();
    std::size_t slash = text.find('/');
    int from = ReadNumber(std::string_view(text).substr(0, slash == std::string::npos ? text.size() : slash), INT_MIN);
    int target = slash == std::string::npos ? INT_MAX : ReadNumber(std::string_view(text).substr(slash + 1), INT_MAX);
    // True only if this gain crosses the target: 8 plus 3 against 10 does, while a start at 10
    // does not, so a full meter does not celebrate twice. The sum is taken in long long because
    // the fallback numbers sit at the limits of int. Step and completion share the flag, and
    // whichever plays the effect first uses it up.
    auto filled = std::make_shared<bool>(static_cast<long long>(from) + n >= target && from < target);
    auto done = plat::MakePromise<>();
    const float start = static_cast<float>(from);
    const float end = static_cast<float>(from) + static_cast<float>(n);
    auto step = [this, filled, target](float value) {
        // Halves go to the even neighbour, as the counters elsewhere round.
        int shown = static_cast<int>(std::nearbyint(value));
        SetAmount(shown, target);
        if (*filled && shown >= target && filledEffect) {
            *filled = false;
            (void)filledEffect->Play();
        }
    };
    plat::Tween tween = plat::tween::Value(plat::Tweens(), this, start, end, increaseTween.Duration(), step);
    // An easing with no engine counterpart leaves the tween's default in place.
    if (std::optional<plat::Ease> ease = kestrel::util::ToEngineEase(increaseTween.Easing())) tween.SetEase(*ease);
    tween.SetDelay(increaseTween.Delay()).OnComplete(this, [this, filled, done, loop]() mutable {
        if (loop.IsValid()) loop.Stop();
        // Reached with the flag still set only if no step played the effect. The promise then
        // waits for the effect to end; otherwise it resolves as soon as the count is done.
        if (*filled && filledEffect) {
            plat::Ref<IEffector> played = filledEffect->Play();
            if (played) {
                played->Promise()->Finally(this, [done] { done->Resolve(); });
                return;
            }
        }
        done->Resolve();
    });
    return done;
}

// The particles go off and the promise resolves after the effect, or at once when there is none.
// The object stays active; Collect switches it off itself.
plat::Ref<plat::Promise<>> ShardMeter::Hide(plat::Ref<IEffect> hideEffect) {
    auto done = plat::MakePromise<>();
    plat::Ref<IEffector> played = hideEffect ? hideEffect->Play(GameObjectRef(&GameObject())) : plat::Ref<IEffector>();
    auto finish = [this, done] {
        kestrel::engine::SwitchParticles(fullParticles, false);
        done->Resolve();
    };
    if (played)
        played->Promise()->Finally(this, finish);
    else
        finish();
    return done;
}

plat::Ref<plat::Promise<>> ShardMeter::Collect(const std::string& name, int increase, int pendingIncrease) {
    if (CollectSignal) CollectSignal->Dispatch(plat::Ref<ITutorialShardMeter>(this));
    GameObject().SetActive(true);
    auto [current, target] = CurrentState(name);
    // The record already holds the gain, so the start is counted back. With 12 in the record, an
    // increase of 3 and 4 pending, the meter starts at 5 and fills to 8, leaving the pending 4
    // unshown.
    SetAmount(current - pendingIncrease - increase, target);
    if (diceName && Lang) diceName->SetText(Lang->Get(name));
    if (increaseAmount && Lang) increaseAmount->SetText(Lang->ShardAmount(increase));
    auto done = plat::MakePromise<>();
    auto hide = [this, done] {
        plat::Ref<IEffect> effect = toggle ? toggle->Hide() : plat::Ref<IEffect>();
        Hide(effect)->Then(this, [this, done] {
            GameObject().SetActive(false);
            done->Resolve();
        });
        // Sent once the hide has been started, without waiting for its effect to finish.
        if (ShardsChanged) ShardsChanged->Dispatch();
    };
    // The flag is read when filling ends, so an interrupt set at any time during the show or the
    // count still holds the meter open.
    auto afterFill = [this, hide] {
        if (!interrupted) {
            hide();
            return;
        }
        if (!untilHidden) untilHidden = plat::MakePromise<>();
        untilHidden->Then(this, hide);
    };
    plat::Ref<IEffect> show = toggle ? toggle->Show() : plat::Ref<IEffect>();
    plat::Ref<IEffector> shown = show ? show->Play(GameObjectRef(&GameObject())) : plat::Ref<IEffector>();
    auto fillUp = [this, increase, afterFill] { Increase(increase)->Then(this, afterFill); };
    // Filling waits for the show effect to end; with no effect to play it begins immediately.
    if (shown)
        shown->Promise()->Finally(this, fillUp);
    else
        fillUp();
    return done;
}

// Takes over only the injected services. Widgets, tween settings and the count shown stay this
// meter's own.
ShardMeter& ShardMeter::Copy(const ShardMeter& other) {
    AudioPlayer.Set(other.AudioPlayer.Get());
    Lang.Set(other.Lang.Get());
    Dice.Set(other.Dice.Get());
    AvailableDice.Set(other.AvailableDice.Get());
    Player.Set(other.Player.Get());
    ShardsChanged.Set(other.ShardsChanged.Get());
    CollectSignal.Set(other.CollectSignal.Get());
    return *this;
}

}  // namespace Harrowdel
