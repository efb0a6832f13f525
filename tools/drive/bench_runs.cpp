#include "tools/drive/bench_runs.h"
#include "tools/drive/level_play.h"
#include "tools/drive/level_verbs.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "framework/core/context_view.h"
#include "game/data/episode_list.h"
#include "game/data/level_meta.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/swipe_roller.h"
#include "game/level/dialogs/pause_menu_mediator.h"
#include "platform/core/load_phases.h"
#include "platform/drive/driver.h"
#include "platform/drive/script.h"
#include "platform/host/host.h"
#include "platform/render/renderer.h"
#include "platform/render/texture_census.h"
#include "platform/scene/engine.h"
#include "platform/scene/frame_profile.h"
#include "platform/scene/layout_marks.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_work.h"

namespace Harrowdel::Drive {

using Clock = std::chrono::steady_clock;

namespace {

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    std::size_t index = std::min(values.size() - 1, static_cast<std::size_t>(fraction * double(values.size())));
    return values[index];
}

// The resident memory of this process, in mebibytes.
double ResidentMebibytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The resident pages by where they come from: each mapped file (the program, its libraries, the fonts), the heap,
// and the anonymous mappings, which hold the large blocks (the driver's copies of the textures among them), the
// threads' heaps and stacks. The files of a mebibyte or more come one a line, largest first, the others added up.
void PrintResidentSplit(std::ostream& out, const std::string& prefix) {
    std::ifstream smaps("/proc/self/smaps");
    std::map<std::string, long> files;  // kibibytes by file name
    long heap = 0;
    long anonymous = 0;
    std::string area;
    std::string line;
    while (std::getline(smaps, line)) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
            // "start-end perms offset device inode   name": the name, when there is one, follows the inode.
            std::istringstream fields(line);
            std::string range, perms, offset, device, inode;
            fields >> range >> perms >> offset >> device >> inode;
            area.clear();
            std::getline(fields >> std::ws, area);
            continue;
        }
        if (!line.starts_with("Rss:")) continue;
        const long kib = std::strtol(line.c_str() + 4, nullptr, 10);
        if (area == "[heap]") {
            heap += kib;
        } else if (area.empty() || area.starts_with("[")) {
            anonymous += kib;
        } else {
            files[area.substr(area.find_last_of('/') + 1)] += kib;
        }
    }
    std::vector<std::pair<long, std::string>> largest;
    long filesTotal = 0;
    for (const auto& [name, kib] : files) {
        filesTotal += kib;
        largest.emplace_back(kib, name);
    }
    std::sort(largest.rbegin(), largest.rend());
    constexpr double kKiBPerMiB = 1024.0;
    out << fmt::format("{}resident_files {:.1f} MiB\n", prefix, double(filesTotal) / kKiBPerMiB);
    long small = 0;
    for (const auto& [kib, name] : largest) {
        if (kib < 1024) {
            small += kib;
            continue;
        }
        std::string slug;
        for (char c : name) slug += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        out << fmt::format("{}resident_file_{} {:.1f} MiB\n", prefix, slug, double(kib) / kKiBPerMiB);
    }
    out << fmt::format("{}resident_file_others {:.1f} MiB\n", prefix, double(small) / kKiBPerMiB);
    out << fmt::format("{}resident_heap {:.1f} MiB\n", prefix, double(heap) / kKiBPerMiB);
    out << fmt::format("{}resident_anonymous {:.1f} MiB\n", prefix, double(anonymous) / kKiBPerMiB);
}

// What the memory is spent on: the live textures and the heap.
void PrintMemory(std::ostream& out, const std::string& prefix) {
    constexpr double kMiB = 1024.0 * 1024.0;
    const plat::render::TextureCensus textures = plat::render::CensusTextures();
    out << fmt::format("{}textures {} {:.1f} MiB, of which large {} {:.1f} MiB\n", prefix, textures.count,
                       double(textures.bytes) / kMiB, textures.large, double(textures.largeBytes) / kMiB);
    out << fmt::format("{}textures_released {} {:.1f} MiB\n", prefix, textures.released,
                       double(textures.releasedBytes) / kMiB);
    const struct mallinfo2 heap = mallinfo2();
    out << fmt::format("{}heap {:.1f} MiB in use, {:.1f} MiB free in the allocator\n", prefix,
                       double(heap.uordblks + heap.hblkhd) / kMiB, double(heap.fordblks) / kMiB);
    PrintResidentSplit(out, prefix);
}

