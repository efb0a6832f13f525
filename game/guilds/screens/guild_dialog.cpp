/*
 * Runs the guild dialog: the view holds the header, the sliding tab sections and the chat entry,
 * and the mediator joins it to the guild and social services. The mediator waits for its services
 * and settings, then Init fills the view's callbacks and adds the listeners. Typed text goes from
 * the view's Update through the censor to SendChatMessage, while incoming posts go through OnChat,
 * which makes an item once per post id and has the list lay them out. While the dialog is open the
 * chat is polled slowly, and for a while faster after a message is sent; StopPolling comes before
 * either is started anew, so the two do not overlap.
 */
#include "game/guilds/screens/guild_dialog.h"
#include "game/guilds/screens/guild_banner.h"
#include "game/guilds/screens/guild_profile_dialog.h"

#include "framework/backend/identity/server_time.h"
#include "framework/engine/scroll_widgets.h"
#include "framework/util/text.h"
#include "game/data/blacklist_feature.h"
#include "game/data/feature_records.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/localization/lang.h"
#include "game/social/profile/other_player_profile_dialog.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_ENUM(GuildTab, Chat, Titan, Ranking);
PLAT_REGISTER(GuildDialog, Dialog, tabButtons, contentRect, contentGroup, scrollTween, guildName, guildType, guildPower,
              guildMembers, guildBanner, chatList, chatScroll, chatScrollListener, chatInput, chatItemModal,
              sendMessageButton, guildProfileButton, titanBattleButton);

void GuildDialog::Awake() {
    DirectOpenDialog::Awake();
    if (sendMessageButton) sendMessageButton->onClick.AddListener(this, &GuildDialog::OpenChatKeyboard);
    if (guildProfileButton) guildProfileButton->onClick.AddListener(this, [this] { OnGuildProfileClicked.Dispatch(); });
    // Dragging the chat closes the bubble menu, as do a tab change and the opening or closing of
    // the dialog below.
    if (chatScrollListener) chatScrollListener->OnDragStarted().AddListener(this, &GuildDialog::CloseModal);
    if (tabButtons) {
        tabButtons->TabClicked().AddListener(this, [this](int) { CloseModal(); });
        // The tabs' buttons report to the tab strip, which tells its listeners which tab was chosen.
        for (int i = 0; i < tabButtons->entries.Count(); ++i)
            if (plat::Ref<plat::Button> tab = tabButtons->entries[i].button)
                tab->onClick.AddListener(this, [this, i] { tabButtons->Event_TabClicked(i); });
    }
    OnClose().AddListener(this, [this] {
        keyboard_.Close();
        CloseModal();
    });
    OnOpen().AddListener(this, &GuildDialog::CloseModal);
    if (chatInput) chatInput->GameObject().SetActive(false);
    if (chatList) {
        // The dialog's menu replaces the list's own, so both the bubbles and the mediator's Init
        // work with this one.
        if (chatItemModal) chatList->itemModal = chatItemModal;
        chatList->HideTemplates();
    }
}

// Sets both sections, because OnPreOpen reads one of them on a first opening and the other on a
// reshow; the chosen tab then holds in either case.
void GuildDialog::DoDirectOpen(GuildTab tab) {
    LastOpenedSection = tab;
    DirectOpenSection = tab;
}

void GuildDialog::UpdateGuildInfo() {
    if (updateGuildInfo) updateGuildInfo();
}

// Shows changed guild settings from the values passed in, without reading the guild again, then
// passes them to the optional updateEditableInfo callback. The banner is left as it is until the
// banner settings have arrived.
void GuildDialog::UpdateEditableInfo(bool closed, const std::string& pattern, const std::string& primaryColor,
                                     const std::string& secondaryColor, const std::string& icon,
                                     const std::string& iconColor) {
    SetType(closed);
    if (guildBanner && bannerFeature)
        guildBanner->BuildBanner(*bannerFeature, pattern, primaryColor, secondaryColor, icon, iconColor);
    if (updateEditableInfo) updateEditableInfo(closed, pattern, primaryColor, secondaryColor, icon, iconColor);
}

