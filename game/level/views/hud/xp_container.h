// The experience bar: the player's level and the progress within it, and the animation of an experience reward,
// in which the reward's label drains while particles fly into the bar and the bar fills through every level gained.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "framework/engine/audio_player.h"
#include "framework/engine/component.h"
#include "framework/engine/sound_clip.h"
#include "framework/engine/view_mediator.h"
#include "game/data/feature_records.h"
#include "game/dialogs/background_dimming.h"
#include "game/effects/effect.h"
#include "game/level/core/level_end_dialogs.h"
#include "game/player/player.h"
#include "game/player/sync/resource_container.h"
#include "game/player/sync/syncable.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_engine.h"

namespace plat {
class Text;
class Image;
class Button;
}  // namespace plat

namespace kestrel::engine {
class ParticleStream;
}

namespace Harrowdel {

class ILang;

// Experience the bar holds back from its display until a fill counts it in.
struct XpModifier {
    int Amount = 0;
};

// A reward's experience label, drained into the bar.
class XpSource : public plat::Component {
  public:
    plat::Ref<plat::Text> xpText;
    plat::Ref<plat::Image> fill;
    int amount = 0;

    int Amount() const { return amount; }
    // Shows the amount with a full fill and ends a running drain, whose waiter goes on.
    void SetAmount(int value);
    glm::vec3 Pos();
    // Counts the label down to 0 over duration.
    plat::Ref<plat::Promise<>> Drain(float duration);

  private:
    void Write();

    // The drains under way: a drain cut short still answers its caller.
    std::vector<plat::Ref<plat::Promise<>>> draining_;
};

class XpContainer : public BlurAware, public IXpContainer {
  public:
    plat::InjectOptional<ILang> Lang;
    plat::InjectOptional<IExperience> ExperienceService;
    plat::InjectOptional<kestrel::audio::IAudioPlayer> AudioPlayer;
    plat::InjectOptional<ILevelUpDialog> LevelUpDialog;

    plat::Ref<plat::GameObject> contents;
    plat::Ref<plat::Text> levelNumberText;
    plat::Ref<plat::Text> experienceText;
    plat::Ref<plat::Button> button;
    plat::Ref<plat::Image> progressFill;
    plat::Ref<kestrel::engine::ParticleStream> particleStream;
    EffectHandle collectEffect;
    std::shared_ptr<kestrel::audio::SoundClip> gainSound;
    std::shared_ptr<kestrel::audio::SoundClip> fillLoopSound;
    float collectionDuration = 1.0f;
    float collectionDelay = 0.3f;
    float collectionParticleEmissionTime = 0.5f;
    float collectionParticleEmissionDelay = 0.0f;

    int Xp() const override { return xp_; }
    // Redraws only when the total changes.
    void SetXp(int xp) override;
    plat::Ref<IExperience> Experience() const override { return ExperienceService.Get(); }
    // Held back from the display until a fill counts it down; no redraw.
    std::shared_ptr<XpModifier> CreateModifier(int amount);
    // The record has the amount already: the bar takes the record's total first, so that it reads what it read
    // before, not its old total less the amount.
    std::shared_ptr<XpModifier> HoldBack(int amount) override;
    // The bar stays where it is, shown.
    plat::Ref<plat::Promise<>> CollectHeld(std::shared_ptr<XpModifier> modifier, glm::vec3 origin,
                                           ExperienceLevelUpInfo levelUp) override;
    bool Visible() const { return visibility_; }
    // Slides the bar in or out; the promise settles once it stands, or once a later slide takes over.
    plat::Ref<plat::Promise<>> SetVisibility(bool visibility, bool instant);
    // The whole reward: slide in, drain the source into the bar, the level-up dialog if the reward brought one,
    // then slide out when hideAfter.
    plat::Ref<plat::Promise<>> Collect(const plat::Ref<XpSource>& source, std::shared_ptr<XpModifier> modifier,
                                       ExperienceLevelUpInfo levelUpInfo, bool hideAfter);
    // The fill alone: counts the modifier down into the display and flies its particles in from a world point.
    plat::Ref<plat::Promise<>> Collect(std::shared_ptr<XpModifier> modifier, glm::vec3 from);
    void GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result);
    bool DoBlur(IDialog& dialog) override;

  protected:
    void LateUpdate() override;

  public:
    // The experience the display shows: the total less what the modifiers hold back.
    int ShownXp() const;
    void Redraw();

  private:
    glm::vec2 Position(bool visible);

    int xp_ = -1;
    bool visibility_ = true;
    std::optional<float> showPosY_;
    std::vector<std::shared_ptr<XpModifier>> modifiers_;
    plat::Tween slide_;
    plat::Ref<plat::Promise<>> slideDone_;
};

// The level's bar: it stands hidden, showing the player's total experience, until a reward slides it in.
class LevelXpContainerMediator : public ViewMediator<XpContainer> {
  public:
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> SyncedPlayer;

  protected:
    void AwakeAndRegistered() override;
};

}  // namespace Harrowdel
