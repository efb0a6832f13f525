/*
 * Shows one guild's profile with its member list, and lets the guild's leader edit it. The
 * mediator builds the view's setup once three features have loaded; SetContent then fills the view
 * for a guild and follows changes to its members. Edits to type, description, power requirement
 * and banner change just the view's own fields and labels. They reach the guild service in the
 * mediator's DoClose, which sends them together if the player is still the leader and is not
 * leaving. Visitors without a guild get a join or request button instead, which leads to the
 * mediator's Join.
 */
#include "game/guilds/screens/guild_profile_dialog.h"

#include <algorithm>
#include <cmath>

#include "framework/core/log.h"
#include "game/guilds/screens/banner_select_dialog.h"
#include "game/guilds/screens/guild_menu.h"
#include "game/localization/lang.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/text/font_library.h"
#include "platform/text/text_layout.h"
#include "platform/text/unicode.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(GuildMemberListItem, FriendListItem, leaderImage, lastLoginText, powerText, nameWidthReference);
PLAT_REGISTER(GuildProfileDialog, Dialog, guildBanner, editBannerButton, editInfoButton, editTypeButton,
              editPowerReqButton, guildName, guildType, guildTypeEdit, guildPower, guildInfo, infoInput,
              powerRequirementText, memberCount, memberListParent, memberProto, editPowerModal, scrollRect,
              leaveGuildButtonRoot, leaveGuildButton, joinIssueColor, joinButtonsRoot, requestToJoinButton,
              requestPendingButton, joinButton);
PLAT_REGISTER(GuildProfileDialogMediator, plat::Component);

// --- GuildMemberListItem ---

void GuildMemberListItem::Init(ProfileRef profile, GuildRole role, const std::string& lastActivity,
                               std::function<void(const ProfileRef&)> openProfile) {
    // A member whose avatar is not loaded yet keeps the row's own picture rather than a blank square.
    const plat::render::SpriteRef fallback = avatar ? avatar->SpriteSource() : plat::render::SpriteRef{};
    FriendListItem::Init(profile, std::move(openProfile));
    if (avatar && !avatar->Sprite()) avatar->SetSprite(fallback);
    SetRole(role);
    // UpdateMembers sorts the rows by this value, so it must be set before the sort; a missing
    // profile counts as 0.
    Power = profile ? profile->TotalPower() : 0;
    // A member's name is the member's own text: shown as typed.
    if (playerName)
        plat::SetPlainText(*playerName, GetStringWithLimitedWidth(profile ? profile->Name() : std::string(),
                                                                  playerName.Peek(), nameWidthReference.Peek()));
    if (lastLoginText) lastLoginText->SetText(lastActivity);
    if (powerText) powerText->SetText(std::to_string(Power));
}

// Cuts a name to the width of the reference rectangle and ends it with dots. If the label,
// reference or font is missing the width can't be measured, and the whole name comes back.
std::string GuildMemberListItem::GetStringWithLimitedWidth(const std::string& content, const plat::Text* label,
                                                           const plat::RectTransform* reference) {
    plat::UiSystem* ui = plat::UiSystem::Current();
    plat::FontLibrary* fonts = ui ? ui->Fonts() : nullptr;
    const plat::FontFamily* family = fonts && label ? fonts->FindFamily(label->FontName()) : nullptr;
    if (!label || !reference || !family || family->Empty()) return content;
    plat::TextStyle style;
    style.font = *family;
    style.size = label->FontSize();
    style.wrap = false;
    style.richText = false;
    // Fractions of a unit are dropped: a reference 120.7 wide gives a limit of 120.
    const float limit = std::trunc(reference->Rect().Size().x);
    float width = 0.0f;
    std::size_t index = 0;
    std::size_t offset = 0;
    bool over = false;
    while (offset < content.size()) {
        const std::size_t start = offset;
        plat::DecodeUtf8(content, offset);
        // DecodeUtf8 moves offset past one whole character, so the measured piece never splits a
        // multi-byte one. The widths are measured singly and added up; a sum equal to the limit
        // still fits.
        width += plat::PreferredTextSize(*fonts, std::string_view(content).substr(start, offset - start), style).x;
        if (width > limit) {
            over = true;
            break;
        }
        ++index;
    }
    // `index` is the character that no longer fits; one more goes to make room for the dots.
    if (!over || index <= 1) return content;
    // Characters are counted above but substr needs bytes, so the kept ones are decoded again to
    // find where they end. With "Harrow" and room for four letters, index is 4, the loop runs
    // three times and the result is "Har...".
    std::size_t end = 0;
    for (std::size_t i = 0; i + 1 < index; ++i) plat::DecodeUtf8(content, end);
    return content.substr(0, end) + "...";
}

