// The shard meter: the small bar that shows how many shards a die has towards its next step ("{0} / {1}"). On dice
// box items and in the dice info dialog it is only drawn; in reward screens it pops up with the die's name and the
// amount won, fills from the old to the new amount, celebrates a full bar and hides again. A tutorial can hold a
// collecting meter open until it is done.
#pragma once

#include <optional>
#include <string>

#include "framework/engine/audio_player.h"
#include "framework/engine/component.h"
#include "framework/util/tween_settings.h"
#include "game/data/available_dice.h"
#include "game/dice/dice_signals.h"
#include "game/localization/lang.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/callback.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"

namespace plat {
class Image;
class Text;
class ParticleSystem;
}  // namespace plat

namespace kestrel::audio {
class IAudioPlayer;
}

namespace kestrel::sync {
template <class T>
class ISyncable;
}

namespace Harrowdel {

class DiceShardsChangedSignal;
class EffectComponent;
class IAvailableDice;
class IEffect;
class ILang;
class IShowHide;
class Player;
class ShowHide;

// Which screen a meter belongs to; set in its template.
enum class ShardMeterContext {
    Unknown = 0,
    Gacha = 1,  // the meter of the gacha's results
};

class IShardMeter {
  public:
    virtual ~IShardMeter() = default;
    // The amount last drawn, 0 before the first drawing.
    virtual int Amount() const = 0;
    virtual IShowHide* Toggle() = 0;
    // Draws amount of shardsToMax; a target below 1 draws a full bar with the "max" label. Answers whether full.
    virtual bool SetAmount(int amount, int shardsToMax) = 0;
    // Fills the bar by n from the amount it shows; resolved when the fill (and a filled effect) has ended.
    virtual plat::Ref<plat::Promise<>> Increase(int increaseAmount) = 0;
    virtual plat::Ref<plat::Promise<>> Hide(plat::Ref<IEffect> hideEffect) = 0;
    // Shows the shards just added to the die's record: pops in, fills by increase, waits while interrupted, hides.
    // pendingIncrease counts shards of the record that a later collect will show.
    virtual plat::Ref<plat::Promise<>> Collect(const std::string& diceName, int increase, int pendingIncrease) = 0;
};

// What a tutorial sees of a collecting meter: where it is, and a hold that keeps it shown after filling.
class ITutorialShardMeter : public virtual IShardMeter {
  public:
    virtual ShardMeterContext Context() const = 0;
    virtual bool Interrupt() const = 0;
    // True holds a running collect after its fill; false lets it hide.
    virtual void SetInterrupt(bool interrupt) = 0;
};

// Dispatched at the start of every collect, with the collecting meter; one per scene.
class ShardMeterCollectSignal : public plat::Signal<plat::Ref<ITutorialShardMeter>> {};

class ShardMeter : public kestrel::engine::EngineComponent, public virtual ITutorialShardMeter {
  public:
    plat::InjectOptional<kestrel::audio::IAudioPlayer> AudioPlayer;
    plat::InjectOptional<ILang> Lang;
    plat::InjectOptional<IAvailableDice> Dice;
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> Player;
    plat::InjectOptional<DiceShardsChangedSignal> ShardsChanged;
    plat::InjectOptional<ShardMeterCollectSignal> CollectSignal;
    plat::InjectOptional<IAvailableDice> AvailableDice;

    // Template data.
    ShardMeterContext context = ShardMeterContext::Unknown;
    plat::Ref<plat::Image> fill;
    kestrel::util::Tween increaseTween;
    plat::Ref<plat::Text> diceName;
    plat::Ref<plat::Text> increaseAmount;
    plat::Ref<plat::Text> amount;
    plat::Ref<plat::Text> max;
    plat::Ref<plat::ParticleSystem> fullParticles;
    plat::Ref<EffectComponent> filledEffect;
    plat::AudioClipPtr fillLoop;
    plat::Ref<ShowHide> toggle;

    int Amount() const override { return appliedAmount.value_or(0); }
    IShowHide* Toggle() override;
    ShardMeterContext Context() const override { return context; }
    bool Interrupt() const override { return interrupted; }
    void SetInterrupt(bool interrupt) override;
    int MaxShards() const { return maxShards; }
    std::string DiceName() const;
    void SetDiceName(const std::string& text);

    bool SetAmount(int amount, int shardsToMax) override;
    // Draws the die's state as the player's record has it.
    void SetAmount(const std::string& diceName);
    plat::Ref<plat::Promise<>> Increase(int increaseAmount) override;
    plat::Ref<plat::Promise<>> Hide(plat::Ref<IEffect> hideEffect) override;
    plat::Ref<plat::Promise<>> Collect(const std::string& diceName, int increase, int pendingIncrease) override;
    // A meter made without injection takes over another meter's services.
    ShardMeter& Copy(const ShardMeter& other);

    // The die's shards and the target its meter counts towards.
    std::pair<int, int> CurrentState(const std::string& diceName) const;

  protected:
    void OnEnable() override;

  private:
    std::optional<int> appliedAmount;
    int maxShards = 0;
    bool interrupted = false;
    plat::Ref<plat::Promise<>> untilHidden;
};

}  // namespace Harrowdel
