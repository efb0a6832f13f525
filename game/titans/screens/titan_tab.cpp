/*
 * Paints the guild dialog's titan tab and opens the titan's prelevel and rules dialogs from it. A
 * titan signal leads to UpdateTitanInfo, which condenses service and instance into a TitanTabState
 * and writes that to the view; guild and profile signals redraw just the contributor rows. Three
 * counters run beside this: one writes the titan's countdown, one the recharge of the next
 * attempt, and one repaints the tab when the current titan's time is up. OnRegister hooks the
 * signals up and OnDestroy undoes it, so a listener or counter added in one place needs its
 * removal in the other.
 */
#include "game/titans/screens/titan_tab.h"

#include <algorithm>

#include "framework/core/log.h"
#include "framework/io/resource_manager.h"
#include "game/app/scene_context.h"
#include "game/app/scene_extensions.h"
#include "game/data/feature_records.h"
#include "game/data/meta_recorder.h"
#include "game/dialogs/dialog_binder.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/guilds/guild_service.h"
#include "game/guilds/screens/guild_list_items.h"
#include "game/level/dialogs/dice_positioners.h"
#include "game/localization/lang.h"
#include "game/meta/prelevel/prelevel_dialog.h"
#include "game/player/inventory.h"
#include "game/social/social_service.h"
#include "game/titans/screens/titan_level_run.h"
#include "game/titans/screens/titan_report.h"
#include "game/titans/screens/titan_reward.h"
#include "game/titans/titan_level.h"
#include "platform/core/reflect.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

// The list names the view's fields literally, so a field renamed in the class must be renamed here
// as well.
PLAT_REGISTER(GuildTitanTab, kestrel::engine::EngineComponent, titanName, titanBackground, titanFace, silhouette, stars,
              healthBar, healthText, timerText, timerDescription, tries, triesText, tryTimerText, battleButton,
              disabledBattle, infoButton, contributorTemplate);
PLAT_REGISTER(GuildTitanTabMediator, plat::Component);