void GuildMemberListItem::SetRole(GuildRole role) {
    if (leaderImage) leaderImage->SetActive(role == GuildRole::Leader);
}

// --- GuildProfileDialog ---

void GuildProfileDialog::Init(Setup setup) {
    // Stored first and kept for the dialog's life: the listeners below look up their callbacks in
    // setup_ when tapped, not now.
    setup_ = std::move(setup);
    if (editBannerButton)
        editBannerButton->onClick.AddListener(this, [this] {
            if (setup_.openBannerDialog) setup_.openBannerDialog();
        });
    if (editPowerReqButton) editPowerReqButton->onClick.AddListener(this, &GuildProfileDialog::EditPowerReq);
    if (editInfoButton) editInfoButton->onClick.AddListener(this, &GuildProfileDialog::EditInfo);
    if (editTypeButton) editTypeButton->onClick.AddListener(this, &GuildProfileDialog::EditType);
    // The prototype row stays hidden and serves as the template that UpdateMembers clones; clones
    // are switched on one by one.
    if (memberProto) memberProto->GameObject().SetActive(false);
    if (infoInput) infoInput->GameObject().SetActive(false);
    // The colours must be read before UpdateRequestButtons first tints these labels; SetContent
    // restores them for the next guild.
    if (powerRequirementText) originalGuildPowerColor_ = powerRequirementText->Colour();
    if (memberCount) originalMemberCountColor_ = memberCount->Colour();
    // Shared by both buttons. It takes the guild on show at the time of the tap, and Join decides
    // between a request and a direct join by the guild's own Closed flag.
    auto join = [this] {
        if (setup_.join && lastSetGuild_) setup_.join(lastSetGuild_);
    };
    if (requestToJoinButton) requestToJoinButton->onClick.AddListener(this, join);
    if (joinButton) joinButton->onClick.AddListener(this, join);
    if (editPowerModal && editPowerModal->modalRoot) editPowerModal->modalRoot->SetActive(false);
    // Ends a text entry that is still open when the dialog closes.
    OnClose().AddListener(this, [this] { keyboard_.Close(); });
}

std::string GuildProfileDialog::Info() const {
    return info_;
}

std::string GuildProfileDialog::TypeText(bool closed) const {
    if (!Lang) return std::string();
    return closed ? Lang->GuildTypeClosed() : Lang->GuildTypeOpen();
}

// Changes the read-only label alone; the leader's editable label is written by EditType and
// UpdateGuildContent.
void GuildProfileDialog::SetType(bool closed) {
    if (guildType) guildType->SetText(TypeText(closed));
}

void GuildProfileDialog::StopListening() {
    // The listener sits on lastSetGuild_, so this has to run before that reference is replaced.
    // The flag makes a repeated call harmless.
    if (listening_ && lastSetGuild_)
        lastSetGuild_->MemberProfilesChanged().RemoveListener(this, &GuildProfileDialog::OnGuildMemberProfilesChanged);
    listening_ = false;
}

