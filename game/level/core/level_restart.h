// A new attempt at the level being played: the fail dialog and the titan's end dialog raise it, and the level
// scene's context runs its restart command, which spends the attempt's energy, saves and loads the level scene anew.
#pragma once

#include "platform/core/callback.h"

namespace Harrowdel {

class RestartSignal : public plat::Signal<> {};

}  // namespace Harrowdel
