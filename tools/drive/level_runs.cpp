#include "tools/drive/level_runs.h"
#include "tools/drive/level_play.h"

#include <cxxabi.h>
#include <fnmatch.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <map>
#include <optional>
#include <ostream>
#include <set>

#include "framework/core/context_view.h"
#include "framework/engine/level_loader.h"
#include "framework/util/random.h"
#include "game/app/app_root_context.h"
#include "game/app/level/level_context.h"
#include "game/data/board_records.h"
#include "game/data/dice_record.h"
#include "game/data/episode_list.h"
#include "game/data/level_meta.h"
#include "game/data/level_parameters.h"
#include "game/data/meta_recorder.h"
#include "game/data/titans_feature.h"
#include "game/dialogs/dialog_stack.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/level_ender.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/occupant_view.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/core/swipe_roller.h"
#include "game/level/dialogs/fail_help_dialog.h"
#include "game/level/dialogs/level_end_dialogs.h"
#include "game/level/dialogs/level_up_dialog.h"
#include "game/level/dialogs/revive_dialog.h"
#include "game/level/phases/phase_switcher.h"
#include "game/player/sync/player_loader.h"
#include "platform/doc/asset_database.h"
#include "platform/drive/driver.h"
#include "platform/host/host.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "tools/drive/tutorial_guide.h"

namespace Harrowdel::Drive {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

plat::InjectionBinder& Root(plat::Host& host) {
    auto view = host.Engine().Scenes().FindFirst<AppRootContextView>();
    if (!view) throw std::runtime_error("the game has no root");
    return view->Root()->Injection();
}

// From the boot screen through the splash's start to a loaded player, as a new player meets it.
bool EnterGame(plat::Host& host, plat::Driver& driver, std::ostream& out) {
    const char* script =
        "allow \"[PlayerLoader] Player state not found from server\"\n"
        "wait Login/Play\n"
        "tap Login/Play\n";
    if (driver.RunScript(plat::ParseScript(script)) != 0) return false;
    plat::SceneManager& scenes = host.Engine().Scenes();
    // The frames wait for the server's replies, each for a while only: a slower server gets a minute of real time
    // as well as a minute of frames.
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 3600 || std::chrono::steady_clock::now() - started < std::chrono::minutes(1); ++i) {
        if (scenes.IsLoaded("FirstTimeFlow") || scenes.IsLoaded("Meta")) {
            auto player = Root(host).GetInstance<SyncablePlayerPromise>();
            if (player->IsResolved()) return true;
        }
        driver.Frame();
    }
    out << "the game did not reach a player in a minute\n";
    return false;
}