// Switches the dialog to a guild; a null guild leaves the old content standing. The old guild's
// listener goes first, then the new guild is stored, since UpdateGuildContent turns away a guild
// whose id differs from the stored one.
void GuildProfileDialog::SetContent(const GuildRef& guild, bool isOwnGuild, GuildRole role) {
    if (!guild) return;
    // A leave cleared the stack without a close; this content starts afresh, so its close saves again.
    leavingGuild = false;
    StopListening();
    lastSetGuild_ = guild;
    IsOwnGuild = isOwnGuild;
    UpdateGuildContent(guild);
    // The role counts only in the player's own guild, so a leader looking at another guild gets no
    // edit buttons.
    const bool leader = isOwnGuild && role == GuildRole::Leader;
    for (const auto& button : {editBannerButton, editInfoButton, editTypeButton, editPowerReqButton})
        if (button) button->GameObject().SetActive(leader);
    // Two labels hold the same type text: the leader sees the editable one, everybody else the
    // plain one.
    if (guildTypeEdit) guildTypeEdit->GameObject().SetActive(leader);
    if (guildType) guildType->GameObject().SetActive(!leader);
    if (leaveGuildButtonRoot) leaveGuildButtonRoot->SetActive(isOwnGuild);
    // The colours go back to normal before UpdateRequestButtons runs; otherwise a warning from the
    // previous guild would stay on this one.
    if (powerRequirementText) powerRequirementText->SetColour(originalGuildPowerColor_);
    if (memberCount) memberCount->SetColour(originalMemberCountColor_);
    guild->MemberProfilesChanged().AddListener(this, &GuildProfileDialog::OnGuildMemberProfilesChanged);
    listening_ = true;
    UpdateRequestButtons(guild);
    if (onContentSet) onContentSet();
}

void GuildProfileDialog::UpdateGuildContent(const GuildRef& guild) {
    if (!guild) return;
    // An update for a guild other than the one on show is dropped. The shown guild's id passes,
    // even when it comes as a new object.
    if (lastSetGuild_ && lastSetGuild_->Id() != guild->Id()) return;
    if (guildName) plat::SetPlainText(*guildName, guild->Name());
    // From here on the fields are the editable copy of the guild. Calling this again while the
    // leader is editing overwrites the unsaved choices with the guild's values.
    Closed = guild->Closed();
    if (guildType) guildType->SetText(TypeText(Closed));
    if (guildTypeEdit) guildTypeEdit->SetText(TypeText(Closed));
    BannerPattern = guild->ShieldId();
    BannerPrimaryColor = guild->ShieldPrimaryColor();
    BannerSecondaryColor = guild->ShieldSecondaryColor();
    BannerIcon = guild->IconId();
    BannerIconColor = guild->IconColor();
    ShowBanner();
    if (guildPower) guildPower->SetText(std::to_string(guild->TotalPower()));
    ShowInfo(guild->Description());
    RequiredPower = guild->RequiredPower();
    if (powerRequirementText) powerRequirementText->SetText(std::to_string(RequiredPower));
    UpdateMembers(guild);
    // The modal reports the chosen power through this callback, which changes the view's copy and
    // label and sends nothing.
    if (editPowerModal) editPowerModal->Init(setup_.maxPlayerPower, [this](int value) { ChangePowerReq(value); });
}

