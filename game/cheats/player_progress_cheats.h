// The progress presets: a designer-written state of a player (level and experience, resources, dice, the maps and
// the side missions, teams, lessons, quests, story pages and offers) that rewrites a player record, and the list of
// them that the experience bar's cheat menu offers. A development build chooses one there; the record is then saved
// and the game restarts onto it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/range.h"
#include "framework/engine/level_kinds.h"
#include "game/data/board_records.h"
#include "game/data/dice_record.h"

namespace kestrel::network {
class IServerTime;
}
namespace plat {
class AssetDatabase;
class InjectionBinder;
}  // namespace plat

namespace Harrowdel {

class Player;
class IEpisodeList;
class IEpisodeListSlice;
class IPlayerLevelsFeature;
class IGachaSettings;
class IQuestService;
class IAvailableTutorials;
class IAvailableDice;
class IMetaRecorder;
class IRequireProgress;
class ITutorial;
class IFortunesFavor;
namespace SideMissions {
class ISideMissionsService;
}

// What Apply works with; each may be missing, and the steps that need a missing one are left out.
struct PresetServices {
    IEpisodeList* episodes = nullptr;
    const IPlayerLevelsFeature* playerLevels = nullptr;
    const IGachaSettings* gacha = nullptr;
    SideMissions::ISideMissionsService* sideMissions = nullptr;
    IQuestService* quests = nullptr;
    const IAvailableTutorials* tutorials = nullptr;
    IStatCounter* statCounter = nullptr;
    IAvailableDice* availableDice = nullptr;
    IMetaRecorder* metaRecorder = nullptr;
    const kestrel::network::IServerTime* serverTime = nullptr;
};

class PlayerProgressCheat {
  public:
    // A die given with exact figures. (Not the board's dice states: a record of the preset only.)
    struct DiceState {
        DiceHandle dice;
        int level = 1;
        int startEvolution = 1;
        int evolution = 1;
        int shards = 0;
    };
    // A number of dice drawn from the Wyrdlot's dice that the player lacks, at figures drawn from the ranges.
    struct RandomDice {
        int count = 0;
        kestrel::util::Range randomDiceLevel;
        kestrel::util::Range randomDiceEvolution;
        ElementType limitedToElement = ElementType::NoElement;
    };
    struct AdventureProgress {
        ElementType element = ElementType::NoElement;
        int level = 0;
    };

    int playerLevel = 1;
    float nextLevelXpPercentage = 0.0f;
    int gold = 0;
    int diamonds = 0;
    int energy = 0;
    int freeGachaRolls = 0;
    std::vector<DiceState> diceStates;
    std::vector<RandomDice> randomDice;
    bool tutorialCompleted = false;
    int tutorialLevel = 0;
    int sagaMapLevel = 0;
    int hardModeLevel = 0;
    std::vector<AdventureProgress> adventureProgress;
    bool completeIngameTutorials = false;
    bool completeNormalMetaTutorials = false;
    bool completeSisterDieTutorial = false;
    bool completeSisterDieShardTutorial = false;
    bool completeMisfortuneAdventureTutorials = false;
    // Lesson names that stay open whatever the flags above say.
    std::vector<std::string> skipForCompletedTutorials;
    bool claimCompletedQuests = false;
    // Quest ids completed and claimed first, and quests whose steps are left unclaimed.
    std::vector<std::string> forceClaim;
    std::vector<std::string> skipClaim;
    bool returnFromLevel = false;
    LevelType returnFromLevelType = LevelType::Sagamap;
    bool calendarRewardClaimed = false;
    bool readAllCollectedStoryPages = false;
    bool skipLastCollectedStoryPage = false;
    std::vector<std::string> offersOnCooldown;
    bool skipFirstTimeOffers = false;

    // The asset's file name, which Name splits into words.
    std::string assetName;

    // "MidCampaign" reads "Mid Campaign".
    std::string Name() const;
    // Rewrites the record into the preset's state; the caller saves it.
    void Apply(Player& player, const PresetServices& services) const;

    // The map number of the last level of the slice's last episode; 0 for an empty slice.
    static int LastLevelNumber(const IEpisodeListSlice& slice);
    // Gives the strongest six candidates the team's slots 0 to 5; with favouredOnly, only dice of the favour's
    // active elements are candidates. Nothing happens unless unlocked.
    static void SelectTeamFor(Player& player, IStatCounter& statCounter, DicePosition position, bool unlocked,
                              const IFortunesFavor* favour, const IAvailableDice* availableDice, bool favouredOnly);
    // Whether the player's progress and level meet the lesson's two requirements.
    static bool ProgressRequirement(const Player& player, const ITutorial& tutorial);
    static bool IsRequirementMet(const IRequireProgress& requirement, int value);
    static bool Unlocked(const Player& player, int level, ProgressionMode mode);

  private:
    void LogUnlocked(int& count, const std::string& name) const;
};

// Rewrites the record from a new player's (the login's ids, creation and spending kept) into the preset's state, with
// the services the injection binds; the caller saves it.
void ApplyFromNewPlayer(const PlayerProgressCheat& preset, plat::InjectionBinder& injection, Player& record);

// Where the list of presets is, among the assets.
inline constexpr const char* kProgressPresetsPath = "Cheats/ProgressPresets";

// The list of presets, and the one chosen.
class IPlayerProgressCheats {
  public:
    virtual ~IPlayerProgressCheats() = default;
    virtual const std::vector<std::shared_ptr<PlayerProgressCheat>>& Cheats() const = 0;
    virtual int SelectedCheat() const = 0;
    virtual void SetSelectedCheat(int index) = 0;
    virtual bool KeepSelected() const = 0;
};

class PlayerProgressCheats : public IPlayerProgressCheats {
  public:
    // The presets' asset paths, in the menu's order.
    std::vector<std::string> cheats;
    int selectedCheat = -1;
    bool keepSelected = false;

    // Loads the listed presets from the assets; a broken one is a content error.
    void Load(plat::AssetDatabase& assets);

    const std::vector<std::shared_ptr<PlayerProgressCheat>>& Cheats() const override { return loaded_; }
    int SelectedCheat() const override { return selectedCheat; }
    void SetSelectedCheat(int index) override { selectedCheat = index; }
    bool KeepSelected() const override { return keepSelected; }
    void SetKeepSelected(bool keep) { keepSelected = keep; }
    // The loaded preset of that name ("Mid Campaign") or file name ("MidCampaign"), or null.
    std::shared_ptr<PlayerProgressCheat> Find(const std::string& name) const;

  private:
    std::vector<std::shared_ptr<PlayerProgressCheat>> loaded_;
};

}  // namespace Harrowdel
