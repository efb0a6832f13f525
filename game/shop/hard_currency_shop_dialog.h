// The hard-currency shop as its openers see it: the meta scene's shop dialog with its four sections, opened on the
// section to show first. Diamonds for real money, gold for diamonds, the day's shard offers, and the special
// offers with the two boosters.
#pragma once

#include "game/dialogs/direct_open_dialog.h"

namespace Harrowdel {

// The shop's sections in the order of their tabs; each value is also the index of the section's scroll view, header
// banner and frame colour.
enum class ShopTab { Diamond = 0, Gold = 1, Shard = 2, Special = 3 };

// Only the meta scene binds the shop; a scene without it injects it as optional. DirectOpen opens the dialog anew on
// the given section and answers its close action.
class IHardCurrencyShopDialog : public virtual IDirectOpenDialog<ShopTab> {};

}  // namespace Harrowdel
