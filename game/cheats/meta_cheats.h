// The map's cheat menus on the player record.
#pragma once

#include "game/cheats/cheat_dialog.h"
#include "game/cheats/player_progress_cheats.h"
#include "game/dice/dice_signals.h"
#include "game/level/core/level_end_dialogs.h"
#include "game/meta/dice/info/dice_info_mediator.h"
#include "game/meta/gacha/gacha_button.h"
#include "game/meta/hud/energy_bar.h"
#include "game/meta/hud/resource_bars.h"
#include "game/player/sync/resource_container.h"
#include "game/quests/journal/journal_dialog.h"
#include "game/social/profile/player_profile_dialog.h"
#include "game/timed/calendar/calendar_dialog.h"

namespace Harrowdel::Cheat {

// A long press on the Wyrdlot's button: free rolls up or down, never below none.
class GachaButtonCheatMediator : public GachaButtonMediator {
  public:
    plat::Inject<CheatDialogSignal> CheatDialog;

    void OnRegister() override;
    void AddFreeRolls(int amount);

  private:
    void OpenMenu();
};

// A long press on the energy bar: energy and its refill time, the ad cooldown and the purchase limit.
class EnergyContainerCheatMediator : public EnergyContainerMediator {
  public:
    plat::Inject<CheatDialogSignal> CheatDialog;

    void OnRegister() override;
    // Adds energy, never below none; from a full bar the refill starts from now.
    void AddEnergy(int amount);
    // Moves the refill's stamp by seconds, then restarts the countdown.
    void MoveRefill(int seconds);

  private:
    void OpenMenu();
    void Changed();
};

// A long press on the calendar's button: the record of collected days changed, each item closing the menu; "Test
// Mode" opens the calendar in its test mode once the menu has closed.
class CalendarButtonCheatMediator : public CalendarButtonMediator {
  public:
    plat::Inject<CheatDialogSignal> CheatDialog;
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> PlayerSyncable;
    plat::InjectOptional<kestrel::network::IServerTime> ServerTime;

    void OnRegister() override;
    void AddCollected(int amount);
    // Today's reward counts as collected, or as collected a day ago.
    void SetCollectedToday(bool today);
    void ClearAll();

  private:
    void OpenMenu();
    bool openDialog = false;
};

// A long press on the journal's button: the diary's pages lost or found one or five at a time, the notes unread or
// read. The menu stays open, so that the button's count shows each change.
class JournalButtonCheatMediator : public JournalButtonMediator {
  public:
    plat::Inject<CheatDialogSignal> CheatDialog;

    void OnRegister() override;
    // Marks the first pages not found yet as found; fewer when fewer are left.
    void FindNext(int count);
    void ClearPages();
    void SetAllNotes(bool read);

  private:
    void OpenMenu();
};

// A long press on the dice info card: the shown die's level up or down by one, within its progression's levels.
class DiceInfoDialogCheatMediator : public DiceInfoDialogMediator {
  public:
    plat::Inject<CheatDialogSignal> CheatDialog;
    plat::InjectOptional<DiceLevelChangedSignal> LevelChanged;

    void OnRegister() override;
    // False when the die is already at its last level (up) or its first (down).
    bool ChangeLevel(bool up);

  private:
    void OpenMenu();
    std::string MenuTitle() const;
};

// The experience menu that the experience bar and the profile button share: experience and levels up or down,
// and a level's worth with the level-up dialog. The twins differ in their base, in how the display refreshes and in
// which bar shows again after the dialog.
template <class Base>
class ExperienceCheatMediator : public Base {
  public:
    plat::Inject<CheatDialogSignal> CheatDialog;
    plat::InjectOptional<IPlayerLevelsFeature> PlayerLevels;
    plat::InjectOptional<IEnergyContainer> EnergyContainer;
    plat::InjectOptional<PlayerLevelSignal> LevelUp;
    plat::InjectOptional<ILevelUpDialog> LevelUpDialog;

    // Adds a share of the experience still missing to the next level (a negative share takes from the current).
    void AddExperienceShare(float share);
    void AddExperience(int amount);
    void AddLevels(int amount);
    // A level's worth of experience, then the level-up dialog as information; the level is announced once it closes.
    void LevelUpWithDialog();

  protected:
    virtual plat::Ref<IExperience> CheatExperience() const = 0;
    virtual kestrel::sync::ISyncable<Player>* CheatRecord() const = 0;
    virtual void RefreshExperience() = 0;
    virtual void ShowBar() = 0;
    // The menu's items; the title is the view's name and the record is saved when it closes.
    CheatList ExperienceItems();
    void OpenMenu(CheatList items, const std::string& title);

  private:
    void Changed(int levelBefore);
};

// A long press on the map's experience bar: the experience menu, and the progress presets, each of which rewrites
// the record from a new player's and restarts the game onto it.
class XpContainerCheatMediator : public ExperienceCheatMediator<XpContainerMediator> {
  public:
    void OnRegister() override;
    // Rewrites the record into the preset's state, saves it and restarts the game.
    void ApplyPreset(const PlayerProgressCheat& preset);

  protected:
    plat::Ref<IExperience> CheatExperience() const override { return View()->Experience(); }
    kestrel::sync::ISyncable<Player>* CheatRecord() const override { return PlayerRecord ? &*PlayerRecord : nullptr; }
    void RefreshExperience() override;
    void ShowBar() override { View()->SetVisibility(true, true); }

  private:
    void OpenMenu();
    void ShowPresets(Cheat::CheatDialog& dialog);
};

// A long press on the profile button: the experience menu, shown on the map's experience bar.
class PlayerProfileButtonCheatMediator : public ExperienceCheatMediator<PlayerProfileButtonMediator> {
  public:
    plat::InjectOptional<IExperience> Experience;
    plat::InjectOptional<IXpContainer> XpContainer;

    void OnRegister() override;

  protected:
    plat::Ref<IExperience> CheatExperience() const override;
    kestrel::sync::ISyncable<Player>* CheatRecord() const override { return &*PlayerRecord; }
    void RefreshExperience() override;
    void ShowBar() override;

  private:
    void OpenMenu();
};

}  // namespace Harrowdel::Cheat
