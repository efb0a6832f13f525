#include "game/data/dice_record.h"

#include <functional>
#include <map>

#include "game/data/level_parameters.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_ENUM(DicePosition, SagaMap, Tournament, TimeMachine, Fire, Water, Earth, Air, Misfortune, Resource, SpecialEvent,
          RecurringEvent, TournamentMonday, TournamentTuesday, TournamentWednesday, TournamentThursday,
          TournamentFriday, TournamentWeekend, SideMissionFire, SideMissionWater, SideMissionEarth, SideMissionAir,
          SideMissionMisfortune, TitanFire, TitanWater, TitanEarth, TitanAir, TitanMisfortune, TitanWeekend,
          SideMissionMisfortune2);

Dice::Dice(std::string type, int level, int evolution, int position) : Dice(level, evolution) {
    type_ = std::move(type);
    SetPosition(DicePosition::SagaMap, position);
}

int Dice::GetPosition(DicePosition team) const {
    auto index = static_cast<std::size_t>(team);
    return index < positions_.size() ? positions_[index] : -1;
}

void Dice::SetPosition(DicePosition team, int slot) {
    auto index = static_cast<std::size_t>(team);
    while (positions_.size() <= index) positions_.push_back(-1);
    positions_[index] = slot;
}

void Dice::UnSelect(DicePosition team) {
    auto index = static_cast<std::size_t>(team);
    if (index < positions_.size()) positions_[index] = -1;
}

void Dice::UnSelect() {
    for (int& slot : positions_) slot = -1;
}

DicePosition Dice::TournamentTeam(int period) {
    if (period >= 0 && period <= 4)
        return static_cast<DicePosition>(static_cast<int>(DicePosition::TournamentMonday) + period);
    return DicePosition::TournamentWeekend;
}

bool Dice::IsSelected(const IDicePositioner& positioner) const {
    return positioner.GetPosition(*this) >= 0;
}

bool Dice::operator==(const Dice& other) const {
    return type_ == other.type_ && level_ == other.level_ && shards_ == other.shards_ && evolution_ == other.evolution_;
}

std::size_t Dice::Hash() const {
    std::size_t hash = std::hash<std::string>{}(type_);
    for (int part : {level_, evolution_, shards_}) hash = hash * 31 + std::hash<int>{}(part);
    return hash;
}

std::optional<int> Dice::BuiltInStartEvolution(const std::string& name) {
    static const std::map<std::string, int> table{
        {"Cyclops", 1}, {"EvilEye", 1},   {"FireElemental", 1}, {"GiantToad", 1},  {"GreenSlime", 1},
        {"Griffin", 1}, {"Harpy", 2},     {"Hellhound", 1},     {"Hydra", 2},      {"Imp", 2},
        {"Knight", 1},  {"Kraken", 1},    {"Mermaid", 1},       {"Naga", 1},       {"Orc", 3},
        {"Phoenix", 1}, {"RedDragon", 3}, {"Salamander", 1},    {"SeaSerpent", 2}, {"SkeletonArcher", 1},
        {"Spider", 1},  {"Unicorn", 1},   {"Vampire", 2},       {"WindSpirit", 1}, {"Witch", 3},
        {"Wizard", 3},  {"Yeti", 3},      {"Panda", 2},
    };
    auto found = table.find(name);
    if (found == table.end()) return std::nullopt;
    return found->second;
}

}  // namespace Harrowdel

namespace plat {

namespace {

const Doc& Required(const Doc& doc, std::string_view key) {
    const Doc* value = doc.Find(key);
    if (!value) throw DocError(doc.Place(), fmt::format("Dice has no \"{}\"", key));
    return *value;
}

int ReadInt(const Doc& value, ReadContext& context) {
    int number = 0;
    Codec<int>::Read(value, number, context);
    return number;
}

}  // namespace

void Codec<Harrowdel::Dice>::Read(const Doc& doc, Harrowdel::Dice& value, ReadContext& context) {
    using Harrowdel::DicePosition;
    if (!doc.IsMap()) throw DocError(doc.Place(), "expected a Dice record");
    Harrowdel::Dice die;
    const Doc& type = Required(doc, "type");
    if (type.IsString()) die.SetType(type.AsString());
    die.SetLevel(ReadInt(Required(doc, "level"), context));
    die.SetEvolution(ReadInt(Required(doc, "evolution"), context));
    die.SetShards(ReadInt(Required(doc, "shards"), context));
    die.SetStartEvo(die.Evolution());
    const Doc* startEvo = doc.Find("startEvo");
    auto builtIn = Harrowdel::Dice::BuiltInStartEvolution(die.Type());
    if (!startEvo && builtIn) {
        die.SetStartEvo(*builtIn);
    } else if (startEvo) {
        die.SetStartEvo(ReadInt(*startEvo, context));
    }
    if (const Doc* offset = doc.Find("evolutionOffset")) die.SetEvolutionOffset(ReadInt(*offset, context));
    if (const Doc* positions = doc.Find("positions")) {
        std::vector<int> read;
        Codec<std::vector<int>>::Read(*positions, read, context);
        die.SetPositions(std::move(read));
    }
    static const char* const olderKeys[] = {"position",     "tournamentPosition", "timeMachinePosition",
                                            "firePosition", "waterPosition",      "earthPosition",
                                            "airPosition",  "misfortunePosition", "resourcePosition"};
    for (int slot = 0; slot < 9; ++slot) {
        auto team = static_cast<DicePosition>(slot);
        const Doc* older = doc.Find(olderKeys[slot]);
        if (!older) {
            die.SetPosition(team, die.GetPosition(team));
        } else {
            die.SetPosition(team, older->IsNull() ? -1 : ReadInt(*older, context));
        }
    }
    if (const Doc* hard = doc.Find("hardModePositions")) {
        if (!hard->IsMap()) throw DocError(hard->Place(), "expected a map of hard-mode slots");
        Codec<OrderedMap<int, int>>::Read(*hard, die.HardModePositions(), context);
    }
    value = std::move(die);
}

void Codec<Harrowdel::Dice>::Write(Doc& doc, const Harrowdel::Dice& value, WriteContext& context) {
    doc = Doc::MakeMap();
    doc.Set("type", Doc(value.Type()));
    doc.Set("level", Doc(static_cast<std::int64_t>(value.Level())));
    doc.Set("startEvo", Doc(static_cast<std::int64_t>(value.StartEvo())));
    doc.Set("evolution", Doc(static_cast<std::int64_t>(value.Evolution())));
    doc.Set("shards", Doc(static_cast<std::int64_t>(value.Shards())));
    Doc positions;
    Codec<std::vector<int>>::Write(positions, value.Positions(), context);
    doc.Set("positions", std::move(positions));
    Doc hard;
    Codec<OrderedMap<int, int>>::Write(hard, value.HardModePositions(), context);
    doc.Set("hardModePositions", std::move(hard));
    doc.Set("evolutionOffset", Doc(static_cast<std::int64_t>(value.EvolutionOffset())));
}

}  // namespace plat