// The processor time this thread has used, in seconds. The software renderer rasterises on threads of its own, so
// this is a frame's processor time with the rasterising aside (the vertex stage that a GPU would run stays in).
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

struct FrameFigures {
    std::vector<double> drawn;      // whole drawn frames
    std::vector<double> processor;  // this thread's processor time in each drawn frame
    std::vector<double> bare;       // frames run without drawing
    double bareSeconds = 0.0;
    int drawCalls = 0;
    int layouts = 0;     // canvases laid out over the drawn frames
    int raycasts = 0;    // pointer hit tests over the drawn frames
    int lowestRate = 0;  // the lowest frame rate the game asked for while they ran
    // Loading done inside the drawn frames (a file parsed, an atlas built, a clip decoded), by phase: what the
    // loading screen should have read ahead. Frames in which any of it ran.
    std::map<std::string, plat::LoadPhases::Phase> loads;
    int framesLoading = 0;
};

// A phase's name as one word of a figure's name.
std::string Slug(const std::string& name) {
    std::string slug;
    for (char c : name) slug += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return slug;
}

// Writes the line of a measured frame (see BenchOptions::frameLog).
void LogFrame(std::ostream& log, const std::string& where, int index, double cpu, int layouts,
              unsigned long long hierarchyChanges, const plat::render::FrameStats& stats) {
    const plat::FrameProfile& profile = plat::LastFrameProfile();
    log << fmt::format("{} {} cpu {:.3f}", where, index, cpu * 1000.0);
    for (int part = 0; part < plat::kFramePartCount; ++part)
        log << fmt::format(" {} {:.3f}", plat::FramePartName(plat::FramePart(part)), profile.seconds[part] * 1000.0);
    log << fmt::format(" starts {} layouts {} hierarchy_changes {} draw_calls {} vertices {} textures {}",
                       profile.starts, layouts, hierarchyChanges, stats.drawCalls, stats.vertices,
                       plat::render::CensusTextures().count);
    // Loading work done inside the frame (an atlas built, a clip decoded, a file parsed) is named after the parts of
    // the frame, as it is what an ordinary frame should never do.
    for (const plat::LoadPhases::Phase& phase : plat::LoadPhases::Split()) {
        if (phase.name.starts_with("frame: ")) continue;
        log << fmt::format(" load:{} {:.3f}x{}", Slug(phase.name), phase.seconds * 1000.0, phase.count);
    }
    log << '\n';
}

// Runs `frames` drawn frames and as many undrawn ones; logs each drawn one when given a log.
FrameFigures MeasureFrames(plat::Host& host, plat::Driver& driver, int frames, std::ostream* log = nullptr,
                           const std::string& where = {}) {
    FrameFigures figures;
    plat::SetFrameProfiling(log != nullptr);
    plat::UiSystem* ui = plat::UiSystem::Current();
    const int layouts = ui ? plat::WorkCounts(*ui).layouts : 0;
    const int raycasts = ui ? plat::WorkCounts(*ui).hitTests : 0;
    for (int i = 0; i < frames; ++i) {
        Clock::time_point start = Clock::now();
        double cpu = ThreadSeconds();
        const int layoutsBefore = ui ? plat::WorkCounts(*ui).layouts : 0;
        const unsigned long long hierarchyBefore = plat::HierarchyVersion();
        plat::LoadPhases::Begin();
        driver.Frame();
        plat::LoadPhases::End();
        figures.processor.push_back(ThreadSeconds() - cpu);
        figures.drawn.push_back(SecondsSince(start));
        bool loading = false;
        for (const plat::LoadPhases::Phase& phase : plat::LoadPhases::Split()) {
            if (phase.name.starts_with("frame: ")) continue;
            plat::LoadPhases::Phase& total = figures.loads[phase.name];
            total.seconds += phase.seconds;
            total.count += phase.count;
            loading = true;
        }
        if (loading) ++figures.framesLoading;
        if (log)
            LogFrame(*log, where, i, figures.processor.back(), ui ? plat::WorkCounts(*ui).layouts - layoutsBefore : 0,
                     plat::HierarchyVersion() - hierarchyBefore, host.Renderer().Stats());
        figures.drawCalls = std::max(figures.drawCalls, host.Renderer().Stats().drawCalls);
        const int rate = host.Engine().Time().TargetFrameRate();
        if (rate > 0 && (figures.lowestRate == 0 || rate < figures.lowestRate)) figures.lowestRate = rate;
    }
    if (ui) {
        figures.layouts = plat::WorkCounts(*ui).layouts - layouts;
        figures.raycasts = plat::WorkCounts(*ui).hitTests - raycasts;
    }
    plat::SetFrameProfiling(false);
    host.SetDrawing(false);
    Clock::time_point bareStart = Clock::now();
    for (int i = 0; i < frames; ++i) {
        Clock::time_point start = Clock::now();
        driver.Frame();
        figures.bare.push_back(SecondsSince(start));
    }
    figures.bareSeconds = SecondsSince(bareStart);
    host.SetDrawing(true);
    return figures;
}

