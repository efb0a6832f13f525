// The signal that tells whether an overlay menu is shown. The dialogs own it; the level's touch targeting listens to
// it, so it stands apart from the dialog parts.
#pragma once

#include "platform/core/callback.h"

namespace Harrowdel {

class OverlaySignal : public plat::Signal<bool> {};

}  // namespace Harrowdel
