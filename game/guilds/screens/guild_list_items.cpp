/*
 * Draws the rows of the guild screens, for guilds to join, the guild ranking and titan damage, and
 * runs the modal that sets a guild's required power. Rows receive their data and callbacks from
 * outside and call no service themselves. A ranking row is first set up with an id, rank and
 * rating and gets its guild later, while a join row has its guild from the start and can be
 * refreshed after a failed join. The modal turns a slider position into a power along a curve and
 * reports the value only on submit.
 */
#include "game/guilds/screens/guild_list_items.h"

#include <cmath>

#include "game/effects/effect_component.h"
#include "game/guilds/guild.h"
#include "game/guilds/screens/guild_banner.h"
#include "game/localization/lang.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/text/outside_text.h"
#include "platform/ui/graphic.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(TitanLeaderBoardItem, kestrel::engine::EngineComponent, contributorText, contributionText, background,
              evenRowColor, oddRowColor, useDifferentColorForSelf, ownRowColor);
PLAT_REGISTER(GuildProfilePowerModal, kestrel::engine::EngineComponent, modalRoot, modalWindow, powerSlider,
              sliderExponent, submitButton, cancelButton, powerRequirementText, showEffectComponent);

PLAT_REGISTER(GuildListItem, kestrel::engine::EngineComponent, guildName, guildType, memberCount, power, friendAvatars,
              additionalFriends, joinButton, requestButton, requestInactive, shieldButton, banner);
PLAT_REGISTER(GuildLeaderBoardItem, kestrel::engine::EngineComponent, button, highlight, rankLabel, guildLabel,
              ratingLabel, banner, loadingSpinner, loadErrorColor, loadErrorText, evenRowColor, oddRowColor,
              useDifferentColorForOwnGuild, ownRowColor);

// --- GuildLeaderBoardItem ---

void GuildLeaderBoardItem::Awake() {
    EngineComponent::Awake();
    if (button)
        button->onClick.AddListener(this, [this] {
            // guild_ is empty until the guild has loaded, so earlier taps do nothing.
            if (guild_ && click_) click_(guild_);
        });
}

// Prepares the row for a guild that is known only by its id and shows the spinner until
// SetGuildInstance or SetGuildLoadError follows. Everything from an earlier use is reset, so the
// same row can be filled again.
void GuildLeaderBoardItem::Init(const std::string& guildId, int rank, int rating, int rowIndex, bool isOwnGuild,
                                plat::Ref<ILang> lang, plat::Ref<IBannerFeature> banners, Click click) {
    click_ = std::move(click);
    banners_ = std::move(banners);
    // Taken only while no colour is stored yet. After a failed load the label wears the error
    // colour, which would otherwise be recorded as the normal one.
    if (guildLabel && std::abs(initialLabelColor_.w) <= 1e-6f) initialLabelColor_ = guildLabel->Colour();
    lang_ = std::move(lang);
    hasError_ = false;
    guildId_ = guildId;
    guild_ = {};
    rank_ = rank;
    rating_ = rating;
    UpdateLabels();
    // The own guild's colour wins over the alternating ones. Otherwise row 0 gets the even colour
    // and row 1 the odd one.
    if (highlight)
        highlight->SetColour(isOwnGuild && useDifferentColorForOwnGuild ? ownRowColor
                             : rowIndex % 2 != 0                        ? oddRowColor
                                                                        : evenRowColor);
    if (banner) banner->GameObject().SetActive(false);
    if (loadingSpinner) loadingSpinner->SetActive(true);
    GameObject().SetActive(true);
}

void GuildLeaderBoardItem::UpdateLabels() {
    // A rank below 1 means unranked and shows a dash, while rank 3 shows as "3.".
    if (rankLabel) rankLabel->SetText(rank_ < 1 ? std::string("-") : std::to_string(rank_) + ".");
    if (ratingLabel) ratingLabel->SetText(std::to_string(rating_));
    if (!guildLabel) return;
    guildLabel->SetColour(hasError_ ? loadErrorColor : initialLabelColor_);
    if (hasError_)
        guildLabel->SetText(lang_ ? lang_->Get(loadErrorText) : std::string());
    else
        plat::SetPlainText(*guildLabel, guild_ ? guild_->Name() : std::string());
}

void GuildLeaderBoardItem::SetGuildInstance(const plat::Ref<IGuild>& guild) {
    // A row may have been set up for another guild while this one was loading, so a guild with a
    // different id is ignored.
    if (!guild || guild->Id() != guildId_) return;
    hasError_ = false;
    guild_ = guild;
    UpdateLabels();
    if (loadingSpinner) loadingSpinner->SetActive(false);
    if (banner) {
        banner->GameObject().SetActive(true);
        banner->ShowGuild(banners_.Peek(), guild.Peek());
    }
}

