// The window (or off-screen surface) and its OpenGL ES 3 context.
#pragma once

#include "platform/render/image.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace plat::render {

struct DeviceOptions {
    std::string title = "Harrowdel";
    glm::ivec2 logicalSize{540, 960};  // window size in screen units; portrait by default
    bool offscreen = false;            // no visible window: for tests, screenshots and the driver
    glm::ivec2 pixelSize{540, 960};    // the surface size when off screen
    bool vsync = true;
    bool resizable = true;
};

// Owns the video subsystem, the window and the context; one per process. The context is current on the
// creating thread for the device's lifetime.
class GraphicsDevice {
  public:
    // Opens the window and context. Without a display or without OpenGL ES 3 this throws GraphicsError
    // with one line that says what is missing. Off screen it uses SDL's off-screen video driver.
    static std::unique_ptr<GraphicsDevice> Create(const DeviceOptions& options = {});
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    bool Offscreen() const { return options_.offscreen; }
    // The window size in screen units (what the mouse reports).
    glm::ivec2 LogicalSize() const;
    // The back buffer size in pixels; larger than the logical size on high-density screens.
    glm::ivec2 DrawableSize() const;
    // Pixels per logical unit.
    float PixelScale() const;
    void SetVsync(bool on);
    void SetTitle(const std::string& title);
    // The GL version and renderer strings, for logs.
    std::string Description() const;

    // Reads the back buffer (before Present) into an image, top row first.
    Image Screenshot() const;
    // Shows the frame.
    void Present();
    // The native window as an opaque pointer (an SDL_Window) for the host's input code.
    void* NativeWindow() const;

  private:
    GraphicsDevice() = default;
    struct State;
    std::unique_ptr<State> state_;
    DeviceOptions options_;
};

}  // namespace plat::render
