// Level definitions: the level record (rules, presentation, fixed team, scripted rolls) and the layout that places
// occupants on the grid. Episodes list level records; a record's chain of next levels makes a multi-stage level.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/engine/overriding.h"
#include "framework/util/coordinate.h"
#include "game/data/media_assets.h"
#include "game/data/tile_occupant_settings.h"

namespace Harrowdel {

// One placement of an occupant on the layout.
struct OccupantInformation {
    int x = 0;
    int y = 0;
    plat::Ref<TileOccupantSettings> settings;
    TileOccupantSettingsHandle settingsHandle;
    std::vector<FaceType> ingredients;
    plat::Ref<OccupantLoot> loot;
    OccupantHandle prefabHandle;
    std::string replaceGroup;

    // The all-default placement, for occupants the board makes without a layout entry.
    static OccupantInformation Empty() { return {}; }

    kestrel::geom::Coordinate Coordinate() const { return kestrel::geom::Coordinate::Get(x, y); }
    // The settings the handle holds; null while it is not loaded.
    plat::Ref<TileOccupantSettings> Settings() const { return settingsHandle.Resource(); }
    bool OverridePrefab() const { return !prefabHandle.Empty() && prefabHandle.Loaded(); }
    const OccupantHandle& OverridingPrefab() const { return prefabHandle; }
    std::vector<HasLoot> Loots() const;
    // Loads the settings, the placement's own template and the settings' resources.
    void Load(kestrel::io::IResourceManager& resources);
    // Releases the settings' resources and replacement occupants; the settings handle stays loaded.
    void Unload();
};

// The placements of a layout. Content writes them as a plain list or as a character grid with a legend:
//
//     occupants:
//       legend:
//         G: {settingsHandle: {handle: goblin_raider, assetBundle: occupants}}
//       rows:
//         - "G . G ."
//         - ". . R ."
//
// Cells are separated by spaces; "." is an empty cell; rows count downward, so the last row is the front row.
struct OccupantPlacements {
    std::optional<std::vector<OccupantInformation>> list;
};

// A level's layout.
class LevelEditorLevel : public plat::Object {
  public:
    // The placements; a layout without any gives a new empty list that is not kept.
    std::vector<OccupantInformation> Occupants() const {
        return occupants.list.value_or(std::vector<OccupantInformation>{});
    }
    void SetOccupants(std::vector<OccupantInformation> placements) { occupants.list = std::move(placements); }
    std::vector<OccupantInformation>* MutableOccupants() { return occupants.list ? &*occupants.list : nullptr; }
    int Width() const { return width; }
    void SetWidth(int value) { width = value; }
    int Height() const { return height; }
    void SetHeight(int value) { height = value; }
    // Loads every placement in order.
    void Load(kestrel::io::IResourceManager& resources);

    OccupantPlacements occupants;
    int width = 4;
    int height = 0;
};

class ILevelResourceHandle : public virtual kestrel::io::IResourceHandle {
  public:
    virtual plat::Ref<LevelEditorLevel> Layout() const = 0;
};

class LevelResourceHandle : public kestrel::io::ResourceHandle<LevelEditorLevel>, public ILevelResourceHandle {
  public:
    LevelResourceHandle() = default;
    explicit LevelResourceHandle(std::string path) : ResourceHandle(std::move(path)) {}
    plat::Ref<LevelEditorLevel> Layout() const override { return Resource(); }
};

// One die of a level's fixed team; its team position is its index.
struct LevelDice {
    DiceHandle dice;
    int level = 1;
    int evolution = 1;
    int initialCharge = 0;

