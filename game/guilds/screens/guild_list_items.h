// Rows and pop-ups of the guild screens: a recommended guild of the join dialog, a row of the guild ranking, a
// member's damage against the titan, and the leader's pop-up that picks the guild's power requirement on a slider.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "framework/engine/component.h"
#include "game/guilds/guild.h"
#include "game/social/social_service.h"

namespace plat {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace plat

namespace Harrowdel {

class EffectComponent;
class GuildBanner;
class IBannerFeature;
class IGuild;
class ILang;

// A recommended guild in the join dialog: its name, type, members and power, the player's friends in it, and a
// button to join an open guild or to ask to join a closed one, which shows as sent while the request is pending.
class GuildListItem : public kestrel::engine::EngineComponent {
  public:
    using JoinAction = std::function<void(const std::string&, GuildListItem*)>;
    using GuildAction = std::function<void(const std::string&)>;
    static constexpr int kShownFriends = 3;

    plat::Ref<plat::Text> guildName;
    plat::Ref<plat::Text> guildType;
    plat::Ref<plat::Text> memberCount;
    plat::Ref<plat::Text> power;
    std::vector<plat::Ref<plat::Image>> friendAvatars;
    plat::Ref<plat::Text> additionalFriends;
    plat::Ref<plat::Button> joinButton;
    plat::Ref<plat::Button> requestButton;
    plat::Ref<plat::GameObject> requestInactive;
    // Optional: opens the guild's profile.
    plat::Ref<plat::Button> shieldButton;
    plat::Ref<GuildBanner> banner;
    // The settings the banner is drawn with; set before Init.
    plat::Ref<IBannerFeature> bannerFeature;

    void Init(const plat::Ref<IGuild>& guild, int maxMembers, const std::vector<ProfileRef>& friends, JoinAction join,
              GuildAction request, const plat::Ref<ILang>& lang, const std::string& requestedGuild,
              GuildAction inspect);
    void SetGuildInfo(const plat::Ref<IGuild>& guild, const plat::Ref<ILang>& lang, int maxMembers);
    void UpdateGuildClosedButtonStatus(bool closed, bool requestPending);
    void UpdateRequestStatus(const std::string& requestedGuild);
    // After a refused join: a guild that is gone, full or asks for more power than the player's leaves the list.
    void UpdateItem(const plat::Ref<IGuild>& guild, const plat::Ref<ILang>& lang, int playerPower, int maxMembers,
                    const std::string& requestedGuild);
    void ButtonsInteractable(bool interactable);
    const std::string& GuildId() const { return guildId_; }

  private:
    JoinAction join_;
    GuildAction request_;
    GuildAction inspect_;
    std::string guildId_;
    bool closed_ = false;
    bool bound_ = false;
};

// A row of the guild power ranking: rank, name and rating; the guild itself loads after the row is shown.
class GuildLeaderBoardItem : public kestrel::engine::EngineComponent {
  public:
    using Click = std::function<void(const plat::Ref<IGuild>&)>;

    plat::Ref<plat::Button> button;
    plat::Ref<plat::Image> highlight;
    plat::Ref<plat::Text> rankLabel;
    plat::Ref<plat::Text> guildLabel;
    plat::Ref<plat::Text> ratingLabel;
    plat::Ref<GuildBanner> banner;
    plat::Ref<plat::GameObject> loadingSpinner;
    glm::vec4 loadErrorColor{1.0f, 0.3f, 0.3f, 1.0f};
    std::string loadErrorText = "GuildRankingsGuildError";
    glm::vec4 evenRowColor{1.0f};
    glm::vec4 oddRowColor{1.0f};
    bool useDifferentColorForOwnGuild = false;
    glm::vec4 ownRowColor{1.0f};

    void Init(const std::string& guildId, int rank, int rating, int rowIndex, bool isOwnGuild, plat::Ref<ILang> lang,
              plat::Ref<IBannerFeature> banners, Click click);
    // Ignored for another guild than the row's: the row was reused meanwhile.
    void SetGuildInstance(const plat::Ref<IGuild>& guild);
    void SetGuildLoadError();
    void UpdateLabels();

    const std::string& GuildId() const { return guildId_; }
    const plat::Ref<IGuild>& Guild() const { return guild_; }
    int Rank() const { return rank_; }
    int Rating() const { return rating_; }

  protected:
    void Awake() override;

  private:
    plat::Ref<ILang> lang_;
    plat::Ref<IBannerFeature> banners_;
    Click click_;
    bool hasError_ = false;
    glm::vec4 initialLabelColor_{0.0f};
    std::string guildId_;
    plat::Ref<IGuild> guild_;
    int rank_ = 0;
    int rating_ = 0;
};

// One member's damage against the titan, in the titan tab and the titan report.
class TitanLeaderBoardItem : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Text> contributorText;
    plat::Ref<plat::Text> contributionText;
    // Optional.
    plat::Ref<plat::Image> background;
    glm::vec4 evenRowColor{1.0f};
    glm::vec4 oddRowColor{1.0f};
    bool useDifferentColorForSelf = false;
    glm::vec4 ownRowColor{1.0f};

    std::string PlayerId;
    int Damage = 0;

    void SetContents(const std::string& rank, const std::string& name, int damage, const std::string& damageWord);
    void SetName(const std::string& name);
    void SetRank(const std::string& rank);
    void SetDamage(int damage, const std::string& damageWord);
    void SetRowState(int rowIndex, bool isSelf);
    // The rank, a space and the name; the name is shown as the player wrote it.
    void UpdateContributorText();

  private:
    std::string playerName_;
    std::string playerRank_;
};

// The leader's choice of the power a player needs to join. The slider runs over a power curve, so that its travel
// spreads unevenly over 0 to the highest reachable power.
class GuildProfilePowerModal : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::GameObject> modalRoot;
    plat::Ref<plat::GameObject> modalWindow;
    plat::Ref<plat::Slider> powerSlider;
    float sliderExponent = 2.0f;
    plat::Ref<plat::Button> submitButton;
    plat::Ref<plat::Button> cancelButton;
    plat::Ref<plat::Text> powerRequirementText;
    plat::Ref<EffectComponent> showEffectComponent;

    void Init(int maxPlayerPower, std::function<void(int)> powerReqChanged);
    void Open(int currentPowerReq);
    void ChangePowerReq(float position);
    void SubmitChange();
    void Close();
    int PowerRequirement() const { return powerRequirement_; }

    // The requirement at a slider position, and the position of a requirement.
    static int PowerAt(float position, float exponent, int maxPlayerPower);
    static float PositionOf(int power, float exponent, int maxPlayerPower);

  private:
    int powerRequirement_ = 0;
    int maxPlayerPower_ = 0;
    std::function<void(int)> powerReqChanged_;
    bool bound_ = false;
};

}  // namespace Harrowdel
