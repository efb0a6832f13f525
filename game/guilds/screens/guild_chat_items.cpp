/*
 * Turns guild chat posts into list entries and runs the small menu of a speech bubble.
 * GuildChatList::CreateChatItem copies the template that suits the post's kind, fills the copy and
 * remembers it; RefreshLayout then orders and shows the items it is given, and RefreshTimeStamps
 * rewrites the ages of the bubbles among them. Callbacks are copied into an item when it is made,
 * so the list's acceptRequest, denyRequest and openTitanReport must be set beforehand. A tap on a
 * bubble reaches the shared ChatItemModal, which keeps the chosen bubble and takes its place from
 * it. Items are hidden here, not destroyed, so they can be shown again.
 */
#include "game/guilds/screens/guild_chat_items.h"

#include "framework/engine/pointer_widgets.h"
#include "game/localization/lang.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/text/outside_text.h"
#include "platform/ui/layout.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(ChatItem, kestrel::engine::EngineComponent);
PLAT_REGISTER(SpeechBubble, ChatItem, senderText, messageText, timeText, button, popupTargetLeft, popupTargetRight,
              popupTargetEdge);
PLAT_REGISTER(ChatActivityItem, ChatItem, message);
PLAT_REGISTER(ChatJoinRequest, ChatItem, message, acceptButton, declineButton);
PLAT_REGISTER(ChatJoinRequestHider, ChatItem);
PLAT_REGISTER(ChatTitanReport, ChatItem, resultText, openButton);
PLAT_REGISTER(ChatItemModal, kestrel::engine::EngineComponent, profileButton, reportButton, clickOutside);
PLAT_REGISTER(GuildChatList, kestrel::engine::EngineComponent, container, ownMessageTemplate, otherMessageTemplate,
              activityTemplate, joinRequestTemplate, joinRequestHiderTemplate, titanReportTemplate, itemModal);

// Units are whole and rounded down: an age of 90 minutes reads as 1 hour, and 50 hours as 2 days.
// A post stamped later than the given time has a negative age, fails the three tests and reads as
// "now".
std::string ChatTimeText(ILang& lang, kestrel::util::TimeSpan age) {
    using namespace std::chrono;
    if (age > hours(24)) return lang.ChatTimeDays(int(duration_cast<hours>(age).count() / 24));
    if (age > hours(1)) return lang.ChatTimeHours(int(duration_cast<hours>(age).count() % 24));
    if (age > minutes(1)) return lang.ChatTimeMinutes(int(duration_cast<minutes>(age).count() % 60));
    return lang.ChatTimeNow();
}

// --- SpeechBubble ---

void SpeechBubble::Init(const std::string& sender, const std::string& message, ProfileRef senderProfile,
                        OpenModal openModal, std::string activityId) {
    if (senderText) plat::SetPlainText(*senderText, sender);
    if (messageText) {
        // Messages may run over several lines; their markup is shown as typed.
        messageText->SetRichText(false);
        messageText->SetText(message);
    }
    senderProfile_ = std::move(senderProfile);
    openModal_ = std::move(openModal);
    activityId_ = std::move(activityId);
    // The check keeps a second Init from adding the listener again, which would open the menu
    // twice for one tap.
    if (button && !button->onClick.HasListener(this, &SpeechBubble::Clicked))
        button->onClick.AddListener(this, &SpeechBubble::Clicked);
}

void SpeechBubble::Clicked() {
    // The bubble hands itself over, so the one menu can serve all bubbles and still know which was
    // tapped.
    if (openModal_) openModal_(plat::Ref<SpeechBubble>(this));
}

void SpeechBubble::SetTime(const std::string& text) {
    if (timeText) timeText->SetText(text);
}

// Gives an empty string when the bubble has no sender label; the report prompt uses this text when
// the profile has no name.
std::string SpeechBubble::SenderText() const {
    return senderText ? senderText->Content() : std::string();
}

// --- The one-line items ---

void ChatActivityItem::SetMessage(const std::string& text) {
    if (message) message->SetText(text);
}

// The listeners are added without a check for earlier ones, so this runs once per copy, as
// CreateChatItem does. They read the stored callback and player id at the moment of the tap.
void ChatJoinRequest::Init(const std::string& text, Action accept, Action deny, std::string playerId,
                           kestrel::util::DateTime createdAt) {
    if (message) message->SetText(text);
    accept_ = std::move(accept);
    deny_ = std::move(deny);
    playerId_ = std::move(playerId);
    createdAt_ = createdAt;
    if (acceptButton)
        acceptButton->onClick.AddListener(this, [this] {
            if (accept_) accept_(playerId_);
        });
    if (declineButton)
        declineButton->onClick.AddListener(this, [this] {
            if (deny_) deny_(playerId_);
        });
}

void ChatJoinRequest::Hide(const std::string& playerId, kestrel::util::DateTime hideBefore) {
    // The time test lets a player ask again: with a request at 10:00, a hider at 10:05 and a new
    // request at 10:10, the first is hidden and the second stays. A request with the same time as
    // the hider stays too.
    if (hideBefore > createdAt_ && playerId == playerId_) GameObject().SetActive(false);
}

