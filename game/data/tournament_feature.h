// The tournaments' settings record: the feature-wide defaults, the scoring rules and the list of tournament
// definitions, each a timing cut into daily periods and a rotation of tournament assets with their tiers, levels,
// difficulties and weekday settings.
#pragma once

#include <string>
#include <vector>

#include "framework/core/range.h"
#include "framework/engine/overriding.h"
#include "framework/io/resource_handle.h"
#include "framework/io/resource_manager.h"
#include "framework/util/rlist_wrapper.h"
#include "game/data/board_records.h"
#include "game/data/event_timing.h"
#include "game/data/level_parameters.h"
#include "game/data/resources.h"
#include "game/data/runeward_live_feature.h"
#include "game/data/tile_occupant_settings.h"
#include "platform/core/color.h"

namespace Harrowdel {

using kestrel::engine::OverridingFloat;
using kestrel::engine::OverridingInt;

// The score of one kind of occupant: its short id as the evidence records it, and its settings.
struct MonsterScore {
    std::string evidence;
    TileOccupantSettingsHandle monster;
    int score = 0;

    MonsterScore() = default;
    MonsterScore(const std::string& name, std::string evidence, int score);
    // The settings' name without ".asset".
    std::string Monster() const;
    const std::string& Evidence() const { return evidence; }
    int Score() const { return score; }
};

struct RecipeScore {
    std::string evidence;
    RecipeHandle recipe;
    int score = 0;

    RecipeScore() = default;
    RecipeScore(const std::string& name, std::string evidence, int score);
    std::string Recipe() const;
    const std::string& Evidence() const { return evidence; }
    int Score() const { return score; }
};

// The score of a combo of `count` equal faces.
struct CountScore {
    std::string evidence;
    int count = 0;
    int score = 0;

    CountScore() = default;
    CountScore(int count, int score) : count(count), score(score) {}
    const std::string& Evidence() const { return evidence; }
    int Count() const { return count; }
    int Score() const { return score; }
};

using MonsterScoreWrapper = kestrel::util::RListWrapper<MonsterScore>;
using RecipeScoreWrapper = kestrel::util::RListWrapper<RecipeScore>;
using CounterScoreWrapper = kestrel::util::RListWrapper<CountScore>;

class ITournamentScoring {
  public:
    virtual ~ITournamentScoring() = default;
    virtual const OverridingInt& LevelClearScore() const = 0;
    virtual const OverridingInt& DefaultKillScore() const = 0;
    virtual const std::vector<MonsterScore>& MonsterScores() const = 0;
    virtual const std::vector<RecipeScore>& RecipeScores() const = 0;
    virtual const OverridingInt& UnscathedScore() const = 0;
    virtual const std::vector<CountScore>& OfAKinds() const = 0;
    virtual const OverridingInt& HealthScoreMax() const = 0;
    virtual const OverridingFloat& ProgressMultiplier() const = 0;
    virtual const OverridingInt& MaxMultiplier() const = 0;
    // Whether an entry lists the occupant of that name.
    virtual bool Contains(const std::string& key) const = 0;
};

// One layer of scoring rules: a tournament's own, or the feature's defaults beneath them.
struct TournamentScoring : ITournamentScoring {
    // Stands for every occupant without an entry of its own.
    static constexpr const char* DefaultOccupant = "=O";

    std::string crypticString;
    OverridingInt defaultKillScore;
    MonsterScoreWrapper monsterScores;
    RecipeScoreWrapper recipesScores;
    CounterScoreWrapper ofAKinds;
    OverridingInt unscathedScore;
    OverridingInt levelClearScore;
    OverridingInt healthScoreMax;
    OverridingInt maxMultiplier;
    OverridingFloat progressMultiplier;

    const OverridingInt& LevelClearScore() const override { return levelClearScore; }
    const OverridingInt& DefaultKillScore() const override { return defaultKillScore; }
    const std::vector<MonsterScore>& MonsterScores() const override { return monsterScores; }
    const std::vector<RecipeScore>& RecipeScores() const override { return recipesScores; }
    const OverridingInt& UnscathedScore() const override { return unscathedScore; }
    const std::vector<CountScore>& OfAKinds() const override { return ofAKinds; }
    const OverridingInt& HealthScoreMax() const override { return healthScoreMax; }
    const OverridingFloat& ProgressMultiplier() const override { return progressMultiplier; }
    const OverridingInt& MaxMultiplier() const override { return maxMultiplier; }
    bool Contains(const std::string& key) const override;
};

// A difficulty the player may choose for a run: a harder level and a larger score.
struct TournamentDifficulty : ILevelDifficulty {
    float scoreMultiplier = 1.0f;
    float difficultyMultiplier = 1.0f;