std::vector<PlayableLevel> MatchingLevels(plat::InjectionBinder& root, const std::string& pattern) {
    std::vector<PlayableLevel> found;
    std::vector<std::string> globs;
    for (std::size_t start = 0;;) {
        const std::size_t comma = pattern.find(',', start);
        globs.push_back(pattern.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    auto list = root.GetInstance<IEpisodeList>();
    std::set<LevelMeta*> seen;
    for (ProgressionMode mode : {ProgressionMode::Tutorial, ProgressionMode::Normal, ProgressionMode::Hard}) {
        for (const auto& episode : list->GetSlice(mode).Episodes()) {
            if (!episode) continue;
            for (const auto& level : episode->Levels()) {
                // A closed level cannot be started from the map, so the sweep does not play it either.
                if (!level || level->IsPlayDisabled() || !seen.insert(level.Get()).second) continue;
                std::string name = level->LevelName();
                std::string qualified = episode->Name() + "/" + name;
                if (std::ranges::any_of(globs, [&](const std::string& glob) {
                        return fnmatch(glob.c_str(), name.c_str(), 0) == 0 ||
                               fnmatch(glob.c_str(), qualified.c_str(), 0) == 0;
                    }))
                    found.push_back({plat::Ref<IEpisode>(episode), level, qualified, mode});
            }
        }
    }
    // Episodes kept off the maps, such as the trial boards, are played when a glob names them with their episode.
    auto episodes = root.GetInstance<plat::Promise<std::vector<EpisodeRef>>>();
    if (!episodes->IsResolved()) return found;
    for (const EpisodeRef& episode : std::get<0>(episodes->Result())) {
        if (!episode) continue;
        for (const auto& level : episode->Levels()) {
            if (!level || level->IsPlayDisabled() || !seen.insert(level.Get()).second) continue;
            std::string qualified = episode->Name() + "/" + level->LevelName();
            if (std::ranges::any_of(globs, [&](const std::string& glob) {
                    return glob.find('/') != std::string::npos && fnmatch(glob.c_str(), qualified.c_str(), 0) == 0;
                }))
                found.push_back({episode, level, qualified, ProgressionMode::Normal});
        }
    }
    return found;
}

// Enters the level, with this team when one is given.
void EnterLevel(plat::InjectionBinder& root, const PlayableLevel& playable, const std::vector<Harrowdel::Dice>& team) {
    auto meta = root.GetInstance<IMetaRecorder>();
    LevelType type = playable.episode->TutorialEpisode() ? LevelType::Tutorial : LevelType::Sagamap;
    // A player reaches a level from its own map, so the level's tutorials are those of that map's mode; a new
    // player's record would otherwise still be in the tutorial mode on the normal and hard maps.
    if (auto synced = root.TryGetInstance<kestrel::sync::ISyncable<Player>>(); synced && synced->Data())
        synced->Data()->progression.SetMode(playable.mode, true);
    plat::Ref<LevelParameters> parameters;
    if (!team.empty()) {
        parameters = plat::New<LevelParameters>(plat::Ref<ILevelChallenge>(plat::New<DefaultChallenge>(false)), 1.0f,
                                                true, std::nullopt, std::nullopt);
        parameters->SetDice(team);
    }
    meta->SelectLevel(type, playable.level, parameters, 0, playable.episode);
    meta->SetIsEnteringLevel(true);
    root.GetInstance<kestrel::engine::IEngineLevelLoader>()->Load("LoadingScreen", false);
}

// The level scene's context once it runs, else empty.
plat::Ref<kestrel::context::SceneContext> LevelContextNow(plat::Host& host) {
    auto view = host.Engine().Scenes().FindFirst<LevelContextView>();
    if (!view) return {};
    auto context = kestrel::context::GameContextView::ActiveSceneContext();
    if (!context || context->ContextView().Get() != view.Get()) return {};
    return context;
}

bool HasPlayer(plat::Host& host) {
    auto view = host.Engine().Scenes().FindFirst<AppRootContextView>();
    if (!view) return false;
    auto player = view->Root()->Injection().TryGetInstance<SyncablePlayerPromise>();
    return player && player->IsResolved();
}

// The levels of every episode, the ones kept off the map too, whose name or episode-qualified name is this.
std::vector<PlayableLevel> FindLevel(plat::InjectionBinder& root, const std::string& name) {
    std::vector<PlayableLevel> found;
    auto episodes = root.GetInstance<plat::Promise<std::vector<EpisodeRef>>>();
    if (!episodes->IsResolved()) return found;
    std::set<LevelMeta*> seen;
    for (const EpisodeRef& episode : std::get<0>(episodes->Result())) {
        if (!episode) continue;
        // The bundle's key (E01) tells apart episodes whose display names are alike.
        const std::string& key = episode->SortingName();
        // A later stage of a level can be started on its own too, to look at its board.
        for (const auto& root : episode->Levels())
            for (auto level = root; level; level = level->nextLevel) {
                if (!seen.insert(level.Get()).second) break;
                std::string qualified = key + "/" + level->LevelName();
                if (level->LevelName() == name || qualified == name ||
                    episode->Name() + "/" + level->LevelName() == name)
                    found.push_back({episode, level, qualified});
            }
    }
    // The titans' boards, which stand on no map, as titans/TitanFire.
    auto titans = root.TryGetInstance<plat::Promise<plat::Ref<ITitansFeature>>>();
    if (found.empty() && titans && titans->IsResolved() && std::get<0>(titans->Result()))
        if (plat::Ref<IEpisode> episode = std::get<0>(titans->Result())->Episode())
            for (const auto& level : episode->Levels())
                if (level && (level->LevelName() == name || "titans/" + level->LevelName() == name))
                    found.push_back({episode, level, "titans/" + level->LevelName()});
    return found;
}

// NAME, NAME:EVOLUTION or NAME:EVOLUTION:LEVEL.
bool ParseDie(const std::string& text, std::string& name, int& evolution, int& level) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t colon; (colon = text.find(':', start)) != std::string::npos; start = colon + 1)
        parts.push_back(text.substr(start, colon - start));
    parts.push_back(text.substr(start));
    if (parts.size() > 3 || parts[0].empty()) return false;
    name = parts[0];
    int* figures[2] = {&evolution, &level};
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), *figures[i - 1]);
        if (error != std::errc() || end != part.data() + part.size() || *figures[i - 1] < 1) return false;
    }
    return evolution <= Harrowdel::Dice::MaxEvolution;
}

