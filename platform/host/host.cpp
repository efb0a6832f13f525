#include "platform/host/host.h"

#include "platform/tween/tween_driver.h"

#include <SDL2/SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/mixer.h"
#include "platform/core/clock_waits.h"
#include "platform/core/load_phases.h"
#include "platform/core/log.h"
#include "platform/host/font_faces.h"
#include "platform/input/input.h"
#include "platform/render/graphics_device.h"
#include "platform/render/renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/frame_picture.h"
#include "platform/text/font_library.h"
#include "platform/ui/ui_system.h"
#include "platform/world/camera.h"
#include "platform/world/sprite_library.h"
#include "platform/world/world_renderer.h"

namespace plat {

namespace {

Host* current = nullptr;

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The keys the game reads; others are ignored.
bool MapKey(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            key = Key::Escape;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            key = Key::Enter;
            return true;
        case SDLK_BACKSPACE:
            key = Key::Backspace;
            return true;
        case SDLK_DELETE:
            key = Key::Delete;
            return true;
        case SDLK_TAB:
            key = Key::Tab;
            return true;
        case SDLK_LEFT:
            key = Key::Left;
            return true;
        case SDLK_RIGHT:
            key = Key::Right;
            return true;
        case SDLK_UP:
            key = Key::Up;
            return true;
        case SDLK_DOWN:
            key = Key::Down;
            return true;
        case SDLK_HOME:
            key = Key::Home;
            return true;
        case SDLK_END:
            key = Key::End;
            return true;
        case SDLK_SPACE:
            key = Key::Space;
            return true;
        case SDLK_r:
            key = Key::R;
            return true;
        default:
            return false;
    }
}

// The frame's clear: the first of the Draw steps, before the canvases and cameras add and draw theirs, so that a frame
// that keeps the last picture neither clears nor waits. Owned by the world renderer, it comes and goes with its steps.
void AddClearStep(Engine& engine, WorldRenderer* owner, render::Renderer& renderer, render::GraphicsDevice& device) {
    engine.AddFrameStep(
        FramePhase::Draw, owner,
        [&renderer, &device] {
            // The clear waits for the software renderer to finish rasterising the last frame.
            LoadPhase clearing("frame: clear");
            renderer.BeginFrame(device.DrawableSize());
            // A frame that no camera draws shows the background, not the last frame's leftovers.
            render::Camera clear;
            clear.SetBackground({0.0f, 0.0f, 0.0f, 1.0f});
            clear.SetCullingMask(0);
            renderer.Render(clear);
        },
        -1000000);
}

}  // namespace

glm::ivec2 ParseWindowSize(std::string_view text) {
    glm::ivec2 size{0, 0};
    std::size_t x = text.find('x');
    auto number = [](std::string_view part, int& out) {
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), out);
        return error == std::errc() && end == part.data() + part.size() && out > 0 && out <= 16384;
    };
    if (x == std::string_view::npos || !number(text.substr(0, x), size.x) || !number(text.substr(x + 1), size.y))
        throw std::invalid_argument(fmt::format("window size \"{}\" is not WxH, for example 540x960", text));
    return size;
}

glm::vec4 ParseSafeInsets(std::string_view text) {
    glm::vec4 insets{0.0f};
    std::string_view rest = text;
    for (int i = 0; i < 4; ++i) {
        std::size_t comma = rest.find(',');
        std::string_view part = rest.substr(0, comma);
        float value = 0.0f;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        bool last = comma == std::string_view::npos;
        if (error != std::errc() || end != part.data() + part.size() || !(value >= 0.0f) || value > 16384.0f ||
            last != (i == 3))
            throw std::invalid_argument(fmt::format("safe insets \"{}\" are not L,B,R,T, for example 0,34,0,88", text));
        insets[i] = value;
        if (!last) rest = rest.substr(comma + 1);
    }
    return insets;
}