// Brings the rows in line with the guild's members: rows of departed members go, remaining ones
// are reused with a fresh role, and newcomers get a clone. The list is then sorted and the leader
// moved to the top.
void GuildProfileDialog::UpdateMembers(const GuildRef& guild) {
    // Without the guild feature the member count stands in for the maximum, so 12 members show as
    // "12/12".
    const int maxMembers = setup_.guildFeature ? setup_.guildFeature->MaxGuildPlayers() : guild->MemberCount();
    if (memberCount) memberCount->SetText(std::to_string(guild->MemberCount()) + "/" + std::to_string(maxMembers));
    const auto& profiles = guild->MemberProfiles();
    auto isMember = [&profiles](const ProfileRef& profile) {
        return profile && std::any_of(profiles.begin(), profiles.end(), [&profile](const ProfileRef& member) {
                   return member && member->PlayerId() == profile->PlayerId();
               });
    };
    std::vector<plat::Ref<GuildMemberListItem>> kept;
    for (const auto& row : memberList_) {
        // Skips rows that no longer exist, so the loops below can use memberList_ without testing
        // its entries again.
        if (!row) continue;
        if (isMember(row->Profile())) {
            row->SetRole(guild->GetRole(*row->Profile()));
            kept.push_back(row);
        } else {
            // Out of the layout now; the object goes at the frame's end.
            row->GameObject().SetActive(false);
            row->GameObject().Destroy();
        }
    }
    memberList_ = std::move(kept);
    std::string ownId;
    if (setup_.socialService && setup_.socialService->PlayerProfile().HasDispatched() &&
        setup_.socialService->PlayerProfile().Data())
        ownId = setup_.socialService->PlayerProfile().Data()->PlayerId();
    const kestrel::util::DateTime now = setup_.now ? setup_.now() : kestrel::util::DateTime{};
    for (const ProfileRef& profile : profiles) {
        if (!profile || !memberProto) continue;
        const bool hasRow = std::any_of(memberList_.begin(), memberList_.end(), [&profile](const auto& row) {
            return row->Profile() && row->Profile()->PlayerId() == profile->PlayerId();
        });
        // Players are matched by id, which also means a profile listed twice gets one row.
        if (hasRow) continue;
        auto row =
            memberProto->GameObject().Clone<GuildMemberListItem>(plat::CloneOptions{.parent = memberListParent.Peek()});
        if (!row) continue;
        row->GameObject().SetActive(true);
        memberList_.push_back(row);
        std::string activity;
        if (setup_.guildFeature && Lang) {
            // The player's own row passes a default date instead of the profile's last activity.
            const bool own = profile->PlayerId() == ownId;
            activity = setup_.guildFeature->GetInactivityText(own ? kestrel::util::DateTime{} : profile->LastActivity(),
                                                              now, *Lang);
        }
        row->Init(profile, guild->GetRole(*profile), activity, setup_.openPlayerProfile);
    }
    // High power first; equal powers keep the order of the guild's members.
    std::vector<plat::Ref<GuildMemberListItem>> ordered;
    for (const auto& row : memberList_) {
        // upper_bound with a descending comparison puts a row behind those of equal power. Powers
        // 300, 500 and 300 come out as 500, 300, 300, with the first 300 still ahead of the
        // second.
        auto at = std::upper_bound(ordered.begin(), ordered.end(), row,
                                   [](const auto& a, const auto& b) { return a->Power > b->Power; });
        ordered.insert(at, row);
    }
    memberList_ = std::move(ordered);
    // Moving the rows to the end one after another leaves the siblings in list order.
    for (const auto& row : memberList_) row->GameObject().Transform().SetAsLastSibling();
    // The leader moves only among the siblings; memberList_ itself stays sorted by power. An empty
    // list is no error, but rows without a leader are logged.
    auto leader = std::find_if(memberList_.begin(), memberList_.end(), [&guild](const auto& row) {
        return row->Profile() && guild->GetRole(*row->Profile()) == GuildRole::Leader;
    });
    if (leader == memberList_.end()) {
        if (!memberList_.empty()) kestrel::debug::Log::Error("[GuildProfileDialog] could not find leader");
        return;
    }
    (*leader)->GameObject().Transform().SetAsFirstSibling();
}

void GuildProfileDialog::OnGuildMemberProfilesChanged() {
    // Changes that arrive while the dialog is hidden are skipped; SetContent redraws the members
    // in any case.
    if (!GameObject().ActiveInHierarchy() || !lastSetGuild_) return;
    UpdateMembers(lastSetGuild_);
    if (guildPower) guildPower->SetText(std::to_string(lastSetGuild_->TotalPower()));
}