void ChatJoinRequestHider::Init(std::string playerId, kestrel::util::DateTime createdAt) {
    playerId_ = std::move(playerId);
    createdAt_ = createdAt;
}

void ChatTitanReport::Init(OpenReport openReport, std::optional<TitanReportData> data, ILang& lang) {
    openReport_ = std::move(openReport);
    data_ = std::move(data);
    if (resultText) {
        if (!data_) {
            resultText->SetText(lang.BattleReport());
        } else {
            // The titan's name is a text key of the titan's data; a peer's post only chooses among them.
            std::string titan = lang.GetOrEmpty(data_->titanName);
            // A name without an entry in the texts is shown itself, escaped so that markup in it
            // has no effect.
            if (titan.empty()) titan = plat::EscapeMarkup(data_->titanName);
            // Any health left to the titan means the guild failed; zero or less counts as a
            // victory.
            resultText->SetText(data_->remainingHp > 0 ? lang.TitanChatReportFailure(titan)
                                                       : lang.TitanChatReportSuccess(titan));
        }
    }
    if (openButton && !openButton->onClick.HasListener(this, &ChatTitanReport::Open))
        openButton->onClick.AddListener(this, &ChatTitanReport::Open);
}

void ChatTitanReport::Open() {
    if (openReport_ && data_) openReport_(*data_);
}

// --- ChatItemModal ---

void ChatItemModal::Init(std::function<void(const ProfileRef&)> openProfile,
                         std::function<void(const plat::Ref<SpeechBubble>&)> report) {
    openProfile_ = std::move(openProfile);
    report_ = std::move(report);
    if (profileButton)
        profileButton->onClick.AddListener(this, [this] {
            // The selected bubble is looked up at the tap, not when the listener is added, so one
            // listener serves whichever bubble opened the menu last.
            if (openProfile_ && selectedItem_) openProfile_(selectedItem_->SenderProfile());
            CloseModal();
        });
    if (reportButton)
        reportButton->onClick.AddListener(this, [this] {
            if (report_ && selectedItem_) report_(selectedItem_);
            CloseModal();
        });
    // The menu starts hidden; OpenModal shows it.
    GameObject().SetActive(false);
}

void ChatItemModal::OnEnable() {
    EngineComponent::OnEnable();
    // OnEnable can run again each time the menu is shown, so the flag keeps the outside-click
    // listener from piling up.
    if (!listening_ && clickOutside) {
        clickOutside->OnTrigger().AddListener(this, &ChatItemModal::CloseModal);
        listening_ = true;
    }
}

void ChatItemModal::OpenModal(const plat::Ref<SpeechBubble>& bubble) {
    selectedItem_ = bubble;
    GameObject().SetActive(true);
    // Places the menu at once, so it does not first appear beside the bubble chosen before.
    LateUpdate();
}

void ChatItemModal::CloseModal() {
    GameObject().SetActive(false);
}

// Takes the position anew from the bubble's targets, so the menu follows a bubble that moves. If a
// target is missing, the menu stays where it is.
void ChatItemModal::LateUpdate() {
    if (!selectedItem_ || !selectedItem_->popupTargetLeft || !selectedItem_->popupTargetRight ||
        !selectedItem_->popupTargetEdge)
        return;
    glm::vec3 left = selectedItem_->popupTargetLeft->Position();
    glm::vec3 right = selectedItem_->popupTargetRight->Position();
    glm::vec3 edge = selectedItem_->popupTargetEdge->Position();
    // The right target wins when it lies right of the left one; otherwise the left target is used
    // if it is short of the edge, else the edge. With left 300, right 200 and edge 400 the menu
    // goes to 300; with left 500 it goes to 400.
    glm::vec3 target = right.x > left.x ? right : (left.x < edge.x ? left : edge);
    GameObject().Transform().SetPosition(target);
}

// --- GuildChatList ---

template <class T>
plat::Ref<T> GuildChatList::Copy(const plat::Ref<T>& prototype) {
    if (!prototype) return {};
    // Beside the template, in the list's layout.
    return prototype->GameObject().template Clone<T>(
        plat::CloneOptions{.parent = prototype->GameObject().Transform().Parent()});
}

// Hides the templates themselves; CreateChatItem sets the active state of each copy, so a copy
// does not depend on its template's.
void GuildChatList::HideTemplates() {
    for (kestrel::engine::EngineComponent* prototype : std::initializer_list<kestrel::engine::EngineComponent*>{
             ownMessageTemplate.Peek(), otherMessageTemplate.Peek(), activityTemplate.Peek(),
             joinRequestTemplate.Peek(), joinRequestHiderTemplate.Peek(), titanReportTemplate.Peek()})
        if (prototype) prototype->GameObject().SetActive(false);
}