// A load's figures from the phases recorded while it ran: the time that is the load's own work, which leaves out the
// waits that the game makes on purpose (the loading screen's minimum time), the whole of it, and the work phase by
// phase, with what no phase covered (the driver's frame around the engine's, the presenting of drawn frames).
void PrintLoad(std::ostream& out, const std::string& name, double seconds) {
    const double waits = plat::LoadPhases::WaitSeconds();
    out << fmt::format("{} {:.1f} ms\n", name, (seconds - waits) * 1000.0);
    out << fmt::format("{}_wall {:.1f} ms\n", name, seconds * 1000.0);
    out << fmt::format("{}_timed {:.1f} ms\n", name, waits * 1000.0);
    double marked = 0.0;
    for (const plat::LoadPhases::Phase& phase : plat::LoadPhases::Split()) {
        marked += phase.seconds;
        if (phase.wait) continue;
        std::string slug;
        for (char c : phase.name) {
            if (std::isalnum(static_cast<unsigned char>(c))) {
                slug += c;
            } else if (!slug.empty() && slug.back() != '_') {
                slug += '_';
            }
        }
        out << fmt::format("{}_phase_{} {:.1f} ms {}x\n", name, slug, phase.seconds * 1000.0, phase.count);
    }
    out << fmt::format("{}_phase_unmarked {:.1f} ms\n", name, (seconds - marked) * 1000.0);
}

void PrintFrames(std::ostream& out, const std::string& prefix, const FrameFigures& figures) {
    double drawnTotal = 0.0;
    for (double s : figures.drawn) drawnTotal += s;
    double processorTotal = 0.0;
    for (double s : figures.processor) processorTotal += s;
    const double frames = double(figures.drawn.size());
    out << fmt::format("{}frame_p50 {:.2f} ms\n", prefix, Percentile(figures.drawn, 0.5) * 1000.0);
    out << fmt::format("{}frame_p99 {:.2f} ms\n", prefix, Percentile(figures.drawn, 0.99) * 1000.0);
    out << fmt::format("{}frame_cpu_p50 {:.2f} ms\n", prefix, Percentile(figures.processor, 0.5) * 1000.0);
    out << fmt::format("{}frame_cpu_p99 {:.2f} ms\n", prefix, Percentile(figures.processor, 0.99) * 1000.0);
    out << fmt::format("{}frame_undrawn_p99 {:.3f} ms\n", prefix, Percentile(figures.bare, 0.99) * 1000.0);
    out << fmt::format("{}draw_calls_max {} calls\n", prefix, figures.drawCalls);
    out << fmt::format("{}canvas_layouts {:.2f} per frame\n", prefix, frames > 0 ? figures.layouts / frames : 0.0);
    out << fmt::format("{}pointer_hit_tests {:.2f} per frame\n", prefix, frames > 0 ? figures.raycasts / frames : 0.0);
    out << fmt::format("{}fps_drawn {:.0f} fps\n", prefix, drawnTotal > 0 ? frames / drawnTotal : 0.0);
    out << fmt::format("{}fps_undrawn {:.0f} fps\n", prefix,
                       figures.bareSeconds > 0 ? double(figures.bare.size()) / figures.bareSeconds : 0.0);
    out << fmt::format("{}frames_loading {} frames\n", prefix, figures.framesLoading);
    for (const auto& [name, phase] : figures.loads)
        out << fmt::format("{}loading_{} {:.2f} ms {}x\n", prefix, Slug(name), phase.seconds * 1000.0, phase.count);
    // The share of one core that this thread would take at 60 frames a second.
    out << fmt::format("{}core_at_60fps {:.1f} %\n", prefix, frames > 0 ? processorTotal / frames * 60.0 * 100.0 : 0.0);
    // The same at the rate the game itself asked for while nothing moved: at rest it runs at 30 frames a second.
    if (figures.lowestRate > 0) {
        out << fmt::format("{}frame_rate_at_rest {} fps\n", prefix, figures.lowestRate);
        out << fmt::format("{}core_at_rest {:.1f} %\n", prefix,
                           frames > 0 ? processorTotal / frames * figures.lowestRate * 100.0 : 0.0);
    }
}