// Hides all the join buttons, then shows at most one: pending, request or join. None appears for
// the player's own guild, before the player's profile is known, or when the player already belongs
// to a guild.
void GuildProfileDialog::UpdateRequestButtons(const GuildRef& guild) {
    if (joinButtonsRoot) joinButtonsRoot->SetActive(false);
    if (requestToJoinButton) requestToJoinButton->GameObject().SetActive(false);
    if (requestPendingButton) requestPendingButton->SetActive(false);
    if (joinButton) joinButton->GameObject().SetActive(false);
    if (!guild || IsOwnGuild || !setup_.player || !setup_.socialService) return;
    auto& own = setup_.socialService->PlayerProfile();
    if (!own.HasDispatched() || !own.Data() || own.Data()->Guild().value_or("").empty() == false) return;
    const int maxMembers = setup_.guildFeature ? setup_.guildFeature->MaxGuildPlayers() : 0;
    // Both conditions are checked even if the first fails, so the player sees every obstacle at
    // once. With 450 power against a required 500 and a guild at 30/30, both labels take the
    // warning colour.
    bool allowed = true;
    if (own.Data()->TotalPower() < guild->RequiredPower()) {
        if (powerRequirementText) powerRequirementText->SetColour(joinIssueColor);
        allowed = false;
    }
    // Reaching the maximum already counts as full: 30 of 30 blocks, 29 of 30 does not.
    if (guild->MemberCount() >= maxMembers) {
        if (memberCount) memberCount->SetColour(joinIssueColor);
        allowed = false;
    }
    plat::Ref<plat::Button> button;
    if (guild->Closed()) {
        const std::string requested = setup_.player->Data()->requestedGuild.value_or("");
        // Only a request to this very guild shows as pending; one sent to another guild leaves the
        // request button in place.
        if (!requested.empty() && requested == guild->Id()) {
            if (requestPendingButton) requestPendingButton->SetActive(true);
            if (joinButtonsRoot) joinButtonsRoot->SetActive(true);
            return;
        }
        button = requestToJoinButton;
    } else {
        button = joinButton;
    }
    if (!button) return;
    // A player who does not qualify still sees the button, but disabled, next to the coloured
    // reason.
    button->SetInteractable(allowed);
    button->GameObject().SetActive(true);
    if (joinButtonsRoot) joinButtonsRoot->SetActive(true);
}

// Takes over a banner choice and redraws it. Nothing is sent here; DoClose saves these five
// values.
void GuildProfileDialog::UpdateBanner(const std::string& pattern, const std::string& primaryColor,
                                      const std::string& secondaryColor, const std::string& icon,
                                      const std::string& iconColor) {
    BannerPattern = pattern;
    BannerPrimaryColor = primaryColor;
    BannerSecondaryColor = secondaryColor;
    BannerIcon = icon;
    BannerIconColor = iconColor;
    ShowBanner();
}

void GuildProfileDialog::ShowBanner() {
    if (guildBanner && setup_.bannerFeature)
        guildBanner->BuildBanner(*setup_.bannerFeature, BannerPattern, BannerPrimaryColor, BannerSecondaryColor,
                                 BannerIcon, BannerIconColor);
}

void GuildProfileDialog::EditType() {
    // Flips the local copy only, so two taps before closing end at the original type.
    Closed = !Closed;
    if (guildTypeEdit) guildTypeEdit->SetText(TypeText(Closed));
}

void GuildProfileDialog::EditInfo() {
    if (!infoInput) return;
    PolledTextEntry::Options options;
    // The entry starts from info_, the text as last shown, which includes earlier edits that are
    // not saved yet.
    options.text = Info();
    options.placeholder = kInfoPlaceholder;
    options.multiLine = true;
    options.characterLimit = kInfoLimit;
    keyboard_.Open(infoInput, options);
}

void GuildProfileDialog::OnInfoTyped(const std::string& typed) {
    // Filtering happens before the text is stored, so the label, the next edit and the saved
    // description all get the censored version. Without a blacklist the text passes unchanged.
    const std::string censored = setup_.blacklist ? setup_.blacklist->CensorBlacklistedWords(typed) : typed;
    ShowInfo(censored);
}

void GuildProfileDialog::ShowInfo(const std::string& info) {
    // Stored even when there is no label, because Info and the save on close read it from here.
    info_ = info;
    // The leader's own words, over several lines: no markup is read in them.
    if (!guildInfo) return;
    guildInfo->SetRichText(false);
    guildInfo->SetText(info_);
}

void GuildProfileDialog::EditPowerReq() {
    // Opens on the local value, so a requirement changed earlier in this visit is where the slider
    // starts.
    if (editPowerModal) editPowerModal->Open(RequiredPower);
}

void GuildProfileDialog::ChangePowerReq(int value) {
    RequiredPower = value;
    if (powerRequirementText) powerRequirementText->SetText(std::to_string(RequiredPower));
}

void GuildProfileDialog::Update() {
    DirectOpenDialog::Update();
    // The text entry is polled once per frame; an empty optional means there is nothing new, while
    // an empty string is a real edit that clears the description.
    if (std::optional<std::string> typed = keyboard_.Poll()) OnInfoTyped(*typed);
}

