// One die of the player's record: its type, level, evolution, shards and its slot in each team. The level data
// builds preset teams of them and the player record stores them, so the record lives with the game data.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/codec.h"
#include "platform/core/ordered_map.h"

namespace Harrowdel {

class IDicePositioner;

// The team a slot of a die belongs to; the value indexes the die's positions.
enum class DicePosition {
    SagaMap = 0,
    Tournament = 1,
    TimeMachine = 2,
    Fire = 3,
    Water = 4,
    Earth = 5,
    Air = 6,
    Misfortune = 7,
    Resource = 8,
    SpecialEvent = 9,
    RecurringEvent = 10,
    TournamentMonday = 11,
    TournamentTuesday = 12,
    TournamentWednesday = 13,
    TournamentThursday = 14,
    TournamentFriday = 15,
    TournamentWeekend = 16,
    SideMissionFire = 17,
    SideMissionWater = 18,
    SideMissionEarth = 19,
    SideMissionAir = 20,
    SideMissionMisfortune = 21,
    TitanFire = 22,
    TitanWater = 23,
    TitanEarth = 24,
    TitanAir = 25,
    TitanMisfortune = 26,
    TitanWeekend = 27,
    SideMissionMisfortune2 = 28,
};

class Dice {
  public:
    static constexpr int MaxEvolution = 5;

    Dice() : Dice(1, 1) {}
    Dice(int level, int evolution) : level_(level), evolution_(evolution) {}
    Dice(std::string type, int level, int position) : Dice(std::move(type), level, 1, position) {}
    Dice(std::string type, int level, int evolution, int position);

    const std::string& Type() const { return type_; }
    void SetType(std::string type) { type_ = std::move(type); }
    int Level() const { return level_; }
    void SetLevel(int level) { level_ = level; }
    int StartEvo() const { return startEvo_; }
    void SetStartEvo(int evolution) { startEvo_ = evolution; }
    // Never below 0: a negative stored or given evolution counts as 0.
    int Evolution() const { return evolution_ < 0 ? 0 : evolution_; }
    void SetEvolution(int evolution) { evolution_ = evolution < 0 ? 0 : evolution; }
    int Shards() const { return shards_; }
    void SetShards(int shards) { shards_ = shards; }
    const std::vector<int>& Positions() const { return positions_; }
    void SetPositions(std::vector<int> positions) { positions_ = std::move(positions); }
    const plat::OrderedMap<int, int>& HardModePositions() const { return hardModePositions_; }
    plat::OrderedMap<int, int>& HardModePositions() { return hardModePositions_; }
    void SetHardModePositions(plat::OrderedMap<int, int> positions) { hardModePositions_ = std::move(positions); }
    int EvolutionOffset() const { return evolutionOffset_; }
    void SetEvolutionOffset(int offset) { evolutionOffset_ = offset; }

    // The player owns the die; one at evolution 0 only holds shards.
    bool Unlocked() const { return evolution_ > 0; }
    bool Selected() const { return Position() >= 0; }

    // The slot in that team, -1 when the die is not in it.
    int GetPosition(DicePosition team) const;
    // Pads the positions with -1 up to the team's index, then stores the slot.
    void SetPosition(DicePosition team, int slot);
    void UnSelect(DicePosition team);
    void UnSelect();
    // Periods 0 to 4 are the weekday tournaments; any other period is the weekend's.
    int GetTournamentPosition(int period) const { return GetPosition(TournamentTeam(period)); }
    void SetTournamentPosition(int period, int slot) { SetPosition(TournamentTeam(period), slot); }
    bool IsSelected(const IDicePositioner& positioner) const;

    int Position() const { return GetPosition(DicePosition::SagaMap); }
    void SetPosition(int slot) { SetPosition(DicePosition::SagaMap, slot); }
    int TournamentPosition() const { return GetPosition(DicePosition::Tournament); }
    void SetTournamentPosition(int slot) { SetPosition(DicePosition::Tournament, slot); }
    int TimeMachinePosition() const { return GetPosition(DicePosition::TimeMachine); }
    int FirePosition() const { return GetPosition(DicePosition::Fire); }
    int WaterPosition() const { return GetPosition(DicePosition::Water); }
    int EarthPosition() const { return GetPosition(DicePosition::Earth); }
    int AirPosition() const { return GetPosition(DicePosition::Air); }
    int MisfortunePosition() const { return GetPosition(DicePosition::Misfortune); }
    int ResourcePosition() const { return GetPosition(DicePosition::Resource); }
    int SpecialEventPosition() const { return GetPosition(DicePosition::SpecialEvent); }
    int RecurringEventPosition() const { return GetPosition(DicePosition::RecurringEvent); }

    // Same type, level, shards and stored evolution.
    bool operator==(const Dice& other) const;
    std::size_t Hash() const;

    // The start evolution of dice stored before start evolutions were saved; none for other names.
    static std::optional<int> BuiltInStartEvolution(const std::string& name);

  private:
    static DicePosition TournamentTeam(int period);

    std::string type_;
    int level_ = 1;
    int startEvo_ = 0;
    int evolution_ = 1;
    int shards_ = 0;
    std::vector<int> positions_;
    plat::OrderedMap<int, int> hardModePositions_;
    int evolutionOffset_ = 0;
};

}  // namespace Harrowdel

namespace plat {

// Dice are written by their eight keys and read by the die converter, which also takes the older one-slot keys.
template <>
struct Codec<Harrowdel::Dice> {
    static std::string Name() { return "Dice"; }
    static void Read(const Doc& doc, Harrowdel::Dice& value, ReadContext& context);
    static void Write(Doc& doc, const Harrowdel::Dice& value, WriteContext& context);
    static void Copy(Harrowdel::Dice& to, const Harrowdel::Dice& from, CloneContext&) { to = from; }
};

}  // namespace plat
