// What the game may know of the device. The backend serves phones only, so this edition reports itself as one.
#pragma once

#include <string>
#include <string_view>

namespace plat {

inline constexpr std::string_view kReportedPlatform = "Android";
inline constexpr int kReportedApiLevel = 30;

struct DeviceInfo {
    std::string platform{kReportedPlatform};
    int apiLevel = kReportedApiLevel;
    // Operating system text in the form a phone gives it, with the real kernel in parentheses.
    std::string operatingSystem;
    std::string model;
    // Width over height of the screen or window; 0 when the height is unknown.
    float screenAspect = 0.0f;
};

DeviceInfo QueryDeviceInfo(int screenWidth, int screenHeight);

}  // namespace plat
