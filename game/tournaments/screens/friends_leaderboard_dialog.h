// The friends' leaderboard of one daily or weekly tournament: the player's friends and the player, ranked by their
// score, as one section under a fixed look of its own, without tier bounds or rewards. A status board opens it with
// its own title. The rows are built anew at every showing, so a showing after a profile holds each friend once.
#pragma once

#include <string>

#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/dialogs/direct_open_dialog.h"
#include "game/tournaments/screens/leaderboard_views.h"
#include "game/tournaments/service/friends_leaderboard.h"

namespace plat {
class Text;
}  // namespace plat

namespace Harrowdel {

// The friends' section's look, set on the dialog's template. Its bounds and its reward are fixed: it spans no
// positions and pays nothing.
struct FriendTier : ITier {
    // Baked picture names.
    std::string ornament;
    std::string background;
    std::string listItem;
    std::string button;
    plat::Color nameColor{1, 1, 1, 1};
    plat::Color rankColor{1, 1, 1, 1};

    const std::string& ShortName() const override { return Name(); }
    const std::string& TierName() const override { return Name(); }
    float MaxPercentage() const override { return 100.0f; }
    const ::Harrowdel::ResourceReward& ResourceReward() const override { return noReward_; }
    const ::Harrowdel::ResourceReward& SpanResourceReward() const override { return noReward_; }
    int GachaRoll() const override { return 0; }
    int Best() const override { return 1; }
    int BestScore() const override { return 1; }
    int Worst() const override { return 1; }
    int WorstScore() const override { return 1; }
    std::string Ornament() const override { return ornament; }
    std::string Background() const override { return background; }
    std::string ListItem() const override { return listItem; }
    std::string RomanNumeral() const override { return {}; }
    std::string Button() const override { return button; }
    plat::Color NameColor() const override { return nameColor; }
    plat::Color RankColor() const override { return rankColor; }
    int TierIndex() const override { return 0; }
    // The pictures come with the template.
    void LoadResources(kestrel::io::IResourceManager&) override {}
    bool IsWithin(int) const override { return false; }

  private:
    static const std::string& Name();
    ::Harrowdel::ResourceReward noReward_{};
};

class IFriendsLeaderboard : public virtual IDirectOpenDialog<std::string, FriendsLeaderboardPtr> {};

class FriendsLeaderboard : public DirectOpenDialog<std::string, FriendsLeaderboardPtr>, public IFriendsLeaderboard {
  public:
    plat::Ref<plat::Text> dialogTitle;
    FriendTier friendsTier;
    plat::Ref<LeaderboardTable> table;
    // The dialog's own close button, in place of the frame's.
    plat::Ref<plat::Button> closeFriends;

    const FriendsLeaderboardPtr& Friends() const { return friends_; }
    const ITier& Tier() const { return friendsTier; }
    ILeaderboardTable* Table() const { return table.Peek(); }
    plat::Ref<plat::Button> CloseDialogButton() override;
    // The one section of the friends' rows.
    LeaderboardSection Section() const;

  protected:
    void DoDirectOpen(std::string title, FriendsLeaderboardPtr friends) override;

  private:
    FriendsLeaderboardPtr friends_;
};

class FriendsLeaderboardMediator : public DialogMediator<FriendsLeaderboard> {
  public:
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
    void OnBackButtonPressed() override { Close(); }

  protected:
    void OnOpen() override;
    void DoClose() override;
};

class FriendsLeaderboardProxy : public DialogProxyOf<FriendsLeaderboard, std::string, FriendsLeaderboardPtr>,
                                public IFriendsLeaderboard {};

}  // namespace Harrowdel
