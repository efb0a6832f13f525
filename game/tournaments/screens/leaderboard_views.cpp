/*
 * Builds leaderboard rows by cloning prototype objects, filling them with tier and profile data
 * and stacking them downwards from the content's top edge. The table keeps one running offset,
 * which each placed row lowers by its height, and the content's own height is worked out from it
 * when the rows are in. That height decides whether there is anything to scroll, so sizing comes
 * before centring. The offset and the list of ranks carry over from one build to the next, so a
 * fresh table needs Clear first.
 */
#include "game/tournaments/screens/leaderboard_views.h"

#include <algorithm>
#include <cmath>

#include "game/social/profile/other_player_profile_dialog.h"
#include "game/social/profile/player_profile_dialog.h"
#include "platform/core/reflect.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/graphic.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(LeaderboardRankView, LeaderboardRow, border, background, profileImage, positionLabel, nameLabel,
              scoreLabel, profileButton, otherPlayer);
PLAT_REGISTER(LeaderboardTierView, LeaderboardRow, background, ornament, bestPositionLabel, worstPositionLabel,
              freeHuntReward, diamondReward, goldReward, allRewards, rewardSpacer, verticalRewards);
PLAT_REGISTER(LeaderboardTable, kestrel::engine::EngineComponent, tierPrototype, basicRankPrototype,
              playerRankPrototype, viewport, content, topPadding, bottomPadding, scrollRect, scrollRectListener);

namespace {
// An empty name, an absent library and an unknown name all give an empty reference, which the
// callers pass on without a check.
plat::render::SpriteRef SpriteNamed(const std::string& name) {
    auto* library = plat::render::SpriteLibrary::Current();
    if (name.empty() || !library || !library->Has(name)) return {};
    return library->Find(name);
}
glm::vec4 Colour(const plat::Color& color) {
    return {color.r, color.g, color.b, color.a};
}
// Positions count from 1. An entry without a rank comes in as 0 and leaves its label blank.
std::string PositionText(int position) {
    return position < 1 ? std::string() : std::to_string(position);
}
}  // namespace

// --- A ranked player's row -----------------------------------------------------------------------------------------

void LeaderboardRankView::Awake() {
    LeaderboardRow::Awake();
    // Taken before the first Populate overwrites the image; it is the portrait for players who
    // have none.
    if (profileImage && profileImage->Sprite()) noProfileImageSprite_ = profileImage->SpriteSource();
    if (profileButton) profileButton->onClick.AddListener(this, &LeaderboardRankView::OpenProfile);
}

void LeaderboardRankView::Populate(const ITier& tier, const plat::Ref<ISocialProfile>& profile, int position, int score,
                                   bool isPlayer, bool list) {
    // The border is optional, but these five are not: if one is missing the row keeps the
    // prototype's look and no profile is stored.
    if (!background || !profileImage || !nameLabel || !positionLabel || !scoreLabel) return;
    background->SetColour(glm::vec4(1.0f));
    // This only ever hides the frame, so the prototype has to supply it switched on for the
    // player's own row.
    if (border && !isPlayer) border->GameObject().SetActive(false);
    // Set back first, so that a row filled a second time does not keep the portrait of its former
    // player.
    profileImage->SetSprite(noProfileImageSprite_);
    if (profile) {
        // A portrait still on its way keeps the template's until the profile has one.
        if (profile->Avatar().sprite) profileImage->SetSprite(profile->Avatar());
        plat::SetPlainText(*nameLabel, profile->Name());
    } else {
        nameLabel->SetText(Lang ? (isPlayer ? Lang->You() : Lang->Anonymous()) : std::string());
    }
    Populate(tier, list);
    positionLabel->SetText(PositionText(position));
    scoreLabel->SetText(TournamentUtil::FormatScore(score));
    profile_ = profile;
}

void LeaderboardRankView::Populate(const ITier& tier, bool list) {
    if (nameLabel) nameLabel->SetColour(Colour(tier.NameColor()));
    if (background) background->SetSprite(SpriteNamed(list ? tier.ListItem() : tier.Button()));
}