namespace {

// The titan tab's mediator, the balancer it sets, the battle report and the battle's chests, in the meta scene where
// the guild dialog opens.
void BindTitanTab(AbstractSceneContext& context, DialogBinder& dialogs) {
    kestrel::context::GameContext& game = context;
    game.Mediation().Bind<GuildTitanTab>().To<GuildTitanTabMediator>();
    // A single shared instance matters here: OpenTitanPrelevelDialog writes the difficulty and hit
    // points into it, and those numbers must be found by whatever else is injected with the
    // balancer.
    game.Injection().Bind<ITitanLevelBalancer>().To<TitanLevelBalancer>().ToSingleton();
    dialogs.BindDialog<ITitanReportDialog, TitanReportDialog, TitanReportDialogMediator, TitanReportDialogProxy>(
        "Dialogs/Guilds/TitanReportDialog");
    dialogs.BindDialog<ITitanRewardDialog, TitanRewardDialog, TitanRewardDialogMediator, TitanRewardDialogProxy>(
        "Dialogs/Guilds/TitanRewardDialog");
}

// Constructed along with the program's other globals, so BindTitanTab is handed over for the
// "Meta" scene without an explicit call.
SceneExtensionRegistrar titanTab("Meta", &BindTitanTab);

void Show(const plat::Ref<plat::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Switches the whole game object the component sits on, not just the component. Like the overload
// above it skips null, so a view may leave such fields unassigned.
template <class C>
void Show(const plat::Ref<C>& component, bool shown) {
    if (component) component->GameObject().SetActive(shown);
}

}  // namespace

// Boils service and instance down to plain values, so that the choice between a running, a beaten
// and a coming titan is made in one place. A null instance is allowed and gives the coming titan.
TitanTabState TitanTabState::Of(const ITitansService& service, const TitanInstancePtr& instance) {
    TitanTabState state;
    state.active = service.TitanActive() && instance;
    // A beaten titan can still be active: its own name, stars and empty health bar stay up while
    // the timer already counts to the next one.
    state.dead = instance && instance->RemainingHitPoints() < 1;
    const ITitanData* nextTitan = nullptr;
    const ITitanTier* nextTier = nullptr;
    // Both pointers start as null, so if the service fills in neither, the state has no titan and
    // zero hit points.
    service.GetNextTitanData(nextTitan, nextTier);
    if (state.active) {
        state.titan = instance->Titan();
        state.tier = instance->Tier();
        state.totalHitPoints = instance->TotalHitPoints();
        state.remainingHitPoints = instance->RemainingHitPoints();
    } else {
        state.titan = nextTitan;
        state.tier = nextTier;
        // A coming titan is shown at full health: a tier of 1000 hit points and a multiplier of 3
        // give 3000 / 3000.
        const int full = nextTitan && nextTier ? nextTier->HitPoints() * nextTitan->HitPointsMultiplier() : 0;
        state.totalHitPoints = full;
        state.remainingHitPoints = full;
    }
    // Timer, tries and battle button all hang on this flag. With 2 attempts left but the titan at
    // 0 hit points, fighting is false, so the tries are hidden and no battle is offered.
    const bool fighting = state.active && !state.dead;
    state.timerToCurrentEnd = fighting;
    state.timerTitleKey = fighting ? "TitanTimerTitleCurrent" : "TitanTimerTitleNext";
    state.showTries = fighting;
    state.attempts = service.RemainingAttempts();
    state.maxAttempts = service.MaxAttempts();
    state.battleShown = fighting && state.attempts > 0;
    return state;
}

// Lists every non-null member, highest damage first, including those who have not fought. The
// result holds copies, so it does not depend on the profiles afterwards.
std::vector<TitanTabContributor> RankTitanContributors(const std::vector<plat::Ref<ISocialProfile>>& members,
                                                       const std::string& battleId) {
    std::vector<TitanTabContributor> ranked;
    for (const plat::Ref<ISocialProfile>& member : members) {
        if (!member) continue;
        const auto& last = member->LastTitanBattle();
        // A profile keeps the damage of the member's last battle, which may be an earlier titan's.
        // It counts only if the battle id matches; otherwise the member is listed with 0.
        ranked.push_back({member->PlayerId(), member->Name(), last && *last == battleId ? member->TitanDamage() : 0});
    }
    // Equal damage keeps the guild's order.
    std::vector<std::size_t> order(ranked.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // std::sort is not stable, so the index breaks ties. Damages 0, 50, 50 give the order 1, 2, 0.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return ranked[a].damage != ranked[b].damage ? ranked[a].damage > ranked[b].damage : a < b;
    });
    std::vector<TitanTabContributor> sorted;
    sorted.reserve(order.size());
    for (std::size_t i : order) sorted.push_back(ranked[i]);
    ranked = std::move(sorted);
    return ranked;
}

// --- GuildTitanTab ---

void GuildTitanTab::SetTimerText(const std::string& text) {
    if (timerText) timerText->SetText(text);
}

void GuildTitanTab::SetTryTimerText(const std::string& text) {
    if (tryTimerText) tryTimerText->SetText(text);
}

// Toggles the label's parent, so whatever else sits under that parent appears and vanishes
// together with the time.
void GuildTitanTab::ShowTryTimer(bool shown) {
    if (!tryTimerText) return;
    if (plat::Transform* parent = tryTimerText->GameObject().Transform().Parent())
        parent->GameObject().SetActive(shown);
}

void GuildTitanTab::SetAttempts(int attempts, int maxAttempts, bool ready) {
    if (triesText) triesText->SetText(std::to_string(attempts) + "/" + std::to_string(maxAttempts));
    Show(battleButton, ready);
    Show(disabledBattle, !ready);
}

// --- GuildTitanTabMediator ---