    float ScoreMultiplier() const override { return scoreMultiplier; }
    float DifficultyMultiplier() const override { return difficultyMultiplier; }
};

// The settings of one weekday: the favoured elements and how much harder the levels are.
struct TournamentDay {
    ::Harrowdel::FortunesFavor fortunesFavor;
    // The key keeps its designers' spelling.
    float difficultyMultipler = 1.0f;

    const ::Harrowdel::FortunesFavor& FortunesFavor() const { return fortunesFavor; }
    float DifficultyMultiplier() const { return difficultyMultipler; }
};

class ITier {
  public:
    virtual ~ITier() = default;
    virtual const std::string& ShortName() const = 0;
    virtual const std::string& TierName() const = 0;
    // The share of the leaderboard the tier reaches down to, in percent.
    virtual float MaxPercentage() const = 0;
    virtual const ::Harrowdel::ResourceReward& ResourceReward() const = 0;
    virtual const ::Harrowdel::ResourceReward& SpanResourceReward() const = 0;
    virtual int GachaRoll() const = 0;
    // Leaderboard positions, 1-based and inclusive, and the scores seen in them.
    virtual int Best() const = 0;
    virtual int BestScore() const = 0;
    virtual int Worst() const = 0;
    virtual int WorstScore() const = 0;
    // The pictures once loaded; empty for an empty or unloaded handle.
    virtual std::string Ornament() const = 0;
    virtual std::string Background() const = 0;
    virtual std::string ListItem() const = 0;
    virtual std::string RomanNumeral() const = 0;
    virtual std::string Button() const = 0;
    virtual plat::Color NameColor() const = 0;
    virtual plat::Color RankColor() const = 0;
    virtual int TierIndex() const = 0;
    virtual void LoadResources(kestrel::io::IResourceManager& resources) = 0;
    virtual bool IsWithin(int position) const = 0;
};

struct Tier : ITier {
    std::string tier;
    std::string shortName;
    // Tenths of a percent, within 0 to 1000; only the maximum counts.
    kestrel::util::Range percentage;
    ::Harrowdel::ResourceReward resourceReward;
    ::Harrowdel::ResourceReward spanResourceReward;
    int gachaRolls = 0;
    kestrel::io::SpriteHandle ornament;
    kestrel::io::SpriteHandle background;
    kestrel::io::SpriteHandle button;
    kestrel::io::SpriteHandle listItem;
    kestrel::io::SpriteHandle romanNumeral;
    plat::Color nameColor{1, 1, 1, 1};
    plat::Color rankColor{1, 1, 1, 1};

    // Filled for one leaderboard; not stored.
    int best = 0;
    int worst = 0;
    int bestScore = 0;
    int worstScore = 0;
    int tierIndex = 0;

    Tier() = default;
    Tier(float min, float max) : percentage(min, max, 0) {}