// The dice of the catalogue: every template under dice/ that is a die rather than a part of one.
std::vector<std::string> CatalogueDice(const plat::AssetDatabase& assets) {
    std::vector<std::string> names;
    for (const std::string& path : assets.Paths()) {
        if (!path.starts_with("dice/")) continue;
        std::string name = path.substr(5);
        if (name.empty() || name.find('/') != std::string::npos || !std::isupper(static_cast<unsigned char>(name[0])))
            continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Three distinct dice of the catalogue, each at an evolution from the first to the last, drawn by the game's seed and
// level so each game of a sweep meets another team and every stage of the skills comes into play.
std::vector<Harrowdel::Dice> DrawTeam(const std::vector<std::string>& catalogue, int seed, std::size_t level) {
    std::vector<std::string> pool = catalogue;
    kestrel::util::RandomSource random(static_cast<std::uint64_t>(seed) * 1000003u + level);
    std::vector<Harrowdel::Dice> team;
    for (int i = 0; i < 3 && !pool.empty(); ++i) {
        int pick = random.Range(0, static_cast<int>(pool.size()));
        int evolution = random.Range(1, 6);
        team.emplace_back(pool[static_cast<std::size_t>(pick)], 1, evolution, i);
        pool.erase(pool.begin() + pick);
    }
    return team;
}

// The team a player who buys nothing brings to a level the first time they reach it: the new player's first team,
// and one more die for each slot the player's level has opened by then. A player's level follows from the
// experience of every level before this one on its maps, each won once (the tutorials, then the normal map, and on
// the hard map the whole normal map too): a tutorial's own experience, a map level's energy cost times the
// experience an energy gives. The
// added dice are those the Wyrdlot's free rolls bring, drawn from the catalogue by the seed, so that one seed keeps
// the same dice from level to level as one player would. All stay as they came, at level 1 and evolution 1: such a
// player gets too few shards to level or evolve a die.
class ProgressTeams {
  public:
    ProgressTeams(plat::InjectionBinder& root, std::vector<std::string> catalogue) : catalogue_(std::move(catalogue)) {
        auto levels = root.GetInstance<plat::Promise<plat::Ref<IPlayerLevelsFeature>>>();
        if (!levels->IsResolved() || !std::get<0>(levels->Result()))
            throw std::runtime_error("the player levels are not loaded");
        levels_ = std::get<0>(levels->Result());
        auto list = root.GetInstance<IEpisodeList>();
        int experience = 0;
        for (ProgressionMode mode : {ProgressionMode::Tutorial, ProgressionMode::Normal, ProgressionMode::Hard})
            for (const auto& episode : list->GetSlice(mode).Episodes()) {
                if (!episode) continue;
                for (const auto& level : episode->Levels()) {
                    if (!level) continue;
                    experienceBefore_.try_emplace(level.Get(), experience);
                    if (level->IsPlayDisabled()) continue;
                    // A tutorial gives its own experience the first time, a map level its energy's worth.
                    experience += episode->TutorialEpisode() ? level->TutorialXpOverride()
                                                             : episode->EnergyCost() * levels_->EnergyToXpRatio();
                }
            }
        auto synced = root.TryGetInstance<kestrel::sync::ISyncable<Player>>();
        if (!synced || !synced->Data()) throw std::runtime_error("the game has no player record");
        std::vector<std::shared_ptr<Harrowdel::Dice>> owned;
        synced->Data()->GetUnlockedDice(owned);
        for (const auto& die : owned)
            if (die->Selected()) first_.emplace_back(die->Type(), die->Level(), die->Evolution(), die->Position());
        std::sort(first_.begin(), first_.end(),
                  [](const auto& a, const auto& b) { return a.Position() < b.Position(); });
        for (std::size_t i = 0; i < first_.size(); ++i)
            first_[i] = Harrowdel::Dice(first_[i].Type(), first_[i].Level(), first_[i].Evolution(), int(i));
    }

    // The player level reached with this much experience from the first.
    int PlayerLevelAt(int experience) const {
        int level = 1;
        while (level < levels_->LevelCount() && experience >= levels_->GetRequiredExperience(level + 1)) {
            experience -= levels_->GetRequiredExperience(level + 1);
            ++level;
        }
        return level;
    }

    // The slots open at this level, filled: the first team, then dice drawn by the seed.
    std::vector<Harrowdel::Dice> For(const LevelMeta& level, int seed) const {
        auto found = experienceBefore_.find(&level);
        const int experience = found == experienceBefore_.end() ? 0 : found->second;
        const auto slots = static_cast<std::size_t>(levels_->GetLevel(PlayerLevelAt(experience)).DiceSlots());
        std::vector<Harrowdel::Dice> team(first_.begin(), first_.begin() + std::min(slots, first_.size()));
        std::vector<std::string> pool;
        for (const std::string& name : catalogue_)
            if (std::none_of(first_.begin(), first_.end(), [&](const auto& die) { return die.Type() == name; }))
                pool.push_back(name);
        kestrel::util::RandomSource random(static_cast<std::uint64_t>(seed) * 7919u + 17u);
        while (team.size() < slots && !pool.empty()) {
            int pick = random.Range(0, static_cast<int>(pool.size()));
            team.emplace_back(pool[static_cast<std::size_t>(pick)], 1, 1, static_cast<int>(team.size()));
            pool.erase(pool.begin() + pick);
        }
        return team;
    }

  private:
    std::vector<std::string> catalogue_;
    plat::Ref<IPlayerLevelsFeature> levels_;
    std::map<const LevelMeta*, int> experienceBefore_;
    std::vector<Harrowdel::Dice> first_;
};

std::string TeamText(const std::vector<Harrowdel::Dice>& team) {
    std::string text;
    for (const auto& die : team) text += (text.empty() ? "" : "+") + die.Type() + ":" + std::to_string(die.Evolution());
    return text;
}

// A cell that two occupants standing on the board both claim, as "x,y" followed by the two, or empty.
std::string SharedCell(IGridController& grid) {
    std::map<std::pair<int, int>, plat::Ref<ITileOccupantView>> claims;
    std::vector<kestrel::geom::Coordinate> cells;
    auto describe = [](const plat::Ref<ITileOccupantView>& occupant) {
        const auto at = occupant->Location();
        return fmt::format("{} at {},{} state {}", occupant->ShortId(), at.x, at.y,
                           static_cast<int>(occupant->State()));
    };
    for (const auto& occupant : grid.Occupants()) {
        if (!occupant.IsReadable() || occupant->Dead()) continue;
        // A detached occupant is off its tiles, as a toad in mid-leap is: its location still names the cells it
        // left, which the monsters behind it may already have taken. It claims cells again once it has landed.
        if (occupant->Is(OccupantState::Detached)) continue;
        occupant->GetAllLocation(cells);
        for (const auto& cell : cells) {
            auto [entry, fresh] = claims.try_emplace({cell.x, cell.y}, occupant);
            if (!fresh)
                return fmt::format("{},{} ({} and {})", cell.x, cell.y, describe(entry->second), describe(occupant));
        }
    }
    return {};
}

// What a stalled board holds: the player's health and every listed occupant with its figures, for finding why
// the level did not end.
std::string BoardReport(plat::InjectionBinder& level) {
    std::string report;
    auto typeName = [](const auto& object) -> std::string {
        if (!object) return "none";
        int status = 0;
        char* name = abi::__cxa_demangle(typeid(*object).name(), nullptr, nullptr, &status);
        std::string text = status == 0 && name ? name : typeid(*object).name();
        std::free(name);
        return text;
    };
    // The stage being played, for a level of several, and what the player would see over the board.
    if (auto recorder = level.TryGetInstance<IGameRecorder>())
        if (plat::Ref<LevelMeta> stage = recorder->Level())
            report += fmt::format("  stage {} (first stage {})\n", stage->LevelName(), stage->RootLevel()->LevelName());
    if (auto stack = level.TryGetInstance<IDialogStack>()) {
        static constexpr const char* kStates[] = {"opening", "open", "closing", "closed"};
        report += "  dialogs:";
        for (const auto& dialog : stack->Dialogs()) {
            if (!dialog.IsReadable()) continue;
            report += fmt::format(" {} ({})", typeName(dialog), kStates[static_cast<int>(dialog->State())]);
        }
        report += stack->DialogCount() == 0 ? " none\n" : "\n";
    }
    if (auto bar = level.TryGetInstance<IHealthBar>())
        report += fmt::format("  player health {} of {}, shields {}\n", bar->Health(), bar->Max(), bar->NumShields());
    if (auto ender = level.TryGetInstance<ILevelEnder>())
        report += fmt::format("  victory {}, failure {}, block victory {}\n", ender->Victory(), ender->Failure(),
                              ender->BlockVictory());
    if (auto switcher = plat::Cast<PhaseSwitcher>(level.TryGetInstance<IPhaseSwitcher>())) {
        report += fmt::format("  phase {} (index {}), running:", typeName(switcher->CurrentPhase()),
                              switcher->CurrentIndex());
        for (const auto& phase : switcher->ActivePhases()) report += " " + typeName(phase);
        report += "\n";
        auto blockers = level.TryGetInstance<PhaseStartBlockers>();
        auto latch = level.TryGetInstance<LevelEndLatch>();
        report += fmt::format("  parked {}, in sub-phase pass {}, start blockers {} (blocking {}), ended {}\n",
                              switcher->Parked(), switcher->InSubPhasePass(), blockers ? blockers->Count() : 0,
                              blockers && blockers->AnyBlocks(), latch && latch->Ended());
    }
    auto grid = level.TryGetInstance<IGridController>();
    if (!grid) return report;
    for (const auto& occupant : grid->Occupants()) {
        if (!occupant.IsReadable()) continue;
        auto location = occupant->Location();
        bool monster = static_cast<bool>(plat::Cast<IMonsterView>(occupant));
        bool item = static_cast<bool>(plat::Cast<IItemView>(occupant));
        report +=
            fmt::format("  {} {} at {},{}: health {}/{}, armor {}, dead {}, state {}, stunned {}{}\n",
                        monster ? "monster"
                        : item  ? "item"
                                : "occupant",
                        occupant->ShortId(), location.x, location.y, occupant->Health(), occupant->FullHealth(),
                        occupant->Armor(), occupant->Dead(), static_cast<int>(occupant->State()), occupant->Stunned(),
                        monster && plat::Cast<IMonsterView>(occupant)->IgnoreLevelEnd() ? ", ignored" : "");
    }
    return report;
}

// One entry of a game's course, taken when a roll is counted and when the game ends.
std::string CourseEntry(plat::InjectionBinder& level, int turns) {
    int health = 0;
    int shields = 0;
    if (auto bar = level.TryGetInstance<IHealthBar>()) {
        health = bar->Health();
        shields = bar->NumShields();
    }
    int board = 0;
    int standing = 0;
    if (auto grid = level.TryGetInstance<IGridController>())
        for (const auto& occupant : grid->Occupants())
            if (occupant.IsReadable() && !occupant->Dead()) {
                board += occupant->FullHealth();
                ++standing;
            }
    return fmt::format("{}:{}/{}:{}/{} ", turns, health, shields, standing, board);
}

// Between two stages the win dialog waits for the player: a tap on each treasure the stage left, then one on the
// scroll to go on, and a claim of the level-up that the stage's experience may open over it. One touch at a time,
// each on an object the player can press now; true when one was made.
bool TapStageWin(plat::Host& host, plat::Driver& driver) {
    auto dialog = host.Engine().Scenes().FindFirst<LevelWinDialog>();
    if (!dialog || !dialog->GameObject().ActiveInHierarchy()) return false;
    auto pressable = [](plat::Button* button) {
        return button && button->Interactable() && button->GameObject().ActiveInHierarchy();
    };
    plat::Button* target = nullptr;
    if (auto levelUp = host.Engine().Scenes().FindFirst<LevelUpDialog>();
        levelUp && levelUp->GameObject().ActiveInHierarchy())
        if (plat::Ref<plat::Button> claim = levelUp->BottomButton(); pressable(claim.Get())) target = claim.Get();
    for (const auto& row : dialog->treasureRows) {
        if (!row || target) continue;
        for (auto* child : row->Transform().Children())
            if (auto button = child->GameObject().GetComponent<plat::Button>(); pressable(button.Get())) {
                target = button.Get();
                break;
            }
    }
    if (!target && pressable(dialog->tapToContinue.Get())) target = dialog->tapToContinue.Get();
    if (!target) return false;
    return driver.Run(plat::ParseScript("tap \"" + target->GameObject().Path() + "\"").front());
}

// A lost game offers a revive for diamonds and may show the tips after it: the sweep declines and closes them, as a
// player who gives up does, so that the loss is recorded. True when it touched something.
bool DeclineRevive(plat::Host& host, plat::Driver& driver) {
    auto press = [&driver](const auto& dialog) {
        if (!dialog || !dialog->GameObject().ActiveInHierarchy()) return false;
        plat::Ref<plat::Button> button = dialog->BottomButton();
        if (!button || !button->Interactable() || !button->GameObject().ActiveInHierarchy()) return false;
        return driver.Run(plat::ParseScript("tap \"" + button->GameObject().Path() + "\"").front());
    };
    return press(host.Engine().Scenes().FindFirst<ReviveDialog>()) ||
           press(host.Engine().Scenes().FindFirst<LevelFailHelpDialog>());
}

// The revive offer of a lost game, taken as a player who can pay it does: the button, then the confirmation.
bool TakeRevive(plat::Host& host, plat::Driver& driver) {
    auto dialog = host.Engine().Scenes().FindFirst<ReviveDialog>();
    if (!dialog || !dialog->GameObject().ActiveInHierarchy()) return false;
    auto pressable = [](const plat::Ref<plat::Button>& button) {
        return button && button->Interactable() && button->GameObject().ActiveInHierarchy();
    };
    auto tap = [&driver](const plat::Button& button) {
        return driver.Run(plat::ParseScript("tap \"" + button.GameObject().Path() + "\"").front());
    };
    if (auto confirmation = dialog->AreYouSure(); confirmation && confirmation->Shown()) {
        if (!confirmation->Answering() || !pressable(confirmation->confirmYesButton)) return true;
        return tap(*confirmation->confirmYesButton);
    }
    // Short of diamonds the dialog offers a pack in place of the revive, which this player does not buy.
    if (dialog->notEnoughDiamonds && dialog->notEnoughDiamonds->ActiveInHierarchy()) return false;
    if (!pressable(dialog->actionButton)) return false;
    return tap(*dialog->actionButton);
}

// Plays the level that is being entered with auto play on until it has ended. The previous level's scene, still
// up for a frame or two, does not count. The meta recorder keeps only the last few results and drops the oldest
// when the next level is selected, which the ending itself does, so the count of results cannot tell that a game
// ended: the level's own end latch does, and the newest result says how.
//
// The level seeds its play from the game's seed when it starts, and the sweep's own touches keep to the level's
// frames; the virtual clock waits for the stand-in server and the art decoded ahead, so the loading takes the same
// frames on a busy machine as on a quiet one, and so does the whole game.
GameOutcome PlayToEnd(plat::Host& host, plat::Driver& driver, plat::InjectionBinder& root, int stallFrames,
                      const plat::Ref<kestrel::context::SceneContext>& previous, const ReviveChoice& revive) {
    auto meta = root.GetInstance<IMetaRecorder>();
    GameOutcome outcome;
    // Whether auto play holds the dice; while a tutorial leads, the guide plays instead.
    std::optional<bool> autoPlay;
    TutorialGuide guide(host, driver);
    plat::Ref<IGameRecorder> recorder;
    bool betweenStages = false;
    int stagesTurns = 0;
    int stageRolls = 0;
    int levelFrames = 0;
    bool reviveOffered = false;
    // A server slower than the clock's patience for a reply (one given with --server) may stretch the loading and
    // the saves beyond the frames allowed: a game counts as stalled only after a minute of real time too.
    const Clock::time_point began = Clock::now();
    for (; outcome.frames < stallFrames || SecondsSince(began) < 60.0; ++outcome.frames) {
        driver.Frame();
        auto context = LevelContextNow(host);
        if (!context || (previous.IsReadable() && context.Peek() == previous.Peek())) continue;
        ++levelFrames;
        plat::InjectionBinder& level = context->Injection();
        auto latch = level.TryGetInstance<LevelEndLatch>();
        // A won stage of a level of several goes on to the next stage in the same scene: the game is played on
        // through it, counting the turns of every stage, until the last stage ends or a stage is lost.
        if (betweenStages) {
            if (!latch || latch->Ended()) {
                if (levelFrames % 20 == 0) TapStageWin(host, driver);
                continue;
            }
            betweenStages = false;
            recorder = {};
            autoPlay.reset();
        }
        if (latch && latch->Ended()) {
            const bool won = !meta->LevelResults().empty() && meta->LevelResults().back().victory;
            auto stage = recorder ? recorder->Level() : plat::Ref<LevelMeta>();
            if (won && stage && stage->nextLevel) {
                betweenStages = true;
                continue;
            }
            outcome.result = meta->LevelResults().empty() ? "ended without a result" : won ? "win" : "loss";
            outcome.course += CourseEntry(level, outcome.turns) + outcome.result;
            break;
        }
        // A level whose services cannot be made has already logged why; it cannot end.
        try {
            if (levelFrames % 20 == 0) {
                if (auto ender = level.TryGetInstance<ILevelEnder>(); ender && ender->Failure()) {
                    if (revive && revive())
                        TakeRevive(host, driver);
                    else
                        DeclineRevive(host, driver);
                    reviveOffered = true;
                } else if (reviveOffered) {
                    // The failure was taken back: the revive was bought, and the game goes on.
                    reviveOffered = false;
                    ++outcome.revives;
                }
            }
            bool guided = guide.Step(level);
            if (autoPlay != !guided)
                if (auto roller = plat::Cast<ISwipeRollerWithAutoPlay>(level.TryGetInstance<ISwipeRoller>())) {
                    roller->SetAutoPlayEnabled(!guided);
                    autoPlay = !guided;
                }
            if (!recorder) recorder = level.TryGetInstance<IGameRecorder>();
            if (recorder) {
                // A stage that starts its count afresh keeps the turns of the stages before it.
                const int rolls = recorder->RollCount();
                if (rolls < stageRolls) stagesTurns += stageRolls;
                const bool rolled = rolls != stageRolls;
                stageRolls = rolls;
                outcome.turns = stagesTurns + rolls;
                if (rolled) outcome.course += CourseEntry(level, outcome.turns);
            }
            if (levelFrames % 10 == 0)
                if (auto grid = level.TryGetInstance<IGridController>()) {
                    std::string cell = SharedCell(*grid);
                    if (!cell.empty()) {
                        outcome.result = "overlap at " + cell;
                        return outcome;
                    }
                }
        } catch (const std::exception& e) {
            outcome.result = std::string("broken: ") + e.what();
            return outcome;
        }
    }
    if (outcome.result.empty()) {
        outcome.result = "stall";
        if (auto context = LevelContextNow(host)) {
            try {
                outcome.board = BoardReport(context->Injection()) + guide.Report(context->Injection());
            } catch (const std::exception& e) {
                outcome.board = std::string("  board unreadable: ") + e.what() + "\n";
            }
        }
    }
    return outcome;
}

int Sweep(plat::Host& host, plat::Driver& driver, const plat::AssetDatabase& assets, std::ostream& out,
          const SweepOptions& options) {
    host.SetDrawing(false);
    // A sweep that plays no game shows nothing about the levels; it fails rather than pass unseen.
    if (options.firstSeed > options.seeds) {
        out << fmt::format("sweep: FAILED, no game to play: the first seed {} is past the last, {}\n",
                           options.firstSeed, options.seeds);
        return 1;
    }
    if (!EnterGame(host, driver, out)) return 1;
    plat::InjectionBinder& root = Root(host);
    std::vector<PlayableLevel> levels = MatchingLevels(root, options.levels);
    if (levels.empty()) {
        out << "sweep: no level matches " << options.levels << '\n';
        return 1;
    }
    const std::vector<std::string> catalogue = CatalogueDice(assets);
    if (options.randomTeams && catalogue.size() < 3) {
        out << "sweep: the catalogue holds fewer than three dice\n";
        return 1;
    }
    std::vector<Harrowdel::Dice> chosen;
    for (const std::string& die : options.team) {
        std::string name;
        int evolution = 1;
        int level = 1;
        if (!ParseDie(die, name, evolution, level) || !assets.Exists("dice/" + name)) {
            out << "sweep: \"" << die << "\" is not a die of the catalogue, NAME[:EVOLUTION[:LEVEL]]\n";
            return 1;
        }
        chosen.emplace_back(name, level, evolution, static_cast<int>(chosen.size()));
    }
    std::optional<ProgressTeams> progress;
    if (!options.randomTeams && chosen.empty()) {
        try {
            progress.emplace(root, catalogue);
        } catch (const std::exception& e) {
            out << "sweep: " << e.what() << '\n';
            return 1;
        }
    }
    int wins = 0;
    int losses = 0;
    int failed = 0;
    int games = 0;
    for (int seed = options.firstSeed; seed <= options.seeds; ++seed) {
        for (std::size_t index = 0; index < levels.size(); ++index) {
            const PlayableLevel& playable = levels[index];
            int errorsBefore = driver.ErrorsLogged();
            ++games;
            std::vector<Harrowdel::Dice> team = chosen;
            if (options.randomTeams) team = DrawTeam(catalogue, seed, index);
            // A tutorial plays the team it gives the player.
            if (progress && playable.mode != ProgressionMode::Tutorial) team = progress->For(*playable.level, seed);
            // Each game plays as the first of a run with its seed, whatever the sweep played before it.
            kestrel::util::GlobalRandom().Seed(static_cast<std::uint64_t>(seed));
            kestrel::util::SetRunSeed(static_cast<std::uint64_t>(seed));
            plat::Ref<kestrel::context::SceneContext> previous = LevelContextNow(host);
            EnterLevel(root, playable, team);
            GameOutcome outcome = PlayToEnd(host, driver, root, options.stallFrames, previous);
            // The next level is entered while this one's end dialog is still opening, as a quick player may leave.
            for (int frame = 0; frame < options.settleFrames; ++frame) driver.Frame();
            int errors = driver.ErrorsLogged() - errorsBefore;
            wins += outcome.result == "win";
            losses += outcome.result == "loss";
            bool ok = (outcome.result == "win" || outcome.result == "loss") && errors == 0;
            failed += !ok;
            out << fmt::format("{} seed {}{}: {}, {} turns, {} frames{}\n", playable.name, seed,
                               team.empty() ? "" : " team " + TeamText(team), outcome.result, outcome.turns,
                               outcome.frames, errors ? fmt::format(", {} errors", errors) : "");
            if (options.course) out << "  course " << outcome.course << '\n';
            out << outcome.board;
        }
    }
    const bool ok = games > 0 && failed == 0 && driver.ErrorsLogged() == 0;
    out << fmt::format("sweep: {}, {} games, {} wins, {} losses, {} failed, {} errors logged\n", ok ? "ok" : "FAILED",
                       games, wins, losses, failed, driver.ErrorsLogged());
    return ok ? 0 : 1;
}

}  // namespace Harrowdel::Drive
