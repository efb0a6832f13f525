/*
 * Gathers the settings a level is prepared with and decides which fortune's favor applies to it.
 * The first constructor does the real work; the shorter ones delegate to it with fixed values for
 * whatever their callers leave out, so a new setting or a changed default has to be carried
 * through each of those calls. FortunesFavor picks the source of the favor, and
 * SupportFortunesFavor builds on it by adding the level type and the favor's own Enabled answer.
 */
#include "game/meta/prelevel/prelevel_dialog.h"

namespace Harrowdel {

// Several parameters share their names with members and are moved from in the initializer list, so
// the body has to write this->difficulties: the bare name would be the parameter, already emptied
// by the move. After construction the list holds at least one entry; an empty list gets a single
// LevelDifficulty(1.0f, 1.0f), while a list with entries is kept in the order given.
PrelevelOptions::PrelevelOptions(std::string levelName, plat::Ref<LevelMeta> level,
                                 plat::Ref<IDicePositioner> dicePositionSetter, plat::Ref<ILevelBalancer> levelBalancer,
                                 LevelType type, Harrowdel::ResourceSink resourceSink, std::optional<PlayCost> cost,
                                 StartLevelFunction onStartLevel, int normalizedDiceLevel, bool allowChangeDice,
                                 std::shared_ptr<const IFortunesFavor> fortunesFavor,
                                 std::vector<plat::Ref<ILevelDifficulty>> difficulties,
                                 std::optional<std::string> buttonText, bool challengeMode,
                                 float teamRelativeDifficulty)
    : dicePositionSetter(std::move(dicePositionSetter)),
      levelName(std::move(levelName)),
      level(std::move(level)),
      levelBalancer(std::move(levelBalancer)),
      type(type),
      resourceSink(resourceSink),
      onStartLevel(std::move(onStartLevel)),
      cost(cost),
      fortunesFavors(std::move(fortunesFavor)),
      normalizedDiceLevel(normalizedDiceLevel),
      challengeMode(challengeMode),
      teamRelativeDifficulty(teamRelativeDifficulty),
      allowChangeDice(allowChangeDice),
      buttonText(std::move(buttonText)),
      difficulties(std::move(difficulties)) {
    // A level always offers at least its plain difficulty.
    if (this->difficulties.empty())
        this->difficulties.push_back(plat::Ref<ILevelDifficulty>(plat::New<LevelDifficulty>(1.0f, 1.0f)));
}

// The shortest form: no cost, no start function, no button text, and dice that may be changed. The
// null favor makes FortunesFavor fall back to the level's own, and the empty list makes the main
// constructor add the single default difficulty.
PrelevelOptions::PrelevelOptions(std::string levelName, plat::Ref<LevelMeta> level,
                                 plat::Ref<IDicePositioner> dicePositionSetter, plat::Ref<ILevelBalancer> levelBalancer,
                                 LevelType type, Harrowdel::ResourceSink resourceSink)
    : PrelevelOptions(std::move(levelName), std::move(level), std::move(dicePositionSetter), std::move(levelBalancer),
                      type, resourceSink, std::nullopt, nullptr, -1, true, nullptr, {}, std::nullopt, false, -1) {}

// The one short form that lets the caller set challengeMode; the others pass false. The remaining
// defaults match the form above.
PrelevelOptions::PrelevelOptions(std::string levelName, plat::Ref<LevelMeta> level,
                                 plat::Ref<IDicePositioner> dicePositionSetter, plat::Ref<ILevelBalancer> levelBalancer,
                                 LevelType type, Harrowdel::ResourceSink resourceSink, bool challengeMode)
    : PrelevelOptions(std::move(levelName), std::move(level), std::move(dicePositionSetter), std::move(levelBalancer),
                      type, resourceSink, std::nullopt, nullptr, -1, true, nullptr, {}, std::nullopt, challengeMode,
                      -1) {}

// Takes a plain PlayCost rather than an optional, so options built this way always carry a cost.
PrelevelOptions::PrelevelOptions(std::string levelName, plat::Ref<LevelMeta> level,
                                 plat::Ref<IDicePositioner> dicePositionSetter, plat::Ref<ILevelBalancer> levelBalancer,
                                 LevelType type, Harrowdel::ResourceSink resourceSink, PlayCost cost)
    : PrelevelOptions(std::move(levelName), std::move(level), std::move(dicePositionSetter), std::move(levelBalancer),
                      type, resourceSink, cost, nullptr, -1, true, nullptr, {}, std::nullopt, false, -1) {}

// A favor given here takes precedence over the level's own, and a null one falls back to it. An
// empty difficulties list is allowed and ends up with the default entry.
PrelevelOptions::PrelevelOptions(std::string levelName, plat::Ref<LevelMeta> level,
                                 plat::Ref<IDicePositioner> dicePositionSetter, plat::Ref<ILevelBalancer> levelBalancer,
                                 LevelType type, Harrowdel::ResourceSink resourceSink,
                                 std::shared_ptr<const IFortunesFavor> fortunesFavor,
                                 std::vector<plat::Ref<ILevelDifficulty>> difficulties)
    : PrelevelOptions(std::move(levelName), std::move(level), std::move(dicePositionSetter), std::move(levelBalancer),
                      type, resourceSink, std::nullopt, nullptr, -1, true, std::move(fortunesFavor),
                      std::move(difficulties), std::nullopt, false, -1) {}

// Carries a start function but neither cost nor favor, so the favor again comes from the level.
PrelevelOptions::PrelevelOptions(std::string levelName, plat::Ref<LevelMeta> level,
                                 plat::Ref<IDicePositioner> dicePositionSetter, plat::Ref<ILevelBalancer> levelBalancer,
                                 LevelType type, Harrowdel::ResourceSink resourceSink, StartLevelFunction onStartLevel)
    : PrelevelOptions(std::move(levelName), std::move(level), std::move(dicePositionSetter), std::move(levelBalancer),
                      type, resourceSink, std::nullopt, std::move(onStartLevel), -1, true, nullptr, {}, std::nullopt,
                      false, -1) {}

// Leaves the cost optional and lets the caller fix the dice through allowChangeDice. This is the
// short form that accepts a button text; the dice level and the relative difficulty stay at -1.
PrelevelOptions::PrelevelOptions(std::string levelName, plat::Ref<LevelMeta> level,
                                 plat::Ref<IDicePositioner> dicePositionSetter, plat::Ref<ILevelBalancer> levelBalancer,
                                 LevelType type, Harrowdel::ResourceSink resourceSink, std::optional<PlayCost> cost,
                                 StartLevelFunction onStartLevel, bool allowChangeDice,
                                 std::shared_ptr<const IFortunesFavor> fortunesFavor,
                                 std::vector<plat::Ref<ILevelDifficulty>> difficulties,
                                 std::optional<std::string> buttonText)
    : PrelevelOptions(std::move(levelName), std::move(level), std::move(dicePositionSetter), std::move(levelBalancer),
                      type, resourceSink, cost, std::move(onStartLevel), -1, allowChangeDice, std::move(fortunesFavor),
                      std::move(difficulties), std::move(buttonText), false, -1) {}

// The short form for callers that set normalizedDiceLevel and teamRelativeDifficulty themselves.
// It takes no difficulties, so the level gets just the default one.
PrelevelOptions::PrelevelOptions(std::string levelName, plat::Ref<LevelMeta> level,
                                 plat::Ref<IDicePositioner> dicePositionSetter, plat::Ref<ILevelBalancer> levelBalancer,
                                 LevelType type, Harrowdel::ResourceSink resourceSink, std::optional<PlayCost> cost,
                                 StartLevelFunction onStartLevel, int normalizedDiceLevel, bool allowChangeDice,
                                 std::shared_ptr<const IFortunesFavor> fortunesFavor, float teamRelativeDifficulty)
    : PrelevelOptions(std::move(levelName), std::move(level), std::move(dicePositionSetter), std::move(levelBalancer),
                      type, resourceSink, cost, std::move(onStartLevel), normalizedDiceLevel, allowChangeDice,
                      std::move(fortunesFavor), {}, std::nullopt, false, teamRelativeDifficulty) {}

// The favor handed in wins over the level's own, and without either the result is null, so callers
// have to check it. The pointer is borrowed: it stays usable only while these options, or the
// level they refer to, keep the favor alive.
const IFortunesFavor* PrelevelOptions::FortunesFavor() const {
    if (fortunesFavors) return fortunesFavors.get();
    if (level) return &level->GetFortunesFavor();
    return nullptr;
}

// The type is checked first, so a favor handed in for a type outside this list still gives false.
// For the listed types the favor must both exist and be enabled. A new level type falls into the
// default branch and goes without favors until it is added here.
bool PrelevelOptions::SupportFortunesFavor() const {
    switch (type) {
        case LevelType::Sagamap:
        case LevelType::Tournament:
        case LevelType::DailyEvent:
        case LevelType::Adventure:
        case LevelType::Titan: {
            const IFortunesFavor* favour = FortunesFavor();
            return favour && favour->Enabled();
        }
        default:
            return false;
    }
}

}  // namespace Harrowdel