void GuildTitanTabMediator::OnRegister() {
    ViewMediator::OnRegister();
    // The template is only a pattern for cloning; hidden here, it never shows as a row of its own.
    if (view->contributorTemplate) view->contributorTemplate->GameObject().SetActive(false);
    if (view->battleButton) view->battleButton->onClick.AddListener(this, [this] { OpenTitanPrelevelDialog(); });
    if (view->infoButton) view->infoButton->onClick.AddListener(this, [this] { OpenRulesDialog(); });
    // The feature may arrive later than the tab. Until then guildFeature_ is null and
    // OpenRulesDialog shows the titan's own rule alone.
    if (GuildFeaturePromise)
        GuildFeaturePromise->Then(this, [this](const plat::Ref<IGuildFeature>& feature) { guildFeature_ = feature; });
    listening_ = true;
    TitansService->CurrentTitan().AddListener(this, &GuildTitanTabMediator::UpdateTitanInfo);
    // Without a titan signal so far, the tab is painted from a null instance, which shows the
    // coming titan instead of the layout's raw contents.
    if (!TitansService->CurrentTitan().HasDispatched()) UpdateTitanInfo(nullptr);
    // The members' profiles arrive after the guild: the rows follow them as well as the titan.
    GuildService->CurrentGuild().AddListener(this, &GuildTitanTabMediator::OnGuild);
}

// watchedGuild_ remembers where the profile listener was added, so that it is taken off that same
// guild before the next one is followed. Otherwise a former guild would go on triggering redraws.
void GuildTitanTabMediator::OnGuild(const GuildRef& guild) {
    if (watchedGuild_)
        watchedGuild_->MemberProfilesChanged().RemoveListener(this, &GuildTitanTabMediator::RedrawContributors);
    watchedGuild_ = guild;
    if (watchedGuild_)
        watchedGuild_->MemberProfilesChanged().AddListener(this, &GuildTitanTabMediator::RedrawContributors);
    RedrawContributors();
}

// Before the first titan signal the rows are drawn with a null instance, which still lists the
// members.
void GuildTitanTabMediator::RedrawContributors() {
    UpdateContributorList(TitansService->CurrentTitan().HasDispatched() ? TitansService->CurrentTitan().Data()
                                                                        : TitanInstancePtr());
}

void GuildTitanTabMediator::OnRemove() {
    OnDestroy();
    ViewMediator::OnRemove();
}

// Also called by OnRemove, so it must bear running twice: the flag and the cleared references
// leave the second run nothing to undo. The counters are released here because they hold callbacks
// into this mediator and its view.
void GuildTitanTabMediator::OnDestroy() {
    if (listening_ && TitansService)
        TitansService->CurrentTitan().RemoveListener(this, &GuildTitanTabMediator::UpdateTitanInfo);
    listening_ = false;
    if (GuildService) GuildService->CurrentGuild().RemoveListener(this, &GuildTitanTabMediator::OnGuild);
    if (watchedGuild_)
        watchedGuild_->MemberProfilesChanged().RemoveListener(this, &GuildTitanTabMediator::RedrawContributors);
    watchedGuild_ = nullptr;
    StopTimer();
    RefreshAttemptCounter(false);
    if (currentTitanEndCounter_) currentTitanEndCounter_->RemoveOnComplete(this, &GuildTitanTabMediator::RedrawCurrent);
    currentTitanEndCounter_ = nullptr;
}

// Without a language service the key itself is shown.
std::string GuildTitanTabMediator::Text(const std::string& key) {
    return Lang && !key.empty() ? Lang->Get(key) : key;
}

// Leaves the image's present sprite in place if anything on the way is absent: handle, asset,
// library or library entry.
void GuildTitanTabMediator::ApplySprite(plat::Image* image, const kestrel::io::SpriteHandle& handle) {
    if (!image || !Resources || handle.handle.empty()) return;
    kestrel::io::SpriteHandle copy = handle;
    std::shared_ptr<kestrel::io::SpriteAsset> asset = Resources->Load(copy);
    plat::render::SpriteLibrary* sprites = plat::render::SpriteLibrary::Current();
    if (!asset || !sprites) return;
    std::string name = asset->image;
    // The library is searched without the leading folder: "art/titans/face" becomes "titans/face".
    if (name.starts_with("art/")) name = name.substr(4);
    if (plat::render::SpriteRef sprite = sprites->Find(name)) image->SetSprite(sprite);
}