void GuildDialog::SetHeader(const std::string& name, bool closed, int power, int members, int maxMembers) {
    if (guildName) plat::SetPlainText(*guildName, name);
    if (guildPower) guildPower->SetText(std::to_string(power));
    // Reads as members over capacity, such as 12/50.
    if (guildMembers) guildMembers->SetText(std::to_string(members) + "/" + std::to_string(maxMembers));
    SetType(closed);
}

void GuildDialog::SetType(bool closed) {
    if (guildType && Lang) guildType->SetText(closed ? Lang->GuildTypeClosed() : Lang->GuildTypeOpen());
}

// Selects a tab and brings its section into view. The tab index doubles as the GuildTab value, so
// the buttons, the sections and the enum must keep the same order.
void GuildDialog::OnToggleClicked(int index, bool instant) {
    if (markChatRead) markChatRead();
    LastOpenedSection = static_cast<GuildTab>(index);
    if (tabButtons) tabButtons->Select(index, instant);
    if (!contentRect) return;
    // A slide still under way from an earlier tap would otherwise keep moving the content towards
    // the old tab.
    plat::Tweens().Cancel(&contentRect->GameObject());
    float width = 0.0f;
    // The first section's width stands for them all, so the sections must be equally wide.
    if (contentRect->GameObject().Transform().ChildCount() > 0)
        if (auto first =
                contentRect->GameObject().Transform().Child(0).GameObject().GetComponent<plat::RectTransform>())
            width = first->Rect().width;
    const float spacing = contentGroup ? contentGroup->Spacing() : 0.0f;
    // The content moves left by one width and one gap per tab: with a width of 1000, a spacing of
    // 20 and index 2, x becomes -2040.
    const glm::vec2 to{-(width * float(index) + spacing * float(index)), 0.0f};
    if (instant || scrollTween.duration <= 0.0f)
        contentRect->SetAnchoredPosition(to);
    else
        scrollTween.Move(*contentRect, to, scrollTween.duration);
}

void GuildDialog::OpenChatKeyboard() {
    if (!chatInput) return;
    PolledTextEntry::Options options;
    options.multiLine = true;
    options.placeholder = Lang ? Lang->ChatKeyboardPrompt() : std::string();
    keyboard_.Open(chatInput, options);
}

void GuildDialog::Update() {
    DirectOpenDialog::Update();
    // Poll gives a value when there is text to send and nothing otherwise, so most frames skip
    // this block. The censor sees the text as typed, before surrogates are removed.
    if (std::optional<std::string> typed = keyboard_.Poll()) {
        std::string text = censor ? censor(*typed) : *typed;
        text = kestrel::util::Strings::RemoveAllSurrogates(text);
        OnSendMessage.Dispatch(text);
    }
}

void GuildDialog::LateUpdate() {
    DirectOpenDialog::LateUpdate();
    // The chat opens at its newest end.
    if (State() == DialogState::Opening && chatScroll) chatScroll->SetVerticalNormalizedPosition(0.0f);
}

void GuildDialog::CloseModal() {
    if (chatList && chatList->itemModal) chatList->itemModal->CloseModal();
}

void GuildDialog::ClearChat() {
    if (chatList) chatList->ClearChat();
}

}  // namespace Harrowdel

// --- GuildDialogMediator ---

