#include "platform/device/screen_sleep.h"

#include <SDL.h>

#include <atomic>

namespace plat {
namespace {

std::atomic<int> timeout{kScreenSystemSleep};

}  // namespace

int ScreenSleepTimeout() {
    return timeout.load();
}

void SetScreenSleepTimeout(int value) {
    timeout.store(value);
    // Without a window there is no screen saver to hold off; the value is still kept for whoever reads it.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (value == kScreenNeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace plat
