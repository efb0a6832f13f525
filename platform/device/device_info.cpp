/*
 * Builds the device description from uname() and the screen size, setting the real kernel and
 * machine names into Android-style text; when uname() fails, "Linux" and "desktop" stand in for
 * them.
 */
#include "platform/device/device_info.h"

#include <sys/utsname.h>

namespace plat {

DeviceInfo QueryDeviceInfo(int screenWidth, int screenHeight) {
    DeviceInfo info;
    std::string kernel = "Linux";
    std::string machine = "desktop";
    utsname name{};
    if (::uname(&name) == 0) {
        kernel = fmt::format("{} {}", name.sysname, name.release);
        machine = name.machine;
    }
    // API level 30 is Android 11.
    info.operatingSystem = fmt::format("Android OS 11 / API-{} ({})", info.apiLevel, kernel);
    info.model = fmt::format("Desktop {}", machine);
    info.screenAspect = screenHeight > 0 ? static_cast<float>(screenWidth) / static_cast<float>(screenHeight) : 0.0f;
    return info;
}

}  // namespace plat