namespace Harrowdel {

// The waits are nested, so each begins when the one before it is done and Init runs last. By then
// the blacklist, the guild settings and the banner settings have been stored for it to use.
void GuildDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    SocialService->Ready()->Then(this, [this] {
        BlacklistPromise->Then(this, [this](const plat::Ref<IBlacklistFeature>& blacklist) {
            blacklist_ = blacklist;
            GuildFeaturePromise->Then(this, [this](const plat::Ref<IGuildFeature>& feature) {
                guildFeature_ = feature;
                BannerPromise->Then(this, [this](const plat::Ref<IBannerFeature>& banners) {
                    // Must come before Init, whose guild listener draws the banner from these
                    // settings.
                    if (view) view->bannerFeature = banners;
                    Init();
                });
            });
        });
    });
}

void GuildDialogMediator::Init() {
    // Init adds listeners without checking for earlier ones, so a second run would handle each
    // event twice.
    if (initialised_ || !view) return;
    initialised_ = true;
    // The censor keeps its own reference to the blacklist and does not depend on the mediator.
    plat::Ref<IBlacklistFeature> blacklist = blacklist_;
    view->censor = [blacklist](const std::string& text) {
        return blacklist ? blacklist->CensorBlacklistedWords(text) : text;
    };
    view->updateGuildInfo = [this] {
        // The guild's data is read only once the service has delivered it.
        if (GuildService->CurrentGuild().HasDispatched()) UpdateHeader(GuildService->CurrentGuild().Data());
    };
    view->markChatRead = [this] { SocialService->MarkChatMessagesRead(); };
    if (view->chatList) {
        // The list is a part of the dialog's template, which the context does not fill: it takes the dialog's texts.
        if (!view->chatList->Lang && Lang) view->chatList->Lang.Set(Lang.Get());
        // These callbacks are set before the chat listener is added below, because CreateChatItem
        // copies them into each item; an item made earlier would keep empty ones.
        view->chatList->acceptRequest = [this](const std::string& id) {
            GuildService->RespondToGuildRequest(id, true);
        };
        view->chatList->denyRequest = [this](const std::string& id) { GuildService->RespondToGuildRequest(id, false); };
        view->chatList->openTitanReport = [this](const TitanReportData& report) {
            if (TitanReportDialog) TitanReportDialog->DirectOpen(report);
        };
        if (view->chatList->itemModal)
            view->chatList->itemModal->Init([this](const ProfileRef& profile) { OpenOtherPlayerProfile(profile); },
                                            [this](const plat::Ref<SpeechBubble>& bubble) { ReportMessage(bubble); });
    }
    // The titan tab's section has a mediator of its own (GuildTitanTabMediator).
    view->OnGuildProfileClicked.AddListener(this, &GuildDialogMediator::OpenGuildProfile);
    SocialService->Chat().AddListener(this, &GuildDialogMediator::OnChat);
    view->OnOpen().AddListener(this, [this] {
        SocialService->RefreshChat();
        // Before the first delivery of the chat there are no items to stamp. Afterwards the ages
        // are brought up to date at once, without waiting for the refresh.
        if (chatDispatched_) RefreshTimeStamps();
        // Ends a loop left from before, so that a single one polls the chat.
        StopPolling();
        slowRoutine_ = StartRoutine(ChatRefreshRoutineSlow());
        SocialService->MarkChatMessagesRead();
    });
    view->OnClose().AddListener(this, [this] {
        SocialService->MarkChatMessagesRead();
        StopPolling();
    });
    view->OnSendMessage.AddListener(this, &GuildDialogMediator::SendChatMessage);
    if (view->tabButtons)
        view->tabButtons->TabClicked().AddListener(this, [this](int index) { view->OnToggleClicked(index, false); });
    GuildService->CurrentGuild().AddListener(this, &GuildDialogMediator::UpdateHeader);
    GuildService->CurrentGuild().AddListener(this, &GuildDialogMediator::CheckLeaveGuild);
    // Hides the items of the chat so far when the player joins a guild; the next delivery shows
    // those in its feed.
    GuildService->OnGuildJoin().AddListener(this, [this] {
        if (view) view->ClearChat();
    });
}

