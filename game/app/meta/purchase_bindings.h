// The meta scene's bindings of the pending purchase dialog and the two booster dialogs.
#pragma once

#include "game/dialogs/dialog_binder.h"

namespace Harrowdel {

void BindPurchaseDialogs(DialogBinder& dialogs);

}  // namespace Harrowdel