// Runs when the current titan's time is up. The instance is the one last dispatched, but
// TitanTabState::Of asks the service again whether it is still active, so the tab can move on to
// the coming titan.
void GuildTitanTabMediator::RedrawCurrent() {
    if (TitansService->CurrentTitan().HasDispatched()) UpdateTitanInfo(TitansService->CurrentTitan().Data());
}

// Repaints the tab from scratch and may run any number of times, so each counter is detached
// before its successor is attached.
void GuildTitanTabMediator::UpdateTitanInfo(const TitanInstancePtr& instance) {
    if (!view) return;
    const TitanTabState state = TitanTabState::Of(*TitansService, instance);
    if (view->titanName) view->titanName->SetText(state.titan ? Text(state.titan->TitanName()) : std::string());
    if (state.titan) {
        ApplySprite(view->titanFace.Get(), state.dead ? state.titan->DialogDead() : state.titan->DialogAlive());
        if (view->titanBackground) {
            const plat::Color colour = state.titan->DialogTitanBgColor();
            view->titanBackground->SetColour({colour.r, colour.g, colour.b, colour.a});
        }
    }
    Show(view->titanFace, state.active);
    Show(view->silhouette, !state.active);
    const int stars = state.tier ? state.tier->Stars() : 0;
    for (std::size_t i = 0; i < view->stars.size(); ++i) Show(view->stars[i], static_cast<int>(i) < stars);
    // Both values are cast so that the division keeps its fraction: 250 of 1000 fills 0.25, where
    // integers would give 0. A total of 0 empties the bar instead of dividing by it.
    if (view->healthBar)
        view->healthBar->SetFillAmount(state.totalHitPoints > 0 ? static_cast<float>(state.remainingHitPoints) /
                                                                      static_cast<float>(state.totalHitPoints)
                                                                : 0.0f);
    if (view->healthText)
        view->healthText->SetText(std::to_string(state.remainingHitPoints) + " / " +
                                  std::to_string(state.totalHitPoints));
    // Must come before FollowTimer, which overwrites titanTimerCounter_; the old counter would
    // otherwise keep writing its time into the same label.
    StopTimer();
    FollowTimer(state.timerToCurrentEnd ? TitansService->CounterCurrentEnd() : TitansService->CounterNextStart());
    if (view->timerDescription) view->timerDescription->SetText(Text(state.timerTitleKey));
    Show(view->tries, state.showTries);
    if (view->triesText)
        view->triesText->SetText(std::to_string(state.attempts) + "/" + std::to_string(state.maxAttempts));
    RefreshAttemptCounter(false);
    // The recharge runs only below the maximum: at 2/3 a counter starts, at 3/3 the try timer
    // stays hidden.
    if (state.active && state.attempts < state.maxAttempts) RefreshAttemptCounter(true);
    Show(view->battleButton, state.battleShown);
    Show(view->disabledBattle, !state.battleShown);
    UpdateContributorList(instance);
    StartRoutine(UpdateCurrentTitanCounter());
}

// Expects a live view and an already released previous counter. A null counter blanks the label,
// so no stale time remains.
void GuildTitanTabMediator::FollowTimer(plat::Ref<kestrel::util::ICounter> counter) {
    titanTimerCounter_ = std::move(counter);
    if (titanTimerCounter_) {
        titanTimerCounter_->OnRemainingTimeChanged(view.Get(), &GuildTitanTab::SetTimerText);
    } else {
        view->SetTimerText("");
    }
}

// Only unhooks the label and does not cancel the counter, which came from the service and was not
// created for this tab.
void GuildTitanTabMediator::StopTimer() {
    if (titanTimerCounter_ && view) titanTimerCounter_->RemoveTimeChanged(view.Get(), &GuildTitanTab::SetTimerText);
    titanTimerCounter_ = nullptr;
}

// A repaint can itself be started by this counter's completion, so the exchange waits a frame and
// happens outside that callback. Removing before adding keeps repeated repaints from stacking up
// several completions.
plat::Routine GuildTitanTabMediator::UpdateCurrentTitanCounter() {
    co_await plat::NextFrame();
    if (currentTitanEndCounter_) currentTitanEndCounter_->RemoveOnComplete(this, &GuildTitanTabMediator::RedrawCurrent);
    currentTitanEndCounter_ = TitansService->CounterCurrentEnd();
    if (currentTitanEndCounter_) currentTitanEndCounter_->OnComplete(this, &GuildTitanTabMediator::RedrawCurrent);
}

