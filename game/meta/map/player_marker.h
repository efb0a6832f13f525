// The player's marker on the world map: a round portrait that jumps onto the level played next and hovers there
// above its shadow; its mediator keeps the portrait on the player's avatar.
#pragma once

#include <memory>

#include "framework/engine/component.h"
#include "framework/engine/sound_clip.h"
#include "framework/engine/view_mediator.h"
#include "game/meta/core/map_types.h"
#include "platform/render/sprite_library.h"

namespace plat {
class GameObject;
class Image;
class RectTransform;
}  // namespace plat

namespace Harrowdel {

class ISocialService;
class ISocialProfile;

class PlayerMarker : public kestrel::engine::EngineComponent, public IPlayerMarker {
  public:
    plat::Ref<plat::GameObject> mask;
    plat::Ref<plat::GameObject> holeBg;
    plat::Ref<plat::Image> playerImage;
    plat::Ref<plat::RectTransform> content;
    plat::Ref<plat::RectTransform> shadow;
    std::shared_ptr<kestrel::audio::SoundClip> appearSound;
    std::shared_ptr<kestrel::audio::SoundClip> disappearSound;
    float hoverDuration = 0.9f;
    float hoverDistance = 18.0f;
    // Canvas units above the node where the marker stands.
    float lift = 25.0f;

    void Init(plat::Ref<IMapSoundPlayer> sounds) override { sounds_ = std::move(sounds); }
    void Show(plat::Transform* target, bool instant) override;
    void Hide(MarkerHideMode mode) override;
    plat::Transform* Target() const override { return target_.Peek(); }
    void SetPlayerImage(const plat::render::SpriteRef& sprite);
    void LateUpdate() override;

  private:
    // Where the marker stands on its node now.
    glm::vec3 StandingPoint() const;
    void StartHover();
    void Shadow(float startTime);
    void Play(const std::shared_ptr<kestrel::audio::SoundClip>& clip);

    plat::Ref<IMapSoundPlayer> sounds_;
    plat::Ref<plat::Transform> target_;
    // The target's object, which tells whether the target is still there.
    plat::Ref<plat::GameObject> targetObject_;
};

class PlayerMarkerMediator : public ViewMediator<PlayerMarker> {
  public:
    plat::InjectOptional<ISocialService> SocialService;

    void OnRegister() override;

  protected:
    void OnDestroy() override;

  private:
    void OnProfile(const plat::Ref<ISocialProfile>& profile);
};

}  // namespace Harrowdel
