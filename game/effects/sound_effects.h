// The kind that plays a clip on the sound-effect channel. A combo waits for it only when it is marked
// non-transient; its play then lasts the clip's length, whatever happens to the sound itself.
#pragma once

#include <memory>
#include <vector>

#include "framework/core/coroutine_starter.h"
#include "framework/engine/audio_player.h"
#include "framework/engine/engine_services.h"
#include "framework/engine/sound_clip.h"
#include "framework/io/resource_handle.h"
#include "game/effects/effect.h"
#include "game/effects/effect_player.h"
#include "game/effects/routine_effect_player.h"
#include "platform/inject/inject.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

// Gameplay that chooses between sounds holds them by this face.
class ISoundEffect : public virtual IEffect {};

class SoundEffectInline : public EffectInline, public ISoundEffect {
  public:
    class Player;

    std::shared_ptr<kestrel::audio::SoundClip> clip;
    std::vector<std::shared_ptr<kestrel::audio::SoundClip>> clips;
    float volume = 1.0f;
    bool ignoreTimescale = false;
    bool nonTransient = false;

    // The clip's length for a non-transient sound (the longest of the choices), else 0; the speed is not applied.
    float GetDuration(float speed = 1.0f) override;
    // The clip, else one of the choices drawn at random, else none.
    std::shared_ptr<kestrel::audio::SoundClip> Clip() const;
};

class SoundEffect : public Effect, public ISoundEffect {
  public:
    InlineEffect<SoundEffectInline> soundEffect = InlineEffect<SoundEffectInline>::Made();
    plat::Ref<IEffect> Embedded() override { return soundEffect.value; }
};

class SoundEffectHandle : public kestrel::io::ResourceHandle<SoundEffect> {
  public:
    using kestrel::io::ResourceHandle<SoundEffect>::ResourceHandle;
};

class SoundEffectInline::Player : public RoutineEffectPlayer<SoundEffectInline> {
  public:
    plat::Inject<kestrel::audio::IAudioPlayer> audioPlayer;
    plat::Inject<kestrel::engine::ITime> time;

    bool Transient() const override;
    // The sound of the current play.
    const kestrel::audio::SoundHandle& Handle() const { return handle; }

  protected:
    plat::Ref<plat::Promise<>> DoPlay() override;
    void DoStop() override;

  private:
    plat::Routine WaitRoutine(plat::AudioClipPtr clip, plat::Ref<plat::Promise<>> promise);

    kestrel::audio::SoundHandle handle;
};

}  // namespace Harrowdel