// The choice of dialog rests on otherPlayer, a registered field, and not on the isPlayer argument
// of Populate. A prototype meant for the player's own row has to carry it as false.
void LeaderboardRankView::OpenProfile() {
    if (!otherPlayer) {
        if (SelfProfileDialog) SelfProfileDialog->DirectOpen();
        return;
    }
    if (!OtherProfileDialog) return;
    OtherProfileDialog->DirectOpen();
    if (profile_) OtherProfileDialog->SetProfile(profile_);
}

// --- A tier's header -----------------------------------------------------------------------------------------------

void LeaderboardTierView::Populate(const ITier& tier, int, int bestPosition, int worstPosition, const IReward& reward) {
    if (background) background->SetSprite(SpriteNamed(tier.Background()));
    if (ornament) ornament->SetSprite(SpriteNamed(tier.Ornament()));
    const glm::vec4 rank = Colour(tier.RankColor());
    if (bestPositionLabel) {
        bestPositionLabel->SetText(PositionText(bestPosition));
        bestPositionLabel->SetColour(rank);
    }
    if (worstPositionLabel) {
        worstPositionLabel->SetText(PositionText(worstPosition));
        worstPositionLabel->SetColour(rank);
    }
    if (diamondReward) diamondReward->SetAmount(reward.Resources().Diamonds());
    if (goldReward) goldReward->SetAmount(reward.Resources().Gold());
    if (freeHuntReward) {
        // Without free rolls the whole reward is hidden, whereas diamonds and gold are given their
        // amount even at 0. Height skips hidden rewards, so it is right only after this has run.
        freeHuntReward->GameObject().SetActive(reward.GachaRolls() > 0);
        if (reward.GachaRolls() > 0) freeHuntReward->SetAmount(reward.GachaRolls());
    }
}

// With vertical rewards, each one in allRewards that is switched on adds its own height: a base of
// 100 with two shown rewards of 40 and one hidden gives 180.
float LeaderboardTierView::Height() const {
    float total = height;
    if (!verticalRewards) return total;
    for (const auto& item : allRewards)
        if (item && item->GameObject().ActiveSelf())
            if (auto* rect = dynamic_cast<plat::RectTransform*>(&item->GameObject().Transform()))
                total += rect->Size().y;
    return total;
}

// --- The table -----------------------------------------------------------------------------------------------------

void LeaderboardTable::Awake() {
    EngineComponent::Awake();
    // The prototypes serve only as templates. They are hidden here, which is why Populate switches
    // each clone on.
    for (auto* prototype : {&tierPrototype, &basicRankPrototype, &playerRankPrototype})
        if (*prototype) (*prototype)->SetActive(false);
}

void LeaderboardTable::Start() {
    EngineComponent::Start();
    if (scrollRectListener) scrollRectListener->OnDragStarted().AddListener(this, &LeaderboardTable::OnDragStarted);
}

void LeaderboardTable::OnDragStarted() {
    // Stops the glide begun by Populate, which would otherwise keep writing the position the user
    // is dragging.
    if (content) plat::Tweens().Cancel(&content->GameObject());
}

bool LeaderboardTable::Scrollable() const {
    return scrollRect && scrollRect->Enabled();
}

void LeaderboardTable::SetScrollable(bool scrollable) {
    if (scrollRect) scrollRect->SetEnabled(scrollable);
}

