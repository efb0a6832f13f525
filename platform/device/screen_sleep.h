// Whether the screen may dim and sleep while the game runs: never, or as the system's own setting says.
#pragma once

namespace plat {

// Keeps the screen awake for as long as it is set.
inline constexpr int kScreenNeverSleep = -1;
// Hands the decision back to the system's own setting.
inline constexpr int kScreenSystemSleep = -2;

// The timeout in force; the system's setting until the game asks otherwise.
int ScreenSleepTimeout();
// Sets the timeout; the screen saver follows at once while a window is open. Other values keep the system's.
void SetScreenSleepTimeout(int timeout);

}  // namespace plat