    const IDiceHandle& GetDiceHandle() const { return dice; }
    int Level() const { return level; }
    int Evolution() const { return evolution; }
    int InitialCharge() const { return initialCharge; }
};

// One scripted turn of automatic play.
struct Rolls {
    bool autoWin = false;
    ExecuteSkill executeSkill;
    ExecuteSkill executeSkill2;
    ExecuteSkill executeSkill3;
    FaceType face1 = FaceType::Sword;
    FaceType face2 = FaceType::Sword;
    FaceType face3 = FaceType::Sword;
    FaceType face4 = FaceType::Sword;
    FaceType face5 = FaceType::Sword;
    FaceType face6 = FaceType::Sword;

    bool AutoWin() const { return autoWin; }
    // Always the three entries, in order.
    std::vector<ExecuteSkill> ExecuteSkills() const { return {executeSkill, executeSkill2, executeSkill3}; }
    // A forced roll of the six faces, none highlighted, with explicit dice.
    ForceRoll GetForceRoll() const;
};

using LevelDiceWrapper = kestrel::util::RListWrapper<LevelDice>;
using RollsWrapper = kestrel::util::RListWrapper<Rolls>;

// A level record.
class LevelMeta : public plat::Object {
  public:
    virtual const IForceRoll& InitialRoll() const { return initialRoll; }
    virtual const ILevelResourceHandle& Level() const { return level; }
    LevelResourceHandle& LevelHandle() { return level; }
    virtual int Locks() const { return locks; }
    virtual void SetLocks(int value) { locks = value; }
    virtual int MaxLocks() const { return maxLocks; }
    virtual void SetMaxLocks(int value) { maxLocks = value; }
    virtual float ForceMultiplier() const { return forceMultiplier; }
    virtual void SetForceMultiplier(float value) { forceMultiplier = value; }
    // The layout's name up to its first dot.
    virtual std::string LevelName() const;
    // The first stage of this level's chain.
    virtual plat::Ref<LevelMeta> RootLevel();

    bool IsPlayDisabled() const { return isPlayDisabled; }
    const kestrel::io::SpriteHandle& Background() const { return background; }
    const kestrel::io::SpriteHandle& DiceBackground() const { return diceBackground; }
    bool SkipAds() const { return skipAds; }
    bool SkipLevelEnd() const { return skipLevelEnd; }
    const IFortunesFavor& GetFortunesFavor() const { return fortunesFavor; }
    const std::vector<LevelDice>& Dice() const { return levelDice.list; }
    int Repeat() const { return repeat; }
    bool AutoWin() const { return autoWin; }
    int Current() const { return current; }
    void SetCurrent(int value) { current = value; }
    const std::vector<Rolls>& GetRolls() const { return rolls.list; }
    const Harrowdel::RewardModifiers& RewardModifiers() const { return rewardModifiers; }
    int TutorialXpOverride() const { return tutorialXpOverride; }
    float ChangeTime() const { return changeTime; }
    bool ChangeTimeAllPhases() const { return changeTimeAllPhases; }
    bool SkipTimeMachine() const { return skipTimeMachine; }
    bool SkipTournament() const { return skipTournament; }
    bool SkipTutorials() const { return skipTutorials; }
    void SetSkipTutorials(bool value) { skipTutorials = value; }
    bool DisableLocking() const { return disableLocking; }
    bool DisableCriticals() const { return disableCriticals; }
    bool DisableDiceExamine() const { return disableDiceExamine; }
    bool DisableFallStun() const { return disableFallStun; }
    bool StackPlayerArmor() const { return stackPlayerArmor; }
    const kestrel::engine::OverridingInt& LocksPerTurn() const { return locksPerTurn; }
    bool BossLevel() const { return bossLevel; }
    int SagaMapNumber() const { return sagaMapNumber; }
    int SubLevelIndex() const { return subLevelIndex; }

