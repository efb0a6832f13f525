/*
 * Runs the screen for a player without a guild, who can join a recommended guild, ask to enter a
 * closed one or found a new one for diamonds. The mediator waits for the guild settings, the
 * banner settings and the social service, then adds one row per guild from the recommended stream.
 * Rows and the naming modal report taps through callbacks, and the mediator calls the services and
 * passes the outcome back to the view. The requested guild in the player's record decides how the
 * rows of closed guilds look. A successful join or founding closes this screen and opens the
 * guild's chat.
 */
#include "game/guilds/screens/guild_join_dialog.h"

#include "framework/backend/network/network_exception.h"
#include "game/data/feature_records.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/effects/effect_component.h"
#include "game/guilds/screens/guild_dialog.h"
#include "game/guilds/screens/guild_profile_dialog.h"
#include "game/localization/lang.h"
#include "game/player/inventory.h"
#include "game/player/sync/resource_container.h"
#include "game/shop/hard_currency_shop_dialog.h"
#include "game/social/censor_helper.h"
#include "game/social/social_service.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/ui/input_field.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(GuildJoinDialogCreateModal, kestrel::engine::EngineComponent, modalRoot, modalWindow, nameButton,
              createButton, closeButton, guildNameText, nameInput, showEffect, nameTakenText, incorrectNameText);
PLAT_REGISTER(GuildJoinDialog, Dialog, createButton, createModal, guildTemplate, moreButton);
PLAT_REGISTER(GuildJoinDialogMediator, plat::Component);

// --- GuildJoinDialogCreateModal ---

void GuildJoinDialogCreateModal::Init(ICensorHelper* censor, std::function<void(const std::string&)> create,
                                      plat::Ref<ILang> lang) {
    censor_ = censor;
    create_ = std::move(create);
    lang_ = std::move(lang);
    // The censor, callback and language are replaced on every call, but the listeners are added
    // only the first time, so a second Init does not make one tap fire twice.
    if (bound_) return;
    bound_ = true;
    if (nameButton) nameButton->onClick.AddListener(this, &GuildJoinDialogCreateModal::EditName);
    if (createButton) createButton->onClick.AddListener(this, &GuildJoinDialogCreateModal::CreateGuild);
    if (closeButton) closeButton->onClick.AddListener(this, &GuildJoinDialogCreateModal::Close);
    if (nameInput) nameInput->GameObject().SetActive(false);
}

// Resets what an earlier visit left behind: the typed name, both refusal messages and the result
// of the check. The keyboard opens at once, so the player can type without tapping the name first.
void GuildJoinDialogCreateModal::Open() {
    if (guildNameText && lang_) guildNameText->SetText(lang_->GuildNameKeyboardPrompt());
    if (modalRoot) modalRoot->SetActive(true);
    SetCreateInteractable(true);
    // Emptied before EditName, which puts name_ into the field as its starting text.
    name_.clear();
    EditName();
    if (showEffect && modalWindow) (void)showEffect->IEffect::Play(modalWindow);
    if (nameTakenText) nameTakenText->SetActive(false);
    if (incorrectNameText) incorrectNameText->SetActive(false);
    // From here until a name passes the check, CreateGuild returns early, even though the button
    // is already enabled.
    hasValidName = false;
    name_.clear();
}

// Opens the keyboard on the name held so far, so a refused name can be corrected instead of typed
// again. Nothing is returned here, because the finished text arrives later through Update.
void GuildJoinDialogCreateModal::EditName() {
    if (!nameInput) return;
    PolledTextEntry::Options options;
    // The typed name so far; the prompt shows as the field's placeholder, not as text to delete first.
    options.text = name_;
    options.placeholder = lang_ ? lang_->GuildNameKeyboardPrompt() : std::string();
    options.characterLimit = kNameLimit;
    keyboard_.Open(nameInput, options);
}

void GuildJoinDialogCreateModal::Update() {
    EngineComponent::Update();
    // Frames without a finished text give an empty optional, so the check runs per entry and not
    // per frame.
    if (std::optional<std::string> typed = keyboard_.Poll()) OnNameTyped(*typed);
}

