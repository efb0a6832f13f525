// Player-state migrations: versioned steps that bring a player record written by an older client up to this one.
// Each step knows its target version; the splash fills the chain once "StartPromise" resolves and runs it once per
// start. A run that began below the current version stamps the record with it and saves it once; when
// "StartPromise" failed the chain is empty, and the record is then neither stamped nor saved, so that the steps run
// at a later start.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/data/calendar_feature.h"
#include "game/data/feature_records.h"
#include "game/data/game_settings.h"
#include "platform/core/object.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"
#include "platform/inject/injection_binder.h"

namespace Harrowdel {

class Player;

// A version of two to four parts; absent parts are -1, so 2.0.1 is below 2.0.1.0. No version (an empty or
// unreadable text) is below every version.
using MigrationVersion = std::optional<AppVersion>;
MigrationVersion ParseMigrationVersion(const std::string& text);
bool VersionBelow(const MigrationVersion& a, const MigrationVersion& b);

// What the 2.7.0 step reads of the recurring event, which lives above this area: the current period of its
// timetable and the episode key of each event of its rotation.
class IRecurringEventNames {
  public:
    virtual ~IRecurringEventNames() = default;
    virtual int CurrentPeriod() const = 0;
    // The short key of the episode of the rotation's event at index; empty when the rotation holds none there.
    virtual std::string EventEpisodeKey(int index) const = 0;
};

// What the 3.1.2 step reads and changes of the booster, which lives above this area: its settings, and the timed
// booster started or lengthened by whole days.
class IBoosterCompensation {
  public:
    virtual ~IBoosterCompensation() = default;
    virtual plat::Ref<IBoosterFeature> Feature() const = 0;
    virtual void ExtendByDays(int days) = 0;
};

class PlayerStateMigration : public plat::Object {
  public:
    explicit PlayerStateMigration(AppVersion toVersion) : toVersion(toVersion) {}

    const AppVersion& Version() const { return toVersion; }
    // Whether Migrate runs: by default, while the record's version is below the target.
    virtual bool DoExecute() const;
    // Whether the run keeps the step even when the stored version is not below its target.
    virtual bool AlwaysExecute() const { return false; }
    virtual void Migrate() = 0;

    // Runs Migrate when DoExecute says so, then raises the record's version to the target.
    void Execute(Player& player, const MigrationVersion& lastPlayedVersion, bool isAnUpdate);

    Player* player = nullptr;
    MigrationVersion LastPlayedVersion;
    bool IsAnUpdate = false;

  protected:
    Player& Record() { return *player; }

  private:
    AppVersion toVersion;
};

// The chain, in ascending version order, filled by injection once "StartPromise" resolves.
class PlayerStateMigrations : public plat::Object {
  public:
    // Binds every step class as a singleton and fills the list from the binder when the promise resolves; the
    // binder must outlive the promise's listeners (the splash context holds both).
    static void Register(plat::InjectionBinder& binder, plat::Ref<PlayerStateMigrations> list,
                         plat::Ref<plat::Promise<>> startPromise);

    std::vector<plat::Ref<PlayerStateMigration>> steps;
    // Whether "StartPromise" resolved, so that the run may stamp the record.
    bool startResolved = false;
};

// One run of the chain over a record. The splash drives it a frame at a time: Begin, then ExecuteNext while it
// returns true (waiting a frame, and while any dialog is open, after each), then Finish.
class PlayerStateMigrationRun {
  public:
    // `steps` is copied; a record at the current version keeps only the steps that always execute.
    PlayerStateMigrationRun(Player& player, const std::vector<plat::Ref<PlayerStateMigration>>& steps,
                            bool startResolved);
    bool ExecuteNext();
    // Stamps the record with the current version when the run was an update and "StartPromise" resolved, and marks
    // the version's notice as waiting; the caller then saves it once (SaveNow) and waits for the save to settle.
    bool Finish();
    bool IsAnUpdate() const { return isAnUpdate; }

  private:
    Player& player;
    std::vector<plat::Ref<PlayerStateMigration>> steps;
    MigrationVersion stored;
    bool isAnUpdate = false;
    bool startResolved = false;
};

// The start-up's player-progress cheat hook; the release build has none.
class IPlayerProgressCheatController {
  public:
    virtual ~IPlayerProgressCheatController() = default;
    virtual bool IsCheatSelected() const = 0;
    virtual void PreparePlayerData() = 0;
    virtual plat::Ref<plat::Promise<>> ApplySelectedCheat() = 0;
};

class NoPlayerProgressCheats : public plat::Object, public IPlayerProgressCheatController {
  public:
    bool IsCheatSelected() const override { return false; }
    void PreparePlayerData() override {}
    plat::Ref<plat::Promise<>> ApplySelectedCheat() override;
};

}  // namespace Harrowdel
