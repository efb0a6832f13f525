// The start-up steps that decide what the player may touch: menu entries unlock by progress, and the HUD and the map
// become interactable at the end.
#pragma once

#include "framework/backend/platform/integration.h"
#include "game/app/meta/meta_startup.h"
#include "game/app/meta/meta_ui.h"
#include "game/app/update/force_update_controller.h"
#include "game/data/meta_recorder.h"
#include "game/data/meta_settings.h"
#include "game/data/progression.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "game/timed/side_missions/side_missions_service.h"

namespace Harrowdel {

// True when the level is 0 or more and the progress in its mode reaches it; a negative level locks for good.
bool MeetsProgressionRequirement(const Progression& progression, const ProgressRequirement& requirement);

// Locks or unlocks each main-menu entry by the player's progress.
class FeatureUnlockStartup : public MetaStartupEvent {
  public:
    plat::Inject<IMainMenuContents> menuContents;
    // Absent when the live features failed to load: the entries then stay as the scene shows them.
    plat::InjectOptional<IMetaSettings> metaSettings;
    // Absent in a game without a player record: every entry then waits for its level.
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> player;
    // Its first unlock level opens the adventure entry; absent or without missions, the entry stays as shown.
    plat::InjectOptional<SideMissions::ISideMissionsService> sideMissions;
    // The guild entry unlocks only with the full guild services.
    plat::InjectOptional<kestrel::integration::IIntegration> integration;

  protected:
    plat::Routine DoMetaStart() override;
};

// Switches the main menu and the map's level buttons on or off.
class HudInteractable : public MetaStartupEvent {
  public:
    plat::Inject<IMetaUICanvas> metaUICanvas;
    plat::Inject<IMapView> map;

  protected:
    explicit HudInteractable(bool interactable) : interactable_(interactable) {}
    plat::Routine DoMetaStart() override;

  private:
    bool interactable_;
};

// The last step before the toasts: the player gets the screen.
class HudOn : public HudInteractable {
  public:
    HudOn() : HudInteractable(true) {}
};

// Waits one frame: the splash has already chosen between the first-time flow and the meta scene.
class EnsureFirstTimeFlow : public MetaStartupEvent {
  protected:
    plat::Routine DoMetaStart() override;
};

// Starts an update check on every visit of the map but the first of a run, which follows the splash's own check; the
// check runs on by itself and the start-up does not wait for it.
class ForceUpdateCheck : public MetaStartupEvent {
  public:
    plat::Inject<IForceUpdateController> forceUpdateController;
    plat::Inject<IMetaRecorder> metaRecorder;

  protected:
    plat::Routine DoMetaStart() override;
};

}  // namespace Harrowdel