plat::Ref<ChatItem> GuildChatList::CreateChatItem(const plat::Ref<IChatPostItem>& post) {
    if (!post || !Lang) return {};
    ILang& lang = *Lang;
    plat::Ref<ChatItem> item;
    // Peers' names go into the texts as plain text: their markup cannot dress the guild's lines.
    std::string name = plat::EscapeMarkup(plat::PlainOutsideText(post->DisplayName()));
    switch (post->ItemType()) {
        case ChatItemType::Message: {
            auto bubble = Copy(post->OwnMessage() ? ownMessageTemplate : otherMessageTemplate);
            if (!bubble) return {};
            // The callback holds its own reference to the menu and does not reach back into the
            // list.
            plat::Ref<ChatItemModal> modal = itemModal;
            bubble->Init(
                post->DisplayName(), post->Text(), post->SenderProfile(),
                [modal](const plat::Ref<SpeechBubble>& b) {
                    if (modal) modal->OpenModal(b);
                },
                post->Id());
            // RefreshTimeStamps counts the bubble's age from this value.
            bubble->createdAt = post->CreatedAt();
            item = bubble;
            break;
        }
        case ChatItemType::JoinRequest: {
            auto request = Copy(joinRequestTemplate);
            if (!request) return {};
            // For a join request the post's text is the player's id, which the buttons pass on and
            // the hider is matched against; the visible line uses the display name.
            request->Init(lang.GuildJoinRequest(name), acceptRequest, denyRequest, post->Text(), post->CreatedAt());
            item = request;
            break;
        }
        case ChatItemType::HideRequest: {
            auto hider = Copy(joinRequestHiderTemplate);
            if (!hider) return {};
            // The text is again a player id, compared with that of the requests in RefreshLayout.
            hider->Init(post->Text(), post->CreatedAt());
            item = hider;
            break;
        }
        case ChatItemType::Join:
        case ChatItemType::Leave:
        case ChatItemType::Kick: {
            auto activity = Copy(activityTemplate);
            if (!activity) return {};
            if (post->ItemType() == ChatItemType::Join)
                activity->SetMessage(lang.PlayerJoinedMessage(name));
            else if (post->ItemType() == ChatItemType::Leave)
                activity->SetMessage(lang.PlayerLeftMessage(name));
            else
                activity->SetMessage(
                    lang.PlayerKickedMessage(plat::EscapeMarkup(plat::PlainOutsideText(post->Text()))));
            item = activity;
            break;
        }
        case ChatItemType::TitanReport: {
            auto report = Copy(titanReportTemplate);
            if (!report) return {};
            std::optional<TitanReportData> data;
            if (!ChatPostItem::TryParseTitanReport(post->Text(), data)) {
                plat::Log(plat::LogLevel::Error, "[GuildDialog] could not parse titan report");
                // With neither callback nor data the item still appears in the feed, but its
                // button does nothing.
                report->Init({}, std::nullopt, lang);
            } else {
                report->Init(openTitanReport, std::move(data), lang);
            }
            item = report;
            break;
        }
        default:
            return {};
    }
    bool isRequest = post->ItemType() == ChatItemType::JoinRequest;
    item->GameObject().SetActive(!isRequest || isLeader);
    // A new item goes to the front for now; RefreshLayout sets the final order.
    item->GameObject().Transform().SetAsFirstSibling();
    // ClearChat reaches items through this list, including those absent from the latest feed.
    allItems_.push_back(item);
    return item;
}

// Works in passes whose order matters: every item is first shown, then answered requests are
// hidden, then the rest of the requests if the player is not the leader. Showing items later would
// bring the hidden requests back.
void GuildChatList::RefreshLayout(const std::vector<plat::Ref<ChatItem>>& items) {
    std::vector<plat::Ref<ChatJoinRequestHider>> hiders;
    std::vector<plat::Ref<ChatJoinRequest>> requests;
    for (const plat::Ref<ChatItem>& item : items) {
        if (!item) continue;
        // Moving each item to the end in turn leaves them in the order of the vector: A, B, C ends
        // with C last.
        item->GameObject().Transform().SetAsLastSibling();
        item->GameObject().SetActive(true);
        if (auto hider = plat::Cast<ChatJoinRequestHider>(item)) hiders.push_back(hider);
        if (auto request = plat::Cast<ChatJoinRequest>(item)) requests.push_back(request);
    }
    // Runs after the loop has gathered both kinds, so a hider works whether it stands before or
    // after its request in the feed.
    for (const auto& hider : hiders)
        for (const auto& request : requests) request->Hide(hider->PlayerId(), hider->CreatedAt());
    if (!isLeader)
        for (const auto& request : requests) request->GameObject().SetActive(false);
    if (container) plat::LayoutRebuilder::Rebuild(*container);
}

void GuildChatList::RefreshTimeStamps(const std::vector<plat::Ref<ChatItem>>& items, kestrel::util::DateTime now) {
    if (!Lang) return;
    // Speech bubbles are the one kind with a time label, so other items are passed over.
    for (const plat::Ref<ChatItem>& item : items)
        if (auto bubble = plat::Cast<SpeechBubble>(item))
            bubble->SetTime(ChatTimeText(*Lang, kestrel::util::Between(bubble->createdAt, now)));
}

void GuildChatList::ClearChat() {
    for (const plat::Ref<ChatItem>& item : allItems_)
        if (item) item->GameObject().SetActive(false);
}

}  // namespace Harrowdel