Host::Host(HostOptions options) : options_(std::move(options)) {
    if (current) throw std::logic_error("only one Host may exist");
#if defined(__GLIBC__)
    // Blocks of a quarter of a mebibyte and more (decoded images, atlas pages, the driver's copies of textures)
    // get pages of their own, given back to the system when freed. Left to itself the allocator raises that
    // threshold after the first such block is freed, and from then on serves them from the heap, where what a
    // screen's art leaves behind stays resident between the blocks still in use.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // Fixing that threshold also fixes the one above which free memory at the top of the heap goes back at once, at
    // 128 KiB. The driver takes and frees a block of about that size for every draw call, so each would grow the
    // heap, fault its pages in and give them back. A mebibyte stays at the top instead; a scene's unload still
    // trims the heap whole.
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
#endif
    // Said before SDL probes the display drivers, each of which would complain in its own words.
    if (!options_.offscreen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("SDL_VIDEODRIVER"))
        throw HostError("no display found: set DISPLAY (or WAYLAND_DISPLAY) to open a window");
    try {
        device_ = render::GraphicsDevice::Create({.title = options_.title,
                                                  .logicalSize = options_.windowSize,
                                                  .offscreen = options_.offscreen,
                                                  .pixelSize = options_.windowSize,
                                                  // The loop paces itself; a blocking swap would add to the sleep.
                                                  .vsync = false,
                                                  .resizable = true});
        renderer_ = std::make_unique<render::Renderer>();
        // A window draws again only the part of its screen that changed: a screen at rest with a small thing moving
        // (a pulsing badge, a blinking cursor) would otherwise have the software renderer raster all of it each frame.
        if (!options_.offscreen) renderer_->SetDrawChangesOnly(true);
    } catch (const std::exception& e) {
        throw HostError(e.what());
    }
    // Without a device (none, the dummy driver, or audio off) the mixer runs silent on the frame clock.
    mixer_ = std::make_unique<plat::Mixer>(MixerSettings{.mute = !options_.audio || options_.offscreen});
    input_ = std::make_unique<plat::Input>();
    engine_ = std::make_unique<plat::Engine>(EngineOptions{.realClock = [this] { return Now(); }});
    engine_->Time().SetTargetFrameRate(options_.targetFrameRate);
    // The scene layer cannot know tweens, so the host puts them into the frame.
    TweenDriver::Install(*engine_);
    // Likewise the cameras of the scenes draw in the frame's Draw phase.
    world_ = WorldRenderer::Install(*engine_, *renderer_);
    AddClearStep(*engine_, world_.Get(), *renderer_, *device_);
    // A scene that goes takes its pictures with it: once its objects are freed, the atlases it alone showed are let go.
    engine_->Scenes().sceneUnloading.AddListener(world_.Get(), [this](Scene&) { sceneUnloaded_ = true; });
    fonts_ = std::make_unique<plat::FontLibrary>(1024);
    ui_ = New<plat::UiSystem>(*engine_, *input_);
    ui_->SetFonts(fonts_.get());
    ui_->SetRenderer(renderer_.get());
    ui_->SetScreenSize(glm::vec2(ScreenPixels()));
    ui_->SetSafeInsets(SafeInsetPixels());
    if (!options_.offscreen) SDL_StartTextInput();
    lastMix_ = Now();
    nextFrame_ = SteadySeconds();
    // A virtual clock waits, before each frame, for the work that frames before it asked for.
    SetClockWaits(options_.virtualClock);
    current = this;
}

Host::~Host() {
    SetClockWaits(false);
    // The engine goes first: its scenes may still hold sounds, textures and input listeners. The UI's glyph pages
    // are freed before the graphics context.
    ui_->SetRenderer(nullptr);
    engine_.reset();
    ui_.Reset();
    Scope::Root().Collect();
    fonts_.reset();
    input_.reset();
    mixer_.reset();
    renderer_.reset();
    device_.reset();
    current = nullptr;
}

Host& Host::Current() {
    if (!current) throw std::logic_error("no Host exists");
    return *current;
}

bool Host::Exists() {
    return current != nullptr;
}

glm::ivec2 Host::ScreenPixels() const {
    return device_->DrawableSize();
}

float Host::PixelScale() const {
    return device_->PixelScale();
}

double Host::Now() const {
    return options_.virtualClock ? virtualNow_ : SteadySeconds();
}

void Host::AdvanceClock(double seconds) {
    if (options_.virtualClock && seconds > 0.0) virtualNow_ += seconds;
}

void Host::RequestQuit() {
    quit_ = true;
    if (!quitRaised_) {
        quitRaised_ = true;
        quitting.Dispatch();
    }
}

void Host::Suspend() {
    if (suspended_) return;
    suspended_ = true;
    suspending.Dispatch();
}

void Host::Resume() {
    if (!suspended_) return;
    suspended_ = false;
    // The frame after a pause counts from now, not from before it.
    nextFrame_ = SteadySeconds();
    resumed.Dispatch();
}

glm::vec2 Host::ToPixels(float x, float y) const {
    // SDL reports window units from the top left; the game works in drawable pixels from the bottom left.
    glm::ivec2 window = device_->LogicalSize();
    glm::ivec2 drawable = device_->DrawableSize();
    float sx = window.x > 0 ? float(drawable.x) / float(window.x) : 1.0f;
    float sy = window.y > 0 ? float(drawable.y) / float(window.y) : 1.0f;
    return {x * sx, float(drawable.y) - y * sy};
}

