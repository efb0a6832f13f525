/*
 * Implements level records, the layouts they point to and the reading of placements from content.
 * A layout's placements come from a list or a character grid and load their own settings and
 * templates. Records form a chain through nextLevel; InitSubLevels adds the links back and the
 * stage numbers, and has to run before RootLevel can find the first stage from a later one. A
 * temporary next level lies over that chain until the level's resources are loaded.
 */
#include "game/data/level_meta.h"

#include <sstream>

#include <fmt/format.h>

#include "framework/io/resource_manager.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_RECORD(OccupantInformation, x, y, settings, settingsHandle, ingredients, loot, prefabHandle, replaceGroup);
PLAT_RECORD(LevelDice, dice, level, evolution, initialCharge);
PLAT_RECORD(Rolls, autoWin, executeSkill, executeSkill2, executeSkill3, face1, face2, face3, face4, face5, face6);
PLAT_REGISTER(LevelEditorLevel, plat::Object, occupants, width, height);
PLAT_REGISTER(LevelMeta, plat::Object, forceMultiplier, locks, locksPerTurn, maxLocks, fortunesFavor, background,
              diceBackground, level, bossLevel, skipTimeMachine, skipTournament, skipTutorials, changeTime,
              changeTimeAllPhases, disableLocking, disableCriticals, disableDiceExamine, disableFallStun,
              stackPlayerArmor, isPlayDisabled, skipAds, skipLevelEnd, excludedDice, rewardModifiers,
              tutorialXpOverride, levelDice, initialRoll, nextLevel, rolls, autoWin, repeat);

namespace {

// Only ASCII letters change, so UTF-8 text keeps its bytes and positions.
std::string AsciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

std::vector<HasLoot> OccupantInformation::Loots() const {
    return loot ? loot->Loots() : std::vector<HasLoot>{};
}

void OccupantInformation::Load(kestrel::io::IResourceManager& resources) {
    // The placement's own template is optional and is loaded whether or not the settings were
    // found; the settings' resources need the settings first.
    auto loaded = resources.Load(settingsHandle);
    if (!prefabHandle.Empty()) resources.LoadPrefab(prefabHandle);
    if (loaded) loaded->LoadResources(resources);
}

void OccupantInformation::Unload() {
    // Resource() gives only what is already held, so unloading a placement that was never loaded
    // skips the settings part.
    if (auto loaded = settingsHandle.Resource()) {
        // The replacement occupants are reached through the settings, so they are released before
        // the settings' own resources. The cast is needed because the handles are seen as const
        // here.
        if (auto* group = loaded->ExplicitReplace())
            for (auto& transformation : group->itemTransformations.list)
                const_cast<TileOccupantSettingsHandle&>(transformation.transformTo).Unload();
        loaded->Unload();
    }
    if (!prefabHandle.Empty()) prefabHandle.Unload();
}

void LevelEditorLevel::Load(kestrel::io::IResourceManager& resources) {
    // A layout without a list is valid and loads nothing.
    if (!occupants.list) return;
    for (auto& placement : *occupants.list) placement.Load(resources);
}

ForceRoll Rolls::GetForceRoll() const {
    ForceRoll roll;
    for (FaceType face : {face1, face2, face3, face4, face5, face6}) roll.faces.push_back(ForcedFace{face, false});
    roll.explicitDice = true;
    return roll;
}

std::string LevelMeta::LevelName() const {
    auto name = level.Name();
    // Without a dot, find gives npos and substr keeps the whole name; "Crypt3.layout" gives
    // "Crypt3".
    return name.substr(0, name.find('.'));
}

plat::Ref<LevelMeta> LevelMeta::RootLevel() {
    // Until InitSubLevels has set the links back, a level is its own root.
    plat::Ref<LevelMeta> at(this);
    while (at->previousLevel) at = at->previousLevel;
    return at;
}

plat::Ref<LevelMeta> LevelMeta::NextLevel() {
    // The order is the priority: a temporary level hides the next stage, and a next stage hides
    // the repeats. This call does not advance current; SetCurrent does. With repeat 3, the level
    // returns itself while current is 1 or 2 and nothing at 3.
    if (tempNext) return tempNext;
    if (nextLevel) return nextLevel;
    if (current < repeat) return plat::Ref<LevelMeta>(this);
    return {};
}

std::vector<Dice> LevelMeta::DiceModels() const {
    // The type is qualified because inside the class Dice names the accessor.
    std::vector<Harrowdel::Dice> team;
    for (int position = 0; position < 6 && position < levelDice.Count(); ++position) {
        const LevelDice& entry = levelDice[position];
        // An empty entry leaves a gap and the later dice keep their positions: with entry 1 empty,
        // entries 0 and 2 become dice at positions 0 and 2.
        if (entry.dice.Empty()) continue;
        team.emplace_back(entry.dice.DiceName(), entry.level, entry.evolution, position);
    }
    return team;
}

bool LevelMeta::IsDiceExcluded(const std::string& diceName) const {
    for (auto& die : excludedDice)
        if (die.DiceName() == diceName) return true;
    return false;
}

void LevelMeta::LoadLevelResources(kestrel::io::IResourceManager& resources) {
    resources.Load(level);
    // A temporary next level must be set after this call, or it is lost.
    tempNext = {};
}

void LevelMeta::Unload() {
    // The placements are reached through the layout, so they are unloaded before the handle lets
    // it go.
    if (auto layout = level.Resource())
        if (auto* placements = layout->MutableOccupants())
            for (auto& placement : *placements) placement.Unload();
    level.Unload();
}

void LevelMeta::InitSubLevels() {
    plat::Ref<LevelMeta> at(this);
    // Numbering continues from this stage's own index, so a chain of three that starts at 0 gets
    // 0, 1 and 2. The chain must end, since only a stage without a nextLevel stops the loop.
    while (at->nextLevel) {
        plat::Ref<LevelMeta> next = at->nextLevel;
        next->previousLevel = at;
        next->subLevelIndex = at->subLevelIndex + 1;
        at = next;
    }
}

bool LevelMeta::IsTrueText(const std::string& text) {
    return AsciiLower(text) == "true";
}

std::string LevelMeta::LocalizedNameKey() const {
    std::string name = LevelName();
    // The suffix check is case-sensitive: "Crypt3Nightmare" gives "Crypt3", while
    // "Crypt3nightmare" stays whole.
    if (name.ends_with("Nightmare")) {
        auto lower = AsciiLower(name);
        name = name.substr(0, lower.find("nightmare"));
    }
    return name;
}

}  // namespace Harrowdel

