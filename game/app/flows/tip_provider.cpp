/*
 * Picks tip keys through the tips record and turns them into text. PostConstruct waits for that
 * record, and until it arrives each getter returns null. The level and tutorial getters share
 * Localize, which logs a key that has no text; the getter by index asks the language directly and
 * logs nothing itself.
 */
#include "game/app/flows/tip_provider.h"

#include "framework/core/log.h"

namespace Harrowdel {

namespace {

// Text of blanks alone gives an empty string. For " tip_3\n" begin is 1 and end is 5, so five
// characters remain.
std::string Trim(const std::string& text) {
    auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

}  // namespace

void TipProvider::PostConstruct() {
    // Without a language tips_ stays empty, so the getters' test of tips_ also keeps them from
    // reaching an unbound lang.
    if (!tipsPromise || !lang) return;
    tipsPromise->Then(this, [this](const plat::Ref<ITips>& tips) { tips_ = tips; });
}

std::optional<std::string> TipProvider::Localize(const std::string& key) const {
    std::string text;
    if (lang->Get(Trim(key), text)) return text;
    kestrel::debug::Log::Error("No localization for tip: " + key);
    return std::nullopt;
}

std::optional<std::string> TipProvider::GetByLevel(int level, bool includeBuyToRemoveAdsTip) {
    if (!tips_) return std::nullopt;
    // Held until the return, because seen below may refer to a list inside this record. Without a
    // record the progress counts as 0 and no end-game tips are included.
    std::shared_ptr<Harrowdel::Player> record = player ? player->Data() : nullptr;
    // The end-game tips once the player owns the special die; the catalogue has loaded before any loading screen.
    bool includeEndGameTips = false;
    if (record && diceFeaturePromise && diceFeaturePromise->IsResolved()) {
        const plat::Ref<IDiceFeature>& dice = std::get<0>(diceFeaturePromise->Result());
        includeEndGameTips = dice && record->HasDice(dice->Zadozeva().DiceName());
    }
    int totalProgress = record ? record->progression.GetMaxProgress() : 0;
    // The record's list changes in place and goes to the server with its next save.
    std::vector<std::string>& seen = record ? record->seenTips : seenTips_;
    auto key = tips_->GetTip(totalProgress, level, seen, includeBuyToRemoveAdsTip, includeEndGameTips);
    if (!key || key->empty()) return std::nullopt;
    return Localize(*key);
}

std::optional<std::string> TipProvider::GetTutorialTip(int level, bool enter) {
    if (!tips_) return std::nullopt;
    auto key = tips_->GetTutorialTip(level, enter);
    if (!key || key->empty()) return std::nullopt;
    return Localize(*key);
}

std::optional<std::string> TipProvider::GetByIndex(int index) {
    if (!tips_) return std::nullopt;
    auto key = tips_->GetTip(index);
    if (!key) return std::nullopt;
    return lang->Get(Trim(*key));
}

}  // namespace Harrowdel