// Rank and rating stay visible, and only the name gives way to the error text. A guild that
// arrives later clears the error again.
void GuildLeaderBoardItem::SetGuildLoadError() {
    hasError_ = true;
    if (loadingSpinner) loadingSpinner->SetActive(false);
    UpdateLabels();
}

// --- GuildListItem ---

void GuildListItem::Init(const plat::Ref<IGuild>& guild, int maxMembers, const std::vector<ProfileRef>& friends,
                         JoinAction join, GuildAction request, const plat::Ref<ILang>& lang,
                         const std::string& requestedGuild, GuildAction inspect) {
    inspect_ = std::move(inspect);
    // The listeners below read these members when tapped, so a repeated Init changes what the
    // buttons do without adding listeners.
    join_ = std::move(join);
    request_ = std::move(request);
    guildId_ = guild ? guild->Id() : std::string();
    closed_ = guild && guild->Closed();
    if (!bound_) {
        // Bound once: a copied row carries no listeners of its template.
        bound_ = true;
        if (shieldButton)
            shieldButton->onClick.AddListener(this, [this] {
                if (inspect_) inspect_(guildId_);
            });
        if (joinButton)
            joinButton->onClick.AddListener(this, [this] {
                if (join_) join_(guildId_, this);
            });
        if (requestButton)
            requestButton->onClick.AddListener(this, [this] {
                if (!request_) return;
                request_(guildId_);
                // Shows the request as pending right after the tap, without waiting for the
                // server's answer.
                UpdateGuildClosedButtonStatus(true, true);
            });
    }
    SetGuildInfo(guild, lang, maxMembers);
    for (std::size_t i = 0; i < friendAvatars.size(); ++i) {
        if (!friendAvatars[i]) continue;
        // Avatar slots beyond the number of friends, or with an empty friend entry, are hidden.
        const bool shown = i < friends.size() && friends[i];
        friendAvatars[i]->GameObject().SetActive(shown);
        if (shown) friendAvatars[i]->SetSprite(friends[i]->Avatar());
    }
    if (additionalFriends) {
        // Counts the friends that did not get an avatar: two more than kShownFriends gives "+2",
        // and none left over hides the label.
        const int more = static_cast<int>(friends.size()) - kShownFriends;
        additionalFriends->GameObject().SetActive(more > 0);
        if (more > 0) additionalFriends->SetText("+" + std::to_string(more));
    }
    // The check for an empty request matters because a row without a guild has an empty id, and
    // two empty ids would count as a pending request.
    UpdateGuildClosedButtonStatus(closed_, !requestedGuild.empty() && requestedGuild == guildId_);
    GameObject().SetActive(true);
}

void GuildListItem::SetGuildInfo(const plat::Ref<IGuild>& guild, const plat::Ref<ILang>& lang, int maxMembers) {
    if (!guild) return;
    if (banner) banner->ShowGuild(bannerFeature.Peek(), guild.Peek());
    if (guildName) plat::SetPlainText(*guildName, guild->Name());
    if (guildType && lang) guildType->SetText(guild->Closed() ? lang->GuildTypeClosed() : lang->GuildTypeOpen());
    if (memberCount) memberCount->SetText(std::to_string(guild->MemberCount()) + "/" + std::to_string(maxMembers));
    if (power) power->SetText(std::to_string(guild->TotalPower()));
}

// Leaves one of three states visible: join for an open guild, request for a closed one, or the
// inactive mark for a closed one already asked.
void GuildListItem::UpdateGuildClosedButtonStatus(bool closed, bool requestPending) {
    if (joinButton) joinButton->GameObject().SetActive(!closed);
    if (requestButton) requestButton->GameObject().SetActive(closed && !requestPending);
    if (requestInactive) requestInactive->SetActive(closed && requestPending);
}

void GuildListItem::UpdateRequestStatus(const std::string& requestedGuild) {
    UpdateGuildClosedButtonStatus(closed_, !requestedGuild.empty() && requestedGuild == guildId_);
}

// Refreshes the row after a failed join, or hides it when the guild is missing, full or asks for
// more power than the player has. With a limit of 50, a guild with 50 members is hidden and one
// with 49 stays.
void GuildListItem::UpdateItem(const plat::Ref<IGuild>& guild, const plat::Ref<ILang>& lang, int playerPower,
                               int maxMembers, const std::string& requestedGuild) {
    if (!guild || guild->MemberCount() >= maxMembers || guild->RequiredPower() > playerPower) {
        GameObject().SetActive(false);
        return;
    }
    // Stored before UpdateRequestStatus, which chooses the buttons by closed_. The guild may have
    // been closed since the row was made.
    closed_ = guild->Closed();
    SetGuildInfo(guild, lang, maxMembers);
    UpdateRequestStatus(requestedGuild);
}

void GuildListItem::ButtonsInteractable(bool interactable) {
    if (joinButton) joinButton->SetInteractable(interactable);
    if (requestButton) requestButton->SetInteractable(interactable);
}