void LeaderboardTable::AddToContent(plat::GameObject& row, float rowHeight) {
    auto* rect = dynamic_cast<plat::RectTransform*>(&row.Transform());
    // A row that can't be placed leaves the offset alone, so no gap opens in the table.
    if (!rect || !content) return;
    rect->SetParent(content.Get(), false);
    rect->SetLocalPosition(glm::vec3(0.0f));
    rect->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    rect->SetLocalScale(glm::vec3(1.0f));
    // With anchors and pivot at the top centre, the anchored y is the row's top edge measured from
    // the content's top, negative downwards. The stacking here and the sum in CenterContentOn both
    // rely on that.
    rect->SetAnchorMin({0.5f, 1.0f});
    rect->SetAnchorMax({0.5f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    // With a top padding of 10 and rows of 80 and 50, the first stands at -10, the second at -90,
    // and the offset ends at -130.
    rect->SetAnchoredPosition({0.0f, distToTop_ - topPadding});
    distToTop_ -= rowHeight;
}

void LeaderboardTable::Populate(const std::vector<LeaderboardSection>& sections) {
    std::vector<plat::Ref<LeaderboardTierView>> built;
    plat::Ref<LeaderboardRankView> player;
    for (const LeaderboardSection& section : sections) {
        if (tierPrototype) {
            plat::Ref<LeaderboardTierView> header = tierPrototype->Clone<LeaderboardTierView>();
            if (header) {
                header->GameObject().SetActive(true);
                header->Populate(section.TierInfo(), section.TierNumber(), section.BestPosition(),
                                 section.WorstPosition(), section.RewardInfo());
                // Height is asked for after Populate, because the rewards hidden there change it.
                AddToContent(header->GameObject(), header->Height());
                built.push_back(header);
            }
        }
        // Without the basic prototype no ranks are drawn, the player's included, even if the
        // player's prototype is set.
        if (!basicRankPrototype) continue;
        for (const RankProfilePair& entry : section.Entries()) {
            const plat::Ref<plat::GameObject>& prototype =
                entry.localPlayer && playerRankPrototype ? playerRankPrototype : basicRankPrototype;
            plat::Ref<LeaderboardRankView> row = prototype->Clone<LeaderboardRankView>();
            if (!row) continue;
            row->GameObject().SetActive(true);
            row->Populate(section.TierInfo(), entry.profile, entry.rank ? entry.rank->Position() : 0,
                          entry.rank ? entry.rank->Score() : 0, entry.localPlayer, true);
            AddToContent(row->GameObject(), row->Height());
            ranks_.push_back(row);
            if (entry.localPlayer) player = row;
        }
    }
    tiers_ = std::move(built);
    if (!content) return;
    // The offset leaves out both paddings, so they are added here: rows totalling 130 with
    // paddings of 10 and 20 give 160. CanCenterOn reads this height, so it must be set before the
    // centring below.
    content->SetSizeDelta({content->SizeDelta().x, std::abs(distToTop_) + topPadding + bottomPadding});
    plat::Ref<LeaderboardRankView> centred = player ? player : (ranks_.empty() ? nullptr : ranks_.front());
    if (!centred) return;
    auto* rect = dynamic_cast<plat::RectTransform*>(&centred->GameObject().Transform());
    if (!rect) return;
    // This moves the content at once. Without a player's row that is the final position; with one,
    // only the returned target matters, as the content goes back to the top for the glide.
    const glm::vec2 target = CenterContentOn(*rect, 0.0f);
    if (!player) return;
    // The player's row is reached with a short glide from the top, longer for a longer way.
    content->SetAnchoredPosition({0.0f, 0.0f});
    if (!CanCenterOn()) return;
    // One hundredth per unit of distance, capped: 80 units take 0.8, and 150 or more take 1.5.
    const float duration = std::min(std::abs(target.y) * 0.01f, 1.5f);
    plat::tween::MoveRect(plat::Tweens(), *content, target, duration).SetDelay(0.15f).SetEase(plat::Ease::InOutCubic);
}

bool LeaderboardTable::CanCenterOn() const {
    return content && viewport && content->SizeDelta().y > viewport->Size().y;
}

// Distance from the content's top to the row's middle, less half the viewport. A row of height 50
// at y -490 in a viewport of 400 gives 25 + 490 - 200 = 315; an offset of 1 adds one row height,
// making 365. When everything fits, the content stays where it is.
glm::vec2 LeaderboardTable::CenterContentOn(plat::RectTransform& row, float offset) {
    if (!CanCenterOn()) return content ? content->AnchoredPosition() : glm::vec2(0.0f);
    const float h = row.SizeDelta().y;
    const glm::vec2 position{0.0f, h * offset + h / 2.0f - row.AnchoredPosition().y - viewport->Size().y / 2.0f};
    content->SetAnchoredPosition(position);
    return position;
}

// The offset has to go back to 0 together with the rows, or the next build would start below the
// space they took.
void LeaderboardTable::Clear() {
    distToTop_ = 0.0f;
    tiers_.clear();
    ranks_.clear();
    if (content) content->DestroyChildren();
}

}  // namespace Harrowdel
