// The two buttons on the map that switch it to the normal or the hard mode, with their lock, their fade through
// black and the switch itself; and the decoration that shows only in one mode.
#pragma once

#include <memory>

#include "framework/engine/component.h"
#include "framework/engine/music.h"
#include "framework/engine/music_settings.h"
#include "framework/engine/view_mediator.h"
#include "framework/io/resource_manager.h"
#include "game/data/feature_records.h"
#include "game/meta/core/map_types.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "platform/inject/injection_binder.h"
#include "platform/scene/routine.h"

namespace plat {
class Button;
class Canvas;
class CanvasGroup;
class GameObject;
class ParticleSystem;
class Text;
}  // namespace plat

namespace Harrowdel {

class IModeToggle {
  public:
    virtual ~IModeToggle() = default;
    virtual plat::Event<>& Toggled() = 0;
    // A blocked toggle ignores presses, while a tutorial points at it.
    virtual bool Block() const = 0;
    virtual void SetBlock(bool block) = 0;
};
class IHardModeToggle : public virtual IModeToggle {};
class INormalModeToggle : public virtual IModeToggle {};

class MapModeToggle : public kestrel::engine::EngineComponent, public IHardModeToggle, public INormalModeToggle {
  public:
    plat::Ref<plat::Canvas> mapCanvas;
    // The toggle shows while this object (the HUD) is on; always when unset.
    plat::Ref<plat::GameObject> hud;
    plat::Ref<plat::CanvasGroup> canvasGroup;
    plat::Ref<plat::Button> button;
    plat::Ref<plat::GameObject> contents;
    plat::Ref<plat::GameObject> lockRoot;
    plat::Ref<plat::Text> levelRequirement;
    kestrel::io::PrefabHandle<> faderPrefab{};
    float fadeToBlackTime = 0.35f;
    float fadeFromBlackTime = 0.45f;
    ProgressionMode mapMode = ProgressionMode::Hard;

    plat::Event<>& Toggled() override { return toggled_; }
    bool Block() const override { return block_; }
    void SetBlock(bool block) override { block_ = block; }

    bool ShouldBeVisible() const;
    bool IsVisible() const;
    void LoadResources(kestrel::io::IResourceManager& resources);
    void UnloadResources();
    void SetInteractable(bool interactable);
    void SetVisible(bool visible);
    void SetLocked(const std::string& requirement);
    void SetUnlocked();
    plat::Ref<plat::Promise<>> FadeOut();
    plat::Ref<plat::Promise<>> FadeBack();
    void OnClick();

  protected:
    void Awake() override;

  private:
    plat::Ref<plat::Promise<>> Fade(float from, float to, float time);

    plat::Ref<plat::GameObject> fader_;
    plat::Event<> toggled_;
    bool block_ = false;
};

class MapModeToggleMediator : public ViewMediator<MapModeToggle> {
  public:
    plat::Inject<kestrel::sync::ISyncable<Player>> Player;
    plat::Inject<MapModeChangedSignal> ModeChanged;
    plat::Inject<kestrel::io::IResourceManager> SceneResourceManager;
    plat::Inject<IHardModeService> HardModeService;
    plat::InjectOptional<kestrel::audio::IBackgroundMusic> BackgroundMusic;
    plat::InjectOptional<std::shared_ptr<kestrel::audio::IMusicSettings>> MusicSettings;
    plat::InjectOptional<plat::Promise<plat::Ref<ITutorialsFeature>>> TutorialsPromise;

    void OnRegister() override;
    void Refresh();
    bool Locked() const { return locked_; }

  protected:
    void LateUpdate() override;

  private:
    void OnToggle();
    plat::Routine ToggleRoutine();

    bool initialStateSet_ = false;
    bool locked_ = true;
    bool switching_ = false;
};

// Shows its object (and its particles) only in one mode, or in every mode but one; decoration only, it never takes
// a touch.
class VisibilityBasedOnMapMode : public kestrel::engine::EngineComponent, public plat::IPostConstruct {
  public:
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> Player;
    plat::InjectOptional<MapModeChangedSignal> ModeChanged;
    ProgressionMode requiredMode = ProgressionMode::Normal;
    bool requireAnyModeExcept = false;
    // An object whose components know their own mode (an `IMapModeProvider`); without one, the player's mode counts.
    plat::Ref<plat::GameObject> askForModeFrom;
    // Started while shown, stopped and cleared while hidden.
    plat::Ref<plat::ParticleSystem> particleSystem;

    void PostConstruct() override;
    void Refresh();
    ProgressionMode GetMode() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool initialized_ = false;
};

}  // namespace Harrowdel