plat::Ref<plat::Promise<>> GuildDialogMediator::OnPreOpen(bool reshow) {
    // The section is set without a slide, before the dialog appears: a reshow returns to the tab
    // last used, a fresh opening takes the requested one.
    if (view) view->OnToggleClicked(int(reshow ? view->LastOpenedSection : view->DirectOpenSection), true);
    return DialogMediator::OnPreOpen(reshow);
}

void GuildDialogMediator::OnRemove() {
    StopPolling();
    if (SocialService) SocialService->Chat().RemoveListener(this, &GuildDialogMediator::OnChat);
    if (GuildService) {
        GuildService->CurrentGuild().RemoveListener(this, &GuildDialogMediator::UpdateHeader);
        GuildService->CurrentGuild().RemoveListener(this, &GuildDialogMediator::CheckLeaveGuild);
    }
    DialogMediator::OnRemove();
}

void GuildDialogMediator::UpdateHeader(const GuildRef& guild) {
    if (!guild || !view) return;
    // Until the player's own profile has arrived, isLeader keeps its value. A change shows in the
    // join requests at the next layout.
    if (view->chatList && SocialService->PlayerProfile().HasDispatched() && SocialService->PlayerProfile().Data())
        view->chatList->isLeader = guild->GetRole(*SocialService->PlayerProfile().Data()) == GuildRole::Leader;
    view->SetHeader(guild->Name(), guild->Closed(), guild->TotalPower(), guild->MemberCount(),
                    guildFeature_ ? guildFeature_->MaxGuildPlayers() : guild->MemberCount());
    view->UpdateEditableInfo(guild->Closed(), guild->ShieldId(), guild->ShieldPrimaryColor(),
                             guild->ShieldSecondaryColor(), guild->IconId(), guild->IconColor());
}

// Items are kept by post id and reused: if a feed of posts 1 and 2 is followed by one of 1, 2 and
// 3, an item is made for 3 alone and the three are laid out again.
void GuildDialogMediator::OnChat(const kestrel::util::ItemList<ChatItemRef>& posts) {
    chatDispatched_ = true;
    if (!view || !view->chatList) return;
    std::vector<plat::Ref<ChatItem>> items;
    for (const ChatItemRef& post : posts) {
        if (!post) continue;
        auto it = mapped_.find(post->Id());
        // An empty result is stored as well, so a post that gives no item is not tried again at
        // each delivery.
        if (it == mapped_.end()) it = mapped_.emplace(post->Id(), view->chatList->CreateChatItem(post)).first;
        if (it->second) items.push_back(it->second);
    }
    // Kept so that the time stamps can be renewed between deliveries.
    items_ = std::move(items);
    view->chatList->RefreshLayout(items_);
    RefreshTimeStamps();
}

void GuildDialogMediator::RefreshTimeStamps() {
    if (view && view->chatList) view->chatList->RefreshTimeStamps(items_, ServerTime->CurrentTime());
}

// Sends the text and refreshes the chat once the service has taken it, so the message appears
// without waiting for the next poll. Polling then turns fast; a further message stops that loop
// and starts it again with a full count.
void GuildDialogMediator::SendChatMessage(const std::string& text) {
    SocialService->SendMessage(ChatPostItem::MessageString(text), true)->Then(this, [this] {
        SocialService->RefreshChat();
    });
    StopPolling();
    fastRoutine_ = StartRoutine(ChatRefreshRoutineFast());
}

bool GuildDialogMediator::IsOpen() const {
    return view && view->IsOpen();
}

void GuildDialogMediator::StopPolling() {
    StopRoutine(slowRoutine_);
    StopRoutine(fastRoutine_);
}

plat::Routine GuildDialogMediator::ChatRefreshRoutineSlow() {
    const float wait = guildFeature_ ? float(guildFeature_->ChatRefreshInterval()) : 30.0f;
    while (IsOpen()) {
        // Waits before the first refresh, since the chat has just been refreshed by the opening or
        // by the fast loop.
        co_await plat::WaitRealSeconds(wait);
        // The dialog may have closed during the wait.
        if (!IsOpen()) break;
        SocialService->RefreshChat();
        RefreshTimeStamps();
    }
}