// Checks a finished name and stores the result in both the create button and hasValidName. The
// censor may rewrite the text through its second argument, so the checked form is what gets shown
// and sent, not the raw input.
void GuildJoinDialogCreateModal::OnNameTyped(const std::string& typed) {
    std::string validated = typed;
    // Without a censor the only demand is that the name is not empty.
    const bool valid = censor_ ? censor_->Validate(typed, validated, true) : !typed.empty();
    SetCreateInteractable(valid);
    hasValidName = valid;
    if (valid) {
        // Refusals belong to the previous name, so a new valid one clears them.
        if (nameTakenText) nameTakenText->SetActive(false);
        if (incorrectNameText) incorrectNameText->SetActive(false);
    }
    // Stored even when the check failed, so the next edit starts from it. hasValidName is what
    // keeps such a name from being sent.
    name_ = validated;
    if (guildNameText) plat::SetPlainText(*guildNameText, validated);
}

void GuildJoinDialogCreateModal::Close() {
    // The text entry ends together with the modal, otherwise Update could still receive a name for
    // a hidden window.
    keyboard_.Close();
    if (modalRoot) modalRoot->SetActive(false);
}

void GuildJoinDialogCreateModal::CreateGuild() {
    if (!hasValidName || !create_) return;
    // Disabled before the callback runs, so a second tap cannot send the same name while the
    // server is deciding. NameTaken and IncorrectName can enable it again.
    SetCreateInteractable(false);
    create_(name_);
}

// Shows one refusal and hides the other, as IncorrectName does the other way round, so the two
// messages are not visible together.
void GuildJoinDialogCreateModal::NameTaken(bool interactable) {
    SetCreateInteractable(interactable);
    if (nameTakenText) nameTakenText->SetActive(true);
    if (incorrectNameText) incorrectNameText->SetActive(false);
}

void GuildJoinDialogCreateModal::IncorrectName(bool interactable) {
    SetCreateInteractable(interactable);
    if (incorrectNameText) incorrectNameText->SetActive(true);
    if (nameTakenText) nameTakenText->SetActive(false);
}

void GuildJoinDialogCreateModal::SetCreateInteractable(bool interactable) {
    if (createButton) createButton->SetInteractable(interactable);
}

// --- GuildJoinDialog ---

void GuildJoinDialog::Init(ICensorHelper* censor, std::function<void(const std::string&)> create,
                           std::function<bool()> getMoreGuilds, plat::Ref<kestrel::sync::ISyncable<Player>> player) {
    player_ = std::move(player);
    getMoreGuilds_ = std::move(getMoreGuilds);
    if (createButton && createModal)
        createButton->onClick.AddListener(this, [this] {
            if (createModal) createModal->Open();
        });
    if (createModal) {
        createModal->Init(censor, std::move(create), Lang ? Lang.Get() : nullptr);
        if (createModal->modalRoot) createModal->modalRoot->SetActive(false);
    }
    if (moreButton) moreButton->onClick.AddListener(this, &GuildJoinDialog::GetMore);
    // The modal is closed with the dialog, so the next opening does not start with an old modal or
    // an active keyboard.
    OnClose().AddListener(this, [this] {
        if (createModal) createModal->Close();
    });
    // The template only serves as the source for the clones and stays hidden. Each clone is made
    // visible at the end of its own Init.
    if (guildTemplate) guildTemplate->GameObject().SetActive(false);
}

// Asks for more guilds and hides the button once the callback answers false. The new guilds do not
// come back here but through the recommended stream.
void GuildJoinDialog::GetMore() {
    if (getMoreGuilds_ && !getMoreGuilds_() && moreButton) moreButton->GameObject().SetActive(false);
}

plat::Ref<GuildListItem> GuildJoinDialog::CreateGuildListItem(const GuildRef& guild, int maxMembers,
                                                              const std::vector<ProfileRef>& friends,
                                                              GuildListItem::JoinAction join,
                                                              GuildListItem::GuildAction request,
                                                              GuildListItem::GuildAction inspect) {
    // Without a template no row can be made, and the caller receives an empty reference.
    if (!guildTemplate) return {};
    auto row = guildTemplate->GameObject().Clone<GuildListItem>(
        plat::CloneOptions{.parent = guildTemplate->GameObject().Transform().Parent()});
    if (!row) return {};
    const std::string requested = player_ ? player_->Data()->requestedGuild.value_or("") : std::string();
    // Must be set before Init, because Init draws the banner with these settings.
    row->bannerFeature = bannerFeature;
    row->Init(guild, maxMembers, friends, std::move(join), std::move(request), Lang ? Lang.Get() : nullptr, requested,
              std::move(inspect));
    // The more button stays below the rows.
    if (moreButton) moreButton->GameObject().Transform().SetAsLastSibling();
    // Kept so that UpdateRequestButtons and SetButtonsInteractable can reach every row.
    items_.push_back(row);
    return row;
}