    const std::string& ShortName() const override { return shortName; }
    const std::string& TierName() const override { return tier; }
    float MaxPercentage() const override { return percentage.Max() / 10.0f; }
    const ::Harrowdel::ResourceReward& ResourceReward() const override { return resourceReward; }
    const ::Harrowdel::ResourceReward& SpanResourceReward() const override { return spanResourceReward; }
    int GachaRoll() const override { return gachaRolls; }
    int Best() const override { return best; }
    int BestScore() const override { return bestScore; }
    int Worst() const override { return worst; }
    int WorstScore() const override { return worstScore; }
    std::string Ornament() const override;
    std::string Background() const override;
    std::string ListItem() const override;
    std::string RomanNumeral() const override;
    std::string Button() const override;
    plat::Color NameColor() const override { return nameColor; }
    plat::Color RankColor() const override { return rankColor; }
    int TierIndex() const override { return tierIndex; }
    void LoadResources(kestrel::io::IResourceManager& resources) override;
    bool IsWithin(int position) const override { return best <= position && position <= worst; }
    // "Tier {min}-{max}".
    std::string ToString() const;
};

using TierWrapper = kestrel::util::RListWrapper<Tier>;
using TournamentDifficultyWrapper = kestrel::util::RListWrapper<TournamentDifficulty>;

class ITournament {
  public:
    virtual ~ITournament() = default;
    virtual const std::string& Description() const = 0;
    // The overriding values as authored: the caller gives the feature's value as the default.
    virtual const OverridingInt& Cooldown() const = 0;
    virtual const OverridingInt& ClosingPeriod() const = 0;
    virtual const OverridingInt& EnergyCost() const = 0;
    virtual const OverridingInt& BlacklistedEnergyCost() const = 0;
    virtual const OverridingInt& ReplayCost() const = 0;
    virtual const OverridingInt& StartLocks() const = 0;
    virtual int TournamentSize() const = 0;
    virtual int SpanningTournamentSize() const = 0;
    virtual const std::vector<OccupantReplacement>& OccupantReplacements() const = 0;
    virtual const TournamentScoring& Scoring() const = 0;
    // A fresh list of the tiers, best first.
    virtual std::vector<ITier*> Tiers() = 0;
    // The tiers with their position ranges in a leaderboard of that many players.
    virtual std::vector<ITier*> GetTiersWithPositions(int numPlayers) = 0;
    // The tiers with their scores in a leaderboard are GetTiersWithScores of the tournament service's header, which
    // knows the leaderboard.
    virtual const std::vector<OccupantOverride>& OccupantOverrides() const = 0;
    virtual const kestrel::io::SpriteHandle& Background() const = 0;
    virtual const kestrel::io::SpriteHandle& BackgroundBlurred() const = 0;
    virtual const kestrel::io::SpriteHandle& DiceBackground() const = 0;
    // The tier of a 1-based position; the last tier for a position below every range.
    virtual ITier* GetTier(int position, int numPlayers) = 0;
    virtual void LoadResources(kestrel::io::IResourceManager& resources) = 0;
    // The strength multiplier of the level at that 0-based index in a run; 1 without a list.
    virtual float GetForceMultiplier(int levelIndex) const = 0;
    virtual plat::Color TileColor() const = 0;
    // 0 is Monday; another index gives a default day.
    virtual TournamentDay GetDayConfig(int index) const = 0;
    virtual std::vector<const ILevelDifficulty*> Difficulties() const = 0;
    virtual int LogSize() const = 0;
    virtual int SpanningLogSize() const = 0;
    // The number of levels in a run.
    virtual int Size() const = 0;
    virtual const std::string& RulesTitle() const = 0;
    virtual const std::vector<std::string>& Rules() const = 0;
};

// One daily tournament, authored as an asset of its own that definitions rotate through.
class Tournament : public plat::Object, public ITournament {
  public:
    const std::string& Description() const override { return description; }
    const OverridingInt& Cooldown() const override { return cooldown; }
    const OverridingInt& ClosingPeriod() const override { return closingPeriod; }
    const OverridingInt& EnergyCost() const override { return energyCost; }
    const OverridingInt& BlacklistedEnergyCost() const override { return blacklistedEnergyCost; }
    const OverridingInt& ReplayCost() const override { return replayCost; }
    const OverridingInt& StartLocks() const override { return startLocks; }
    int TournamentSize() const override { return tournamentSize; }
    int SpanningTournamentSize() const override { return spanningTournamentSize; }
    const std::vector<OccupantReplacement>& OccupantReplacements() const override { return occupantReplacements; }
    const TournamentScoring& Scoring() const override { return scoring; }
    std::vector<ITier*> Tiers() override;
    // Replaces the stored tiers.
    void SetTiers(std::vector<Tier> replacement);
    std::vector<ITier*> GetTiersWithPositions(int numPlayers) override;
    const std::vector<OccupantOverride>& OccupantOverrides() const override { return occupantOverrides; }
    const kestrel::io::SpriteHandle& Background() const override { return background; }
    const kestrel::io::SpriteHandle& BackgroundBlurred() const override { return backgroundBlurred; }
    const kestrel::io::SpriteHandle& DiceBackground() const override { return diceBackground; }
    ITier* GetTier(int position, int numPlayers) override;
    void LoadResources(kestrel::io::IResourceManager& resources) override;
    float GetForceMultiplier(int levelIndex) const override;
    plat::Color TileColor() const override { return tileColor; }
    TournamentDay GetDayConfig(int index) const override;
    std::vector<const ILevelDifficulty*> Difficulties() const override;
    int LogSize() const override { return logSize; }
    int SpanningLogSize() const override { return spanningLogSize; }
    int Size() const override { return static_cast<int>(forceMultipliers.size()); }
    const std::string& RulesTitle() const override { return rulesTitle; }
    const std::vector<std::string>& Rules() const override { return rules; }