void Host::HandleEvent(const void* raw) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
    switch (event.type) {
        case SDL_QUIT:
            RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED || event.window.event == SDL_WINDOWEVENT_HIDDEN)
                Suspend();
            else if (event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
                     event.window.event == SDL_WINDOWEVENT_EXPOSED)
                Resume();
            else if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                RequestQuit();
            // A screen at rest keeps its last picture; one uncovered or resized may have lost it, so it is drawn anew.
            if (!options_.virtualClock &&
                (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
                 event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                DrawNextFrame();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Suspend();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Resume();
            break;
        case SDL_MOUSEMOTION:
            input_->QueuePointerMove(ToPixels(float(event.motion.x), float(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT)
                input_->QueuePointerDown(ToPixels(float(event.button.x), float(event.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT)
                input_->QueuePointerUp(ToPixels(float(event.button.x), float(event.button.y)));
            break;
        case SDL_MOUSEWHEEL: {
            glm::vec2 delta{event.wheel.preciseX, event.wheel.preciseY};
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) delta = -delta;
            input_->QueueWheel(delta);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key;
            if (event.key.repeat || !MapKey(event.key.keysym.sym, key)) break;
            if (event.type == SDL_KEYDOWN)
                input_->QueueKeyDown(key);
            else
                input_->QueueKeyUp(key);
            break;
        }
        case SDL_TEXTINPUT:
            input_->QueueText(event.text.text);
            break;
        default:
            break;
    }
}

void Host::PumpEvents() {
    LoadPhase phase("frame: host");
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(&event);
}

void Host::RenderFrame() {
    LoadPhase phase("frame: host");
    if (options_.virtualClock) {
        LoadPhase settle("frame: waits of the virtual clock");
        SettleClockWaits();
    }
    if (options_.virtualClock && options_.targetFrameRate > 0) AdvanceClock(1.0 / options_.targetFrameRate);
    glm::ivec2 pixels = ScreenPixels();
    const int every = std::max(1, options_.drawEvery);
    const bool forced = drawNext_;
    drawnFrame_ = forced || (drawing_ && frameCount_ % every == 0);
    drawNext_ = false;
    ++frameCount_;
    InstallDrawing(drawnFrame_);
    SetFrameMustDraw(forced);
    // Touches on the world (dragging a die, aiming a skill) map through the screen's size, drawn or not.
    Camera::SetScreenPixels(pixels);
    input_->BeginFrame();
    ui_->SetScreenSize(glm::vec2(pixels));
    ui_->SetSafeInsets(SafeInsetPixels());
    engine_->Frame();
    // A frame whose picture the game kept drew nothing: the last one stays on screen, as it does when what the frame
    // drew looks as the last one did.
    if (LastPictureKept()) drawnFrame_ = false;
    if (drawnFrame_ && !renderer_->FinishFrame(forced)) drawnFrame_ = false;
    if (sceneUnloaded_) {
        sceneUnloaded_ = false;
        LoadPhase phase("release of unused sprites and memory");
        ReleaseUnusedSprites();
#if defined(__GLIBC__)
        // What the scene freed goes back to the system rather than waiting in the allocator's free lists.
        malloc_trim(0);
#endif
    }
    double now = Now();
    mixer_->Advance(float(now - lastMix_));
    lastMix_ = now;
}

namespace {

// The folder the fonts came from and the faces put first among the CJK faces (PreferFontFaces).
struct FontChoice {
    std::filesystem::path folder;
    std::vector<std::string> preferred;
};

FontChoice& ChosenFonts() {
    static FontChoice choice;
    return choice;
}

}  // namespace

void PreferFontFaces(Host& host, const std::vector<std::string>& fileNames) {
    FontChoice& choice = ChosenFonts();
    bool changed = fileNames != choice.preferred;
    choice.preferred = fileNames;
    if (changed && !choice.folder.empty()) host.LoadFonts(choice.folder);
}

void Host::LoadFonts(const std::filesystem::path& folder) {
    ChosenFonts().folder = folder;
    const std::vector<std::string>& preferred = ChosenFonts().preferred;
    auto existing = [&](const std::vector<std::string>& names) {
        std::vector<std::string> paths;
        for (const std::string& name : names) {
            // "file.ttc#2" names a face of a collection.
            std::filesystem::path path = folder / name.substr(0, name.find('#'));
            if (std::filesystem::exists(path)) {
                paths.push_back((folder / name).string());
            } else {
                Log(LogLevel::Warning, "font {} is missing", path.string());
            }
        }
        return paths;
    };
    auto add = [&](const char* family, std::vector<std::string> regular, std::vector<std::string> bold) {
        if (regular.empty()) return;
        fonts_->AddFamily(fonts_->MakeFamily(family, regular, bold));
    };
    std::vector<std::string> cjkNames{"LXGWWenKai-Regular.ttf", "KleeOne-Regular.ttf", "NanumMyeongjo.ttf",
                                      "ukai.ttc#2"};
    for (auto it = preferred.rbegin(); it != preferred.rend(); ++it) {
        auto at = std::find(cjkNames.begin(), cjkNames.end(), *it);
        if (at != cjkNames.end()) cjkNames.erase(at);
        cjkNames.insert(cjkNames.begin(), *it);
    }
    cjkNames.push_back("NotoSansCJK-Regular.ttc");
    std::vector<std::string> bold = existing({"Vollkorn-Bold.ttf"});
    std::vector<std::string> latin = existing({"Vollkorn-Regular.ttf"});
    std::vector<std::string> cjk = existing(cjkNames);
    latin.insert(latin.end(), cjk.begin(), cjk.end());
    // Every other face of the folder stands behind both chains, in the order of its file names: the scripts and
    // emoji that only players write, so that a name or an id never draws as missing-glyph boxes.
    std::vector<std::string> fallbacks;
    std::error_code error;
    auto named = [&](const std::vector<std::string>& list, const std::string& path) {
        return std::any_of(list.begin(), list.end(),
                           [&](const std::string& item) { return item.substr(0, item.find('#')) == path; });
    };
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string path = entry.path().string();
        std::string extension = entry.path().extension().string();
        if (extension != ".ttf" && extension != ".otf" && extension != ".ttc") continue;
        // The bold faces of the CJK faces are not fallbacks of regular text.
        std::string file = entry.path().filename().string();
        if (file == "KleeOne-SemiBold.ttf" || file == "NanumMyeongjoBold.ttf") continue;
        if (!named(latin, path) && !named(bold, path)) fallbacks.push_back(path);
    }
    std::sort(fallbacks.begin(), fallbacks.end());
    latin.insert(latin.end(), fallbacks.begin(), fallbacks.end());
    cjk.insert(cjk.end(), fallbacks.begin(), fallbacks.end());
    add("Vollkorn", latin, bold);
    add("WenKai", cjk, {});
}

void Host::Present() {
    // The software renderer rasterises the frame's draws here.
    LoadPhase phase("frame: present");
    if (drawnFrame_) device_->Present();
}

void Host::SetDrawing(bool drawing) {
    drawing_ = drawing;
    InstallDrawing(drawing);
}

void Host::InstallDrawing(bool drawing) {
    if (drawing == drawSteps_) return;
    drawSteps_ = drawing;
    // The world's cameras and the canvases draw through their Draw steps and the UI's renderer; both come and go.
    if (drawing) {
        AddClearStep(*engine_, world_.Get(), *renderer_, *device_);
        engine_->AddFrameStep(FramePhase::Draw, world_.Get(), &WorldRenderer::Draw);
        ui_->SetRenderer(renderer_.get());
    } else {
        engine_->RemoveFrameSteps(world_.Get());
        ui_->SetRenderer(nullptr);
    }
}

render::Image Host::Screenshot() const {
    return device_->Screenshot();
}

void Host::SleepToNextFrame() {
    // The game may change the rate while it runs (Time::SetTargetFrameRate).
    int rate = engine_->Time().TargetFrameRate();
    if (rate <= 0) return;
    double step = 1.0 / rate;
    nextFrame_ += step;
    double now = SteadySeconds();
    // A frame that ran late moves the schedule rather than rushing the next ones.
    if (nextFrame_ < now - step) nextFrame_ = now;
    if (nextFrame_ > now) std::this_thread::sleep_for(std::chrono::duration<double>(nextFrame_ - now));
}

void Host::RunOnce() {
    PumpEvents();
    if (quit_) return;
    if (suspended_) {
        // Nothing runs or is drawn while minimised: wait for the window to come back.
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 100)) HandleEvent(&event);
        return;
    }
    RenderFrame();
    Present();
    if (engine_->QuitRequested()) RequestQuit();
    SleepToNextFrame();
}

int Host::Run() {
    while (!quit_) RunOnce();
    FinishQuit();
    return 0;
}

void Host::FinishQuit() {
    RequestQuit();
    // What the quit set going (a last save) gets up to two seconds of frames, drawn but not shown.
    double deadline = SteadySeconds() + 2.0;
    while (engine_->ExitHeld() && SteadySeconds() < deadline) {
        RenderFrame();
        SleepToNextFrame();
    }
}

}  // namespace plat
