// The desktop host: the window, its events, the frame loop and its pacing.
//
// One Host per process. It owns the graphics device and renderer, the mixer, the input state and the Engine, and
// runs a frame as: window events into Input, the Engine's frame (whose Draw steps add items and render cameras),
// then the swap and a sleep to the target frame rate. The mouse is the finger: positions reach Input in drawable
// pixels from the bottom left, so they match what the renderer draws on high-density screens. Escape is the back
// key. Minimising the window suspends the game and restoring it resumes it; closing the window quits.
//
// The application's state listens to the host, not to SDL:
//
//     host.suspending.AddListener(this, &AppState::OnPause);  // before frames stop
//     host.resumed.AddListener(this, &AppState::OnResume);    // before the first frame after
//     host.quitting.AddListener(this, &AppState::OnQuit);     // once, before the loop ends
//
// Off screen (the driver, tests) there is no visible window and the clock can be virtual: real time then moves only
// by AdvanceClock, and each frame first waits for what the frames before it set going beside them (the replies of a
// server, atlases decoded ahead: platform/core/clock_waits.h), so that runs repeat frame for frame on a busy machine
// as on a quiet one.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <filesystem>

#include "platform/core/callback.h"
#include "platform/core/object.h"
#include "platform/render/image.h"

namespace plat {

class Engine;
class FontLibrary;
class Input;
class Mixer;
class UiSystem;
namespace render {
class GraphicsDevice;
class Renderer;
}  // namespace render

class WorldRenderer;

// Thrown when the host cannot start: no display, no OpenGL ES 3. The message is one line for the user.
class HostError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct HostOptions {
    std::string title = "Harrowdel";
    // Window size in screen units (the off-screen surface in pixels); portrait by default.
    glm::ivec2 windowSize{540, 960};
    // No visible window: SDL's off-screen driver.
    bool offscreen = false;
    // Real time advances only through AdvanceClock (and by one frame's length per frame when framed).
    bool virtualClock = false;
    // Frames per second the loop sleeps to; also the virtual clock's step. 0 runs unpaced.
    int targetFrameRate = 60;
    // False never opens a sound device: the mixer plays on in silence.
    bool audio = true;
    // Draws one frame in this many; the frames between run everything but drawing, as with SetDrawing(false). For
    // runs that need the game's course rather than its pictures: tests that draw now and then still run the drawing
    // code. A screenshot's frame is always drawn (DrawNextFrame).
    int drawEvery = 1;
    // Edges of the window that stand for a phone's notch, rounded corners or home bar, in window units: left,
    // bottom, right, top. The UI's safe area leaves them out.
    glm::vec4 safeInsets{0.0f};
};

// Parses "WxH" (for example "540x960"); throws std::invalid_argument on anything else.
glm::ivec2 ParseWindowSize(std::string_view text);
// Parses "L,B,R,T" (for example "0,34,0,88"), four numbers of at least 0; throws std::invalid_argument otherwise.
glm::vec4 ParseSafeInsets(std::string_view text);

class Host {
  public:
    // Opens the window or surface, the renderer, the mixer and the Engine. Throws HostError with one clear line.
    explicit Host(HostOptions options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The host of this run; throws when there is none.
    static Host& Current();
    static bool Exists();

    plat::Engine& Engine() { return *engine_; }
    plat::Input& Input() { return *input_; }
    plat::Mixer& Mixer() { return *mixer_; }
    render::Renderer& Renderer() { return *renderer_; }
    render::GraphicsDevice& Device() { return *device_; }
    // The UI of the run: it draws with the host's renderer, lays text out with Fonts(), and is told the screen
    // size before every frame.
    plat::UiSystem& Ui() { return *ui_; }
    plat::FontLibrary& Fonts() { return *fonts_; }
    // Loads the game's font families from a folder of font files: "Vollkorn" (Latin and Cyrillic, falling back to
    // LXGW WenKai and Noto Sans CJK for Chinese) and "WenKai" (Chinese first). Missing files are skipped with a
    // warning; a family with no file at all is not made.
    void LoadFonts(const std::filesystem::path& folder);
    const HostOptions& Options() const { return options_; }

    // The drawable size in pixels (what the renderer and Input use).
    glm::ivec2 ScreenPixels() const;
    // Drawable pixels per window unit: above 1 on high-density screens.
    float PixelScale() const;
    // The options' safe insets in drawable pixels.
    glm::vec4 SafeInsetPixels() const { return options_.safeInsets * PixelScale(); }

    // Runs frames until the window closes or RequestQuit is called. Returns the exit status (0).
    int Run();
    // One turn of Run's loop: the window's events, then a frame drawn, shown and paced; while suspended, no frame but
    // a wait of up to a tenth of a second for the window's next event.
    void RunOnce();
    // Polls the window's events into Input and the app-state events; off screen only quit requests arrive.
    void PumpEvents();
    // One frame without the swap: the Engine's frame drawn into the back buffer. Advances a virtual clock by one
    // frame first.
    void RenderFrame();
    // Shows the frame drawn by RenderFrame.
    void Present();
    // Off, frames run everything but drawing: no camera or canvas is drawn and nothing is shown, so a run goes as
    // fast as the game's own work allows. On by default.
    void SetDrawing(bool drawing);
    bool Drawing() const { return drawing_; }
    // The next RenderFrame draws, whatever SetDrawing and the options' drawEvery say: for a screenshot.
    void DrawNextFrame() { drawNext_ = true; }
    // What the last frame cost the world's cameras on the processor, and what it drew.
    const WorldRenderer& World() const { return *world_; }
    // Reads the frame drawn by RenderFrame (call before Present), top row first.
    render::Image Screenshot() const;

    bool QuitRequested() const { return quit_; }
    void RequestQuit();
    // Quits as Run ends: raises quitting (once), then gives what that set going (a last save) up to two seconds of
    // frames, drawn but not shown. For a program that runs the frames itself and sees the game ask to quit.
    void FinishQuit();

    bool Suspended() const { return suspended_; }
    // What minimising and restoring do; the driver calls them directly.
    void Suspend();
    void Resume();

    // Seconds on the host clock (virtual or steady).
    double Now() const;
    // Moves a virtual clock on; ignored by a real one.
    void AdvanceClock(double seconds);

    // Raised when the game goes to the background, when it comes back, and once when it is closing.
    Event<> suspending;
    Event<> resumed;
    Event<> quitting;

  private:
    void HandleEvent(const void* sdlEvent);
    glm::vec2 ToPixels(float x, float y) const;
    void SleepToNextFrame();
    // Adds or removes the Draw steps of the world's cameras and of the canvases.
    void InstallDrawing(bool drawing);

    HostOptions options_;
    std::unique_ptr<render::GraphicsDevice> device_;
    std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<plat::Mixer> mixer_;
    std::unique_ptr<plat::Input> input_;
    std::unique_ptr<plat::Engine> engine_;
    std::unique_ptr<plat::FontLibrary> fonts_;
    Ref<plat::UiSystem> ui_;
    Ref<WorldRenderer> world_;
    bool drawing_ = true;
    // Whether the Draw steps are in the frame, and whether this frame draws.
    bool drawSteps_ = true;
    bool drawnFrame_ = true;
    bool drawNext_ = false;
    long long frameCount_ = 0;
    double virtualNow_ = 0.0;
    double nextFrame_ = 0.0;
    double lastMix_ = 0.0;
    bool quit_ = false;
    bool quitRaised_ = false;
    bool suspended_ = false;
    // A scene was unloaded in this frame.
    bool sceneUnloaded_ = false;
};

}  // namespace plat