void GuildJoinDialog::UpdateRequestButtons() {
    const std::string requested = player_ ? player_->Data()->requestedGuild.value_or("") : std::string();
    for (const auto& row : items_)
        if (row) row->UpdateRequestStatus(requested);
}

void GuildJoinDialog::SetButtonsInteractable(bool interactable) {
    for (const auto& row : items_)
        if (row) row->ButtonsInteractable(interactable);
}

// --- GuildJoinDialogMediator ---

void GuildJoinDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    view->Init(
        CensorHelper.Get().Peek(), [this](const std::string& name) { CreateGuild(name); },
        [this] { return GuildService->FetchMoreRecommendedGuilds(); }, Player.Get());
    // The three waits are nested because a row needs all of them: the settings for the member
    // limit, the banner settings for its banner and the social service to pick out friends. Only
    // then does the mediator listen for guilds.
    GuildFeaturePromise->Then(this, [this](const plat::Ref<IGuildFeature>& feature) {
        guildFeature_ = feature;
        BannerPromise->Then(this, [this](const plat::Ref<IBannerFeature>& banners) {
            if (view) view->bannerFeature = banners;
            SocialService->Ready()->Then(this, [this] {
                GuildService->RecommendedGuilds().AddListener(this, &GuildJoinDialogMediator::OnRecommended);
                listening_ = true;
            });
        });
    });
    GuildService->CurrentGuild().AddListener(this, &GuildJoinDialogMediator::OnCurrentGuild);
}

void GuildJoinDialogMediator::OnRemove() {
    if (GuildService) {
        // The dialog can be removed before the waits above are over, and then this listener was
        // not added yet.
        if (listening_) GuildService->RecommendedGuilds().RemoveListener(this, &GuildJoinDialogMediator::OnRecommended);
        GuildService->CurrentGuild().RemoveListener(this, &GuildJoinDialogMediator::OnCurrentGuild);
    }
    DialogMediator::OnRemove();
}

void GuildJoinDialogMediator::OnRecommended(const kestrel::util::ItemList<GuildRef>& guilds) {
    if (!view) return;
    const int maxMembers = guildFeature_ ? guildFeature_->MaxGuildPlayers() : 0;
    for (const GuildRef& guild : guilds) {
        // One row per guild id; rows of guilds that leave the stream stay.
        if (!guild || rows_.count(guild->Id())) continue;
        // Members who are friends of the player are collected here, so the row can show their
        // avatars.
        std::vector<ProfileRef> friends;
        for (const ProfileRef& member : guild->MemberProfiles())
            if (member && SocialService->IsFriend(member)) friends.push_back(member);
        // The row's callback hands over only an id, so the inspect action captures the guild
        // itself and needs no lookup.
        rows_[guild->Id()] = view->CreateGuildListItem(
            guild, maxMembers, friends, [this](const std::string& id, GuildListItem* row) { JoinGuild(id, row); },
            [this](const std::string& id) { RequestJoin(id); },
            [this, guild](const std::string&) { InspectGuild(guild); });
    }
}

// The guild itself is not used. The change only prompts the rows to read the requested guild from
// the player's record again.
void GuildJoinDialogMediator::OnCurrentGuild(const GuildRef&) {
    if (view) view->UpdateRequestButtons();
}

void GuildJoinDialogMediator::InspectGuild(const GuildRef& guild) {
    if (!GuildProfileDialog || !guild) return;
    GuildProfileDialog->DirectOpen();
    GuildProfileDialog->SetContent(guild, false, GuildRole::Member);
}

void GuildJoinDialogMediator::CloseAndOpenGuild() {
    // Taken out before closing, so the callback holds the dialog itself and does not depend on
    // this mediator when it runs.
    plat::Ref<IGuildDialog> guildDialog = GuildDialog ? GuildDialog.Get() : nullptr;
    Close([guildDialog] {
        if (guildDialog) guildDialog->DirectOpen(GuildTab::Chat);
    });
}

