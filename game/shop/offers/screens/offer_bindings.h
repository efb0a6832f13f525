// The meta scene's offers: the logic provider, the offer service, the provider of the offers' dialogs, list items
// and banners, and the mediators of the dialog kinds.
#pragma once

#include "framework/core/game_context.h"

namespace Harrowdel {

void BindOffers(kestrel::context::GameContext& context);

}  // namespace Harrowdel
