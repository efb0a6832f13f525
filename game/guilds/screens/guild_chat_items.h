// The guild chat as a vertical list: speech bubbles for messages, one-line activity items for joins, departures and
// kicks, join requests that only the leader sees, invisible hiders that retire answered requests, and titan battle
// reports. Also the small menu of a bubble and the list itself, which turns chat posts into items, lays them out in
// the feed's order and writes their relative time stamps.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/engine/component.h"
#include "framework/util/time_values.h"
#include "game/social/social_posts.h"
#include "game/social/social_service.h"
#include "platform/inject/inject.h"

namespace plat {
class Button;
class RectTransform;
class Text;
}  // namespace plat

namespace kestrel::ui {
class ClickOutsideEventTrigger;
}

namespace Harrowdel {

class ILang;
class SpeechBubble;

// The text of a bubble's age: days, hours or minutes past the first whole one, else "now".
std::string ChatTimeText(ILang& lang, kestrel::util::TimeSpan age);

// Every entry of the chat list. Items are filled by the list and are injected with nothing.
class ChatItem : public kestrel::engine::EngineComponent {
  public:
    ChatItem() { SetRequiresContext(false); }
};

// One player's message.
class SpeechBubble : public ChatItem {
  public:
    using OpenModal = std::function<void(const plat::Ref<SpeechBubble>&)>;

    plat::Ref<plat::Text> senderText;
    plat::Ref<plat::Text> messageText;
    plat::Ref<plat::Text> timeText;
    // Optional: a tap opens the bubble's menu.
    plat::Ref<plat::Button> button;
    // Where the menu may stand: beside the bubble on either side, or at the screen's edge.
    plat::Ref<plat::RectTransform> popupTargetLeft;
    plat::Ref<plat::RectTransform> popupTargetRight;
    plat::Ref<plat::RectTransform> popupTargetEdge;
    kestrel::util::DateTime createdAt{};

    // A peer's name and text are shown as typed: markup in them stays plain text.
    void Init(const std::string& sender, const std::string& message, ProfileRef senderProfile, OpenModal openModal,
              std::string activityId);
    void SetTime(const std::string& text);
    std::string SenderText() const;
    const std::string& ActivityId() const { return activityId_; }
    const ProfileRef& SenderProfile() const { return senderProfile_; }

  private:
    void Clicked();

    ProfileRef senderProfile_;
    OpenModal openModal_;
    std::string activityId_;
};

class ChatActivityItem : public ChatItem {
  public:
    plat::Ref<plat::Text> message;
    void SetMessage(const std::string& text);
};

class ChatJoinRequest : public ChatItem {
  public:
    using Action = std::function<void(const std::string& playerId)>;

    plat::Ref<plat::Text> message;
    plat::Ref<plat::Button> acceptButton;
    plat::Ref<plat::Button> declineButton;

    void Init(const std::string& text, Action accept, Action deny, std::string playerId,
              kestrel::util::DateTime createdAt);
    // Hides the request when the player's hider came strictly after it.
    void Hide(const std::string& playerId, kestrel::util::DateTime hideBefore);
    const std::string& PlayerId() const { return playerId_; }

  private:
    Action accept_;
    Action deny_;
    std::string playerId_;
    kestrel::util::DateTime createdAt_{};
};

// Marks the join requests of one player as answered; shows nothing.
class ChatJoinRequestHider : public ChatItem {
  public:
    void Init(std::string playerId, kestrel::util::DateTime createdAt);
    const std::string& PlayerId() const { return playerId_; }
    kestrel::util::DateTime CreatedAt() const { return createdAt_; }

  private:
    std::string playerId_;
    kestrel::util::DateTime createdAt_{};
};

class ChatTitanReport : public ChatItem {
  public:
    using OpenReport = std::function<void(const TitanReportData&)>;

    plat::Ref<plat::Text> resultText;
    plat::Ref<plat::Button> openButton;

    // Without data (a report that did not parse) the item says only that a battle took place and opens nothing.
    void Init(OpenReport openReport, std::optional<TitanReportData> data, ILang& lang);

  private:
    void Open();

    OpenReport openReport_;
    std::optional<TitanReportData> data_;
};

// The menu of a bubble: the sender's profile, and a report of the message.
class ChatItemModal : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Button> profileButton;
    plat::Ref<plat::Button> reportButton;
    plat::Ref<kestrel::ui::ClickOutsideEventTrigger> clickOutside;

    void Init(std::function<void(const ProfileRef&)> openProfile,
              std::function<void(const plat::Ref<SpeechBubble>&)> report);
    void OpenModal(const plat::Ref<SpeechBubble>& bubble);
    void CloseModal();
    const plat::Ref<SpeechBubble>& SelectedItem() const { return selectedItem_; }

  protected:
    void OnEnable() override;
    void LateUpdate() override;

  private:
    plat::Ref<SpeechBubble> selectedItem_;
    std::function<void(const ProfileRef&)> openProfile_;
    std::function<void(const plat::Ref<SpeechBubble>&)> report_;
    bool listening_ = false;
};

// The chat tab's list: the item templates, and the items made from the chat's posts.
class GuildChatList : public kestrel::engine::EngineComponent {
  public:
    plat::InjectOptional<ILang> Lang;

    plat::Ref<plat::RectTransform> container;
    plat::Ref<SpeechBubble> ownMessageTemplate;
    plat::Ref<SpeechBubble> otherMessageTemplate;
    plat::Ref<ChatActivityItem> activityTemplate;
    plat::Ref<ChatJoinRequest> joinRequestTemplate;
    plat::Ref<ChatJoinRequestHider> joinRequestHiderTemplate;
    plat::Ref<ChatTitanReport> titanReportTemplate;
    plat::Ref<ChatItemModal> itemModal;

    ChatJoinRequest::Action acceptRequest;
    ChatJoinRequest::Action denyRequest;
    ChatTitanReport::OpenReport openTitanReport;
    // Only the leader sees join requests.
    bool isLeader = false;

    void HideTemplates();
    // The item of a post, or none for a kind the chat does not show.
    plat::Ref<ChatItem> CreateChatItem(const plat::Ref<IChatPostItem>& post);
    // Puts the items in the feed's order, retires answered requests and lays the list out at once.
    void RefreshLayout(const std::vector<plat::Ref<ChatItem>>& items);
    void RefreshTimeStamps(const std::vector<plat::Ref<ChatItem>>& items, kestrel::util::DateTime now);
    // Hides every item; the next layout shows those still in the chat.
    void ClearChat();
    const std::vector<plat::Ref<ChatItem>>& AllItems() const { return allItems_; }

  private:
    template <class T>
    plat::Ref<T> Copy(const plat::Ref<T>& prototype);

    std::vector<plat::Ref<ChatItem>> allItems_;
};

}  // namespace Harrowdel