    // The level played after this one: a temporary one, the next stage, this level again while repeats remain, or
    // none.
    plat::Ref<LevelMeta> NextLevel();
    void SetNextLevel(plat::Ref<LevelMeta> next) { tempNext = std::move(next); }
    const plat::Ref<LevelMeta>& PreviousLevel() const { return previousLevel; }
    bool StoreProgress() const { return !nextLevel; }
    bool HasSubLevels() const { return nextLevel || previousLevel; }
    // A new list of the fixed team: positions 0 to 5 whose die is set.
    std::vector<Harrowdel::Dice> DiceModels() const;
    bool HasExcludedDice() const { return !excludedDice.empty(); }
    bool IsDiceExcluded(const std::string& diceName) const;
    // Loads the layout, then forgets a temporary next level.
    void LoadLevelResources(kestrel::io::IResourceManager& resources);
    // Releases the layout and its placements' resources.
    void Unload();
    // The display name: the generic numbered name when "UseLevelGeneric" says true, else the text of the level's
    // name without its "Nightmare" suffix.
    // L is the game's text lookup (ILang).
    template <class L>
    static std::string GetLocalizedName(L& lang, LevelMeta& level) {
        if (IsTrueText(lang.UseLevelGeneric())) return lang.LevelGeneric(level.SagaMapNumber());
        return lang.Get(level.LocalizedNameKey());
    }
    // The text key of the name: the layout's name without a "Nightmare" suffix.
    std::string LocalizedNameKey() const;
    // "true" in any case.
    static bool IsTrueText(const std::string& text);
    void InitLevelOrder(int number) {
        sagaMapNumber = number;
        subLevelIndex = 0;
    }
    // Links each stage of the chain that starts here to the stage before it and numbers its position.
    void InitSubLevels();
    // Written by the episode list build.
    void SetSagaMapNumber(int number) { sagaMapNumber = number; }
    void SetSubLevelIndex(int index) { subLevelIndex = index; }

    float forceMultiplier = 0.0f;
    int locks = 0;
    kestrel::engine::OverridingInt locksPerTurn;
    int maxLocks = 0;
    FortunesFavor fortunesFavor;
    kestrel::io::SpriteHandle background;
    kestrel::io::SpriteHandle diceBackground;
    LevelResourceHandle level;
    bool bossLevel = false;
    bool skipTimeMachine = false;
    bool skipTournament = false;
    bool skipTutorials = false;
    float changeTime = 0.0f;
    bool changeTimeAllPhases = false;
    bool disableLocking = false;
    bool disableCriticals = false;
    bool disableDiceExamine = false;
    bool disableFallStun = false;
    bool stackPlayerArmor = false;
    bool isPlayDisabled = false;
    bool skipAds = false;
    bool skipLevelEnd = false;
    std::vector<DiceHandle> excludedDice;
    Harrowdel::RewardModifiers rewardModifiers;
    int tutorialXpOverride = 0;
    LevelDiceWrapper levelDice;
    ForceRoll initialRoll;
    plat::Ref<LevelMeta> nextLevel;
    RollsWrapper rolls;
    bool autoWin = false;
    int repeat = 1;

  private:
    plat::Ref<LevelMeta> previousLevel;
    int current = 1;
    plat::Ref<LevelMeta> tempNext;
    int sagaMapNumber = 0;
    int subLevelIndex = 0;
};

class LevelMetaHandle : public kestrel::io::ResourceHandle<LevelMeta> {
  public:
    LevelMetaHandle() = default;
    LevelMetaHandle(const LevelMetaHandle&) = default;
    LevelMetaHandle& operator=(const LevelMetaHandle&) = default;
};

}  // namespace Harrowdel

namespace plat {

// Placements read from a plain list or from a character grid with a legend; written as a plain list.
template <>
struct Codec<Harrowdel::OccupantPlacements> {
    static std::string Name() { return "a list of placements, or a grid with a legend"; }
    static void Read(const Doc& doc, Harrowdel::OccupantPlacements& value, ReadContext& context);
    static void Write(Doc& doc, const Harrowdel::OccupantPlacements& value, WriteContext& context);
    static void Copy(Harrowdel::OccupantPlacements& to, const Harrowdel::OccupantPlacements& from,
                     CloneContext& context);
};

}  // namespace plat
