// The check of names that players type: forbidden words masked, characters the fonts cannot show removed, and a
// prompt when the name had to change.
#pragma once

#include <string>

#include "game/data/blacklist_feature.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/localization/lang.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

using BlacklistFeatureResult = plat::Promise<plat::Ref<IBlacklistFeature>>;

class ICensorHelper {
  public:
    virtual ~ICensorHelper() = default;
    // True when the text may be used as it is; validated receives the cleaned text either way.
    virtual bool Validate(const std::string& text, std::string& validated, bool showPrompts) = 0;
};

class CensorHelper : public plat::Object, public ICensorHelper {
  public:
    plat::Inject<BlacklistFeatureResult> Blacklist;
    plat::Inject<IPromptDialog> Prompt;
    plat::Inject<ILang> Lang;

    bool Validate(const std::string& text, std::string& validated, bool showPrompts) override;
};

}  // namespace Harrowdel