void GuildProfileDialog::LateUpdate() {
    DirectOpenDialog::LateUpdate();
    // Holds the list at its top for as long as the dialog is opening, after the frame's updates;
    // once it is open the player scrolls freely.
    if (State() == DialogState::Opening && scrollRect) scrollRect->SetVerticalNormalizedPosition(1.0f);
}

void GuildProfileDialog::OnDestroy() {
    // The guild can outlive the dialog, so the listener must not stay behind on it.
    StopListening();
    DirectOpenDialog::OnDestroy();
}

// --- GuildProfileDialogMediator ---

void GuildProfileDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    // The three waits are nested, so Init runs once, after the last feature has arrived, with all
    // of them at hand. The view may be gone by then, hence the check inside.
    BannerPromise->Then(this, [this](const plat::Ref<IBannerFeature>& banners) {
        GuildPromise->Then(this, [this, banners](const plat::Ref<IGuildFeature>& guildFeature) {
            BlacklistPromise->Then(this, [this, banners, guildFeature](const plat::Ref<IBlacklistFeature>& blacklist) {
                if (!view) return;
                GuildProfileDialog::Setup setup;
                setup.bannerFeature = banners;
                setup.openBannerDialog = [this] { OpenBannerDialog(); };
                setup.openPlayerProfile = [this](const ProfileRef& profile) { OpenPlayerProfile(profile); };
                setup.guildFeature = guildFeature;
                setup.blacklist = blacklist;
                setup.socialService = SocialService.Get();
                setup.maxPlayerPower = StatCounter->GetMaxTotalPowerScore();
                setup.join = [this](const GuildRef& guild) { Join(guild); };
                setup.player = Player.Get();
                // The lambda holds its own reference to the server time, so it does not depend on
                // the mediator.
                plat::Ref<kestrel::network::IServerTime> serverTime = ServerTime.Get();
                setup.now = [serverTime] { return serverTime->CurrentTime(); };
                view->Init(std::move(setup));
                if (view->leaveGuildButton)
                    view->leaveGuildButton->onClick.AddListener(this, &GuildProfileDialogMediator::OnLeaveButton);
            });
        });
    });
}

void GuildProfileDialogMediator::ShowJoinFailed() {
    if (!PromptDialog || !view || !view->Lang) return;
    PromptDialogArgs args;
    args.body = view->Lang->StartupError();
    args.primary = view->Lang->Ok();
    args.defaultOption = PromptOption::Primary;
    args.doNotShowResources = true;
    PromptDialog->DirectOpen(args);
}

void GuildProfileDialogMediator::Join(const GuildRef& guild) {
    if (!guild || !view) return;
    // Blocks the dialog while the call is under way, so a second tap can't send another; both
    // branches unblock it in Finally, on success and failure alike.
    view->SetInteractable(false);
    if (guild->Closed()) {
        // The request is the player's until answered, as from the join dialog.
        Player->Data()->requestedGuild = guild->Id();
        Player->Data()->requestedGuildTime = ServerTime->CurrentTime();
        // The request is recorded before it is sent. When the sending succeeds,
        // UpdateRequestButtons finds this guild's id in the player's data and swaps the request
        // button for the pending one.
        Player->Save(nullptr);
        auto sent = SocialService->JoinGuildRequest(guild->Id());
        sent->Then(this, [this, guild] {
            if (view) view->UpdateRequestButtons(guild);
        });
        sent->Fail(this, [this](const plat::Error&) { ShowJoinFailed(); });
        sent->Finally(this, [this] {
            if (view) view->SetInteractable(true);
        });
        return;
    }
    auto joined = GuildService->JoinGuild(guild->Id(), "", std::nullopt);
    // A successful join closes all dialogs on the stack, not just this one.
    joined->Then(this, [this] { DialogStack->Clear(); });
    joined->Fail(this, [this](const plat::Error&) { ShowJoinFailed(); });
    joined->Finally(this, [this] {
        if (view) view->SetInteractable(true);
    });
}