// Leaves the running level for the map through its pause menu, as a player does; empty once the map has started.
std::string LeaveLevelForMap(plat::Host& host, plat::Driver& driver) {
    auto context = LevelContextNow(host);
    if (!context) return "no level is running";
    auto pause = context->Injection().TryGetInstance<IPauseMenu>();
    if (!pause) return "the level has no pause menu";
    pause->DirectOpen();
    plat::SceneManager& scenes = host.Engine().Scenes();
    bool left = false;
    for (int frame = 0; frame < 600 && !left; ++frame) {
        driver.Frame();
        if (auto menu = scenes.FindFirst<PauseMenuMediator>()) {
            menu->BackToMap();
            left = true;
        }
    }
    if (!left) return "the pause menu did not open";
    for (int frame = 0; frame < 60 * 60; ++frame) {
        driver.Frame();
        if (scenes.IsLoaded("Meta") && !scenes.IsLoaded("LoadingScreen") && !LevelContextNow(host)) return {};
    }
    return "the map did not come back in a minute";
}

}  // namespace

int Bench(plat::Host& host, plat::Driver& driver, std::ostream& out, const BenchOptions& options) {
    if (!EnterGame(host, driver, out)) return 1;
    plat::InjectionBinder* root = &Root(host);
    std::vector<PlayableLevel> levels = MatchingLevels(*root, options.level);
    if (levels.empty()) {
        out << "bench: no level matches " << options.level << '\n';
        return 1;
    }

    // A returning player: the record is saved with half the normal map won, and the game restarts onto the map.
    // The restart runs the splash and the map's start as a launch does, the process and fonts already warm.
    {
        const int won = root->GetInstance<IEpisodeList>()->GetSlice(ProgressionMode::Normal).GetLevelCount(false) / 2;
        RestartTime restart;
        if (std::string error = ReturnWithProgress(host, driver, ProgressionMode::Normal, won, &restart);
            !error.empty()) {
            out << "bench: " << error << '\n';
            return 1;
        }
        // The virtual clock moves a frame's length each frame however fast it ran, so it gives what the splash's
        // and the map's timed steps make a player wait; the wall time is the work.
        out << fmt::format("returning_to_map {:.2f} s\n", std::max(restart.wall, restart.played));
        out << fmt::format("returning_to_map_work {:.2f} s\n", restart.wall);
        out << fmt::format("returning_to_map_timed {:.2f} s\n", restart.played);
    }
    root = &Root(host);
    // The map settles: its path, markers and bars finish growing in.
    for (int i = 0; i < 600; ++i) driver.Frame();
    std::ofstream frameLog;
    if (!options.frameLog.empty()) frameLog.open(options.frameLog);
    std::ostream* log = frameLog.is_open() ? &frameLog : nullptr;
    PrintFrames(out, "map_", MeasureFrames(host, driver, options.frames, log, "map"));
    out << fmt::format("map_memory_resident {:.1f} MiB\n", ResidentMebibytes());
    if (!options.memoryMap.empty()) {
        std::ifstream smaps("/proc/self/smaps");
        std::ofstream(options.memoryMap) << smaps.rdbuf();
    }
    PrintMemory(out, "map_");

    // The dice box over the map, fully open: every card made and shown, the dice drawn over them.
    if (driver.RunScript(plat::ParseScript("tap Menu/Viewport/Content/Dice\nframes 300\n")) != 0) {
        out << "bench: the dice box did not open\n";
        return 1;
    }
    PrintFrames(out, "dice_box_", MeasureFrames(host, driver, options.frames, log, "dice_box"));
    out << fmt::format("dice_box_memory_resident {:.1f} MiB\n", ResidentMebibytes());
    if (driver.RunScript(plat::ParseScript("key escape\nframes 120\n")) != 0) {
        out << "bench: the dice box did not close\n";
        return 1;
    }

    // The level with the most occupants is the fullest board; a map level before a tutorial one, whose lessons hold
    // the turns for the player's taps.
    const PlayableLevel& playable = *std::max_element(levels.begin(), levels.end(), [](const auto& a, const auto& b) {
        auto count = [](const PlayableLevel& p) {
            auto layout = p.level->Level().Layout();
            return layout ? layout->Occupants().size() : std::size_t(0);
        };
        auto onMap = [](const PlayableLevel& p) { return p.mode != ProgressionMode::Tutorial; };
        return std::make_pair(onMap(a), count(a)) < std::make_pair(onMap(b), count(b));
    });
    out << "level " << playable.name << '\n';

    Clock::time_point loadStart = Clock::now();
    plat::LoadPhases::Begin();
    EnterLevel(*root, playable);
    plat::Ref<IGameRecorder> recorder;
    for (int i = 0; i < 3600 && !recorder; ++i) {
        driver.Frame();
        if (auto context = LevelContextNow(host)) recorder = context->Injection().TryGetInstance<IGameRecorder>();
    }
    double loadSeconds = SecondsSince(loadStart);
    plat::LoadPhases::End();
    auto context = LevelContextNow(host);
    if (!context) {
        out << "bench: the level scene did not start\n";
        return 1;
    }
    // Then the board falls in and the first roll lands: the turn is the player's. The virtual clock gives what the
    // level's own animations make the player wait; the rest of the wall time is the work, the art's loading with it.
    const plat::Time& clock = host.Engine().Time();
    const double playedFrom = clock.UnscaledTime();
    auto roller = context->Injection().TryGetInstance<ISwipeRoller>();
    bool awaited = false;
    for (int i = 0; i < 3600 && roller && !(awaited = RollAwaited(context->Injection(), *roller)); ++i) driver.Frame();
    if (!awaited) {
        out << "bench: the level's first turn did not come\n";
        return 1;
    }
    const double turnSeconds = SecondsSince(loadStart);
    const double turnPlayed = clock.UnscaledTime() - playedFrom;
    if (auto autoRoller = plat::Cast<ISwipeRollerWithAutoPlay>(roller)) autoRoller->SetAutoPlayEnabled(true);
    PrintLoad(out, "level_load", loadSeconds);
    out << fmt::format("level_first_turn {:.2f} s\n", turnSeconds);
    out << fmt::format("level_first_turn_timed {:.2f} s\n", turnPlayed);
    PrintFrames(out, "level_", MeasureFrames(host, driver, options.frames, log, "level"));
    out << fmt::format("level_memory_resident {:.1f} MiB\n", ResidentMebibytes());

    // Rounds of map, level, map: what a scene leaves behind shows as memory that grows round after round.
    for (int round = 1; round <= options.rounds; ++round) {
        if (std::string error = LeaveLevelForMap(host, driver); !error.empty()) {
            out << fmt::format("bench: round {}: {}\n", round, error);
            return 1;
        }
        for (int i = 0; i < 300; ++i) driver.Frame();
        const double onMap = ResidentMebibytes();
        root = &Root(host);
        EnterLevel(*root, playable);
        plat::Ref<IGameRecorder> started;
        for (int i = 0; i < 3600 && !started; ++i) {
            driver.Frame();
            if (auto level = LevelContextNow(host)) started = level->Injection().TryGetInstance<IGameRecorder>();
        }
        if (!started) {
            out << fmt::format("bench: round {}: the level did not start\n", round);
            return 1;
        }
        for (int i = 0; i < 300; ++i) driver.Frame();
        out << fmt::format("round {} map_resident {:.1f} MiB level_resident {:.1f} MiB\n", round, onMap,
                           ResidentMebibytes());
    }
    out << fmt::format("bench: {}, {} errors logged\n", driver.ErrorsLogged() == 0 ? "ok" : "FAILED",
                       driver.ErrorsLogged());
    return driver.ErrorsLogged() == 0 ? 0 : 1;
}

}  // namespace Harrowdel::Drive
