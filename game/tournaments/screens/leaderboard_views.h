// The drawing of tournament leaderboards: a scrolling table of tier sections, each a header row with the tier's
// ornament, its positions and its reward, then one row per ranked player. Once built the table glides to the
// player's own row. A tap on a row opens that player's profile: the player's own, or the other player's.
#pragma once

#include <vector>

#include "framework/engine/scroll_widgets.h"
#include "game/tournaments/service/tournament_instance.h"
#include "game/tournaments/widgets/tournament_widgets.h"

namespace plat {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace plat

namespace Harrowdel {

class ILang;
class IOtherPlayerProfileDialog;
class IPlayerProfileDialog;

class ILeaderboardTable {
  public:
    virtual ~ILeaderboardTable() = default;
    virtual void Populate(const std::vector<LeaderboardSection>& sections) = 0;
    virtual void Clear() = 0;
    virtual bool Scrollable() const = 0;
    virtual void SetScrollable(bool scrollable) = 0;
};

// One ranked player's row: position, avatar, name and score, on the tier's plate.
class LeaderboardRankView : public LeaderboardRow {
  public:
    plat::InjectOptional<ILang> Lang;
    plat::InjectOptional<IOtherPlayerProfileDialog> OtherProfileDialog;
    plat::InjectOptional<IPlayerProfileDialog> SelfProfileDialog;

    // Optional: a frame shown on the player's own row only.
    plat::Ref<plat::Image> border;
    plat::Ref<plat::Image> background;
    plat::Ref<plat::Image> profileImage;
    plat::Ref<plat::Text> positionLabel;
    plat::Ref<plat::Text> nameLabel;
    plat::Ref<plat::Text> scoreLabel;
    plat::Ref<plat::Button> profileButton;
    // The row stands for another player: a tap opens the other player's profile.
    bool otherPlayer = true;

    // list: a row inside a table (the tier's list plate), else the player's own row of a board (its button plate).
    void Populate(const ITier& tier, const plat::Ref<ISocialProfile>& profile, int position, int score, bool isPlayer,
                  bool list);
    void Populate(const ITier& tier, bool list);
    void OpenProfile();
    const plat::Ref<ISocialProfile>& Profile() const { return profile_; }

  protected:
    void Awake() override;

  private:
    plat::render::SpriteRef noProfileImageSprite_;
    plat::Ref<ISocialProfile> profile_;
};

// A tier's header: its ornament, background, the positions it spans and its reward.
class LeaderboardTierView : public LeaderboardRow {
  public:
    plat::Ref<plat::Image> background;
    plat::Ref<plat::Image> ornament;
    plat::Ref<plat::Text> bestPositionLabel;
    plat::Ref<plat::Text> worstPositionLabel;
    // The free-roll reward may be absent.
    plat::Ref<LeaderboardReward> freeHuntReward;
    plat::Ref<LeaderboardReward> diamondReward;
    plat::Ref<LeaderboardReward> goldReward;
    std::vector<plat::Ref<LeaderboardReward>> allRewards;
    plat::Ref<plat::GameObject> rewardSpacer;
    // The rewards stand below the header and add to its height.
    bool verticalRewards = false;

    void Populate(const ITier& tier, int tierNumber, int bestPosition, int worstPosition, const IReward& reward);
    float Height() const override;
};

class LeaderboardTable : public kestrel::engine::EngineComponent, public ILeaderboardTable {
  public:
    plat::Ref<plat::GameObject> tierPrototype;
    plat::Ref<plat::GameObject> basicRankPrototype;
    plat::Ref<plat::GameObject> playerRankPrototype;
    plat::Ref<plat::RectTransform> viewport;
    plat::Ref<plat::RectTransform> content;
    float topPadding = 0.0f;
    float bottomPadding = 0.0f;
    plat::Ref<plat::ScrollRect> scrollRect;
    plat::Ref<ScrollRectListener> scrollRectListener;

    // Appends the sections' rows below any built before; Clear removes them.
    void Populate(const std::vector<LeaderboardSection>& sections) override;
    void Clear() override;
    bool Scrollable() const override;
    void SetScrollable(bool scrollable) override;

    // The content's position that centres the row (offset in row heights); false when everything fits.
    bool CanCenterOn() const;
    glm::vec2 CenterContentOn(plat::RectTransform& row, float offset);
    const std::vector<plat::Ref<LeaderboardTierView>>& Tiers() const { return tiers_; }
    const std::vector<plat::Ref<LeaderboardRankView>>& Ranks() const { return ranks_; }
    // The running offset of the next row, 0 or below.
    float DistanceToTop() const { return distToTop_; }

  protected:
    void Awake() override;
    void Start() override;

  private:
    void AddToContent(plat::GameObject& row, float height);
    void OnDragStarted();

    float distToTop_ = 0.0f;
    std::vector<plat::Ref<LeaderboardTierView>> tiers_;
    std::vector<plat::Ref<LeaderboardRankView>> ranks_;
};

}  // namespace Harrowdel
