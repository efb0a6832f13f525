// What the guild's profile asks of the banner editor: to open on the guild's current banner.
#pragma once

#include <string>

#include "game/dialogs/direct_open_dialog.h"

namespace Harrowdel {

class IBannerSelectDialog : public virtual IDirectOpenDialog<> {
  public:
    // The guild's current ids, shown at once.
    virtual void SetSelectorsOnOpen(const std::string& pattern, const std::string& primaryColor,
                                    const std::string& secondaryColor, const std::string& icon,
                                    const std::string& iconColor) = 0;
};

}  // namespace Harrowdel
