// The story-page badge on a level button of the map, and its one flight: it lifts off the button with a sound,
// turns into its found picture with a second sound and a burst, and flies to its target (the journal button) while
// turning, shrinking and fading, then destroys itself and calls back. Look and timing are the scene's; the delays in
// the tween settings decide which part runs when.
#pragma once

#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "framework/engine/audio_player.h"
#include "framework/engine/component.h"
#include "framework/engine/sound_clip.h"
#include "framework/util/tween_settings.h"
#include "platform/inject/inject.h"
#include "platform/render/sprite_library.h"

namespace plat {
class Image;
class ParticleSystem;
class Transform;
}  // namespace plat

namespace Harrowdel {

class LevelStoryIndicator : public kestrel::engine::EngineComponent {
  public:
    plat::InjectOptional<kestrel::audio::IAudioPlayer> AudioPlayer;

    plat::Ref<plat::Image> image;

    // The lift: a world offset, the rotation and the uniform scale it reaches.
    glm::vec2 liftDistance{0.0f};
    glm::vec3 liftRotation{0.0f};
    float liftScale = 1.0f;
    kestrel::util::Tween liftMoveTween;
    kestrel::util::Tween liftRotateTween;
    kestrel::util::Tween liftScaleTween;
    std::shared_ptr<kestrel::audio::SoundClip> liftAudio;
    float liftAudioVolume = 1.0f;

    // The change into the found picture, which starts delayFromStart seconds after the lift.
    plat::render::SpriteRef foundSprite;
    float delayFromStart = 0.0f;
    glm::vec2 positionChange{0.0f};
    // Degrees added about z.
    float rotationChange = 0.0f;
    kestrel::util::Tween changeOutTween;
    kestrel::util::Tween changeInTween;
    plat::Ref<plat::ParticleSystem> ps;
    std::shared_ptr<kestrel::audio::SoundClip> changeAudio;
    float changeAudioVolume = 1.0f;

    // The flight to the target.
    glm::vec3 flyRotation{0.0f};
    float flyScale = 1.0f;
    float flyAlpha = 0.0f;
    kestrel::util::Tween flyMoveTween;
    kestrel::util::Tween flyRotateTween;
    kestrel::util::Tween flyScaleTween;
    kestrel::util::Tween flyAlphaTween;

    // Starts the flight to the target; onComplete (may be empty) runs once the indicator has been destroyed.
    void AnimateTo(plat::Transform& target, std::function<void()> onComplete);

  private:
    void Change();
    void ChangeBack(glm::vec3 scale);
    void Finish();
    void PlaySound(const std::shared_ptr<kestrel::audio::SoundClip>& sound, float volume);

    std::function<void()> onComplete_;
};

}  // namespace Harrowdel
