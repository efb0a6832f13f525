/*
 * Shows the outcome of a titan battle and a ranked list of those who dealt damage. The report is
 * stored in the view when the dialog is opened directly; the mediator's pre-open step then
 * collects the guild's members and the player's own profile and has the view fill itself before
 * the base opening goes on. Rows are cloned from a prototype on demand and kept for later
 * openings.
 */
#include "game/titans/screens/titan_report.h"

#include <algorithm>

#include "game/guilds/guild_service.h"
#include "game/guilds/screens/guild_list_items.h"
#include "game/localization/lang.h"
#include "game/social/social_service.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(TitanReportDialog, Dialog, VictoryTitle, DefeatTitle, titanName, stars, healthBar, healthText,
              contributorProto);
PLAT_REGISTER(TitanReportDialogMediator, plat::Component);

void TitanReportDialog::Init(const std::vector<plat::Ref<ISocialProfile>>& members,
                             const plat::Ref<ISocialProfile>& own) {
    // Less than one hit point left counts as a victory, so 0 wins and 1 does not.
    const bool victory = data_.remainingHp < 1;
    if (Lang) {
        if (VictoryTitle) VictoryTitle->SetText(Lang->TitanVictoryTitle());
        if (DefeatTitle) DefeatTitle->SetText(Lang->TitanDefeatTitle());
    }
    if (VictoryTitle) VictoryTitle->GameObject().SetActive(victory);
    if (DefeatTitle) DefeatTitle->GameObject().SetActive(!victory);
    if (titanName) titanName->SetText(Lang ? Lang->Get(data_.titanName) : data_.titanName);
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->SetActive(static_cast<int>(i) < data_.titanTier);
    if (healthBar)
        healthBar->SetFillAmount(
            data_.totalHp > 0 ? static_cast<float>(data_.remainingHp) / static_cast<float>(data_.totalHp) : 0.0f);
    if (healthText) healthText->SetText(std::to_string(data_.remainingHp) + " / " + std::to_string(data_.totalHp));
    if (!contributorProto) return;
    // The prototype serves only as a template and stays hidden; its clones are switched on once
    // they are filled.
    contributorProto->GameObject().SetActive(false);
    static const std::vector<TitanContributor> none;
    // The report may come without a list. The static empty vector gives the reference something
    // that outlives this call.
    const std::vector<TitanContributor>& contributors = data_.contributors ? *data_.contributors : none;
    const std::string damageWord = Lang ? Lang->Damage() : std::string("damage");
    // Covers both lists: with 3 contributors and 5 old rows, rows 3 and 4 are hidden; with 5
    // contributors and 3 rows, two are cloned.
    const std::size_t count = std::max(contributors.size(), rows_.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (i >= contributors.size()) {
            rows_[i]->GameObject().SetActive(false);
            continue;
        }
        if (i >= rows_.size()) {
            plat::CloneOptions options;
            options.parent = contributorProto->GameObject().Transform().Parent();
            plat::Ref<TitanLeaderBoardItem> row = contributorProto->GameObject().Clone<TitanLeaderBoardItem>(options);
            // Rows are indexed by contributor, so a failed clone ends the filling here; going on
            // would break that match.
            if (!row) return;
            rows_.push_back(row);
        }
        const TitanContributor& contributor = contributors[i];
        // The search goes by social id, while the player's own row is recognised below by player
        // id. A contributor who is not among the members keeps the name from the report and is
        // never marked as the player.
        auto member = std::find_if(members.begin(), members.end(), [&](const plat::Ref<ISocialProfile>& profile) {
            return profile && profile->Id() == contributor.socialId;
        });
        const plat::Ref<ISocialProfile> profile = member != members.end() ? *member : nullptr;
        TitanLeaderBoardItem& row = *rows_[i];
        row.SetName(profile ? profile->Name() : contributor.displayName);
        row.SetRowState(static_cast<int>(i), profile && own && profile->PlayerId() == own->PlayerId());
        row.SetRank(std::to_string(i + 1) + ".");
        row.SetDamage(contributor.damage, damageWord);
        row.GameObject().SetActive(true);
    }
}

plat::Ref<plat::Promise<>> TitanReportDialogMediator::OnPreOpen(bool reshow) {
    std::vector<plat::Ref<ISocialProfile>> members;
    // Without a loaded guild the member list stays empty, and the rows use the report's names.
    if (GuildService->CurrentGuild().HasDispatched() && GuildService->CurrentGuild().Data())
        members = GuildService->CurrentGuild().Data()->MemberProfiles();
    plat::Ref<ISocialProfile> own =
        SocialService->PlayerProfile().HasDispatched() ? SocialService->PlayerProfile().Data() : nullptr;
    view->Init(members, own);
    return DialogMediator::OnPreOpen(reshow);
}

}  // namespace Harrowdel