namespace plat {

namespace {

// The cells of one grid row, split at white space.
std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    // Runs of white space count as one separator, so extra spaces that align columns do not shift
    // x, and a cell's key may have several characters.
    std::istringstream in(row);
    for (std::string cell; in >> cell;) cells.push_back(cell);
    return cells;
}

}  // namespace

void Codec<Harrowdel::OccupantPlacements>::Read(const Doc& doc, Harrowdel::OccupantPlacements& value,
                                                ReadContext& context) {
    // Null leaves the list absent, which differs from an empty list: MutableOccupants gives a null
    // pointer for the first only.
    value.list.reset();
    if (doc.IsNull()) return;
    if (!doc.IsMap()) {
        value.list.emplace();
        Codec<std::vector<Harrowdel::OccupantInformation>>::Read(doc, *value.list, context);
        return;
    }
    const Doc* legend = doc.Find("legend");
    const Doc* rows = doc.Find("rows");
    if (!legend || !rows) throw DocError(doc.Place(), "a placement grid needs \"legend\" and \"rows\"");
    // Any other field is an error, so a misspelt name is reported rather than ignored.
    for (auto& [key, entry] : doc.AsMap())
        if (key != "legend" && key != "rows")
            throw DocError(entry.Place(), fmt::format("a placement grid has no field \"{}\"", key));
    value.list.emplace();
    int y = 0;
    for (const Doc& row : rows->AsList()) {
        int x = 0;
        for (const std::string& cell : Cells(row.AsString())) {
            if (cell != ".") {
                const Doc* meaning = legend->Find(cell);
                if (!meaning) throw DocError(row.Place(), fmt::format("the cell \"{}\" is not in the legend", cell));
                Harrowdel::OccupantInformation placement;
                Codec<Harrowdel::OccupantInformation>::Read(*meaning, placement, context);
                // The position is set after the legend entry is read, so the grid overrides any x
                // or y written there. The rows "G . G ." and ". . G ." place G at (0, 0), (2, 0)
                // and (2, 1).
                placement.x = x;
                placement.y = y;
                value.list->push_back(std::move(placement));
            }
            // Empty cells advance x too, which keeps the columns in place.
            ++x;
        }
        ++y;
    }
}

void Codec<Harrowdel::OccupantPlacements>::Write(Doc& doc, const Harrowdel::OccupantPlacements& value,
                                                 WriteContext& context) {
    if (!value.list) {
        // An absent list is written as null, which Read turns back into an absent list.
        doc = Doc();
        return;
    }
    Codec<std::vector<Harrowdel::OccupantInformation>>::Write(doc, *value.list, context);
}

void Codec<Harrowdel::OccupantPlacements>::Copy(Harrowdel::OccupantPlacements& to,
                                                const Harrowdel::OccupantPlacements& from, CloneContext& context) {
    // The target is emptied before the source is read, so the two must be different objects.
    to.list.reset();
    if (!from.list) return;
    to.list.emplace();
    Codec<std::vector<Harrowdel::OccupantInformation>>::Copy(*to.list, *from.list, context);
}

}  // namespace plat