void GuildJoinDialogMediator::JoinGuild(const std::string& guildId, GuildListItem* row) {
    // All rows are blocked, not just the tapped one, so a second join cannot start before the
    // first is answered.
    view->SetButtonsInteractable(false);
    // Shared between the keeper, which stores the guild handed to it by the join call, and the
    // failure handler, which shows that guild in the row. It stays empty if nothing is handed
    // over, and UpdateItem then hides the row.
    auto kept = std::make_shared<GuildRef>();
    struct Keeper : plat::Object {
        std::shared_ptr<GuildRef> kept;
        void Keep(const GuildRef& guild) { *kept = guild; }
    };
    auto keeper = plat::New<Keeper>();
    keeper->kept = kept;
    plat::Ref<GuildListItem> shown(row);
    auto join = GuildService->JoinGuild(guildId, "", OpenJoinFail(keeper.Get(), &Keeper::Keep));
    join->Then(this, [this] {
        if (!view) return;
        view->SetButtonsInteractable(true);
        CloseAndOpenGuild();
    });
    // The handler captures keeper as well, which keeps the object behind the raw pointer given to
    // OpenJoinFail alive as long as the handler itself.
    join->Fail(this, [this, kept, keeper, shown](const plat::Error&) {
        if (!view) return;
        if (PromptDialog && view->Lang) {
            PromptDialogArgs args;
            args.body = view->Lang->StartupError();
            args.primary = view->Lang->Ok();
            args.defaultOption = PromptOption::Primary;
            args.doNotShowResources = true;
            PromptDialog->DirectOpen(args);
        }
        // Without an own profile the power counts as 0, so UpdateItem hides a guild that requires
        // more than that.
        const ProfileRef& own = SocialService->PlayerProfile().Data();
        if (shown)
            shown->UpdateItem(*kept, view->Lang ? view->Lang.Get() : nullptr, own ? own->TotalPower() : 0,
                              guildFeature_ ? guildFeature_->MaxGuildPlayers() : 0,
                              Player->Data()->requestedGuild.value_or(""));
        view->SetButtonsInteractable(true);
    });
}

void GuildJoinDialogMediator::RequestJoin(const std::string& guildId) {
    view->SetButtonsInteractable(false);
    // The request is the player's until answered: a leader's answer in the personal feed ends it.
    kestrel::sync::ISyncable<Harrowdel::Player>& record = *Player;
    // Written before the request is sent, so the record already names this guild when the success
    // handler redraws the buttons from it.
    record.Data()->requestedGuild = guildId;
    record.Data()->requestedGuildTime = ServerTime->CurrentTime();
    record.Save(nullptr);
    auto sent = SocialService->JoinGuildRequest(guildId);
    sent->Then(this, [this] {
        if (!view) return;
        view->SetButtonsInteractable(true);
        view->UpdateRequestButtons();
    });
    sent->Fail(this, [this](const plat::Error&) {
        if (view) view->SetButtonsInteractable(true);
    });
}

// Checks the balance first but takes the diamonds only after the server has founded the guild, so
// a refused name costs nothing.
void GuildJoinDialogMediator::CreateGuild(const std::string& name) {
    if (!guildFeature_) return;
    const int price = guildFeature_->CreateGuildPrice();
    // Having exactly the price is enough: at a price of 100, a player with 99 is sent to the shop
    // and one with 100 goes on.
    if (InventoryController->GetDiamonds() < price) {
        if (HardCurrencyShopDialog) HardCurrencyShopDialog->DirectOpen(ShopTab::Diamond);
        return;
    }
    auto created = GuildService->CreateGuild(name);
    // The price is captured by value, so the amount taken is the one that was checked, whatever
    // the settings say by then.
    created->Then(this, [this, price](const GuildRef&) {
        InventoryController->Consume(GameResources(0, price), ResourceSink::GUILD, nullptr);
        if (DiamondContainer) DiamondContainer->Change(-price);
        // Saved at once, so the payment is stored before the screen changes.
        Player->SaveNow(nullptr);
        if (view) CloseAndOpenGuild();
    });
    created->Fail(this, [this](const plat::Error& error) {
        if (!view || !view->createModal) return;
        const auto* network = error.As<kestrel::network::NetworkException>();
        if (!network) return;
        // 400 means the server rejects the name itself and 409 that it is already in use. Both
        // enable the button again for another try.
        if (network->StatusCode() == 400) view->createModal->IncorrectName(true);
        if (network->StatusCode() == 409) view->createModal->NameTaken(true);
    });
}

}  // namespace Harrowdel
