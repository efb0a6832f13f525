/*
 * Turns two script commands into settings on the services of the level in front. The names given
 * to `faces` are parsed and checked, then handed to the level's result forcer in one call, while
 * the word given to `critical` becomes a mode set on its recorder. Both look the level up when the
 * command runs, so the verbs can be added before a level exists. An empty string means success,
 * and other text is the reason for refusal.
 */
#include "tools/drive/fixed_roll.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "framework/core/context_view.h"
#include "game/app/level/level_context.h"
#include "game/data/board_records.h"
#include "game/level/core/dice_result.h"
#include "game/level/core/game_recorder.h"
#include "platform/core/codec.h"
#include "platform/drive/driver.h"

namespace Harrowdel::Drive {

namespace {

std::string Lower(std::string text) {
    // The unsigned parameter matters: std::tolower is undefined for a negative char other than
    // EOF.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The level's injection while a level scene runs in front, else none.
plat::InjectionBinder* LevelInjection() {
    auto context = kestrel::context::GameContextView::ActiveSceneContext();
    if (!context || !plat::Cast<LevelContext>(context)) return nullptr;
    return &context->Injection();
}

// Both sides are lowered, so "sword" and "SWORD" match Sword; on false, `face` is left as it was.
bool ParseFace(const std::string& text, FaceType& face) {
    if (const auto* names = plat::EnumNames(typeid(FaceType)))
        for (const auto& [name, value] : *names)
            if (Lower(name) == Lower(text)) {
                face = static_cast<FaceType>(value);
                return true;
            }
    return false;
}

}  // namespace

plat::ExtraVerb FacesVerb() {
    return {"faces", 1, 6};
}

plat::ExtraVerb CriticalVerb() {
    return {"critical", 1, 1};
}

std::string FixNextRoll(const std::vector<std::string>& names) {
    std::vector<FaceType> faces;
    for (const std::string& name : names) {
        FaceType face{};
        // One bad name ends the command here, before the forcer is touched, so no part of the list
        // is applied.
        if (!ParseFace(name, face)) return fmt::format("\"{}\" is not a face", name);
        faces.push_back(face);
    }
    plat::InjectionBinder* level = LevelInjection();
    if (!level) return "no level is running";
    auto forcer = level->TryGetInstance<IResultForcer>();
    if (!forcer) return "this level decides no faces";
    auto recorder = level->TryGetInstance<IGameRecorder>();
    // With three dice, four names are refused and two pass; without a recorder the count goes
    // unchecked to the forcer.
    if (recorder && faces.size() > recorder->Dice().size())
        return fmt::format("{} faces for {} dice", faces.size(), recorder->Dice().size());
    if (!forcer->Force(faces)) return "a die has no such face, or is locked on another";
    return {};
}

void AddFixedRollVerbs(plat::Driver& driver) {
    driver.AddVerb("faces", [](const plat::ScriptCommand& command) { return FixNextRoll(command.args); });
    driver.AddVerb("critical", [](const plat::ScriptCommand& command) -> std::string {
        const std::string& value = command.args[0];
        CriticalHitMode mode = CriticalHitMode::None;
        if (value == "next") {
            mode = CriticalHitMode::NextHit;
        } else if (value == "always") {
            mode = CriticalHitMode::Forever;
        } else if (value == "never") {
            mode = CriticalHitMode::Never;
        } else if (value != "chance") {
            // "chance" falls through with the mode still None.
            return "critical takes next, always, never or chance";
        }
        plat::InjectionBinder* level = LevelInjection();
        if (!level) return "no level is running";
        auto recorder = level->TryGetInstance<IGameRecorder>();
        if (!recorder) return "this level has no recorder";
        recorder->SetCriticalHit(mode);
        return {};
    });
}

}  // namespace Harrowdel::Drive
