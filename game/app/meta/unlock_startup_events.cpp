/*
 * Opens or locks the main menu's entries by comparing the player's progression with the levels in
 * the meta settings, and holds three small steps for input, a one-frame pause and the update
 * check. One shared test decides each unlock, and the result goes to the menu entry together with
 * the level to show. Most entries are set during the routine itself; the adventure entry is set
 * from a promise callback once the side missions are ready.
 */
#include "game/app/meta/unlock_startup_events.h"

#include "framework/core/log.h"

namespace Harrowdel {

// Inclusive: with a required level of 5, a total of 5 passes and 4 does not. A negative level is
// never met, which keeps a feature locked whatever the progress.
bool MeetsProgressionRequirement(const Progression& progression, const ProgressRequirement& requirement) {
    return requirement.level >= 0 && progression.GetTotalProgress(requirement.mode) >= requirement.level;
}

namespace {
// A null entry is skipped, so a menu that lacks one of the features needs no check at the call.
void Apply(IUnlockableFeature* entry, bool unlocked, const ProgressRequirement& shown) {
    if (entry) entry->SetUnlocked(unlocked, shown);
}
}  // namespace

plat::Routine FeatureUnlockStartup::DoMetaStart() {
    if (!metaSettings) {
        kestrel::debug::Log::Warning("[FeatureUnlockStartup] No meta settings: the menu keeps its locks.");
        co_return;
    }
    std::shared_ptr<Player> record = player ? player->Data() : nullptr;
    // Copied by value, as the side mission callback below also uses it. Without a record the
    // default progression is tested, so the entries still get a definite state.
    Progression progress = record ? record->progression : Progression{};
    const IMetaSettings& settings = *metaSettings;
    auto meets = [&](const ProgressRequirement& requirement) {
        return MeetsProgressionRequirement(progress, requirement);
    };
    bool daily = meets(settings.DailyLevelLevel());
    bool gacha = meets(settings.GachaLevel());
    bool calendar = meets(settings.CalendarLevel());
    bool quests = meets(settings.QuestsLevel());
    bool journal = meets(settings.JournalLevel());
    bool tournament = meets(settings.TournamentLevel());
    bool fortuneTeller = meets(settings.FortuneTellerLevel());
    bool shop = meets(settings.ShopLevel());
    bool patrol = meets(settings.PatrolLevel());
    bool bulletin = meets(settings.BulletinLevel());
    bool profile = meets(settings.PlayerProfileLevel());
    // The next save carries it.
    if (fortuneTeller && record && !record->hasSeenFortuneTeller) record->hasSeenFortuneTeller = true;

    IMainMenuContents& menu = *menuContents;
    Apply(menu.CalendarButton(), calendar, settings.CalendarLevel());
    // The dice menu opens with the gacha and names the dice bag's level while locked.
    Apply(menu.DiceMenuUI(), gacha, settings.DiceBagLevel());
    Apply(menu.EventsMenuUI(), daily, settings.DailyLevelLevel());
    Apply(menu.Tournament(), tournament, settings.TournamentLevel());
    Apply(menu.FortuneTeller(), fortuneTeller, settings.FortuneTellerLevel());
    Apply(menu.JournalButton(), journal, settings.JournalLevel());
    Apply(menu.QuestsMenuUI(), quests, settings.QuestsLevel());
    Apply(menu.ShopMenuUI(), shop, settings.ShopLevel());
    Apply(menu.BulletinMenuUI(), bulletin, settings.BulletinLevel());
    // Without full guild services the guild entry is not touched at all and keeps whatever state
    // it had.
    if (integration && integration->FullGuildServices())
        Apply(menu.GuildMenuUi(), meets(settings.GuildLevel()), settings.GuildLevel());
    Apply(menu.PlayerProfileButton(), profile, settings.PlayerProfileLevel());
    Apply(menu.PatrolDecoration(), patrol, settings.PatrolLevel());
    for (int i = 0; i < menu.PatrolCount(); ++i) Apply(menu.PatrolMenuUI(i), patrol, settings.PatrolLevel());
    // The adventure entry follows the side missions once they are ready; the start-up does not wait for them, so
    // that a record that never arrives leaves the entry locked instead of holding the meta start.
    if (sideMissions)
        sideMissions->Ready()->Then(this, [this, progress] {
            // May run after this routine has ended, which is why the progress is captured by copy
            // and menuContents is tested again. With no missions the entry stays as it was;
            // otherwise the first unlock level decides.
            std::vector<const SideMissions::ISideMission*> all;
            sideMissions->GetMissions(false, all);
            if (all.empty() || !menuContents) return;
            const ProgressRequirement first = sideMissions->FirstUnlockLevel();
            Apply(menuContents->AdventureMenuUI(), MeetsProgressionRequirement(progress, first), first);
        });
    co_await plat::NextFrame();
}

// Sets map and menu to the same value, so that levels cannot be opened while the menu is locked,
// or the reverse.
plat::Routine HudInteractable::DoMetaStart() {
    map->SetCanOpenLevel(interactable_);
    metaUICanvas->SetInteractable(interactable_);
    co_return;
}

plat::Routine EnsureFirstTimeFlow::DoMetaStart() {
    co_await plat::NextFrame();
}

plat::Routine ForceUpdateCheck::DoMetaStart() {
    // The check is skipped on the first visit to the meta scene: a count of 1 returns here, 2 goes
    // on. The result of Check is dropped, so the start-up gives it one frame and does not wait for
    // its outcome.
    if (metaRecorder->MetaSceneVisitedCount() <= 1) co_return;
    (void)forceUpdateController->Check(false, true);
    co_await plat::NextFrame();
}

}  // namespace Harrowdel