// --- TitanLeaderBoardItem ---

void TitanLeaderBoardItem::SetContents(const std::string& rank, const std::string& name, int damage,
                                       const std::string& damageWord) {
    playerRank_ = rank;
    playerName_ = name;
    UpdateContributorText();
    SetDamage(damage, damageWord);
}

void TitanLeaderBoardItem::SetName(const std::string& name) {
    playerName_ = name;
    UpdateContributorText();
}

void TitanLeaderBoardItem::SetRank(const std::string& rank) {
    playerRank_ = rank;
    UpdateContributorText();
}

void TitanLeaderBoardItem::UpdateContributorText() {
    // Only the name is cleaned and escaped, since it comes from a player and could carry markup.
    // The rank is inserted as given.
    if (contributorText)
        contributorText->SetText(playerRank_ + " " + plat::EscapeMarkup(plat::PlainOutsideText(playerName_)));
}

void TitanLeaderBoardItem::SetDamage(int damage, const std::string& damageWord) {
    // The plain number is kept beside the text, so it can be read back without parsing the label.
    Damage = damage;
    if (contributionText) contributionText->SetText(std::to_string(damage) + " " + damageWord);
}

void TitanLeaderBoardItem::SetRowState(int rowIndex, bool isSelf) {
    if (!background) return;
    if (isSelf && useDifferentColorForSelf)
        background->SetColour(ownRowColor);
    else
        background->SetColour(rowIndex % 2 != 0 ? oddRowColor : evenRowColor);
}

// --- GuildProfilePowerModal ---

int GuildProfilePowerModal::PowerAt(float position, float exponent, int maxPlayerPower) {
    // The exponent bends the scale: with exponent 2 and a maximum of 1000, the middle position 0.5
    // gives 0.25 * 1000 = 250. Above 1 it leaves more of the slider for low values. The cast drops
    // the fraction.
    return static_cast<int>(std::pow(position, exponent) * static_cast<float>(maxPlayerPower));
}

// Inverse of PowerAt: 250 of 1000 with exponent 2 gives the square root of 0.25, so 0.5. Without a
// positive maximum the division makes no sense and the position is 0.
float GuildProfilePowerModal::PositionOf(int power, float exponent, int maxPlayerPower) {
    if (maxPlayerPower <= 0) return 0.0f;
    return std::pow(static_cast<float>(power) / static_cast<float>(maxPlayerPower), 1.0f / exponent);
}

void GuildProfilePowerModal::Init(int maxPlayerPower, std::function<void(int)> powerReqChanged) {
    maxPlayerPower_ = maxPlayerPower;
    powerReqChanged_ = std::move(powerReqChanged);
    // The lowest position that still gives power 0: with a maximum of 99 and exponent 2 it is 0.1,
    // and PowerAt makes 0.99 of it, cut to 0. Adding 1 also avoids dividing by zero when the
    // maximum is 0.
    if (powerSlider)
        powerSlider->SetMinValue(std::pow(1.0f / static_cast<float>(maxPlayerPower + 1), 1.0f / sliderExponent));
    if (bound_) return;
    bound_ = true;
    if (powerSlider) powerSlider->onValueChanged.AddListener(this, &GuildProfilePowerModal::ChangePowerReq);
    if (submitButton) submitButton->onClick.AddListener(this, &GuildProfilePowerModal::SubmitChange);
    if (cancelButton) cancelButton->onClick.AddListener(this, &GuildProfilePowerModal::Close);
}

// Needs Init first, since the position depends on the maximum power.
void GuildProfilePowerModal::Open(int currentPowerReq) {
    if (modalRoot) modalRoot->SetActive(true);
    // Set without notifying, because ChangePowerReq would compute the power back from the position
    // and could lose 1 by rounding. This way, submitting an untouched slider returns exactly the
    // current value.
    if (powerSlider) powerSlider->SetValueWithoutNotify(PositionOf(currentPowerReq, sliderExponent, maxPlayerPower_));
    powerRequirement_ = currentPowerReq;
    if (powerRequirementText) powerRequirementText->SetText(std::to_string(powerRequirement_));
    if (showEffectComponent && modalWindow) (void)showEffectComponent->IEffect::Play(modalWindow);
}

void GuildProfilePowerModal::ChangePowerReq(float position) {
    powerRequirement_ = PowerAt(position, sliderExponent, maxPlayerPower_);
    if (powerRequirementText) powerRequirementText->SetText(std::to_string(powerRequirement_));
}

// The only place where the chosen power leaves the modal. Cancel goes straight to Close, so the
// change is dropped.
void GuildProfilePowerModal::SubmitChange() {
    if (powerReqChanged_) powerReqChanged_(powerRequirement_);
    Close();
}

void GuildProfilePowerModal::Close() {
    if (modalRoot) modalRoot->SetActive(false);
}

}  // namespace Harrowdel