// Drops the running recharge counter and, if start is set, creates a new one. Unlike the titan's
// countdown, this counter is made for the tab, so it is cancelled here, including a fresh one that
// turns out not to be needed. The try timer is visible exactly while a counter is kept.
void GuildTitanTabMediator::RefreshAttemptCounter(bool start) {
    if (attemptCounter_) attemptCounter_->Cancel(false);
    attemptCounter_ = nullptr;
    if (start) {
        plat::Ref<kestrel::util::ICounter> counter = TitansService->CreateAttemptRechargeCounter();
        if (counter && TitansService->TitanActive() &&
            TitansService->RemainingAttempts() < TitansService->MaxAttempts() && counter->RemainingSeconds() > 0) {
            attemptCounter_ = counter;
            attemptCounter_->OnRemainingTimeChanged(view.Get(), &GuildTitanTab::SetTryTimerText);
            attemptCounter_->OnComplete(this, &GuildTitanTabMediator::AddAttempt);
        } else if (counter) {
            counter->Cancel(false);
        }
    }
    if (view) view->ShowTryTimer(attemptCounter_ != nullptr);
}

// One attempt has recharged. The numbers are updated first, then a counter for the next attempt
// starts if the maximum is not reached; that second call has the last word on whether the try
// timer shows.
void GuildTitanTabMediator::AddAttempt() {
    UpdateAttempts();
    RefreshAttemptCounter(true);
}

// Refreshes only the attempts and the battle button, without the full repaint. The condition for
// ready matches battleShown in TitanTabState::Of, so a change to one belongs in the other.
void GuildTitanTabMediator::UpdateAttempts() {
    if (!view) return;
    const TitanInstancePtr current =
        TitansService->CurrentTitan().HasDispatched() ? TitansService->CurrentTitan().Data() : nullptr;
    const int attempts = TitansService->RemainingAttempts();
    const int max = TitansService->MaxAttempts();
    const bool ready = attempts > 0 && TitansService->TitanActive() && current && current->RemainingHitPoints() > 0;
    view->SetAttempts(attempts, max, ready);
    view->ShowTryTimer(attempts < max);
}

// Reconciles the rows with the ranking by player id: rows of remaining members are reused, and new
// ones are cloned only for players without a row.
void GuildTitanTabMediator::UpdateContributorList(const TitanInstancePtr& instance) {
    if (!view || !GuildService->CurrentGuild().HasDispatched() || !GuildService->CurrentGuild().Data()) return;
    const GuildRef& guild = GuildService->CurrentGuild().Data();
    const std::vector<TitanTabContributor> ranked =
        RankTitanContributors(guild->MemberProfiles(), instance ? instance->BattleId() : std::string());
    // Rows of players who left go.
    std::erase_if(rows_, [&](const plat::Ref<TitanLeaderBoardItem>& row) {
        const bool member = std::any_of(ranked.begin(), ranked.end(),
                                        [&](const TitanTabContributor& c) { return c.playerId == row->PlayerId; });
        // Dropping the reference alone would leave the row in the scene, so its game object is
        // destroyed before the entry is erased.
        if (!member) row->GameObject().Destroy();
        return !member;
    });
    if (!view->contributorTemplate) return;
    std::string ownId;
    if (SocialService->PlayerProfile().HasDispatched() && SocialService->PlayerProfile().Data())
        ownId = SocialService->PlayerProfile().Data()->PlayerId();
    const std::string damageWord = Lang ? Lang->Damage() : std::string("damage");
    std::vector<plat::Ref<TitanLeaderBoardItem>> ordered;
    for (const TitanTabContributor& contributor : ranked) {
        auto found = std::find_if(rows_.begin(), rows_.end(), [&](const plat::Ref<TitanLeaderBoardItem>& row) {
            return row->PlayerId == contributor.playerId;
        });
        plat::Ref<TitanLeaderBoardItem> row;
        if (found != rows_.end()) {
            row = *found;
        } else {
            plat::CloneOptions options;
            options.parent = view->contributorTemplate->GameObject().Transform().Parent();
            row = view->contributorTemplate->GameObject().Clone<TitanLeaderBoardItem>(options);
            if (!row) continue;
            // The clone comes from a template that OnRegister switched off, so it has to be
            // switched on.
            row->GameObject().SetActive(true);
            rows_.push_back(row);
        }
        row->PlayerId = contributor.playerId;
        row->SetName(contributor.name);
        row->SetDamage(contributor.damage, damageWord);
        ordered.push_back(row);
    }
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        ordered[i]->SetRank(std::to_string(i + 1) + ".");
        ordered[i]->SetRowState(static_cast<int>(i), ordered[i]->PlayerId == ownId);
        // Moving each row to the end in rank order leaves the siblings sorted: after the loop the
        // first rank stands before the second, whatever order the rows were created in.
        ordered[i]->GameObject().Transform().SetAsLastSibling();
    }
}

