// The HUD's resource panel: the gold and diamond counters, which take a gain as particles flying in from the reward
// and count up as they land, and the panel that holds them with the energy and experience bars.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "framework/engine/audio_player.h"
#include "framework/engine/component.h"
#include "framework/engine/sound_clip.h"
#include "framework/engine/view_mediator.h"
#include "game/data/level_values.h"
#include "game/data/resources.h"
#include "game/dialogs/background_dimming.h"
#include "game/player/sync/resource_container.h"
#include "platform/core/callback.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"
#include "platform/scene/routine.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_engine.h"

namespace plat {
class Text;
class Image;
class Button;
class CanvasGroup;
class ParticleSystem;
}  // namespace plat

namespace kestrel::engine {
class ParticleStream;
}

namespace kestrel::sync {
template <class T>
class ISyncable;
}

namespace Harrowdel {

class Player;
class IParticleAttractor;
class XpContainer;

// How many particles a gain flies in: one a unit for the first 10, one per 2 for the next 30, one per 4 for the
// next 80, one per 8 above that but never more than 30 of those, so no reward floods the screen.
int ResourceParticleCount(int gain);

class SingleResource : public kestrel::engine::EngineComponent, public ISingleResource {
  public:
    plat::InjectOptional<kestrel::audio::IAudioPlayer> AudioPlayer;

    plat::Ref<plat::Text> label;
    plat::Ref<plat::Image> icon;
    plat::Ref<kestrel::engine::ParticleStream> particleStream;
    float particlesPerSecond = 30.0f;
    plat::Ref<plat::ParticleSystem> particles;
    bool allowHiding = true;
    std::shared_ptr<kestrel::audio::SoundClip> gainSound;
    std::shared_ptr<kestrel::audio::SoundClip> loopSound;

    int Amount() const override { return amount_; }
    // Shows the amount at once, less what is still flying in, and ends a running count.
    void SetAmount(int amount) override;
    void Change(int delta) override { CountBy(delta); }
    // Counts the label from the old amount to the new over half a second; the amount itself changes at once.
    // The promise settles when the count ends, also when a later change or assignment cuts it short.
    plat::Ref<plat::Promise<>> CountBy(int delta);

    // A gain flown in as particles from a world point; the label counts up as they land. The promise settles once
    // every particle of the running stream has landed. duration, when given, receives the emission time.
    plat::Ref<plat::Promise<>> Add(int delta, glm::vec3 sourceWorldPos, float delay = 0.0f, float* duration = nullptr);
    plat::Ref<plat::Promise<>> AddFrom(int delta, glm::vec3 origin) override { return Add(delta, origin); }

    plat::Ref<IParticleAttractor> ParticleAttractor();
    const plat::Ref<plat::ParticleSystem>& Particles() const { return particles; }
    void Hide();
    void GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result);

    // What the label shows: the value less the particles in flight, halves to even.
    static int Shown(float value, int inFlight);
    int ToBeCollected() const { return toBeCollected_; }

  protected:
    void OnDisable() override;

  private:
    void Show(float value);
    void OnLanded(int landed);
    void Clear();
    void EndCount();
    void StopLoop();
    plat::Routine Failsafe();

    int amount_ = 0;
    plat::Tween amountAnim_;
    plat::Ref<plat::Promise<>> countDone_;
    int toBeCollected_ = 0;
    kestrel::audio::SoundHandle loopHandle_;
    float timeSinceLastCollection_ = 0.0f;
    plat::RoutineHandle failsafeRoutine_;
};

class ResourceContainer : public BlurAware, public IResourceContainer {
  public:
    plat::Ref<SingleResource> gold;
    plat::Ref<SingleResource> diamond;
    plat::Ref<plat::Button> shopButton;
    // The energy bar; a level keeps it hidden until a dialog slides it in.
    plat::Ref<IEnergyContainer> energyContainer;
    plat::Ref<Harrowdel::XpContainer> xpContainer;
    plat::Ref<plat::Component> notification;
    plat::Ref<plat::Image> storeAddPlus;

    const GameResources& Resources() const { return gameResources_; }
    // Shows both amounts at once, ending running counts.
    void SetResources(const GameResources& resources);
    const plat::Ref<plat::Button>& HardCurrencyShopButton() const { return shopButton; }
    plat::Ref<ISingleResource> Gold() const override;
    plat::Ref<ISingleResource> Diamonds() const override;
    // Nothing for a type other than gold and diamonds.
    plat::Ref<SingleResource> ContainerFor(ResourceType resource) const;
    bool Interactable() const;
    void SetInteractable(bool interactable) override;
    plat::Ref<IEnergyContainer> EnergyContainer() const override;
    plat::Ref<IXpContainer> XpContainer() const override;
    bool BlockInteraction() const { return blockInteraction_; }
    void SetBlockInteraction(bool block) override;
    void SetTutorialMode(bool value);
    void Hide();
    float Alpha() const;
    void SetAlpha(float alpha);
    const plat::Ref<plat::Component>& Notification() const { return notification; }
    bool DoBlur(IDialog& dialog) override;

    // The panel of the scene loaded now; nothing once its object is destroyed.
    static plat::Ref<IResourceContainer> BoundInstance();
    static void SetBoundInstance(plat::Ref<ResourceContainer> panel);

  private:
    plat::Ref<plat::CanvasGroup> Group() const;

    GameResources gameResources_;
    bool blockInteraction_ = false;
};

// Keeps the level's panel equal to the player's wallet.
class LevelResourceContainerMediator : public ViewMediator<ResourceContainer> {
  public:
    plat::Inject<kestrel::sync::ISyncable<Player>> PlayerRecord;
    plat::InjectOptional<ResourcesChangedSignal> ResourcesChanged;

    void OnRegister() override;

  private:
    void Refresh();
};

}  // namespace Harrowdel
