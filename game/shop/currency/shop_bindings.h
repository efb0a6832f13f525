// The meta scene's bindings of the hard-currency shop.
#pragma once

#include "framework/core/game_context.h"
#include "game/dialogs/dialog_binder.h"

namespace Harrowdel {

void BindHardCurrencyShop(kestrel::context::GameContext& context, DialogBinder& dialogs);

}  // namespace Harrowdel
