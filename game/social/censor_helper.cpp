#include "game/social/censor_helper.h"

#include "framework/util/text.h"

namespace Harrowdel {

bool CensorHelper::Validate(const std::string& text, std::string& validated, bool showPrompts) {
    // The start-up waits for the word list before any name can be typed; until then no word is forbidden.
    plat::Ref<IBlacklistFeature> words = Blacklist->IsResolved() ? std::get<0>(Blacklist->Result()) : nullptr;
    std::string censored = words ? words->CensorBlacklistedWords(text) : text;
    validated = kestrel::util::Strings::RemoveAllSurrogates(censored);
    if (validated.empty()) return false;
    if (validated == text) return true;
    if (showPrompts) {
        PromptDialogArgs args;
        args.title = Lang->InvalidInputTitle();
        args.body = Lang->InvalidInputBody();
        args.primary = Lang->Ok();
        Prompt->DirectOpen(args);
    }
    return false;
}

}  // namespace Harrowdel