// Saves the leader's edits as the dialog closes; there is no separate save button. Closing another
// guild's profile, or closing as an ordinary member, sends nothing.
void GuildProfileDialogMediator::DoClose() {
    DialogMediator::DoClose();
    if (!view) return;
    // The flag is read and reset together, so it suppresses the save for one close only.
    const bool leaving = view->leavingGuild;
    view->leavingGuild = false;
    if (leaving || !view->IsOwnGuild || !GuildService->CurrentGuild().HasDispatched()) return;
    const GuildRef& current = GuildService->CurrentGuild().Data();
    auto& own = SocialService->PlayerProfile();
    // The role is taken from the current guild at closing time, not from when the dialog was
    // opened: a leader who has lost the role meanwhile saves nothing.
    if (!current || !own.HasDispatched() || !own.Data() || current->GetRole(*own.Data()) != GuildRole::Leader) return;
    // Passes the new type and banner to the guild dialog directly, without waiting for the service
    // calls below.
    if (GuildDialog)
        GuildDialog->UpdateEditableInfo(view->Closed, view->BannerPattern, view->BannerPrimaryColor,
                                        view->BannerSecondaryColor, view->BannerIcon, view->BannerIconColor);
    GuildService->UpdateGuildDescription(view->Info());
    GuildService->UpdateGuildInfo(view->Closed, view->RequiredPower);
    GuildService
        ->UpdateGuildShield(view->BannerPattern, view->BannerPrimaryColor, view->BannerSecondaryColor, view->BannerIcon,
                            view->BannerIconColor)
        ->Then(this, [this] { RefreshGuildMenu(); });
    view->SetType(view->Closed);
}

void GuildProfileDialogMediator::OpenBannerDialog() {
    if (!BannerSelectDialog || !view) return;
    // The dialog is opened first and then given the current banner, including choices that are not
    // saved yet.
    BannerSelectDialog->DirectOpen();
    BannerSelectDialog->SetSelectorsOnOpen(view->BannerPattern, view->BannerPrimaryColor, view->BannerSecondaryColor,
                                           view->BannerIcon, view->BannerIconColor);
}

void GuildProfileDialogMediator::RefreshGuildMenu() {
    // Once the shield is saved, the main menu's guild entry draws the new banner.
    if (!MainMenuContents) return;
    // The menu hands out an interface, so the cast crosses over to the component behind it. It
    // yields null for a missing entry too, and the one check below covers both cases.
    auto* entry = dynamic_cast<plat::Component*>(MainMenuContents->GuildMenuUi());
    if (!entry) return;
    if (auto menu = entry->GameObject().GetComponentInParent<GuildMenuUI>(true)) menu->UpdateStatus();
}

void GuildProfileDialogMediator::OnLeaveButton() {
    if (!PromptDialog || !view || !view->Lang) return;
    PromptDialogArgs args;
    args.title = view->Lang->LeaveGuildTitle();
    args.body = view->Lang->LeaveGuildConfirmText();
    args.primary = view->Lang->Yes();
    args.secondary = view->Lang->Cancel();
    // Cancel is the default, so leaving takes a deliberate choice; any result other than the
    // primary one changes nothing.
    args.defaultOption = PromptOption::Secondary;
    args.doNotShowResources = true;
    PromptDialog->DirectOpen(args)->Then(this, [this](const std::string& action) {
        if (action != PromptResult::PRIMARY || !view) return;
        // Must be set before the stack is cleared: if that closes this dialog through DoClose, the
        // flag stops it from saving edits to the guild being left.
        view->leavingGuild = true;
        (void)GuildService->LeaveGuild();
        DialogStack->Clear();
    });
}

void GuildProfileDialogMediator::OpenPlayerProfile(const ProfileRef& profile) {
    if (!profile) return;
    auto& own = SocialService->PlayerProfile();
    // The player's own row opens the player's own profile dialog. While that profile is unknown,
    // the row is treated like any other member's.
    if (own.HasDispatched() && own.Data() && own.Data()->PlayerId() == profile->PlayerId()) {
        if (PlayerProfileDialog) PlayerProfileDialog->DirectOpen();
        return;
    }
    if (!OtherPlayerProfileDialog) return;
    // The dialog is opened before it receives the profile, the same order as with the banner
    // dialog.
    OtherPlayerProfileDialog->DirectOpen();
    OtherPlayerProfileDialog->SetProfile(profile);
}

}  // namespace Harrowdel
