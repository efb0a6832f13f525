#include "platform/render/graphics_device.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

namespace plat::render {

struct GraphicsDevice::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLsync previousFrame = nullptr;  // the fence after the last frame presented

    // The video subsystem and the GL library stay loaded until the process ends: unloading the GL driver
    // would turn its own unreleased allocations into reports from the leak checker.
    ~State() {
        if (previousFrame) glDeleteSync(previousFrame);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }
};

namespace {

std::string SdlError() {
    std::string e = SDL_GetError();
    return e.empty() ? "unknown error" : e;
}

}  // namespace

std::unique_ptr<GraphicsDevice> GraphicsDevice::Create(const DeviceOptions& options) {
    std::unique_ptr<GraphicsDevice> device(new GraphicsDevice());
    device->options_ = options;
    device->state_ = std::make_unique<State>();
    State& s = *device->state_;

    // SDL quietly falls back to its off-screen driver when there is no display; a window request must not.
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw GraphicsError(fmt::format("cannot open the display: {}", SdlError()));
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    bool askedForIt = asked && driver == asked;
    if (!options.offscreen && !askedForIt && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw GraphicsError("no display found: set DISPLAY (or WAYLAND_DISPLAY) to open a window");
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Loaded once with the attributes above, which pick EGL or GLX, and never unloaded (see State).
    static bool libraryLoaded = false;
    if (!libraryLoaded && SDL_GL_LoadLibrary(nullptr) != 0)
        throw GraphicsError(fmt::format("OpenGL ES 3.0 is not available: {}", SdlError()));
    libraryLoaded = true;

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    glm::ivec2 size = options.offscreen ? options.pixelSize : options.logicalSize;
    if (!options.offscreen && options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    s.window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (!s.window) throw GraphicsError(fmt::format("cannot open a window: {}", SdlError()));
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) throw GraphicsError(fmt::format("OpenGL ES 3.0 is not available: {}", SdlError()));
    int major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    if (major < 3) throw GraphicsError("OpenGL ES 3.0 is not available: the driver offers an older version");
    device->SetVsync(options.vsync);
    return device;
}

GraphicsDevice::~GraphicsDevice() = default;

glm::ivec2 GraphicsDevice::LogicalSize() const {
    glm::ivec2 size;
    SDL_GetWindowSize(state_->window, &size.x, &size.y);
    return size;
}

glm::ivec2 GraphicsDevice::DrawableSize() const {
    glm::ivec2 size;
    SDL_GL_GetDrawableSize(state_->window, &size.x, &size.y);
    return size;
}

float GraphicsDevice::PixelScale() const {
    glm::ivec2 logical = LogicalSize();
    return logical.x > 0 ? float(DrawableSize().x) / float(logical.x) : 1.0f;
}

void GraphicsDevice::SetVsync(bool on) {
    // Adaptive vsync first, plain vsync if the driver has no adaptive mode.
    if (on) {
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
}

void GraphicsDevice::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(state_->window, title.c_str());
}

std::string GraphicsDevice::Description() const {
    auto str = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return fmt::format("{} ({}, video driver {})", str(GL_VERSION), str(GL_RENDERER), SDL_GetCurrentVideoDriver());
}

Image GraphicsDevice::Screenshot() const {
    glm::ivec2 size = DrawableSize();
    Image image(size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.Data());
    image.FlipVertically();
    return image;
}

void GraphicsDevice::Present() {
    SDL_GL_SwapWindow(state_->window);
    // An off-screen surface's swap does nothing, and a software driver then keeps every frame's queued draws and the
    // vertex data they read until something reads the pixels back; hand the frame over here.
    glFlush();
    // Let at most one frame be drawn behind the game. The software driver rasterises on its own threads while the
    // game builds the next frame, and opens another queue of draws whenever the game is ahead of it. It keeps the
    // queues it has opened, with their bins and the textures their last draws read, so the frames that run ahead
    // during a screen's load would hold some tens of mebibytes, freed art among them, from then on. Waiting here for
    // the frame before bounds the queues, and the rasteriser still works while the next frame is built.
    GLsync presented = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (state_->previousFrame) {
        glClientWaitSync(state_->previousFrame, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
        glDeleteSync(state_->previousFrame);
    }
    state_->previousFrame = presented;
}

void* GraphicsDevice::NativeWindow() const {
    return state_->window;
}

}  // namespace plat::render