// Refreshes a set number of times and then returns to the slow pace. With an interval of 3 seconds
// and a count of 5, refreshes come after 3, 6, 9, 12 and 15 seconds. Without guild settings the
// count is 0 and the slow loop takes over at once.
plat::Routine GuildDialogMediator::ChatRefreshRoutineFast() {
    const float wait = guildFeature_ ? float(guildFeature_->ChatRefreshFastInterval()) : 3.0f;
    chatRefreshFastCounter_ = guildFeature_ ? guildFeature_->ChatRefreshFastCount() : 0;
    while (true) {
        if (!IsOpen() || chatRefreshFastCounter_ <= 0) {
            // Storing the new routine lets StopPolling reach it. If the dialog is closed, the slow
            // loop ends at its first check.
            slowRoutine_ = StartRoutine(ChatRefreshRoutineSlow());
            co_return;
        }
        co_await plat::WaitRealSeconds(wait);
        SocialService->RefreshChat();
        --chatRefreshFastCounter_;
    }
}

// Asks before reporting. The name in the question comes from the sender's profile, then from the
// bubble's label, then from the text for an anonymous player.
void GuildDialogMediator::ReportMessage(const plat::Ref<SpeechBubble>& bubble) {
    if (!bubble || !PromptDialog || !Lang) return;
    std::string name;
    if (bubble->SenderProfile() && !bubble->SenderProfile()->Name().empty())
        name = bubble->SenderProfile()->Name();
    else
        name = bubble->SenderText();
    if (name.empty()) name = Lang->Anonymous();
    PromptDialogArgs args;
    args.title = Lang->ReportMessageTitle();
    args.body = Lang->ReportMessageConfirmText(name);
    args.primary = Lang->Yes();
    args.secondary = Lang->Cancel();
    // The default is to cancel, so a report needs a deliberate choice.
    args.defaultOption = PromptOption::Secondary;
    args.doNotShowResources = true;
    // The sender's name is a peer's text: the prompt shows it as typed.
    args.disableRichText = true;
    // The id is copied for the answer, which comes later and so does not need the bubble any more.
    std::string activityId = bubble->ActivityId();
    PromptDialog->DirectOpen(args)->Then(this, [this, activityId](const std::string& action) {
        // Any answer other than the primary button leaves the message unreported.
        if (action == PromptResult::PRIMARY) SocialService->ReportMessage(activityId);
    });
}

void GuildDialogMediator::OpenOtherPlayerProfile(const ProfileRef& profile) {
    if (!profile || !OtherPlayerProfile) return;
    OtherPlayerProfile->DirectOpen();
    OtherPlayerProfile->SetProfile(profile);
}

void GuildDialogMediator::OpenGuildProfile() {
    if (!GuildProfileDialog || !GuildService->CurrentGuild().HasDispatched()) return;
    const GuildRef& guild = GuildService->CurrentGuild().Data();
    if (!guild) return;
    const ProfileRef own =
        SocialService->PlayerProfile().HasDispatched() ? SocialService->PlayerProfile().Data() : ProfileRef();
    // While the player's own profile is unknown, the guild profile opens with the role of an
    // ordinary member.
    const GuildRole role = own ? guild->GetRole(*own) : GuildRole::Member;
    GuildProfileDialog->DirectOpen();
    GuildProfileDialog->SetContent(guild, true, role);
}

void GuildDialogMediator::CheckLeaveGuild(const GuildRef& guild) {
    // An empty guild means the player no longer has one. UpdateHeader ignores that case, so the
    // old header stays in place while the dialog closes.
    if (!guild && IsOpen()) Close();
}

}  // namespace Harrowdel