    std::string description;
    int tournamentSize = 1000;
    int spanningTournamentSize = 1000;
    int logSize = 14;
    int spanningLogSize = 14;
    kestrel::io::SpriteHandle background;
    kestrel::io::SpriteHandle backgroundBlurred;
    kestrel::io::SpriteHandle diceBackground;
    plat::Color tileColor{1, 1, 1, 1};
    std::vector<OccupantReplacement> occupantReplacements;
    std::vector<OccupantOverride> occupantOverrides;
    // No longer read; kept so that older assets load.
    OverridingInt diceLevel;
    OverridingInt cooldown;
    OverridingInt closingPeriod;
    OverridingInt energyCost;
    OverridingInt blacklistedEnergyCost;
    OverridingInt replayCost;
    OverridingInt startLocks;
    TierWrapper tiers;
    TournamentScoring scoring;
    std::vector<float> forceMultipliers;
    TournamentDifficultyWrapper difficulty;
    std::string rulesTitle;
    std::vector<std::string> rules;
    TournamentDay monday;
    TournamentDay tuesday;
    TournamentDay wednesday;
    TournamentDay thursday;
    TournamentDay friday;
    TournamentDay saturday;
    TournamentDay sunday;
};

class ITournamentDef {
  public:
    virtual ~ITournamentDef() = default;
    // The blacklisted names replace the normal ones while the flag is set, unless they are empty.
    virtual const std::string& Name() const = 0;
    virtual const std::string& SpanName() const = 0;
    virtual const std::string& Description() const = 0;
    // A fresh list of the rotation.
    virtual std::vector<plat::Ref<Tournament>> Tournaments() const = 0;
    virtual const EventTiming& TournamentTiming() const = 0;
    virtual bool Blacklisted() const = 0;
    virtual void SetBlacklisted(bool blacklisted) = 0;
    // Daily periods in one weekly tournament.
    virtual int Span() const = 0;
};

using TournamentWrapper = kestrel::util::RListWrapper<plat::Ref<Tournament>>;

struct TournamentDef : ITournamentDef {
    std::string tournamentName;
    std::string description;
    std::string blacklistedName;
    std::string tournamentSpanName;
    std::string blacklistedSpanName;
    EventTiming tournamentTiming;
    int span = 0;
    TournamentWrapper tournaments;
    // Set at run time for a player over the resource caps; not stored.
    bool blacklisted = false;

    const std::string& Name() const override;
    const std::string& SpanName() const override;
    const std::string& Description() const override { return description; }
    std::vector<plat::Ref<Tournament>> Tournaments() const override { return tournaments.list; }
    const EventTiming& TournamentTiming() const override { return tournamentTiming; }
    bool Blacklisted() const override { return blacklisted; }
    void SetBlacklisted(bool value) override { blacklisted = value; }
    int Span() const override { return span; }
};

// The most of each resource a player may hold before the active definition is blacklisted for them.
struct MaxResources {
    int gold = 0;
    int diamonds = 0;
    // Compared with the shards of every single die.
    int shards = 0;
    int wyrdlots = 0;
    int energy = 0;

    int Gold() const { return gold; }
    int Diamonds() const { return diamonds; }
    int Shards() const { return shards; }
    int Wyrdlots() const { return wyrdlots; }
    int Energy() const { return energy; }
};

using TournamentDefWrapper = kestrel::util::RListWrapper<TournamentDef>;

class ITournamentFeature {
  public:
    virtual ~ITournamentFeature() = default;
    virtual int StartLocks() const = 0;
    virtual int EnergyCost() const = 0;
    virtual int ReplayCost() const = 0;
    virtual const MaxResources& MaxPlayerResources() const = 0;
    virtual float MaxDifficultyModifier() const = 0;
    virtual const ILevelChallenge& Challenge() const = 0;
    virtual int Cooldown() const = 0;
    // Seconds before a daily tournament ends in which no new run may start.
    virtual int ClosingPeriod() const = 0;
    // A fresh list of the definitions, in order.
    virtual std::vector<TournamentDef*> Tournaments() = 0;
    virtual const TournamentScoring& DefaultScoring() const = 0;
};

class TournamentFeature : public RunewardLiveFeature, public ITournamentFeature, public ILevelChallenge {
  public:
    int StartLocks() const override { return startLocks; }
    int EnergyCost() const override { return energyCost; }
    int ReplayCost() const override { return replayCost; }
    const MaxResources& MaxPlayerResources() const override { return maxPlayerResources; }
    float MaxDifficultyModifier() const override { return maxDifficultyModifier; }
    const ILevelChallenge& Challenge() const override { return *this; }
    int Cooldown() const override { return cooldown; }
    int ClosingPeriod() const override { return closingPeriod; }
    std::vector<TournamentDef*> Tournaments() override;
    const TournamentScoring& DefaultScoring() const override { return defaultScoring; }
    // No in-level tutorials in a tournament level.
    bool TutorialsEnabled() const override { return false; }
    kestrel::io::PrefabHandle<> InGameView() const override { return inGameView; }

    // The in-level challenge piece of a tournament level.
    kestrel::io::PrefabHandle<> inGameView;
    // The designers' data also carries the info dialog's dim, which nothing reads; the record leaves it out.
    MaxResources maxPlayerResources;
    float maxDifficultyModifier = 0.0f;
    int closingPeriod = 0;
    int cooldown = 0;
    TournamentScoring defaultScoring;
    int startLocks = 0;
    int energyCost = 0;
    int replayCost = 0;
    TournamentDefWrapper tournaments;
};

}  // namespace Harrowdel
