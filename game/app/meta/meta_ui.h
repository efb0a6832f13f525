// What the meta scene's start-up needs of the meta shell: the main menu's canvas with its horizontal scroll and its
// one switch for input, the menu entries that unlock with progress, and the world map's switches. The map and the
// menu's own screens come with the meta shell; these keep the start-up's contract with them.
#pragma once

#include <string>
#include <vector>

#include "framework/engine/component.h"
#include "framework/engine/level_loader.h"
#include "framework/engine/view_mediator.h"
#include "framework/io/resource_manager.h"
#include "framework/util/tween_lib.h"
#include "game/data/episode_list.h"
#include "game/data/meta_recorder.h"
#include "game/data/meta_settings.h"
#include "game/dialogs/background_dimming.h"
#include "game/dialogs/meta_background_canvas.h"
#include "game/dialogs/meta_ui_canvas.h"
#include "game/dialogs/options_dialog.h"
#include "game/localization/lang.h"
#include "game/meta/core/main_menu.h"
#include "game/meta/core/map_types.h"
#include "game/player/player.h"
#include "game/player/sync/resource_container.h"
#include "game/player/sync/syncable.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"
#include "platform/tween/ease.h"

namespace plat {
class Button;
class CanvasGroup;
class GameObject;
class ScrollRect;
class Selectable;
class Text;
}  // namespace plat

namespace Harrowdel {

class ResourceContainer;

// The main menu's canvas: switched off, and scrolled to its left end, when it is made.
class MetaUICanvas : public kestrel::engine::EngineComponent, public virtual IMetaUICanvas {
  public:
    plat::Ref<plat::ScrollRect> scroll;
    plat::Ref<plat::CanvasGroup> menu;
    plat::Ref<plat::Selectable> options;
    // The gold, energy and diamond bars, which take taps only while the menu does.
    plat::Ref<ResourceContainer> resources;
    // Normalised scroll positions per second.
    float scrollSpeed = 0.8f;
    // The entries, faded to that opacity over the strip's dark wood while the menu takes no taps; they come back to
    // full over the fade time.
    plat::Ref<plat::CanvasGroup> entries;
    float inactiveAlpha = 0.55f;
    float fadeTime = 0.25f;
    // Seconds the background takes to cross to the picture of another episode as the map turns to it.
    float pageTurnFade = 0.5f;
    // Where a running event's particles play over the menu.
    plat::Ref<plat::GameObject> particleParent;

    void SetScrollPosToLeft() override;
    void SetScrollPosToRight() override;
    plat::Ref<plat::Promise<>> ScrollToPosition(float x, plat::Ease ease) override;
    void SetInteractable(bool interactable) override;
    bool Interactable() const override { return interactable_; }
    void SetOptionsInteractable(bool interactable) override;
    plat::Ref<IResourceContainer> ResourceContainerGroup() const override;
    void SetMainMenuParticles(const kestrel::io::PrefabHandle<>* particles) override;
    const plat::Ref<plat::GameObject>& MainMenuParticles() const { return particles_; }

  protected:
    void Awake() override;

  private:
    plat::Ref<plat::GameObject> particles_;
    bool interactable_ = false;
    bool positioned_ = false;
};

// Keeps the background behind the map on the blurred picture of the episode in view, and hides the resource bars
// of a player who has not reached their level yet.
class MetaUICanvasMediator : public ViewMediator<MetaUICanvas> {
  public:
    plat::InjectOptional<IMetaBackgroundCanvas> Background;
    plat::InjectOptional<IMapView> Map;
    plat::InjectOptional<IMetaSettings> MetaSettings;
    plat::InjectOptional<IResourceContainer> Resources;
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> PlayerRecord;
    plat::InjectOptional<IEpisodeList> Episodes;
    plat::InjectOptional<kestrel::io::IResourceManager> ResourceManager;

    void OnRegister() override;

  protected:
    void OnDestroy() override;

  private:
    plat::Routine CheckResources();
    void OnEpisodeChanged(plat::Ref<IEpisode> episode);
    // The blurred picture's name, loaded through the scene's resources; empty without one.
    std::string PictureOf(const plat::Ref<IEpisode>& episode);
};

// The button to the options; it stays out of sight while a dialog is dimmed over the map.
class OptionsButton : public BlurAware {
  public:
    plat::Ref<plat::Button> button;
    // Raised by a press of the button.
    plat::Event<> OnClick;

    bool DoBlur(IDialog&) override { return true; }

  protected:
    void Start() override;
};

class OptionsButtonMediator : public ViewMediator<OptionsButton> {
  public:
    plat::InjectOptional<IOptionsDialog> OptionsDialog;

    void OnRegister() override;

  private:
    void OnClick();
};

class MainMenuContents : public kestrel::engine::EngineComponent, public virtual IMainMenuContents {
  public:
    plat::Ref<UnlockableFeature> calendar;
    plat::Ref<UnlockableFeature> dice;
    plat::Ref<UnlockableFeature> events;
    plat::Ref<UnlockableFeature> adventure;
    plat::Ref<UnlockableFeature> tournament;
    plat::Ref<UnlockableFeature> fortuneTeller;
    plat::Ref<UnlockableFeature> journal;
    plat::Ref<UnlockableFeature> quests;
    plat::Ref<UnlockableFeature> shop;
    plat::Ref<UnlockableFeature> bulletin;
    plat::Ref<UnlockableFeature> guild;
    plat::Ref<UnlockableFeature> playerProfile;
    plat::Ref<UnlockableFeature> patrolDecoration;
    std::vector<plat::Ref<UnlockableFeature>> patrols;

    IUnlockableFeature* CalendarButton() const override { return calendar.Peek(); }
    IUnlockableFeature* DiceMenuUI() const override { return dice.Peek(); }
    IUnlockableFeature* EventsMenuUI() const override { return events.Peek(); }
    IUnlockableFeature* AdventureMenuUI() const override { return adventure.Peek(); }
    IUnlockableFeature* Tournament() const override { return tournament.Peek(); }
    IUnlockableFeature* FortuneTeller() const override { return fortuneTeller.Peek(); }
    IUnlockableFeature* JournalButton() const override { return journal.Peek(); }
    IUnlockableFeature* QuestsMenuUI() const override { return quests.Peek(); }
    IUnlockableFeature* ShopMenuUI() const override { return shop.Peek(); }
    IUnlockableFeature* BulletinMenuUI() const override { return bulletin.Peek(); }
    IUnlockableFeature* GuildMenuUi() const override { return guild.Peek(); }
    IUnlockableFeature* PlayerProfileButton() const override { return playerProfile.Peek(); }
    IUnlockableFeature* PatrolDecoration() const override { return patrolDecoration.Peek(); }
    int PatrolCount() const override { return static_cast<int>(patrols.size()); }
    IUnlockableFeature* PatrolMenuUI(int index) const override {
        return patrols.at(static_cast<std::size_t>(index)).Peek();
    }
};

}  // namespace Harrowdel
