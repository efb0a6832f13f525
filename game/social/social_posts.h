// The items of the social feeds: guild chat and the personal feed carry chat items, the bulletin board carries
// bulletin items. Each wraps one activity of the social feed. A chat item's text is a type name, ':' and a payload,
// so one chat feed also carries the guild's events (join requests, kicks, titan reports); the builders and parsers of
// those texts are here. A bulletin item reads a post of the game's makers: an optional layout line, one title and
// body block per language, and an optional button that opens an address or grants a reward.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/comparers.h"
#include "framework/util/time_values.h"
#include "game/data/rewards.h"
#include "game/social/social_profile.h"
#include "platform/core/object.h"
#include "platform/render/sprite_library.h"

namespace kestrel {
class ILangBase;
}

namespace Harrowdel {

// The button of a bulletin activity: its title, the action's type and the action's data in the order it came.
struct ActivityButton {
    std::string title;
    std::string actionType;
    std::vector<std::pair<std::string, std::string>> data;
};

// One activity of a feed, as the game reads it.
struct SocialActivity {
    std::string id;
    std::string text;
    PublicUser author;
    // Unix seconds.
    std::int64_t createdAt = 0;
    // Reaction name to its count; empty when the activity carries no counts.
    std::vector<std::pair<std::string, int>> reactionCounts;
    // The reactions the player gave it.
    std::vector<std::string> myReactions;
    // The image address of each media attachment that has one.
    std::vector<std::string> attachmentImageUrls;
    std::optional<ActivityButton> button;
};

// The names are the text prefixes of chat items.
enum class ChatItemType {
    Message = 0,
    JoinRequest = 1,
    RequestResponse = 2,
    HideRequest = 3,
    NewDice = 4,
    Evolve = 5,
    ShieldUpdate = 6,
    Join = 7,
    Leave = 8,
    Kick = 9,
    TitanReport = 10
};

std::string_view ChatItemTypeName(ChatItemType type);
std::optional<ChatItemType> ChatItemTypeFromName(std::string_view name);

enum class PostButtonType { None = 0, Claim = 1, Open_url = 2 };

class IPostItem : public virtual kestrel::util::IStringId {
  public:
    virtual const std::string& Text() const = 0;
    virtual const std::string& DisplayName() const = 0;
    virtual kestrel::util::DateTime CreatedAt() const = 0;
    virtual bool IsUnread(kestrel::util::DateTime lastReadPost) const = 0;
};

class IChatPostItem : public virtual IPostItem {
  public:
    virtual bool OwnMessage() const = 0;
    virtual ChatItemType ItemType() const = 0;
    // Set for a kick only: the kicked player's id.
    virtual const std::string& TargetProfileId() const = 0;
    virtual const plat::Ref<ISocialProfile>& SenderProfile() const = 0;
};

class IBulletinPostItem : public virtual IPostItem {
  public:
    virtual const std::string& Title() const = 0;
    virtual const plat::render::SpriteRef& Image() const = 0;
    virtual void SetImage(plat::render::SpriteRef image) = 0;
    virtual PostButtonType ButtonType() const = 0;
    virtual const std::string& ButtonText() const = 0;
    virtual const std::string& ButtonUrl() const = 0;
    virtual RewardType ButtonRewardType() const = 0;
    virtual int ButtonRewardAmount() const = 0;
    virtual bool IsClaimed() const = 0;
    virtual void MarkClaimed() = 0;
    // The die type that a shard reward goes to.
    virtual const std::string& RewardDice() const = 0;
    virtual int LikesCount() const = 0;
    virtual bool IsLikedByMe() const = 0;
    virtual void SetLikeStatus(int likesCount, bool isLikedByMe) = 0;
    virtual const std::optional<std::string>& Layout() const = 0;
};

class PostItem : public plat::Object, public virtual IPostItem {
  public:
    explicit PostItem(SocialActivity activity);

    std::string Id() const override { return activity_.id; }
    const std::string& Text() const override { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    const std::string& DisplayName() const override { return activity_.author.displayName; }
    kestrel::util::DateTime CreatedAt() const override;
    bool IsUnread(kestrel::util::DateTime lastReadPost) const override;
    const SocialActivity& Activity() const { return activity_; }

  protected:
    SocialActivity activity_;
    std::string text_;
};

// One player of a titan report.
struct TitanContributor {
    std::string displayName;
    std::string socialId;
    int damage = 0;

    bool operator==(const TitanContributor&) const = default;
};

struct TitanReportData {
    std::string titanName;
    int titanTier = -1;
    int totalHp = -1;
    int remainingHp = -1;
    std::optional<std::vector<TitanContributor>> contributors;

