#include "platform/device/clipboard.h"

#include <SDL.h>

#include <mutex>

#include "platform/core/log.h"

namespace plat {
namespace {

// Without a video subsystem SDL has no clipboard; copy and paste still work within the game.
struct LocalClipboard {
    std::mutex mutex;
    std::string text;
};

LocalClipboard& Local() {
    static LocalClipboard clipboard;
    return clipboard;
}

bool SystemClipboard() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

}  // namespace

std::string ClipboardText() {
    if (SystemClipboard()) {
        char* text = SDL_GetClipboardText();
        std::string result = text ? text : "";
        SDL_free(text);
        return result;
    }
    LocalClipboard& local = Local();
    std::lock_guard lock(local.mutex);
    return local.text;
}

void SetClipboardText(std::string_view text) {
    if (SystemClipboard()) {
        std::string copy(text);
        if (SDL_SetClipboardText(copy.c_str()) != 0) Log(LogLevel::Warning, "Clipboard: {}", SDL_GetError());
        return;
    }
    LocalClipboard& local = Local();
    std::lock_guard lock(local.mutex);
    local.text = text;
}

}  // namespace plat