// Needs a dispatched titan with data, tier and level. Opening the dialog does not start the
// battle; that waits for the onStart callback.
void GuildTitanTabMediator::OpenTitanPrelevelDialog() {
    if (!TitansService->CurrentTitan().HasDispatched()) return;
    const TitanInstancePtr current = TitansService->CurrentTitan().Data();
    if (!current || !current->Titan() || !current->Tier()) return;
    const ITitanData& titan = *current->Titan();
    if (!titan.Level()) {
        kestrel::debug::Log::Warning("[GuildTitanTab] The titan " + titan.TitanName() + " has no level to fight on.");
        return;
    }
    const std::string levelName = Text(titan.TitanName());
    // The balancer goes into the options below, so it is filled first. It gets the remaining hit
    // points beside the total: a titan the guild has worn down to 400 of 1000 is fought from 400.
    LevelBalancer->SetTitanDifficultyMultiplier(current->Tier()->DifficultyMultiplier());
    LevelBalancer->SetTitanHitPoints(current->RemainingHitPoints());
    LevelBalancer->SetTitanHitPointsMax(current->TotalHitPoints());
    // The callback holds its own reference to the service rather than this mediator, so it still
    // works if the tab is gone when the battle starts.
    plat::Ref<ITitansService> service = TitansService.Get();
    StartLevelFunction onStart = [service](plat::Ref<ILevelStrength>, int) {
        service->StartBattle();
        return false;
    };
    PrelevelOptions options(levelName, titan.Level(), plat::New<GenericDicePositioner>(titan.DicePositionId()),
                            LevelBalancer.Get(), LevelType::Titan, ResourceSink::TITAN, std::nullopt, onStart, true,
                            nullptr);
    options.BlockFavoredElements = true;
    MetaRecorder->SelectLevel(LevelType::Titan, titan.Level(), plat::New<TitanLevelParameters>(levelName), -1, nullptr);
    if (PrelevelDialog) PrelevelDialog->DirectOpen(options);
    TitansService->SetTestMode(false);
}

// Explains the running titan, or the coming one if none is active. The titan's own text comes
// first and the guild feature's rules follow in their given order.
void GuildTitanTabMediator::OpenRulesDialog() {
    if (!TitansService->CurrentTitan().HasDispatched() || !RulesDialog) return;
    const ITitanData* titan = nullptr;
    if (TitansService->TitanActive() && TitansService->CurrentTitan().Data()) {
        titan = TitansService->CurrentTitan().Data()->Titan();
    } else {
        const ITitanTier* tier = nullptr;
        TitansService->GetNextTitanData(titan, tier);
    }
    if (!titan) return;
    RulesDialogArgs args;
    args.title = titan->TitanName();
    args.rules.push_back(titan->InfoTextKey());
    if (guildFeature_) {
        for (const std::string& rule : guildFeature_->Rules()) args.rules.push_back(rule);
        args.bigTitle = guildFeature_->RulesTitle();
    }
    args.concatenateRules = true;
    RulesDialog->DirectOpen(args);
}

}  // namespace Harrowdel