    TitanReportData() = default;
    TitanReportData(std::string name, int tier, int total, int remaining, std::vector<TitanContributor> list)
        : titanName(std::move(name)),
          titanTier(tier),
          totalHp(total),
          remainingHp(remaining),
          contributors(std::move(list)) {}
};

class ChatPostItem : public PostItem, public IChatPostItem {
  public:
    static constexpr char separator = ':';

    // Reads the activity's text. A kick or a request response whose payload lacks its inner ':' is no item: such a
    // post was not written by the game and is dropped, so the result is empty.
    static plat::Ref<ChatPostItem> Create(SocialActivity activity, plat::Ref<ISocialProfile> sender, bool ownMessage);
    ChatPostItem(SocialActivity activity, plat::Ref<ISocialProfile> sender, bool ownMessage);

    bool OwnMessage() const override { return ownMessage_; }
    ChatItemType ItemType() const override { return type_; }
    const std::string& TargetProfileId() const override { return targetProfileId_; }
    const plat::Ref<ISocialProfile>& SenderProfile() const override { return sender_; }
    bool IsUnread(kestrel::util::DateTime lastReadPost) const override;

    // Builders of the chat texts.
    static std::string MessageString(std::string_view message);
    static std::string JoinRequestString(std::string_view playerId);
    static std::string HideRequestString(std::string_view playerId);
    static std::string RequestResponseString(std::string_view guildId, std::string_view password);
    static std::string ActivityString(ChatItemType type);
    // Every ':' of the name is removed, so the id stays the last part.
    static std::string KickString(std::string_view playerName, std::string_view playerId);
    static std::string TitanReportString(std::string_view titanName, int stars, int totalHitPoints,
                                         int remainingHitPoints, const std::vector<TitanContributor>& contributors);

    // The guild id before the first ':' and the password after it; false when the text holds no ':'.
    static bool ParseAcceptRequestString(std::string_view message, std::string& guildId, std::string& password);
    // Reads the payload that follows "TitanReport:".
    static bool TryParseTitanReport(std::string_view text, std::optional<TitanReportData>& data);

  private:
    bool ownMessage_ = false;
    ChatItemType type_ = ChatItemType::Message;
    std::string targetProfileId_;
    plat::Ref<ISocialProfile> sender_;
};

class BulletinPostItem : public PostItem, public IBulletinPostItem {
  public:
    // The reaction that counts as a like.
    static constexpr const char* kLikeReaction = "like";

    BulletinPostItem(SocialActivity activity, kestrel::ILangBase& lang, bool claimed);

    const std::string& Title() const override { return title_; }
    const plat::render::SpriteRef& Image() const override { return image_; }
    void SetImage(plat::render::SpriteRef image) override { image_ = std::move(image); }
    PostButtonType ButtonType() const override { return buttonType_; }
    const std::string& ButtonText() const override { return buttonText_; }
    const std::string& ButtonUrl() const override { return buttonUrl_; }
    RewardType ButtonRewardType() const override { return rewardType_; }
    int ButtonRewardAmount() const override { return rewardAmount_; }
    bool IsClaimed() const override { return claimed_; }
    void MarkClaimed() override { claimed_ = true; }
    const std::string& RewardDice() const override { return rewardDice_; }
    int LikesCount() const override { return likesCount_; }
    bool IsLikedByMe() const override { return likedByMe_; }
    void SetLikeStatus(int likesCount, bool isLikedByMe) override;
    const std::optional<std::string>& Layout() const override { return layout_; }
    bool IsUnread(kestrel::util::DateTime lastReadPost) const override;

  private:
    // Gives whether a language marker was met.
    bool ReadText(const std::string& language);
    void ReadButton(kestrel::ILangBase& lang, bool hadLanguage);

    std::string title_;
    plat::render::SpriteRef image_;
    PostButtonType buttonType_ = PostButtonType::None;
    std::string buttonText_;
    std::string buttonUrl_;
    RewardType rewardType_ = RewardType::Energy;
    int rewardAmount_ = 0;
    bool claimed_ = false;
    std::string rewardDice_;
    int likesCount_ = 0;
    bool likedByMe_ = false;
    std::optional<std::string> layout_;
};

using ChatPostItemComparer = kestrel::util::StringIdEqualityComparer<plat::Ref<IChatPostItem>>;
using BulletinPostItemComparer = kestrel::util::StringIdEqualityComparer<plat::Ref<IBulletinPostItem>>;

}  // namespace Harrowdel
