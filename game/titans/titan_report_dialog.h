// The report of a finished titan battle, opened from its post in the guild chat: the titan's name, stars and the hit
// points it kept, whether the guild won, and every contributor's damage in the report's order.
#pragma once

#include "game/dialogs/direct_open_dialog.h"
#include "game/social/social_posts.h"

namespace Harrowdel {

class ITitanReportDialog : public virtual IDirectOpenDialog<TitanReportData> {};

}  // namespace Harrowdel
